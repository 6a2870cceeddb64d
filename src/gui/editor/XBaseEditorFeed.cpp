// The property sheet's feed, the preset and third-party highlights, and the
// copying of current values into presets and their removal.

#include "XBaseEditor.h"

#include <base/core/XLogger.h>
#include <base/parameters/XDSPParameterID.h>
#include <definitions/modules/XParameterDefinition.h>
#include <gui/controls/XGUIControlComponent.h>
#include <gui/devices/XOstrevinDeviceGUIComponent.h>
#include <gui/palette/XComponentSelectionDisplay.h>
#include <gui/panels/XObjectPropertyDisplay.h>
#include <gui/panels/XTopLevelSidePanel.h>
#include <gui/schematic/XGUIDSPModuleComponent.h>
#include <gui/twins/XGUIIO.h>
#include <gui/twins/XGUILink.h>
#include <model/container/XUndoableContainer.h>
#include <model/controls/XControlBaseComponent.h>
#include <model/devices/XBaseDevice.h>
#include <model/devices/XDSPBaseDevice.h>
#include <model/devices/ostrevin/XOstrevinDSPDevice.h>
#include <model/devices/ostrevin/XQevConsoleDevice.h>
#include <model/devices/pelmor/XPelmorDSPDevice.h>
#include <model/dsp/XDSPModuleComponent.h>
#include <model/dsp/XModulePreset.h>

#include <algorithm>
#include <vector>

namespace
{
    // Stands for "no preset" in the highlight request; stored presets are addressed here with
    // numbers up to 199.
    constexpr unsigned short xBaseEditorFeedNoPreset = 1000;

    /** Whether the control's values go into its module's presets: a maker
        DSP binding, offline, with its module attached. */
    bool xBaseEditorFeedControlTakesPresets (XControlBaseComponent& control)
    {
        // Callers dereference offlineModule without a further check once this has returned true,
        // so the null test must stay part of the condition.
        return control.controlKind == 1 && control.valuePathMode == 0 && control.offlineModule != nullptr;
    }

    /** Calls call on the model as whichever of the three device families
        that answer for presets it is; false when it is none of them. */
    template <typename Call>
    bool xBaseEditorFeedWithDevice (XBaseObject* model, Call&& call)
    {
        // The first family that matches gets the call. As call is compiled for all three types, a
        // generic lambda passed here may use only methods that each of them offers.
        if (auto* d = dynamic_cast<XOstrevinDSPDevice*> (model))  { call (*d); return true; }
        if (auto* d = dynamic_cast<XPelmorDSPDevice*> (model))    { call (*d); return true; }
        if (auto* d = dynamic_cast<XQevConsoleDevice*> (model))   { call (*d); return true; }
        return false;
    }

    /** The same, only for a device that holds a DSP design. */
    template <typename Call>
    bool xBaseEditorFeedWithDSPDevice (XBaseObject* model, Call&& call)
    {
        // The family test alone is not enough for changes to presets: the device must also report
        // itself as a DSP device. The highlights skip this test and use the function above
        // directly.
        auto* device = dynamic_cast<XBaseDevice*> (model);
        return device != nullptr && device->XisDSPDevice() && xBaseEditorFeedWithDevice (model, std::forward<Call> (call));
    }

    /** A preset change on the DSP device a device view stands for, which is
        then marked modified; failure is logged when the view holds none. */
    template <typename Call>
    void xBaseEditorFeedDevicePreset (XComponent* model, Call&& call, const char* failure)
    {
        // A null model fails the casts and ends in the log line, so callers may pass the twin's
        // model unchecked.
        if (xBaseEditorFeedWithDSPDevice (model, std::forward<Call> (call)))
            model->XpropagateParentModifiedState (true);
        else
            XLogger::Xlog (XLOG_DEBUG, failure);
    }
}

namespace
{
    /** The editors that fed the side panels, each once, the one whose
        selection they show last; an editor leaves it when it goes. Message
        thread only. */
    std::vector<XBaseEditor*> xSidePanelFeeders;

