#include "XPelmorByteStuffing.h"

std::size_t XPelmorByteStuffing::Xstuff (const unsigned char* raw, std::size_t length, unsigned char* out) noexcept
{
    if (raw == nullptr || length == 0)
        return 0;

    std::size_t codePosition = 0, next = 1;
    unsigned int code = 1;

    for (std::size_t i = 0; i < length; ++i)
    {
        const auto byte = raw[i];

        if (byte == 0)
        {
            out[codePosition] = (unsigned char) (code ^ C_mask);
            codePosition = next++;
            code = 1;
            continue;
        }

        out[next++] = (unsigned char) (byte ^ C_mask);

        if (++code == 0xFF)
        {
            out[codePosition] = (unsigned char) (0xFF ^ C_mask);
            codePosition = next++;
            code = 1;
        }
    }

    out[codePosition] = (unsigned char) (code ^ C_mask);
    return next;
}

XPelmorByteStuffing::XUnstuffed XPelmorByteStuffing::Xunstuff (const unsigned char* stuffed, std::size_t length,
                                                               unsigned char* out) noexcept
{
    XUnstuffed result;

    if (stuffed == nullptr)
        return result;

    std::size_t in = 0, produced = 0;

    while (in < length)
    {
        const unsigned int code = stuffed[in] ^ C_mask;
        const std::size_t dataBytes = code == 0 ? 0 : code - 1;

        // A block is taken only when every byte it announces was received.
        if (code == 0 || dataBytes > length - in - 1)
        {
            result.complete = false;
            result.length = produced;
            return result;
        }

        ++in;

        for (std::size_t i = 0; i < dataBytes; ++i)
            out[produced++] = (unsigned char) (stuffed[in++] ^ C_mask);

        if (code != 0xFF)
            out[produced++] = 0;
    }

    // The last block's implied zero closes the data, it is not part of it.
    result.length = produced >= 2 ? produced - 1 : produced;
    return result;
}
