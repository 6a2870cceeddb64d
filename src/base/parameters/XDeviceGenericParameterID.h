#pragma once

#include <juce_core/juce_core.h>

//==============================================================================
/** The type code of one attribute of a generic attribute buffer. The numbers are
    saved in projects ("T") and in protocol and driver definitions, so they
    never change. Codes outside 1 to 13 may be read from XML; they carry no
    value. */
enum XGenericAttributeType : int
{
    XGENERIC_ATTR_UNKNOWN = 0,    ///< no value
    XGENERIC_ATTR_BINARY  = 1,    ///< bytes, slot rounded up to whole words
    XGENERIC_ATTR_UINT8   = 2,
    XGENERIC_ATTR_UINT16  = 3,
    XGENERIC_ATTR_UINT32  = 4,
    XGENERIC_ATTR_UINT64  = 5,
    XGENERIC_ATTR_INT8    = 6,
    XGENERIC_ATTR_INT16   = 7,
    XGENERIC_ATTR_INT32   = 8,
    XGENERIC_ATTR_INT64   = 9,
    XGENERIC_ATTR_DOUBLE  = 10,
    XGENERIC_ATTR_BOOL    = 11,   ///< one byte, 1 or 0
    XGENERIC_ATTR_TEXT    = 12,   ///< UTF-8 bytes without a terminating zero
    XGENERIC_ATTR_FLOAT   = 13
};

//==============================================================================
/** How one attribute element is spelled: the device list and the key list of a
    generic identifier put their blanks in different places, and both forms
    are in saved projects. Each member is one write. */
struct XGenericAttributeElementStyle
{
    juce::String open;        ///< line feed, "<", tag and a blank
    juce::String typeTag;     ///< the T attribute up to its opening quote
    juce::String valueTag;    ///< the V attribute up to its opening quote
    juce::String quote;       ///< what follows each attribute value
    juce::String close;       ///< "> </" tag ">"
};

//==============================================================================
/**
    A packed list of typed values: one byte buffer holding a slot per attribute,
    each slot a whole number of 4-byte words starting at a multiple of 4, and
    four index-parallel lists (type code, slot location, value length, slot
    length).

    Layout: slots follow each other without gaps in attribute order; a value
    fills the first value-length bytes of its slot in host byte order and the
    rest of the slot is zero (the keys of a generic identifier hash these
    bytes, padding included). Texts carry no terminating zero. An attribute
    without a value has value and slot length 0 and its location is where its
    empty slot lies. 8-byte values are only 4-byte aligned: read them with
    memcpy.

    The lists always hold exactly count elements. Locations point into the
    buffer and are rebuilt whenever the buffer is reallocated; take them again
    after any call that may append or replace.

    Fixed-width values (codes 2 to 11 and 13) may be overwritten in place at
    their location after checking the type code; binary data and texts change
    length only through XreplaceAttr.

    The buffer grows in steps of 128 bytes, as many as the value needs, and
    never shrinks. Its size is bounded so that every used length stays a valid
    int for the hashes; a value that would pass the bound is not added.

    No lock: used by one thread at a time (the message thread, or the generic
    protocol service thread on its own copies).
*/
class XGenericAttributeBuffer
{
public:
    XGenericAttributeBuffer();
    ~XGenericAttributeBuffer() = default;

    XGenericAttributeBuffer (const XGenericAttributeBuffer&) = delete;
    XGenericAttributeBuffer& operator= (const XGenericAttributeBuffer&) = delete;

    //==============================================================================
    /** No attributes, used length 0; the buffer and its capacity stay. */
    void XclearData();

    /** Appends one attribute: typed overloads per type code 1 to 13. */
    void XaddAttr (const unsigned char* data, unsigned int byteCount);   // 1
    void XaddAttr (unsigned char value);                                 // 2
    void XaddAttr (unsigned short value);                                // 3
    void XaddAttr (unsigned int value);                                  // 4
    void XaddAttr (unsigned long long value);                            // 5
    void XaddAttr (signed char value);                                   // 6
    void XaddAttr (short value);                                         // 7
    void XaddAttr (int value);                                           // 8
    void XaddAttr (long long value);                                     // 9
    void XaddAttr (double value);                                        // 10
    void XaddAttr (bool value);                                          // 11
    void XaddAttr (const juce::String& text);                            // 12
    void XaddAttr (float value);                                         // 13

