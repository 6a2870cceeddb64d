// The USB recovery, diagnostic update and boot procedures: their starters and
// the steps that follow each dialog answer.

#include "Console.h"

#include "XConsoleTexts.h"

#include <base/core/XLogger.h>
#include <base/identities/XOstrevinDeviceID.h>
#include <base/identities/XPelmorDeviceID.h>
#include <base/firmware/XPelmorRecoveryFirmware.h>
#include <definitions/library/XDefinitionLibraryManager.h>
#include <definitions/devices/XDeviceModelDefinition.h>
#include <gui/dialogs/common/XAsyncUserSelectionDialog.h>
#include <gui/dialogs/updates/XConsoleDeviceUSBUpgradeDialog.h>
#include <gui/modal/XMessageBox.h>
#include <network/serial/XSerialPort.h>
#include <proxy/physical/XPelmorZNBIOPhysicalDevice.h>
#include <proxy/pelmor/XDravoDeviceProxy.h>
#include <proxy/pelmor/XPelmorZNBIODeviceProxy.h>

using namespace XConsoleTexts;

namespace
{
    // Which proxy and physical device a procedure builds.
    enum Family { ostrevin, pelmor, pelmorBoot, quilo, znbio };

    const char* const brask = "PELMOR_BRASK";

    // No table row says this; the text stays English in every language.
    const char* const noSerialPortText = "No serial port is available. Connect the device's USB port to this computer and try again.";

}

//==============================================================================
bool Console::xchooseFirmwareFile (int kind)
{
    if (! XMessageBox::XshowYesCancelMessage (message (kind <= 5 ? 350 : 479)))
        return false;

    if (! XMessageBox::XshowOkCancelMessage (message (215)))
        return false;

    const auto chosen = xchooseFromLastFolder (false, message (215), "*.xfw");

    if (! chosen.existsAsFile())
        return false;

    recoveryFirmwarePath = chosen.getFullPathName();
    recoveryKind = kind;
    return true;
}

void Console::xshowInvalidFirmwareBox()
{
    XMessageBox::XshowWarningMessage (message (298));
}

void Console::xaskForPort (int dialogId)
{
    const auto ports = XSerialPort::getSerialPortPaths();

    // A board or wall-plate recovery on no port cannot work: refuse it instead
    // of asking. The Ostrevin recovery and the recovery boot show the empty
    // choice, which starts nothing when confirmed.
    if (ports.size() == 0 && (dialogId == XDIALOG_PORT_PELMOR || dialogId == XDIALOG_PORT_WALL_PLATE))
    {
        XMessageBox::XshowWarningMessage (noSerialPortText);
        return;
    }

    recoveryPortPaths = ports.getAllValues();
    xshowSelectionDialog (dialogId, message (245), ports.getAllKeys(), label (679));
}

void Console::xshowSelectionDialog (int dialogId, const juce::String& prompt, const juce::StringArray& options,
                                    const juce::String& title)
{
    auto* dialog = XAsyncUserSelectionDialog::XgetInstance();
    dialog->XsetOptionList (prompt, options);
    XModalDialog::XaddDialogResultListener (this);
    XModalDialog::XdisplayModalDialog (dialog, title, true, false, dialogId);
}

void Console::xdeleteRecoveryPair()
{
    recoveryDevice.reset();
    recoveryProxy.reset();
}

bool Console::xbuildRecoveryPair (const juce::String& definitionName, int family)
{
    auto* definition = XDefinitionLibraryManager::XgetDefinition (definitionName);

    if (definition == nullptr)
        return false;

    switch (family)
    {
        case ostrevin:      recoveryProxy = std::make_unique<XOstrevinDeviceProxy> (new XOstrevinDeviceID()); break;
        case quilo:         recoveryProxy = std::make_unique<XZNBQuiloDeviceProxy> (new XPelmorDeviceID()); break;
        case znbio:         recoveryProxy = std::make_unique<XPelmorZNBIODeviceProxy> (new XPelmorDeviceID()); break;
        default:            recoveryProxy = std::make_unique<XPelmorDeviceProxy> (new XPelmorDeviceID()); break;
    }

    recoveryProxy->XobjectInitialize();
    recoveryProxy->XsetDeviceDefinitionCache (definition);

    switch (family)
    {
        case pelmor:        recoveryDevice = std::make_unique<XPelmorPhysicalDevice> (recoveryProxy.get()); break;
        case quilo:         recoveryDevice = std::make_unique<XZNBQuiloPhysicalDevice> (recoveryProxy.get()); break;
        case znbio:         recoveryDevice = std::make_unique<XPelmorZNBIOPhysicalDevice> (recoveryProxy.get()); break;
        default:            recoveryDevice = std::make_unique<XOstrevinPhysicalDevice> (recoveryProxy.get()); break;
    }

    return true;
}

bool Console::xtakeRecoveryModelName()
{
    auto* model = XDefinitionLibraryManager::XgetDeviceModelDefinition (recoveryBootId);

    if (model == nullptr || model->XgetModelTypeNames().isEmpty())
    {
        xshowInvalidFirmwareBox();
        return false;
    }

    recoveryDefinitionName = model->XgetModelTypeNames()[0];
    return true;
}

