/*
 * Checks the Excel exports, a bill of materials and a 15-column list, from single row texts up to
 * the finished workbook. An export first unpacks a template into a temporary folder, which also
 * empties the shared string table, then collects headers and rows as XML text, and finally cuts
 * the rows into the worksheets and zips the result. Cells refer to their texts by index into that
 * table, so preparing has to come first and the order of the calls decides the indices. Rows and
 * strings are static, which is why the tests prepare again before each new document.
 */
#include <export/XMSExcel3rdPartyDocWriter.h>
#include <export/XMSExcelBOMDocWriter.h>
#include <export/XMSExcelDocWriter.h>

#include <base/settings/XSystemSetting.h>
#include <base/utilities/XUtility.h>

#include "KavrelTestSupport.h"
#include "XReportTestSupport.h"

#include <gtest/gtest.h>

namespace
{
    juce::String sharedStrings()
    {
        juce::MemoryOutputStream out;
        XMSExcelDocWriter::XwriteShareString (&out);
        return out.toUTF8();
    }

    /** Worksheet number sheet of a written workbook. */
    juce::String writtenSheet (const juce::String& workbook, int sheet)
    {
        // A workbook is a zip archive. If the sheet is missing there is no stream and the result
        // is empty, so a contains check fails instead of crashing.
        juce::ZipFile zip { juce::File (workbook) };
        std::unique_ptr<juce::InputStream> in (zip.createStreamForEntry (zip.getIndexOfFileName ("xl/worksheets/sheet" + juce::String (sheet) + ".xml")));
        return in != nullptr ? in->readEntireStreamAsString() : juce::String();
    }

    XMSExcelBOMDocWriter::HeaderLabels bomLabels()
    {
        // These are positional: the order has to follow the members of HeaderLabels.
        return { "Equipment List", "Items", "Device Name", "Manufacturer", "Model/Part", "Input Connections",
                 "Related Cable Item", "Cable List", "Cable #", "Wire Type", "Cable ID", "Cable Length",
                 "Description", "Project :", "Company :", "Author :", "Device Options" };
    }

    /** A settings singleton on a fresh data folder, and the writers' state
        back at its load-time values afterwards. */
    class XMSExcelReport : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // Directs the writers to the test's own data folder before anything is prepared.
            XSystemSetting::XgetSettings().dataFolder = settings.dataFolder().getFullPathName();
        }

        void TearDown() override { XresetReportWriters(); }

        XScopedSettings settings;
        XTestFolder output;
    };
}

TEST_F (XMSExcelReport, SharedStringsGolden)
{
    ASSERT_TRUE (XMSExcelDocWriter::XprepareTempDocument ("BOM_Excel_xlsx", "BOM_Excel_temp"));
    EXPECT_EQ (sharedStrings(), "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                                "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                                "count=\"0\" uniqueCount=\"0\"></sst>");

    // A text seen before gets its old index back, so the second "A" is 0 again.
    EXPECT_EQ (XMSExcelDocWriter::XaddStringIndex ("A"), 0);
    EXPECT_EQ (XMSExcelDocWriter::XaddStringIndex ("B"), 1);
    EXPECT_EQ (XMSExcelDocWriter::XaddStringIndex ("A"), 0);
    // count is the number of references, uniqueCount the number of entries: three calls with two
    // different texts give 3 and 2.
    EXPECT_EQ (sharedStrings(), "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                                "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                                "count=\"3\" uniqueCount=\"2\"><si><t>A</t></si><si><t>B</t></si></sst>");

    // Preparing again starts a new table.
    ASSERT_TRUE (XMSExcelDocWriter::XprepareTempDocument ("BOM_Excel_xlsx", "BOM_Excel_temp"));
    EXPECT_EQ (XMSExcelDocWriter::C_numOfString, 0);
    EXPECT_TRUE (XMSExcelDocWriter::C_stringArray.isEmpty());
}

