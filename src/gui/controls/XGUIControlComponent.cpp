/*
 * Ties the on-screen view of a control to its model: it copies range, value and font size from the
 * model, and lays a cover over itself while it is being edited, is selected or has no usable
 * device value. The model's valuePathMode selects the data path, 1 for a connected device and 0
 * for the offline module; the two connect methods switch it and report the new status to the
 * model's listeners. The popup works in two halves: XpreparePopup adds entries by id, and
 * XperformPopupAction acts on the chosen id, either directly, through the listeners or by opening
 * a dialog. Dialogs opened with listening on answer later in XmodalDialogResultCallback. A drop is
 * first tested by xcheckDropOkay and then carried out by xperformDrop, which copies the dropped
 * controls' parameter bindings into this control's model.
 */
#include "XGUIControlComponent.h"

#include <gui/text/XTooltips.h>
#include <gui/text/XTooltipsID.h>

#include <base/core/XLogger.h>
#include <base/core/KavrelPropertyID.h>
#include <base/core/XListenerList.h>
#include <base/parameters/XPropertyDataList.h>
#include <base/settings/XSystemSetting.h>
#include <base/parameters/XDSP3rdPartyParameterID.h>
#include <base/parameters/XDSPGenericParameterID.h>
#include <base/parameters/XDSPHalvercottParameterID.h>
#include <base/parameters/XDSPKavrelParameterID.h>
#include <definitions/modules/XParameterDefinition.h>
#include <gui/dialogs/thirdparty/XConsoleControlDialogs.h>
#include <gui/dialogs/presets/XConsoleNewPresetDialog.h>
#include <gui/modal/XMessageBox.h>
#include <gui/text/XLabelText.h>
#include <gui/text/XLiteral.h>
#include <gui/twins/XGUIConstant.h>
#include <gui/widgets/XDragAndDropData.h>
#include <model/container/XProjectContainer.h>
#include <model/container/XProjectPresetContainer.h>
#include <model/controls/XControlBaseComponent.h>
#include <model/dsp/XCompilableComponent.h>
#include <model/dsp/XModulePreset.h>

namespace
{
    using XGUIControlComponentList = juce::Array<XBaseObject*, juce::DummyCriticalSection, 0>;

    // The value of currentPreset that means no preset is current: it disables the remove entry in
    // the menu, and the remove action returns without doing anything.
    constexpr int xGUIControlComponentNoPreset = 1000;
    // A uiStep of this value, the largest 32-bit int, counts as not set, so the definition's step
    // is used alone. Without the separate test it would win every jmax against the definition's
    // step.
    constexpr int xGUIControlComponentUnsetStep = 2147483647;

    /** The protocol ids of Lua-driver and generic-protocol bindings. */
    bool xGUIControlComponentInRange (juce::uint32 id, juce::uint32 first) noexcept
    {
        // The range is half open and two million wide: with first = 2000000 it accepts 2000000 to
        // 3999999, and 4000000 already belongs to the next range. The two ranges used in this code
        // therefore never overlap.
        return id >= first && id < first + 2000000u;
    }
}

XGUIControlComponent::XGUIControlComponent (XComponent* controlModel)
    : XGUIDragableComponent (controlModel)
{
    xsetSizeLimits (10, 10, 1030, 1000);

    if (auto* control = xgetControlModel())
        control->XaddControlComponentListener (this);
}

// The view takes itself out of both listener lists, because either would otherwise keep a pointer
// to a deleted object. The dialog list matters when the view goes away while a dialog it opened is
// still waiting for its answer.
XGUIControlComponent::~XGUIControlComponent()
{
    if (auto* control = xgetControlModel())
        control->XremoveControlComponentListener (this);

    XModalDialog::C_callbackListener.remove (this);
    selectionCover.reset();
    editingCover.reset();
    offlineCover.reset();
}

// Gives null when there is no model or when the model is not a control, so callers test the result
// before using it.
XControlBaseComponent* XGUIControlComponent::xgetControlModel() const
{
    return dynamic_cast<XControlBaseComponent*> (model);
}

//==============================================================================
void XGUIControlComponent::xcopyRangeFromModel()
{
    auto* control = xgetControlModel();

    if (control == nullptr)
        return;

    const auto* definition = control->parameterDefinition;
    maximum = control->uiMax;
    minimum = control->uiMin;
    step = control->uiStep;

    if (definition != nullptr)
    {
        // The model's own limits can narrow the definition's range but not widen it. With uiMin 0
        // and uiMax 100 against a definition of -20 to 50, the view gets 0 to 50. The step is the
        // coarser of the two: uiStep 1 with a definition step of 5 gives 5.
        maximum = juce::jmin (maximum, definition->XgetMaximum());
        minimum = juce::jmax (minimum, definition->XgetMinimum());
        step = control->uiStep == xGUIControlComponentUnsetStep ? definition->XgetStep()
                                                                : juce::jmax (control->uiStep, definition->XgetStep());
    }

    value = control->actionValue;
    // A control of kind 1 stays active while it is attached offline; the other kinds become
    // inactive then. A control marked nonControllable is inactive in either case.
    inactive = control->nonControllable || (control->controlKind != 1 && control->offlineAttached);
}

