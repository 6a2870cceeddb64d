/*
 * Turns typed text into the bytes of a value and back, the kind number choosing the route. Xparse
 * empties the block first, handles the binary, text and floating kinds directly, and sends
 * integers and the boolean through one reader that keeps sign, magnitude and overflow apart until
 * the kind's range is known. Xformat checks the length against the kind before it loads a number,
 * so a load stays within the given bytes. Nothing is kept between calls.
 */
#include "XGenericAttributeText.h"

#include <base/utilities/XUTF8Text.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace
{
    // Holds the number before its kind is known, so it must fit both the largest unsigned 64-bit
    // value and the lowest signed one.
    struct XAttributeInteger
    {
        bool negative = false;
        juce::uint64 magnitude = 0;
        bool overflow = false;
    };

    XAttributeInteger xAttributeReadInteger (const juce::String& text)
    {
        XAttributeInteger result;
        auto p = text.getCharPointer();

        while (! p.isEmpty() && juce::CharacterFunctions::isWhitespace (*p))
            ++p;

        if (*p == '-' || *p == '+')
        {
            result.negative = *p == '-';
            ++p;
        }

        for (; ! p.isEmpty() && juce::CharacterFunctions::isDigit (*p); ++p)
        {
            const auto digit = (juce::uint64) (*p - '0');

            // Tested before multiplying, since unsigned arithmetic would wrap silently. At
            // magnitude 1844674407370955161 a digit 5 still fits, while 6 lowers the limit to
            // ...160 and sets overflow. From then on the magnitude means nothing, so users of the
            // result must look at overflow as well.
            if (result.magnitude > (std::numeric_limits<juce::uint64>::max() - digit) / 10)
                result.overflow = true;
            else
                result.magnitude = result.magnitude * 10 + digit;
        }

        return result;
    }

    // The block ends up exactly sizeof (Type) long, so the cast at each call decides how many
    // bytes are stored.
    template <typename Type>
    void xAttributeStore (juce::MemoryBlock& bytes, Type value)
    {
        bytes.replaceAll (&value, sizeof (Type));
    }

    template <typename Type>
    Type xAttributeLoad (const void* data)
    {
        Type value {};
        // Copied rather than read through a cast pointer, because data need not be aligned for
        // Type.
        std::memcpy (&value, data, sizeof (Type));
        return value;
    }

    bool xAttributeSigned (const XAttributeInteger& n, juce::int64 minimum, juce::int64 maximum, juce::int64& value)
    {
        if (n.overflow)
            return false;

        // A minus before zero takes the path below and gives plain 0; it would make magnitude - 1
        // wrap here.
        if (n.negative && n.magnitude != 0)
        {
            // Counted without negating the minimum, which has no positive twin.
            if (n.magnitude - 1 > (juce::uint64) (-(minimum + 1)))
                return false;

            // With minimum -128, "-128" compares 127 with 127 and gives -127 - 1; "-129" compares
            // 128 with 127 and is refused.
            value = -(juce::int64) (n.magnitude - 1) - 1;
            return true;
        }

        if (n.magnitude > (juce::uint64) maximum)
            return false;

        value = (juce::int64) n.magnitude;
        return true;
    }

    double xAttributeReadDouble (const juce::String& text)
    {
        const auto trimmed = text.trimStart();
        const auto utf8 = trimmed.toStdString();
        char* end = nullptr;
        const double value = std::strtod (utf8.c_str(), &end);
        // An unmoved end means no number was found. Otherwise trailing text is ignored, so "1e3x"
        // gives 1000.
        return end == utf8.c_str() ? 0.0 : value;
    }

    juce::uint8 xAttributeHexToken (const juce::String& token)
    {
        juce::uint8 value = 0;

        for (auto c : token)
        {
            const int digit = juce::CharacterFunctions::getHexDigitValue (c);

            // The cast drops the upper bits at each step: "1ff" goes 01, 1f, ff.
            if (digit >= 0)
                value = (juce::uint8) ((value << 4) | digit);
        }

        return value;
    }
}

