#include "XDeviceGenericParameterID.h"
#include "XGenericTokens.h"

#include <base/utilities/XUtility.h>
#include <base/utilities/XUTF8Text.h>
#include <base/settings/XXMLUtility.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace
{
    juce::uint32 roundUpToWord (juce::uint32 length) noexcept
    {
        return (juce::uint32) (((juce::uint64) length + 3u) & ~(juce::uint64) 3u);
    }

    template <typename Value>
    Value readUnaligned (const unsigned char* location) noexcept
    {
        Value value;
        std::memcpy (&value, location, sizeof (Value));
        return value;
    }

    juce::String formatLikePrintfG (double value)
    {
        // Written in the C locale's notation, which is what the readers expect.
        char text[64];
        std::snprintf (text, sizeof (text), "%g", value);
        return juce::String (text);
    }

    float toFloat (double value) noexcept
    {
        if (std::isnan (value))
            return std::numeric_limits<float>::quiet_NaN();

        if (value > FLT_MAX)
            return std::numeric_limits<float>::infinity();

        if (value < -FLT_MAX)
            return -std::numeric_limits<float>::infinity();

        return (float) value;
    }

    /** The text as it is stored: a string may hold bytes that are no UTF-8 (a
        character beyond U+10FFFF read from "&#12639416;" is kept as four bytes
        of which the string counts three), and cutting those would leave a slot
        whose next save writes a zero byte. Such sequences become U+FFFD. */
    juce::String storedText (const juce::String& text)
    {
        return XUTF8Text::XrepairedText (text);
    }

    bool isAttributeSeparator (juce::juce_wchar c) noexcept
    {
        return c == ' ' || c == '\n' || c == '\r' || c == '\t';
    }

    /** Every token gives one byte: the low 8 bits of its hexadecimal digits,
        any other character skipped. */
    juce::MemoryBlock readHexTokens (const juce::String& text)
    {
        juce::MemoryBlock bytes;
        bool inToken = false;
        juce::uint32 value = 0;

        for (auto p = text.getCharPointer();; ++p)
        {
            const auto c = *p;

            if (c == 0 || isAttributeSeparator (c))
            {
                if (inToken)
                {
                    const auto byte = (juce::uint8) (value & 0xFFu);
                    bytes.append (&byte, 1);
                }

                inToken = false;
                value = 0;

                if (c == 0)
                    break;

                continue;
            }

            inToken = true;
            const int digit = juce::CharacterFunctions::getHexDigitValue (c);

            if (digit >= 0)
                value = (value << 4) | (juce::uint32) digit;
        }

        return bytes;
    }

    bool pointsInto (const void* data, const unsigned char* start, juce::uint32 size) noexcept
    {
        const auto p = reinterpret_cast<std::uintptr_t> (data);
        const auto s = reinterpret_cast<std::uintptr_t> (start);
        return p >= s && p < s + size;
    }
}

//==============================================================================
XGenericAttributeBuffer::XGenericAttributeBuffer()
{
    buffer.calloc (capacity);
}

void XGenericAttributeBuffer::XclearData()
{
    usedLength = 0;
    typeList.clear();
    locationList.clear();
    lengthList.clear();
    slotList.clear();
    count = 0;
}

//==============================================================================
void XGenericAttributeBuffer::XaddAttr (const unsigned char* data, unsigned int byteCount)
{
    XappendAttribute (XGENERIC_ATTR_BINARY, data, byteCount);
}

