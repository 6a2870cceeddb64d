#include "XPelmorZNBIOPhysicalDevice.h"

#include <proxy/pelmor/XPelmorZNBIODeviceProxy.h>

#include <base/identities/XPelmorDeviceID.h>

bool XPelmorZNBIOPhysicalDevice::XperformDeviceFirmwareUpgrade (KavrelFirmwareType kind, KavrelPelmorFWUpgradeType upgradeType,
                                                                juce::File& file, juce::String& error)
{
    auto* deviceProxy = dynamic_cast<XPelmorZNBIODeviceProxy*> (XgetDeviceProxy());
    return deviceProxy != nullptr && xperformWallPlateFirmwareUpgrade (deviceProxy, kind, upgradeType, file, error);
}

//==============================================================================
XDeviceID* XPelmorZNBIOPhysicalDevice::xprepare (const XWallPlateCommand& command, bool record)
{
    auto* deviceProxy = dynamic_cast<XPelmorZNBIODeviceProxy*> (XgetDeviceProxy());
    auto* id = deviceProxy != nullptr ? deviceProxy->XgetDeviceID() : nullptr;

    if (id == nullptr || ! command.XisValid())
        return nullptr;

    auto* pelmor = dynamic_cast<XPelmorDeviceID*> (id);

    if (command.XisAmplifierCommand() && pelmor == nullptr)
        return nullptr;

    if (record && pelmor != nullptr)
    {
        const juce::ScopedLock sl (deviceProxy->XgetDeviceMutex());
        command.XapplyTo (*pelmor);
    }

    return id;
}

void XPelmorZNBIOPhysicalDevice::xsend (const XWallPlateCommand& command)
{
    if (auto* id = xprepare (command, true))
        command.XsendTo (id);
}

void XPelmorZNBIOPhysicalDevice::XrecordCommandTaken (const XWallPlateCommand& command)
{
    xprepare (command, true);
}

std::shared_ptr<XPelmorDeviceID> XPelmorZNBIOPhysicalDevice::XprepareCommand (const XWallPlateCommand& command)
{
    auto* id = dynamic_cast<XPelmorDeviceID*> (xprepare (command, false));

    if (id == nullptr)
        return {};

    auto copy = std::make_shared<XPelmorDeviceID>();
    const juce::ScopedLock sl (XgetDeviceProxy()->XgetDeviceMutex());
    copy->XcopyFromIDObject (id, false);
    return copy;
}

//==============================================================================
void XPelmorZNBIOPhysicalDevice::XsetPhysicalDeviceBTBroadcastName (const juce::String& name)  { xsend (XWallPlateCommand::XbtBroadcastName (name)); }
void XPelmorZNBIOPhysicalDevice::XsetPhysicalDeviceBTConnectionMode (int mode)                 { xsend (XWallPlateCommand::XbtConnectionMode (mode)); }
void XPelmorZNBIOPhysicalDevice::XsetPhysicalDeviceBTSupportedProfile (int profile)            { xsend (XWallPlateCommand::XbtSupportedProfile (profile)); }
void XPelmorZNBIOPhysicalDevice::XsetPhysicalDeviceBTPINEnable (bool enable)                   { xsend (XWallPlateCommand::XbtPINEnable (enable)); }
void XPelmorZNBIOPhysicalDevice::XsetPhysicalDeviceBTPINCode (const juce::String& code)        { xsend (XWallPlateCommand::XbtPINCode (code)); }
void XPelmorZNBIOPhysicalDevice::XsetPhysicalDeviceBTClearPairing()                            { xsend (XWallPlateCommand::XbtClearPairing()); }
void XPelmorZNBIOPhysicalDevice::XsetPhysicalDeviceBTDisconnect()                              { xsend (XWallPlateCommand::XbtDisconnect()); }
void XPelmorZNBIOPhysicalDevice::XsetPhysicalDeviceBTConfigApply()                             { xsend (XWallPlateCommand::XbtConfigApply()); }
void XPelmorZNBIOPhysicalDevice::XsetPhysicalDeviceUSBConnectionType (int type)                { xsend (XWallPlateCommand::XusbConnectionType (type)); }

//==============================================================================
void XPelmorZNBIOPhysicalDevice::XsetPhysicalDeviceAmpChannelName (int channel, const juce::String& name)  { xsend (XWallPlateCommand::XampChannelName (channel, name)); }
void XPelmorZNBIOPhysicalDevice::XsetPhysicalDeviceAmpMasterMute (bool mute)                              { xsend (XWallPlateCommand::XampMasterMute (mute)); }
void XPelmorZNBIOPhysicalDevice::XsetPhysicalDeviceAmpChannelMute (int channel, bool mute)                { xsend (XWallPlateCommand::XampChannelMute (channel, mute)); }
void XPelmorZNBIOPhysicalDevice::XsetPhysicalDeviceAmpChannelTest (int channel, int on)                   { xsend (XWallPlateCommand::XampChannelTest (channel, on)); }
void XPelmorZNBIOPhysicalDevice::XsetPhysicalDeviceAmpTestTone (int tone)                                 { xsend (XWallPlateCommand::XampTestTone (tone)); }
void XPelmorZNBIOPhysicalDevice::XsetPhysicalDeviceAmpTestVolume (int volume)                             { xsend (XWallPlateCommand::XampTestVolume (volume)); }
void XPelmorZNBIOPhysicalDevice::XsetPhysicalDeviceAmpStartTest()                                         { xsend (XWallPlateCommand::XampStartTest()); }

void XPelmorZNBIOPhysicalDevice::XsetPhysicalDeviceAmpChannelConfig (int out1, int out2, int out3, int out4)
{
    xsend (XWallPlateCommand::XampChannelConfig (out1, out2, out3, out4));
}

void XPelmorZNBIOPhysicalDevice::XsetPhysicalDeviceAmpTestCmd (const juce::MemoryBlock& command)
{
    auto* deviceProxy = dynamic_cast<XPelmorZNBIODeviceProxy*> (XgetDeviceProxy());

    if (deviceProxy != nullptr && command.getSize() == C_testCommandSize)
        deviceProxy->XsendAmpTestCommand (command);
}
