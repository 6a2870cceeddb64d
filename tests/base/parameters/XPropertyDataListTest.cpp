#include <base/parameters/XPropertyDataList.h>

#include <gtest/gtest.h>

#include <vector>

// Anchors of the id table: the sheet's tables are indexed by these numbers.
static_assert (KPROP_COUNT == 212);
static_assert (KPROP_TYPE == 2 && KPROP_CABLE_TYPE == 38);
static_assert (KPROP_MIPS_CORE1 == 44 && KPROP_MIPS_CORE2 == 45 && KPROP_EXTERNAL_MEM_CORE2 == 59);
static_assert (KPROP_COMPONENT_MIPS == 61 && KPROP_COMPONENT_EXTERNAL_MEM == 68);
static_assert (KPROP_IO_POINT_LABEL == 73 && KPROP_METER_LED_OFF_COLOR == 77);
static_assert (KPROP_INPUT_AUDIO == 101 && KPROP_OUTPUT_NETWORK_CONTROL == 112);
static_assert (KPROP_CARD_SLOT_1 == 114 && KPROP_CARD_SLOT_24 == 137);
static_assert (KPROP_3RD_PARTY_DESCRIPTION == 138 && KPROP_CONTROL_DESCRIPTION == 163);
static_assert (KPROP_REMAP_NUM_OF_DECIMAL == 171 && KPROP_CTL_NUM_OF_LOGIC_IN == 193);
static_assert (KPROP_WIRE_TAG_LABEL == 199 && KPROP_STARTUP_IMAGE_FILE_NAME == 208 && KPROP_MODIFY_CONFIG == 211);

namespace
{
    void expectReset (const XPropertyData& e)
    {
        EXPECT_FALSE (e.present);
        EXPECT_FALSE (e.multiple);
        EXPECT_FALSE (e.readOnly);
        EXPECT_FALSE (e.sameValue);
        EXPECT_FALSE (e.hasOptions);
        EXPECT_TRUE (e.optionNames.isEmpty());
        EXPECT_TRUE (e.optionValues.isEmpty());
        EXPECT_FALSE (e.rangeFlag);
        EXPECT_EQ (e.rangeMax, 2147483647);
        EXPECT_EQ (e.rangeMin, -2147483647);
        EXPECT_EQ (e.rangeStep, 0);
    }

    struct Report { bool readOnly; juce::var value; };

    struct MergeCase
    {
        const char* name;
        std::vector<Report> reports;     // one per selected object, in order
        bool multiple, readOnly, sameValue;
        juce::var value;
    };
}

TEST (XPropertyDataListTest, NewListHasEveryEntryResetUnderItsOwnId)
{
    XPropertyDataList list;
    EXPECT_FALSE (list.listFlag);

    for (int i = 0; i < KPROP_COUNT; ++i)
    {
        EXPECT_EQ (list.entries[i].propertyID, i);
        expectReset (list.entries[i]);
        EXPECT_TRUE (list.entries[i].value.isVoid());
    }
}

