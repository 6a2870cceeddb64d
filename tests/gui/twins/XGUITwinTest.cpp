/*
 * Tests the base behaviour of the views on a canvas: how they call their listeners, turn thumb
 * drags into size changes, hold a minimum size, answer the rubber band and paint their border,
 * selection ring and thumbs. A recording listener stands in for the editor where a test wants to
 * see the requests a twin sends. Some twins have no model, others are created from a block's
 * guiObjectID or fetched from an editor. Painting is checked on single pixels of a snapshot, with
 * some tolerance where a line is anti-aliased.
 */
#include "XCanvasTestSupport.h"

#include <gui/twins/XGUIComponentListener.h>
#include <gui/twins/XGUIThumb.h>

namespace
{
    /** Records the requests a twin sends; optionally leaves the twin's list
        during its first select request. */
    struct XRecordingTwinListener : public XGUIComponentListener
    {
        // The log is shared: several listeners write their tags into one vector, so its order is
        // the order in which the twin called them. That vector must outlive the listeners.
        XRecordingTwinListener (std::vector<int>& calls, int tag) : log (calls), id (tag) {}

        void XguiComponentSingleSelectRequestHandler (XBaseObject*) override
        {
            log.push_back (id);

            // The tag is logged first, then the listener removes itself while the twin is still
            // walking its list, which is the case the test is after.
            if (leaveFrom != nullptr)
                leaveFrom->XremoveGUIComponentListener (this);
        }

        void XguiComponentDragRequestHandler (int dx, int dy, int dw, int dh) override { drags.push_back ({ dx, dy, dw, dh }); }

        // The requests below with an empty body are not recorded. A handler with a reference
        // parameter leaves the caller's value as it was.
        void XguiAutoSelectNewlyCreatedComponentRequestHandler (bool) override {}
        void XguiContainerMultiObjectUndo (bool) override {}
        void XguiStartSelectRequestHandler() override {}
        void XguiEndSelectRequestHandler() override {}
        void XguiComponentDeSelectRequestHandler (XBaseObject*) override {}
        void XguiComponentMultipleSelectRequestHandler (XBaseObject*) override {}
        void XguiComponentToggleSelectRequestHandler (XBaseObject*) override {}
        void XguiIODeSelectRequestHandler (XBaseObject*) override {}
        void XguiIOSingleSelectRequestHandler (XBaseObject*) override {}
        void XguiIOMultipleSelectRequestHandler (XBaseObject*) override {}
        void XguiIOToggleSelectRequestHandler (XBaseObject*) override {}
        void XguiLinkDeSelectRequestHandler (XBaseObject*) override {}
        void XguiLinkSingleSelectRequestHandler (XBaseObject*) override {}
        void XguiLinkMultipleSelectRequestHandler (XBaseObject*) override {}
        void XguiLinkToggleSelectRequestHandler (XBaseObject*) override {}
        void XguiLinkStartEndSelectRequestHandler (XBaseObject*) override {}
        void XguiLinkStartEndDeSelectRequestHandler (XBaseObject*) override {}
        void XguiComponentDoubleClickRequestHandler (XBaseObject* twin) override { doubleClicked.push_back (twin); }
        void XguiComponentSpecialActionRequestHandler (XBaseObject*, KavrelGUIAction) override {}
        void XguiComponentDestroyChildEditorRequestHandler (XBaseObject*) override {}
        void XguiComponentCheckChildEditorOpenedHandler (XBaseObject*, bool&) override {}
        void XguiComponentClearSelectionHandler (XBaseObject*) override {}
        void XguiComponentClearIOSelectionHandler (XBaseObject*) override {}
        void XguiComponentClearLinkSelectionHandler (XBaseObject*) override {}
        void XguiComponentDanteConnectionRequestHandler (XBaseObject*, int, int) override {}
        void XguiComponentDanteLocateIOObjectRequestHandler (XBaseObject*, int, int, XBaseObject*&) override {}
        void XguiComponentParentContainerRepaintRequestHandler() override {}
        void XguiComponentParentSelectedComponentRequestHandler (juce::Array<XBaseObject*, juce::DummyCriticalSection, 0>&) override {}
        void XguiComponentGainFocusRequestHandler() override {}
        void XguiComponentStartMoveResizeRequestHandler() override {}
        void XguiComponentEndMoveResizeRequestHandler() override {}
        void XguiComponentDeleteRequestHandler() override {}
        void XguiComponentCopyRequestHandler() override {}
        void XguiComponentPasteRequestHandler() override {}
        void XguiComponentMoveToTopRequestHandler() override {}
        void XguiComponentMoveToBackRequestHandler() override {}
        void XguiComponentCopyValueToPresetRequestHandler (unsigned short) override {}
        void XguiComponentRemovePresetRequestHandler (unsigned short) override {}

