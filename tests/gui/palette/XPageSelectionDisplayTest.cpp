/*
 * Drives an XPageSelectionDisplay directly, without a window, and compares what it reports with
 * what a recorder collected. The recorder is registered twice, as page listener and as panel
 * resize listener, so clicks, selections, drops and layouts end up in one object. Tests put pages
 * into a plain container and hand it to XreConstructPageItems, which builds the rows. The fixture
 * registers classes and sets up the GUI constants before it builds the strip, and tears down in
 * the opposite order.
 */
#include "XPaletteTestSupport.h"

#include <XScopedObjectFactory.h>
#include <gui/palette/XPageSelectionDisplay.h>
#include <gui/twins/XGUIConstant.h>
#include <model/container/XModelRegistration.h>
#include <model/panel/XControlPanelContainer.h>

namespace
{
    // Callbacks that carry a number are appended and the others are counted, so a test can check
    // both the order and the absence of repeats.
    struct XPageRecorder : public XPageSelectionDisplayListener, public XTopLevelPanelResizeListener
    {
        void XpageSelected (int row, XBaseObject*) override { selected.add (row); }
        void XpageAddRequest() override                     { ++adds; }
        void XpageRenameRequest() override                  { ++renames; }
        void XpageDeleteRequest() override                  { ++deletes; }
        void XpageResizeRequest() override                  { ++resizes; }
        void XpageReorder (int index, XBaseObject*) override { reorders.add (index); }
        // Kept as int so that the list compares directly with a juce::Array<int>.
        void XtopLevelPanelResizedHandler (KavrelTopLevelPanelType type) override { panelTypes.add ((int) type); }

        juce::Array<int> selected, reorders, panelTypes;
        int adds = 0, renames = 0, deletes = 0, resizes = 0;
    };

    struct XPageStripTest : public ::testing::Test
    {
        XPageStripTest()
        {
            XModelRegistration::XregisterClasses();
            XGUIConstant::XinitializeConstant();
            strip = std::make_unique<XPageSelectionDisplay>();
            strip->pageListeners.add (&recorder);
            strip->panelResizeListeners.add (&recorder);
        }

        ~XPageStripTest() override
        {
            // Members are destroyed after this body has run, so without the explicit reset the
            // strip would outlive the constants released below.
            strip.reset();
            XGUIConstant::XreleaseConstant();
        }

        /** A page called name at display order k. */
        void page (const juce::String& name, int k)
        {
            auto* p = dynamic_cast<XControlPanelContainer*> (XBaseObject::XcreateObject (130003, nullptr, nullptr));
            // A failed ASSERT leaves this helper but not the calling test, which goes on with one
            // page fewer.
            ASSERT_NE (p, nullptr);
            p->XsetName (name);
            pages.XaddChild (p);
            // Written after XaddChild, so k is the value in place when the strip is built.
            p->displayOrder = k;
        }

        // Destruction runs from the bottom up: the recorder and the pages outlive the strip that
        // refers to them, and JUCE shuts down last.
        juce::ScopedJuceInitialiser_GUI gui;
        XScopedObjectFactory factory;
        XLogCapture log { XLOG_ERROR };
        XBaseContainer pages;
        XPageRecorder recorder;
        std::unique_ptr<XPageSelectionDisplay> strip;
    };
}

TEST_F (XPageStripTest, TheWalkStopsAtTheFirstGapInTheDisplayOrder)
{
    page ("Main", 0);
    page ("Lights", 1);
    page ("Spare", 3);
    // The orders are 0, 1 and 3. No page has order 2, so the walk ends after "Lights" and "Spare"
    // gets no row, although it is in the container.
    strip->XreConstructPageItems (&pages);
    EXPECT_EQ (XpaletteChildren (&strip->XgetPageRoot()), juce::StringArray ({ "Main", "Lights" }));
    EXPECT_TRUE (strip->renameButton.isEnabled());

    auto* item = dynamic_cast<XTreeLeafItem*> (strip->XgetPageRoot().getSubItem (1));
    EXPECT_EQ (item->dragKind, DRAG_TYPE_PAGE);
    EXPECT_EQ (item->tooltipId, 10);

    // Row 1 is reported once. Selecting it again changes nothing, and row 7 does not exist with
    // two rows, so the list stays at { 1 }.
    strip->XselectPageItem (1);
    strip->XselectPageItem (1);
    strip->XselectPageItem (7);
    EXPECT_EQ (recorder.selected, juce::Array<int> ({ 1 }));

    // Drops the "Lights" payload at position 0; the listener is given that target position.
    strip->XtreeDropped (0, item->payload);
    EXPECT_EQ (recorder.reorders, juce::Array<int> ({ 0 }));
}

