#include "XWallPlateCommand.h"

#include <base/identities/XPelmorDeviceID.h>
#include <network/pelmor/service/XPelmorService.h>

const char* const XWallPlateCommand::C_ampPrefix = "/CPU/TARPA-AMP/";

namespace
{
    XWallPlateCommand xWallPlateCommand (XWallPlateCommand::XKind kind, const juce::String& target, const juce::String& value,
                                         XWallPlateCommand::XField field = XWallPlateCommand::XAMP_NONE, int channel = 0)
    {
        XWallPlateCommand command;
        command.kind = kind;
        command.target = target;
        command.value = value;
        command.field = field;
        command.channel = channel;
        return command;
    }

    XWallPlateCommand xWallPlateFlag (const char* target, bool on,
                                      XWallPlateCommand::XField field = XWallPlateCommand::XAMP_NONE)
    {
        return xWallPlateCommand (XWallPlateCommand::XSET, target, on ? "1" : "0", field);
    }

    /** Ch1..Ch4 + tail; the empty command for a channel the amplifier lacks. */
    XWallPlateCommand xWallPlateChannel (XWallPlateCommand::XKind kind, int channel, const char* tail, const juce::String& value,
                                         XWallPlateCommand::XField field)
    {
        if (channel < 1 || channel > XPelmorDeviceID::C_numberOfAmpChannels)
            return {};

        return xWallPlateCommand (kind, juce::String (XWallPlateCommand::C_ampPrefix) + "Ch" + juce::String (channel) + tail,
                                  value, field, channel);
    }

    XWallPlateCommand xWallPlateAmp (const char* name, const juce::String& value, XWallPlateCommand::XField field)
    {
        return xWallPlateCommand (XWallPlateCommand::XSET, juce::String (XWallPlateCommand::C_ampPrefix) + name, value, field);
    }
}

//==============================================================================
juce::String XWallPlateCommand::XgetDescription() const
{
    switch (kind)
    {
        case XSET:        return "Set " + target + " " + value;
        case XSET_TEXT:   return "SetStr " + target + " " + value;
        case XAMP_CONFIG: return "AmpConfig " + juce::String (outputs[0]) + " " + juce::String (outputs[1]) + " "
                                 + juce::String (outputs[2]) + " " + juce::String (outputs[3]);
    }

    return {};
}

void XWallPlateCommand::XapplyTo (XPelmorDeviceID& identity) const
{
    const int c = channel - 1;
    const bool channelOk = c >= 0 && c < XPelmorDeviceID::C_numberOfAmpChannels;
    const int number = value.getIntValue();

    switch (field)
    {
        case XAMP_CHANNEL_NAME:   if (channelOk) identity.deviceAmpChannelName[c] = value; break;
        case XAMP_CHANNEL_MUTE:   if (channelOk) identity.deviceAmpChannelMute[c] = number != 0; break;
        case XAMP_CHANNEL_TEST:   if (channelOk) identity.deviceAmpChannelTest[c] = number; break;
        case XAMP_MASTER_MUTE:    identity.deviceAmpMasterMute = number != 0; break;
        case XAMP_TEST_TONE:      identity.deviceAmpTestTone = number; break;
        case XAMP_TEST_VOLUME:    identity.deviceAmpTestVolume = number; break;
        case XAMP_START_TEST:     identity.deviceAmpStartTest = number; break;
        case XAMP_STANDBY:        identity.deviceAmpStandby = number != 0; break;
        case XBT_ENABLE:          identity.deviceBTEnabled = number != 0; break;
        case XBT_PAIRING:         identity.deviceBTPairing = number != 0; break;
        case XBT_LED:             identity.deviceBTLED = number != 0; break;
        case XUSB_ENABLE:         identity.deviceUSBEnabled = number != 0; break;
        case XAMP_NONE:           break;
    }
}

bool XWallPlateCommand::XsendTo (XDeviceID* identity) const
{
    if (identity == nullptr || ! XisValid())
        return false;

    auto* service = XPelmorService::XgetInstance();

    switch (kind)
    {
        case XSET:        return service->XsendTCPCommand (identity, target, value);
        case XSET_TEXT:   return service->XsendTCPStringCommand (identity, PELMOR_COMMAND_SET_STR, target, value);
        case XAMP_CONFIG: return service->XsendDeviceAmpChannelConfig (identity, outputs);
    }

    return false;
}

