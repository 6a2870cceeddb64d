/*
 * Keeps the drawn cables between device ports in step with the subscription texts the physical
 * devices report. Listener calls drop the event kinds that change no cable, then pass through
 * xrunOnMessageThread to a handler that compares names and creates or deletes links. Each handler
 * reads the devices' tables afresh through XDanteData when it runs, so an event says only where to
 * look, not what the new state is. Stale cables are removed before matching ones are drawn, and
 * existing links are checked so that a repeated event does not draw a second cable.
 */
#include "XDanteConnectionDetailContainer.h"

#include "XSystemIO.h"

#include <model/connectivity/XLink.h>
#include <base/core/XLogger.h>
#include <base/utilities/XUtility.h>

#include <juce_events/juce_events.h>

//==============================================================================
struct XDanteConnectionDetailContainer::XDanteData
{
    // Copies the tables once, so that loops over pairs of channels work on one consistent set.
    // Without a physical device both counts stay 0, and loops over the channels then do nothing.
    explicit XDanteData (const XDanteConnectionDetailDevice& device)
    {
        auto* box = device.mappedPhysicalDevice;

        if (box == nullptr)
            return;

        bound = true;
        name = box->XgetDanteDeviceName();
        numIn = box->XgetDanteNumOfInput();
        numOut = box->XgetDanteNumOfOutput();

        // A missing table leaves its array empty. Reading a StringArray outside its range gives an
        // empty string, so a channel count larger than a table is harmless to the loops that index
        // it.
        if (auto* names = box->XgetDanteTransmitChannelNames())
            transmitNames = *names;

        if (auto* labels = box->XgetDanteTransmitChannelLabels())
            transmitLabels = *labels;

        if (auto* connections = box->XgetDanteReceiveConnectionNames())
            subscriptions = *connections;
    }

    /** True when subscription names this device's transmit channel j. */
    bool isNamedBy (const juce::String& subscription, int j) const
    {
        // Splits first, so the text "Vox@Stage" is compared as device "Stage" and channel "Vox".
        // Callers that test one subscription against many channels split it once and use the other
        // overload.
        juce::String devicePart, channelPart;
        XUtility::XbreakDanteConnectionName (subscription, devicePart, channelPart);
        return isNamedBy (devicePart, channelPart, j);
    }

    bool isNamedBy (const juce::String& devicePart, const juce::String& channelPart, int j) const
    {
        // The empty test keeps a channel without a subscription from matching a device whose name
        // is empty. With the name "Stage", transmit name "03" and label "Vox" at j = 2, both
        // "03@Stage" and "Vox@Stage" match, but "vox@Stage" does not, as case counts.
        return devicePart.isNotEmpty() && devicePart == name
            && j < numOut
            && (channelPart == transmitNames[j] || channelPart == transmitLabels[j]);
    }

    bool bound = false;
    juce::String name;
    int numIn = 0, numOut = 0;
    juce::StringArray transmitNames, transmitLabels, subscriptions;
};

namespace
{
    XIO* portAt (const juce::Array<XIO*>& points, int index)
    {
        // Callers get null both for an index outside the list and for an empty slot, so one test
        // covers the two.
        return juce::isPositiveAndBelow (index, points.size()) ? points.getUnchecked (index) : nullptr;
    }

    /** Calls fn on each view of port, the last registered first. */
    template <class Fn>
    void forEachViewOf (XIO& port, Fn&& fn)
    {
        // Counting down means a view that takes itself off the list inside fn does not make the
        // walk skip another one.
        for (int i = port.ioListeners.size(); --i >= 0;)
            if (auto* view = port.ioListeners[i])
                fn (*view);
    }

    bool endsAt (const XComponent* cable, const XDanteConnectionDetailDevice& device, int channel)
    {
        // Compares the destination by component ID and input index, so no pointer to the receiving
        // port is needed. A null cable, or one that is no XLink, gives false.
        auto* link = dynamic_cast<const XLink*> (cable);
        return link != nullptr && link->linkDestCompID == device.componentID && link->linkDestInIndex == channel;
    }
}

//==============================================================================
XDanteConnectionDetailContainer::~XDanteConnectionDetailContainer()
{
    // Posted events share ownership of the token, so it outlives the container. They find null in
    // it and return without touching the deleted object.
    alive->store (nullptr);
}

