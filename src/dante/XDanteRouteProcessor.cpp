/*
 * Drives the routing side of the Dante kit for each device record: opening and closing handles,
 * pinging, reading channels and changing them. A request first takes one of the slots, the kit
 * writes its id into that slot, and the static result handlers find the record again through
 * xclear; a request without an answer ends in XexpireRequests. An opened device reports its state
 * to XdanteRoutingDeviceChangedHandler, and reaching ACTIVE queues a walk over its components.
 * XsendNextBackgroundUpdateChannelCommand sends that walk one component per call, taking turns
 * between devices, and the replies lead to xcompareChannels, which tells the listeners what
 * differs from the record. The queue is guarded by updateLock, and a record's currentUpdateRequest
 * by the record's own lock.
 */
#include "XDanteRouteProcessor.h"

#include "XDanteBrowseProcessor.h"

#include <base/core/XLogger.h>
#include <base/core/XSingletonHolder.h>

#include <dante/kit/routing/dr_device.h>
#include <dante/kit/routing/dr_devices.h>

namespace
{
    // Holds the one instance. The kit's callbacks carry no context pointer of ours, so the static
    // handlers reach their object through this holder.
    XSingletonHolder<XDanteRouteProcessor> xDanteRouteProcessorSingleton;

    // Text for results of the general audio calls. The message is copied into the returned String,
    // so it outlives the local buffer the kit may have written it to.
    juce::String xDanteRouteProcessorErrorText (aud_error_t code)
    {
        char buffer[AUD_ERROR_MESSAGE_SIZE] {};
        return juce::String (aud_error_message (code, buffer));
    }

    // The same for results of routing calls, which the kit words through dr_error_message instead.
    // Channel operations, performance settings and renames use this one; pings and component
    // updates use the other.
    juce::String xDanteRouteProcessorRoutingErrorText (aud_error_t code)
    {
        char buffer[AUD_ERROR_MESSAGE_SIZE] {};
        return juce::String (dr_error_message (code, buffer));
    }

    juce::String xDanteRouteProcessorQuoted (const XDanteProcessDevice& record)
    {
        return "\"" + XdanteEscapeForLog (record.name) + "\"";
    }
}

// The 0 means no fixed limit, so the limit given with each XtakeSlot call counts: 2 periodic
// passes for a ping, 10 for updates and most channel changes, 30 for capabilities and
// subscriptions.
XDanteRouteProcessor::XDanteRouteProcessor()
    : slots ("XDanteRouteProcessor->xclearOutstandingRequest: *** NOT FOUND ID:", 0)
{
}

XDanteRouteProcessor::~XDanteRouteProcessor() = default;

XDanteRouteProcessor* XDanteRouteProcessor::XgetInstance()                    { return xDanteRouteProcessorSingleton.XgetInstance(); }
XDanteRouteProcessor* XDanteRouteProcessor::XgetExistingInstance() noexcept   { return xDanteRouteProcessorSingleton.XgetExistingInstance(); }
void XDanteRouteProcessor::XdeleteInstance()                                   { xDanteRouteProcessorSingleton.XdeleteInstance(); }

//==============================================================================
void XDanteRouteProcessor::XopenDevice (XDanteProcessDevice& record)
{
    // A handle left from an earlier open (an ERROR state, a re-open) goes first,
    // so the kit never holds two devices of one name for this record.
    if (record.routingHandle != nullptr)
    {
        // The channel handle arrays were obtained from this device handle, so they are cleared
        // together with it. Left behind, they would pass the null checks in xchannelOperation and
        // xcompareChannels although their device is closed.
        dr_device_close (record.routingHandle);
        record.routingHandle = nullptr;
        record.txHandles = nullptr;
        record.rxHandles = nullptr;
    }

    // Kept in a local because the kit is given a raw pointer into it; a temporary's c_str() stored
    // on its own line would dangle before the call.
    const auto utf8 = record.name.toStdString();
    const auto result = devices != nullptr ? dr_device_open_remote (devices, utf8.c_str(), &record.routingHandle)
                                           : (aud_error_t) AUD_ERR_NOTINITIALISED;

    // Set whatever the result, so the record shows that an open was tried. errorReopens is left
    // alone here: it has to survive the re-open for the back-off in
    // XdanteRoutingDeviceChangedHandler to grow.
    record.routingOpenRequested = true;
    record.routingReady = false;
    record.reopenPassCount = 0;

    // Success without a handle counts as a failure too. The changed callback is what carries the
    // open further: without it the RESOLVED and ACTIVE states would not reach this class, and
    // neither the capability query nor the first channel walk would start from them.
    if (result == AUD_SUCCESS && record.routingHandle != nullptr)
    {
        dr_device_set_changed_callback (record.routingHandle, XdanteRoutingDeviceChangedHandler);
    }
    else
    {
        record.routingHandle = nullptr;
        XLogger::Xlog (XLOG_ERROR, "XDanteRouteProcessor->XopenDevice: Cannot Open device:" + xDanteRouteProcessorQuoted (record));
    }
}

