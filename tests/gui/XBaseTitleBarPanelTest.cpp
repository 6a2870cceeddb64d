/*
 * Drives title bar panels through their handlers, without real mouse input, and checks bounds,
 * buttons, stored geometry and listener calls. The fixture maximises a top-level panel in a plain
 * host component, and child panels then open, move, tile and maximise in the room below its title
 * bar. Positions are in the parent's coordinates, where that room starts at x = 2 and two pixels
 * below the title bar. Each test calls makeParent before it adds children, because a child needs
 * the parent it is built with. Editing attributes attached to a child receive its geometry, and
 * the window's counter shows which changes mark the document as modified.
 */
#include <gui/panels/XBaseTitleBarPanel.h>
#include <gui/twins/XGUIConstant.h>
#include <gui/windows/XScrollWindow.h>
#include <model/component/XComponentEditingAttributes.h>

#include "KavrelTestSupport.h"

#include <gtest/gtest.h>

namespace
{
    /** A child window that counts how often it marks its document modified. */
    class TitleBarPanelTestWindow : public XBaseTitleBarPanel
    {
    public:
        using XBaseTitleBarPanel::XBaseTitleBarPanel;
        // Counts calls instead of setting a flag, so a test can tell one change from several and
        // see that a step added none.
        void XsetContentModified() override     { ++modified; }
        int modified = 0;
    };

    struct TitleBarPanelTestListener : public XPanelListener
    {
        void XpanelSaveHandler (juce::Component*) override                  { ++saves; }
        void XpanelCloseHandler (juce::Component* p) override
        {
            // Counted before the panel is deleted; the counter belongs to the listener, so it can
            // still be read afterwards.
            ++closes;

            if (deleteOnClose)
                delete p;
        }
        void XpanelSelectedRequestHandler (juce::Component*) override       { ++selects; }
        void XpanelPresetModifiedRequestHandler (unsigned short n) override { preset = n; }

        // preset starts at -1, a value no unsigned short can deliver, so a call with preset 0
        // would still show.
        int saves = 0, closes = 0, selects = 0, preset = -1;
        bool deleteOnClose = false;
    };

    /** A top-level panel maximised in a host, so that its children get a room of
        exactly roomWidth x roomHeight. */
    struct XBaseTitleBarPanelTest : public ::testing::Test
    {
        // The gui member is built before this body runs, so JUCE is already up when the constants
        // are made.
        XBaseTitleBarPanelTest()    { XGUIConstant::XinitializeConstant(); }
        ~XBaseTitleBarPanelTest() override
        {
            // Children go before the parent they were built with, and the constants are released
            // last, when no panel is left.
            children.clear();
            parent.reset();
            XGUIConstant::XreleaseConstant();
        }

        void makeParent (int roomWidth, int roomHeight, KavrelTitleBarTypes kind = TITLE_BAR_PLAIN)
        {
            children.clear();
            parent = std::make_unique<TitleBarPanelTestWindow> (nullptr, kind);
            const int titleHeight = XBaseTitleBarPanel::XgetTitleBarHeight (kind);
            // The margins add up so that the room comes out exact. For a 300 x 200 room and a
            // plain bar of 15 the host is 308 x 219, the parent takes 304 x 219, and 300 x 200 is
            // left for a child.
            host.setBounds (0, 0, roomWidth + 8, roomHeight + titleHeight + 4);
            host.addAndMakeVisible (*parent);
            parent->XtitleButtonActionHandler (TITLE_BUTTON_MAXIMIZE);
        }

        TitleBarPanelTestWindow& addChild()
        {
            // The array owns the child, while the parent only shows it: addAndMakeVisible takes no
            // ownership.
            auto* child = children.add (new TitleBarPanelTestWindow (parent.get()));
            parent->addAndMakeVisible (child);
            return *child;
        }

        juce::ScopedJuceInitialiser_GUI gui;
        juce::Component host;
        std::unique_ptr<TitleBarPanelTestWindow> parent;
        juce::OwnedArray<TitleBarPanelTestWindow> children;
    };
}