juce::Array<XDanteConnectionDetailDevice*> XDanteConnectionDetailContainer::xdevices() const
{
    juce::Array<XDanteConnectionDetailDevice*> devices;

    // The result is a copy of the pointers, so callers can walk it independently of the child
    // list. Children of other types are left out.
    for (auto* child : children)
        if (auto* device = dynamic_cast<XDanteConnectionDetailDevice*> (child))
            devices.add (device);

    return devices;
}

void XDanteConnectionDetailContainer::xmarkPort (XIO* port)
{
    if (port == nullptr)
        return;

    // The flag is set before the message goes out, so that a listener reacting to the message
    // already finds the port modified.
    port->XsetModifiedFlag (true);
    port->sendChangeMessage();
}

//==============================================================================
void XDanteConnectionDetailContainer::XaddChild (XBaseObject* child)
{
    // The base class takes the child in first, so xdevices() below already lists it; this is why
    // the loop has to skip the added device.
    XNamedContainer::XaddChild (child);
    XpropagateParentModifiedState (true);

    auto* added = dynamic_cast<XDanteConnectionDetailDevice*> (child);

    if (added == nullptr)
        return;

    added->XaddConnectionListener (this);

    const XDanteData data (*added);
    XLogger::Xlog (XLOG_INFO, "Adding Device :" + data.name + " numIn:" + juce::String (data.numIn)
                                   + " numOut:" + juce::String (data.numOut));

    for (auto* other : xdevices())
    {
        if (other == added)
            continue;

        const XDanteData otherData (*other);

        // The new device has no cables yet, so nothing can be drawn twice.
        xdrawSubscriptions (*added, data, *other, otherData, false, false);
        // The pair is handled once per direction, since either device can transmit to the other.
        // Views are told the texts only here, where the added device receives; the other device's
        // subscriptions have not changed.
        xdrawSubscriptions (*other, otherData, *added, data, true, false);
    }
}

void XDanteConnectionDetailContainer::XremoveChild (XBaseObject* child)
{
    // Unregistering first stops new events while the device is still a child. Events already
    // posted for it fail the child test in xrunOnMessageThread.
    if (auto* device = dynamic_cast<XDanteConnectionDetailDevice*> (child))
        device->XremoveConnectionListener (this);

    XNamedContainer::XremoveChild (child);
    XpropagateParentModifiedState (true);
}

//==============================================================================
void XDanteConnectionDetailContainer::xdrawSubscriptions (XDanteConnectionDetailDevice& transmitter, const XDanteData& tx,
                                                          XDanteConnectionDetailDevice& receiver, const XDanteData& rx,
                                                          bool tellViews, bool checkExisting)
{
    // Every receive channel is tested against every transmit channel. If subscription 0 is
    // "Vox@Stage" and the transmitter "Stage" has the label "Vox" at index 2, output 2 is linked
    // to input 0.
    for (int i = 0; i < rx.numIn; ++i)
    {
        const auto& subscription = rx.subscriptions[i];

        // The cast also turns a missing port into null, so a device with more channels than ports
        // is handled without a separate test.
        if (tellViews)
            if (auto* port = dynamic_cast<XSystemDanteConnectionDetailIO*> (portAt (receiver.inputPoints, i)))
                forEachViewOf (*port, [&] (XIOListener& view) { view.XIOAddDanteConnectionName (subscription); });

        for (int j = 0; j < tx.numOut; ++j)
            if (tx.isNamedBy (subscription, j))
                xcreateCable (transmitter, j, receiver, i, checkExisting);
    }
}

void XDanteConnectionDetailContainer::xcreateCable (XDanteConnectionDetailDevice& transmitter, int j,
                                                    XDanteConnectionDetailDevice& receiver, int i, bool checkExisting)
{
    auto* output = portAt (transmitter.outputPoints, j);

    if (output == nullptr)
        return;

    // Needed wherever cables may already be present, for instance when a changed event is followed
    // by its confirmation. Only a caller that knows the pair has no cables may pass false.
    if (checkExisting && output->XcheckLinkAlreadyExists (transmitter.componentID, j, receiver.componentID, i))
        return;

    // The ports are marked after the link exists, so views that repaint on the message find the
    // new cable.
    output->XcreateNewOutputLink (transmitter.componentID, j, receiver.componentID, i);
    xmarkPort (portAt (receiver.inputPoints, i));
    xmarkPort (output);
}