void XGUIControlComponent::XobjectInitialize()
{
    xcopyRangeFromModel();
    XGUIDragableComponent::XobjectInitialize();
    textLineHeight = 0;
    // Minus one means that no layout has been done yet. XobtainDataFromModel tests for it, so a
    // font size read before the first resized call does not trigger a layout of its own.
    laidOutFontSize = -1;
    lastDisplayValue = C_noDisplayValue;
}

void XGUIControlComponent::XobtainDataFromModel()
{
    xcopyRangeFromModel();
    XGUIDragableComponent::XobtainDataFromModel();

    // The text strip is as high as its font, and a new font leaves the
    // view's size as it is: the view is laid out again now, not at the
    // next change of its size.
    if (auto* control = xgetControlModel(); control != nullptr && laidOutFontSize >= 0
                                            && control->compFontSize != laidOutFontSize)
        resized();
}

void XGUIControlComponent::XinstantiateGUIChildObject()
{
    auto* control = xgetControlModel();

    if (control == nullptr)
        return;

    // The editing cover takes precedence; the offline cover is considered only outside edit mode,
    // and only for a control on the online path whose device is not ready or is disabled. The
    // bounds are set last, so that the resized call caused by a change of size finds these covers
    // and sizes them too.
    if (operatingMode == XGUI_MODE_EDIT)
        XControlSelectThumb::XmakeCover (editingCover, XCONTROL_COVER_EDITING, this).XshowOverOwner();
    else if (control->valuePathMode == 1 && (! control->onlineReady || control->onlineDisabled))
        xshowOfflineCover();

    XobtainDataFromModel();
    setBounds (compX, compY, compWidth, compHeight);
}

//==============================================================================
void XGUIControlComponent::xshowOfflineCover()
{
    auto& cover = XControlSelectThumb::XmakeCover (offlineCover, XCONTROL_COVER_OFFLINE, this);
    // The text starts empty and stays so when the control is available or there is no control
    // model. Setting it regardless clears a reason left on the cover from an earlier call.
    juce::String why;

    if (auto* control = xgetControlModel())
    {
        switch (control->XgetUnavailability())
        {
            case XControlBaseComponent::XCONTROL_DEVICE_OFFLINE:
                why = XTooltips::XgetText (XTOOLTIP_THE_DEVICE_DOES_NOT_ANSWER_THIS_CONTROL);
                break;
            case XControlBaseComponent::XCONTROL_VALUE_PENDING:
                why = XTooltips::XgetText (XTOOLTIP_WAITING_FOR_THE_DEVICE_TO_REPORT_THIS);
                break;
            case XControlBaseComponent::XCONTROL_NO_VALUE:
                why = XTooltips::XgetText (XTOOLTIP_THE_DEVICE_GIVES_NO_VALUE_FOR_THIS);
                break;
            case XControlBaseComponent::XCONTROL_REFUSED:
                why = XTooltips::XgetText (XTOOLTIP_THE_DEVICE_REFUSED_THE_PASSWORD);
                break;
            case XControlBaseComponent::XCONTROL_AVAILABLE:
                break;
        }
    }

    cover.setTooltip (why);
    cover.XshowOverOwner();
}

bool XGUIControlComponent::xisVeiled() const
{
    // The existence of the cover is not enough: taking it off its owner leaves the object in
    // offlineCover for later use. Only a cover that is a visible child of this view counts as a
    // veil.
    return offlineCover != nullptr && offlineCover->getParentComponent() == this && offlineCover->isVisible();
}

// Brings the covers back above the view's other children, which is needed after children have been
// added, since JUCE puts a new child on top by default. The last one raised ends up highest, so
// the selection cover lies over the offline or editing cover. The false argument leaves the
// keyboard focus where it is.
void XGUIControlComponent::xregenerateControlThumb()
{
    if (operatingMode == XGUI_MODE_OPERATE && offlineCover != nullptr && offlineCover->getParentComponent() == this)
        offlineCover->toFront (false);

    if (operatingMode == XGUI_MODE_EDIT && editingCover != nullptr && editingCover->getParentComponent() == this)
        editingCover->toFront (false);

    if (selected && selectionCover != nullptr && selectionCover->getParentComponent() == this)
        selectionCover->toFront (false);
}

