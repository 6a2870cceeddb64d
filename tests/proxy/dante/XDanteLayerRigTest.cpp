#include "XDanteLayerRig.h"

#include <KavrelTestSupport.h>

#include <gtest/gtest.h>

namespace
{
    // The rig is a base class, so its destructor stops the layer once the test body is done, also
    // when a failed ASSERT left the body early.
    class XDanteLayerRigTest : public ::testing::Test, public XDanteLayerRig
    {
    protected:
        /** Two devices of four channels each way, the layer started and their
            channels read; txName: the name of dante-02's first transmit channel. */
        void readTwoDevices (XLogCapture& log, juce::String& txName)
        {
            addDevices (2, 4, true);
            ASSERT_TRUE (startStandIn());
            ASSERT_TRUE (startLayer());
            ASSERT_TRUE (waitFor ([&] { return records() == 2; }, 20)) << records();
            // The status messages below are relayed one time, so they wait until the layer has
            // logged its registration for them.
            ASSERT_TRUE (waitFor ([&] { return log.contains ("Conmon Global status registration successful."); }, 10));
            sendStatus (1);
            sendStatus (2);
            // Two devices with four receive channels give 8 rxname lines. The txname of dante-02
            // is awaited separately, because that name is what the callers subscribe to.
            ASSERT_TRUE (waitFor ([&] { return recorder.count ("rxname ") >= 8 && recorder.count ("txname dante-02 0 ") >= 1; }, 30));

            // A line reads "txname device index name label", so the name is what stands between
            // the prefix and the next space; a name with a space in it would be cut there. If
            // several lines match, the last one wins, which is the name reported most recently.
            for (auto& line : recorder.all())
                if (line.startsWith ("txname dante-02 0 "))
                    txName = line.fromFirstOccurrenceOf ("txname dante-02 0 ", false, false).upToFirstOccurrenceOf (" ", false, false);
        }
    };
}