    void xBaseEditorFeedForget (const XBaseEditor* editor)
    {
        // Compares addresses without touching the editors, and does nothing for an editor that is
        // not in the list.
        xSidePanelFeeders.erase (std::remove (xSidePanelFeeders.begin(), xSidePanelFeeders.end(), editor), xSidePanelFeeders.end());
    }

    /** Whether editor shows wherever area does: it and every component
        between them visible. */
    bool xBaseEditorFeedShownWithin (const juce::Component& editor, const juce::Component& area)
    {
        // Climbs from the editor to area and stops at the first hidden component, such as a page
        // in the background. Reaching null means that area is not above the editor at all. The
        // visibility of area itself is not tested.
        for (auto* c = &editor; c != &area; c = c->getParentComponent())
            if (c == nullptr || ! c->isVisible())
                return false;

        return true;
    }
}

//==============================================================================
void XBaseEditor::xupdatePropertyEditor (bool editingState)
{
    auto* panel = XObjectPropertyPanel::XgetInstance();
    auto* library = XComponentSelectionPanel::XgetInstance();
    auto* sheet = panel != nullptr ? panel->XgetPropertyDisplay() : nullptr;

    // Without a sheet the editor is not entered as a feeder either, because it has shown nothing.
    if (sheet == nullptr)
        return;

    // All three lists are handed over as they are, together with the editor itself; the choice of
    // which of them to show is not made here.
    juce::Array<XBaseObject*> components, links, ioPoints;

    for (auto* twin : selectedComponents)
        components.add (twin);

    for (auto* link : selectedLinks)
        links.add (link);

    for (auto* point : selectedIOs)
        ioPoints.add (point);

    // Removing the editor before adding it keeps it in the list once and moves it to the end. With
    // feeders A, B, C, a new feed by A gives B, C, A.
    xBaseEditorFeedForget (this);
    xSidePanelFeeders.push_back (this);
    sheet->XsetSelection (components, links, ioPoints, this, dynamic_cast<XUndoableContainer*> (modelContainer),
                          editingState, supportDragAndDrop);
    sheet->XloadSelection();

    // The palette follows the kind of the container being edited and not the selection, and is
    // left alone when the editor has no container.
    if (modelContainer != nullptr && library != nullptr)
        if (auto* palette = library->XgetPalette())
            palette->XsetSelectionTree ((KavrelSelectionPanelTreeItems) modelContainer->containerKind);
}

bool XBaseEditor::xfedSidePanelsLast() const noexcept
{
    return ! xSidePanelFeeders.empty() && xSidePanelFeeders.back() == this;
}

XBaseEditor* XBaseEditor::XgetLastSidePanelFeederWithin (const juce::Component& area)
{
    // Searches from the newest feeder back to the oldest. If C fed last but sits on a hidden page
    // and B before it is visible, B is returned. An editor that is area itself does not count,
    // since a component is not its own parent.
    for (auto i = xSidePanelFeeders.rbegin(); i != xSidePanelFeeders.rend(); ++i)
        if (area.isParentOf (*i) && xBaseEditorFeedShownWithin (**i, area))
            return *i;

    return nullptr;
}

void XBaseEditor::xreleaseSidePanels()
{
    // Only the editor that fed the side panels last empties them: another
    // editor's selection stays on show when a background one closes. The
    // one shown next feeds them again (XEditorPanel::XfeedSidePanels).
    const bool last = xfedSidePanelsLast();
    // The answer must be taken before this line: once the editor is out of the list,
    // xfedSidePanelsLast() is false for it and the panels would never be emptied.
    xBaseEditorFeedForget (this);

    if (! last)
        return;

    auto* panel = XObjectPropertyPanel::XgetExistingInstance();
    auto* sheet = panel != nullptr ? panel->XgetPropertyDisplay() : nullptr;

    if (sheet == nullptr)
        return;

    // Empty lists with neither an editor nor a container leave the sheet nothing to refer to, so
    // it holds no pointer to the twins or the model of the closing editor.
    sheet->XsetSelection ({}, {}, {}, nullptr, nullptr, false, false);
    sheet->XloadSelection();

    if (auto* library = XComponentSelectionPanel::XgetExistingInstance())
        if (auto* palette = library->XgetPalette())
            palette->XsetSelectionTree (XSELECTION_NONE);
}

