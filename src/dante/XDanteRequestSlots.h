#pragma once

#include "XDanteProcessDevice.h"

#include <functional>
#include <map>
#include <vector>

//==============================================================================
/**
    The layer's clocks: the wall clock for due times and pacing, a millisecond
    counter for the periodic pass, and the sleep of slot waits. Tests put in
    their own; the default is the real one.
*/
class XDanteClock
{
public:
    virtual ~XDanteClock() = default;

    virtual juce::int64 XnowMs() = 0;            ///< milliseconds since 1970
    virtual juce::uint32 XcounterMs() = 0;       ///< a monotonic millisecond counter
    virtual void XsleepMs (int milliseconds) = 0;

    /** The clock in use. */
    static XDanteClock& Xget();

    /** Puts clock in use (null: the real one again); not owned. */
    static void Xset (XDanteClock* clock);
};

//==============================================================================
/**
    One processor's 100 request slots. A slot ties the kit's request id (which
    the kit writes into the slot's place) to a record and a kind, so that a
    result finds its device and a request that never completes times out
    after its limit of periodic passes. Taking a slot paces the requests to
    one device at least 50 ms apart (requests to different devices go out
    back to back: a site of a hundred devices would otherwise wait minutes for
    their channels) and, with every slot taken, retries ten times a second
    apart before giving up.

    Records are held by reference: a purged or ended record leaves no slot
    pointing at it.
*/
class XDanteRequestSlots
{
public:
    enum { C_numSlots = 100, C_pacingMs = 50, C_attempts = 10, C_waitMs = 1000 };

    /** notFoundText begins the log line of an unknown id; fixedLimit, when
        above 0, replaces every caller's limit. */
    XDanteRequestSlots (const char* notFoundText, int fixedLimit);

    /** The slot index, or -1 when none came free. */
    int XtakeSlot (const XDanteRecordRef& record, int kind, int limit);

    /** Told once whether the request of a slot was accepted: true for a
        good result, false for a refusal, a time-out or a purge. Runs on the
        thread that frees the slot, outside the slot lock. */
    using Outcome = std::function<void (bool accepted)>;

    /** Attaches outcome to the taken slot index. */
    void XsetOutcome (int index, Outcome outcome);

    /** Where the kit writes the id of the request sent for slot index. */
    void** XidPlace (int index) noexcept   { return &slots[index].id; }

    /** Frees the slot holding id: found says whether one did; the record it
        named (possibly null) comes back, and its outcome into outcome when
        given (dropped otherwise). */
    XDanteRecordRef XclearOutstandingRequest (const void* id, bool& found, Outcome* outcome = nullptr);

    struct Expired
    {
        const void* id;
        XDanteRecordRef record;
        int kind;
        Outcome outcome;
    };

    /** One periodic pass: slots whose passes ran out are freed and returned,
        in index order. */
    std::vector<Expired> Xexpire();

    /** Frees every slot of the record without reporting to the listeners;
        the outcomes attached hear false. */
    void Xpurge (const XDanteRecordRef& record);

    /** Lets the slot of id go on without naming a record (its result or
        expiry then reaches nobody). */
    void XforgetRecord (int index);

    /** Frees slot index at once (a request the kit refused). */
    void XfreeSlot (int index);

    /** Milliseconds until a request to record could be sent without a
        pacing wait (0: now). */
    int XmsUntilPaced (const XDanteRecordRef& record);

    int XgetHighWater() const;
    int XcountTaken() const;

private:
    struct Slot
    {
        void* id = nullptr;
        XDanteRecordRef record;
        int remaining = -1;
        int kind = 0;
        Outcome outcome;
    };

    void xfree (Slot& slot);
    void xlowerHighWater();

    juce::CriticalSection lock;
    Slot slots[C_numSlots];
    int highWater = 0;
    std::map<juce::String, juce::int64> lastRequestTimes;   // by record key
    const char* const notFound;
    const int fixed;

    JUCE_DECLARE_NON_COPYABLE (XDanteRequestSlots)
};