void XGenericAttributeBuffer::XaddAttr (unsigned char value)      { XappendAttribute (XGENERIC_ATTR_UINT8, &value, sizeof (value)); }
void XGenericAttributeBuffer::XaddAttr (unsigned short value)     { XappendAttribute (XGENERIC_ATTR_UINT16, &value, sizeof (value)); }
void XGenericAttributeBuffer::XaddAttr (unsigned int value)       { XappendAttribute (XGENERIC_ATTR_UINT32, &value, sizeof (value)); }
void XGenericAttributeBuffer::XaddAttr (unsigned long long value) { XappendAttribute (XGENERIC_ATTR_UINT64, &value, sizeof (value)); }
void XGenericAttributeBuffer::XaddAttr (signed char value)        { XappendAttribute (XGENERIC_ATTR_INT8, &value, sizeof (value)); }
void XGenericAttributeBuffer::XaddAttr (short value)              { XappendAttribute (XGENERIC_ATTR_INT16, &value, sizeof (value)); }
void XGenericAttributeBuffer::XaddAttr (int value)                { XappendAttribute (XGENERIC_ATTR_INT32, &value, sizeof (value)); }
void XGenericAttributeBuffer::XaddAttr (long long value)          { XappendAttribute (XGENERIC_ATTR_INT64, &value, sizeof (value)); }
void XGenericAttributeBuffer::XaddAttr (double value)             { XappendAttribute (XGENERIC_ATTR_DOUBLE, &value, sizeof (value)); }
void XGenericAttributeBuffer::XaddAttr (float value)              { XappendAttribute (XGENERIC_ATTR_FLOAT, &value, sizeof (value)); }

void XGenericAttributeBuffer::XaddAttr (bool value)
{
    const juce::uint8 byte = value ? 1 : 0;
    XappendAttribute (XGENERIC_ATTR_BOOL, &byte, 1);
}

void XGenericAttributeBuffer::XaddAttr (const juce::String& text)
{
    const auto stored = storedText (text);
    XappendAttribute (XGENERIC_ATTR_TEXT, stored.toRawUTF8(), (juce::uint32) XUTF8Text::XgetStoredByteCount (stored));
}

void XGenericAttributeBuffer::XappendDefaultValue (int typeCode, const juce::String& text)
{
    switch (typeCode)
    {
        case XGENERIC_ATTR_BINARY:
        {
            auto bytes = XGenericTokens::XhexBytes (text);

            if (bytes.isEmpty())
                bytes.setSize (1, true);

            XaddAttr (static_cast<const unsigned char*> (bytes.getData()), (unsigned int) bytes.getSize());
            break;
        }
        case XGENERIC_ATTR_UINT8:   XaddAttr ((unsigned char) XUtility::XparseInteger64 (text)); break;
        case XGENERIC_ATTR_UINT16:  XaddAttr ((unsigned short) XUtility::XparseInteger64 (text)); break;
        case XGENERIC_ATTR_UINT32:  XaddAttr ((unsigned int) XUtility::XparseInteger64 (text)); break;
        case XGENERIC_ATTR_UINT64:  XaddAttr ((unsigned long long) XUtility::XparseInteger64 (text)); break;
        case XGENERIC_ATTR_INT8:    XaddAttr ((signed char) XUtility::XparseInteger64 (text)); break;
        case XGENERIC_ATTR_INT16:   XaddAttr ((short) XUtility::XparseInteger64 (text)); break;
        case XGENERIC_ATTR_INT32:   XaddAttr ((int) XUtility::XparseInteger64 (text)); break;
        case XGENERIC_ATTR_INT64:   XaddAttr ((long long) XUtility::XparseInteger64 (text)); break;
        case XGENERIC_ATTR_DOUBLE:  XaddAttr (XUtility::XparseDouble (text)); break;
        case XGENERIC_ATTR_BOOL:    XaddAttr (XUtility::XatoiText (text) == 1); break;
        case XGENERIC_ATTR_TEXT:    XaddAttr (text); break;
        case XGENERIC_ATTR_FLOAT:   XaddAttr ((float) XUtility::XparseDouble (text)); break;
        default:                    break;
    }
}

