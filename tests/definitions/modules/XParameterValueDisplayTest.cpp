/*
 * Runs tables of XML attributes and inputs through the display conversions of parameters and the
 * support checks of modules. XloadDefinition turns the XML text into a loaded definition for each
 * row, so rows do not influence one another. The text and numeric conversions have separate tables
 * because they round by different rules.
 */
#include <definitions/modules/XParameterDefinition.h>
#include <definitions/modules/XDSPModuleDefinition.h>

#include "KavrelTestSupport.h"
#include "XLoadDefinition.h"

#include <gtest/gtest.h>

TEST (XParameterValueDisplay, RawValuesBecomeTexts)
{
    // D_STEP picks the decimals: PRECISION 2 with a step of 10..99 shows one.
    struct Case { const char* attributes; int raw; const char* text; };
    // The raw value is divided by ten to the power of PRECISION: 7 / 100 = 0.07 and -3 / 10 =
    // -0.3, which keeps its sign although the whole part is 0. With MAP_STR a stored text comes
    // first and other values are printed as numbers; 256 is the highest value that can have a
    // text. With MAP_STR set to FALSE, STR_0 has no effect.
    const Case cases[] = {
        { "PRECISION=\"1\" D_STEP=\"1\"",  125,  "12.5" },
        { "PRECISION=\"1\" D_STEP=\"1\"",  -3,   "-0.3" },
        { "PRECISION=\"2\" D_STEP=\"1\"",  7,    "0.07" },
        { "PRECISION=\"0\" D_STEP=\"1\"",  -42,  "-42" },
        { "PRECISION=\"3\" D_STEP=\"1\"",  1,    "0.001" },
        { "MAP_STR=\"TRUE\" STR_0=\"Off\" STR_1=\"On\"",  0,    "Off" },
        { "MAP_STR=\"TRUE\" STR_0=\"Off\" STR_1=\"On\"",  1,    "On" },
        { "MAP_STR=\"TRUE\" STR_0=\"Off\" STR_1=\"On\"",  2,    "2" },
        { "MAP_STR=\"TRUE\" STR_256=\"Max\"",             256,  "Max" },
        { "MAP_STR=\"TRUE\" STR_256=\"Max\"",             257,  "257" },
        { "MAP_STR=\"TRUE\" STR_0=\"Off\"",               -1,   "-1" },
        { "MAP_STR=\"FALSE\" STR_0=\"Off\"",              0,    "0" },
    };

    // The leading juce::String is needed because two C string pointers cannot be joined with +.
    for (const auto& c : cases)
        EXPECT_EQ (XloadDefinition<XParameterDefinition> (juce::String ("<P ") + c.attributes + "/>")->XconvertRawValueToDisplayString (c.raw),
                   c.text) << c.attributes << " raw " << c.raw;

    // Never read from a library: no format, no text.
    EXPECT_EQ (XParameterDefinition().XconvertRawValueToDisplayString (5), "");
}

TEST (XParameterValueDisplay, RawValuesBecomeNumbersRoundedHalfAwayFromZero)
{
    struct Case { const char* attributes; int raw; double value; };
    // The value is scaled first and then rounded to the decimals shown. 125 is 1.25 and becomes
    // 1.3, where rounding half to even would give 1.2. With a step of 100 no decimals are left, so
    // 250 is 2.5 and becomes 3, while 249 is 2.49 and becomes 2.
    const Case cases[] = {
        { "PRECISION=\"2\" D_STEP=\"10\"",  125,   1.3 },
        { "PRECISION=\"2\" D_STEP=\"10\"",  -125,  -1.3 },
        { "PRECISION=\"2\" D_STEP=\"10\"",  124,   1.2 },
        { "PRECISION=\"2\" D_STEP=\"100\"", 250,   3.0 },
        { "PRECISION=\"2\" D_STEP=\"100\"", -250,  -3.0 },
        { "PRECISION=\"2\" D_STEP=\"100\"", 249,   2.0 },
        { "PRECISION=\"0\" D_STEP=\"1\"",   -7,    -7.0 },
    };

    // Values such as 1.3 have no exact binary form, so the comparison allows the few units in the
    // last place that EXPECT_DOUBLE_EQ grants.
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ (XloadDefinition<XParameterDefinition> (juce::String ("<P ") + c.attributes + "/>")
                                         ->XconvertDSPtoDoubleDisplayValueWithCorrectDecimal (c.raw),
                          c.value) << c.attributes << " raw " << c.raw;
}

TEST (XParameterValueDisplay, ModulesTellTheProcessorsAndRatesTheySupport)
{
    struct Case { const char* supported; const char* excluded; const char* processor; bool expected; };
    // The brackets delimit a name in the list: P-1 must not be found in (P-10), whether the list
    // supports or excludes. Two empty lists accept any named processor, but an empty name is
    // refused.
    const Case cases[] = {
        { "(P-1)(P-2)", "(P-3)", "P-3",  false },  // the supported list wins over the excluded one
        { "(P-1)(P-2)", "",      "P-2",  true },
        { "",           "",      "Any",  true },
        { "",           "",      "",     false },
        { "(P-10)",     "",      "P-1",  false },  // a part of a listed name does not match
        { "",           "(P-10)", "P-1", true },
        { "(p-1)",      "",      "P-1",  false },  // case matters
    };

    for (const auto& c : cases)
    {
        auto module = XloadDefinition<XDSPModuleDefinition> (juce::String ("<DEFINITION ID=\"1\" SUPPORTED_PROCESSOR=\"") + c.supported
                                                             + "\" EXCLUDED_PROCESSOR=\"" + c.excluded + "\"/>");
        EXPECT_EQ (module->XisModuleSupportByProcessor (c.processor), c.expected)
            << c.supported << " / " << c.excluded << " / " << c.processor;
    }

    // Excluded rates are numbers separated by blanks. No supported list is given, so 0 and 3,
    // which are not excluded, are accepted.
    auto rates = XloadDefinition<XDSPModuleDefinition> ("<DEFINITION ID=\"1\" EXCLUDED_SAMPLING_RATE=\"1 2\"/>");
    // The index is the sampling rate number passed to the check.
    const bool expected[] = { true, false, false, true };

    for (int rate = 0; rate < 4; ++rate)
        EXPECT_EQ (rates->XisModuleSupportSamplingRate (rate), expected[rate]) << rate;
}
