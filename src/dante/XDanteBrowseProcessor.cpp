/*
 * Runs the Dante thread's loop and hands it work from other threads. Requests wait in five bounded
 * queues (routing, keep-alive, ping, query, format) under queueLock, and posted commands in a list
 * under commandLock; Xwake then ends the thread's poll through an eventfd. A turn of XrunTurn
 * waits on the kit's sockets, runs the commands, sends at most one piece of background work and,
 * about once a second, makes the periodic pass. Queue entries hold record references rather than
 * pointers, resolved just before the send, so a device that has gone costs no more than a skipped
 * entry. The browse callbacks at the end turn the kit's node changes into listener calls and,
 * without a conmon link, into routing opens.
 */
#include "XDanteBrowseProcessor.h"

#include "XDanteBase.h"
#include "XDanteConmonProcessor.h"
#include "XDanteRequestSlots.h"
#include "XDanteRouteProcessor.h"

#include <base/core/XLogger.h>
#include <base/core/XSingletonHolder.h>
#include <base/core/XThreadName.h>

#include <dante/kit/common/dante_runtime.h>
#include <dante/kit/browse/db_browse.h>
#include <dante/kit/browse/db_browse_network.h>
#include <dante/kit/routing/dr_device.h>

#include <algorithm>
#include <cstring>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace
{
    XSingletonHolder<XDanteBrowseProcessor> xDanteBrowseProcessorSingleton;

    void* xDanteBrowseProcessorCurrentThread()
    {
        return juce::Thread::getCurrentThreadId();
    }

    // Copies the eight bytes in memory order, so xDanteBrowseProcessorIdText can copy them back
    // unchanged. The number itself depends on the host's byte order and serves for comparison,
    // with 0 meaning no id in XdeviceNodeChanged.
    juce::uint64 xDanteBrowseProcessorId64 (const dante_id64& id)
    {
        juce::uint64 value = 0;
        std::memcpy (&value, id.data, 8);
        return value;
    }

    /** An 8-byte id as a name: its text when printable, else hexadecimal. */
    juce::String xDanteBrowseProcessorIdText (juce::uint64 id)
    {
        // The ninth byte stays zero and ends the text even when all eight are in use. A leading
        // zero byte counts as not printable, so an id of 0 gives sixteen zeros, not an empty name.
        char bytes[9] {};
        std::memcpy (bytes, &id, 8);
        bool printable = bytes[0] != 0;

        // Stops at the first zero byte: 41 42 43 followed by zeros gives "ABC". Bytes from 0x80 up
        // fail one of the two limits whether char is signed or not.
        for (int i = 0; i < 8 && bytes[i] != 0; ++i)
            printable = printable && bytes[i] >= 0x20 && bytes[i] < 0x7F;

        if (printable)
            return juce::String (bytes).trim();

        juce::String hex;

        // The cast to uint8 prevents sign extension: FF must give "ff", not "ffffffff". The bytes
        // 00 01 0A FF and four zeros give "00010aff00000000".
        for (int i = 0; i < 8; ++i)
            hex << juce::String::toHexString ((int) (juce::uint8) bytes[i]).paddedLeft ('0', 2);

        return hex;
    }
}

// Cleared at the start of a turn and set by the browse callbacks, so after xwait it tells XrunTurn
// whether browsing had something to report.
std::atomic<bool> XDanteBrowseProcessor::C_processedBrowserEvent { false };
std::atomic<bool> XDanteBrowseProcessor::C_socketChanged { false };

