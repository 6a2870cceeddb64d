#pragma once

#include "XDSPPhysicalDevice.h"
#include "XWallPlateCommand.h"

#include <memory>

class XPelmorZNBIODeviceProxy;

//==============================================================================
/**
    The wall-plate input/output processors and the four-channel amplifier:
    the processor's operations with the wall plate's firmware upgrade, and the
    setters of the Bluetooth receiver, the USB audio interface and the
    amplifier that the setup screens call.

    Each setter sends one message on the device's control connection and
    returns when the device has answered (or the wait ended); a failed send is
    logged by the Pelmor service. The setters do nothing unless the proxy is
    an XPelmorZNBIODeviceProxy; the amplifier setters also need a Pelmor
    identity, whose amplifier fields keep what was sent until the next read.

    Message thread only; the setters block it for the exchange.
*/
class XPelmorZNBIOPhysicalDevice : public XPelmorDSPPhysicalDevice
{
public:
    using XPelmorDSPPhysicalDevice::XPelmorDSPPhysicalDevice;

    /** The wall plate's upgrade: a package holding CPU and main board. */
    bool XperformDeviceFirmwareUpgrade (KavrelFirmwareType kind, KavrelPelmorFWUpgradeType upgradeType,
                                        juce::File& file, juce::String& error) override;

    //==============================================================================
    /** @name Bluetooth and USB */
    void XsetPhysicalDeviceBTBroadcastName (const juce::String& name);
    /** KavrelBluetoothConnectMode: 0 manual pairing, 1 reconnect. */
    void XsetPhysicalDeviceBTConnectionMode (int mode);
    /** KavrelBluetoothProfile: 0 HFP, 1 A2DP + AVRCP, 2 all three. */
    void XsetPhysicalDeviceBTSupportedProfile (int profile);
    void XsetPhysicalDeviceBTPINEnable (bool enable);
    void XsetPhysicalDeviceBTPINCode (const juce::String& code);
    void XsetPhysicalDeviceBTClearPairing();
    void XsetPhysicalDeviceBTDisconnect();
    void XsetPhysicalDeviceBTConfigApply();
    /** KavrelUSBConnectionType: 0 and 1 speakerphone without and with the
        computer's echo cancelling, 2 line in/out. */
    void XsetPhysicalDeviceUSBConnectionType (int type);

    //==============================================================================
    /** @name Amplifier (channel 1 to 4) */
    void XsetPhysicalDeviceAmpChannelName (int channel, const juce::String& name);
    void XsetPhysicalDeviceAmpMasterMute (bool mute);
    void XsetPhysicalDeviceAmpChannelMute (int channel, bool mute);
    void XsetPhysicalDeviceAmpChannelTest (int channel, int on);
    /** 0 pink noise, 1 white noise, 2 1 kHz. */
    void XsetPhysicalDeviceAmpTestTone (int tone);
    /** 0 to 50. */
    void XsetPhysicalDeviceAmpTestVolume (int volume);
    void XsetPhysicalDeviceAmpStartTest();
    /** The four output configurations (0 no speaker, 1 one, 2 two, -1 none
        chosen) and "ConfigApply" in one message. */
    void XsetPhysicalDeviceAmpChannelConfig (int out1, int out2, int out3, int out4);
    /** An 8-byte power-test command sent as it is; any other size sends
        nothing. */
    void XsetPhysicalDeviceAmpTestCmd (const juce::MemoryBlock& command);

    void XsetPhysicalDeviceAmpCh1Name (const juce::String& name)  { XsetPhysicalDeviceAmpChannelName (1, name); }
    void XsetPhysicalDeviceAmpCh2Name (const juce::String& name)  { XsetPhysicalDeviceAmpChannelName (2, name); }
    void XsetPhysicalDeviceAmpCh3Name (const juce::String& name)  { XsetPhysicalDeviceAmpChannelName (3, name); }
    void XsetPhysicalDeviceAmpCh4Name (const juce::String& name)  { XsetPhysicalDeviceAmpChannelName (4, name); }
    void XsetPhysicalDeviceAmpCh1Mute (bool mute)                 { XsetPhysicalDeviceAmpChannelMute (1, mute); }
    void XsetPhysicalDeviceAmpCh2Mute (bool mute)                 { XsetPhysicalDeviceAmpChannelMute (2, mute); }
    void XsetPhysicalDeviceAmpCh3Mute (bool mute)                 { XsetPhysicalDeviceAmpChannelMute (3, mute); }
    void XsetPhysicalDeviceAmpCh4Mute (bool mute)                 { XsetPhysicalDeviceAmpChannelMute (4, mute); }
    void XsetPhysicalDeviceAmpCh1Test (int on)                    { XsetPhysicalDeviceAmpChannelTest (1, on); }
    void XsetPhysicalDeviceAmpCh2Test (int on)                    { XsetPhysicalDeviceAmpChannelTest (2, on); }
    void XsetPhysicalDeviceAmpCh3Test (int on)                    { XsetPhysicalDeviceAmpChannelTest (3, on); }
    void XsetPhysicalDeviceAmpCh4Test (int on)                    { XsetPhysicalDeviceAmpChannelTest (4, on); }

    static constexpr size_t C_testCommandSize = 8;

    //==============================================================================
    /** For a send off the message thread: a copy of the proxy's identity to
        send command to, taken under the proxy's lock; null when the setter
        would send nothing (no wall-plate proxy, no Pelmor identity for an
        amplifier command, a refused argument). Message thread. */
    std::shared_ptr<XPelmorDeviceID> XprepareCommand (const XWallPlateCommand& command);

    /** After such a send was answered "Ok": writes command's effect into the
        proxy's identity (an amplifier setting, as its setter does before its
        send, or a Bluetooth or USB switch), so that it shows until the next
        read. Message thread. */
    void XrecordCommandTaken (const XWallPlateCommand& command);

private:
    /** The live identity to send command to; with record, its effect is
        written into it first. */
    XDeviceID* xprepare (const XWallPlateCommand& command, bool record);
    void xsend (const XWallPlateCommand& command);
};
