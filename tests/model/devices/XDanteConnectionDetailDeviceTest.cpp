#include "XDeviceTestSupport.h"

#include <model/devices/XDanteConnectionDetailDevice.h>

using namespace XDeviceFixture;

namespace
{
    /** Records "<in|out> <kind> <channel>"; may remove itself (or another)
        during its call. */
    struct XRecordingConnectionListener : public XDanteConnectionListener
    {
        XRecordingConnectionListener (juce::StringArray& l, const juce::String& n) : log (l), name (n) {}

        void XdanteConnectionInputModifiedHandler (KavrelDanteConnectionChangeType change, XBaseDevice* d, int channel,
                                                   const XDanteChannelValue&) override
        {
            record ("in", change, d, channel);
        }

        void XdanteConnectionOutputModifiedHandler (KavrelDanteConnectionChangeType change, XBaseDevice* d, int channel,
                                                    const XDanteChannelValue&) override
        {
            record ("out", change, d, channel);
        }

        void record (const char* side, int change, XBaseDevice* d, int channel)
        {
            log.add (name + " " + side + " " + juce::String (change) + " " + juce::String (channel));
            EXPECT_EQ (d, expectedDevice);
            if (removeOnCall != nullptr)
                removeOnCall->XremoveConnectionListener (removeTarget != nullptr ? removeTarget : this);
        }

        juce::StringArray& log;
        juce::String name;
        XBaseDevice* expectedDevice = nullptr;
        XDanteConnectionDetailDevice* removeOnCall = nullptr;
        XDanteConnectionListener* removeTarget = nullptr;
    };

    struct XCountingDetailListener : public XDanteDetailListener
    {
        void XdanteDeviceDetailUpdatedHandler() override    { ++count; }
        int count = 0;
    };

    std::unique_ptr<XDanteConnectionDetailDevice> detailDevice (XPhysicalDevice* box)
    {
        return XmakeDevice<XDanteConnectionDetailDevice> (XDanteConnectionDetailDevice::C_objectID, box);
    }
}

//==============================================================================
TEST (XDanteConnectionDetailDevice, ChannelNotificationsCarryTheirKinds)
{
    juce::ScopedJuceInitialiser_GUI messageThread;
    XDeviceScope scope;
    auto& box = scope.seam.add (50);
    auto device = detailDevice (&box);
    juce::StringArray log;
    XRecordingConnectionListener listener (log, "L");
    listener.expectedDevice = device.get();
    device->XaddConnectionListener (&listener);
    device->XaddConnectionListener (&listener);
    XChangeCounter changes (*device);

    ASSERT_EQ (box.danteListeners.size(), 1);
    auto& dante = *box.danteListeners[0];

    struct Case { std::function<void()> notify; const char* recorded; bool changeMessage; };
    const Case cases[] = {
        { [&] { dante.XdeviceDanteTransmitNameChanged (false, 3, "a"); }, "L out 7 3", true },
        { [&] { dante.XdeviceDanteTransmitNameChanged (true, 3, "a"); }, "L out 12 3", true },
        { [&] { dante.XdeviceDanteTransmitLabelChanged (false, 1, "a"); }, "L out 8 1", true },
        { [&] { dante.XdeviceDanteTransmitLabelChanged (true, 1, "a"); }, "L out 13 1", true },
        { [&] { dante.XdeviceDanteTransmitEnabledChanged (false, 2, true); }, "L out 11 2", false },
        { [&] { dante.XdeviceDanteTransmitEnabledChanged (true, 2, true); }, "L out 15 2", false },
        { [&] { dante.XdeviceDanteTransmitMuteChanged (false, 0, true); }, "L out 9 0", true },
        { [&] { dante.XdeviceDanteTransmitMuteChanged (true, 0, true); }, "L out 14 0", true },
        { [&] { dante.XdeviceDanteTransmitSamplingChanged (4, 48000); }, "L out 10 4", false },
        { [&] { dante.XdeviceDanteReceiveNameChanged (false, 5, "a"); }, "L in 0 5", true },
        { [&] { dante.XdeviceDanteReceiveNameChanged (true, 5, "a"); }, "L in 4 5", true },
        { [&] { dante.XdeviceDanteReceiveMuteChanged (false, 6, true); }, "L in 1 6", false },
        { [&] { dante.XdeviceDanteReceiveMuteChanged (true, 6, true); }, "L in 5 6", false },
        { [&] { dante.XdeviceDanteReceiveConnectionChanged (false, 7, "x@y"); }, "L in 3 7", false },
        { [&] { dante.XdeviceDanteReceiveConnectionChanged (true, 7, "x@y"); }, "L in 6 7", false },
        { [&] { dante.XdeviceDanteReceiveSamplingChanged (8, 96000); }, "L in 2 8", false },
    };

    int messages = changes.delivered();

    for (const auto& c : cases)
    {
        log.clear();
        c.notify();
        EXPECT_EQ (log.joinIntoString ("|"), juce::String (c.recorded));
        const int now = changes.delivered();
        EXPECT_EQ (now - messages, c.changeMessage ? 1 : 0) << c.recorded;
        messages = now;
    }

    device->XremoveConnectionListener (&listener);
}

