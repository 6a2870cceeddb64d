/*
 * Shows the DSP blocks of a schematic and turns their menu choices, property edits and file
 * imports into calls on the model or requests to the listeners. XobtainDataFromModel copies what
 * painting and the menu need, so some of what they show is as old as the last fetch, while
 * validity and presets are read live. XpreparePopup and XperformPopupAction are a pair tied by the
 * item ids. Saving to a new preset is split in two: xnewPreset opens the dialog and
 * XmodalDialogResultCallback finishes the job. Coefficient files pass through
 * xsetCoefficientsFromFile, which touches the model as its last step.
 */
#include "XGUIDSPModuleComponent.h"

#include <base/core/XLogger.h>
#include <base/utilities/XUtility.h>
#include <definitions/modules/XAWDSPModuleDefinition.h>
#include <definitions/modules/XDSPModuleDefinition.h>
#include <gui/dialogs/presets/XConsoleNewPresetDialog.h>
#include <gui/editor/XSelectableDisplay.h>
#include <gui/lookandfeel/XLookAndFeel.h>
#include <gui/modal/XMessageBox.h>
#include <gui/text/XLabelText.h>
#include <gui/text/XTextTables.h>
#include <gui/twins/XGUIConstant.h>
#include <gui/widgets/XFileSelectionBox.h>
#include <model/container/XProjectContainer.h>
#include <model/container/XProjectPresetContainer.h>
#include <model/dsp/XAWDSPModuleComponent.h>
#include <model/dsp/XDSPIOModuleComponent.h>
#include <model/dsp/XDSPModuleComponent.h>
#include <model/dsp/XModulePreset.h>
#include <model/connectivity/XBlockLayout.h>

namespace
{
    // The parameter numbers go to the model as a single byte, so they must stay within 0 to 255.
    // The property numbers are compared with the id in XupdatePropertyAttributes. The 41 here has
    // nothing to do with the menu's Copy item, which has the same number.
    constexpr int xGUIDSPModuleFIRParameter = 6;
    constexpr int xGUIDSPModuleAECParameter = 41;
    constexpr int xGUIDSPModuleAECProperty = 211;
    constexpr int xGUIDSPModuleFIRProperty = 181;

    /** Larger files are no coefficient or configuration file: refused before reading. */
    constexpr juce::int64 xGUIDSPModuleMaxFileSize = 4 * 1024 * 1024;

    /** The parameter key of the module views: channel byte 255, module type and aux 0. */
    bool xGUIDSPModuleSetParameter (XDSPModuleComponent& module, int parameter, const juce::MemoryBlock& block)
    {
        // The var takes its own copy of the block, so the caller may reuse or drop its block
        // afterwards. The result is the model's: false means the value was not accepted.
        return module.XsetCurrentValue (0, 255, 0, (juce::uint8) parameter, juce::var (block));
    }

    bool xGUIDSPModuleFileTooLarge (const juce::File& file)
    {
        // The limit itself still passes: 4194304 bytes are accepted, 4194305 are refused. A file
        // that doesn't exist has size 0 and passes too, which leaves the error to the loader.
        if (file.getSize() <= xGUIDSPModuleMaxFileSize)
            return false;

        XLogger::Xlog (XLOG_ERROR, "XGUIDSPModuleComponent: file refused, larger than 4 MB: " + file.getFullPathName());
        XMessageBox::XshowWarningMessage (XTextTables::XlookupMessage (401) + file.getFullPathName());
        return true;
    }
}

XGUIDSPModuleComponent::XGUIDSPModuleComponent (XComponent* m)
    : XGUIModuleConnectivityComponent (m)
{
    xsetSizeLimits (XBlockLayout::C_moduleLeastSize.x, XBlockLayout::C_moduleLeastSize.y, 300, 400);
}

XGUIDSPModuleComponent::~XGUIDSPModuleComponent()
{
    // The listener list is static and outlives the view. Without this, a view deleted while its
    // new-preset dialog is open would leave a dangling pointer there for the dialog's result to
    // call.
    XModalDialog::C_callbackListener.remove (this);
}

template <typename Call>
void XGUIDSPModuleComponent::xtell (Call&& call)
{
    XcallListenersLastFirst (listeners, std::forward<Call> (call));
}

// Null when there is no model or it is of another class, as the cast accepts a null pointer.
// Callers test the result, or rely on a caller that has.
XDSPModuleComponent* XGUIDSPModuleComponent::XgetDSPModel() const
{
    return dynamic_cast<XDSPModuleComponent*> (model);
}