bool XGenericAttributeBuffer::XappendAttribute (int typeCode, const void* value, juce::uint32 valueLength)
{
    const auto fixedLength = XgetFixedValueLength (typeCode);
    const bool variable = typeCode == XGENERIC_ATTR_BINARY || typeCode == XGENERIC_ATTR_TEXT;

    if (fixedLength > 0 && valueLength != fixedLength)
        return false;

    if (! variable && fixedLength == 0)
        valueLength = 0;     // codes without a value keep no bytes

    if (valueLength > C_maximumCapacity || (valueLength > 0 && value == nullptr))
        return false;

    // The bytes may come from this very buffer, which growing would free.
    juce::MemoryBlock ownCopy;

    if (valueLength > 0 && pointsInto (value, buffer, capacity))
    {
        ownCopy.replaceAll (value, valueLength);
        value = ownCopy.getData();
    }

    const auto slotLength = XgetSlotLength (typeCode, valueLength);
    unsigned char* position = buffer + usedLength;

    if (! xcheckBufferSize (&position, slotLength))
        return false;

    if (valueLength > 0)
        std::memcpy (position, value, valueLength);

    std::memset (position + valueLength, 0, slotLength - valueLength);

    typeList.resize (count);
    locationList.resize (count);
    lengthList.resize (count);
    slotList.resize (count);

    typeList.add (typeCode);
    locationList.add (position);
    lengthList.add (valueLength);
    slotList.add (slotLength);

    usedLength += slotLength;
    ++count;
    return true;
}

//==============================================================================
void XGenericAttributeBuffer::XreplaceAttr (unsigned int index, const unsigned char* data, unsigned int byteCount)
{
    xreplaceValue (index, XGENERIC_ATTR_BINARY, data, byteCount);
}

void XGenericAttributeBuffer::XreplaceAttr (unsigned int index, const juce::String& text)
{
    const auto stored = storedText (text);
    xreplaceValue (index, XGENERIC_ATTR_TEXT, reinterpret_cast<const unsigned char*> (stored.toRawUTF8()),
                   (juce::uint32) XUTF8Text::XgetStoredByteCount (stored));
}

void XGenericAttributeBuffer::xreplaceValue (unsigned int index, int typeCode,
                                             const unsigned char* data, juce::uint32 byteCount)
{
    if (index >= (unsigned int) count || index >= (unsigned int) typeList.size()
        || typeList.getUnchecked ((int) index) != typeCode)
        return;

    if (byteCount > C_maximumCapacity || (byteCount > 0 && data == nullptr))
        return;

    juce::MemoryBlock ownCopy;

    if (byteCount > 0 && pointsInto (data, buffer, capacity))
    {
        ownCopy.replaceAll (data, byteCount);
        data = static_cast<const unsigned char*> (ownCopy.getData());
    }

    const auto newSlot = XgetSlotLength (typeCode, byteCount);
    const auto oldSlot = (int) index < slotList.size() ? slotList.getUnchecked ((int) index) : 0u;

    if (! xshiftBuffer (index, oldSlot, newSlot))
        return;

    auto* location = buffer + xoffsetOf ((int) index);

    if (byteCount > 0)
        std::memcpy (location, data, byteCount);

    std::memset (location + byteCount, 0, newSlot - byteCount);

    lengthList.set ((int) index, byteCount);
    slotList.set ((int) index, newSlot);
}

bool XGenericAttributeBuffer::xshiftBuffer (unsigned int index, unsigned int oldSlotLength, unsigned int newSlotLength)
{
    if (index >= (unsigned int) count)
        return false;

    if (oldSlotLength == newSlotLength)
        return true;

    const auto offset = xoffsetOf ((int) index);

    // A wrong old length would move bytes from outside the used part.
    if ((juce::uint64) offset + oldSlotLength > usedLength)
        return false;

    if (newSlotLength > oldSlotLength && ! xcheckBufferSize (nullptr, newSlotLength - oldSlotLength))
        return false;

    auto* location = buffer + offset;
    const auto tail = usedLength - offset - oldSlotLength;

    if (tail > 0)
        std::memmove (location + newSlotLength, location + oldSlotLength, tail);

    const auto delta = (std::ptrdiff_t) newSlotLength - (std::ptrdiff_t) oldSlotLength;
    usedLength = (juce::uint32) ((std::ptrdiff_t) usedLength + delta);

    for (int i = (int) index + 1; i < count && i < locationList.size(); ++i)
        locationList.set (i, locationList.getUnchecked (i) + delta);

    return true;
}

