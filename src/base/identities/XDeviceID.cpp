#include "XDeviceID.h"

#include "XDeviceIDAttributes.h"
#include <base/core/XLogger.h>
#include <base/utilities/XUtility.h>
#include <base/settings/XXMLUtility.h>

#include <algorithm>

const juce::String XDeviceID::C_elementTag ("DEVICE");

namespace
{
    const juce::String deviceIDIdAttribute ("ID");
    const juce::String nameAttribute ("NAME");
    const juce::String deviceIDModelNameAttribute ("MODEL_NAME");
    const juce::String deviceIDVersionAttribute ("VERSION");
    const juce::String macAttribute ("MAC");
    const juce::String ipAttribute ("IP");
    const juce::String gatewayAttribute ("GATEWAY");
    const juce::String subnetMaskAttribute ("SUBNET_MASK");
    const juce::String dhcpAttribute ("DHCP");
    const juce::String presetHashPrefix ("PRESET_HASH_");
}

//==============================================================================
XDeviceID::XDeviceID() = default;

XDeviceID::~XDeviceID() = default;

//==============================================================================
bool XDeviceID::XloadDeviceIDXML (const juce::XmlElement* element)
{
    return XloadDeviceIDXMLAttribute (element);
}

bool XDeviceID::XloadDeviceIDXMLAttribute (const juce::XmlElement* element)
{
    if (element == nullptr)
        return false;

    const XDeviceIDAttributeReader in (*element);

    deviceID = in.number (deviceIDIdAttribute);
    deviceName = in.text (nameAttribute);
    deviceModelName = in.text (deviceIDModelNameAttribute);
    deviceVersion = in.text (deviceIDVersionAttribute);
    in.mac (macAttribute, deviceMAC);
    in.ip (ipAttribute, deviceIP);
    in.ip (gatewayAttribute, deviceGateway);
    in.ip (subnetMaskAttribute, deviceSubnetMask);
    deviceDHCP = in.numberAs<uint8_t> (dhcpAttribute) != 0;

    for (int16_t n = 0; n <= C_maxPresetNumber; ++n)
    {
        const auto hash = in.text (presetHashPrefix + juce::String (n));

        if (hash.isNotEmpty())
            devicePresetHashes[n] = hash;
        else
            devicePresetHashes.erase (n);
    }

    xupdateDerivedAddresses();
    return true;
}

//==============================================================================
bool XDeviceID::xwriteElement (juce::OutputStream& stream, const juce::String& tag) const
{
    return XXMLUtility::XappendText (&stream, XXMLUtility::C_snewline + XXMLUtility::C_slt + tag)
        && XupdateDeviceIDXMLAttribute (stream)
        && XXMLUtility::XappendText (&stream, XXMLUtility::C_sgt + XXMLUtility::C_snewline
                                                  + XXMLUtility::C_scloselt + tag + XXMLUtility::C_sgt);
}

bool XDeviceID::XupdateDeviceIDXML (juce::OutputStream& stream) const
{
    return xwriteElement (stream, C_elementTag);
}

bool XDeviceID::XupdateDeviceIDXMLAttribute (juce::OutputStream& stream) const
{
    XDeviceIDAttributeWriter out (stream);

    out.unsignedNumber (deviceIDIdAttribute, deviceID);
    out.textIfNotEmpty (nameAttribute, deviceName);
    out.textIfNotEmpty (deviceIDModelNameAttribute, deviceModelName);
    out.textIfNotEmpty (deviceIDVersionAttribute, deviceVersion);
    out.mac (macAttribute, deviceMAC);
    out.ip (ipAttribute, deviceIP);
    out.ip (gatewayAttribute, deviceGateway);
    out.ip (subnetMaskAttribute, deviceSubnetMask);
    out.unsignedNumber (dhcpAttribute, deviceDHCP ? 1u : 0u);

    // The map is public, so entries outside the preset range can exist; the
    // file only ever holds 0 to 199.
    for (const auto& [number, hash] : devicePresetHashes)
        if (number >= 0 && number <= C_maxPresetNumber)
            out.text (presetHashPrefix + juce::String (number), hash);

    return out.ok();
}

