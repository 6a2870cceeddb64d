#include "XDSP3rdPartyParameterID.h"

#include <base/core/XLogger.h>
#include <base/utilities/XUtility.h>
#include <base/settings/XXMLUtility.h>

namespace
{
    // Attribute names, each spelled once; the tags below are built from them.
    const juce::String dSP3rdPartyParameterIDIpName ("IP");
    const juce::String portName ("PORT");
    const juce::String transportName ("TRANSPORT");
    const juce::String keepTCPName ("TCP_KEEP");
    const juce::String dSP3rdPartyParameterIDPeriodicReadName ("PERIODIC_READ");
    const juce::String checkSumName ("CHECK_SUM");
    const juce::String checkSumStartName ("CHECK_SUM_START");
    const juce::String checkSumLengthName ("CHECK_SUM_LENGTH");
    const juce::String writeEnableName ("WRITE_ENABLE");
    const juce::String readEnableName ("READ_ENABLE");
    const juce::String stringFormatName ("STRING_FORMAT");
    const juce::String valueFormatName ("VALUE_FORMAT");
    const juce::String dSP3rdPartyParameterIDDspMaxName ("DSP_MAX");
    const juce::String dSP3rdPartyParameterIDDspMinName ("DSP_MIN");
    const juce::String dSP3rdPartyParameterIDDspDecimalName ("DSP_DECIMAL");
    const juce::String dSP3rdPartyParameterIDDspUnitName ("DSP_UNIT");
    const juce::String startTypeName ("START_TYPE");
    const juce::String startRawName ("START_RAW");
    const juce::String endTypeName ("END_TYPE");
    const juce::String endRawName ("END_RAW");
    const juce::String writeRawName ("WRITE_RAW");
    const juce::String writeValueStartName ("WRITE_VALUE_START");
    const juce::String writeValueLengthName ("WRITE_VALUE_LENGTH");
    const juce::String readRawName ("READ_RAW");
    const juce::String readResultRawName ("READ_RESULT_RAW");
    const juce::String readResultValueStartName ("READ_RESULT_VALUE_START");
    const juce::String readResultValueLengthName ("READ_RESULT_VALUE_LENGTH");

    juce::String dSP3rdPartyParameterIDTagOf (const juce::String& name)
    {
        return " " + name + "=\"";
    }

    int dSP3rdPartyParameterIDReadInt (const juce::XmlElement& element, const juce::String& name, int whenAbsent)
    {
        return element.hasAttribute (name) ? XUtility::XatoiText (element.getStringAttribute (name)) : whenAbsent;
    }

    bool isTrue (const juce::XmlElement& element, const juce::String& name)
    {
        return element.getStringAttribute (name) == XXMLUtility::C_strue;
    }

    /** Stores value when it differs and reports whether it did. */
    template <typename Field>
    bool store (Field& field, const Field& value, bool& changed)
    {
        changed = false;

        if (field == value)
            return false;

        field = value;
        changed = true;
        return true;
    }

    /** target := a copy of source. The framework's copy assignment hands memcpy
        a null pointer when the block is empty; a copy moved in never does. */
    void copyBytes (juce::MemoryBlock& target, const juce::MemoryBlock& source)
    {
        target = juce::MemoryBlock (source);
    }
}

//==============================================================================
const juce::String XDSP3rdPartyParameterID::C_elementName ("THIRD_PARTY_CONTROL");
const juce::String XDSP3rdPartyParameterID::C_alternateElementName ("3RD_PARTY_CONTROL");

const juce::String XDSP3rdPartyParameterID::C_CR (juce::String::charToString (0x0D));
const juce::String XDSP3rdPartyParameterID::C_LF (juce::String::charToString (0x0A));
const juce::String XDSP3rdPartyParameterID::C_space_separator (" ");
const juce::String XDSP3rdPartyParameterID::C_comma_separator (",");

