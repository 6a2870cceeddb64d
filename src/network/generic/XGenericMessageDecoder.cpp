/*
 * Turns received bytes back into parameter data in two stages. Decoding walks the description's
 * fields in order, converts each from its wire form to a native value, compares validated
 * constants and stores the results from the start of the value buffer, over those of an earlier
 * load or decode. Reading then follows a proxy to carry the stored values into an identifier's key
 * attributes and a caller's value, so it has to come after a decode on the same message object.
 * The conversions it uses are static and work on any bytes they are given, together with a field
 * type that says how to read them.
 */
#include "XGenericMessage.h"
#include "XGenericChecksum.h"
#include "XGenericNumberText.h"

#include <definitions/thirdparty/XGenericStringToValueTable.h>

#include <base/core/XLogger.h>
#include <base/parameters/XDSPGenericParameterID.h>
#include <base/utilities/XUTF8Text.h>
#include <base/utilities/XUtility.h>

#include <cmath>
#include <cstring>

namespace
{
    /** The bytes of a text field: from the read position, WIDTH of them, or up
        to the terminator. consumed counts the terminator when it is read. */
    bool xGenericDecoderText (const XGenericFieldDescription& field, const unsigned char* data, int length, int position,
                              int& textLength, int& consumed) noexcept
    {
        const int left = length - position;

        // The width selects one of three forms: a positive one is a fixed count that must be
        // present in full, zero means an empty text, and a negative one runs up to the terminator.
        if (field.width > 0)
        {
            if (field.width > left)
                return false;

            textLength = consumed = field.width;
            return true;
        }

        textLength = consumed = 0;

        if (left <= 0 || field.width == 0)
            return true;

        const auto* found = static_cast<const unsigned char*> (std::memchr (data + position, field.termByte, (size_t) left));

        // A missing terminator is no mismatch: the rest of the message becomes the text, so the
        // last field on the wire may end without one.
        if (found == nullptr)
        {
            textLength = consumed = left;
            return true;
        }

        // With ';' as the terminator, "AB;C" gives a textLength of 2. With readTerm set, consumed
        // is 3 and the next field starts at 'C'; without it, consumed is 2 and the next field
        // starts at the ';' itself.
        textLength = (int) (found - (data + position));
        consumed = textLength + (field.readTerm ? 1 : 0);
        return true;
    }

    /** The value of key attribute type a numeric field type writes into, or 0. */
    int xGenericDecoderAttributeType (int type) noexcept
    {
        // Types not listed, among them binary, text and checksum, give 0, which makes
        // XreplaceParamIDKeyAttribute leave the attribute alone. X_FIELD_TAMBE_DEVICE_ID counts as
        // a 32-bit integer although it decodes to one byte, because it is widened before it is
        // written.
        switch (type)
        {
            case X_FIELD_UINT8: case X_FIELD_ASCII_HEX_BYTE: case X_FIELD_TAMBE_BYTE:   return XGENERIC_ATTR_UINT8;
            case X_FIELD_UINT16:                                                        return XGENERIC_ATTR_UINT16;
            case X_FIELD_UINT32:                                                        return XGENERIC_ATTR_UINT32;
            case X_FIELD_UINT64:                                                        return XGENERIC_ATTR_UINT64;
            case X_FIELD_INT8:                                                          return XGENERIC_ATTR_INT8;
            case X_FIELD_INT16:                                                         return XGENERIC_ATTR_INT16;
            case X_FIELD_INT32: case X_FIELD_BOOL_TRUE_FALSE: case X_FIELD_BOOL_YES_NO:
            case X_FIELD_BOOL_ON_OFF: case X_FIELD_ASCII_INT32: case X_FIELD_TAMBE_INT:
            case X_FIELD_TAMBE_DEVICE_ID:                                               return XGENERIC_ATTR_INT32;
            case X_FIELD_INT64:                                                         return XGENERIC_ATTR_INT64;
            case X_FIELD_DOUBLE: case X_FIELD_ASCII_DOUBLE:                             return XGENERIC_ATTR_DOUBLE;
            case X_FIELD_FLOAT:                                                         return XGENERIC_ATTR_FLOAT;
            default:                                                                    return 0;
        }
    }