//==============================================================================
void XGUIControlComponent::XsetGUIOperatingMode (KavrelGUIOperatingMode mode, bool editing)
{
    // Calling again with the current mode changes nothing, so the covers are exchanged only on a
    // real switch. Going to operate mode removes the editing cover and checks the device state
    // afresh, because status changes that arrive in other modes put up no offline cover.
    if (mode == operatingMode)
        return;

    XGUIDragableComponent::XsetGUIOperatingMode (mode, editing);

    if (mode == XGUI_MODE_OPERATE)
    {
        XControlSelectThumb::XtakeOffOwner (editingCover.get());

        auto* control = xgetControlModel();

        if (control != nullptr && control->valuePathMode == 1 && (! control->onlineReady || control->onlineDisabled))
            xshowOfflineCover();
    }
    else
    {
        // The page is being designed: a missing device must not block the editor.
        XControlSelectThumb::XtakeOffOwner (offlineCover.get());
        XControlSelectThumb::XmakeCover (editingCover, XCONTROL_COVER_EDITING, this).XshowOverOwner();
    }
}

void XGUIControlComponent::XsetSelectState (bool state)
{
    // The comparison is made before the base class call, which receives the new state and may
    // store it in selected; afterwards the difference could no longer be seen. The cover is
    // touched only when the state really changes.
    const bool changed = state != selected;
    XGUIDragableComponent::XsetSelectState (state);

    if (changed)
        XControlSelectThumb::XsetCoverShown (selectionCover, XCONTROL_COVER_SELECTION, this, state);
}

void XGUIControlComponent::XsetPresetHighlightState (bool state)
{
    // Highlighting belongs to operate mode, and a request in any other mode is dropped without
    // being stored. An unchanged state causes no repaint.
    if (operatingMode != XGUI_MODE_OPERATE || state == presetHighlight)
        return;

    presetHighlight = state;
    repaint();
}

//==============================================================================
void XGUIControlComponent::paint (juce::Graphics& g)
{
    // The base class paints first, so the marks lie on top of it. The selection tint has alpha
    // 0x80, about half, which keeps what is below readable; it fills just the clip area, the part
    // being redrawn. The third-party mark is a red disc from 3 to 9 pixels inside a white ring
    // from 2 to 10, so it stands out on light and dark backgrounds alike.
    XGUIDragableComponent::paint (g);

    if (operatingMode != XGUI_MODE_OPERATE)
        return;

    if (selected)
    {
        g.setColour (juce::Colours::orange.withAlpha ((juce::uint8) 0x80));
        g.fillRect (g.getClipBounds());
    }

    if (thirdPartyHighlight)
    {
        g.setColour (juce::Colours::white);
        g.drawEllipse (2.0f, 2.0f, 8.0f, 8.0f, 1.0f);
        g.setColour (juce::Colours::red);
        g.fillEllipse (3.0f, 3.0f, 6.0f, 6.0f);
    }
}

void XGUIControlComponent::resized()
{
    auto* control = xgetControlModel();

    if (control == nullptr)
        return;

    // The covers do not follow the size of their owner by themselves here, so each existing one is
    // given the new size whenever the view changes.
    for (auto* cover : { offlineCover.get(), selectionCover.get(), editingCover.get() })
        if (cover != nullptr)
            cover->XsetSize (getWidth(), getHeight());

    // The line height is one and a half times the font size, cut down to whole pixels: size 11
    // gives 16.5 and so 16. The font size is remembered here, so a derived view that overrides
    // resized has to call this version, or XobtainDataFromModel goes on seeing a changed font and
    // lays the view out again at every refresh.
    textLineHeight = (int) ((double) control->compFontSize * 1.5);
    laidOutFontSize = control->compFontSize;
}

//==============================================================================
void XGUIControlComponent::XcontrolComponentOnlineStatusChangedHandler (XBaseObject*, bool enabled)
{
    // Becoming available removes the cover in any mode, but a loss puts it up only in operate
    // mode. A loss during editing is picked up by XsetGUIOperatingMode when the view goes back to
    // operate mode.
    if (enabled)
    {
        XControlSelectThumb::XtakeOffOwner (offlineCover.get());
        return;
    }

    if (operatingMode == XGUI_MODE_OPERATE)
        xshowOfflineCover();
}

void XGUIControlComponent::XcontrolComponentValueChangedHandler (XBaseObject*)
{
    // A view that is not on screen needs no repaint, since JUCE paints it when it is shown again.
    if (isShowing())
        repaint();
}

