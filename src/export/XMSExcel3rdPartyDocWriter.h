#pragma once

#include "XMSExcelDocWriter.h"

//==============================================================================
/**
    The third-party control list workbook: one sheet
    ("xl/worksheets/sheet1.xml", "Control Elements") of 15 columns, A to O,
    header rows 1 to 7 and data from row 8, built from the embedded template
    "ThirdParty_Excel_xlsx" in the temporary folder "ThirdParty_Excel_temp".

    An export runs Xprepare3rdPartyTempDocument, Xregister3rdPartyHeaders,
    one Xadd3rdPartyRow per table row, then Xgenerate3rdPartyExcelFile.
    Static state; message thread, one export at a time.
*/
class XMSExcel3rdPartyDocWriter
{
public:
    XMSExcel3rdPartyDocWriter() = delete;

    //==============================================================================
    /** The header labels in the user's language: "Project: ", "Company :",
        "Author :", "Control Element List:" and the fifteen column titles. */
    struct HeaderLabels
    {
        juce::String project, company, author, controlElementList;
        juce::StringArray columnTitles;
    };

    /** Unpacks the template, resets the rows and cuts the worksheet. False,
        logged, when a step fails. */
    static bool Xprepare3rdPartyTempDocument();

    /** Registers the 22 header texts in the template's order; the project's
        texts are escaped here, an empty company becomes "N/A" and an empty
        author "Unknown". */
    static void Xregister3rdPartyHeaders (const HeaderLabels& labels, const juce::String& projectName,
                                          const juce::String& companyName, const juce::String& author);

    /** Appends one control-list row of fifteen cell texts, A to O. */
    static void Xadd3rdPartyRow (const juce::String& a, const juce::String& b, const juce::String& c,
                                 const juce::String& d, const juce::String& e, const juce::String& f,
                                 const juce::String& g, const juce::String& h, const juce::String& i,
                                 const juce::String& j, const juce::String& k, const juce::String& l,
                                 const juce::String& m, const juce::String& n, const juce::String& o);

    /** Writes the shared strings and the worksheet and packs the workbook at
        targetPath. False, logged, on failure; the old target then stays. */
    static bool Xgenerate3rdPartyExcelFile (const juce::String& targetPath);

    //==============================================================================
    static const juce::String C_resourceName;     ///< "ThirdParty_Excel_xlsx"
    static const juce::String C_tempFolderName;   ///< "ThirdParty_Excel_temp"
    static const juce::String C_sheetDimension;   ///< "<dimension ref=" + '"' + "A1:O"
    static const juce::String C_sheetDataStart;   ///< "<sheetViews>"
    static const juce::String C_sheetDataEnd;     ///< "</sheetData>"

    //==============================================================================
    static juce::String C_sheetStartString;
    static juce::String C_sheetMiddleString;
    static juce::String C_sheetEndString;

    static juce::StringArray C_dataList;          ///< the generated rows
    static int C_dataRow;                         ///< rows so far
};
