/*
 * Tests the proxies' command dispatch, the worker pool behind it, their action messages and the
 * online state of a device proxy. A recording proxy notes what ran and on which thread; holding
 * its command 99 keeps workers busy, so that queue and worker counts can be checked at a known
 * moment. The pool is a singleton shared by the tests, so those that use it delete it at their
 * end. Work on other threads is awaited by polling with a time limit, and action messages by
 * running the message loop.
 */
#include "KavrelTestSupport.h"

#include <base/identities/XOstrevinDeviceID.h>
#include <base/settings/XSystemSetting.h>
#include <model/component/XComponent.h>
#include <network/core/XNetworkTimerManager.h>
#include <proxy/core/XBaseProxy.h>
#include <proxy/core/XDeviceProxy.h>
#include <proxy/core/XProxyProcessorPool.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <thread>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

namespace
{
    /** Records every command it carries out: count, number, arguments and
        the thread's name. Command 99 waits until released. */
    class XRecordingProxy : public XBaseProxy
    {
    public:
        // One finished command. The thread's id is kept beside its name because pool workers share
        // the name Proxy_Processor, and the reuse test must tell one worker from another.
        struct XRun
        {
            int count;
            int command;
            juce::StringArray arguments;
            juce::String thread;
            juce::Thread::ThreadID threadId;
        };

        using XBaseProxy::XperformRemoteCommand;

        // Each overload passes on exactly the arguments it was given, so the length of the list in
        // record tells which overload the dispatch chose.
        bool XperformRemoteCommand (XProxyCommandType c) override                        { return record (c, {}); }
        bool XperformRemoteCommand (XProxyCommandType c, juce::var a) override           { return record (c, { a }); }
        bool XperformRemoteCommand (XProxyCommandType c, juce::var a, juce::var b) override
        {
            return record (c, { a, b });
        }
        bool XperformRemoteCommand (XProxyCommandType c, juce::var a, juce::var b, juce::var d) override
        {
            return record (c, { a, b, d });
        }
        bool XperformRemoteCommand (XProxyCommandType c, juce::var a, juce::var b, juce::var d, juce::var e) override
        {
            return record (c, { a, b, d, e });
        }
        bool XperformRemoteCommand (XProxyCommandType c, juce::var a, juce::var b, juce::var d, juce::var e, juce::var f) override
        {
            return record (c, { a, b, d, e, f });
        }
        bool XperformRemoteCommand (XProxyCommandType c, juce::var a, juce::var b, juce::var d, juce::var e, juce::var f,
                                    juce::var g) override
        {
            return record (c, { a, b, d, e, f, g });
        }
        bool XperformRemoteCommand (XProxyCommandType c, juce::var a, juce::var b, juce::var d, juce::var e, juce::var f,
                                    juce::var g, juce::var h) override
        {
            return record (c, { a, b, d, e, f, g, h });
        }
        bool XperformRemoteCommand (XProxyCommandType c, juce::var a, juce::var b, juce::var d, juce::var e, juce::var f,
                                    juce::var g, juce::var h, juce::var i) override
        {
            return record (c, { a, b, d, e, f, g, h, i });
        }

        // Returns a copy made under the lock, so a test can walk through it while workers go on
        // adding runs.
        std::vector<XRun> runs() const
        {
            const std::lock_guard<std::mutex> sl (lock);
            return recorded;
        }

        // Polls until at least n commands have finished, counting from the proxy's creation and
        // not from the call. A test that wants one more therefore takes the size beforehand and
        // waits for that size plus one.
        bool waitFor (size_t n, int timeoutMs = 10000) const
        {
            for (int waited = 0; waited < timeoutMs; waited += 5)
            {
                if (runs().size() >= n)
                    return true;

                juce::Thread::sleep (5);
            }

            return false;
        }

        // A manual-reset event: one signal lets go every worker held by command 99, and later ones
        // pass straight through until reset is called. It starts unsignalled.
        juce::WaitableEvent release { true };

    private:
        // Runs on the thread that carries out the command. An entry is added as the last step, so
        // a command held or still queued does not show in runs().
        bool record (XProxyCommandType c, std::vector<juce::var> args)
        {
            // The wait comes before the lock is taken, so runs() can be called while workers are
            // held. It ends after ten seconds even without a signal and the command is then
            // recorded, so checks on held workers must be done within that time.
            if (c == 99)
                release.wait (10000);

            // Command 98 goes to the base class, which logs it as unknown. It leaves no entry, so
            // waitFor cannot be used for it and its test watches the log instead.
            if (c == 98)
                return XBaseProxy::XperformRemoteCommand (c);

            XRun run { (int) args.size(), (int) c, {}, {}, juce::Thread::getCurrentThreadId() };

            for (auto& a : args)
                run.arguments.add (a.toString());

            // getCurrentThread gives null on a thread that juce::Thread did not start, such as the
            // one running the tests. The name then stays empty, which is how an immediate run
            // differs from a pooled one.
            if (auto* thread = juce::Thread::getCurrentThread())
                run.thread = thread->getThreadName();

            const std::lock_guard<std::mutex> sl (lock);
            recorded.push_back (run);
            return true;
        }