//==============================================================================
void XGUIControlComponent::XconnectOnlineDSPProxyMode (long long deviceId, XDeviceGenericParameterID* genericId)
{
    auto* control = xgetControlModel();

    if (control == nullptr)
        return;

    // The offline module is let go before the path is switched and the bindings are moved to the
    // new device. Readiness is read after the remapping, so that the listeners hear the state for
    // the new device and not for the previous one. The view is itself a listener of its control,
    // so the same round puts up or removes its offline cover.
    control->xdetachOfflineDSPModule();
    control->valuePathMode = 1;
    control->xremapAllDSPProxyToNewDevice (deviceId, genericId);
    control->xupdateToolTips();

    const bool available = control->onlineReady && ! control->onlineDisabled;
    XcallListenersLastFirst (control->listeners, [control, available] (XControlComponentListener& l)
    {
        l.XcontrolComponentOnlineStatusChangedHandler (control, available);
    });

    setTooltip (control->toolTipText);
}

void XGUIControlComponent::XconnectOfflineDataValueMode()
{
    auto* control = xgetControlModel();

    if (control == nullptr)
        return;

    // The reverse of the online switch: the device bindings are released before the offline module
    // is attached. A control of kind 1 that has a module then refreshes its value from index 0.
    // The status is reported as available without a test, because the offline path waits for no
    // device, and this takes the offline cover away.
    control->xdetachAllDSPProxy();
    control->valuePathMode = 0;
    control->xattachOfflineDSPModule (nullptr);

    if (control->controlKind == 1 && control->offlineModule != nullptr)
        control->XcurrentValueUpdatedHandler (0, true);

    control->xupdateToolTips();

    XcallListenersLastFirst (control->listeners, [control] (XControlComponentListener& l)
    {
        l.XcontrolComponentOnlineStatusChangedHandler (control, true);
    });

    setTooltip (control->toolTipText);
}

void XGUIControlComponent::XconnectAllWidgets (const juce::Array<XBaseObject*>& twins, long long deviceId,
                                               XDeviceGenericParameterID* genericId)
{
    // Entries that are not control views, or that have no control model, are passed over. A
    // deviceId of 0 selects the offline path for the whole list, and any other value the online
    // path.
    for (auto* child : twins)
    {
        auto* view = dynamic_cast<XGUIControlComponent*> (child);

        if (view == nullptr || view->xgetControlModel() == nullptr)
            continue;

        if (deviceId != 0)
            view->XconnectOnlineDSPProxyMode (deviceId, genericId);
        else
            view->XconnectOfflineDataValueMode();
    }
}

void XGUIControlComponent::XcheckWidgetSubscriptions (const juce::Array<XBaseObject*>& twins, bool& subscribed,
                                                      bool visible, bool online)
{
    // Updates are wanted only while the page is both visible and online. The caller keeps the
    // subscribed flag, which stands for the list as a whole: while it already equals the wanted
    // state nothing is passed on, not even to a view added since the last change. Views outside
    // operate mode are left out.
    const bool want = visible && online;

    if (want == subscribed)
        return;

    subscribed = want;

    for (auto* child : twins)
    {
        auto* view = dynamic_cast<XGUIControlComponent*> (child);
        auto* control = view != nullptr ? view->xgetControlModel() : nullptr;

        if (control != nullptr && view->operatingMode == XGUI_MODE_OPERATE)
            control->XsubscribePelmorDSPValueUpdate (want);
    }
}

//==============================================================================
XProjectContainer* XGUIControlComponent::xgetProject() const
{
    auto* control = xgetControlModel();
    return control != nullptr ? dynamic_cast<XProjectContainer*> (control->XgetDSPComponentProjectObject()) : nullptr;
}

int XGUIControlComponent::xcountSelectedInDisplay()
{
    // The view does not know the selection itself; its listeners fill the list. With no listener
    // to answer, the count is 0, and menu entries that require exactly one selected control do not
    // appear.
    XGUIControlComponentList selection;
    XcallListenersLastFirst (listeners, [&selection] (XGUIComponentListener& l)
    {
        l.XguiComponentParentSelectedComponentRequestHandler (selection);
    });
    return selection.size();
}

