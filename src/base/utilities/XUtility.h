#pragma once

#include <base/core/KavrelTypes.h>

#include <juce_core/juce_core.h>

#include <cstring>

//==============================================================================
/**
    Static conversions shared by every subsystem. The helpers never throw and
    do not log, except the zip readers when they refuse an archive: a parser
    returns bool and zeroes its output on failure, a converter returns the
    empty text for an empty input.
*/
class XUtility
{
public:
    /** The current local time as "%4d-%02d-%02d %02d:%02d:%02d.%03d", read once
        with millisecond resolution; 23 characters with a four-digit year. */
    static juce::String XgetCurrentTimeStamp();

    /** Reads text the way the C library's atoi does: leading white space, an
        optional sign, decimal digits up to the first other character; 0 when
        there are none. Values beyond the int range saturate instead of
        overflowing. */
    static int XatoiText (const juce::String& text) noexcept;

    /** Reads a signed decimal number like XatoiText, over the 64-bit range;
        values beyond it saturate. */
    static juce::int64 XparseInteger64 (const juce::String& text) noexcept;

    /** Reads an unsigned decimal number the way strtoull does: leading white
        space, an optional sign, the digits up to the first other character. A
        minus sign negates modulo 2^64 (the two's complement that narrow signed
        fields need); a value beyond the 64-bit range saturates to the maximum. */
    static juce::uint64 XparseUnsigned64 (const juce::String& text) noexcept;

    /** Reads the leading floating-point number of text as
        juce::String::getDoubleValue does (white space, sign, digits, point,
        exponent, "inf", "nan"), safe for texts from outside. The framework's
        reader overflows an int on a long exponent, so an exponent of more than
        C_maximumExponentDigits significant digits never reaches it: a value
        beyond the double range gives infinity with the mantissa's sign, one
        below it zero, and one that a long mantissa brings back into range is
        read normalised. A mantissa of zeros gives zero whatever its exponent.
        Malformed UTF-8 is read as U+FFFD. */
    static double XparseDouble (const juce::String& text);

    /** The longest exponent, in significant digits, that XparseDouble hands
        to the framework's reader. */
    static constexpr int C_maximumExponentDigits = 4;

    /** Reads a boot id written as hexadecimal text: every hexadecimal digit
        counts in order, every other character is skipped (so "0x" does no
        harm), and the low 16 bits are kept. No digits: 0. */
    static juce::uint16 XparseHexBootID (const juce::String& text) noexcept;

    /** A double converted to int, saturating at the int range; NaN gives 0. */
    static int XsaturateToInt (double value) noexcept;

    /** The application-wide empty text, never changed. */
    static const juce::String C_stringEmpty;

    /** Returns the text of a row of the localised message table in the current
        language, or an empty text when it has none. */
    using XMessageLookup = juce::String (*) (int row);

    /** Installs the message-table lookup. The localised text tables sit above this
        layer, so they hand their lookup in at start-up. Null removes it. Any thread. */
    static void XsetMessageLookup (XMessageLookup lookup) noexcept;

    /** The message row in the current language; english (the row's English
        column) until the tables are installed or when the row has no text. */
    static juce::String XgetMessage (int row, const juce::String& english);

    /** The same seam for the label table, which names progress steps and
        controls: the lookup gives a label row in the current language. */
    static void XsetLabelLookup (XMessageLookup lookup) noexcept;

    /** The label row in the current language; english until the tables are
        installed or when the row has no text. */
    static juce::String XgetLabel (int row, const juce::String& english);

    //==============================================================================
    // Addresses and Ethernet settings (XUtilityAddress.cpp)
    /** The characters of one number of an IPv4 text ("0123456789-"). */
    static const juce::String C_validDecimalChar;
    /** The minus sign, allowed only as the first character of a number. */
    static const juce::String C_minusSignChar;
    /** The characters of one group of a MAC text ("0123456789AaBbCcDdEeFf"). */
    static const juce::String C_validHexChar;
    /** The characters allowed between two groups of a MAC text (":-"). */
    static const juce::String C_validMacSeparacter;

    /** Rows of the localised message table used by XvalidateEthernetSetup. */
    static constexpr int C_messageZeroAddress  = 351;
    static constexpr int C_messageOtherSegment = 352;