// Sends a ping and keeps count of its retries. A ping with none outstanding starts with 10
// retries; each call with retry set while one is outstanding uses up one, so three such calls
// leave 7. A call without retry during an outstanding ping leaves the count as it is.
void XDanteRouteProcessor::XpingDevice (XDanteProcessDevice& record, bool retry)
{
    if (! record.pingOutstanding)
        record.pingRetriesLeft = 10;
    else if (retry)
        --record.pingRetriesLeft;

    record.pingOutstanding = true;

    // A limit of 2 passes makes an unanswered ping the quickest request to time out. The result
    // reaches the listeners through XdanteRoutingPingResultHandler, the time-out through
    // XexpireRequests.
    const int index = slots.XtakeSlot (XDanteProcessDeviceList::XrefOf (record), KAVREL_DANTE_REQUEST_PING, 2);

    if (index < 0 || index >= XDanteRequestSlots::C_numSlots)
    {
        XLogger::Xlog (XLOG_ERROR, "XDanteRouteProcessor->XpingDevice: Too many outstanding requests! Abort!");
        return;
    }

    // The slot stays taken although nothing is sent, so a device without a handle still ends in
    // the time-out report that the ping's retries depend on. A ping the kit refuses below takes
    // the same way.
    if (record.routingHandle == nullptr)
        return;

    const auto result = dr_device_ping (record.routingHandle, XdanteRoutingPingResultHandler,
                                        reinterpret_cast<dr_request_id*> (slots.XidPlace (index)));

    if (result != AUD_SUCCESS)
        XLogger::Xlog (XLOG_ERROR, "XDanteRouteProcessor->XpingDevice: Cannot Ping device:\"" + XdanteEscapeForLog (record.name)
                                       + " Reason:" + xDanteRouteProcessorErrorText (result));
}

// Asks the kit for the device's capabilities, with 30 passes to answer. The answer, good or bad,
// is passed to the listeners by XdanteRoutingCapabilitiesResultHandler as the outcome of the
// routing open. The handle is checked before a slot is taken, so an unopened device costs neither
// a slot nor a pacing wait.
void XDanteRouteProcessor::XsendRoutingCapabilitiesQurey (XDanteProcessDevice& record)
{
    if (record.routingHandle == nullptr)
        return;

    const int index = slots.XtakeSlot (XDanteProcessDeviceList::XrefOf (record), KAVREL_DANTE_REQUEST_CAPABILITY, 30);

    if (index < 0 || index >= XDanteRequestSlots::C_numSlots)
    {
        XLogger::Xlog (XLOG_ERROR, "XDanteRouteProcessor->XsendRoutingCapabilitiesQurey: Too many outstanding requests! Abort!");
        return;
    }

    if (dr_device_query_capabilities (record.routingHandle, XdanteRoutingCapabilitiesResultHandler,
                                      reinterpret_cast<dr_request_id*> (slots.XidPlace (index))) != AUD_SUCCESS)
        XLogger::Xlog (XLOG_ERROR, "XDanteRouteProcessor->XsendRoutingCapabilitiesQurey: Error query capabilities");
}

// Takes the channel counts and handle arrays from the kit into the record, then queues a walk that
// has the device's components read afresh. Runs when a device becomes ACTIVE. The arrays remain
// the kit's; the record only points at them.
void XDanteRouteProcessor::XupdateAllChannelInfo (XDanteProcessDevice& record)
{
    if (record.routingHandle == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XDanteRouteProcessor->XupdateAllChannelInfo: Route Device Not Connected :" + XdanteEscapeForLog (record.name));
        return;
    }

    std::uint16_t count = 0;
    dr_txchannel* const* txs = nullptr;
    dr_rxchannel* const* rxs = nullptr;

    // Count and array are stored together and only on success. After a failed read the record
    // keeps its former pair, so numTx still matches the array that txHandles points at.
    if (dr_device_get_txchannels (record.routingHandle, &count, &txs) == AUD_SUCCESS)
    {
        record.numTx = count;
        record.txHandles = txs;
    }

    count = 0;

    if (dr_device_get_rxchannels (record.routingHandle, &count, &rxs) == AUD_SUCCESS)
    {
        record.numRx = count;
        record.rxHandles = rxs;
    }

    if (xqueueWalk (record) == XDanteWalkQueued::full)
        refreshDrops.Xlog (XLOG_WARNING, "XDanteRouteProcessor->XupdateAllChannelInfo: update queue full, dropping "
                                             + XdanteEscapeForLog (record.name), XDanteClock::Xget().XcounterMs());
}

// Puts the record's walk on the update queue, at most C_maxUpdateQueue entries long, and returns
// how that went so that each caller can word its own warning when the queue is full.
XDanteWalkQueued XDanteRouteProcessor::xqueueWalk (XDanteProcessDevice& record)
{
    XDanteWalkQueued queued;

    {
        // The lock covers the queue change alone and is released before Xwake below, so the browse
        // processor is not called with updateLock held. Only a newly appended entry wakes it.
        const juce::ScopedLock sl (updateLock);
        queued = XrestartOrQueue (updateQueue, XDanteProcessDeviceList::XrefOf (record), C_maxUpdateQueue);
    }

    if (queued == XDanteWalkQueued::appended)
        if (auto* browse = XDanteBrowseProcessor::XgetExistingInstance())
            browse->Xwake();

    return queued;
}

void XDanteRouteProcessor::XreadAgainAfterDrop (XDanteProcessDevice& record, const juce::String& what)
{
    // The change the dropped update was asked for would stay unseen until the
    // device's next notice: its channels are walked again, paced like any walk.
    if (record.routingHandle == nullptr)
        return;

    // With the queue full as well, nothing is left to carry the update, so the warning names the
    // device. This log is kept apart from that of XupdateAllChannelInfo, so each kind of drop is
    // recorded on its own.
    if (xqueueWalk (record) == XDanteWalkQueued::full)
        rereadDrops.Xlog (XLOG_WARNING, "XDanteRouteProcessor->XreadAgainAfterDrop: update queue full, dropping "
                                            + XdanteEscapeForLog (record.name), XDanteClock::Xget().XcounterMs());
    else
        XLogger::Xlog (XLOG_WARNING, "XDanteRouteProcessor->XreadAgainAfterDrop: " + what + "; the channels of "
                                       + XdanteEscapeForLog (record.name) + " are read again");
}

bool XDanteRouteProcessor::XhasQueuedUpdates() const
{
    const juce::ScopedLock sl (updateLock);
    return ! updateQueue.empty();
}

