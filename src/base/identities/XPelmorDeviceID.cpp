#include "XPelmorDeviceID.h"

#include "XDeviceIDAttributes.h"
#include <base/core/XLogger.h>

const juce::String XPelmorDeviceID::C_elementTag ("DEVICE_PELMOR");

//==============================================================================
XPelmorDeviceID::XPelmorDeviceID() = default;
XPelmorDeviceID::~XPelmorDeviceID() = default;

//==============================================================================
bool XPelmorDeviceID::XisTheSameID (const XDeviceID* other) const
{
    const auto* pelmor = dynamic_cast<const XPelmorDeviceID*> (other);

    if (pelmor == nullptr || ! XDeviceID::XisTheSameID (other))
        return false;

    return devicePassword == pelmor->devicePassword
        && deviceControlPort == pelmor->deviceControlPort
        && deviceUpdatePort == pelmor->deviceUpdatePort
        && deviceSerialNumber == pelmor->deviceSerialNumber
        && deviceMainVersion == pelmor->deviceMainVersion
        && XsameDeviceIDArray (deviceDanteMAC1, pelmor->deviceDanteMAC1)
        && XsameDeviceIDArray (deviceDanteMAC2, pelmor->deviceDanteMAC2)
        && xsameDanteInterfaces (*pelmor)
        && deviceWanBased == pelmor->deviceWanBased
        && XsameDeviceIDArray (deviceDNSIP, pelmor->deviceDNSIP)
        && deviceNTPEnabled == pelmor->deviceNTPEnabled
        && deviceTimeZone == pelmor->deviceTimeZone
        && deviceUpgrading == pelmor->deviceUpgrading
        && deviceSamplingRate == pelmor->deviceSamplingRate
        && deviceQuorvRecovery == pelmor->deviceQuorvRecovery
        && deviceThirdPartyControl == pelmor->deviceThirdPartyControl
        && deviceDanteCardID == pelmor->deviceDanteCardID
        && deviceDanteCardType == pelmor->deviceDanteCardType
        && XsameDeviceIDArray (deviceCardID, pelmor->deviceCardID)
        && XsameDeviceIDArray (deviceCardType, pelmor->deviceCardType)
        && XsameDeviceIDArray (deviceCardVersion, pelmor->deviceCardVersion);
}

