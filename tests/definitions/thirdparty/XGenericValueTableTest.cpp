/*
 * Builds value tables from XML and checks lookups between UI values, DSP values, texts and display
 * numbers. tableFrom makes the table; dspOf, uiOf and textOf wrap one lookup each and fail the
 * test when nothing is found, so direct calls are used where a miss is expected. Display numbers
 * typed by a user go through XDSPGenericParameterID, which falls back to the rounded number on a
 * miss. The direct lookup is needed to tell a hit from that fallback where both give the same
 * value.
 */
#include <definitions/thirdparty/XGenericValueTable.h>
#include <base/parameters/XDSPGenericParameterID.h>

#include "KavrelTestSupport.h"

#include <gtest/gtest.h>

namespace
{
    // EXPECT_NE does not stop the function, so the pointer is tested again before it is
    // dereferenced. The table is returned by value and must not depend on the element, which is
    // gone by then.
    XGenericValueTable tableFrom (const juce::String& xml)
    {
        auto element = juce::parseXML (xml);
        EXPECT_NE (element, nullptr) << xml;
        XGenericValueTable table;

        if (element != nullptr)
            table.XloadXML (*element);

        return table;
    }

    /** A display number typed by the user, converted the way a bound control does. */
    int uiValueOfDisplayNumber (const XGenericValueTable& table, double number)
    {
        // The identifier holds a plain pointer to the table, so the table has to outlive it; here
        // the caller's table does.
        XDSPGenericParameterID id;
        id.valueTable = &table;
        return id.XconvertUIDoubleToUIRaw (number);
    }

    int dspOf (const XGenericValueTable& table, int ui)
    {
        // The start value is what the caller gets after a miss, along with the failure that names
        // the UI value looked up.
        int dsp = 0;
        EXPECT_TRUE (table.XlookupDSPValue (ui, dsp)) << ui;
        return dsp;
    }

    int uiOf (const XGenericValueTable& table, int dsp)
    {
        int ui = 0;
        EXPECT_TRUE (table.XlookupUIValue (dsp, ui)) << dsp;
        return ui;
    }

    juce::String textOf (const XGenericValueTable& table, int dsp)
    {
        juce::String text;
        EXPECT_TRUE (table.XlookupDisplayText (dsp, text)) << dsp;
        return text;
    }
}

TEST (XGenericValueTable, ANewTableHasNoIdAndFindsNothing)
{
    XGenericValueTable table;
    int value = 0;
    juce::String text;

    // -1 marks a table without an ID, because 0 can be read from XML, as the next test shows.
    EXPECT_EQ (table.XgetTableID(), -1);
    EXPECT_EQ (table.XgetNumberOfDecimals(), 0);
    EXPECT_FALSE (table.XlookupDSPValue (0, value));
    EXPECT_FALSE (table.XlookupUIValue (0, value));
    EXPECT_FALSE (table.XlookupDisplayText (0, text));
    EXPECT_FALSE (table.XlookupUIValueForDisplayNumber (0, 0, value));
}

TEST (XGenericValueTable, ReadsItsAttributesLikeAtoiWithDefaults)
{
    struct Case { const char* xml; int id; int decimals; };
    // An absent attribute gives the default, but one without digits gives 0: "abc" is ID 0 and not
    // -1. Decimals above 4 are cut to 4, while negative ones are kept. Tag names ignore case and
    // attribute names do not, so the last row loads as if it were empty.
    const Case cases[] = {
        { "<VALUE_TABLE/>",                                     -1, 0 },
        { "<VALUE_TABLE TABLE_ID=\" 7x\" NUM_DECIMAL=\"2\"/>",   7, 2 },
        { "<VALUE_TABLE TABLE_ID=\"abc\" NUM_DECIMAL=\"6\"/>",   0, 4 },
        { "<value_table TABLE_ID=\"-3\" NUM_DECIMAL=\"-1\"/>",  -3, -1 },
        { "<VALUE_TABLE table_id=\"5\" num_decimal=\"3\"/>",     -1, 0 },
    };

    for (const auto& c : cases)
    {
        const auto table = tableFrom (c.xml);
        EXPECT_EQ (table.XgetTableID(), c.id) << c.xml;
        EXPECT_EQ (table.XgetNumberOfDecimals(), c.decimals) << c.xml;
    }
}