TEST (XDanteConnectionDetailDevice, ChannelNotificationsCarryTheirValueAndTheDeviceKeepsTheTexts)
{
    XDeviceScope scope;
    auto& box = scope.seam.add (51);
    box.transmitNames = { "01", "02", "03" };
    box.transmitLabels = { "", "", "" };
    box.receiveNames = { "01", "02" };
    box.receiveConnections = { "", "" };
    auto device = detailDevice (&box);

    struct XValueListener : public XDanteConnectionListener
    {
        void XdanteConnectionInputModifiedHandler (KavrelDanteConnectionChangeType, XBaseDevice*, int, const XDanteChannelValue& v) override  { last = v; }
        void XdanteConnectionOutputModifiedHandler (KavrelDanteConnectionChangeType, XBaseDevice*, int, const XDanteChannelValue& v) override { last = v; }
        XDanteChannelValue last;
    } listener;

    device->XaddConnectionListener (&listener);
    ASSERT_EQ (box.danteListeners.size(), 1);
    auto& dante = *box.danteListeners[0];

    // The box's own tables stay as they were: what the device shows after a
    // notification is what the notification brought.
    struct Case { std::function<void()> notify; const char* text; bool flag; juce::uint64 rate; std::function<juce::String()> kept; const char* expectedKept; };
    const Case cases[] = {
        { [&] { dante.XdeviceDanteTransmitNameChanged (false, 1, "Vox"); }, "Vox", false, 0, [&] { return device->XgetTransmitChannelName (1); }, "Vox" },
        { [&] { dante.XdeviceDanteTransmitLabelChanged (true, 2, "Kick"); }, "Kick", false, 0, [&] { return device->XgetTransmitChannelLabel (2); }, "Kick" },
        { [&] { dante.XdeviceDanteReceiveNameChanged (false, 0, "Talkback"); }, "Talkback", false, 0, [&] { return device->XgetReceiveChannelName (0); }, "Talkback" },
        { [&] { dante.XdeviceDanteReceiveConnectionChanged (true, 1, "03@Stage"); }, "03@Stage", false, 0, [&] { return device->XgetReceiveConnectionName (1); }, "03@Stage" },
        { [&] { dante.XdeviceDanteTransmitMuteChanged (false, 0, true); }, "", true, 0, [&] { return device->XgetTransmitChannelName (0); }, "01" },
        { [&] { dante.XdeviceDanteReceiveMuteChanged (true, 1, true); }, "", true, 0, [&] { return device->XgetReceiveChannelName (1); }, "02" },
        { [&] { dante.XdeviceDanteTransmitEnabledChanged (false, 2, true); }, "", true, 0, [&] { return device->XgetTransmitChannelName (2); }, "03" },
        { [&] { dante.XdeviceDanteTransmitSamplingChanged (0, 48000); }, "", false, 48000, [&] { return device->XgetTransmitChannelLabel (0); }, "" },
        { [&] { dante.XdeviceDanteReceiveSamplingChanged (1, 96000); }, "", false, 96000, [&] { return device->XgetReceiveConnectionName (0); }, "" },
        { [&] { dante.XdeviceDanteTransmitNameChanged (false, 7, "Far"); }, "Far", false, 0, [&] { return device->XgetTransmitChannelName (7); }, "" },
    };

    for (const auto& c : cases)
    {
        listener.last = { "unset", false, 1 };
        c.notify();
        EXPECT_EQ (listener.last.text, juce::String (c.text)) << c.text;
        EXPECT_EQ (listener.last.flag, c.flag) << c.text;
        EXPECT_EQ (listener.last.rate, c.rate) << c.text;
        EXPECT_EQ (c.kept(), juce::String (c.expectedKept)) << c.text;
    }

    EXPECT_EQ (box.transmitNames[1], "02");
    EXPECT_EQ (box.receiveConnections[1], "");
    device->XremoveConnectionListener (&listener);
}

