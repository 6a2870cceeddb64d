/*
 * Ties a twin to its model's lifetime and supplies the default behaviour that subclasses override.
 * Construction joins two lists of the model, and the pointer then ends in one of two ways: the
 * twin goes first and leaves both lists, or the model goes first and the twin just forgets it.
 * Methods that need the model test the pointer, since it can become null at any time between
 * calls.
 */
#include "XGUIComponent.h"

#include <base/core/XLogger.h>
#include <model/component/XComponent.h>

XGUIComponent::XGUIComponent (XComponent* m)
    : model (m)
{
    if (model != nullptr)
    {
        model->XaddDestroyedListener (this);
        model->addChangeListener (this);
    }
}

XGUIComponent::~XGUIComponent()
{
    // The model's lists hold plain pointers to this twin, so it must leave them before it is gone.
    xreleaseModel();
    listeners.clear();
    iconImage = {};
}

void XGUIComponent::xreleaseModel()
{
    if (model == nullptr)
        return;

    model->XremoveDestroyedListener (this);
    model->removeChangeListener (this);
    // Null marks the twin as unbound, so a second release returns early instead of leaving the
    // lists twice.
    model = nullptr;
}

//==============================================================================
void XGUIComponent::XobjectInitialize()
{
    // Only display state is reset. The model binding and the listener list made earlier are kept.
    operatingMode = XGUI_MODE_EDIT;
    container = nullptr;
    selected = false;
    presetHighlight = false;
    thirdPartyHighlight = false;
    editingEnabled = true;

    if (model != nullptr)
        componentID = model->componentID;

    displayOrder = -1;
    guiObjectID = XOBJECT_ID_NONE;
}

void XGUIComponent::XobjectClone (XBaseObject*, bool)
{
    XLogger::Xlog (XLOG_ERROR, "XGUIComponent::XobjectClone: Does NOT support object clone for GUI Component!");
}

bool XGUIComponent::XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool dragAndDrop)
{
    // No model counts as success here because there is nothing to list, whereas an edit without a
    // model fails.
    return model == nullptr || model->XloadPropertyAttributes (list, editing, dragAndDrop);
}

bool XGUIComponent::XupdatePropertyAttributes (KavrelPropertyID id, juce::var& value)
{
    return model != nullptr && model->XupdatePropertyAttributes (id, value);
}

//==============================================================================
void XGUIComponent::XsetGUIOperatingMode (KavrelGUIOperatingMode mode, bool editing)
{
    operatingMode = mode;
    editingEnabled = editing;
}

void XGUIComponent::XcalculateBoundingBox (int&, int&, int&, int&, int&, int&, int&, int&) {}

bool XGUIComponent::XcheckMultipleSelect (int, int, int, int, bool)
{
    return false;
}

void XGUIComponent::XdragMoveResize (int, int, int, int, bool) {}

void XGUIComponent::XperformThumbAction (KavrelThumbType, KavrelThumbAction, double, double, int) {}

bool XGUIComponent::XpreparePopup (juce::PopupMenu*)
{
    return false;
}

void XGUIComponent::XperformPopupAction (int id)
{
    // 0 is the menu dismissed without a choice.
    if (id == 0)
        return;

    XLogger::Xlog (XLOG_ERROR, "XGUIComponent->XperformPopupAction : Invalid Popup menu action ID=" + juce::String (id));
}

void XGUIComponent::XcomponentDestroyedHandler (XBaseObject* destroyed)
{
    // The model is being torn down: leaving its lists now would touch it.
    if (destroyed != nullptr && destroyed == model)
        model = nullptr;
}

void XGUIComponent::changeListenerCallback (juce::ChangeBroadcaster*)
{
    // Data is fetched before the redraw, otherwise the refresh would show the values from before
    // the change.
    XobtainDataFromModel();
    XrefreshGUIObject();
}

//==============================================================================
void XGUIComponent::XaddGUIComponentListener (XGUIComponentListener* listener)
{
    // The duplicate test means one removal always suffices and a listener is never called twice
    // for one request.
    if (listener != nullptr)
        listeners.addIfNotAlreadyThere (listener);
}

void XGUIComponent::XremoveGUIComponentListener (XGUIComponentListener* listener)
{
    listeners.removeAllInstancesOf (listener);
}
