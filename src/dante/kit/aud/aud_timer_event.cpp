/*
 * Runs an event loop's timers: single ones, recurring ones, and reusable ones that their owner
 * starts and stops. The scheduled list is kept in order of due time, so a pass can stop at the
 * first timer that is not yet due. During a pass, callbacks may add, move, stop or remove timers,
 * but the scheduled list stays as it is; their wishes are recorded in each timer's state and in
 * the pending list. The pass then sweeps the scheduled list and puts the pending timers back in
 * order. A second list, allTimers, holds every timer of the loop, including those that are not
 * scheduled.
 */
#include "aud_event_loop_internal.h"

#include <cstring>
#include <new>

namespace
{
    aud_timer_event* audTimerOf (aud_list_node* node)
    {
        return static_cast<aud_timer_event*> (node->item);
    }

    /** Inserts after the last timer that is not due later, searching from the
        tail: the cheap end for a timer due after all others. */
    void audTimerInsertSorted (aud_event_loop* loop, aud_timer_event* timer)
    {
        // Also called for timers that are in no list yet; one that is already scheduled must leave
        // its old place before the search.
        aud_list_remove (&timer->node);

        for (aud_list_node* n = loop->scheduled.tail; n != nullptr; n = n->prev)
        {
            // Equal times count as not later, so timers due together fire in the order they were
            // inserted: a new 3 put into 1, 3, 5 lands between 3 and 5.
            if (aud_utime_compare (audTimerOf (n)->due, timer->due) <= 0)
            {
                aud_list_insert_after (n, &timer->node);
                return;
            }
        }

        aud_list_insert_head (&loop->scheduled, &timer->node);
    }

    // Outside a pass the timer is sorted in at once. Inside one it only gets a state, and a place
    // in the pending list if it has no list yet, because sorting would disturb the walk over the
    // scheduled list.
    void audTimerSchedule (aud_timer_event* timer, bool isNew)
    {
        aud_event_loop* loop = timer->loop;

        if (! loop->inTimerPass)
        {
            audTimerInsertSorted (loop, timer);
            timer->state = AUD_TIMER_SCHEDULED;
        }
        else if (isNew)
        {
            timer->state = AUD_TIMER_PENDING;
            aud_list_insert_tail (&loop->pending, &timer->node);
        }
        else
        {
            // A timer still in the scheduled list is moved by the sweep.
            timer->state = AUD_TIMER_RESCHEDULED;

            // A stopped reusable timer may be in no list, so the sweep would not find it. A timer
            // already in the pending list keeps its place there.
            if (timer->node.list == nullptr)
                aud_list_insert_tail (&loop->pending, &timer->node);
        }
    }

    // Both nodes are part of the timer, so both lists have to let go of it before the delete.
    void audTimerFree (aud_timer_event* timer)
    {
        aud_list_remove (&timer->node);
        aud_list_remove (&timer->allNode);
        delete timer;
    }

    // The new timer is known to the loop through allTimers but is not scheduled; it stays STOPPED
    // until audTimerSchedule is called for it.
    aud_timer_event* audTimerCreate (aud_event_loop* loop, aud_timer_event_fn callback, void* context)
    {
        auto* timer = new (std::nothrow) aud_timer_event {};

        if (timer == nullptr)
            return nullptr;

        timer->loop = loop;
        timer->callback = callback;
        timer->context = context;
        timer->state = AUD_TIMER_STOPPED;
        timer->node.item = timer;
        timer->allNode.item = timer;
        aud_list_insert_tail (&loop->allTimers, &timer->allNode);
        return timer;
    }

    /** When a timer is due and how often it recurs (period zero: once). */
    struct audTimerPlan
    {
        aud_utime due;
        aud_utime period;
    };

    /** Due at (start or now) plus delay. */
    aud_error_t audTimerPlanSingle (const aud_utime* start, const aud_utime* delay, audTimerPlan& plan)
    {
        aud_utime base {};

        if (start != nullptr)
        {
            base = *start;
        }
        else
        {
            // The clock is read only when no start is given, so a plan with a start cannot fail
            // here.
            const aud_error_t result = aud_utime_get (&base);

            if (result != AUD_SUCCESS)
                return result;
        }

        plan = { aud_utime_add (base, delay != nullptr ? *delay : AUD_UTIME_ZERO), AUD_UTIME_ZERO };
        return AUD_SUCCESS;
    }

