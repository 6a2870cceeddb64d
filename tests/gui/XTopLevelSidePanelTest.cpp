/*
 * Tests the folding side panels together with an owner that places them as a window would. A panel
 * reports a change of its size or folded state, and the owner answers by setting the panel's
 * bounds, which can report again. The tests fold, drag and cover the panel and then read the width
 * from both sides. Clicks made with triggerClick need the message loop to run before their effect
 * shows.
 */
#include <gui/panels/XObjectPropertyDisplay.h>
#include <gui/panels/XTopLevelSidePanel.h>
#include <gui/twins/XGUIConstant.h>
#include <gui/windows/XScrollWindow.h>

#include <gtest/gtest.h>

namespace
{
    /** Places the panels the way the main window does: full height at their
        edge, 20 pixels wide while folded, else at the width last dragged to. */
    struct SidePanelTestOwner : public XTopLevelPanelResizeListener
    {
        void XtopLevelPanelResizedHandler (KavrelTopLevelPanelType type) override
        {
            ++calls;
            lastType = type;

            // setBounds below resizes the panel, which reports back here; placing stops that
            // second pass from placing again. The call has already been counted, so calls includes
            // such nested reports.
            if (placing || panel == nullptr)
                return;

            const juce::ScopedValueSetter<bool> guard (placing, true);

            // A width is remembered only when it is wider than the folded strip. On unfolding, the
            // panel is still 20 wide, so the old 250 stays and is used again.
            if (! panel->XisCollapsed())
                width = panel->getWidth() > XTopLevelSidePanel::C_foldedWidth ? panel->getWidth() : width;

            const int w = panel->XisCollapsed() ? XTopLevelSidePanel::C_foldedWidth : width;
            // The right edge stays on the host's: in a host 1000 wide, a width of 250 starts at x
            // 750 and a folded panel at x 980.
            panel->setBounds (host.getWidth() - w, 0, w, host.getHeight());
        }

        juce::Component host;
        XTopLevelSidePanel* panel = nullptr;
        int width = 250, calls = 0;
        // No real panel type, so a test cannot pass on the initial value.
        KavrelTopLevelPanelType lastType = (KavrelTopLevelPanelType) -1;
        bool placing = false;
    };

    struct XTopLevelSidePanelTest : public ::testing::Test
    {
        XTopLevelSidePanelTest()
        {
            XGUIConstant::XinitializeConstant();
            panel = std::make_unique<XObjectPropertyPanel>();
            owner.host.setBounds (0, 0, 1000, 700);
            owner.host.addAndMakeVisible (*panel);
            owner.panel = panel.get();
            panel->setBounds (750, 0, 250, 700);
            // Added after the bounds are set, so the first placing is not reported.
            panel->XaddResizeListener (&owner);
        }

        ~XTopLevelSidePanelTest() override
        {
            // Reset by hand so that the panel is gone before the constants are released; as a
            // member it would go only after this body.
            panel.reset();
            XGUIConstant::XreleaseConstant();
        }

        juce::ScopedJuceInitialiser_GUI gui;
        SidePanelTestOwner owner;
        std::unique_ptr<XObjectPropertyPanel> panel;
    };
}

//==============================================================================
TEST_F (XTopLevelSidePanelTest, FoldingAndUnfolding)
{
    owner.calls = 0;
    panel->XgetMinimiseButton().triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
    EXPECT_TRUE (panel->XisCollapsed());
    EXPECT_EQ (panel->getWidth(), 20);
    EXPECT_EQ (owner.lastType, KAVREL_TOP_LEVEL_PANEL_OBJECT_PROPERTY);
    EXPECT_TRUE (panel->XgetStrip().isVisible());
    EXPECT_TRUE (panel->XgetRestoreButton().isVisible());
    EXPECT_FALSE (panel->XgetMinimiseButton().isVisible());

    // Folding a panel that is already folded must report nothing, so the count may not move.
    const int calls = owner.calls;
    panel->xminimizePanel (true);
    EXPECT_EQ (owner.calls, calls);

    // A mouse release on the strip unfolds the panel, and the owner gives it back its former 250.
    panel->XclickableLabelMouseUp ({ juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                     &panel->XgetStrip(), &panel->XgetStrip(), juce::Time(), {}, juce::Time(), 1, false });
    EXPECT_FALSE (panel->XisCollapsed());
    EXPECT_EQ (panel->getWidth(), 250);
}

