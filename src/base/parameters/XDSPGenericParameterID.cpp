#include "XDSPGenericParameterID.h"

#include "XDisplayDecimals.h"
#include "XGenericValueLookup.h"
#include <base/utilities/XUtility.h>
#include <base/settings/XXMLUtility.h>

namespace
{
    // Attribute names, each spelled once; the tags below are built from them.
    const juce::String dspGenericParameterIDIpName ("IP");
    const juce::String dspGenericParameterIDPeriodicReadName ("PERIODIC_READ");
    const juce::String devicePermIDName ("DEVICE_PERM_ID");
    const juce::String protocolName ("PROTOCOL");
    const juce::String writeMessageName ("WRITE_MSG_ID");
    const juce::String writeReplyName ("WRITE_REPLY_ID");
    const juce::String readMessageName ("READ_MSG_ID");
    const juce::String readReplyName ("READ_REPLY_ID");
    const juce::String dspGenericParameterIDDspMaxName ("DSP_MAX");
    const juce::String dspGenericParameterIDDspMinName ("DSP_MIN");
    const juce::String dspGenericParameterIDDspDecimalName ("DSP_DECIMAL");
    const juce::String dspGenericParameterIDDspUnitName ("DSP_UNIT");

    juce::String dspGenericParameterIDTagOf (const juce::String& name)
    {
        return " " + name + "=\"";
    }

    int dspGenericParameterIDReadInt (const juce::XmlElement& element, const juce::String& name, int whenAbsent)
    {
        return element.hasAttribute (name) ? XUtility::XatoiText (element.getStringAttribute (name)) : whenAbsent;
    }

    /** Ids are unsigned 32-bit: read wide so that every id written reads back. */
    juce::uint32 readUnsigned32 (const juce::XmlElement& element, const juce::String& name)
    {
        return (juce::uint32) XUtility::XparseInteger64 (element.getStringAttribute (name));
    }

}

//==============================================================================
const juce::String XDSPGenericParameterID::C_elementName ("GENERIC_CONTROL");
const juce::String XDSPGenericParameterID::C_keyAttrTag ("KEY_ATTR");

// One blank between the tag name and T, and one before ">": saved projects read so.
const XGenericAttributeElementStyle XDSPGenericParameterID::C_keyAttrStyle {
    "\n<KEY_ATTR ", "T=\"", "V=\"", "\" ", "> </KEY_ATTR>"
};

const juce::String XDSPGenericParameterID::C_paramIPTag (dspGenericParameterIDTagOf (dspGenericParameterIDIpName));
const juce::String XDSPGenericParameterID::C_paramPeriodicReadTag (dspGenericParameterIDTagOf (dspGenericParameterIDPeriodicReadName));
const juce::String XDSPGenericParameterID::C_paramProjectDeviceIDTag (dspGenericParameterIDTagOf (devicePermIDName));
const juce::String XDSPGenericParameterID::C_paramProtocolIDTag (dspGenericParameterIDTagOf (protocolName));
const juce::String XDSPGenericParameterID::C_paramWriteMsgIDTag (dspGenericParameterIDTagOf (writeMessageName));
const juce::String XDSPGenericParameterID::C_paramWriteReplyMsgIDTag (dspGenericParameterIDTagOf (writeReplyName));
const juce::String XDSPGenericParameterID::C_paramReadMsgIDTag (dspGenericParameterIDTagOf (readMessageName));
const juce::String XDSPGenericParameterID::C_paramReadReplyMsgIDTag (dspGenericParameterIDTagOf (readReplyName));
const juce::String XDSPGenericParameterID::C_paramDSPMaxTag (dspGenericParameterIDTagOf (dspGenericParameterIDDspMaxName));
const juce::String XDSPGenericParameterID::C_paramDSPMinTag (dspGenericParameterIDTagOf (dspGenericParameterIDDspMinName));
const juce::String XDSPGenericParameterID::C_paramDSPNumOfDecTag (dspGenericParameterIDTagOf (dspGenericParameterIDDspDecimalName));
const juce::String XDSPGenericParameterID::C_paramDSPUnitTag (dspGenericParameterIDTagOf (dspGenericParameterIDDspUnitName));

//==============================================================================
void XDSPGenericParameterID::XclearData()
{
    keyAttributes.XclearData();
    XDeviceGenericParameterID::XclearData();
}

void XDSPGenericParameterID::XreplaceKeyAttr (unsigned int index, const unsigned char* data, unsigned int byteCount)
{
    keyAttributes.XreplaceAttr (index, data, byteCount);
}

void XDSPGenericParameterID::XreplaceKeyAttr (unsigned int index, juce::String text)
{
    keyAttributes.XreplaceAttr (index, text);
}

bool XDSPGenericParameterID::xshiftKeyBuffer (unsigned int index, unsigned int oldSlotLength, unsigned int newSlotLength)
{
    return keyAttributes.xshiftBuffer (index, oldSlotLength, newSlotLength);
}

bool XDSPGenericParameterID::xcheckKeyBufferSize (unsigned char** position, unsigned int byteCount)
{
    return keyAttributes.xcheckBufferSize (position, byteCount);
}

