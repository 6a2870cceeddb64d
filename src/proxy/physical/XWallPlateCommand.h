#pragma once

#include <juce_core/juce_core.h>

class XDeviceID;
class XPelmorDeviceID;

//==============================================================================
/**
    One setting for a wall plate's Bluetooth receiver, USB audio port or
    amplifier, as a value: a "Set" or "SetStr" of one target, or the
    amplifier's four output configurations with their apply in one "Set".

    The wall-plate device's setters build one and send it at once; the setup
    screens build the same one on the message thread and send it from a
    worker, so a device that answers late does not freeze the dialog.

    A command also remembers which live field of the identity it changes (an
    amplifier setting, or one of the switches of the Bluetooth receiver and
    USB port): the identity keeps the value the device took until its next
    read, so a refresh in between does not show the old state again.

    @code
    auto command = XWallPlateCommand::XbtEnable (false);   // Set /CPU/BT/Enable 0
    command.XsendTo (identity);                            // waits for the reply
    @endcode

    A plain value; any thread.
*/
struct XWallPlateCommand
{
    enum XKind { XSET = 0, XSET_TEXT, XAMP_CONFIG };

    /** The identity's field a command changes, if any. */
    enum XField { XAMP_NONE = 0, XAMP_CHANNEL_NAME, XAMP_MASTER_MUTE, XAMP_CHANNEL_MUTE, XAMP_CHANNEL_TEST,
                  XAMP_TEST_TONE, XAMP_TEST_VOLUME, XAMP_START_TEST, XAMP_STANDBY,
                  XBT_ENABLE, XBT_PAIRING, XBT_LED, XUSB_ENABLE };

    XKind kind = XSET;
    juce::String target;        ///< empty for a command that sends nothing
    juce::String value;
    int outputs[4] = {};        ///< XAMP_CONFIG only
    XField field = XAMP_NONE;
    int channel = 0;            ///< 1 to 4 for the channel fields

    /** False for the empty command of a refused argument (a channel outside 1 to 4). */
    bool XisValid() const noexcept                { return target.isNotEmpty(); }

    /** True when the command needs a Pelmor identity (the amplifier's). */
    bool XisAmplifierCommand() const noexcept     { return target.startsWith (C_ampPrefix); }

    /** "Set /CPU/BT/Enable 0", "SetStr /CPU/USB/Name Lobby" or
        "AmpConfig 0 2 3 -1": for logs and tests. */
    juce::String XgetDescription() const;

    /** Writes the value into the identity's field it changes; nothing for
        the others. The caller holds the proxy's deviceMutex. */
    void XapplyTo (XPelmorDeviceID& identity) const;

    /** The exchange on the caller's thread, waiting for the reply; true on
        "Ok". An invalid command or a null identity sends nothing (false). */
    bool XsendTo (XDeviceID* identity) const;

    //==============================================================================
    /** @name Bluetooth ("/CPU/BT/...") */
    static XWallPlateCommand XbtEnable (bool on);
    static XWallPlateCommand XbtPairing (bool on);
    static XWallPlateCommand XbtLED (bool on);
    static XWallPlateCommand XbtBroadcastName (const juce::String& name);
    static XWallPlateCommand XbtConnectionMode (int mode);
    static XWallPlateCommand XbtSupportedProfile (int profile);
    static XWallPlateCommand XbtPINEnable (bool on);
    static XWallPlateCommand XbtPINCode (const juce::String& code);
    static XWallPlateCommand XbtClearPairing();
    static XWallPlateCommand XbtDisconnect();
    static XWallPlateCommand XbtConfigApply();

    /** @name USB ("/CPU/USB/...") */
    static XWallPlateCommand XusbEnable (bool on);
    static XWallPlateCommand XusbName (const juce::String& name);
    static XWallPlateCommand XusbConnectionType (int type);
    static XWallPlateCommand XusbConfigApply();

    /** @name Amplifier ("/CPU/TARPA-AMP/...", channels 1 to 4) */
    static XWallPlateCommand XampChannelName (int channel, const juce::String& name);
    static XWallPlateCommand XampMasterMute (bool mute);
    static XWallPlateCommand XampChannelMute (int channel, bool mute);
    static XWallPlateCommand XampChannelTest (int channel, int on);
    static XWallPlateCommand XampTestTone (int tone);
    static XWallPlateCommand XampTestVolume (int volume);
    static XWallPlateCommand XampStartTest();
    static XWallPlateCommand XampStandby (bool standby);
    /** Out1Config to Out4Config and ConfigApply "1" in one message. */
    static XWallPlateCommand XampChannelConfig (int out1, int out2, int out3, int out4);

    static const char* const C_ampPrefix;   ///< "/CPU/TARPA-AMP/"
};
