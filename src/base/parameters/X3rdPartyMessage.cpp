/*
 * Turns the written text of a message into its wire bytes and checks and decodes the replies.
 * Building goes from text to data bytes, then start byte, data and end bytes are joined, and the
 * checksum is written last, over bytes the data already holds. Reading goes the other way: the
 * checksum is recomputed on a copy, the fixed bytes are compared with the expected reply, and only
 * then is the value window decoded. Both directions use xgenerateCheckSum and the framing's byte
 * counts, so a change to either affects building and checking alike. Positions are 1-based, so the
 * code subtracts 1 when it indexes.
 */
#include "X3rdPartyMessage.h"
#include "XDisplayDecimals.h"

#include <base/utilities/XUtility.h>
#include <base/utilities/XUTF8Text.h>

#include <cstring>

namespace
{
    constexpr unsigned char carriageReturn = 0x0D;
    constexpr unsigned char lineFeed = 0x0A;

    /** The value of a token's hexadecimal digits, any other character skipped;
        anything above 255 reads as 256 so the caller can refuse it. */
    int readHexToken (const char* bytes, int length) noexcept
    {
        // Since other characters are skipped, "0x41" reads 0, 4, 1 and gives 65, and a token
        // without any hexadecimal digit gives 0.
        int value = 0;

        for (int i = 0; i < length; ++i)
        {
            const int digit = juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) (unsigned char) bytes[i]);

            // The cap is applied at every digit, so a long token cannot overflow the int: "1FF"
            // would be 511 and becomes 256, and once there it stays at 256 whatever follows.
            if (digit >= 0)
                value = juce::jmin (256, value * 16 + digit);
        }

        return value;
    }

    /** The leading decimal number (blanks, sign, digits, point, exponent) of a
        text; 0 when it starts with none. */
    double readLeadingDecimal (const juce::String& text)
    {
        // The number's extent is found by hand and only that part is parsed, so text after it,
        // such as a unit, does not matter: " -12.5e1 dB" hands on "-12.5e1".
        auto p = text.getCharPointer();

        while (! p.isEmpty() && juce::CharacterFunctions::isWhitespace (*p))
            ++p;

        const auto start = p;

        if (*p == '-' || *p == '+')
            ++p;

        // Counts digits on both sides of the point, so "5." and ".5" are numbers while a lone sign
        // or point is not.
        int digits = 0;

        for (; juce::CharacterFunctions::isDigit (*p); ++p)
            ++digits;

        if (*p == '.')
            for (++p; juce::CharacterFunctions::isDigit (*p); ++p)
                ++digits;

        if (digits == 0)
            return 0.0;

        // The exponent is scanned with a second pointer and joins the number only when a digit
        // follows it. "12e" and "12e+" therefore both read as 12.
        auto exponent = p;

        if (*exponent == 'e' || *exponent == 'E')
        {
            ++exponent;

            if (*exponent == '-' || *exponent == '+')
                ++exponent;

            if (juce::CharacterFunctions::isDigit (*exponent))
            {
                while (juce::CharacterFunctions::isDigit (*exponent))
                    ++exponent;

                p = exponent;
            }
        }

        return XUtility::XparseDouble (juce::String (start, p));
    }

    /** True when the 1-based position lies within [first, first + length - 1]. */
    bool inWindow (juce::int64 position, juce::int64 first, juce::int64 length) noexcept
    {
        // A length below 1, the unset -1 included, makes a window that holds no position. First 5
        // with length 2 holds positions 5 and 6.
        return length >= 1 && position >= first && position <= first + length - 1;
    }
}

//==============================================================================
int X3rdPartyFraming::getStartByteCount() const noexcept
{
    // A start type other than custom counts as no start byte, so customStartByte has no effect
    // then.
    return startType == THIRD_PARTY_START_CUSTOM ? 1 : 0;
}

unsigned char X3rdPartyFraming::getStartByte() const noexcept
{
    return startType == THIRD_PARTY_START_CUSTOM ? customStartByte : 0;
}

int X3rdPartyFraming::getEndByteCount() const noexcept
{
    // Only the count is wanted here; the bytes are never read, so they need no initial value.
    unsigned char bytes[2];
    return getEndBytes (bytes);
}

unsigned char X3rdPartyFraming::getEndByte() const noexcept
{
    // For CR LF the count is 2 and the result is the line feed.
    unsigned char bytes[2] = { 0, 0 };
    const int count = getEndBytes (bytes);
    return count > 0 ? bytes[count - 1] : 0;
}