//==============================================================================
void XBaseEditor::XsetEditorComponentPresetHighlightState (unsigned short preset)
{
    for (auto* child : children)
    {
        auto* twin = dynamic_cast<XGUIComponent*> (child);

        if (twin == nullptr)
            continue;

        // Modules and devices are set explicitly to on or off, so a new call also puts out the
        // lights of the previous preset. Other kinds of twin are left as they are.
        if (dynamic_cast<XGUIDSPModuleComponent*> (twin) != nullptr)
        {
            auto* module = dynamic_cast<XDSPModuleComponent*> (twin->model);
            // The range is tested before the module is asked, so XgetPreset never sees a number
            // above 199 from here; 1000 thus turns the light off.
            twin->XsetPresetHighlightState (preset != xBaseEditorFeedNoPreset && preset <= 199 && module != nullptr
                                            && module->XgetPreset (preset) != nullptr);
        }
        else if (dynamic_cast<XOstrevinDeviceGUIComponent*> (twin) != nullptr)
        {
            // Stays false when the model belongs to none of the three families, because the lambda
            // is not called then.
            bool on = false;
            xBaseEditorFeedWithDevice (twin->model, [&on, preset] (auto& device) { on = device.XhasPresetDefined (preset); });
            twin->XsetPresetHighlightState (preset != xBaseEditorFeedNoPreset && on);
        }
    }
}

void XBaseEditor::XsetEditorComponent3rdPartyControlConfigHighlightState()
{
    for (auto* child : children)
    {
        auto* twin = dynamic_cast<XGUIComponent*> (child);

        if (twin == nullptr)
            continue;

        if (dynamic_cast<XGUIDSPModuleComponent*> (twin) != nullptr)
        {
            auto* module = dynamic_cast<XDSPModuleComponent*> (twin->model);
            // A list that exists but holds no configuration does not light the twin.
            twin->Xset3rdPartyControlHighlightState (module != nullptr && module->thirdPartyList != nullptr
                                                     && ! module->thirdPartyList->configurations.empty());
        }
        else if (dynamic_cast<XOstrevinDeviceGUIComponent*> (twin) != nullptr)
        {
            bool on = false;
            xBaseEditorFeedWithDevice (twin->model, [&on] (auto& device) { on = device.Xhas3rdPartyConfigDefined(); });
            twin->Xset3rdPartyControlHighlightState (on);
        }
    }
}

//==============================================================================
void XSelectableDisplay::XguiComponentCopyValueToPresetRequestHandler (unsigned short preset)
{
    // Each selected twin is handled by its kind: a module stores all its current values, a control
    // only those of its own parameters, and a device is asked to store its own. A twin with the
    // wrong model is logged and the others are still handled.
    for (auto* twin : selectedComponents)
    {
        if (dynamic_cast<XGUIDSPModuleComponent*> (twin) != nullptr)
        {
            if (auto* module = dynamic_cast<XDSPModuleComponent*> (twin->model))
            {
                module->XsetCurrentValueToPreset (preset);
                module->XpropagateParentModifiedState (true);
            }
            else
            {
                XLogger::Xlog (XLOG_DEBUG, "XGUIDSPModuleComponent->XcopyValueToPreset: Invalid data model");
            }
        }
        else if (dynamic_cast<XGUIControlComponent*> (twin) != nullptr)
        {
            auto* control = dynamic_cast<XControlBaseComponent*> (twin->model);

            if (control == nullptr)
            {
                XLogger::Xlog (XLOG_DEBUG, "XGUIControlComponent->XcopyValueToPreset: Invalid data model");
                continue;
            }

            // A control that cannot take presets is passed over silently, unlike one with a wrong
            // model, because a mixed selection may well contain such controls.
            if (! xBaseEditorFeedControlTakesPresets (*control) || control->parameterDefinition == nullptr
                || control->parameterDefinition->XisNoPreset() || control->parameterIDs.isEmpty() || preset > 199)
                continue;

            auto* module = control->offlineModule;
            auto* current = module->XgetCurrentValues();
            bool changed = false;

            for (auto* binding : control->parameterIDs)
            {
                const auto key = binding->XgenerateParamKey();
                auto* value = current != nullptr ? current->XgetValue (key) : nullptr;

                // A parameter without a current value is skipped before the preset is created, so
                // a control with no values at all does not leave an empty preset behind.
                if (value == nullptr)
                    continue;

                // The preset is created on the first value that needs it. It is looked up again
                // afterwards, so a creation that yields nothing merely skips the value.
                if (module->XgetPreset (preset) == nullptr)
                    module->xcreateEmptyPreset (preset);

                if (auto* target = module->XgetPreset (preset))
                    changed = target->XsetValue (key, value->value) || changed;
            }

            // The module is marked modified once after all bindings, and only if XsetValue
            // reported a change for at least one of them.
            if (changed)
                module->XpropagateParentModifiedState (true);
        }
        else if (dynamic_cast<XOstrevinDeviceGUIComponent*> (twin) != nullptr)
        {
            xBaseEditorFeedDevicePreset (twin->model, [preset] (auto& device) { device.XsetCurrentValueToPreset (preset); },
                                         "XOstrevinDeviceGUIComponent::XcopyValueToPreset: Invalid data model");
        }
    }

    // The listeners are told once, after the whole selection has been handled, even if nothing was
    // changed.
    XcallListenersLastFirst (displayListeners, [preset] (XSelectableDisplayListener& l) { l.XdisplayPresetModifiedRequest (preset); });
}