        std::vector<int>& log;
        int id;
        // Null for a listener that stays in the list.
        XGUIComponent* leaveFrom = nullptr;
        // One entry for each drag request, in the order dx, dy, dw, dh.
        std::vector<std::array<int, 4>> drags;
        std::vector<XBaseObject*> doubleClicked;
    };

    juce::Colour xpixel (const juce::Image& image, int x, int y)
    {
        return image.getPixelAt (x, y);
    }

    /** A pixel of an anti-aliased 1-pixel line: partly covered, in the line's colour. */
    bool xpartlyIn (juce::Colour pixel, juce::Colour line)
    {
        // A difference of 4 allows for rounding, since a partly covered pixel is stored multiplied
        // by its alpha and divided back when read. The alpha itself is only required to be above
        // 0, as it depends on the coverage.
        auto near = [] (juce::uint8 a, juce::uint8 b) { return std::abs ((int) a - (int) b) <= 4; };
        return pixel.getAlpha() > 0 && near (pixel.getRed(), line.getRed())
               && near (pixel.getGreen(), line.getGreen()) && near (pixel.getBlue(), line.getBlue());
    }
}

using XGUITwin = XCanvasFixture;

TEST_F (XGUITwin, AListenerLeavingMidWalkMakesNoOtherSkippedOrRepeated)
{
    XGUISizableComponent twin (nullptr);
    std::vector<int> calls;
    XRecordingTwinListener a (calls, 0), b (calls, 1), c (calls, 2), d (calls, 3);

    // b is added twice on purpose. The second adding must have no effect: tag 1 appears once in
    // each walk, and three listeners remain once c has left.
    for (auto* l : { &a, &b, &c, &d, &b })
        twin.XaddGUIComponentListener (l);

    c.leaveFrom = &twin;
    twin.XtriggerContainerSelect();
    // The walk goes from the newest listener to the oldest. c leaves at its own turn, and b and a
    // after it are still called exactly once.
    EXPECT_EQ (calls, (std::vector<int> { 3, 2, 1, 0 }));
    EXPECT_EQ (twin.listeners.size(), 3);

    calls.clear();
    twin.XtriggerContainerSelect();
    EXPECT_EQ (calls, (std::vector<int> { 3, 1, 0 }));
}

TEST_F (XGUITwin, PopupActionsAndClonesAreLoggedOrIgnored)
{
    XGUISizableComponent twin (nullptr);

    {
        XLogCapture log (XLOG_ERROR);
        // Action 0, which JUCE menus return when nothing was picked, must pass without an error; a
        // negative ID is logged.
        twin.XperformPopupAction (0);
        EXPECT_FALSE (log.contains ("XperformPopupAction"));
        twin.XperformPopupAction (-3);
        EXPECT_TRUE (log.contains ("XGUIComponent->XperformPopupAction : Invalid Popup menu action ID=-3"));
    }

    XGUISizableComponent other (nullptr);
    other.compX = 40;
    XLogCapture log (XLOG_ERROR);
    // Cloning a view is refused with an error in the log, and the other twin keeps its position.
    twin.XobjectClone (&other, true);
    EXPECT_TRUE (log.contains ("XGUIComponent::XobjectClone: Does NOT support object clone for GUI Component!"));
    EXPECT_EQ (other.compX, 40);
}