int X3rdPartyFraming::getEndBytes (unsigned char (&bytes)[2]) const noexcept
{
    // Bytes beyond the returned count are not written, so a caller that reads them must set them
    // first. An end type outside the enumeration acts as no end bytes.
    switch (endType)
    {
        case THIRD_PARTY_END_CR:      bytes[0] = carriageReturn; return 1;
        case THIRD_PARTY_END_LF:      bytes[0] = lineFeed; return 1;
        case THIRD_PARTY_END_CRLF:    bytes[0] = carriageReturn; bytes[1] = lineFeed; return 2;
        case THIRD_PARTY_END_CUSTOM:  bytes[0] = customEndByte; return 1;
        case THIRD_PARTY_END_NONE:
        default:                      return 0;
    }
}

//==============================================================================
const juce::String X3rdPartyMessage::C_checkSumTypeName[4] = {
    "None", "Include Start Byte", "Exclude Start Byte", "Tovrin Processors"
};

const juce::String X3rdPartyMessage::C_valueFormatName[6] = {
    "None",
    "String Decimal Value",
    "32 bit Binary Integer (4 bytes)",
    "16 bit Binary Integer (2 bytes)",
    "8 bit Binary Integer (1 byte)",
    "Tovrin Processors"
};

const juce::String X3rdPartyMessage::C_transportName[2] = { "TCP/IP", "UDP/IP" };

//==============================================================================
bool X3rdPartyMessage::xconvertStringToBinary (const X3rdPartyFraming& framing, const juce::String& text,
                                               juce::MemoryBlock& message, juce::StringArray& tokens, bool keepTokens)
{
    // Cleared ahead of every return, so a failed or empty conversion never leaves the tokens of an
    // earlier text behind.
    tokens.clear();

    // An empty text gives no start byte, end bytes or checksum either, and the string format is
    // not looked at.
    if (text.isEmpty())
    {
        message.reset();
        return true;
    }

    // A string can hold bytes that are no UTF-8 (a character beyond U+10FFFF
    // read from XML, a text cut inside a sequence); stepping through those by
    // character runs past the end, so they are read as U+FFFD.
    const auto wellFormed = XUTF8Text::XrepairedText (text);
    // Points into wellFormed's own storage, so that string has to stay alive and unchanged until
    // the bytes have been copied into data.
    const char* utf8 = wellFormed.toRawUTF8();
    const int length = (int) XUTF8Text::XgetStoredByteCount (wellFormed);

    if (length > C_maximumTextBytes)
        return false;

    // The bytes are gathered in local blocks and reach message only by the swap further down; this
    // is what keeps message unchanged when a token is refused halfway.
    juce::MemoryBlock data;

    switch (framing.stringFormat)
    {
        case THIRD_PARTY_STRING_TEXT:
            data.append (utf8, (size_t) length);

            if (keepTokens)
            {
                // One token per byte: the characters in order, then empty
                // tokens for the positions beyond the last character.
                auto character = wellFormed.getCharPointer();

                // An e with an acute accent followed by "1" is three bytes and gives three tokens:
                // the accented letter, "1" and an empty one.
                for (int i = 0; i < length; ++i)
                    tokens.add (character.isEmpty() ? juce::String()
                                                    : juce::String::charToString (character.getAndAdvance()));
            }

            break;

        case THIRD_PARTY_STRING_HEX_SPACE:
        case THIRD_PARTY_STRING_HEX_COMMA:
        case THIRD_PARTY_STRING_DECIMAL_SPACE:
        case THIRD_PARTY_STRING_DECIMAL_COMMA:
        {
            const char separator = (framing.stringFormat == THIRD_PARTY_STRING_HEX_SPACE
                                    || framing.stringFormat == THIRD_PARTY_STRING_DECIMAL_SPACE) ? ' ' : ',';
            const bool hex = framing.stringFormat == THIRD_PARTY_STRING_HEX_SPACE
                          || framing.stringFormat == THIRD_PARTY_STRING_HEX_COMMA;

            // Walks from separator to separator. In "41  42" the first token ends at index 2, the
            // second blank at index 3 makes an empty stretch that is stepped over, and "42"
            // follows, so repeated, leading and trailing separators add no bytes.
            for (int j = 0; j < length;)
            {
                const void* found = std::memchr (utf8 + j, separator, (size_t) (length - j));
                const int end = found != nullptr ? (int) (static_cast<const char*> (found) - utf8) : length;

                if (end > j)
                {
                    const auto token = juce::String::fromUTF8 (utf8 + j, end - j);
                    const int value = hex ? readHexToken (utf8 + j, end - j) : XUtility::XatoiText (token);

                    // One value out of range refuses the whole text. The 256 that readHexToken
                    // returns for anything too large is caught here, as are negative decimal
                    // numbers.
                    if (value < 0 || value > 255)
                        return false;

                    const auto byte = (unsigned char) value;
                    data.append (&byte, 1);

                    if (keepTokens)
                        tokens.add (token);

                    j = end + 1;
                }
                else
                {
                    ++j;
                }

                if (end >= length)
                    break;
            }

            break;
        }

        default:
            return false;
    }

    juce::MemoryBlock built;

    // The count decides, not the byte's value, because a custom start byte may itself be 0.
    if (framing.getStartByteCount() > 0)
    {
        const auto start = framing.getStartByte();
        built.append (&start, 1);
    }

    built.append (data.getData(), data.getSize());

    unsigned char endBytes[2] = { 0, 0 };
    // The call fills endBytes before append runs, and its result is the number of bytes to copy,
    // which is 0 without an end sequence.
    built.append (endBytes, (size_t) framing.getEndBytes (endBytes));

    // Swapped in before the checksum is made, because xgenerateCheckSum works in place on a
    // complete message.
    message.swapWith (built);

    // No room is added for the checksum: it overwrites bytes, so the text has to hold placeholders
    // where the field lies.
    if (framing.checkSumType != THIRD_PARTY_CHECKSUM_NONE)
        return xgenerateCheckSum (framing, message);

    return true;
}

