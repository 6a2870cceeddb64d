#include "XPelmorPhysicalDevice.h"

#include <proxy/pelmor/XDravoDeviceProxy.h>
#include <proxy/pelmor/XGlivenDeviceProxy.h>
#include <proxy/pelmor/XPelmorDeviceProxy.h>

#include <base/core/XLogger.h>
#include <base/firmware/XPelmorFirmware.h>
#include <base/firmware/XPelmorRecoveryFirmware.h>
#include <base/identities/XPelmorDeviceID.h>

XPelmorDeviceProxy* XPelmorPhysicalDevice::XgetPelmorProxy() const
{
    return dynamic_cast<XPelmorDeviceProxy*> (XgetDeviceProxy());
}

bool XPelmorPhysicalDevice::xdropImage()
{
    xsetFirmwareImage (nullptr);
    return false;
}

//==============================================================================
bool XPelmorPhysicalDevice::XreconnectWanDevice()
{
    auto* deviceProxy = XgetPelmorProxy();

    if (deviceProxy == nullptr || ! deviceProxy->XisWanBasedDevice())
        return false;

    // The answer comes back as a fresh identity; a full pool only delays it
    // until the next reconnect.
    deviceProxy->XprocessRemoteCommand (XPROXY_MODE_POOL_THREAD, XPROXY_CMD_REQUEST_WAN_INFO);
    return true;
}

void XPelmorPhysicalDevice::XreadDiagnosticZipFile (const juce::String& localPath)
{
    if (auto* deviceProxy = XgetPelmorProxy())
        deviceProxy->XprocessRemoteCommand (XPROXY_MODE_POOL_THREAD, XPROXY_CMD_READ_DIAGNOSTIC_ARCHIVE, juce::var (localPath));
}

//==============================================================================
juce::ReferenceCountedObjectPtr<XPelmorFirmware> XPelmorPhysicalDevice::xstartUpgrade (XPelmorDeviceProxy& deviceProxy, juce::String& error)
{
    if (! deviceProxy.XisDeviceOnline())
    {
        error = xmessage (210, "Device is NOT online. Aborting firmware upgrade");
        return nullptr;
    }

    juce::ReferenceCountedObjectPtr<XPelmorFirmware> image (new XPelmorFirmware());
    xsetFirmwareImage (image.get());
    return image;
}

bool XPelmorPhysicalDevice::XperformDeviceFirmwareUpgrade (KavrelFirmwareType kind, KavrelPelmorFWUpgradeType,
                                                           juce::File& file, juce::String& error)
{
    auto* deviceProxy = XgetPelmorProxy();

    if (deviceProxy == nullptr)
        return false;

    auto image = xstartUpgrade (*deviceProxy, error);

    if (image == nullptr)
        return false;

    if (! image->XloadFirmwareFile (kind, file, error))
        return xdropImage();

    if (kind == XFIRMWARE_PELMOR)
    {
        const auto bootID = xbootID (deviceProxy);

        if (bootID == 0 || ! image->XvalidateFirmwareData (bootID, 0, error))
            return xdropImage();
    }

    return deviceProxy->XloadFirmwareFile (image.get(), error);
}

bool XPelmorPhysicalDevice::xperformWallPlateFirmwareUpgrade (XPelmorDeviceProxy* deviceProxy, KavrelFirmwareType kind,
                                                              KavrelPelmorFWUpgradeType upgradeType, juce::File& file,
                                                              juce::String& error)
{
    const auto bootID = xbootID (deviceProxy);

    if (bootID == 0 || deviceProxy->XgetPelmorDeviceID() == nullptr)
        return false;

    auto image = xstartUpgrade (*deviceProxy, error);

    if (image == nullptr)
        return false;

    // A Pelmor file without both parts is refused here, with the part it
    // lacks named for the user: handed on as an image without data, the
    // proxy's load would refuse it on its own thread and tell only the log.
    if (kind == XFIRMWARE_PELMOR)
    {
        if (! image->XisFirmwareIncludeCPUAndMain (bootID, file, error))
        {
            XLogger::Xlog (XLOG_ERROR, "XPelmorPhysicalDevice->xperformWallPlateFirmwareUpgrade: " + file.getFileName()
                                           + " refused: " + error);
            return xdropImage();
        }

        if (! image->XloadFirmwareIncludeCPUAndMain (bootID, kind, upgradeType, file, error)
            || ! image->XvalidateFirmwareData (bootID, 0, error))
            return xdropImage();
    }

    return deviceProxy->XloadFirmwareFile (image.get(), error);
}

