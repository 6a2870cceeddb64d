#include "XSystemTestSupport.h"
#include "devices/XDeviceTestSupport.h"
#include "KavrelTestSupport.h"

#include <model/system/XDanteConnectionDetailContainer.h>

#include <thread>

namespace
{
    /** Records what a port's view is told, and on which thread cables were made. */
    struct XRecordingPortView : public XIOListener
    {
        void XIONewInputAndOutputSourceLinkCreatedHandler (XBaseObject*, unsigned short, int, unsigned short, int) override {}
        void XIONewOutputSourceLinkCreatedHandler (XBaseObject*, unsigned short, int, unsigned short, int) override
        {
            log.add ("created");
            onMessageThread.add (juce::MessageManager::getInstance()->isThisTheMessageThread());
        }
        void XIOInputAndOutputSourceLinkDeletedHandler (XBaseObject*) override {}
        void XIOOutputSourceLinkDeletedHandler (XBaseObject*) override     { log.add ("deleted"); }
        void XIOClearDanteConnectionName() override                         { log.add ("clear"); }
        void XIOAddDanteConnectionName (const juce::String& name) override  { log.add ("add " + name); }

        juce::StringArray log;
        juce::Array<bool> onMessageThread;
    };

    /** Dante boxes and their connection-detail devices in one container. */
    struct DanteRig
    {
        DanteRig()
        {
            container->XobjectInitialize();
        }

        ~DanteRig()
        {
            // The devices leave before their boxes go.
            while (container != nullptr && ! container->children.isEmpty())
                container->XremoveChild (container->children.getLast());
        }

        /** A box called name with transmit channels (names, labels) and receive subscriptions. */
        XFakePhysicalDevice& box (const juce::String& name, juce::StringArray transmit, juce::StringArray subscriptions)
        {
            auto& b = scope.seam.add (++nextID);
            b.danteName = name;
            b.transmitNames = transmit;

            for (auto& t : transmit)
                b.transmitLabels.add ("lbl-" + t);

            b.receiveConnections = subscriptions;

            for (int i = 0; i < subscriptions.size(); ++i)
                b.receiveNames.add ("rx" + juce::String (i));

            return b;
        }

        XDanteConnectionDetailDevice& add (XFakePhysicalDevice& b)
        {
            auto device = XmakeDevice<XDanteConnectionDetailDevice> (XDanteConnectionDetailDevice::C_objectID, &b);
            device->XsetNumOfDanteInputOutput (1, b.XgetDanteNumOfInput(), b.XgetDanteNumOfOutput());
            device->XsetName (b.danteName);
            auto& added = *device;
            container->XaddChild (device.release());
            return added;
        }

        /** Every cable as "<tx name>:<channel>><rx name>:<channel>", sorted. */
        juce::StringArray cables() const
        {
            juce::StringArray all;

            for (auto* child : container->children)
                if (auto* device = dynamic_cast<XDanteConnectionDetailDevice*> (child))
                    for (auto* port : device->outputPoints)
                        for (auto* cable : port->ioOutputLinks)
                        {
                            auto& link = dynamic_cast<XLink&> (*cable);
                            EXPECT_NE (dynamic_cast<XSystemDanteConnectionDetailLink*> (cable), nullptr);
                            all.add (device->compName + ":" + juce::String (link.linkSourceOutIndex) + ">"
                                     + container->XgetChildComponentName (link.linkDestCompID) + ":"
                                     + juce::String (link.linkDestInIndex));
                        }

            all.sort (false);
            return all;
        }

        void inputEvent (int change, XDanteConnectionDetailDevice& d, int channel)
        {
            container->XdanteConnectionInputModifiedHandler ((KavrelDanteConnectionChangeType) change, &d, channel, {});
        }

        void outputEvent (int change, XDanteConnectionDetailDevice& d, int channel)
        {
            container->XdanteConnectionOutputModifiedHandler ((KavrelDanteConnectionChangeType) change, &d, channel, {});
        }