XDanteBrowseProcessor::XDanteBrowseProcessor()
    : juce::Thread ("Dante Processing Thread")
{
    // A desktop session's soft open-file limit is 1024, which a site of a
    // few hundred devices passes (each holds several of the kit's sockets):
    // the process may open as many as its hard limit allows.
    rlimit files {};

    if (getrlimit (RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max)
    {
        files.rlim_cur = files.rlim_max;
        (void) setrlimit (RLIMIT_NOFILE, &files);
    }

    // Non-blocking, so neither a wake-up nor the read in xwait can hang on it. If it cannot be
    // made, wakeFd is negative, Xwake does nothing and new work is seen when the current wait ends
    // by itself.
    wakeFd = eventfd (0, EFD_NONBLOCK | EFD_CLOEXEC);
}

XDanteBrowseProcessor::~XDanteBrowseProcessor()
{
    // Set before the thread is asked to stop: the loop leaves after its current turn and
    // XpostCommand refuses new commands. The descriptor is closed last, because the thread polls
    // it until it ends.
    stopFlag = true;
    stopThread (10000);

    if (wakeFd >= 0)
        ::close (wakeFd);
}

XDanteBrowseProcessor* XDanteBrowseProcessor::XgetInstance()                    { return xDanteBrowseProcessorSingleton.XgetInstance(); }
XDanteBrowseProcessor* XDanteBrowseProcessor::XgetExistingInstance() noexcept   { return xDanteBrowseProcessorSingleton.XgetExistingInstance(); }
void XDanteBrowseProcessor::XdeleteInstance()                                    { xDanteBrowseProcessorSingleton.XdeleteInstance(); }

//==============================================================================
void XDanteBrowseProcessor::XaddBackgroundRoutingQueryList (XDanteProcessDevice& record, int kind, int delayMs)
{
    {
        // The lock covers the size check and the insertion together, so the limit holds with
        // several callers. Equal requests are not merged: adding the same one twice sends it
        // twice.
        const juce::ScopedLock sl (queueLock);

        if ((int) routingQueue.size() >= C_maxQueue)
        {
            routingDrops.Xlog (XLOG_WARNING, "XDanteBrowseProcessor->XaddBackgroundRoutingQueryList: queue full, dropping "
                                                 + XdanteEscapeForLog (record.name), XDanteClock::Xget().XcounterMs());
            return;
        }

        // The due time is on the XnowMs clock, which XrunBackgroundStep also compares with; the
        // counter used for the periodic pass is a different one and must not be mixed in.
        routingQueue.push_back ({ XDanteProcessDeviceList::XrefOf (record), XDanteClock::Xget().XnowMs() + delayMs, kind });
    }

    Xwake();
}

void XDanteBrowseProcessor::XaddBackgroundQueryList (XDanteProcessDevice& record, juce::uint16 type)
{
    {
        const juce::ScopedLock sl (queueLock);

        if ((int) queryQueue.size() >= C_maxQueue)
        {
            queryDrops.Xlog (XLOG_WARNING, "XDanteBrowseProcessor->XaddBackgroundQueryList: queue full, dropping "
                                               + XdanteEscapeForLog (record.name), XDanteClock::Xget().XcounterMs());
            return;
        }

        queryQueue.push_back ({ XDanteProcessDeviceList::XrefOf (record), type });
    }

    Xwake();
}

// A full queue drops the request without a log line. The registration is sent from
// XrunBackgroundStep, and XrequeueConmonWork can queue it again while the record is not
// subscribed.
void XDanteBrowseProcessor::XaddKeepAliveRegistration (XDanteProcessDevice& record)
{
    {
        const juce::ScopedLock sl (queueLock);

        if ((int) keepAliveQueue.size() >= C_maxQueue)
            return;

        keepAliveQueue.push_back (XDanteProcessDeviceList::XrefOf (record));
    }

    Xwake();
}

void XDanteBrowseProcessor::XaddPing (XDanteProcessDevice& record)
{
    {
        const juce::ScopedLock sl (queueLock);

        if ((int) pingQueue.size() >= C_maxQueue)
            return;

        pingQueue.push_back (XDanteProcessDeviceList::XrefOf (record));
    }

    Xwake();
}

void XDanteBrowseProcessor::XqueueFormatQueries (XDanteProcessDevice& record)
{
    // Declared outside the lock's block so that the wake-up can follow once queueLock is released.
    XDanteWalkQueued queued;

    {
        const juce::ScopedLock sl (queueLock);
        // A device has one entry that walks through all the format queries, so asking again
        // restarts or adds that walk instead of piling up single queries.
        queued = XrestartOrQueue (formatQueue, XDanteProcessDeviceList::XrefOf (record), C_maxQueue);

        if (queued == XDanteWalkQueued::full)
            formatDrops.Xlog (XLOG_WARNING, "XDanteBrowseProcessor->XqueueFormatQueries: queue full, dropping "
                                                + XdanteEscapeForLog (record.name), XDanteClock::Xget().XcounterMs());
    }

    // Without a new entry there is nothing to wake for: either the queue refused it, or the
    // device's walk is already queued and XhasQueuedWork keeps the turns short.
    if (queued == XDanteWalkQueued::appended)
        Xwake();
}

// Queues again what a missing conmon link may have cost a record, since XrunBackgroundStep
// discards keep-alive and query entries it takes while there is no link.
void XDanteBrowseProcessor::XrequeueConmonWork (XDanteProcessDevice& record)
{
    if (! record.keepAliveSubscribed)
        XaddKeepAliveRegistration (record);

    // An identity read from the browse TXT record is a stopgap, so it is asked for again over
    // conmon. Both flags are cleared first, which also lets XdeviceNodeChanged fill it in once
    // more if the link is missing again.
    if (! record.identityKnown || record.identityFromTxt)
    {
        record.identityKnown = false;
        record.identityFromTxt = false;
        XaddBackgroundQueryList (record, 193);
    }
}

// Takes the record's entries out of all five queues. erase returns the entry after the removed
// one, so two neighbouring entries of the same record both go.
void XDanteBrowseProcessor::XpurgeRecord (const XDanteRecordRef& record)
{
    const juce::ScopedLock sl (queueLock);

    for (auto it = routingQueue.begin(); it != routingQueue.end();)
        it = it->record == record ? routingQueue.erase (it) : it + 1;

    for (auto it = queryQueue.begin(); it != queryQueue.end();)
        it = it->record == record ? queryQueue.erase (it) : it + 1;

    for (auto it = formatQueue.begin(); it != formatQueue.end();)
        it = it->record == record ? formatQueue.erase (it) : it + 1;

    for (auto* queue : { &keepAliveQueue, &pingQueue })
        for (auto it = queue->begin(); it != queue->end();)
            it = *it == record ? queue->erase (it) : it + 1;
}

XDanteBrowseProcessor::QueueSizes XDanteBrowseProcessor::XgetQueueSizes() const
{
    QueueSizes sizes {};

    {
        const juce::ScopedLock sl (queueLock);
        sizes.routing = (int) routingQueue.size();
        sizes.keepAlive = (int) keepAliveQueue.size();
        sizes.ping = (int) pingQueue.size();
        sizes.format = (int) formatQueue.size();
        sizes.query = (int) queryQueue.size();
    }

    // Taken after queueLock has been released, so the two locks are never nested here. The command
    // count may therefore belong to a slightly later moment than the other sizes.
    const juce::ScopedLock cl (commandLock);
    sizes.commands = (int) commands.size();
    return sizes;
}

//==============================================================================
bool XDanteBrowseProcessor::XisDanteThread() const
{
    // While the thread is not running, any caller counts as the Dante thread. XpostCommand then
    // runs the command on the spot, as nobody would be there to take it from the list.
    return ! running || threadId.load() == xDanteBrowseProcessorCurrentThread();
}

// True means the command has run or is queued, false that it was null, came during the stop or
// found the list full. A caller on another thread gets true before the command has run.
bool XDanteBrowseProcessor::XpostCommand (std::function<void()> command)
{
    if (command == nullptr)
        return false;

    if (XisDanteThread())
    {
        command();
        return true;
    }

    {
        const juce::ScopedLock cl (commandLock);

        if (stopFlag || (int) commands.size() >= C_maxCommands)
            return false;

        commands.push_back (std::move (command));
    }

    Xwake();
    return true;
}

void XDanteBrowseProcessor::Xwake()
{
    // Work queued on the Dante thread itself is looked at in the turn that
    // follows anyway; only another thread's has to end the wait.
    if (wakeFd < 0 || (running && threadId.load() == xDanteBrowseProcessorCurrentThread()))
        return;

    // An eventfd takes exactly eight bytes and adds them to its counter. Several wake-ups before
    // the next poll thus merge into one, and a single read clears them all.
    const std::uint64_t one = 1;
    (void) ::write (wakeFd, &one, sizeof (one));
}

bool XDanteBrowseProcessor::XhasQueuedWork() const
{
    const juce::ScopedLock sl (queueLock);
    return ! (routingQueue.empty() && keepAliveQueue.empty() && pingQueue.empty() && queryQueue.empty() && formatQueue.empty());
}

bool XDanteBrowseProcessor::xrunCommands()
{
    std::vector<std::function<void()>> taken;

    {
        const juce::ScopedLock cl (commandLock);
        // Swapping the list out keeps the lock short and lets other threads post while the
        // commands run. What they post meanwhile is run in a later turn.
        taken.swap (commands);
    }

    for (auto& command : taken)
        command();

    return ! taken.empty();
}

//==============================================================================
void XDanteBrowseProcessor::run()
{
    XThreadName::XnameCurrentThread();
    if (api == nullptr || runtime == nullptr || browseConfig == nullptr || browse == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XDanteBrowseProcessor->run: Cannot start Processing.");
        return;
    }

    threadId = xDanteBrowseProcessorCurrentThread();
    // Counts the first period from here, so the first periodic pass does not come at once.
    lastPass = XDanteClock::Xget().XcounterMs();

    while (! threadShouldExit() && ! stopFlag)
        XrunTurn();

    // Commands still queued are run, so nobody waits on a result that never comes.
    xrunCommands();
    // Cleared after the last commands have run, because from here on XisDanteThread is true for
    // any thread and posted commands run in their caller.
    running = false;
}

// Both conditions must hold: slots to spare beyond those kept for commands, and no pacing delay
// for this device. Were there 32 slots with 4 kept, background work could start with 27 taken but
// not with 28.
bool XDanteBrowseProcessor::XmaySendBackground (XDanteRequestSlots& slots, const XDanteRecordRef& record)
{
    // A full table would make the slot's taker wait on this thread.
    return slots.XcountTaken() < XDanteRequestSlots::C_numSlots - C_slotsKeptForCommands
        && slots.XmsUntilPaced (record) == 0;
}

bool XDanteBrowseProcessor::xwait (int timeoutMs)
{
    // poll, not select: a site of a few hundred devices holds more sockets
    // than select's sets can name.
    std::vector<pollfd> fds;
    aud_utime timeout { 1, 0 };

    // The descriptors are asked for anew in each wait, so sockets the kit opened or closed since
    // the last turn are taken into account.
    if (runtime != nullptr && dante_runtime_get_pollfds_and_timeout (runtime, &fds, &timeout) != AUD_SUCCESS)
        return false;

    // The wake-up descriptor is always watched, so an empty kit set still
    // waits the turn out instead of spinning.
    if (wakeFd >= 0)
        fds.push_back ({ wakeFd, POLLIN, 0 });

    // A timeout of 0 is left alone, so a busy turn just looks at the sockets and goes on.
    if (timeoutMs > 0)
        timeoutMs = juce::jmin (timeoutMs, xturnWaitMs (timeout));

    const int ready = ::poll (fds.data(), fds.size(), timeoutMs);

    // A failed poll, for instance one interrupted by a signal, leaves no usable results, so the
    // kit is not called with them and the next turn polls again.
    if (ready < 0)
        return false;

    // The wake-up descriptor was added last, hence back(). It is emptied before the turn looks at
    // commands and queues, so a wake-up arriving after the read still ends the next wait.
    if (wakeFd >= 0 && (fds.back().revents & POLLIN) != 0)
    {
        std::uint64_t value = 0;
        (void) ::read (wakeFd, &value, sizeof (value));
    }

    // Called after a timeout too, as the kit's timers may be due with no socket ready.
    if (runtime != nullptr)
        dante_runtime_process_with_pollfds (runtime, &fds);

    return true;
}

int XDanteBrowseProcessor::xturnWaitMs (const aud_utime& kitTimeout)
{
    // Queued work may be held only by a device's pacing or a due time: the
    // turn looks again soon, as it always did.
    auto* route = XDanteRouteProcessor::XgetExistingInstance();

    // Existing instance only: working out a wait must not create the route processor.
    if (XhasQueuedWork() || (route != nullptr && route->XhasQueuedUpdates()))
        return C_turnMs;

    {
        const juce::ScopedLock cl (commandLock);

        if (! commands.empty())
            return 0;
    }

    // Nothing queued: an idle thread waking twenty times a second to find
    // nothing cost more than all the kit's work, so it sleeps until the kit
    // or the periodic pass has something to do. The wait is bounded by the
    // pass, so slots still expire about once a second, and is never shorter
    // than a turn, so a kit timer is served no later than it always was and
    // one that is always due cannot make the thread spin.
    const auto sincePass = (juce::int32) (XDanteClock::Xget().XcounterMs() - lastPass);
    // One more than the period, because the pass needs strictly more than C_periodMs to have gone
    // by. Were that 1000, then 970 ms after the last pass 31 ms would be left; an overdue pass
    // gives 0.
    const int untilPass = juce::jlimit (0, (int) C_periodMs + 1, (int) C_periodMs + 1 - sincePass);
    // Microseconds are rounded up so that the thread does not wake just before the timer is due: 0
    // s and 1500 us give 2 ms.
    const auto kitMs = (juce::int64) kitTimeout.seconds * 1000 + (kitTimeout.microseconds + 999) / 1000;

    // The pass has the last word over the minimum of a turn: with 31 ms until the pass, a turn of
    // 50 ms and a kit timer of 5 ms, the wait is 31 ms.
    return (int) juce::jmin ((juce::int64) untilPass, juce::jmax ((juce::int64) C_turnMs, kitMs));
}

void XDanteBrowseProcessor::XrunTurn()
{
    // Must come before xwait, in which the kit does its processing and may call the browse
    // handlers that set it.
    C_processedBrowserEvent = false;

    // While background work goes out the sockets are only looked at, so that
    // a hundred devices' refreshes do not wait a turn each.
    xwait (backgroundBusy ? 0 : (int) C_periodMs + 1);
    xrunCommands();
    backgroundBusy = false;

    // Work for a device whose pacing would make the request sleep here (and
    // leave the sockets unread) waits for a later turn.
    if (! C_processedBrowserEvent)
    {
        // At most one item goes out in a turn. Sending one makes the next wait 0, so sockets and
        // commands get their look between any two sends; channel updates have their chance when
        // the queues gave nothing.
        backgroundBusy = XrunBackgroundStep();

        if (! backgroundBusy)
            if (auto* route = XDanteRouteProcessor::XgetExistingInstance())
                backgroundBusy = route->XsendNextBackgroundUpdateChannelCommand();
    }

    const auto now = XDanteClock::Xget().XcounterMs();

    // The signed 32-bit difference stays right when a 32-bit counter wraps: from 0xFFFFFF00 to
    // 0x00000100 is 512 ms.
    if ((juce::int32) (now - lastPass) > C_periodMs)
    {
        XrunPeriodicPass();
        lastPass = now;
    }
}

// Picks one item in the order routing, keep-alive, ping, query, format and sends it. Returns true
// when an item was taken, even if nothing was sent for it, so that the next turn goes on without
// waiting.
bool XDanteBrowseProcessor::XrunBackgroundStep()
{
    auto* route = XDanteRouteProcessor::XgetInstance();
    auto* conmon = XDanteConmonProcessor::XgetInstance();
    enum { none, routing, keepAlive, ping, query, format } what = none;
    XDanteRecordRef ref;
    int kind = 0;
    juce::uint16 type = 0;
    int step = 0;

    {
        // Only the choice is made under the lock; the slot and the kit call
        // come after it is released.
        const juce::ScopedLock sl (queueLock);
        const auto now = XDanteClock::Xget().XnowMs();

        // Searches the whole queue, so an entry that is not due yet or whose device is paced does
        // not hold up those behind it.
        for (auto it = routingQueue.begin(); it != routingQueue.end(); ++it)
        {
            if (it->due <= now && XmaySendBackground (route->slots, it->record))
            {
                ref = it->record;
                kind = it->kind;
                routingQueue.erase (it);
                what = routing;
                break;
            }
        }

        // These three queues are judged by their front entry alone: a paced device there holds up
        // its own queue, but the next queue still gets its chance.
        if (what == none && ! keepAliveQueue.empty() && XmaySendBackground (conmon->slots, keepAliveQueue.front()))
        {
            ref = keepAliveQueue.front();
            keepAliveQueue.pop_front();
            what = keepAlive;
        }
        else if (what == none && ! pingQueue.empty() && XmaySendBackground (route->slots, pingQueue.front()))
        {
            ref = pingQueue.front();
            pingQueue.pop_front();
            what = ping;
        }
        else if (what == none && ! queryQueue.empty() && XmaySendBackground (conmon->slots, queryQueue.front().record))
        {
            ref = queryQueue.front().record;
            type = queryQueue.front().type;
            queryQueue.pop_front();
            what = query;
        }

        // Any device whose pacing allows; its next query waits behind the
        // other devices.
        for (auto it = formatQueue.begin(); what == none && it != formatQueue.end(); ++it)
        {
            if (! XmaySendBackground (conmon->slots, it->record))
                continue;

            // Copied before the erase, which invalidates the iterator. The step to send is taken
            // before the count goes up, so the walk runs from 0 to C_numFormatQueries - 1 and the
            // entry is not queued again after the last.
            auto entry = *it;
            formatQueue.erase (it);
            ref = entry.record;
            step = entry.next;
            what = format;

            if (++entry.next < XDanteConmonProcessor::C_numFormatQueries)
                formatQueue.push_back (entry);

            // Needed although the loop also tests what: the loop would first advance an iterator
            // that erase and push_back have made invalid.
            break;
        }
    }

    if (what == none)
        return false;

    // Resolved as late as possible, as the record may have ended while its entry waited.
    auto* record = XDanteProcessDeviceList::XresolveInExisting (ref);

    if (record == nullptr)
        return true;

    switch (what)
    {
        case routing:
            if (kind == KAVREL_DANTE_ROUTING_OPEN)
                route->XopenDevice (*record);
            else if (kind == KAVREL_DANTE_ROUTING_QUERY_CAPABILITIES)
                route->XsendRoutingCapabilitiesQurey (*record);
            break;

        // Without a link the entry is spent, not put back; XrequeueConmonWork is the way to queue
        // it again.
        case keepAlive:
            if (conmon->XisConnected())
                conmon->XregisterDeviceKeepAliveMessage (*record);
            break;

        case ping:
            route->XpingDevice (*record, false);
            break;

        case query:
            if (conmon->XisConnected())
                conmon->XsendQueryMessage (*record, type);
            break;

        case format:
            conmon->XsendFormatQuery (*record, step);
            break;

        case none:
            break;
    }

    return true;
}

// Expires requests and held renames, then retries routing opens that got stuck. Request expiry for
// conmon does not depend on the route processor or the device list being there.
void XDanteBrowseProcessor::XrunPeriodicPass()
{
    if (auto* conmon = XDanteConmonProcessor::XgetExistingInstance())
        conmon->XexpireRequests();

    auto* route = XDanteRouteProcessor::XgetExistingInstance();

    if (route != nullptr)
        route->XexpireRequests();

    XDanteBase::XexpireHeldRenames();

    auto* list = XDanteProcessDeviceList::XgetExistingInstance();

    if (list == nullptr || route == nullptr)
        return;

    for (auto* record : list->XgetRecords())
    {
        // Left over are devices whose open was asked for and gave a handle, but which never became
        // ready and still have attempts left.
        if (record->routingHandle == nullptr || record->routingReady || ! record->routingOpenRequested
             || record->reopenAttemptsLeft <= 0)
            continue;

        // The old value is compared, so the counts 0 to 6 make the seventh pass the one that
        // retries, about seven seconds after the waiting began. Setting it back to 0 gives the
        // next attempt the same time.
        if (record->reopenPassCount++ == 6)
        {
            record->reopenPassCount = 0;
            --record->reopenAttemptsLeft;
            // The handle is closed and cleared together with the channel handles before
            // XopenDevice, so that nothing goes on using the old device while the new open is
            // under way.
            dr_device_close (record->routingHandle);
            record->routingHandle = nullptr;
            record->txHandles = nullptr;
            record->rxHandles = nullptr;
            route->XopenDevice (*record);
        }
    }
}

//==============================================================================
void XDanteBrowseProcessor::XdanteBrowseNodeChangedHandler (db_browse*, const db_node_t* node, db_node_change_t change)
{
    // Set even for nodes that are ignored below: while browsing reports changes, XrunTurn leaves
    // background work for a later turn.
    C_processedBrowserEvent = true;

    if (node == nullptr)
        return;

    static const char* const kinds[] = { "Device Node", "Channel Node", "Label Node" };
    static const char* const changes[] = { "ADDED", "MODIFIED", "REMOVED" };
    const char* kindText = node->type < 3 ? kinds[node->type] : "*** Unknown Node ***";
    // The cast turns a negative value into a large one, so it too gets the unknown text instead of
    // indexing outside the table. The texts must stay in the order of the kit's values.
    const char* changeText = (unsigned) change < 3 ? changes[(unsigned) change] : "*** Unknown Change ***";

    juce::String name;
    juce::uint32 types = 0;
    juce::uint64 manufacturer = 0, model = 0;

    if (node->type == DB_NODE_TYPE_DEVICE && node->_.device != nullptr)
    {
        const char* text = db_browse_device_get_name (node->_.device);
        name = XdanteTextFromNetwork (text);
        types = db_browse_device_get_browse_types (node->_.device);
        manufacturer = xDanteBrowseProcessorId64 (node->_.device->conmon.mf);
        model = xDanteBrowseProcessorId64 (node->_.device->conmon.model);
    }
    else if (node->type == DB_NODE_TYPE_CHANNEL && node->_.channel != nullptr)
    {
        const char* text = db_browse_channel_get_name (node->_.channel);
        name = XdanteTextFromNetwork (text);
    }
    else if (node->type == DB_NODE_TYPE_LABEL && node->_.label != nullptr)
    {
        const char* text = db_browse_label_get_name (node->_.label);
        name = XdanteTextFromNetwork (text);
    }

    XLogger::Xlog (XLOG_DEBUG, "XDanteBrowseProcessor->XdanteBrowseNodeChangedHandler: Device:" + XdanteEscapeForLog (name) + "->"
                                   + kindText + " Changed type: " + changeText);

    // Channel and label changes end with the log line; what follows deals with devices.
    if (node->type == DB_NODE_TYPE_CHANNEL || node->type == DB_NODE_TYPE_LABEL)
        return;

    if (node->type != DB_NODE_TYPE_DEVICE)
    {
        XLogger::Xlog (XLOG_ERROR, "XDanteBrowseProcessor->XdanteBrowseNodeChangedHandler: Unknown Node type detected");
        return;
    }

    XdeviceNodeChanged (name, types, change, manufacturer, model);
}

void XDanteBrowseProcessor::XdeviceNodeChanged (const juce::String& name, juce::uint32 types, db_node_change_t change,
                                                juce::uint64 txtManufacturer, juce::uint64 txtModel)
{
    auto* list = XDanteProcessDeviceList::XgetInstance();
    auto* self = XgetInstance();

    // A new name must be a media device to be let in. A name already on record passes whatever its
    // types, so its changes and its removal still reach the listeners.
    if (list->XfindByName (name) == nullptr && (types & DB_BROWSE_TYPE_MEDIA_DEVICE) == 0)
        return;

    XdanteTellListeners (self->listeners, [&] (XDanteProcessorListener& l) { l.XdanteDeviceNodeDetectedHandler (name, change); });

    // Without a conmon link a device browsed as media and conmon device opens
    // its routing itself, and its identity comes from its conmon TXT record.
    auto* conmon = XDanteConmonProcessor::XgetExistingInstance();
    // Looked up again after the listeners were told, because they may have created the record or
    // ended it.
    auto* record = list->XfindByName (name);
    const juce::uint32 both = DB_BROWSE_TYPE_MEDIA_DEVICE | DB_BROWSE_TYPE_CONMON_DEVICE;

    // With a conmon link, or unless both types are browsed, the listeners' handling is enough and
    // nothing is started here.
    if (record == nullptr || change == DB_NODE_CHANGE_REMOVED || (conmon != nullptr && conmon->XisConnected())
         || (types & both) != both)
        return;

    // An identity already known is not overwritten, and two zero ids count as none. If just one is
    // zero, its name becomes sixteen zeros.
    if (! record->identityKnown && (txtManufacturer != 0 || txtModel != 0))
    {
        record->identityKnown = true;
        record->identityFromTxt = true;
        record->manufacturerId = txtManufacturer;
        record->modelId = txtModel;
        record->manufacturerName = xDanteBrowseProcessorIdText (txtManufacturer);
        record->modelName = xDanteBrowseProcessorIdText (txtModel);

        // Told through the conmon processor's listeners, so they get this identity by the same
        // handler as one learned over conmon.
        if (conmon != nullptr)
            XdanteTellListeners (conmon->listeners, [&] (XDanteProcessorListener& l) { l.XdeviceIdentityUpdateHandler (record); });
    }

    // A device may be reported several times before its open is sent; the flag keeps the later
    // reports from queueing another.
    if (record->routingHandle == nullptr && ! record->routingOpenRequested)
    {
        record->routingOpenRequested = true;   // queued once; XopenDevice sets it again
        self->XaddBackgroundRoutingQueryList (*record, KAVREL_DANTE_ROUTING_OPEN);
    }
}

void XDanteBrowseProcessor::XdanteBrowseNetworkChangedHandler (db_browse*)
{
    // Nothing is read from the network change itself; the flag just postpones this turn's
    // background work.
    C_processedBrowserEvent = true;
}

void XDanteBrowseProcessor::XdanteBrowseSocketChangedHandler (db_browse*)
{
    C_socketChanged = true;
    C_processedBrowserEvent = true;
}