TEST (XDanteConnectionDetailDevice, AListenerRemovingItselfMidWalkLetsTheOthersBeCalled)
{
    XDeviceScope scope;
    auto device = detailDevice (nullptr);
    juce::StringArray log;
    XRecordingConnectionListener first (log, "A"), second (log, "B"), third (log, "C");

    for (auto* l : { &first, &second, &third })
    {
        l->expectedDevice = device.get();
        device->XaddConnectionListener (l);
    }

    // Called from the last registered to the first; C leaves during its call,
    // B takes A off during its own.
    third.removeOnCall = device.get();
    second.removeOnCall = device.get();
    second.removeTarget = &first;
    device->XdeviceDanteReceiveMuteChanged (false, 1, true);
    EXPECT_EQ (log.joinIntoString ("|"), "C in 1 1|B in 1 1");

    log.clear();
    second.removeOnCall = nullptr;
    device->XdeviceDanteReceiveMuteChanged (false, 2, true);
    EXPECT_EQ (log.joinIntoString ("|"), "B in 1 2");
}

TEST (XDanteConnectionDetailDevice, DetailAndIdentityNotifications)
{
    juce::ScopedJuceInitialiser_GUI messageThread;
    XDeviceScope scope;
    auto device = detailDevice (nullptr);
    device->danteDeviceName = "first";
    XCountingDetailListener a, b;
    device->XaddDetailListener (&a);
    device->XaddDetailListener (&b);
    XChangeCounter changes (*device);

    device->XdeviceDanteDeviceDetailChangedHandler();
    EXPECT_EQ (a.count, 1);
    EXPECT_EQ (b.count, 1);
    EXPECT_EQ (changes.delivered(), 0);

    device->XdeviceDanteIdentityChangedHandler ("renamed", "", "");
    EXPECT_EQ (device->compName, "renamed");
    EXPECT_EQ (device->danteDeviceName, "first");
    EXPECT_EQ (changes.delivered(), 1);
}

TEST (XDanteConnectionDetailDevice, ChannelPointsAreDanteDetailPoints)
{
    XDeviceScope scope;
    auto device = detailDevice (nullptr);
    EXPECT_TRUE (device->nonEditable);
    device->XsetNumOfDanteInputOutput (2, 16, 8);
    ASSERT_EQ (device->inputPoints.size(), 16);
    ASSERT_EQ (device->outputPoints.size(), 8);

    for (auto* list : { &device->inputPoints, &device->outputPoints })
        for (auto* point : *list)
            EXPECT_EQ (point->ioPointType, XIOTYPE_DANTE_DETAIL);

    EXPECT_EQ (device->XgetNetworkViewGUIObjectID(), 410007);
}

TEST (XDanteConnectionDetailDevice, ViewCommandsReachOnlyDanteBoxes)
{
    XDeviceScope scope;
    auto& box = scope.seam.add (50);
    XDanteConnectionDetailDevice::XconfigConnectDeviceReceiveChannel (&box, 3, "out 1", "stagebox");
    XDanteConnectionDetailDevice::XconfigDeviceUnicastPerformance (&box, 1000, 16);
    XDanteConnectionDetailDevice::XconfigConnectDeviceReceiveChannel (nullptr, 3, "out 1", "stagebox");
    EXPECT_EQ (box.calls, juce::StringArray ({ "rxconnect 3 'out 1'@'stagebox'", "unicast 1000 16" }));

    box.calls.clear();
    box.dante = false;
    XDanteConnectionDetailDevice::XconfigConnectDeviceReceiveChannel (&box, 3, "out 1", "stagebox");
    XDanteConnectionDetailDevice::XconfigDeviceUnicastPerformance (&box, 1000, 16);
    EXPECT_TRUE (box.calls.isEmpty());
}

TEST (XDanteConnectionDetailDevice, CloneCopiesTheDanteNameOnlyToItsOwnKind)
{
    XDeviceScope scope;
    auto source = detailDevice (nullptr);
    source->danteDeviceName = "stagebox";
    auto target = detailDevice (nullptr);
    source->XobjectClone (target.get(), true);
    EXPECT_EQ (target->danteDeviceName, "stagebox");

    XLogCapture log;
    auto plain = XmakeDevice<XDanteDevice> (genericDante);
    source->XobjectClone (plain.get(), true);
    EXPECT_TRUE (log.contains ("XDanteConnectionDetailDevice::XobjectClone: Invalid object type!"));
}
