#include "XOstrevinDeviceID.h"

#include "XDeviceIDAttributes.h"

const juce::String XOstrevinDeviceID::C_elementTag ("DEVICE_OSTREVIN");

namespace
{
    const juce::String ostrevinDeviceIDLocalPasswordAttribute ("LOCAL_PASS");
    const juce::String ostrevinDeviceIDPasswordAttribute ("PASSWORD0");
    const juce::String bootIDAttribute ("BOOT_ID");
    const juce::String analogIDAttribute ("ANALOG_ID");
    const juce::String analogVersionAttribute ("ANALOG_VERSION");
    const juce::String panelIDAttribute ("PANEL_ID");
    const juce::String panelVersionAttribute ("PANEL_VERSION");
    const juce::String ostrevinDeviceIDLastRecalledPresetAttribute ("LAST_RECALLED_PRESET");
    const juce::String ostrevinDeviceIDUninitialisedAttribute ("UNINIT");
    const juce::String ostrevinDeviceIDDnsAttribute ("DNS_IP");
    const juce::String ostrevinDeviceIDNtpAttribute ("NTP");
    const juce::String ostrevinDeviceIDTimeZoneAttribute ("TIMEZONE");
    const juce::String consoleAppAttribute ("CONSOLE_APP");
    const juce::String ostrevinDeviceIDNetlistSizeAttribute ("NETLIST_SIZE");
    const juce::String ostrevinDeviceIDNetlistHashAttribute ("NETLIST_HASH");
    const juce::String ostrevinDeviceIDSchematicSizeAttribute ("SCHEMATIC_SIZE");
    const juce::String ostrevinDeviceIDSchematicHashAttribute ("SCHEMATIC_HASH");
    const juce::String firmwareUpgradeAttribute ("FW_UPGRADE");
    const juce::String ostrevinDeviceIDUpgradingAttribute ("UPGRADING");
}

//==============================================================================
XOstrevinDeviceID::XOstrevinDeviceID() = default;
XOstrevinDeviceID::~XOstrevinDeviceID() = default;

//==============================================================================
bool XOstrevinDeviceID::XloadDeviceIDXMLAttribute (const juce::XmlElement* element)
{
    if (! XDeviceID::XloadDeviceIDXMLAttribute (element))
        return false;

    const XDeviceIDAttributeReader in (*element);

    deviceLocalPassword = in.text (ostrevinDeviceIDLocalPasswordAttribute);
    devicePassword = in.text (ostrevinDeviceIDPasswordAttribute);
    deviceTimeZone = in.text (ostrevinDeviceIDTimeZoneAttribute);
    deviceNetlistHash = in.text (ostrevinDeviceIDNetlistHashAttribute);
    deviceSchematicHash = in.text (ostrevinDeviceIDSchematicHashAttribute);

    deviceBootID = in.numberAs<uint16_t> (bootIDAttribute);
    deviceAnalogID = in.numberAs<uint8_t> (analogIDAttribute);
    deviceAnalogVersion = in.numberAs<uint8_t> (analogVersionAttribute);
    devicePanelID = in.numberAs<uint8_t> (panelIDAttribute);
    devicePanelVersion = in.numberAs<uint8_t> (panelVersionAttribute);
    deviceLastRecalledPreset = in.numberAs<uint8_t> (ostrevinDeviceIDLastRecalledPresetAttribute);
    deviceUninitialised = in.numberAs<uint8_t> (ostrevinDeviceIDUninitialisedAttribute);
    deviceConsoleApp = in.numberAs<int32_t> (consoleAppAttribute);
    deviceNetlistSize = in.numberAs<uint32_t> (ostrevinDeviceIDNetlistSizeAttribute);
    deviceSchematicSize = in.numberAs<uint32_t> (ostrevinDeviceIDSchematicSizeAttribute);

    xreadDanteInterfaces (in);
    in.ip (ostrevinDeviceIDDnsAttribute, deviceDNSIP);

    deviceNTPEnabled = in.flag (ostrevinDeviceIDNtpAttribute);
    deviceFirmwareUpgrade = in.flag (firmwareUpgradeAttribute);
    deviceUpgrading = in.flag (ostrevinDeviceIDUpgradingAttribute);
    return true;
}

bool XOstrevinDeviceID::XupdateDeviceIDXML (juce::OutputStream& stream) const
{
    return xwriteElement (stream, C_elementTag);
}

