/*
 * Converts 8-byte identifiers to and from text and compares domain identifiers. The DNS-SD form
 * has two shapes told apart by the first character: a leading underscore announces hexadecimal
 * digits, and otherwise the characters are the bytes themselves. Writer and parser both depend on
 * that rule, and trailing zero bytes are dropped on writing and restored on parsing.
 */
#include "dante_common.h"

#include <dante/kit/aud/aud_chars.h>

#include <cstdio>
#include <cstring>

const dante_domain_uuid DANTE_DOMAIN_UUID_ADHOC
    { { 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF } };
const dante_domain_uuid DANTE_DOMAIN_UUID_NONE {};

namespace
{
    bool danteId64IsPlain (std::uint8_t c)
    {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    }
}

aud_error_t dante_id64_from_hex_string (dante_id64* out, const char* text)
{
    if (out == nullptr || text == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    while (aud_char_is_space (*text))
        ++text;

    if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        text += 2;

    for (auto& byte : out->data)
    {
        while (aud_char_is_space (*text))
            ++text;

        const int high = aud_char_hex_value (text[0]);

        if (high < 0)
            return AUD_ERR_INVALIDDATA;

        const int low = aud_char_hex_value (text[1]);
        // A digit followed by something else counts as a whole byte, so "1 2" reads as 01, 02.
        // Bytes stored before a failure stay in out.
        byte = (std::uint8_t) (low < 0 ? high : (high << 4) | low);
        text += low < 0 ? 1 : 2;
    }

    return AUD_SUCCESS;
}

char* dante_id64_to_dnssd_text (const dante_id64* id, char* text)
{
    return dante_id64_to_dnssd_text_body (id, text, 0);
}

char* dante_id64_to_dnssd_text_body (const dante_id64* id, char* text, int forceHex)
{
    if (text == nullptr)
        return nullptr;

    text[0] = '\0';

    if (id == nullptr)
        return text;

    int n = 8;

    // Only trailing zeros go; a zero between other bytes is not plain and forces the hexadecimal
    // form.
    while (n > 0 && id->data[n - 1] == 0)
        --n;

    if (n == 0)
    {
        std::strcpy (text, "_00");
        return text;
    }

    // A plain text starting with an underscore would be parsed as hexadecimal, so 5F 41 is written
    // "_5f41".
    bool plain = forceHex == 0 && id->data[0] != '_';

    for (int i = 0; i < n && plain; ++i)
        plain = danteId64IsPlain (id->data[i]);

    if (plain)
    {
        std::memcpy (text, id->data, (size_t) n);
        text[n] = '\0';
        return text;
    }

    text[0] = '_';

    // Each pair overwrites the terminator of the one before; eight bytes end at 1 + 16 + 1 = 18.
    for (int i = 0; i < n; ++i)
        std::snprintf (text + 1 + 2 * i, 3, "%02x", id->data[i]);

    return text;
}

bool dante_id64_from_dnssd_text (dante_id64* out, const char* text)
{
    if (out == nullptr || text == nullptr || text[0] == '\0')
        return false;

    std::memset (out->data, 0, sizeof (out->data));

    if (text[0] != '_')
    {
        // Looking at nine characters tells a full eight from a text that is too long, which
        // returns false with its first eight bytes stored.
        const size_t length = strnlen (text, 9);
        std::memcpy (out->data, text, length < 8 ? length : 8);
        return length <= 8;
    }

    const char* digits = text + 1;

    if (digits[0] == '\0')
        return false;

    for (size_t i = 0; digits[0] != '\0'; ++i, digits += 2)
    {
        const int high = aud_char_hex_value (digits[0]);
        const int low = high < 0 ? -1 : aud_char_hex_value (digits[1]);

        if (low < 0 || i >= 8)
            return false;

        out->data[i] = (std::uint8_t) ((high << 4) | low);
    }

    return true;
}

char* dante_instance_id_to_string (const dante_instance_id* instance, char* text)
{
    if (text == nullptr)
        return nullptr;

    if (instance == nullptr)
    {
        text[0] = '\0';
        return text;
    }

    const std::uint8_t* d = instance->device_id.data;
    // 16 digits, a colon, up to 5 digits for 65535 and the terminator make 23.
    std::snprintf (text, 23, "%02x%02x%02x%02x%02x%02x%02x%02x:%d", d[0], d[1], d[2], d[3], d[4], d[5], d[6], d[7],
                   (int) instance->process_id);
    return text;
}

bool dt_eui48_from_eui64 (std::uint8_t* eui48, const std::uint8_t* eui64)
{
    if (eui48 == nullptr || eui64 == nullptr)
        return false;

    const std::uint8_t picked[6] = { eui64[0], eui64[1], eui64[2], eui64[5], eui64[6], eui64[7] };
    // The six bytes are written even when the result is false.
    std::memcpy (eui48, picked, sizeof (picked));
    return eui64[3] == 0xFF && eui64[4] == 0xFE;
}

int dante_domain_uuid_cmp (dante_domain_uuid a, dante_domain_uuid b)
{
    // The bytes compare as unsigned, so the all-zero domain sorts first and the all-0xFF one last.
    return std::memcmp (a.data, b.data, sizeof (a.data));
}