TEST_F (XMSExcelReport, SharedStringEntriesKeepBlanksAndTellEqualHashesApart)
{
    ASSERT_TRUE (XMSExcelDocWriter::XprepareTempDocument ("BOM_Excel_xlsx", "BOM_Excel_temp"));

    // "Bf" and "A" U+00CB share the hash 66 * 101 + 102 = 65 * 101 + 203.
    const auto collision = juce::String ("A") + juce::String::charToString ((juce::juce_wchar) 0xCB);
    // Asking for both texts a second time shows that the lookup compares the text itself. By hash
    // alone, the second one would get index 0 and its cell would show "Bf".
    EXPECT_EQ (XMSExcelDocWriter::XaddStringIndex ("Bf"), 0);
    EXPECT_EQ (XMSExcelDocWriter::XaddStringIndex (collision), 1);
    EXPECT_EQ (XMSExcelDocWriter::XaddStringIndex ("Bf"), 0);
    EXPECT_EQ (XMSExcelDocWriter::XaddStringIndex (collision), 1);

    // The empty text, one blank and two blanks are three different entries.
    EXPECT_EQ (XMSExcelDocWriter::XaddStringIndex (""), 2);
    EXPECT_EQ (XMSExcelDocWriter::XaddStringIndex (" "), 3);
    EXPECT_EQ (XMSExcelDocWriter::XaddStringIndex ("  "), 4);
    EXPECT_EQ (XMSExcelDocWriter::XaddUniqueStringIndex ("Bf"), 5);   // a header keeps its own place

    // Eight calls led to six entries, as two of them found an existing one. XML readers may drop
    // text made of blanks, which is what xml:space="preserve" prevents. "Bf" appears twice because
    // the unique call adds without looking.
    EXPECT_TRUE (sharedStrings().endsWith ("count=\"8\" uniqueCount=\"6\"><si><t>Bf</t></si><si><t>A\xc3\x8b</t></si>"
                                           "<si><t></t></si><si><t xml:space=\"preserve\"> </t></si>"
                                           "<si><t xml:space=\"preserve\">  </t></si><si><t>Bf</t></si></sst>"));
}

TEST_F (XMSExcelReport, RowsGolden)
{
    ASSERT_TRUE (XMSExcelBOMDocWriter::XprepareBOMTempDocument());
    XMSExcelBOMDocWriter::XaddBOMEquipmentRow ("1", "Amp", "Maker", "M1", " ", "In 1", "Cable 1");
    XMSExcelBOMDocWriter::XaddBOMCableRow (1, "Cat5e", "C-1", "10 m", "a<b");

    // The first data row is 8, since the headings take rows 1 to 7. The item number is given as
    // text but written as a plain number, while the cells with t="s" hold indices into the string
    // table.
    EXPECT_EQ (XMSExcelBOMDocWriter::C_equipmentList[0],
               "<row r=\"8\" spans=\"1:7\" x14ac:dyDescent=\"0.45\"><c r=\"A8\"><v>1</v></c>"
               "<c r=\"B8\" t=\"s\"><v>0</v></c><c r=\"C8\" t=\"s\"><v>1</v></c><c r=\"D8\" t=\"s\"><v>2</v></c>"
               "<c r=\"E8\" t=\"s\"><v>3</v></c><c r=\"F8\" t=\"s\"><v>4</v></c><c r=\"G8\" t=\"s\"><v>5</v></c></row>");
    // Both worksheets share one table: the equipment row used the indices 0 to 5, so the cable row
    // goes on with 6.
    EXPECT_EQ (XMSExcelBOMDocWriter::C_cableList[0],
               "<row r=\"8\" spans=\"1:5\" x14ac:dyDescent=\"0.45\"><c r=\"A8\"><v>1</v></c>"
               "<c r=\"B8\" t=\"s\"><v>6</v></c><c r=\"C8\" t=\"s\"><v>7</v></c><c r=\"D8\" t=\"s\"><v>8</v></c>"
               "<c r=\"E8\" t=\"s\"><v>9</v></c></row>");
    // Escaped when it enters the table, so the stored text is ready to be written into XML.
    EXPECT_EQ (XMSExcelDocWriter::C_stringArray[9], "a&lt;b");

    ASSERT_TRUE (XMSExcel3rdPartyDocWriter::Xprepare3rdPartyTempDocument());
    XMSExcel3rdPartyDocWriter::Xadd3rdPartyRow ("D", "1", "M", "1", "1", "P", "C", "Number", "Read Only",
                                                "10", "0", "100", "0", "Yes", "No");
    const auto row = XMSExcel3rdPartyDocWriter::C_dataList[0];
    // In this list a number such as "10" is a shared string as well. "D" having index 0 shows that
    // preparing the second document restarted the table.
    EXPECT_TRUE (row.startsWith ("<row r=\"8\" spans=\"1:15\" x14ac:dyDescent=\"0.45\"><c r=\"A8\" t=\"s\"><v>0</v></c>"));
    // The 15 values contain 12 different texts, as "1" and "0" repeat, so the last two cells have
    // the indices 10 and 11.
    EXPECT_TRUE (row.endsWith ("<c r=\"N8\" t=\"s\"><v>10</v></c><c r=\"O8\" t=\"s\"><v>11</v></c></row>"));
}

