/*
 * Tests how a draggable widget view shares mouse input between the widget's own hooks and the
 * editor, depending on mode, modifier keys and selection. A recording subclass is registered with
 * the object factory, so the editor's twins count the hook calls they receive. Events are built by
 * hand and passed straight to the handlers, without a real mouse. Dragging uses static state
 * shared by all views, which the fixture clears after each test.
 */
#include "../editor/XCanvasTestSupport.h"

#include <gui/twins/XGUIDragableComponent.h>
#include <gui/widgets/XDragAndDropData.h>

namespace
{
    /** A widget view that counts what reaches its hooks. */
    struct XRecordingDragable : public XGUIDragableComponent
    {
        using XGUIDragableComponent::XGUIDragableComponent;

        void xcontrolMouseDown (const juce::MouseEvent&) override          { ++controlDowns; }
        void xcontrolMouseUp (const juce::MouseEvent&) override            { ++controlUps; }
        void xcontrolMouseDoubleClick (const juce::MouseEvent&) override   { ++controlDoubles; }
        void xcontrolMosueDrag (const juce::MouseEvent&) override          { ++controlDrags; }
        void xeditMouseDoubleClick (const juce::MouseEvent&) override      { ++editDoubles; }

        int controlDowns = 0, controlUps = 0, controlDoubles = 0, controlDrags = 0, editDoubles = 0;
    };

    // Factory callback: the object carried in extra is the model for which a view is wanted. The
    // result is null-safe neither by check nor by cast, so the registered class has to be given
    // component models.
    XBaseObject* xmakeRecordingDragable (const XObjectExtra& extra)
    {
        auto* child = extra.XgetObject();
        return new XRecordingDragable (dynamic_cast<XComponent*> (child));
    }

    struct XDragableTest : public XCanvasFixture
    {
        XDragableTest()
        {
            // Must come before makeEditor(), so that the twins are created as XRecordingDragable
            // and the cast in twin() succeeds.
            XObjectFactory::XgetInstance().XregisterClass ("XGUIDrawingRectangleComponent", &xmakeRecordingDragable);
            a = addBlock (10, 10);
            b = addBlock (200, 10);
            c = addBlock (400, 10);
            makeEditor();
        }

        ~XDragableTest() override
        {
            // The flag and the list are static and outlast the fixture. The Ctrl-drag test ends in
            // the middle of a drag, and a flag left set would keep the next test's drag from
            // starting.
            XGUIDragableComponent::C_draggingComponent = false;
            XGUIDragableComponent::C_draggingComponents.clear();
        }

        XRecordingDragable& twin (XBaseObject* model) const
        {
            return *dynamic_cast<XRecordingDragable*> (twinOf (model));
        }

        // Builds an event whose press point is always (5, 5), while at is the current position. A
        // drag to (40, 5) has thus moved 35 pixels. The same component serves as target and
        // originator.
        static juce::MouseEvent event (juce::Component& on, int modifiers, juce::Point<float> at = { 5.0f, 5.0f },
                                       bool dragged = false, int clicks = 1)
        {
            auto source = juce::Desktop::getInstance().getMainMouseSource();
            const auto time = juce::Time::getCurrentTime();
            return juce::MouseEvent (source, at, juce::ModifierKeys (modifiers), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                     &on, &on, time, { 5.0f, 5.0f }, time, clicks, dragged);
        }

        XSizableComponent* a = nullptr;
        XSizableComponent* b = nullptr;
        XSizableComponent* c = nullptr;
    };

    constexpr int xLeft = juce::ModifierKeys::leftButtonModifier;
    constexpr int xRight = juce::ModifierKeys::rightButtonModifier;
    constexpr int xCtrl = juce::ModifierKeys::ctrlModifier;
}