void XGUIControlComponent::xaddPresetEntries (juce::PopupMenu& menu, XControlBaseComponent& control)
{
    auto* project = xgetProject();

    // Presets are offered only for a control of kind 1 whose parameter may be stored in them and
    // whose project has a preset container. Otherwise the menu gets neither the submenu nor the
    // remove entry.
    if (control.periodicBroadcast || control.controlKind != 1 || control.parameterDefinition == nullptr
         || control.parameterDefinition->XisNoPreset() || project == nullptr || project->presetContainer == nullptr)
        return;

    auto& presets = *project->presetContainer;
    const int slots = XpresetSlotCount (control.XgetDSPDeviceType());
    juce::PopupMenu sub;
    bool freeSlot = false;

    for (int i = 0; i < slots; ++i)
    {
        const auto* name = presets.XgetPresetNameEntry ((uint16_t) i);

        if (name == nullptr || name->isEmpty())
        {
            freeSlot = true;
            continue;
        }

        bool ticked = false;

        // A slot is ticked when its stored values include at least one of the control's bindings,
        // not necessarily all of them. Without an offline module there is nothing to look in, and
        // no slot is ticked.
        if (auto* values = control.offlineModule != nullptr ? control.offlineModule->XgetPreset (i) : nullptr)
            for (auto* binding : control.parameterIDs)
                ticked = ticked || (binding != nullptr && values->XhasValue (binding->XgenerateParamKey()));

        // The id carries the slot index counted from 0, while the label counts from 1: slot 4 is
        // shown as (5) and gets the id C_menuPresetBase + 4. XperformPopupAction subtracts the
        // base again, so both places must use the same scheme, and the highest slot must not pass
        // C_menuPresetLast.
        sub.addItem (C_menuPresetBase + i, "(" + juce::String (i + 1) + ") - " + *name, true, ticked);
    }

    if (freeSlot)
    {
        sub.addSeparator();
        sub.addItem (C_menuNewPreset, XLabelText::XgetText (XLABEL_CREATE_NEW_PRESET_299));
    }

    menu.addSubMenu (XLabelText::XgetText (XLABEL_SAVE_MODULE_PARAMETERS_TO_PRESET), sub);

    const int current = (int) presets.currentPreset;
    menu.addItem (C_menuRemoveFromPreset, XLabelText::XgetText (XLABEL_REMOVE_FROM_CURRENT_PRESET),
                  current != xGUIControlComponentNoPreset && control.XhasPresetDefined ((juce::uint16) current));
    menu.addSeparator();
}

void XGUIControlComponent::xaddThirdPartyEntries (juce::PopupMenu& menu, XControlBaseComponent& control)
{
    auto* first = control.parameterIDs.isEmpty() ? nullptr : dynamic_cast<XDSPKavrelParameterID*> (control.parameterIDs.getFirst());

    // These entries describe a single binding, so the control must have exactly one, and it must
    // be an XDSPKavrelParameterID. Further down, the control must also be the only one selected.
    if (control.controlKind != 1 || first == nullptr || control.parameterIDs.size() != 1)
        return;

    const int process = control.XgetDSPPelmorProcessType();

    if ((process != 0 && process != 2) || control.Xget3rdPartyConfigDataType() == 0 || xcountSelectedInDisplay() != 1)
        return;

    juce::String name;

    if (control.Xhas3rdPartyConfigDefined() && control.Xget3rdPartyConfigName (name))
    {
        menu.addItem (C_menuChange3rdPartyName, XLabelText::XgetText (XLABEL_CHANGE_3RD_PARTY_CONTROL_OBJECT_NAME) + name + "\"");
        menu.addItem (C_menuRemove3rdPartyName, XLabelText::XgetText (XLABEL_REMOVE_3RD_PARTY_CONTROL_OBJECT_NAME), true);
    }
    else
    {
        menu.addItem (C_menuCreate3rdPartyName, XLabelText::XgetText (XLABEL_CREATE_3RD_PARTY_CONTROL_OBJECT_NAME));
        // The remove entry stays in the menu but is disabled while no name is configured, so the
        // menu keeps its shape.
        menu.addItem (C_menuRemove3rdPartyName, XLabelText::XgetText (XLABEL_REMOVE_3RD_PARTY_CONTROL_OBJECT_NAME), false);
    }

    if (control.XgetDSPDeviceType() == 1)
    {
        // The target and precision entries only display their values: XperformPopupAction returns
        // for both ids without doing anything.
        menu.addItem (C_menu3rdPartyTarget, XLabelText::XgetText (XLABEL_PELMOR_3RD_PARTY_CONTROL_TARGET_STRING) + " : "
                                                + control.Xget3rdPartyPelmorControlTargetString());
        menu.addItem (C_menu3rdPartyPrecision, XLabelText::XgetText (XLABEL_PELMOR_3RD_PARTY_CONTROL_VALUE_PRECISION) + " : "
                                                   + control.Xget3rdPartyPelmorControlPrecision());
    }
}

// Which entries appear depends on the mode: arranging in edit mode, the native control string on
// the online path, presets and third-party naming offline. The result is true on every path, even
// when nothing was added.
bool XGUIControlComponent::XpreparePopup (juce::PopupMenu* menu)
{
    auto* control = xgetControlModel();

    if (control == nullptr || menu == nullptr)
        return true;

    if (operatingMode == XGUI_MODE_EDIT)
    {
        if (editingEnabled && ! control->nonEditable)
        {
            xaddArrangeEntries (*menu);
        }

        return true;
    }

    if (control->valuePathMode == 1)
    {
        if (control->controlKind == 1 && control->parameterIDs.size() == 1 && xcountSelectedInDisplay() == 1)
            menu->addItem (C_menuNativeControlString, XLabelText::XgetText (XLABEL_DISPLAY_NATIVE_CONTROL_STRING));

        return true;
    }

    xaddPresetEntries (*menu, *control);
    xaddThirdPartyEntries (*menu, *control);
    return true;
}

