#include "XUtility.h"

#include <mutex>

juce::uint32 XUtility::C_crcLookupTable[256] = {};
std::atomic<bool> XUtility::C_crc32Initialized { false };

namespace
{
    constexpr juce::uint32 reflectedPolynomial = 0xEDB88320u;

    std::once_flag crcTableOnce;
}

void XUtility::XinitializeCRC32Table (juce::uint32)
{
    // Firmware loaders call this from several threads at once; call_once makes
    // the late callers wait until the one fill is complete.
    std::call_once (crcTableOnce, []
    {
        for (juce::uint32 i = 0; i < 256; ++i)
        {
            auto value = i;

            for (int bit = 0; bit < 8; ++bit)
                value = (value & 1u) != 0 ? (value >> 1) ^ reflectedPolynomial
                                          : (value >> 1);

            C_crcLookupTable[i] = value;
        }

        C_crc32Initialized.store (true, std::memory_order_release);
    });
}

juce::uint32 XUtility::XcalculateCRC32 (juce::uint32, const unsigned char* data, int length)
{
    juce::uint32 crc = 0xFFFFFFFFu;

    if (length <= 0)
        return crc;

    jassert (data != nullptr);  // a positive length with no bytes is a caller's bug

    if (data == nullptr)
        return crc;

    // A zero table would give a plausible but wrong value, so a caller that
    // forgot the initialisation still gets the right one.
    if (! C_crc32Initialized.load (std::memory_order_acquire))
        XinitializeCRC32Table (reflectedPolynomial);

    for (int i = 0; i < length; ++i)
        crc = (crc >> 8) ^ C_crcLookupTable[(crc ^ data[i]) & 0xFFu];

    return crc;
}