    /** Reads a dotted IPv4 text ("192.168.1.10") into 4 bytes in text order.

        Exactly four numbers of 0 to 255 separated by '.'; each number is made of
        decimal digits with an optional leading '-' and read as atoi reads it, so
        "010" is 10 and "-0" is 0. On any failure all 4 bytes are 0 and the result
        is false; a null address gives false and writes nothing.
    */
    static bool XconvertStringToIPAddress (const juce::String& text, juce::uint8* address);

    /** The same parse, packed with the first number most significant
        (192.168.1.10 gives 0xC0A8010A); 0 when the text is not valid. */
    static juce::uint32 XconvertStringToIPAddress (const juce::String& text);

    /** The 4 bytes as unpadded decimal numbers joined by '.'; empty for null. */
    static juce::String XconvertIpAddressToString (const juce::uint8* address);

    /** Reads a MAC text of six hexadecimal pairs at positions 0, 3, 6, 9, 12 and 15,
        each of the first five followed by ':' or '-' (mixing is allowed); the last
        pair may be a single digit at the end of the text, and anything after
        position 16 is ignored. On failure the 6 bytes are 0 and the result is
        false; a null address gives false and writes nothing.
    */
    static bool XconvertStringToMacAddress (const juce::String& text, juce::uint8* address);

    /** The 6 bytes as upper-case pairs joined by '-' (00-1A-2B-3C-4D-5E); empty
        for null. */
    static juce::String XconvertMacAddressToString (const juce::uint8* address);

    /** Checks a static network set-up (each address 4 bytes) before it is applied.

        With DHCP on the result is true and nothing is looked at. Otherwise an
        address of 0.0.0.0 (or a null address) gives message 351, and a gateway
        outside the IP address's subnet gives message 352. The message, in the
        current language, is written to error only on failure.
    */
    static bool XvalidateEthernetSetup (const juce::uint8* ip, const juce::uint8* gateway,
                                        const juce::uint8* mask, bool dhcp, juce::String& error);

    /** True when the 4 mask bytes, read first byte first, are a run of ones
        followed only by zeros (255.255.240.0, 0.0.0.0); false for a mask with
        holes (255.0.255.0) and for null. */
    static bool XisContiguousSubnetMask (const juce::uint8* mask) noexcept;


    //==============================================================================
    // Text, hex and typed values (XUtilityText.cpp)
    /** Hexadecimal digits and the space ("0123456789AaBbCcDdEeFf "). */
    static const juce::String C_validHexCharWithSpace;
    /** The characters of a decimal number text ("0123456789.-"). */
    static const juce::String C_validDoubleChar;
    /** The decimal point ("."). */
    static const juce::String C_decimalChar;
    /** "0" and "1", the texts of false and true. */
    static const juce::String C_string0;
    static const juce::String C_string1;

    /** Replaces value with the value that text stores under type: 0 atoi reading,
        1 true only for "1", 2 double, 3 the text, 4 a byte block from hexadecimal
        pairs. A type outside 0 to 4 leaves value as it was. */
    static void XconvertStringToVarDataValue (juce::var& value, KavrelValueDataType type, const juce::String& text);

    /** The text stored for value under type: 0 decimal, 1 "1" or "0", 2 the
        default text of a double, 3 the value's text, 4 two lower-case digits per
        byte without separators (empty for no or an empty block). A type outside
        0 to 4 gives the empty text. */
    static juce::String XconvertVarDataValueToString (const juce::var& value, KavrelValueDataType type);

    /** high x 16 + low, each digit '0'-'9', 'A'-'F' or 'a'-'f'; any other
        character counts 0. */
    static juce::uint8 XconvertHexToNum (juce::juce_wchar high, juce::juce_wchar low) noexcept;

    /** The UTF-8 bytes of text as "%02x" pairs separated by single spaces. */
    static juce::String XconvertStringToHexDisplayStirng (const juce::String& text);

    /** The bytes of block as "%02x" pairs separated by single spaces. */
    static juce::String XconvertMemoryBlockToDisplayString (const juce::MemoryBlock& block);

    /** count bytes from data as "%02x" pairs separated by single spaces; empty for
        null data or a count of 0. */
    static juce::String XformatHexStringData (const void* data, juce::uint32 count);