// Asks for one component right away, outside the background walk; prefix opens the log lines of
// the public method that called. It does not touch currentUpdateRequest, so its reply leads to a
// comparison at once unless a walk request is still outstanding for the record.
void XDanteRouteProcessor::xrequestComponent (XDanteProcessDevice& record, unsigned component, const char* prefix)
{
    if (record.routingHandle == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, juce::String (prefix) + " Route Device Not Connected :" + XdanteEscapeForLog (record.name));
        return;
    }

    const int index = slots.XtakeSlot (XDanteProcessDeviceList::XrefOf (record), KAVREL_DANTE_REQUEST_ROUTING_UPDATE, 10);

    if (index < 0 || index >= XDanteRequestSlots::C_numSlots)
    {
        XLogger::Xlog (XLOG_ERROR, juce::String (prefix) + " Too many outstanding requests! Abort!");
        // Running out of slots would lose the change this update was meant to fetch, so a whole
        // walk is queued in its place.
        XreadAgainAfterDrop (record, "a routing update found no free request");
        return;
    }

    // The component is marked stale first so that the update asks the device again instead of
    // settling for what the kit already holds.
    dr_device_mark_component_stale (record.routingHandle, component);
    const auto result = dr_device_update_component (record.routingHandle, XdanteRoutingComponentUpdateResultHandler,
                                                    reinterpret_cast<dr_request_id*> (slots.XidPlace (index)), component);

    if (result != AUD_SUCCESS)
    {
        XLogger::Xlog (XLOG_ERROR, juce::String (prefix) + " Error updating component :" + xDanteRouteProcessorErrorText (result));
        // A refused request gets no callback, so the slot is given back here; otherwise it would
        // stay taken for 10 passes and then be reported as a time-out.
        slots.XfreeSlot (index);
    }
}

// The numbers are the kit's component indexes: 0 transmit channels, 1 receive channels, 2 transmit
// labels, 4 receive flows, 5 properties. None of these five asks for 3. The background walk counts
// through the same indexes, up to C_numComponents.
void XDanteRouteProcessor::XupdateTransmitChannelInfo (XDanteProcessDevice& r)  { xrequestComponent (r, 0, "XDanteRouteProcessor->XupdateTransmitChannelInfo:"); }
void XDanteRouteProcessor::XupdateReceiveChannelInfo (XDanteProcessDevice& r)   { xrequestComponent (r, 1, "XDanteRouteProcessor->XupdateReceiveChannelInfo:"); }
void XDanteRouteProcessor::XupdateTransmitLabel (XDanteProcessDevice& r)        { xrequestComponent (r, 2, "XDanteRouteProcessor->XupdateTransmitLabel:"); }
void XDanteRouteProcessor::XupdateReceiveChannelFlow (XDanteProcessDevice& r)   { xrequestComponent (r, 4, "XDanteRouteProcessor->XupdateReceiveChannelFlow:"); }
void XDanteRouteProcessor::XupdatePropertyInfo (XDanteProcessDevice& r)         { xrequestComponent (r, 5, "XDanteRouteProcessor->XupdatePropertyInfo:"); }

// The common path of the channel changes: check the channel number, take a slot, find the
// channel's handle, attach the outcome, call the kit. Returns true when the kit accepted the
// request, and the outcome then waits for the result, a time-out or a purge. On false the outcome
// has already heard false, so callers must not report the refusal again.
bool XDanteRouteProcessor::xchannelOperation (XDanteProcessDevice& record, const char* operation, bool receive,
                                              unsigned channel, int kind, int limit,
                                              const std::function<aud_error_t (void* handle, dr_request** place)>& call,
                                              XDanteRequestSlots::Outcome outcome)
{
    const juce::String prefix = juce::String ("XDanteRouteProcessor->") + operation + ": ";
    const unsigned count = receive ? record.numRx : record.numTx;
    // Holds outcome by reference, so it works only as long as outcome is not moved from in this
    // method. An empty outcome is allowed and skipped.
    const auto refuse = [&outcome] { if (outcome) outcome (false); return false; };

    // Channels count from 0: with 8 receive channels, 7 passes and 8 is refused. Checked before a
    // slot is taken, so a wrong number costs no pacing wait, and before the arrays are indexed
    // below.
    if (channel >= count)
    {
        XLogger::Xlog (XLOG_ERROR, prefix + "Channel number :" + juce::String (channel)
                                       + (receive ? " over device max rx channels :" : " over device max tx channels :")
                                       + juce::String (count));
        return refuse();
    }

    const int index = slots.XtakeSlot (XDanteProcessDeviceList::XrefOf (record), kind, limit);

    if (index < 0 || index >= XDanteRequestSlots::C_numSlots)
    {
        XLogger::Xlog (XLOG_ERROR, prefix + "Too many outstanding requests! Abort!");
        return refuse();
    }

    // Either the whole array or the single entry may be null, for instance after a re-open that
    // has not yet reached ACTIVE. Both end in the refusal below, which has to give back the slot
    // already taken.
    void* handle = receive ? (void*) (record.rxHandles != nullptr ? record.rxHandles[channel] : nullptr)
                           : (void*) (record.txHandles != nullptr ? record.txHandles[channel] : nullptr);

    if (handle == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, prefix + (receive ? "Error Null channel name" : "Name is null"));
        slots.XfreeSlot (index);
        return refuse();
    }

    // The outcome is attached before the kit call: its completion cannot run
    // before this returns (both on this thread), and a refusal frees it here.
    slots.XsetOutcome (index, outcome);
    // The slot's place is handed over as the address where the kit stores the request id. That
    // stored id is what the result handler later uses to find the slot.
    const auto result = call (handle, reinterpret_cast<dr_request_id*> (slots.XidPlace (index)));

    if (result != AUD_SUCCESS)
    {
        XLogger::Xlog (XLOG_ERROR, prefix + "Error:" + xDanteRouteProcessorRoutingErrorText (result));
        slots.XfreeSlot (index);
        return refuse();
    }

    return true;
}