TEST_F (XPageStripTest, ButtonsFollowTheModeAndThePages)
{
    // The container is empty here, so rename and delete have no page to act on even in edit mode,
    // while add needs none.
    strip->XreConstructPageItems (&pages);
    strip->XsetGUIContainerMode (XGUI_MODE_EDIT);
    EXPECT_FALSE (strip->renameButton.isEnabled());
    EXPECT_FALSE (strip->deleteButton.isEnabled());
    EXPECT_TRUE (strip->addButton.isEnabled());

    strip->XsetGUIContainerMode (XGUI_MODE_OPERATE);
    EXPECT_FALSE (strip->addButton.isEnabled());

    // In operate mode the page buttons do nothing; the arrows still work.
    for (auto* b : { &strip->addButton, &strip->renameButton, &strip->deleteButton, &strip->resizeButton })
        strip->buttonClicked (b);

    // Calling buttonClicked directly goes past the disabled state of the buttons, so the zero
    // shows that the handler checks the mode itself.
    EXPECT_EQ (recorder.adds + recorder.renames + recorder.deletes + recorder.resizes, 0);

    strip->XsetGUIContainerMode (XGUI_MODE_EDIT);
    strip->buttonClicked (&strip->addButton);
    strip->buttonClicked (&strip->resizeButton);
    EXPECT_EQ (recorder.adds, 1);
    EXPECT_EQ (recorder.resizes, 1);
}

TEST_F (XPageStripTest, MinimisingTurnsTheTitleAndReportsOnce)
{
    // Sizing lays the strip out and so reports too; the list is cleared to leave just the reports
    // caused by the clicks.
    strip->setSize (180, 400);
    recorder.panelTypes.clear();

    strip->buttonClicked (&strip->minimiseButton);
    // The panel is minimised already, so this second request adds no report.
    strip->xminimizePanel (true);
    EXPECT_EQ (recorder.panelTypes, juce::Array<int> ({ 2 }));
    EXPECT_TRUE (strip->XisMinimised());
    EXPECT_TRUE (strip->titleLabel.isVisible());
    EXPECT_EQ (strip->titleLabel.rotation, 1);
    EXPECT_EQ (strip->titleLabel.text, "Page Selection");
    EXPECT_TRUE (strip->restoreButton.isVisible());
    EXPECT_FALSE (strip->addButton.isVisible());

    strip->buttonClicked (&strip->restoreButton);
    EXPECT_FALSE (strip->titleLabel.isVisible());

    // Every layout reports, moved or not.
    recorder.panelTypes.clear();
    strip->resized();
    strip->resized();
    EXPECT_EQ (recorder.panelTypes.size(), 2);
}

TEST_F (XPageStripTest, TheEdgeKeepsTheWidthBetween100And250)
{
    auto& limits = strip->XgetSizeLimits();
    EXPECT_EQ (limits.getMinimumWidth(), 100);
    EXPECT_EQ (limits.getMaximumWidth(), 250);

    struct Case { int asked, got; };
    for (auto c : { Case { 40, 100 }, Case { 180, 180 }, Case { 900, 250 } })
    {
        juce::Rectangle<int> bounds (0, 0, c.asked, 300);
        // Changes bounds in place. The last flag says that the right edge is being dragged, and
        // the 4000 square is roomy enough for the width limits alone to decide: 40 becomes 100,
        // 180 stays, 900 becomes 250.
        limits.checkBounds (bounds, strip->getBounds(), { 0, 0, 4000, 4000 }, false, false, false, true);
        EXPECT_EQ (bounds.getWidth(), c.got);
    }
}