// The counterpart of copying: a module loses the whole preset, a control only the values of its
// own parameters, and a device is asked to remove its values.
void XSelectableDisplay::XguiComponentRemovePresetRequestHandler (unsigned short preset)
{
    for (auto* twin : selectedComponents)
    {
        if (dynamic_cast<XGUIDSPModuleComponent*> (twin) != nullptr)
        {
            auto* module = dynamic_cast<XDSPModuleComponent*> (twin->model);

            if (module == nullptr)
            {
                XLogger::Xlog (XLOG_DEBUG, "XGUIDSPModuleComponent->XremovePreset: Invalid data model");
            }
            else if (preset <= 199 && module->XgetPreset (preset) != nullptr)
            {
                module->presets.XremovePreset (preset);
                module->XpropagateParentModifiedState (true);
            }
        }
        else if (dynamic_cast<XGUIControlComponent*> (twin) != nullptr)
        {
            auto* control = dynamic_cast<XControlBaseComponent*> (twin->model);

            if (control == nullptr)
            {
                XLogger::Xlog (XLOG_DEBUG, "XGUIControlComponent->XremovePreset: Invalid data model");
                continue;
            }

            if (! xBaseEditorFeedControlTakesPresets (*control) || preset > 199)
                continue;

            auto* module = control->offlineModule;
            bool changed = false;

            for (auto* binding : control->parameterIDs)
            {
                // The preset is looked up anew for each binding because the previous pass may have
                // removed it; a pointer kept across passes could dangle.
                auto* values = module->XgetPreset (preset);

                if (values == nullptr)
                    break;

                const auto key = binding->XgenerateParamKey();

                if (values->XhasValue (key))
                {
                    values->XremoveValue (key);
                    changed = true;

                    // A preset that has lost its last value is removed as a whole. If preset 5
                    // holds two values and both belong to this control, the first pass leaves one,
                    // the second leaves none and removes the preset, and a third binding would
                    // find null and end the loop.
                    if (values->XgetNumValues() == 0)
                        module->presets.XremovePreset (preset);
                }
            }

            if (changed)
                module->XpropagateParentModifiedState (true);
        }
        else if (dynamic_cast<XOstrevinDeviceGUIComponent*> (twin) != nullptr)
        {
            xBaseEditorFeedDevicePreset (twin->model, [preset] (auto& device) { device.XremovePresetValues (preset); },
                                         "XOstrevinDeviceGUIComponent::XremovePreset: Invalid data model");
        }
    }

    // Sent once for the whole request, so that displays can refresh after the models have reached
    // their final state.
    XcallListenersLastFirst (displayListeners, [preset] (XSelectableDisplayListener& l) { l.XdisplayPresetModifiedRequest (preset); });
}