        mutable std::mutex lock;
        std::vector<XRun> recorded;
    };

    // Sends a command with the first count of the texts "1" to "8". The number of arguments
    // selects an overload at compile time, hence the switch; any count outside 0 to 7 takes the
    // call with eight.
    bool xProxyCoreProcess (XBaseProxy& proxy, XProxyProcessingMode mode, int command, int count)
    {
        const auto c = (XProxyCommandType) command;
        juce::var a[8];

        for (int i = 0; i < 8; ++i)
            a[i] = juce::String (i + 1);

        switch (count)
        {
            case 0: return proxy.XprocessRemoteCommand (mode, c);
            case 1: return proxy.XprocessRemoteCommand (mode, c, a[0]);
            case 2: return proxy.XprocessRemoteCommand (mode, c, a[0], a[1]);
            case 3: return proxy.XprocessRemoteCommand (mode, c, a[0], a[1], a[2]);
            case 4: return proxy.XprocessRemoteCommand (mode, c, a[0], a[1], a[2], a[3]);
            case 5: return proxy.XprocessRemoteCommand (mode, c, a[0], a[1], a[2], a[3], a[4]);
            case 6: return proxy.XprocessRemoteCommand (mode, c, a[0], a[1], a[2], a[3], a[4], a[5]);
            case 7: return proxy.XprocessRemoteCommand (mode, c, a[0], a[1], a[2], a[3], a[4], a[5], a[6]);
            default: return proxy.XprocessRemoteCommand (mode, c, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]);
        }
    }

    /** The pool of the test, deleted (waiting for its threads) at the end. */
    struct XProxyCoreScopedPool
    {
        // Locals are destroyed in reverse order, so a proxy declared before this object outlives
        // the pool's threads.
        ~XProxyCoreScopedPool()  { XProxyProcessorPool::XdeleteInstance(); }
        XProxyProcessorPool* operator->() const  { return XProxyProcessorPool::XgetInstance(); }
    };

    /** The pool limited to one worker, held by busy's command 99 until
        busy.release is signalled: what is queued next waits behind it. */
    bool xProxyCoreOccupyTheOneWorker (XRecordingProxy& busy)
    {
        // Gives a fixed starting point for queue counts. The event must be reset before command 99
        // is queued, as a signal left from earlier would let the worker through at once. The
        // caller has to signal release when its checks are done.
        auto* pool = XProxyProcessorPool::XgetInstance();
        pool->XsetWorkerLimit (1);
        busy.release.reset();

        if (! busy.XprocessRemoteCommand (XPROXY_MODE_POOL_THREAD, (XProxyCommandType) 99))
            return false;

        // An empty queue means that the worker has taken command 99. Without this wait the command
        // could still be counted among those the test queues next.
        for (int waited = 0; pool->XgetNumQueued() > 0 && waited < 10000; waited += 5)
            juce::Thread::sleep (5);

        return pool->XgetNumQueued() == 0;
    }

    // Collects the action messages that post causes. They are delivered through the message loop
    // and not inside the sending call, so the loop runs for 50 ms before the listener, a local
    // object, is removed.
    juce::StringArray xProxyCoreActionTexts (XBaseProxy& proxy, const std::function<void()>& post)
    {
        struct XRecorder : juce::ActionListener
        {
            void actionListenerCallback (const juce::String& message) override  { heard.add (message); }
            juce::StringArray heard;
        } recorder;

        proxy.addActionListener (&recorder);
        post();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
        proxy.removeActionListener (&recorder);
        return recorder.heard;
    }
}