    /** One character per byte: 0x80 and above, CR and LF give '.', a zero byte
        gives nothing, any other byte its own character. */
    static juce::String XconvertByteToASCII (const juce::MemoryBlock& block);

    /** True when block holds no byte of 0x80 or above, no CR and no LF, so that
        it can be shown as ASCII text (also true for an empty block). */
    static bool XisASCIIHexData (const juce::MemoryBlock& block);

    /** Loads block from a non-empty text of hexadecimal digits and spaces
        ("0A ff" gives 0A FF) and returns true; any other text gives false and
        leaves block as it was. */
    static bool XloadMemoryBlockWithHexString (const juce::String& text, juce::MemoryBlock& block);

    /** True when text is non-empty, made of "0123456789.-", holds '-' only as its
        first character and '.' at most once. No exponent, plus sign or space. */
    static bool XisDoubleNumberString (const juce::String& text);

    /** Composes caption and the bytes as "%02x " for a debugger to look at;
        produces no output. */
    static void XdumpBuffer (const juce::String& caption, const void* data, int count);

    /** Removes one pair of enclosing double quotes, then turns every backslash
        followed by a double quote into a double quote. */
    static juce::String XunescapeString (const juce::String& text);

    /** The label with every line feed replaced by a space, for the web
        control-panel export. */
    static juce::String XconvertLabelStringToWebLabelString (const juce::String& text);

    /** The embedded-resource name of a file name: '-' and '.' become '_'
        (my-logo.png gives my_logo_png). */
    static juce::String XconvertFileNameToResourceName (const juce::String& fileName);

    /** The file's name without folder and without its last extension
        (archive.tar.gz gives archive.tar, .profile gives the empty text). */
    static juce::String XgetFileName (const juce::File& file);

    /** Fills a fixed-width field of size bytes with the UTF-8 bytes of text and
        zeros after them. A text as long as the field or longer fills it without a
        terminating zero and may cut a character of several bytes. Does nothing
        for a null array. */
    static void XfillCharArrayWithString (char* array, int size, const juce::String& text);

    /** The text of a fixed-width field: its bytes up to the first 0x00 or 0xFF,
        at most size of them, decoded as UTF-8. Never reads beyond size. */
    static juce::String XcreateStringFromCharArray (const char* array, int size);

    //==============================================================================
    // Names, versions, time texts and event strings (XUtilityNames.cpp)
    /** Any of these separates two fields of a version text (" .-_"). */
    static const juce::String C_versionSeparatorChar;
    /** Characters refused in a third-party control name: '=', '"' and ' '. */
    static const juce::String C_invalid3rdPartyNameChar;
    /** Local time text compared with a device's clock ("%Y-%m-%d %H:%M:%S"). */
    static const juce::String C_timeFormat;

    /** time as C_timeFormat gives it. Safe from any thread: juce's formatter
        keeps a converted copy inside the format string it is handed, so a
        format string shared between threads must not go to it directly. */
    static juce::String XformatTime (juce::Time time);

    /** True when name is the dashed MAC text under which the maker's devices
        appear on the Dante network: 17 UTF-8 bytes with '-' at byte positions
        2, 5, 8, 11 and 14. The other characters are not tested. */
    static bool XisKavrelDanteName (const juce::String& name);

    /** Splits a Dante connection name "channel@device" at its first '@'. Without
        '@' the whole text is the device and the channel is empty; a leading '@'
        empties both. Both outputs are always written. */
    static void XbreakDanteConnectionName (const juce::String& connection, juce::String& device, juce::String& channel);

    /** Splits a proxy's action message "action@number" at its first '@'. A
        leading '@' keeps the whole message as the action with number 0; without
        '@' the action is empty and the whole message is read as the number. */
    static void XbreakActionEventString (const juce::String& message, juce::String& action, int& number);

    /** True when actual is at least required, both read as major, minor and
        build separated by any of C_versionSeparatorChar (missing or non-numeric
        fields read 0, fields after the third are ignored). An empty required
        version is always met; an empty actual version never meets a
        non-empty one. */
    static bool XcheckDeviceVersion (const juce::String& required, const juce::String& actual);