// Any missing link (DSP model, project, container) gives null; the menu then leaves out its preset
// part and xnewPreset does nothing.
XProjectPresetContainer* XGUIDSPModuleComponent::XgetPresetContainer() const
{
    auto* module = XgetDSPModel();
    auto* project = module != nullptr ? dynamic_cast<XProjectContainer*> (module->XgetContainerProject()) : nullptr;
    return project != nullptr ? project->presetContainer.get() : nullptr;
}

int XGUIDSPModuleComponent::XgetFIRMaximumTaps (int choice)
{
    // The choice counts from 1 while the table counts from 0: choice 1 reads entry 0, and the last
    // valid choice, C_numFirTaps, reads the last entry read here. An entry holds one less than the
    // tap count, hence the + 1. The result 0 means that the choice has no tap count, which
    // xreloadFIRCoefficients tests for.
    if (choice < 1 || choice > XDSPModuleComponent::C_numFirTaps)
        return 0;

    return XDSPModuleComponent::C_firTapTable[choice - 1] + 1;
}

//==============================================================================
void XGUIDSPModuleComponent::xinitializeModuleView()
{
    // Lets paint choose the base colour from the module's valid flag; while this is true, paint
    // leaves the colour alone.
    fixedBaseColour = false;
    // Comes before the colours so that whatever the inherited set-up assigns to them is replaced
    // by the values below.
    XGUIConnectivityComponent::XobjectInitialize();
    labelColour = juce::Colour (0xFFFFFFFFu);
    borderColour = juce::Colour (0xFF000000u);
    baseColour = XGUIConstant::C_dspModuleDefaultBaseColour;
}

void XGUIDSPModuleComponent::XobjectInitialize()
{
    xinitializeModuleView();
}

void XGUIDSPModuleComponent::XobtainDataFromModel()
{
    XGUIConnectivityComponent::XobtainDataFromModel();

    // With a model of another class the former device type stays.
    if (auto* module = XgetDSPModel())
        dspDeviceType = module->XgetDSPDeviceType();
}

void XGUIDSPModuleComponent::paint (juce::Graphics& g)
{
    // Worked out on each paint, so after the valid flag changes a repaint is enough to show it.
    if (auto* module = XgetDSPModel(); module != nullptr && ! fixedBaseColour)
        baseColour = module->valid ? XGUIConstant::C_dspModuleDefaultBaseColour : XGUIConstant::C_dspModuleDisabledBaseColour;

    XGUIConnectivityComponent::paint (g);

    if (operatingMode == XGUI_MODE_EDIT && thirdPartyHighlight)
    {
        // A marker in the top left corner, drawn after the block so that it isn't covered: the
        // white ring spans 2 to 10 in both directions and the red disc inside it 3 to 9.
        g.setColour (juce::Colours::white);
        g.drawEllipse (2.0f, 2.0f, 8.0f, 8.0f, 1.0f);
        g.setColour (juce::Colour (0xFFFF0000u));
        g.fillEllipse (3.0f, 3.0f, 6.0f, 6.0f);
    }
}

//==============================================================================
bool XGUIDSPModuleComponent::xoneComponentSelected() const
{
    // An owner that is no XSelectableDisplay counts as no single selection, which greys the
    // parameter copy, paste, reset, export and import items.
    auto* display = dynamic_cast<XSelectableDisplay*> (owner);
    return display != nullptr && display->selectedComponents.size() == 1;
}

