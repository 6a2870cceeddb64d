#include "XOstrevinDeviceGUIComponent.h"

#include <base/core/XLogger.h>
#include <base/settings/XDSPDesignInfo.h>
#include <base/identities/XPelmorDeviceID.h>
#include <definitions/devices/XIOBoardDefinition.h>
#include <definitions/devices/XPelmorDeviceDefinition.h>
#include <definitions/library/XDefinitionLibraryManager.h>
#include <gui/dialogs/presets/XConsoleNewPresetDialog.h>
#include <gui/dialogs/devices/XDeviceCardConfigWarningDialog.h>
#include <model/cards/XDeviceIOCard.h>
#include <proxy/pelmor/XPelmorDeviceProxy.h>
#include <proxy/physical/XPelmorPhysicalDevice.h>
#include <gui/modal/XMessageBox.h>
#include <gui/text/XTextTables.h>
#include <model/container/XProjectContainer.h>
#include <model/container/XProjectPresetContainer.h>
#include <model/devices/XBaseDevice.h>
#include <model/devices/XDSPBaseDevice.h>
#include <model/devices/XOstrevinDevice.h>
#include <proxy/physical/XPhysicalDeviceManager.h>

namespace
{
    constexpr int xOstrevinBlockCopyToPresetLabel = 311;    // "Copy Device Values to Preset ..."
    constexpr int xOstrevinBlockNewPresetLabel = 299;       // "Create New Preset ..."
    constexpr int xOstrevinBlockRemovePresetLabel = 242;    // "Remove from Current Preset"
    constexpr int xOstrevinBlockRemove3rdPartyLabel = 505;  // "Remove All 3rd Party Control Configuration"
    constexpr int xOstrevinBlockItemsLabel = 506;           // "Items"
    constexpr int xOstrevinBlockTemplateLabel = 853;        // "Import Device Design from Templates..."
    constexpr int xOstrevinBlockImportFileLabel = 248;      // "Import Device Design from File ..."
    constexpr int xOstrevinBlockImportDeviceLabel = 249;    // "Import from Physical Device ..."
    constexpr int xOstrevinBlockExportFileLabel = 250;      // "Export Device Design to File ..."
    constexpr int xOstrevinBlockNewPresetPromptLabel = 309; // "Create a New Preset for the Project"
    constexpr int xOstrevinBlockNewPresetTitleLabel = 307;  // "Create New Preset"
    constexpr int xOstrevinBlockReplacePresetMessage = 199; // "\n\nDo you want to replace it?"
    constexpr int xOstrevinBlockCardWarningLabel = 675;     // "    WARNING       Device Physical card configuration ..."
    constexpr int xOstrevinBlockCardDialogTitle = 700;      // "Device I/O Config Conflict Warning"
    constexpr juce::int64 xOstrevinBlockNoCard = 9999999;
    constexpr int xOstrevinBlockSmallCapacity = 70;
    constexpr int xOstrevinBlockLargeCapacity = 200;
}

const juce::String XOstrevinDeviceGUIComponent::C_designFilePattern ("*.sxml");

XOstrevinDeviceGUIComponent::XOstrevinDeviceGUIComponent (XComponent* m)
    : XDeviceGUIComponent (m)
{
}

XOstrevinDeviceGUIComponent::~XOstrevinDeviceGUIComponent()
{
    XModalDialog::C_callbackListener.remove (this);
}

//==============================================================================
XDSPBaseDevice* XOstrevinDeviceGUIComponent::XgetDSPDevice() const
{
    auto* device = XgetDevice();
    return device != nullptr && device->XisDSPDevice() ? dynamic_cast<XDSPBaseDevice*> (model) : nullptr;
}

XProjectPresetContainer* XOstrevinDeviceGUIComponent::XgetPresetContainer() const
{
    auto* project = model != nullptr ? dynamic_cast<XProjectContainer*> (model->XgetContainerProject()) : nullptr;
    return project != nullptr ? project->presetContainer.get() : nullptr;
}

int XOstrevinDeviceGUIComponent::XgetPresetCapacity() const
{
    auto* device = XgetDevice();
    return device != nullptr && device->XgetDSPDeviceType() != 0 ? xOstrevinBlockLargeCapacity : xOstrevinBlockSmallCapacity;
}

void XOstrevinDeviceGUIComponent::xtellListeners (void (XGUIComponentListener::*request) (unsigned short), unsigned short preset)
{
    XcallListenersLastFirst (listeners, [request, preset] (XGUIComponentListener& l) { (l.*request) (preset); });
}

void XOstrevinDeviceGUIComponent::xcloseChildEditors()
{
    XcallListenersLastFirst (listeners, [this] (XGUIComponentListener& l) { l.XguiComponentDestroyChildEditorRequestHandler (this); });
}

