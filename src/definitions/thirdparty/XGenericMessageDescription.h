#pragma once

#include "XGenericProxyParamDescription.h"

#include <map>
#include <memory>

class XGenericStringToValueTable;

//==============================================================================
/** The data type of a field of a generic message ("FIELD_D_TYPE"). The
    numbers are saved in protocol files and never change. */
enum KavrelGenericFieldDataType : int
{
    X_FIELD_BINARY              = 0,    ///< WIDTH raw bytes
    X_FIELD_UINT8               = 10,
    X_FIELD_UINT16              = 11,
    X_FIELD_UINT32              = 12,
    X_FIELD_UINT64              = 13,
    X_FIELD_INT8                = 14,
    X_FIELD_INT16               = 15,
    X_FIELD_INT32               = 16,
    X_FIELD_INT64               = 17,
    X_FIELD_DOUBLE              = 18,
    X_FIELD_FLOAT               = 19,
    X_FIELD_BOOL_TRUE_FALSE     = 20,   ///< the words "TRUE" / "FALSE"
    X_FIELD_BOOL_YES_NO         = 21,   ///< "YES" / "NO"
    X_FIELD_BOOL_ON_OFF         = 22,   ///< "ON" / "OFF"
    X_FIELD_ASCII               = 30,   ///< a text
    X_FIELD_QUOTED_ASCII        = 31,   ///< a text between single quotes
    X_FIELD_DOUBLE_QUOTED_ASCII = 32,   ///< a text between double quotes
    X_FIELD_ASCII_HEX_BYTE      = 33,   ///< one byte as two hexadecimal digits
    X_FIELD_ASCII_DOUBLE        = 34,   ///< a real number as decimal text
    X_FIELD_ASCII_INT32         = 35,   ///< a 32-bit integer as decimal text
    X_FIELD_TAMBE_INT           = 40,   ///< 0x12 and three base-96 digits, each plus 32
    X_FIELD_TAMBE_BYTE          = 41,   ///< one byte, value plus 32
    X_FIELD_TAMBE_DEVICE_ID     = 42,   ///< one byte, value minus 1 plus 32
    X_FIELD_CHECKSUM            = 100,  ///< the message checksum, WIDTH bytes
    X_FIELD_UNKNOW_TYPE         = 1000  ///< no type
};

/** The checksum kind of a field ("CS_TYPE"); any other number means none. */
enum KavrelGenericChecksumType : int
{
    X_CHECKSUM_SUM           = 0,   ///< unsigned 32-bit sum, low WIDTH bytes, most significant first
    X_CHECKSUM_PRINTABLE_SUM = 1,   ///< one byte: ((sum mod 256) mod 96) + 32
    X_CHECKSUM_CRC16         = 2,   ///< CRC-16/ARC in WIDTH bytes
    X_CHECKSUM_XOR           = 3    ///< one byte: the XOR of the covered bytes
};

//==============================================================================
/**
    One field of a generic message ("FIELD"): its wire form (type, width,
    byte order, text form, terminator), what it carries when the message is
    built for sending (a key or device attribute of the bound parameter, the
    value, a proxy value, the dynamic UDP port, a sequence number, or its
    constant), whether the checksum covers it and whether a received message
    must carry its constant.

    @code
    <FIELD ID="2" IS_KEY="TRUE" PARAM_NUM="0" FIELD_D_TYPE="11" CS_REQ="TRUE" CS_TYPE="2"></FIELD>
    @endcode

    The constant (DEFINED_V) is kept as its text and as its value in native
    form (numbers in host order), parsed by the field's type.

    Owned by its message; built while the protocol is read, then only read.
*/
class XGenericFieldDescription
{
public:
    XGenericFieldDescription() = default;

    /** Parses text as the field's constant by its current type; sets the
        constant's text, value and flag (a text that gives no value leaves the
        field without a constant and its text empty). */
    void XsetupDataValue (const juce::String& text);

    /** Reads the field's attributes and, for a proxy field, its last
        FIELD_PROXY child. */
    void XloadXML (const juce::XmlElement& element);

    /** Writes the element, starting on a new line; false at the first failed write. */
    bool XupdateXML (juce::OutputStream* stream) const;

    /** Makes this field a copy of other (its proxy description deep-copied;
        the string table link is left to the caller, who resolves it). */
    void XcopyFrom (const XGenericFieldDescription& other);

    /** The constant's value bytes, or null. */
    const juce::uint8* XgetDefinedValue() const noexcept
    {
        return hasDefinedValue ? static_cast<const juce::uint8*> (definedValue.getData()) : nullptr;
    }

    //==============================================================================
    /** The size of a type's value in native form: 1, 2, 4 or 8 bytes; 0 for
        the types whose value has no fixed size (0, 30 to 32) or none. */
    static int XgetNativeSize (int dataType) noexcept;

    /** True for the types 30, 31 and 32. */
    static bool XisTextType (int dataType) noexcept  { return dataType >= X_FIELD_ASCII && dataType <= X_FIELD_DOUBLE_QUOTED_ASCII; }