//==============================================================================
TEST (XBaseProxy, CommandsOfZeroToEightArgumentsRunAtOnceOrOnAProxyProcessor)
{
    // The pool goes first: a worker releases its proxy after the command has run.
    XRecordingProxy proxy;
    XProxyCoreScopedPool pool;

    // Commands 40 to 48 run at once and 60 to 68 in the pool, so a record cannot be mistaken for
    // one of the other mode or of another count.
    for (int count = 0; count <= 8; ++count)
    {
        ASSERT_TRUE (xProxyCoreProcess (proxy, XPROXY_MODE_NOW, 40 + count, count)) << count;
        const auto now = proxy.runs().back();
        EXPECT_EQ (now.count, count);
        EXPECT_EQ (now.command, 40 + count);
        EXPECT_NE (now.thread, "Proxy_Processor");
        // Single digits with commas take 2 * count - 1 characters: three arguments give 5, which
        // is "1,2,3". With none the result would be -1, so it is raised to 0 and the expected text
        // is empty.
        EXPECT_EQ (now.arguments.joinIntoString (","), juce::StringArray ({ "1", "2", "3", "4", "5", "6", "7", "8" })
                                                           .joinIntoString (",").substring (0, juce::jmax (0, 2 * count - 1)));

        // The size is read after the immediate run, so the wait below can be met by the pooled
        // command alone.
        const auto before = proxy.runs().size();
        ASSERT_TRUE (xProxyCoreProcess (proxy, XPROXY_MODE_POOL_THREAD, 60 + count, count)) << count;
        ASSERT_TRUE (proxy.waitFor (before + 1));
        const auto pooled = proxy.runs().back();
        EXPECT_EQ (pooled.count, count);
        EXPECT_EQ (pooled.command, 60 + count);
        EXPECT_EQ (pooled.thread, "Proxy_Processor");
    }
}

TEST (XBaseProxy, UnknownCommandModeOrCountIsRefusedAndLogged)
{
    XLogCapture log (XLOG_ERROR);
    XBaseProxy base;
    XRecordingProxy proxy;
    XProxyCoreScopedPool pool;

    // A mode that is neither of the two known ones is refused before the command is carried out,
    // as the empty list of runs shows.
    EXPECT_FALSE (proxy.XprocessRemoteCommand ((XProxyProcessingMode) 2, XPROXY_CMD_SET_NAME, juce::var ("x")));
    EXPECT_TRUE (proxy.runs().empty());
    EXPECT_TRUE (log.contains ("XBaseProxy->XprocessRemoteCommand: Invalid proxy command mode! command operation aborted!"));

    // The plain XBaseProxy carries out no command 7, so each call ends in the base class's own
    // refusal, whose message names the number of arguments.
    for (int count = 0; count <= 4; ++count)
    {
        EXPECT_FALSE (xProxyCoreProcess (base, XPROXY_MODE_NOW, 7, count));
        EXPECT_TRUE (log.contains ("XBaseProxy->XperformRemoteCommand: unknown command with " + juce::String (count) + " argument :7"));
    }

    // From five arguments up just the refusal is checked, not a log text.
    for (int count = 5; count <= 8; ++count)
        EXPECT_FALSE (xProxyCoreProcess (base, XPROXY_MODE_NOW, 7, count));

    // Nine values are one more than the largest overload takes. The array form takes its count at
    // run time, so it has to turn this down itself.
    const juce::var args[9];
    EXPECT_FALSE (proxy.XperformRemoteCommandWith (XPROXY_CMD_SET_NAME, args, 9));
    EXPECT_TRUE (log.contains ("XProxyProcessor->run: Invalid number of argument :9 Operation Skipped"));

    // Pooled: true at once, the unknown command is logged by the worker.
    EXPECT_TRUE (proxy.XprocessRemoteCommand (XPROXY_MODE_POOL_THREAD, (XProxyCommandType) 98));

    // The call above returned before the command was carried out, so the message may appear later
    // and is polled for.
    for (int waited = 0; waited < 5000 && ! log.contains ("unknown command with 0 argument :98"); waited += 10)
        juce::Thread::sleep (10);

    EXPECT_TRUE (log.contains ("XBaseProxy->XperformRemoteCommand: unknown command with 0 argument :98"));
}

// Queues 104 commands with a limit of four workers and expects each to run without a fifth worker
// being started.
TEST (XProxyProcessorPool, CommandsQueuedOnABusyPoolAllRunWithinTheLimit)
{
    XProxyCoreScopedPool pool;
    pool->XsetWorkerLimit (4);
    XRecordingProxy proxy;
    proxy.release.reset();

    // Four workers block; the hundred behind them wait in the queue.
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE (proxy.XprocessRemoteCommand (XPROXY_MODE_POOL_THREAD, (XProxyCommandType) 99));

    for (int i = 0; i < 100; ++i)
        ASSERT_TRUE (proxy.XprocessRemoteCommand (XPROXY_MODE_POOL_THREAD, (XProxyCommandType) (200 + i)));

    // Gives the workers time to take the four blocking commands. That leaves about 100 in the
    // queue; the check accepts 96 or more.
    juce::Thread::sleep (50);
    EXPECT_EQ (pool->XgetNumWorkers(), 4);
    EXPECT_GE (pool->XgetNumQueued(), 96);
    EXPECT_TRUE (proxy.runs().empty());

    proxy.release.signal();
    // The four held commands are recorded as well once released, so 4 + 100 entries are expected.
    // Comparing the exact size afterwards would show a command that ran twice.
    ASSERT_TRUE (proxy.waitFor (104));
    EXPECT_EQ (proxy.runs().size(), 104u);
    EXPECT_LE (pool->XgetPeakWorkers(), 4);
}