//==============================================================================
bool X3rdPartyMessage::xgenerateCheckSum (const X3rdPartyFraming& framing, juce::MemoryBlock& message)
{
    // Sizes and positions are widened to 64 bits because the settings may hold any int, and a sum
    // such as c + l - 1 could overflow in 32 bits.
    const auto n = (juce::int64) message.getSize();

    if (n < 1)
        return false;

    auto* bytes = static_cast<unsigned char*> (message.getData());
    const juce::int64 startCount = framing.getStartByteCount();
    const juce::int64 endCount = framing.getEndByteCount();
    const juce::int64 c = framing.checkSumStart;
    const juce::int64 l = framing.checkSumLength;

    switch (framing.checkSumType)
    {
        case THIRD_PARTY_CHECKSUM_INCLUDE_START:
        case THIRD_PARTY_CHECKSUM_EXCLUDE_START:
        {
            // The field has to lie after the start byte and before the end bytes. With n = 6, one
            // start byte, one end byte, c = 4 and l = 2, the sum is 1 + 4 + 2 - 1 = 6, which just
            // fits: the field takes positions 4 and 5.
            if (c <= startCount || endCount + c + l - 1 > n)
                return false;

            // The field is cleared first so that its old content does not enter the sum; a reply
            // that already carries a checksum could not be verified otherwise. The test also keeps
            // a negative length from turning into a huge size_t.
            if (l >= 1)
                std::memset (bytes + c - 1, 0, (size_t) l);

            const juce::int64 from = framing.checkSumType == THIRD_PARTY_CHECKSUM_INCLUDE_START ? 1 : startCount + 1;
            juce::uint32 sum = 0;

            // The casts extend the sign, so 0xFF adds -1, and the unsigned sum wraps modulo 2^32.
            // For 02 41 42 00 00 0D, with 02 as start byte and 0D as end byte, including the start
            // gives 0x85 and excluding it gives 0x83.
            for (juce::int64 p = from; p <= n - endCount; ++p)
                sum += (juce::uint32) (juce::int32) (juce::int8) bytes[p - 1];

            // A sum of 0x1A4 is stored as A4 01 in a field of two bytes and as A4 alone in a field
            // of one. The test for k < 4 also avoids shifting a 32-bit number by 32 or more, which
            // is undefined.
            for (juce::int64 k = 0; k < l; ++k)
                bytes[c - 1 + k] = k < 4 ? (unsigned char) ((sum >> (8 * k)) & 0xFFu) : 0;

            return true;
        }

        case THIRD_PARTY_CHECKSUM_TOVRIN:
        {
            // At most two end bytes exist, so three bytes guarantee that position below is at
            // least 1.
            if (n < 3)
                return false;

            const juce::int64 position = n - endCount;
            unsigned int sum = 0;

            // The start byte is part of this sum. For 41 42 00 0D with 0D as end byte, position is
            // 3 and the sum 65 + 66 = 131; 131 % 96 + 32 = 67, so the third byte becomes 0x43.
            for (juce::int64 p = 1; p < position; ++p)
                sum = (sum + bytes[p - 1]) & 0xFFu;

            bytes[position - 1] = (unsigned char) (sum % 96 + 32);
            return true;
        }

        case THIRD_PARTY_CHECKSUM_NONE:
        default:
            return true;
    }
}

