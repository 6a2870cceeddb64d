#include "XGenericMessage.h"
#include "XGenericChecksum.h"
#include "XGenericNumberText.h"

#include <definitions/thirdparty/XGenericStringToValueTable.h>

#include <base/core/XLogger.h>
#include <base/parameters/XDSPGenericParameterID.h>
#include <base/utilities/XUTF8Text.h>
#include <base/utilities/XUtility.h>

#include <cmath>
#include <algorithm>
#include <cstring>

namespace
{
    double xGenericMessagePowerOfTen (int exponent)
    {
        return std::pow (10.0, (double) juce::jlimit (-30, 30, exponent));
    }

    const char* xGenericMessageWord (int type, bool set) noexcept
    {
        switch (type)
        {
            case X_FIELD_BOOL_TRUE_FALSE:   return set ? "TRUE" : "FALSE";
            case X_FIELD_BOOL_YES_NO:       return set ? "YES" : "NO";
            default:                        return set ? "ON" : "OFF";
        }
    }

    /** The bytes of a type-40 value: 0x12 and three base-96 digits, each plus 32. */
    void xGenericMessageTambeInt (juce::uint32 n, unsigned char* out) noexcept
    {
        out[0] = 0x12;
        out[1] = (unsigned char) ((n / 9216u) % 96u + 32u);
        out[2] = (unsigned char) ((n / 96u) % 96u + 32u);
        out[3] = (unsigned char) (n % 96u + 32u);
    }
}

//==============================================================================
XGenericMessage::XGenericMessage (const XGenericMessageDescription* d)
    : description (d)
{
    const auto fieldCount = (size_t) (description != nullptr ? description->fields.size() : 0);
    fieldValues.assign (fieldCount, nullptr);
    fieldValueLengths.assign (fieldCount, 0);
    fieldWireLengths.assign (fieldCount, 0);
}

void XGenericMessage::xclearValues()
{
    totalValueLength = 0;
    std::fill (fieldValues.begin(), fieldValues.end(), nullptr);
    std::fill (fieldValueLengths.begin(), fieldValueLengths.end(), 0u);
}

bool XGenericMessage::xappendValue (int field, unsigned char*& position, unsigned int length)
{
    if (length == 0)
    {
        fieldValues[(size_t) field] = nullptr;
        fieldValueLengths[(size_t) field] = 0;
        return true;
    }

    fieldValues[(size_t) field] = position;
    fieldValueLengths[(size_t) field] = length;
    totalValueLength += (int) length;
    position += length;
    return true;
}

const unsigned char* XGenericMessage::XgetFieldValue (int index, unsigned int& length) const noexcept
{
    length = 0;

    if (index < 0 || (size_t) index >= fieldValues.size())
        return nullptr;

    length = fieldValueLengths[(size_t) index];
    return fieldValues[(size_t) index];
}

int XGenericMessage::XgetFieldWireLength (int index) const noexcept
{
    return index >= 0 && (size_t) index < fieldWireLengths.size() ? fieldWireLengths[(size_t) index] : 0;
}