TEST_F (XMSExcelReport, WorksheetDimensionsFollowTheRows)
{
    const auto target = output.file ("bom.xlsx").getFullPathName();

    ASSERT_TRUE (XMSExcelBOMDocWriter::XprepareBOMTempDocument());
    XMSExcelBOMDocWriter::XregisterBOMHeaders (bomLabels(), "P", "C", "A");
    ASSERT_TRUE (XMSExcelBOMDocWriter::XgenerateBOMExcelFile (target));
    // Without any rows the range ends at row 7, the last one of the headings. The equipment sheet
    // is seven columns wide, up to G, and the cable sheet five, up to E.
    EXPECT_TRUE (writtenSheet (target, 1).contains ("<dimension ref=\"A1:G7\"/><sheetViews>"));
    EXPECT_TRUE (writtenSheet (target, 2).contains ("<dimension ref=\"A1:E7\"/><sheetViews>"));
    EXPECT_FALSE (XMSExcelDocWriter::XgetTempFolder ("BOM_Excel_temp").exists()) << "the temporary folder is gone";

    ASSERT_TRUE (XMSExcelBOMDocWriter::XprepareBOMTempDocument());
    XMSExcelBOMDocWriter::XregisterBOMHeaders (bomLabels(), "P", "C", "A");

    // Three rows from row 8 on end at row 10, and the range has to grow with them.
    for (int i = 0; i < 3; ++i)
        XMSExcelBOMDocWriter::XaddBOMEquipmentRow (juce::String (i + 1), "D", " ", " ", " ", "None", " ");

    ASSERT_TRUE (XMSExcelBOMDocWriter::XgenerateBOMExcelFile (target));
    const auto sheet = writtenSheet (target, 1);
    EXPECT_TRUE (sheet.contains ("<dimension ref=\"A1:G10\"/><sheetViews>"));
    EXPECT_TRUE (sheet.contains ("<row r=\"10\" spans=\"1:7\""));
    // First and last position are equal, so the new dimension replaced the one of the template and
    // was not added to it.
    EXPECT_EQ (sheet.indexOf ("<dimension"), sheet.lastIndexOf ("<dimension"));
    // The content types come first in the archive, the customary order for Office files.
    EXPECT_EQ (XUtility::XgetZipFileNames (juce::File (target))[0], "[Content_Types].xml");

    ASSERT_TRUE (XMSExcel3rdPartyDocWriter::Xprepare3rdPartyTempDocument());
    ASSERT_TRUE (XMSExcel3rdPartyDocWriter::Xgenerate3rdPartyExcelFile (output.file ("list.xlsx").getFullPathName()));
    EXPECT_TRUE (writtenSheet (output.file ("list.xlsx").getFullPathName(), 1).contains ("<dimension ref=\"A1:O7\"/><sheetViews>"));
    EXPECT_FALSE (XMSExcelDocWriter::XgetTempFolder ("ThirdParty_Excel_temp").exists());

    // An export that ends without writing (its file chooser cancelled) leaves no folder either.
    {
        // The scope object removes the folder when the block ends, whichever way it ends. It is
        // created before preparing, so a failure halfway is covered too.
        const XMSExcelDocWriter::TempDocumentScope temp (XMSExcelBOMDocWriter::C_tempFolderName);
        ASSERT_TRUE (XMSExcelBOMDocWriter::XprepareBOMTempDocument());
        EXPECT_TRUE (XMSExcelDocWriter::XgetTempFolder ("BOM_Excel_temp").isDirectory());
    }
    EXPECT_FALSE (XMSExcelDocWriter::XgetTempFolder ("BOM_Excel_temp").exists());
}