TEST_F (XGUITwin, SmallModelIsRaisedAndThumbDragsBecomeChanges)
{
    auto* block = addBlock (20, 30, 5, 5);
    // Creating the view is what raises the model from 5 by 5 to 10 by 10. made owns the view only;
    // the block is passed as its model.
    std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (block->guiObjectID, nullptr, block));
    auto* twin = dynamic_cast<XGUISizableComponent*> (made.get());
    ASSERT_NE (twin, nullptr);
    EXPECT_EQ (block->compWidth, 10);
    EXPECT_EQ (block->compHeight, 10);
    EXPECT_EQ (static_cast<XBaseObject*> (twin)->componentID, block->componentID);
    EXPECT_EQ (twin->displayOrder, -1);
    EXPECT_EQ (twin->guiObjectID, XOBJECT_ID_NONE);

    std::vector<int> calls;
    XRecordingTwinListener listener (calls, 0);
    twin->XaddGUIComponentListener (&listener);

    // Each corner gets the same drag of 30 right and 20 down, and the opposite corner must stay
    // put. For the top right the left edge is fixed, so dx is 0, the top moves down 20, the width
    // grows by 30 and the height shrinks by 20.
    const struct { KavrelThumbType kind; std::array<int, 4> sent; } rows[] =
    {
        { XTHUMB_TOP_LEFT,     { 30, 20, -30, -20 } },
        { XTHUMB_TOP_RIGHT,    { 0, 20, 30, -20 } },
        { XTHUMB_BOTTOM_LEFT,  { 30, 0, -30, 20 } },
        { XTHUMB_BOTTOM_RIGHT, { 0, 0, 30, 20 } },
    };

    for (const auto& row : rows)
    {
        listener.drags.clear();
        twin->XperformThumbAction (row.kind, XTHUMB_ACTION_DRAG, 30.0, 20.0, -1);
        ASSERT_EQ (listener.drags.size(), 1u);
        EXPECT_EQ (listener.drags[0], row.sent);
    }

    XLogCapture log (XLOG_ERROR);
    listener.drags.clear();
    // The move thumb is not a corner: it must send no drag request and leave an error with its
    // type number in the log.
    twin->XperformThumbAction (XTHUMB_MOVE, XTHUMB_ACTION_DRAG, 1.0, 1.0, -1);
    EXPECT_TRUE (listener.drags.empty());
    EXPECT_TRUE (log.contains ("XGUISizableComponent->XperformThumbAction : Invalid Thumb type:6"));
}

TEST_F (XGUITwin, MinimumSizeHoldsWhileAThumbDragMoves)
{
    auto* block = addBlock (100, 100, 100, 50);
    std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (block->guiObjectID, nullptr, block));
    auto* twin = dynamic_cast<XGUISizableComponent*> (made.get());
    // The minimum equals the block's present size, so any shrinking must be stopped.
    twin->minimumWidth = 100;
    twin->minimumHeight = 50;
    twin->XstartMoveResize();
    // Taken as it is, this drag would leave 70 by 30 at 130, 120. The size is held at 100 by 50
    // while the new position is accepted.
    twin->XdragMoveResize (30, 20, -30, -20, true);
    EXPECT_EQ (juce::Rectangle<int> (block->compX, block->compY, block->compWidth, block->compHeight),
               juce::Rectangle<int> (130, 120, 100, 50));
    // Cleared after the drag, so that only XendMoveResize() can have set it again.
    block->modified = false;
    twin->XendMoveResize();
    EXPECT_TRUE (block->modified);

    // A start and an end with no drag between them must not mark the block as changed.
    twin->XstartMoveResize();
    block->modified = false;
    twin->XendMoveResize();
    EXPECT_FALSE (block->modified);
}

