/*
 * Checks that bursts of mouse events are merged into one delivery 40 ms after the first post. Most
 * cases replace the filter's timer with a clock moved by hand: a post starts a wait on the clock,
 * advancing the clock past the deadline calls the filter's timerCallback, and a recording listener
 * notes what arrives and when. This keeps those cases exact without real waiting. The last two
 * cases work without that clock and look at the shared instance and the filter's own JUCE timer.
 */
#include <gui/widgets/XMouseMoveEventFilter.h>

#include <gtest/gtest.h>

#include <vector>

namespace
{
    /** A clock the test advances by hand: it fires the filter when the wait it
        was given has run out. */
    struct XManualClock  : public XMouseFilterClock
    {
        // The deadline counts from the clock's present time. The number of starts lets a test tell
        // one running wait from one that was restarted.
        void XstartWait (int intervalMs) override
        {
            ++starts;
            deadline = now + intervalMs;
            waiting = true;
        }

        void XstopWait() override          { waiting = false; }

        // Takes an absolute time, not a step, and fires at most once per call, at the time given:
        // a jump from 0 to 100 delivers at 100, not at 40. Firing does not clear waiting; that is
        // left to XstopWait.
        void XadvanceTo (int timeMs)
        {
            now = timeMs;

            if (waiting && now >= deadline)
                filter->timerCallback();
        }

        // Not owned, and must be set before a deadline is reached, as XadvanceTo does not test it
        // for null.
        XMouseMoveEventFilter* filter = nullptr;
        int now = 0, deadline = 0, starts = 0;
        bool waiting = false;
    };

    // The field at holds the clock time of the delivery, or -1 when the listener has no clock.
    struct XDelivery { KavrelMouseEventType type; int a, b, c, d, at; };

    struct XRecordingFilterListener  : public XMouseFilterEventListener
    {
        void XmouseFilterEventHandler (KavrelMouseEventType type, int a, int b, int c, int d) override
        {
            deliveries.push_back ({ type, a, b, c, d, clock != nullptr ? clock->now : -1 });

            if (order != nullptr)
                order->push_back (this);
        }

        XManualClock* clock = nullptr;
        // Optional list shared by several listeners, each adding itself when called, so the
        // sequence of calls can be read from it.
        std::vector<XRecordingFilterListener*>* order = nullptr;
        std::vector<XDelivery> deliveries;
    };

    class XMouseFilterTest  : public ::testing::Test
    {
    protected:
        // Links both directions: the clock needs the filter to fire it, and the filter needs the
        // clock to start and stop waits.
        XMouseFilterTest()
        {
            clock.filter = &filter;
            filter.XsetClock (&clock);
            listener.clock = &clock;
            filter.listeners.add (&listener);
        }

        XManualClock clock;   // outlives the filter, which stops its wait when destroyed
        XMouseMoveEventFilter filter;
        XRecordingFilterListener listener;
    };
}

// The wait runs from the first post, so its deadline is 0 + 40. The post at 39 replaces type and
// values but does not move the deadline to 79.
TEST_F (XMouseFilterTest, BurstDeliversLatestStepOnce40msAfterFirstPost)
{
    filter.XpostMouseEvent (MOUSE_EVENT_MOVE, 1, 2, 3, 4);
    clock.XadvanceTo (10);
    filter.XpostMouseEvent (MOUSE_EVENT_RUBBER_BAND, 5, 6, 7, 8);
    clock.XadvanceTo (39);
    filter.XpostMouseEvent (MOUSE_EVENT_THUMB_DRAG, 9, 10, 0, 0);
    EXPECT_TRUE (listener.deliveries.empty());

    clock.XadvanceTo (40);
    // Going on to 200 would reveal a second delivery of the same event.
    clock.XadvanceTo (200);

    ASSERT_EQ (listener.deliveries.size(), 1u);
    EXPECT_EQ (clock.starts, 1);
    const auto& d = listener.deliveries[0];
    EXPECT_EQ (d.type, MOUSE_EVENT_THUMB_DRAG);
    EXPECT_EQ (d.a, 9);
    EXPECT_EQ (d.b, 10);
    EXPECT_EQ (d.at, 40);
    EXPECT_FALSE (filter.XisPending());
}

