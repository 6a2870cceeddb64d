#include "dt_text.h"

#include <dante/kit/aud/aud_chars.h>

#include <cstdio>
#include <cstring>

size_t aud_strl_concat (char* dst, size_t size, ...)
{
    va_list args;
    va_start (args, size);
    const size_t result = aud_strl_concatv (dst, size, args);
    va_end (args);
    return result;
}

size_t aud_strl_concatv (char* dst, size_t size, va_list args)
{
    if (dst == nullptr || size == 0)
        return 0;

    const void* terminator = std::memchr (dst, '\0', size);

    if (terminator == nullptr)
        return 0;

    size_t used = (size_t) (static_cast<const char*> (terminator) - dst);
    size_t total = used;

    while (const char* text = va_arg (args, const char*))
    {
        const size_t length = std::strlen (text);
        total += length;

        if (used + 1 < size)
        {
            const size_t room = size - 1 - used;
            const size_t count = length < room ? length : room;
            std::memcpy (dst + used, text, count);
            used += count;
            dst[used] = '\0';
        }
    }

    return total;
}

void aud_wchar_print_to_ascii_or_hex (const wchar_t* text, char* buffer, size_t size)
{
    if (buffer == nullptr || size == 0)
        return;

    buffer[0] = '\0';

    if (text == nullptr)
        return;

    bool ascii = true;

    for (const wchar_t* c = text; *c != 0; ++c)
        if ((std::uint32_t) *c > 127)
            ascii = false;

    size_t used = 0;

    if (ascii)
    {
        for (const wchar_t* c = text; *c != 0 && used + 1 < size; ++c)
            buffer[used++] = (char) *c;

        buffer[used] = '\0';
        return;
    }

    for (const wchar_t* c = text; *c != 0 && used + 1 < size; ++c)
    {
        const int written = std::snprintf (buffer + used, size - used, "%s%04x", c == text ? "" : " ",
                                           (unsigned) (std::uint32_t) *c);

        if (written < 0 || (size_t) written >= size - used)
        {
            // snprintf kept what fitted and terminated it: the buffer is full.
            return;
        }

        used += (size_t) written;
    }
}

char* dt_get_next_word (char* text, char** rest)
{
    if (text == nullptr)
        return nullptr;

    while (aud_char_is_space (*text))
        ++text;

    if (*text == '\0')
        return nullptr;

    char* end = text;

    while (*end != '\0' && ! aud_char_is_space (*end))
        ++end;

    if (*end != '\0')
    {
        *end = '\0';

        if (rest != nullptr)
            *rest = end + 1;
    }
    else if (rest != nullptr)
    {
        *rest = end;
    }

    return text;
}

const char* dt_str_skip_whitespace (const char* text)
{
    while (aud_char_is_space (*text))
        ++text;

    return text;
}

char dt_str_skip_whitespace_char (const char* text)
{
    return *dt_str_skip_whitespace (text);
}

const char* dt_str_skip_non_whitespace (const char* text)
{
    while (*text != '\0' && ! aud_char_is_space (*text))
        ++text;

    return text;
}

const char* dt_str_match_prefix (const char* text, const char* prefix)
{
    const size_t length = std::strlen (prefix);
    return std::strncmp (text, prefix, length) == 0 ? text + length : nullptr;
}

size_t dt_hex_to_bytes (const char* hex, std::uint8_t* out, size_t n)
{
    for (size_t i = 0; i < n; ++i)
    {
        if (*hex == '\0')
        {
            std::memset (out + i, 0, n - i);
            return n;
        }

        const int high = aud_char_hex_value (*hex++);

        if (high < 0)
            return i;

        if (*hex == '\0')
        {
            out[i] = (std::uint8_t) (high << 4);
            std::memset (out + i + 1, 0, n - i - 1);
            return n;
        }

        const int low = aud_char_hex_value (*hex++);

        if (low < 0)
            return i;

        out[i] = (std::uint8_t) ((high << 4) | low);
    }

    return n;
}

size_t dt_hex_to_bytes_with_periodic_separator (const char* hex, std::uint8_t* out, size_t n,
                                                char separator, size_t period)
{
    size_t count = 0;

    while (count < n)
    {
        const int high = aud_char_hex_value (hex[0]);
        const int low = high < 0 ? -1 : aud_char_hex_value (hex[1]);

        if (low < 0)
            return count;

        out[count++] = (std::uint8_t) ((high << 4) | low);
        hex += 2;

        if (count == n)
            break;

        if (period != 0 && count % period == 0)
        {
            if (*hex != separator)
                return count;

            ++hex;
        }
    }

    return n;
}

size_t dt_hex_to_bytes_with_separator (const char* hex, std::uint8_t* out, size_t n, char separator)
{
    return dt_hex_to_bytes_with_periodic_separator (hex, out, n, separator, 1);
}