bool XGenericAttributeBuffer::xcheckBufferSize (unsigned char** position, unsigned int byteCount)
{
    const auto needed = (juce::uint64) usedLength + byteCount;

    if (needed <= capacity)
        return true;

    if (needed > C_maximumCapacity)
        return false;

    const auto steps = (needed - capacity + C_growthStep - 1) / C_growthStep;
    const auto newCapacity = (juce::uint32) juce::jmin ((juce::uint64) C_maximumCapacity,
                                                        capacity + steps * C_growthStep);

    juce::HeapBlock<unsigned char> grown;
    grown.calloc (newCapacity);

    if (grown == nullptr)
        return false;

    std::memcpy (grown, buffer, usedLength);

    const bool movePosition = position != nullptr && pointsInto (*position, buffer, capacity + 1);
    const auto positionOffset = movePosition ? (std::size_t) (*position - buffer.get()) : 0;

    buffer.swapWith (grown);
    capacity = newCapacity;
    xrebuildLocations();

    if (movePosition)
        *position = buffer + positionOffset;

    return true;
}

void XGenericAttributeBuffer::XcopyFrom (const XGenericAttributeBuffer& source)
{
    if (&source != this)
    {
        if (capacity != source.capacity)
        {
            juce::HeapBlock<unsigned char> replacement;
            replacement.calloc (source.capacity);

            if (replacement == nullptr)
                return;

            buffer.swapWith (replacement);
            capacity = source.capacity;
        }

        std::memcpy (buffer, source.buffer, capacity);
        usedLength = source.usedLength;
        typeList = source.typeList;
        lengthList = source.lengthList;
        slotList = source.slotList;
        count = source.count;
    }

    xrebuildLocations();
}

void XGenericAttributeBuffer::xrebuildLocations()
{
    locationList.resize (count);
    juce::uint32 offset = 0;

    for (int i = 0; i < count; ++i)
    {
        locationList.set (i, buffer + offset);
        offset += i < slotList.size() ? slotList.getUnchecked (i) : 0u;
    }
}

juce::uint32 XGenericAttributeBuffer::xoffsetOf (int index) const noexcept
{
    juce::uint32 offset = 0;

    for (int i = 0; i < index && i < slotList.size(); ++i)
        offset += slotList.getUnchecked (i);

    return offset;
}

//==============================================================================
bool XGenericAttributeBuffer::XwriteElements (juce::OutputStream* stream,
                                              const XGenericAttributeElementStyle& style) const
{
    if (stream == nullptr)
        return false;

    for (int i = 0; i < count; ++i)
    {
        const int typeCode = i < typeList.size() ? typeList.getUnchecked (i) : 0;

        if (! XXMLUtility::XappendText (stream, style.open)
            || ! XXMLUtility::XappendText (stream, style.typeTag + juce::String (typeCode) + style.quote)
            || ! XXMLUtility::XappendText (stream, style.valueTag + XgetValueText (i) + style.quote)
            || ! XXMLUtility::XappendText (stream, style.close))
            return false;
    }

    return true;
}