// The second post comes at 40, so its wait ends at 40 + 40 = 80; at 79 there is still only the
// first delivery.
TEST_F (XMouseFilterTest, PostAfterDeliveryStartsNewWait)
{
    filter.XpostMouseEvent (MOUSE_EVENT_MOVE, 1, 0, 0, 0);
    clock.XadvanceTo (40);
    filter.XpostMouseEvent (MOUSE_EVENT_MOVE, 2, 0, 0, 0);
    clock.XadvanceTo (79);
    ASSERT_EQ (listener.deliveries.size(), 1u);
    clock.XadvanceTo (80);

    ASSERT_EQ (listener.deliveries.size(), 2u);
    EXPECT_EQ (listener.deliveries[1].a, 2);
    EXPECT_EQ (listener.deliveries[1].at, 80);
}

TEST_F (XMouseFilterTest, CancelBeforeTimerMeansNoDelivery)
{
    filter.XpostMouseEvent (MOUSE_EVENT_MOVE, 1, 2, 3, 4);
    filter.XcancelMouseEvent();
    EXPECT_EQ (XMouseMoveEventFilter::C_mouseEventType, MOUSE_EVENT_NONE);

    // Even a timer that fires regardless finds nothing pending.
    filter.timerCallback();
    clock.XadvanceTo (100);
    EXPECT_TRUE (listener.deliveries.empty());
}

// The list is read when the wait ends, not when the event is posted: late joins after the post and
// is called, leaving goes before the end and is not.
TEST_F (XMouseFilterTest, ListenersInListAtFiringAreCalledLastAddedFirst)
{
    std::vector<XRecordingFilterListener*> order;
    XRecordingFilterListener late, leaving;
    listener.order = late.order = &order;
    filter.listeners.add (&leaving);
    filter.listeners.add (&listener);   // already present: one entry

    filter.XpostMouseEvent (MOUSE_EVENT_MOVE, 1, 0, 0, 0);
    filter.listeners.add (&late);
    filter.listeners.remove (&leaving);
    clock.XadvanceTo (40);

    EXPECT_TRUE (leaving.deliveries.empty());
    ASSERT_EQ (order.size(), 2u);
    EXPECT_EQ (order[0], &late);
    EXPECT_EQ (order[1], &listener);
}

// The two pointers are not compared, because a new object may get the address of the deleted one.
// The empty listener list is what shows that the instance is new.
TEST (XMouseMoveEventFilter, SingletonIsRecreatedEmptyAfterDeletion)
{
    XRecordingFilterListener listener;
    auto* first = XMouseMoveEventFilter::XgetInstance();
    EXPECT_EQ (XMouseMoveEventFilter::XgetInstance(), first);
    first->listeners.add (&listener);

    delete XMouseMoveEventFilter::C_Singleton;
    // Deleting through the pointer does not reset it, so it is set to null here for XgetInstance
    // to create another instance.
    XMouseMoveEventFilter::C_Singleton = nullptr;

    auto* second = XMouseMoveEventFilter::XgetInstance();
    EXPECT_TRUE (second->listeners.isEmpty());
    EXPECT_FALSE (second->XisPending());

    delete XMouseMoveEventFilter::C_Singleton;
    XMouseMoveEventFilter::C_Singleton = nullptr;
}

// No clock is set, so the filter falls back on its own JUCE timer, which needs JUCE initialised.
// Only the timer's state and interval are read; the 40 ms are not waited for.
TEST (XMouseMoveEventFilter, OwnTimerWaits40ms)
{
    juce::ScopedJuceInitialiser_GUI gui;
    XMouseMoveEventFilter filter;

    filter.XpostMouseEvent (MOUSE_EVENT_MOVE, 1, 0, 0, 0);
    EXPECT_TRUE (filter.isTimerRunning());
    EXPECT_EQ (filter.getTimerInterval(), 40);

    filter.XcancelMouseEvent();
    EXPECT_FALSE (filter.isTimerRunning());
}
