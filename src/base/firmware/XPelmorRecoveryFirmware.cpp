#include "XPelmorRecoveryFirmware.h"

#include <base/core/XLogger.h>
#include <base/settings/XSystemSetting.h>

#include <climits>

namespace
{
    constexpr juce::uint64 fileHeaderLength = 6;        // CRC-32 and the two boot-id bytes
    constexpr juce::uint64 lengthWordSize = 4;
    constexpr int xfwWriteBufferSize = 32768;
    constexpr int zipCompressionLevel = 9;
}

const juce::String XPelmorRecoveryFirmware::C_recoveryXfwName ("recovery.xfw");
const juce::String XPelmorRecoveryFirmware::C_recoveryZipName ("recovery.zip");

//==============================================================================
XPelmorRecoveryFirmware::XPelmorRecoveryFirmware (KavrelPelmorRecoveryType type)
    : recoveryType (type)
{
    firmwareType = XFIRMWARE_PELMOR;
}

juce::uint16 XPelmorRecoveryFirmware::XValidategetFWFileBootID (juce::File file)
{
    juce::HeapBlock<juce::uint8> bytes;
    juce::uint32 length = 0;

    if (! XreadVerifiedRecoveryFile (file, bytes, length, "XPelmorRecoveryFirmware::XValidategetFWFileBootID"))
        return 0;

    return (juce::uint16) ((bytes[4] << 8) | bytes[5]);
}

bool XPelmorRecoveryFirmware::XloadDataFromFirmwareFile (KavrelFirmwareType kind, juce::File file)
{
    juce::HeapBlock<juce::uint8> bytes;
    juce::uint32 length = 0;

    // The USB path hands these parts straight to the boot loader, so the CRC is checked here
    // as well as by the network path's boot-id test.
    if (! XreadVerifiedRecoveryFile (file, bytes, length, "XPelmorRecoveryFirmware::XloadDataFromFirmwareFile"))
        return false;

    recoveryBootID[0] = bytes[4];
    recoveryBootID[1] = bytes[5];

    if (kind == XFIRMWARE_PELMOR && recoveryType == XRECOVERY_PELMOR_CPU_BOARD)
        return XloadCPUBoardBody (bytes, length);

    XstoreCopy (part1Data, part1Size, bytes + fileHeaderLength, length - (juce::uint32) fileHeaderLength);
    return true;
}

bool XPelmorRecoveryFirmware::XloadCPUBoardBody (const juce::uint8* bytes, juce::uint64 length)
{
    // Every offset is 64-bit and checked against the file length before a part is stored,
    // so a length word near 2^32 can neither wrap nor make us allocate what the file lacks.
    const auto part1Start = fileHeaderLength + lengthWordSize;

    if (length < part1Start)
    {
        XLogger::Xlog (XLOG_ERROR, "XPelmorRecoveryFirmware::XloadDataFromFirmwareFile: CPU-board file of "
                                       + juce::String (length) + " bytes has no part 1 length");
        return false;
    }

    const juce::uint64 s1 = XreadBigEndian32 (bytes + fileHeaderLength);
    const auto part2Start = part1Start + s1;
    const auto s3Offset = part2Start + C_part2Size;

    if (length < s3Offset + lengthWordSize)
    {
        XLogger::Xlog (XLOG_ERROR, "XPelmorRecoveryFirmware::XloadDataFromFirmwareFile: CPU-board file of "
                                       + juce::String (length) + " bytes is cut off before the end of part 2 (needs "
                                       + juce::String (s3Offset + lengthWordSize) + ")");
        return false;
    }

    XstoreCopy (part1Data, part1Size, bytes + part1Start, (juce::uint32) s1);
    XstoreCopy (part2Data, part2Size, bytes + part2Start, C_part2Size);
    XstoreCopy (part3Data, part3Size, nullptr, 0);
    XstoreCopy (part4Data, part4Size, nullptr, 0);

    // Parts 3 and 4 are optional: a file that cuts them off still serves a USB recovery.
    const juce::uint64 s3 = XreadBigEndian32 (bytes + s3Offset);
    const auto part3Start = s3Offset + lengthWordSize;
    const auto s4Offset = part3Start + s3;

    if (length < s4Offset + lengthWordSize)
        return true;

    XstoreCopy (part3Data, part3Size, bytes + part3Start, (juce::uint32) s3);

    const juce::uint64 s4 = XreadBigEndian32 (bytes + s4Offset);
    const auto part4Start = s4Offset + lengthWordSize;

    if (length < part4Start + s4)
        return true;

    XstoreCopy (part4Data, part4Size, bytes + part4Start, (juce::uint32) s4);
    return true;
}