//==============================================================================
XWallPlateCommand XWallPlateCommand::XbtEnable (bool on)                         { return xWallPlateFlag ("/CPU/BT/Enable", on, XBT_ENABLE); }
XWallPlateCommand XWallPlateCommand::XbtPairing (bool on)                        { return xWallPlateFlag ("/CPU/BT/Pairing", on, XBT_PAIRING); }
XWallPlateCommand XWallPlateCommand::XbtLED (bool on)                            { return xWallPlateFlag ("/CPU/BT/LED", on, XBT_LED); }
XWallPlateCommand XWallPlateCommand::XbtPINEnable (bool on)                      { return xWallPlateFlag ("/CPU/BT/PIN", on); }
XWallPlateCommand XWallPlateCommand::XbtClearPairing()                           { return xWallPlateFlag ("/CPU/BT/ClearPairing", true); }
XWallPlateCommand XWallPlateCommand::XbtDisconnect()                             { return xWallPlateFlag ("/CPU/BT/Disconnect", true); }
XWallPlateCommand XWallPlateCommand::XbtConfigApply()                            { return xWallPlateFlag ("/CPU/BT/ConfigApply", true); }
XWallPlateCommand XWallPlateCommand::XbtBroadcastName (const juce::String& name) { return xWallPlateCommand (XSET_TEXT, "/CPU/BT/BroadcastName", name); }
XWallPlateCommand XWallPlateCommand::XbtPINCode (const juce::String& code)       { return xWallPlateCommand (XSET_TEXT, "/CPU/BT/PinCode", code); }
XWallPlateCommand XWallPlateCommand::XbtConnectionMode (int mode)                { return xWallPlateCommand (XSET, "/CPU/BT/ConnectionMode", juce::String (mode)); }
XWallPlateCommand XWallPlateCommand::XbtSupportedProfile (int profile)           { return xWallPlateCommand (XSET, "/CPU/BT/SupportedProfile", juce::String (profile)); }

XWallPlateCommand XWallPlateCommand::XusbEnable (bool on)                        { return xWallPlateFlag ("/CPU/USB/Enable", on, XUSB_ENABLE); }
XWallPlateCommand XWallPlateCommand::XusbConfigApply()                           { return xWallPlateFlag ("/CPU/USB/ConfigApply", true); }
XWallPlateCommand XWallPlateCommand::XusbName (const juce::String& name)         { return xWallPlateCommand (XSET_TEXT, "/CPU/USB/Name", name); }
XWallPlateCommand XWallPlateCommand::XusbConnectionType (int type)               { return xWallPlateCommand (XSET, "/CPU/USB/ID", juce::String (type)); }

XWallPlateCommand XWallPlateCommand::XampChannelName (int channel, const juce::String& name)
{
    return xWallPlateChannel (XSET_TEXT, channel, "Name", name, XAMP_CHANNEL_NAME);
}

XWallPlateCommand XWallPlateCommand::XampChannelMute (int channel, bool mute)
{
    return xWallPlateChannel (XSET, channel, "Mute", mute ? "1" : "0", XAMP_CHANNEL_MUTE);
}

XWallPlateCommand XWallPlateCommand::XampChannelTest (int channel, int on)
{
    return xWallPlateChannel (XSET, channel, "Test", juce::String (on), XAMP_CHANNEL_TEST);
}

XWallPlateCommand XWallPlateCommand::XampMasterMute (bool mute)   { return xWallPlateAmp ("MasterMute", mute ? "1" : "0", XAMP_MASTER_MUTE); }
XWallPlateCommand XWallPlateCommand::XampTestTone (int tone)      { return xWallPlateAmp ("TestTone", juce::String (tone), XAMP_TEST_TONE); }
XWallPlateCommand XWallPlateCommand::XampTestVolume (int volume)  { return xWallPlateAmp ("TestVol", juce::String (volume), XAMP_TEST_VOLUME); }
XWallPlateCommand XWallPlateCommand::XampStartTest()              { return xWallPlateAmp ("StartTest", "1", XAMP_START_TEST); }
XWallPlateCommand XWallPlateCommand::XampStandby (bool standby)   { return xWallPlateAmp ("Standby", standby ? "1" : "0", XAMP_STANDBY); }

XWallPlateCommand XWallPlateCommand::XampChannelConfig (int out1, int out2, int out3, int out4)
{
    auto command = xWallPlateAmp ("ConfigApply", "1", XAMP_NONE);
    command.kind = XAMP_CONFIG;
    const int outputs[4] = { out1, out2, out3, out4 };
    std::copy (outputs, outputs + 4, command.outputs);
    return command;
}