TEST (XGenericValueTable, MapsUIToDSPAndBackWithTexts)
{
    // Entry tags are accepted in either case and other tags are skipped, so the pair 64 and 3
    // never enters the table. Texts are stored with their XML entities decoded.
    const auto table = tableFrom ("<VALUE_TABLE TABLE_ID=\"1\">"
                                  "<ENTRY DSP=\"16\" UI=\"1\" DS=\"Low\"/>"
                                  "<entry DSP=\"32\" UI=\"2\" DS=\"a &amp; &lt;b&gt;\"/>"
                                  "<OTHER DSP=\"64\" UI=\"3\" DS=\"ignored\"/>"
                                  "</VALUE_TABLE>");

    EXPECT_EQ (dspOf (table, 1), 16);
    EXPECT_EQ (dspOf (table, 2), 32);
    EXPECT_EQ (uiOf (table, 16), 1);
    EXPECT_EQ (uiOf (table, 32), 2);
    EXPECT_EQ (textOf (table, 16), "Low");
    EXPECT_EQ (textOf (table, 32), "a & <b>");

    int value = 0;
    EXPECT_FALSE (table.XlookupDSPValue (3, value));
    EXPECT_FALSE (table.XlookupUIValue (64, value));
}

TEST (XGenericValueTable, RepeatedDSPValueKeepsTheFirstEntryAndIsLoggedOnce)
{
    XLogCapture log;
    // The two directions are filled independently. The second entry finds DSP 10 taken, but its UI
    // value 2 is new and maps to 10. The third adds DSP 20 with UI 1, while UI 1 already leads to
    // 10. Going from DSP 20 to UI 1 and back therefore ends at 10.
    const auto table = tableFrom ("<VALUE_TABLE TABLE_ID=\"1\">"
                                  "<ENTRY DSP=\"10\" UI=\"1\" DS=\"first\"/>"
                                  "<ENTRY DSP=\"10\" UI=\"2\" DS=\"second\"/>"
                                  "<ENTRY DSP=\"20\" UI=\"1\" DS=\"third\"/>"
                                  "</VALUE_TABLE>");

    EXPECT_EQ (uiOf (table, 10), 1);
    EXPECT_EQ (textOf (table, 10), "first");
    EXPECT_EQ (dspOf (table, 2), 10);       // the repeated entry's new UI value still maps
    EXPECT_EQ (dspOf (table, 1), 10);       // a repeated UI value keeps the first DSP value
    EXPECT_EQ (uiOf (table, 20), 1);
    EXPECT_EQ (textOf (table, 20), "third");

    const auto text = log.text();
    const juce::String line ("XGenericValueTable::XloadXML: Duplicate table entry:10");
    EXPECT_TRUE (text.contains (line)) << text;
    // Equal first and last positions mean one occurrence. A missing line would give -1 for both,
    // which is why its presence is checked first.
    EXPECT_EQ (text.indexOf (line), text.lastIndexOf (line)) << text;

    // The UI-to-text path of a bound value follows the first entry of a UI value.
    XDSPGenericParameterID id;
    id.valueTable = &table;
    // UI 1 leads to DSP 10 and so to "first", although DSP 20 with "third" has the same UI value.
    EXPECT_EQ (id.XconvertUIRawToUIString (1), "first");
}

TEST (XGenericValueTable, MissingDisplayTextIsTheUIValueInDecimal)
{
    // A missing DS and an empty one are treated alike.
    const auto table = tableFrom ("<VALUE_TABLE><ENTRY DSP=\"3\" UI=\"-5\"/><ENTRY DSP=\"4\" UI=\"7\" DS=\"\"/></VALUE_TABLE>");

    EXPECT_EQ (textOf (table, 3), "-5");
    EXPECT_EQ (textOf (table, 4), "7");
    // The result is -5 both when the number is found through the substitute text and when it falls
    // back to itself.
    EXPECT_EQ (uiValueOfDisplayNumber (table, -5.0), -5);
}

