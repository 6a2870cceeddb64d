#pragma once

#include <base/firmware/KavrelFirmwareTypes.h>

#include <juce_core/juce_core.h>

#include <functional>

class XDeviceID;
class XModalDialogResultListener;
class XOstrevinDeviceProxy;
class XOstrevinPhysicalDevice;

//==============================================================================
/**
    The device operations that the tiles of both processor lines, the
    control devices and the wall controllers start from their menus, written
    once: login and logout, confirmed clearing and reboot, the firmware
    version choice and file choice, the upgrade and network recovery, and the
    recovery-boot request.

    The texts, boxes and order of steps are those every tile shows; the tile
    keeps what it must remember between a dialog and its result (the list
    key, the upgrade kind) and passes it in.

    Message thread only, except where a function says it hands work on.
*/
struct XNVDeviceTileActions
{
    /** The FWTYPE of the model definition proxy caches (KavrelFirmwareType);
        0 without a proxy or definition. */
    static int XgetFirmwareType (XOstrevinDeviceProxy* proxy);

    /** Asks for the password (masked), sends it in upper case and warns when
        the device refuses it. True when the user answered Ok. */
    static bool Xlogin (XOstrevinPhysicalDevice& device);

    /** Asks first; on Ok logs out of the device. */
    static void Xlogout (XOstrevinPhysicalDevice& device);

    /** "Will clear all user data for device: " + name; on Ok queues the
        clearing on the device's pool thread. */
    static void XclearUserData (XOstrevinPhysicalDevice& device, const juce::String& name);

    /** The reboot question; on Ok queues the reset. */
    static void Xreboot (XOstrevinPhysicalDevice& device, const juce::String& name);

    /** The setup dialog (label 216, resizable, Escape closes, id 0). */
    static void XopenSetupDialog (XOstrevinPhysicalDevice& device);

    /** Asks for a "*.sxml" file to save the device's design to (message
        135, warning before replacing), remembers its folder, and reports
        what write said: message 137, or the warning of message 136.
        Cancelling changes nothing. */
    static void XexportDesign (const std::function<bool (juce::File&)>& write);

    //==============================================================================
    /** Offers "Select from file system ..." and the versions cached for key
        in the selection dialog. With a list (key not 0) listener is
        registered and the dialog shown as dialogId: true. Otherwise the
        dialog holds the one row, is not shown, and false says the caller
        goes on with result 0 at once. */
    static bool XofferFirmwareVersions (XModalDialogResultListener& listener, short key, int dialogId);

    /** Empties the selection dialog's list, so that no row is selected. */
    static void XforgetFirmwareVersions();

    /** The file to load after the version dialog ended with result: row n of
        the list of key (n from 1) when result is 0 and the row exists, else
        the file chooser with pattern. False when there is nothing to load:
        cancelled, a version not downloaded yet (message 296), or a file that
        is not there (logged under logPrefix and shown as a warning). */
    static bool XchooseFirmwareFile (int result, short key, const juce::String& pattern,
                                     const juce::String& logPrefix, juce::File& file);

    /** The device's upgrade with file; its refusal is shown as a warning, and
        a touch-panel archive's success with the note to finish on the panel
        (message 209). */
    static void XupgradeFirmware (XOstrevinPhysicalDevice& device, KavrelFirmwareType type,
                                  KavrelPelmorFWUpgradeType kind, juce::File& file);

    /** Network recovery from a "*.xfw" file: the warning question (message
        328), the file chooser, then the device's recovery as firmware type
        kind. A missing file is logged under logPrefix and shown. */
    static void XrecoverFirmware (XOstrevinPhysicalDevice& device, KavrelFirmwareType kind, const juce::String& logPrefix);

    /** Opens the file chooser titled message 215 in the shared browse folder,
        which then becomes the chosen file's folder. False when cancelled. */
    static bool XbrowseForFirmware (const juce::String& pattern, juce::File& file);

    /** Asks the device of a main-family proxy to boot its recovery firmware
        (firmware upgrade set request, kind 8). The exchange runs on a worker
        with a copy of the identity, so a device that never answers cannot
        hold the message thread; the outcome is only logged. False when the
        device has no main-family proxy with an identity. */
    static bool XrequestRecoveryBoot (XOstrevinPhysicalDevice& device);

    /** Waits for the recovery-boot requests started so far (the shut-down,
        before the services they use stop; tests). */
    static void XwaitForRecoveryBootRequests();

    /** Sends one recovery-boot request on a worker thread; true when the
        device took it. */
    using XRecoveryBootSender = std::function<bool (XDeviceID& identity)>;

    /** Replaces the device service's request (tests); an empty function
        restores it. Message thread. */
    static void XsetRecoveryBootSender (XRecoveryBootSender sender);
};
