#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

//==============================================================================
/** The wire form of a DNS-SD TXT record made of the given entries ("key=value"
    or "key"), each a length byte and its bytes. */
inline std::vector<std::uint8_t> danteTxtRecord (const std::vector<std::string>& entries)
{
    std::vector<std::uint8_t> bytes;

    for (const auto& entry : entries)
    {
        bytes.push_back ((std::uint8_t) entry.size());
        bytes.insert (bytes.end(), entry.begin(), entry.end());
    }

    return bytes;
}
