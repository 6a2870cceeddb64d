// Where dialogs stand: below the main window's menu bar, cut to the room
// there; and a report box beside the dialog it reports on.

#include <gui/modal/XDialogWorkArea.h>

#include <gtest/gtest.h>

TEST (XDialogWorkArea, DialogsStandBelowTheMenuBarAndAreCutToTheRoomThere)
{
    const juce::Rectangle<int> small (0, 0, 1366, 768), large (0, 0, 1920, 1080);
    const juce::Rectangle<int> bar (0, 0, 1366, 24);

    EXPECT_EQ (XDialogWorkArea::XworkAreaBelow (small, { bar }), juce::Rectangle<int> (0, 24, 1366, 744));
    EXPECT_EQ (XDialogWorkArea::XworkAreaBelow (small, {}), small);
    // A bar low on the screen (a window moved down) is no menu over the area.
    EXPECT_EQ (XDialogWorkArea::XworkAreaBelow (small, { bar.withY (500) }), small);
    EXPECT_EQ (XDialogWorkArea::XworkAreaBelow (large, { bar.withWidth (1920) }), juce::Rectangle<int> (0, 24, 1920, 1056));

    struct Case { juce::Rectangle<int> window, area, expected; const char* what; };
    const Case cases[] =
    {
        // Device Setup grown to its tallest page, and the card dialog, on the small screen.
        { { 0, 0, 608, 790 },  { 0, 24, 1366, 744 },  { 379, 24, 608, 744 },  "taller than the room: cut to it, under the bar" },
        { { 0, 0, 750, 744 },  { 0, 24, 1366, 744 },  { 308, 24, 750, 744 },  "as tall as the room: under the bar" },
        { { 0, 0, 608, 460 },  { 0, 24, 1366, 744 },  { 379, 166, 608, 460 }, "smaller: centred in the room" },
        { { 0, 0, 2000, 300 }, { 0, 24, 1920, 1056 }, { 0, 402, 1920, 300 },  "wider than the screen: the screen's width" },
        { { 5, 5, 300, 200 },  {},                    { 5, 5, 300, 200 },     "no display: left as it is" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (XDialogWorkArea::XplaceInArea (c.window, c.area), c.expected) << c.what;
}

TEST (XDialogWorkArea, AReportBoxStandsBelowOrAboveTheDialogItReportsOn)
{
    const juce::Rectangle<int> area (0, 24, 1366, 744);
    const juce::Rectangle<int> progress (433, 283, 500, 250);

    // The USB recovery's result box, centred by the framework over the
    // progress dialog, goes just below it, centred under it.
    EXPECT_EQ (XDialogWorkArea::XplaceClearOf ({ 508, 318, 350, 132 }, progress, area),
               juce::Rectangle<int> (508, 541, 350, 132));
    // No room below: above.
    EXPECT_EQ (XDialogWorkArea::XplaceClearOf ({ 508, 500, 350, 132 }, progress.withY (600), area),
               juce::Rectangle<int> (508, 460, 350, 132));
    // No room either way: where it was.
    EXPECT_EQ (XDialogWorkArea::XplaceClearOf ({ 508, 318, 350, 132 }, { 433, 30, 500, 700 }, area),
               juce::Rectangle<int> (508, 318, 350, 132));
    // Already clear: not moved.
    EXPECT_EQ (XDialogWorkArea::XplaceClearOf ({ 10, 40, 350, 132 }, progress, area),
               juce::Rectangle<int> (10, 40, 350, 132));
}
