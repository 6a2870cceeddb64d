/*
 * Keeps outstanding requests in a fixed table so that an answer, a timeout or the end of a record
 * can be matched to what was asked. XtakeSlot reserves a slot and spaces out requests to one
 * device; XclearOutstandingRequest, Xexpire, Xpurge and XfreeSlot give slots back. A non-zero kind
 * marks a slot as taken, even before it has an id. One lock guards the slots, the high-water mark
 * and the pacing times.
 */
#include "XDanteRequestSlots.h"

#include <base/core/XLogger.h>

#include <atomic>

namespace
{
    class XDanteRequestSlotsRealClock : public XDanteClock
    {
    public:
        juce::int64 XnowMs() override          { return juce::Time::currentTimeMillis(); }
        juce::uint32 XcounterMs() override     { return juce::Time::getMillisecondCounter(); }
        void XsleepMs (int ms) override        { juce::Thread::sleep (ms); }
    };

    XDanteRequestSlotsRealClock xDanteRequestSlotsRealClock;
    std::atomic<XDanteClock*> xDanteRequestSlotsClock { nullptr };
}

XDanteClock& XDanteClock::Xget()
{
    // Loaded once, so the test and the use see the same pointer even if Xset runs in between.
    auto* clock = xDanteRequestSlotsClock.load();
    return clock != nullptr ? *clock : xDanteRequestSlotsRealClock;
}

// Null brings back the real clock. The clock is not owned here and must outlive its use.
void XDanteClock::Xset (XDanteClock* clock)
{
    xDanteRequestSlotsClock = clock;
}

//==============================================================================
XDanteRequestSlots::XDanteRequestSlots (const char* notFoundText, int fixedLimit)
    : notFound (notFoundText), fixed (fixedLimit)
{
}

int XDanteRequestSlots::XtakeSlot (const XDanteRecordRef& record, int kind, int limit)
{
    auto& clock = XDanteClock::Xget();
    const juce::ScopedLock sl (lock);
    int index = -1;

    for (int attempt = 0; attempt < C_attempts; ++attempt)
    {
        // Slots above the mark are used up first; gaps below it are searched only once the mark
        // has reached C_numSlots.
        if (highWater < C_numSlots)
        {
            index = highWater++;
        }
        else
        {
            for (int i = 0; i < C_numSlots; ++i)
            {
                if (slots[i].id == nullptr && slots[i].kind == 0)
                {
                    index = i;
                    break;
                }
            }
        }

        if (index >= 0)
            break;

        // Ten searches a second apart, then a last second: ten seconds in all.
        const juce::ScopedUnlock su (lock);
        clock.XsleepMs (C_waitMs);
    }

    if (index < 0)
        return -1;

    auto& slot = slots[index];
    slot.id = nullptr;
    slot.record = record;
    // A positive limit given at construction overrides the caller's.
    slot.remaining = fixed > 0 ? fixed : limit;
    slot.kind = kind;

    const auto now = clock.XnowMs();

    // Devices long quiet need no entry; the map stays about as large as the
    // number of devices asked in the last moment.
    if (lastRequestTimes.size() > (size_t) C_numSlots)
        for (auto it = lastRequestTimes.begin(); it != lastRequestTimes.end();)
            it = it->second + C_pacingMs <= now ? lastRequestTimes.erase (it) : std::next (it);

    // A device without an entry starts at 0, far in the past by the real clock, so its first
    // request does not wait.
    auto& lastRequestTime = lastRequestTimes[record.key];

    if (lastRequestTime + C_pacingMs > now)
    {
        // If the pacing were 100 ms, a last request at 1000 and a new one at 1030 would sleep 70
        // ms and record 1100, the moment the new one is let go.
        clock.XsleepMs ((int) (lastRequestTime + C_pacingMs - now));
        lastRequestTime += C_pacingMs;
    }
    else
    {
        lastRequestTime = now;
    }

    return index;
}

int XDanteRequestSlots::XmsUntilPaced (const XDanteRecordRef& record)
{
    const auto now = XDanteClock::Xget().XnowMs();
    const juce::ScopedLock sl (lock);
    const auto found = lastRequestTimes.find (record.key);

    if (found == lastRequestTimes.end())
        return 0;

    // Clamped at both ends: 0 once the time has passed, and at most C_pacingMs if the wall clock
    // was set back.
    return (int) juce::jlimit<juce::int64> (0, C_pacingMs, found->second + C_pacingMs - now);
}