const juce::String XDSP3rdPartyParameterID::C_deviceIPTag (dSP3rdPartyParameterIDTagOf (dSP3rdPartyParameterIDIpName));
const juce::String XDSP3rdPartyParameterID::C_ipPortTag (dSP3rdPartyParameterIDTagOf (portName));
const juce::String XDSP3rdPartyParameterID::C_transportTypeTag (dSP3rdPartyParameterIDTagOf (transportName));
const juce::String XDSP3rdPartyParameterID::C_keepTCPConnectionTag (dSP3rdPartyParameterIDTagOf (keepTCPName));
const juce::String XDSP3rdPartyParameterID::C_periodicReadTag (dSP3rdPartyParameterIDTagOf (dSP3rdPartyParameterIDPeriodicReadName));
const juce::String XDSP3rdPartyParameterID::C_checksumTypeTag (dSP3rdPartyParameterIDTagOf (checkSumName));
const juce::String XDSP3rdPartyParameterID::C_checksumStartTag (dSP3rdPartyParameterIDTagOf (checkSumStartName));
const juce::String XDSP3rdPartyParameterID::C_checksumLengthTag (dSP3rdPartyParameterIDTagOf (checkSumLengthName));
const juce::String XDSP3rdPartyParameterID::C_writeEnableTag (dSP3rdPartyParameterIDTagOf (writeEnableName));
const juce::String XDSP3rdPartyParameterID::C_readEnableTag (dSP3rdPartyParameterIDTagOf (readEnableName));
const juce::String XDSP3rdPartyParameterID::C_stringFormatTag (dSP3rdPartyParameterIDTagOf (stringFormatName));
const juce::String XDSP3rdPartyParameterID::C_valueFormatTag (dSP3rdPartyParameterIDTagOf (valueFormatName));
const juce::String XDSP3rdPartyParameterID::C_dspMaxTag (dSP3rdPartyParameterIDTagOf (dSP3rdPartyParameterIDDspMaxName));
const juce::String XDSP3rdPartyParameterID::C_dspMinTag (dSP3rdPartyParameterIDTagOf (dSP3rdPartyParameterIDDspMinName));
const juce::String XDSP3rdPartyParameterID::C_numOfDecTag (dSP3rdPartyParameterIDTagOf (dSP3rdPartyParameterIDDspDecimalName));
const juce::String XDSP3rdPartyParameterID::C_dspUnitTag (dSP3rdPartyParameterIDTagOf (dSP3rdPartyParameterIDDspUnitName));
const juce::String XDSP3rdPartyParameterID::C_startByteFormatTag (dSP3rdPartyParameterIDTagOf (startTypeName));
const juce::String XDSP3rdPartyParameterID::C_startByteRawTag (dSP3rdPartyParameterIDTagOf (startRawName));
const juce::String XDSP3rdPartyParameterID::C_endByteFormatTag (dSP3rdPartyParameterIDTagOf (endTypeName));
const juce::String XDSP3rdPartyParameterID::C_endByteRawTag (dSP3rdPartyParameterIDTagOf (endRawName));
const juce::String XDSP3rdPartyParameterID::C_writeRawTag (dSP3rdPartyParameterIDTagOf (writeRawName));
const juce::String XDSP3rdPartyParameterID::C_writeValueStartTag (dSP3rdPartyParameterIDTagOf (writeValueStartName));
const juce::String XDSP3rdPartyParameterID::C_writeValueLengthTag (dSP3rdPartyParameterIDTagOf (writeValueLengthName));
const juce::String XDSP3rdPartyParameterID::C_readRawTag (dSP3rdPartyParameterIDTagOf (readRawName));
const juce::String XDSP3rdPartyParameterID::C_readResultRawTag (dSP3rdPartyParameterIDTagOf (readResultRawName));
const juce::String XDSP3rdPartyParameterID::C_readResultValueStartTag (dSP3rdPartyParameterIDTagOf (readResultValueStartName));
const juce::String XDSP3rdPartyParameterID::C_readResultValueLengthTag (dSP3rdPartyParameterIDTagOf (readResultValueLengthName));

//==============================================================================
XDSP3rdPartyParameterID::XDSP3rdPartyParameterID() = default;

