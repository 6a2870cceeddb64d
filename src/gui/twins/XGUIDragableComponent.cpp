/*
 * Routes the mouse work of a placed twin between three receivers: the widget's own xcontrol hooks,
 * the sizable base class and the process-wide component drag. The choice rests on operatingMode
 * and on whether control or command is held. A drag that is neither an edit nor the widget's own
 * calls xstartDraggingComponent, which raises C_draggingComponent and fills C_draggingComponents;
 * a release clears the flag but leaves the list. The arranging menu entries become listener
 * requests, so the twin itself deletes, copies or moves nothing.
 */
#include "XGUIDragableComponent.h"

#include <base/core/XListenerList.h>
#include <gui/text/XLabelText.h>
#include <gui/widgets/XDragAndDropData.h>

bool XGUIDragableComponent::C_draggingComponent = false;
juce::Array<XBaseObject*, juce::DummyCriticalSection, 0> XGUIDragableComponent::C_draggingComponents;

void XGUIDragableComponent::mouseDown (const juce::MouseEvent& e)
{
    // A right press on an already selected widget is kept from the hook and falls through to the
    // base class, as do presses with a modifier and presses outside operate mode.
    if (operatingMode == XGUI_MODE_OPERATE && ! xhasModifier (e) && ! (selected && e.mods.isRightButtonDown()))
    {
        xcontrolMouseDown (e);
        XcallListenersLastFirst (listeners, [] (XGUIComponentListener& l) { l.XguiComponentGainFocusRequestHandler(); });
        return;
    }

    XGUIExpandableComponent::mouseDown (e);
}

void XGUIDragableComponent::mouseUp (const juce::MouseEvent& e)
{
    // Cleared ahead of the branches below, as two of them return early; a flag left up would make
    // xstartDraggingComponent refuse the next drag.
    C_draggingComponent = false;

    if (operatingMode == XGUI_MODE_OPERATE)
    {
        // The press already selected the widget alone and opened its menu; a
        // second menu on release would stack on the first.
        if (selected && e.mods.isRightButtonDown())
            return;

        if (! xhasModifier (e))
        {
            xcontrolMouseUp (e);
            return;
        }
    }

    XGUIExpandableComponent::mouseUp (e);
}

void XGUIDragableComponent::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (operatingMode == XGUI_MODE_OPERATE && ! xhasModifier (e))
    {
        xcontrolMouseDoubleClick (e);
        return;
    }

    XcallListenersLastFirst (listeners, [this] (XGUIComponentListener& l) { l.XguiComponentDoubleClickRequestHandler (this); });
}

void XGUIDragableComponent::mouseDrag (const juce::MouseEvent& e)
{
    if (operatingMode == XGUI_MODE_EDIT)
        XGUIExpandableComponent::mouseDrag (e);
    else if (operatingMode == XGUI_MODE_OPERATE && ! xhasModifier (e))
        xcontrolMosueDrag (e);
    else
        xstartDraggingComponent();
}

void XGUIDragableComponent::XperformControlThumbAction (KavrelControlSelectThumbAction action, const juce::MouseEvent& e)
{
    switch (action)
    {
        case XCONTROL_THUMB_MOUSE_UP:
            C_draggingComponent = false;
            XGUIExpandableComponent::mouseUp (e);
            break;

        case XCONTROL_THUMB_MOUSE_DOWN:
            XGUIExpandableComponent::mouseDown (e);
            break;

        case XCONTROL_THUMB_DOUBLE_CLICK:
            // In edit mode the thumb's double click goes to the widget's hook, whereas
            // mouseDoubleClick asks the listeners there.
            if (operatingMode == XGUI_MODE_EDIT)
                xeditMouseDoubleClick (e);
            else
                XcallListenersLastFirst (listeners, [this] (XGUIComponentListener& l) { l.XguiComponentDoubleClickRequestHandler (this); });
            break;

        case XCONTROL_THUMB_DRAG:
            if (operatingMode == XGUI_MODE_EDIT)
                XGUIExpandableComponent::mouseDrag (e);
            else
                xstartDraggingComponent();
            break;

        default:
            break;
    }
}

void XGUIDragableComponent::xstartDraggingComponent()
{
    // Drag events keep coming while the button is held; after the first one they end here.
    if (C_draggingComponent)
        return;

    C_draggingComponent = true;
    C_draggingComponents.clearQuick();
    C_draggingComponents.minimiseStorageOverheads();
    // The starting twin goes in before the listeners run, since they are handed this same array
    // and the starting twin has to come first in it.
    C_draggingComponents.add (this);

    XcallListenersLastFirst (listeners, [] (XGUIComponentListener& l)
    {
        l.XguiComponentParentSelectedComponentRequestHandler (C_draggingComponents);
    });

    juce::Component::beginDragAutoRepeat (50);

    auto* data = new XDragAndDropData (DRAG_TYPE_COMPONENTS);
    // The payload holds the address of the static array, not a copy, so a target reads the list as
    // it stands at the drop.
    data->payload = &C_draggingComponents;
    // The drag starts from this view, so a drag kept inside it would find no
    // target but the view itself: the image goes on the desktop, where the
    // drop targets of every window of the application (an edit page in
    // another child window) are found.
    startDragging (juce::var (data), this, juce::ScaledImage(), true, nullptr, nullptr);
}

//==============================================================================
void XGUIDragableComponent::xaddArrangeEntries (juce::PopupMenu& menu)
{
    menu.addSeparator();
    menu.addItem (C_menuCopy, XLabelText::XgetText (XLABEL_COPY));
    menu.addItem (C_menuDelete, XLabelText::XgetText (XLABEL_DELETE));
    menu.addSeparator();
    menu.addItem (C_menuMoveToTop, XLabelText::XgetText (XLABEL_MOVE_TO_TOP));
    menu.addItem (C_menuMoveToBack, XLabelText::XgetText (XLABEL_MOVE_TO_BACK));
}

bool XGUIDragableComponent::xperformArrangeAction (int id)
{
    // True means the id was one of the four, 40 to 43, not that a listener acted on it.
    switch (id)
    {
        case C_menuDelete:      XcallListenersLastFirst (listeners, [] (XGUIComponentListener& l) { l.XguiComponentDeleteRequestHandler(); }); return true;
        case C_menuCopy:        XcallListenersLastFirst (listeners, [] (XGUIComponentListener& l) { l.XguiComponentCopyRequestHandler(); }); return true;
        case C_menuMoveToTop:   XcallListenersLastFirst (listeners, [] (XGUIComponentListener& l) { l.XguiComponentMoveToTopRequestHandler(); }); return true;
        case C_menuMoveToBack:  XcallListenersLastFirst (listeners, [] (XGUIComponentListener& l) { l.XguiComponentMoveToBackRequestHandler(); }); return true;
        default:                return false;
    }
}