//==============================================================================
void XOstrevinDeviceGUIComponent::xaddPresetGroup (juce::PopupMenu& menu, XDSPBaseDevice& dsp)
{
    auto* presets = XgetPresetContainer();

    if (presets == nullptr)
        return;

    const int capacity = XgetPresetCapacity();
    juce::PopupMenu copy;
    bool freeSlot = false;

    for (int n = 0; n < capacity; ++n)
    {
        const auto* name = presets->XgetPresetNameEntry ((uint16_t) n);

        if (name == nullptr || name->isEmpty())
        {
            freeSlot = true;
            continue;
        }

        copy.addItem (C_firstPresetMenuID + n, "(" + juce::String (n + 1) + ") - " + *name, true,
                      dsp.XhasPresetDefined ((juce::uint16) n));
    }

    if (freeSlot)
    {
        // A menu of no named preset still offers the new one after its separator.
        copy.addSeparator();
        copy.addItem (C_newPresetMenuID, XTextTables::XlookupLabel (xOstrevinBlockNewPresetLabel));
    }

    menu.addSubMenu (XTextTables::XlookupLabel (xOstrevinBlockCopyToPresetLabel), copy);

    const auto current = presets->currentPreset;
    menu.addItem (C_removePresetMenuID, XTextTables::XlookupLabel (xOstrevinBlockRemovePresetLabel),
                  current != XProjectPresetContainer::C_noPresetID && dsp.XhasPresetDefined (current), false);
}

bool XOstrevinDeviceGUIComponent::XhasCardConflict (XComponent* design, juce::int64 candidateId)
{
    auto* device = dynamic_cast<XOstrevinDevice*> (design);
    auto* manager = XPhysicalDeviceManager::XgetExistingInstance();

    if (device == nullptr || manager == nullptr)
        return false;

    const XPelmorDeviceID* reported = nullptr;
    bool configurable = false, danteOption = false;

    {
        const juce::ScopedLock sl (manager->XgetDeviceLock());
        auto* physical = dynamic_cast<XPelmorPhysicalDevice*> (manager->XgetDevice ((juce::uint64) candidateId));
        auto* proxy = physical != nullptr ? physical->XgetPelmorProxy() : nullptr;
        auto* model = proxy != nullptr ? dynamic_cast<XCardBasedDeviceDefinition*> (proxy->XgetDeviceDefinitionCache()) : nullptr;
        configurable = model != nullptr && model->XisIOCardConfigurable();
        danteOption = model != nullptr && model->XisDanteOptionAvailable();
        reported = proxy != nullptr ? dynamic_cast<const XPelmorDeviceID*> (proxy->XgetDeviceID()) : nullptr;
    }

    if (! configurable)
        return false;

    const auto designID = [] (const std::unique_ptr<XDeviceIOCard>& card)
    {
        const auto id = card != nullptr ? (juce::int64) card->objectID : 0;
        return id == xOstrevinBlockNoCard ? 0 : id;
    };

    const auto conflicts = [] (juce::int64 found, juce::int64 designed)
    {
        if (found == 0 || found == designed)
            return false;

        // A fitted card the library does not know is not ours to judge; a
        // fitted card where the design left the slot empty is a difference.
        auto* board = dynamic_cast<XIOBoardDefinition*> (XDefinitionLibraryManager::XgetDefinition ((juce::uint32) found));
        return board != nullptr && ! XIOBoardDefinition::XareCardsEquivalent ((int) found, (int) designed);
    };

    const auto* definition = device->XgetDeviceDefinition();
    const int slots = definition != nullptr && definition->XisIOCardConfigurable()
                    ? juce::jmin (definition->XgetIOCardMax(), (int) XCardConnectivityComponent::C_numSlots) : 0;

    for (int s = 0; s < slots; ++s)
        if (conflicts (reported != nullptr ? reported->deviceCardID[s] : 0, designID (device->slotCard[s])))
            return true;

    // The card a device reports as its Dante card is its Dante option card,
    // which only the design's Dante option card can match; a built-in Dante
    // interface follows the sampling rate and is no choice of the design's.
    return danteOption && conflicts (reported != nullptr ? reported->deviceDanteCardID : 0, designID (device->danteCard));
}