TEST (XProxyProcessorPool, AProxyDeletedWithCommandsQueuedTakesThemOutOfTheQueue)
{
    XRecordingProxy busy;
    XProxyCoreScopedPool pool;
    ASSERT_TRUE (xProxyCoreOccupyTheOneWorker (busy));

    // Behind the one busy worker, a device that goes away before its turn.
    auto gone = std::make_unique<XRecordingProxy>();
    // Two commands belong to the proxy about to be deleted and one to busy, which stays. The queue
    // count has to go from 3 to 1, so removal goes by proxy and does not empty the queue.
    ASSERT_TRUE (gone->XprocessRemoteCommand (XPROXY_MODE_POOL_THREAD, (XProxyCommandType) 200));
    ASSERT_TRUE (gone->XprocessRemoteCommand (XPROXY_MODE_POOL_THREAD, (XProxyCommandType) 201));
    ASSERT_TRUE (busy.XprocessRemoteCommand (XPROXY_MODE_POOL_THREAD, (XProxyCommandType) 202));
    EXPECT_EQ (pool->XgetNumQueued(), 3);

    gone.reset();
    EXPECT_EQ (pool->XgetNumQueued(), 1) << "only the commands of the proxy still there";

    busy.release.signal();
    ASSERT_TRUE (busy.waitFor (2));
    // Entry 0 is the held command 99 and entry 1 the one queued behind it. With a single worker
    // they finish in that order.
    EXPECT_EQ (busy.runs()[1].command, 202);
}

TEST (XProxyProcessorPool, AProxyDeletedDropsItsQueuedTasksAndWaitsForTheOneRunning)
{
    XRecordingProxy busy;
    XProxyCoreScopedPool pool;
    ASSERT_TRUE (xProxyCoreOccupyTheOneWorker (busy));

    // Behind the busy worker: a task working on a device that goes away, and
    // one of nobody's.
    std::atomic<int> ran { 0 };
    // The task holds a shared pointer so that its destruction can be observed. Once the test gives
    // up its own pointer, the queued task is the last owner, and watch expires when that task is
    // destroyed.
    auto captured = std::make_shared<int> (0);
    std::weak_ptr<int> watch = captured;
    auto gone = std::make_unique<XRecordingProxy>();
    // The second argument ties a task to a proxy; the task after it has none and must survive the
    // deletion. They add 10 and 1, so a final value of 1 proves that just the untied one ran.
    ASSERT_TRUE (pool->XsubmitTask ([&ran, captured] { ran += 10; }, gone.get()));
    ASSERT_TRUE (pool->XsubmitTask ([&ran] { ++ran; }));
    captured.reset();
    EXPECT_EQ (pool->XgetNumQueued(), 2);

    gone.reset();
    EXPECT_EQ (pool->XgetNumQueued(), 1);
    EXPECT_TRUE (watch.expired()) << "the dropped task is destroyed at once";

    busy.release.signal();

    for (int waited = 0; ran == 0 && waited < 10000; waited += 5)
        juce::Thread::sleep (5);

    EXPECT_EQ (ran.load(), 1);

    // A task of the proxy that a worker is running is waited for.
    std::atomic<bool> started { false }, finished { false };
    auto slow = std::make_unique<XRecordingProxy>();
    ASSERT_TRUE (pool->XsubmitTask ([&] { started = true; juce::Thread::sleep (300); finished = true; }, slow.get()));

    // The task must be running before its proxy is deleted. Were it still queued, it would be
    // dropped and finished would stay false.
    for (int waited = 0; ! started && waited < 10000; waited += 5)
        juce::Thread::sleep (5);

    ASSERT_TRUE (started.load());
    // Deleting the proxy has to block until the task's 300 ms are over. The task refers to locals
    // of this test, so the flag can be read right after the call returns.
    slow.reset();
    EXPECT_TRUE (finished.load());
}

