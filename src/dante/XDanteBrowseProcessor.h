#pragma once

#include "XDanteProcessorListener.h"

#include <base/core/XListenerList.h>
#include <base/core/XLogOncePerSecond.h>

#include <atomic>
#include <deque>
#include <functional>
#include <vector>

class XDanteRequestSlots;
struct aud_utime;
struct dapi;
struct dante_runtime;
struct db_browse;
struct db_browse_config;
struct db_node_t;

//==============================================================================
/**
    The "Dante Processing Thread": the one thread that runs the kit. Each turn
    waits for the kit's sockets and the command queue, lets the kit process
    them (every kit callback runs here), runs the commands other threads
    posted, does at most one item of queued background work in a turn
    without browse activity, and about once a second expires request slots
    and re-opens routing that never became ready. While background work is
    queued a turn waits at most 50 ms (not at all while it goes out); with
    none queued it waits until the kit's next timer or the next periodic
    pass, and queueing work or a command ends the wait. Background work goes
    to devices whose pacing allows a request now, and leaves some slots free
    for the user's commands.

    Queues hold records by reference; a removed record is purged from all of
    them. Appending takes the queue lock; the lock is not held while a slot
    is taken or the kit is called.
*/
class XDanteBrowseProcessor : public juce::Thread
{
public:
    enum
    {
        C_turnMs = 50,
        C_periodMs = 950,
        C_routingDelayMs = 100,
        C_identityRetryMs = 3000,
        C_maxQueue = 4096,
        C_maxCommands = 4096,
        C_slotsKeptForCommands = 10
    };

    XDanteBrowseProcessor();
    ~XDanteBrowseProcessor() override;

    static XDanteBrowseProcessor* XgetInstance();
    static XDanteBrowseProcessor* XgetExistingInstance() noexcept;
    static void XdeleteInstance();

    static std::atomic<bool> C_processedBrowserEvent;
    static std::atomic<bool> C_socketChanged;

    XListenerList<XDanteProcessorListener> listeners;

    dapi* api = nullptr;
    dante_runtime* runtime = nullptr;
    db_browse_config* browseConfig = nullptr;
    db_browse* browse = nullptr;
    std::atomic<bool> stopFlag { false };

    //==============================================================================
    void XaddBackgroundRoutingQueryList (XDanteProcessDevice& record, int kind, int delayMs = C_routingDelayMs);
    void XaddBackgroundQueryList (XDanteProcessDevice& record, juce::uint16 type);
    void XaddKeepAliveRegistration (XDanteProcessDevice& record);
    void XaddPing (XDanteProcessDevice& record);

    /** Sample rate, encoding and clocking, queued after a channel refresh:
        each goes out as a background item once the device's pacing allows,
        so that the three never make this thread sleep out the pacing. */
    void XqueueFormatQueries (XDanteProcessDevice& record);

    /** After the conmon link came (back) up: the subscription and identity
        query of a record that lacks them. */
    void XrequeueConmonWork (XDanteProcessDevice& record);

    /** Removes every queued entry of the record. */
    void XpurgeRecord (const XDanteRecordRef& record);

    struct QueueSizes { int routing, keepAlive, ping, query, commands, format; };
    QueueSizes XgetQueueSizes() const;

    //==============================================================================
    /** Runs command on the Dante thread: at once when called there, else
        queued and the loop woken. False when refused (queue full, stopped). */
    bool XpostCommand (std::function<void()> command);

    /** Ends the turn's wait, so that work queued meanwhile is looked at now
        rather than at the next periodic pass. Any thread. */
    void Xwake();

    /** True while any background work waits in this processor's queues. */
    bool XhasQueuedWork() const;

    /** Called just before the thread starts: from then on other threads'
        commands are queued. */
    void XmarkStarting() noexcept   { running = true; }

    /** True on the Dante thread (or, while it does not run, on any thread). */
    bool XisDanteThread() const;

    /** One turn of the loop; the thread's own and the tests'. Queued
        background work for a device goes on only once its pacing allows a
        request: the turn waits on the sockets meanwhile instead of sleeping,
        so that status messages are read while a long queue drains. */
    void XrunTurn();

    /** The background step alone: true when an item was handled. */
    bool XrunBackgroundStep();

    /** True when the processor's table has room for background work and
        the device's pacing allows a request now. */
    static bool XmaySendBackground (XDanteRequestSlots& slots, const XDanteRecordRef& record);

    /** The periodic pass alone. */
    void XrunPeriodicPass();

    //==============================================================================
    static void XdanteBrowseNodeChangedHandler (db_browse* browse, const db_node_t* node, db_node_change_t change);
    static void XdanteBrowseNetworkChangedHandler (db_browse* browse);
    static void XdanteBrowseSocketChangedHandler (db_browse* browse);

    /** The node handler's work, for a device node's name and browse types. */
    static void XdeviceNodeChanged (const juce::String& name, juce::uint32 types, db_node_change_t change,
                                    juce::uint64 txtManufacturer = 0, juce::uint64 txtModel = 0);

    void run() override;

private:
    struct RoutingEntry
    {
        XDanteRecordRef record;
        juce::int64 due;
        int kind;
    };

    struct QueryEntry
    {
        XDanteRecordRef record;
        juce::uint16 type;
    };

    struct FormatEntry
    {
        XDanteRecordRef record;
        int next;   // the device's next format query
    };

    bool xrunCommands();
    bool xwait (int timeoutMs);

    /** How long a turn may wait: the turn's time while background work is
        queued, else until the next periodic pass or the kit's next timer. */
    int xturnWaitMs (const aud_utime& kitTimeout);

    bool backgroundBusy = false;   // the last turn sent background work (Dante thread)

    mutable juce::CriticalSection queueLock;
    std::deque<RoutingEntry> routingQueue;
    std::deque<XDanteRecordRef> keepAliveQueue;
    std::deque<XDanteRecordRef> pingQueue;
    std::deque<QueryEntry> queryQueue;
    std::deque<FormatEntry> formatQueue;

    // A flood drops entry after entry: one line a second for each queue
    // tells of them, with how many it stands for (guarded by queueLock).
    XLogOncePerSecond routingDrops, queryDrops, formatDrops;

    mutable juce::CriticalSection commandLock;
    std::vector<std::function<void()>> commands;   // guarded by commandLock
    int wakeFd = -1;
    std::atomic<void*> threadId { nullptr };
    std::atomic<bool> running { false };
    juce::uint32 lastPass = 0;

    JUCE_DECLARE_NON_COPYABLE (XDanteBrowseProcessor)
};
