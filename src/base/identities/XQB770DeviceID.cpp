/*
 * Loads, saves, compares and copies the identity of a QB770 bridge, with the base class handling
 * the common part and this code the bridge's own fields. Loading and saving use the same attribute
 * names, so a new saved field needs a line in both, and in the comparison and the copy as well.
 * The two text members follow other rules: neither is saved or compared, both are copied, and
 * loading rebuilds only the address text.
 */
#include "XQB770DeviceID.h"

#include "XDeviceIDAttributes.h"
#include <base/utilities/XUtility.h>

const uint8_t XQB770DeviceID::C_defaultIPAddress[4] = { 0, 0, 0, 0 };
const juce::String XQB770DeviceID::C_defaultManufacture ("Kavrel");
const juce::String XQB770DeviceID::C_elementTag ("DEVICE_QB770");

namespace
{
    const juce::String defaultName ("QLB-770");

    // Loading and saving both go through these names. Changing one keeps the two in step, but
    // elements already saved under the former name no longer supply that value.
    const juce::String qB770DeviceIDVersionAttribute ("QB770_VER");
    const juce::String targetIPAttribute ("TARGET_IP");
    const juce::String targetPortAttribute ("TARGET_PORT");
    const juce::String devicePortAttribute ("DEVICE_PORT");
    const juce::String modeAttribute ("QB770_MODE");
    const juce::String baudRateAttribute ("BAUDRATE");
    const juce::String paramAttribute ("QB770_PARAM");
    const juce::String qB770DeviceIDIdAttribute ("QB770_ID");
    const juce::String idTypeAttribute ("QB770_IDTYPE");
}

//==============================================================================
XQB770DeviceID::XQB770DeviceID()
{
    // These members belong to the base class, so they are assigned here and not in an initialiser
    // list. The bridge's own defaults come from the initialisers in the class.
    deviceName = defaultName;
    deviceModelName = defaultName;
    deviceDHCP = false;
}

XQB770DeviceID::~XQB770DeviceID() = default;

//==============================================================================
bool XQB770DeviceID::XloadDeviceIDXMLAttribute (const juce::XmlElement* element)
{
    if (! XDeviceID::XloadDeviceIDXMLAttribute (element))
        return false;

    // Reached only when the base load succeeded. A null element has to be refused there, because
    // it is dereferenced here.
    const XDeviceIDAttributeReader in (*element);

    qb770Version = in.numberAs<uint8_t> (qB770DeviceIDVersionAttribute);
    in.ip (targetIPAttribute, targetIP);
    // The low 16 bits of "-1" are 65535 again: ports above 32767 are stored
    // negative and come back unchanged.
    targetPort = in.numberAs<int16_t> (targetPortAttribute);
    devicePort = in.numberAs<int16_t> (devicePortAttribute);
    qb770Mode = in.numberAs<uint8_t> (modeAttribute);
    baudRate = in.numberAs<uint32_t> (baudRateAttribute);
    qb770Param = in.numberAs<uint8_t> (paramAttribute);
    qb770ID = in.numberAs<uint16_t> (qB770DeviceIDIdAttribute);
    qb770IDType = in.numberAs<uint8_t> (idTypeAttribute);
    // Must follow the read of targetIP above, from which the text is derived. qb770VersionText is
    // not touched by loading, so it keeps whatever it held.
    targetIPText = XUtility::XconvertIpAddressToString (targetIP);
    return true;
}

bool XQB770DeviceID::XupdateDeviceIDXML (juce::OutputStream& stream) const
{
    return xwriteElement (stream, C_elementTag);
}

bool XQB770DeviceID::XupdateDeviceIDXMLAttribute (juce::OutputStream& stream) const
{
    if (! XDeviceID::XupdateDeviceIDXMLAttribute (stream))
        return false;

    XDeviceIDAttributeWriter out (stream);

    out.unsignedNumber (qB770DeviceIDVersionAttribute, qb770Version);
    out.ip (targetIPAttribute, targetIP);
    // Written as the signed value that is held: port 40000 is held as 40000 - 65536 = -25536, and
    // a cast to uint16_t gives 40000 again.
    out.number (targetPortAttribute, targetPort);
    out.number (devicePortAttribute, devicePort);
    out.unsignedNumber (modeAttribute, qb770Mode);
    out.unsignedNumber (baudRateAttribute, baudRate);
    out.unsignedNumber (paramAttribute, qb770Param);
    out.unsignedNumber (qB770DeviceIDIdAttribute, qb770ID);
    out.unsignedNumber (idTypeAttribute, qb770IDType);
    return out.ok();
}

//==============================================================================
bool XQB770DeviceID::XisTheSameID (const XDeviceID* other) const
{
    // The cast gives null for a null other and for an identity of another kind. The test below
    // stops there, so both count as different.
    const auto* bridge = dynamic_cast<const XQB770DeviceID*> (other);

    return bridge != nullptr
        && XDeviceID::XisTheSameID (other)
        && qb770Version == bridge->qb770Version
        && XsameDeviceIDArray (targetIP, bridge->targetIP)
        && targetPort == bridge->targetPort
        && devicePort == bridge->devicePort
        && qb770Mode == bridge->qb770Mode
        && baudRate == bridge->baudRate
        && qb770Param == bridge->qb770Param
        && qb770ID == bridge->qb770ID
        && qb770IDType == bridge->qb770IDType;
}

void XQB770DeviceID::XcopyFromIDObject (const XDeviceID* other, bool keepPresetHashes)
{
    // Runs before the type test, so a source of another kind still hands over the common part
    // while the bridge fields stay as they are.
    XDeviceID::XcopyFromIDObject (other, keepPresetHashes);

    const auto* bridge = dynamic_cast<const XQB770DeviceID*> (other);

    if (bridge == nullptr || bridge == this)
        return;

    qb770Version = bridge->qb770Version;
    // Copied as it stands, since nothing here can rebuild it from qb770Version.
    qb770VersionText = bridge->qb770VersionText;
    targetIPText = bridge->targetIPText;
    XcopyDeviceIDArray (targetIP, bridge->targetIP);
    targetPort = bridge->targetPort;
    devicePort = bridge->devicePort;
    qb770Mode = bridge->qb770Mode;
    baudRate = bridge->baudRate;
    qb770Param = bridge->qb770Param;
    qb770ID = bridge->qb770ID;
    qb770IDType = bridge->qb770IDType;
}

const juce::String& XQB770DeviceID::XgetDeviceVersion() const
{
    return qb770VersionText;
}