//==============================================================================
TEST_F (XBaseTitleBarPanelTest, ANewWindowFitsTheRoomItOpensIn)
{
    // A new window takes the size of its room within limits: 300 x 200 is used as it is, 100 x 40
    // is raised to 120 x 50, and 900 x 600 is cut to 400 x 400.
    struct Case { int roomW, roomH; juce::Rectangle<int> expected; };
    for (auto c : { Case { 300, 200, { 0, 0, 300, 200 } }, Case { 100, 40, { 0, 0, 120, 50 } },
                    Case { 900, 600, { 0, 0, 400, 400 } } })
    {
        makeParent (c.roomW, c.roomH);
        EXPECT_EQ (parent->XgetMaximumSize(), juce::Point<int> (c.roomW + 4, c.roomH + 15 + 4));
        auto& child = addChild();
        EXPECT_EQ (child.XgetMaximumSize(), juce::Point<int> (c.roomW, c.roomH));
        EXPECT_EQ (child.XgetNormalBounds(), c.expected);
        EXPECT_NE (child.XgetBorder(), nullptr);
    }

    // A top-level panel has no border and its maximise button never shows.
    EXPECT_EQ (parent->XgetBorder(), nullptr);
    auto* maximise = parent->XgetTitleBar()->XgetButton (TITLE_BUTTON_MAXIMIZE);
    EXPECT_TRUE (maximise == nullptr || ! maximise->isVisible());
}

TEST_F (XBaseTitleBarPanelTest, PlacingAndDraggingKeepBelowTheParentsTitleBarAndDraggingMovesInStepsOfTen)
{
    // top is the title bar's height plus 2: 17 for the plain bar of 15, and 32 for the project
    // bar.
    struct Case { KavrelTitleBarTypes kind; int top; };
    for (auto c : { Case { TITLE_BAR_PLAIN, 17 }, Case { TITLE_BAR_PROJECT, 32 } })
    {
        makeParent (900, 600, c.kind);
        auto& child = addChild();

        // Placed, as dragged, below the parent's title bar (the project bar
        // and its buttons), and no lower than the room lets it end.
        child.XsetSizeAndPosition (30, 0, 200, 150);
        EXPECT_EQ (child.getPosition(), juce::Point<int> (30, c.top));
        child.XsetSizeAndPosition (30, 5, 200, 580);
        EXPECT_EQ (child.getBounds(), juce::Rectangle<int> (30, c.top, 200, 580));

        XComponentEditingAttributes stored;
        child.XsetSizeAndPosition (100, 100, 200, 150);
        // Filled with the child's present geometry before it is attached, so the changes read
        // below come from the drags.
        stored.editorX = stored.editorY = 100;
        stored.editorWidth = 200;
        stored.editorHeight = 150;
        child.XsetEditingAttributes (&stored);

        child.XtitleDragStartHandler();
        EXPECT_FALSE (child.XgetScrollWindow()->isVisible());
        // Offsets count from the start of the drag and are cut towards zero to tens. Here 9 and -9
        // both become 0, so nothing moves and nothing is marked as modified.
        child.XtitleDragEventHandler (9, -9);
        EXPECT_EQ (child.getPosition(), juce::Point<int> (100, 100));
        EXPECT_EQ (child.modified, 0);
        child.XtitleDragEventHandler (15, 25);
        EXPECT_EQ (child.getPosition(), juce::Point<int> (110, 120));
        EXPECT_EQ (stored.editorX, 110);
        EXPECT_EQ (stored.editorY, 120);
        EXPECT_EQ (child.modified, 1);

        // Still measured from the start at x = 100: -95 is cut to -90, which gives 10. The -1000
        // is stopped at the top of the room.
        child.XtitleDragEventHandler (-95, -1000);
        EXPECT_EQ (child.getPosition(), juce::Point<int> (10, c.top));
        child.XtitleDragEventHandler (5000, 5000);
        // The far corner is held inside the room: x ends at 902 - 200 = 702, and y at 467 under
        // the plain bar or 482 under the project bar.
        EXPECT_EQ (child.getPosition(), juce::Point<int> (900 + 2 - 200, c.top + 600 - 150));
        child.XtitleDragEndHandler();
        EXPECT_TRUE (child.XgetScrollWindow()->isVisible());
        EXPECT_FALSE (child.XisDragging());
    }

    // A top-level panel ignores drags.
    const auto before = parent->getBounds();
    parent->XtitleDragStartHandler();
    parent->XtitleDragEventHandler (50, 50);
    EXPECT_EQ (parent->getBounds(), before);
    EXPECT_FALSE (parent->XisDragging());
}

