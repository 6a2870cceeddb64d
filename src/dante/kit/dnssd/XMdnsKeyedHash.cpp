#include "XMdnsKeyedHash.h"

#include <random>

namespace
{
    struct XMdnsHashKey
    {
        std::uint64_t k0 = 0, k1 = 0;
    };

    const XMdnsHashKey& xMdnsHashKey()
    {
        static const XMdnsHashKey key = []
        {
            std::random_device source;
            XMdnsHashKey drawn;
            drawn.k0 = ((std::uint64_t) source() << 32) ^ source();
            drawn.k1 = ((std::uint64_t) source() << 32) ^ source();
            return drawn;
        }();

        return key;
    }

    constexpr std::uint64_t xMdnsRotate (std::uint64_t x, int bits) { return (x << bits) | (x >> (64 - bits)); }

    struct XMdnsSipState
    {
        std::uint64_t v0, v1, v2, v3;

        void round()
        {
            v0 += v1; v1 = xMdnsRotate (v1, 13); v1 ^= v0; v0 = xMdnsRotate (v0, 32);
            v2 += v3; v3 = xMdnsRotate (v3, 16); v3 ^= v2;
            v0 += v3; v3 = xMdnsRotate (v3, 21); v3 ^= v0;
            v2 += v1; v1 = xMdnsRotate (v1, 17); v1 ^= v2; v2 = xMdnsRotate (v2, 32);
        }

        void take (std::uint64_t word)
        {
            v3 ^= word;
            round();
            round();
            v0 ^= word;
        }
    };
}

std::uint64_t XMdnsKeyedHash::Xsip (std::uint64_t k0, std::uint64_t k1, const void* bytes, std::size_t size) noexcept
{
    XMdnsSipState s { 0x736f6d6570736575ULL ^ k0, 0x646f72616e646f6dULL ^ k1, 0x6c7967656e657261ULL ^ k0,
                      0x7465646279746573ULL ^ k1 };
    const auto* at = static_cast<const std::uint8_t*> (bytes);
    const std::size_t whole = size - size % 8;

    for (std::size_t i = 0; i < whole; i += 8)
    {
        std::uint64_t word = 0;

        for (int b = 0; b < 8; ++b)
            word |= (std::uint64_t) at[i + (std::size_t) b] << (8 * b);

        s.take (word);
    }

    std::uint64_t last = (std::uint64_t) (size & 0xFF) << 56;

    for (std::size_t b = 0; b < size % 8; ++b)
        last |= (std::uint64_t) at[whole + b] << (8 * b);

    s.take (last);
    s.v2 ^= 0xFF;

    for (int i = 0; i < 4; ++i)
        s.round();

    return s.v0 ^ s.v1 ^ s.v2 ^ s.v3;
}

std::size_t XMdnsKeyedHash::operator() (const std::string& bytes) const noexcept
{
    const auto& key = xMdnsHashKey();
    return (std::size_t) Xsip (key.k0, key.k1, bytes.data(), bytes.size());
}
