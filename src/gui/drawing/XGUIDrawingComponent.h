#pragma once

#include <gui/controls/XControlSelectThumb.h>
#include <gui/twins/XGUIDragableComponent.h>

#include <memory>

class XDrawingComponent;

//==============================================================================
/**
    The base of the views of a page's drawing elements (shapes, pictures,
    labels, page and logout buttons, the web area).

    It owns two covers, each made when first needed and then only added to and
    taken off the view's children: the editing cover lies over the view in
    edit mode and turns every mouse event into a thumb action (press selects
    or opens the menu, drag moves, double-click calls xeditMouseDoubleClick);
    the selection cover lies over it while it is selected. In operate mode no
    cover is present and a press or release reaches xcontrolMouseDown and
    xcontrolMouseUp.

    The right-click menu offers Copy, Delete, Move to Top and Move to Back
    only in edit mode, on a display that supports drag and drop, for an
    editable drawing model.

    Views are made only by the object factory, from their model. Message
    thread only.
*/
class XGUIDrawingComponent : public XGUIDragableComponent
{
public:
    explicit XGUIDrawingComponent (XComponent* model);

    /** Deletes both covers. */
    ~XGUIDrawingComponent() override;

    //==============================================================================
    /** Nothing without a drawing model; else the editing cover in edit mode,
        the model's data, and the bounds. */
    void XinstantiateGUIChildObject() override;

    /** Nothing when mode is the current one (editing is then not stored either). */
    void XsetGUIOperatingMode (KavrelGUIOperatingMode mode, bool editing) override;

    void XsetSelectState (bool state) override;
    bool XpreparePopup (juce::PopupMenu* menu) override;
    void XperformPopupAction (int id) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    //==============================================================================
    /** The model as a drawing element, or null. */
    XDrawingComponent* xgetDrawingModel() const;

    /** The selected view in operate mode gets this over its whole area. */
    static juce::Colour XoperateSelectionColour() noexcept   { return juce::Colours::orange.withAlpha ((juce::uint8) 0x80); }

    std::unique_ptr<XControlSelectThumb> editingCover, selectionCover;

protected:
    /** The sizable base's paint, then the operate-mode selection fill. */
    void xpaintFrame (juce::Graphics& g);

    /** The operate-mode selection fill over the whole view, when selected. */
    void xpaintOperateSelection (juce::Graphics& g);

private:
    JUCE_DECLARE_NON_COPYABLE (XGUIDrawingComponent)
};

//==============================================================================
/** The base of the views that take no operator input: ellipse, image,
    label, line and rectangle. */
class XGUIDrawingInactiveComponent : public XGUIDrawingComponent
{
public:
    using XGUIDrawingComponent::XGUIDrawingComponent;
};
