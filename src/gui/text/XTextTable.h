#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <mutex>

//==============================================================================
/**
    One localised text table: rows of seven language columns (0 English,
    1 Simplified Chinese, 2 Traditional Chinese, 3 German, 4 Italian, 5 French,
    6 Spanish), stored row after row, so cell (r, c) is element r * 7 + c.

    The object itself is constant-initialised over generated UTF-8 data, so it is
    usable from any static initialiser regardless of file order; its
    juce::String cells are made once, on first use (the application has them
    all made beside its start-up, see XTextTables::XbuildTables), and never
    change afterwards. Any thread may read it without a
    lock; a returned reference stays valid until the process exits.
*/
class XTextTable
{
public:
    static constexpr int C_columnCount = 7;

    /** Wraps rows * 7 UTF-8 cells (null for an empty cell); nothing is copied. */
    constexpr XTextTable (const char* const* utf8Cells, int numRows) noexcept
        : cells (utf8Cells), rows (numRows) {}

    ~XTextTable();

    XTextTable (const XTextTable&) = delete;
    XTextTable& operator= (const XTextTable&) = delete;

    //==============================================================================
    /** The number of rows. */
    int XgetRowCount() const noexcept           { return rows; }

    /** True when row is a row of the table. */
    bool XisValidRow (int row) const noexcept   { return row >= 0 && row < rows; }

    /** The cell of element index (row * 7 + column); empty for an index outside
        the table, which is a programming error. */
    const juce::String& operator[] (int index) const;

    /** The text of row in language, with the English cell when the language's
        cell is empty. A language outside 0 to 6 (a hand-edited settings file)
        reads English. A row outside the table is a programming error and gives
        the empty text. */
    const juce::String& XgetText (int row, int language) const;

private:
    const juce::String* XgetStrings() const;

    const char* const* cells;
    int rows;
    mutable std::once_flag built;
    mutable std::unique_ptr<juce::String[]> strings;
};

//==============================================================================
/**
    A fixed text made into a juce::String on first use, so that it may be used
    from static initialisers of any file; it converts to const juce::String&.
*/
class XStaticText
{
public:
    constexpr explicit XStaticText (const char* utf8Text) noexcept : utf8 (utf8Text) {}

    XStaticText (const XStaticText&) = delete;
    XStaticText& operator= (const XStaticText&) = delete;

    const juce::String& get() const;
    operator const juce::String&() const        { return get(); }

private:
    const char* utf8;
    mutable std::once_flag built;
    mutable std::unique_ptr<juce::String> text;
};
