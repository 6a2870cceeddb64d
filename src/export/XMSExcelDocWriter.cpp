/*
 * Turns an embedded template workbook into a finished report file through static state shared by
 * the whole run. XprepareTempDocument empties the shared-string table and unpacks the template.
 * Rows are then built as text, and each text cell registers its string and keeps only the index it
 * gets back. XcutSheet splits a template worksheet around the place where those rows belong, and
 * ColumnWidths refits its column widths. XwriteWorkbook comes last: it writes the string table,
 * then the worksheets, packs the folder and removes it. The table must not be reset between
 * building the cells and writing it, or their indices would point at other texts.
 */
#include "XMSExcelDocWriter.h"

#include <base/core/XLogger.h>
#include <base/settings/XReportFile.h>
#include <base/settings/XSystemSetting.h>
#include <base/settings/XXMLUtility.h>
#include <base/utilities/XUtility.h>
#include <definitions/library/BinaryData.h>

#include <cmath>

// Ends inside the open root tag, with a trailing blank: XwriteShareString appends the two counts
// and the closing bracket, which are known only once every cell is registered.
const juce::String XMSExcelDocWriter::C_shareStringHeading
    ("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
     "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" ");
const juce::String XMSExcelDocWriter::C_shareStringEnding ("</sst>");
const juce::String XMSExcelDocWriter::C_stringBegin ("<si><t>");
const juce::String XMSExcelDocWriter::C_stringEnd ("</t></si>");
const juce::String XMSExcelDocWriter::C_sheetDataStart ("<sheetViews>");
const juce::String XMSExcelDocWriter::C_sheetDataEnd ("</sheetData>");

std::unordered_map<juce::uint64, std::vector<int>> XMSExcelDocWriter::C_stringIndexMap;
juce::StringArray XMSExcelDocWriter::C_stringArray;

int XMSExcelDocWriter::C_numOfString = 0;
int XMSExcelDocWriter::C_numUniqueString = 0;

namespace
{
    const juce::String xlsxContentTypesEntry ("[Content_Types].xml");
    constexpr int xlsxStreamBufferSize = 32768;

    juce::String xlsxLogPrefix (const char* operation)
    {
        return juce::String ("XMSExcelDocWriter::") + operation + ": ";
    }

    /** Opens file as a new, empty file; null when that fails. */
    std::unique_ptr<juce::FileOutputStream> xlsxCreateFile (const juce::File& file)
    {
        // Whatever stands at the path, a folder included, goes first: JUCE's file output stream
        // appends to an existing file, so old content would otherwise stay in front of the new.
        if (file.exists() && ! file.deleteRecursively())
            return nullptr;

        if (! file.create() || file.isDirectory())
            return nullptr;

        auto stream = std::make_unique<juce::FileOutputStream> (file, xlsxStreamBufferSize);
        return stream->openedOk() ? std::move (stream) : nullptr;
    }
}

//==============================================================================
juce::File XMSExcelDocWriter::XgetTempFolder (const juce::String& tempFolderName)
{
    return XSystemSetting::XgetSettings().XgetDataFile (tempFolderName);
}

// Must run before the first text of a report is registered, because it restarts the indices at 0.
// The table is reset before the unpacking can fail, so a failed call leaves it empty too.
bool XMSExcelDocWriter::XprepareTempDocument (const juce::String& resourceName, const juce::String& tempFolderName)
{
    C_numOfString = 0;
    C_numUniqueString = 0;
    C_stringIndexMap.clear();
    C_stringArray.clearQuick();
    C_stringArray.minimiseStorageOverheads();

    const auto folder = XgetTempFolder (tempFolderName);

    // XgenerateExcelFile packs every file it finds in this folder, so a file left by an earlier
    // run would end up in the workbook.
    if (folder.exists())
        folder.deleteRecursively();

    folder.createDirectory();

    int size = 0;
    const char* data = BinaryData::getNamedResource (resourceName.toRawUTF8(), size);

    if (data != nullptr && size > 0 && XUtility::XunzipBinaryData (data, (size_t) size, folder))
        return true;

    XLogger::Xlog (XLOG_ERROR, xlsxLogPrefix ("XprepareTempDocument") + "Error unzip resource: " + resourceName);
    return false;
}

//==============================================================================
juce::uint64 XMSExcelDocWriter::XhashText (const juce::String& text)
{
    // A polynomial hash to base 101 over the characters: "AB" gives 65 * 101 + 66 = 6631. Long
    // texts overflow, which for an unsigned type simply wraps modulo 2 to the 64th. An empty text
    // hashes to 0.
    juce::uint64 hash = 0;

    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
        hash = hash * 101u + (juce::uint64) *p;

    return hash;
}

// Keeps C_numUniqueString equal to the size of C_stringArray, so the count before the increment is
// the new entry's index. Indices are pushed in rising order, which makes a search through one
// hash's list meet the earliest equal text first.
int XMSExcelDocWriter::XappendString (const juce::String& text, juce::uint64 hash)
{
    C_stringArray.add (text);
    C_stringIndexMap[hash].push_back (C_numUniqueString);
    return C_numUniqueString++;
}

// Registering "A", "B", "A" returns 0, 1, 0 and leaves C_numOfString at 3 and C_numUniqueString at
// 2. The comparison is exact, so texts that differ only in case or blanks get entries of their
// own.
int XMSExcelDocWriter::XaddStringIndex (const juce::String& text)
{
    ++C_numOfString;
    const auto hash = XhashText (text);

    // The hash only narrows the search: two texts that share a hash are still
    // different cells.
    if (auto found = C_stringIndexMap.find (hash); found != C_stringIndexMap.end())
        for (auto index : found->second)
            if (C_stringArray[index] == text)
                return index;

    return XappendString (text, hash);
}

// Skips the search on purpose: two equal headers registered first get 0 and 1, as the template's
// cells expect. A later XaddStringIndex of that text returns 0. Headers must be registered before
// any data cell, or their indices shift.
int XMSExcelDocWriter::XaddUniqueStringIndex (const juce::String& text)
{
    ++C_numOfString;
    return XappendString (text, XhashText (text));
}

// Entries go out in index order and exactly as registered, so they must already be escaped for
// XML. Both counts stand at the head of the part, so a text registered after this call is missing
// from the output. Lengths are in UTF-8 bytes, not characters.
void XMSExcelDocWriter::XwriteShareString (juce::OutputStream* stream)
{
    // Piece by piece into the (buffered) stream: one growing text of every
    // entry would be copied over and over as it grows.
    auto write = [stream] (const juce::String& text) { stream->write (text.toRawUTF8(), text.getNumBytesAsUTF8()); };
    static const juce::String preservedBegin ("<si><t xml:space=\"preserve\">");

    write (C_shareStringHeading + "count=\"" + juce::String (C_numOfString)
           + "\" uniqueCount=\"" + juce::String (C_numUniqueString) + "\">");

    for (const auto& entry : C_stringArray)
    {
        // Blank-only cells (" ", "  ") and padded names would lose their
        // blanks to any reader without the preserve flag.
        const bool padded = entry.isNotEmpty()
                            && (juce::CharacterFunctions::isWhitespace (entry[0])
                                || juce::CharacterFunctions::isWhitespace (entry.getLastCharacter()));

        write (padded ? preservedBegin : C_stringBegin);
        write (entry);
        write (C_stringEnd);
    }

    write (C_shareStringEnding);
}

bool XMSExcelDocWriter::XwriteShareStringFile (const juce::File& file)
{
    auto stream = xlsxCreateFile (file);

    if (stream == nullptr)
        return false;

    XwriteShareString (stream.get());
    // The writes above discard their results, so the stream's status is the sign of a failure. It
    // is read after the flush, because an error in the last buffered bytes shows up only then.
    stream->flush();
    return stream->getStatus().wasOk();
}

//==============================================================================
bool XMSExcelDocWriter::XgenerateExcelFile (const juce::String& targetPath, const juce::String& tempFolderName)
{
    const auto folder = XgetTempFolder (tempFolderName);

    if (tempFolderName.isEmpty() || ! folder.isDirectory())
    {
        XLogger::Xlog (XLOG_ERROR, xlsxLogPrefix ("XgenerateExcelFile") + "directory does not exists: " + tempFolderName);
        return false;
    }

    // Tested before the target File is built, since JUCE's File constructor expects an absolute
    // path.
    if (! juce::File::isAbsolutePath (targetPath))
    {
        XLogger::Xlog (XLOG_ERROR, xlsxLogPrefix ("XgenerateExcelFile") + "not an absolute path: " + targetPath);
        return false;
    }

    // Hidden files are entries too: every file of the folder is part of the workbook.
    auto files = folder.findChildFiles (juce::File::findFiles, true, "*");

    // Readers look for the content types first; the rest in a fixed order so
    // that two exports of one project give the same archive.
    std::sort (files.begin(), files.end(), [&folder] (const juce::File& a, const juce::File& b)
    {
        // Names are compared in the form they take in the archive, with forward slashes, so the
        // order does not depend on the platform's separator.
        const auto nameA = a.getRelativePathFrom (folder).replaceCharacter ('\\', '/');
        const auto nameB = b.getRelativePathFrom (folder).replaceCharacter ('\\', '/');

        // True when exactly one of the two is the content types entry. That one then sorts first,
        // and all other pairs fall through to the plain name comparison.
        if ((nameA == xlsxContentTypesEntry) != (nameB == xlsxContentTypesEntry))
            return nameA == xlsxContentTypesEntry;

        return nameA.compare (nameB) < 0;
    });

    // The builder only notes the files here and reads them in writeToStream, so the temporary
    // folder must stay untouched until then.
    juce::ZipFile::Builder builder;

    for (const auto& file : files)
        builder.addFile (file, 9, file.getRelativePathFrom (folder).replaceCharacter ('\\', '/'));

    const juce::File target (targetPath);

    // Checked before the archive is packed: a folder that cannot take the
    // workbook costs no work.
    if (const auto folderChecked = XReportFile::XcheckTarget (target); folderChecked.failed())
    {
        XLogger::Xlog (XLOG_ERROR, xlsxLogPrefix ("XgenerateExcelFile") + "cannot write " + folderChecked.getErrorMessage());
        return false;
    }

    const auto assembled = XSystemSetting::XgetSettings().XgetDataFile ("temp_" + tempFolderName + ".xlsx");
    bool written = false;

    // The stream lives only in this block: it is closed before the archive is deleted or moved
    // below, which Windows would refuse for a file still open.
    if (auto stream = xlsxCreateFile (assembled))
    {
        written = builder.writeToStream (*stream, nullptr);
        stream->flush();
        written = written && stream->getStatus().wasOk();
    }

    if (! written)
    {
        assembled.deleteFile();
        XLogger::Xlog (XLOG_ERROR, xlsxLogPrefix ("XgenerateExcelFile") + "cannot write the workbook " + assembled.getFullPathName());
        return false;
    }

    // A folder of the target's name is never replaced, empty or not.
    if (const auto placed = XReportFile::XplaceFile (assembled, target); placed.failed())
    {
        XLogger::Xlog (XLOG_ERROR, xlsxLogPrefix ("XgenerateExcelFile") + "cannot replace " + placed.getErrorMessage());
        return false;
    }

    return true;
}

//==============================================================================
juce::Result XMSExcelDocWriter::XcutSheet (const juce::String& sheetText, const juce::String& dimensionPrefix,
                                           SheetPieces& pieces)
{
    // Emptied first, so a failed cut leaves no pieces of an earlier sheet behind.
    pieces = {};
    const int dimension = sheetText.indexOf (dimensionPrefix);

    if (dimension < 0)
        return juce::Result::fail ("dimension");

    // A missing marker gives -1, so the one order test below catches both an absent marker and
    // markers in the wrong order.
    const int views = sheetText.indexOf (C_sheetDataStart);
    const int dataEnd = sheetText.indexOf (C_sheetDataEnd);

    // The dimension element itself is rebuilt; what lies between it and the
    // sheet views is dropped with it.
    if (views < dimension || dataEnd < views)
        return juce::Result::fail ("data");

    // The end piece starts with the closing sheet data tag itself. Rows written between middle and
    // end therefore follow the template's header rows and still lie inside the sheet data.
    pieces.start = sheetText.substring (0, dimension);
    pieces.middle = sheetText.substring (views, dataEnd);
    pieces.end = sheetText.substring (dataEnd);
    return juce::Result::ok();
}

// The prefix stops right after the column letter, so the row number completes it: "A1:G" with 3
// rows becomes A1:G10, and with none A1:G7. Each text in rows must be a complete row element,
// numbered from 8 in list order, for the dimension to match. After a failed write the remaining
// ones are skipped.
bool XMSExcelDocWriter::XwriteSheet (const juce::File& file, const SheetPieces& pieces,
                                     const juce::String& dimensionPrefix, const juce::StringArray& rows)
{
    auto stream = xlsxCreateFile (file);

    if (stream == nullptr)
        return false;

    juce::String text;
    text << pieces.start << dimensionPrefix << (rows.size() + 7) << "\"/>" << pieces.middle;
    bool ok = stream->write (text.toRawUTF8(), text.getNumBytesAsUTF8());

    for (const auto& row : rows)
        ok = ok && stream->write (row.toRawUTF8(), row.getNumBytesAsUTF8());

    ok = ok && stream->write (pieces.end.toRawUTF8(), pieces.end.getNumBytesAsUTF8());
    stream->flush();
    return ok && stream->getStatus().wasOk();
}

// Rows and cells are built by appending into one text each: a report has
// tens of thousands of cells, and a chain of joined temporaries allocated
// each piece again.
juce::String XMSExcelDocWriter::XrowStart (int row, int columns)
{
    // Only opens the row: the caller appends the cells and the closing tag. The x14ac prefix is
    // valid only if the worksheet's root element, kept in the start piece, declares that
    // namespace.
    juce::String text;
    text.preallocateBytes (64);
    text << "<row r=\"" << row << "\" spans=\"1:" << columns << "\" x14ac:dyDescent=\"0.45\">";
    return text;
}

// Registers the text as a side effect, so each call counts as one cell and must end up in a sheet
// exactly once. Column 'B', row 8 and a text at index 21 give a cell named B8 holding 21. The
// column is a single letter, which limits it to A to Z.
juce::String XMSExcelDocWriter::XstringCell (char column, int row, const juce::String& text)
{
    const int index = XaddStringIndex (XXMLUtility::XconvertTextForXML (text));
    juce::String cell;
    cell.preallocateBytes (48);
    cell << "<c r=\"" << column << row << "\" t=\"s\"><v>" << index << "</v></c>";
    return cell;
}

juce::String XMSExcelDocWriter::XnumberCell (char column, int row, int value)
{
    juce::String cell;
    cell.preallocateBytes (48);
    // Without a type attribute the value is read as a number, and the shared-string table is not
    // involved.
    cell << "<c r=\"" << column << row << "\"><v>" << value << "</v></c>";
    return cell;
}

//==============================================================================
bool XMSExcelDocWriter::XcutSheetFile (const juce::String& tempFolderName, const juce::String& relativePath,
                                       const juce::String& dimensionPrefix, SheetPieces& pieces,
                                       const juce::String& logPrefix, const juce::String& dimensionMessage)
{
    const auto file = XgetTempFolder (tempFolderName).getChildFile (relativePath);

    if (! file.existsAsFile())
    {
        XLogger::Xlog (XLOG_ERROR, logPrefix + "Cannot locate sheet file");
        return false;
    }

    const auto cut = XcutSheet (file.loadFileAsString(), dimensionPrefix, pieces);

    // The word "dimension" is the result text of XcutSheet and selects the message here, so both
    // places must change together. Any other failure counts as missing sheet data.
    if (cut.failed())
        XLogger::Xlog (XLOG_ERROR, logPrefix + (cut.getErrorMessage() == "dimension" ? dimensionMessage
                                                                                      : juce::String ("Cannot locate sheet data")));

    return cut.wasOk();
}

bool XMSExcelDocWriter::XwriteWorkbook (const juce::String& tempFolderName, const juce::String& logPrefix,
                                        const std::vector<SheetOutput>& sheets, const juce::String& targetPath)
{
    const auto folder = XgetTempFolder (tempFolderName);

    if (! folder.isDirectory())
    {
        XLogger::Xlog (XLOG_ERROR, logPrefix + "directory does not exists: " + tempFolderName);
        return false;
    }

    // Run on the spot, so that each early return inside leads to the single removal of the folder
    // below. Packing comes last because it takes the files as they are on disk. The pieces and
    // rows pointers are dereferenced unchecked and must stay valid for the whole call.
    const auto written = [&]
    {
        if (! XwriteShareStringFile (folder.getChildFile ("xl/sharedStrings.xml")))
        {
            XLogger::Xlog (XLOG_ERROR, logPrefix + "cannot create share string file");
            return false;
        }

        for (const auto& sheet : sheets)
        {
            if (! XwriteSheet (folder.getChildFile (sheet.relativePath), *sheet.pieces, sheet.dimensionPrefix, *sheet.rows))
            {
                XLogger::Xlog (XLOG_ERROR, logPrefix + sheet.failureMessage);
                return false;
            }
        }

        return XgenerateExcelFile (targetPath, tempFolderName);
    }();

    XremoveTempDocument (tempFolderName);
    return written;
}

void XMSExcelDocWriter::XremoveTempDocument (const juce::String& tempFolderName)
{
    if (tempFolderName.isEmpty())
        return;

    const auto folder = XgetTempFolder (tempFolderName);

    // A folder already gone is no error, so a TempDocumentScope may end after XwriteWorkbook has
    // removed it. A failed removal is only a warning and does not change the export's result.
    if (folder.isDirectory() && ! folder.deleteRecursively())
        XLogger::Xlog (XLOG_WARNING, xlsxLogPrefix ("XremoveTempDocument") + "cannot remove " + folder.getFullPathName());
}

//==============================================================================
void XMSExcelDocWriter::ColumnWidths::XnoteText (int column, const juce::String& text)
{
    // Pass the text as the reader sees it, before escaping: an escaped ampersand would count as
    // five characters.
    if (column < 0 || text.trim().isEmpty())
        return;

    // The cells hold one line each; the widest one sets the column.
    float characters = 0.0f;

    for (auto c : text.trim())
    {
        // The CJK ranges and the full-width forms take two cells of the grid.
        const bool wide = (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3)
                       || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60)
                       || (c >= 0xFFE0 && c <= 0xFFE6);
        characters += wide ? 2.0f : 1.0f;
    }

    // Columns skipped on the way are filled with 0, which stands for never noted. A noted column
    // holds at least C_minimumWidth, so the two cannot be confused.
    while (widths.size() <= column)
        widths.add (0.0f);

    // 12 narrow characters give 13.2, rounded up to 14, plus 2 is 16. 3 characters give 6 and are
    // raised to 8, while 100 give 112 and are cut to 90. The column keeps the larger of this and
    // its earlier width, so the order of the texts does not matter.
    const float fitted = juce::jlimit (C_minimumWidth, C_maximumWidth, std::ceil (characters * 1.1f) + 2.0f);
    widths.set (column, juce::jmax (widths[column], fitted));
}

