/*
 * Builds a recovery file in memory that fits the procedure the simulated boot loader will play.
 * make() leaves four bytes free, appends the boot ID and the procedure's body through the helpers,
 * and puts the checksum in front last, using the loader's own crc32. A request it cannot serve
 * gives an empty vector and a reason in why.
 */
#include "XDevsimPelmorRecoveryImage.h"

namespace
{
    // High byte first: the word 8 is appended as 00 00 00 08.
    void devsimImagePutWord (std::vector<std::uint8_t>& bytes, std::uint32_t word)
    {
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes.push_back ((std::uint8_t) (word >> shift));
    }

    /** n bytes of a pattern that differs from block to block. */
    void devsimImagePutPattern (std::vector<std::uint8_t>& bytes, std::size_t n, std::uint32_t seed)
    {
        // i * 13 repeats every 256 bytes, so i >> 12 is added to tell 4 KiB stretches apart: with
        // seed 3, byte 0 is 21 and byte 4096 is 22. Seeds 256 apart give the same pattern.
        for (std::size_t i = 0; i < n; ++i)
            bytes.push_back ((std::uint8_t) ((i * 13 + seed * 7 + (i >> 12)) & 0xFF));
    }

    /** A flash image: its first 16 blocks of 16 KiB written, the rest erased. */
    void devsimImagePutFlash (std::vector<std::uint8_t>& bytes)
    {
        constexpr std::size_t written = 16 * 16384;
        devsimImagePutPattern (bytes, written, 3);
        bytes.insert (bytes.end(), XDevsimPelmorRecoveryImage::C_flashImageSize - written, 0xFF);
    }
}

std::vector<std::uint8_t> XDevsimPelmorRecoveryImage::make (const XDevsimPelmorBootLoader::Options& options, int blocks,
                                                            std::string& why)
{
    using Procedure = XDevsimPelmorBootLoader::Procedure;
    // Room for the checksum, which can only be computed once everything behind it is there.
    std::vector<std::uint8_t> file (4, 0);

    switch (options.procedure)
    {
        case Procedure::mainIO:
            if (blocks < 0)
                return why = "the number of blocks is negative", std::vector<std::uint8_t>();

            file.push_back (options.bootIDHigh);
            file.push_back (options.bootIDLow);
            devsimImagePutPattern (file, C_mainIOHeaderSize, 1);

            // Seeds start at 2 because the header used 1. No blocks is allowed and gives 4 + 2 +
            // 256 = 262 bytes.
            for (int b = 0; b < blocks; ++b)
                devsimImagePutPattern (file, C_mainIOBlockSize, (std::uint32_t) b + 2);
            break;

        case Procedure::cpuBoard:
            // Zero is a multiple of 4 as well, hence the separate lower bound.
            if (options.programLength < 4 || options.programLength % 4 != 0)
                return why = "the recovery program's length must be a multiple of 4, at least 4", std::vector<std::uint8_t>();

            // High byte first in the file, while the loader sends the same ID low byte first.
            file.push_back (0x50);
            file.push_back (0x20);
            devsimImagePutWord (file, options.programLength);
            devsimImagePutPattern (file, options.programLength, 0);
            file.reserve (file.size() + C_flashImageSize + 8);
            devsimImagePutFlash (file);
            devsimImagePutWord (file, 0);
            devsimImagePutWord (file, 0);
            break;

        case Procedure::wallPlate:
        {
            file.push_back ((std::uint8_t) (C_wallPlateBootID >> 8));
            file.push_back ((std::uint8_t) C_wallPlateBootID);
            file.reserve (file.size() + C_flashImageSize);
            // The ID's offset counts from the flash image, which starts at byte 6 of the file.
            // 270336 is 33 * 8192 and lies past the 262144 written bytes, so the plate's block 33
            // holds data amid erased ones.
            const auto flashStart = file.size();
            devsimImagePutFlash (file);

            // The plate's loader reads its boot ID from the image, low byte first.
            file[flashStart + C_wallPlateBootIDOffset] = (std::uint8_t) C_wallPlateBootID;
            file[flashStart + C_wallPlateBootIDOffset + 1] = (std::uint8_t) (C_wallPlateBootID >> 8);
            break;
        }

        case Procedure::bootRecovery:
        case Procedure::bootDiagnostic:
        default:
            return why = "the boot into recovery or diagnostic mode takes no firmware file", std::vector<std::uint8_t>();
    }

    const auto crc = XDevsimPelmorBootLoader::crc32 (file.data() + 4, file.size() - 4);

    // The shifts 24, 16, 8 and 0 store the CRC high byte first.
    for (int i = 0; i < 4; ++i)
        file[(std::size_t) i] = (std::uint8_t) (crc >> (24 - 8 * i));

    return file;
}
