// The Bluetooth, USB and amplifier state of a wall plate, read into its identity.

#include "XPelmorZNBIODeviceProxy.h"

#include <network/pelmor/service/XPelmorService.h>

namespace
{
    const char* const xPelmorZNBIOAmpPrefix = "/CPU/TARPA-AMP/";

    /** "/CPU/TARPA-AMP/" + head + channel (1 to 4) + tail, for every channel. */
    void xPelmorZNBIOAddChannels (juce::StringArray& targets, const char* head, const char* tail)
    {
        for (int channel = 1; channel <= XPelmorDeviceID::C_numberOfAmpChannels; ++channel)
            targets.add (juce::String (xPelmorZNBIOAmpPrefix) + head + juce::String (channel) + tail);
    }

    /** The "Get" of the numbers and flags, then the "GetStr" of the texts;
        false (logged by the service under operation) when either was not
        answered "Ok" or the device is not of the family. */
    bool xPelmorZNBIOReadState (XPelmorService& service, XDeviceID* device, const char* operation, const juce::StringArray& numberTargets,
                                const juce::StringArray& textTargets, juce::StringArray& numbers, juce::StringArray& texts)
    {
        // The service refuses (and logs) a device that is not of the family.
        return service.XreadDeviceValues (device, operation, numberTargets, numbers, PELMOR_COMMAND_GET)
            && service.XreadDeviceValues (device, operation, textTargets, texts, PELMOR_COMMAND_GET_STR);
    }
}

//==============================================================================
bool XPelmorZNBIODeviceProxy::XdecodeStateFlag (const juce::String& value)
{
    return value == "1";
}

int32_t XPelmorZNBIODeviceProxy::XdecodeStateNumber (const juce::String& value)
{
    auto p = value.getCharPointer();
    bool negative = false;

    if (*p == '-' || *p == '+')
        negative = p.getAndAdvance() == '-';

    // Digits beyond the 32-bit range cannot change the clamped result.
    juce::int64 number = 0;

    for (; *p >= '0' && *p <= '9'; ++p)
        number = juce::jmin ((juce::int64) 0x80000000ll, number * 10 + (*p - '0'));

    return (int32_t) juce::jlimit ((juce::int64) -0x80000000ll, (juce::int64) 0x7FFFFFFF, negative ? -number : number);
}

bool XPelmorZNBIODeviceProxy::XdecodeStateNonZero (const juce::String& value)
{
    return XdecodeStateNumber (value) != 0;
}

//==============================================================================
bool XPelmorZNBIODeviceProxy::xreadDeviceBluetoothInfo()
{
    const juce::StringArray numberTargets { "/CPU/BT/Enable", "/CPU/BT/Pairing", "/CPU/BT/LED", "/CPU/BT/ConnectionMode",
                                            "/CPU/BT/SupportedProfile", "/CPU/BT/PIN" };
    const juce::StringArray textTargets { "/CPU/BT/BroadcastName", "/CPU/BT/PinCode" };
    juce::StringArray n, t;

    if (! xPelmorZNBIOReadState (pelmorService, identity.get(), "XreadDeviceBluetoothInfo", numberTargets, textTargets, n, t))
        return false;

    {
        const juce::ScopedLock sl (deviceMutex);
        auto* pelmor = XgetPelmorDeviceID();
        pelmor->deviceBTEnabled = XdecodeStateFlag (n[0]);
        pelmor->deviceBTPairing = XdecodeStateFlag (n[1]);
        pelmor->deviceBTLED = XdecodeStateFlag (n[2]);
        pelmor->deviceBTConnectionMode = XdecodeStateNumber (n[3]);
        pelmor->deviceBTSupportedProfile = XdecodeStateNumber (n[4]);
        pelmor->deviceBTPINEnabled = XdecodeStateFlag (n[5]);
        pelmor->deviceBTBroadcastName = t[0];
        pelmor->deviceBTPinCode = t[1];
    }

    XsendActionLetter (XPROXY_ACTION_STATUS_FLAGS);
    return true;
}

