/*
 * Does arithmetic on pairs of seconds and microseconds and supplies the kit's time from a clock
 * that can be replaced. Sums and differences pass through aud_utime_normalise on the way in and
 * out, while aud_utime_compare takes its values as they are and so needs normalised ones.
 */
#include "aud_utime.h"

#include <atomic>

const aud_utime AUD_UTIME_ZERO { 0, 0 };

namespace
{
    constexpr std::int64_t audUtimeMicrosPerSecond = 1000000;

    struct audUtimeClock
    {
        aud_utime_clock_fn clock;
        void* context;
    };

    std::atomic<audUtimeClock*> audUtimeInstalledClock { nullptr };
    audUtimeClock audUtimeClockSlot {};
}

aud_utime aud_utime_normalise (aud_utime value)
{
    std::int64_t micros = value.microseconds;
    std::int64_t carry = micros / audUtimeMicrosPerSecond;
    micros -= carry * audUtimeMicrosPerSecond;

    // Division rounds towards zero, so a negative value can leave a negative rest, which borrows
    // one second: -1500000 µs gives carry -1 and rest -500000, then carry -2 and 500000.
    if (micros < 0)
    {
        micros += audUtimeMicrosPerSecond;
        --carry;
    }

    return { value.seconds + carry, (std::int32_t) micros };
}

aud_utime aud_utime_add (aud_utime a, aud_utime b)
{
    a = aud_utime_normalise (a);
    b = aud_utime_normalise (b);
    // With both parts below 1000000 the 32-bit sum reaches at most 1999998 and cannot overflow.
    return aud_utime_normalise ({ a.seconds + b.seconds, a.microseconds + b.microseconds });
}

aud_utime aud_utime_sub (aud_utime a, aud_utime b)
{
    a = aud_utime_normalise (a);
    b = aud_utime_normalise (b);
    return aud_utime_normalise ({ a.seconds - b.seconds, a.microseconds - b.microseconds });
}

int aud_utime_compare (const aud_utime& a, const aud_utime& b)
{
    const auto seconds = (std::int32_t) (std::uint32_t) (a.seconds - b.seconds);

    if (seconds != 0)
        return seconds < 0 ? -1 : 1;

    if (a.microseconds != b.microseconds)
        return a.microseconds < b.microseconds ? -1 : 1;

    return 0;
}

bool aud_utime_is_zero (const aud_utime& value)
{
    return value.seconds == 0 && value.microseconds == 0;
}

aud_error_t aud_utime_get (aud_utime* out)
{
    if (out == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    if (auto* installed = audUtimeInstalledClock.load())
        return installed->clock (installed->context, out);

    return aud_utime_get_system (out);
}

void aud_utime_set_clock (aud_utime_clock_fn clock, void* context)
{
    // The pointer is withdrawn before the slot is rewritten, so a new load does not find a
    // half-written clock.
    audUtimeInstalledClock.store (nullptr);

    if (clock != nullptr)
    {
        audUtimeClockSlot = { clock, context };
        audUtimeInstalledClock.store (&audUtimeClockSlot);
    }
}
