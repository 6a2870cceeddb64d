// The project view's panel: where its project title bar sits, and that the
// bar's title keeps its lower part.

#include "XTitleBarTestSupport.h"

#include <gui/panels/XProjectEditorPanel.h>

#include "KavrelTestSupport.h"

#include <XScreenCapture.h>

#include <gtest/gtest.h>

namespace
{
    bool isInk (juce::Colour c)      { return c.getPerceivedBrightness() < 0.5f; }
    bool isPlate (juce::Colour c)    { return c.getPerceivedBrightness() > 0.95f; }
}

TEST (XProjectEditorPanel, TitleBarSitsTwoPixelsInWithItsFullHeight)
{
    juce::ScopedJuceInitialiser_GUI gui;
    XScopedSettings settings;
    XProjectEditorPanel panel;

    for (int width : { 1000, 400, 120 })
    {
        panel.XsetSizeAndPosition (0, 0, width, 300);
        EXPECT_EQ (panel.XgetTitleBar().getBounds(), juce::Rectangle<int> (2, 2, width - 4, 30)) << width;
    }
}

TEST (XProjectEditorPanel, TitleDescendersStayOnThePlate)
{
    juce::ScopedJuceInitialiser_GUI gui;
    XScopedSettings settings;
    XProjectEditorPanel panel;
    panel.XsetPanelName ("gjpqy gjpqy");
    panel.XsetSizeAndPosition (0, 0, 1000, 300);

    const auto image = XsnapshotOf (panel);
    XScreenCapture::XwriteBesideTestProgram (image, "ProjectTitleBar.png");

    // The title's columns: the plate's left end (18 % of the bar) plus 60.
    const auto& bar = panel.XgetTitleBar();
    const int titleLeft = bar.getX() + (int) ((float) bar.getWidth() * 0.18f) + 60;
    const juce::Range<int> columns (titleLeft, titleLeft + 80);

    auto count = [&] (int y, bool (*test) (juce::Colour))
    {
        int n = 0;

        for (int x = columns.getStart(); x < columns.getEnd(); ++x)
            n += test (image.getPixelAt (x, y)) ? 1 : 0;

        return n;
    };

    // The plate's rows under the title, and the title's lowest row of ink on it.
    int plateBottom = -1, lowestInk = -1;

    for (int y = 0; y < 40; ++y)
    {
        if (count (y, isPlate) > columns.getLength() / 3)
        {
            plateBottom = y;

            if (count (y, isInk) > 0)
                lowestInk = y;
        }
    }

    ASSERT_GT (lowestInk, 0) << "no title drawn";

    // Descenders that reached the plate's edge would go on beyond it, in the
    // bar's dark background, where the dark text cannot be seen.
    EXPECT_LT (lowestInk, plateBottom - 1) << "plate ends at " << plateBottom;
}