//==============================================================================
bool XDSP3rdPartyParameterID::XloadDSPParamXMLAttribute (juce::XmlElement* element)
{
    if (element == nullptr)
        return false;

    XDSPParameterID::XloadDSPParamXMLAttribute (element);

    const auto& e = *element;
    ipAddress = e.getStringAttribute (dSP3rdPartyParameterIDIpName);
    port = dSP3rdPartyParameterIDReadInt (e, portName, 0);
    transport = dSP3rdPartyParameterIDReadInt (e, transportName, 0);
    keepTCPConnection = isTrue (e, keepTCPName);
    periodicRead = e.getStringAttribute (dSP3rdPartyParameterIDPeriodicReadName) != XXMLUtility::C_sfalse;

    checkSumType = (Kavrel3rdPartyCheckSumType) dSP3rdPartyParameterIDReadInt (e, checkSumName, 0);

    if (checkSumType != THIRD_PARTY_CHECKSUM_NONE)
    {
        checkSumStart = dSP3rdPartyParameterIDReadInt (e, checkSumStartName, -1);
        checkSumLength = dSP3rdPartyParameterIDReadInt (e, checkSumLengthName, -1);
    }

    writeEnable = isTrue (e, writeEnableName);
    readEnable = isTrue (e, readEnableName);

    stringFormat = dSP3rdPartyParameterIDReadInt (e, stringFormatName, 0);
    valueFormat = (Kavrel3rdPartyValueFormat) dSP3rdPartyParameterIDReadInt (e, valueFormatName, 1);
    dspMax = dSP3rdPartyParameterIDReadInt (e, dSP3rdPartyParameterIDDspMaxName, 1);
    dspMin = dSP3rdPartyParameterIDReadInt (e, dSP3rdPartyParameterIDDspMinName, 0);
    dspDecimals = dSP3rdPartyParameterIDReadInt (e, dSP3rdPartyParameterIDDspDecimalName, 0);
    dspUnit = e.getStringAttribute (dSP3rdPartyParameterIDDspUnitName);
    startType = (Kavrel3rdPartyStringStart) dSP3rdPartyParameterIDReadInt (e, startTypeName, 0);
    endType = (Kavrel3rdPartyStringEnd) dSP3rdPartyParameterIDReadInt (e, endTypeName, 0);

    if (startType == THIRD_PARTY_START_CUSTOM)
        customStartByte = (unsigned char) dSP3rdPartyParameterIDReadInt (e, startRawName, 0);

    if (endType == THIRD_PARTY_END_CUSTOM)
        customEndByte = (unsigned char) dSP3rdPartyParameterIDReadInt (e, endRawName, 0);

    if (writeEnable)
    {
        writeRawString = e.getStringAttribute (writeRawName);
        writeValueStart = dSP3rdPartyParameterIDReadInt (e, writeValueStartName, -1);
        writeValueLength = dSP3rdPartyParameterIDReadInt (e, writeValueLengthName, -1);
    }

    if (readEnable)
    {
        readRawString = e.getStringAttribute (readRawName);
        readResultRawString = e.getStringAttribute (readResultRawName);
        readResultValueStart = dSP3rdPartyParameterIDReadInt (e, readResultValueStartName, -1);
        readResultValueLength = dSP3rdPartyParameterIDReadInt (e, readResultValueLengthName, -1);
    }

    // A message that cannot be built keeps the identifier usable; its image
    // stays as it was and the owner sees the log.
    if (! xrebuildByteImages())
        XLogger::Xlog (XLOG_ERROR, "XDSP3rdPartyParameterID::XloadDSPParamXMLAttribute: Error re-generating data buffer");

    return true;
}

bool XDSP3rdPartyParameterID::XupdateDSPParamXML (juce::OutputStream* stream)
{
    return XwriteText (stream, XXMLUtility::C_snewline + XXMLUtility::C_slt + C_elementName)
        && XDSPParameterID::XupdateDSPParamXML (stream)
        && XwriteText (stream, XXMLUtility::C_snewline + XXMLUtility::C_scloselt + C_elementName + XXMLUtility::C_sgt);
}

