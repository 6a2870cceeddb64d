/*
 * Converts between juce::String, juce::var, raw bytes and fixed-size char fields, and holds the
 * constants those conversions compare against. The display functions all end in hexDisplay, while
 * the two var converters mirror each other, switching on the same value type. hidesAsDot is the
 * one rule behind both the ASCII rendering and the ASCII test, so the two cannot disagree. Reading
 * a char field goes through utf8SequenceLength, which lets only whole characters into a string. No
 * function here keeps state between calls.
 */
#include "XUtility.h"

#include <cstring>
#include <vector>

// The space is in the set so that text made by hexDisplay passes; tabs and line breaks do not.
const juce::String XUtility::C_validHexCharWithSpace ("0123456789AaBbCcDdEeFf ");
const juce::String XUtility::C_validDoubleChar       ("0123456789.-");
const juce::String XUtility::C_decimalChar           (".");
const juce::String XUtility::C_string0               ("0");
const juce::String XUtility::C_string1               ("1");

namespace
{
    // JUCE's own formatter takes an int count; this one takes any count.
    juce::String hexDisplay (const void* data, size_t count)
    {
        if (data == nullptr || count == 0)
            return {};

        static constexpr char digits[] = "0123456789abcdef";
        auto* bytes = static_cast<const juce::uint8*> (data);

        std::string text;
        // n bytes need 3n - 1 characters, two digits each plus the gaps, so the text is allocated
        // once.
        text.reserve (count * 3);

        for (size_t i = 0; i < count; ++i)
        {
            if (i > 0)
                text += ' ';

            text += digits[bytes[i] >> 4];
            text += digits[bytes[i] & 0x0f];
        }

        return juce::String (text);
    }

    bool hidesAsDot (juce::uint8 byte) noexcept
    {
        // Tab, zero and the other control bytes below 0x80 are not covered; callers that care
        // handle them separately.
        return byte >= 0x80 || byte == 0x0d || byte == 0x0a;
    }

    // The length of the well-formed UTF-8 sequence at bytes, or 0 when none
    // starts there within available bytes.
    int utf8SequenceLength (const char* bytes, int available) noexcept
    {
        const auto lead = (juce::uint8) bytes[0];
        // 0x80 to 0xbf only continue a sequence, 0xc0 and 0xc1 could only start overlong forms,
        // and 0xf5 upwards would pass U+10FFFF, so all of them give 0.
        const int length = lead < 0x80 ? 1
                         : (lead >= 0xc2 && lead <= 0xdf) ? 2
                         : (lead >= 0xe0 && lead <= 0xef) ? 3
                         : (lead >= 0xf0 && lead <= 0xf4) ? 4
                         : 0;

        // Must come before the loop below: it keeps the reads of the following bytes within
        // available.
        if (length == 0 || length > available)
            return 0;

        for (int i = 1; i < length; ++i)
            if (((juce::uint8) bytes[i] & 0xc0) != 0x80)
                return 0;

        // Overlong forms, surrogates and code points past U+10FFFF are not
        // whole characters either: an overlong zero (E0 80 80, F0 80 80 80)
        // ends the framework's count of a text while its copy goes on to the
        // real terminator, past the space the count made.
        if (length == 1)
            return 1;

        const auto second = (juce::uint8) bytes[1];

        // The second byte alone settles these cases: ED A0 80 would be the surrogate U+D800, and
        // F4 90 80 80 would be U+110000.
        if ((lead == 0xe0 && second < 0xa0) || (lead == 0xed && second > 0x9f)
             || (lead == 0xf0 && second < 0x90) || (lead == 0xf4 && second > 0x8f))
            return 0;

        return length;
    }

    int hexDigitValue (juce::juce_wchar c) noexcept
    {
        if (c >= '0' && c <= '9')  return (int) (c - '0');
        if (c >= 'A' && c <= 'F')  return (int) (c - 'A' + 10);
        if (c >= 'a' && c <= 'f')  return (int) (c - 'a' + 10);
        // A character that is no hex digit counts as 0 and is not reported.
        return 0;
    }
}