    /** Every period (which must be positive), first at start or now plus period. */
    aud_error_t audTimerPlanRecurring (const aud_utime* start, const aud_utime* period, audTimerPlan& plan)
    {
        if (period == nullptr)
            return AUD_ERR_INVALIDPARAMETER;

        // Once normalised, the seconds alone carry the sign. A zero period has to be refused
        // because the pass reads it as "fires once".
        const aud_utime normalised = aud_utime_normalise (*period);

        if (normalised.seconds < 0 || aud_utime_is_zero (normalised))
            return AUD_ERR_INVALIDPARAMETER;

        // A given start is itself the first due time: start 100 s with period 5 s fires at 100.
        // Without a start, a call at 100 s first fires at 105.
        const aud_error_t result = start != nullptr ? audTimerPlanSingle (start, nullptr, plan)
                                                    : audTimerPlanSingle (nullptr, &normalised, plan);
        plan.period = normalised;
        return result;
    }

    aud_error_t audTimerAdd (aud_event_loop* loop, aud_timer_event_fn callback, void* context,
                             const audTimerPlan& plan, aud_timer_event** out)
    {
        aud_timer_event* timer = audTimerCreate (loop, callback, context);

        if (timer == nullptr)
            return AUD_ERR_NOMEMORY;

        timer->due = plan.due;
        timer->period = plan.period;
        // The loop owns the timer from here on. Added from a callback, it waits in the pending
        // list and fires in a later pass at the earliest, even when it is already due.
        audTimerSchedule (timer, true);
        *out = timer;
        return AUD_SUCCESS;
    }

    // Gives the timer a new due time and period whatever its state, so it also starts a stopped
    // timer. A plan for a single shot sets the period to zero and thereby ends a recurrence.
    aud_error_t audTimerUpdate (aud_timer_event* timer, const audTimerPlan& plan)
    {
        // aud_event_loop_release_timers clears loop in timers that outlive their event loop; they
        // can no longer be scheduled.
        if (timer->loop == nullptr)
            return AUD_ERR_INVALIDSTATE;

        timer->due = plan.due;
        timer->period = plan.period;
        audTimerSchedule (timer, false);
        return AUD_SUCCESS;
    }
}

//==============================================================================
aud_error_t aud_event_loop_timer_add_single (aud_event_loop* loop, aud_timer_event_fn callback,
                                             const aud_utime* start, const aud_utime* delay,
                                             void* context, aud_timer_event** out)
{
    if (loop == nullptr || callback == nullptr || out == nullptr || (start == nullptr && delay == nullptr))
        return AUD_ERR_INVALIDPARAMETER;

    *out = nullptr;
    audTimerPlan plan {};
    const aud_error_t result = audTimerPlanSingle (start, delay, plan);
    return result != AUD_SUCCESS ? result : audTimerAdd (loop, callback, context, plan, out);
}

