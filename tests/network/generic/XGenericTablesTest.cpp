/*
 * Checks the two lookup tables of a generic protocol: one links DSP values, UI values and display
 * texts, the other links strings and numbers one to one. tableFrom loads a table from XML and
 * written turns it back into text, so tables are tested both by lookups and by their written form.
 */
#include "XGenericTestSupport.h"

#include "KavrelTestSupport.h"

#include <base/parameters/XDSPGenericParameterID.h>
#include <base/utilities/XUtility.h>

#include <cmath>

namespace
{
    template <typename Table>
    Table tableFrom (const juce::String& xml)
    {
        auto element = juce::parseXML (xml);
        Table table;

        // XML that does not parse leaves the table in its default state, so a mistake in a test
        // text shows up as failed checks.
        if (element != nullptr)
            table.XloadXML (*element);

        return table;
    }

    template <typename Table>
    juce::String written (const Table& table)
    {
        juce::MemoryOutputStream out;
        EXPECT_TRUE (table.XupdateXML (&out));
        return out.toString();
    }

    /** The UI value found for a display number at one scale, or -1. */
    int uiAtScale (const XGenericValueTable& table, double number, int decimals)
    {
        // As -1 is the sign of a miss, the tables used with this helper must not hold it as a UI
        // value.
        int ui = -1;
        // The key is the number times a power of ten, cut to an int: 1.7 gives 17 at one decimal
        // and 1 at none.
        const int key = XUtility::XsaturateToInt (number * std::pow (10.0, decimals));
        return table.XlookupUIValueForDisplayNumber (decimals, key, ui) ? ui : -1;
    }
}

TEST (XGenericTables, DisplayNumbersFindTheirKeysAtEachScale)
{
    const auto table = tableFrom<XGenericValueTable> ("<VALUE_TABLE TABLE_ID=\"1\" NUM_DECIMAL=\"2\">"
                                                      "<ENTRY DSP=\"10\" UI=\"4\" DS=\"0.29\"/>"
                                                      "<ENTRY DSP=\"11\" UI=\"5\" DS=\"1.7 dB\"/></VALUE_TABLE>");

    // 0.29 x 100 is 28.999...: the key is 28, and the same product finds it.
    EXPECT_EQ (uiAtScale (table, 0.29, 2), 4);
    int ui = -1;
    EXPECT_TRUE (table.XlookupUIValueForDisplayNumber (2, 28, ui));
    EXPECT_FALSE (table.XlookupUIValueForDisplayNumber (2, 29, ui));

    EXPECT_EQ (uiAtScale (table, 1.7, 2), 5);
    // A table with two decimals also answers at one, where the key is 17 instead of 170.
    EXPECT_EQ (uiAtScale (table, 1.7, 1), 5);

    const auto coarse = tableFrom<XGenericValueTable> ("<VALUE_TABLE TABLE_ID=\"1\" NUM_DECIMAL=\"2\">"
                                                       "<ENTRY DSP=\"11\" UI=\"5\" DS=\"1\"/></VALUE_TABLE>");
    // The entry 1 has the keys 100, 10 and 1 at two, one and no decimals, while 1.7 gives 170, 17
    // and 1, so the two meet at the last scale.
    EXPECT_EQ (uiAtScale (coarse, 1.7, 2), -1);
    EXPECT_EQ (uiAtScale (coarse, 1.7, 1), -1);
    EXPECT_EQ (uiAtScale (coarse, 1.7, 0), 5);

    // The identifier's cascade goes from the table's decimals down to 0.
    XDSPGenericParameterID id;
    id.valueTable = &coarse;
    EXPECT_EQ (id.XconvertUIDoubleToUIRaw (1.7), 5);
}

