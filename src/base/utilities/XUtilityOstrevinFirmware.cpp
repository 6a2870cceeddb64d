#include "XUtility.h"

#include <vector>

namespace
{
    constexpr juce::uint32 maxImageSize = 0x20100E;   // 2,101,262 decoded bytes
    constexpr juce::uint32 utilityOstrevinFirmwareTrailerLength = 14;
    constexpr juce::uint32 firstTextOffset = 0x4000;
    constexpr juce::uint32 secondTextOffset = 0x4030;

    const char upperHexDigits[] = "0123456789ABCDEF";

    juce::uint32 hexByte (const juce::uint8* pair) noexcept
    {
        return XUtility::XconvertHexToNum ((juce::juce_wchar) pair[0], (juce::juce_wchar) pair[1]);
    }

    juce::uint8 hexValue (juce::uint8 digit) noexcept
    {
        return XUtility::XconvertHexToNum ('0', (juce::juce_wchar) digit);
    }

    // The model texts are as long in the image as they are in characters; the
    // cut is moved back so that no half character reaches the device.
    void copyText (std::vector<juce::uint8>& image, juce::uint32 offset, const juce::String& text)
    {
        const auto utf8 = text.toUTF8();
        const auto numBytes = utf8.sizeInBytes() - 1;
        const auto* bytes = reinterpret_cast<const juce::uint8*> (utf8.getAddress());

        auto count = juce::jmin ((size_t) text.length(), numBytes, (size_t) (image.size() - offset));

        while (count > 0 && count < numBytes && (bytes[count] & 0xC0) == 0x80)
            --count;

        std::copy (bytes, bytes + count, image.begin() + (std::ptrdiff_t) offset);
    }
}

bool XUtility::XgetOstrevinFirmwareInfo (const juce::uint8* data, juce::uint32 length,
                                         juce::uint32& recordCount, juce::uint32& recordLength,
                                         juce::uint32& modelHigh, juce::uint32& modelLow)
{
    if (data == nullptr || length < utilityOstrevinFirmwareTrailerLength || length > maxImageSize)
        return false;

    const auto* trailer = data + (length - utilityOstrevinFirmwareTrailerLength);

    recordCount  = hexByte (trailer) * 256u + hexByte (trailer + 2);
    recordLength = hexByte (trailer + 4) * 256u + hexByte (trailer + 6);
    modelHigh    = hexByte (trailer + 8);
    modelLow     = hexByte (trailer + 10);
    return true;
}

bool XUtility::XinsertModelStringIntoOstrevinFirmware (juce::uint8* data,
                                                       juce::uint32 recordCount,
                                                       juce::uint32 recordLength,
                                                       juce::uint32 textLength,
                                                       const juce::String& firstText,
                                                       const juce::String& secondText)
{
    // The record fields come from the file's own trailer, so they are checked
    // against the text and the image before a single character is touched.
    if (data == nullptr || recordLength < 2 || (recordLength & 1u) != 0)
        return false;

    const juce::uint64 pairsPerRecord = (recordLength - 2u) / 2u;

    if ((juce::uint64) recordCount * recordLength > textLength
         || (juce::uint64) recordCount * pairsPerRecord > maxImageSize)
        return false;

    const auto numPairs = (size_t) pairsPerRecord;
    std::vector<juce::uint8> image (maxImageSize, 0);

    for (size_t j = 0; j < recordCount; ++j)
    {
        const auto* record = data + j * recordLength;
        auto* bytes = image.data() + j * numPairs;

        for (size_t k = 0; k < numPairs; ++k)
        {
            auto& low = bytes[k];
            auto& high = bytes[numPairs - 1 - k];

            low  = (juce::uint8) ((low  & 0xF0) | hexValue (record[2 * k]));
            high = (juce::uint8) ((high & 0x0F) | (hexValue (record[2 * k + 1]) << 4));
        }
    }

    copyText (image, firstTextOffset, firstText);
    copyText (image, secondTextOffset, secondText);

    for (size_t j = 0; j < recordCount; ++j)
    {
        auto* record = data + j * recordLength;
        const auto* bytes = image.data() + j * numPairs;
        juce::uint32 sum = 0;

        for (size_t k = 0; k < numPairs; ++k)
        {
            record[2 * k]     = (juce::uint8) upperHexDigits[bytes[k] & 0x0F];
            record[2 * k + 1] = (juce::uint8) upperHexDigits[bytes[numPairs - 1 - k] >> 4];
            sum += record[2 * k] + (juce::uint32) record[2 * k + 1];
        }

        record[2 * numPairs]     = (juce::uint8) upperHexDigits[(sum >> 4) & 0x0F];
        record[2 * numPairs + 1] = (juce::uint8) upperHexDigits[sum & 0x0F];
    }

    return true;
}