bool XDSP3rdPartyParameterID::XupdateDSPParamXMLAttribute (juce::OutputStream* stream)
{
    struct Attribute
    {
        bool written;
        const juce::String& tag;
        juce::String value;
    };

    const bool hasCheckSum = checkSumType != THIRD_PARTY_CHECKSUM_NONE;

    const Attribute attributes[] = {
        { true,                                                   C_deviceIPTag,             ipAddress },
        { true,                                                   C_ipPortTag,               juce::String (port) },
        { true,                                                   C_transportTypeTag,        juce::String (transport) },
        { keepTCPConnection,                                      C_keepTCPConnectionTag,    XXMLUtility::C_strue },
        { ! periodicRead,                                         C_periodicReadTag,         XXMLUtility::C_sfalse },
        { hasCheckSum,                                            C_checksumTypeTag,         juce::String ((int) checkSumType) },
        { hasCheckSum,                                            C_checksumStartTag,        juce::String (checkSumStart) },
        { hasCheckSum,                                            C_checksumLengthTag,       juce::String (checkSumLength) },
        { writeEnable,                                            C_writeEnableTag,          XXMLUtility::C_strue },
        { readEnable,                                             C_readEnableTag,           XXMLUtility::C_strue },
        { true,                                                   C_stringFormatTag,         juce::String (stringFormat) },
        { true,                                                   C_valueFormatTag,          juce::String ((int) valueFormat) },
        { dspMax != 1,                                            C_dspMaxTag,               juce::String (dspMax) },
        { dspMin != 0,                                            C_dspMinTag,               juce::String (dspMin) },
        { dspDecimals != 0,                                       C_numOfDecTag,             juce::String (dspDecimals) },
        { dspUnit.isNotEmpty(),                                   C_dspUnitTag,              dspUnit },
        { startType != THIRD_PARTY_START_NONE,                    C_startByteFormatTag,      juce::String ((int) startType) },
        { startType == THIRD_PARTY_START_CUSTOM,                  C_startByteRawTag,         juce::String ((int) customStartByte) },
        { endType != THIRD_PARTY_END_NONE,                        C_endByteFormatTag,        juce::String ((int) endType) },
        { endType == THIRD_PARTY_END_CUSTOM,                      C_endByteRawTag,           juce::String ((int) customEndByte) },
        { writeEnable && writeRawString.isNotEmpty(),             C_writeRawTag,             writeRawString },
        { writeEnable && writeValueStart != -1,                   C_writeValueStartTag,      juce::String (writeValueStart) },
        { writeEnable && writeValueLength != -1,                  C_writeValueLengthTag,     juce::String (writeValueLength) },
        { readEnable && readRawString.isNotEmpty(),               C_readRawTag,              readRawString },
        { readEnable && readResultRawString.isNotEmpty(),         C_readResultRawTag,        readResultRawString },
        { readEnable && readResultValueStart != -1,               C_readResultValueStartTag, juce::String (readResultValueStart) },
        { readEnable && readResultValueLength != -1,              C_readResultValueLengthTag, juce::String (readResultValueLength) },
    };

    for (auto& attribute : attributes)
        if (attribute.written && ! XwriteAttribute (stream, attribute.tag, attribute.value))
            return false;

    return true;
}

//==============================================================================
bool XDSP3rdPartyParameterID::XisTheSame (XDSPParameterID* other)
{
    auto* same = dynamic_cast<XDSP3rdPartyParameterID*> (other);

    if (same == nullptr)
        return false;

    // Comparing caches that were never filled would match any two fresh identifiers.
    return XgenerateProxyKey() == same->XgenerateProxyKey();
}

bool XDSP3rdPartyParameterID::XisTheSameDevice (XDSPParameterID* other)
{
    auto* same = dynamic_cast<XDSP3rdPartyParameterID*> (other);
    return same != nullptr && same->ipAddress == ipAddress;
}