        juce::ScopedJuceInitialiser_GUI messageThread;
        XDeviceScope scope;
        std::unique_ptr<XDanteConnectionDetailContainer> container { std::make_unique<XDanteConnectionDetailContainer>() };
        juce::int64 nextID = 100;
    };

    const juce::StringArray fourChannels { "T1", "T2", "T3", "T4" };
}

//==============================================================================
TEST (XDanteConnectionDetailContainer, AddingDrawsTheSameCablesInEitherOrder)
{
    for (bool transmitterFirst : { true, false })
    {
        for (const char* channel : { "T3", "lbl-T3" })
        {
            DanteRig rig;
            auto& txBox = rig.box ("tx", fourChannels, { "" });
            auto& rxBox = rig.box ("rx", {}, { "", juce::String (channel) + "@tx" });

            if (transmitterFirst)
            {
                rig.add (txBox);
                rig.add (rxBox);
            }
            else
            {
                rig.add (rxBox);
                rig.add (txBox);
            }

            EXPECT_EQ (rig.cables(), juce::StringArray { "tx:2>rx:1" }) << channel;
        }
    }
}

TEST (XDanteConnectionDetailContainer, AddingADeviceIsInformationNotAnError)
{
    for (auto level : { XLOG_ERROR, XLOG_INFO })
    {
        DanteRig rig;
        XLogCapture log (level);
        rig.add (rig.box ("stage", fourChannels, { "" }));

        EXPECT_EQ (log.contains ("Adding Device :stage numIn:"), level == XLOG_INFO);
    }
}

TEST (XDanteConnectionDetailContainer, AddedDevicesListenAndTheirInputViewsHearTheSubscriptions)
{
    DanteRig rig;
    auto& tx = rig.add (rig.box ("tx", fourChannels, {}));
    auto& rxBox = rig.box ("rx", {}, { "T1@tx" });
    auto device = XmakeDevice<XDanteConnectionDetailDevice> (XDanteConnectionDetailDevice::C_objectID, &rxBox);
    device->XsetNumOfDanteInputOutput (1, 1, 0);
    device->XsetName ("rx");
    XRecordingPortView view;
    device->inputPoints[0]->XaddIOListener (&view);
    auto& rx = *device;
    rig.container->XaddChild (device.release());

    EXPECT_EQ (view.log, juce::StringArray { "add T1@tx" });
    EXPECT_EQ (rig.cables(), juce::StringArray { "tx:0>rx:0" });

    // The device tells the container of its changes; once removed, no more.
    rxBox.receiveConnections.set (0, "T2@tx");
    rx.XdeviceDanteReceiveConnectionChanged (false, 0, rxBox.receiveConnections.getReference (0));
    EXPECT_EQ (rig.cables(), juce::StringArray { "tx:1>rx:0" });

    rx.inputPoints[0]->XremoveIOListener (&view);
    rig.container->XremoveChild (&rx);
    EXPECT_TRUE (rig.cables().isEmpty());
    EXPECT_EQ (tx.outputPoints[1]->ioOutputLinks.size(), 0);
}

