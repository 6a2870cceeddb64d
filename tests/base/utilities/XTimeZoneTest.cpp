#include <base/utilities/XTimeZone.h>

#include "KavrelTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace
{
    const juce::String& nameOf (int row) { return XTimeZone::C_timeZoneList[3 * row]; }
    const juce::String& flagOf (int row) { return XTimeZone::C_timeZoneList[3 * row + 1]; }
    const juce::String& ruleOf (int row) { return XTimeZone::C_timeZoneList[3 * row + 2]; }

    // The device setup dialog's mapping of a reported rule back to a row.
    int rowForReportedRule (const juce::String& rule)
    {
        for (int row = 1; row < XTimeZone::C_timeZoneCount; ++row)
            if (ruleOf (row) == rule)
                return row;

        return 0;
    }
}

TEST (XTimeZone, RowsHoldNameFlagAndRule)
{
    ASSERT_EQ (std::size (XTimeZone::C_timeZoneList), (size_t) 300);

    struct Row { int row; const char* name; const char* flag; const char* rule; };

    const Row rows[] =
    {
        {  0, "Custom TimeZone",                           "none",   "" },       // the user types the rule
        {  1, "(UTC-12:00) International Date Line West",  "none",   "IDWL+12:00:00" },
        { 13, "(UTC-06:00) Saskatchewan",                  "none",   ">CST+06:00:00" },
        { 15, "(UTC-05:00) Eastern Time (US, Canada)",     "true",   "EST+05:00:00EDT+04:00:00,M3.2.0,M11.1.0" },
        { 17, "(UTC-04:30) Caracas",                       "none",   "VET+04:30:00" },
        { 29, "(UTC-03:00) Salvador",                      "true",   "BRT+03:00:00" },
        { 33, "(UTC) Casablanca",                          "none",   "WET+00:00:00WEST-01:00:00" },
        { 36, "(UTC+01:00) Amsterdam, Berlin, Bern, Rme, Stockholm, Vienna", "true", "CET-01:00:00CEST-02:00:00" },
        { 68, "(UTC+05:45) Kathmandu",                     "none",   "NPT-05:45:00" },
        { 88, "(UTC+10:00) Canberra, Melbourne, Sydney",   "true",   "AEST-10AEDT-11,M10.1.0,M4.1.0/3" },
        { 89, "(UTC+10:00) Guam, Port Moresby",            "none",   "ChST-10:00:00" },
        { 94, "(UTC+12:00) Auckland, Wellington",          "true",   "NZST-12:00NZDT-13:00:00" },
        { 95, "(UTC+12:00) Fiji",                          "custom", "FJT-12:00:00FJST-13:00:00" },
        { 97, "(UTC+13:00) Nuku'alofa",                    "none",   "TOT-13:00:00" },
        { 99, "(UTC+14:00) Kiritimati",                    "none",   "LINT-14:00:00" },
    };

    for (const auto& r : rows)
    {
        SCOPED_TRACE (r.row);
        EXPECT_EQ (nameOf (r.row), r.name);
        EXPECT_EQ (flagOf (r.row), r.flag);
        EXPECT_EQ (ruleOf (r.row), r.rule);
    }

    std::map<juce::String, int> flags;

    for (int row = 0; row < XTimeZone::C_timeZoneCount; ++row)
    {
        ++flags[flagOf (row)];
        EXPECT_TRUE (nameOf (row).isNotEmpty()) << row;
        EXPECT_EQ (ruleOf (row).isEmpty(), row == 0) << row;     // only the custom row has none
    }

    EXPECT_EQ (flags, (std::map<juce::String, int> { { "none", 58 }, { "true", 41 }, { "custom", 1 } }));
}

TEST (XTimeZone, OnlyTheListedRulesRepeat)
{
    std::map<juce::String, std::vector<int>> rowsOfRule;

    for (int row = 1; row < XTimeZone::C_timeZoneCount; ++row)
        rowsOfRule[ruleOf (row)].push_back (row);

    std::map<juce::String, std::vector<int>> repeated;

    for (const auto& [rule, rows] : rowsOfRule)
        if (rows.size() > 1)
            repeated[rule] = rows;

    const std::map<juce::String, std::vector<int>> expected =
    {
        { "PST+08:00:00PDT+07:00:00",  { 5, 6 } },
        { "MST+07:00:00MDT+06:00:00",  { 8, 9 } },
        { "CST+06:00:00CDT+05:00:00",  { 11, 12 } },
        { "CET-01:00:00CEST-02:00:00", { 36, 37, 38, 39 } },
        { "EET-02:00:00EEST-03:00:00", { 42, 43, 44, 46, 48, 49, 51 } },
        { "AST-03:00:00",              { 52, 54 } },
        { "IST-05:30:00",              { 66, 67 } },
        { "CST-08:00:00",              { 75, 80 } },
    };
    EXPECT_EQ (repeated, expected);
}

TEST (XTimeZone, AReportedRuleSelectsTheFirstEqualRow)
{
    struct Case { const char* rule; int row; };

    const Case cases[] =
    {
        { "CST+06:00:00",              10 },
        { ">CST+06:00:00",             13 },
        { "EET-02:00:00EEST-03:00:00", 42 },
        { "CST-08:00:00",              75 },
        { "PST+08:00:00PDT+07:00:00",   5 },
        { "CET-01:00:00CEST-02:00:00", 36 },
        { "LINT-14:00:00",             99 },
        { "cst+06:00:00",               0 },
        { "CST+06:00:00 ",              0 },
        { "UTC",                        0 },
        { "",                           0 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (rowForReportedRule (c.rule), c.row) << c.rule;
}

TEST (XTimeZone, OnlyTheTrueFlagMeansDaylightSaving)
{
    EXPECT_NE (flagOf (95), "true");   // "custom"
    EXPECT_NE (flagOf (33), "true");   // a daylight part in the rule, yet "none"
    EXPECT_EQ (flagOf (29), "true");   // no daylight part in the rule, yet "true"
}
