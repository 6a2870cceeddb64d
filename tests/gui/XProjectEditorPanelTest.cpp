// The project view's panel: where its project title bar sits, and that the
// bar's title keeps its lower part.

#include "XTitleBarTestSupport.h"

#include "XControlWindowTestSupport.h"
#include "XScriptedDialogPresenter.h"

#include <base/core/XListenerList.h>
#include <gui/editor/XBaseEditor.h>
#include <gui/panels/XProjectEditorPanel.h>
#include <model/container/XNamedContainer.h>
#include <model/container/XUndoableContainer.h>

#include "KavrelTestSupport.h"

#include <XScreenCapture.h>

#include <gtest/gtest.h>

namespace
{
    // Dark text counts as ink and near-white as plate. Brightness from 0.5 to 0.95, such as the
    // softened edge of a letter, counts as neither.
    bool isInk (juce::Colour c)      { return c.getPerceivedBrightness() < 0.5f; }
    bool isPlate (juce::Colour c)    { return c.getPerceivedBrightness() > 0.95f; }
}

TEST (XProjectEditorPanel, TitleBarSitsTwoPixelsInWithItsFullHeight)
{
    juce::ScopedJuceInitialiser_GUI gui;
    XScopedSettings settings;
    XProjectEditorPanel panel;

    // The same panel is resized each time, so the later widths also check that the bar shrinks
    // with it. The bar loses two pixels on either side: a panel of 1000 gives 996, one of 120
    // gives 116.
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
    // Every letter here has a descender, so the lowest row of ink shows how far down the title is
    // drawn.
    panel.XsetPanelName ("gjpqy gjpqy");
    panel.XsetSizeAndPosition (0, 0, 1000, 300);

    const auto image = XsnapshotOf (panel);
    XScreenCapture::XwriteBesideTestProgram (image, "ProjectTitleBar.png");

    // The title's columns: the plate's left end (18 % of the bar) plus 60.
    const auto& bar = panel.XgetProjectTitleBar();
    // With the panel 1000 wide the bar starts at 2 and is 996 wide: 18 % is 179.28, cut to 179, so
    // the title is sampled from 2 + 179 + 60 = 241.
    const int titleLeft = bar.getX() + (int) ((float) bar.getWidth() * 0.18f) + 60;
    const juce::Range<int> columns (titleLeft, titleLeft + 80);

    // Returns how many of the sampled columns pass the test in row y. Both colour tests are plain
    // functions, so either can be handed in as a pointer.
    auto count = [&] (int y, bool (*test) (juce::Colour))
    {
        int n = 0;

        for (int x = columns.getStart(); x < columns.getEnd(); ++x)
            n += test (image.getPixelAt (x, y)) ? 1 : 0;

        return n;
    };

    // The plate's rows under the title, and the title's lowest row of ink on it.
    int plateBottom = -1, lowestInk = -1;

    // Goes past the bar's end, which is at y = 32. As the rows run downwards and later matches
    // overwrite earlier ones, both variables end with the lowest matching row.
    for (int y = 0; y < 40; ++y)
    {
        // A third of 80 columns is 26 in whole numbers, so 27 plate pixels make a plate row. The
        // share is kept low because letters cover part of the row.
        if (count (y, isPlate) > columns.getLength() / 3)
        {
            plateBottom = y;

            // Ink is looked for on plate rows only; otherwise the bar's dark background would pass
            // for text.
            if (count (y, isInk) > 0)
                lowestInk = y;
        }
    }

    // Still -1 if no ink was found, which would let the next check pass without a title. That
    // check wants a clear row between them: with the plate's last row at 28, the ink may reach 26
    // at most.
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
    // The button's parent is what tells whether it is offered: the panel takes the button off the
    // bar instead of only hiding it.
    auto onBar = [&bar] (juce::Component& button) { return button.getParentComponent() == &bar; };

    std::vector<XEditorPanel*> windows;     // owned by the panel
    // The first two places are out of reading order on purpose, so that tiling by creation order
    // would give a different result from tiling by position.
    const juce::Point<int> places[] = { { 300, 10 }, { 10, 10 }, { 10, 200 }, { 500, 300 }, { 600, 400 } };

    for (auto place : places)
    {
        auto* w = windows.emplace_back (new XEditorPanel (&panel));
        panel.addAndMakeVisible (*w);
        w->XsetSizeAndPosition (place.x, place.y, 200, 150);
    }

    // 1: hidden; 2 to 4: shown; 5: hidden again.
    const bool shown[] = { false, true, true, true, false };

    // Enters each window by hand: window and container go in at the same index, and the open count
    // is raised before the buttons are refreshed. All five windows are already visible, so only
    // the number of entered ones changes from step to step.
    for (int i = 0; i < 5; ++i)
    {
        panel.childEditorWindows.set (i, windows[(size_t) i]);
        panel.childEditorContainers.set (i, nullptr);
        ++panel.openChildWindowCount;
        panel.XrefreshTileButtons();
        EXPECT_EQ (onBar (tile), shown[i]) << i + 1;
    }

    // A closed window no longer counts: 4 open.
    panel.XpanelCloseHandler (windows[4]);
    EXPECT_TRUE (onBar (tile));
    panel.XpanelCloseHandler (windows[3]);
    EXPECT_EQ (panel.XgetOpenChildWindowCount(), 3);

    // A maximised child hides it.
    windows[0]->XtitleButtonActionHandler (TITLE_BUTTON_MAXIMIZE);
    panel.XrefreshTileButtons();
    EXPECT_FALSE (onBar (tile));
    windows[0]->XtitleButtonActionHandler (TITLE_BUTTON_RESUME);
    panel.XrefreshTileButtons();
    ASSERT_TRUE (onBar (tile));

    // Kept to compare with after the tiling is undone. Only the first three windows are still
    // open.
    const juce::Rectangle<int> normal[] = { windows[0]->getBounds(), windows[1]->getBounds(), windows[2]->getBounds() };

    // The tile places of 3, taken from a probe window.
    XBaseTitleBarPanel probe (&panel);
    panel.addAndMakeVisible (probe);
    probe.XsetSizeAndPosition (0, 0, 200, 150);
    // Tile positions count from 1, so element 0 stays unused and place[p] matches position p.
    juce::Rectangle<int> place[4];

    for (int p = 1; p <= 3; ++p)
    {
        probe.XtilePanel (3, p);
        place[p] = probe.getBounds();
        // Ends the probe's tiling before the next position is tried.
        probe.XresumeTilePanel();
    }

    // Off the panel before the real tiling, so the probe is not among its children when the
    // windows are arranged.
    panel.removeChildComponent (&probe);

    // Places are given out row by row, from the top and then from the left: (10, 10), (300, 10),
    // (10, 200). The tile button then makes way for the one that undoes the tiling.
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
}

