#pragma once

#include <juce_core/juce_core.h>

#include <vector>

//==============================================================================
/**
    One hard-coded key attribute ("HARDCODE_PARAM_ID"): bytes written into key
    attribute keyNumber of a generic parameter identifier under dataType (a
    KavrelGenericFieldDataType; 1000 when the file names none). Text types
    (30 to 32) hold the bytes of a text, every other type hexadecimal bytes.
*/
struct XGenericHardcodedKeyAttribute
{
    int keyNumber = -1;             ///< PARAM_KEY_NUM, 0 or more
    juce::MemoryBlock value;        ///< HARDCODED_VALUE, at least one byte
    int width = 0;                  ///< byte count of value (VALUE_WIDTH)
    int dataType = 1000;            ///< FIELD_D_TYPE

    static const juce::String C_elementName;    ///< "HARDCODE_PARAM_ID"
    static const juce::String C_keyNumberTag;   ///< "PARAM_KEY_NUM"
    static const juce::String C_dataTypeTag;    ///< "FIELD_D_TYPE"
    static const juce::String C_valueTag;       ///< "HARDCODED_VALUE"
    static const juce::String C_widthTag;       ///< "VALUE_WIDTH"

    /** The longest VALUE_WIDTH read: a key attribute never needs more than a
        message buffer holds. */
    static constexpr int C_maximumWidth = 1024;
};

//==============================================================================
/**
    The hard-coded key attributes of a processing proxy or a proxy field
    description, in document order.
*/
struct XGenericHardcodedKeyAttributes
{
    /** Appends the entry of one HARDCODE_PARAM_ID element when it is usable:
        key number 0 or more and at least one byte. In a FIELD_PROXY
        (inFieldProxy) a text entry takes VALUE_WIDTH bytes of its text (zeros
        after the text's end); in a PROCESS_PROXY all of its bytes. */
    void XloadEntry (const juce::XmlElement& element, bool inFieldProxy);

    /** Every HARDCODE_PARAM_ID child of element, in document order. */
    void XloadEntries (const juce::XmlElement& element, bool inFieldProxy);

    /** One element per entry, each on a new line; false at the first failed write. */
    bool XupdateXML (juce::OutputStream* stream) const;

    /** The first entry for keyNumber with a width other than 0, or null. */
    const XGenericHardcodedKeyAttribute* XfindEntry (int keyNumber) const;

    std::vector<XGenericHardcodedKeyAttribute> entries;
};

//==============================================================================
/**
    A processing proxy ("PROCESS_PROXY", a child of "MSG"): how a received
    and decoded message names a parameter and gives its value. Entry i of
    keyFields is the position of the field whose decoded value becomes key
    attribute i (negative: the hard-coded entry for i, or the attribute is
    left as it is); valueField is the position of the value's field (negative
    or beyond the fields: no value); a valueBitMask other than 0 masks the
    value and shifts it right by valueBitShift (modulo 32).

    @code
    <PROCESS_PROXY ID="3" KEY_FIELDS="1 -1" VALUE_FIELD="2" VALUE_BIT_MASK="f0" VALUE_BIT_SHIFT="4">
    <HARDCODE_PARAM_ID PARAM_KEY_NUM="1" FIELD_D_TYPE="0" HARDCODED_VALUE="01" VALUE_WIDTH="1"></HARDCODE_PARAM_ID>
    </PROCESS_PROXY>
    @endcode

    Owned by its message; built while the protocol is read, then only read.
*/
class XGenericProxyParamDescription
{
public:
    /** Reads the element into this proxy (which has the defaults); position
        is the element's place among all children of its MSG and becomes the
        ID, whatever the ID attribute says. */
    void XloadXML (const juce::XmlElement& element, int position);

    /** Writes the element, starting on a new line; false at the first failed
        write, after which nothing more is written. */
    bool XupdateXML (juce::OutputStream* stream) const;

    //==============================================================================
    juce::uint8 id = 0;
    juce::Array<int> keyFields;
    int valueField = 0;
    bool createProxyIfNeeded = false;
    juce::uint8 valueBitMask = 0;
    juce::uint8 valueBitShift = 0;
    XGenericHardcodedKeyAttributes hardcoded;

    static const juce::String C_elementName;        ///< "PROCESS_PROXY"
    static const juce::String C_idTag;              ///< "ID"
    static const juce::String C_keyFieldsTag;       ///< "KEY_FIELDS"
    static const juce::String C_valueFieldTag;      ///< "VALUE_FIELD"
    static const juce::String C_createProxyTag;     ///< "CREATE_PROXY_IF_NEEDED"
    static const juce::String C_valueBitMaskTag;    ///< "VALUE_BIT_MASK"
    static const juce::String C_valueBitShiftTag;   ///< "VALUE_BIT_SHIFT"
};

//==============================================================================
/**
    A proxy field description ("FIELD_PROXY", a child of a "FIELD" with
    IS_PROXY): the hard-coded key attributes that, written into a copy of the
    bound parameter's identifier, name the parameter whose value the field
    carries when a message is sent for a group of parameters.

    Owned by its field.
*/
class XGenericProxyFieldDescription
{
public:
    /** Reads every HARDCODE_PARAM_ID child of element. */
    void XloadXML (const juce::XmlElement& element);

    /** Writes the element, starting on a new line, its end tag on a line of
        its own; false at the first failed write. */
    bool XupdateXML (juce::OutputStream* stream) const;

    XGenericHardcodedKeyAttributes hardcoded;

    static const juce::String C_elementName;        ///< "FIELD_PROXY"
};