juce::String XGenericAttributeBuffer::XgetValueText (int index) const
{
    if (index < 0 || index >= count || index >= typeList.size()
        || index >= lengthList.size() || index >= locationList.size())
        return {};

    const int typeCode = typeList.getUnchecked (index);
    const auto length = lengthList.getUnchecked (index);
    const unsigned char* location = locationList.getUnchecked (index);

    const auto fixedLength = XgetFixedValueLength (typeCode);

    if (length == 0 || (fixedLength > 0 && length != fixedLength))
        return {};

    switch (typeCode)
    {
        case XGENERIC_ATTR_BINARY:  return XUtility::XformatHexStringData (location, length);
        case XGENERIC_ATTR_UINT8:   return juce::String ((int) location[0]);
        case XGENERIC_ATTR_UINT16:  return juce::String ((int) readUnaligned<juce::uint16> (location));
        case XGENERIC_ATTR_UINT32:  return juce::String ((juce::uint64) readUnaligned<juce::uint32> (location));
        case XGENERIC_ATTR_UINT64:  return juce::String (readUnaligned<juce::uint64> (location));
        case XGENERIC_ATTR_INT8:    return juce::String ((int) readUnaligned<juce::int8> (location));
        case XGENERIC_ATTR_INT16:   return juce::String ((int) readUnaligned<juce::int16> (location));
        case XGENERIC_ATTR_INT32:   return juce::String (readUnaligned<juce::int32> (location));
        case XGENERIC_ATTR_INT64:   return juce::String (readUnaligned<juce::int64> (location));
        case XGENERIC_ATTR_DOUBLE:  return formatLikePrintfG (readUnaligned<double> (location));
        case XGENERIC_ATTR_BOOL:    return location[0] != 0 ? XXMLUtility::C_strue : XXMLUtility::C_sfalse;
        case XGENERIC_ATTR_FLOAT:   return formatLikePrintfG ((double) readUnaligned<float> (location));
        case XGENERIC_ATTR_TEXT:
            // Read as checked bytes: stepping through a cut sequence by
            // character would run past the slot.
            return XXMLUtility::XconvertTextForXML (XUTF8Text::XrepairedText (location, length));
        default:                    return {};
    }
}

juce::String XGenericAttributeBuffer::XgetText (int index) const
{
    if (index < 0 || index >= count || index >= typeList.size() || index >= lengthList.size() || index >= locationList.size()
        || typeList.getUnchecked (index) != XGENERIC_ATTR_TEXT || lengthList.getUnchecked (index) == 0)
        return {};

    return XUTF8Text::XrepairedText (locationList.getUnchecked (index), lengthList.getUnchecked (index));
}

void XGenericAttributeBuffer::XloadElements (const juce::XmlElement* element, const juce::String& tag)
{
    XclearData();

    if (element == nullptr)
        return;

    for (auto* child : element->getChildIterator())
    {
        if (! child->getTagName().equalsIgnoreCase (tag))
            continue;

        const int typeCode = XUtility::XatoiText (child->getStringAttribute ("T"));
        const juce::String text = child->getStringAttribute ("V");

        switch (typeCode)
        {
            case XGENERIC_ATTR_BINARY:
            {
                const auto bytes = readHexTokens (text);
                XappendAttribute (typeCode, bytes.getData(), (juce::uint32) bytes.getSize());
                break;
            }

            case XGENERIC_ATTR_UINT8:
            case XGENERIC_ATTR_INT8:
            {
                const auto value = (juce::uint8) XUtility::XparseInteger64 (text);
                XappendAttribute (typeCode, &value, sizeof (value));
                break;
            }

            case XGENERIC_ATTR_UINT16:
            case XGENERIC_ATTR_INT16:
            {
                const auto value = (juce::uint16) XUtility::XparseInteger64 (text);
                XappendAttribute (typeCode, &value, sizeof (value));
                break;
            }

            case XGENERIC_ATTR_UINT32:
            case XGENERIC_ATTR_INT32:
            {
                const auto value = (juce::uint32) XUtility::XparseInteger64 (text);
                XappendAttribute (typeCode, &value, sizeof (value));
                break;
            }

            case XGENERIC_ATTR_UINT64:
            {
                const auto value = XUtility::XparseUnsigned64 (text);
                XappendAttribute (typeCode, &value, sizeof (value));
                break;
            }

            case XGENERIC_ATTR_INT64:
            {
                const auto value = XUtility::XparseInteger64 (text);
                XappendAttribute (typeCode, &value, sizeof (value));
                break;
            }

            case XGENERIC_ATTR_DOUBLE:
            {
                const double value = XUtility::XparseDouble (text);
                XappendAttribute (typeCode, &value, sizeof (value));
                break;
            }

            case XGENERIC_ATTR_FLOAT:
            {
                const float value = toFloat (XUtility::XparseDouble (text));
                XappendAttribute (typeCode, &value, sizeof (value));
                break;
            }

            case XGENERIC_ATTR_BOOL:
            {
                const juce::uint8 value = text == XXMLUtility::C_strue ? 1 : 0;
                XappendAttribute (typeCode, &value, sizeof (value));
                break;
            }

            case XGENERIC_ATTR_TEXT:
                XaddAttr (text);
                break;

            default:
                XappendAttribute (typeCode, nullptr, 0);
                break;
        }
    }
}

