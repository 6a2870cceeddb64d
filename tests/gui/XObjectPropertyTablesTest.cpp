/*
 * Checks the static property tables of XObjectPropertyDisplay against a CSV design table and
 * against lists written out in the tests. The fixture selects language 0 for label and tooltip
 * texts and then builds the tables, which each test reads without changing them. One test compares
 * the tables row by row with the CSV; the others check totals, composed names, group titles, row
 * heights and the fixed option lists. The CSV is found relative to this source file, so the source
 * tree must be present when the tests run. Adding or changing a property means updating the CSV
 * and the expected totals together.
 */
#include <gui/panels/XObjectPropertyDisplay.h>
#include <gui/text/XLabelText.h>
#include <gui/text/XTooltips.h>

#include <gtest/gtest.h>

#include <set>

namespace
{
    /** One row of the property table as the design documents list it. */
    struct PropertyTablesTestRow
    {
        int id = -1;
        juce::String label;
        int labelRow = -1, kind = -1, group = -1;
        bool multi = false, fixed = false;
        // Row of the tooltip text; a negative value means that the property has no tooltip.
        int tipRow = -1;
    };

    std::vector<PropertyTablesTestRow> propertyTablesTestReadCsv()
    {
        // If the file cannot be read the text is empty and no rows result, which the row count
        // assertion in the first test reports.
        const auto file = juce::File (__FILE__).getSiblingFile ("data").getChildFile ("object-property-ids.csv");
        auto lines = juce::StringArray::fromLines (file.loadFileAsString().trimEnd());
        std::vector<PropertyTablesTestRow> rows;

        // Starts at 1 because the first line holds the column headings.
        for (int i = 1; i < lines.size(); ++i)
        {
            // Labels hold no comma; one of them ends in a blank that must survive.
            auto cells = juce::StringArray::fromTokens (lines[i], ",", "");
            // A malformed line is left out rather than half read; the row count then falls short
            // of KPROP_COUNT and the test fails.
            if (cells.size() != 8)
                continue;

            PropertyTablesTestRow r;
            r.id = cells[0].getIntValue();
            r.label = cells[1];
            r.labelRow = cells[2].getIntValue();
            r.kind = cells[3].getIntValue();
            r.group = cells[4].getIntValue();
            r.multi = cells[5] == "1";
            r.fixed = cells[6] == "1";
            r.tipRow = cells[7].getIntValue();
            rows.push_back (r);
        }

        return rows;
    }

    struct PropertyTablesTestEnglish : public ::testing::Test
    {
        PropertyTablesTestEnglish()
        {
            // The languages are set before the tables are built, so that texts taken over while
            // building are those of language 0.
            XLabelText::C_CurrentLanguage = 0;
            XTooltips::C_CurrentLanguage = 0;
            XObjectPropertyDisplay::XinitializeTables();
        }
    };
}

//==============================================================================
TEST_F (PropertyTablesTestEnglish, EveryIdMatchesTheDesignTable)
{
    const auto rows = propertyTablesTestReadCsv();
    ASSERT_EQ (rows.size(), (size_t) KPROP_COUNT);

    for (const auto& r : rows)
    {
        // Adds the property id to the message of any check that fails in this round.
        SCOPED_TRACE ("id " + std::to_string (r.id));
        // Guards the table access below against an id outside the table.
        ASSERT_TRUE (juce::isPositiveAndBelow (r.id, (int) KPROP_COUNT));
        const auto& d = XObjectPropertyDisplay::C_PropertyTable[r.id];

        EXPECT_EQ (d.kind, r.kind);
        EXPECT_EQ (d.group, r.group);
        EXPECT_EQ (d.multipleEdit, r.multi);
        EXPECT_EQ (d.systemDefinedLimits, r.fixed);
        EXPECT_EQ (d.labelRow, r.labelRow);
        EXPECT_EQ (XObjectPropertyDisplay::C_PropertyName[r.id], r.label);
        EXPECT_EQ (d.tooltipRow, r.tipRow);

        if (r.tipRow < 0)
        {
            EXPECT_TRUE (XObjectPropertyDisplay::XgetTooltip (r.id).isEmpty());
        }
        else
        {
            // The core-usage tips name their core: "... in core 1." / "2.".
            const auto expected = XTooltips::XgetText (r.tipRow)
                                  + ((r.id >= 44 && r.id <= 51) ? juce::String (r.id % 2 == 0 ? "1." : "2.") : juce::String());
            // Ids 44 to 51 alternate between the cores: 44 is even and expects its text followed
            // by "1.", 45 is odd and expects "2.". Outside that range the text is expected
            // unchanged.
            EXPECT_EQ (XObjectPropertyDisplay::XgetTooltip (r.id), expected);
            EXPECT_FALSE (expected.isEmpty());
        }
    }
}