    /** True when name holds none of '=', '"' and ' '. Otherwise refused is set to
        those of them that occur, each once in that order, and the result is
        false; refused is untouched on success. */
    static bool Xvalidate3rdPartyControlName (const juce::String& name, juce::String& refused);

    /** True when time, a "%Y-%m-%d %H:%M:%S" local time text, sorts strictly
        between the computer's clock minus and plus 30 seconds. ahead is set to
        whether it sorts after the upper bound. The texts are compared by
        character code, which is time order for this fixed-width form. */
    static bool XvalidateTimeWithSystemClock (const juce::String& time, bool& ahead);

    /** The same check against now instead of the computer's clock. */
    static bool XvalidateTimeWithSystemClock (const juce::String& time, bool& ahead, juce::Time now);

    /** The current local time as "%4d-%02d-%02d %02d:%02d:%02d". */
    static juce::String XgetCurrentTimeStampUpToSecond();

    //==============================================================================
    // Hashes, file digest and file signature (XUtilityHash.cpp)
    /** The attribute that holds a signed file's signature: "FILE_HASH". */
    static const juce::String C_signatureHashName;

    /** The 32 characters that stand in the signature field while the signature
        is computed. The schematic writer stores them as the value of FILE_HASH,
        so a file saved but never signed holds them. */
    static const juce::String C_signatureEmptyHash;

    /** The MD5 of the file's bytes as 32 lower-case hexadecimal digits. Empty
        when the path is empty, names nothing or a folder, when the file cannot
        be opened or read, is empty, or is 2^31 bytes or larger.
        Any thread. */
    static juce::String XgenerateFileHashCode (const juce::File& file);

    /** Folds the lower-case MD5 digest text of the bytes from 0 by
        h = h * 31 + character, modulo 2^32: the same value as hashCode() of
        that text. Zero bytes hash the digest of no data. */
    static juce::uint32 Xgenerate32BitHashForMemoryBlock (const juce::MemoryBlock& block);

    /** As above for numBytes bytes from data; numBytes must not be negative. */
    static juce::uint32 Xgenerate32BitHashForMemoryBlock (const void* data, int numBytes);

    /** As the 32-bit hash with the multiplier 101, modulo 2^64: the same value
        as hashCode64() of the digest text. */
    static juce::int64 Xgenerate64BitHashForMemoryBlock (const juce::MemoryBlock& block);

    /** As above for numBytes bytes from data; numBytes must not be negative. */
    static juce::int64 Xgenerate64BitHashForMemoryBlock (const void* data, int numBytes);

    /** True when the file's text carries a matching FILE_HASH value: the 32
        characters after the first FILE_HASH=" must equal the MD5 digest text
        of the file's text with those 32 characters replaced by
        C_signatureEmptyHash. This is a checksum of the file format, written by
        the program itself; it detects changes, it does not prove who made the
        file. False for an empty path, a missing file or a folder.
        Any thread. */
    static bool XvalidateFileSignature (const juce::File& file);

    //==============================================================================
    // Zip archives (XUtilityZip.cpp)
    // Every reader checks the entry names as bytes before the framework sees
    // them and refuses the whole archive, with the reason logged, when a name
    // is not UTF-8 or holds a zero byte.

    /** True when the size bytes at data open as a zip archive with at least
        one entry. The bytes are read in place and must stay valid during the
        call. Any thread. */
    static bool XisZipData (const void* data, size_t size);

    /** The stored paths of every entry of the zip file, in archive order;
        empty for an empty path, a missing file, a folder or a file that is no
        zip archive. Any thread. */
    static juce::StringArray XgetZipFileNames (const juce::File& file);