//==============================================================================
bool XPelmorRecoveryFirmware::XpreparePelmorNetworkRecoveryBuffer()
{
    if (! XSystemSetting::C_classInitialized)
        XSystemSetting::XsingletonInitialization();

    const auto xfwFile = XSystemSetting::C_Singleton.XgetDataFile (C_recoveryXfwName);
    const auto zipFile = XSystemSetting::C_Singleton.XgetDataFile (C_recoveryZipName);

    if (part3Data == nullptr || part3Size == 0 || part4Data == nullptr || part4Size == 0)
    {
        XLogger::Xlog (XLOG_ERROR, "XPelmorRecoveryFirmware::XpreparePelmorNetworkRecoveryBuffer: Invalid data buffer");
        return false;
    }

    const juce::uint64 payloadLength = (juce::uint64) part3Size + part4Size + 2 * lengthWordSize;
    const juce::uint64 bufferLength = payloadLength + 2 * lengthWordSize;

    if (payloadLength > std::numeric_limits<juce::uint32>::max() || bufferLength - 4 > (juce::uint64) INT_MAX)
    {
        XLogger::Xlog (XLOG_ERROR, "XPelmorRecoveryFirmware::XpreparePelmorNetworkRecoveryBuffer: parts 3 and 4 ("
                                       + juce::String (part3Size) + " and " + juce::String (part4Size)
                                       + " bytes) are too large for the network buffer");
        return false;
    }

    juce::HeapBlock<juce::uint8> buffer ((size_t) bufferLength);
    XwriteBigEndian32 (buffer + 4, (juce::uint32) payloadLength);
    XwriteBigEndian32 (buffer + 8, part3Size);
    std::memcpy (buffer + 12, part3Data, part3Size);
    XwriteBigEndian32 (buffer + 12 + part3Size, part4Size);
    std::memcpy (buffer + 16 + part3Size, part4Data, part4Size);
    XwriteBigEndian32 (buffer, XstandardCRC32 (buffer + 4, (size_t) bufferLength - 4));

    if (xfwFile.existsAsFile())
        xfwFile.deleteFile();

    if (zipFile.existsAsFile())
        zipFile.deleteFile();

    {
        juce::FileOutputStream out (xfwFile, xfwWriteBufferSize);

        if (! out.openedOk())
            return false;

        // A file that could not be deleted would otherwise be appended to.
        out.setPosition (0);
        out.truncate();

        // A short write must not turn into a truncated image that the device accepts.
        if (! out.write (buffer, (size_t) bufferLength))
            return false;

        out.flush();

        if (out.getStatus().failed())
            return false;
    }

    if (! xfwFile.existsAsFile())
        return false;

    {
        juce::FileOutputStream out (zipFile);

        if (! out.openedOk())
            return false;

        out.setPosition (0);
        out.truncate();

        juce::ZipFile::Builder builder;
        builder.addFile (xfwFile, zipCompressionLevel, C_recoveryXfwName);

        if (! builder.writeToStream (out, nullptr))
            return false;

        out.flush();

        if (out.getStatus().failed())
            return false;
    }

    if (! zipFile.existsAsFile())
        return false;

    auto stream = XopenForWholeRead (zipFile, "XPelmorRecoveryFirmware::XpreparePelmorNetworkRecoveryBuffer");

    if (stream == nullptr)
        return false;

    firmwareSize = (juce::uint32) stream->getTotalLength();

    if (firmwareSize == 0)
        return false;

    return XreadIntoBuffer (*stream, firmwareData, firmwareSize);
}

bool XPelmorRecoveryFirmware::XprepareQuorvNetworkRecoveryBuffer()
{
    if (part1Data == nullptr || part1Size == 0)
    {
        XLogger::Xlog (XLOG_ERROR, "XPelmorRecoveryFirmware::XprepareQuorvNetworkRecoveryBuffer: Invalid data buffer");
        return false;
    }

    XstoreCopy (firmwareData, firmwareSize, part1Data, part1Size);
    return true;
}

bool XPelmorRecoveryFirmware::XreplaceQuiloFirmwareInfo (juce::uint16 bootID)
{
    if (part1Data == nullptr || part1Size < C_quiloBootIDOffset + 2)
    {
        XLogger::Xlog (XLOG_ERROR, "XPelmorRecoveryFirmware::XreplaceQuiloFirmwareInfo: Invalid data buffer : BootID segment not exists");
        return false;
    }

    // The wall plates' boot loader reads this one field low byte first.
    part1Data[C_quiloBootIDOffset] = (juce::uint8) (bootID & 0xff);
    part1Data[C_quiloBootIDOffset + 1] = (juce::uint8) (bootID >> 8);
    return true;
}

//==============================================================================
bool XPelmorRecoveryFirmware::XreadVerifiedRecoveryFile (const juce::File& file, juce::HeapBlock<juce::uint8>& bytes,
                                                         juce::uint32& length, const char* caller)
{
    if (! XisExistingFile (file))
        return false;

    auto stream = XopenForWholeRead (file, caller);

    if (stream == nullptr)
        return false;

    const auto fileLength = (juce::uint64) stream->getTotalLength();

    if (fileLength < fileHeaderLength)
    {
        XLogger::Xlog (XLOG_ERROR, juce::String (caller) + ": recovery file of " + juce::String (fileLength)
                                       + " bytes is shorter than its 6-byte header: " + file.getFileName());
        return false;
    }

    if (fileLength - 4 > (juce::uint64) INT_MAX)
    {
        XLogger::Xlog (XLOG_ERROR, juce::String (caller) + ": recovery file of " + juce::String (fileLength)
                                       + " bytes is too large for its checksum: " + file.getFileName());
        return false;
    }

    length = (juce::uint32) fileLength;

    if (! XreadIntoBuffer (*stream, bytes, length))
        return false;

    const auto stored = XreadBigEndian32 (bytes);
    const auto computed = XstandardCRC32 (bytes + 4, (size_t) length - 4);

    if (stored != computed)
    {
        XLogger::Xlog (XLOG_ERROR, juce::String (caller) + ": CRC-32 mismatch in " + file.getFileName()
                                       + " (expected 0x" + juce::String::toHexString ((juce::int64) stored)
                                       + ", computed 0x" + juce::String::toHexString ((juce::int64) computed) + ")");
        return false;
    }

    return true;
}