void XDanteRouteProcessor::XsetReceiveChannelName (XDanteProcessDevice& record, unsigned channel, const char* name,
                                                   XDanteRequestSlots::Outcome outcome)
{
    // A null name becomes an empty one, since std::string may not be built from null. The lambda
    // may capture text by reference because xchannelOperation runs it before returning and does
    // not keep it.
    const std::string text (name != nullptr ? name : "");

    xchannelOperation (record, "XsetReceiveChannelName", true, channel, KAVREL_DANTE_REQUEST_CHANNEL_OPERATION, 10,
                       [&] (void* handle, dr_request_id* place)
                       {
                           return dr_rxchannel_set_name ((dr_rxchannel*) handle, XdanteRoutingChannelSubscribeResultHandler,
                                                         place, text.c_str());
                       }, std::move (outcome));
}

// Subscribes a receive channel to txChannel on txDevice. An empty txChannel means unsubscribe: the
// kit then gets null for both names, whatever txDevice holds, and the log lines name the other
// operation. The limit is 30 passes, against 10 for the other channel changes.
void XDanteRouteProcessor::XsubscribeReceiveChannel (XDanteProcessDevice& record, unsigned channel,
                                                     const juce::String& txChannel, const juce::String& txDevice,
                                                     XDanteRequestSlots::Outcome outcome)
{
    const auto device = txDevice.toStdString();
    const auto source = txChannel.toStdString();
    const bool clear = txChannel.isEmpty();

    xchannelOperation (record, clear ? "XunSubscribeReceiveChannel" : "XsubscribeReceiveChannel", true, channel,
                       KAVREL_DANTE_REQUEST_CHANNEL_SUBSCRIBE, 30,
                       [&] (void* handle, dr_request_id* place)
                       {
                           return dr_rxchannel_subscribe ((dr_rxchannel*) handle, XdanteRoutingChannelSubscribeResultHandler, place,
                                                          clear ? nullptr : device.c_str(), clear ? nullptr : source.c_str());
                       }, std::move (outcome));
}

// The result goes to the subscribe handler on purpose of its read-back: after a success that
// handler queues a walk, which brings the new mute state into the record and to the listeners.
void XDanteRouteProcessor::XsetReceiveChannelMute (XDanteProcessDevice& record, unsigned channel, bool muted,
                                                   XDanteRequestSlots::Outcome outcome)
{
    xchannelOperation (record, "XsetReceiveChannelMute", true, channel, KAVREL_DANTE_REQUEST_CHANNEL_OPERATION, 10,
                       [&] (void* handle, dr_request_id* place)
                       {
                           return dr_rxchannel_set_muted ((dr_rxchannel*) handle, XdanteRoutingChannelSubscribeResultHandler,
                                                          place, muted);
                       }, std::move (outcome));
}

// The same for a transmit channel: the false argument selects numTx and txHandles, so the handle
// cast to dr_txchannel below matches the array it came from.
void XDanteRouteProcessor::XsetTransmitChannelMute (XDanteProcessDevice& record, unsigned channel, bool muted,
                                                    XDanteRequestSlots::Outcome outcome)
{
    xchannelOperation (record, "XsetTransmitChannelMute", false, channel, KAVREL_DANTE_REQUEST_CHANNEL_OPERATION, 10,
                       [&] (void* handle, dr_request_id* place)
                       {
                           return dr_txchannel_set_muted ((dr_txchannel*) handle, XdanteRoutingChannelSubscribeResultHandler,
                                                          place, muted);
                       }, std::move (outcome));
}

// Also answered through the subscribe handler, so an accepted change is read back by a walk and
// reported by xcompareChannels when the enabled flag differs.
void XDanteRouteProcessor::XsetTransmitChannelEnable (XDanteProcessDevice& record, unsigned channel, bool enabled,
                                                      XDanteRequestSlots::Outcome outcome)
{
    xchannelOperation (record, "XsetTransmitChannelEnable", false, channel, KAVREL_DANTE_REQUEST_CHANNEL_OPERATION, 10,
                       [&] (void* handle, dr_request_id* place)
                       {
                           return dr_txchannel_set_enabled ((dr_txchannel*) handle, XdanteRoutingChannelSubscribeResultHandler,
                                                            place, enabled);
                       }, std::move (outcome));
}

// Replaces a label with up to two requests. From "A" to "B" it removes "A" without an outcome and
// adds "B" with it; from "A" to empty the removal carries the outcome; from empty to "B" there is
// only the addition. The two requests each take their own slot, so the second is paced behind the
// first.
void XDanteRouteProcessor::XsetTransmitChannelLabel (XDanteProcessDevice& record, unsigned channel, const juce::String& oldLabel,
                                                     const juce::String& newLabel, XDanteRequestSlots::Outcome outcome)
{
    // The removal of the old label goes first; the outcome follows the last
    // request made, the one that leaves the channel with its new label.
    const auto oldText = oldLabel.toStdString();
    const auto newText = newLabel.toStdString();

    if (oldLabel.isNotEmpty())
    {
        const bool sent = xchannelOperation (record, "XsetTransmitChannelLabel", false, channel,
                                             KAVREL_DANTE_REQUEST_CHANNEL_OPERATION, 10,
                                             [&] (void* handle, dr_request_id* place)
                                             {
                                                 return dr_txchannel_remove_txlabel ((dr_txchannel*) handle,
                                                                                     XdanteRoutingChannelSubscribeResultHandler,
                                                                                     place, oldText.c_str());
                                             }, newLabel.isEmpty() ? outcome : XDanteRequestSlots::Outcome());

        if (! sent)
        {
            // When the removal stood alone, xchannelOperation has already told the outcome false.
            // Only when an addition was to follow did the removal go out without it, so it is told
            // here; dropping the newLabel check would report a refused removal twice.
            if (newLabel.isNotEmpty() && outcome)
                outcome (false);

            return;
        }
    }

    if (newLabel.isNotEmpty())
        xchannelOperation (record, "XsetTransmitChannelLabel", false, channel, KAVREL_DANTE_REQUEST_CHANNEL_OPERATION, 10,
                           [&] (void* handle, dr_request_id* place)
                           {
                               return dr_txchannel_add_txlabel ((dr_txchannel*) handle, XdanteRoutingChannelSubscribeResultHandler,
                                                                place, newText.c_str(), 1);
                           }, std::move (outcome));
}

