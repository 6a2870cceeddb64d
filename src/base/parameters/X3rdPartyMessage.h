#pragma once

#include <juce_core/juce_core.h>

//==============================================================================
/** The checksum of a 3rd-party message. Saved as "CHECK_SUM". */
enum Kavrel3rdPartyCheckSumType : int
{
    THIRD_PARTY_CHECKSUM_NONE          = 0,
    THIRD_PARTY_CHECKSUM_INCLUDE_START = 1,   ///< sum from the first byte, start byte included
    THIRD_PARTY_CHECKSUM_EXCLUDE_START = 2,   ///< sum from the byte after the start byte
    THIRD_PARTY_CHECKSUM_TOVRIN        = 3    ///< one byte 0x20..0x7F just before the end bytes
};

/** The start byte of a 3rd-party message. Saved as "START_TYPE". */
enum Kavrel3rdPartyStringStart : int
{
    THIRD_PARTY_START_NONE   = 0,
    THIRD_PARTY_START_CUSTOM = 1
};

/** The end bytes of a 3rd-party message. Saved as "END_TYPE". */
enum Kavrel3rdPartyStringEnd : int
{
    THIRD_PARTY_END_NONE   = 0,
    THIRD_PARTY_END_CR     = 1,   ///< 0x0D
    THIRD_PARTY_END_LF     = 2,   ///< 0x0A
    THIRD_PARTY_END_CRLF   = 3,   ///< 0x0D 0x0A
    THIRD_PARTY_END_CUSTOM = 4
};

/** How the value is encoded in a 3rd-party message. Saved as "VALUE_FORMAT". */
enum Kavrel3rdPartyValueFormat : int
{
    THIRD_PARTY_VALUE_NONE    = 0,
    THIRD_PARTY_VALUE_DECIMAL = 1,   ///< decimal text, scaled by the DSP decimals
    THIRD_PARTY_VALUE_INT32   = 2,   ///< 4 bytes, signed, most significant first
    THIRD_PARTY_VALUE_UINT16  = 3,   ///< 2 bytes, unsigned, most significant first
    THIRD_PARTY_VALUE_INT8    = 4,   ///< 1 byte, signed
    THIRD_PARTY_VALUE_TOVRIN  = 5    ///< base-96 digits, each plus 32, most significant first
};

/** How the raw message texts are written. Saved as "STRING_FORMAT"; any other
    number makes every conversion fail. */
enum : int
{
    THIRD_PARTY_STRING_TEXT          = 0,   ///< every UTF-8 byte is one message byte
    THIRD_PARTY_STRING_HEX_SPACE     = 1,
    THIRD_PARTY_STRING_HEX_COMMA     = 2,
    THIRD_PARTY_STRING_DECIMAL_SPACE = 3,
    THIRD_PARTY_STRING_DECIMAL_COMMA = 4
};

//==============================================================================
/**
    The settings of a 3rd-party parameter that shape its bytes on the wire:
    the text format, the start byte, the end bytes, the checksum, where the
    value sits in the reply and how it is encoded. Positions are 1-based in the
    complete message, as the user gives them; -1 means unset.
*/
struct X3rdPartyFraming
{
    int stringFormat = THIRD_PARTY_STRING_TEXT;
    Kavrel3rdPartyStringStart startType = THIRD_PARTY_START_NONE;
    unsigned char customStartByte = 0;
    Kavrel3rdPartyStringEnd endType = THIRD_PARTY_END_NONE;
    unsigned char customEndByte = 0;
    Kavrel3rdPartyCheckSumType checkSumType = THIRD_PARTY_CHECKSUM_NONE;
    int checkSumStart = -1;
    int checkSumLength = -1;
    Kavrel3rdPartyValueFormat valueFormat = THIRD_PARTY_VALUE_NONE;
    int readResultValueStart = -1;
    int readResultValueLength = -1;
    int dspDecimals = 0;

    /** 1 with a custom start byte, else 0. */
    int getStartByteCount() const noexcept;
    /** The start byte in use (0 without one). */
    unsigned char getStartByte() const noexcept;
    /** 0, 1 or 2. */
    int getEndByteCount() const noexcept;
    /** The last byte of the end sequence (0 without one). */
    unsigned char getEndByte() const noexcept;
    /** Writes the end sequence into the two bytes and returns its length. */
    int getEndBytes (unsigned char (&bytes)[2]) const noexcept;
};

