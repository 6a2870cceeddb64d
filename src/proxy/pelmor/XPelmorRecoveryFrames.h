#pragma once

#include <juce_core/juce_core.h>

//==============================================================================
/**
    The byte rules of the Pelmor boot loaders' USB recovery: block frames and
    the checks an image passes before any byte of it goes to a device.

    Pure functions, any thread.
*/
struct XPelmorRecoveryFrames
{
    /** The flash image of a CPU board and the image of a wall plate. */
    static constexpr juce::uint32 C_flashImageSize = 33554432;
    static constexpr juce::uint32 C_cpuBlockSize = 16384;
    static constexpr juce::uint32 C_wallPlateBlockSize = 8192;
    static constexpr juce::uint32 C_mainIOBlockSize = 4098;
    static constexpr juce::uint32 C_mainIOHeaderSize = 256;
    static constexpr juce::uint32 C_mainIOBlockStride = 4096;

    static constexpr juce::uint8 C_markerData = 0x01;
    static constexpr juce::uint8 C_markerErased = 0x02;

    /** One block as the CPU board and wall-plate loaders take it: the marker
        alone (erased: every byte 0xFF), or marker, data and the data's CRC-32
        most significant byte first, written as three writes. */
    struct XBlockFrame
    {
        bool erased = false;
        juce::uint8 check[4] {};
    };

    static XBlockFrame XmakeBlockFrame (const juce::uint8* block, size_t length) noexcept;

    /** The standard CRC-32 (IEEE 802.3, as in zip) of length bytes. */
    static juce::uint32 XcrcOf (const juce::uint8* bytes, size_t length) noexcept;

    /** The number of 4098-byte blocks of a main-board or I/O image, which
        counts them as (length - 256) / 4096; -1 when the image is shorter than
        256 bytes or those blocks would run past its end. */
    static int XmainIOBlockCount (juce::uint32 length) noexcept;

    /** The CPU board's recovery program goes in 4-byte words: a length that
        leaves 1 to 3 bytes over, or none at all, is refused. */
    static bool XisRecoveryProgramLength (juce::uint32 length) noexcept;

    /** Flash and wall-plate images are exactly C_flashImageSize bytes. */
    static bool XisFlashImageLength (juce::uint32 length) noexcept   { return length == C_flashImageSize; }
};