TEST (XProxyProcessorPool, IdleWorkersAreReusedAndOutlastAnyIdleSpell)
{
    // The pool goes first: a worker releases its proxy after the command has run.
    XRecordingProxy proxy;
    XProxyCoreScopedPool pool;

    ASSERT_TRUE (proxy.XprocessRemoteCommand (XPROXY_MODE_POOL_THREAD, XPROXY_CMD_SET_NAME, juce::var ("a")));
    ASSERT_TRUE (proxy.waitFor (1));

    // The command is recorded a little before its worker counts as idle. Queueing the second
    // command in that gap could start another thread and raise the peak to 2.
    for (int waited = 0; waited < 2000 && pool->XgetNumIdleWorkers() < 1; waited += 5)
        juce::Thread::sleep (5);

    // The second command takes the waiting worker: no new thread.
    ASSERT_TRUE (proxy.XprocessRemoteCommand (XPROXY_MODE_POOL_THREAD, XPROXY_CMD_SET_NAME, juce::var ("b")));
    ASSERT_TRUE (proxy.waitFor (2));
    EXPECT_EQ (pool->XgetPeakWorkers(), 1);

    // A burst of four held at once needs three workers more.
    const auto burst = [&]
    {
        // Returns the ids of the threads that ran four held commands. The event is still signalled
        // from an earlier burst, and without the reset one worker could run several of them in
        // turn.
        proxy.release.reset();
        const auto before = proxy.runs().size();

        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE (proxy.XprocessRemoteCommand (XPROXY_MODE_POOL_THREAD, (XProxyCommandType) 99));

        // With the queue empty, each of the four commands is held by a worker of its own, so
        // releasing them now shows four threads.
        for (int waited = 0; waited < 10000 && pool->XgetNumQueued() > 0; waited += 5)
            juce::Thread::sleep (5);

        proxy.release.signal();
        EXPECT_TRUE (proxy.waitFor (before + 4));

        // Waits until the workers are idle again; otherwise the next burst or the idle count could
        // meet one that is still finishing.
        for (int waited = 0; waited < 10000 && pool->XgetNumIdleWorkers() < 4; waited += 5)
            juce::Thread::sleep (5);

        std::set<juce::Thread::ThreadID> threads;
        const auto runs = proxy.runs();

        // Skips the runs from before this burst. The set keeps each id once, so a size of 4 means
        // four different threads.
        for (auto run = runs.begin() + (std::ptrdiff_t) before; run != runs.end(); ++run)
            threads.insert (run->threadId);

        return threads;
    };

    const auto first = burst();
    ASSERT_EQ (first.size(), 4u);
    EXPECT_EQ (pool->XgetNumIdleWorkers(), 4);

    // Ten minutes of ticks without work end no worker.
    for (int tick = 0; tick < 600; ++tick)
        pool->XtimerCallback();

    EXPECT_EQ (pool->XgetNumWorkers(), 4);
    EXPECT_EQ (pool->XgetNumIdleWorkers(), 4);

    // The next burst runs on the same four threads; none is started.
    EXPECT_EQ (burst(), first);
    EXPECT_EQ (pool->XgetPeakWorkers(), 4);
    EXPECT_EQ (pool->XgetNumWorkers(), 4);
}

TEST (XProxyProcessorPool, APoolMadeWhileATickQueuesWorkLeavesNeitherWaiting)
{
    // The network timer's tick holds its lock while its listeners run, and a
    // listener (a proxy going online) queues work. A pool made on another
    // thread at that moment joins the timer: were it made under the lock
    // that queueing takes, each thread would wait for the other for ever.
    auto* timer = XNetworkTimerManager::XgetInstance();
    ASSERT_NE (timer, nullptr);

    // A regular tick may be under way with the listeners' lock held. The test starts from a free
    // lock and without a pool, so that the pool is made inside the tick arranged below.
    for (int waited = 0; timer->XareListenersHeld() && waited < 5000; waited += 5)
        juce::Thread::sleep (5);

    ASSERT_FALSE (timer->XareListenersHeld());
    XProxyProcessorPool::XdeleteInstance();

    struct XQueueingListener : XNetworkTimerListener
    {
        void XtimerCallback() override
        {
            // Only the first tick gets past this line. A second one would assign to maker while it
            // still holds a thread that was not joined, which ends the program.
            if (! armed.exchange (false))
                return;

            // The first task submitted makes the pool, so construction takes place on this thread
            // while the tick holds its lock.
            maker = std::thread ([] { XProxyProcessorPool::XsubmitTaskToPool ([] {}); });
            juce::Thread::sleep (300);   // the other thread is making the pool by now
            queued = XProxyProcessorPool::XsubmitTaskToPool ([] {});
        }

        std::atomic<bool> armed { true }, queued { false };
        std::thread maker;
    } listener;

    timer->XaddTimerListener (&listener);
    // The tick runs on a thread of its own so that the test can give up on it after a time limit.
    auto tick = std::async (std::launch::async, [timer] { timer->XtimerTick(); });

    // A failed assertion would not be enough here: the destructor of a future from std::async
    // waits for its thread, so leaving the test would hang too. _Exit ends the process without
    // running destructors.
    if (tick.wait_for (std::chrono::seconds (30)) != std::future_status::ready)
    {
        // Both threads are stuck for good: nothing would end the program.
        std::fprintf (stderr, "the tick and the pool's maker wait for each other\n");
        std::_Exit (1);
    }

    // The tick is over, so maker has been assigned. It must be joined before listener goes out of
    // scope, since destroying a joinable std::thread ends the program.
    listener.maker.join();
    timer->XremoveTimerListener (&listener);
    EXPECT_TRUE (listener.queued.load());
    XProxyProcessorPool::XdeleteInstance();
}