TEST_F (XMSExcelReport, BillOfMaterialsWorkedCase)
{
    ASSERT_TRUE (XMSExcelBOMDocWriter::XprepareBOMTempDocument());
    XMSExcelBOMDocWriter::XregisterBOMHeaders (bomLabels(), "A&B", "", "");
    // The project text is escaped on its way into the table. The two empty arguments become two
    // and three blanks, which keeps them apart from each other and from the single blank of an
    // empty cell.
    EXPECT_EQ (XMSExcelDocWriter::C_stringArray[15], "A&amp;B");
    EXPECT_EQ (XMSExcelDocWriter::C_stringArray[16], "  ");
    EXPECT_EQ (XMSExcelDocWriter::C_stringArray[18], "   ");

    juce::Array<XMSExcelBOMDocWriter::TableRow> rows;

    // One device with three inputs: the rows repeat the item number 1 and the device name, and
    // each has a cable number of its own.
    for (int input = 1; input <= 3; ++input)
        rows.add ({ 1, "Amp", "Maker", "PA-4", "", "In " + juce::String (input) + " <- Mixer", input, "Cat5e", "C" + juce::String (input), "", "" });

    rows.add ({ 2, "Panel", "Maker", "WP-1", "", "None", 3 });   // carries the cable count so far
    XMSExcelBOMDocWriter::XaddBOMTableRows (rows);

    // Each of the four rows is listed, but the last one repeats cable number 3 and so adds no
    // cable.
    ASSERT_EQ (XMSExcelBOMDocWriter::C_equipmentList.size(), 4);
    ASSERT_EQ (XMSExcelBOMDocWriter::C_cableList.size(), 3);

    auto cellText = [] (const juce::String& row, const juce::String& ref)
    {
        // Finds the cell by its reference, reads the index and looks the text up. This works for
        // shared string cells alone, so the numeric cells are compared as XML instead, and it has
        // to run before the table is emptied by the next preparation.
        const auto value = row.fromFirstOccurrenceOf ("<c r=\"" + ref + "\" t=\"s\"><v>", false, false).upToFirstOccurrenceOf ("<", false, false);
        return XMSExcelDocWriter::C_stringArray[value.getIntValue()];
    };

    const auto& equipment = XMSExcelBOMDocWriter::C_equipmentList;
    EXPECT_TRUE (equipment[0].contains ("<c r=\"A8\"><v>1</v></c>")) << "an item number is a number";
    EXPECT_EQ (cellText (equipment[0], "B8"), "Amp");
    // Item number and device name stand in the first row of a device and are blank in its further
    // rows. A blank is a text, so A9 is a string cell where A8 is a number.
    EXPECT_EQ (cellText (equipment[1], "A9"), " ");
    EXPECT_EQ (cellText (equipment[1], "B9"), " ");
    EXPECT_EQ (cellText (equipment[2], "A10"), " ");
    // The inputs are listed in each row, with the arrow's "<" escaped. The cable column names the
    // cable by its number in the other sheet.
    EXPECT_EQ (cellText (equipment[2], "F10"), "In 3 &lt;- Mixer");
    EXPECT_EQ (cellText (equipment[2], "G10"), "Cable 3");
    EXPECT_TRUE (equipment[3].contains ("<c r=\"A11\"><v>2</v></c>"));
    EXPECT_EQ (cellText (equipment[3], "F11"), "None");
    // The number 3 equals that of the row before, so the related cable stays blank.
    EXPECT_EQ (cellText (equipment[3], "G11"), " ");
    EXPECT_TRUE (XMSExcelBOMDocWriter::C_cableList[2].startsWith ("<row r=\"10\" spans=\"1:5\" x14ac:dyDescent=\"0.45\"><c r=\"A10\"><v>3</v></c>"));

    // A row repeating the previous row's cable number shows and adds no cable.
    ASSERT_TRUE (XMSExcelBOMDocWriter::XprepareBOMTempDocument());
    // The cable numbers are now 1, 1, 3, 3. A row adds a cable when its number differs from the
    // previous row's, which happens twice.
    rows.getReference (1).cableNumber = 1;
    XMSExcelBOMDocWriter::XaddBOMTableRows (rows);
    EXPECT_EQ (XMSExcelBOMDocWriter::C_cableList.size(), 2);
    EXPECT_EQ (cellText (XMSExcelBOMDocWriter::C_equipmentList[1], "G9"), " ");
}

