#pragma once

#include <juce_core/juce_core.h>

#include <unordered_map>
#include <vector>

//==============================================================================
/**
    The common machinery of the workbook reports: a template workbook is
    unpacked into a temporary folder of the data folder, its shared-string
    part is written anew from the texts the report registers, its worksheets
    are rebuilt around the report's rows, and the folder is packed into the
    target file.

    Static operations over static state: one report is built at a time, on the
    message thread. The state starts empty; XprepareTempDocument resets it.

    @code
    if (XMSExcelDocWriter::XprepareTempDocument ("BOM_Excel_xlsx", "BOM_Excel_temp"))
    {
        auto index = XMSExcelDocWriter::XaddStringIndex ("Cable List");
        ...
        XMSExcelDocWriter::XwriteShareString (&stream);
        XMSExcelDocWriter::XgenerateExcelFile (target, "BOM_Excel_temp");
    }
    @endcode
*/
class XMSExcelDocWriter
{
public:
    XMSExcelDocWriter() = delete;

    //==============================================================================
    /** Empties the temporary folder data folder + "/" + tempFolderName and
        unpacks the embedded workbook resourceName into it. The shared-string
        table is reset first, whatever follows. False, logged, when the
        resource is missing or does not unpack. */
    static bool XprepareTempDocument (const juce::String& resourceName, const juce::String& tempFolderName);

    /** The index of text (already escaped for XML) in the shared-string
        table, from 0; a text seen before gets its earlier index. Every call
        counts one cell reference. */
    static int XaddStringIndex (const juce::String& text);

    /** As XaddStringIndex, but always a new entry: header texts are
        registered this way so that their indices match the template's header
        cells even when two of them are equal. Later equal texts reuse the
        first entry. */
    static int XaddUniqueStringIndex (const juce::String& text);

    /** Writes the complete shared-string part to stream, which is left open. */
    static void XwriteShareString (juce::OutputStream* stream);

    /** Packs every file of the temporary folder into the workbook at
        targetPath (deflate level 9, "[Content_Types].xml" first). The archive
        is assembled in the data folder and moved over the target only when
        complete, so a failure leaves an existing target as it was. False,
        logged, on any failure. */
    static bool XgenerateExcelFile (const juce::String& targetPath, const juce::String& tempFolderName);

    //==============================================================================
    /** The temporary folder of that name in the data folder. */
    static juce::File XgetTempFolder (const juce::String& tempFolderName);

    /** The three pieces a template worksheet is cut into: before the
        dimension element, from the sheet views to the end of the header rows,
        and from the end of the sheet data to the end. */
    struct SheetPieces
    {
        juce::String start, middle, end;
    };

    /** Cuts sheetText at the first dimensionPrefix, the first "<sheetViews>"
        and the first "</sheetData>". Fails with "dimension" or "data" naming
        the missing marker. */
    static juce::Result XcutSheet (const juce::String& sheetText, const juce::String& dimensionPrefix,
                                   SheetPieces& pieces);

    /** Writes file anew (delete, create, write, flush): start piece,
        dimension prefix, the last row number (rows + 7), middle piece, the
        rows and the end piece. False when the file cannot be written. */
    static bool XwriteSheet (const juce::File& file, const SheetPieces& pieces,
                             const juce::String& dimensionPrefix, const juce::StringArray& rows);

    /** Reads the worksheet at relativePath of the temporary folder and cuts
        it. Logs logPrefix + "Cannot locate sheet file", + dimensionMessage
        or + "Cannot locate sheet data" and returns false on failure. */
    static bool XcutSheetFile (const juce::String& tempFolderName, const juce::String& relativePath,
                               const juce::String& dimensionPrefix, SheetPieces& pieces,
                               const juce::String& logPrefix, const juce::String& dimensionMessage);