    /** The low 8 bits of the number the hexadecimal digits of the bytes spell. */
    unsigned char xGenericDecoderHexByte (const unsigned char* text, int length) noexcept
    {
        // Characters that are no hexadecimal digits are skipped rather than ending the number:
        // "0x1F" gives 0x1F, since the 'x' adds nothing. Longer input keeps its last two digits,
        // so "1FF" gives 0xFF, and a text without digits gives 0.
        unsigned int value = 0;

        for (int i = 0; i < length; ++i)
        {
            const int digit = juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) text[i]);

            if (digit >= 0)
                value = (value << 4) | (unsigned int) digit;
        }

        return (unsigned char) (value & 0xFFu);
    }

}

//==============================================================================
bool XGenericMessage::XinterpretMessageBuffer (const void* received, int length)
{
    if (description == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XGenericMessage::XinterpretMessageBuffer: Null messsage description");
        return false;
    }

    // Comes before the early return below, so that an empty message goes through the reset too.
    xclearValues();

    if (description->fields.isEmpty() || length < 1 || received == nullptr)
        return true;

    const auto* data = static_cast<const unsigned char*> (received);
    unsigned char* write = valueBuffer;
    XGenericChecksum checksum;
    int checksumPosition = -1, checksumWidth = 0;
    bool checksumLittleEndian = false;
    int position = 0;
    bool match = true;

    for (int i = 0; i < description->fields.size(); ++i)
    {
        // Running out of bytes between two fields ends the walk without a mismatch, so a message
        // that stops at a field boundary can still match, its later fields unchecked. Running out
        // inside a fixed-size field returns false instead. Bytes left over after the last field
        // are not examined either.
        if (i > 0 && (position >= length || ! match))
            break;

        const auto& field = *description->fields.getUnchecked (i);
        const bool validated = field.hasDefinedValue && field.validate;
        const auto* defined = field.XgetDefinedValue();
        const int definedLength = (int) field.definedValue.getSize();
        const int left = length - position;
        const unsigned char* here = data + position;

        // Eight bytes hold the widest native number, a 64-bit integer or a double. The array is
        // new for each field, so nothing carries over from the one before.
        unsigned char native[8] = {};
        const unsigned char* value = native;     // the native value, unless a constant stands in
        int valueLength = 0;
        int consumed = 0;

        // Records the size of the field on the wire and tells whether that many bytes are left.
        // Each case has to call it before it reads through here.
        auto fixed = [&] (int count) { consumed = count; return count <= left; };

        switch (field.dataType)
        {
            case X_FIELD_BINARY:
            {
                const int width = juce::jmax (0, field.width);

                if (! fixed (width))
                    return false;

                // Points into the caller's bytes for now; the copy at the end of the loop body is
                // what lets the value outlive the received buffer.
                value = here;
                valueLength = width;

                // The constant is sent padded with zeros to WIDTH, so it is
                // compared the same way.
                if (validated)
                    for (int b = 0; b < width && match; ++b)
                        match = here[b] == (b < definedLength ? defined[b] : 0);
                break;
            }

            case X_FIELD_UINT8: case X_FIELD_INT8:
                if (! fixed (1))
                    return false;

                native[0] = here[0];
                valueLength = 1;
                break;

            case X_FIELD_TAMBE_BYTE: case X_FIELD_TAMBE_DEVICE_ID:
                if (! fixed (1))
                    return false;

                // These bytes travel with an offset of 32, so 32 on the wire is 0 and 37 is 5. The
                // cast wraps a byte below 32 round instead of leaving it negative. A validated
                // constant is compared after this step, so it has to be given without the offset.
                native[0] = (unsigned char) (here[0] - 32);
                valueLength = 1;
                break;

            case X_FIELD_UINT16: case X_FIELD_INT16: case X_FIELD_UINT32: case X_FIELD_INT32:
            case X_FIELD_UINT64: case X_FIELD_INT64: case X_FIELD_DOUBLE: case X_FIELD_FLOAT:
            {
                const int size = XGenericFieldDescription::XgetNativeSize (field.dataType);

                if (! fixed (size))
                    return false;

                // Converts to host order, which lets later readers copy the value out with
                // XreadNative whatever order the wire had.
                XGenericNumberText::XcopyOrdered (here, size, field.byteOrderLE, native);
                valueLength = size;
                break;
            }

            case X_FIELD_TAMBE_INT:
            {
                if (! fixed (4))
                    return false;

                // Digits in base 96, each offset by 32, with 9216 being 96 * 96. The bytes 32, 33,
                // 34, 35 give 1 * 9216 + 2 * 96 + 3 = 9411. The first byte is consumed but adds
                // nothing to the number.
                const juce::int32 n = (here[1] - 32) * 9216 + (here[2] - 32) * 96 + (here[3] - 32);
                std::memcpy (native, &n, 4);
                valueLength = 4;
                break;
            }

            case X_FIELD_BOOL_TRUE_FALSE: case X_FIELD_BOOL_YES_NO: case X_FIELD_BOOL_ON_OFF:
            case X_FIELD_ASCII: case X_FIELD_QUOTED_ASCII: case X_FIELD_DOUBLE_QUOTED_ASCII:
            case X_FIELD_ASCII_HEX_BYTE: case X_FIELD_ASCII_DOUBLE: case X_FIELD_ASCII_INT32:
            {
                int textLength = 0;

                if (! xGenericDecoderText (field, data, length, position, textLength, consumed))
                    return false;

                const auto* text = here;

                if (XGenericFieldDescription::XisTextType (field.dataType))
                {
                    value = text;
                    valueLength = textLength;

                    // The length test has to stand first: it keeps memcmp within the bytes of the
                    // constant.
                    if (validated)
                        match = textLength <= definedLength && std::memcmp (text, defined, (size_t) textLength) == 0;

                    break;
                }

                valueLength = XGenericFieldDescription::XgetNativeSize (field.dataType);

                if (field.dataType == X_FIELD_ASCII_HEX_BYTE)
                {
                    native[0] = xGenericDecoderHexByte (text, textLength);
                }
                else if (field.dataType == X_FIELD_ASCII_DOUBLE)
                {
                    // The received text has no closing zero, so its length goes along when the
                    // string is made.
                    const double real = XUtility::XparseDouble (XUTF8Text::XrepairedText (text, (size_t) textLength));
                    std::memcpy (native, &real, 8);
                }
                else if (field.dataType == X_FIELD_ASCII_INT32)
                {
                    const juce::int32 n = XGenericNumberText::XreadDecimal (text, (size_t) textLength);
                    std::memcpy (native, &n, 4);
                }
                else
                {
                    // The whole text must be the one true word, in upper or lower case. "True"
                    // gives 1, while "FALSE", "1", "TRUE " with a blank and an empty text all give
                    // 0, so an unknown word reads as false and not as a mismatch.
                    const char* word = field.dataType == X_FIELD_BOOL_TRUE_FALSE ? "TRUE"
                                     : field.dataType == X_FIELD_BOOL_YES_NO ? "YES" : "ON";
                    const auto wordLength = (int) std::strlen (word);
                    bool same = textLength == wordLength;

                    for (int c = 0; same && c < wordLength; ++c)
                        same = juce::CharacterFunctions::toUpperCase ((juce::juce_wchar) text[c]) == (juce::juce_wchar) word[c];

                    const juce::int32 flag = same ? 1 : 0;
                    std::memcpy (native, &flag, 4);
                }
                break;
            }

            case X_FIELD_CHECKSUM:
            {
                const int width = juce::jmax (0, field.width);

                if (! fixed (width))
                    return false;

                // Only noted here and verified after the loop, because fields behind the checksum
                // may also count towards it. valueLength stays 0, so the received checksum itself
                // is not kept as a field value.
                checksumPosition = position;
                checksumWidth = width;
                checksumLittleEndian = field.byteOrderLE;
                checksum.kind = field.csType;
                break;
            }

            default:
                break;
        }

        // Numbers are validated as numbers: doubles and floats by value, so
        // that a not-a-number never matches.
        if (validated && value == native && valueLength > 0)
        {
            // The constant must have exactly the native size before it is read as a number; this
            // also keeps the reads below inside it.
            if (definedLength != valueLength)
                match = false;
            else if (field.dataType == X_FIELD_DOUBLE || field.dataType == X_FIELD_ASCII_DOUBLE)
                match = XGenericNumberText::XreadNative<double> (native) == XGenericNumberText::XreadNative<double> (defined);
            else if (field.dataType == X_FIELD_FLOAT)
                match = XGenericNumberText::XreadNative<float> (native) == XGenericNumberText::XreadNative<float> (defined);
            else
                match = std::memcmp (native, defined, (size_t) valueLength) == 0;
        }

        // Takes the bytes as they stood on the wire, with a terminator if it was consumed, and not
        // the decoded value. It therefore has to run before the constant replaces value, and here
        // must still be the start of the field.
        if (field.csReq)
            checksum.Xfeed (field.csType, here, (size_t) consumed);

        // A constant stands in for the received value.
        if (field.hasDefinedValue)
        {
            // Happens for constants that are not validated too: whatever was received, later
            // readers see the constant, with its own length rather than that of the wire.
            value = defined;
            valueLength = definedLength;
        }

        // An empty value is not appended, so a field with an empty text adds nothing to the value
        // buffer.
        if (valueLength > 0)
        {
            // Native values can take more room than their wire form: the text "7" is one byte on
            // the wire and four as an integer. A message within the size limit can thus still
            // overrun the value buffer, which is refused here as a mismatch.
            if (valueLength > (int) (valueBuffer + C_bufferSize - write))
                return false;

            // The bytes are copied before xappendValue is called, because that call takes write by
            // reference and nothing else in this loop moves it on.
            std::memcpy (write, value, (size_t) valueLength);
            xappendValue (i, write, (unsigned int) valueLength);
        }

        // Advances by the wire size, not the value size: the text "12;" with its terminator read
        // moves on three bytes although four were stored.
        position += consumed;
    }

    // Skipped when the walk ended before a checksum field, or when a constant already failed. With
    // several checksum fields the last one reached is the one verified.
    if (checksumPosition >= 0 && match)
        match = checksum.Xverify (data + checksumPosition, checksumWidth, checksumLittleEndian);

    return match;
}

