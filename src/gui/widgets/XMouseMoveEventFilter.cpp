/*
 * Gathers bursts of mouse steps and hands listeners just the newest one when a wait ends. A post
 * stores its kind and values and starts the wait if none is pending; the timer callback then takes
 * the values out under the lock and calls the listeners after releasing it. The wait runs on the
 * installed clock, or on the inherited timer when there is none.
 */
#include "XMouseMoveEventFilter.h"

#include <gui/widgets/XListenerWalk.h>

XMouseMoveEventFilter* XMouseMoveEventFilter::C_Singleton = nullptr;
KavrelMouseEventType XMouseMoveEventFilter::C_mouseEventType = MOUSE_EVENT_NONE;

XMouseMoveEventFilter::XMouseMoveEventFilter() = default;

XMouseMoveEventFilter::~XMouseMoveEventFilter()
{
    XstopWait();
    listeners.clear();
}

XMouseMoveEventFilter* XMouseMoveEventFilter::XgetInstance()
{
    if (C_Singleton == nullptr)
        C_Singleton = new XMouseMoveEventFilter();

    return C_Singleton;
}

void XMouseMoveEventFilter::XsetClock (XMouseFilterClock* newClock) noexcept
{
    clock = newClock;
}

void XMouseMoveEventFilter::XstartWait()
{
    if (clock != nullptr)
        clock->XstartWait (C_filterIntervalMs);
    else
        startTimer (C_filterIntervalMs);
}

void XMouseMoveEventFilter::XstopWait()
{
    if (clock != nullptr)
        clock->XstopWait();
    else
        stopTimer();
}

void XMouseMoveEventFilter::XpostThumbDrag (XMouseFilterEventListener& thumb, const juce::MouseEvent& e, bool& firstDragPending)
{
    // Offsets are measured from the press, not from the previous step, so dropped steps lose no
    // distance: a press at x 10.0 and a pointer at 14.6 give dx 5.
    const int dx = juce::roundToInt (e.position.x - e.mouseDownPosition.x);
    const int dy = juce::roundToInt (e.position.y - e.mouseDownPosition.y);

    if (firstDragPending)
    {
        firstDragPending = false;
        thumb.XmouseFilterEventHandler (MOUSE_EVENT_THUMB_DRAG, dx, dy, 0, 0);
        return;
    }

    XgetInstance()->XpostMouseEvent (MOUSE_EVENT_THUMB_DRAG, dx, dy, 0, 0);
}

void XMouseMoveEventFilter::XpostMouseEvent (KavrelMouseEventType type, int a, int b, int c, int d)
{
    const juce::ScopedLock sl (lock);

    C_mouseEventType = type;
    values[0] = a;
    values[1] = b;
    values[2] = c;
    values[3] = d;

    // Restarting the wait on every post would hold delivery back for as long
    // as the mouse keeps moving.
    if (! pending)
    {
        pending = true;
        XstartWait();
    }
}

void XMouseMoveEventFilter::XcancelMouseEvent()
{
    const juce::ScopedLock sl (lock);

    C_mouseEventType = MOUSE_EVENT_NONE;
    pending = false;
    values[0] = values[1] = values[2] = values[3] = 0;
    XstopWait();
}

bool XMouseMoveEventFilter::XisPending() const
{
    const juce::ScopedLock sl (lock);
    return pending;
}

void XMouseMoveEventFilter::timerCallback()
{
    // A juce::Timer repeats until stopped, so this makes the wait one-shot.
    XstopWait();

    bool wasPending;
    int copied[4];

    {
        const juce::ScopedLock sl (lock);
        wasPending = pending;
        std::copy (std::begin (values), std::end (values), std::begin (copied));
        // Cleared before the listeners run, so a step posted from inside a handler starts a new
        // wait.
        pending = false;
    }

    if (! wasPending)
        return;

    // Listeners may post again or leave the list while they are called.
    XcallEachListener (listeners, [&copied] (XMouseFilterEventListener& l)
                    {
                        l.XmouseFilterEventHandler (C_mouseEventType, copied[0], copied[1], copied[2], copied[3]);
                    });
}