bool XGUIDSPModuleComponent::XpreparePopup (juce::PopupMenu* menu)
{
    auto* module = XgetDSPModel();

    // True is returned here as well, with the menu left as it came in.
    if (menu == nullptr || operatingMode == XGUI_MODE_OPERATE || module == nullptr)
        return true;

    menu->addSeparator();
    auto* definition = module->XgetDSPModuleDefinition();
    auto* presets = XgetPresetContainer();

    if (presets != nullptr && definition != nullptr && ! definition->XisNoPreset())
    {
        juce::PopupMenu sub;
        bool anyFree = false;

        // The item id is 200 plus the slot, while the text counts from 1: slot 4 becomes item 204
        // and reads "(5) - " and its name. XperformPopupAction takes 200 to 399 for slots, so the
        // slot count must not exceed 200. A tick marks the presets the module already has values
        // in.
        for (int i = 0; i < XgetPresetSlotCount(); ++i)
        {
            auto* name = presets->XgetPresetNameEntry ((uint16_t) i);

            // A slot without a name is free. It is not listed, but one such slot is enough to
            // offer the item that creates a new preset.
            if (name == nullptr || name->isEmpty())
            {
                anyFree = true;
                continue;
            }

            sub.addItem (200 + i, "(" + juce::String (i + 1) + ") - " + *name, true, module->XgetPreset (i) != nullptr);
        }

        if (anyFree)
        {
            sub.addSeparator();
            sub.addItem (401, XLabelText::XgetText (XLABEL_CREATE_NEW_PRESET_299));
        }

        menu->addSubMenu (XLabelText::XgetText (XLABEL_SAVE_MODULE_VALUES_TO_PRESET), sub);
        // A number above 199 is no slot; testing it first keeps XgetPreset from being called with
        // it, and the item is greyed.
        const int current = presets->currentPreset;
        menu->addItem (80, XLabelText::XgetText (XLABEL_REMOVE_FROM_CURRENT_PRESET),
                       current <= 199 && module->XgetPreset (current) != nullptr);
    }

    if (dspDeviceType == 0)
    {
        menu->addSeparator();
        const int n = module->thirdPartyList != nullptr ? (int) module->thirdPartyList->configurations.size() : 0;
        const auto label = XLabelText::XgetText (XLABEL_REMOVE_ALL_3RD_PARTY_CONTROL_CONFIGURATION);

        // The count is part of the text when there is something to remove; otherwise the item
        // stays visible but greyed.
        if (n > 0)
            menu->addItem (81, label + " - (" + juce::String (n) + " " + XLabelText::XgetText (XLABEL_ITEMS) + ")", true);
        else
            menu->addItem (81, label, false);
    }

    const bool one = xoneComponentSelected();
    // The copy buffer is shared by the whole process, which is how values copied from one module
    // can be pasted into another.
    const auto& buffer = XCompilableComponent::C_globalModuleParamCopyBuffer();
    // Paste needs the same definition name and the same dimensions. The buffer's field names
    // differ from the module's: input groups are compared with numChannels and output groups with
    // numAux. A module with 4 input groups can't take a buffer whose numChannels is 8. Without a
    // definition nothing is similar.
    const bool similar = definition != nullptr && definition->XgetName() == buffer.definitionName
                         && module->numInGroups == buffer.numChannels && module->numOutGroups == buffer.numAux
                         && module->numBands == buffer.numBands;

    menu->addSeparator();
    menu->addItem (82, XLabelText::XgetText (XLABEL_COPY_PARAMETERS_TO_SIMILAR_MODULE), one);
    menu->addItem (83, XLabelText::XgetText (XLABEL_PASTE_PARAMETERS_FROM_SIMILAR_MODULE), one && similar);
    menu->addItem (84, XLabelText::XgetText (XLABEL_RESET_PARAMETERS_TO_DEFAULT), one);

    if (definition != nullptr && definition->XisSupportExportConfig())
    {
        menu->addSeparator();
        menu->addItem (85, XLabelText::XgetText (XLABEL_EXPORT_MODULE_CONFIG_PARAMETERS_TO_FILE), one);
        menu->addItem (86, XLabelText::XgetText (XLABEL_IMPORT_MODULE_CONFIG_PARAMETERS_FROM_FILE), one);
    }

    if (editingEnabled)
    {
        menu->addSeparator();
        menu->addItem (41, XLabelText::XgetText (XLABEL_COPY), XallowCopy());
        menu->addItem (40, XLabelText::XgetText (XLABEL_DELETE), XallowDelete());
        menu->addSeparator();
        menu->addItem (42, XLabelText::XgetText (XLABEL_MOVE_TO_TOP));
        menu->addItem (43, XLabelText::XgetText (XLABEL_MOVE_TO_BACK));
    }

    return true;
}

