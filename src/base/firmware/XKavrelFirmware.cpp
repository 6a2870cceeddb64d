#include "XKavrelFirmware.h"

#include <base/core/XLogger.h>
#include <base/utilities/XBigEndian.h>
#include <base/utilities/XUtility.h>

#include <climits>
#include <cstdio>

namespace
{
    constexpr juce::uint32 kavrelFirmwareTrailerLength = 6;
    constexpr int bootTextLength = 4;
    constexpr int kindTextLength = 2;

    /** The bytes up to the first zero byte, each taken as one character, so
        that bytes which are no ASCII never make an invalid text. */
    juce::String prefixedTrailerText (const juce::uint8* bytes, int count)
    {
        juce::String text ("0x");

        for (int i = 0; i < count && bytes != nullptr && bytes[i] != 0; ++i)
            text += juce::String::charToString ((juce::juce_wchar) bytes[i]);

        return text;
    }

    /** Hexadecimal value of a text, skipping every character that is no
        hexadecimal digit; so "0x" reads as 0 and "0x 123" as 0x123. */
    juce::uint32 hexValueSkippingOthers (const juce::String& text)
    {
        juce::uint32 value = 0;

        for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
        {
            const auto digit = juce::CharacterFunctions::getHexDigitValue (*p);

            if (digit >= 0)
                value = (value << 4) | (juce::uint32) digit;
        }

        return value;
    }

    juce::String englishLiteral (int row)
    {
        switch (row)
        {
            case 211: return "Invalid Firmware File Size. Operation Abort.";
            case 213: return "Invalid Firmware File Type. (Expected->Actual) : ";
            case 450: return "File not found : ";
            case 451: return "Firmware file does not contain CPU firmware data.";
            case 452: return "Firmware file does not contain Main board firmware data.";
            case 453: return "Unsupported device bootID : ";
            case 475: return "Firmware file does not contain Front Panel firmware data.";
            default:  return {};
        }
    }
}


const juce::String XKavrelFirmware::C_refusedFileText ("The firmware file is refused: ");

//==============================================================================
bool XKavrelFirmware::XloadFirmwareFile (KavrelFirmwareType type, juce::File& file, juce::String& message)
{
    if (xisMissing (file, message))
        return false;

    juce::String reason;
    auto stream = XopenForWholeRead (file, "XKavrelFirmware::XloadFirmwareFile", &reason);

    if (stream == nullptr)
    {
        if (reason.isNotEmpty())
            message = C_refusedFileText + reason;

        return false;
    }

    firmwareSize = (juce::uint32) stream->getTotalLength();

    if (firmwareSize == 0)
    {
        XLogger::Xlog (XLOG_ERROR, "XKavrelFirmware::XloadFirmwareFile: invalid firmware size for file:" + file.getFileName());
        message = XliteralText (XLITERAL_INVALID_FILE_SIZE);
        return false;
    }

    if (! XreadIntoBuffer (*stream, firmwareData, firmwareSize))
        return false;

    firmwareType = type;
    return true;
}

bool XKavrelFirmware::XvalidateFirmwareData (juce::uint16 bootID, juce::uint8 kind, juce::String& message)
{
    const juce::uint8* trailer = nullptr;

    if (firmwareData != nullptr && firmwareSize >= kavrelFirmwareTrailerLength)
        trailer = firmwareData + firmwareSize - kavrelFirmwareTrailerLength;
    else
        XLogger::Xlog (XLOG_ERROR, "XKavrelFirmware::XvalidateFirmwareData: image of "
                                       + juce::String (firmwareSize) + " bytes is too short for its trailer");

    const auto bootText = prefixedTrailerText (trailer, bootTextLength);
    const auto kindText = prefixedTrailerText (trailer != nullptr ? trailer + bootTextLength : nullptr, kindTextLength);

    // The label reads "(Expected->Actual)": what the device expects, then what the file holds.
    if (hexValueSkippingOthers (kindText) != kind)
    {
        message = XliteralText (XLITERAL_INVALID_FILE_TYPE) + juce::String::toHexString ((int) kind) + "->" + kindText;
        return false;
    }

    if (hexValueSkippingOthers (bootText) != bootID)
    {
        message = XliteralText (XLITERAL_INVALID_FILE_TYPE) + juce::String::toHexString ((int) bootID) + "->" + bootText;
        return false;
    }

    return true;
}

