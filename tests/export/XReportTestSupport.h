#pragma once

#include <export/XDxfDocWriter.h>
#include <export/XMSExcel3rdPartyDocWriter.h>
#include <export/XMSExcelBOMDocWriter.h>
#include <export/XMSExcelDocWriter.h>

#include <functional>

#include <juce_core/juce_core.h>

#include <XChildProcess.h>

/** Puts the report writers' static state back to its load-time values, so a
    test leaves nothing behind for the next. */
inline void XresetReportWriters()
{
    XMSExcelDocWriter::C_stringIndexMap.clear();
    XMSExcelDocWriter::C_stringArray.clear();
    XMSExcelDocWriter::C_numOfString = 0;
    XMSExcelDocWriter::C_numUniqueString = 0;

    XMSExcel3rdPartyDocWriter::C_sheetStartString = XMSExcel3rdPartyDocWriter::C_sheetMiddleString = {};
    XMSExcel3rdPartyDocWriter::C_sheetEndString = {};
    XMSExcel3rdPartyDocWriter::C_dataList.clear();
    XMSExcel3rdPartyDocWriter::C_dataRow = 0;

    for (auto* piece : { &XMSExcelBOMDocWriter::C_equipemntStartString, &XMSExcelBOMDocWriter::C_equipmentMiddleString,
                         &XMSExcelBOMDocWriter::C_equipmentEndString, &XMSExcelBOMDocWriter::C_cableStartString,
                         &XMSExcelBOMDocWriter::C_cableMiddleString, &XMSExcelBOMDocWriter::C_cableEndString })
        piece->clear();

    XMSExcelBOMDocWriter::C_equipmentList.clear();
    XMSExcelBOMDocWriter::C_cableList.clear();
    XMSExcelBOMDocWriter::C_equipmentWidths.Xclear();
    XMSExcelBOMDocWriter::C_cableWidths.Xclear();
    XMSExcelBOMDocWriter::C_equipmentRow = 0;
    XMSExcelBOMDocWriter::C_cableRow = 0;

    auto& dxf = XDxfDocWriter::C_SingletonDXF;
    dxf.targetFolder.clear();
    dxf.targetBaseName.clear();
    dxf.xOffset = 50;
    dxf.drawingWidth = 0;
    dxf.originX = dxf.originY = 0;
    dxf.imageList.clear();
    XDxfDocWriter::C_classDXFInitialized = false;
}

/** A drawing page made in a test: a size and a print function. */
class XFakeDxfDrawing : public XDxfDrawing
{
public:
    using Print = std::function<bool (juce::OutputStream*, juce::Point<int>&, unsigned int&)>;

    XFakeDxfDrawing (int w, int h, Print p) : width (w), height (h), print (std::move (p)) {}

    juce::Point<int> XgetDxfDrawingSize() const override { return { width, height }; }

    /** Moves the origin up by the height first, as the document frame does,
        and draws the frame; then the test's own entities. */
    bool XprintDXF (juce::OutputStream* stream, juce::Point<int>* origin, juce::Point<int>*, unsigned int& handle) override
    {
        origin->y += height;
        XDxfDocWriter::XwriteRectangle (stream, handle, *origin, width, height, 0, XDxfDocWriter::C_noColour);
        return print == nullptr || print (stream, *origin, handle);
    }

    int width, height;
    Print print;
};

#ifdef KAVREL_REPORT_READER
/** Runs the reader script (read_reports.py) in mode on file: its report when a
    check failed, empty when all held. With KAVREL_REPORT_PNG set to a folder
    the drawing is also rendered there as pngName. */
inline juce::String XreadReportBack (const juce::String& mode, const juce::File& file, const juce::String& pngName = {})
{
    juce::StringArray command { "/usr/bin/python3", KAVREL_REPORT_READER, mode, file.getFullPathName() };
    const auto folder = juce::SystemStats::getEnvironmentVariable ("KAVREL_REPORT_PNG", {});

    if (folder.isNotEmpty() && pngName.isNotEmpty())
        command.add (juce::File (folder).getChildFile (pngName).getFullPathName());

    XChildProcess reader;

    if (! reader.start (command))
        return "cannot start the reader";

    const auto output = reader.readAllProcessOutput();
    reader.waitForProcessToFinish (60000);
    return reader.getExitCode() == 0 ? juce::String() : output;
}
#endif
