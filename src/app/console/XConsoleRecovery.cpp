// The USB maintenance procedures: the Ostrevin firmware recovery and
// diagnostic firmware, the board, wall-plate and boot procedures, and the
// steps that follow each dialog answer.

#include "XConsoleRecovery.h"

#include "Console.h"
#include "XConsolePrompts.h"
#include "XConsoleTexts.h"

#include <base/core/XLogger.h>
#include <base/firmware/XPelmorRecoveryFirmware.h>
#include <base/identities/XOstrevinDeviceID.h>
#include <base/identities/XPelmorDeviceID.h>
#include <base/settings/XOem.h>
#include <base/utilities/XUtility.h>
#include <definitions/devices/XDeviceModelDefinition.h>
#include <definitions/devices/XPelmorDeviceDefinition.h>
#include <definitions/library/XDefinitionLibraryManager.h>
#include <gui/dialogs/common/XAsyncUserSelectionDialog.h>
#include <gui/dialogs/updates/XConsoleDeviceUSBUpgradeDialog.h>
#include <gui/modal/XMessageBox.h>
#include <network/serial/XSerialPort.h>
#include <proxy/pelmor/XDravoDeviceProxy.h>
#include <proxy/pelmor/XPelmorDeviceProxy.h>
#include <proxy/pelmor/XPelmorZNBIODeviceProxy.h>
#include <proxy/physical/XOstrevinPhysicalDevice.h>
#include <proxy/physical/XPelmorZNBIOPhysicalDevice.h>

using namespace XConsoleTexts;

namespace
{
    // Which proxy and physical device a procedure builds.
    enum Family { ostrevin, pelmor, pelmorBoot, quilo, znbio };

    const char* const brask = "PELMOR_BRASK";

    // No table row says this; the text stays English in every language.
    const char* const noSerialPortText = "No serial port is available. Connect the device's USB port to this computer and try again.";

    // The sizes an older-line image may have; the trailer reader takes no other.
    constexpr juce::int64 minimumImageSize = 14;
    constexpr juce::int64 maximumImageSize = 2101262;

    // What every maintenance command's chooser offers.
    const char* const C_imagePattern = "*.img";

    /** The boot ID in the trailer of an older-line image; false for a missing
        file, a folder, a file that cannot be read, or a size outside 14 to
        2,101,262 bytes. */
    bool readImageBootID (const juce::File& file, juce::uint16& bootID)
    {
        if (file.getFullPathName().isEmpty() || ! file.existsAsFile())
            return false;

        juce::FileInputStream stream (file);
        const auto size = stream.getTotalLength();

        if (! stream.openedOk() || size <= 0)
            return false;

        // The reader would refuse it anyway; a larger file is not read at all.
        if (size < minimumImageSize || size > maximumImageSize)
            return false;

        juce::MemoryBlock contents;

        if (stream.readIntoMemoryBlock (contents, (ssize_t) size) != (size_t) size)
            return false;

        juce::uint32 first = 0, second = 0, high = 0, low = 0;

        if (! XUtility::XgetOstrevinFirmwareInfo (static_cast<const juce::uint8*> (contents.getData()),
                                                  (juce::uint32) contents.getSize(), first, second, high, low))
            return false;

        bootID = (juce::uint16) (high * 256 + low);
        return true;
    }

    /** Whether the definition of name is a Pelmor-style device definition this
        edition sells: its OEM text holds the running edition's OEM name. */
    bool soldByThisEdition (const juce::String& name)
    {
        auto* definition = dynamic_cast<XPelmorDeviceDefinition*> (XDefinitionLibraryManager::XgetDefinition (name));
        return definition != nullptr && definition->XgetOEM().contains (XOem::C_oemName[(int) XOem::C_CurrentOEM]);
    }

    bool warnAndAskToProceed()
    {
        return XMessageBox::XshowOkCancelMessageCancelByDefault (message (244));
    }
}

//==============================================================================
XConsoleRecovery::XConsoleRecovery (XConsolePrompts& p) : prompts (p)
{
}

XConsoleRecovery::~XConsoleRecovery() = default;

void XConsoleRecovery::XreleaseDevice()
{
    recoveryDevice.reset();
}

void XConsoleRecovery::XperformOstrevinDeviceUSBUpgrade()
{
    if (! warnAndAskToProceed())
        return;

    if (! XMessageBox::XshowOkCancelMessage (message (215)))
        return;

    const auto chosen = prompts.XchooseFromLastFolder (false, message (215), C_imagePattern);

    if (chosen == juce::File() || ! chosen.existsAsFile())
        return;

    recoveryFirmwarePath = chosen.getFullPathName();
    recoveryKind = 0;

    juce::uint16 bootID = 0;

    if (! readImageBootID (chosen, bootID))
        return;

    recoveryBootId = bootID;
    auto* model = XDefinitionLibraryManager::XgetDeviceModelDefinition (bootID);

    if (model == nullptr)
        return;

    juce::StringArray names;

    for (auto& name : model->XgetModelTypeNames())
        if (soldByThisEdition (name))
            names.add (name);

    selectionChoices = names;

    if (names.isEmpty())
        return;

    xshowModelSelection();
}