    /** The byte count of text in bytes before its first zero byte, at most size. */
    static size_t XtextLength (const void* bytes, size_t size) noexcept;

    /** The name under which a type is offered to users, or empty for the
        types users do not pick. */
    static juce::String XgetTypeDisplayName (int dataType);

    //==============================================================================
    juce::uint8 id = 0;
    bool isKey = false;
    bool isDeviceKey = false;
    bool isValue = false;
    bool hasDefinedValue = false;
    bool isProxy = false;
    bool isDynamicUDPPort = false;
    bool isSequenceNumber = false;
    juce::int8 paramNum = -1;
    bool fixedWidth = true;
    int width = 1;
    bool byteOrderLE = false;
    bool writeTerm = false;
    bool readTerm = false;
    juce::uint8 termByte = 0;
    juce::String strFormat;
    int dataType = X_FIELD_UNKNOW_TYPE;
    int valueNumDec = 0;
    bool csReq = false;
    int csType = 0;
    bool validate = false;
    int stringLookupTable = -1;
    const XGenericStringToValueTable* stringTable = nullptr;   ///< not owned; the protocol's
    std::unique_ptr<XGenericProxyFieldDescription> fieldProxy;
    juce::String definedText;                                    ///< DEFINED_V
    juce::MemoryBlock definedValue;                              ///< native form; size is the constant's length

    //==============================================================================
    static const juce::String C_elementName;    ///< "FIELD"
    static const juce::String C_idTag, C_isKeyTag, C_isDeviceKeyTag, C_isValueTag, C_isProxyTag,
                              C_isDynamicUDPPortTag, C_isSequenceNumberTag, C_paramNumTag, C_widthTag,
                              C_byteOrderLETag, C_writeTermTag, C_readTermTag, C_termByteTag, C_strFormatTag,
                              C_dataTypeTag, C_csReqTag, C_csTypeTag, C_valueNumDecTag, C_validateTag,
                              C_stringLookupTableTag, C_definedValueTag;

    JUCE_DECLARE_NON_COPYABLE (XGenericFieldDescription)
};

//==============================================================================
/**
    One message of a generic protocol ("MSG"): an ordered list of typed
    fields, the processing proxies that turn a received copy into parameter
    updates, its ID (1 or more, unique in its protocol), name, label, value
    table and direction.

    @code
    <MSG ID="5" NAME="SetGain" DESC="Gain" LOOKUP_TABLE="1" IN_OUT="0">
    <FIELD ID="0" FIELD_D_TYPE="0" WIDTH="2" DEFINED_V="02 10"></FIELD>
    </MSG>
    @endcode

    Fields are addressed by their position in the field list, never by their
    field ID. Owned by its protocol description; built while the protocol is
    read, then only read, without locks.
*/
class XGenericMessageDescription
{
public:
    XGenericMessageDescription() = default;

    /** Appends a new field with the defaults of a new field and returns it. */
    XGenericFieldDescription* xcreateField();

    /** Appends a new, empty processing proxy and returns it. */
    XGenericProxyParamDescription* xcreateProcessingProxy();

    /** Refills the dynamic proxy fields: every field with IS_PROXY, in order. */
    void xregenerateDynamicProxyFieldList();

    /** True when a field takes the value sent (IS_VALUE); a message without
        one is a command whose bytes never change. */
    bool XcarriesValue() const;

    /** Deletes every field and processing proxy; ID, NAME, DESC, LOOKUP_TABLE
        and IN_OUT stay. */
    void xcleanup();

    /** Reads the attributes, then every FIELD child, then every PROCESS_PROXY
        child (whatever their order in the document), then rebuilds the
        dynamic proxy fields. String tables are resolved by XresolveStringTables. */
    void XloadXML (const juce::XmlElement& element);

    /** Links each field to the table its STRING_LOOKUP_TABLE names in tables. */
    void XresolveStringTables (const std::map<int, std::unique_ptr<XGenericStringToValueTable>>& tables);

    /** Writes the element, starting on a new line; false at the first failed write. */
    bool XupdateXML (juce::OutputStream* stream) const;

    /** Makes this message a deep copy of other (string tables unresolved). */
    void XcopyFrom (const XGenericMessageDescription& other);

    //==============================================================================
    juce::OwnedArray<XGenericFieldDescription> fields;
    juce::OwnedArray<XGenericProxyParamDescription> processingProxies;
    juce::Array<XGenericFieldDescription*> dynamicProxyFields;     ///< not owned
    int id = 0;
    juce::String name;
    juce::String desc;
    int lookupTable = -1;
    int inOut = 0;              ///< 0 outgoing, 1 incoming

    //==============================================================================
    static const juce::String C_elementName;    ///< "MSG"
    static const juce::String C_idTag, C_nameTag, C_descTag, C_lookupTableTag, C_inOutTag;

    JUCE_DECLARE_NON_COPYABLE (XGenericMessageDescription)
};