TEST (XGenericValueTable, DisplayNumbersFindTheirEntryFromTheFinestScaleDown)
{
    // A text has a key at each scale from two decimals down to none, cut off and not rounded: 1.25
    // gives 125, 12 and 1. At no decimals 0.29 also gives 0, but the search starts at two
    // decimals, where "Off" is the first entry with key 0. "Mute" repeats that key and is ignored.
    const auto table = tableFrom ("<VALUE_TABLE NUM_DECIMAL=\"2\">"
                                  "<ENTRY DSP=\"100\" UI=\"11\" DS=\"1.25 dB\"/>"
                                  "<ENTRY DSP=\"200\" UI=\"22\" DS=\"0.29\"/>"
                                  "<ENTRY DSP=\"300\" UI=\"33\" DS=\"Off\"/>"
                                  "<ENTRY DSP=\"400\" UI=\"44\" DS=\"Mute\"/>"
                                  "</VALUE_TABLE>");

    struct Case { double number; int ui; };
    const Case cases[] = {
        { 1.25, 11 },   // key 125 at two decimals
        { 1.7,  11 },   // misses 170 and 17, then finds key 1 at no decimals
        { 0.29, 22 },   // the same inexact product on both sides
        { 0.0,  33 },   // a text that is no number counts as 0; the first one keeps the key
        { 9.0,  9 },    // no entry: the number itself, rounded
    };

    for (const auto& c : cases)
        EXPECT_EQ (uiValueOfDisplayNumber (table, c.number), c.ui) << c.number;

    int ui = 0;
    EXPECT_TRUE (table.XlookupUIValueForDisplayNumber (2, 125, ui));
    // 1250 at three decimals is the same number as 125 at two, but this table has no keys finer
    // than its own two decimals.
    EXPECT_FALSE (table.XlookupUIValueForDisplayNumber (3, 1250, ui));
}

TEST (XGenericValueTable, DecimalsBoundWhichDisplayNumberKeysExist)
{
    // 0.00015 times 10000 is 1.5, cut off to 1.
    const auto entry = juce::String ("<ENTRY DSP=\"1\" UI=\"5\" DS=\"0.00015\"/>");

    // Above four decimals the table keeps four: 0.00015 gives the key 1 at four.
    const auto six = tableFrom ("<VALUE_TABLE NUM_DECIMAL=\"6\">" + entry + "</VALUE_TABLE>");
    int ui = 0;
    EXPECT_TRUE (six.XlookupUIValueForDisplayNumber (4, 1, ui));
    EXPECT_EQ (ui, 5);
    // Rounding the number itself would give 0, so 5 proves that the entry was found.
    EXPECT_EQ (uiValueOfDisplayNumber (six, 0.00015), 5);

    // Negative decimals: nothing is found by display number, not even at scale 1.
    const auto negative = tableFrom ("<VALUE_TABLE NUM_DECIMAL=\"-1\"><ENTRY DSP=\"1\" UI=\"5\" DS=\"3\"/></VALUE_TABLE>");
    EXPECT_FALSE (negative.XlookupUIValueForDisplayNumber (0, 3, ui));
    // The entry would give 5; 3 is the typed number coming back unchanged.
    EXPECT_EQ (uiValueOfDisplayNumber (negative, 3.0), 3);
    // The negative count switches off display numbers alone; the mapping from UI to DSP values
    // still works.
    EXPECT_EQ (dspOf (negative, 5), 1);
}

TEST (XGenericValueTable, CopiesAreIndependentOfTheOriginal)
{
    // The original lives on the heap so that it can be destroyed before the copy is read. A copy
    // sharing its storage would then be reading freed memory.
    auto original = std::make_unique<XGenericValueTable> (tableFrom ("<VALUE_TABLE TABLE_ID=\"4\" NUM_DECIMAL=\"1\">"
                                                                     "<ENTRY DSP=\"8\" UI=\"2\" DS=\"0.5\"/></VALUE_TABLE>"));
    const XGenericValueTable copy (*original);
    original.reset();

    EXPECT_EQ (copy.XgetTableID(), 4);
    EXPECT_EQ (copy.XgetNumberOfDecimals(), 1);
    EXPECT_EQ (dspOf (copy, 2), 8);
    EXPECT_EQ (textOf (copy, 8), "0.5");
    // 0.5 has the key 5 at one decimal, which leads to UI 2. Rounding 0.5 could not give 2, so the
    // display number keys were copied as well.
    EXPECT_EQ (uiValueOfDisplayNumber (copy, 0.5), 2);
}