XDanteRecordRef XDanteRequestSlots::XclearOutstandingRequest (const void* id, bool& found, Outcome* outcome)
{
    found = false;

    {
        const juce::ScopedLock sl (lock);

        // A null id skips the search; otherwise it could be taken for a reserved slot that has no
        // id yet.
        for (int i = 0; id != nullptr && i < highWater && i < C_numSlots; ++i)
        {
            if (slots[i].id == id && slots[i].kind != 0)
            {
                auto record = slots[i].record;

                // The outcome is handed over, not called; without a place to put it, it is dropped
                // uncalled.
                if (outcome != nullptr)
                    *outcome = std::move (slots[i].outcome);

                xfree (slots[i]);

                if (i == highWater - 1)
                    --highWater;

                found = true;
                return record;
            }
        }
    }

    XLogger::Xlog (XLOG_ERROR, juce::String (notFound) + "0x" + juce::String::toHexString ((juce::pointer_sized_int) id));
    return {};
}

std::vector<XDanteRequestSlots::Expired> XDanteRequestSlots::Xexpire()
{
    std::vector<Expired> expired;
    const juce::ScopedLock sl (lock);

    for (int i = 0; i < highWater && i < C_numSlots; ++i)
    {
        auto& slot = slots[i];

        if (slot.kind == 0 || slot.remaining < 0)
            continue;

        // Tested before it is decremented, so a slot with 2 remaining survives two passes and
        // expires on the third. A negative count never expires.
        if (slot.remaining-- > 0)
            continue;

        expired.push_back ({ slot.id, slot.record, slot.kind, std::move (slot.outcome) });
        xfree (slot);
    }

    xlowerHighWater();
    return expired;
}

void XDanteRequestSlots::Xpurge (const XDanteRecordRef& record)
{
    // Collected first and called after the lock is released, so an outcome that takes or frees
    // slots does not alter the table under the loop.
    std::vector<Outcome> dropped;

    {
        const juce::ScopedLock sl (lock);

        if (highWater == 0)
            return;

        for (int i = 0; i < highWater && i < C_numSlots; ++i)
        {
            if (slots[i].kind != 0 && slots[i].record == record)
            {
                if (slots[i].outcome)
                    dropped.push_back (std::move (slots[i].outcome));

                xfree (slots[i]);
            }
        }

        xlowerHighWater();
    }

    for (auto& outcome : dropped)
        outcome (false);
}

// The slot must already be taken; for a free one or a bad index the outcome is dropped uncalled.
void XDanteRequestSlots::XsetOutcome (int index, Outcome outcome)
{
    const juce::ScopedLock sl (lock);

    if (index >= 0 && index < C_numSlots && slots[index].kind != 0)
        slots[index].outcome = std::move (outcome);
}

// The slot stays taken until it is answered, expires or is freed, but then yields a null
// reference, and Xpurge no longer matches it to the record.
void XDanteRequestSlots::XforgetRecord (int index)
{
    const juce::ScopedLock sl (lock);

    if (index >= 0 && index < C_numSlots)
        slots[index].record = {};
}

void XDanteRequestSlots::XfreeSlot (int index)
{
    const juce::ScopedLock sl (lock);

    if (index >= 0 && index < C_numSlots)
    {
        xfree (slots[index]);

        if (index == highWater - 1)
            --highWater;
    }
}

int XDanteRequestSlots::XgetHighWater() const
{
    const juce::ScopedLock sl (lock);
    return highWater;
}

int XDanteRequestSlots::XcountTaken() const
{
    const juce::ScopedLock sl (lock);
    int taken = 0;

    for (auto& slot : slots)
        taken += slot.kind != 0 ? 1 : 0;

    return taken;
}

void XDanteRequestSlots::xfree (Slot& slot)
{
    slot.id = nullptr;
    slot.record = {};
    slot.remaining = -1;
    slot.kind = 0;
    slot.outcome = nullptr;
}

// The caller holds the lock. Slots 0 and 3 taken give 4; an empty table gives 0.
void XDanteRequestSlots::xlowerHighWater()
{
    int top = 0;

    for (int i = 0; i < C_numSlots; ++i)
        if (slots[i].kind != 0)
            top = i + 1;

    highWater = top;
}