TEST (XDanteConnectionDetailContainer, SubscriptionEventsRedrawTheChannel)
{
    DanteRig rig;
    auto& txBox = rig.box ("tx", fourChannels, {});
    auto& rxBox = rig.box ("rx", {}, { "", "T3@tx" });
    auto& tx = rig.add (txBox);
    auto& rx = rig.add (rxBox);
    ASSERT_EQ (rig.cables(), juce::StringArray { "tx:2>rx:1" });

    XRecordingPortView oldPort, newPort;
    tx.outputPoints[2]->XaddIOListener (&oldPort);
    tx.outputPoints[3]->XaddIOListener (&newPort);

    // Re-subscribed from T3 to T4.
    rxBox.receiveConnections.set (1, "T4@tx");
    rig.inputEvent (XDANTE_RX_CONNECTION_CHANGED, rx, 1);
    EXPECT_EQ (rig.cables(), juce::StringArray { "tx:3>rx:1" });
    EXPECT_EQ (oldPort.log, juce::StringArray { "deleted" });
    EXPECT_EQ (newPort.log, juce::StringArray { "created" });
    EXPECT_TRUE (tx.outputPoints[3]->modified);

    // Repeating the current subscription leaves the cable as it is.
    auto* drawn = tx.outputPoints[3]->ioOutputLinks[0];
    rig.inputEvent (XDANTE_RX_CONNECTION_CONFIRMED, rx, 1);
    ASSERT_EQ (tx.outputPoints[3]->ioOutputLinks.size(), 1);
    EXPECT_EQ (tx.outputPoints[3]->ioOutputLinks[0], drawn);

    // Unsubscribed.
    rxBox.receiveConnections.set (1, "");
    rig.inputEvent (XDANTE_RX_CONNECTION_CHANGED, rx, 1);
    EXPECT_TRUE (rig.cables().isEmpty());
    EXPECT_EQ (rx.inputPoints[1]->ioInputLink, nullptr);

    // Channels the device does not have are passed over.
    rig.inputEvent (XDANTE_RX_CONNECTION_CHANGED, rx, 7);
    rig.inputEvent (XDANTE_RX_CONNECTION_CHANGED, rx, -1);

    tx.outputPoints[2]->XremoveIOListener (&oldPort);
    tx.outputPoints[3]->XremoveIOListener (&newPort);
}

TEST (XDanteConnectionDetailContainer, ADeviceMaySubscribeToItself)
{
    DanteRig rig;
    auto& box = rig.box ("self", { "A1", "A2" }, { "" });
    auto& device = rig.add (box);
    EXPECT_TRUE (rig.cables().isEmpty());

    box.receiveConnections.set (0, "A2@self");
    rig.inputEvent (XDANTE_RX_CONNECTION_CHANGED, device, 0);
    EXPECT_EQ (rig.cables(), juce::StringArray { "self:1>self:0" });
}

TEST (XDanteConnectionDetailContainer, RenamedTransmitChannelDrawsTheMissingCableOnce)
{
    DanteRig rig;
    auto& txBox = rig.box ("tx", fourChannels, {});
    auto& tx = rig.add (txBox);
    rig.add (rig.box ("rx", {}, { "Mains@tx", "Mains@tx" }));
    EXPECT_TRUE (rig.cables().isEmpty());

    txBox.transmitNames.set (1, "Mains");

    // Only the plain name event draws; every other value changes nothing.
    for (int change : { 8, 9, 10, 11, 12, 13, 14, 15 })
        rig.outputEvent (change, tx, 1);

    EXPECT_TRUE (rig.cables().isEmpty());

    rig.outputEvent (XDANTE_TX_NAME_CHANGED, tx, 1);
    rig.outputEvent (XDANTE_TX_NAME_CHANGED, tx, 1);
    EXPECT_EQ (rig.cables(), (juce::StringArray { "tx:1>rx:0", "tx:1>rx:1" }));
}

TEST (XDanteConnectionDetailContainer, OtherReceiveEventsChangeNothing)
{
    DanteRig rig;
    auto& tx = rig.add (rig.box ("tx", fourChannels, {}));
    auto& rxBox = rig.box ("rx", {}, { "T1@tx" });
    auto& rx = rig.add (rxBox);
    ASSERT_EQ (rig.cables(), juce::StringArray { "tx:0>rx:0" });

    rxBox.receiveConnections.set (0, "T2@tx");

    for (int change : { 0, 1, 2, 4, 5, 7, 16, -1 })
        rig.inputEvent (change, rx, 0);

    for (int change : { 3, 6, 16, -1 })
        rig.outputEvent (change, tx, 0);

    EXPECT_EQ (rig.cables(), juce::StringArray { "tx:0>rx:0" });

    // Events of devices that are not connection-detail devices are ignored.
    rig.container->XdanteConnectionInputModifiedHandler (XDANTE_RX_CONNECTION_CHANGED, nullptr, 0, {});
}