//==============================================================================
namespace
{
    /** A placed container that opens in a plain editor. */
    struct XProjectPanelTestZone : public XNamedContainer
    {
        // Hands the caller one new editor for this container and names the single-panel type, so
        // that the edit requests in the test below have something to open.
        bool XcreateObjectEditor (XBaseObject*, KavrelEditingPanelType& panelType, juce::Array<XBaseObject*>& editors) override
        {
            panelType = XEDITING_PANEL_SINGLE;
            editors.add (new XBaseEditor (this));
            return true;
        }
    };
}

TEST (XProjectEditorPanel, TheEditRequestsReachTheEditorPanelAndThenTheTileButtons)
{
    juce::ScopedJuceInitialiser_GUI gui;
    XScopedSettings settings;
    XControlWindowScope scope;
    XScriptedDialogPresenter presenter;
    XProjectEditorPanel panel;
    panel.XsetSizeAndPosition (0, 0, 1000, 700);
    XUndoableContainer sheet;
    XBaseEditor editor (&sheet);
    panel.XsetEditor (&editor);
    auto& tile = panel.XgetProjectTitleBar().XgetImageButton (TITLE_BUTTON_TILE);

    // The editor's own requests arrive here.
    ASSERT_TRUE (editor.editorListeners.contains (&panel));

    XProjectPanelTestZone first, second;
    first.compX = 100;
    second.compX = 400;
    // Sent through the editor's listener list, not to the panel directly, so the path from editor
    // to panel is tested too. The numbers 1 and 2 identify the windows again when they are removed
    // at the end.
    XcallListenersLastFirst (editor.editorListeners, [&] (XEditorListener& l) { l.XeditContainerRequest (1, XCONTAINER_EDITOR_OWN, &first, 0); });
    EXPECT_EQ (tile.getParentComponent(), nullptr);
    XcallListenersLastFirst (editor.editorListeners, [&] (XEditorListener& l) { l.XeditContainerRequest (2, XCONTAINER_EDITOR_OWN, &second, 0); });
    EXPECT_EQ (panel.childEditorWindows.size(), 2);
    EXPECT_EQ (tile.getParentComponent(), &panel.XgetProjectTitleBar());

    // Each of the seven reaches the editor panel, which refuses the empty ones as it does anywhere.
    juce::String name ("MicLinePre");
    // Each request carries a null target. The order must match the refusal texts below, since both
    // arrays are read with the same index.
    const std::function<void()> requests[] = {
        [&] { panel.XeditContainerRequest (3, XCONTAINER_EDITOR_OWN, nullptr, 0); },
        [&] { panel.XeditDSPParameterRequest (3, nullptr); },
        [&] { panel.XeditAWDSPParameterRequest (3, nullptr); },
        [&] { panel.XeditDSPMicPreParameterRequest (3, name, nullptr, nullptr, nullptr); },
        [&] { panel.XeditCTLParameterRequest (3, nullptr); },
        [&] { panel.XeditDeviceControlContainerRequest (3, nullptr); },
        [&] { panel.XeditSimpleDSPDeviceParameterRequest (3, nullptr, name, nullptr); },
    };
    const char* const refusals[] = {
        "XEditorPanel::XeditContainerRequest: Cannot edit child container component.",
        "XEditorPanel::XeditDSPParameterRequest: Cannot edit DSP component.",
        "XEditorPanel::XeditAWDSPParameterRequest: Cannot edit DSP component.",
        "XEditorPanel::XeditDSPMicPreParameterRequest: Cannot edit DSP component.",
        "XEditorPanel::XeditCTLParameterRequest: Cannot edit CTL component.",
        "XEditorPanel::XeditDeviceControlContainerRequest: Cannot edit Device component.",
        "XEditorPanel::XeditSimpleDSPDeviceParameterRequest: Cannot edit DSP component.",
    };

    for (int i = 0; i < 7; ++i)
    {
        // A fresh capture for each request, so a refusal logged earlier cannot satisfy this one's
        // check.
        XLogCapture log (XLOG_ERROR);
        // Closing keeps the window in the list, so index 1 is still valid on the next line.
        panel.XpanelCloseHandler (panel.childEditorWindows[1]);     // one left open: tile goes
        panel.childEditorWindows[1]->XshowPanel();                   // shown again behind the panel's back
        // Two windows are visible again but the button is still off the bar. It can only return if
        // the panel refreshes its buttons after passing the request on, even though the request is
        // refused.
        requests[i]();
        EXPECT_TRUE (log.contains (refusals[i])) << i;
        EXPECT_EQ (tile.getParentComponent(), &panel.XgetProjectTitleBar()) << i;
    }

    // Removal, unlike closing, takes the windows out of the list. It is done while the two zones
    // they edit still exist.
    panel.XeditComponentRemoveRequest (1);
    panel.XeditComponentRemoveRequest (2);
    EXPECT_EQ (panel.childEditorWindows.size(), 0);
    // The editor is declared after the panel and so is destroyed before it; detaching it here
    // keeps the panel from being left with a dead editor.
    panel.XsetEditor (nullptr);
}
