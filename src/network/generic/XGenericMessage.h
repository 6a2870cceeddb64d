#pragma once

#include <definitions/thirdparty/XGenericMessageDescription.h>

#include <vector>

class XDSPGenericParameterID;
class XGenericStringToValueTable;

//==============================================================================
/**
    One instance of a generic message (XGenericMessageDescription): the
    native value of each field, and the bytes on the wire.

    Sending: XloadMessageParamID fills the field values from a parameter
    identifier, the value being written, proxy values, the dynamic UDP port
    and a running sequence number; XgenerateMessageBuffer lays the fields out
    with byte order, text forms, terminators and the checksum.

    Receiving: XinterpretMessageBuffer walks the fields over received bytes,
    checks validated constants and the checksum and answers whether the bytes
    are this message; XreadMessageProxyParam then turns the decoded fields
    into key attributes and a value through a processing proxy.

    @code
    XGenericMessage message (description);
    message.XloadMessageParamID (&id, nullptr, value, port, sequence);
    unsigned length = 0;
    auto* bytes = message.XgenerateMessageBuffer (length);
    @endcode

    Both buffers hold C_bufferSize bytes: a value or a message that does not
    fit is refused and logged, a received field that does not fit is a
    mismatch; nothing is read or written past either buffer or the received
    bytes. Native numbers are held in host order.

    A plain class: load, generate and decode allocate nothing except the
    texts of text fields. One thread at a time; no locks.
*/
class XGenericMessage
{
public:
    /** An empty message for description (not owned; it must outlive the message). */
    explicit XGenericMessage (const XGenericMessageDescription* description);

    //==============================================================================
    /** Fills the field values: each field of a proxy-value list entry (IS_PROXY,
        in list order, null entries skipped), then the first that applies of
        key attribute PARAM_NUM, device attribute PARAM_NUM, the value, the
        dynamic UDP port and sequenceNumber (which then advances). False, logged,
        without a description or identifier, or when the values pass the buffer. */
    bool XloadMessageParamID (XDSPGenericParameterID* id, juce::Array<juce::var*>* proxyValues, juce::var& value,
                              juce::var& dynamicUDPPort, int& sequenceNumber);

    /** Writes the native value of one field of type from value at destination
        (at most capacity bytes) and sets length; false (length 0) when it
        does not fit. id gives the decimal count of real numbers and may be null. */
    static bool xloadDataValue (XDSPGenericParameterID* id, int type, const XGenericStringToValueTable* table,
                                unsigned char* destination, unsigned int capacity, unsigned int& length, juce::var& value);

    /** Lays out the wire bytes; returns the message buffer (owned by this
        message, valid until the next generate) and its length. Null and 0,
        logged, without a description or when the message passes the buffer. */
    unsigned char* XgenerateMessageBuffer (unsigned int& length);

    //==============================================================================
    /** True when the length bytes at data are this message: every validated
        field carries its constant, every field reached fits, and the checksum,
        when its field was reached, is right. Decodes the fields reached. An
        empty buffer, or a description without fields, matches. */
    bool XinterpretMessageBuffer (const void* data, int length);

    /** Writes the key attributes of id and value from the last decode through
        proxy. False, logged, when proxy, id or the description is missing. */
    bool XreadMessageProxyParam (const XGenericProxyParamDescription* proxy, XDSPGenericParameterID* id, juce::var& value) const;

    /** Writes key attribute keyNumber of id from decoded bytes of a field type:
        binary and text attributes are replaced, numeric ones written in place
        when the attribute has the matching type and the bytes its size. */
    static void XreplaceParamIDKeyAttribute (XDSPGenericParameterID* id, int type, unsigned int keyNumber,
                                             const unsigned char* bytes, unsigned int length);

    /** Writes key attribute keyNumber of id from a processing proxy's
        hard-coded entry, as a received message names its parameter. */
    static void XreplaceParamIDKeyAttribute (XDSPGenericParameterID* id, const XGenericHardcodedKeyAttribute& entry,
                                             unsigned int keyNumber);

    /** Converts one decoded native value of type into value (real numbers
        scaled by 10^decimals and truncated; texts through table when given).
        Types without a value, and bytes too short, leave value as it was. */
    static void xreadDataValue (int type, int decimals, const XGenericStringToValueTable* table,
                                const unsigned char* bytes, unsigned int length, juce::var& value);

    //==============================================================================
    const XGenericMessageDescription* XgetDescription() const noexcept  { return description; }

    /** The native value of field index from the last load or decode, or null. */
    const unsigned char* XgetFieldValue (int index, unsigned int& length) const noexcept;

    /** The bytes field index took on the wire at the last generate. */
    int XgetFieldWireLength (int index) const noexcept;

    const unsigned char* XgetMessageBuffer() const noexcept   { return messageBuffer; }
    int XgetMessageLength() const noexcept                    { return messageLength; }

    static constexpr int C_bufferSize = 1024;

private:
    bool xappendValue (int field, unsigned char*& position, unsigned int length);
    void xclearValues();

    const XGenericMessageDescription* description;
    unsigned char valueBuffer[C_bufferSize] {};
    int totalValueLength = 0;
    std::vector<unsigned char*> fieldValues;
    std::vector<unsigned int> fieldValueLengths;
    std::vector<int> fieldWireLengths;
    unsigned char messageBuffer[C_bufferSize] {};
    int messageLength = 0;

    JUCE_DECLARE_NON_COPYABLE (XGenericMessage)
};