//==============================================================================
juce::uint32 XGenericAttributeBuffer::XgetFixedValueLength (int typeCode) noexcept
{
    switch (typeCode)
    {
        case XGENERIC_ATTR_UINT8:
        case XGENERIC_ATTR_INT8:
        case XGENERIC_ATTR_BOOL:    return 1;
        case XGENERIC_ATTR_UINT16:
        case XGENERIC_ATTR_INT16:   return 2;
        case XGENERIC_ATTR_UINT32:
        case XGENERIC_ATTR_INT32:
        case XGENERIC_ATTR_FLOAT:   return 4;
        case XGENERIC_ATTR_UINT64:
        case XGENERIC_ATTR_INT64:
        case XGENERIC_ATTR_DOUBLE:  return 8;
        default:                    return 0;
    }
}

juce::uint32 XGenericAttributeBuffer::XgetSlotLength (int typeCode, juce::uint32 valueLength) noexcept
{
    if (typeCode == XGENERIC_ATTR_BINARY || typeCode == XGENERIC_ATTR_TEXT)
        return roundUpToWord (valueLength);

    return roundUpToWord (XgetFixedValueLength (typeCode));
}

//==============================================================================
const juce::String XDeviceGenericParameterID::C_paramTypeName[C_paramTypeCount] = {
    "Unknown",
    "Binary Data (Hex)",
    "Unsigned 8 bit Integer",
    "Unsigned 16 bit Integer",
    "Unsigned 32 bit Integer",
    "Unsigned 64 bit Integer",
    "Signed 8 bit Integer",
    "Signed 16 bit Integer",
    "Signed 32 bit Integer",
    "Signed 64 bit Integer",
    "Double",
    "Boolean (0/1)",
    "String",
    "Float 32 bit"
};

const juce::String XDeviceGenericParameterID::C_attrTypeTag (" T=\"");
const juce::String XDeviceGenericParameterID::C_attrValueTag (" V=\"");
const juce::String XDeviceGenericParameterID::C_devAttrTag ("DEV_ATTR");

// Two blanks between the tag name and T, none before ">": saved projects read so.
const XGenericAttributeElementStyle XDeviceGenericParameterID::C_devAttrStyle {
    "\n<DEV_ATTR ", " T=\"", " V=\"", "\"", "> </DEV_ATTR>"
};

void XDeviceGenericParameterID::XclearData()
{
    deviceAttributes.XclearData();
}

void XDeviceGenericParameterID::XreplaceDeviceAttr (unsigned int index, const unsigned char* data, unsigned int byteCount)
{
    deviceAttributes.XreplaceAttr (index, data, byteCount);
}

void XDeviceGenericParameterID::XreplaceDeviceAttr (unsigned int index, juce::String text)
{
    deviceAttributes.XreplaceAttr (index, text);
}

bool XDeviceGenericParameterID::xshiftDeviceBuffer (unsigned int index, unsigned int oldSlotLength, unsigned int newSlotLength)
{
    return deviceAttributes.xshiftBuffer (index, oldSlotLength, newSlotLength);
}

bool XDeviceGenericParameterID::xcheckDeviceBufferSize (unsigned char** position, unsigned int byteCount)
{
    return deviceAttributes.xcheckBufferSize (position, byteCount);
}

void XDeviceGenericParameterID::XcopyFromDeviceIDObject (XDeviceGenericParameterID* source)
{
    if (source != nullptr)
        deviceAttributes.XcopyFrom (source->deviceAttributes);
}

bool XDeviceGenericParameterID::XupdateDeviceParamXML (juce::OutputStream* stream)
{
    return deviceAttributes.XwriteElements (stream, C_devAttrStyle);
}

void XDeviceGenericParameterID::XloadDeviceParamXMLAttribute (juce::XmlElement* element)
{
    deviceAttributes.XloadElements (element, C_devAttrTag);
}