void XKavrelFirmware::XsetSerialPortName (const juce::String& name)
{
    serialPortName = name;
}

void XKavrelFirmware::XreplaceFirmwareBootID (juce::uint16 bootID)
{
    if (firmwareData == nullptr || firmwareSize < kavrelFirmwareTrailerLength)
        return;

    char text[8] = {};
    std::snprintf (text, sizeof (text), "%4x", (unsigned int) bootID);
    std::memcpy (firmwareData + firmwareSize - kavrelFirmwareTrailerLength, text, (size_t) bootTextLength);
}

//==============================================================================
juce::String XKavrelFirmware::XliteralText (LiteralRow row)
{
    return XUtility::XgetMessage ((int) row, englishLiteral ((int) row));
}

bool XKavrelFirmware::XisExistingFile (const juce::File& file)
{
    return file.getFullPathName().isNotEmpty() && file.existsAsFile();
}

bool XKavrelFirmware::xisMissing (const juce::File& file, juce::String& message)
{
    if (XisExistingFile (file))
        return false;

    message = XliteralText (XLITERAL_FILE_NOT_FOUND) + file.getFullPathName();
    return true;
}

std::unique_ptr<juce::FileInputStream> XKavrelFirmware::XopenForWholeRead (const juce::File& file, const char* caller,
                                                                          juce::String* reason)
{
    auto stream = std::make_unique<juce::FileInputStream> (file);

    if (! stream->openedOk())
        return nullptr;

    // The whole file is read into one block: a bound keeps a file of
    // gigabytes from taking the memory (and the 32-bit sizes from wrapping).
    static_assert (C_maxFileBytes < (juce::int64) std::numeric_limits<juce::uint32>::max(), "sizes are 32 bits wide");

    if (stream->getTotalLength() > C_maxFileBytes)
    {
        const auto why = "it has " + juce::String (stream->getTotalLength()) + " bytes, more than the "
                       + juce::String (C_maxFileBytes) + " a firmware file may take";
        XLogger::Xlog (XLOG_ERROR, juce::String (caller) + ": " + file.getFileName() + " refused: " + why);

        if (reason != nullptr)
            *reason = why;

        return nullptr;
    }

    return stream;
}

bool XKavrelFirmware::XreadIntoBuffer (juce::InputStream& stream, juce::HeapBlock<juce::uint8>& data, juce::uint32 size)
{
    data.free();
    data.allocate ((size_t) size, false);

    // InputStream::read takes an int count, so a large file is read in slices.
    constexpr juce::uint32 slice = 1u << 30;

    for (juce::uint32 done = 0; done < size;)
    {
        const auto wanted = (int) juce::jmin (slice, size - done);

        if (stream.read (data + done, wanted) != wanted)
            return false;

        done += (juce::uint32) wanted;
    }

    return true;
}

void XKavrelFirmware::XstoreCopy (juce::HeapBlock<juce::uint8>& data, juce::uint32& storedSize,
                                  const void* bytes, juce::uint32 size)
{
    data.free();
    storedSize = size;

    if (size > 0)
    {
        data.allocate ((size_t) size, false);
        std::memcpy (data, bytes, (size_t) size);
    }
}

juce::uint32 XKavrelFirmware::XstandardCRC32 (const juce::uint8* bytes, size_t size)
{
    jassert (size <= (size_t) INT_MAX);   // callers refuse larger images first

    XUtility::XinitializeCRC32Table();
    return ~XUtility::XcalculateCRC32 (0, bytes, (int) size);
}

juce::uint32 XKavrelFirmware::XreadBigEndian32 (const juce::uint8* bytes) noexcept
{
    return XBigEndian::Xread32 (bytes);
}

void XKavrelFirmware::XwriteBigEndian32 (juce::uint8* bytes, juce::uint32 value) noexcept
{
    XBigEndian::Xwrite32 (bytes, value);
}