//==============================================================================
bool X3rdPartyMessage::XinterpretReadResultString (const X3rdPartyFraming& framing, const juce::MemoryBlock& expectedReply,
                                                   const juce::MemoryBlock& reply, int& value)
{
    const auto n = (juce::int64) reply.getSize();

    // This and every other refusal ahead of the final switch returns without touching value.
    if (n == 0)
        return false;

    const juce::int64 startCount = framing.getStartByteCount();
    const juce::int64 endCount = framing.getEndByteCount();
    const juce::int64 c = framing.checkSumStart;
    const juce::int64 l = framing.checkSumLength;
    const auto type = framing.checkSumType;
    const bool summed = type == THIRD_PARTY_CHECKSUM_INCLUDE_START || type == THIRD_PARTY_CHECKSUM_EXCLUDE_START;
    const bool tovrin = type == THIRD_PARTY_CHECKSUM_TOVRIN;

    if (summed && (c <= startCount || n < endCount + c + l - 1))
        return false;

    if (tovrin && n < 3)
        return false;

    auto* bytes = static_cast<const unsigned char*> (reply.getData());

    if (summed || tovrin)
    {
        // xgenerateCheckSum writes into its block, so it runs on a copy. The reply is accepted
        // when the copy comes out identical, which means that its checksum field already held the
        // right bytes.
        juce::MemoryBlock recomputed (reply);

        if (! xgenerateCheckSum (framing, recomputed) || recomputed != reply)
            return false;
    }

    // The comparison below indexes the expected reply with the reply's positions, so a longer
    // reply would read past its end.
    if (n > (juce::int64) expectedReply.getSize())
        return false;

    auto* expected = static_cast<const unsigned char*> (expectedReply.getData());
    const juce::int64 vs = framing.readResultValueStart;
    const juce::int64 vl = framing.readResultValueLength;
    const bool hasValue = framing.valueFormat != THIRD_PARTY_VALUE_NONE;

    for (juce::int64 p = 1; p <= n; ++p)
    {
        // The checksum varies with the value and was verified above, so it is not compared with
        // the one in the expected reply.
        if (summed && inWindow (p, c, l))
            continue;

        // This position is counted from the end of the reply, not of the expected reply, as the
        // two lengths may differ.
        if (tovrin && p == n - endCount)
            continue;

        // Without a value format the window settings are ignored and these bytes have to match
        // like the others.
        if (hasValue && inWindow (p, vs, vl))
            continue;

        if (bytes[p - 1] != expected[p - 1])
            return false;
    }

    switch (framing.valueFormat)
    {
        case THIRD_PARTY_VALUE_INT32:
        case THIRD_PARTY_VALUE_UINT16:
        case THIRD_PARTY_VALUE_INT8:
        case THIRD_PARTY_VALUE_TOVRIN:
            // Position 0 and an unset length name no bytes of the reply.
            if (vs < 1 || vl < 0 || vs - 1 + vl + endCount > n)
                return false;

            // Only the place of the window has been checked so far; xobtainValue refuses a length
            // that does not suit the format.
            return xobtainValue (framing.valueFormat, framing.dspDecimals, bytes + vs - 1, (int) vl, value);

        case THIRD_PARTY_VALUE_DECIMAL:
        {
            // Requiring vs below n keeps the length computed next from going negative: n = 6, vs =
            // 5 and two end bytes give 6 - 5 - 2 + 1 = 0.
            if (vs < 1 || vs >= n || vl < 0)
                return false;

            // The value runs up to the end bytes when the window reaches past them.
            const juce::int64 length = vs - 1 + vl + endCount > n ? n - vs - endCount + 1 : vl;
            // This is what lets a reply be shorter than expected. "V=12" plus a carriage return
            // has n = 5; with vs = 3 and vl = 4 the window would end past the reply, so the length
            // becomes 5 - 3 - 1 + 1 = 2 and "12" is decoded.
            return xobtainValue (framing.valueFormat, framing.dspDecimals, bytes + vs - 1, (int) length, value);
        }

        // The reply has passed every check by now, yet the result is false because there is no
        // value to hand out.
        case THIRD_PARTY_VALUE_NONE:
        default:
            value = 0;
            return false;
    }
}