void XGUIDSPModuleComponent::XperformPopupAction (int id)
{
    auto* module = XgetDSPModel();

    // Turns the item id back into its slot, 200 to 0 and 399 to 199. No case label of the switch
    // lies in this range; a new fixed item must keep out of it too, as 401 does.
    if (id >= 200 && id <= 399)
    {
        const auto preset = (unsigned short) (id - 200);
        xtell ([preset] (XGUIComponentListener& l) { l.XguiComponentCopyValueToPresetRequestHandler (preset); });
        return;
    }

    switch (id)
    {
        case 40: xtell ([] (XGUIComponentListener& l) { l.XguiComponentDeleteRequestHandler(); }); return;
        case 41: xtell ([] (XGUIComponentListener& l) { l.XguiComponentCopyRequestHandler(); }); return;
        case 42: xtell ([] (XGUIComponentListener& l) { l.XguiComponentMoveToTopRequestHandler(); }); return;
        case 43: xtell ([] (XGUIComponentListener& l) { l.XguiComponentMoveToBackRequestHandler(); }); return;

        case 80:
            if (auto* presets = XgetPresetContainer(); module != nullptr && presets != nullptr
                                                        && presets->currentPreset != XProjectPresetContainer::C_noPresetID)
            {
                // Copied by value into the call, so that every listener gets the same number even
                // if one of them changes the current preset.
                const auto preset = presets->currentPreset;
                xtell ([preset] (XGUIComponentListener& l) { l.XguiComponentRemovePresetRequestHandler (preset); });
            }
            return;

        case 81:
            if (module != nullptr)
                module->XpropagateParentRemove3rdPartyControlConfigRequest (-1, 0, (unsigned short) module->componentID);
            return;

        case 82:
            if (module == nullptr || ! module->XsetCurrentValueToParamCopyBuffer())
                XMessageBox::XshowWarningMessage (XTextTables::XlookupMessage (161));
            return;

        // The menu compared the buffer when it was built; the model has the last word here, and
        // its refusal shows a warning.
        case 83:
            if (module == nullptr || ! module->XapplyParamCopyBuffer())
                XMessageBox::XshowWarningMessage (XTextTables::XlookupMessage (162));
            return;

        case 84:
            if (module != nullptr)
                module->XapplyDefaultValueToModule();
            return;

        case 85: xexportParameters(); return;
        case 86: ximportParameters(); return;
        case 401: xnewPreset(); return;
        default: break;
    }

    // Reached through default alone, as the cases above all return; ids unknown here are left to
    // the base class.
    XGUIComponent::XperformPopupAction (id);
}

void XGUIDSPModuleComponent::xexportParameters()
{
    juce::File file;

    // Cancelling the file choice ends the export without a message.
    if (! XFileSelectionBox::XchooseFromBrowseFolder (XTextTables::XlookupMessage (288), "*.dspxml", true, file))
        return;

    auto* module = XgetDSPModel();
    juce::String error;

    // The module writes a temporary file and moves it over the target, so an
    // existing file is replaced only by a complete one.
    if (module != nullptr && module->XexportCurrentValueToFile (file, error))
        XMessageBox::XshowInfoMessage (XTextTables::XlookupMessage (289) + file.getFileName());
    else
        XMessageBox::XshowWarningMessage (error);
}

void XGUIDSPModuleComponent::ximportParameters()
{
    juce::File file;

    if (! XFileSelectionBox::XchooseFromBrowseFolder (XTextTables::XlookupMessage (288), "*.dspxml", false, file))
        return;

    // Asks for the child editor to be closed before the import replaces the values it was opened
    // on. The request goes out once a file is chosen, even if the import then fails, but not when
    // the choice is cancelled.
    xtell ([this] (XGUIComponentListener& l) { l.XguiComponentDestroyChildEditorRequestHandler (this); });
    auto* module = XgetDSPModel();
    juce::String error;

    if (module != nullptr && module->XimportCurrentValueFromFile (file, error))
        XMessageBox::XshowInfoMessage (XTextTables::XlookupMessage (290));
    else
        XMessageBox::XshowWarningMessage (error);
}

void XGUIDSPModuleComponent::xnewPreset()
{
    auto* presets = XgetPresetContainer();

    if (XgetDSPModel() == nullptr || presets == nullptr)
        return;

    // Registered before the dialog is shown, so that its result can't arrive unheard. The callback
    // or the destructor takes the registration back; the early return above must stay ahead of it.
    XModalDialog::XaddDialogResultListener (this);
    auto* dialog = XConsoleNewPresetDialog::XgetInstance();
    dialog->XsetupDialog (presets, (unsigned int) XgetPresetSlotCount(), XLabelText::XgetText (XLABEL_CREATE_A_NEW_PRESET_FOR_THE));
    XModalDialog::XdisplayModalDialog (dialog, XLabelText::XgetText (XLABEL_CREATE_NEW_PRESET_307), true, true, C_newPresetDialogID);
}