void XConsoleRecovery::XperformOstrevinDeviceDiagnosticUpgrade()
{
    if (! warnAndAskToProceed())
        return;

    if (! XMessageBox::XshowOkCancelMessage (message (221)))
        return;

    juce::uint16 bootID = 0;

    if (! readImageBootID (prompts.XchooseFromLastFolder (false, message (215), C_imagePattern), bootID))
        return;

    recoveryBootId = bootID;
    auto* model = XDefinitionLibraryManager::XgetDeviceModelDefinition (bootID);

    if (model == nullptr)
        return;

    // The diagnostic firmware runs on any model of the hardware, so no edition
    // filter applies here.
    selectionChoices = model->XgetModelTypeNames();

    if (selectionChoices.isEmpty())
        return;

    if (! XMessageBox::XshowOkCancelMessage (message (355)))
        return;

    const auto diagnostic = prompts.XchooseFromLastFolder (false, message (215), C_imagePattern);

    if (diagnostic == juce::File())
        return;

    recoveryFirmwarePath = diagnostic.getFullPathName();
    recoveryKind = 1;

    if (! diagnostic.existsAsFile())
        return;

    xshowModelSelection();
}

//==============================================================================
bool XConsoleRecovery::xchooseFirmwareFile (int kind)
{
    if (! XMessageBox::XshowChoiceMessageSecondByDefault (message (kind <= 5 ? 350 : 479), XLABEL_YES_81, XLABEL_CANCEL_80))
        return false;

    if (! XMessageBox::XshowOkCancelMessage (message (215)))
        return false;

    const auto chosen = prompts.XchooseFromLastFolder (false, message (215), "*.xfw");

    if (! chosen.existsAsFile())
        return false;

    recoveryFirmwarePath = chosen.getFullPathName();
    recoveryKind = kind;
    return true;
}

void XConsoleRecovery::xshowInvalidFirmwareBox()
{
    XMessageBox::XshowWarningMessage (message (298));
}

void XConsoleRecovery::xaskForPort (int dialogId)
{
    const auto ports = XSerialPort::getSerialPortPaths();

    // A board or wall-plate recovery on no port cannot work: refuse it instead
    // of asking. The Ostrevin recovery and the recovery boot show the empty
    // choice, which starts nothing when confirmed.
    if (ports.size() == 0 && (dialogId == Console::XDIALOG_PORT_PELMOR || dialogId == Console::XDIALOG_PORT_WALL_PLATE))
    {
        XMessageBox::XshowWarningMessage (noSerialPortText);
        return;
    }

    recoveryPortPaths = ports.getAllValues();
    prompts.XshowSelectionDialog (dialogId, message (245), ports.getAllKeys(), label (679));
}

void XConsoleRecovery::xdeleteRecoveryPair()
{
    recoveryDevice.reset();
    recoveryProxy.reset();
}

bool XConsoleRecovery::xbuildRecoveryPair (const juce::String& definitionName, int family)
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

bool XConsoleRecovery::xtakeRecoveryModelName()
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
void XConsoleRecovery::XstartBoardRecovery (int kind)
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

    xaskForPort (Console::XDIALOG_PORT_PELMOR);
}

void XConsoleRecovery::XstartWallPlateRecovery (int kind)
{
    if (! xchooseFirmwareFile (kind))
        return;

    recoveryBootId = (juce::uint16) (0x6117 + kind);

    if (! xtakeRecoveryModelName())
        return;

    xdeleteRecoveryPair();

    if (! xbuildRecoveryPair (recoveryDefinitionName, kind == 9 ? quilo : znbio))
        return;

    xaskForPort (Console::XDIALOG_PORT_WALL_PLATE);
}

void XConsoleRecovery::XperformPelmorRecoveryBoot()
{
    if (! XMessageBox::XshowChoiceMessageSecondByDefault (message (493), XLABEL_YES_81, XLABEL_CANCEL_80))
        return;

    recoveryKind = 6;
    xaskForPort (Console::XDIALOG_PORT_BOOT);
}

void XConsoleRecovery::XstartDiagnosticBoot (int kind)
{
    if (! XMessageBox::XshowOkCancelMessageCancelByDefault (message (333)))
        return;

    recoveryKind = kind;
    xaskForPort (Console::XDIALOG_PORT_BOOT);
}

//==============================================================================
void XConsoleRecovery::XhandleDialogResult (int dialogId, int result)
{
    const int index = XAsyncUserSelectionDialog::XgetInstance()->selectedIndex;

    if (dialogId == Console::XDIALOG_MODEL_SELECTION)
    {
        if (result != 0 || ! juce::isPositiveAndBelow (index, selectionChoices.size()))
            return;

        recoveryDefinitionName = selectionChoices[index];
        xaskForPort (Console::XDIALOG_PORT_OSTREVIN);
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
        case Console::XDIALOG_PORT_OSTREVIN:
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

        case Console::XDIALOG_PORT_PELMOR:
        case Console::XDIALOG_PORT_WALL_PLATE:
            if (! firmwareThere || recoveryDevice == nullptr)
            {
                XLogger::Xlog (XLOG_DEBUG, juce::String (dialogId == Console::XDIALOG_PORT_PELMOR
                                                             ? "Console->XmodalDialogResultCallback Cannot locate Pelmor firmware file: "
                                                             : "Console->XmodalDialogResultCallback Cannot locate Quilo firmware file: ")
                                             + recoveryFirmwarePath);
                return;
            }

            xstartRecovery (portPath);
            break;

        case Console::XDIALOG_PORT_BOOT:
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

void XConsoleRecovery::xstartRecovery (const juce::String& portPath)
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

void XConsoleRecovery::xshowUpgradeProgress()
{
    auto* dialog = XConsoleDeviceUSBUpgradeDialog::XgetInstance();
    dialog->XsetupDialog (recoveryDevice.get(), (KavrelPelmorRecoveryType) recoveryKind);
    XModalDialog::XdisplayModalDialog (dialog, label (681), true, false, Console::XDIALOG_USB_UPGRADE);
}

void XConsoleRecovery::xshowModelSelection()
{
    prompts.XshowSelectionDialog (Console::XDIALOG_MODEL_SELECTION, message (258), selectionChoices, label (682));
}