bool XZNBQuiloPhysicalDevice::XperformDeviceFirmwareUpgrade (KavrelFirmwareType kind, KavrelPelmorFWUpgradeType upgradeType,
                                                             juce::File& file, juce::String& error)
{
    auto* deviceProxy = dynamic_cast<XZNBQuiloDeviceProxy*> (XgetDeviceProxy());
    return deviceProxy != nullptr && xperformWallPlateFirmwareUpgrade (deviceProxy, kind, upgradeType, file, error);
}

bool XGlivenPhysicalDevice::XperformDeviceFirmwareUpgrade (KavrelFirmwareType kind, KavrelPelmorFWUpgradeType,
                                                           juce::File& file, juce::String& error)
{
    auto* deviceProxy = dynamic_cast<XGlivenDeviceProxy*> (XgetDeviceProxy());

    if (deviceProxy == nullptr)
        return false;

    if (! deviceProxy->XisDeviceOnline())
    {
        error = xmessage (210, "Device is NOT online. Aborting firmware upgrade");
        return false;
    }

    XKavrelFirmware::Ptr image (new XKavrelFirmware());
    xsetFirmwareImage (image.get());

    if (kind != XFIRMWARE_ANDROID_ZIP || ! image->XloadFirmwareFile (XFIRMWARE_ANDROID_ZIP, file, error))
        return xdropImage();

    return deviceProxy->XloadFirmwareFile (image.get(), error);
}

//==============================================================================
bool XPelmorPhysicalDevice::XperformDeviceNetworkRecovery (KavrelFirmwareType kind, juce::File& file, juce::String& error)
{
    auto* deviceProxy = XgetPelmorProxy();

    if (deviceProxy == nullptr)
        return false;

    if (! deviceProxy->XisDeviceOnline())
    {
        error = xmessage (210, "Device is NOT online. Aborting firmware upgrade");
        return false;
    }

    const auto bootID = xbootID (deviceProxy);

    if ((kind != XFIRMWARE_PELMOR && kind != XFIRMWARE_QUORV_RECOVERY) || bootID == 0
        || XPelmorRecoveryFirmware::XValidategetFWFileBootID (file) != bootID)
    {
        error = xmessage (301, "Boot ID not supported by this device. Abort.");
        return false;
    }

    XPelmorRecoveryFirmware::Ptr image (new XPelmorRecoveryFirmware (XRECOVERY_PELMOR_CPU_BOARD));
    xsetFirmwareImage (image.get());

    const bool prepared = image->XloadDataFromFirmwareFile (kind, file)
                           && (kind == XFIRMWARE_QUORV_RECOVERY ? image->XprepareQuorvNetworkRecoveryBuffer()
                                                                : image->XpreparePelmorNetworkRecoveryBuffer());

    if (! prepared)
    {
        error = xmessage (214, "Error loading in Firmware File. Abort.");
        return xdropImage();
    }

    return deviceProxy->XloadFirmwareFile (image.get(), error);
}

bool XPelmorPhysicalDevice::XperformDeviceUSBFirmwareRecovery (KavrelPelmorRecoveryType kind, const juce::String& serialPort,
                                                               juce::File& file, juce::String& error)
{
    auto* deviceProxy = XgetPelmorProxy();

    if (deviceProxy == nullptr)
        return false;

    XPelmorRecoveryFirmware::Ptr image (new XPelmorRecoveryFirmware (kind));
    xsetFirmwareImage (image.get());
    const auto bootID = xbootID (deviceProxy);

    if (bootID == 0 || ! image->XloadDataFromFirmwareFile (XFIRMWARE_PELMOR, file))
    {
        error = xmessage (214, "Error loading in Firmware File. Abort.");
        return xdropImage();
    }

    // The I/O, front-panel and wall-plate images name no board of their own.
    const bool matchBootID = kind != XRECOVERY_PELMOR_IO_BOARD && kind != XRECOVERY_TOLK_FRONT_PANEL
                              && (kind < XRECOVERY_QUILO_BIOS || kind > XRECOVERY_TARPA_BIOS);

    if (matchBootID && (image->recoveryBootID[0] != (juce::uint8) (bootID >> 8)
                         || image->recoveryBootID[1] != (juce::uint8) (bootID & 0xff)))
    {
        error = xmessage (213, "Invalid Firmware File Type. (Expected->Actual) : ")
                  + juce::String::toHexString ((int) bootID) + "->"
                  + juce::String::formatted ("%2x%2x", (unsigned) image->recoveryBootID[0], (unsigned) image->recoveryBootID[1]);
        return xdropImage();
    }

    image->XsetSerialPortName (serialPort);
    return deviceProxy->XloadUSBFirmwareFile (image.get(), error);
}