void XDanteConnectionDetailContainer::xdeleteCable (XIO& outputPort, XLink& cable)
{
    // The order matters: the cable is disconnected, the views are told while its address is still
    // valid, and only then may it be deleted. Callers must not use the cable afterwards, and must
    // read what they need from it beforehand.
    cable.XdisconnectComponent();
    forEachViewOf (outputPort, [&] (XIOListener& view) { view.XIOOutputSourceLinkDeletedHandler (&cable); });
    outputPort.XpropagateParentModifiedState (true);

    if (! cable.keptForUndo)
        delete &cable;
}

//==============================================================================
void XDanteConnectionDetailContainer::xrunOnMessageThread (XBaseDevice* device,
                                                           std::function<void (XDanteConnectionDetailDevice&)> handle)
{
    auto* detail = dynamic_cast<XDanteConnectionDetailDevice*> (device);

    if (detail == nullptr)
        return;

    // Asking for the instance without creating it matters here, because a MessageManager made on
    // this thread would take this thread for the message thread.
    auto* messages = juce::MessageManager::getInstanceWithoutCreating();

    if (messages != nullptr && messages->isThisTheMessageThread())
    {
        handle (*detail);
        return;
    }

    // The device and the container may be gone by the time the event is
    // delivered: both are checked there, on the thread that deletes them.
    const auto token = alive;
    // The ID is noted now because a deleted device's address can be reused by a new one. Comparing
    // it on delivery tells the two apart.
    const auto detailID = detail->componentID;

    if (! juce::MessageManager::callAsync ([token, detail, detailID, handle = std::move (handle)]
          {
              // The tests run in this order on purpose: contains() compares addresses only, so
              // detail is not dereferenced until it is known to be a current child.
              auto* self = token->load();

              if (self != nullptr && self->children.contains (detail) && detail->componentID == detailID)
                  handle (*detail);
          }))
        XLogger::Xlog (XLOG_ERROR, "XDanteConnectionDetailContainer::xrunOnMessageThread: No message thread, event dropped");
}

void XDanteConnectionDetailContainer::XdanteConnectionInputModifiedHandler (KavrelDanteConnectionChangeType change,
                                                                         XBaseDevice* device, int channel, const XDanteChannelValue&)
{
    if (dynamic_cast<XDanteConnectionDetailDevice*> (device) == nullptr)
        return;

    const int kind = (int) change;

    // Kinds 0 to 2, 4 and 5 return silently, while -1 or 7 is logged. The filter runs on the
    // calling thread, so events of no interest are not posted.
    if (kind != XDANTE_RX_CONNECTION_CHANGED && kind != XDANTE_RX_CONNECTION_CONFIRMED)
    {
        if (kind > XDANTE_RX_CONNECTION_CONFIRMED || kind < 0)
            XLogger::Xlog (XLOG_ERROR, "XDanteConnectionDetailContainer::XdanteConnectionInputModifiedHandler: Invalid event type:"
                                           + juce::String (kind));
        return;
    }

    // Capturing this relies on the token test in xrunOnMessageThread, which runs a posted handler
    // only while the container exists. The value argument is not forwarded, as the handler reads
    // the current tables.
    xrunOnMessageThread (device, [this, kind, channel] (XDanteConnectionDetailDevice& d)
                         { xhandleInputEvent (kind, d, channel); });
}

void XDanteConnectionDetailContainer::XdanteConnectionOutputModifiedHandler (KavrelDanteConnectionChangeType change,
                                                                          XBaseDevice* device, int channel, const XDanteChannelValue&)
{
    if (dynamic_cast<XDanteConnectionDetailDevice*> (device) == nullptr)
        return;

    const int kind = (int) change;

    // Only the rename, kind 7, can alter which subscriptions match. Kinds 8 to 15 return silently,
    // and 6 or 16 is logged.
    if (kind != XDANTE_TX_NAME_CHANGED)
    {
        if (kind < XDANTE_TX_NAME_CHANGED || kind > XDANTE_TX_ENABLED_CONFIRMED)
            XLogger::Xlog (XLOG_ERROR, "XDanteConnectionDetailContainer::XdanteConnectionOutputModifiedHandler: Invalid event type:"
                                           + juce::String (kind));
        return;
    }

    xrunOnMessageThread (device, [this, kind, channel] (XDanteConnectionDetailDevice& d)
                         { xhandleOutputEvent (kind, d, channel); });
}