TEST (XPropertyDataListTest, AddMergesReports)
{
    const MergeCase cases[] =
    {
        { "one object",                    { { false, 10 } },                         false, false, true,  10 },
        { "two equal values",              { { false, 10 }, { false, 10 } },          true,  false, true,  10 },
        { "one difference stays mixed",   { { false, 1 }, { false, 2 }, { false, 1 } }, true, false, false, 1 },
        { "different values",              { { false, 1 }, { false, 2 } },            true,  false, false, 1 },
        { "read-only from the second",     { { false, 10 }, { true, 10 } },           true,  true,  true,  10 },
        { "read-only never cleared",       { { true, "a" }, { false, "a" } },         true,  true,  true,  "a" },
        { "text against number",           { { false, "10" }, { false, 11 } },        true,  false, false, "10" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        XPropertyDataList list;

        for (const auto& r : c.reports)
            list.XaddPropertyData (KPROP_WIDTH, r.readOnly, r.value);

        const auto& e = list.entries[KPROP_WIDTH];
        EXPECT_TRUE (e.present);
        EXPECT_EQ (e.multiple, c.multiple);
        EXPECT_EQ (e.readOnly, c.readOnly);
        EXPECT_EQ (e.sameValue, c.sameValue);
        EXPECT_EQ (e.value, c.value);
        EXPECT_EQ (list.listFlag, c.multiple);
    }
}

TEST (XPropertyDataListTest, OptionsKeepOnlyCommonChoicesWithFirstValues)
{
    struct OptionsCase
    {
        const char* name;
        juce::StringArray firstNames;
        juce::Array<int> firstValues;
        juce::StringArray secondNames;
        juce::StringArray expectedNames;
        juce::Array<int> expectedValues;
    };

    const OptionsCase cases[] =
    {
        { "common subset",         { "A", "B", "C" }, { 1, 2, 3 }, { "C", "A" },  { "A", "C" }, { 1, 3 } },
        { "case-sensitive",        { "A", "b" },      { 1, 2 },    { "a", "B" },  {},           {} },
        { "short value list",      { "A", "B", "C" }, { 1 },       { "A", "C" },  { "A", "C" }, { 1, 0 } },
        { "empty first list stays",{},                {},          { "A" },       {},           {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        XPropertyDataList list;

        list.XsetPropertyOptions (KPROP_DIAL_TYPE, c.firstNames, c.firstValues);
        list.XsetPropertyOptions (KPROP_DIAL_TYPE, c.secondNames, { 9, 8 });

        const auto& e = list.entries[KPROP_DIAL_TYPE];
        EXPECT_TRUE (e.hasOptions);
        EXPECT_FALSE (e.present);   // options alone do not show a row
        EXPECT_EQ (e.optionNames, c.expectedNames);
        EXPECT_EQ (e.optionValues, c.expectedValues);
    }
}

TEST (XPropertyDataListTest, RemoveResetsOnlyThatEntryAndKeepsItsValue)
{
    XPropertyDataList list;
    list.XaddPropertyData (KPROP_NAME, true, "Gain");
    list.XaddPropertyData (KPROP_NAME, false, "Mixer");
    list.XsetPropertyOptions (KPROP_NAME, { "A" }, { 1 });
    list.entries[KPROP_NAME].rangeFlag = true;
    list.entries[KPROP_NAME].rangeStep = 5;
    list.XaddPropertyData (KPROP_X, false, 3);

    list.XremovePropertyData (KPROP_Y);   // never added
    expectReset (list.entries[KPROP_Y]);
    EXPECT_TRUE (list.entries[KPROP_NAME].present);
    EXPECT_TRUE (list.entries[KPROP_X].present);
    EXPECT_TRUE (list.listFlag);

    list.XremovePropertyData (KPROP_NAME);
    expectReset (list.entries[KPROP_NAME]);
    EXPECT_EQ (list.entries[KPROP_NAME].value, juce::var ("Gain"));
    EXPECT_TRUE (list.entries[KPROP_X].present);
    EXPECT_TRUE (list.listFlag);

    // A removed entry starts over: the next add is a first report again.
    list.XaddPropertyData (KPROP_NAME, false, "Delay");
    EXPECT_EQ (list.entries[KPROP_NAME].value, juce::var ("Delay"));
    EXPECT_FALSE (list.entries[KPROP_NAME].multiple);
}

TEST (XPropertyDataListTest, ClearAllEmptiesEverything)
{
    XPropertyDataList list;

    for (int i = 0; i < KPROP_COUNT; i += 7)
    {
        const auto id = static_cast<KavrelPropertyID> (i);
        list.XaddPropertyData (id, i % 2 == 0, i);
        list.XaddPropertyData (id, false, i + 1);
        list.XsetPropertyOptions (id, { "A" }, { 1 });
    }

    list.XclearAll();
    EXPECT_FALSE (list.listFlag);

    for (int i = 0; i < KPROP_COUNT; ++i)
    {
        EXPECT_EQ (list.entries[i].propertyID, i);
        expectReset (list.entries[i]);
    }
}

TEST (XPropertyDataListTest, IdsOutsideTheTableAreIgnored)
{
    XPropertyDataList list;

    for (int bad : { -1, int (KPROP_COUNT), 100000 })
    {
        const auto id = static_cast<KavrelPropertyID> (bad);
        list.XaddPropertyData (id, true, 1);
        list.XaddPropertyData (id, true, 1);
        list.XsetPropertyOptions (id, { "A" }, { 1 });
        list.XremovePropertyData (id);
    }

    EXPECT_FALSE (list.listFlag);

    for (const auto& e : list.entries)
        expectReset (e);
}
