// The report writers at project scale: a bill of materials of 2,000 devices
// with 4,000 cables (rows and parts apart from the zip step), and a DXF file
// of ten drawings of 5,000 entities each. Time per report and its size.
#include <base/settings/XSystemSetting.h>
#include <export/XDxfDocWriter.h>
#include <export/XMSExcelBOMDocWriter.h>

#include <benchmark/benchmark.h>

namespace
{
    constexpr int reportBenchmarkDevices = 2000;
    constexpr int reportBenchmarkDrawings = 10;
    constexpr int reportBenchmarkEntities = 5000;

    struct ReportBenchmarkWorld
    {
        ReportBenchmarkWorld()
        {
            // Every report is written into it, whichever benchmark runs first.
            scratch.createDirectory();
            XSystemSetting::XgetSettings().dataFolder = scratch.getFullPathName();

            // Two cabled inputs per device: 4,000 equipment rows, 4,000 cables.
            for (int device = 0; device < reportBenchmarkDevices; ++device)
                for (int input = 0; input < 2; ++input)
                    rows.add ({ device + 1, "Amplifier " + juce::String (device + 1), "Maker", "PA-4", "2 x (Dante)",
                                "Input " + juce::String (input + 1) + "(Analog)", 2 * device + input + 1, "Cat6",
                                "C-" + juce::String (2 * device + input + 1), "12 m", "Stage box to rack" });
        }

        ~ReportBenchmarkWorld() { scratch.deleteRecursively(); }

        bool XbuildBOM() const
        {
            if (! XMSExcelBOMDocWriter::XprepareBOMTempDocument())
                return false;

            XMSExcelBOMDocWriter::XregisterBOMHeaders ({ "Equipment List", "Items", "Device Name", "Manufacturer", "Model/Part",
                                                         "Input Connections", "Related Cable Item", "Cable List", "Cable #",
                                                         "Wire Type", "Cable ID", "Cable Length", "Description", "Project: ",
                                                         "Company :", "Author :", "Device Options" },
                                                       "Arena", "Kavrel", "R. Quill");
            XMSExcelBOMDocWriter::XaddBOMTableRows (rows);
            return true;
        }

        juce::File scratch { juce::File::createTempFile ("kavrel_report_bench") };
        juce::Array<XMSExcelBOMDocWriter::TableRow> rows;
    };

    ReportBenchmarkWorld& reportWorld()
    {
        static ReportBenchmarkWorld world;
        return world;
    }

    /** Everything of the bill of materials' writing step but the packing,
        into the folder its temporary document was prepared in. */
    bool reportWriteBOMParts (const juce::File& folder)
    {
        const XMSExcelDocWriter::SheetPieces equipment { XMSExcelBOMDocWriter::C_equipemntStartString,
                                                         XMSExcelBOMDocWriter::C_equipmentMiddleString,
                                                         XMSExcelBOMDocWriter::C_equipmentEndString };
        const XMSExcelDocWriter::SheetPieces cable { XMSExcelBOMDocWriter::C_cableStartString,
                                                     XMSExcelBOMDocWriter::C_cableMiddleString,
                                                     XMSExcelBOMDocWriter::C_cableEndString };
        return XMSExcelDocWriter::XwriteShareStringFile (folder.getChildFile ("xl/sharedStrings.xml"))
            && XMSExcelDocWriter::XwriteSheet (folder.getChildFile ("xl/worksheets/sheet1.xml"), equipment,
                                               XMSExcelBOMDocWriter::C_equipmentDimension, XMSExcelBOMDocWriter::C_equipmentList)
            && XMSExcelDocWriter::XwriteSheet (folder.getChildFile ("xl/worksheets/sheet2.xml"), cable,
                                               XMSExcelBOMDocWriter::C_cableDimension, XMSExcelBOMDocWriter::C_cableList);
    }

    /** A drawing of n entities of every outline, fill and text kind. */
    class ReportBenchmarkDrawing : public XDxfDrawing
    {
    public:
        juce::Point<int> XgetDxfDrawingSize() const override { return { 4000, 3000 }; }

