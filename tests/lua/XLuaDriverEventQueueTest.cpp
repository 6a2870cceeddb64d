#include <lua/XLuaDriverEventQueue.h>
#include <lua/XLuaDriverTimer.h>

#include <gtest/gtest.h>

#include <future>
#include <thread>

namespace
{
    using XQueueKind = XLuaDriverEvent::Kind;
    using XQueueSource = XLuaDriverSource;
    using Work = XLuaDriverEventQueue::XWork;

    XLuaDriverEvent xMessage (int serverId, const char* text = "")
    {
        auto event = XLuaDriverEvent::Xmake (XQueueKind::udpMessage, XQueueSource::udpServer, serverId);
        event.text = text;
        return event;
    }

    int xDummy = 0;
}

TEST (XLuaDriverEventQueue, TakesEventsOnlyFromOpenSourcesAndForgetsAClosedSourcesEvents)
{
    XLuaDriverEventQueue queue;
    EXPECT_FALSE (queue.Xpost (xMessage (1), false));

    queue.XopenSource (XQueueSource::udpServer, 1, &xDummy);
    queue.XopenSource (XQueueSource::udpServer, 2, &xDummy);
    EXPECT_TRUE (queue.Xpost (xMessage (1, "a"), false));
    EXPECT_TRUE (queue.Xpost (xMessage (2, "b"), false));
    EXPECT_TRUE (queue.Xpost (xMessage (1, "c"), false));
    EXPECT_TRUE (queue.Xpost (XLuaDriverEvent::Xmake (XQueueKind::uiUpdated, XQueueSource::none, 0), false));

    queue.XcloseSource (XQueueSource::udpServer, 1);
    EXPECT_FALSE (queue.Xpost (xMessage (1), false));

    XLuaDriverTimer timer;
    Work work;
    XLuaDriverEvent event;
    ASSERT_TRUE (queue.XwaitForWork (timer, work, event));
    EXPECT_EQ (work, Work::event);
    EXPECT_EQ (event.text, "b");
    queue.XworkDone();

    ASSERT_TRUE (queue.XwaitForWork (timer, work, event));
    EXPECT_EQ (event.kind, XQueueKind::uiUpdated);
    queue.XworkDone();
    EXPECT_TRUE (queue.XwaitUntilIdle (0));
}

TEST (XLuaDriverEventQueue, AStartComesFirstThenTheEventsThenADueTick)
{
    XLuaDriverEventQueue queue;
    queue.XopenSource (XQueueSource::udpServer, 1, &xDummy);
    queue.Xpost (xMessage (1, "a"), false);
    queue.XrequestStart();

    XLuaDriverTimer timer;
    timer.Xstart (1, juce::Time::getMillisecondCounterHiRes() - 10.0);

    Work work;
    XLuaDriverEvent event;
    const Work expected[] = { Work::start, Work::event, Work::timerTick };

    for (auto w : expected)
    {
        ASSERT_TRUE (queue.XwaitForWork (timer, work, event));
        EXPECT_EQ (work, w);
        EXPECT_FALSE (queue.XwaitUntilIdle (0));   // the work runs
        queue.XworkDone();
    }

    EXPECT_TRUE (queue.XwaitUntilIdle (0));
}

TEST (XLuaDriverEventQueue, AStopEmptiesTheQueueRefusesEventsCancelsTheBlockingCallAndEndsTheThread)
{
    XLuaDriverEventQueue queue;
    queue.XopenSource (XQueueSource::udpServer, 1, &xDummy);
    queue.Xpost (xMessage (1), false);

    int cancels = 0;
    ASSERT_TRUE (queue.XbeginBlocking ([&cancels] { ++cancels; }));
    EXPECT_FALSE (queue.XisStopRequested());

    queue.XrequestStop();
    EXPECT_TRUE (queue.XisStopRequested());
    EXPECT_EQ (cancels, 1);
    queue.XendBlocking();

    EXPECT_FALSE (queue.Xpost (XLuaDriverEvent::Xmake (XQueueKind::uiUpdated, XQueueSource::none, 0), false));
    EXPECT_FALSE (queue.XbeginBlocking ([] {}));

    XLuaDriverTimer timer;
    Work work;
    XLuaDriverEvent event;
    EXPECT_FALSE (queue.XwaitForWork (timer, work, event));
    EXPECT_TRUE (queue.XwaitUntilIdle (0));

    // The next start forgets the stop; the source was closed by it.
    queue.XrequestStart();
    EXPECT_FALSE (queue.XisStopRequested());
    EXPECT_FALSE (queue.Xpost (xMessage (1), false));
    EXPECT_TRUE (queue.Xpost (XLuaDriverEvent::Xmake (XQueueKind::uiUpdated, XQueueSource::none, 0), false));
}

TEST (XLuaDriverEventQueue, ASenderWaitingForRoomGivesUpWhenItsSourceCloses)
{
    XLuaDriverEventQueue queue;
    queue.XopenSource (XQueueSource::udpServer, 1, &xDummy);

    for (int i = 0; i < XLuaDriverEventQueue::C_limit; ++i)
        ASSERT_TRUE (queue.Xpost (xMessage (1), false));

    // A control event never waits; a data event waits for room.
    EXPECT_TRUE (queue.Xpost (xMessage (1), false));
    auto sent = std::async (std::launch::async, [&queue] { return queue.Xpost (xMessage (1), true); });
    EXPECT_EQ (sent.wait_for (std::chrono::milliseconds (100)), std::future_status::timeout);

    queue.XcloseSource (XQueueSource::udpServer, 1);
    ASSERT_EQ (sent.wait_for (std::chrono::seconds (5)), std::future_status::ready);
    EXPECT_FALSE (sent.get());
    EXPECT_TRUE (queue.XwaitUntilIdle (0));
}
