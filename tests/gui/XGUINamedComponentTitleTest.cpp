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