//==============================================================================
TEST_F (XDanteLayerRigTest, DevicesBecomeCompleteRecordsAndFollowChanges)
{
    constexpr int count = 8;
    addDevices (count, 4, true);
    ASSERT_TRUE (startStandIn());
    // Capturing begins before the layer starts, so that the lines of its start are in the log when
    // they are looked for below.
    XLogCapture log (XLOG_DEBUG);
    ASSERT_TRUE (startLayer());
    ASSERT_TRUE (waitFor ([&] { return records() == count; }, 20)) << records();
    ASSERT_TRUE (waitFor ([&] { return log.contains ("Conmon Global status registration successful."); }, 10));

    for (int i = 1; i <= count; ++i)
        sendStatus (i);

    // With 8 devices this asks for at least 8 online lines and 4 * 8 = 32 rxname lines. Lines are
    // counted, not distinct channels.
    ASSERT_TRUE (waitFor ([&] { return recorder.count ("online ") >= count && recorder.count ("rxname ") >= 4 * count; }, 30))
        << recorder.count ("online ") << " online, " << recorder.count ("rxname ") << " receive channel names";

    for (int i = 1; i <= count; ++i)
    {
        // The lines expected below follow from the fixed values that sendStatus relays for device
        // i.
        const juce::String d (deviceName (i));
        // The version 0x01000002 is shown as 1.0.2: the top byte, the next byte and the low 16
        // bits. The last field is the eight bytes of the manufacturer id read as one integer in
        // this machine's byte order.
        EXPECT_TRUE (recorder.has ("identity " + d + " Kavrel KV8 1.0.2 " + juce::String::toHexString ((juce::int64) *reinterpret_cast<const juce::uint64*> ("KAVRELMF")))) << d;
        // The record's id is the MAC 02:00:00:00:00:i read as a 48-bit number, so device 3 has
        // 0x020000000003. It is written in decimal, the address in hexadecimal.
        EXPECT_TRUE (recorder.has ("interface " + d + " " + juce::String (0x020000000000LL + i) + " 1 0 7f000001")) << d;
        EXPECT_TRUE (recorder.has ("versions " + d + " Brooklyn 4.1.0.9 1.2.3.7")) << d;
        EXPECT_TRUE (recorder.has ("srate " + d + " 48000 3")) << d;
        EXPECT_TRUE (recorder.has ("encoding " + d + " 24 3")) << d;
        EXPECT_TRUE (recorder.has ("clocking " + d + " 4")) << d;
        // The 8192 sent becomes 8192 * 8 / 1024 = 64 in the upper half of the tx value. The final
        // 0 is the lower half of the rx value, so the received 1024 does not show in this line.
        EXPECT_TRUE (recorder.has ("ifstat " + d + " 0 64 0")) << d;
        EXPECT_TRUE (recorder.has ("io " + d + " 4 4")) << d;
        EXPECT_TRUE (recorder.has ("online " + d + " 1")) << d;
    }

    EXPECT_TRUE (log.contains ("+++++++ Subscribing to remote dante host \"dante-01\""));
    EXPECT_TRUE (log.contains ("Conmon message sending successful.")) << "queries 193, 97 and 19 answered";

    // A subscription posted from this thread reaches the device, and its
    // change notice brings the re-read receive channel back.
    juce::String txName;

    for (auto& line : recorder.all())
        if (line.startsWith ("txname dante-02 0 "))
            txName = line.fromFirstOccurrenceOf ("txname dante-02 0 ", false, false).upToFirstOccurrenceOf (" ", false, false);

    ASSERT_TRUE (txName.isNotEmpty());
    // The command runs later on the Dante thread, so it takes txName by value and looks the record
    // up there instead of carrying a pointer to it across threads.
    ASSERT_TRUE (XDanteBase::XgetInstance()->XpostCommand ([txName]
    {
        if (auto* r = XDanteProcessDeviceList::XgetInstance()->XfindByName ("dante-01"))
            XDanteRouteProcessor::XgetInstance()->XsubscribeReceiveChannel (*r, 0, txName, "dante-02");
    }));

    const auto wanted = (txName + "@dante-02").toStdString();
    // The layer counts receive channels from 0 and the simulator from 1, so channel 0 of the
    // request is subscription 1 here.
    ASSERT_TRUE (waitFor ([&] { return sims[0]->with ([] (XDevsimDanteRouter& r) { return r.subscription (1); }) == wanted; }, 10));
    relay ("dante-01", XDanteStatusBody::change (0x0102));
    EXPECT_TRUE (waitFor ([&] { return recorder.has ("rxconnection dante-01 0 " + juce::String (wanted)); }, 10));

    // A goodbye ends the record and leaves nothing that names it.
    dns.withdraw ("_netaudio-arc._udp.", deviceName (count), if_nametoindex ("lo"));
    // Both advertisements go, with the interface index they were published under, so that neither
    // service still speaks for the device.
    dns.withdraw ("_netaudio-cmc._udp.", deviceName (count), if_nametoindex ("lo"));
    EXPECT_TRUE (waitFor ([&] { return recorder.has ("online " + juce::String (deviceName (count)) + " 0"); }, 10));
    EXPECT_EQ (records(), count - 1);

    // Stopped by hand so that the time can be checked and errors raised while stopping are counted
    // too; the rig's destructor calls stopLayer() again.
    const auto stopMs = stopLayer();
    EXPECT_LT (stopMs, 10000);
    EXPECT_EQ (errors.count(), 0u) << "no Dante error with the services present";
}

TEST_F (XDanteLayerRigTest, WithoutTheLocalServicesBrowseAndRoutingStillWork)
{
    addDevices (3, 2, true);
    ASSERT_TRUE (startLayer());

    ASSERT_TRUE (waitFor ([&] { return recorder.count ("online ") >= 3 && recorder.count ("rxname ") >= 6; }, 30))
        << recorder.count ("online ") << " online";
    // The two spaces after KV8 enclose an empty version, which the TXT record does not carry. The
    // manufacturer name is padded with zeros to eight bytes to form the id.
    EXPECT_TRUE (recorder.has ("identity dante-01 Kavrel KV8  " + juce::String::toHexString ((juce::int64) [] { juce::uint64 v = 0; std::memcpy (&v, "Kavrel\0\0", 8); return v; }())))
        << "identity from the conmon TXT record";
    bool standsIn = false;

    // Provisional ids count up from 281474976710656, and the devices may be found in any order.
    // The prefix leaves out the last digit, so it matches whichever of the first ids dante-01 was
    // given.
    for (auto& line : recorder.all())
        standsIn = standsIn || (line.startsWith ("interface dante-01 28147497671065") && line.endsWith (" 1 0 7f000001"));

    EXPECT_TRUE (standsIn) << "the routing address stands in for interface 0, under the provisional id";

    // Reported once, through the system-error listeners, as a warning.
    juce::Thread::sleep (3000);
    // The three seconds before this give a repeated report time to arrive; exactly one may be
    // there.
    ASSERT_EQ (errors.count(), 1u);
    EXPECT_EQ (errors.reports[0].first, KAVREL_DANTE_ERROR_WARNING);
    EXPECT_LT (stopLayer(), 10000);
}