//==============================================================================
bool XGenericMessage::xloadDataValue (XDSPGenericParameterID* id, int type, const XGenericStringToValueTable* table,
                                      unsigned char* destination, unsigned int capacity, unsigned int& length,
                                      juce::var& value)
{
    length = 0;
    const int n = XGenericNumberText::XtoInt (value);
    const int decimals = id != nullptr ? juce::jlimit (0, 4, id->dspDecimals) : 0;

    auto store = [&] (const void* bytes, size_t size)
    {
        if (size > capacity)
            return false;

        if (size > 0)
            std::memcpy (destination, bytes, size);

        length = (unsigned int) size;
        return true;
    };

    switch (type)
    {
        case X_FIELD_UINT8: case X_FIELD_INT8: case X_FIELD_ASCII_HEX_BYTE: case X_FIELD_TAMBE_BYTE:
        {
            const auto byte = (juce::uint8) n;
            return store (&byte, 1);
        }
        case X_FIELD_UINT16: case X_FIELD_INT16:
        {
            const auto word = (juce::uint16) n;
            return store (&word, 2);
        }
        case X_FIELD_UINT32: case X_FIELD_INT32: case X_FIELD_BOOL_TRUE_FALSE: case X_FIELD_BOOL_YES_NO:
        case X_FIELD_BOOL_ON_OFF: case X_FIELD_ASCII_INT32: case X_FIELD_TAMBE_INT:
            return store (&n, 4);

        case X_FIELD_UINT64: case X_FIELD_INT64:
        {
            const auto wide = (juce::int64) n;
            return store (&wide, 8);
        }
        case X_FIELD_DOUBLE: case X_FIELD_ASCII_DOUBLE:
        {
            const double real = n / xGenericMessagePowerOfTen (decimals);
            return store (&real, 8);
        }
        case X_FIELD_FLOAT:
        {
            const auto real = (float) (n / xGenericMessagePowerOfTen (decimals));
            return store (&real, 4);
        }
        case X_FIELD_TAMBE_DEVICE_ID:
        {
            const auto byte = (juce::uint8) (n - 1);
            return store (&byte, 1);
        }
        case X_FIELD_ASCII: case X_FIELD_QUOTED_ASCII: case X_FIELD_DOUBLE_QUOTED_ASCII:
        {
            juce::String text;

            if (table != nullptr)
                text = table->XlookupString (n);
            else if (value.isString())
                text = value.toString();
            else
                text = decimals == 0 ? juce::String (n) : juce::String (n / xGenericMessagePowerOfTen (decimals));

            return store (text.toRawUTF8(), XUTF8Text::XgetStoredByteCount (text));
        }
        default:
            return true;
    }
}

bool XGenericMessage::XloadMessageParamID (XDSPGenericParameterID* id, juce::Array<juce::var*>* proxyValues, juce::var& value,
                                           juce::var& dynamicUDPPort, int& sequenceNumber)
{
    if (description == nullptr || id == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XGenericMessage::XloadMessageParamID: Null messsage description");
        return false;
    }

    xclearValues();
    unsigned char* position = valueBuffer;
    int proxyIndex = 0;

    for (int i = 0; i < description->fields.size(); ++i)
    {
        const auto& field = *description->fields.getUnchecked (i);
        const auto capacity = (unsigned int) (valueBuffer + C_bufferSize - position);
        unsigned int length = 0;
        bool fits = true;

        if (proxyValues != nullptr && field.isProxy && proxyIndex < proxyValues->size())
        {
            if (auto* entry = proxyValues->getUnchecked (proxyIndex))
            {
                fits = xloadDataValue (id, field.dataType, field.stringTable, position, capacity, length, *entry);
                ++proxyIndex;
            }
        }

        auto copyAttribute = [&] (const XGenericAttributeBuffer& attributes)
        {
            length = 0;

            if (field.paramNum >= attributes.count)
                return;

            const auto* location = attributes.locationList[field.paramNum];
            const auto stored = attributes.lengthList[field.paramNum];
            const auto slot = attributes.slotList[field.paramNum];
            unsigned int size = 0;

            if (field.dataType == X_FIELD_BINARY || XGenericFieldDescription::XisTextType (field.dataType))
                size = stored;
            else if (field.dataType == X_FIELD_TAMBE_DEVICE_ID)
                size = stored > 0 ? 1 : 0;
            else
                size = (unsigned int) XGenericFieldDescription::XgetNativeSize (field.dataType);

            if (size > capacity)
            {
                fits = false;
                return;
            }

            // A slot is zero beyond its value, and a number wider than its
            // attribute reads zeros rather than the next attribute's bytes.
            if (size > 0)
            {
                std::memset (position, 0, size);

                if (location != nullptr && slot > 0)
                    std::memcpy (position, location, juce::jmin (size, slot));
            }

            if (field.dataType == X_FIELD_TAMBE_DEVICE_ID && size == 1)
                position[0] = (unsigned char) (position[0] - 1);

            length = size;
        };

        if (field.isKey && field.paramNum >= 0)
            copyAttribute (id->keyAttributes);
        else if (field.isDeviceKey && field.paramNum >= 0)
            copyAttribute (id->deviceAttributes);
        else if (field.isValue)
            fits = xloadDataValue (id, field.dataType, field.stringTable, position, capacity, length, value);
        else if (field.isDynamicUDPPort)
            fits = xloadDataValue (id, field.dataType, field.stringTable, position, capacity, length, dynamicUDPPort);
        else if (field.isSequenceNumber)
        {
            juce::var sequence (sequenceNumber);
            fits = xloadDataValue (id, field.dataType, field.stringTable, position, capacity, length, sequence);
            sequenceNumber = (int) ((juce::uint32) sequenceNumber + 1u);   // wraps like the device's counter
        }

        if (! fits)
        {
            XLogger::Xlog (XLOG_ERROR, "XGenericMessage::XloadMessageParamID: Values of message " + juce::String (description->id)
                                           + " exceed " + juce::String (C_bufferSize) + " bytes. Aborted!");
            xclearValues();
            return false;
        }

        xappendValue (i, position, length);
    }

    return true;
}

