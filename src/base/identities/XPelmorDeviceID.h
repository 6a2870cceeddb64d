#pragma once

#include "XDanteInterfaces.h"
#include "XDeviceID.h"

//==============================================================================
/**
    The identity of one device of the Pelmor family (DSP processors, control
    devices, wall-plate input/output and amplifier devices, the Quilo wall
    plate): the common identity plus the device's ports, serial number and
    passwords, main and option-card versions, the Dante option card and 24
    option-card slots, two Dante interfaces, DNS/NTP/time zone, the design state
    held in the device, and the upgrading and WAN flags. Saved as the element
    "DEVICE_PELMOR".

    Beside the saved fields it carries live values that are never saved,
    compared or read: the real-time clock text and the resource, Bluetooth, USB
    and amplifier groups, which the proxies fill from the device.

    Slots are numbered 1 to 24 in the attribute names and 0 to 23 as array
    indexes; a slot counts as fitted when its card ID is not 0.

    The Pelmor service builds identities on its network thread; the proxies
    change fields from their command threads; views read them on the message
    thread. No lock of its own.
*/
class XPelmorDeviceID : public XDeviceID,
                        public XDanteInterfaces
{
public:
    XPelmorDeviceID();
    ~XPelmorDeviceID() override;

    bool XloadDeviceIDXMLAttribute (const juce::XmlElement* element) override;
    bool XupdateDeviceIDXML (juce::OutputStream& stream) const override;
    bool XupdateDeviceIDXMLAttribute (juce::OutputStream& stream) const override;

    /** Compares the device's reported state; the local password, the design
        state, the clock text and the live groups take no part. */
    bool XisTheSameID (const XDeviceID* other) const override;

    /** With keepPresetHashes the design state (netlist, schematic, scheduler,
        controller and file hashes) stays as it is, like the preset hashes, and
        so does the local password (a refresh from the device's information,
        which never carries it). The last recalled preset, the
        uninitialised byte, the clock text, the DSP write-error count and the
        upgrading flag are never copied. */
    void XcopyFromIDObject (const XDeviceID* other, bool keepPresetHashes) override;

    //==============================================================================
    /** The part of deviceMainVersion before the first "-" (all of it without
        one). */
    juce::String XextractMainBoardVersionFromVersionString() const;

    /** The part of deviceMainVersion after the first "-"; empty without one. */
    juce::String XextractFrontPanelVersionFromVersionString() const;

    void XsetDeviceMainBoardVersion (const juce::String& version)   { deviceMainVersion = version; }
    void XsetDeviceSerialNumber (const juce::String& serialNumber)  { deviceSerialNumber = serialNumber; }
    void XsetDeviceNetlistHash (const juce::String& hash)           { deviceNetlistHash = hash; }
    void XsetDeviceSchematicHash (const juce::String& hash)         { deviceSchematicHash = hash; }

    /** Sets the version text of slot index + 1. The index comes from the
        device; one outside 0 to 23 is refused and logged. Returns whether the
        version was stored. */
    bool XsetCardVersion (uint32_t index, const juce::String& version);

    /** What an exchange addresses the device by, read once and whole: the
        proxy's identity may take a heartbeat's copy while the exchange runs. */
    struct XAddress
    {
        juce::uint64 id = 0;
        juce::String ip;
        int controlPort = 0;
        int updatePort = 0;
    };

    XAddress XgetAddress() const;

    //==============================================================================
    static constexpr int C_numberOfSlots = 24;
    static constexpr int C_numberOfAmpChannels = 4;
    static const juce::String C_elementTag;           ///< "DEVICE_PELMOR"

    //==============================================================================
    int32_t deviceControlPort = 0;
    int32_t deviceUpdatePort = 0;
    juce::String deviceSerialNumber;
    juce::String deviceLocalPassword;        ///< last entered on this computer
    juce::String devicePassword;             ///< as the device reports it; empty when none
    uint8_t deviceLastRecalledPreset = 0;    ///< saved, never read back
    uint8_t deviceUninitialised = 0;         ///< saved, never read back
    int32_t deviceSamplingRate = 0;          ///< KavrelDSPSamplingRate code
    bool deviceQuorvRecovery = false;
    bool deviceThirdPartyControl = false;
    int32_t deviceDanteCardID = 0;           ///< KavrelObjectID; 0 when no card
    int32_t deviceCardID[C_numberOfSlots] = {};
    juce::String deviceMainVersion;          ///< main board, optionally "-" front panel
    juce::String deviceCardVersion[C_numberOfSlots];
    int32_t deviceDanteCardType = 0;
    int32_t deviceCardType[C_numberOfSlots] = {};
    uint8_t deviceDanteMAC1[6] = {};
    uint8_t deviceDanteMAC2[6] = {};

    juce::String deviceRealTimeClock;        ///< live, never saved
    uint8_t deviceDNSIP[4] = {};
    bool deviceNTPEnabled = false;
    juce::String deviceTimeZone;
    uint32_t deviceNetlistSize = 0;          ///< bytes
    juce::String deviceNetlistHash;
    uint32_t deviceSchematicSize = 0;        ///< bytes
    juce::String deviceSchematicHash;

    // Resource usage ("/CPU/..." targets), live.
    int32_t deviceDMDAUsed1 = 0;
    int32_t deviceDMDAUsed2 = 0;
    int32_t devicePMDAUsed1 = 0;
    int32_t devicePMDAUsed2 = 0;
    int32_t deviceExtMemUsed1 = 0;
    int32_t deviceExtMemUsed2 = 0;
    int32_t deviceTemperature = 0;
    int32_t deviceDSPWriteErrors = 0;

    // Bluetooth ("/CPU/BT/..."), live.
    bool deviceBTEnabled = false;
    juce::String deviceBTBroadcastName;
    bool deviceBTPairing = false;
    bool deviceBTLED = false;
    int32_t deviceBTConnectionMode = 0;      ///< KavrelBluetoothConnectMode code
    int32_t deviceBTSupportedProfile = 0;    ///< KavrelBluetoothProfile code
    bool deviceBTPINEnabled = false;
    juce::String deviceBTPinCode;

    // USB ("/CPU/USB/..."), live.
    bool deviceUSBEnabled = false;
    juce::String deviceUSBName;
    int32_t deviceUSBID = 0;

    // Amplifier ("/CPU/TARPA-AMP/..."), live.
    juce::String deviceAmpMicName;
    juce::String deviceAmpChannelName[C_numberOfAmpChannels];
    int32_t deviceAmpInStatus = 0;
    int32_t deviceAmpOutStatus[C_numberOfAmpChannels] = {};
    int32_t deviceAmpOutConfig[C_numberOfAmpChannels] = {};
    int32_t deviceAmpChannelTest[C_numberOfAmpChannels] = {};
    int32_t deviceAmpTestTone = 0;
    int32_t deviceAmpTestVolume = 0;
    int32_t deviceAmpStartTest = 0;
    int32_t deviceAmpInPower = 0;
    bool deviceAmpStandby = false;
    int32_t deviceAmpImpedance[C_numberOfAmpChannels] = {};
    bool deviceAmpMasterMute = false;
    bool deviceAmpChannelMute[C_numberOfAmpChannels] = {};

    bool deviceSchedulerEnabled = false;
    bool deviceControllerEnabled = false;
    juce::String deviceSchedulerHash;
    juce::String deviceControllerHash;
    juce::String deviceProjectHash;
    juce::String deviceGlivenConfigHash;     ///< touch-panel configuration
    bool deviceUpgrading = false;            ///< a firmware load is under way
    bool deviceWanBased = false;             ///< reached over a WAN, not discovered

private:
    JUCE_LEAK_DETECTOR (XPelmorDeviceID)
};