TEST_F (XDanteLayerRigTest, ADeviceThatStopsAnsweringGoesOffline)
{
    addDevices (2, 2, true);
    ASSERT_TRUE (startLayer());
    ASSERT_TRUE (waitFor ([&] { return recorder.count ("online ") >= 2; }, 30));

    // dante-02 goes silent: its routing requests are no longer answered.
    sims[1].reset();
    ASSERT_TRUE (XDanteBase::XgetInstance()->XpostCommand ([]
    {
        if (auto* r = XDanteProcessDeviceList::XgetInstance()->XfindByName ("dante-02"))
            XDanteRouteProcessor::XgetInstance()->XpingDevice (*r, false);
    }));

    // The limit is long because the ping has to time out and use up its retries before the record
    // is ended.
    EXPECT_TRUE (waitFor ([&] { return recorder.has ("online dante-02 0"); }, 60));
    EXPECT_EQ (records(), 1);

    // Starts at -1 so that a command that did not run cannot pass for a count of 0.
    int slotsLeft = -1;
    EXPECT_TRUE (onDante ([&] { slotsLeft = XDanteRouteProcessor::XgetInstance()->slots.XcountTaken(); }));
    EXPECT_EQ (slotsLeft, 0);
    EXPECT_LT (stopLayer(), 10000);
}

TEST_F (XDanteLayerRigTest, ADeviceInTheErrorStateIsOpenedAgain)
{
    addDevices (1, 2, true);
    XLogCapture log (XLOG_DEBUG);
    ASSERT_TRUE (startLayer());
    ASSERT_TRUE (waitFor ([&] { return recorder.count ("online dante-01 1") >= 1; }, 30));

    // One answer from a wrong port puts the routing device in ERROR.
    sims[0]->with ([] (XDevsimDanteRouter& r) { r.knobs.otherPort = true; return 0; });
    ASSERT_TRUE (XDanteBase::XgetInstance()->XpostCommand ([]
    {
        if (auto* r = XDanteProcessDeviceList::XgetInstance()->XfindByName ("dante-01"))
            XDanteRouteProcessor::XgetInstance()->XupdateReceiveChannelInfo (*r);
    }));

    ASSERT_TRUE (waitFor ([&] { return log.contains ("Device has entered the ERROR state"); }, 10));
    // The simulator answers properly again before the layer reopens the device, so the reopening
    // can succeed.
    sims[0]->with ([] (XDevsimDanteRouter& r) { r.knobs.otherPort = false; return 0; });

    // After the back-off it is opened again and answers as before.
    EXPECT_TRUE (waitFor ([&] { return recorder.count ("online dante-01 1") >= 2; }, 20));
    // Reopening keeps the one record and adds no second.
    EXPECT_EQ (records(), 1);
}

TEST_F (XDanteLayerRigTest, TheHostsDanteInterfacesAndThePrimaryReachTheViewsListener)
{
    // The callbacks arrive while the test thread polls, so the mutex guards both fields.
    struct Interfaces : public XDanteCMMNetworkListener
    {
        void XdanteCMMCurrentPrimaryInterfaceUpdated (const juce::String& name) override
        {
            const std::lock_guard<std::mutex> lock (mutex);
            primary = name;
        }

        void XdanteCMMAvailableNetworkInterfaceUpdated (const juce::StringArray& names) override
        {
            const std::lock_guard<std::mutex> lock (mutex);
            available = names;
        }

        std::mutex mutex;
        juce::String primary;
        juce::StringArray available;
    } view;

    ASSERT_TRUE (startStandIn());
    // Added before the start so that the first report of the interfaces reaches the view.
    XDanteBase::XgetInstance()->XaddCMMNetworkListener (&view);
    ASSERT_TRUE (startLayer());

    // The stand-in offers the namespace's interfaces with the first as primary.
    const auto ready = [&]
    {
        const std::lock_guard<std::mutex> lock (view.mutex);
        return view.available.contains ("dkv0") && view.primary.isNotEmpty();
    };
    EXPECT_TRUE (waitFor (ready, 15)) << view.available.joinIntoString (",") << " primary \"" << view.primary << "\"";
    EXPECT_FALSE (view.available.contains ("lo"));
    EXPECT_TRUE (view.available.contains (view.primary));
    // The view is a local and the layer runs on until the fixture goes, so it has to be taken off
    // the list first.
    XDanteBase::XgetInstance()->XremoveCMMNetworkListener (&view);
}