TEST_F (XGUITwin, RubberBandTestTakesEnclosedOrTouchedTwins)
{
    XGUISizableComponent twin (nullptr);
    twin.XobjectInitialize();
    // The twin covers 100 to 150 both ways, which places the edge cases below at 150 and 151.
    twin.compX = 100; twin.compY = 100; twin.compWidth = 50; twin.compHeight = 50;

    EXPECT_TRUE (twin.XcheckMultipleSelect (90, 90, 160, 160, true));
    EXPECT_FALSE (twin.XcheckMultipleSelect (150, 90, 200, 160, true));     // touches the right edge only
    // With false as the last argument touching is enough, and the edge counts: a band starting at
    // x 150 takes the twin, one starting at 151 does not. With true the band has to enclose it.
    EXPECT_TRUE (twin.XcheckMultipleSelect (150, 90, 200, 160, false));
    EXPECT_FALSE (twin.XcheckMultipleSelect (151, 90, 200, 160, false));
}

TEST_F (XGUITwin, PaintShowsRingOrBorderAndThumbsOnlyOnAnEditor)
{
    auto* block = addBlock (100, 100, 120, 60);
    auto& e = makeEditor();
    auto* twin = twinOf (block);
    ASSERT_NE (twin, nullptr);

    // Unselected, the twin shows a thin border only: the pixels next to the left and top edges
    // carry its colour, while x 3 is already empty.
    auto plain = twin->createComponentSnapshot (twin->getLocalBounds(), false);
    EXPECT_TRUE (xpartlyIn (xpixel (plain, 1, 30), juce::Colour (0xFF2F4F4Fu)));
    EXPECT_TRUE (xpartlyIn (xpixel (plain, 60, 1), juce::Colour (0xFF2F4F4Fu)));
    EXPECT_EQ (xpixel (plain, 3, 30).getAlpha(), 0);
    EXPECT_EQ (xpixel (plain, 60, 30).getAlpha(), 0);                  // no fill: the base colour is transparent

    e.XguiComponentSingleSelectRequestHandler (twin);
    auto ring = twin->createComponentSnapshot (twin->getLocalBounds(), false);
    // 5 px centred on the outline: 2.5 px of it lie inside the twin.
    EXPECT_EQ (xpixel (ring, 0, 30), juce::Colour (0xFFFFA500u));
    EXPECT_EQ (xpixel (ring, 1, 30), juce::Colour (0xFFFFA500u));
    EXPECT_TRUE (xpartlyIn (xpixel (ring, 2, 30), juce::Colour (0xFFFFA500u)));
    EXPECT_EQ (xpixel (ring, 3, 30).getAlpha(), 0);

    for (int k = 0; k < 4; ++k)
    {
        auto* thumb = twin->xgetThumb (k);
        ASSERT_NE (thumb, nullptr);
        // The thumbs are children of the editor and not of the twin, so they can lie over it and
        // take presses at its corners.
        EXPECT_EQ (thumb->getParentComponent(), editor.get());
        EXPECT_EQ (thumb->colour, juce::Colour (0xFFFF0000u));
        const auto area = thumb->getDrawableBounds().toNearestInt();
        // k runs top left, top right, bottom left, bottom right. The thumbs are 8 px squares
        // inside the block's corners: the right ones start at 100 + 120 - 8 = 212, the lower ones
        // at 100 + 60 - 8 = 152.
        EXPECT_EQ (area, juce::Rectangle<int> (k % 2 == 0 ? 100 : 212, k < 2 ? 100 : 152, 8, 8));
        // A press there is the thumb's, not the twin's below it.
        e.setVisible (true);
        // getComponentAt finds visible components only, hence the setVisible call before it.
        EXPECT_EQ (e.getComponentAt (area.getCentre()), thumb) << k;
    }

    // The same twin on a plain display shows no thumbs.
    XSelectableDisplay display (&sheet);
    display.XinstantiateContainerGUIComponent();
    // A second twin of the same block, separate from the editor's. It can be selected like the
    // first, but must have no thumbs.
    auto* other = dynamic_cast<XGUISizableComponent*> (display.XgetTwinOf (block->componentID));
    display.XguiComponentSingleSelectRequestHandler (other);
    EXPECT_TRUE (other->selected);
    EXPECT_FALSE (other->xhasThumbs());
}

