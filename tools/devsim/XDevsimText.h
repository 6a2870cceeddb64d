#pragma once

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

//==============================================================================
/** Small text helpers of the control channel. */
namespace XDevsimText
{
    inline std::vector<std::string> words (const std::string& line)
    {
        std::vector<std::string> result;
        std::istringstream in (line);

        for (std::string word; in >> word;)
            result.push_back (word);

        return result;
    }

    inline std::string hex (const std::uint8_t* data, std::size_t size)
    {
        static const char digits[] = "0123456789abcdef";
        std::string text;
        text.reserve (size * 2);

        for (std::size_t i = 0; i < size; ++i)
        {
            text += digits[data[i] >> 4];
            text += digits[data[i] & 15];
        }

        return text;
    }

    inline std::string hex (const std::vector<std::uint8_t>& bytes)  { return hex (bytes.data(), bytes.size()); }

    /** The bytes of hex text; false when it is not an even run of hex digits. */
    inline bool unhex (const std::string& text, std::vector<std::uint8_t>& bytes)
    {
        auto value = [] (char c) -> int
        {
            if (c >= '0' && c <= '9') return c - '0';
            if (c >= 'a' && c <= 'f') return c - 'a' + 10;
            if (c >= 'A' && c <= 'F') return c - 'A' + 10;
            return -1;
        };

        if (text.size() % 2 != 0)
            return false;

        bytes.clear();

        for (std::size_t i = 0; i < text.size(); i += 2)
        {
            const int high = value (text[i]), low = value (text[i + 1]);

            if (high < 0 || low < 0)
                return false;

            bytes.push_back ((std::uint8_t) (high * 16 + low));
        }

        return true;
    }

    /** FNV-1a, 64 bits: the fingerprint of stored files and images that the
        tests compare with their own. */
    inline std::uint64_t fingerprint (const std::uint8_t* data, std::size_t size)
    {
        std::uint64_t h = 14695981039346656037ull;

        for (std::size_t i = 0; i < size; ++i)
            h = (h ^ data[i]) * 1099511628211ull;

        return h;
    }

    inline std::string fingerprintText (const std::vector<std::uint8_t>& bytes)
    {
        std::ostringstream out;
        out << std::hex << fingerprint (bytes.data(), bytes.size());
        return out.str();
    }

    inline bool number (const std::string& text, long long& value)
    {
        try
        {
            std::size_t used = 0;
            value = std::stoll (text, &used, 0);
            return used == text.size();
        }
        catch (...)
        {
            return false;
        }
    }
}
