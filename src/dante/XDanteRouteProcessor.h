#pragma once

#include "XDanteProcessorListener.h"
#include "XDanteRequestSlots.h"

#include <base/core/XListenerList.h>
#include <base/core/XLogOncePerSecond.h>

#include <dante/kit/aud/aud_error.h>

#include <deque>

struct dapi;
struct dr_devices;

//==============================================================================
/**
    The routing side of the layer: opens each device's routing handle, pings
    it, reads its capabilities and keeps the record's channels and latencies
    in step with the device by re-reading routing components. Every request
    takes one of its 100 slots; results and changes reach its listeners.

    Dante thread only (other threads post to it through XDanteBase).
*/
class XDanteRouteProcessor
{
public:
    enum { C_numComponents = 6, C_maxUpdateQueue = 4096 };

    XDanteRouteProcessor();
    ~XDanteRouteProcessor();

    static XDanteRouteProcessor* XgetInstance();
    static XDanteRouteProcessor* XgetExistingInstance() noexcept;
    static void XdeleteInstance();

    XListenerList<XDanteProcessorListener> listeners;
    XDanteRequestSlots slots;

    dapi* api = nullptr;
    dr_devices* devices = nullptr;

    //==============================================================================
    void XopenDevice (XDanteProcessDevice& record);
    void XpingDevice (XDanteProcessDevice& record, bool retry);
    void XsendRoutingCapabilitiesQurey (XDanteProcessDevice& record);

    /** ACTIVE: the channel handles into the record and the refresh from
        component 0. */
    void XupdateAllChannelInfo (XDanteProcessDevice& record);

    /** True while channel refreshes wait in the background queue. Any thread. */
    bool XhasQueuedUpdates() const;

    /** Queues the record's channel walk after one of its routing updates was
        dropped (no free request, or no answer in time); a record without a
        routing handle is left to its re-open. Dante thread. */
    void XreadAgainAfterDrop (XDanteProcessDevice& record, const juce::String& what);

    void XupdateTransmitChannelInfo (XDanteProcessDevice& record);
    void XupdateReceiveChannelInfo (XDanteProcessDevice& record);
    void XupdateTransmitLabel (XDanteProcessDevice& record);
    void XupdateReceiveChannelFlow (XDanteProcessDevice& record);
    void XupdatePropertyInfo (XDanteProcessDevice& record);

    /** The channel operations of the proxies' commands: each checks the
        channel against the record's count, takes a slot and hands the request
        to the kit. outcome, when given, hears whether the device took it
        (false too for every refusal here, before anything was sent). */
    void XsetReceiveChannelName (XDanteProcessDevice& record, unsigned channel, const char* name,
                                 XDanteRequestSlots::Outcome outcome = {});

    /** Subscribes receive channel index to txChannel@txDevice, or clears it
        when txChannel is empty. */
    void XsubscribeReceiveChannel (XDanteProcessDevice& record, unsigned channel, const juce::String& txChannel,
                                   const juce::String& txDevice, XDanteRequestSlots::Outcome outcome = {});
    void XsetReceiveChannelMute (XDanteProcessDevice& record, unsigned channel, bool muted, XDanteRequestSlots::Outcome outcome = {});
    void XsetTransmitChannelMute (XDanteProcessDevice& record, unsigned channel, bool muted, XDanteRequestSlots::Outcome outcome = {});
    void XsetTransmitChannelEnable (XDanteProcessDevice& record, unsigned channel, bool enabled, XDanteRequestSlots::Outcome outcome = {});

    /** Removes oldLabel (when not empty), then adds newLabel (when not
        empty), moving it from any other channel that holds it. */
    void XsetTransmitChannelLabel (XDanteProcessDevice& record, unsigned channel, const juce::String& oldLabel,
                                   const juce::String& newLabel, XDanteRequestSlots::Outcome outcome = {});

    void XsetDanteUnicastPerformance (XDanteProcessDevice& record, juce::uint64 latencyUs, juce::uint64 framesPerPacket);

    /** Sends the rename and closes the record's routing handle; false when
        the kit refused it. */
    bool XsetDanteDeviceName (XDanteProcessDevice& record, const juce::String& newName);

    /** The background refresh: at most one component request, for the first
        device in the queue that the browse processor's pacing lets through
        (XmaySendBackground); that device then goes to the back, so that
        many devices' components interleave. False when the queue held
        nothing it could act on. */
    bool XsendNextBackgroundUpdateChannelCommand();

    /** Drops every update-queue entry of the record. */
    void XpurgeRecord (const XDanteRecordRef& record);

    int XgetUpdateQueueSize() const;

    /** Expiry: one periodic pass; time-outs go to the listeners. */
    void XexpireRequests();

    //==============================================================================
    static void XdanteRoutingDeviceChangedHandler (dr_device* device, juce::uint32 changes);
    static void XdanteRoutingCapabilitiesResultHandler (dr_device* device, dr_request* id, aud_error_t result);
    static void XdanteRoutingComponentUpdateResultHandler (dr_device* device, dr_request* id, aud_error_t result);
    static void XdanteRoutingPingResultHandler (dr_device* device, dr_request* id, aud_error_t result);
    static void XdanteRoutingChannelSubscribeResultHandler (dr_device* device, dr_request* id, aud_error_t result);
    static void XdanteRoutingChannelOperationResultHandler (dr_device* device, dr_request* id, aud_error_t result);

    /** Reads the kit's channels and latencies into the record, telling the
        listeners of each change. */
    void xcompareChannels (XDanteProcessDevice& record);

private:
    bool xchannelOperation (XDanteProcessDevice& record, const char* operation, bool receive, unsigned channel, int kind,
                            int limit, const std::function<aud_error_t (void* handle, dr_request** place)>& call,
                            XDanteRequestSlots::Outcome outcome);

    XDanteProcessDevice* xclear (dr_request* id, XDanteRequestSlots::Outcome* outcome = nullptr);
    void xrequestComponent (XDanteProcessDevice& record, unsigned component, const char* prefix);

    /** Puts the record's walk in the update queue (or back to its first step)
        and wakes the browse thread for a new one. */
    XDanteWalkQueued xqueueWalk (XDanteProcessDevice& record);

    struct UpdateEntry
    {
        XDanteRecordRef record;
        juce::uint16 next = 0;
    };

    mutable juce::CriticalSection updateLock;
    std::deque<UpdateEntry> updateQueue;   // guarded by updateLock

    // A flood drops walk after walk: one line a second for each caller tells
    // of them, with how many it stands for (Dante thread).
    XLogOncePerSecond refreshDrops, rereadDrops;

    JUCE_DECLARE_NON_COPYABLE (XDanteRouteProcessor)
};