    /** A literal text is a text, not a bool. */
    void XaddAttr (const char* text)                                     { XaddAttr (juce::String::fromUTF8 (text)); }

    /** Appends an attribute of any type code from raw value bytes (host order).
        Codes 1 and 12 take any length; the fixed codes need exactly their
        width (anything else adds nothing and returns false); codes without a
        value, or a length of 0, add an attribute without value. False also
        when the buffer cannot grow enough. */
    bool XappendAttribute (int typeCode, const void* value, juce::uint32 valueLength);

    /** Appends one attribute of typeCode whose value is read from the default
        text of a protocol or driver definition: binary data as hexadecimal
        pieces (XGenericTokens; the empty text gives one byte 0), integers as
        C atoi reads them (64-bit types over the 64-bit range) keeping their
        low bits, booleans as 1 only for the number 1, floating point as a
        decimal number (0 when none), texts as they are. A code outside 1 to
        13 appends nothing. */
    void XappendDefaultValue (int typeCode, const juce::String& text);

    /** Gives attribute index new binary data (code 1) or a new text (code 12);
        nothing happens for another type code or an index out of range. Later
        slots move with the size change. */
    void XreplaceAttr (unsigned int index, const unsigned char* data, unsigned int byteCount);
    void XreplaceAttr (unsigned int index, const juce::String& text);

    /** Moves the slots behind attribute index when its slot changes from
        oldSlotLength to newSlotLength bytes, growing the buffer when needed,
        and updates the used length and the later locations. oldSlotLength
        must be the slot's current length. False (nothing moved) when the
        index is out of range, oldSlotLength does not fit the used bytes, or
        the buffer cannot grow. */
    bool xshiftBuffer (unsigned int index, unsigned int oldSlotLength, unsigned int newSlotLength);

    /** Makes room for byteCount more bytes after the used length. When the
        buffer is reallocated the locations are rebuilt and *position, a
        position inside the buffer (or null), moves to the same offset in the
        new one. False when the room would pass the size bound or cannot be
        allocated; nothing changes then. */
    bool xcheckBufferSize (unsigned char** position, unsigned int byteCount);

    /** Makes this list an exact copy of source (capacity, bytes, lists);
        the locations point into this buffer. */
    void XcopyFrom (const XGenericAttributeBuffer& source);

    //==============================================================================
    /** Writes one element per attribute in the given spelling, four writes
        each; false at the first failed write (or for a null stream), true
        also for an empty list. */
    bool XwriteElements (juce::OutputStream* stream, const XGenericAttributeElementStyle& style) const;

    /** Replaces the list by the children of element named tag (letter case
        ignored), in document order, each with its "T" and "V" attributes.
        A null element empties the list. */
    void XloadElements (const juce::XmlElement* element, const juce::String& tag);

    /** The V text of attribute index as saved (texts escaped for XML);
        empty for an index out of range or an attribute without value. */
    juce::String XgetValueText (int index) const;

    /** The text of text attribute index as it stands (not escaped); empty
        for an index out of range or an attribute of another type. */
    juce::String XgetText (int index) const;

    //==============================================================================
    /** The value length of a fixed type code (0 for codes 1, 12 and those
        without value). */
    static juce::uint32 XgetFixedValueLength (int typeCode) noexcept;

    /** The slot length of a value of the type code and length. */
    static juce::uint32 XgetSlotLength (int typeCode, juce::uint32 valueLength) noexcept;



    //==============================================================================
    static constexpr juce::uint32 C_growthStep = 128;
    /** The largest capacity; keeps every used length a valid int. */
    static constexpr juce::uint32 C_maximumCapacity = 0x7FFFFF80u;

    juce::HeapBlock<unsigned char> buffer;      ///< owned; zero-filled when allocated
    juce::uint32 capacity = C_growthStep;       ///< bytes in buffer
    juce::uint32 usedLength = 0;                ///< sum of all slot lengths
    juce::Array<int> typeList;                  ///< type code per attribute
    juce::Array<unsigned char*> locationList;   ///< slot start per attribute, into buffer
    juce::Array<juce::uint32> lengthList;       ///< value length per attribute
    juce::Array<juce::uint32> slotList;         ///< slot length per attribute
    int count = 0;                              ///< number of attributes

private:
    void xrebuildLocations();
    void xreplaceValue (unsigned int index, int typeCode, const unsigned char* data, juce::uint32 byteCount);
    juce::uint32 xoffsetOf (int index) const noexcept;
};