TEST_F (XDragableTest, OperateModeRoutesTheMouseToTheWidget)
{
    editor->XsetGUIContainerMode (XGUI_MODE_OPERATE);
    auto& t = twin (a);
    ASSERT_EQ (t.operatingMode, XGUI_MODE_OPERATE);

    // Four gestures, one hook call each, and the editor's selection stays empty: in operate mode a
    // plain left click belongs to the widget.
    t.mouseDown (event (t, xLeft));
    t.mouseUp (event (t, xLeft));
    t.mouseDoubleClick (event (t, xLeft));
    t.mouseDrag (event (t, xLeft, { 30.0f, 5.0f }, true));
    EXPECT_EQ (t.controlDowns, 1);
    EXPECT_EQ (t.controlUps, 1);
    EXPECT_EQ (t.controlDoubles, 1);
    EXPECT_EQ (t.controlDrags, 1);
    EXPECT_TRUE (editor->selectedComponents.isEmpty());

    // A control-click selects (toggles) instead.
    t.mouseDown (event (t, xLeft | xCtrl));
    EXPECT_EQ (t.controlDowns, 1);
    EXPECT_TRUE (t.selected);

    // A right click on an unselected widget goes to the widget; on a selected
    // one it selects it alone (and opens the menu) on the press only.
    auto& other = twin (b);
    // Here b is not selected, so its hook runs, whereas the right press and release on the
    // selected a leave both of its counters unchanged.
    other.mouseDown (event (other, xRight));
    EXPECT_EQ (other.controlDowns, 1);
    t.mouseDown (event (t, xRight));
    t.mouseUp (event (t, xRight));
    EXPECT_EQ (t.controlDowns, 1);
    EXPECT_EQ (t.controlUps, 1);
    EXPECT_EQ (editor->selectedComponents.size(), 1);
    // The right press opened a menu, which is closed here so that it does not stay up after the
    // test.
    juce::PopupMenu::dismissAllActiveMenus();
}

TEST_F (XDragableTest, EditModeDoubleClicksDifferByWay)
{
    // No mode is set here, so the test relies on the editor starting in edit mode.
    auto& t = twin (a);
    // Through the thumb (action 2) the edit hook runs, not the request.
    t.XperformControlThumbAction (XCONTROL_THUMB_DOUBLE_CLICK, event (t, xLeft));
    EXPECT_EQ (t.editDoubles, 1);
    EXPECT_EQ (t.controlDoubles, 0);

    // A plain double click in edit mode is the editor's, not the widget's.
    t.mouseDoubleClick (event (t, xLeft));
    EXPECT_EQ (t.editDoubles, 1);
    EXPECT_EQ (t.controlDoubles, 0);
}

TEST_F (XDragableTest, ACtrlDragStartsOneComponentDragListingTheStarterFirst)
{
    editor->XsetGUIContainerMode (XGUI_MODE_OPERATE);
    auto& ta = twin (a);
    auto& tb = twin (b);
    auto& tc = twin (c);
    // Selects c before a and leaves b out, so the lists below can show both the order and how an
    // unselected starter is handled.
    editor->XguiComponentMultipleSelectRequestHandler (&tc);
    editor->XguiComponentMultipleSelectRequestHandler (&ta);

    tb.mouseDrag (event (tb, xLeft | xCtrl, { 40.0f, 5.0f }, true));
    ASSERT_TRUE (XGUIDragableComponent::C_draggingComponent);
    // Takes a copy of the static list as the first drag left it. Its three entries are the starter
    // b, which is not selected, and the two selected twins.
    auto list = XGUIDragableComponent::C_draggingComponents;
    ASSERT_EQ (list.size(), 3);
    EXPECT_EQ (list[0], static_cast<XBaseObject*> (&tb));
    EXPECT_TRUE (list.contains (&ta) && list.contains (&tc));

    // Further drag events start nothing while the flag is set.
    ta.mouseDrag (event (ta, xLeft | xCtrl, { 50.0f, 5.0f }, true));
    EXPECT_EQ (XGUIDragableComponent::C_draggingComponents[0], static_cast<XBaseObject*> (&tb));

    // The release ends it; a selected starter is listed once.
    ta.mouseUp (event (ta, xLeft | xCtrl));
    EXPECT_FALSE (XGUIDragableComponent::C_draggingComponent);
    // This time the starter is itself selected. The selection was made in the order c, a, but the
    // list reads a, c: the starter moves to the front and is not repeated, which gives 2 entries
    // and not 3.
    ta.mouseDrag (event (ta, xLeft | xCtrl, { 50.0f, 5.0f }, true));
    ASSERT_EQ (XGUIDragableComponent::C_draggingComponents.size(), 2);
    EXPECT_EQ (XGUIDragableComponent::C_draggingComponents[0], static_cast<XBaseObject*> (&ta));
    EXPECT_EQ (XGUIDragableComponent::C_draggingComponents[1], static_cast<XBaseObject*> (&tc));
}