//==============================================================================
void Console::xstartBoardRecovery (int kind)
{
    if (kind == 3 && ! XMessageBox::XshowOkCancelMessage (message (478)))
        return;

    if (! xchooseFirmwareFile (kind))
        return;

    recoveryBootId = XPelmorRecoveryFirmware::XValidategetFWFileBootID (juce::File (recoveryFirmwarePath));

    if (recoveryBootId == 0)
    {
        xshowInvalidFirmwareBox();
        return;
    }

    if (kind == 4 || kind == 5)
    {
        recoveryDefinitionName = brask;
    }
    else if (! xtakeRecoveryModelName())
    {
        return;
    }

    xdeleteRecoveryPair();

    if (! xbuildRecoveryPair (recoveryDefinitionName, pelmor))
        return;

    xaskForPort (XDIALOG_PORT_PELMOR);
}

void Console::xstartWallPlateRecovery (int kind)
{
    if (! xchooseFirmwareFile (kind))
        return;

    recoveryBootId = (juce::uint16) (0x6117 + kind);

    if (! xtakeRecoveryModelName())
        return;

    xdeleteRecoveryPair();

    if (! xbuildRecoveryPair (recoveryDefinitionName, kind == 9 ? quilo : znbio))
        return;

    xaskForPort (XDIALOG_PORT_WALL_PLATE);
}

void Console::xperformPelmorRecoeryBoot()
{
    if (! XMessageBox::XshowYesCancelMessage (message (493)))
        return;

    recoveryKind = 6;
    xaskForPort (XDIALOG_PORT_BOOT);
}

void Console::xstartDiagnosticBoot (int kind)
{
    if (! XMessageBox::XshowOkCancelMessage (message (333)))
        return;

    recoveryKind = kind;
    xaskForPort (XDIALOG_PORT_BOOT);
}

//==============================================================================
void Console::xhandleRecoveryResult (int dialogId, int result)
{
    const int index = XAsyncUserSelectionDialog::XgetInstance()->selectedIndex;

    if (dialogId == XDIALOG_MODEL_SELECTION)
    {
        if (result != 0 || ! juce::isPositiveAndBelow (index, selectionChoices.size()))
            return;

        recoveryDefinitionName = selectionChoices[index];
        xaskForPort (XDIALOG_PORT_OSTREVIN);
        return;
    }

    // The answer is a position in the list that was shown. Listing the ports
    // again would shift it onto another device when one came or went meanwhile,
    // so the path shown at that position is the one used.
    if (result != 0 || ! juce::isPositiveAndBelow (index, recoveryPortPaths.size()))
        return;

    const auto portPath = recoveryPortPaths[index];
    const bool firmwareThere = recoveryFirmwarePath.isNotEmpty() && juce::File (recoveryFirmwarePath).existsAsFile();

    switch (dialogId)
    {
        case XDIALOG_PORT_OSTREVIN:
        {
            if (! firmwareThere)
            {
                XLogger::Xlog (XLOG_DEBUG, "Console->XmodalDialogResultCallback Cannot locate firmware file: " + recoveryFirmwarePath);
                return;
            }

            xdeleteRecoveryPair();
            juce::String name;

            for (auto& candidate : { recoveryDefinitionName, recoveryDefinitionName + "-N", recoveryDefinitionName + "-ND" })
            {
                if (XDefinitionLibraryManager::XgetDefinition (candidate) != nullptr)
                {
                    name = candidate;
                    break;
                }
            }

            if (name.isEmpty() || ! xbuildRecoveryPair (name, ostrevin))
            {
                XLogger::Xlog (XLOG_DEBUG, "Console->XmodalDialogResultCallback Cannot obtain device definition for model : "
                                             + recoveryDefinitionName);
                return;
            }

            xstartRecovery (portPath);
            break;
        }

        case XDIALOG_PORT_PELMOR:
        case XDIALOG_PORT_WALL_PLATE:
            if (! firmwareThere || recoveryDevice == nullptr)
            {
                XLogger::Xlog (XLOG_DEBUG, juce::String (dialogId == XDIALOG_PORT_PELMOR
                                                             ? "Console->XmodalDialogResultCallback Cannot locate Pelmor firmware file: "
                                                             : "Console->XmodalDialogResultCallback Cannot locate Quilo firmware file: ")
                                             + recoveryFirmwarePath);
                return;
            }

            xstartRecovery (portPath);
            break;

        case XDIALOG_PORT_BOOT:
        {
            xdeleteRecoveryPair();

            if (! xbuildRecoveryPair (brask, pelmorBoot))
                return;

            if (static_cast<XPelmorDeviceProxy*> (recoveryProxy.get())->XbootDeviceIntoRecoveryMode (portPath, recoveryKind))
                xshowUpgradeProgress();

            break;
        }

        default:
            break;
    }
}

void Console::xstartRecovery (const juce::String& portPath)
{
    juce::File firmware (recoveryFirmwarePath);
    juce::String errorText;

    if (! recoveryDevice->XperformDeviceUSBFirmwareRecovery ((KavrelPelmorRecoveryType) recoveryKind, portPath, firmware, errorText))
    {
        XMessageBox::XshowWarningMessage (errorText);
        return;
    }

    xshowUpgradeProgress();
}

void Console::xshowUpgradeProgress()
{
    auto* dialog = XConsoleDeviceUSBUpgradeDialog::XgetInstance();
    dialog->XsetupDialog (recoveryDevice.get(), (KavrelPelmorRecoveryType) recoveryKind);
    XModalDialog::XdisplayModalDialog (dialog, label (681), true, false, XDIALOG_USB_UPGRADE);
}
