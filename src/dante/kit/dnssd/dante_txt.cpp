#include "dante_txt.h"

#include "dt_text.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace
{
    /** Reads "N", "N.N" or "N.N.N" the way "%u.%u.%u" would, without the
        undefined overflow of scanf: the count of numbers read, each kept to
        its low 32 bits. */
    int danteTxtScanVersion (const char* text, std::uint32_t numbers[3])
    {
        int count = 0;

        while (count < 3)
        {
            while (*text == ' ' || (*text >= '\t' && *text <= '\r'))
                ++text;

            if (*text < '0' || *text > '9')
                break;

            std::uint32_t n = 0;

            while (*text >= '0' && *text <= '9')
                n = n * 10u + (std::uint32_t) (*text++ - '0');

            numbers[count++] = n;

            if (*text != '.')
                break;

            ++text;
        }

        return count;
    }

    /** Walks the length-prefixed entries of a TXT record in order and calls
        visit (value, valueLength) for each entry of key: "key=value" gives
        the bytes after "=", a bare "key" a null value. An empty entry or one
        that runs past length ends the walk; so does visit returning true,
        which is then the result. */
    template <class Visit>
    bool danteTxtFindKey (const std::uint8_t* bytes, std::uint64_t length, const char* key, Visit&& visit)
    {
        const size_t keyLength = std::strlen (key);
        std::uint64_t at = 0;

        while (at < length)
        {
            const std::uint8_t entryLength = bytes[at];

            if (entryLength == 0 || at + 1 + entryLength > length)
                break;

            const auto* entry = bytes + at + 1;

            if (keyLength <= entryLength && std::memcmp (entry, key, keyLength) == 0)
            {
                if (keyLength == entryLength)
                {
                    if (visit (nullptr, (std::uint8_t) 0))
                        return true;
                }
                else if (entry[keyLength] == '=')
                {
                    if (visit (entry + keyLength + 1, (std::uint8_t) (entryLength - keyLength - 1)))
                        return true;
                }
            }

            at += 1u + entryLength;
        }

        return false;
    }

    /** The leading decimal digits of value bytes (not terminated) as a number
        of at most max; false without a digit or above max. */
    bool danteTxtDecimal (const std::uint8_t* value, std::uint8_t length, std::uint32_t max, std::uint32_t* out)
    {
        if (value == nullptr || length == 0 || value[0] < '0' || value[0] > '9')
            return false;

        std::uint64_t n = 0;

        for (std::uint8_t i = 0; i < length && value[i] >= '0' && value[i] <= '9'; ++i)
        {
            n = n * 10u + (std::uint64_t) (value[i] - '0');

            if (n > max)
                return false;
        }

        *out = (std::uint32_t) n;
        return true;
    }

    /** The value bytes of key copied into a terminated text; false when the
        key or its value is missing or empty. */
    bool danteTxtValueText (const void* txt, std::uint64_t length, const char* key, char (&text)[256],
                            std::uint8_t* valueLength = nullptr)
    {
        std::uint8_t n = 0;
        const auto* value = dt_dnssd_txt_get_value (txt, length, key, &n);

        if (value == nullptr || n == 0)
            return false;

        std::memcpy (text, value, n);
        text[n] = '\0';

        if (valueLength != nullptr)
            *valueLength = n;

        return true;
    }

    /** Reads "id" (16 hexadecimal digits) and "process" of a mode or via
        record into instance: DANTE_TXT_MODE_ bits of what failed. */
    std::uint32_t danteTxtInstanceId (const void* txt, std::uint64_t length, dante_instance_id* instance)
    {
        std::uint32_t problems = 0;
        char text[256];
        std::uint8_t n = 0;

        if (! danteTxtValueText (txt, length, "id", text, &n) || n != 16)
            problems |= DANTE_TXT_MODE_ID_MISSING;
        else
        {
            dante_id64 id {};

            if (dt_hex_to_bytes (text, id.data, sizeof (id.data)) < sizeof (id.data))
                problems |= DANTE_TXT_MODE_ID_SHORT;
            else
                instance->device_id = id;
        }

        std::uint8_t processLength = 0;
        const auto* process = dt_dnssd_txt_get_value (txt, length, "process", &processLength);
        std::uint32_t processId = 0;

        if (process == nullptr || processLength == 0)
            problems |= DANTE_TXT_MODE_PROCESS_MISSING;
        else if (danteTxtDecimal (process, processLength, 0xFFFF, &processId))
            instance->process_id = (std::uint16_t) processId;
        else
            problems |= DANTE_TXT_MODE_PROCESS_MISSING;

        return problems;
    }

    /** Walks every entry with a cursor and hands key and value to take. */
    template <typename Take>
    void danteTxtEachPair (const void* txt, std::uint64_t length, Take&& take)
    {
        dt_dnssd_txt_cursor cursor;
        dt_dnssd_txt_cursor_init (&cursor, txt, length);
        dt_dnssd_txt_nvpair pair;

        while (dt_dnssd_txt_nvpair_unpack_next (&cursor, &pair) > 0)
            take (pair.text, dt_dnssd_txt_nvpair_value (&pair, nullptr));
    }

    /** Reads the version a via record keeps under key; a missing or unreadable
        one is logged against the device and refused. */
    aud_error_t danteTxtViaVersion (aud_logger* logger, const char* function, const char* name, const void* txt,
                                    std::uint16_t length, const char* key, dante_version* version)
    {
        char text[256];
        std::uint8_t n = 0;

        if (! danteTxtValueText (txt, length, key, text, &n))
        {
            aud_log (logger, AUD_LOGLEVEL_ERROR, "%s: Resolve Error: txt record '%s' field missing or empty for via device \"%s\"\n", function, key, name);
            return AUD_ERR_INVALIDDATA;
        }

        text[n < 63 ? n : 63] = '\0';

        if (dante_txt_parse_version (version, text) == 0)
        {
            aud_log (logger, AUD_LOGLEVEL_ERROR, "%s: Resolve Error: txt record '%s' has invalid data for via device \"%s\"\n", function, key, name);
            return AUD_ERR_INVALIDDATA;
        }

        return AUD_SUCCESS;
    }
}