TEST_F (XTopLevelSidePanelTest, TheInnerEdgeKeepsTheWidthInRange)
{
    auto& constrainer = panel->XgetConstrainer();

    for (auto [asked, expected] : { std::pair<int, int> { 50, 100 }, { 220, 220 }, { 600, 350 } })
    {
        // The flags say that the left edge is being dragged. The x of 1000 - asked keeps the right
        // edge on the host's, so only the width is tested: 50 is raised to 100, 600 is cut to 350
        // and 220 passes.
        constrainer.setBoundsForComponent (panel.get(), { 1000 - asked, 0, asked, 700 }, false, true, false, false);
        EXPECT_EQ (panel->getWidth(), expected);
        EXPECT_EQ (owner.width, expected);
    }
}

TEST_F (XTopLevelSidePanelTest, OnlineCoverFollowsTheFoldedState)
{
    auto& cover = panel->XgetOnlineCover();
    EXPECT_FALSE (panel->isParentOf (&cover));

    panel->XsetOnlineState (true);
    EXPECT_TRUE (panel->isParentOf (&cover));
    EXPECT_TRUE (cover.isVisible());
    EXPECT_EQ (cover.getText(), "Under ONLINE mode\nSelection Not Available");
    // Below the 20 pixels of the title and 3 in from either side: 250 - 6 = 244 wide and 700 - 20
    // = 680 high.
    EXPECT_EQ (cover.getBounds(), juce::Rectangle<int> (3, 20, panel->getWidth() - 6, 680));

    // The see-through cover shows no property fields under its notice: the
    // sheet is hidden while online, and back when offline.
    EXPECT_FALSE (panel->XgetScrollWindow()->isVisible());

    // Folding only hides the cover; unfolding shows it again without a new change of the online
    // state.
    panel->xminimizePanel (true);
    EXPECT_FALSE (cover.isVisible());
    panel->xminimizePanel (false);
    EXPECT_TRUE (cover.isVisible());

    panel->XsetOnlineState (false);
    EXPECT_FALSE (panel->isParentOf (&cover));
    EXPECT_TRUE (panel->XgetScrollWindow()->isVisible());

    XComponentSelectionPanel library;
    library.setBounds (0, 0, 200, 500);
    library.XsetOnlineState (true);
    // This panel leaves 3 pixels free on its right side only, so the cover is 200 - 3 = 197 wide
    // from x 0.
    EXPECT_EQ (library.XgetOnlineCover().getBounds(), juce::Rectangle<int> (0, 20, 197, 480));
    EXPECT_EQ (library.XgetTitle().getText(), "Component Library");
    EXPECT_EQ (panel->XgetTitle().getText(), "Object Property");
}

TEST_F (XTopLevelSidePanelTest, ANarrowSheetIsLaidOutTwoHundredWide)
{
    owner.width = 150;
    panel->setBounds (850, 0, 150, 700);
    auto* sheet = panel->XgetPropertyDisplay();
    // The sheet does not shrink below 200, so in a panel of 150 its last 50 pixels lie outside the
    // scroll window's view.
    EXPECT_EQ (sheet->availableWidth, 200);
    EXPECT_EQ (sheet->getWidth(), 200);
    EXPECT_EQ (panel->XgetScrollWindow()->getBounds(), juce::Rectangle<int> (0, 20, 150, 680));
    EXPECT_EQ (panel->XgetScrollWindow()->getViewedComponent(), sheet);
}
