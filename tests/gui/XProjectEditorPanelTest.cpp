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
        EXPECT_EQ (panel.XgetProjectTitleBar().getBounds(), juce::Rectangle<int> (2, 2, width - 4, 30)) << width;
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
    const auto& bar = panel.XgetProjectTitleBar();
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

//==============================================================================
TEST (XProjectEditorPanel, TileButtonAndTilingCountTheVisibleChildWindows)
{
    juce::ScopedJuceInitialiser_GUI gui;
    XScopedSettings settings;
    XProjectEditorPanel panel;
    panel.XsetSizeAndPosition (0, 0, 1000, 700);
    auto& bar = panel.XgetProjectTitleBar();
    auto& tile = bar.XgetImageButton (TITLE_BUTTON_TILE);
    auto& untile = bar.XgetImageButton (TITLE_BUTTON_TILE_RESUME);
    auto onBar = [&bar] (juce::Component& button) { return button.getParentComponent() == &bar; };

    std::vector<std::unique_ptr<XBaseTitleBarPanel>> windows;
    const juce::Point<int> places[] = { { 300, 10 }, { 10, 10 }, { 10, 200 }, { 500, 300 }, { 600, 400 } };

    for (auto place : places)
    {
        auto& w = windows.emplace_back (std::make_unique<XBaseTitleBarPanel> (&panel));
        panel.addAndMakeVisible (*w);
        w->XsetSizeAndPosition (place.x, place.y, 200, 150);
    }

    // 1: hidden; 2 to 4: shown; 5: hidden again.
    const bool shown[] = { false, true, true, true, false };

    for (int i = 0; i < 5; ++i)
    {
        panel.XaddChildWindow (windows[(size_t) i].get());
        EXPECT_EQ (onBar (tile), shown[i]) << i + 1;
    }

    // A closed window no longer counts: 4 open.
    panel.XpanelCloseHandler (windows[4].get());
    EXPECT_TRUE (onBar (tile));
    panel.XpanelCloseHandler (windows[3].get());
    EXPECT_EQ (panel.XgetOpenChildWindowCount(), 3);

    // A maximised child hides it.
    windows[0]->XtitleButtonActionHandler (TITLE_BUTTON_MAXIMIZE);
    panel.XrefreshTileButtons();
    EXPECT_FALSE (onBar (tile));
    windows[0]->XtitleButtonActionHandler (TITLE_BUTTON_RESUME);
    panel.XrefreshTileButtons();
    ASSERT_TRUE (onBar (tile));

    const juce::Rectangle<int> normal[] = { windows[0]->getBounds(), windows[1]->getBounds(), windows[2]->getBounds() };

    // The tile places of 3, taken from a probe window.
    XBaseTitleBarPanel probe (&panel);
    panel.addAndMakeVisible (probe);
    probe.XsetSizeAndPosition (0, 0, 200, 150);
    juce::Rectangle<int> place[4];

    for (int p = 1; p <= 3; ++p)
    {
        probe.XtilePanel (3, p);
        place[p] = probe.getBounds();
        probe.XresumeTilePanel();
    }

    panel.removeChildComponent (&probe);

    panel.XtitleButtonActionHandler (TITLE_BUTTON_TILE);
    EXPECT_TRUE (panel.XisChildWindowsTiled());
    EXPECT_EQ (windows[1]->getBounds(), place[1]);      // (10, 10)
    EXPECT_EQ (windows[0]->getBounds(), place[2]);      // (300, 10)
    EXPECT_EQ (windows[2]->getBounds(), place[3]);      // (10, 200)
    EXPECT_FALSE (onBar (tile));
    EXPECT_TRUE (onBar (untile));

    panel.XtitleButtonActionHandler (TITLE_BUTTON_TILE_RESUME);
    EXPECT_FALSE (panel.XisChildWindowsTiled());

    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (windows[(size_t) i]->getBounds(), normal[i]) << i;

    EXPECT_TRUE (onBar (tile));
    EXPECT_FALSE (onBar (untile));

    for (auto& w : windows)
        panel.XremoveChildWindow (w.get());
}
