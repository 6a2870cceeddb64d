#include "XGUIDrawingComponent.h"

#include <base/core/XListenerList.h>
#include <model/component/XDrawingComponent.h>

XGUIDrawingComponent::XGUIDrawingComponent (XComponent* drawingModel)
    : XGUIDragableComponent (drawingModel)
{
    positionFollowsModel = true;
    sizeFollowsModel = true;
}

XGUIDrawingComponent::~XGUIDrawingComponent()
{
    selectionCover.reset();
    editingCover.reset();
}

XDrawingComponent* XGUIDrawingComponent::xgetDrawingModel() const
{
    return dynamic_cast<XDrawingComponent*> (model);
}

//==============================================================================
void XGUIDrawingComponent::XinstantiateGUIChildObject()
{
    if (xgetDrawingModel() == nullptr)
        return;

    if (operatingMode == XGUI_MODE_EDIT)
        XControlSelectThumb::XmakeCover (editingCover, XCONTROL_COVER_EDITING, this).XshowOverOwner();

    XobtainDataFromModel();
    setBounds (compX, compY, compWidth, compHeight);
}

void XGUIDrawingComponent::XsetGUIOperatingMode (KavrelGUIOperatingMode mode, bool editing)
{
    if (mode == operatingMode)
        return;

    XGUIDragableComponent::XsetGUIOperatingMode (mode, editing);

    XControlSelectThumb::XsetCoverShown (editingCover, XCONTROL_COVER_EDITING, this, mode == XGUI_MODE_EDIT);
}

void XGUIDrawingComponent::XsetSelectState (bool state)
{
    const bool changed = state != selected;
    XGUIDragableComponent::XsetSelectState (state);

    if (changed)
        XControlSelectThumb::XsetCoverShown (selectionCover, XCONTROL_COVER_SELECTION, this, state);
}

void XGUIDrawingComponent::resized()
{
    for (auto* cover : { editingCover.get(), selectionCover.get() })
        if (cover != nullptr)
            cover->XsetSize (getWidth(), getHeight());
}

//==============================================================================
bool XGUIDrawingComponent::XpreparePopup (juce::PopupMenu* menu)
{
    auto* drawing = xgetDrawingModel();

    if (menu == nullptr || drawing == nullptr || operatingMode == XGUI_MODE_OPERATE || ! editingEnabled
         || drawing->nonEditable)
        return true;

    xaddArrangeEntries (*menu);
    return true;
}

void XGUIDrawingComponent::XperformPopupAction (int id)
{
    if (! xperformArrangeAction (id))
        XGUIComponent::XperformPopupAction (id);
}

//==============================================================================
void XGUIDrawingComponent::xpaintOperateSelection (juce::Graphics& g)
{
    if (operatingMode == XGUI_MODE_OPERATE && selected)
    {
        g.setColour (XoperateSelectionColour());
        g.fillRect (getLocalBounds());
    }
}

void XGUIDrawingComponent::xpaintFrame (juce::Graphics& g)
{
    XGUIDragableComponent::paint (g);
    xpaintOperateSelection (g);
}

void XGUIDrawingComponent::paint (juce::Graphics& g)
{
    xpaintFrame (g);
}