//==============================================================================
void XUtility::XconvertStringToVarDataValue (juce::var& value, KavrelValueDataType type, const juce::String& text)
{
    // A type not listed leaves value as it was.
    switch (type)
    {
        case XVALUE_TYPE_INT:
            value = XatoiText (text);
            break;

        case XVALUE_TYPE_BOOL:
            // Only the exact text "1" is true; "true" or "1 " gives false.
            value = (text == C_string1);
            break;

        case XVALUE_TYPE_DOUBLE:
            value = XparseDouble (text);
            break;

        case XVALUE_TYPE_TEXT:
            value = text;
            break;

        case XVALUE_TYPE_BINARY:
        {
            juce::MemoryBlock block;
            block.loadFromHexString (text);
            value = block;
            break;
        }

        default:
            break;
    }
}

juce::String XUtility::XconvertVarDataValueToString (const juce::var& value, KavrelValueDataType type)
{
    switch (type)
    {
        case XVALUE_TYPE_INT:     return juce::String ((int) value);
        case XVALUE_TYPE_BOOL:    return (bool) value ? C_string1 : C_string0;
        case XVALUE_TYPE_DOUBLE:  return juce::String ((double) value);
        case XVALUE_TYPE_TEXT:    return value.toString();

        case XVALUE_TYPE_BINARY:
        {
            auto* block = value.getBinaryData();

            if (block == nullptr || block->isEmpty())
                return {};

            // Group size 0 leaves out the spaces: the bytes 01 ff give "01ff".
            return juce::String::toHexString (block->getData(), (int) block->getSize(), 0);
        }

        default:
            return {};
    }
}

juce::uint8 XUtility::XconvertHexToNum (juce::juce_wchar high, juce::juce_wchar low) noexcept
{
    // '4' and 'F' give 4 * 16 + 15 = 79, which is 0x4f.
    return (juce::uint8) (hexDigitValue (high) * 16 + hexDigitValue (low));
}

//==============================================================================
juce::String XUtility::XconvertStringToHexDisplayStirng (const juce::String& text)
{
    // The byte count excludes the terminator, so "AB" shows as "41 42" with no trailing 00.
    return hexDisplay (text.toRawUTF8(), text.getNumBytesAsUTF8());
}

juce::String XUtility::XconvertMemoryBlockToDisplayString (const juce::MemoryBlock& block)
{
    return hexDisplay (block.getData(), block.getSize());
}

juce::String XUtility::XformatHexStringData (const void* data, juce::uint32 count)
{
    return hexDisplay (data, count);
}

juce::String XUtility::XconvertByteToASCII (const juce::MemoryBlock& block)
{
    auto* bytes = static_cast<const juce::uint8*> (block.getData());

    if (bytes == nullptr || block.isEmpty())
        return {};

    std::string text;
    text.reserve (block.getSize());

    for (size_t i = 0; i < block.getSize(); ++i)
    {
        const auto byte = bytes[i];

        // Zero bytes are dropped, not dotted, so the result can be shorter than the block: 41 00
        // 0d 42 gives "A.B".
        if (hidesAsDot (byte))
            text += '.';
        else if (byte != 0)
            text += (char) byte;
    }

    return juce::String (text);
}

bool XUtility::XisASCIIHexData (const juce::MemoryBlock& block)
{
    auto* bytes = static_cast<const juce::uint8*> (block.getData());

    // A block without data has nothing that would be hidden, so it passes.
    if (bytes == nullptr)
        return true;

    for (size_t i = 0; i < block.getSize(); ++i)
        if (hidesAsDot (bytes[i]))
            return false;

    return true;
}

bool XUtility::XloadMemoryBlockWithHexString (const juce::String& text, juce::MemoryBlock& block)
{
    // On refusal the block keeps its old contents.
    if (text.isEmpty() || ! text.containsOnly (C_validHexCharWithSpace))
        return false;

    block.loadFromHexString (text);
    return true;
}