    /** The widths of a worksheet's columns, fitted to the texts noted in
        them the way a spreadsheet program fits a column to its content:
        the widest text in characters (a wide East Asian character counts
        two) and a margin. Columns never noted keep the template's width. */
    class ColumnWidths
    {
    public:
        /** Notes text in column (0 for A); blank texts take no room. */
        void XnoteText (int column, const juce::String& text);

        /** Forgets every noted text. */
        void Xclear()                                       { widths.clear(); }

        /** middle (a cut sheet's middle piece) with its "<cols>" element
            rewritten to the fitted widths; middle as it is when it has no
            such element or nothing was noted. */
        juce::String XfitColumns (const juce::String& middle) const;

        /** The fitted width of column in characters; 0 when never noted. */
        float XgetWidth (int column) const                  { return widths[column]; }

        static constexpr float C_minimumWidth = 8.0f;
        static constexpr float C_maximumWidth = 90.0f;

    private:
        juce::Array<float> widths;
    };

    /** One worksheet to write back: its path in the temporary folder, its
        pieces, dimension prefix and rows, and what to log when it cannot be
        written. */
    struct SheetOutput
    {
        juce::String relativePath;
        const SheetPieces* pieces;
        juce::String dimensionPrefix;
        const juce::StringArray* rows;
        juce::String failureMessage;
    };

    /** The writing step of a report: the temporary folder must exist, then
        the shared strings, the worksheets in order and the packing into
        targetPath. Logs with logPrefix and returns false on failure. The
        temporary folder is removed afterwards, written or not. */
    static bool XwriteWorkbook (const juce::String& tempFolderName, const juce::String& logPrefix,
                                const std::vector<SheetOutput>& sheets, const juce::String& targetPath);

    /** Writes file anew with the shared-string part. */
    static bool XwriteShareStringFile (const juce::File& file);

    /** The opening of data row number row with spans "1:" + columns. */
    static juce::String XrowStart (int row, int columns);

    /** One shared-string cell: text is escaped for XML and registered. */
    static juce::String XstringCell (char column, int row, const juce::String& text);

    /** One number cell: a spreadsheet sorts and sums it as a number. */
    static juce::String XnumberCell (char column, int row, int value);

    /** Removes a report's temporary folder from the data folder: a report
        not written (its file chooser cancelled) leaves nothing behind. */
    static void XremoveTempDocument (const juce::String& tempFolderName);

    /** Removes a report's temporary folder when it goes out of scope: held
        by an export from its preparation on, so that no way out of it (a
        cancelled file chooser among them) leaves the folder. */
    struct TempDocumentScope
    {
        explicit TempDocumentScope (juce::String name) : tempFolderName (std::move (name)) {}
        ~TempDocumentScope() { XremoveTempDocument (tempFolderName); }

        TempDocumentScope (const TempDocumentScope&) = delete;
        TempDocumentScope& operator= (const TempDocumentScope&) = delete;

        juce::String tempFolderName;
    };

    //==============================================================================
    static const juce::String C_shareStringHeading;   ///< the declaration, a line feed, "<sst xmlns=... "
    static const juce::String C_shareStringEnding;    ///< "</sst>"
    static const juce::String C_stringBegin;          ///< "<si><t>"
    static const juce::String C_stringEnd;            ///< "</t></si>"
    static const juce::String C_sheetDataStart;       ///< "<sheetViews>"
    static const juce::String C_sheetDataEnd;         ///< "</sheetData>"

    //==============================================================================
    /** Entry indices by the 64-bit hash of their text (several when texts of
        different content share a hash). */
    static std::unordered_map<juce::uint64, std::vector<int>> C_stringIndexMap;
    static juce::StringArray C_stringArray;   ///< the entries in index order
    static int C_numOfString;                 ///< registrations, repeats included
    static int C_numUniqueString;             ///< entries

private:
    static juce::uint64 XhashText (const juce::String& text);
    static int XappendString (const juce::String& text, juce::uint64 hash);
};