// Totals over the whole table, which fail when a property changes its kind, its group or its
// multiple edit flag.
TEST_F (PropertyTablesTestEnglish, KindsGroupsAndMultipleEditCoverTheDesign)
{
    std::map<int, int> kinds;
    std::set<int> groups, singleEditOnly;

    for (int id = 0; id < KPROP_COUNT; ++id)
    {
        const auto& d = XObjectPropertyDisplay::C_PropertyTable[id];
        ++kinds[d.kind];
        groups.insert (d.group);

        if (! d.multipleEdit)
            singleEditOnly.insert (id);
    }

    // The counts add up to 212, the number of properties. Kinds 3, 9 and 10 are missing because no
    // property may use them; the map comparison fails if one does.
    const std::map<int, int> expectedKinds { { 0, 42 }, { 1, 5 }, { 2, 16 }, { 4, 11 }, { 5, 52 }, { 6, 31 }, { 7, 2 },
                                             { 8, 15 }, { 11, 7 }, { 12, 4 }, { 13, 1 }, { 14, 25 }, { 15, 1 } };
    EXPECT_EQ (kinds, expectedKinds);
    // Together with the lowest group 0 and the highest 42, a count of 43 means that no group is
    // left without a property.
    EXPECT_EQ ((int) groups.size(), XObjectPropertyDisplay::C_groupCount);
    EXPECT_EQ (*groups.begin(), 0);
    EXPECT_EQ (*groups.rbegin(), 42);

    const std::set<int> expectedSingle { 19, 138, 146, 156, 157, 158, 159, 165, 166, 167, 181, 182, 199, 202, 203, 211 };
    EXPECT_EQ (singleEditOnly, expectedSingle);

    // Indexed by kind: kind 1 is 36 px high, kind 13 is 136 and kind 15 is 500. A new kind needs
    // an entry here, as the loop runs up to C_kindCount.
    const int heights[] = { 18, 36, 18, 18, 20, 18, 18, 18, 18, 18, 18, 36, 18, 136, 18, 500 };
    for (int kind = 0; kind < XObjectPropertyDisplay::C_kindCount; ++kind)
        EXPECT_EQ (XObjectPropertyDisplay::XgetRowHeightOfKind (kind), heights[kind]);
    // One past the last kind: an unknown kind gives height 0.
    EXPECT_EQ (XObjectPropertyDisplay::XgetRowHeightOfKind (16), 0);
}

TEST_F (PropertyTablesTestEnglish, ComposedAndFixedTexts)
{
    using D = XObjectPropertyDisplay;
    // The slot number is the id less 113, so 114 is slot 1 and 137 is slot 24; both ends of the
    // run are checked.
    EXPECT_EQ (D::C_PropertyName[114], "Card Slot 1");
    EXPECT_EQ (D::C_PropertyName[137], "Card Slot 24");
    EXPECT_EQ (D::C_PropertyName[46], "Data Mem A");
    EXPECT_EQ (D::C_PropertyName[67], "Instruction Mem B");

    // These labels end in a blank, which is part of the expected text.
    for (int id : { 58, 59, 68 })
        EXPECT_EQ (D::C_PropertyName[id], "External Mem ");

    // Listed in group order, with the position as the group number. "Control Button" appears
    // twice, at 14 and 30, so a title does not identify a group.
    const char* titles[] = { "Component", "Manufacturer", "Position", "Appearance", "Input Output Modules",
        "Frequency Bands", "Room Combine Group", "Device Connectivity", "Input Connection", "Output Connection",
        "Device IO Card Configuration", "Network Based IO Configurable Size", "Control Appearence / Functionality",
        "Label", "Control Button", "LED Information", "Control Meter", "Control Dial",
        "Display Indicator On/Off Status", "Component Range", "IO Point", "Link Information", "Cable Information",
        "DSP Options", "Component Resource Usage", "Resource Usage (Core 1)", "Resource Usage (Core 2)",
        "Device Resource Usage", "Panel Password Information", "Control Parameters", "Control Button",
        "Object Image", "Drawing Elements", "3rd Party Control Device Config", "Web Browser Component",
        "Document Information", "Panel Background", "SuperUser", "Project Options : (Pelmor Devices Only!)",
        "Project System Component", "FIR Filters", "Lua Driver", "Start Up Image" };

    for (int g = 0; g < D::C_groupCount; ++g)
        EXPECT_EQ (D::C_GroupName[g], juce::String (titles[g])) << "group " << g;
}

