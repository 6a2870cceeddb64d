// The checks a Pelmor recovery image passes before the USB procedures send
// it, and the block frames they build from it: the main-board and I/O block
// count, the recovery program and flash lengths, and a frame for every block
// of each layout that the image holds.
// Checked: every block the count allows lies inside the image (ASan watches
// the reads), an erased frame stands only for a block of 0xFF, and a data
// frame's check is the block's CRC-32 most significant byte first.
//
// Input: the image.

#include "XFuzzTarget.h"

#include <proxy/pelmor/XPelmorRecoveryFrames.h>

#include <algorithm>
#include <vector>

KAVREL_FUZZ_TARGET (PelmorRecoveryImage)
{

    // An exact copy, so ASan sees a read past the image's end.
    std::vector<juce::uint8> image (data, data + size);
    const auto length = (juce::uint32) std::min<std::size_t> (size, 0xFFFFFFFFu);

    const int blocks = XPelmorRecoveryFrames::XmainIOBlockCount (length);

    if (blocks >= 0)
    {
        XfuzzCheck (length >= XPelmorRecoveryFrames::C_mainIOHeaderSize, "an accepted image holds its header");
        XfuzzCheck ((std::uint64_t) blocks * XPelmorRecoveryFrames::C_mainIOBlockSize <= length, "the blocks lie inside the image");

        for (int b = 0; b < blocks; ++b)
        {
            const auto* block = image.data() + (std::size_t) b * XPelmorRecoveryFrames::C_mainIOBlockSize;
            XfuzzCheck (block[XPelmorRecoveryFrames::C_mainIOBlockSize - 1] == image[(std::size_t) (b + 1) * XPelmorRecoveryFrames::C_mainIOBlockSize - 1],
                        "a block's last byte is the image's");
        }
    }
    else
    {
        XfuzzCheck (length < XPelmorRecoveryFrames::C_mainIOHeaderSize
                        || (std::uint64_t) ((length - XPelmorRecoveryFrames::C_mainIOHeaderSize) / XPelmorRecoveryFrames::C_mainIOBlockStride)
                               * XPelmorRecoveryFrames::C_mainIOBlockSize > length,
                    "only a short or overlong count is refused");
    }

    XfuzzCheck (XPelmorRecoveryFrames::XisRecoveryProgramLength (length) == (length >= 4 && length % 4 == 0), "program words");
    XfuzzCheck (! XPelmorRecoveryFrames::XisFlashImageLength (length) || length == XPelmorRecoveryFrames::C_flashImageSize, "flash size");

    // Frames over the image cut in blocks of each layout (a short last block too).
    for (std::size_t blockSize : { (std::size_t) 1, (std::size_t) 64, (std::size_t) 8192 })
    {
        for (std::size_t at = 0; at < image.size(); at += blockSize)
        {
            const auto n = std::min (blockSize, image.size() - at);
            const auto* block = image.data() + at;
            const auto frame = XPelmorRecoveryFrames::XmakeBlockFrame (block, n);
            const bool allFF = std::all_of (block, block + n, [] (juce::uint8 v) { return v == 0xFF; });
            XfuzzCheck (frame.erased == allFF, "erased exactly when every byte is 0xFF");

            if (! frame.erased)
            {
                const auto crc = XPelmorRecoveryFrames::XcrcOf (block, n);
                XfuzzCheck (frame.check[0] == (juce::uint8) (crc >> 24) && frame.check[3] == (juce::uint8) crc, "big-endian check");
            }
        }
    }

    return 0;
}