//==============================================================================
bool XGenericMessage::XreadMessageProxyParam (const XGenericProxyParamDescription* proxy, XDSPGenericParameterID* id,
                                              juce::var& value) const
{
    if (proxy == nullptr || id == nullptr || description == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XGenericMessage::XreadMessageProxyParam: Null messsage description");
        return false;
    }

    const int fieldCount = description->fields.size();

    for (int key = 0; key < proxy->keyFields.size(); ++key)
    {
        // A negative index means that no field carries this key and the proxy's own entry supplies
        // it. A key without an entry, or whose field has no value from the last decode, keeps the
        // attribute it had, and the method still returns true.
        const int field = proxy->keyFields.getUnchecked (key);

        if (field < 0)
        {
            if (const auto* entry = proxy->hardcoded.XfindEntry (key))
                XreplaceParamIDKeyAttribute (id, *entry, (unsigned int) key);
        }
        else if (field < fieldCount && fieldValues[(size_t) field] != nullptr)
        {
            XreplaceParamIDKeyAttribute (id, description->fields.getUnchecked (field)->dataType, (unsigned int) key,
                                         fieldValues[(size_t) field], fieldValueLengths[(size_t) field]);
        }
    }

    const int valueField = proxy->valueField;

    if (valueField >= 0 && valueField < fieldCount && fieldValues[(size_t) valueField] != nullptr)
    {
        const auto& field = *description->fields.getUnchecked (valueField);
        xreadDataValue (field.dataType, field.valueNumDec, field.stringTable, fieldValues[(size_t) valueField],
                        fieldValueLengths[(size_t) valueField], value);
    }

    // Picks a group of bits out of a packed value: 0xB4 with mask 0xF0 and shift 4 gives 0xB0 >> 4
    // = 11. The mask is applied unsigned, so that a set top bit is not smeared to the right, and
    // the remainder keeps the shift below 32, so 36 acts as 4. Without a value field, it is the
    // value the caller passed in that gets masked.
    if (proxy->valueBitMask != 0)
        value = (int) (((juce::uint32) XGenericNumberText::XtoInt (value) & proxy->valueBitMask) >> (proxy->valueBitShift % 32));

    return true;
}