//==============================================================================
TEST (XBaseProxy, TheFortyTwoActionLettersMapBothWays)
{
    // A letter's place in this text is its action number: a is 0, z is 25, A is 26 and P is 41,
    // which makes 42. Q is the first letter beyond the range and gives -1.
    const juce::String letters ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOP");
    ASSERT_EQ (letters.length(), XPROXY_ACTION_COUNT);

    for (int i = 0; i < XPROXY_ACTION_COUNT; ++i)
    {
        EXPECT_EQ (XBaseProxy::C_actionText[i], letters.substring (i, i + 1));
        EXPECT_EQ (XBaseProxy::XgetActionType (letters.substring (i, i + 1)), i);
    }

    EXPECT_EQ (XBaseProxy::XgetActionType ("Z"), -1);
    EXPECT_EQ (XBaseProxy::XgetActionType ("Q"), -1);
}

TEST (XBaseProxy, AnActionMessageIsDecodedIntoItsTypeAndNumber)
{
    // A message is one known letter, alone or followed by @ and a signed number. A letter alone
    // decodes to the value 0 with hasValue false, which keeps it apart from a sent zero. In the
    // rows not decoded the last three fields are fillers.
    struct Case { const char* message; bool decoded; XProxyActionType type; int value; bool hasValue; };
    const Case cases[] = {
        { "v@3",    true,  XPROXY_ACTION_TX_NAME,             3, true },
        { "K@127",  true,  XPROXY_ACTION_RX_CONNECTION_FLAGGED, 127, true },
        { "b@-5",   true,  XPROXY_ACTION_READY_STATUS,       -5, true },
        { "q",      true,  XPROXY_ACTION_DANTE_ONLINE,        0, false },
        { "P",      true,  XPROXY_ACTION_DEVICES_WAITING,     0, false },
        { "Z",      false, XPROXY_ACTION_DEVICE_ID_CHANGED,   0, false },
        { "vv@1",   false, XPROXY_ACTION_DEVICE_ID_CHANGED,   0, false },
        { "@3",     false, XPROXY_ACTION_DEVICE_ID_CHANGED,   0, false },
        { "",       false, XPROXY_ACTION_DEVICE_ID_CHANGED,   0, false },
    };

    for (const auto& c : cases)
    {
        XProxyAction action;
        EXPECT_EQ (XBaseProxy::XdecodeActionMessage (c.message, action), c.decoded) << c.message;

        // Nothing is expected of the action's contents after a refusal.
        if (! c.decoded)
            continue;

        EXPECT_EQ (action.type, c.type) << c.message;
        EXPECT_EQ (action.value, c.value) << c.message;
        EXPECT_EQ (action.hasValue, c.hasValue) << c.message;
    }
}

TEST (XBaseProxy, ActionMessagesCarryTheLetterAndASignedNumber)
{
    XBaseProxy proxy;
    const auto heard = xProxyCoreActionTexts (proxy, [&]
    {
        proxy.XsendActionMessage (XPROXY_ACTION_READY_STATUS, -5);
        proxy.XsendActionMessage (XPROXY_ACTION_TX_NAME, 12);
        proxy.XsendActionLetter (XPROXY_ACTION_ONLINE_STATUS);
    });

    EXPECT_EQ (heard, juce::StringArray ({ "b@-5", "v@12", "c" }));

    // The result tells whether the status changed, so setting the same status again gives false.
    EXPECT_TRUE (proxy.XsetProxyOnlineStatus (true));
    EXPECT_FALSE (proxy.XsetProxyOnlineStatus (true));
}