TEST_F (XDanteLayerRigTest, ASubscriptionTheDeviceTookIsReadBackWithoutWaitingForItsChangeNotice)
{
    XLogCapture log (XLOG_DEBUG);
    juce::String txName;
    // An ASSERT inside the helper leaves just the helper; this wrapper ends the test too when
    // reading the devices failed.
    ASSERT_NO_FATAL_FAILURE (readTwoDevices (log, txName));

    // The device's notice of the change is lost on the way (none is relayed
    // here): what the device took comes back all the same, the device asked.
    ASSERT_TRUE (XDanteBase::XgetInstance()->XpostCommand ([txName]
    {
        if (auto* r = XDanteProcessDeviceList::XgetInstance()->XfindByName ("dante-01"))
            XDanteRouteProcessor::XgetInstance()->XsubscribeReceiveChannel (*r, 0, txName, "dante-02");
    }));

    const auto wanted = (txName + "@dante-02").toStdString();
    ASSERT_TRUE (waitFor ([&] { return sims[0]->with ([] (XDevsimDanteRouter& r) { return r.subscription (1); }) == wanted; }, 10));
    EXPECT_TRUE (waitFor ([&] { return recorder.has ("rxconnection dante-01 0 " + juce::String (wanted)); }, 5));
}

// A hundred thousand made-up channel instances from ten hosts, which nobody
// answers a resolve of: the Dante thread takes them in and is free again at
// once, and a subscription shows as quickly as without them.
TEST_F (XDanteLayerRigTest, AfterAFloodOfMadeUpInstancesASubscriptionShowsWithinThreeSeconds)
{
    XLogCapture log (XLOG_DEBUG);
    juce::String txName;
    ASSERT_NO_FATAL_FAILURE (readTwoDevices (log, txName));

    for (int sender = 0; sender < 10; ++sender)
        for (int i = 0; i < 10000; ++i)
        {
            // Made up of 10 senders with 10,000 names each, such as "0@flood-3". They are channel
            // instances without a matching device service, and a resolve of them goes unanswered.
            DanteDnsSdFake::Instance made;
            made.type = "_netaudio-chan._udp.";
            made.name = std::to_string (i) + "@flood-" + std::to_string (sender);
            made.interfaceIndex = if_nametoindex ("lo");
            made.host = "flood-" + std::to_string (sender) + ".local.";
            made.txt = danteTxtRecord ({ "id=1", "rate=48000", "enc=24", "default" });
            made.answersResolves = false;
            dns.publish (made);
        }

    // Asked behind the flood's advertisements.
    const auto floodEnd = std::chrono::steady_clock::now();
    ASSERT_TRUE (XDanteBase::XgetInstance()->XpostCommand ([txName]
    {
        if (auto* r = XDanteProcessDeviceList::XgetInstance()->XfindByName ("dante-01"))
            XDanteRouteProcessor::XgetInstance()->XsubscribeReceiveChannel (*r, 0, txName, "dante-02");
    }));

    const auto wanted = (txName + "@dante-02").toStdString();
    // Three seconds cover both the backlog of the flood and the whole way of the subscription to
    // the device and back.
    ASSERT_TRUE (waitFor ([&] { return recorder.has ("rxconnection dante-01 0 " + juce::String (wanted)); }, 3))
        << "the Dante thread is still busy with the flood";
    std::printf ("after a flood of 100,000 instances the subscription showed in %.2f s\n",
                 std::chrono::duration<double> (std::chrono::steady_clock::now() - floodEnd).count());
    EXPECT_EQ (records(), 2) << "none of the flood became a device";
}
