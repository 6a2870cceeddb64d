#include "XOstrevinDeviceGUIComponent.h"

#include <base/core/XLogger.h>
#include <base/settings/XSystemSetting.h>
#include <base/utilities/XUtility.h>
#include <gui/dialogs/common/XAsyncUserSelectionDialog.h>
#include <gui/dialogs/project/XConsoleDesignTemplateSelectionDialog.h>
#include <gui/modal/XMessageBox.h>
#include <gui/text/XTextTables.h>
#include <gui/widgets/XFileSelectionBox.h>
#include <model/devices/XBaseDevice.h>
#include <model/devices/XDSPBaseDevice.h>
#include <model/devices/ostrevin/XOstrevinDSPDevice.h>
#include <model/devices/ostrevin/XQevConsoleDevice.h>
#include <model/devices/pelmor/XPelmorDSPDevice.h>
#include <proxy/physical/XDSPPhysicalDevice.h>
#include <proxy/physical/XPhysicalDeviceManager.h>
#include <proxy/physical/XProxyPhysicalDevice.h>

namespace
{
    constexpr int xOstrevinDesignOverwriteMessage = 138;
    constexpr int xOstrevinDesignChooseOpenMessage = 139;
    constexpr int xOstrevinDesignChooseSaveMessage = 135;
    constexpr int xOstrevinDesignImportedMessage = 141;
    constexpr int xOstrevinDesignSignatureMessage = 142;
    constexpr int xOstrevinDesignNoFileMessage = 395;
    constexpr int xOstrevinDesignSavedMessage = 137;
    constexpr int xOstrevinDesignSaveErrorMessage = 136;
    constexpr int xOstrevinDesignOfflineMessage = 284;
    constexpr int xOstrevinDesignReadBackMessage = 285;
    constexpr int xOstrevinDesignTemplateTitle = 854;   // "Select Design Template"
    constexpr int xOstrevinDesignDeviceTitle = 546;     // "Device"
    constexpr int xOstrevinDesignReadBackLabel = 249;   // "Import from Physical Device ..."

    const juce::String xOstrevinDesignUnknownDevice ("Unknown device.");

    /** Removes the read-back file however the read-back ends. */
    struct XOstrevinDesignTempFile
    {
        explicit XOstrevinDesignTempFile (juce::File f) : file (std::move (f))  { file.deleteFile(); }
        ~XOstrevinDesignTempFile()                                               { file.deleteFile(); }

        juce::File file;
    };
}

//==============================================================================
juce::File XOstrevinDeviceGUIComponent::XgetReadBackFile (juce::int64 deviceId)
{
    return XSystemSetting::XgetSettings().XgetDataFile ("temp_" + juce::String ((juce::uint64) deviceId) + "_Schematic.xml");
}

bool XOstrevinDeviceGUIComponent::xmodelImportDesign (const juce::File& file, juce::String& error)
{
    if (auto* ostrevin = dynamic_cast<XOstrevinDSPDevice*> (model))
        return ostrevin->XimportSchematic (file, error);

    if (auto* console = dynamic_cast<XQevConsoleDevice*> (model))
        return console->XimportSchematic (file, error);

    if (auto* pelmor = dynamic_cast<XPelmorDSPDevice*> (model))
        return pelmor->XimportSchematic (file, error);

    return false;
}

bool XOstrevinDeviceGUIComponent::xmodelExportDesign (const juce::File& file)
{
    if (auto* ostrevin = dynamic_cast<XOstrevinDSPDevice*> (model))
        return ostrevin->XexportSchematic (file);

    if (auto* console = dynamic_cast<XQevConsoleDevice*> (model))
        return console->XexportSchematic (file);

    if (auto* pelmor = dynamic_cast<XPelmorDSPDevice*> (model))
        return pelmor->XexportSchematic (file);

    return false;
}

bool XOstrevinDeviceGUIComponent::xchooseFile (int titleMessage, bool save, juce::File& chosen)
{
    return XFileSelectionBox::XchooseFromBrowseFolder (XTextTables::XlookupMessage (titleMessage), C_designFilePattern, save, chosen);
}

//==============================================================================
void XOstrevinDeviceGUIComponent::ximportFromTemplate()
{
    auto* device = dynamic_cast<XPelmorDSPDevice*> (model);

    if (device == nullptr)
        return;

    if (! XMessageBox::XshowYesNoMessage (XTextTables::XlookupMessage (xOstrevinDesignOverwriteMessage)))
        return;

    xcloseChildEditors();
    auto* dialog = XConsoleDesignTemplateSelectionDialog::XgetInstance();
    dialog->XloadDialogData (device);
    XModalDialog::XaddDialogResultListener (this);
    XModalDialog::XdisplayModalDialog (dialog, XTextTables::XlookupLabel (xOstrevinDesignTemplateTitle), true, false,
                                       C_templateDialogID);
}

void XOstrevinDeviceGUIComponent::xtemplateDialogEnded (int result)
{
    // Only an accept that imported says so; a close, Cancel or a failed import does not.
    if (result == XConsoleDesignTemplateSelectionDialog::C_okResult
        && XConsoleDesignTemplateSelectionDialog::XgetInstance()->imported)
        XMessageBox::XshowInfoMessage (XTextTables::XlookupMessage (xOstrevinDesignImportedMessage));
}