void XGUIDSPModuleComponent::XmodalDialogResultCallback (int dialogId, int result)
{
    // Only the new-preset dialog this view opened is its business.
    if (dialogId != C_newPresetDialogID)
        return;

    // Ends the registration whatever the result, cancelling included; the next xnewPreset
    // registers again.
    XModalDialog::C_callbackListener.remove (this);

    // The result is the slot, counted from 0, and takes the same route as a listed preset: result
    // 5 sends the request that menu item 205 would. Any value outside 0 to 199 copies nothing.
    if (result >= 0 && result <= 199)
    {
        const auto preset = (unsigned short) result;
        xtell ([preset] (XGUIComponentListener& l) { l.XguiComponentCopyValueToPresetRequestHandler (preset); });
    }
}

//==============================================================================
bool XGUIDSPModuleComponent::XupdatePropertyAttributes (KavrelPropertyID id, juce::var& value)
{
    const int property = (int) id;

    // The model is asked first. The two file properties below get their turn when it doesn't
    // accept the edit.
    if (model != nullptr && model->XupdatePropertyAttributes (id, value))
    {
        if (property == 10 || property == 11 || property == 12)
        {
            bool open = false;
            xtell ([this, &open] (XGUIComponentListener& l) { l.XguiComponentCheckChildEditorOpenedHandler (this, open); });

            if (open)
                xtell ([this] (XGUIComponentListener& l) { l.XguiComponentDoubleClickRequestHandler (this); });
        }

        return true;
    }

    // Must come before the two loaders, which use the DSP model without testing it for null.
    if (XgetDSPModel() == nullptr)
        return false;

    if (property == xGUIDSPModuleAECProperty)
        return xloadEchoCancellerConfig();

    if (property == xGUIDSPModuleFIRProperty)
        return xreloadFIRCoefficients();

    return false;
}

// Chooses a file, checks its size, has load fill the block, then hands the block to the model. The
// first step that fails ends the sequence with false, so the model's value is not touched by an
// unusable file. The block belongs to the caller, who can still read it afterwards, as the FIR
// reload does for its message. Call it with a DSP model present.
template <typename Load>
bool XGUIDSPModuleComponent::xsetCoefficientsFromFile (int parameter, juce::MemoryBlock& block, Load&& load)
{
    juce::File file;

    // The size test runs just for a chosen file, as a cancelled choice already ends the condition.
    if (! XFileSelectionBox::XchooseFromBrowseFolder (XLabelText::XgetText (XLABEL_SELECT_THE_COEFFICIENT_FILE), "*", false, file)
        || xGUIDSPModuleFileTooLarge (file))
        return false;

    juce::String error;

    // The loader explains its own failure through error; a refusal by the model, further down, has
    // a fixed message.
    if (! load (file, block, error))
    {
        XMessageBox::XshowWarningMessage (error);
        return false;
    }

    if (! xGUIDSPModuleSetParameter (*XgetDSPModel(), parameter, block))
    {
        XMessageBox::XshowWarningMessage (XTextTables::XlookupMessage (407));
        return false;
    }

    return true;
}

bool XGUIDSPModuleComponent::xloadEchoCancellerConfig()
{
    // Cancelling returns false, so for the caller it is the same as a property edit that was not
    // accepted.
    if (! XMessageBox::XshowOkCancelMessage ("Please select the config file for ADI AEC."))
        return false;

    juce::MemoryBlock block;

    if (! xsetCoefficientsFromFile (xGUIDSPModuleAECParameter, block, [] (const juce::File& file, juce::MemoryBlock& b, juce::String& error)
                                    { return XUtility::XloadAECADIConfigFromFile (file, b, error); }))
        return false;

    XMessageBox::XshowInfoMessage ("Imported config file successfully.");
    return true;
}

bool XGUIDSPModuleComponent::xreloadFIRCoefficients()
{
    auto* module = XgetDSPModel();
    // The module's bandCount serves as the tap choice here, counted from 1, not as the number of
    // taps.
    const int maximum = XgetFIRMaximumTaps (module->bandCount);

    // Tested before any question is shown, so a module without a valid choice never gets to the
    // file selection.
    if (maximum == 0)
    {
        XLogger::Xlog (XLOG_ERROR, "XGUIDSPModuleComponent::xreloadFIRCoefficients: No tap count for NUM_FRQ " + juce::String (module->bandCount)
                                       + ", expected 1 to 12. Reload refused");
        return false;
    }

    if (! XMessageBox::XshowOkCancelMessage (XTextTables::XlookupMessage (405) + juce::String (maximum) + XTextTables::XlookupMessage (406)))
        return false;

    juce::MemoryBlock block;

    // The maximum travels into the loader by value, so the limit applied is the one the user was
    // just shown.
    if (! xsetCoefficientsFromFile (xGUIDSPModuleFIRParameter, block, [maximum] (const juce::File& file, juce::MemoryBlock& b, juce::String& error)
                                    { return XUtility::XloadFIRCoefficientFromFile (file, b, maximum, error); }))
        return false;

    // The number shown is the block's size in bytes divided by four: 2048 bytes read as 512.
    XMessageBox::XshowInfoMessage (XTextTables::XlookupMessage (408) + juce::String ((int) (block.getSize() / 4)));
    return true;
}

