/*
 * Checks how a side panel lays out the palette it hosts, covers it while online, and passes a
 * project's preset container on to it. The fixture builds a 240 by 600 panel for each test, and
 * the tests read the outcome back through the panel's accessors and the leaf names of the
 * palette's tree. The preset test also watches the containers' listener arrays, which show when a
 * container gains or loses its listener.
 */
#include "XPaletteTestSupport.h"

#include <gui/panels/XTopLevelSidePanel.h>
#include <gui/twins/XGUIConstant.h>
#include <model/container/XProjectPresetContainer.h>

namespace
{
    struct XComponentSelectionPanelTest : public ::testing::Test
    {
        XComponentSelectionPanelTest()
        {
            // The constants come up before the panel is constructed, and the destructor takes the
            // two down in reverse order.
            XGUIConstant::XinitializeConstant();
            panel = std::make_unique<XComponentSelectionPanel>();
            panel->setBounds (0, 0, 240, 600);
        }

        ~XComponentSelectionPanelTest() override
        {
            // Members die after the destructor body, so without this reset the panel would still
            // exist when the constants are released. It does nothing if the test has already reset
            // the panel.
            panel.reset();
            XGUIConstant::XreleaseConstant();
        }

        /** The preset leaves the control-panel tree shows. */
        juce::StringArray presetLeaves() const
        {
            // Reads the tree afresh on each call, so the result reflects the last container
            // change. It needs a live panel.
            return XpaletteChildren (XpaletteBranch (panel->XgetPalette()->XgetTreeRoot (XSELECTION_CONTROL_PANEL), { "Project Presets" }));
        }

        XPaletteScope scope;
        std::unique_ptr<XComponentSelectionPanel> panel;
    };
}

//==============================================================================
TEST_F (XComponentSelectionPanelTest, HostsThePaletteBelowItsTitle)
{
    auto* palette = panel->XgetPalette();
    ASSERT_NE (palette, nullptr);
    EXPECT_EQ (palette->getParentComponent(), panel.get());
    EXPECT_TRUE (palette->isVisible());
    EXPECT_EQ (palette->getBounds(), juce::Rectangle<int> (0, 20, 240, 580));

    // The title row keeps its 20 pixels at the new size, which leaves 400 - 20 = 380 for the
    // palette.
    panel->setBounds (0, 0, 120, 400);
    EXPECT_EQ (palette->getBounds(), juce::Rectangle<int> (0, 20, 120, 380));

    // The title row and the edge stay above the palette.
    EXPECT_LT (panel->getIndexOfChildComponent (palette), panel->getIndexOfChildComponent (&panel->XgetTitle()));
}

TEST_F (XComponentSelectionPanelTest, OnlineAndBackLeavesTheTreeShownAndNoCover)
{
    auto& tree = panel->XgetPalette()->XgetTreeView();
    panel->XsetOnlineState (true);
    EXPECT_FALSE (tree.isVisible());
    EXPECT_TRUE (panel->isParentOf (&panel->XgetOnlineCover()));
    EXPECT_TRUE (panel->XgetOnlineCover().isVisible());

    // Minimizing hides the cover but keeps the online state, so restoring shows it again without
    // another XsetOnlineState call.
    panel->xminimizePanel (true);
    EXPECT_FALSE (panel->XgetOnlineCover().isVisible());
    panel->xminimizePanel (false);
    EXPECT_TRUE (panel->XgetOnlineCover().isVisible());

    panel->XsetOnlineState (false);
    EXPECT_TRUE (tree.isVisible());
    EXPECT_FALSE (panel->isParentOf (&panel->XgetOnlineCover()));
}

TEST_F (XComponentSelectionPanelTest, ProjectPresetsReachThePaletteAndFollowTheContainer)
{
    auto* palette = panel->XgetPalette();
    // These are locals while the panel is a fixture member, so the reset at the end of the test
    // makes the panel go before them.
    XProjectPresetContainer first, second;
    ASSERT_TRUE (first.XaddProjectPresetData (2, "Morning", false));
    ASSERT_TRUE (second.XaddProjectPresetData (4, "Night", false));

    // Handed over: listed at once, and once in the listeners however often.
    panel->XsetProjectPreset (&first);
    panel->XsetProjectPreset (&first);
    EXPECT_EQ (palette->XgetPresetContainer(), &first);
    EXPECT_EQ (first.presetListeners.size(), 1);
    EXPECT_EQ (presetLeaves(), juce::StringArray ({ "Preset Button : Morning" }));

    // Later changes arrive through the listener.
    ASSERT_TRUE (first.XaddProjectPresetData (5, "Evening", false));
    EXPECT_EQ (presetLeaves(), juce::StringArray ({ "Preset Button : Morning", "Preset Button : Evening" }));

    // Another project: the first container no longer reaches the palette.
    panel->XsetProjectPreset (&second);
    EXPECT_TRUE (first.presetListeners.isEmpty());
    EXPECT_EQ (second.presetListeners.size(), 1);
    EXPECT_EQ (presetLeaves(), juce::StringArray ({ "Preset Button : Night" }));

    // Detached: no leaf keeps pointing into the closed project's presets.
    panel->XsetProjectPreset (nullptr);
    EXPECT_TRUE (second.presetListeners.isEmpty());
    EXPECT_EQ (palette->XgetPresetContainer(), nullptr);
    EXPECT_EQ (presetLeaves(), juce::StringArray ({ "No Preset Defined" }));

    // The panel leaves its container's listeners when it goes.
    panel->XsetProjectPreset (&first);
    panel.reset();
    EXPECT_TRUE (first.presetListeners.isEmpty());
}