//==============================================================================
void XDanteConnectionDetailContainer::xhandleInputEvent (int, XDanteConnectionDetailDevice& device, int channel)
{
    const XDanteData data (device);
    auto* input = portAt (device.inputPoints, channel);
    auto* detailInput = dynamic_cast<XSystemDanteConnectionDetailIO*> (input);

    if (detailInput != nullptr)
        forEachViewOf (*detailInput, [] (XIOListener& view) { view.XIOClearDanteConnectionName(); });

    if (input == nullptr)
        return;

    // A channel past the end of the table reads as an empty text and is treated as not subscribed.
    const auto subscription = data.subscriptions[channel];
    juce::String devicePart, channelPart;
    XUtility::XbreakDanteConnectionName (subscription, devicePart, channelPart);

    const auto devices = xdevices();

    // Takes the cables into this input off the other devices' outputs; stops
    // (true) when one of them already is the new subscription.
    auto removeOldCables = [&] (bool keepIfCurrent)
    {
        // With keepIfCurrent, a cable whose output still matches the subscription ends the walk
        // and stays, which spares deleting and redrawing it. Old cables met before that one have
        // already been removed.
        for (auto* transmitter : devices)
        {
            if (transmitter == &device || transmitter->mappedPhysicalDevice == nullptr)
                continue;

            const XDanteData tx (*transmitter);

            for (int j = 0; j < tx.numOut; ++j)
            {
                auto* output = portAt (transmitter->outputPoints, j);

                if (output == nullptr)
                    continue;

                for (auto* cable : output->ioOutputLinks)
                {
                    if (! endsAt (cable, device, channel))
                        continue;

                    if (keepIfCurrent && tx.isNamedBy (devicePart, channelPart, j))
                        return true;

                    // The static cast is valid because endsAt has just established by dynamic cast
                    // that the cable is an XLink.
                    xdeleteCable (*output, *static_cast<XLink*> (cable));
                    xmarkPort (input);
                    xmarkPort (output);
                    // Deleting the cable changes the list this loop iterates over, so the loop
                    // must end here and not advance its iterator.
                    break;
                }
            }
        }

        return false;
    };

    if (devicePart.isEmpty())
    {
        // The channel was unsubscribed: no cable can be current, so all those found go and none is
        // drawn.
        removeOldCables (false);
        return;
    }

    if (removeOldCables (true))
        return;

    if (detailInput != nullptr)
        forEachViewOf (*detailInput, [&] (XIOListener& view) { view.XIOAddDanteConnectionName (subscription); });

    for (auto* transmitter : devices)
    {
        if (transmitter->mappedPhysicalDevice == nullptr)
            continue;

        const XDanteData tx (*transmitter);

        // A cheap test on the device name that spares the channel loop for transmitters that
        // cannot match.
        if (tx.name != devicePart)
            continue;

        for (int j = 0; j < tx.numOut; ++j)
            if (tx.isNamedBy (devicePart, channelPart, j))
                xcreateCable (*transmitter, j, device, channel, true);
    }
}

void XDanteConnectionDetailContainer::xhandleOutputEvent (int, XDanteConnectionDetailDevice& device, int channel)
{
    const XDanteData data (device);

    if (portAt (device.outputPoints, channel) == nullptr)
        return;

    // Stale cables go first. If label "Vox" becomes "Lead", the cables of "Vox@Stage" are dropped
    // here and receivers asking for "Lead@Stage" get theirs below; cables that still match through
    // the transmit name stay and are not doubled.
    xdropStaleCables (device, channel);

    for (auto* receiver : xdevices())
    {
        if (receiver == &device || receiver->mappedPhysicalDevice == nullptr)
            continue;

        const XDanteData rx (*receiver);

        for (int i = 0; i < rx.numIn; ++i)
            if (data.isNamedBy (rx.subscriptions[i], channel))
                xcreateCable (device, channel, *receiver, i, true);
    }
}