//==============================================================================
void XGUIDSPIOModuleComponent::XobjectInitialize()
{
    xinitializeModuleView();
}

void XGUIDSPIOModuleComponent::XobtainDataFromModel()
{
    // With a model of another class both counts keep their former values.
    if (auto* io = dynamic_cast<XDSPIOModuleComponent*> (model))
    {
        physicalInputCount = io->XgetPhysicalInputConnection();
        physicalOutputCount = io->XgetPhysicalOutputConnection();
    }

    XGUIDSPModuleComponent::XobtainDataFromModel();
}

void XGUIDSPIOModuleComponent::paint (juce::Graphics& g)
{
    XGUIDSPModuleComponent::paint (g);

    // The status line is left out while the block is being moved, and for the device types other
    // than 0.
    if (moveInProgress || dspDeviceType != 0)
        return;

    // One direction is enough: no inputs and 2 outputs count as active, 0 and 0 do not.
    const bool active = physicalInputCount > 0 || physicalOutputCount > 0;
    g.setFont (juce::Font (XLookAndFeel::C_fontSizeSmall));
    g.setColour (active ? juce::Colour (0xFF00FF00u) : XGUIConstant::C_dspModuleBackgroundMessageColour);
    g.drawText (XLabelText::XgetText (active ? XLABEL_ACTIVE_PHYSICAL_IO : XLABEL_NO_PHYSICAL_IO),
                juce::Rectangle<int> (3, 20, getWidth() - 6, 15), juce::Justification::centred, true);
}

void XGUIDSPFeedbackModuleComponent::paint (juce::Graphics& g)
{
    const float w = (float) getWidth(), h = (float) getHeight();
    XGUIDSPModuleComponent::paint (g);
    g.setColour (juce::Colour (0xFF808080u));
    // Painted last to lie over the block. At 120 by 90 the bar runs down x = 60 from y = 20 to 87,
    // with 5 pixels on either side of that line.
    g.drawLine (w * 0.5f, 20.0f, w * 0.5f, h - 3.0f, 10.0f);
}

//==============================================================================
XGUIAWDSPModuleComponent::XGUIAWDSPModuleComponent (XComponent* m)
    : XGUINamedComponent (m)
{
    xsetSizeLimits (XBlockLayout::C_moduleLeastSize.x, XBlockLayout::C_moduleLeastSize.y, 300, 400);
}

void XGUIAWDSPModuleComponent::XobjectInitialize()
{
    // The base set-up runs first so that the two colours below have the last word.
    XGUINamedComponent::XobjectInitialize();
    borderColour = juce::Colour (0xFF000000u);
    baseColour = XGUIConstant::C_dspModuleDefaultBaseColour;
}

void XGUIAWDSPModuleComponent::XobtainDataFromModel()
{
    XGUINamedComponent::XobtainDataFromModel();

    if (auto* module = dynamic_cast<XAWDSPModuleComponent*> (model))
    {
        auto* definition = dynamic_cast<XAWDSPModuleDefinition*> (module->definition);
        // A missing definition, or one of another class, gives an empty description; the channel
        // line is still drawn.
        description = definition != nullptr ? definition->XgetDescription() : juce::String();
        // Anything below 2 is shown as one channel: 0 becomes 1, while 6 stays 6.
        channelCount = module->numChannels < 2 ? 1 : module->numChannels;
    }
}

void XGUIAWDSPModuleComponent::paint (juce::Graphics& g)
{
    const auto text = description + "\nChannel: " + juce::String (channelCount);
    XGUINamedComponent::paint (g);
    g.setColour (juce::Colours::white);
    g.setFont (juce::Font (XLookAndFeel::C_fontSizeMedium));
    // The top 15 pixels are left to the inherited drawing. The text, description and channel line
    // together, is fitted into at most five lines in the rest.
    g.drawFittedText (text, juce::Rectangle<int> (0, 15, getWidth(), getHeight() - 15), juce::Justification::centred, 5);
}