void XGenericMessage::XreplaceParamIDKeyAttribute (XDSPGenericParameterID* id, const XGenericHardcodedKeyAttribute& entry,
                                                   unsigned int keyNumber)
{
    // The smaller of the declared width and the stored size is used, so a width larger than the
    // entry's data does not read past it, and a negative width counts as 0.
    XreplaceParamIDKeyAttribute (id, entry.dataType, keyNumber, static_cast<const unsigned char*> (entry.value.getData()),
                                 (unsigned int) juce::jmin ((size_t) juce::jmax (0, entry.width), entry.value.getSize()));
}

void XGenericMessage::XreplaceParamIDKeyAttribute (XDSPGenericParameterID* id, int type, unsigned int keyNumber,
                                                   const unsigned char* bytes, unsigned int length)
{
    if (id == nullptr || bytes == nullptr)
        return;

    if (type == X_FIELD_BINARY)
    {
        id->XreplaceKeyAttr (keyNumber, bytes, length);
        return;
    }

    if (XGenericFieldDescription::XisTextType (type))
    {
        id->XreplaceKeyAttr (keyNumber, XUTF8Text::XrepairedText (bytes, length));
        return;
    }

    auto& keys = id->keyAttributes;
    const int attributeType = xGenericDecoderAttributeType (type);

    // A numeric attribute is overwritten where it lies, so its type must already agree with the
    // field's. A key outside the list or of another type is left unchanged without a log entry.
    if (attributeType == 0 || keyNumber >= (unsigned int) keys.count || keys.typeList[(int) keyNumber] != attributeType)
        return;

    auto* location = keys.locationList[(int) keyNumber];

    if (type == X_FIELD_TAMBE_DEVICE_ID)
    {
        if (length < 1)
            return;

        // The decoded byte is one lower than the device number: 4 is stored as 5. xreadDataValue
        // adds the same 1, and the two have to stay in step.
        const juce::int32 number = bytes[0] + 1;
        std::memcpy (location, &number, sizeof (number));
        return;
    }

    const auto size = (unsigned int) XGenericFieldDescription::XgetNativeSize (type);

    // Both lengths are compared because the bytes may be a constant from the description, whose
    // length need not be the native size of the type.
    if (length == size && keys.lengthList[(int) keyNumber] == size)
        std::memcpy (location, bytes, size);
}