//==============================================================================
void XGUIControlComponent::xshowDialog (juce::Component* content, const juce::String& title, bool escapeCloses, int dialogId, bool listen)
{
    // The view registers before the dialog is shown, so that an answer cannot come before it is
    // listening. XmodalDialogResultCallback takes it off the list again. Pass false for a dialog
    // whose result does not matter, as for the native control string.
    if (listen)
        XModalDialog::XaddDialogResultListener (this);

    XModalDialog::XdisplayModalDialog (content, title, true, escapeCloses, dialogId);
}

void XGUIControlComponent::xopenNewPresetDialog (XControlBaseComponent& control)
{
    auto* project = xgetProject();

    if (project == nullptr || project->presetContainer == nullptr)
        return;

    auto* dialog = XConsoleNewPresetDialog::XgetInstance();
    dialog->XsetupDialog (project->presetContainer.get(), (unsigned int) XpresetSlotCount (control.XgetDSPDeviceType()),
                          XLabelText::XgetText (XLABEL_CREATE_A_NEW_PRESET_FOR_THE));
    xshowDialog (dialog, XLabelText::XgetText (XLABEL_CREATE_NEW_PRESET_307), true, C_dialogNewPreset, true);
}

void XGUIControlComponent::XperformPopupAction (int id)
{
    auto* control = xgetControlModel();

    if (control == nullptr)
    {
        XGUIDragableComponent::XperformPopupAction (id);
        return;
    }

    // Ids are tried in a fixed order: arranging, the fixed entries of this class, the range of
    // preset slots, and at last the base class. An id handled at one stage must not reach the
    // next, which is why each case returns; only ids unknown to the switch go on to the range
    // test.
    if (xperformArrangeAction (id))
        return;

    switch (id)
    {
        case C_menuRemoveFromPreset:
        {
            auto* project = xgetProject();

            if (project == nullptr || project->presetContainer == nullptr)
                return;

            const auto current = project->presetContainer->currentPreset;

            if ((int) current == xGUIControlComponentNoPreset)
                return;

            // The removal is asked of the listeners rather than done on this control's model. The
            // project is marked as modified and announces the change only after they have been
            // called.
            XcallListenersLastFirst (listeners, [current] (XGUIComponentListener& l) { l.XguiComponentRemovePresetRequestHandler (current); });
            project->XsetModifiedFlag (true);
            project->sendChangeMessage();
            return;
        }

        case C_menuCreate3rdPartyName:
        case C_menuChange3rdPartyName:
        {
            auto* dialog = XConsole3rdPartyControlConfigDialog::XgetInstance();
            dialog->XsetupDialog (control);
            xshowDialog (dialog, XLabelText::XgetText (XLABEL_3RD_PARTY_CONTROL_CONFIGURATION), true,
                         id == C_menuCreate3rdPartyName ? C_dialogCreate3rdPartyName : C_dialogChange3rdPartyName, true);
            return;
        }

        case C_menuRemove3rdPartyName:
            if (! control->Xremove3rdPartyConfigRequest())
                XMessageBox::XshowWarningMessage (XLiteral::XgetText (XLITERAL_ERROR_REMOVING_3RD_PARTY_CONTROL_CONFIG));
            return;

        case C_menuNativeControlString:
        {
            auto* dialog = XConsoleNativeControlStringDialog::XgetInstance();
            dialog->XsetupDialog (control);
            xshowDialog (dialog, XLabelText::XgetText (XLABEL_CONTROL_OBJECT_NATIVE_CONTROL_STRING), false,
                         C_dialogNativeControlString, false);
            return;
        }

        case C_menu3rdPartyTarget:
        case C_menu3rdPartyPrecision:
            return;

        case C_menuNewPreset:
            xopenNewPresetDialog (*control);
            return;

        default:
            break;
    }

    if (id >= C_menuPresetBase && id <= C_menuPresetLast)
    {
        // Undoes the offset added when the menu was built: C_menuPresetBase + 4 becomes preset 4.
        const auto preset = (unsigned short) (id - C_menuPresetBase);
        XcallListenersLastFirst (listeners, [preset] (XGUIComponentListener& l) { l.XguiComponentCopyValueToPresetRequestHandler (preset); });

        if (auto* project = xgetProject())
        {
            project->XsetModifiedFlag (true);
            project->sendChangeMessage();
        }

        return;
    }

    XGUIDragableComponent::XperformPopupAction (id);
}