TEST_F (XBaseTitleBarPanelTest, MaximiseRestoreTileAndResumeReturnExactly)
{
    makeParent (900, 600);
    auto& a = addChild();
    auto& b = addChild();
    auto& c = addChild();
    a.XsetSizeAndPosition (30, 40, 250, 160);
    b.XsetSizeAndPosition (300, 60, 200, 300);
    c.XsetSizeAndPosition (500, 200, 320, 220);
    const auto normalA = a.getBounds();

    a.XtitleButtonActionHandler (TITLE_BUTTON_MAXIMIZE);
    EXPECT_EQ (a.getBounds(), juce::Rectangle<int> (2, 17, 900, 600));
    EXPECT_FALSE (a.XgetBorder()->isVisible());
    EXPECT_TRUE (a.XgetTitleBar()->XgetButton (TITLE_BUTTON_RESUME)->isVisible());
    EXPECT_FALSE (a.XgetTitleBar()->XgetButton (TITLE_BUTTON_MAXIMIZE)->isVisible());
    {
        XLogCapture log (XLOG_ERROR);
        a.XtilePanel (3, 1);
        EXPECT_TRUE (log.contains ("XBaseTitleBarPanel::XtilePanel: Cannot go to tile mode when in maximized state"));
        EXPECT_FALSE (a.XisTiled());
    }
    a.XtitleButtonActionHandler (TITLE_BUTTON_RESUME);
    EXPECT_EQ (a.getBounds(), normalA);
    EXPECT_TRUE (a.XgetBorder()->isVisible());

    {
        XLogCapture log (XLOG_ERROR);
        // A count of five is refused whatever the position, and the windows keep their bounds.
        for (int i = 1; i <= 3; ++i)
            children[i - 1]->XtilePanel (5, i);
        EXPECT_TRUE (log.contains ("XBaseTitleBarPanel::XtilePanel: Invalid tile position"));
        EXPECT_FALSE (a.XisTiled() || b.XisTiled() || c.XisTiled());
        EXPECT_EQ (a.getBounds(), normalA);
    }

    int position = 0;
    for (auto* w : { &a, &b, &c })
    {
        w->XtilePanel (3, ++position);
        // Positions count from 1 and share the width of 900, so the three tiles start at x = 2,
        // 302 and 602.
        EXPECT_EQ (w->getBounds(), juce::Rectangle<int> (2 + 300 * (position - 1), 17, 300, 600));
        EXPECT_FALSE (w->XgetTitleBar()->XgetButton (TITLE_BUTTON_CLOSE)->isVisible());
    }

    a.XresumeTilePanel();
    EXPECT_EQ (a.getBounds(), normalA);
    EXPECT_TRUE (a.XgetTitleBar()->XgetButton (TITLE_BUTTON_CLOSE)->isVisible());

    // Four tiles fill two rows.
    b.XtilePanel (4, 4);
    // Still tiled from the round of three, b moves straight to the new layout: position 4 of 4 is
    // the right column of the lower row, at 2 + 450 and 17 + 300.
    EXPECT_EQ (b.getBounds(), juce::Rectangle<int> (2 + 450, 17 + 300, 450, 300));
}

TEST_F (XBaseTitleBarPanelTest, ZoomAndBorderResizeStoreTheGeometry)
{
    makeParent (900, 600);
    auto& child = addChild();
    child.XsetSizeAndPosition (50, 50, 300, 200);
    XComponentEditingAttributes stored;
    stored.editorScale = 1.0;
    child.XsetEditingAttributes (&stored);

    struct Case { float scale; double stored; int modified; };
    // A zoom step of about 0.01 or less reaches the slider but is neither stored nor counted as a
    // change; 0.98 is. The expected value is widened from float, because the double 0.98 is a
    // different number and the comparison is exact.
    for (auto c : { Case { 0.995f, 1.0, 0 }, Case { 0.99f, 1.0, 0 }, Case { 0.98f, (double) 0.98f, 1 } })
    {
        child.XsetContentZoomScale (c.scale);
        EXPECT_EQ (stored.editorScale, c.stored) << c.scale;
        EXPECT_EQ (child.modified, c.modified) << c.scale;
        EXPECT_NEAR (child.XgetTitleBar()->XgetSliderScale(), c.scale, 1e-6);
    }

    // What the border does: a new size, stored, not marked as a change.
    child.setBounds (50, 50, 340, 230);
    EXPECT_EQ (stored.editorWidth, 340);
    EXPECT_EQ (stored.editorHeight, 230);
    // The count of 1 is still the one from the zoom to 0.98.
    EXPECT_EQ (child.modified, 1);

    // Online nothing is stored.
    child.XsetPanelOperatingMode (XGUI_MODE_OPERATE, 0, nullptr);
    child.XsetContentZoomScale (0.5f);
    EXPECT_EQ (stored.editorScale, (double) 0.98f);
}