//==============================================================================
/**
    Builds and reads the raw messages of a 3rd-party parameter: texts become
    complete messages (start byte, data, end bytes, checksum), replies are
    checked and their value decoded, raw values are turned into display texts
    and back. Bytes in, bytes or values out; nothing here touches a socket or
    a model object, and nothing logs.

    Checksums (types 1 and 2): the 32-bit sum of the bytes from the first (or
    from the one after the start byte) up to the last byte before the end
    bytes, each taken as a signed 8-bit number, with the checksum field zero
    while summing; the field receives the sum least significant byte first
    (bytes beyond the fourth are 0). Type 3: the unsigned sum modulo 256 of
    every byte before the checksum byte, then modulo 96, plus 32. A reply is
    checked by recomputing its checksum with the very same rule, so that
    every reply built the way the messages are built is accepted.

    Replies are read only within their own bytes and those of the expected
    reply, whatever the positions in the settings say.

    Stateless and thread-safe.
*/
class X3rdPartyMessage
{
public:
    /** Builds the complete message of a raw text.

        The token list is emptied, then, with keepTokens, receives the text of
        every byte token (format 0: the one-character substrings at the UTF-8
        byte positions). An empty text gives an empty message and true. False
        leaves the message unchanged for a text over C_maximumTextBytes, a
        string format outside 0 to 4 or a byte value outside 0 to 255; a false
        from the checksum leaves the message complete but without checksum.
    */
    static bool xconvertStringToBinary (const X3rdPartyFraming& framing, const juce::String& text,
                                        juce::MemoryBlock& message, juce::StringArray& tokens, bool keepTokens);

    /** Writes the checksum into a complete message. False (message unchanged)
        for an empty message, a type 1 or 2 field that starts within the start
        bytes or does not end before the end bytes, or a type 3 message
        shorter than 3 bytes. Types without checksum: true. */
    static bool xgenerateCheckSum (const X3rdPartyFraming& framing, juce::MemoryBlock& message);

    /** Checks a reply against its checksum and against the expected reply
        (every byte outside the checksum and value windows must match; the
        reply may be shorter, not longer) and decodes its value. On false the
        value is left as it was, except for the value formats without value,
        which set it to 0. */
    static bool XinterpretReadResultString (const X3rdPartyFraming& framing, const juce::MemoryBlock& expectedReply,
                                            const juce::MemoryBlock& reply, int& value);

    /** Decodes length value bytes. Format 1 reads decimal text up to length or
        the first zero byte (scaled by 10^decimals for 1 to 4 decimals,
        truncated; otherwise read as an integer); 2, 3 and 4 need exactly 4, 2
        and 1 bytes; 5 reads base-96 digits (none: 0). Numbers beyond the int
        range saturate. False, value unchanged, for another format, a wrong
        length or null data. */
    static bool xobtainValue (Kavrel3rdPartyValueFormat format, int dspDecimals,
                              const unsigned char* data, int length, int& value);

    /** The raw value divided by 10^decimals with that many decimals ("%.Nf")
        for 1 to 4 decimals; otherwise the plain integer. */
    static juce::String XconvertUIRawToUIString (int dspDecimals, int raw);

    /** As XconvertUIRawToUIString with the decimal-text value format; the plain
        integer for the other formats. */
    static juce::String XconvertDSPRawToDSPString (Kavrel3rdPartyValueFormat format, int dspDecimals, int raw);

    /** The raw value of a display value: scaled by 10^decimals for the
        decimal-text format with 1 to 4 decimals, then floor (x + 0.5),
        saturated to the int range (NaN gives 0). */
    static int XconvertDSPDoubleToDSPRaw (Kavrel3rdPartyValueFormat format, int dspDecimals, double displayValue);

    //==============================================================================
    /** The longest raw text, in UTF-8 bytes. */
    static constexpr int C_maximumTextBytes = 1024;

    /** Texts of the configuration screen, indexed by the enumerations. */
    static const juce::String C_checkSumTypeName[4];   ///< "None", "Include Start Byte", ...
    static const juce::String C_valueFormatName[6];    ///< "None", "String Decimal Value", ...
    static const juce::String C_transportName[2];      ///< "TCP/IP", "UDP/IP"
};