// Sets the device's unicast latency and frames per packet. The 64-bit values are fitted to the
// kit's types: a latency above 0xFFFFFFFF is held at that value, and the frame count keeps its low
// 16 bits. No outcome is attached, and the operation handler that gets the result queues no walk.
void XDanteRouteProcessor::XsetDanteUnicastPerformance (XDanteProcessDevice& record, juce::uint64 latencyUs, juce::uint64 framesPerPacket)
{
    const int index = slots.XtakeSlot (XDanteProcessDeviceList::XrefOf (record), KAVREL_DANTE_REQUEST_CHANNEL_OPERATION, 10);

    if (index < 0 || index >= XDanteRequestSlots::C_numSlots)
    {
        XLogger::Xlog (XLOG_ERROR, "XDanteRouteProcessor->XsetDanteUnicastPerformance: Too many outstanding requests! Abort!");
        return;
    }

    // A missing handle is turned into an error code, so it shares the branch below that logs the
    // failure and frees the slot already taken.
    const auto result = record.routingHandle != nullptr
                          ? dr_device_set_unicast_performance_us (record.routingHandle, (juce::uint32) juce::jmin (latencyUs, (juce::uint64) 0xFFFFFFFFu),
                                                                  (juce::uint16) (framesPerPacket & 0xFFFF),
                                                                  XdanteRoutingChannelOperationResultHandler,
                                                                  reinterpret_cast<dr_request_id*> (slots.XidPlace (index)))
                          : (aud_error_t) AUD_ERR_NOTINITIALISED;

    if (result != AUD_SUCCESS)
    {
        XLogger::Xlog (XLOG_ERROR, "XDanteRouteProcessor->XsetDanteUnicastPerformance: Error:" + xDanteRouteProcessorRoutingErrorText (result));
        slots.XfreeSlot (index);
    }
}

// Renames the device through a kit call that closes its handle as well. True means the kit took
// the new name. The record has no routing handle afterwards in either case and needs XopenDevice
// before further routing requests can be sent.
bool XDanteRouteProcessor::XsetDanteDeviceName (XDanteProcessDevice& record, const juce::String& newName)
{
    const auto text = newName.toStdString();
    const auto result = record.routingHandle != nullptr ? dr_device_close_rename (record.routingHandle, text.c_str())
                                                        : (aud_error_t) AUD_ERR_NOTINITIALISED;

    // The kit closed the handle whatever the answer: the record must not use it again.
    record.routingHandle = nullptr;
    // These arrays belonged to the closed handle and go with it. With routingHandle null, a late
    // state notice from the old device also fails the handle comparison in
    // XdanteRoutingDeviceChangedHandler.
    record.txHandles = nullptr;
    record.rxHandles = nullptr;
    record.routingReady = false;

    if (result != AUD_SUCCESS)
    {
        XLogger::Xlog (XLOG_ERROR, "XDanteRouteProcessor->XsetDanteDeviceName: Error:" + xDanteRouteProcessorRoutingErrorText (result));
        return false;
    }

    return true;
}

//==============================================================================
bool XDanteRouteProcessor::XsendNextBackgroundUpdateChannelCommand()
{
    // Sends at most one component update. False means that no queued device can be sent to now;
    // true means that an entry was handled, even if its request failed, so further entries may be
    // waiting.
    const juce::ScopedLock sl (updateLock);

    // Entries whose record is gone, or lost its handle to a failed ping, are
    // dropped here rather than passed to the kit.
    XDanteProcessDevice* record = nullptr;
    auto chosen = updateQueue.begin();

    while (chosen != updateQueue.end())
    {
        record = XDanteProcessDeviceList::XresolveInExisting (chosen->record);

        if (record == nullptr || record->routingHandle == nullptr)
        {
            // erase returns the entry that follows, so the loop continues without advancing.
            // Clearing record matters when this was the last entry: the check after the loop would
            // otherwise take the dropped record for a chosen one.
            chosen = updateQueue.erase (chosen);
            record = nullptr;
            continue;
        }

        // An entry that may not be sent to yet is stepped over, not moved. With A still waiting
        // and B ready, B is served now and A keeps its place at the front for the next call.
        if (XDanteBrowseProcessor::XmaySendBackground (slots, chosen->record))
            break;

        ++chosen;
        record = nullptr;
    }

    if (record == nullptr)
        return false;

    // The device's next component waits behind the other devices.
    auto entry = *chosen;
    // The entry was copied out first because erase invalidates the iterator. From here on it is
    // the last one in the queue, and head refers to it there, so changes to head.next stay with
    // the queue.
    updateQueue.erase (chosen);
    updateQueue.push_back (entry);
    auto& head = updateQueue.back();
    const unsigned c = head.next;

    if (c < C_numComponents)
    {
        dr_device_mark_component_stale (record->routingHandle, c);
        const int index = slots.XtakeSlot (head.record, KAVREL_DANTE_REQUEST_ROUTING_UPDATE, 10);

        if (index < 0 || index >= XDanteRequestSlots::C_numSlots)
        {
            XLogger::Xlog (XLOG_ERROR, "XDanteRouteProcessor->XsendNextBackgroundUpdateChannelCommand: Too many outstanding requests! Abort!");
            return true;
        }

        auto** place = reinterpret_cast<dr_request_id*> (slots.XidPlace (index));
        const auto result = dr_device_update_component (record->routingHandle, XdanteRoutingComponentUpdateResultHandler, place, c);

        // head.next has not been advanced, so the same component is asked for again when this
        // entry's turn comes back. The same holds for the return above, when no slot came free.
        if (result != AUD_SUCCESS)
        {
            XLogger::Xlog (XLOG_ERROR, "XDanteRouteProcessor->XsendNextBackgroundUpdateChannelCommand: Error updating component "
                                           + juce::String (c)
                                           + (record->name.isEmpty() ? juce::String (" for UNKNOWN device :")
                                                                     : " for device:" + XdanteEscapeForLog (record->name) + " :")
                                           + xDanteRouteProcessorErrorText (result));
            return true;
        }

        // The kit has written the id into the slot by now. It is remembered as the walk's newest
        // request, so that replies to earlier components do not start a comparison while this one
        // is outstanding.
        if (*place != nullptr)
        {
            const juce::ScopedLock rl (record->lock);
            record->currentUpdateRequest = *place;
        }
    }

    // The entry stays queued until its last component has been sent. When c is C_numComponents - 1
    // there is no next one, and control passes on to remove the entry.
    if (c + 1 < C_numComponents)
    {
        head.next = (juce::uint16) (c + 1);
        return true;
    }

    // The finished entry is the one moved to the back above, so pop_back removes exactly that. The
    // format queries follow once every component has been sent for; their replies may still be on
    // the way.
    updateQueue.pop_back();

    if (auto* browse = XDanteBrowseProcessor::XgetExistingInstance())
        browse->XqueueFormatQueries (*record);

    return true;
}

