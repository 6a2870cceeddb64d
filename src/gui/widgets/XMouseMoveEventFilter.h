#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

//==============================================================================
/** The kind of a filtered mouse event; each listener acts only on kinds it knows. */
enum KavrelMouseEventType : int
{
    MOUSE_EVENT_NONE          = 0,  ///< the pending event was cleared; values all 0
    MOUSE_EVENT_MOVE          = 1,  ///< a move or resize step; the poster's own values
    MOUSE_EVENT_RUBBER_BAND   = 2,  ///< press x, press y, x offset, y offset
    MOUSE_EVENT_THUMB_DRAG    = 3   ///< x offset, y offset from the press, 0, 0
};

//==============================================================================
/** Receives the filtered gesture steps. Message thread. */
class XMouseFilterEventListener
{
public:
    virtual ~XMouseFilterEventListener() = default;

    /** The latest step of a burst; every listener gets every kind. */
    virtual void XmouseFilterEventHandler (KavrelMouseEventType type, int a, int b, int c, int d) = 0;
};

//==============================================================================
/**
    What the filter waits with. The filter's own juce::Timer by default; a test
    installs a clock it advances by hand, so the throttle is checked without
    real time passing.
*/
class XMouseFilterClock
{
public:
    virtual ~XMouseFilterClock() = default;

    /** Starts a one-shot wait; at its end the clock calls the filter's
        timerCallback(). */
    virtual void XstartWait (int intervalMs) = 0;

    /** Abandons the wait, if any. */
    virtual void XstopWait() = 0;
};

//==============================================================================
/**
    Throttles mouse gestures: posters hand it every drag or move step, and it
    delivers only the latest one, at most once per 40 ms burst, so that expensive
    reactions (moving components, rubber-band updates, thumb drags) run at a
    bounded rate. The first post of a burst starts the wait; later posts only
    replace kind and values.

    Users add themselves to the public listener list at the start of a gesture
    and remove themselves at its end (the thumbs and connection points first
    clear the pending event).

    One instance (C_Singleton), created by XgetInstance; whoever deletes it sets
    C_Singleton to null. Message thread only: the lock guards only the pending
    event and the kind and is never held while listeners are called.
*/
class XMouseMoveEventFilter  : public juce::Timer
{
public:
    /** The length of the wait that gathers a burst. */
    static constexpr int C_filterIntervalMs = 40;

    XMouseMoveEventFilter();
    ~XMouseMoveEventFilter() override;

    /** The singleton, created on first use. Not guarded: message thread only. */
    static XMouseMoveEventFilter* XgetInstance();

    /** Posts a gesture step, replacing any step still pending. */
    void XpostMouseEvent (KavrelMouseEventType type, int a, int b, int c, int d);

    /** A thumb's drag step from its press: the first step of a press goes to
        the thumb at once, so the control answers the grab without the
        filter's wait, and clears firstDragPending; later ones are posted. */
    static void XpostThumbDrag (XMouseFilterEventListener& thumb, const juce::MouseEvent& e, bool& firstDragPending);

    /** Drops the pending step, if any; the kind becomes MOUSE_EVENT_NONE. */
    void XcancelMouseEvent();

    /** The end of the wait: delivers the pending step to every listener, the
        last added first. */
    void timerCallback() override;

    /** True while a step waits for delivery. */
    bool XisPending() const;

    /** Makes the filter wait with clock (not owned) instead of its own timer;
        null restores the timer. For tests. */
    void XsetClock (XMouseFilterClock* clock) noexcept;

    //==============================================================================
    /** The receivers, not owned; a listener leaves before it is destroyed. */
    juce::ListenerList<XMouseFilterEventListener> listeners;

    static XMouseMoveEventFilter* C_Singleton;

    /** The kind of the latest posted or cleared step; class-wide. */
    static KavrelMouseEventType C_mouseEventType;

private:
    void XstartWait();
    void XstopWait();

    bool pending = false;
    int values[4] = { 0, 0, 0, 0 };
    juce::CriticalSection lock;
    XMouseFilterClock* clock = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XMouseMoveEventFilter)
};
