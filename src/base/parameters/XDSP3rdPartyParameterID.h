#pragma once

#include "X3rdPartyMessage.h"
#include "XDSPParameterID.h"

//==============================================================================
/**
    The identifier of a value of another maker's device that is driven by raw
    messages: a write message carrying the value, a read message asking for it
    and the expected reply from which the value is taken. Saved as a
    "THIRD_PARTY_CONTROL" element (also read under "3RD_PARTY_CONTROL").

    It holds the device address (IP text, port, TCP or UDP), the three message
    texts as typed and their byte images, the framing of every message, the
    value windows and encoding, and the value's range, decimals and unit.
    The byte images are complete messages as they go on the wire; they follow
    every setter and the XML reader at once. The configuration screen assigns
    the fields without a setter directly and rebuilds the image it touched
    with xconvertStringToBinary.

    Keys: the proxy key hashes the read bytes (the write bytes when there are
    none) and sets the device physical id from the IP address and port; the
    param key hashes the read bytes. Only XsetReadRawString regenerates them;
    otherwise the owner does after loading or editing.

    Threads: no lock. Controls own theirs on the message thread; each proxy
    works on its own copy (XcopyFromIDObject).
*/
class XDSP3rdPartyParameterID : public XDSPParameterID
{
public:
    XDSP3rdPartyParameterID();
    ~XDSP3rdPartyParameterID() override = default;

    //==============================================================================
    bool XloadDSPParamXMLAttribute (juce::XmlElement* element) override;
    bool XupdateDSPParamXML (juce::OutputStream* stream) override;
    bool XupdateDSPParamXMLAttribute (juce::OutputStream* stream) override;

    /** True for another 3rd-party identifier with the same proxy key; both keys
        are generated first when not computed yet. */
    bool XisTheSame (XDSPParameterID* other) override;

    /** True for another 3rd-party identifier with the same IP text (the port
        does not count). */
    bool XisTheSameDevice (XDSPParameterID* other) override;

    /** The description name from any identifier; from a 3rd-party identifier
        also every setting, the raw texts, both key caches, the device physical
        id, the derived fields and the byte images (not the token lists or the
        test fields). */
    void XcopyFromIDObject (XDSPParameterID* other) override;

    /** 0 until a proxy key has been computed. */
    unsigned long long XgetDevicePhysicalID() override       { return devicePhysicalID; }

    long long XgenerateProxyKey() override;
    int XgenerateParamKey() override;
    long long XregenerateProxyKey() override;
    int XregenerateParamKey() override;

    //==============================================================================
    /** Setters with a change flag: changed is set to false, then to true when
        the value differed and was stored. They rebuild the byte images (the
        read and read-result setters only their own); a failed conversion is
        not reported here. */
    void XsetCheckSumType (Kavrel3rdPartyCheckSumType type, bool& changed);
    void XsetStartByteType (Kavrel3rdPartyStringStart type, bool& changed);
    void XsetEndByteType (Kavrel3rdPartyStringEnd type, bool& changed);
    void XsetCheckSumStart (int position, bool& changed);
    void XsetCheckSumLength (int length, bool& changed);
    void XsetStartBytesCustom (unsigned char byte, bool& changed);
    void XsetEndBytesCustom (unsigned char byte, bool& changed);
    void XsetReadEnable (bool enable, bool& changed);
    void XsetDisplayUnit (const juce::String& unit, bool& changed);

    /** Also regenerates both keys, whether the text changed or not. */
    void XsetReadRawString (const juce::String& text, bool& changed);

    /** Unsets the read-result value window when it no longer fits the reply. */
    void XsetReadResultRawString (const juce::String& text, bool& changed);

    //==============================================================================
    /** Message building and reply reading with this identifier's settings.
        @see X3rdPartyMessage */
    bool xconvertStringToBinary (const juce::String& text, juce::MemoryBlock& message,
                                 juce::StringArray& tokens, bool keepTokens) const;
    bool xgenerateCheckSum (juce::MemoryBlock& message) const;

    /** Checks a reply against the read-result bytes and decodes its value. */
    bool XinterpretReadResultString (const juce::MemoryBlock& reply, int& value) const;
    bool xobtainValue (Kavrel3rdPartyValueFormat format, const unsigned char* data, int length, int& value) const;
    juce::String XconvertUIRawToUIString (int raw) const;
    juce::String XconvertDSPRawToDSPString (int raw) const;
    int XconvertDSPDoubleToDSPRaw (double displayValue) const;

    /** The settings that shape the bytes, as the message functions take them. */
    X3rdPartyFraming XgetFraming() const;

    /** Recomputes the derived fields and rebuilds the write, read and
        read-result images in that order, stopping at the first failure. */
    bool xrebuildByteImages();