// Takes the record's entries out of the update queue, so that a purged record gets no more walk
// requests. erase returns the following entry, which is why only the other branch adds 1.
void XDanteRouteProcessor::XpurgeRecord (const XDanteRecordRef& record)
{
    const juce::ScopedLock sl (updateLock);

    for (auto it = updateQueue.begin(); it != updateQueue.end();)
        it = it->record == record ? updateQueue.erase (it) : it + 1;
}

int XDanteRouteProcessor::XgetUpdateQueueSize() const
{
    const juce::ScopedLock sl (updateLock);
    return (int) updateQueue.size();
}

// Ends the requests whose passes ran out, in three steps: forget their ids in the records, report
// to the listeners, then tell the outcomes. The slots are already free when the first listener is
// called, so a listener can start new requests.
void XDanteRouteProcessor::XexpireRequests()
{
    const auto expired = slots.Xexpire();

    for (auto& slot : expired)
    {
        if (auto* record = XDanteProcessDeviceList::XresolveInExisting (slot.record))
        {
            const juce::ScopedLock rl (record->lock);

            // A timed-out id left here would keep the comparison in
            // XdanteRoutingComponentUpdateResultHandler from running, since that waits for
            // currentUpdateRequest to be null. An id belonging to a newer request is left in
            // place.
            if (record->currentUpdateRequest == slot.id)
                record->currentUpdateRequest = nullptr;
        }
    }

    // One report per record, with the kind of its first timed-out slot; a
    // ping that timed out in the same pass is reported as well, since its
    // retries hang on that report.
    juce::Array<XDanteRecordRef> reported, pingReported;

    for (auto& slot : expired)
    {
        // A slot without a record, as XforgetRecord leaves it, has nobody to report on. Its
        // outcome is still told in the last loop.
        if (slot.record.isNull())
            continue;

        const bool first = ! reported.contains (slot.record);
        const bool ping = slot.kind == KAVREL_DANTE_REQUEST_PING && ! pingReported.contains (slot.record);

        // If one record's expired slots are an update, a ping and another update, in that order,
        // the listeners hear of the first update and the ping. With the ping first, the ping alone
        // is reported.
        if (! first && ! ping)
            continue;

        reported.addIfNotAlreadyThere (slot.record);

        if (slot.kind == KAVREL_DANTE_REQUEST_PING)
            pingReported.add (slot.record);

        // Resolved anew for each report, because a listener called for an earlier slot may have
        // caused the record to go away.
        if (auto* record = XDanteProcessDeviceList::XresolveInExisting (slot.record))
            XdanteTellListeners (listeners, [&] (XDanteProcessorListener& l) { l.XdanteDeviceRequestTimeOutHandler (record, slot.kind); });
    }

    // Runs over all expired slots, including those that were merged into another report or had no
    // record, so each attached outcome hears of its own request.
    for (auto& slot : expired)
        if (slot.outcome)
            slot.outcome (false);
}

//==============================================================================
XDanteProcessDevice* XDanteRouteProcessor::xclear (dr_request* id, XDanteRequestSlots::Outcome* outcome)
{
    // Free slots have a null id, so a search for null could match one of them and look like a
    // result.
    if (id == nullptr)
        return nullptr;

    bool found = false;
    // The lookup frees the slot and hands its outcome over even when the record no longer exists.
    // A null return therefore means an unknown id or a vanished record, and callers that passed an
    // outcome must run it before they give up on the record.
    const auto ref = slots.XclearOutstandingRequest (id, found, outcome);
    auto* record = XDanteProcessDeviceList::XresolveInExisting (ref);

    if (record != nullptr)
    {
        const juce::ScopedLock rl (record->lock);

        // Only the walk's newest request is cleared. Suppose component 1 was sent before the reply
        // to component 0 came: the ids differ, the field keeps that of component 1, and the
        // comparison waits for that reply.
        if (record->currentUpdateRequest == id)
            record->currentUpdateRequest = nullptr;
    }

    return record;
}

