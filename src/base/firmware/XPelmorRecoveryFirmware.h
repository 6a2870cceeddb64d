#pragma once

#include "XKavrelFirmware.h"

//==============================================================================
/**
    The firmware of a recovery of a Pelmor-family device: over the network to
    the device's recovery module, or over USB while it waits in its boot loader.

    A recovery file (big-endian, n its length):

    @code
    0   4       standard CRC-32 (as in zip) of bytes 4 .. n-1
    4   1       boot id, high byte
    5   1       boot id, low byte
    6   n - 6   body
    @endcode

    The body of a CPU-board file (kind 4, recovery type 3) is s1, part 1,
    part 2 (always 33,554,432 bytes), then s3, part 3, s4, part 4, each length
    a 32-bit word; parts 3 and 4 with their lengths may be cut off. Any other
    body is part 1 as a whole. A wall plate's part 1 carries its boot id at
    offset 270,336, low byte first.

    A network recovery sends "recovery.zip", whose one entry "recovery.xfw" is:

    @code
    0       4   CRC-32 of bytes 4 to the end
    4       4   s3 + s4 + 8
    8       4   s3
    12      s3  part 3
    12+s3   4   s4
    16+s3   s4  part 4
    @endcode

    Both files are written to the data folder and stay there until the next
    preparation replaces them; the message thread runs one preparation at a
    time. Failures are false (or boot id 0) and are logged.
*/
class XPelmorRecoveryFirmware : public XKavrelFirmware
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<XPelmorRecoveryFirmware>;

    explicit XPelmorRecoveryFirmware (KavrelPelmorRecoveryType recoveryType);
    ~XPelmorRecoveryFirmware() override = default;

    //==============================================================================
    /** The boot id (byte 4 * 256 + byte 5) of a recovery file whose CRC is sound;
        0, which no device carries, for a missing, unreadable, short or
        corrupt file. */
    static juce::uint16 XValidategetFWFileBootID (juce::File file);

    /** Reads a recovery file into the parts and recoveryBootID, after checking
        its CRC. True for a CPU-board file whose parts 1 and 2 are whole, parts 3
        and 4 being left missing (size 0) when the file cuts them off; for any
        other file, true when its body was read into part 1. */
    bool XloadDataFromFirmwareFile (KavrelFirmwareType kind, juce::File file);

    /** Builds the network buffer from parts 3 and 4, writes "recovery.xfw" and
        "recovery.zip" (compression level 9) into the data folder, and sets
        firmwareData to the bytes of "recovery.zip". */
    bool XpreparePelmorNetworkRecoveryBuffer();

    /** firmwareData := a copy of part 1, which a Quorv module takes as it is. */
    bool XprepareQuorvNetworkRecoveryBuffer();

    /** Writes bootID, low byte first, at offset 270,336 of part 1. */
    bool XreplaceQuiloFirmwareInfo (juce::uint16 bootID);

    //==============================================================================
    static constexpr juce::uint32 C_part2Size = 33554432;
    static constexpr juce::uint32 C_quiloBootIDOffset = 270336;

    static const juce::String C_recoveryXfwName;   ///< "recovery.xfw"
    static const juce::String C_recoveryZipName;   ///< "recovery.zip"

    //==============================================================================
    KavrelPelmorRecoveryType recoveryType;
    juce::HeapBlock<juce::uint8> part1Data;  ///< CPU-board part 1, or the whole body of any other file
    juce::uint32 part1Size = 0;
    juce::HeapBlock<juce::uint8> part2Data;
    juce::uint32 part2Size = 0;
    juce::HeapBlock<juce::uint8> part3Data;
    juce::uint32 part3Size = 0;
    juce::HeapBlock<juce::uint8> part4Data;
    juce::uint32 part4Size = 0;
    juce::uint8 recoveryBootID[2] = { 0, 0 };   ///< high, low

private:
    /** Reads a whole recovery file and checks its CRC; false (logged, except
        for a missing file) otherwise. */
    static bool XreadVerifiedRecoveryFile (const juce::File& file, juce::HeapBlock<juce::uint8>& bytes,
                                           juce::uint32& length, const char* caller);

    /** Splits the body of a CPU-board file; length is the whole file's. */
    bool XloadCPUBoardBody (const juce::uint8* bytes, juce::uint64 length);

    JUCE_DECLARE_NON_COPYABLE (XPelmorRecoveryFirmware)
};
