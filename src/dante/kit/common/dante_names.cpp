/*
 * Checks, compares and copies names into fixed-size fields. The three copy functions differ in how
 * they treat reserved characters and overlong text: one stops at the first problem it meets, one
 * only truncates, and one leaves both choices to option bits. Each success or truncation that
 * writes the field leaves it terminated.
 */
#include "dante_common.h"

#include <cstring>

namespace
{
    bool danteNamesIsAlnum (char c)
    {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    }

    bool danteNamesIsReserved (char c)
    {
        return c == '.' || c == '=' || c == '@';
    }

    char danteNamesLower (char c)
    {
        return c >= 'A' && c <= 'Z' ? (char) (c - 'A' + 'a') : c;
    }
}

bool dante_name_is_valid_device_name (const char* name)
{
    if (name == nullptr)
        return false;

    // The scan stops at 32 characters, which is enough to know that a name is too long.
    const size_t length = strnlen (name, DANTE_NAME_LENGTH);

    if (length == 0 || length > DANTE_NAME_LENGTH - 1)
        return false;

    for (size_t i = 0; i < length; ++i)
        if (! danteNamesIsAlnum (name[i]) && name[i] != '-')
            return false;

    return danteNamesIsAlnum (name[0]) && danteNamesIsAlnum (name[length - 1]);
}

bool dante_name_equals (const char* a, const char* b)
{
    if (a == b)
        return true;

    if (a == nullptr || b == nullptr)
        return false;

    for (;; ++a, ++b)
    {
        // Names of different length part here, where one has its terminator and the other a
        // character. Bytes outside A to Z compare as they are.
        if (danteNamesLower (*a) != danteNamesLower (*b))
            return false;

        if (*a == '\0')
            return true;
    }
}

aud_error_t dante_name_copy (char* field, const char* src)
{
    if (field == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    if (src == nullptr)
    {
        field[0] = '\0';
        return AUD_SUCCESS;
    }

    for (size_t i = 0;; ++i)
    {
        const char c = src[i];

        if (c == '\0')
        {
            field[i] = '\0';
            return AUD_SUCCESS;
        }

        // The terminator is tested first, so exactly 31 characters succeed. The limit comes before
        // the reserved test, so a full stop at index 31 gives TRUNCATED, not INVALIDDATA.
        if (i == DANTE_NAME_LENGTH - 1)
        {
            field[i] = '\0';
            return AUD_ERR_TRUNCATED;
        }

        if (danteNamesIsReserved (c))
        {
            field[0] = '\0';
            return AUD_ERR_INVALIDDATA;
        }

        field[i] = c;
    }
}

aud_error_t dante_advertised_name_copy (char* field, const char* src)
{
    if (field == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    // The field is emptied before src is read, so src must not be the field itself.
    field[0] = '\0';

    if (src == nullptr || src[0] == '\0')
        return AUD_SUCCESS;

    const size_t length = strnlen (src, DANTE_ADVERTISED_NAME_LENGTH);
    const size_t kept = length < DANTE_ADVERTISED_NAME_LENGTH ? length : DANTE_ADVERTISED_NAME_LENGTH - 1;
    std::memcpy (field, src, kept);
    field[kept] = '\0';
    return length < DANTE_ADVERTISED_NAME_LENGTH ? AUD_SUCCESS : AUD_ERR_TRUNCATED;
}

aud_error_t dante_name_copy_with_options (char* dst, const char* src, std::uint32_t options)
{
    if (dst == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    if (src == nullptr || src[0] == '\0')
    {
        dst[0] = '\0';
        return AUD_SUCCESS;
    }

    const size_t limit = (options & DANTE_NAME_COPY_ADVERTISED) != 0 ? (size_t) DANTE_ADVERTISED_NAME_LENGTH
                                                                     : (size_t) DANTE_NAME_LENGTH;
    const size_t length = strnlen (src, limit);
    const bool clearOnError = (options & DANTE_NAME_COPY_CLEAR_ON_ERROR) != 0;

    // The whole of src is searched, so a reserved character beyond the limit also refuses the
    // name, unlike in dante_name_copy.
    if ((options & (DANTE_NAME_COPY_ALLOW_RESERVED | DANTE_NAME_COPY_ADVERTISED)) == 0
        && std::strpbrk (src, ".=@") != nullptr)
    {
        if (clearOnError)
            dst[0] = '\0';

        return AUD_ERR_INVALIDDATA;
    }

    if (length < limit)
    {
        // The extra byte is the terminator, known to lie within the limit.
        std::memcpy (dst, src, length + 1);
        return AUD_SUCCESS;
    }

    if ((options & DANTE_NAME_COPY_TRUNCATE) != 0)
    {
        std::memcpy (dst, src, limit - 1);
        dst[limit - 1] = '\0';
    }
    else if (clearOnError)
    {
        // Without this option or TRUNCATE, an overlong name leaves dst as it was.
        dst[0] = '\0';
    }

    return AUD_ERR_TRUNCATED;
}