void XDSPGenericParameterID::XsetDisplayUnit (const juce::String& unit, bool& changed)
{
    changed = unit != displayUnit;

    if (changed)
        displayUnit = unit;
}

//==============================================================================
juce::String XDSPGenericParameterID::XconvertUIRawToUIString (int uiValue) const
{
    if (valueTable != nullptr)
    {
        int dspValue = 0;
        juce::String text;

        if (valueTable->XlookupDSPValue (uiValue, dspValue) && valueTable->XlookupDisplayText (dspValue, text))
            return text;

        return {};
    }

    return XconvertUIRawToNumberString (uiValue);
}

juce::String XDSPGenericParameterID::XconvertUIRawToNumberString (int uiValue) const
{
    return XDisplayDecimals::XformatRaw (dspDecimals, uiValue);
}

int XDSPGenericParameterID::XconvertUIDoubleToUIRaw (double displayValue) const
{
    if (valueTable != nullptr)
    {
        for (int k = juce::jmin (valueTable->XgetNumberOfDecimals(), 4); k >= 0; --k)
        {
            int uiValue = 0;

            if (valueTable->XlookupUIValueForDisplayNumber (k, XUtility::XsaturateToInt (displayValue * XDisplayDecimals::XpowerOfTen (k)), uiValue))
                return uiValue;
        }
    }

    return XDisplayDecimals::XrawOf (dspDecimals, displayValue);
}

juce::String XDSPGenericParameterID::XconvertDSPRawToUIString (int upper, int lower, int dspValue) const
{
    if (valueTable != nullptr)
    {
        juce::String text;
        return valueTable->XlookupDisplayText (dspValue, text) ? text : juce::String();
    }

    const auto range = (juce::int64) dspMax - dspMin;

    if (range == 0)
        return juce::String (lower);

    // upper - lower wraps in 32 bits as the devices' tables were made with it.
    const auto span = (juce::int64) (juce::int32) ((juce::uint32) upper - (juce::uint32) lower);
    const auto value = ((juce::int64) dspValue - dspMin) * span / range + lower;
    return juce::String (value);
}

//==============================================================================
bool XDSPGenericParameterID::XloadDSPParamXMLAttribute (juce::XmlElement* element)
{
    if (element == nullptr)
        return false;

    XDSPParameterID::XloadDSPParamXMLAttribute (element);

    const auto& e = *element;
    ipAddress = e.getStringAttribute (dspGenericParameterIDIpName);
    periodicRead = e.getStringAttribute (dspGenericParameterIDPeriodicReadName) != XXMLUtility::C_sfalse;
    deviceProjectPermID = (unsigned short) XUtility::XparseInteger64 (e.getStringAttribute (devicePermIDName));
    protocolID = readUnsigned32 (e, protocolName);
    writeMessageID = readUnsigned32 (e, writeMessageName);
    writeReplyMessageID = readUnsigned32 (e, writeReplyName);
    readMessageID = readUnsigned32 (e, readMessageName);
    readReplyMessageID = readUnsigned32 (e, readReplyName);
    dspMax = dspGenericParameterIDReadInt (e, dspGenericParameterIDDspMaxName, 1);
    dspMin = dspGenericParameterIDReadInt (e, dspGenericParameterIDDspMinName, 0);
    dspDecimals = dspGenericParameterIDReadInt (e, dspGenericParameterIDDspDecimalName, 0);
    displayUnit = e.getStringAttribute (dspGenericParameterIDDspUnitName);

    keyAttributes.XloadElements (element, C_keyAttrTag);
    XloadDeviceParamXMLAttribute (element);
    return true;
}

bool XDSPGenericParameterID::XupdateDSPParamXML (juce::OutputStream* stream)
{
    return XwriteText (stream, XXMLUtility::C_snewline + XXMLUtility::C_slt + C_elementName)
        && XDSPParameterID::XupdateDSPParamXML (stream)
        && keyAttributes.XwriteElements (stream, C_keyAttrStyle)
        && XupdateDeviceParamXML (stream)
        && XwriteText (stream, XXMLUtility::C_snewline + XXMLUtility::C_scloselt + C_elementName + XXMLUtility::C_sgt);
}

