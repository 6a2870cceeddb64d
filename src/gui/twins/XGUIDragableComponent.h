#pragma once

#include "XGUISizableComponent.h"

//==============================================================================
/**
    The twin of what is placed on control panels (widgets and drawing items).

    In edit mode it behaves like any sizable twin. In operate mode the mouse
    goes to the widget itself through the xcontrol... hooks, which the widget
    views fill in; a drag with control (command) held carries the display's
    selected widgets away as one drag of kind DRAG_TYPE_COMPONENTS, whose
    payload lists the starting twin first and then the rest of the selection.
    A widget's selection thumb passes its mouse work on through
    XperformControlThumbAction.

    Only one component drag runs at a time in the process; the next mouse
    release on a dragable twin (or thumb action 0) ends it.

    Message thread only.
*/
class XGUIDragableComponent : public XGUIExpandableComponent,
                              public juce::DragAndDropContainer
{
public:
    using XGUIExpandableComponent::XGUIExpandableComponent;
    ~XGUIDragableComponent() override = default;

    void XperformControlThumbAction (KavrelControlSelectThumbAction action, const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;

    //==============================================================================
    /** @name Operate-mode and edit-mode hooks of the widget views; empty here. */
    virtual void xcontrolMouseDown (const juce::MouseEvent&) {}
    virtual void xcontrolMouseUp (const juce::MouseEvent&) {}
    virtual void xcontrolMouseDoubleClick (const juce::MouseEvent&) {}
    virtual void xcontrolMosueDrag (const juce::MouseEvent&) {}
    virtual void xeditMouseDown (const juce::MouseEvent&) {}
    virtual void xeditMouseUp (const juce::MouseEvent&) {}
    virtual void xeditMouseDoubleClick (const juce::MouseEvent&) {}
    virtual void xeditMosueDrag (const juce::MouseEvent&) {}

    /** Starts the one component drag of the process, unless one runs. */
    void xstartDraggingComponent();

    //==============================================================================
    /** The menu ids of the arranging entries of a placed view's edit menu. */
    enum ArrangeMenuID : int
    {
        C_menuDelete = 40, C_menuCopy = 41, C_menuMoveToTop = 42, C_menuMoveToBack = 43
    };

    /** Adds copy and delete, then move to top and move to back, each pair
        after a separator. */
    static void xaddArrangeEntries (juce::PopupMenu& menu);

    /** Hands an arranging entry's request to the display; false for any
        other id. */
    bool xperformArrangeAction (int id);

    //==============================================================================
    /** True while a component drag runs. */
    static bool C_draggingComponent;

    /** The twins of the current (or last) component drag, the starting one first. */
    static juce::Array<XBaseObject*, juce::DummyCriticalSection, 0> C_draggingComponents;

private:
    static bool xhasModifier (const juce::MouseEvent& e) noexcept
    {
        return e.mods.isCtrlDown() || e.mods.isCommandDown();
    }

    JUCE_DECLARE_NON_COPYABLE (XGUIDragableComponent)
};