void XDSP3rdPartyParameterID::XcopyFromIDObject (XDSPParameterID* other)
{
    XDSPParameterID::XcopyFromIDObject (other);

    auto* source = dynamic_cast<XDSP3rdPartyParameterID*> (other);

    if (source == nullptr || source == this)
        return;

    ipAddress = source->ipAddress;
    port = source->port;
    transport = source->transport;
    keepTCPConnection = source->keepTCPConnection;
    periodicRead = source->periodicRead;
    cachedProxyKey = source->cachedProxyKey;
    cachedParamKey = source->cachedParamKey;
    devicePhysicalID = source->devicePhysicalID;
    writeEnable = source->writeEnable;
    readEnable = source->readEnable;
    checkSumType = source->checkSumType;
    stringFormat = source->stringFormat;
    valueFormat = source->valueFormat;
    startType = source->startType;
    endType = source->endType;
    dspMax = source->dspMax;
    dspMin = source->dspMin;
    dspDecimals = source->dspDecimals;
    dspUnit = source->dspUnit;
    startByte = source->startByte;
    endByte = source->endByte;
    customStartByte = source->customStartByte;
    customEndByte = source->customEndByte;
    startByteCount = source->startByteCount;
    endByteCount = source->endByteCount;
    checkSumStart = source->checkSumStart;
    checkSumLength = source->checkSumLength;
    writeValueStart = source->writeValueStart;
    writeValueLength = source->writeValueLength;
    readResultValueStart = source->readResultValueStart;
    readResultValueLength = source->readResultValueLength;
    writeRawString = source->writeRawString;
    readRawString = source->readRawString;
    readResultRawString = source->readResultRawString;
    copyBytes (writeBytes, source->writeBytes);
    copyBytes (readBytes, source->readBytes);
    copyBytes (readResultBytes, source->readResultBytes);
}

//==============================================================================
long long XDSP3rdPartyParameterID::XgenerateProxyKey()
{
    return cachedProxyKey != -1 ? cachedProxyKey : XregenerateProxyKey();
}

long long XDSP3rdPartyParameterID::XregenerateProxyKey()
{
    juce::uint8 address[4] = {};
    XUtility::XconvertStringToIPAddress (ipAddress, address);   // all zero when unreadable

    // The second address byte gives way to 0xFF, as in the devices' own ids.
    devicePhysicalID = ((unsigned long long) address[0] << 56)
                     | (0xFFull << 48)
                     | ((unsigned long long) address[2] << 40)
                     | ((unsigned long long) address[3] << 32)
                     | (unsigned long long) (juce::uint32) port;

    cachedProxyKey = XUtility::Xgenerate64BitHashForMemoryBlock (readBytes.getSize() > 0 ? readBytes : writeBytes);
    return cachedProxyKey;
}

int XDSP3rdPartyParameterID::XgenerateParamKey()
{
    return cachedParamKey != -1 ? cachedParamKey : XregenerateParamKey();
}

int XDSP3rdPartyParameterID::XregenerateParamKey()
{
    cachedParamKey = (int) XUtility::Xgenerate32BitHashForMemoryBlock (readBytes);
    return cachedParamKey;
}

//==============================================================================
void XDSP3rdPartyParameterID::XsetCheckSumType (Kavrel3rdPartyCheckSumType type, bool& changed)
{
    if (! store (checkSumType, type, changed))
        return;

    if (type == THIRD_PARTY_CHECKSUM_TOVRIN || checkSumLength < 0)
        checkSumLength = 1;

    xrebuildByteImages();
}

void XDSP3rdPartyParameterID::XsetStartByteType (Kavrel3rdPartyStringStart type, bool& changed)
{
    if (store (startType, type, changed))
        xrebuildByteImages();
}

void XDSP3rdPartyParameterID::XsetEndByteType (Kavrel3rdPartyStringEnd type, bool& changed)
{
    if (store (endType, type, changed))
        xrebuildByteImages();
}

void XDSP3rdPartyParameterID::XsetCheckSumStart (int position, bool& changed)
{
    if (store (checkSumStart, position, changed))
        xrebuildByteImages();
}

void XDSP3rdPartyParameterID::XsetCheckSumLength (int length, bool& changed)
{
    if (store (checkSumLength, length, changed))
        xrebuildByteImages();
}

void XDSP3rdPartyParameterID::XsetStartBytesCustom (unsigned char byte, bool& changed)
{
    if (store (customStartByte, byte, changed))
        xrebuildByteImages();
}

void XDSP3rdPartyParameterID::XsetEndBytesCustom (unsigned char byte, bool& changed)
{
    if (store (customEndByte, byte, changed))
        xrebuildByteImages();
}

