/*
 * Reads the wall clock into the kit's seconds and microseconds, and turns such a time, or the
 * current one, into local-time text.
 */
#include <dante/kit/aud/aud_utime.h>

#include <ctime>
#include <sys/time.h>

aud_error_t aud_utime_get_system (aud_utime* out)
{
    if (out == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    timeval now {};

    if (gettimeofday (&now, nullptr) != 0)
        return aud_error_from_system_error (aud_system_error_get_last());

    out->seconds = now.tv_sec;
    out->microseconds = (std::int32_t) now.tv_usec;
    return AUD_SUCCESS;
}

char* aud_utime_ctime (const aud_utime* value, char* buffer)
{
    if (buffer == nullptr)
        return nullptr;

    aud_utime now {};

    if (value == nullptr)
        aud_utime_get (&now);
    else
        now = *value;

    const auto seconds = (time_t) now.seconds;

    // ctime_r needs room for 26 bytes and ends its text with a newline; a failure yields an empty
    // string.
    if (ctime_r (&seconds, buffer) == nullptr)
        buffer[0] = '\0';

    return buffer;
}