TEST_F (PropertyTablesTestEnglish, FixedOptionLists)
{
    using D = XObjectPropertyDisplay;

    // Counting lists: "None" is 1 and n is n + 1.
    struct Counting { const juce::StringArray& names; const juce::Array<int>& ids; int maximum; };
    for (const auto& c : { Counting { D::C_deviceEthernetIOString, D::C_deviceEthernetIOID, 8 },
                           Counting { D::C_device64IOString, D::C_device64IOID, 64 },
                           Counting { D::C_device128IOString, D::C_device128IOID, 128 } })
    {
        // One entry more than the maximum, because "None" takes index 0. In the list up to 8 that
        // makes 9 entries, the last being "8" with id 9.
        ASSERT_EQ (c.names.size(), c.maximum + 1);
        ASSERT_EQ (c.ids.size(), c.maximum + 1);
        EXPECT_EQ (c.names[0], "None");
        EXPECT_EQ (c.ids[0], 1);

        for (int n = 1; n <= c.maximum; ++n)
        {
            EXPECT_EQ (c.names[n], juce::String (n));
            EXPECT_EQ (c.ids[n], n + 1);
        }
    }

    EXPECT_EQ (D::C_controlAccessTimeoutString[0], "No timeout");
    // In both timeout lists -1 stands for no time limit.
    EXPECT_EQ (D::C_controlAccessTimeoutID[0], -1);
    EXPECT_EQ (D::C_controlAccessTimeoutID[D::C_controlAccessTimeoutString.indexOf ("30 mins")], 1200000);
    EXPECT_EQ (D::C_quiloSliderTimeoutID[D::C_quiloSliderTimeoutString.indexOf ("Never")], -1);
    EXPECT_EQ (D::C_controlDialTypeString[9], "Up/Donn Dial with Scale");
    EXPECT_EQ (D::C_controlButtonTypeID.size(), 13);
    EXPECT_EQ (D::C_controlLineTypeID.size(), 16);
    EXPECT_EQ (D::C_masterEnableString, juce::StringArray ({ "Disable", "Enable as Master" }));
    EXPECT_EQ (D::C_miniButtonActionString, juce::StringArray ({ "Act as toggle button", "Act as action button" }));

    // Every fixed list pairs names and ids one to one, with non-zero, distinct ids
    // (combo items are keyed by them).
    int fixedLists = 0;

    for (int id = 0; id < KPROP_COUNT; ++id)
    {
        const auto& d = D::C_PropertyTable[id];
        const juce::StringArray* names = nullptr;
        const juce::Array<int>* ids = nullptr;
        // Only kinds 5 and 6 with system defined limits have a fixed list; for all other
        // properties XgetFixedOptions must return false.
        const bool wanted = d.systemDefinedLimits && (d.kind == 5 || d.kind == 6);

        EXPECT_EQ (D::XgetFixedOptions (id, names, ids), wanted) << "id " << id;

        if (! wanted)
            continue;

        ++fixedLists;
        ASSERT_EQ (names->size(), ids->size());
        // A set drops duplicates, so equal sizes mean distinct ids. Id 0 is ruled out because a
        // JUCE ComboBox uses it for "nothing selected".
        std::set<int> distinct (ids->begin(), ids->end());
        EXPECT_EQ ((int) distinct.size(), ids->size());
        EXPECT_EQ (distinct.count (0), 0u);
    }

    // Kinds 5 and 6 have 83 properties in total, so 35 of them are without a fixed list.
    EXPECT_EQ (fixedLists, 48);

    const juce::StringArray* names = nullptr;
    const juce::Array<int>* ids = nullptr;
    ASSERT_TRUE (D::XgetFixedOptions (198, names, ids));
    // Compares addresses: the property must refer to the shared list itself and not to one with
    // equal contents.
    EXPECT_EQ (ids, &D::C_device64IOID);
    ASSERT_TRUE (D::XgetFixedOptions (108, names, ids));
    EXPECT_EQ (ids, &D::C_device128IOID);
    ASSERT_TRUE (D::XgetFixedOptions (22, names, ids));
    EXPECT_EQ (names->joinIntoString (" "), "7 8 9 10 12 14 15 16 20 24 32 48 72");
}