void XOstrevinDeviceGUIComponent::ximportFromFile()
{
    auto* device = XgetDevice();

    if (device == nullptr || dynamic_cast<XDSPBaseDevice*> (model) == nullptr)
        return;

    if (! XMessageBox::XshowYesNoMessage (XTextTables::XlookupMessage (xOstrevinDesignOverwriteMessage)))
        return;

    juce::File file;

    if (! xchooseFile (xOstrevinDesignChooseOpenMessage, false, file))
        return;

    if (device->XisDeviceFixedArchitecture() && ! XUtility::XvalidateFileSignature (file))
    {
        XMessageBox::XshowWarningMessage (XTextTables::XlookupMessage (file.existsAsFile() ? xOstrevinDesignSignatureMessage
                                                                                          : xOstrevinDesignNoFileMessage));
        return;
    }

    xcloseChildEditors();
    juce::String error;

    if (xmodelImportDesign (file, error))
        XMessageBox::XshowInfoMessage (XTextTables::XlookupMessage (xOstrevinDesignImportedMessage));
    else
        XMessageBox::XshowWarningMessage (error);
}

void XOstrevinDeviceGUIComponent::ximportFromPhysicalDevice()
{
    if (readBackCandidates.isEmpty())
        return;

    // The same question as the other imports: the read-back replaces the design too.
    if (! XMessageBox::XshowYesNoMessage (XTextTables::XlookupMessage (xOstrevinDesignOverwriteMessage)))
        return;

    juce::StringArray options;

    for (auto id : readBackCandidates)
    {
        const auto candidate = XlookupCandidate (id);
        options.add (candidate.found ? candidate.name + " <" + candidate.mac + ">" : xOstrevinDesignUnknownDevice);
    }

    auto* dialog = XAsyncUserSelectionDialog::XgetInstance();
    dialog->XsetOptionList (XTextTables::XlookupLabel (xOstrevinDesignReadBackLabel), options);
    XModalDialog::XaddDialogResultListener (this);
    XModalDialog::XdisplayModalDialog (dialog, XTextTables::XlookupLabel (xOstrevinDesignDeviceTitle), true, false,
                                       C_readBackDialogID);
}

void XOstrevinDeviceGUIComponent::xreadBackChosenDevice (int result)
{
    // OK ends the dialog with 0; Cancel with 1 and a close with -1 read nothing.
    if (result != 0)
        return;

    const int index = XAsyncUserSelectionDialog::XgetInstance()->selectedIndex;

    if (index < 0 || index >= readBackCandidates.size() || readBackCandidates.getUnchecked (index) == 0
        || dynamic_cast<XDSPBaseDevice*> (model) == nullptr)
        return;

    const auto id = readBackCandidates.getUnchecked (index);
    auto* manager = XPhysicalDeviceManager::XgetExistingInstance();
    XProxyPhysicalDevice* device = nullptr;
    bool online = false;

    if (manager != nullptr)
    {
        const juce::ScopedLock sl (manager->XgetDeviceLock());

        if ((device = manager->XgetDevice ((juce::uint64) id)) != nullptr)
            online = device->XhasProxy() ? device->XisProxyOnline() : device->XisDeviceOnline();
    }

    if (device == nullptr)
        return;

    auto* ostrevin = dynamic_cast<XOstrevinDSPPhysicalDevice*> (device);
    auto* pelmor = dynamic_cast<XPelmorDSPPhysicalDevice*> (device);

    if (! online || (ostrevin == nullptr && pelmor == nullptr))
    {
        XMessageBox::XshowWarningMessage (XTextTables::XlookupMessage (xOstrevinDesignOfflineMessage));
        return;
    }

    XOstrevinDesignTempFile temp (XgetReadBackFile (id));
    auto file = temp.file;
    const bool written = ostrevin != nullptr ? ostrevin->XexportDeviceSchamaticAndPresetToFile (file)
                                             : pelmor->XexportDeviceSchamaticAndPresetToFile (file);

    if (! written)
    {
        XMessageBox::XshowInfoMessage (XTextTables::XlookupMessage (xOstrevinDesignSaveErrorMessage));
        return;
    }

    xcloseChildEditors();
    juce::String error;

    if (file.existsAsFile() && xmodelImportDesign (file, error))
        XMessageBox::XshowInfoMessage (XTextTables::XlookupMessage (xOstrevinDesignReadBackMessage));
    else
        XMessageBox::XshowWarningMessage (error);
}

void XOstrevinDeviceGUIComponent::xexportToFile()
{
    if (dynamic_cast<XDSPBaseDevice*> (model) == nullptr)
        return;

    juce::File file;

    if (! xchooseFile (xOstrevinDesignChooseSaveMessage, true, file))
        return;

    if (xmodelExportDesign (file))
        XMessageBox::XshowInfoMessage (XTextTables::XlookupMessage (xOstrevinDesignSavedMessage));
    else
        XMessageBox::XshowWarningMessage (XTextTables::XlookupMessage (xOstrevinDesignSaveErrorMessage));
}