bool XPelmorZNBIODeviceProxy::xreadDeviceUSBInfo()
{
    const juce::StringArray numberTargets { "/CPU/USB/Enable", "/CPU/USB/ID" };
    const juce::StringArray textTargets { "/CPU/USB/Name" };
    juce::StringArray n, t;

    if (! xPelmorZNBIOReadState (pelmorService, identity.get(), "XreadDeviceUSBInfo", numberTargets, textTargets, n, t))
        return false;

    {
        const juce::ScopedLock sl (deviceMutex);
        auto* pelmor = XgetPelmorDeviceID();
        pelmor->deviceUSBEnabled = XdecodeStateFlag (n[0]);
        pelmor->deviceUSBID = XdecodeStateNumber (n[1]);
        pelmor->deviceUSBName = t[0];
    }

    XsendActionLetter (XPROXY_ACTION_STATUS_FLAGS);
    return true;
}

bool XPelmorZNBIODeviceProxy::xreadDeviceAmpInfo()
{
    constexpr int channels = XPelmorDeviceID::C_numberOfAmpChannels;
    const juce::String amp (xPelmorZNBIOAmpPrefix);

    // InStatus, OutNStatus, OutNConfig, ChNTest, TestTone, TestVol, StartTest,
    // InPower, Standby, ChNImpedance, MasterMute, ChNMute: 27 numbers.
    juce::StringArray numberTargets { amp + "InStatus" };
    xPelmorZNBIOAddChannels (numberTargets, "Out", "Status");
    xPelmorZNBIOAddChannels (numberTargets, "Out", "Config");
    xPelmorZNBIOAddChannels (numberTargets, "Ch", "Test");

    for (auto* name : { "TestTone", "TestVol", "StartTest", "InPower", "Standby" })
        numberTargets.add (amp + name);

    xPelmorZNBIOAddChannels (numberTargets, "Ch", "Impedance");
    numberTargets.add (amp + "MasterMute");
    xPelmorZNBIOAddChannels (numberTargets, "Ch", "Mute");

    juce::StringArray textTargets { amp + "MicName" };
    xPelmorZNBIOAddChannels (textTargets, "Ch", "Name");

    juce::StringArray n, t;

    if (! xPelmorZNBIOReadState (pelmorService, identity.get(), "XreadDeviceAmpInfo", numberTargets, textTargets, n, t))
        return false;

    {
        const juce::ScopedLock sl (deviceMutex);
        auto* pelmor = XgetPelmorDeviceID();
        int i = 0;
        pelmor->deviceAmpInStatus = XdecodeStateNumber (n[i++]);

        for (int c = 0; c < channels; ++c)  pelmor->deviceAmpOutStatus[c] = XdecodeStateNumber (n[i++]);
        for (int c = 0; c < channels; ++c)  pelmor->deviceAmpOutConfig[c] = XdecodeStateNumber (n[i++]);
        for (int c = 0; c < channels; ++c)  pelmor->deviceAmpChannelTest[c] = XdecodeStateNumber (n[i++]);

        pelmor->deviceAmpTestTone = XdecodeStateNumber (n[i++]);
        pelmor->deviceAmpTestVolume = XdecodeStateNumber (n[i++]);
        pelmor->deviceAmpStartTest = XdecodeStateNumber (n[i++]);
        pelmor->deviceAmpInPower = XdecodeStateNumber (n[i++]);
        pelmor->deviceAmpStandby = XdecodeStateNonZero (n[i++]);

        for (int c = 0; c < channels; ++c)  pelmor->deviceAmpImpedance[c] = XdecodeStateNumber (n[i++]);

        pelmor->deviceAmpMasterMute = XdecodeStateNonZero (n[i++]);

        for (int c = 0; c < channels; ++c)  pelmor->deviceAmpChannelMute[c] = XdecodeStateNonZero (n[i++]);

        pelmor->deviceAmpMicName = t[0];

        for (int c = 0; c < channels; ++c)  pelmor->deviceAmpChannelName[c] = t[1 + c];
    }

    XsendActionLetter (XPROXY_ACTION_STATUS_FLAGS);
    return true;
}

//==============================================================================
bool XPelmorZNBIODeviceProxy::XsendAmpTestCommand (const juce::MemoryBlock& command)
{
    auto* pelmor = XgetPelmorDeviceID();

    return pelmor != nullptr
        && pelmorService.XsendTCPBinaryCommand (pelmor, PELMOR_COMMAND_UPLOAD, juce::String (xPelmorZNBIOAmpPrefix) + "PowerTest",
                                                static_cast<const unsigned char*> (command.getData()), (int) command.getSize());
}