void XDSP3rdPartyParameterID::XsetReadEnable (bool enable, bool& changed)
{
    if (store (readEnable, enable, changed))
        xrebuildByteImages();
}

void XDSP3rdPartyParameterID::XsetDisplayUnit (const juce::String& unit, bool& changed)
{
    store (dspUnit, unit, changed);
}

void XDSP3rdPartyParameterID::XsetReadRawString (const juce::String& text, bool& changed)
{
    if (store (readRawString, text, changed))
        xconvertStringToBinary (readRawString, readBytes, readTokens, false);

    XregenerateProxyKey();
    XregenerateParamKey();
}

void XDSP3rdPartyParameterID::XsetReadResultRawString (const juce::String& text, bool& changed)
{
    if (! store (readResultRawString, text, changed))
        return;

    xconvertStringToBinary (readResultRawString, readResultBytes, readResultTokens, false);

    if ((juce::int64) readResultValueStart + readResultValueLength - 1 > (juce::int64) readResultBytes.getSize())
    {
        readResultValueStart = -1;
        readResultValueLength = -1;
    }
}

//==============================================================================
X3rdPartyFraming XDSP3rdPartyParameterID::XgetFraming() const
{
    X3rdPartyFraming framing;
    framing.stringFormat = stringFormat;
    framing.startType = startType;
    framing.customStartByte = customStartByte;
    framing.endType = endType;
    framing.customEndByte = customEndByte;
    framing.checkSumType = checkSumType;
    framing.checkSumStart = checkSumStart;
    framing.checkSumLength = checkSumLength;
    framing.valueFormat = valueFormat;
    framing.readResultValueStart = readResultValueStart;
    framing.readResultValueLength = readResultValueLength;
    framing.dspDecimals = dspDecimals;
    return framing;
}

void XDSP3rdPartyParameterID::xupdateDerivedFields()
{
    const auto framing = XgetFraming();
    startByte = framing.getStartByte();
    startByteCount = framing.getStartByteCount();
    endByte = framing.getEndByte();
    endByteCount = framing.getEndByteCount();
}

bool XDSP3rdPartyParameterID::xrebuildByteImages()
{
    xupdateDerivedFields();

    return xconvertStringToBinary (writeRawString, writeBytes, writeTokens, false)
        && xconvertStringToBinary (readRawString, readBytes, readTokens, false)
        && xconvertStringToBinary (readResultRawString, readResultBytes, readResultTokens, false);
}

bool XDSP3rdPartyParameterID::xconvertStringToBinary (const juce::String& text, juce::MemoryBlock& message,
                                                      juce::StringArray& tokens, bool keepTokens) const
{
    return X3rdPartyMessage::xconvertStringToBinary (XgetFraming(), text, message, tokens, keepTokens);
}

bool XDSP3rdPartyParameterID::xgenerateCheckSum (juce::MemoryBlock& message) const
{
    return X3rdPartyMessage::xgenerateCheckSum (XgetFraming(), message);
}

bool XDSP3rdPartyParameterID::XinterpretReadResultString (const juce::MemoryBlock& reply, int& value) const
{
    return X3rdPartyMessage::XinterpretReadResultString (XgetFraming(), readResultBytes, reply, value);
}

bool XDSP3rdPartyParameterID::xobtainValue (Kavrel3rdPartyValueFormat format, const unsigned char* data,
                                            int length, int& value) const
{
    return X3rdPartyMessage::xobtainValue (format, dspDecimals, data, length, value);
}

juce::String XDSP3rdPartyParameterID::XconvertUIRawToUIString (int raw) const
{
    return X3rdPartyMessage::XconvertUIRawToUIString (dspDecimals, raw);
}

juce::String XDSP3rdPartyParameterID::XconvertDSPRawToDSPString (int raw) const
{
    return X3rdPartyMessage::XconvertDSPRawToDSPString (valueFormat, dspDecimals, raw);
}

int XDSP3rdPartyParameterID::XconvertDSPDoubleToDSPRaw (double displayValue) const
{
    return X3rdPartyMessage::XconvertDSPDoubleToDSPRaw (valueFormat, dspDecimals, displayValue);
}