bool XUtility::XisDoubleNumberString (const juce::String& text)
{
    // An index of 0 or -1 means the sign is at the front or absent. The two point searches agree
    // when there is one point or none; "1.2.3" gives 1 and 3 and fails.
    return text.isNotEmpty()
        && text.containsOnly (C_validDoubleChar)
        && text.lastIndexOf (C_minusSignChar) <= 0
        && text.indexOf (C_decimalChar) == text.lastIndexOf (C_decimalChar);
}

void XUtility::XdumpBuffer (const juce::String& caption, const void* data, int count)
{
    // Only a debugger sees this text: it is built and dropped on purpose, so that
    // a breakpoint here shows the bytes without touching the log.
    juce::String dump (caption);

    if (data != nullptr && count > 0)
    {
        auto* bytes = static_cast<const juce::uint8*> (data);

        for (int i = 0; i < count; ++i)
            dump << juce::String::toHexString (bytes[i]).paddedLeft ('0', 2) << " ";
    }

    juce::ignoreUnused (dump);
}

//==============================================================================
juce::String XUtility::XunescapeString (const juce::String& text)
{
    auto inner = text;

    // Quotes are removed only as a pair. A lone quote both starts and ends the text, so it is
    // handled apart and becomes empty.
    if (text.startsWithChar ('"') && text.endsWithChar ('"'))
        inner = text.length() == 1 ? juce::String() : text.substring (1, text.length() - 1);

    // Only an escaped quote is resolved; other backslash sequences stay as written.
    return inner.replace ("\\\"", "\"");
}

juce::String XUtility::XconvertLabelStringToWebLabelString (const juce::String& text)
{
    return text.replaceCharacter ('\n', ' ');
}

juce::String XUtility::XconvertFileNameToResourceName (const juce::String& fileName)
{
    // Different names can meet in one result: "a-b" and "a.b" both become "a_b".
    return fileName.replaceCharacter ('-', '_').replaceCharacter ('.', '_');
}

juce::String XUtility::XgetFileName (const juce::File& file)
{
    // Only the last extension goes, dot included: "a.tar.gz" gives "a.tar".
    return file.getFileName().dropLastCharacters (file.getFileExtension().length());
}

//==============================================================================
void XUtility::XfillCharArrayWithString (char* array, int size, const juce::String& text)
{
    if (array == nullptr || size <= 0)
        return;

    // Text that fills the field leaves no terminator, and the cut may fall inside a character:
    // "abcdef" in 4 bytes is stored as "abcd". XcreateStringFromCharArray reads such a field back
    // by its size.
    const auto count = juce::jmin ((size_t) size, text.getNumBytesAsUTF8());
    std::memcpy (array, text.toRawUTF8(), count);
    // Clears the rest of the field so that no earlier bytes remain behind a shorter text.
    std::memset (array + count, 0, (size_t) size - count);
}

juce::String XUtility::XcreateStringFromCharArray (const char* array, int size)
{
    if (array == nullptr || size <= 0)
        return {};

    int count = 0;

    // 0xff ends the text like a zero does; it never occurs in UTF-8, so no character is lost to
    // it.
    while (count < size && array[count] != 0 && (juce::uint8) array[count] != 0xff)
        ++count;

    // The field comes from a device or an image and may end in a cut character
    // (a full field has no terminator). juce::String steps over UTF-8 by its lead
    // bytes, so a broken sequence would carry it past the end: only whole
    // sequences are kept.
    std::vector<char> clean;
    clean.reserve ((size_t) count + 1);

    for (int i = 0; i < count;)
    {
        const int length = utf8SequenceLength (array + i, count - i);

        if (length == 0)
        {
            // Skips one byte, not the length the lead byte announced, so intact characters behind
            // a broken one survive: 41 E2 42 gives "AB".
            ++i;
            continue;
        }

        clean.insert (clean.end(), array + i, array + i + length);
        i += length;
    }

    // CharPointer_UTF8 reads up to a zero, and this also gives an empty field valid data to point
    // at.
    clean.push_back (0);
    return juce::String (juce::CharPointer_UTF8 (clean.data()));
}