TEST (XDanteConnectionDetailContainer, EventsFromAWorkerThreadChangeCablesOnTheMessageThread)
{
    DanteRig rig;
    auto& tx = rig.add (rig.box ("tx", fourChannels, {}));
    auto& rxBox = rig.box ("rx", {}, { "" });
    auto& rx = rig.add (rxBox);

    XRecordingPortView view;
    tx.outputPoints[2]->XaddIOListener (&view);
    rxBox.receiveConnections.set (0, "T3@tx");

    std::thread worker ([&] { rig.inputEvent (XDANTE_RX_CONNECTION_CHANGED, rx, 0); });
    worker.join();

    // Posted, not yet drawn.
    EXPECT_TRUE (rig.cables().isEmpty());

    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    EXPECT_EQ (rig.cables(), juce::StringArray { "tx:2>rx:0" });
    EXPECT_EQ (view.onMessageThread, juce::Array<bool> { true });

    tx.outputPoints[2]->XremoveIOListener (&view);

    // An event posted for a device that left before delivery is dropped.
    rxBox.receiveConnections.set (0, "T4@tx");
    std::thread late ([&] { rig.inputEvent (XDANTE_RX_CONNECTION_CHANGED, rx, 0); });
    late.join();
    rig.container->XremoveChild (&rx);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    EXPECT_TRUE (rig.cables().isEmpty());

    // So is one posted for a container that has gone.
    auto& other = rig.add (rig.box ("other", {}, { "T1@tx" }));
    std::thread orphan ([&] { rig.inputEvent (XDANTE_RX_CONNECTION_CHANGED, other, 0); });
    orphan.join();
    rig.container->XremoveChild (&other);
    rig.container.reset();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
}

TEST (XDanteConnectionDetailContainer, ARenamedTransmitterLeavesItsRoutesUnresolvedUntilTheNameComesBack)
{
    using Route = XDanteConnectionDetailContainer::XReceiveRoute;
    DanteRig rig;
    auto& txBox = rig.box ("dante-01", fourChannels, {});
    auto& tx = rig.add (txBox);
    auto& rx = rig.add (rig.box ("rx", {}, { "T1@dante-01", "", "T9@dante-01" }));
    EXPECT_EQ (rig.cables(), (juce::StringArray { "dante-01:0>rx:0" }));
    EXPECT_EQ (rig.container->XgetReceiveRoute (rx, 0), Route::resolved);
    EXPECT_EQ (rig.container->XgetReceiveRoute (rx, 1), Route::none);
    EXPECT_EQ (rig.container->XgetReceiveRoute (rx, 2), Route::unresolved) << "no such channel";

    // The subscription still names the old name, which nobody has now.
    txBox.danteName = "Stage-Left";
    tx.XdeviceDanteIdentityChangedHandler ("Stage-Left", {}, {});
    EXPECT_TRUE (rig.cables().isEmpty());
    EXPECT_EQ (rig.container->XgetReceiveRoute (rx, 0), Route::unresolved);

    // The name back: the route is made again, once.
    txBox.danteName = "dante-01";
    tx.XdeviceDanteIdentityChangedHandler ("dante-01", {}, {});
    tx.XdeviceDanteIdentityChangedHandler ("dante-01", {}, {});
    EXPECT_EQ (rig.cables(), (juce::StringArray { "dante-01:0>rx:0" }));
    EXPECT_EQ (rig.container->XgetReceiveRoute (rx, 0), Route::resolved);

    // A transmit channel renamed away from the subscription: its cable goes too.
    txBox.transmitNames.set (0, "Vox");
    txBox.transmitLabels.set (0, "Lead");
    rig.outputEvent (XDANTE_TX_NAME_CHANGED, tx, 0);
    EXPECT_TRUE (rig.cables().isEmpty());
    EXPECT_EQ (rig.container->XgetReceiveRoute (rx, 0), Route::unresolved);
}
