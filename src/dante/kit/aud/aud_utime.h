#pragma once

#include "aud_error.h"

#include <cstdint>

//==============================================================================
/**
    A kit time value: seconds and microseconds, since 1970 when it is a point
    in time. Sums are normalised so that the microseconds stay within 0 to
    999 999.

    The kit reads the time only through aud_utime_get, whose clock a test can
    replace (aud_utime_set_clock) to drive timers without waiting.
*/
struct aud_utime
{
    std::int64_t seconds;
    std::int32_t microseconds;
};

/** 0 s 0 µs. */
extern const aud_utime AUD_UTIME_ZERO;

/** Carries whole seconds out of (or borrows them into) the microseconds. */
aud_utime aud_utime_normalise (aud_utime value);

/** a + b, normalised. */
aud_utime aud_utime_add (aud_utime a, aud_utime b);

/** a - b, normalised. */
aud_utime aud_utime_sub (aud_utime a, aud_utime b);

/** Negative, zero or positive as a is earlier than, equal to or later than b:
    seconds first (as a signed 32-bit difference), then microseconds. */
int aud_utime_compare (const aud_utime& a, const aud_utime& b);

/** True for exactly 0 s 0 µs. */
bool aud_utime_is_zero (const aud_utime& value);

//==============================================================================
/** Reads the current time into out (the wall clock, or the clock a test
    installed). INVALIDPARAMETER for null; the mapped system error when the
    clock cannot be read. */
aud_error_t aud_utime_get (aud_utime* out);

/** Writes ctime's text (26 bytes with the terminator) of the value's seconds,
    or of the current time when value is null; returns buffer. */
char* aud_utime_ctime (const aud_utime* value, char* buffer);

/** A replacement clock: writes the current time and returns a kit result. */
typedef aud_error_t (*aud_utime_clock_fn) (void* context, aud_utime* out);

/** Makes aud_utime_get ask clock instead of the wall clock; null restores the
    wall clock. For tests; the kit's thread only. */
void aud_utime_set_clock (aud_utime_clock_fn clock, void* context);

/** The wall clock itself, whatever clock is installed. */
aud_error_t aud_utime_get_system (aud_utime* out);