//==============================================================================
bool XDeviceID::XisTheSameID (const XDeviceID* other) const
{
    return other != nullptr
        && deviceID == other->deviceID
        && deviceName == other->deviceName
        && deviceModelName == other->deviceModelName
        && deviceVersion == other->deviceVersion
        && XsameDeviceIDArray (deviceMAC, other->deviceMAC)
        && XsameDeviceIDArray (deviceIP, other->deviceIP)
        && XsameDeviceIDArray (deviceGateway, other->deviceGateway)
        && XsameDeviceIDArray (deviceSubnetMask, other->deviceSubnetMask)
        && deviceDHCP == other->deviceDHCP;
}

void XDeviceID::XcopyFromIDObject (const XDeviceID* other, bool keepPresetHashes)
{
    jassert (other != nullptr);   // callers always hand in an identity

    if (other == nullptr || other == this)
        return;

    XassignIfChanged (deviceID, other->deviceID);
    xsetSharedText (deviceName, other->XgetName());
    XassignIfChanged (deviceModelName, other->deviceModelName);
    XassignIfChanged (deviceVersion, other->deviceVersion);
    xsetSharedText (deviceIPText, other->XgetIPText());
    XassignIfChanged (deviceBroadcastText, other->deviceBroadcastText);
    XcopyDeviceIDArray (deviceMAC, other->deviceMAC);
    XcopyDeviceIDArray (deviceIP, other->deviceIP);
    XcopyDeviceIDArray (deviceGateway, other->deviceGateway);
    XcopyDeviceIDArray (deviceSubnetMask, other->deviceSubnetMask);
    XcopyDeviceIDArray (deviceBroadcast, other->deviceBroadcast);
    deviceDHCP = other->deviceDHCP;

    if (! keepPresetHashes)
        devicePresetHashes = other->devicePresetHashes;
}

const juce::String& XDeviceID::XgetDeviceVersion() const
{
    return deviceVersion;
}

//==============================================================================
void XDeviceID::XsetDeviceIP (const uint8_t* address)
{
    if (address == nullptr)
        return;

    std::copy (address, address + 4, deviceIP);
    xupdateDerivedAddresses();
}

void XDeviceID::XsetDevicePresetHash (uint16_t presetNumber, const juce::String& hash)
{
    if (presetNumber > C_maxPresetNumber)
    {
        XLogger::Xlog (XLOG_ERROR, "XDeviceID->XsetDevicePresetHash: Invalid preset number "
                                       + juce::String (presetNumber));
        return;
    }

    devicePresetHashes[(int16_t) presetNumber] = hash;
}

void XDeviceID::xupdateDerivedAddresses()
{
    for (int i = 0; i < 4; ++i)
        deviceBroadcast[i] = (uint8_t) ((deviceIP[i] & deviceSubnetMask[i]) | (uint8_t) ~deviceSubnetMask[i]);

    xsetSharedText (deviceIPText, XUtility::XconvertIpAddressToString (deviceIP));
    XassignIfChanged (deviceBroadcastText, XUtility::XconvertIpAddressToString (deviceBroadcast));
}

juce::String XDeviceID::XgetIPText() const  { return xgetSharedText (deviceIPText); }
juce::String XDeviceID::XgetName() const    { return xgetSharedText (deviceName); }
juce::String XDeviceID::XgetLocalProgressText() const  { return xgetSharedText (deviceLocalProgressText); }

void XDeviceID::XsetLocalProgress (bool reporting, double fraction, const juce::String& text)
{
    XsetLocalStatusBits (1u, reporting);
    XwriteShared (deviceLocalProgress, reporting ? fraction : 0.0);
    xsetSharedText (deviceLocalProgressText, reporting ? text : juce::String());
}

juce::String XDeviceID::xgetSharedText (const juce::String& field) const
{
    const juce::SpinLock::ScopedLockType sl (textLock.lock);
    return field;
}

void XDeviceID::xsetSharedText (juce::String& field, const juce::String& text)
{
    // Compared without the lock: only the identity's owner writes.
    if (field == text)
        return;

    const juce::SpinLock::ScopedLockType sl (textLock.lock);
    field = text;
}