void XOstrevinDeviceGUIComponent::xaddModelMapGroup (juce::PopupMenu& menu, const char* logName)
{
    auto* device = XgetDevice();

    if (device == nullptr || ! device->XisSupportConfigMapping())
        return;

    mapCandidates.clearQuick();
    cardMatchFlags.clearQuick();

    if (auto* manager = XPhysicalDeviceManager::XgetExistingInstance())
        manager->XgetDeviceListForModel (device->XgetDevicePhysicalModelName(), mapCandidates);

    juce::PopupMenu sub;
    const bool bound = XisDeviceBound (*device);

    for (int i = 0; i < mapCandidates.size(); ++i)
    {
        const auto candidate = XlookupCandidate (mapCandidates.getUnchecked (i));

        if (! candidate.found)
        {
            cardMatchFlags.add (0);
            continue;
        }

        const bool conflict = XhasCardConflict (model, candidate.id);
        cardMatchFlags.add (conflict ? 0 : 1);
        sub.addItem (XcandidateItem (C_firstCandidateMenuID + i, candidate, false, bound && candidate.id == device->mappedDeviceID,
                                     conflict ? XTextTables::XlookupLabel (xOstrevinBlockCardWarningLabel) : juce::String()));
    }

    if (sub.getNumItems() == 0)
        sub.addItem (C_noDeviceMenuID, XTextTables::XlookupLabel (C_noDeviceLabel), false, false);

    XLogger::Xlog (XLOG_DEBUG, juce::String (logName) + "->XpreparePopup map candidates : " + juce::String (mapCandidates.size()));
    menu.addSubMenu (XTextTables::XlookupLabel (C_mapMenuLabel), sub);
    menu.addSeparator();
}

bool XOstrevinDeviceGUIComponent::XpreparePopup (juce::PopupMenu* menu)
{
    auto* device = XgetDevice();

    if (menu == nullptr || device == nullptr || operatingMode == XGUI_MODE_OPERATE)
        return XDeviceGUIComponent::XpreparePopup (menu);

    if (auto* dsp = XgetDSPDevice())
    {
        const bool importing = device->XisSupportImportDesign();
        const bool exporting = device->XisSupportExportDesign();
        menu->addSeparator();
        xaddPresetGroup (*menu, *dsp);

        if (dynamic_cast<XOstrevinDevice*> (model) != nullptr && device->XgetDSPDeviceType() == 0)
        {
            menu->addSeparator();
            const int count = dsp->Xget3rdPartyControlConfigCount();
            auto text = XTextTables::XlookupLabel (xOstrevinBlockRemove3rdPartyLabel);

            if (count > 0)
                text << " - (" << count << " " << XTextTables::XlookupLabel (xOstrevinBlockItemsLabel) << ")";

            menu->addItem (C_remove3rdPartyMenuID, text, count > 0, false);
        }

        menu->addSeparator();

        if (importing || exporting)
        {
            if (importing)
            {
                if (XDSPDesignInfo::XhasDesignDescription (device->XgetDeviceModel()))
                    menu->addItem (C_importTemplateMenuID, XTextTables::XlookupLabel (xOstrevinBlockTemplateLabel));

                menu->addItem (C_importFileMenuID, XTextTables::XlookupLabel (xOstrevinBlockImportFileLabel));
                readBackCandidates.clearQuick();
                auto* manager = XPhysicalDeviceManager::XgetExistingInstance();

                if (manager != nullptr && manager->XgetDeviceListForModel (device->XgetDevicePhysicalModelName(), readBackCandidates))
                    menu->addItem (C_importDeviceMenuID, XTextTables::XlookupLabel (xOstrevinBlockImportDeviceLabel));
            }

            if (exporting)
                menu->addItem (C_exportFileMenuID, XTextTables::XlookupLabel (xOstrevinBlockExportFileLabel));

            menu->addSeparator();
        }
    }

    xaddModelMapGroup (*menu, "XOstrevinDeviceGUIComponent");
    return XDeviceGUIComponent::XpreparePopup (menu);
}

//==============================================================================
bool XOstrevinDeviceGUIComponent::xperformModelMapAction (int id, const char* logName)
{
    if (id == C_noDeviceMenuID)
    {
        XLogger::Xlog (XLOG_DEBUG, juce::String (logName) + "->XperformPopupAction ID pressed : " + juce::String (id));
        return true;
    }

    if (id < C_noDeviceMenuID + 1 || XgetDevice() == nullptr)
        return false;

    const int index = id - C_firstCandidateMenuID;
    const bool warn = index >= 0 && index < cardMatchFlags.size() && index < mapCandidates.size()
                   && cardMatchFlags.getUnchecked (index) == 0;

    if (! xmapCandidate (id, true))
    {
        XLogger::Xlog (XLOG_DEBUG, juce::String (logName) + "->XperformPopupAction Unable to map device : ");
        return true;
    }

    // The mapping stands; the warning only shows what differs. Choosing the
    // bound device again unmaps it, which leaves nothing to warn of.
    auto* manager = XPhysicalDeviceManager::XgetExistingInstance();
    auto* design = dynamic_cast<XOstrevinDevice*> (model);
    const bool mapped = XgetDevice()->mappedDeviceID == mapCandidates.getUnchecked (index);

    if (! warn || ! mapped || manager == nullptr || design == nullptr)
        return true;

    auto* dialog = XDeviceCardConfigWarningDialog::XgetInstance();

    {
        const juce::ScopedLock sl (manager->XgetDeviceLock());
        auto* physical = dynamic_cast<XPelmorPhysicalDevice*> (manager->XgetDevice ((juce::uint64) mapCandidates.getUnchecked (index)));

        if (physical == nullptr)
            return true;

        XDeviceCardConfigWarningDialog::C_warningScreen->XactivateScreen (design, physical);
    }

    XModalDialog::XdisplayModalDialog (dialog, XTextTables::XlookupLabel (xOstrevinBlockCardDialogTitle), true, true, 0);

    return true;
}