// Moves a record along as its kit device changes state: ERROR schedules a re-open, RESOLVED a
// capability query, and ACTIVE reads the channels. Other kinds of change and other states are
// ignored.
void XDanteRouteProcessor::XdanteRoutingDeviceChangedHandler (dr_device* device, juce::uint32 changes)
{
    if ((changes & DR_DEVICE_CHANGE_STATE) == 0)
        return;

    auto* list = XDanteProcessDeviceList::XgetExistingInstance();
    const char* name = dr_device_get_name (device);
    auto* record = list != nullptr && name != nullptr ? list->XfindByName (XdanteTextFromNetwork (name)) : nullptr;

    // The name alone is not enough: after a re-open or rename, a notice may come from a device
    // handle the record no longer uses. Acting on it would change the state of the wrong handle.
    if (record == nullptr || record->routingHandle != device)
        return;

    auto* self = XgetInstance();

    switch (dr_device_get_state (device))
    {
        case DR_DEVICE_STATE_ERROR:
        {
            const char* action = dr_device_get_error_state_action (device);
            XLogger::Xlog (XLOG_ERROR, juce::String ("XDanteRouteProcessor->XdanteRoutingDeviceStatusChangedHandler:")
                                           + "Device has entered the ERROR state: action='"
                                           + XdanteTextFromNetwork (action) + ")'");

            // The kit leaves a device in ERROR for good; it is closed and
            // opened again after a back-off that grows with each failure.
            record->routingReady = false;
            // The delay doubles with each failure in a row: 2000, 4000, 8000, 16000 and 32000 ms,
            // then 60000, since 2000 << 5 is 64000 and is capped. Holding the shift at 5 also
            // keeps it from overflowing however often the device fails.
            const int delay = juce::jmin (60000, 2000 << juce::jmin (record->errorReopens, 5));
            ++record->errorReopens;

            if (auto* browse = XDanteBrowseProcessor::XgetExistingInstance())
                browse->XaddBackgroundRoutingQueryList (*record, KAVREL_DANTE_ROUTING_OPEN, delay);
            break;
        }

        case DR_DEVICE_STATE_RESOLVED:
            if (auto* browse = XDanteBrowseProcessor::XgetExistingInstance())
                browse->XaddBackgroundRoutingQueryList (*record, KAVREL_DANTE_ROUTING_QUERY_CAPABILITIES);
            break;

        case DR_DEVICE_STATE_ACTIVE:
            // Reaching ACTIVE ends the run of failures, so the next error starts again with a wait
            // of 2000 ms.
            record->errorReopens = 0;
            self->XupdateAllChannelInfo (*record);
            break;

        default:
            break;
    }
}

// Passes the end of a capability query on as the result of the routing open. A failure is logged
// and still reported, with ok false, so that the listeners learn that the open did not complete.
void XDanteRouteProcessor::XdanteRoutingCapabilitiesResultHandler (dr_device*, dr_request* id, aud_error_t result)
{
    auto* self = XgetInstance();
    auto* record = self->xclear (id);

    if (record == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XDanteRouteProcessor->XdanteRoutingCapabilitiesResultHandler: Unknown Device. Not handled!");
        return;
    }

    if (result != AUD_SUCCESS)
        XLogger::Xlog (XLOG_ERROR, "XDanteRouteProcessor->XdanteRoutingCapabilitiesResultHandler: Error reading devie Capability for Device:"
                                       + XdanteEscapeForLog (record->name));

    const bool ok = result == AUD_SUCCESS;
    XdanteTellListeners (self->listeners, [&] (XDanteProcessorListener& l) { l.XdanteDeviceRoutingOpenHandler (record, ok); });
}

// Hands the ping's result to the listeners, failures included. The retry count is not touched
// here; it changes only in XpingDevice.
void XDanteRouteProcessor::XdanteRoutingPingResultHandler (dr_device*, dr_request* id, aud_error_t result)
{
    auto* self = XgetInstance();
    auto* record = self->xclear (id);

    if (record == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XDanteRouteProcessor->XdanteRoutingPingHandler: Unknown request ID. Not handled!");
        return;
    }

    const bool ok = result == AUD_SUCCESS;
    XdanteTellListeners (self->listeners, [&] (XDanteProcessorListener& l) { l.XdanteDevicePingResultHandler (record, ok); });
}

// Ends the requests of xchannelOperation: names, subscriptions, mutes, enables and labels, not
// subscriptions alone. After a success it queues a walk to read the new state back.
void XDanteRouteProcessor::XdanteRoutingChannelSubscribeResultHandler (dr_device*, dr_request* id, aud_error_t result)
{
    XDanteRequestSlots::Outcome outcome;
    auto* record = XgetInstance()->xclear (id, &outcome);

    // Told before the record is checked, because the caller waiting on the outcome needs its
    // answer even if the device has gone in the meantime.
    if (outcome)
        outcome (result == AUD_SUCCESS);

    if (record == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XDanteRouteProcessor->XdanteRoutingChannelSubscribeResultHandler: Unknown request ID. Not handled! ID:"
                                       + juce::String ((juce::uint64) (juce::pointer_sized_uint) id));
        return;
    }

    if (result != AUD_SUCCESS)
    {
        XLogger::Xlog (XLOG_ERROR, "XDanteRouteProcessor->XdanteRoutingChannelSubscribeResultHandler: Error Subscribe Channel for Device:"
                                       + XdanteEscapeForLog (record->name));
        return;
    }

    // The route's state is read back from the device rather than left to its
    // change notice: a notice lost on the way (one sent before this station
    // was registered for the device's statuses) left a new route unshown
    // until some later change made the device be read again.
    XgetInstance()->xqueueWalk (*record);
}

// Ends a request that needs no read-back, such as the unicast performance setting: it tells an
// attached outcome, logs a failure and queues nothing.
void XDanteRouteProcessor::XdanteRoutingChannelOperationResultHandler (dr_device*, dr_request* id, aud_error_t result)
{
    XDanteRequestSlots::Outcome outcome;
    auto* record = XgetInstance()->xclear (id, &outcome);

    if (outcome)
        outcome (result == AUD_SUCCESS);

    if (record == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XDanteRouteProcessor->XdanteRoutingChannelOperationResultHandler: Unknown request ID. Not handled!");
        return;
    }

    if (result != AUD_SUCCESS)
        XLogger::Xlog (XLOG_ERROR, "XDanteRouteProcessor->XdanteRoutingChannelOperationResultHandler: Error Subscribe Channel for Device:"
                                       + XdanteEscapeForLog (record->name));
}