bool dante_version_equals (const dante_version& a, const dante_version& b)
{
    return a.major == b.major && a.minor == b.minor && a.bugfix == b.bugfix;
}

//==============================================================================
void dt_dnssd_txt_cursor_init (dt_dnssd_txt_cursor* cursor, const void* txt, std::uint64_t length)
{
    cursor->start = static_cast<const std::uint8_t*> (txt);
    cursor->position = cursor->start;
    cursor->length = txt != nullptr ? length : 0;
    cursor->remaining = cursor->length;
}

int dt_dnssd_txt_nvpair_unpack_next (dt_dnssd_txt_cursor* cursor, dt_dnssd_txt_nvpair* pair)
{
    if (cursor->remaining == 0 || cursor->position == nullptr || cursor->position[0] == 0)
        return 0;

    const std::uint32_t entryLength = cursor->position[0];

    if ((std::uint64_t) entryLength + 1 > cursor->remaining)
        return -3;

    std::memcpy (pair->text, cursor->position + 1, entryLength);
    pair->text[entryLength] = '\0';
    cursor->position += entryLength + 1;
    cursor->remaining -= entryLength + 1;

    pair->value_offset = 0;
    pair->value_length = 0;

    if (auto* equals = static_cast<char*> (std::memchr (pair->text, '=', entryLength)))
    {
        const auto index = (std::uint32_t) (equals - pair->text);
        *equals = '\0';
        pair->value_offset = index + 1;
        pair->value_length = entryLength - (index + 1);
    }

    return (int) entryLength;
}

const char* dt_dnssd_txt_nvpair_value (const dt_dnssd_txt_nvpair* pair, std::uint64_t* length)
{
    if (pair == nullptr || pair->value_offset == 0)
        return nullptr;

    if (length != nullptr)
        *length = pair->value_length;

    return pair->text + pair->value_offset;
}

