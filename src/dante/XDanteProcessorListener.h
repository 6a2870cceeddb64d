/*
 * Defines the events reported about Dante devices, the numbers that name request kinds and routing
 * work, and the walk that delivers an event. Every handler has an empty body, so an implementation
 * overrides just the events it needs. Events about a recorded device carry its record, and others
 * carry plain strings. XdanteTellListeners walks a copy of the listener list, so handlers may
 * change the list while an event is being delivered.
 */
#pragma once

#include "XDanteCMMNetworkListener.h"
#include "XDanteProcessDevice.h"

#include <base/core/XListenerList.h>
#include <dante/kit/browse/db_browse_types.h>

//==============================================================================
/** What the layer's processors report, on the Dante thread. XDanteBase is the
    one implementation; the defaults let tests listen to a part. */
class XDanteProcessorListener
{
public:
    virtual ~XDanteProcessorListener() = default;

    virtual void XdanteConMonInitConnectionFailedHandler (const juce::String&) {}
    // The record belongs to XDanteProcessDeviceList. A handler that needs it later should keep an
    // XDanteRecordRef, because the pointer dangles once the record is destroyed.
    virtual void XdanteConMonKeepAliveRegistrationStatusHandler (XDanteProcessDevice*, bool) {}
    // The detection events pass a string and no record, so a handler has to look the record up and
    // cope with finding none.
    virtual void XdanteDeviceNodeDetectedHandler (const juce::String&, db_node_change_t) {}
    virtual void XdanteChannelNodeDetectedHandler (const juce::String&, db_node_change_t) {}
    virtual void XdanteLabelNodeDetectedHandler (const juce::String&, db_node_change_t) {}
    virtual void XdanteDeviceKeepAliveMessageDetectedHandler (XDanteProcessDevice*, juce::uint16) {}
    virtual void XdanteDeviceRoutingOpenHandler (XDanteProcessDevice*, bool) {}
    virtual void XdanteDevicePingResultHandler (XDanteProcessDevice*, bool) {}
    // The enum is declared below this class, so its value travels as an int, and a handler
    // compares it with the constants.
    virtual void XdanteDeviceRequestTimeOutHandler (XDanteProcessDevice*, int /*KavrelDanteRequestType*/) {}
    virtual void XdanteConmonReceiveChannelChangedHandler (XDanteProcessDevice*) {}
    virtual void XdanteConmonReceiveFlowChangedHandler (XDanteProcessDevice*) {}
    virtual void XdanteConmonTransmitChannelChangedHandler (XDanteProcessDevice*) {}
    virtual void XdanteConmonTransmitLabelChangedHandler (XDanteProcessDevice*) {}
    virtual void XdanteConmonPropertyChangedHandler (XDanteProcessDevice*) {}
    virtual void XdeviceIdentityUpdateHandler (XDanteProcessDevice*) {}
    virtual void XdeviceInterfaceUpdateHandler (XDanteProcessDevice*, int) {}
    virtual void XdeviceInterfaceOnlineStatusUpdateHandler (XDanteProcessDevice*, int, bool, juce::uint32) {}
    virtual void XdeviceInterfaceDetailUpdateHandler (XDanteProcessDevice*, int) {}
    virtual void XdeviceVersionUpdateHandler (XDanteProcessDevice*) {}
    virtual void XdeviceSamplingRateUpdateHandler (XDanteProcessDevice*) {}
    virtual void XdeviceEncodingUpdateHandler (XDanteProcessDevice*) {}
    virtual void XdeviceClockingDetailUpdateHandler (XDanteProcessDevice*) {}
    virtual void XdeviceClockingStateUpdateHandler (XDanteProcessDevice*, int) {}
    virtual void XdeviceIfstatUpdateHandler (XDanteProcessDevice*, int) {}
    virtual void XdeviceUnicastLatencyUpdateHandler (XDanteProcessDevice*) {}
    // Receive comes before transmit. Both are plain ints, so swapped arguments would compile
    // without complaint.
    virtual void XdeviceNumberOfDanteIOUpdateHandler (XDanteProcessDevice*, int /*rx*/, int /*tx*/) {}
    virtual void XdeviceDanteTransmitChannelNameChangedHandler (XDanteProcessDevice*, int) {}
    virtual void XdeviceDanteTransmitChannelInfoChangedHandler (XDanteProcessDevice*, int) {}
    virtual void XdeviceDanteReceiveChannelNameChangedHandler (XDanteProcessDevice*, int) {}
    virtual void XdeviceDanteReceiveChannelConnectionChangedHandler (XDanteProcessDevice*, int) {}
    virtual void XdeviceDanteReceiveChannelInfoChangedHandler (XDanteProcessDevice*, int) {}
    virtual void XdanteCMMCurrentPrimaryInterfaceUpdated (const juce::String&) {}
    virtual void XdanteCMMAvailableNetworkInterfaceUpdated (const juce::StringArray&) {}
};

//==============================================================================
/** The kinds of request a slot holds. */
enum KavrelDanteRequestType : int
{
    // XDanteRequestSlots treats kind 0 as a free slot, so no real request may use this value.
    KAVREL_DANTE_REQUEST_NONE              = 0,
    KAVREL_DANTE_REQUEST_CONMON            = 1,
    KAVREL_DANTE_REQUEST_CONMON_KEEPALIVE  = 2,
    KAVREL_DANTE_REQUEST_ROUTING           = 3,
    KAVREL_DANTE_REQUEST_PING              = 4,
    KAVREL_DANTE_REQUEST_CHANNEL_SUBSCRIBE = 5,
    KAVREL_DANTE_REQUEST_CAPABILITY        = 6,
    KAVREL_DANTE_REQUEST_ROUTING_UPDATE    = 7,
    KAVREL_DANTE_REQUEST_CHANNEL_OPERATION = 8
};

/** What the routing queue does with a record when due. */
enum KavrelDanteRoutingRequestType : int
{
    // Unlike the request kinds, 0 is a real action here: a zeroed value means a capability query,
    // not nothing to do.
    KAVREL_DANTE_ROUTING_QUERY_CAPABILITIES = 0,
    KAVREL_DANTE_ROUTING_OPEN               = 1
};

//==============================================================================
/** Calls call (listener) for every listener of list, the last registered
    first; a listener removed during the walk is not called. */
template <typename ListenerType, typename Call>
void XdanteTellListeners (const XListenerList<ListenerType>& list, Call&& call)
{
    // A copy, so indexes hold when a handler adds or removes listeners. One added during the walk
    // first hears the next event.
    const auto listeners = list.XgetListeners();

    // Three listeners are called in the order 2, 1, 0. The check against the live list comes
    // before each call, so a listener may be deleted by an earlier handler, provided it was
    // removed from the list first.
    for (int i = listeners.size(); --i >= 0;)
        if (list.XcontainsListener (listeners.getUnchecked (i)))
            call (*listeners.getUnchecked (i));
}
