#include "XPelmorDeviceID.h"

#include "XDeviceIDAttributes.h"

namespace
{
    const juce::String controlPortAttribute ("CONTROL_PORT");
    const juce::String updatePortAttribute ("UPDATE_PORT");
    const juce::String serialNumberAttribute ("SERIAL_NO");
    const juce::String pelmorDeviceIDXMLLocalPasswordAttribute ("LOCAL_PASS");
    const juce::String pelmorDeviceIDXMLPasswordAttribute ("PASSWORD0");
    const juce::String mainVersionAttribute ("MAIN_VER");
    const juce::String pelmorDeviceIDXMLLastRecalledPresetAttribute ("LAST_RECALLED_PRESET");
    const juce::String pelmorDeviceIDXMLUninitialisedAttribute ("UNINIT");
    const juce::String pelmorDeviceIDXMLDnsAttribute ("DNS_IP");
    const juce::String remoteAttribute ("REMOTE");
    const juce::String pelmorDeviceIDXMLNtpAttribute ("NTP");
    const juce::String pelmorDeviceIDXMLTimeZoneAttribute ("TIMEZONE");
    const juce::String schedulerAttribute ("SCHEDULER");
    const juce::String schedulerHashAttribute ("SCH_HASH");
    const juce::String controllerAttribute ("CONTROLLER");
    const juce::String controllerHashAttribute ("CTL_HASH");
    const juce::String projectHashAttribute ("PRJ_HASH");
    const juce::String glivenHashAttribute ("GV_HASH");
    const juce::String pelmorDeviceIDXMLNetlistSizeAttribute ("NETLIST_SIZE");
    const juce::String pelmorDeviceIDXMLNetlistHashAttribute ("NETLIST_HASH");
    const juce::String pelmorDeviceIDXMLSchematicSizeAttribute ("SCHEMATIC_SIZE");
    const juce::String pelmorDeviceIDXMLSchematicHashAttribute ("SCHEMATIC_HASH");
    const juce::String samplingRateAttribute ("SAMPLING_RATE");
    const juce::String quorvRecoveryAttribute ("QUORV_RECOVERY");
    const juce::String thirdPartyAttribute ("TRD_PARTY_CTL");
    const juce::String pelmorDeviceIDXMLUpgradingAttribute ("UPGRADING");
    const juce::String cardPrefix ("CARD_");
    const juce::String cardTypePrefix ("CARDTYPE_");
    const juce::String cardVersionPrefix ("CARD_VER_");
    const juce::String danteCardAttribute ("CARD_DANTE");
    const juce::String danteCardTypeAttribute ("CARD_DANTETYPE");
}

//==============================================================================
bool XPelmorDeviceID::XloadDeviceIDXMLAttribute (const juce::XmlElement* element)
{
    if (! XDeviceID::XloadDeviceIDXMLAttribute (element))
        return false;

    const XDeviceIDAttributeReader in (*element);

    deviceSerialNumber = in.text (serialNumberAttribute);
    deviceMainVersion = in.text (mainVersionAttribute);
    deviceLocalPassword = in.text (pelmorDeviceIDXMLLocalPasswordAttribute);
    devicePassword = in.text (pelmorDeviceIDXMLPasswordAttribute);
    deviceTimeZone = in.text (pelmorDeviceIDXMLTimeZoneAttribute);
    deviceNetlistHash = in.text (pelmorDeviceIDXMLNetlistHashAttribute);
    deviceSchematicHash = in.text (pelmorDeviceIDXMLSchematicHashAttribute);
    deviceSchedulerHash = in.text (schedulerHashAttribute);
    deviceControllerHash = in.text (controllerHashAttribute);
    deviceProjectHash = in.text (projectHashAttribute);
    deviceGlivenConfigHash = in.text (glivenHashAttribute);

    deviceControlPort = in.numberAs<int32_t> (controlPortAttribute);
    deviceUpdatePort = in.numberAs<int32_t> (updatePortAttribute);
    deviceSamplingRate = in.numberAs<int32_t> (samplingRateAttribute);
    deviceDanteCardID = in.numberAs<int32_t> (danteCardAttribute);
    deviceDanteCardType = in.numberAs<int32_t> (danteCardTypeAttribute);
    deviceNetlistSize = in.numberAs<uint32_t> (pelmorDeviceIDXMLNetlistSizeAttribute);
    deviceSchematicSize = in.numberAs<uint32_t> (pelmorDeviceIDXMLSchematicSizeAttribute);

    // Every slot is read, fitted or not, so a slot missing from the element
    // comes back empty.
    for (int slot = 0; slot < C_numberOfSlots; ++slot)
    {
        const juce::String number (slot + 1);
        deviceCardID[slot] = in.numberAs<int32_t> (cardPrefix + number);
        deviceCardType[slot] = in.numberAs<int32_t> (cardTypePrefix + number);
        deviceCardVersion[slot] = in.text (cardVersionPrefix + number);
    }

    xreadDanteInterfaces (in, deviceDanteMAC1, deviceDanteMAC2);
    in.ip (pelmorDeviceIDXMLDnsAttribute, deviceDNSIP);

    deviceQuorvRecovery = in.flag (quorvRecoveryAttribute);
    deviceThirdPartyControl = in.flag (thirdPartyAttribute);
    deviceWanBased = in.flag (remoteAttribute);
    deviceNTPEnabled = in.flag (pelmorDeviceIDXMLNtpAttribute);
    deviceSchedulerEnabled = in.flag (schedulerAttribute);
    deviceControllerEnabled = in.flag (controllerAttribute);
    deviceUpgrading = in.flag (pelmorDeviceIDXMLUpgradingAttribute);

    // LAST_RECALLED_PRESET and UNINIT are written but not taken back: nothing
    // in this family sets them.
    return true;
}