juce::String XMSExcelDocWriter::ColumnWidths::XfitColumns (const juce::String& middle) const
{
    // The 7 added to end, here and in the return, is the length of the closing tag, so the whole
    // old element is replaced.
    const int start = middle.indexOf ("<cols>");
    const int end = middle.indexOf ("</cols>");

    if (widths.isEmpty() || start < 0 || end < start)
        return middle;

    // The template's columns give the widths of those never noted.
    const auto templateColumns = middle.substring (start, end + 7);
    juce::String columns ("<cols>");

    for (int column = 0; column < widths.size(); ++column)
    {
        auto width = widths[column];

        if (width <= 0.0f)
        {
            // The lookup matches a template entry for exactly this one column, with min, max and
            // width as its first attributes in that order. Without a match the minimum width
            // applies.
            const auto entry = "<col min=\"" + juce::String (column + 1) + "\" max=\"" + juce::String (column + 1) + "\" width=\"";
            const int at = templateColumns.indexOf (entry);
            width = at >= 0 ? templateColumns.substring (at + entry.length()).upToFirstOccurrenceOf ("\"", false, false).getFloatValue()
                            : C_minimumWidth;
        }

        // Widths are written as whole numbers, rounded up: a template width of 9.3 becomes 10.
        // Column numbers count from 1 here but from 0 in the array.
        columns << "<col min=\"" << (column + 1) << "\" max=\"" << (column + 1) << "\" width=\""
                << juce::String ((int) std::ceil (width)) << "\" customWidth=\"1\"/>";
    }

    // Columns past the noted ones keep their template entries.
    for (int at = templateColumns.indexOf ("<col "); at >= 0; at = templateColumns.indexOf (at + 1, "<col "))
    {
        const auto entry = templateColumns.substring (at).upToFirstOccurrenceOf ("/>", true, false);
        // With 5 widths held, entries from column 6 on are copied unchanged. Those for columns 1
        // to 5 were written above, and a second entry for the same column would make the sheet
        // invalid.
        const int first = entry.fromFirstOccurrenceOf ("min=\"", false, false).getIntValue();

        if (first > widths.size())
            columns << entry;
    }

    return middle.substring (0, start) + columns + "</cols>" + middle.substring (end + 7);
}