TEST_F (XGUITwin, ADoubleClickOnACornerOfAJustSelectedTwinIsTheTwins)
{
    // The first press of the double click selects the twin, and its thumbs
    // come over its corners: the second press and the framework's double
    // click land on whatever lies there then.
    auto* block = addBlock (100, 100, 120, 60);
    auto& e = makeEditor();
    auto* twin = twinOf (block);
    ASSERT_NE (twin, nullptr);
    std::vector<int> calls;
    XRecordingTwinListener listener (calls, 0);
    twin->XaddGUIComponentListener (&listener);
    e.setVisible (true);
    e.XguiComponentSingleSelectRequestHandler (twin);

    // Each point lies within one of the 8 px thumbs: 217 falls in 212 to 219, and 157 in 152 to
    // 159.
    const juce::Point<int> corners[] = { { 102, 102 }, { 217, 102 }, { 102, 157 }, { 217, 157 } };

    for (const auto& corner : corners)
    {
        listener.doubleClicked.clear();
        auto* under = e.getComponentAt (corner);
        ASSERT_NE (under, nullptr);
        auto source = juce::Desktop::getInstance().getMainMouseSource();
        const auto time = juce::Time::getCurrentTime();
        const auto at = under->getLocalPoint (&e, corner).toFloat();
        // The event is built by hand and given straight to whatever component lies at the corner,
        // so its position is converted to that component's own coordinates first.
        under->mouseDoubleClick (juce::MouseEvent (source, at, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), 0.0f, 0.0f, 0.0f,
                                                   0.0f, 0.0f, under, under, time, at, time, 2, false));
        ASSERT_EQ (listener.doubleClicked.size(), 1u) << corner.toString();
        // Whichever component took the click, the request must name the twin. The cast gives the
        // XBaseObject pointer that the listener stored.
        EXPECT_EQ (listener.doubleClicked[0], static_cast<XBaseObject*> (twin));
    }

    // The twin belongs to the editor and lives on after this test body, while the listener is a
    // local; left in the list, it would be a dangling pointer.
    twin->XremoveGUIComponentListener (&listener);
}

TEST_F (XGUITwin, NumericOutputShapeNarrowsToTheLeft)
{
    const auto& shape = *XGUIConstant::C_numericOutputPath;
    EXPECT_TRUE (shape.contains (14.9f, 0.2f));
    EXPECT_TRUE (shape.contains (14.9f, 8.8f));
    // At the right end the shape is open over nearly the full height of 9. At the left end 2.2 and
    // 6.8 are inside but 1.5 and 7.5 are not, so both slanted edges are pinned to within a pixel.
    EXPECT_TRUE (shape.contains (0.1f, 2.2f));
    EXPECT_TRUE (shape.contains (0.1f, 6.8f));
    EXPECT_FALSE (shape.contains (0.1f, 1.5f));
    EXPECT_FALSE (shape.contains (0.1f, 7.5f));
    EXPECT_EQ (shape.getBounds(), juce::Rectangle<float> (0.0f, 0.0f, 15.0f, 9.0f));
    EXPECT_EQ (XGUIConstant::C_componentDefaultBorderColour, juce::Colour (0xFF2F4F4Fu));
    // An alpha of 0 is what leaves the middle of an unselected block empty in the paint test.
    EXPECT_EQ (XGUIConstant::C_componentDefaultBaseColour.getAlpha(), 0);
}