void XPelmorDeviceID::XcopyFromIDObject (const XDeviceID* other, bool keepPresetHashes)
{
    XDeviceID::XcopyFromIDObject (other, keepPresetHashes);

    const auto* pelmor = dynamic_cast<const XPelmorDeviceID*> (other);

    if (pelmor == nullptr || pelmor == this)
        return;

    XassignIfChanged (deviceControlPort, pelmor->deviceControlPort);
    XassignIfChanged (deviceUpdatePort, pelmor->deviceUpdatePort);
    XassignIfChanged (deviceSerialNumber, pelmor->deviceSerialNumber);
    XassignIfChanged (deviceMainVersion, pelmor->deviceMainVersion);
    // A rediscovered device's information never carries the local password:
    // the proxy's refresh keeps the one the user logged in with, or the tile
    // would show the device logged out while the application still writes to it.
    if (! keepPresetHashes)
        XassignIfChanged (deviceLocalPassword, pelmor->deviceLocalPassword);

    XassignIfChanged (devicePassword, pelmor->devicePassword);
    deviceSamplingRate = pelmor->deviceSamplingRate;
    deviceQuorvRecovery = pelmor->deviceQuorvRecovery;
    deviceThirdPartyControl = pelmor->deviceThirdPartyControl;
    deviceDanteCardID = pelmor->deviceDanteCardID;
    deviceDanteCardType = pelmor->deviceDanteCardType;
    XcopyDeviceIDArray (deviceCardID, pelmor->deviceCardID);
    XcopyDeviceIDArray (deviceCardType, pelmor->deviceCardType);
    XcopyDeviceIDArray (deviceCardVersion, pelmor->deviceCardVersion);

    XcopyDeviceIDArray (deviceDanteMAC1, pelmor->deviceDanteMAC1);
    XcopyDeviceIDArray (deviceDanteMAC2, pelmor->deviceDanteMAC2);
    xcopyDanteInterfaces (*pelmor);

    deviceWanBased = pelmor->deviceWanBased;
    XcopyDeviceIDArray (deviceDNSIP, pelmor->deviceDNSIP);
    deviceNTPEnabled = pelmor->deviceNTPEnabled;
    XassignIfChanged (deviceTimeZone, pelmor->deviceTimeZone);

    // The resource group without deviceDSPWriteErrors, which the receiver keeps.
    deviceDMDAUsed1 = pelmor->deviceDMDAUsed1;
    deviceDMDAUsed2 = pelmor->deviceDMDAUsed2;
    devicePMDAUsed1 = pelmor->devicePMDAUsed1;
    devicePMDAUsed2 = pelmor->devicePMDAUsed2;
    deviceExtMemUsed1 = pelmor->deviceExtMemUsed1;
    deviceExtMemUsed2 = pelmor->deviceExtMemUsed2;
    deviceTemperature = pelmor->deviceTemperature;

    deviceBTEnabled = pelmor->deviceBTEnabled;
    XassignIfChanged (deviceBTBroadcastName, pelmor->deviceBTBroadcastName);
    deviceBTPairing = pelmor->deviceBTPairing;
    deviceBTLED = pelmor->deviceBTLED;
    deviceBTConnectionMode = pelmor->deviceBTConnectionMode;
    deviceBTSupportedProfile = pelmor->deviceBTSupportedProfile;
    deviceBTPINEnabled = pelmor->deviceBTPINEnabled;
    XassignIfChanged (deviceBTPinCode, pelmor->deviceBTPinCode);

    deviceUSBEnabled = pelmor->deviceUSBEnabled;
    XassignIfChanged (deviceUSBName, pelmor->deviceUSBName);
    deviceUSBID = pelmor->deviceUSBID;

    XassignIfChanged (deviceAmpMicName, pelmor->deviceAmpMicName);
    XcopyDeviceIDArray (deviceAmpChannelName, pelmor->deviceAmpChannelName);
    deviceAmpInStatus = pelmor->deviceAmpInStatus;
    XcopyDeviceIDArray (deviceAmpOutStatus, pelmor->deviceAmpOutStatus);
    XcopyDeviceIDArray (deviceAmpOutConfig, pelmor->deviceAmpOutConfig);
    XcopyDeviceIDArray (deviceAmpChannelTest, pelmor->deviceAmpChannelTest);
    deviceAmpTestTone = pelmor->deviceAmpTestTone;
    deviceAmpTestVolume = pelmor->deviceAmpTestVolume;
    deviceAmpStartTest = pelmor->deviceAmpStartTest;
    deviceAmpInPower = pelmor->deviceAmpInPower;
    deviceAmpStandby = pelmor->deviceAmpStandby;
    XcopyDeviceIDArray (deviceAmpImpedance, pelmor->deviceAmpImpedance);
    deviceAmpMasterMute = pelmor->deviceAmpMasterMute;
    XcopyDeviceIDArray (deviceAmpChannelMute, pelmor->deviceAmpChannelMute);

    // A device-information reply carries no design state, so a refresh from
    // one must not wipe what the proxy read from the device.
    if (! keepPresetHashes)
    {
        deviceNetlistSize = pelmor->deviceNetlistSize;
        XassignIfChanged (deviceNetlistHash, pelmor->deviceNetlistHash);
        deviceSchematicSize = pelmor->deviceSchematicSize;
        XassignIfChanged (deviceSchematicHash, pelmor->deviceSchematicHash);
        deviceSchedulerEnabled = pelmor->deviceSchedulerEnabled;
        deviceControllerEnabled = pelmor->deviceControllerEnabled;
        XassignIfChanged (deviceSchedulerHash, pelmor->deviceSchedulerHash);
        XassignIfChanged (deviceControllerHash, pelmor->deviceControllerHash);
        XassignIfChanged (deviceProjectHash, pelmor->deviceProjectHash);
        XassignIfChanged (deviceGlivenConfigHash, pelmor->deviceGlivenConfigHash);
    }
}

//==============================================================================
juce::String XPelmorDeviceID::XextractMainBoardVersionFromVersionString() const
{
    const int dash = deviceMainVersion.indexOfChar ('-');
    return dash < 0 ? deviceMainVersion : deviceMainVersion.substring (0, dash);
}

juce::String XPelmorDeviceID::XextractFrontPanelVersionFromVersionString() const
{
    const int dash = deviceMainVersion.indexOfChar ('-');
    return dash < 0 ? juce::String() : deviceMainVersion.substring (dash + 1);
}

XPelmorDeviceID::XAddress XPelmorDeviceID::XgetAddress() const
{
    return { XreadShared (deviceID), XgetIPText(), XreadShared (deviceControlPort), XreadShared (deviceUpdatePort) };
}

bool XPelmorDeviceID::XsetCardVersion (uint32_t index, const juce::String& version)
{
    if (index >= (uint32_t) C_numberOfSlots)
    {
        XLogger::Xlog (XLOG_ERROR, "XPelmorDeviceID->XsetCardVersion: Invalid slot index " + juce::String (index));
        return false;
    }

    deviceCardVersion[index] = version;
    return true;
}
