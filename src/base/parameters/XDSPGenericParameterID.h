#pragma once

#include "XDSPParameterID.h"
#include "XDeviceGenericParameterID.h"

class XGenericValueLookup;

//==============================================================================
/**
    The identifier of one value of a device driven through a protocol described
    in XML (a generic protocol definition) or through a Lua driver. Saved as a
    "GENERIC_CONTROL" element whose children are its key attributes
    ("KEY_ATTR") and the device attributes of its second base ("DEV_ATTR").

    It says which device (IP text, project perm id), which protocol and
    messages write and read the value (protocol id, four message ids), which
    key attributes select the value inside those messages (keyAttributes, in
    the packed format of XGenericAttributeBuffer), and how the raw value is
    shown (range, decimals, unit and an optional value table of the protocol).

    Keys: both keys are hashes of the key attribute bytes alone (used length,
    padding included); the IP text, device attributes and ids do not enter.
    Nothing here resets a cached key: callers regenerate after changing key
    attributes, loading or copying.

    The fields are public: the protocol service, the proxies and the editors
    read and write them directly.

    Threads: no lock. The message thread owns identifiers of the model; the
    generic protocol service thread works on its own copies.
*/
class XDSPGenericParameterID : public XDSPParameterID,
                               public XDeviceGenericParameterID
{
public:
    /** All fields at their initial values; both buffers empty with 128 bytes. */
    XDSPGenericParameterID() = default;
    ~XDSPGenericParameterID() override = default;

    //==============================================================================
    /** Empties the key attributes, then the device attributes. */
    void XclearData();

    /** Appends a key attribute of binary data (type code 1). */
    void XaddKeyAttr (const unsigned char* data, unsigned int byteCount)    { keyAttributes.XaddAttr (data, byteCount); }

    /** Appends a key attribute of text (type code 12). */
    void XaddKeyAttr (juce::String text)                                    { keyAttributes.XaddAttr (text); }

    /** New binary data (type code 1) or text (type code 12) for key attribute
        index; nothing happens for another type code or an index out of range. */
    void XreplaceKeyAttr (unsigned int index, const unsigned char* data, unsigned int byteCount);
    void XreplaceKeyAttr (unsigned int index, juce::String text);

    /** @see XGenericAttributeBuffer::xshiftBuffer */
    bool xshiftKeyBuffer (unsigned int index, unsigned int oldSlotLength, unsigned int newSlotLength);

    /** @see XGenericAttributeBuffer::xcheckBufferSize */
    bool xcheckKeyBufferSize (unsigned char** position, unsigned int byteCount);

    /** changed becomes true only when unit differs from the display unit,
        which then takes it. */
    void XsetDisplayUnit (const juce::String& unit, bool& changed);

    //==============================================================================
    /** The display text of a user-interface value: through the value table when
        there is one (empty when it misses), else divided by 10^decimals with
        that many decimals (1 to 4), else the integer. */
    juce::String XconvertUIRawToUIString (int uiValue) const;

    /** The number of a user-interface value, value table or not: divided by
        10^decimals with that many decimals (1 to 4), else the integer. */
    juce::String XconvertUIRawToNumberString (int uiValue) const;

    /** The user-interface value of a display number: the table's entry for the
        number at its decimals (trying 4 down to 0) when there is one, else the
        number scaled by 10^decimals (1 to 4) and rounded half up, saturated to
        the int range. */
    int XconvertUIDoubleToUIRaw (double displayValue) const;

    /** The display text of a DSP value: the table's text (empty when it
        misses), or the value mapped linearly from DSP min..max onto
        lower..upper. A range with DSP max equal to DSP min maps everything
        onto lower. */
    juce::String XconvertDSPRawToUIString (int upper, int lower, int dspValue) const;

    //==============================================================================
    bool XloadDSPParamXMLAttribute (juce::XmlElement* element) override;
    bool XupdateDSPParamXML (juce::OutputStream* stream) override;
    bool XupdateDSPParamXMLAttribute (juce::OutputStream* stream) override;

    /** Same proxy key; both keys are generated first when not computed yet. */
    bool XisTheSame (XDSPParameterID* other) override;

    /** Same IP text. */
    bool XisTheSameDevice (XDSPParameterID* other) override;

    /** Same protocol, message ids, DSP range and decimals. */
    bool XisSimilarModuleParamType (XDSPParameterID* other) override;

    /** The description name from any identifier; from a generic identifier
        every field, the cached param key and both attribute lists, but not the
        cached proxy key. */
    void XcopyFromIDObject (XDSPParameterID* other) override;

    unsigned long long XgetDevicePhysicalID() override       { return devicePhysicalID; }

    /** The physical id of the device at the dotted IPv4 address ip:
        C_devicePhysicalIDMark with the address in the low four bytes (the
        mark alone when ip is no address). */
    static unsigned long long XdevicePhysicalIDOf (const juce::String& ip);

    /** Sets the IP text from the low four bytes of id and marks the stored id
        with 0x0F00000000000000; the rest follows at the next key generation. */
    void XsetDevicePhysicalID (unsigned long long id) override;

    unsigned short XgetDeviceProjectPermID() override        { return deviceProjectPermID; }
    void XsetDeviceProjectPermID (unsigned short id) override { deviceProjectPermID = id; }

    long long XgenerateProxyKey() override;
    int XgenerateParamKey() override;
    long long XregenerateProxyKey() override;
    int XregenerateParamKey() override;

    //==============================================================================
    juce::String ipAddress;
    bool periodicRead = true;
    unsigned short deviceProjectPermID = 0;
    XGenericAttributeBuffer keyAttributes;
    juce::uint32 protocolID = 0;
    juce::uint32 writeMessageID = 0;
    juce::uint32 writeReplyMessageID = 0;
    juce::uint32 readMessageID = 0;
    juce::uint32 readReplyMessageID = 0;
    int cachedParamKey = -1;                        ///< -1: not computed
    unsigned long long devicePhysicalID = 0;
    const XGenericValueLookup* valueTable = nullptr;   ///< not owned; the protocol's
    int dspMax = 1;
    int dspMin = 0;
    int dspDecimals = 0;
    juce::String displayUnit;

    //==============================================================================
    static const juce::String C_elementName;            ///< "GENERIC_CONTROL"
    static const juce::String C_keyAttrTag;             ///< "KEY_ATTR"
    static const XGenericAttributeElementStyle C_keyAttrStyle;

    static const juce::String C_paramIPTag;             ///< " IP=\""
    static const juce::String C_paramPeriodicReadTag;   ///< " PERIODIC_READ=\""
    static const juce::String C_paramProjectDeviceIDTag;  ///< " DEVICE_PERM_ID=\""
    static const juce::String C_paramProtocolIDTag;     ///< " PROTOCOL=\""
    static const juce::String C_paramWriteMsgIDTag;     ///< " WRITE_MSG_ID=\""
    static const juce::String C_paramWriteReplyMsgIDTag;  ///< " WRITE_REPLY_ID=\""
    static const juce::String C_paramReadMsgIDTag;      ///< " READ_MSG_ID=\""
    static const juce::String C_paramReadReplyMsgIDTag; ///< " READ_REPLY_ID=\""
    static const juce::String C_paramDSPMaxTag;         ///< " DSP_MAX=\""
    static const juce::String C_paramDSPMinTag;         ///< " DSP_MIN=\""
    static const juce::String C_paramDSPNumOfDecTag;    ///< " DSP_DECIMAL=\""
    static const juce::String C_paramDSPUnitTag;        ///< " DSP_UNIT=\""

    /** The mark that a generated device physical id carries in its top byte. */
    static constexpr unsigned long long C_devicePhysicalIDMark = 0x0F00000000000000ull;
};
