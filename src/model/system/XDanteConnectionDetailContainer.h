#pragma once

#include <model/container/XNamedContainer.h>
#include <model/devices/XDanteConnectionDetailDevice.h>

#include <atomic>
#include <memory>

class XIO;
class XLink;

//==============================================================================
/**
    The Dante devices of the Dante connection view, one XDanteConnectionDetailDevice
    each, with one cable (XSystemDanteConnectionDetailLink) from a transmit
    channel's output port to a receive channel's input port for every Dante
    subscription of the receive channel.

    The cables follow the devices' bound physical devices: they are drawn when
    a device is added, and redrawn when a subscription changes or a transmit
    channel or a device is renamed; a cable whose subscription no longer
    names its transmit channel goes. A subscription "channel@device" names transmit channel
    j of device T when the device part is T's Dante name and the channel part
    is T's transmit channel name j or label j (exact texts). The container
    never changes Dante routing itself and keeps no state between events.

    Threads: children are added and removed on the message thread. The two
    handlers may be called on whatever thread delivers the Dante events; off
    the message thread they post the event, so the cables, which the views
    read without a lock, change on the message thread only. A posted event
    for a device that has left the container, or for a container that has
    gone, is dropped.

    The Dante connection view panel creates and owns it.
*/
class XDanteConnectionDetailContainer : public XNamedContainer,
                                        public XDanteConnectionListener
{
public:
    XDanteConnectionDetailContainer() = default;

    /** Drops the events still posted for it. */
    ~XDanteConnectionDetailContainer() override;

    using XNamedContainer::XremoveChild;

    /** Adds child; a connection-detail device also gets the container as
        connection listener and its cables to and from every device present. */
    void XaddChild (XBaseObject* child) override;

    /** A connection-detail device first loses the container as listener;
        then the child is removed (its cables disconnected). */
    void XremoveChild (XBaseObject* child) override;

    //==============================================================================
    /** A receive-channel event: 3 and 6 (subscription changed) redraw the
        channel's cables; 0, 1, 2, 4 and 5 change nothing; others are logged.
        Any thread. */
    void XdanteConnectionInputModifiedHandler (KavrelDanteConnectionChangeType change, XBaseDevice* device,
                                               int channel, const XDanteChannelValue& value) override;

    /** A transmit-channel event: 7 (renamed) draws the cables that now match
        and takes away those that no longer do; 8 to 15 change nothing; others
        are logged. Any thread. */
    void XdanteConnectionOutputModifiedHandler (KavrelDanteConnectionChangeType change, XBaseDevice* device,
                                                int channel, const XDanteChannelValue& value) override;

    /** A device's Dante name may have changed: every cable is checked against
        the names as they are now. Any thread. */
    void XdanteConnectionDeviceRenamedHandler (XBaseDevice* device) override;

    //==============================================================================
    /** How a receive channel's subscription stands in the view. */
    enum class XReceiveRoute
    {
        none,           ///< it subscribes to nothing
        resolved,       ///< a cable of the view carries it
        unresolved      ///< it names a device or channel no device of the view has
    };

    /** The route of receiver's receive channel. Message thread. */
    XReceiveRoute XgetReceiveRoute (const XDanteConnectionDetailDevice& receiver, int channel) const;

private:
    /** What the container reads of a device's physical device. */
    struct XDanteData;

    void xhandleInputEvent (int change, XDanteConnectionDetailDevice& device, int channel);
    void xhandleOutputEvent (int change, XDanteConnectionDetailDevice& device, int channel);

    /** Takes away the cables out of transmitter's output channel (every
        output when channel is -1) whose receiver's subscription no longer
        names it. */
    void xdropStaleCables (XDanteConnectionDetailDevice& transmitter, int channel);

    /** Runs handle now on the message thread, or posts it there with a check
        that the container and device are still together. */
    void xrunOnMessageThread (XBaseDevice* device, std::function<void (XDanteConnectionDetailDevice&)> handle);

    /** Draws every cable from transmitter's channels to receiver's channels
        whose subscriptions name them; with tellViews, passes each receive
        channel's subscription to its port views first. */
    void xdrawSubscriptions (XDanteConnectionDetailDevice& transmitter, const XDanteData& tx,
                             XDanteConnectionDetailDevice& receiver, const XDanteData& rx,
                             bool tellViews, bool checkExisting);

    /** Creates the cable from transmitter's output port j to receiver's input
        port i and marks both ports. */
    void xcreateCable (XDanteConnectionDetailDevice& transmitter, int j, XDanteConnectionDetailDevice& receiver, int i,
                       bool checkExisting);

    /** Disconnects cable, tells the views of its output port and deletes it
        unless the undo buffer keeps it. */
    void xdeleteCable (XIO& outputPort, XLink& cable);

    /** The connection-detail devices among the children, in child order. */
    juce::Array<XDanteConnectionDetailDevice*> xdevices() const;

    /** Modified flag on and a change message, so that its views repaint. */
    static void xmarkPort (XIO* port);

    /** Cleared by the destructor on the message thread, where posted events
        look at it. */
    std::shared_ptr<std::atomic<XDanteConnectionDetailContainer*>> alive
        { std::make_shared<std::atomic<XDanteConnectionDetailContainer*>> (this) };

    JUCE_DECLARE_NON_COPYABLE (XDanteConnectionDetailContainer)
};
