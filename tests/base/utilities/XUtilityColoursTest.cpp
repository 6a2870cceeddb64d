#include <base/utilities/XUtility.h>

#include "KavrelTestSupport.h"

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

TEST (XUtilityColours, TableHasItsFixedRowsAndIds)
{
    ASSERT_EQ (XUtility::C_colourNameString.size(), (size_t) 140);
    ASSERT_EQ (XUtility::C_colourARGB.size(), (size_t) 140);
    ASSERT_EQ (XUtility::C_colourID.size(), (size_t) 140);

    EXPECT_EQ (XUtility::C_colourNameString[0], "DEFAULT");
    EXPECT_EQ (XUtility::C_colourNameString[1], "TransparentBlack");
    EXPECT_EQ (XUtility::C_colourARGB[0], 0xFFFFFFFFu);
    EXPECT_EQ (XUtility::C_colourARGB[1], 0xFFFFFFFFu);
    EXPECT_EQ (XUtility::C_defaultColourName, XUtility::C_colourNameString[0]);
    EXPECT_EQ (XUtility::C_transparentColourName, XUtility::C_colourNameString[1]);

    EXPECT_EQ (XUtility::C_colourNameString[2], "AliceBlue");
    EXPECT_EQ (XUtility::C_colourNameString[26], "DarkGrey");
    EXPECT_EQ (XUtility::C_colourARGB[26], 0xFFA9A9A9u);
    EXPECT_EQ (XUtility::C_colourNameString[139], "YellowGreen");
    EXPECT_EQ (XUtility::C_colourARGB[139], 0xFF9ACD32u);

    for (int row = 0; row < XUtility::C_colourCount; ++row)
    {
        EXPECT_EQ (XUtility::C_colourID[(size_t) row], row + 1) << row;
        EXPECT_FALSE (XUtility::C_colourNameString[(size_t) row].contains ("Gray")) << row;
    }
}

TEST (XUtilityColours, EveryNamedRowHoldsTheOpaqueCssColourOfItsName)
{
    // JUCE's table of the CSS names is an independent source for the values,
    // except for DarkGrey: JUCE gives both its spellings 0x555555 where CSS has
    // 0xA9A9A9 (that row is checked literally above).
    for (int row = 2; row < XUtility::C_colourCount; ++row)
    {
        const auto& name = XUtility::C_colourNameString[(size_t) row];

        if (name == "DarkGrey")
            continue;

        const auto css = juce::Colours::findColourForName (name, juce::Colours::transparentBlack);

        EXPECT_NE (css, juce::Colours::transparentBlack) << name;
        EXPECT_EQ (XUtility::C_colourARGB[(size_t) row], css.getARGB()) << name;
    }
}

TEST (XUtilityColours, LookupIgnoresCaseTakesFirstRowAndFallsBackToWhite)
{
    struct Case { const char* name; int row; juce::uint32 rgb; };

    const Case cases[] =
    {
        { "darkgrey",          26, 0xA9A9A9 },
        { "DARKGREY",          26, 0xA9A9A9 },
        { "DEFAULT",            0, 0xFFFFFF },
        { "default",            0, 0xFFFFFF },
        { "TransparentBlack",   1, 0xFFFFFF },
        { "Black",              9, 0x000000 },
        { "Red",              113, 0xFF0000 },
        { "YellowGreen",      139, 0x9ACD32 },
        { "DarkGray",          -1, 0xFFFFFF },   // only the "Grey" spelling is known
        { "NoSuchColour",      -1, 0xFFFFFF },
        { "",                  -1, 0xFFFFFF },
        { " Red",              -1, 0xFFFFFF },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (XUtility::XfindColourRow (c.name), c.row) << c.name;
        EXPECT_EQ (XUtility::XgetColourRGBForName (c.name), c.rgb) << c.name;
    }
}

TEST (XUtilityColours, FixedTextsAreExact)
{
    EXPECT_EQ (XUtility::C_filterOutIPs[0], "127.0.0.1");
    EXPECT_EQ (XUtility::C_filterOutIPs[1], "0.0.0.0");
    EXPECT_EQ (XUtility::C_validSimplePasswordCharacter, "0123456789");
    EXPECT_EQ (XUtility::C_validDanteDeviceNameChar,
               "ABCDEFGHIJKLMONPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz-0123456789");
    EXPECT_EQ (XUtility::C_cr, juce::String::charToString (13));
    EXPECT_EQ (XUtility::C_escapedCr.length(), 2);
    EXPECT_EQ (XUtility::C_escapedCr, "\\r");
    EXPECT_EQ (XUtility::C_d_bTargetPrefix, "/D_B");
    EXPECT_EQ (XUtility::C_ctlTargetPrefix, "/CTL");
}

TEST (XUtilityColours, SimplePasswordIsEmptyOrFourDigits)
{
    struct Case { const char* password; bool valid; };

    const Case cases[] =
    {
        { "",      true  },
        { "1234",  true  },
        { "0000",  true  },
        { "123",   false },
        { "12345", false },
        { "12a4",  false },
        { "12 4",  false },
        { "-123",  false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (XUtility::XisValidSimplePassword (c.password), c.valid) << "'" << c.password << "'";
}
