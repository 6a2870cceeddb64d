#include "XPaletteCategoryTable.h"

#include <base/core/XLogger.h>
#include <definitions/library/BinaryData.h>

const char* const XPaletteCategoryTable::C_resourceName = "PaletteCategories_tsv";

juce::Array<XPaletteCategoryTable::XRow> XPaletteCategoryTable::XparseTable (const juce::String& text)
{
    juce::Array<XRow> rows;
    auto lines = juce::StringArray::fromLines (text);

    for (int i = 0; i < lines.size(); ++i)
    {
        const auto line = lines[i].trimEnd();

        if (line.isEmpty() || line.startsWithChar ('#'))
            continue;

        auto cells = juce::StringArray::fromTokens (line, "\t", "");

        if (cells.size() != 3 || cells[0].isEmpty() || ! cells[1].containsOnly ("0123456789")
            || cells[1].isEmpty() || ! cells[2].containsOnly ("-0123456789") || cells[2].isEmpty())
        {
            XLogger::Xlog (XLOG_ERROR, "XPaletteCategoryTable::XparseTable: Malformed line " + juce::String (i + 1) + ": " + line);
            continue;
        }

        rows.add ({ cells[0], cells[1].getIntValue(), cells[2].getIntValue() });
    }

    return rows;
}

const juce::Array<XPaletteCategoryTable::XRow>& XPaletteCategoryTable::XgetRows()
{
    static const juce::Array<XRow> rows = []
    {
        int size = 0;
        const char* data = BinaryData::getNamedResource (C_resourceName, size);

        if (data == nullptr)
        {
            XLogger::Xlog (XLOG_ERROR, juce::String ("XPaletteCategoryTable::XgetRows: Missing resource ") + C_resourceName);
            return juce::Array<XRow>();
        }

        return XparseTable (juce::String::fromUTF8 (data, size));
    }();

    return rows;
}