    /** Unpacks every entry of the archive at data below folder, creating
        sub-folders and replacing files that exist. Refuses the whole archive,
        before writing anything, when an entry's name is empty, its path is
        absolute (a leading "/", "\\" or "~", or a drive letter), has a ".."
        part (either slash separating) or would land outside folder, or when
        an entry is a symbolic link, or when the entries read more compressed
        bytes together than the archive holds (they share one stream), or
        claim more together than its bytes can unpack to (1,032 times its
        size and 258 bytes an entry, at most 4 GiB); the bytes written are
        counted against that bound as well, all entries together. The caller
        bounds it further with mostBytes, to what its kind of package holds
        (the help guides, the software installers): entries that claim more
        together are refused before anything is written, the sizes logged.
        The archive is unpacked whole into a fresh folder beside folder and
        only then moved into it, so that an entry cut short, longer than its
        header says or failing its checksum, a link lying in the way, a folder
        where the archive has a file (or the reverse) or a failed move leaves
        folder as it was (a missing folder is not even created). False as
        well for bytes that are no archive or an archive without entries.
        Any thread. */
    static bool XunzipBinaryData (const void* data, size_t size, const juce::File& folder,
                                  juce::int64 mostBytes = C_mostUnpackedBytes);

    /** The most any archive unpacked to a folder may write in all. */
    static constexpr juce::int64 C_mostUnpackedBytes = (juce::int64) 4 << 30;

    /** The most an entry unpacked to memory may hold, as its caller expects it
        (a firmware image, a design file), and what that is, for the message. */
    struct XUnzipLimit
    {
        juce::int64 largestEntry;
        const char* what;                   ///< "a firmware image": ends the refusal's text
        juce::String* refusal = nullptr;    ///< when given, receives why a refused archive was refused
    };

    /** Reads the archive's first entry into the start of block, enlarging block
        to the entry's length when it is smaller (it never shrinks it). True
        only when the entry has 1 to 2^31 - 1 bytes, no more than
        limit.largestEntry, and all of them were read; an entry over the limit
        is refused before anything is allocated, logged with its size and the
        limit. On false, block may already be enlarged and partly written,
        and limit.refusal, when given, says why ("entry 1 unpacks to ...").
        Any thread. */
    static bool XunzipMemoryToMemory (const void* data, size_t size, juce::MemoryBlock& block, const XUnzipLimit& limit);

    /** As XunzipMemoryToMemory for the first entry whose stored path equals
        name exactly, case included. */
    static bool XunzipIndividualFileMemoryToMemory (const void* data, size_t size,
                                                    const juce::String& name,
                                                    juce::MemoryBlock& block,
                                                    const XUnzipLimit& limit);

    //==============================================================================
    // CRC-32 (XUtilityCRC.cpp)
    /** The reflected CRC-32 table of the polynomial 0xEDB88320, as used by
        Ethernet and zip; complete once C_crc32Initialized reads true. */
    static juce::uint32 C_crcLookupTable[256];

    /** Set after all 256 table entries are written. */
    static std::atomic<bool> C_crc32Initialized;

    /** Fills C_crcLookupTable on the first call from any thread; later and
        concurrent calls wait for that fill and change nothing. The polynomial
        is fixed: the argument plays no part. */
    static void XinitializeCRC32Table (juce::uint32 polynomial = 0xEDB88320);

    /** The CRC register over length bytes from data, starting at 0xFFFFFFFF,
        without the final complement (CRC-32/JAMCRC); its complement is the
        standard CRC-32 of zip. A length of 0 or less gives 0xFFFFFFFF and reads
        nothing. The first argument plays no part. Builds the table when no
        one has yet. Any thread. */
    static juce::uint32 XcalculateCRC32 (juce::uint32 unused, const unsigned char* data, int length);

    //==============================================================================
    // Second-family USB firmware image text (XUtilityOstrevinFirmware.cpp)
    /** Reads the trailer of a second-family USB firmware image text: the last 14
        characters hold the record count (4 hex digits), the record length in
        characters (4), the model number's high byte (2) and low byte (2), and
        two characters that are not read. False, with the outputs untouched,
        for null data or a length outside 14 to 2,101,262. The record fields
        are not compared with the length here; the insertion checks them. */
    static bool XgetOstrevinFirmwareInfo (const juce::uint8* data, juce::uint32 length,
                                          juce::uint32& recordCount, juce::uint32& recordLength,
                                          juce::uint32& modelHigh, juce::uint32& modelLow);