TEST (XGenericTables, ValueTablesWriteEachDSPValueOnceAndReadBack)
{
    const auto table = tableFrom<XGenericValueTable> ("<VALUE_TABLE TABLE_ID=\"3\" NUM_DECIMAL=\"6\">"
                                                      "<ENTRY DSP=\"5\" UI=\"1\" DS=\"a &quot;b&quot; &amp; &lt;c&gt;\"/>"
                                                      "<ENTRY DSP=\"-5\" UI=\"-5\"/>"
                                                      "<ENTRY DSP=\"5\" UI=\"2\" DS=\"dropped\"/></VALUE_TABLE>");
    const auto text = written (table);
    // NUM_DECIMAL 6 is limited to 4. The entries come out in the order of their DSP values, -5
    // before 5, the entry without DS gets the text -5, and of the two entries for DSP 5 the first
    // is kept.
    EXPECT_EQ (text, "\n<VALUE_TABLE TABLE_ID=\"3\" NUM_DECIMAL=\"4\">"
                     "\n<ENTRY DSP=\"-5\" UI=\"-5\" DS=\"-5\"></ENTRY>"
                     "\n<ENTRY DSP=\"5\" UI=\"1\" DS=\"a &quot;b&quot; &amp; &lt;c&gt;\"></ENTRY>"
                     "\n</VALUE_TABLE>");
    EXPECT_EQ (written (tableFrom<XGenericValueTable> (text)), text);
}

TEST (XGenericTables, StringTablesAreOneToOneByWholeText)
{
    XLogCapture log (XLOG_ERROR);

    // "Aa" and "BB" have the same 31-multiplier hash code.
    ASSERT_EQ (juce::String ("Aa").hashCode(), juce::String ("BB").hashCode());

    const auto table = tableFrom<XGenericStringToValueTable> ("<STRING_TO_INT_TABLE TABLE_ID=\"0\">"
                                                              "<ENTRY DSP_STR=\"Aa\" DSP_INT=\"1\"/>"
                                                              "<ENTRY DSP_STR=\"BB\" DSP_INT=\"2\"/>"
                                                              "<ENTRY DSP_STR=\"Aa\" DSP_INT=\"3\"/>"
                                                              "<ENTRY DSP_STR=\"Cc\" DSP_INT=\"2\"/>"
                                                              "<ENTRY DSP_STR=\"\" DSP_INT=\"4\"/></STRING_TO_INT_TABLE>");
    // Both texts have the hash code 2112, so a table that told them apart by hash alone would mix
    // them up.
    EXPECT_EQ (table.XlookupValue ("Aa"), 1);
    EXPECT_EQ (table.XlookupValue ("BB"), 2);
    // Cc is refused because BB already has the value 2, and a lookup that finds nothing gives 0.
    EXPECT_EQ (table.XlookupValue ("Cc"), 0);
    EXPECT_EQ (table.XlookupValue (""), 0);
    EXPECT_EQ (table.XlookupString (2), "BB");
    // Compared by address: a miss returns a reference to the shared empty string. The entry with
    // the empty text was not taken in, so 4 is a miss.
    EXPECT_EQ (&table.XlookupString (4), &XGenericStringToValueTable::C_emptyString);
    EXPECT_EQ (table.XgetNumEntries(), 2);
    EXPECT_TRUE (log.contains ("XGenericStringToValueTable::XloadXML: Duplicate table entry:Aa : 3"));
    EXPECT_TRUE (log.contains ("XGenericStringToValueTable::XloadXML: Duplicate table entry:Cc : 2"));
    EXPECT_FALSE (log.contains ("DSP_INT=\"4\""));

    const auto text = written (table);
    EXPECT_EQ (text, "\n<STRING_TO_INT_TABLE TABLE_ID=\"0\">"
                     "\n<ENTRY DSP_STR=\"Aa\" DSP_INT=\"1\"></ENTRY>"
                     "\n<ENTRY DSP_STR=\"BB\" DSP_INT=\"2\"></ENTRY>"
                     "\n</STRING_TO_INT_TABLE>");
    EXPECT_EQ (written (tableFrom<XGenericStringToValueTable> (text)), text);
}