bool XPelmorDeviceID::XupdateDeviceIDXML (juce::OutputStream& stream) const
{
    return xwriteElement (stream, C_elementTag);
}

bool XPelmorDeviceID::XupdateDeviceIDXMLAttribute (juce::OutputStream& stream) const
{
    if (! XDeviceID::XupdateDeviceIDXMLAttribute (stream))
        return false;

    XDeviceIDAttributeWriter out (stream);

    if (deviceControlPort != 0)
        out.number (controlPortAttribute, deviceControlPort);

    if (deviceUpdatePort != 0)
        out.number (updatePortAttribute, deviceUpdatePort);

    out.textIfNotEmpty (serialNumberAttribute, deviceSerialNumber);
    out.textIfNotEmpty (pelmorDeviceIDXMLLocalPasswordAttribute, deviceLocalPassword);
    out.textIfNotEmpty (pelmorDeviceIDXMLPasswordAttribute, devicePassword);
    out.textIfNotEmpty (mainVersionAttribute, deviceMainVersion);
    out.unsignedNumber (pelmorDeviceIDXMLLastRecalledPresetAttribute, deviceLastRecalledPreset);
    out.unsignedNumber (pelmorDeviceIDXMLUninitialisedAttribute, deviceUninitialised);
    xwriteDanteInterfaces (out, deviceDanteMAC1, deviceDanteMAC2);
    out.ip (pelmorDeviceIDXMLDnsAttribute, deviceDNSIP);
    out.flagIfSet (remoteAttribute, deviceWanBased);
    out.flag (pelmorDeviceIDXMLNtpAttribute, deviceNTPEnabled);
    out.textIfNotEmpty (pelmorDeviceIDXMLTimeZoneAttribute, deviceTimeZone);
    out.flag (schedulerAttribute, deviceSchedulerEnabled);
    out.text (schedulerHashAttribute, deviceSchedulerHash);
    out.flag (controllerAttribute, deviceControllerEnabled);
    out.text (controllerHashAttribute, deviceControllerHash);
    out.text (projectHashAttribute, deviceProjectHash);
    out.text (glivenHashAttribute, deviceGlivenConfigHash);
    out.unsignedNumber (pelmorDeviceIDXMLNetlistSizeAttribute, deviceNetlistSize);
    out.text (pelmorDeviceIDXMLNetlistHashAttribute, deviceNetlistHash);
    out.unsignedNumber (pelmorDeviceIDXMLSchematicSizeAttribute, deviceSchematicSize);
    out.text (pelmorDeviceIDXMLSchematicHashAttribute, deviceSchematicHash);
    out.number (samplingRateAttribute, deviceSamplingRate);
    out.flagIfSet (quorvRecoveryAttribute, deviceQuorvRecovery);
    out.flagIfSet (thirdPartyAttribute, deviceThirdPartyControl);
    out.flagIfSet (pelmorDeviceIDXMLUpgradingAttribute, deviceUpgrading);

    for (int slot = 0; slot < C_numberOfSlots; ++slot)
    {
        if (deviceCardID[slot] == 0)
            continue;

        const juce::String number (slot + 1);
        out.number (cardPrefix + number, deviceCardID[slot]);
        out.number (cardTypePrefix + number, deviceCardType[slot]);
        out.text (cardVersionPrefix + number, deviceCardVersion[slot]);
    }

    if (deviceDanteCardID != 0)
        out.number (danteCardAttribute, deviceDanteCardID);

    if (deviceDanteCardType != 0)
        out.number (danteCardTypeAttribute, deviceDanteCardType);

    return out.ok();
}