    /** Writes firstText at image byte 16384 and secondText at image byte 16432
        of the decoded image and rewrites the recordCount records of
        recordLength characters at the start of data in place, upper-case
        digits and fresh record checksums; characters after the records are
        left alone. Each text takes as many bytes as it has characters, cut back
        to a whole UTF-8 character.

        textLength is the number of characters at data. Nothing is read or
        written, and the result is false, when data is null, recordLength is odd
        or below 2, the records run past textLength, or their bytes past the
        2,101,262-byte image. Uses a 2 MB work image on the heap. Any thread. */
    static bool XinsertModelStringIntoOstrevinFirmware (juce::uint8* data,
                                                        juce::uint32 recordCount,
                                                        juce::uint32 recordLength,
                                                        juce::uint32 textLength,
                                                        const juce::String& firstText,
                                                        const juce::String& secondText);

    //==============================================================================
    // Colour names and utility texts (XUtilityColours.cpp)
    /** Number of rows of the named-colour tables. */
    static constexpr int C_colourCount = 140;

    /** The colour names, index-parallel with C_colourARGB and C_colourID: row 0
        "DEFAULT", row 1 "TransparentBlack", then the CSS named colours with every
        grey spelled "Grey". Shared by colour properties, the DXF output and the
        colour picker. Built before main; read-only, any thread. */
    static const std::array<juce::String, C_colourCount> C_colourNameString;

    /** The 32-bit ARGB value of each row; rows 0 and 1 are opaque white. */
    static const std::array<juce::uint32, C_colourCount> C_colourARGB;

    /** The colour picker's item id of each row: row i holds i + 1. */
    static const std::array<int, C_colourCount> C_colourID;

    /** "DEFAULT": a colour property set to it takes its owner's own default. */
    static const juce::String C_defaultColourName;

    /** "TransparentBlack". */
    static const juce::String C_transparentColourName;

    /** The first row whose name equals name, letter case ignored; -1 when none. */
    static int XfindColourRow (const juce::String& name) noexcept;

    /** The RGB (low 24 bits) of the first row named name, letter case ignored, as
        a drawing takes it; white (0xFFFFFF) when no row matches. */
    static juce::uint32 XgetColourRGBForName (const juce::String& name) noexcept;

    /** True for a wall-controller panel password: empty, or exactly four
        characters all taken from C_validSimplePasswordCharacter. */
    static bool XisValidSimplePassword (const juce::String& password);

    /** Interface addresses the start-up listing drops: "127.0.0.1", "0.0.0.0". */
    static const juce::String C_filterOutIPs[2];

    /** "0123456789": the characters of a wall-controller panel password. */
    static const juce::String C_validSimplePasswordCharacter;

    /** The characters a new Dante device name may contain. */
    static const juce::String C_validDanteDeviceNameChar;

    /** One carriage return: the real line break of a text. */
    static const juce::String C_cr;

    /** Backslash and "r": a line break as stored texts write it. */
    static const juce::String C_escapedCr;

    /** "/D_B": leading part of a DSP parameter target in compiled data. */
    static const juce::String C_d_bTargetPrefix;
    static constexpr char C_d_bTargetPrefixBytes[5] = "/D_B";

    /** "/CTL": leading part of a control target in compiled data. */
    static const juce::String C_ctlTargetPrefix;
    static constexpr char C_ctlTargetPrefixBytes[5] = "/CTL";

    //==============================================================================
    // Target and data pair buffers (XUtilityPairBuffer.cpp)
    static constexpr unsigned char C_pairSeparator = ';';   ///< between two pairs, in place of the first's carriage return
    static constexpr unsigned char C_pairTargetEnd = ':';   ///< after a pair's target
    static constexpr unsigned char C_pairListEnd = 13;      ///< carriage return: after the last pair's data
    static constexpr unsigned char C_pairTextEnd = 0;       ///< after the text data of a "/CTL" or "/D_B" target

    /** Appends one numeric pair (target, ":", data, carriage return) at position
        of a buffer of bufferSize bytes. When position is not 0 the byte before it
        (the previous pair's closing carriage return) becomes ";". Position moves
        past the new carriage return.

        Returns false and writes nothing when the buffer is null or the pair does
        not fit (target + data + position + 2 > bufferSize). A "/CTL" or "/D_B"
        target is written all the same but logged as an error, since those
        targets carry text data.

        Stateless; any thread, on a buffer the caller owns. */
    static bool XaddNextNumericSegmentToBuffer (unsigned char* buffer, juce::uint32 bufferSize,
                                                juce::uint32& position,
                                                const unsigned char* target, juce::uint32 targetLength,
                                                const unsigned char* data, juce::uint32 dataLength);