TEST (XBaseProxy, AnUnknownLetterIsLoggedByTheComponentHandler)
{
    XLogCapture log (XLOG_ERROR);
    XBaseProxy proxy;
    XComponent component;
    proxy.addActionListener (&component);
    // Sent through JUCE's broadcaster directly, as the typed senders take an action type and Z
    // belongs to none. The component logs it when the message loop delivers it.
    proxy.sendActionMessage ("Z");
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    proxy.removeActionListener (&component);

    EXPECT_TRUE (log.contains ("XComponent::actionListenerCallback: Unhandled Action:Z"));
}

TEST (XBaseProxy, ProxiesRefuseToBeCloned)
{
    XLogCapture log (XLOG_ERROR);
    XBaseProxy proxy, other;
    proxy.XobjectClone (&other, true);
    EXPECT_TRUE (log.contains ("XBaseProxy::XobjectClone: Does NOT support object clone for Proxy!"));
}

//==============================================================================
namespace
{
    // Makes an offline device with a known id and name for the tests below. The identity is handed
    // to the proxy as a raw pointer and reached afterwards through XgetDeviceID.
    std::unique_ptr<XDeviceProxy> xProxyCoreDevice()
    {
        auto* identity = new XOstrevinDeviceID();
        identity->deviceID = 0x7A00000000A1;
        identity->deviceName = "Lobby";
        return std::make_unique<XDeviceProxy> (identity);
    }
}

TEST (XDeviceProxy, ASilentDeviceGoesOfflineAtTheFourthTick)
{
    XScopedSettings settings;
    XSystemSetting::C_Singleton.offlineTolerance = 3;
    XLogCapture log (XLOG_DEBUG);
    auto proxy = xProxyCoreDevice();
    proxy->XobjectInitialize();

    // Going online starts the countdown. With a tolerance of 3, ticks one to three leave the
    // device online; the fourth takes the countdown to -1 and the device offline.
    proxy->XsetDeviceOnlineStatus (true);
    EXPECT_TRUE (proxy->XisDeviceOnline());

    for (int tick = 1; tick <= 3; ++tick)
    {
        proxy->XtimerCallback();
        EXPECT_TRUE (proxy->XisDeviceOnline()) << tick;
    }

    proxy->XtimerCallback();
    EXPECT_FALSE (proxy->XisDeviceOnline());
    EXPECT_EQ (proxy->XgetOnlineCountdown(), -1);

    // Comparing the positions proves both messages and their order, as indexOf gives -1 for a
    // missing text.
    const auto text = log.text();
    const auto online = text.indexOf ("XDeviceProxy->XsetDeviceOnlineStatus: Device " + juce::String ((juce::uint64) 0x7A00000000A1) + " Go ONLINE");
    const auto offline = text.indexOf ("XDeviceProxy->XsetDeviceOnlineStatus: Device " + juce::String ((juce::uint64) 0x7A00000000A1) + " Go OFFLINE");
    EXPECT_GE (online, 0);
    EXPECT_GT (offline, online);

    // Offline again: nothing more is logged.
    const auto before = log.text();
    proxy->XsetDeviceOnlineStatus (false);
    EXPECT_EQ (log.text(), before);
}

TEST (XDeviceProxy, AHeartbeatEverySecondKeepsTheDeviceOnline)
{
    XScopedSettings settings;
    XSystemSetting::C_Singleton.offlineTolerance = 3;
    auto proxy = xProxyCoreDevice();
    proxy->XsetDeviceOnlineStatus (true);

    // Twenty ticks are far more than the tolerance of 3, so the device stays online only because
    // each heartbeat restarts the countdown.
    for (int tick = 0; tick < 20; ++tick)
    {
        proxy->XtimerCallback();
        proxy->XsetDeviceOnlineStatus (true);
        EXPECT_GE (proxy->XgetOnlineCountdown(), 2);
    }

    EXPECT_TRUE (proxy->XisDeviceOnline());
}