// Receives the reply to a component update, from the walk or from xrequestComponent. A good reply
// reports the channel counts each time, but the channels are compared only when no walk request is
// outstanding, which spares a full comparison for each component of a quick walk.
void XDanteRouteProcessor::XdanteRoutingComponentUpdateResultHandler (dr_device*, dr_request* id, aud_error_t result)
{
    auto* self = XgetInstance();
    auto* record = self->xclear (id);

    if (record == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XDanteRouteProcessor->XdanteRoutingComponentUpdateResultHandler: Unknown request ID. Not handled!");
        return;
    }

    if (result != AUD_SUCCESS)
        return;

    const int rxCount = record->numRx, txCount = record->numTx;
    XdanteTellListeners (self->listeners, [&] (XDanteProcessorListener& l) { l.XdeviceNumberOfDanteIOUpdateHandler (record, rxCount, txCount); });

    {
        const juce::ScopedLock rl (record->lock);

        // xclear has already cleared the field if this reply was the newest walk request, so a
        // value found here belongs to a later one, whose good reply will bring the comparison. The
        // block releases the record's lock before xcompareChannels calls the listeners.
        if (record->currentUpdateRequest != nullptr)
            return;
    }

    self->xcompareChannels (*record);
}

// Copies the kit's present view of the channels into the record and tells the listeners of each
// difference. The record's update methods return whether something changed, so comparing an
// unchanged device reports nothing. Channel numbers passed on count from 0.
void XDanteRouteProcessor::xcompareChannels (XDanteProcessDevice& record)
{
    auto tell = [this] (auto&& call) { XdanteTellListeners (listeners, call); };
    auto* r = &record;

    // A null array skips the loop, and a null entry skips its channel without shifting the numbers
    // of those after it.
    for (int k = 0; record.txHandles != nullptr && k < record.numTx; ++k)
    {
        const auto* tx = record.txHandles[k];

        if (tx == nullptr)
            continue;

        const char* canonical = dr_txchannel_get_canonical_name (tx);
        const auto name = XdanteTextFromNetwork (canonical);
        dr_txlabel_copy label {};
        // count tells the kit how many labels fit, here the single label above, and comes back as
        // the number delivered. With none, or on an error, labelText stays empty, and that is what
        // the record is given, so a removed label disappears there too.
        std::uint16_t count = 1;
        juce::String labelText;

        // The text is read with the size of its array as a bound, so the reading does not depend
        // on a terminator being present.
        if (dr_txchannel_get_txlabels (tx, &count, &label) == AUD_SUCCESS && count > 0)
            labelText = XdanteTextFromNetwork (label.label, (int) sizeof (label.label));

        if (record.XupdateTransmitChannelName (k, name, labelText))
            tell ([&] (XDanteProcessorListener& l) { l.XdeviceDanteTransmitChannelNameChangedHandler (r, k); });

        if (record.XupdateTransmitChannelInfo (k, dr_txchannel_get_sample_rate (tx), dr_txchannel_is_enabled (tx),
                                               dr_txchannel_is_muted (tx)))
            tell ([&] (XDanteProcessorListener& l) { l.XdeviceDanteTransmitChannelInfoChangedHandler (r, k); });
    }

    for (int k = 0; record.rxHandles != nullptr && k < record.numRx; ++k)
    {
        const auto* rx = record.rxHandles[k];

        if (rx == nullptr)
            continue;

        const char* name = dr_rxchannel_get_name (rx);
        const char* subscription = dr_rxchannel_get_subscription (rx);

        // Name, subscription and channel information are compared separately, each with its own
        // notice, so a listener to routes is not called for a mere rename.
        if (record.XupdateReceiveChannelName (k, XdanteTextFromNetwork (name)))
            tell ([&] (XDanteProcessorListener& l) { l.XdeviceDanteReceiveChannelNameChangedHandler (r, k); });

        if (record.XupdateReceiveChannelConnectionName (k, XdanteTextFromNetwork (subscription)))
            tell ([&] (XDanteProcessorListener& l) { l.XdeviceDanteReceiveChannelConnectionChangedHandler (r, k); });

        if (record.XudpateReceiveChannelInfo (k, dr_rxchannel_get_sample_rate (rx), dr_rxchannel_is_muted (rx)))
            tell ([&] (XDanteProcessorListener& l) { l.XdeviceDanteReceiveChannelInfoChangedHandler (r, k); });
    }

    // The latency values are read through the device handle, which the channel arrays above did
    // not need, so it is checked on its own.
    if (record.routingHandle == nullptr)
        return;

    bool changed = false;
    // Stores a value and remembers whether it differed. The three calls below share one flag, so a
    // change of both latencies at once still gives a single notice.
    auto store = [&changed] (juce::uint64& field, juce::uint64 value)
    {
        if (field != value)
        {
            field = value;
            changed = true;
        }
    };

    store (record.txLatencyMin, dr_device_get_tx_latency_min_us (record.routingHandle));
    // Frames per packet are cut to 16 bits, the width in which XsetDanteUnicastPerformance sends
    // them, before being widened to the record's 64-bit field.
    store (record.txFramesPerPacket, (juce::uint16) dr_device_get_tx_fpp (record.routingHandle));
    store (record.rxLatencyMin, dr_device_get_rx_latency_min_us (record.routingHandle));

    if (changed)
        tell ([&] (XDanteProcessorListener& l) { l.XdeviceUnicastLatencyUpdateHandler (r); });
}