TEST_F (XBaseTitleBarPanelTest, ListenersAndButtons)
{
    makeParent (900, 600);
    // Not made with addChild, because the close handler deletes this window and the array would
    // delete it a second time.
    auto* child = new TitleBarPanelTestWindow (parent.get());
    parent->addAndMakeVisible (child);
    TitleBarPanelTestListener listener;
    child->XaddPanelListener (&listener);
    // Adding a listener twice must still give one call per event, and a null listener must be
    // ignored; the counts of 1 below depend on both.
    child->XaddPanelListener (&listener);
    child->XaddPanelListener (nullptr);

    child->XtitleButtonActionHandler (TITLE_BUTTON_SAVE);
    child->XdisplaySelectedRequest (nullptr);
    child->XdisplayPresetModifiedRequest (7);
    EXPECT_EQ (listener.saves, 1);
    EXPECT_EQ (listener.selects, 1);
    EXPECT_EQ (listener.preset, 7);

    {
        XLogCapture log (XLOG_ERROR);
        child->XtitleButtonActionHandler (TITLE_BUTTON_MINIMIZE);
        EXPECT_TRUE (log.contains ("XBaseTitleBarPanel::XtitleButtonActionHandler: Unexpected title bar button ID:9"));
    }

    // A listener may destroy the window from its close handler.
    TitleBarPanelTestListener second;
    child->XaddPanelListener (&second);
    second.deleteOnClose = true;
    child->XtitleButtonActionHandler (TITLE_BUTTON_CLOSE);
    EXPECT_EQ (second.closes, 1);
    // Added earlier, listener hears no close: the window is already gone once second has deleted
    // it.
    EXPECT_EQ (listener.closes, 0);
}

TEST_F (XBaseTitleBarPanelTest, HideShowSelectAndModeAndAWindowHiddenMaximisedOpensMaximised)
{
    makeParent (900, 600);
    auto& child = addChild();
    child.XtitleButtonActionHandler (TITLE_BUTTON_MAXIMIZE);
    child.XhidePanel();
    EXPECT_TRUE (child.XisHidden());
    // Hiding ends the maximised state, yet the window remembers it for the next XshowPanel.
    EXPECT_FALSE (child.XisMaximized());
    EXPECT_FALSE (child.XisVisibleInTree());

    // Opened again it fills the room it was left filling, and restores to its
    // normal size; a window hidden at its normal size comes back at it.
    child.XshowPanel();
    EXPECT_TRUE (child.isVisible());
    EXPECT_TRUE (child.XisMaximized());
    EXPECT_EQ (child.getBounds(), juce::Rectangle<int> (2, 17, 900, 600));
    EXPECT_TRUE (child.XgetTitleBar()->XgetButton (TITLE_BUTTON_RESUME)->isVisible());
    EXPECT_TRUE (child.XisSelected());
    EXPECT_TRUE (child.XgetTitleBar()->XisSelected());
    child.XtitleButtonActionHandler (TITLE_BUTTON_RESUME);
    const auto normal = child.getBounds();
    child.XhidePanel();
    child.XshowPanel();
    EXPECT_FALSE (child.XisMaximized());
    EXPECT_EQ (child.getBounds(), normal);

    parent->XhidePanel();
    // The child itself was not hidden; a hidden parent is enough to make this false.
    EXPECT_FALSE (child.XisVisibleInTree());

    // Naming another panel as the selected one deselects this child.
    child.XsetPanelSelected (parent.get());
    EXPECT_FALSE (child.XisSelected());
    child.XsetPanelOperatingMode (XGUI_MODE_OPERATE, 42, nullptr);
    EXPECT_EQ (child.XgetAssociatedDeviceId(), 42);
}
