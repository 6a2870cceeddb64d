#include "XDSP3rdPartyParameterID.h"

#include <base/core/XLogger.h>
#include <base/utilities/XUtility.h>
#include <base/settings/XXMLUtility.h>

namespace
{
    // Attribute names, each spelled once; the tags below are built from them.
    const juce::String ipName ("IP");
    const juce::String portName ("PORT");
    const juce::String transportName ("TRANSPORT");
    const juce::String keepTCPName ("TCP_KEEP");
    const juce::String periodicReadName ("PERIODIC_READ");
    const juce::String checkSumName ("CHECK_SUM");
    const juce::String checkSumStartName ("CHECK_SUM_START");
    const juce::String checkSumLengthName ("CHECK_SUM_LENGTH");
    const juce::String writeEnableName ("WRITE_ENABLE");
    const juce::String readEnableName ("READ_ENABLE");
    const juce::String stringFormatName ("STRING_FORMAT");
    const juce::String valueFormatName ("VALUE_FORMAT");
    const juce::String dspMaxName ("DSP_MAX");
    const juce::String dspMinName ("DSP_MIN");
    const juce::String dspDecimalName ("DSP_DECIMAL");
    const juce::String dspUnitName ("DSP_UNIT");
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

    juce::String tagOf (const juce::String& name)
    {
        return " " + name + "=\"";
    }

    int readInt (const juce::XmlElement& element, const juce::String& name, int whenAbsent)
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
const juce::String XDSP3rdPartyParameterID::C_LF (juce::String::charToString (0x0F));
const juce::String XDSP3rdPartyParameterID::C_space_separator (" ");
const juce::String XDSP3rdPartyParameterID::C_comma_separator (",");

const juce::String XDSP3rdPartyParameterID::C_deviceIPTag (tagOf (ipName));
const juce::String XDSP3rdPartyParameterID::C_ipPortTag (tagOf (portName));
const juce::String XDSP3rdPartyParameterID::C_transportTypeTag (tagOf (transportName));
const juce::String XDSP3rdPartyParameterID::C_keepTCPConnectionTag (tagOf (keepTCPName));
const juce::String XDSP3rdPartyParameterID::C_periodicReadTag (tagOf (periodicReadName));
const juce::String XDSP3rdPartyParameterID::C_checksumTypeTag (tagOf (checkSumName));
const juce::String XDSP3rdPartyParameterID::C_checksumStartTag (tagOf (checkSumStartName));
const juce::String XDSP3rdPartyParameterID::C_checksumLengthTag (tagOf (checkSumLengthName));
const juce::String XDSP3rdPartyParameterID::C_writeEnableTag (tagOf (writeEnableName));
const juce::String XDSP3rdPartyParameterID::C_readEnableTag (tagOf (readEnableName));
const juce::String XDSP3rdPartyParameterID::C_stringFormatTag (tagOf (stringFormatName));
const juce::String XDSP3rdPartyParameterID::C_valueFormatTag (tagOf (valueFormatName));
const juce::String XDSP3rdPartyParameterID::C_dspMaxTag (tagOf (dspMaxName));
const juce::String XDSP3rdPartyParameterID::C_dspMinTag (tagOf (dspMinName));
const juce::String XDSP3rdPartyParameterID::C_numOfDecTag (tagOf (dspDecimalName));
const juce::String XDSP3rdPartyParameterID::C_dspUnitTag (tagOf (dspUnitName));
const juce::String XDSP3rdPartyParameterID::C_startByteFormatTag (tagOf (startTypeName));
const juce::String XDSP3rdPartyParameterID::C_startByteRawTag (tagOf (startRawName));
const juce::String XDSP3rdPartyParameterID::C_endByteFormatTag (tagOf (endTypeName));
const juce::String XDSP3rdPartyParameterID::C_endByteRawTag (tagOf (endRawName));
const juce::String XDSP3rdPartyParameterID::C_writeRawTag (tagOf (writeRawName));
const juce::String XDSP3rdPartyParameterID::C_writeValueStartTag (tagOf (writeValueStartName));
const juce::String XDSP3rdPartyParameterID::C_writeValueLengthTag (tagOf (writeValueLengthName));
const juce::String XDSP3rdPartyParameterID::C_readRawTag (tagOf (readRawName));
const juce::String XDSP3rdPartyParameterID::C_readResultRawTag (tagOf (readResultRawName));
const juce::String XDSP3rdPartyParameterID::C_readResultValueStartTag (tagOf (readResultValueStartName));
const juce::String XDSP3rdPartyParameterID::C_readResultValueLengthTag (tagOf (readResultValueLengthName));

//==============================================================================
XDSP3rdPartyParameterID::XDSP3rdPartyParameterID() = default;

//==============================================================================
bool XDSP3rdPartyParameterID::XloadDSPParamXMLAttribute (juce::XmlElement* element)
{
    if (element == nullptr)
        return false;

    XDSPParameterID::XloadDSPParamXMLAttribute (element);

    const auto& e = *element;
    ipAddress = e.getStringAttribute (ipName);
    port = readInt (e, portName, 0);
    transport = readInt (e, transportName, 0);
    keepTCPConnection = isTrue (e, keepTCPName);
    periodicRead = e.getStringAttribute (periodicReadName) != XXMLUtility::C_sfalse;

    checkSumType = (Kavrel3rdPartyCheckSumType) readInt (e, checkSumName, 0);

    if (checkSumType != THIRD_PARTY_CHECKSUM_NONE)
    {
        checkSumStart = readInt (e, checkSumStartName, -1);
        checkSumLength = readInt (e, checkSumLengthName, -1);
    }

    writeEnable = isTrue (e, writeEnableName);
    readEnable = isTrue (e, readEnableName);

    stringFormat = readInt (e, stringFormatName, 0);
    valueFormat = (Kavrel3rdPartyValueFormat) readInt (e, valueFormatName, 1);
    dspMax = readInt (e, dspMaxName, 1);
    dspMin = readInt (e, dspMinName, 0);
    dspDecimals = readInt (e, dspDecimalName, 0);
    dspUnit = e.getStringAttribute (dspUnitName);
    startType = (Kavrel3rdPartyStringStart) readInt (e, startTypeName, 0);
    endType = (Kavrel3rdPartyStringEnd) readInt (e, endTypeName, 0);

    if (startType == THIRD_PARTY_START_CUSTOM)
        customStartByte = (unsigned char) readInt (e, startRawName, 0);

    if (endType == THIRD_PARTY_END_CUSTOM)
        customEndByte = (unsigned char) readInt (e, endRawName, 0);

    if (writeEnable)
    {
        writeRawString = e.getStringAttribute (writeRawName);
        writeValueStart = readInt (e, writeValueStartName, -1);
        writeValueLength = readInt (e, writeValueLengthName, -1);
    }

    if (readEnable)
    {
        readRawString = e.getStringAttribute (readRawName);
        readResultRawString = e.getStringAttribute (readResultRawName);
        readResultValueStart = readInt (e, readResultValueStartName, -1);
        readResultValueLength = readInt (e, readResultValueLengthName, -1);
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