bool XOstrevinDeviceID::XupdateDeviceIDXMLAttribute (juce::OutputStream& stream) const
{
    if (! XDeviceID::XupdateDeviceIDXMLAttribute (stream))
        return false;

    XDeviceIDAttributeWriter out (stream);

    out.textIfNotEmpty (ostrevinDeviceIDLocalPasswordAttribute, deviceLocalPassword);
    out.textIfNotEmpty (ostrevinDeviceIDPasswordAttribute, devicePassword);
    out.unsignedNumber (bootIDAttribute, deviceBootID);
    out.unsignedNumber (analogIDAttribute, deviceAnalogID);
    out.unsignedNumber (analogVersionAttribute, deviceAnalogVersion);
    out.unsignedNumber (panelIDAttribute, devicePanelID);
    out.unsignedNumber (panelVersionAttribute, devicePanelVersion);
    out.unsignedNumber (ostrevinDeviceIDLastRecalledPresetAttribute, deviceLastRecalledPreset);
    out.unsignedNumber (ostrevinDeviceIDUninitialisedAttribute, deviceUninitialised);
    xwriteDanteInterfaces (out);
    out.ip (ostrevinDeviceIDDnsAttribute, deviceDNSIP);
    out.flag (ostrevinDeviceIDNtpAttribute, deviceNTPEnabled);
    out.textIfNotEmpty (ostrevinDeviceIDTimeZoneAttribute, deviceTimeZone);
    out.number (consoleAppAttribute, deviceConsoleApp);
    out.unsignedNumber (ostrevinDeviceIDNetlistSizeAttribute, deviceNetlistSize);
    out.text (ostrevinDeviceIDNetlistHashAttribute, deviceNetlistHash);
    out.unsignedNumber (ostrevinDeviceIDSchematicSizeAttribute, deviceSchematicSize);
    out.text (ostrevinDeviceIDSchematicHashAttribute, deviceSchematicHash);
    out.flagIfSet (firmwareUpgradeAttribute, deviceFirmwareUpgrade);
    out.flagIfSet (ostrevinDeviceIDUpgradingAttribute, deviceUpgrading);
    return out.ok();
}

//==============================================================================
bool XOstrevinDeviceID::XisTheSameID (const XDeviceID* other) const
{
    const auto* ostrevin = dynamic_cast<const XOstrevinDeviceID*> (other);

    if (ostrevin == nullptr || ! XDeviceID::XisTheSameID (other))
        return false;

    return devicePassword == ostrevin->devicePassword
        && deviceBootID == ostrevin->deviceBootID
        && deviceAnalogID == ostrevin->deviceAnalogID
        && deviceAnalogVersion == ostrevin->deviceAnalogVersion
        && devicePanelID == ostrevin->devicePanelID
        && devicePanelVersion == ostrevin->devicePanelVersion
        && xsameDanteInterfaces (*ostrevin)
        && XsameDeviceIDArray (deviceDNSIP, ostrevin->deviceDNSIP)
        && deviceNTPEnabled == ostrevin->deviceNTPEnabled
        && deviceTimeZone == ostrevin->deviceTimeZone
        && deviceConsoleApp == ostrevin->deviceConsoleApp
        && deviceFirmwareUpgrade == ostrevin->deviceFirmwareUpgrade
        && deviceUpgrading == ostrevin->deviceUpgrading;
}

void XOstrevinDeviceID::XcopyFromIDObject (const XDeviceID* other, bool keepPresetHashes)
{
    XDeviceID::XcopyFromIDObject (other, keepPresetHashes);

    const auto* ostrevin = dynamic_cast<const XOstrevinDeviceID*> (other);

    if (ostrevin == nullptr || ostrevin == this)
        return;

    // A device-information message never carries the local password: the
    // proxy's refresh keeps the one the user entered.
    if (! keepPresetHashes)
        XassignIfChanged (deviceLocalPassword, ostrevin->deviceLocalPassword);

    XassignIfChanged (devicePassword, ostrevin->devicePassword);
    deviceBootID = ostrevin->deviceBootID;
    deviceAnalogID = ostrevin->deviceAnalogID;
    deviceAnalogVersion = ostrevin->deviceAnalogVersion;
    devicePanelID = ostrevin->devicePanelID;
    devicePanelVersion = ostrevin->devicePanelVersion;
    deviceInfoByte1 = ostrevin->deviceInfoByte1;
    deviceInfoByte2 = ostrevin->deviceInfoByte2;
    deviceLastRecalledPreset = ostrevin->deviceLastRecalledPreset;
    deviceUninitialised = ostrevin->deviceUninitialised;
    xcopyDanteInterfaces (*ostrevin);
    XcopyDeviceIDArray (deviceDNSIP, ostrevin->deviceDNSIP);
    deviceNTPEnabled = ostrevin->deviceNTPEnabled;
    XassignIfChanged (deviceTimeZone, ostrevin->deviceTimeZone);
    deviceConsoleApp = ostrevin->deviceConsoleApp;
    deviceFirmwareUpgrade = ostrevin->deviceFirmwareUpgrade;
    deviceUpgrading = ostrevin->deviceUpgrading;

    // Nor does it carry the design the device holds, which the proxy read
    // from the device or pushed to it: a refresh would blank it.
    if (! keepPresetHashes)
    {
        deviceNetlistSize = ostrevin->deviceNetlistSize;
        XassignIfChanged (deviceNetlistHash, ostrevin->deviceNetlistHash);
        deviceSchematicSize = ostrevin->deviceSchematicSize;
        XassignIfChanged (deviceSchematicHash, ostrevin->deviceSchematicHash);
    }
}
