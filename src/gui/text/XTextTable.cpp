/*
 * Turns UTF-8 cells into juce::String objects on first use and hands out references to them. Both
 * classes convert under a once_flag, so simultaneous first readers wait for one conversion and
 * later readers take no lock.
 */
#include "XTextTable.h"

namespace
{
    const juce::String& emptyText()
    {
        static const juce::String empty;
        return empty;
    }
}

XTextTable::~XTextTable() = default;

const juce::String* XTextTable::XgetStrings() const
{
    std::call_once (built, [this]
    {
        const int count = rows * C_columnCount;
        strings.reset (new juce::String[(size_t) count]);

        // A null cell keeps its default empty string, which XgetText takes as the sign to fall
        // back to English.
        for (int i = 0; i < count; ++i)
            if (cells[i] != nullptr)
                strings[(size_t) i] = juce::String::fromUTF8 (cells[i]);
    });

    return strings.get();
}

const juce::String& XTextTable::operator[] (int index) const
{
    if (index < 0 || index >= rows * C_columnCount)
    {
        jassertfalse;
        return emptyText();
    }

    return XgetStrings()[index];
}

const juce::String& XTextTable::XgetText (int row, int language) const
{
    if (! XisValidRow (row))
    {
        jassertfalse;
        return emptyText();
    }

    // Row 2 starts at element 14, so German (3) reads element 17, or 14 when that is empty.
    const auto* rowCells = XgetStrings() + (size_t) row * C_columnCount;

    if (language > 0 && language < C_columnCount && rowCells[language].isNotEmpty())
        return rowCells[language];

    return rowCells[0];
}

//==============================================================================
const juce::String& XStaticText::get() const
{
    std::call_once (built, [this] { text = std::make_unique<juce::String> (juce::String::fromUTF8 (utf8)); });
    return *text;
}