TEST (XDeviceProxy, AFourStepPlanReportsQuartersThenClears)
{
    auto proxy = xProxyCoreDevice();
    proxy->XsetLocalProgressSteps (4);
    auto* identity = proxy->XgetDeviceID();

    const auto heard = xProxyCoreActionTexts (*proxy, [&]
    {
        // With a plan of four steps each call advances by 1/4, whatever progress is passed in,
        // here 0.0. Quarters are exact in binary.
        for (double expected : { 0.25, 0.5, 0.75 })
        {
            proxy->XupdateDeviceIDLocalProgress (false, true, "Loading", 0.0);
            EXPECT_DOUBLE_EQ (identity->deviceLocalProgress, expected);
            EXPECT_EQ (identity->deviceLocalStatusFlag & 1u, 1u);
            EXPECT_EQ (identity->deviceLocalProgressText, "Loading");
        }

        // The fourth call completes the plan: progress goes back to 0 instead of staying at 1.0,
        // the lowest status bit is cleared and the text emptied. It still posts its letter, hence
        // four.
        proxy->XupdateDeviceIDLocalProgress (false, true, "Loading", 0.0);
    });

    EXPECT_DOUBLE_EQ (identity->deviceLocalProgress, 0.0);
    EXPECT_EQ (identity->deviceLocalStatusFlag & 1u, 0u);
    EXPECT_TRUE (identity->deviceLocalProgressText.isEmpty());
    EXPECT_EQ (heard, juce::StringArray ({ "f", "f", "f", "f" }));
}

TEST (XDeviceProxy, IdentityChangesPostTheirLetters)
{
    XLogCapture log (XLOG_WARNING);
    auto proxy = xProxyCoreDevice();

    // Both the id and the name differ from those of the proxy's own identity. The second check
    // with the same report finds nothing to change and returns false.
    XOstrevinDeviceID reported;
    reported.deviceID = 0x7A00000000A2;
    reported.deviceName = "Foyer";

    const auto heard = xProxyCoreActionTexts (*proxy, [&]
    {
        EXPECT_TRUE (proxy->XcheckAndUpdateDeviceID (&reported));
        EXPECT_FALSE (proxy->XcheckAndUpdateDeviceID (&reported));
        EXPECT_TRUE (proxy->XsetDeviceIDStatusFlag (4));
        EXPECT_FALSE (proxy->XsetDeviceIDStatusFlag (4));
    });

    EXPECT_EQ (heard, juce::StringArray ({ "a", "d", "e" }));

    // The proxy took over this id from the report, so setting it again overrides nothing. The id 5
    // does, and the warning's name "Foyer" shows that the name was taken over as well.
    proxy->XsetDeviceID (0x7A00000000A2);
    EXPECT_FALSE (log.contains ("Overriding"));
    proxy->XsetDeviceID (5);
    EXPECT_TRUE (log.contains ("XDeviceProxy->XsetDeviceID: Overriding Deivce ID Old " + juce::String ((juce::uint64) 0x7A00000000A2)
                               + ", New 5 for device \"Foyer\""));
}

TEST (XProxyProcessorPool, AThirtyThirdConcurrentCommandWaitsForAWorkerAndRuns)
{
    XScopedSettings settings;
    XProxyCoreScopedPool pool;
    ASSERT_EQ (pool->XgetWorkerLimit(), 32);
    XRecordingProxy proxy;
    proxy.release.reset();

    const auto until = [] (const std::function<bool()>& done)
    {
        for (int waited = 0; ! done() && waited < 20000; waited += 5)
            juce::Thread::sleep (5);

        return done();
    };

    // Thirty-two commands hold every worker the limit allows.
    for (int i = 0; i < 32; ++i)
        ASSERT_TRUE (proxy.XprocessRemoteCommand (XPROXY_MODE_POOL_THREAD, (XProxyCommandType) 99));

    // All 32 commands must be in workers' hands first, so that a queue count of 1 below can mean
    // just the late one.
    ASSERT_TRUE (until ([&] { return pool->XgetNumQueued() == 0; }));

    // The thirty-third is taken, not refused, and waits its turn.
    ASSERT_TRUE (proxy.XprocessRemoteCommand (XPROXY_MODE_POOL_THREAD, (XProxyCommandType) 300, juce::var ("late")));
    EXPECT_EQ (pool->XgetNumWorkers(), 32);
    EXPECT_EQ (pool->XgetNumQueued(), 1);
    EXPECT_TRUE (proxy.runs().empty());

    proxy.release.signal();
    ASSERT_TRUE (proxy.waitFor (33, 30000));
    const auto runs = proxy.runs();
    // Once released, the workers finish in any order, so the late command is searched for and not
    // expected at the end. Exactly one match also rules out a second run.
    EXPECT_EQ (std::count_if (runs.begin(), runs.end(), [] (const XRecordingProxy::XRun& r) { return r.command == 300 && r.arguments[0] == "late"; }), 1);
    EXPECT_EQ (pool->XgetPeakWorkers(), 32);
}