        bool XprintDXF (juce::OutputStream* stream, juce::Point<int>* origin, juce::Point<int>*, unsigned int& handle) override
        {
            origin->y += 3000;
            const auto top = *origin;

            for (int i = 0; i < reportBenchmarkEntities / 5; ++i)
            {
                const juce::Point<int> at (top.x + (i * 37) % 3900, top.y - (i * 53) % 2900);
                XDxfDocWriter::XwriteFillRectangle (stream, handle, at, 80, 40, 5, 0xF0F0F0);
                XDxfDocWriter::XwriteRectangle (stream, handle, at, 80, 40, 5, 0x2F4F4F);
                XDxfDocWriter::XwriteString (stream, handle, "Block " + juce::String (i), at, 80, 40, 10.0f,
                                             XDXF_ALIGN_MIDDLE_CENTRE, 0);
                XDxfDocWriter::XwriteLine (stream, handle, at, at.translated (120, -20), 0x0000FF);
                XDxfDocWriter::XwriteEllipse (stream, handle, at.translated (90, 0), 20, 10, 0xFF0000);
            }

            return true;
        }
    };
}

static void BM_BillOfMaterialsRowsAndParts (benchmark::State& state)
{
    auto& world = reportWorld();
    const auto folder = XMSExcelDocWriter::XgetTempFolder (XMSExcelBOMDocWriter::C_tempFolderName);

    bool written = true;

    for (auto _ : state)
        written = world.XbuildBOM() && reportWriteBOMParts (folder) && written;

    // A report that was not written has no time worth giving.
    if (! written)
        state.SkipWithError ("the workbook's parts were not written (see the log)");

    state.counters["equipment rows"] = XMSExcelBOMDocWriter::C_equipmentList.size();
    state.counters["cable rows"] = XMSExcelBOMDocWriter::C_cableList.size();
    state.counters["unpacked bytes"] = (double) (folder.getChildFile ("xl/sharedStrings.xml").getSize()
                                                 + folder.getChildFile ("xl/worksheets/sheet1.xml").getSize()
                                                 + folder.getChildFile ("xl/worksheets/sheet2.xml").getSize());
}
BENCHMARK (BM_BillOfMaterialsRowsAndParts)->Unit (benchmark::kMillisecond);

static void BM_BillOfMaterialsZip (benchmark::State& state)
{
    auto& world = reportWorld();
    const auto target = world.scratch.getChildFile ("bom.xlsx");
    bool written = world.XbuildBOM() && XMSExcelBOMDocWriter::XgenerateBOMExcelFile (target.getFullPathName());

    // The export takes its parts away once the workbook is packed: they are
    // laid out again for the packing alone to be timed.
    written = written && world.XbuildBOM()
              && reportWriteBOMParts (XMSExcelDocWriter::XgetTempFolder (XMSExcelBOMDocWriter::C_tempFolderName));

    for (auto _ : state)
        written = XMSExcelDocWriter::XgenerateExcelFile (target.getFullPathName(), XMSExcelBOMDocWriter::C_tempFolderName) && written;

    if (! written)
        state.SkipWithError ("the workbook was not written (see the log)");

    state.counters["workbook bytes"] = (double) target.getSize();
}
BENCHMARK (BM_BillOfMaterialsZip)->Unit (benchmark::kMillisecond);

static void BM_DrawingsDXF (benchmark::State& state)
{
    auto& world = reportWorld();
    juce::OwnedArray<ReportBenchmarkDrawing> drawings;
    juce::Array<XDxfDrawing*> list;

    for (int i = 0; i < reportBenchmarkDrawings; ++i)
        list.add (drawings.add (new ReportBenchmarkDrawing()));

    const auto target = world.scratch.getChildFile ("drawings.dxf");

    bool written = true;

    for (auto _ : state)
        written = XDxfDocWriter::XsaveDXF (list, target) && written;

    if (! written)
        state.SkipWithError ("the drawing file was not written (see the log)");

    state.counters["entities"] = reportBenchmarkDrawings * reportBenchmarkEntities;
    state.counters["file bytes"] = (double) target.getSize();
}
BENCHMARK (BM_DrawingsDXF)->Unit (benchmark::kMillisecond);
