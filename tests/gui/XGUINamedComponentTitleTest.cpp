// A block's title cut short in its strip comes whole on hover.

#include <gui/twins/XGUINamedComponent.h>
#include <model/component/XNamedComponent.h>

#include <gtest/gtest.h>

TEST (XGUINamedComponentTitle, ANameCutShortComesWholeOnHoverAboveTheGivenTip)
{
    juce::ScopedJuceInitialiser_GUI gui;
    XNamedComponent block;
    block.compName = "Analog Audio Card S1";
    block.compFontSize = 15;
    XGUINamedComponent twin (&block);

    struct Case { int width, height, position; juce::String given, shown; };
    const Case cases[] =
    {
        { 100, 60, 1, {}, "Analog Audio Card S1" },                                // cut across the top
        { 100, 60, 1, "Physical audio card", "Analog Audio Card S1\nPhysical audio card" },
        { 300, 60, 1, "Physical audio card", "Physical audio card" },              // whole: the given tip only
        { 300, 60, 1, {}, {} },
        { 300, 80, 2, {}, "Analog Audio Card S1" },                                // up the left edge, 74 long
        { 60, 300, 3, {}, {} },                                                    // up the right edge, 294 long
        { 100, 60, 0, {}, {} },                                                    // no strip drawn
    };

    for (const auto& c : cases)
    {
        twin.setSize (c.width, c.height);
        twin.namePosition = c.position;
        twin.setTooltip (c.given);
        EXPECT_EQ (twin.getTooltip(), c.shown) << c.width << " x " << c.height << " at " << c.position;
    }
}

TEST (XGUINamedComponentTitle, ANameAFewPixelsTooLongShrinksToShowWholeAndALongerOneStaysCut)
{
    juce::ScopedJuceInitialiser_GUI gui;
    XNamedComponent block;
    block.compFontSize = 15;
    XGUINamedComponent twin (&block);
    twin.setSize (100, 170);

    // The titles of the conference processor's blocks, 94 px of strip each.
    for (const juce::String name : { "Input High Pass", "Input Compressor", "Network Voltage" })
    {
        block.compName = name;
        EXPECT_FALSE (twin.XisNameCut()) << name;
        EXPECT_LT (twin.XgetNameFontSize(), 15.0f) << name;
        EXPECT_GE (twin.XgetNameFontSize(), 15.0f * XGUINamedComponent::C_leastNameScale) << name;
        EXPECT_LE (juce::Font (twin.XgetNameFontSize()).getStringWidthFloat (name), 94.0f) << name;
        EXPECT_TRUE (twin.getTooltip().isEmpty()) << name;
    }

    // One that fits keeps its size; so does one far too long, which is cut
    // all the same, and comes whole on hover.
    block.compName = "Audio Input";
    EXPECT_EQ (twin.XgetNameFontSize(), 15.0f);
    block.compName = "Input Automatic Gain Control Stage";
    EXPECT_EQ (twin.XgetNameFontSize(), 15.0f);
    EXPECT_TRUE (twin.XisNameCut());
    EXPECT_EQ (twin.getTooltip(), block.compName);
}