const std::uint8_t* dt_dnssd_txt_get_value (const void* txt, std::uint64_t length, const char* key,
                                            std::uint8_t* valueLength)
{
    if (txt == nullptr || key == nullptr)
        return nullptr;

    const std::uint8_t* found = nullptr;
    std::uint8_t foundLength = 0;

    // The last entry of the key wins; "key" without a value clears what an
    // earlier one gave, and a later "key=" may still give one.
    danteTxtFindKey (static_cast<const std::uint8_t*> (txt), length, key, [&] (const std::uint8_t* value, std::uint8_t n)
    {
        found = value;
        foundLength = n;
        return false;
    });

    if (found != nullptr && valueLength != nullptr)
        *valueLength = foundLength;

    return found;
}

bool dt_dnssd_txt_contains_key (const void* txt, std::uint64_t length, const char* key)
{
    if (txt == nullptr || key == nullptr)
        return false;

    return danteTxtFindKey (static_cast<const std::uint8_t*> (txt), length, key,
                            [] (const std::uint8_t*, std::uint8_t) { return true; });
}

//==============================================================================
int dante_txt_parse_version (dante_version* out, const char* value)
{
    if (value == nullptr || value[0] == '\0')
    {
        *out = {};
        return 1;
    }

    std::uint32_t numbers[3] = { 0, 0, 0 };

    if (danteTxtScanVersion (value, numbers) < 1)
        return 0;

    out->major = (std::uint8_t) numbers[0];
    out->minor = (std::uint8_t) numbers[1];
    out->bugfix = (std::uint16_t) numbers[2];
    return 1;
}

int dante_txt_parse_string (char (*out)[255], const char* value)
{
    (*out)[0] = '\0';

    if (value != nullptr)
    {
        const size_t length = strnlen (value, 254);
        std::memcpy (*out, value, length);
        (*out)[length] = '\0';
    }

    return 1;
}

int dante_txt_parse_id64 (dante_id64* out, const char* value)
{
    if (value == nullptr || value[0] == '\0')
    {
        *out = {};
        return 1;
    }

    return dante_id64_from_dnssd_text (out, value) ? 1 : 0;
}

int dante_txt_parse_id64_hex (dante_id64* out, const char* value)
{
    if (value == nullptr || value[0] == '\0')
    {
        *out = {};
        return 1;
    }

    return dante_id64_from_hex_string (out, value) == AUD_SUCCESS ? 1 : 0;
}

int dante_txt_parse_ipv4_addr (std::uint8_t (*out)[4], const char* value)
{
    if (value == nullptr)
        return 0;

    std::uint8_t bytes[4];
    const char* at = value;

    for (int i = 0; i < 4; ++i)
    {
        if (i > 0 && *at++ != '.')
            return 0;

        if (*at < '0' || *at > '9')
            return 0;

        std::uint32_t n = 0;

        while (*at >= '0' && *at <= '9')
        {
            n = n * 10u + (std::uint32_t) (*at++ - '0');

            if (n > 255)
                return 0;
        }

        bytes[i] = (std::uint8_t) n;
    }

    std::memcpy (*out, bytes, 4);
    return 1;
}

int dante_txt_parse_uint32 (std::uint32_t* out, const char* value, char** end, int base)
{
    if (value == nullptr || value[0] == '\0')
        return 0;

    errno = 0;
    const unsigned long n = std::strtoul (value, end, base);

    if (errno != 0)
        return 0;

    // unsigned long is wider than the field here: a larger number would be
    // stored cut, so it is refused like the 16-bit parser's.
    if (n > UINT32_MAX)
    {
        errno = ERANGE;
        return 0;
    }

    *out = (std::uint32_t) n;
    return 1;
}

int dante_txt_parse_uint16 (std::uint16_t* out, const char* value, char** end, int base)
{
    std::uint32_t n = 0;

    if (dante_txt_parse_uint32 (&n, value, end, base) == 0)
        return 0;

    if (n > 0xFFFF)
    {
        errno = ERANGE;
        return 0;
    }

    *out = (std::uint16_t) n;
    return 1;
}