void XGenericMessage::xreadDataValue (int type, int decimals, const XGenericStringToValueTable* table,
                                      const unsigned char* bytes, unsigned int length, juce::var& value)
{
    if (bytes == nullptr)
        return;

    if (XGenericFieldDescription::XisTextType (type))
    {
        const auto text = XUTF8Text::XrepairedText (bytes, length);

        // With a table the text is only a key, and the value becomes what the table gives for it.
        if (table != nullptr)
            value = table->XlookupValue (text);
        else
            value = text;

        return;
    }

    // At least one byte is required even for a type whose native size is 0, since several cases
    // below read bytes[0].
    if (length < (unsigned int) juce::jmax (1, XGenericFieldDescription::XgetNativeSize (type)))
        return;

    // Used for real numbers only. With 2 decimals 12.345 becomes 1234.5 and is cut to 1234; a
    // negative result is cut towards zero as well, so -12.9 gives -12. The limit of 30 either way
    // keeps the factor finite and above zero.
    const double scale = std::pow (10.0, (double) juce::jlimit (-30, 30, decimals));

    switch (type)
    {
        case X_FIELD_UINT8: case X_FIELD_ASCII_HEX_BYTE: case X_FIELD_TAMBE_BYTE:
            value = (int) bytes[0];
            break;
        case X_FIELD_INT8:              value = (int) (juce::int8) bytes[0]; break;
        case X_FIELD_UINT16:            value = (int) XGenericNumberText::XreadNative<juce::uint16> (bytes); break;
        case X_FIELD_INT16:             value = (int) XGenericNumberText::XreadNative<juce::int16> (bytes); break;
        // Unsigned 32-bit fields share the signed read, so 0xFFFFFFFF arrives as -1 with its bits
        // intact, and masking in XreadMessageProxyParam still sees the same bits.
        case X_FIELD_UINT32: case X_FIELD_INT32: case X_FIELD_BOOL_TRUE_FALSE: case X_FIELD_BOOL_YES_NO:
        case X_FIELD_BOOL_ON_OFF: case X_FIELD_ASCII_INT32: case X_FIELD_TAMBE_INT:
            value = XGenericNumberText::XreadNative<juce::int32> (bytes);
            break;
        case X_FIELD_UINT64: case X_FIELD_INT64:
            value = XGenericNumberText::XreadNative<juce::int64> (bytes);
            break;
        case X_FIELD_DOUBLE: case X_FIELD_ASCII_DOUBLE:
            value = XUtility::XsaturateToInt (std::trunc (XGenericNumberText::XreadNative<double> (bytes) * scale));
            break;
        case X_FIELD_FLOAT:
            value = XUtility::XsaturateToInt (std::trunc ((double) XGenericNumberText::XreadNative<float> (bytes) * scale));
            break;
        case X_FIELD_TAMBE_DEVICE_ID:
            value = (int) bytes[0] + 1;
            break;
        default:
            break;
    }
}