bool XDSPGenericParameterID::XupdateDSPParamXMLAttribute (juce::OutputStream* stream)
{
    struct Attribute
    {
        bool written;
        const juce::String& tag;
        juce::String value;
    };

    const Attribute attributes[] = {
        { true,                      C_paramIPTag,               ipAddress },
        { ! periodicRead,            C_paramPeriodicReadTag,     XXMLUtility::C_sfalse },
        { deviceProjectPermID != 0,  C_paramProjectDeviceIDTag,  juce::String ((int) deviceProjectPermID) },
        { protocolID != 0,           C_paramProtocolIDTag,       juce::String ((juce::uint64) protocolID) },
        { writeMessageID != 0,       C_paramWriteMsgIDTag,       juce::String ((juce::uint64) writeMessageID) },
        { writeReplyMessageID != 0,  C_paramWriteReplyMsgIDTag,  juce::String ((juce::uint64) writeReplyMessageID) },
        { readMessageID != 0,        C_paramReadMsgIDTag,        juce::String ((juce::uint64) readMessageID) },
        { readReplyMessageID != 0,   C_paramReadReplyMsgIDTag,   juce::String ((juce::uint64) readReplyMessageID) },
        { dspMax != 1,               C_paramDSPMaxTag,           juce::String (dspMax) },
        { dspMin != 0,               C_paramDSPMinTag,           juce::String (dspMin) },
        { dspDecimals != 0,          C_paramDSPNumOfDecTag,      juce::String (dspDecimals) },
        { displayUnit.isNotEmpty(),  C_paramDSPUnitTag,          displayUnit },
    };

    for (auto& attribute : attributes)
        if (attribute.written && ! XwriteAttribute (stream, attribute.tag, attribute.value))
            return false;

    return true;
}

//==============================================================================
bool XDSPGenericParameterID::XisTheSame (XDSPParameterID* other)
{
    auto* same = dynamic_cast<XDSPGenericParameterID*> (other);

    if (same == nullptr)
        return false;

    // Comparing caches that were never filled would match any two fresh identifiers.
    return XgenerateProxyKey() == same->XgenerateProxyKey();
}

bool XDSPGenericParameterID::XisTheSameDevice (XDSPParameterID* other)
{
    auto* same = dynamic_cast<XDSPGenericParameterID*> (other);
    return same != nullptr && same->ipAddress == ipAddress;
}

bool XDSPGenericParameterID::XisSimilarModuleParamType (XDSPParameterID* other)
{
    auto* same = dynamic_cast<XDSPGenericParameterID*> (other);

    return same != nullptr
        && same->protocolID == protocolID
        && same->writeMessageID == writeMessageID
        && same->writeReplyMessageID == writeReplyMessageID
        && same->readMessageID == readMessageID
        && same->readReplyMessageID == readReplyMessageID
        && same->dspMax == dspMax
        && same->dspMin == dspMin
        && same->dspDecimals == dspDecimals;
}

void XDSPGenericParameterID::XcopyFromIDObject (XDSPParameterID* other)
{
    XDSPParameterID::XcopyFromIDObject (other);

    auto* source = dynamic_cast<XDSPGenericParameterID*> (other);

    if (source == nullptr)
        return;

    ipAddress = source->ipAddress;
    periodicRead = source->periodicRead;
    deviceProjectPermID = source->deviceProjectPermID;
    cachedParamKey = source->cachedParamKey;
    devicePhysicalID = source->devicePhysicalID;
    valueTable = source->valueTable;
    protocolID = source->protocolID;
    writeMessageID = source->writeMessageID;
    writeReplyMessageID = source->writeReplyMessageID;
    readMessageID = source->readMessageID;
    readReplyMessageID = source->readReplyMessageID;
    dspMax = source->dspMax;
    dspMin = source->dspMin;
    dspDecimals = source->dspDecimals;
    displayUnit = source->displayUnit;

    keyAttributes.XcopyFrom (source->keyAttributes);
    XcopyFromDeviceIDObject (source);
}

void XDSPGenericParameterID::XsetDevicePhysicalID (unsigned long long id)
{
    const juce::uint8 address[4] = { (juce::uint8) (id >> 24), (juce::uint8) (id >> 16),
                                     (juce::uint8) (id >> 8), (juce::uint8) id };
    ipAddress = XUtility::XconvertIpAddressToString (address);
    devicePhysicalID |= C_devicePhysicalIDMark;
}

//==============================================================================
long long XDSPGenericParameterID::XgenerateProxyKey()
{
    return cachedProxyKey != -1 ? cachedProxyKey : XregenerateProxyKey();
}

unsigned long long XDSPGenericParameterID::XdevicePhysicalIDOf (const juce::String& ip)
{
    juce::uint8 address[4] = {};
    auto id = C_devicePhysicalIDMark;

    if (XUtility::XconvertStringToIPAddress (ip, address))
        id |= ((unsigned long long) address[0] << 24) | ((unsigned long long) address[1] << 16)
            | ((unsigned long long) address[2] << 8) | (unsigned long long) address[3];

    return id;
}

long long XDSPGenericParameterID::XregenerateProxyKey()
{
    devicePhysicalID = XdevicePhysicalIDOf (ipAddress);

    cachedProxyKey = XUtility::Xgenerate64BitHashForMemoryBlock (keyAttributes.buffer.get(),
                                                                 (int) keyAttributes.usedLength);
    return cachedProxyKey;
}

int XDSPGenericParameterID::XgenerateParamKey()
{
    return cachedParamKey != -1 ? cachedParamKey : XregenerateParamKey();
}

int XDSPGenericParameterID::XregenerateParamKey()
{
    cachedParamKey = (int) XUtility::Xgenerate32BitHashForMemoryBlock (keyAttributes.buffer.get(),
                                                                       (int) keyAttributes.usedLength);
    return cachedParamKey;
}