//==============================================================================
bool X3rdPartyMessage::xobtainValue (Kavrel3rdPartyValueFormat format, int dspDecimals,
                                     const unsigned char* data, int length, int& value)
{
    // Null data is accepted with length 0, where no format reads a byte.
    if (data == nullptr && length > 0)
        return false;

    switch (format)
    {
        case THIRD_PARTY_VALUE_DECIMAL:
        {
            // Each byte is one character, 0x80 to 0xFF the code points U+0080 to U+00FF.
            juce::Array<juce::juce_wchar> characters;

            for (int i = 0; i < length && data[i] != 0; ++i)
                characters.add ((juce::juce_wchar) data[i]);

            // The UTF-32 pointer carries no length, so the string is read up to this terminator;
            // without it the read would run past the array.
            characters.add (0);
            const juce::String text (juce::CharPointer_UTF32 (characters.getRawDataPointer()));

            // With 2 decimals "12.5" becomes 12.5 * 100 = 1250, so the raw value is a whole number
            // of hundredths.
            if (XDisplayDecimals::XscalesBy (dspDecimals))
                value = XUtility::XsaturateToInt (readLeadingDecimal (text) * XDisplayDecimals::XpowerOfTen (dspDecimals));
            else
                value = XUtility::XatoiText (text);

            return true;
        }

        case THIRD_PARTY_VALUE_INT32:
            if (length != 4)
                return false;

            // Each byte is made unsigned before the shift, since a byte of 0x80 or more shifted by
            // 24 does not fit a signed int. FF FF FF FE gives -2.
            value = (int) (juce::int32) (((juce::uint32) data[0] << 24) | ((juce::uint32) data[1] << 16)
                                         | ((juce::uint32) data[2] << 8) | (juce::uint32) data[3]);
            return true;

        case THIRD_PARTY_VALUE_UINT16:
            if (length != 2)
                return false;

            // The result is never negative: FF FE gives 65534.
            value = ((int) data[0] << 8) | (int) data[1];
            return true;

        case THIRD_PARTY_VALUE_INT8:
            if (length != 1)
                return false;

            // The cast through a signed 8-bit type makes 0xFE read as -2 instead of 254.
            value = (int) (juce::int8) data[0];
            return true;

        case THIRD_PARTY_VALUE_TOVRIN:
        {
            juce::uint32 digits = 0;

            // The bytes 0x21 0x22 are the digits 1 and 2 and give 1 * 96 + 2 = 98.
            for (int i = 0; i < length; ++i)
                digits = digits * 96u + (juce::uint32) ((int) data[i] - 32);

            value = (int) (juce::int32) digits;
            return true;
        }

        case THIRD_PARTY_VALUE_NONE:
        default:
            return false;
    }
}

//==============================================================================
juce::String X3rdPartyMessage::XconvertUIRawToUIString (int dspDecimals, int raw)
{
    return XDisplayDecimals::XformatRaw (dspDecimals, raw);
}

juce::String X3rdPartyMessage::XconvertDSPRawToDSPString (Kavrel3rdPartyValueFormat format, int dspDecimals, int raw)
{
    // Raw 1250 with 2 decimals shows as "12.50" for decimal text and as "1250" for the other
    // formats.
    if (format == THIRD_PARTY_VALUE_DECIMAL)
        return XconvertUIRawToUIString (dspDecimals, raw);

    return juce::String (raw);
}

// The way back from XconvertDSPRawToDSPString: with 2 decimals 12.5 gives 1250 for decimal text,
// while a binary format rounds it to 13.
int X3rdPartyMessage::XconvertDSPDoubleToDSPRaw (Kavrel3rdPartyValueFormat format, int dspDecimals, double displayValue)
{
    // Only a decimal text carries decimals; the binary formats are whole.
    return XDisplayDecimals::XrawOf (format == THIRD_PARTY_VALUE_DECIMAL ? dspDecimals : 0, displayValue);
}
