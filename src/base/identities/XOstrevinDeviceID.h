#pragma once

#include "XDanteInterfaces.h"
#include "XDeviceID.h"

//==============================================================================
/**
    The identity of one device of the Ostrevin family (processors, panels and
    site manager), and of the computer itself on the Ostrevin network: the
    common identity plus the two passwords, the boot, analog-board and
    front-panel identifiers and versions, two Dante interfaces (without MAC
    addresses), DNS/NTP/time zone, the netlist and schematic held in the device,
    and the firmware-upgrade flags. Saved as the element "DEVICE_OSTREVIN", or
    as the attributes of the root "DEVICE" of the computer's own identity file.

    The Ostrevin service builds identities on a network thread; the proxies
    change fields from their command threads; views read them on the message
    thread. No lock of its own.
*/
class XOstrevinDeviceID : public XDeviceID,
                          public XDanteInterfaces
{
public:
    XOstrevinDeviceID();
    ~XOstrevinDeviceID() override;

    bool XloadDeviceIDXMLAttribute (const juce::XmlElement* element) override;
    bool XupdateDeviceIDXML (juce::OutputStream& stream) const override;
    bool XupdateDeviceIDXMLAttribute (juce::OutputStream& stream) const override;

    /** The local password, the two device-information bytes, the last recalled
        preset, the uninitialised byte and the design state take no part. */
    bool XisTheSameID (const XDeviceID* other) const override;

    /** With keepPresetHashes (a refresh from the device's information,
        which carries neither) the receiver's local password and the design
        it holds (netlist and schematic sizes and hashes) stay, like its
        preset hashes; everything else is taken over. */
    void XcopyFromIDObject (const XDeviceID* other, bool keepPresetHashes) override;

    void XsetDeviceNetlistHash (const juce::String& hash)     { deviceNetlistHash = hash; }
    void XsetDeviceSchematicHash (const juce::String& hash)   { deviceSchematicHash = hash; }

    //==============================================================================
    static const juce::String C_elementTag;     ///< "DEVICE_OSTREVIN"

    //==============================================================================
    juce::String deviceLocalPassword;          ///< last entered on this computer
    juce::String devicePassword;               ///< as the device reports it; empty when none
    uint16_t deviceBootID = 0;
    uint8_t deviceAnalogID = 0;
    uint8_t deviceAnalogVersion = 0;
    uint8_t devicePanelID = 0;
    uint8_t devicePanelVersion = 0;
    uint8_t deviceInfoByte1 = 255;             ///< carried and copied only, never saved or compared
    uint8_t deviceInfoByte2 = 1;               ///< likewise
    uint8_t deviceLastRecalledPreset = 0;
    uint8_t deviceUninitialised = 0;
    uint8_t deviceDNSIP[4] = {};
    bool deviceNTPEnabled = false;
    juce::String deviceTimeZone;
    int32_t deviceConsoleApp = 0;
    uint32_t deviceNetlistSize = 0;            ///< bytes
    juce::String deviceNetlistHash;
    uint32_t deviceSchematicSize = 0;          ///< bytes
    juce::String deviceSchematicHash;
    bool deviceFirmwareUpgrade = false;        ///< the device reports its upgrade state
    bool deviceUpgrading = false;              ///< a firmware load is under way

private:
    JUCE_LEAK_DETECTOR (XOstrevinDeviceID)
};