void XGUIControlComponent::XmodalDialogResultCallback (int dialogId, int result)
{
    // The listener list is shared by all dialogs, so the view leaves it before it handles the
    // answer; otherwise it would also receive results of dialogs opened later by others. For a new
    // preset, the result is the slot index, 0 to 199, and anything outside that is ignored. For
    // the two detail dialogs, 0 is the result that marks the parent as modified. Other dialogs
    // need nothing more here.
    XModalDialog::C_callbackListener.remove (this);

    if (dialogId == C_dialogNewPreset && result >= 0 && result <= 199)
    {
        const auto preset = (unsigned short) result;
        XcallListenersLastFirst (listeners, [preset] (XGUIComponentListener& l) { l.XguiComponentCopyValueToPresetRequestHandler (preset); });
    }
    else if ((dialogId == C_dialog3rdPartyDetail || dialogId == C_dialogGenericDetail) && result == 0)
    {
        if (auto* control = xgetControlModel())
            control->XpropagateParentModifiedState (true);
    }
}

//==============================================================================
bool XGUIControlComponent::xcheckDropOkay (XDragAndDropData* data)
{
    auto* control = xgetControlModel();

    if (control == nullptr || data == nullptr || data->kind != DRAG_TYPE_COMPONENTS || data->payload.Xget<XGUIControlComponentList>() == nullptr
         || control->nonControllable)
        return false;

    // One unsuitable item refuses the whole drop. The types are compared by the first binding on
    // each side, and only when both have one, so a control without bindings accepts any kind of
    // parameter.
    for (auto* item : *data->payload.Xget<XGUIControlComponentList>())
    {
        auto* view = dynamic_cast<XGUIControlComponent*> (item);
        auto* dropped = view != nullptr ? view->xgetControlModel() : nullptr;

        if (dropped == nullptr)
            return false;

        if (! control->parameterIDs.isEmpty() && ! dropped->parameterIDs.isEmpty()
             && ! control->parameterIDs.getFirst()->XisSimilarModuleParamType (dropped->parameterIDs.getFirst()))
            return false;
    }

    return true;
}

bool XGUIControlComponent::xmergeDroppedControl (XControlBaseComponent& target, XControlBaseComponent& dropped, bool& contributed)
{
    // The count is taken once, before anything is added, and decides for the whole call. With n >
    // 0 the target keeps its kind and each binding is checked against the n it had at the start.
    // With n = 0 the target takes its kind from the bindings it receives, and no duplicate check
    // is made.
    const int n = target.parameterIDs.size();

    for (auto* e : dropped.parameterIDs)
    {
        if (e == nullptr)
            continue;

        XDSPParameterID* fresh = nullptr;

        if (n > 0)
        {
            bool duplicate = false;

            for (int i = 0; i < n && ! duplicate; ++i)
                duplicate = target.parameterIDs[i]->XisTheSame (e);

            if (duplicate)
                continue;

            // The target's existing kind decides the class of the new binding. These are the same
            // kinds that xperformDrop lets through, so a kind added there needs a case here as
            // well, or the drop ends with false.
            switch (target.controlKind)
            {
                case 1:  fresh = new XDSPKavrelParameterID(); break;
                case 3:
                case 4:  fresh = new XDSPGenericParameterID(); break;
                case 5:  fresh = new XDSPHalvercottParameterID(); break;
                default: return false;
            }
        }
        else if (dynamic_cast<XDSPKavrelParameterID*> (e) != nullptr)
        {
            fresh = new XDSPKavrelParameterID();
            target.controlKind = 1;
        }
        else if (dynamic_cast<XDSPHalvercottParameterID*> (e) != nullptr)
        {
            fresh = new XDSPHalvercottParameterID();
            target.controlKind = 5;
        }
        else if (auto* generic = dynamic_cast<XDSPGenericParameterID*> (e))
        {
            fresh = new XDSPGenericParameterID();

            // The protocol id tells the two generic kinds apart: 4500000 lies between 4000000 and
            // 5999999 and gives kind 4, while 2500000 gives kind 3. An id outside both ranges
            // leaves controlKind as it was.
            if (xGUIControlComponentInRange (generic->protocolID, 4000000u))
                target.controlKind = 4;
            else if (xGUIControlComponentInRange (generic->protocolID, 2000000u))
                target.controlKind = 3;
        }
        else
        {
            continue;
        }

        // The target gets a new object of its own, and the dropped control keeps its binding
        // unchanged. The key is generated after the copy, once the new object has its contents.
        // Binding and key are appended together, so that the two lists stay in step.
        fresh->XcopyFromIDObject (e);
        const int key = fresh->XregenerateParamKey();
        target.parameterIDs.add (fresh);
        target.parameterKeys.add (key);
        contributed = true;
    }

    return true;
}