//==============================================================================
unsigned char* XGenericMessage::XgenerateMessageBuffer (unsigned int& length)
{
    length = 0;
    messageLength = 0;

    if (description == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XGenericMessage::XgenerateMessageBuffer: Null messsage description");
        return nullptr;
    }

    XGenericChecksum checksum;
    int checksumPosition = -1, checksumWidth = 0;
    bool checksumLittleEndian = false;
    unsigned char* out = messageBuffer;
    int written = 0;

    // Widths come from the protocol file: counted wide, so that none wraps.
    auto room = [&] (juce::int64 more) { return more >= 0 && (juce::int64) written + more <= C_bufferSize; };

    for (int i = 0; i < description->fields.size(); ++i)
    {
        const auto& field = *description->fields.getUnchecked (i);
        const int nativeSize = XGenericFieldDescription::XgetNativeSize (field.dataType);
        const unsigned char* source = fieldValues[(size_t) i];
        unsigned int sourceLength = fieldValueLengths[(size_t) i];

        if (field.hasDefinedValue && (nativeSize == 0 || (int) field.definedValue.getSize() == nativeSize))
        {
            source = field.XgetDefinedValue();
            sourceLength = (unsigned int) field.definedValue.getSize();
        }
        else if (nativeSize > 0 && (int) sourceLength != nativeSize)
        {
            source = nullptr;
            sourceLength = 0;
        }

        // Fixed-size values missing from load and constant are sent as zero.
        const unsigned char zeros[8] = {};

        if (nativeSize > 0 && source == nullptr)
            source = zeros;

        unsigned char* start = out + written;
        int count = 0;
        bool fits = true;

        auto put = [&] (const void* bytes, int size)
        {
            if (! room ((juce::int64) count + size))
                return fits = false;

            if (size > 0)
                std::memcpy (start + count, bytes, (size_t) size);

            count += size;
            return true;
        };

        auto putPadded = [&] (const void* bytes, int size, int total)
        {
            if (! room ((juce::int64) count + total))
                return fits = false;

            const int used = bytes != nullptr ? juce::jlimit (0, total, size) : 0;

            if (used > 0)
                std::memcpy (start + count, bytes, (size_t) used);

            if (total > used)
                std::memset (start + count + used, 0, (size_t) (total - used));
            count += total;
            return true;
        };

        const auto fieldWidth = field.width;
        const int textLength = (int) sourceLength;

        switch (field.dataType)
        {
            case X_FIELD_BINARY:
                putPadded (source, source != nullptr ? textLength : 0, juce::jmax (0, fieldWidth));
                break;

            case X_FIELD_UINT8: case X_FIELD_INT8:
                put (source, 1);
                break;

            case X_FIELD_TAMBE_BYTE: case X_FIELD_TAMBE_DEVICE_ID:
            {
                const auto byte = (unsigned char) (source[0] + 32);
                put (&byte, 1);
                break;
            }

            case X_FIELD_ASCII_HEX_BYTE:
            {
                static const char digits[] = "0123456789abcdef";
                const char hex[2] = { digits[source[0] >> 4], digits[source[0] & 15] };
                put (hex, 2);
                break;
            }

            case X_FIELD_UINT16: case X_FIELD_INT16: case X_FIELD_UINT32: case X_FIELD_INT32: case X_FIELD_FLOAT:
            case X_FIELD_UINT64: case X_FIELD_INT64: case X_FIELD_DOUBLE:
            {
                unsigned char ordered[8];
                XGenericNumberText::XcopyOrdered (source, nativeSize, field.byteOrderLE, ordered);
                put (ordered, nativeSize);
                break;
            }

            case X_FIELD_BOOL_TRUE_FALSE: case X_FIELD_BOOL_YES_NO: case X_FIELD_BOOL_ON_OFF:
            {
                const char* word = xGenericMessageWord (field.dataType, XGenericNumberText::XreadNative<juce::int32> (source) != 0);
                put (word, (int) std::strlen (word));
                break;
            }

            case X_FIELD_ASCII:
                if (fieldWidth > 0)
                {
                    putPadded (source, source != nullptr ? textLength : 0, fieldWidth);
                }
                else
                {
                    if (source != nullptr)
                        put (source, textLength);

                    if (field.writeTerm)
                        put (&field.termByte, 1);
                }
                break;

            case X_FIELD_QUOTED_ASCII: case X_FIELD_DOUBLE_QUOTED_ASCII:
            {
                const unsigned char quote = field.dataType == X_FIELD_QUOTED_ASCII ? 0x27 : 0x22;

                if (fieldWidth > 0)
                {
                    put (&quote, 1);

                    if (fieldWidth >= 2)
                    {
                        putPadded (source, source != nullptr ? textLength : 0, fieldWidth - 2);
                        put (&quote, 1);
                    }
                }
                else
                {
                    put (&quote, 1);

                    if (source != nullptr)
                        put (source, textLength);

                    put (&quote, 1);

                    if (field.writeTerm)
                        put (&field.termByte, 1);
                }
                break;
            }

            case X_FIELD_ASCII_DOUBLE: case X_FIELD_ASCII_INT32:
            {
                char text[512];
                int size = -1;
                const bool real = field.dataType == X_FIELD_ASCII_DOUBLE;

                if (fieldWidth > 0 && field.strFormat.isNotEmpty())
                {
                    size = real ? XGenericNumberText::XformatReal (field.strFormat, XGenericNumberText::XreadNative<double> (source), text, (int) sizeof (text))
                                : XGenericNumberText::XformatInteger (field.strFormat, XGenericNumberText::XreadNative<juce::int32> (source), text, (int) sizeof (text));

                    if (size < 0)
                        XLogger::Xlog (XLOG_ERROR, "XGenericMessage::XgenerateMessageBuffer: Unsafe STR_FORMAT of message "
                                                       + juce::String (description->id) + " ignored: " + field.strFormat);
                }

                if (size < 0 && real)
                {
                    const juce::String number (XGenericNumberText::XreadNative<double> (source));
                    put (number.toRawUTF8(), (int) number.getNumBytesAsUTF8());
                }
                else if (size < 0)
                {
                    put (text, XGenericNumberText::XwriteDecimal (XGenericNumberText::XreadNative<juce::int32> (source), text));
                }
                else
                {
                    put (text, size);
                }
                break;
            }

            case X_FIELD_TAMBE_INT:
            {
                unsigned char tambe[4];
                xGenericMessageTambeInt (XGenericNumberText::XreadNative<juce::uint32> (source), tambe);
                put (tambe, 4);
                break;
            }

            case X_FIELD_CHECKSUM:
                if (putPadded (nullptr, 0, juce::jmax (0, fieldWidth)))
                {
                    checksumPosition = written;
                    checksumWidth = juce::jmax (0, fieldWidth);
                    checksumLittleEndian = field.byteOrderLE;
                    checksum.kind = field.csType;
                }
                break;

            default:
                break;
        }

        if (! fits)
        {
            XLogger::Xlog (XLOG_ERROR, "XGenericMessage::XgenerateMessageBuffer: Message " + juce::String (description->id)
                                           + " exceeds " + juce::String (C_bufferSize) + " bytes. Aborted!");
            messageLength = 0;
            return nullptr;
        }

        fieldWireLengths[(size_t) i] = count;

        if (field.csReq)
            checksum.Xfeed (field.csType, start, (size_t) count);

        written += count;
    }

    if (checksumPosition >= 0)
        checksum.Xrender (messageBuffer + checksumPosition, checksumWidth, checksumLittleEndian);

    messageLength = written;
    length = (unsigned int) written;
    return messageBuffer;
}