//==============================================================================
aud_error_t dante_txt_arcp_read (dante_txt_arcp* out, const void* txt, std::uint64_t length)
{
    if (out == nullptr || txt == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    std::memset (out, 0, sizeof (*out));

    danteTxtEachPair (txt, length, [out] (const char* key, const char* value)
    {
        int ok = 0;
        std::uint8_t flag = 0;

        if (std::strcmp (key, "arcp_vers") == 0)            { ok = dante_txt_parse_version (&out->arcp_vers, value); flag = DANTE_TXT_ARCP_VERS; }
        else if (std::strcmp (key, "arcp_min") == 0)        { ok = dante_txt_parse_version (&out->arcp_min, value); flag = DANTE_TXT_ARCP_MIN; }
        else if (std::strcmp (key, "router_vers") == 0)     { ok = dante_txt_parse_version (&out->router_vers, value); flag = DANTE_TXT_ARCP_ROUTER_VERS; }
        else if (std::strcmp (key, "router_info") == 0)     { ok = dante_txt_parse_string (&out->router_info, value); flag = DANTE_TXT_ARCP_ROUTER_INFO; }
        else if (std::strcmp (key, "mf") == 0)              { ok = dante_txt_parse_id64 (&out->mf, value); flag = DANTE_TXT_ARCP_MF; }
        else if (std::strcmp (key, "model") == 0)           { ok = dante_txt_parse_id64 (&out->model, value); flag = DANTE_TXT_ARCP_MODEL; }
        else if (std::strcmp (key, "router_debug") == 0)    { ok = dante_txt_parse_string (&out->router_debug, value); flag = DANTE_TXT_ARCP_ROUTER_DEBUG; }

        if (ok != 0)
            out->flags |= flag;
    });

    return AUD_SUCCESS;
}

aud_error_t dante_txt_cmcp_read (dante_txt_cmcp* out, const void* txt, std::uint64_t length)
{
    if (out == nullptr || txt == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    std::memset (out, 0, sizeof (*out));

    danteTxtEachPair (txt, length, [out] (const char* key, const char* value)
    {
        int ok = 0;
        int byte = 0;
        std::uint8_t flag = 0;

        if (std::strcmp (key, "cmcp_vers") == 0)        { ok = dante_txt_parse_version (&out->cmcp_vers, value); flag = DANTE_TXT_CMCP_VERS; }
        else if (std::strcmp (key, "cmcp_min") == 0)    { ok = dante_txt_parse_version (&out->cmcp_min, value); flag = DANTE_TXT_CMCP_MIN; }
        else if (std::strcmp (key, "id") == 0)          { ok = dante_txt_parse_id64_hex (&out->device_id, value); flag = DANTE_TXT_CMCP_ID; }
        else if (std::strcmp (key, "process") == 0)     { ok = dante_txt_parse_uint16 (&out->process_id, value, nullptr, 10); flag = DANTE_TXT_CMCP_PROCESS; }
        else if (std::strcmp (key, "vid") == 0)         { ok = dante_txt_parse_id64 (&out->vid, value); flag = DANTE_TXT_CMCP_VID; }
        else if (std::strcmp (key, "vba") == 0)         { ok = dante_txt_parse_ipv4_addr (&out->vba, value); flag = DANTE_TXT_CMCP_VBA; }
        else if (std::strcmp (key, "mf") == 0)          { ok = dante_txt_parse_id64 (&out->mf, value); flag = DANTE_TXT_CMCP_MF; }
        else if (std::strcmp (key, "model") == 0)       { ok = dante_txt_parse_id64 (&out->model, value); flag = DANTE_TXT_CMCP_MODEL; }
        else if (std::strcmp (key, "server_vers") == 0) { ok = dante_txt_parse_version (&out->server_vers, value); flag = DANTE_TXT_CMCP_SERVER_VERS; byte = 1; }
        else if (std::strcmp (key, "channels") == 0)    { ok = dante_txt_parse_uint32 (&out->channels, value, nullptr, 16); flag = DANTE_TXT_CMCP_CHANNELS; byte = 1; }

        if (ok != 0)
            out->flags[byte] |= flag;
    });

    return AUD_SUCCESS;
}

aud_error_t parse_via_txt_record (aud_env* env, const char* name, const void* txt, std::uint16_t length,
                                  dante_instance_id* id, dante_version* minimum, dante_version* current)
{
    static const char* const function = "parse_via_txt_record";
    aud_logger* logger = env != nullptr ? env->logger : nullptr;
    dante_instance_id instance {};
    const auto problems = danteTxtInstanceId (txt, length, &instance);

    if ((problems & DANTE_TXT_MODE_ID_MISSING) != 0)
    {
        aud_log (logger, AUD_LOGLEVEL_ERROR, "%s: Resolve Error: txt record 'id' field missing or empty for via device \"%s\"\n", function, name);
        return AUD_ERR_INVALIDDATA;
    }

    if ((problems & DANTE_TXT_MODE_ID_SHORT) != 0)
    {
        aud_log (logger, AUD_LOGLEVEL_ERROR, "%s: Resolve Error: txt record 'id' field has insufficient data for via device \"%s\"\n", function, name);
        return AUD_ERR_INVALIDDATA;
    }

    if ((problems & DANTE_TXT_MODE_PROCESS_MISSING) != 0)
    {
        aud_log (logger, AUD_LOGLEVEL_ERROR, "%s: Resolve Error: txt record 'process' field missing or empty for via device \"%s\"\n", function, name);
        return AUD_ERR_INVALIDDATA;
    }

    dante_version minVersion {}, currentVersion {};

    if (const auto result = danteTxtViaVersion (logger, function, name, txt, length, "vers_min", &minVersion); result != AUD_SUCCESS)
        return result;

    if (const auto result = danteTxtViaVersion (logger, function, name, txt, length, "vers_curr", &currentVersion); result != AUD_SUCCESS)
        return result;

    if (id != nullptr)       *id = instance;
    if (minimum != nullptr)  *minimum = minVersion;
    if (current != nullptr)  *current = currentVersion;
    return AUD_SUCCESS;
}

//==============================================================================
std::uint32_t dante_txt_channel_read (dante_txt_channel* out, const void* txt, std::uint64_t length)
{
    std::memset (out, 0, sizeof (*out));

    std::uint8_t n = 0;
    std::uint32_t number = 0;
    const auto* value = dt_dnssd_txt_get_value (txt, length, "id", &n);

    if (! danteTxtDecimal (value, n, 0xFFFF, &number))
        return DANTE_TXT_CHANNEL_NO_ID;

    out->id = (std::uint16_t) number;
    value = dt_dnssd_txt_get_value (txt, length, "rate", &n);

    if (! danteTxtDecimal (value, n, UINT32_MAX, &number))
        return DANTE_TXT_CHANNEL_NO_RATE;

    out->formats.samplerate = number;
    value = dt_dnssd_txt_get_value (txt, length, "enc", &n);

    if (value == nullptr || n == 0)
        return DANTE_TXT_CHANNEL_NO_ENC;

    if (std::count (value, value + n, ' ') > 7)
        return DANTE_TXT_CHANNEL_TOO_MANY_ENC;

    unsigned at = 0;

    while (at < n)
    {
        unsigned end = at;

        while (end < n && value[end] != ' ')
            ++end;

        if (! danteTxtDecimal (value + at, (std::uint8_t) (end - at), 0xFFFF, &number)
             || std::any_of (value + at, value + end, [] (std::uint8_t c) { return c < '0' || c > '9'; }))
            return DANTE_TXT_CHANNEL_NO_ENC;

        dante_formats_add_encoding (&out->formats, (std::uint16_t) number);
        at = end + 1;
    }

    out->is_default = dt_dnssd_txt_contains_key (txt, length, "default") ? 1 : 0;
    return DANTE_TXT_CHANNEL_OK;
}

std::uint32_t dante_txt_mode_read (const void* txt, std::uint64_t length, const char* valueKey,
                                   dante_instance_id* id, std::uint16_t* value)
{
    *id = {};
    *value = 0;

    std::uint8_t n = 0;
    std::uint32_t number = 0;

    const std::uint8_t* text = dt_dnssd_txt_get_value (txt, length, valueKey, &n);

    if (danteTxtDecimal (text, n, 0xFFFF, &number))
        *value = (std::uint16_t) number;

    return danteTxtInstanceId (txt, length, id);
}