    /** The writing of XaddNextNumericSegmentToBuffer alone, for a caller that
        has made sure the pair fits and vetted it (XvetNumericPair): writers
        of many pairs check their room once. */
    static void XputNumericPair (unsigned char* buffer, juce::uint32& position,
                                 const unsigned char* target, juce::uint32 targetLength,
                                 const unsigned char* data, juce::uint32 dataLength) noexcept
    {
        auto p = position;

        if (p != 0)
            buffer[p - 1] = C_pairSeparator;

        if (targetLength > 0)
            std::memcpy (buffer + p, target, targetLength);

        p += targetLength;
        buffer[p++] = C_pairTargetEnd;

        for (juce::uint32 i = 0; i < dataLength; ++i)
            buffer[p++] = data[i];

        buffer[p++] = C_pairListEnd;
        position = p;
    }

    /** Whether a target is a "/CTL" or "/D_B" one, whose data is text. Control
        and DSP-block targets carry text data closed by a NUL rather than
        numeric data. A target shorter than the prefix never matches: in the
        buffer its colon would sit where the prefix has a letter. */
    static bool XisTextDataTarget (const unsigned char* target, size_t targetLength) noexcept
    {
        return targetLength >= 4
            && (std::memcmp (target, C_ctlTargetPrefixBytes, 4) == 0 || std::memcmp (target, C_d_bTargetPrefixBytes, 4) == 0);
    }

    /** What XaddNextNumericSegmentToBuffer asks of a pair besides its room:
        false for a length without its bytes; a text target is logged as an
        error and taken. */
    static bool XvetNumericPair (const unsigned char* target, juce::uint32 targetLength,
                                 const unsigned char* data, juce::uint32 dataLength);

    /** Reads the pair that starts at position of a buffer of bufferLength bytes
        and moves position to the next pair. The outputs point into the buffer;
        data is null when the pair's data is empty.

        A "/CTL" or "/D_B" target has text data, closed by a NUL (followed by ";"
        when another pair follows); its data never includes the buffer's last
        byte. Other targets have data up to the next ";" or carriage return; a
        closing carriage return is left at position, so the walk ends there.

        Returns false at the end of the buffer or on a malformed pair; position is
        then unchanged, but the target outputs may already hold the target that
        was found. Never reads past the buffer. Stateless; any thread. */
    static bool XobtainNextTargetDataPairFromBuffer (const unsigned char* buffer, juce::uint32 bufferLength,
                                                     juce::uint32& position,
                                                     const unsigned char*& target, juce::uint32& targetLength,
                                                     const unsigned char*& data, juce::uint32& dataLength);

    /** A copy of text in which every backslash-"r" pair (lower-case r only) is
        one carriage return. */
    static juce::String XreplaceEscapedCRtoStringCR (const juce::String& text);

    //==============================================================================
    // Coefficient and configuration files (XUtilityFileLoaders.cpp)
    /** Reads the coefficients of an FIR filter from a text file into block, each
        as a big-endian IEEE-754 single. Numbers are tokens that start with one of
        "0123456789+-." and end at a line feed, carriage return, blank or ",";
        a token holding a byte of 0x80 or above is dropped.

        On failure returns false, sets errorText to the message for the user and
        leaves block untouched: the file cannot be opened, holds no token, or
        holds more than maxTapCount values. Message thread (module view). */
    static bool XloadFIRCoefficientFromFile (const juce::File& file, juce::MemoryBlock& block,
                                             int maxTapCount, juce::String& errorText);

    /** Reads an echo-canceller configuration file into block, bytes unchanged.
        On failure (no such file, a folder, unreadable or empty) returns false,
        sets errorText and leaves block untouched. Message thread. */
    static bool XloadAECADIConfigFromFile (const juce::File& file, juce::MemoryBlock& block,
                                           juce::String& errorText);

    /** Reads a whole non-empty file into a new array. On success *data points to
        an array of size bytes that the caller releases with delete[]; on failure
        *data is null, size is 0 and false is returned. Any thread. */
    static bool XloadDataFromFile (const juce::String& path, unsigned char** data, juce::uint32& size);
};
