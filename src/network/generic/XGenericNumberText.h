#pragma once

#include <juce_core/juce_core.h>

#include <cstring>

//==============================================================================
/**
    Numbers of generic message fields: their wire byte order, their texts
    (written without allocating) and the conversion of caller values.

    A field's STR_FORMAT comes from a protocol file: it is used only when it
    is a safe printf format for the one argument the field passes, that is
    literal text ("%%" for a percent sign) around exactly one conversion with
    optional flags (- + blank # 0), a width and a precision of at most three
    digits each, and a conversion letter that fits the argument (f F e E g G
    a A for a real number; d i for an integer). Anything else (length
    modifiers, "*", "%n", "%s", a second conversion) is refused, so that no
    format from a file can read or write beyond its one argument.

    Stateless; any thread.
*/
struct XGenericNumberText
{
    /** True when format is a safe format for a real number (real) or an int. */
    static bool XisSafeFormat (const juce::String& format, bool real);

    /** Writes value through format into out (at most capacity - 1 bytes and a
        zero); the number of bytes written, or -1 when the format is not safe. */
    static int XformatReal (const juce::String& format, double value, char* out, int capacity);
    static int XformatInteger (const juce::String& format, int value, char* out, int capacity);

    /** Plain decimal digits of value, with a leading "-" when negative; the
        number of bytes written (at most 11), no terminator. */
    static int XwriteDecimal (juce::int64 value, char* out) noexcept;

    /** A value as a 32-bit integer: numbers as the framework converts them,
        but reals and texts saturating where they would overflow. */
    static int XtoInt (const juce::var& value);

    /** Copies count bytes of a number between host order and the wire, where
        it stands most significant first unless littleEndian. The same
        reversal serves both directions. */
    static void XcopyOrdered (const unsigned char* from, int count, bool littleEndian, unsigned char* to) noexcept
    {
        for (int i = 0; i < count; ++i)
        {
           #if JUCE_LITTLE_ENDIAN
            to[i] = littleEndian ? from[i] : from[count - 1 - i];
           #else
            to[i] = littleEndian ? from[count - 1 - i] : from[i];
           #endif
        }
    }

    /** A native value read from possibly unaligned bytes. */
    template <typename Value>
    static Value XreadNative (const unsigned char* bytes) noexcept
    {
        Value value;
        std::memcpy (&value, bytes, sizeof (Value));
        return value;
    }

    /** Reads the leading decimal integer of length bytes as C atoi does
        (white space, sign, digits), saturating at the int range; 0 without digits. */
    static int XreadDecimal (const unsigned char* bytes, size_t length) noexcept;
};
