#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

//==============================================================================
/**
    SipHash-2-4 of a byte string under a key drawn once per process, for
    tables whose keys come from the link: a sender that cannot know the key
    cannot pick names or records that all fall into one bucket, as it can with
    std::hash, whose collisions do not depend on anything it cannot see.

    Any thread.
*/
struct XMdnsKeyedHash
{
    std::size_t operator() (const std::string& bytes) const noexcept;

    /** The hash under a given key (its two halves read as little-endian
        words), as the reference vectors have it. */
    static std::uint64_t Xsip (std::uint64_t k0, std::uint64_t k1, const void* bytes, std::size_t size) noexcept;
};