void XDanteConnectionDetailContainer::xdropStaleCables (XDanteConnectionDetailDevice& transmitter, int channel)
{
    const XDanteData tx (transmitter);
    const auto devices = xdevices();

    // Channel -1 walks all the output ports, whereas channel 3 runs from 3 up to but excluding 4,
    // a single pass.
    for (int j = channel < 0 ? 0 : channel; j < (channel < 0 ? transmitter.outputPoints.size() : channel + 1); ++j)
    {
        auto* output = portAt (transmitter.outputPoints, j);

        if (output == nullptr)
            continue;

        // Walked from the end: a deleted cable leaves the list under the walk.
        for (int c = output->ioOutputLinks.size(); --c >= 0;)
        {
            auto* cable = dynamic_cast<XLink*> (output->ioOutputLinks[c]);

            if (cable == nullptr)
                continue;

            XDanteConnectionDetailDevice* receiver = nullptr;

            // A destination ID that no present device has leaves receiver null, and the cable then
            // counts as stale.
            for (auto* candidate : devices)
                if (candidate->componentID == cable->linkDestCompID)
                    receiver = candidate;

            // Judged by the receiver's present subscription, not the one the cable was drawn for.
            // A receiver without a physical device has no subscriptions, so its cables go too.
            if (receiver != nullptr && tx.isNamedBy (XDanteData (*receiver).subscriptions[cable->linkDestInIndex], j))
                continue;

            // The input port must be looked up before the deletion, since its index is read from
            // the cable.
            auto* input = receiver != nullptr ? portAt (receiver->inputPoints, cable->linkDestInIndex) : nullptr;
            xdeleteCable (*output, *cable);
            xmarkPort (input);
            xmarkPort (output);
        }
    }
}

void XDanteConnectionDetailContainer::XdanteConnectionDeviceRenamedHandler (XBaseDevice* device)
{
    // The device only serves to check that the event still applies. The work covers all bound
    // devices, because a rename can affect cables anywhere in the view.
    xrunOnMessageThread (device, [this] (XDanteConnectionDetailDevice&)
    {
        // A renamed transmitter's cables go, and subscriptions that name its
        // new name (a name come back) get theirs.
        const auto devices = xdevices();

        for (auto* transmitter : devices)
            if (transmitter->mappedPhysicalDevice != nullptr)
                xdropStaleCables (*transmitter, -1);

        for (auto* transmitter : devices)
        {
            if (transmitter->mappedPhysicalDevice == nullptr)
                continue;

            const XDanteData tx (*transmitter);

            // Cables that survived the first pass are still there, hence the check for existing
            // links. Views are not told, as a rename leaves the receivers' subscription texts
            // alone.
            for (auto* receiver : devices)
                if (receiver != transmitter && receiver->mappedPhysicalDevice != nullptr)
                    xdrawSubscriptions (*transmitter, tx, *receiver, XDanteData (*receiver), false, true);
        }
    });
}

XDanteConnectionDetailContainer::XReceiveRoute XDanteConnectionDetailContainer::XgetReceiveRoute (const XDanteConnectionDetailDevice& receiver,
                                                                                                 int channel) const
{
    // Asked for every receive channel painted: no copy of the device's tables.
    auto* box = receiver.mappedPhysicalDevice;
    auto* subscriptions = box != nullptr ? box->XgetDanteReceiveConnectionNames() : nullptr;

    // An unbound device, a missing table and a channel out of range all count as no subscription.
    if (subscriptions == nullptr || ! juce::isPositiveAndBelow (channel, subscriptions->size()))
        return XReceiveRoute::none;

    juce::String devicePart, channelPart;
    XUtility::XbreakDanteConnectionName ((*subscriptions)[channel], devicePart, channelPart);

    if (devicePart.isEmpty())
        return XReceiveRoute::none;

    // Looks for an actual cable instead of comparing names, so the answer agrees with what is
    // drawn. "Vox@Stage" with no "Stage" in the view has no cable and ends as unresolved.
    for (auto* transmitter : xdevices())
    {
        if (transmitter == &receiver)
            continue;

        for (auto* point : transmitter->outputPoints)
            if (point != nullptr)
                for (auto* cable : point->ioOutputLinks)
                    if (endsAt (cable, receiver, channel))
                        return XReceiveRoute::resolved;
    }

    return XReceiveRoute::unresolved;
}
