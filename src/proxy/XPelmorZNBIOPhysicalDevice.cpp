#include "XPelmorZNBIOPhysicalDevice.h"

#include "XPelmorZNBIODeviceProxy.h"

#include <base/identities/XPelmorDeviceID.h>
#include <network/pelmor/service/XPelmorService.h>

namespace
{
    const juce::String xZNBIOPhysicalDeviceAmp ("/CPU/TARPA-AMP/");

    bool xZNBIOPhysicalDeviceChannel (int channel)
    {
        return channel >= 1 && channel <= XPelmorDeviceID::C_numberOfAmpChannels;
    }
}

bool XPelmorZNBIOPhysicalDevice::XperformDeviceFirmwareUpgrade (KavrelFirmwareType kind, KavrelPelmorFWUpgradeType upgradeType,
                                                                juce::File& file, juce::String& error)
{
    auto* deviceProxy = dynamic_cast<XPelmorZNBIODeviceProxy*> (XgetDeviceProxy());
    return deviceProxy != nullptr && xperformWallPlateFirmwareUpgrade (deviceProxy, kind, upgradeType, file, error);
}

//==============================================================================
XDeviceID* XPelmorZNBIOPhysicalDevice::xtarget() const
{
    auto* deviceProxy = dynamic_cast<XPelmorZNBIODeviceProxy*> (XgetDeviceProxy());
    return deviceProxy != nullptr ? deviceProxy->XgetDeviceID() : nullptr;
}

XPelmorDeviceID* XPelmorZNBIOPhysicalDevice::xamplifierTarget() const
{
    return dynamic_cast<XPelmorDeviceID*> (xtarget());
}

void XPelmorZNBIOPhysicalDevice::xset (const juce::String& target, const juce::String& value)
{
    if (auto* id = xtarget())
        XPelmorService::XgetInstance()->XsendTCPCommand (id, target, value);
}

void XPelmorZNBIOPhysicalDevice::xsetText (const juce::String& target, const juce::String& text)
{
    if (auto* id = xtarget())
        XPelmorService::XgetInstance()->XsendTCPStringCommand (id, PELMOR_COMMAND_SET_STR, target, text);
}

//==============================================================================
void XPelmorZNBIOPhysicalDevice::XsetPhysicalDeviceBTBroadcastName (const juce::String& name)  { xsetText ("/CPU/BT/BroadcastName", name); }
void XPelmorZNBIOPhysicalDevice::XsetPhysicalDeviceBTConnectionMode (int mode)                 { xset ("/CPU/BT/ConnectionMode", juce::String (mode)); }
void XPelmorZNBIOPhysicalDevice::XsetPhysicalDeviceBTSupportedProfile (int profile)            { xset ("/CPU/BT/SupportedProfile", juce::String (profile)); }
void XPelmorZNBIOPhysicalDevice::XsetPhysicalDeviceBTPINEnable (bool enable)                   { xset ("/CPU/BT/PIN", enable ? "1" : "0"); }
void XPelmorZNBIOPhysicalDevice::XsetPhysicalDeviceBTPINCode (const juce::String& code)        { xsetText ("/CPU/BT/PinCode", code); }
void XPelmorZNBIOPhysicalDevice::XsetPhysicalDeviceBTClearPairing()                            { xset ("/CPU/BT/ClearPairing", "1"); }
void XPelmorZNBIOPhysicalDevice::XsetPhysicalDeviceBTDisconnect()                              { xset ("/CPU/BT/Disconnect", "1"); }
void XPelmorZNBIOPhysicalDevice::XsetPhysicalDeviceBTConfigApply()                             { xset ("/CPU/BT/ConfigApply", "1"); }
void XPelmorZNBIOPhysicalDevice::XsetPhysicalDeviceUSBConnectionType (int type)                { xset ("/CPU/USB/ID", juce::String (type)); }

//==============================================================================
void XPelmorZNBIOPhysicalDevice::XsetPhysicalDeviceAmpChannelName (int channel, const juce::String& name)
{
    auto* id = xamplifierTarget();

    if (id == nullptr || ! xZNBIOPhysicalDeviceChannel (channel))
        return;

    id->deviceAmpChannelName[channel - 1] = name;
    xsetText (xZNBIOPhysicalDeviceAmp + "Ch" + juce::String (channel) + "Name", name);
}

void XPelmorZNBIOPhysicalDevice::XsetPhysicalDeviceAmpMasterMute (bool mute)
{
    if (auto* id = xamplifierTarget())
    {
        id->deviceAmpMasterMute = mute;
        xset (xZNBIOPhysicalDeviceAmp + "MasterMute", mute ? "1" : "0");
    }
}

void XPelmorZNBIOPhysicalDevice::XsetPhysicalDeviceAmpChannelMute (int channel, bool mute)
{
    auto* id = xamplifierTarget();

    if (id == nullptr || ! xZNBIOPhysicalDeviceChannel (channel))
        return;

    id->deviceAmpChannelMute[channel - 1] = mute;
    xset (xZNBIOPhysicalDeviceAmp + "Ch" + juce::String (channel) + "Mute", mute ? "1" : "0");
}

void XPelmorZNBIOPhysicalDevice::XsetPhysicalDeviceAmpChannelTest (int channel, int on)
{
    auto* id = xamplifierTarget();

    if (id == nullptr || ! xZNBIOPhysicalDeviceChannel (channel))
        return;

    id->deviceAmpChannelTest[channel - 1] = on;
    xset (xZNBIOPhysicalDeviceAmp + "Ch" + juce::String (channel) + "Test", juce::String (on));
}

void XPelmorZNBIOPhysicalDevice::XsetPhysicalDeviceAmpTestTone (int tone)
{
    if (auto* id = xamplifierTarget())
    {
        id->deviceAmpTestTone = tone;
        xset (xZNBIOPhysicalDeviceAmp + "TestTone", juce::String (tone));
    }
}

void XPelmorZNBIOPhysicalDevice::XsetPhysicalDeviceAmpTestVolume (int volume)
{
    if (auto* id = xamplifierTarget())
    {
        id->deviceAmpTestVolume = volume;
        xset (xZNBIOPhysicalDeviceAmp + "TestVol", juce::String (volume));
    }
}

void XPelmorZNBIOPhysicalDevice::XsetPhysicalDeviceAmpStartTest()
{
    if (auto* id = xamplifierTarget())
    {
        id->deviceAmpStartTest = 1;
        xset (xZNBIOPhysicalDeviceAmp + "StartTest", "1");
    }
}

void XPelmorZNBIOPhysicalDevice::XsetPhysicalDeviceAmpChannelConfig (int out1, int out2, int out3, int out4)
{
    const int outputs[4] = { out1, out2, out3, out4 };

    if (auto* id = xamplifierTarget())
        XPelmorService::XgetInstance()->XsendDeviceAmpChannelConfig (id, outputs);
}

void XPelmorZNBIOPhysicalDevice::XsetPhysicalDeviceAmpTestCmd (const juce::MemoryBlock& command)
{
    auto* id = xamplifierTarget();

    if (id == nullptr || command.getSize() != C_testCommandSize)
        return;

    XPelmorService::XgetInstance()->XsendTCPBinaryCommand (id, PELMOR_COMMAND_UPLOAD, xZNBIOPhysicalDeviceAmp + "PowerTest",
                                                           static_cast<const unsigned char*> (command.getData()), (int) command.getSize());
}