bool XGUIControlComponent::xperformDrop (XDragAndDropData* data)
{
    auto* control = xgetControlModel();

    if (control == nullptr || data == nullptr || data->payload.Xget<XGUIControlComponentList>() == nullptr)
        return false;

    // The drag's list is shared with the running drag: work on a copy.
    const auto items = *data->payload.Xget<XGUIControlComponentList>();

    for (auto* item : items)
    {
        auto* view = dynamic_cast<XGUIControlComponent*> (item);
        auto* dropped = view != nullptr ? view->xgetControlModel() : nullptr;

        if (dropped == nullptr)
            return false;

        // At the limit the user is told and the drop counts as handled, so the result is true. The
        // remaining items are not merged, and the selection is left alone.
        if (control->parameterIDs.size() >= C_maxControlParameters)
        {
            XMessageBox::XshowWarningMessage (XLiteral::XgetText (XLITERAL_THE_CONTROL_OBJECT_HAS_REACHED_IT));
            return true;
        }

        if (control->controlKind != 1 && control->controlKind != 3 && control->controlKind != 4 && control->controlKind != 5)
            return false;

        bool contributed = false;

        if (! xmergeDroppedControl (*control, *dropped, contributed))
            return false;

        control->XupdateDSPParameterCache();
        control->XpropagateParentModifiedState (true);

        // An item that brought nothing new, because its bindings were all duplicates or it had
        // none, ends the drop with false.
        if (! contributed)
            return false;
    }

    // After a complete drop the listeners are asked to select this view alone. The request is
    // enclosed by a start and an end call, and the three must stay in this order.
    XcallListenersLastFirst (listeners, [] (XGUIComponentListener& l) { l.XguiStartSelectRequestHandler(); });
    XcallListenersLastFirst (listeners, [this] (XGUIComponentListener& l) { l.XguiComponentSingleSelectRequestHandler (this); });
    XcallListenersLastFirst (listeners, [] (XGUIComponentListener& l) { l.XguiEndSelectRequestHandler(); });
    return true;
}

//==============================================================================
bool XGUIControlComponent::XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool dragAndDrop)
{
    if (! XGUIDragableComponent::XloadPropertyAttributes (list, editing, dragAndDrop))
        return false;

    auto* control = xgetControlModel();

    if (! offersDetailConfig || control == nullptr || control->parameterIDs.isEmpty())
        return true;

    // The first binding decides whether the detail entry is offered. A third-party binding is
    // enough by itself; a generic one also needs kind 3 and the super user setting.
    auto* first = control->parameterIDs.getFirst();
    const bool thirdParty = dynamic_cast<XDSP3rdPartyParameterID*> (first) != nullptr;
    const bool generic = dynamic_cast<XDSPGenericParameterID*> (first) != nullptr && control->controlKind == 3
                          && XSystemSetting::XgetSettings().superUser;

    if (thirdParty || generic)
        list.XaddPropertyData (KPROP_DETAIL_CONFIG, false, juce::var (XLabelText::XgetText (XLABEL_DETAIL_CONFIG)));

    return true;
}

bool XGUIControlComponent::XupdatePropertyAttributes (KavrelPropertyID id, juce::var& newValue)
{
    if (XGUIDragableComponent::XupdatePropertyAttributes (id, newValue))
        return true;

    // The detail entry acts as a button: updating it opens the dialog and newValue is not used.
    // The result is true only when a dialog was really opened.
    return offersDetailConfig && id == KPROP_DETAIL_CONFIG && xopenDetailConfig();
}

bool XGUIControlComponent::xopenDetailConfig()
{
    auto* control = xgetControlModel();

    if (control == nullptr || control->parameterIDs.isEmpty())
        return false;

    auto* first = control->parameterIDs.getFirst();
    const auto title = XLabelText::XgetText (XLABEL_3RD_PARTY_CONTROL_DEVICE_CONFIG);

    // The third-party type is tested before the generic one, and the first match opens its dialog.
    // Both dialogs are opened with listening on, so a result of 0 comes back to
    // XmodalDialogResultCallback and marks the parent as modified. A first binding of any other
    // type opens nothing and gives false.
    if (auto* thirdParty = dynamic_cast<XDSP3rdPartyParameterID*> (first))
    {
        auto* dialog = XConsole3rdPartyDialog::XgetInstance();
        dialog->XsetupDialog (control, thirdParty, detailFirstSection, detailSecondSection, xisToggleControl());
        xshowDialog (dialog, title, false, C_dialog3rdPartyDetail, true);
        return true;
    }

    if (auto* generic = dynamic_cast<XDSPGenericParameterID*> (first))
    {
        auto* dialog = XConsoleGenericControlDialog::XgetInstance();
        dialog->XsetupDialog (control, generic);
        xshowDialog (dialog, title, false, C_dialogGenericDetail, true);
        return true;
    }

    return false;
}