void XOstrevinDeviceGUIComponent::XperformPopupAction (int id)
{
    if (id >= C_firstPresetMenuID && id < C_firstPresetMenuID + 200)
    {
        const auto preset = (unsigned short) (id - C_firstPresetMenuID);

        // A preset that already holds this device's values loses them: the
        // user is asked first, as every other overwrite asks.
        if (auto* dsp = XgetDSPDevice(); dsp != nullptr && dsp->XhasPresetDefined (preset))
        {
            const auto* presets = XgetPresetContainer();
            const auto* name = presets != nullptr ? presets->XgetPresetNameEntry (preset) : nullptr;
            const auto entry = "(" + juce::String (preset + 1) + ") - " + (name != nullptr ? *name : juce::String());

            if (! XMessageBox::XshowYesNoMessage (entry + XTextTables::XlookupMessage (xOstrevinBlockReplacePresetMessage)))
                return;
        }

        return xtellListeners (&XGUIComponentListener::XguiComponentCopyValueToPresetRequestHandler, preset);
    }

    switch (id)
    {
        case C_newPresetMenuID:
        {
            auto* presets = XgetPresetContainer();

            if (XgetDSPDevice() == nullptr || presets == nullptr)
                return;

            const int capacity = dynamic_cast<XOstrevinDevice*> (model) != nullptr ? XgetPresetCapacity() : xOstrevinBlockSmallCapacity;
            XModalDialog::XaddDialogResultListener (this);
            auto* dialog = XConsoleNewPresetDialog::XgetInstance();
            dialog->XsetupDialog (presets, (unsigned int) capacity, XTextTables::XlookupLabel (xOstrevinBlockNewPresetPromptLabel));
            XModalDialog::XdisplayModalDialog (dialog, XTextTables::XlookupLabel (xOstrevinBlockNewPresetTitleLabel),
                                               true, true, C_newPresetDialogID);
            return;
        }

        case C_removePresetMenuID:
        {
            auto* presets = XgetPresetContainer();

            if (XgetDSPDevice() != nullptr && presets != nullptr && presets->currentPreset != XProjectPresetContainer::C_noPresetID)
                xtellListeners (&XGUIComponentListener::XguiComponentRemovePresetRequestHandler, presets->currentPreset);

            return;
        }

        case C_remove3rdPartyMenuID:
            if (XgetDSPDevice() != nullptr)
                model->XpropagateParentRemove3rdPartyControlConfigRequest (-1, (unsigned short) model->componentID, 0);

            return;

        case C_importTemplateMenuID:   return ximportFromTemplate();
        case C_importFileMenuID:       return ximportFromFile();
        case C_importDeviceMenuID:     return ximportFromPhysicalDevice();
        case C_exportFileMenuID:       return xexportToFile();
        default:                       break;
    }

    if (! xperformModelMapAction (id, "XOstrevinDeviceGUIComponent"))
        XDeviceGUIComponent::XperformPopupAction (id);
}

void XOstrevinDeviceGUIComponent::XmodalDialogResultCallback (int dialogId, int result)
{
    XModalDialog::C_callbackListener.remove (this);

    switch (dialogId)
    {
        case C_newPresetDialogID:
            // The dialog ends with the new preset's slot; Cancel, a failed
            // creation and a close of the window with -1.
            if (result >= 0 && result <= 199)
                xtellListeners (&XGUIComponentListener::XguiComponentCopyValueToPresetRequestHandler, (unsigned short) result);

            return;

        case C_readBackDialogID:
            xreadBackChosenDevice (result);
            return;

        case C_templateDialogID:
            xtemplateDialogEnded (result);
            return;

        default:
            return;
    }
}

//==============================================================================
void XOstrevinDSPDeviceGUIComponent::paint (juce::Graphics& g)
{
    XOstrevinDeviceGUIComponent::paint (g);

    if (operatingMode != XGUI_MODE_EDIT || ! thirdPartyHighlight)
        return;

    g.setColour (juce::Colours::white);
    g.drawEllipse (2.0f, 2.0f, 8.0f, 8.0f, 1.0f);
    g.setColour (juce::Colours::red);
    g.fillEllipse (3.0f, 3.0f, 6.0f, 6.0f);
}