    //==============================================================================
    juce::String ipAddress;
    int port = 0;
    int transport = 0;                       ///< 0 TCP/IP, 1 UDP/IP
    bool keepTCPConnection = true;
    bool periodicRead = true;
    int cachedParamKey = -1;                 ///< -1: not computed
    unsigned long long devicePhysicalID = 0;
    bool writeEnable = true;
    bool readEnable = false;
    Kavrel3rdPartyCheckSumType checkSumType = THIRD_PARTY_CHECKSUM_NONE;
    int stringFormat = THIRD_PARTY_STRING_TEXT;
    Kavrel3rdPartyValueFormat valueFormat = THIRD_PARTY_VALUE_NONE;
    Kavrel3rdPartyStringStart startType = THIRD_PARTY_START_NONE;
    Kavrel3rdPartyStringEnd endType = THIRD_PARTY_END_NONE;
    int dspMax = 1;
    int dspMin = 0;
    int dspDecimals = 0;
    juce::String dspUnit;
    unsigned char startByte = 0;             ///< derived
    unsigned char endByte = 0;               ///< derived: last byte of the end sequence
    unsigned char customStartByte = 0;
    unsigned char customEndByte = 0;
    int startByteCount = 0;                  ///< derived: 0 or 1
    int endByteCount = 0;                    ///< derived: 0, 1 or 2
    int checkSumStart = -1;                  ///< 1-based in the whole message
    int checkSumLength = -1;
    int writeValueStart = -1;                ///< 1-based; -1 unset
    int writeValueLength = -1;
    int readResultValueStart = -1;           ///< 1-based; -1 unset
    int readResultValueLength = -1;
    juce::String writeRawString;
    juce::String readRawString;
    juce::String readResultRawString;
    juce::MemoryBlock writeBytes;
    juce::MemoryBlock readBytes;
    juce::MemoryBlock readResultBytes;       ///< the expected reply
    juce::StringArray writeTokens;
    juce::StringArray readTokens;
    juce::StringArray readResultTokens;
    int testStatus = 0;                      ///< set by the test processor
    juce::MemoryBlock lastTestMessage;
    juce::MemoryBlock lastTestReply;

    //==============================================================================
    static const juce::String C_elementName;            ///< "THIRD_PARTY_CONTROL"
    static const juce::String C_alternateElementName;   ///< "3RD_PARTY_CONTROL", read only

    static const juce::String C_CR;                     ///< 0x0D
    static const juce::String C_LF;                     ///< 0x0A
    static const juce::String C_space_separator;        ///< " "
    static const juce::String C_comma_separator;        ///< ","

    static const juce::String C_deviceIPTag;            ///< " IP=\""
    static const juce::String C_ipPortTag;              ///< " PORT=\""
    static const juce::String C_transportTypeTag;       ///< " TRANSPORT=\""
    static const juce::String C_keepTCPConnectionTag;   ///< " TCP_KEEP=\""
    static const juce::String C_periodicReadTag;        ///< " PERIODIC_READ=\""
    static const juce::String C_checksumTypeTag;        ///< " CHECK_SUM=\""
    static const juce::String C_checksumStartTag;       ///< " CHECK_SUM_START=\""
    static const juce::String C_checksumLengthTag;      ///< " CHECK_SUM_LENGTH=\""
    static const juce::String C_writeEnableTag;         ///< " WRITE_ENABLE=\""
    static const juce::String C_readEnableTag;          ///< " READ_ENABLE=\""
    static const juce::String C_stringFormatTag;        ///< " STRING_FORMAT=\""
    static const juce::String C_valueFormatTag;         ///< " VALUE_FORMAT=\""
    static const juce::String C_dspMaxTag;              ///< " DSP_MAX=\""
    static const juce::String C_dspMinTag;              ///< " DSP_MIN=\""
    static const juce::String C_numOfDecTag;            ///< " DSP_DECIMAL=\""
    static const juce::String C_dspUnitTag;             ///< " DSP_UNIT=\""
    static const juce::String C_startByteFormatTag;     ///< " START_TYPE=\""
    static const juce::String C_startByteRawTag;        ///< " START_RAW=\""
    static const juce::String C_endByteFormatTag;       ///< " END_TYPE=\""
    static const juce::String C_endByteRawTag;          ///< " END_RAW=\""
    static const juce::String C_writeRawTag;            ///< " WRITE_RAW=\""
    static const juce::String C_writeValueStartTag;     ///< " WRITE_VALUE_START=\""
    static const juce::String C_writeValueLengthTag;    ///< " WRITE_VALUE_LENGTH=\""
    static const juce::String C_readRawTag;             ///< " READ_RAW=\""
    static const juce::String C_readResultRawTag;       ///< " READ_RESULT_RAW=\""
    static const juce::String C_readResultValueStartTag;   ///< " READ_RESULT_VALUE_START=\""
    static const juce::String C_readResultValueLengthTag;  ///< " READ_RESULT_VALUE_LENGTH=\""

private:
    void xupdateDerivedFields();
};