//==============================================================================
/**
    The typed attributes of a device driven by a generic protocol or a Lua
    driver: one value per device parameter that its protocol or driver
    declares, in declaration order, saved as "DEV_ATTR" elements.

    Filled by XaddDeviceAttr (after XclearData) from a definition, by
    XloadDeviceParamXMLAttribute from a project or by XcopyFromDeviceIDObject;
    the generic protocol service, the message encoder, the Lua host and the
    editors read deviceAttributes directly.

    A plain class: the generic-protocol parameter identifier takes it as its
    second base; its destructor is not virtual, so never delete an identifier
    through a pointer to this class.
*/
class XDeviceGenericParameterID
{
public:
    /** An empty list with a 128-byte buffer. */
    XDeviceGenericParameterID() = default;
    ~XDeviceGenericParameterID() = default;

    XDeviceGenericParameterID (const XDeviceGenericParameterID&) = delete;
    XDeviceGenericParameterID& operator= (const XDeviceGenericParameterID&) = delete;

    //==============================================================================
    /** Empties the list; the buffer and its capacity stay. */
    void XclearData();

    /** Appends one device attribute, one overload per type code 1 to 13. */
    void XaddDeviceAttr (const unsigned char* data, unsigned int byteCount) { deviceAttributes.XaddAttr (data, byteCount); }
    void XaddDeviceAttr (unsigned char value)                           { deviceAttributes.XaddAttr (value); }
    void XaddDeviceAttr (unsigned short value)                          { deviceAttributes.XaddAttr (value); }
    void XaddDeviceAttr (unsigned int value)                            { deviceAttributes.XaddAttr (value); }
    void XaddDeviceAttr (unsigned long long value)                      { deviceAttributes.XaddAttr (value); }
    void XaddDeviceAttr (signed char value)                             { deviceAttributes.XaddAttr (value); }
    void XaddDeviceAttr (short value)                                   { deviceAttributes.XaddAttr (value); }
    void XaddDeviceAttr (int value)                                     { deviceAttributes.XaddAttr (value); }
    void XaddDeviceAttr (long long value)                               { deviceAttributes.XaddAttr (value); }
    void XaddDeviceAttr (double value)                                  { deviceAttributes.XaddAttr (value); }
    void XaddDeviceAttr (bool value)                                    { deviceAttributes.XaddAttr (value); }
    void XaddDeviceAttr (juce::String text)                             { deviceAttributes.XaddAttr (text); }
    void XaddDeviceAttr (float value)                                   { deviceAttributes.XaddAttr (value); }
    void XaddDeviceAttr (const char* text)                              { deviceAttributes.XaddAttr (text); }

    /** New binary data (type code 1) or text (type code 12) for attribute
        index; nothing happens for another type code or an index out of range. */
    void XreplaceDeviceAttr (unsigned int index, const unsigned char* data, unsigned int byteCount);
    void XreplaceDeviceAttr (unsigned int index, juce::String text);

    /** @see XGenericAttributeBuffer::xshiftBuffer */
    bool xshiftDeviceBuffer (unsigned int index, unsigned int oldSlotLength, unsigned int newSlotLength);

    /** @see XGenericAttributeBuffer::xcheckBufferSize */
    bool xcheckDeviceBufferSize (unsigned char** position, unsigned int byteCount);

    /** Makes this list an exact copy of source's; null does nothing. */
    void XcopyFromDeviceIDObject (XDeviceGenericParameterID* source);

    /** Writes one "DEV_ATTR" element per attribute; false at the first failed
        write, true when all succeeded (also with no attribute). */
    bool XupdateDeviceParamXML (juce::OutputStream* stream);

    /** Replaces the list by the "DEV_ATTR" children of element. */
    void XloadDeviceParamXMLAttribute (juce::XmlElement* element);

    //==============================================================================
    /** Display names of the type codes 0 to 13, indexed by code. */
    static constexpr int C_paramTypeCount = 14;
    static const juce::String C_paramTypeName[C_paramTypeCount];

    static const juce::String C_attrTypeTag;    ///< " T=\""
    static const juce::String C_attrValueTag;   ///< " V=\""
    static const juce::String C_devAttrTag;     ///< "DEV_ATTR"

    /** The spelling of a "DEV_ATTR" element. */
    static const XGenericAttributeElementStyle C_devAttrStyle;

    //==============================================================================
    XGenericAttributeBuffer deviceAttributes;
};