aud_error_t aud_event_loop_timer_add_recurring (aud_event_loop* loop, aud_timer_event_fn callback,
                                                const aud_utime* start, const aud_utime* period,
                                                void* context, aud_timer_event** out)
{
    if (loop == nullptr || callback == nullptr || out == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    audTimerPlan plan {};
    const aud_error_t result = audTimerPlanRecurring (start, period, plan);

    if (result != AUD_SUCCESS)
        return result;

    *out = nullptr;
    return audTimerAdd (loop, callback, context, plan, out);
}

// The timer starts out stopped and has no due time until one of the update calls sets it. Being
// reusable, it survives its single shots and is freed by aud_timer_event_remove, or with the loop
// if it is scheduled then.
aud_error_t aud_event_loop_timer_alloc (aud_event_loop* loop, aud_timer_event_fn callback,
                                        void* context, aud_timer_event** out)
{
    if (loop == nullptr || callback == nullptr || out == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    *out = audTimerCreate (loop, callback, context);

    if (*out == nullptr)
        return AUD_ERR_NOMEMORY;

    (*out)->reusable = true;
    return AUD_SUCCESS;
}

aud_error_t aud_timer_event_update_single (aud_timer_event* timer, const aud_utime* start, const aud_utime* delay)
{
    if (timer == nullptr || (start == nullptr && delay == nullptr))
        return AUD_ERR_INVALIDPARAMETER;

    audTimerPlan plan {};
    const aud_error_t result = audTimerPlanSingle (start, delay, plan);
    return result != AUD_SUCCESS ? result : audTimerUpdate (timer, plan);
}

aud_error_t aud_timer_event_update_recurring (aud_timer_event* timer, const aud_utime* start,
                                              const aud_utime* period)
{
    if (timer == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    audTimerPlan plan {};
    const aud_error_t result = audTimerPlanRecurring (start, period, plan);
    return result != AUD_SUCCESS ? result : audTimerUpdate (timer, plan);
}

// Only for reusable timers: any other stopped timer would sit in no list that a pass visits and
// would never be freed.
aud_error_t aud_timer_event_stop (aud_timer_event* timer)
{
    if (timer == nullptr || ! timer->reusable)
        return AUD_ERR_INVALIDPARAMETER;

    if (timer->state != AUD_TIMER_STOPPED)
    {
        timer->state = AUD_TIMER_STOPPED;

        // During a pass the node stays where it is; the sweep or the re-insertion drops it on
        // seeing STOPPED.
        if (timer->loop == nullptr || ! timer->loop->inTimerPass)
            aud_list_remove (&timer->node);
    }

    return AUD_SUCCESS;
}

// Ends a timer of any kind; the caller must not use the pointer afterwards, even when the memory
// is released later.
aud_error_t aud_timer_event_remove (aud_timer_event* timer)
{
    if (timer == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    // A callback may remove its own timer or the one the walk visits next, so a listed timer is
    // only marked and is freed at the end of the pass. A timer in no list cannot be met by the
    // walk and goes at once.
    if (timer->loop != nullptr && timer->loop->inTimerPass && timer->node.list != nullptr)
        timer->state = AUD_TIMER_DOOMED;
    else
        audTimerFree (timer);

    return AUD_SUCCESS;
}

bool aud_timer_event_is_active (const aud_timer_event* timer)
{
    if (timer == nullptr || ! timer->reusable || timer->loop == nullptr)
        return false;

    // In its own callback a recurring timer is FIRED and counts as active, while a reusable single
    // shot is already STOPPED and does not. PENDING is given only to timers of the add calls,
    // which are not reusable.
    return timer->state == AUD_TIMER_SCHEDULED || timer->state == AUD_TIMER_FIRED
        || timer->state == AUD_TIMER_RESCHEDULED;
}

void* aud_timer_event_user (const aud_timer_event* timer)
{
    return timer != nullptr ? timer->context : nullptr;
}

// Points into the timer, so the value changes with the next update or recurrence and ends with the
// timer. In the callback of a reusable single shot the result is null, as the timer is STOPPED by
// then.
const aud_utime* aud_timer_event_time (const aud_timer_event* timer)
{
    if (timer == nullptr || timer->state == AUD_TIMER_STOPPED)
        return nullptr;

    return &timer->due;
}

aud_error_t aud_timer_event_set_tag (aud_timer_event* timer, const char* name, const char* label)
{
    if (timer == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    timer->tagName = name;
    // Clearing the field and copying one character less than it holds keeps the label terminated;
    // a longer label is cut.
    std::memset (timer->tagLabel, 0, sizeof (timer->tagLabel));

    if (label != nullptr)
        std::strncpy (timer->tagLabel, label, sizeof (timer->tagLabel) - 1);

    return AUD_SUCCESS;
}

//==============================================================================
aud_error_t aud_event_loop_process_timers_and_polls (aud_event_loop* loop, const aud_utime* now)
{
    if (loop == nullptr || now == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    // A callback must not start another pass: the inner one would sweep and free timers that the
    // outer walk still holds.
    if (loop->inTimerPass)
        return AUD_ERR_INVALIDSTATE;

    loop->inTimerPass = true;
    // One time serves the whole pass, so a timer that falls due while callbacks run waits for the
    // next pass.
    const aud_utime passTime = aud_utime_normalise (*now);

    // Fire. Nothing leaves the scheduled list during the walk: callbacks only
    // change states and append to the pending list.
    for (aud_list_node* n = loop->scheduled.head, *next = nullptr; n != nullptr; n = next)
    {
        next = n->next;
        aud_timer_event* timer = audTimerOf (n);

        // An earlier callback may have stopped, removed or rescheduled this timer. This has to be
        // tested before the due time: a rescheduled timer keeps its old place with a new time, so
        // breaking off at it could skip timers behind it that are due.
        if (timer->state != AUD_TIMER_SCHEDULED)
            continue;

        if (aud_utime_compare (timer->due, passTime) > 0)
            break;

        // A recurring timer due at 10.0 s with a period of 1 s, reached by a pass at 10.3 s, is
        // next due at 11.3 s. Shots missed by a late pass are not made up for.
        if (! aud_utime_is_zero (timer->period))
        {
            timer->state = AUD_TIMER_FIRED;
            timer->callback (AUD_CALLBACK_REASON_NORMAL, timer);

            // Counted from the pass, with the period the timer has now; a
            // callback that rescheduled or removed it keeps what it asked for.
            if (timer->state == AUD_TIMER_FIRED)
                timer->due = aud_utime_add (passTime, timer->period);
        }
        else
        {
            // The state is set before the call so that the callback has the last word: if it
            // reschedules the timer, RESCHEDULED replaces DOOMED and even a timer that is not
            // reusable lives on.
            timer->state = timer->reusable ? AUD_TIMER_STOPPED : AUD_TIMER_DOOMED;
            timer->callback (AUD_CALLBACK_REASON_NORMAL, timer);
        }
    }

    // Sweep.
    for (aud_list_node* n = loop->scheduled.head, *next = nullptr; n != nullptr; n = next)
    {
        next = n->next;
        aud_timer_event* timer = audTimerOf (n);

        // Timers that did not fire and were not touched keep their sorted places. FIRED and
        // RESCHEDULED ones have a new due time and go through the pending list to be sorted in
        // again.
        switch (timer->state)
        {
            case AUD_TIMER_SCHEDULED:  break;
            case AUD_TIMER_STOPPED:    aud_list_remove (n); break;
            case AUD_TIMER_DOOMED:     audTimerFree (timer); break;
            default:                   aud_list_insert_tail (&loop->pending, n); break;
        }
    }

    // Re-insert, in pending-list order.
    aud_error_t result = AUD_SUCCESS;

    // Sorting in waits until the sweep is over, so the sweep never meets a timer that has been put
    // back. Timers that callbacks stopped or removed while pending are dropped here.
    while (aud_list_node* n = loop->pending.head)
    {
        aud_timer_event* timer = audTimerOf (n);
        aud_list_remove (n);

        if (timer->state == AUD_TIMER_DOOMED)
        {
            audTimerFree (timer);
        }
        else if (timer->state != AUD_TIMER_STOPPED)
        {
            // Timers arrive here as PENDING, FIRED or RESCHEDULED. SCHEDULED would mean that state
            // and list disagree; this is reported, but the timer is still put back.
            if (timer->state == AUD_TIMER_SCHEDULED)
                result = AUD_ERR_INVALIDSTATE;

            timer->state = AUD_TIMER_SCHEDULED;
            audTimerInsertSorted (loop, timer);
        }
    }

    loop->inTimerPass = false;
    return result;
}

// Lowers *limit to the time by which the loop next needs attention and never raises it, so the
// caller sets it to its own latest time first.
aud_error_t aud_event_loop_update_limit (aud_event_loop* loop, aud_utime* limit)
{
    if (loop == nullptr || limit == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    if (loop->scheduled.head != nullptr)
    {
        // The head is the earliest timer because the list is sorted.
        const aud_utime& due = audTimerOf (loop->scheduled.head)->due;

        if (aud_utime_compare (due, *limit) < 0)
            *limit = due;
    }

    // Queued work is due at once, and zero lies before any timer's time.
    if (loop->postproc[loop->activePostproc].count > 0)
        *limit = AUD_UTIME_ZERO;

    return AUD_SUCCESS;
}

// Frees the timers in the scheduled and pending lists without calling them, reusable ones
// included, so an owner's pointer to a timer that is still scheduled ends here.
void aud_event_loop_release_timers (aud_event_loop* loop)
{
    while (aud_list_node* n = loop->scheduled.head)
        audTimerFree (audTimerOf (n));

    while (aud_list_node* n = loop->pending.head)
        audTimerFree (audTimerOf (n));

    // What is left are reusable timers in no list: they stay with their owners,
    // who may still remove them.
    while (aud_list_node* n = loop->allTimers.head)
    {
        aud_timer_event* timer = audTimerOf (n);
        aud_list_remove (n);
        // A null loop tells the later calls that nothing is left to schedule on: update fails with
        // INVALIDSTATE, and remove frees the timer directly.
        timer->loop = nullptr;
        timer->state = AUD_TIMER_STOPPED;
    }
}