TEST_F (XMSExcelReport, FailuresAreLoggedAndLeaveTheOldFile)
{
    XLogCapture log (XLOG_ERROR);
    EXPECT_FALSE (XMSExcelDocWriter::XprepareTempDocument ("No_Such_xlsx", "Nothing_temp"));
    EXPECT_TRUE (log.text().contains ("XMSExcelDocWriter::XprepareTempDocument: Error unzip resource: No_Such_xlsx"));

    const auto target = output.file ("kept.xlsx");
    target.replaceWithText ("old");
    // A missing temporary folder is noticed before the target is touched, so the old file keeps
    // its content.
    EXPECT_FALSE (XMSExcelDocWriter::XgenerateExcelFile (target.getFullPathName(), "Missing_temp"));
    EXPECT_TRUE (log.text().contains ("XMSExcelDocWriter::XgenerateExcelFile: directory does not exists: Missing_temp"));
    EXPECT_EQ (target.loadFileAsString(), "old");

    ASSERT_TRUE (XMSExcelBOMDocWriter::XprepareBOMTempDocument());
    output.file ("folder.xlsx").createDirectory();
    // The target is a folder here. The export fails and must not replace it.
    EXPECT_FALSE (XMSExcelBOMDocWriter::XgenerateBOMExcelFile (output.file ("folder.xlsx").getFullPathName()));
    EXPECT_TRUE (output.file ("folder.xlsx").isDirectory());

    // A worksheet without its markers is refused while preparing.
    ASSERT_TRUE (XMSExcel3rdPartyDocWriter::Xprepare3rdPartyTempDocument());
    XMSExcelDocWriter::SheetPieces pieces;
    // The error message names the piece that was not found. Here the dimension is missing,
    // although the sheet views are there.
    EXPECT_EQ (XMSExcelDocWriter::XcutSheet ("<worksheet><sheetViews/></worksheet>", "<dimension ref=\"A1:O", pieces)
                   .getErrorMessage(), "dimension");
    // All markers are present but in the wrong order: the end of the sheet data stands before the
    // sheet views. The data is looked for behind the views, so it counts as missing.
    EXPECT_EQ (XMSExcelDocWriter::XcutSheet ("<dimension ref=\"A1:O7\"/></sheetData><sheetViews>", "<dimension ref=\"A1:O", pieces)
                   .getErrorMessage(), "data");

    // Replaces the unpacked sheet by one without markers, to see the same refusal when the text
    // comes from a file.
    XMSExcelDocWriter::XgetTempFolder ("ThirdParty_Excel_temp").getChildFile ("xl/worksheets/sheet1.xml").replaceWithText ("<x/>");
    XMSExcelDocWriter::SheetPieces cut;
    EXPECT_FALSE (XMSExcelDocWriter::XcutSheetFile ("ThirdParty_Excel_temp", "xl/worksheets/sheet1.xml",
                                                    "<dimension ref=\"A1:O", cut, "Prefix: ", "Cannot locate sheet dimension"));
    // The caller's prefix and message are joined in the log, so the line tells which export
    // failed.
    EXPECT_TRUE (log.text().contains ("Prefix: Cannot locate sheet dimension"));
}

TEST_F (XMSExcelReport, AWorkbookThatCannotBeWrittenIsOneLogLineWithPathAndReason)
{
    // One line names the path and the system's reason, and nothing is left
    // beside the target. Tests run as
    // root, whom no permission stops: a regular file standing where a folder
    // should be makes the write fail instead.
    output.file ("folder.xlsx").createDirectory();
    output.file ("notes.txt").replaceWithText ("kept");
    // The path in the message is the target itself when that is a folder. In the other cases it is
    // the parent folder, the place where the new file could not be made.
    const std::pair<const char*, juce::String> unwritable[] = {
        { "folder.xlsx", output.file ("folder.xlsx").getFullPathName() + ": Is a directory" },
        { "notes.txt/bom.xlsx", output.file ("notes.txt").getFullPathName() + ": Not a directory" },
        { "notes.txt/sub/bom.xlsx", output.file ("notes.txt/sub").getFullPathName() + ": Not a directory" },
    };

    for (const auto& [name, reason] : unwritable)
    {
        XLogCapture failure (XLOG_DEBUG);
        // Prepared again for each target, so each attempt starts with a complete temporary
        // document and the write is what fails.
        ASSERT_TRUE (XMSExcelBOMDocWriter::XprepareBOMTempDocument());
        const auto before = output.folder().findChildFiles (juce::File::findFilesAndDirectories, true).size();
        // The log so far is cut off below, so that a message from preparing does not count towards
        // the one line expected from writing.
        const auto prepared = failure.text();
        EXPECT_FALSE (XMSExcelBOMDocWriter::XgenerateBOMExcelFile (output.file (name).getFullPathName())) << name;

        juce::StringArray lines;
        lines.addLines (failure.text().substring (prepared.length()).trim());
        EXPECT_EQ (lines.size(), 1) << failure.text();
        EXPECT_TRUE (lines[0].contains ("XMSExcelDocWriter::XgenerateExcelFile: cannot write " + reason)) << failure.text();
        // The same number of files and folders as before means that no temporary file was left
        // beside the target.
        EXPECT_EQ (output.folder().findChildFiles (juce::File::findFilesAndDirectories, true).size(), before) << name;
    }

    EXPECT_TRUE (output.file ("folder.xlsx").isDirectory());
    EXPECT_EQ (output.file ("notes.txt").loadFileAsString(), "kept");
}