XGenericAttributeText::Outcome XGenericAttributeText::Xparse (int kind, const juce::String& text, juce::MemoryBlock& bytes)
{
    bytes.reset();

    if (kind == 1)
    {
        // Only the empty text stops here; a single blank is two empty tokens and stores two zero
        // bytes.
        if (text.isEmpty())
            return XNOTHING;

        juce::String token;

        for (auto c : text)
        {
            if (c == ' ' || c == '\t' || c == '\r' || c == '\n')
            {
                const auto b = xAttributeHexToken (token);
                bytes.append (&b, 1);
                token.clear();
            }
            else
            {
                token += c;
            }
        }

        // No separator follows the last token, so it is stored after the loop; "01 " therefore
        // gives 01 00.
        const auto last = xAttributeHexToken (token);
        bytes.append (&last, 1);
        return XSTORED;
    }

    if (kind == 12)
    {
        // The byte count leaves out the terminating zero, so empty text gives an empty block and
        // still counts as stored.
        bytes.append (text.toRawUTF8(), text.getNumBytesAsUTF8());
        return XSTORED;
    }

    if (kind == 10)
    {
        xAttributeStore (bytes, xAttributeReadDouble (text));
        return XSTORED;
    }

    if (kind == 13)
    {
        xAttributeStore (bytes, (float) xAttributeReadDouble (text));
        return XSTORED;
    }

    // Past this point kind is 2 to 9 or 11, which the table indexes below depend on.
    if (kind < 2 || kind > 11)
        return XNOTHING;

    const auto n = xAttributeReadInteger (text);

    if (kind == 11)
    {
        // A number too large for 64 bits is still not zero, so overflow reads as true instead of
        // out of range.
        xAttributeStore (bytes, (juce::uint8) (n.magnitude != 0 || n.overflow ? 1 : 0));
        return XSTORED;
    }

    if (kind >= 2 && kind <= 5)
    {
        const juce::uint64 maxima[] = { 0xff, 0xffff, 0xffffffffull, std::numeric_limits<juce::uint64>::max() };

        // "-0" is accepted as 0 but "-1" is refused. The maxima start at kind 2, hence kind - 2.
        if (n.overflow || (n.negative && n.magnitude != 0) || n.magnitude > maxima[kind - 2])
            return XOUT_OF_RANGE;

        switch (kind)
        {
            case 2:  xAttributeStore (bytes, (juce::uint8) n.magnitude); break;
            case 3:  xAttributeStore (bytes, (juce::uint16) n.magnitude); break;
            case 4:  xAttributeStore (bytes, (juce::uint32) n.magnitude); break;
            default: xAttributeStore (bytes, (juce::uint64) n.magnitude); break;
        }

        return XSTORED;
    }

    juce::int64 value = 0;
    const juce::int64 bounds[4][2] = { { -128, 127 }, { -32768, 32767 },
                                       { std::numeric_limits<juce::int32>::min(), std::numeric_limits<juce::int32>::max() },
                                       { std::numeric_limits<juce::int64>::min(), std::numeric_limits<juce::int64>::max() } };

    // Row 0 of the bounds belongs to kind 6. The range is checked first, so the narrowing casts
    // below cannot change the value.
    if (! xAttributeSigned (n, bounds[kind - 6][0], bounds[kind - 6][1], value))
        return XOUT_OF_RANGE;

    switch (kind)
    {
        case 6:  xAttributeStore (bytes, (juce::int8) value); break;
        case 7:  xAttributeStore (bytes, (juce::int16) value); break;
        case 8:  xAttributeStore (bytes, (juce::int32) value); break;
        default: xAttributeStore (bytes, value); break;
    }

    return XSTORED;
}

juce::String XGenericAttributeText::XformatGeneral (double value)
{
    char text[64] {};
    std::snprintf (text, sizeof (text), "%g", value);
    return juce::String (text);
}

juce::String XGenericAttributeText::Xformat (int kind, const void* data, size_t length)
{
    // Null passes only with length 0, which the fixed-size kinds then refuse.
    if (data == nullptr && length > 0)
        return {};

    // Bytes per kind, indexed by kind; 0 leaves the length free, as for binary and text.
    const size_t fixed[] = { 0, 0, 1, 2, 4, 8, 1, 2, 4, 8, 8, 1, 0, 4 };

    // The range test must come first, as it guards the index into fixed.
    if (kind < 1 || kind > 13 || (fixed[kind] > 0 && length != fixed[kind]))
        return {};

    const auto* bytes = static_cast<const juce::uint8*> (data);

    switch (kind)
    {
        case 1:
        {
            juce::StringArray hex;

            for (size_t i = 0; i < length; ++i)
                hex.add (juce::String::toHexString ((int) bytes[i]).paddedLeft ('0', 2));

            return hex.joinIntoString (" ");
        }

        case 2:  return juce::String ((int) bytes[0]);
        case 3:  return juce::String ((int) xAttributeLoad<juce::uint16> (data));
        // Widened to 64 bits, since an int would show 2147483648 and above as negative.
        case 4:  return juce::String ((juce::uint64) xAttributeLoad<juce::uint32> (data));
        case 5:  return juce::String (xAttributeLoad<juce::uint64> (data));
        // The inner cast brings the sign back: byte 0xff shows "-1".
        case 6:  return juce::String ((int) (juce::int8) bytes[0]);
        case 7:  return juce::String ((int) xAttributeLoad<juce::int16> (data));
        case 8:  return juce::String (xAttributeLoad<juce::int32> (data));
        case 9:  return juce::String (xAttributeLoad<juce::int64> (data));
        case 10: return XformatGeneral (xAttributeLoad<double> (data));
        case 11: return bytes[0] != 0 ? "1" : "0";
        case 12: return XUTF8Text::XrepairedText (bytes, (juce::uint32) length);
        case 13: return XformatGeneral ((double) xAttributeLoad<float> (data));
        default: return {};
    }
}
