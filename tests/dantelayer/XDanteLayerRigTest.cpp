#include "XDanteLayerTestSupport.h"

#include "DanteDnsSdFake.h"
#include "DanteLocalProcess.h"
#include "DanteRoutingSim.h"
#include "DanteTxtRecord.h"

#include <dante/XDanteBrowseProcessor.h>
#include <dante/XDanteConmonProcessor.h>
#include <dante/XDanteRouteProcessor.h>

#include <KavrelTestSupport.h>

#include <gtest/gtest.h>

#include <chrono>
#include <net/if.h>

namespace
{
    // Reports can arrive on another thread than the one that counts them, so the handler and count
    // both lock the mutex.
    class XDanteLayerErrorRecorder : public XDanteSystemErrorListener
    {
    public:
        void XdanteSystemErrorHandler (KavrelDanteErrorType type, const juce::String& text) override
        {
            const std::lock_guard<std::mutex> lock (mutex);
            reports.push_back ({ type, text });
        }

        size_t count() const
        {
            const std::lock_guard<std::mutex> lock (mutex);
            return reports.size();
        }

        mutable std::mutex mutex;
        std::vector<std::pair<KavrelDanteErrorType, juce::String>> reports;
    };

    /** Simulated Dante devices on 127.0.0.1 found through the in-memory
        DNS-SD service, the layer started on its thread, and (optionally) the
        stand-in for the local Dante services relaying status messages as the
        devices would send them. */
    class XDanteLayerRigTest : public ::testing::Test
    {
    protected:
        void TearDown() override
        {
            // TearDown also runs after a failed ASSERT, so the layer is gone before recorder and
            // errors, which it was given by address, are destroyed with the fixture. A test that
            // stopped the layer itself comes through here a second time.
            stopLayer();
        }

        void addDevices (int count, int channels, bool conmonService)
        {
            for (int i = 1; i <= count; ++i)
            {
                const auto name = "dante-" + juce::String (i).paddedLeft ('0', 2).toStdString();
                // The simulator is created first because the announcement carries its port.
                sims.push_back (std::make_unique<DanteRoutingSim> (name, channels));

                DanteDnsSdFake::Instance arc;
                arc.type = "_netaudio-arc._udp.";
                arc.name = name;
                arc.interfaceIndex = if_nametoindex ("lo");
                arc.port = sims.back()->port();
                arc.txt = danteTxtRecord ({ "arcp_vers=2.7.41", "arcp_min=2.7.0", "router_vers=4.1.0" });
                dns.publish (arc);

                if (conmonService)
                {
                    DanteDnsSdFake::Instance cmc = arc;
                    cmc.type = "_netaudio-cmc._udp.";
                    cmc.port = 8800;
                    // Device 1 gets the id 0000020000000001, the same number as the MAC
                    // 02:00:00:00:00:01 in sendStatus. The two digits are decimal, so id and MAC
                    // agree only for i up to 9.
                    cmc.txt = danteTxtRecord ({ "id=00000200000000" + juce::String (i).paddedLeft ('0', 2).toStdString(),
                                                "process=0", "cmcp_vers=1.2.0", "cmcp_min=1.0.0", "mf=Kavrel", "model=KV8" });
                    dns.publish (cmc);
                }
            }
        }

        void startLayer (juce::uint16 conmonPort, juce::uint16 configPort)
        {
            auto* base = XDanteBase::XgetInstance();
            // Registered before the start, so that the first events are recorded too. A failed
            // ASSERT below leaves only this helper, not the test that called it.
            base->XaddNetworkListener (&recorder);
            base->XaddSystemErrorListener (&errors);
            XDanteBase::XStartOptions options;
            options.conmonPort = conmonPort;
            options.cmmPort = configPort;
            ASSERT_TRUE (base->XstartDanteProcessing (options));
        }

        /** Stops and tears down; how long it took. */
        juce::int64 stopLayer()
        {
            const auto start = juce::Time::getMillisecondCounterHiRes();
            XDanteBase::XdeleteInstance();
            return (juce::int64) (juce::Time::getMillisecondCounterHiRes() - start);
        }

        /** Runs f on the Dante thread and waits for it. */
        template <typename F>
        void onDante (F f)
        {
            juce::WaitableEvent done;
            // The signal comes after f, so what f wrote to the caller's variables is complete when
            // wait returns. A failed ASSERT leaves only this helper, and the caller's variables
            // may then still hold their initial values.
            ASSERT_TRUE (XDanteBase::XgetInstance()->XpostCommand ([&] { f(); done.signal(); }));
            ASSERT_TRUE (done.wait (5000));
        }

        template <typename Condition>
        static bool waitFor (Condition condition, double seconds)
        {
            const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds ((int) (seconds * 1000));

            // The condition is tested before the deadline, so it is tried at least once, and a
            // result that arrives during the last sleep still counts.
            while (! condition())
            {
                if (std::chrono::steady_clock::now() > end)
                    return false;

                juce::Thread::sleep (20);
            }

            return true;
        }

        int records()
        {
            int n = 0;
            onDante ([&] { n = XDanteProcessDeviceList::XgetInstance()->Xsize(); });
            return n;
        }

        /** Status messages as device i would send them, relayed by the stand-in. */
        void sendStatus (int i)
        {
            const auto device = deviceName (i);
            // The first test expects this MAC back as 0x020000000000 + i, which for device 3 is
            // 2199023255555.
            const std::array<juce::uint8, 6> mac { 0x02, 0, 0, 0, 0, (juce::uint8) i };
            relay (device, XDanteStatusBody::interfaces ({ mac }, 1, 0x7F000001));
            // 0x01000002 comes back as version 1.0.2, and 0x04010000 together with 9 in the next
            // message as 4.1.0.9.
            relay (device, XDanteStatusBody::manufacturer ("Kavrel", "KV8", 0x01000002));
            relay (device, XDanteStatusBody::versions (0x04010000, 9, "Brooklyn"));
            relay (device, XDanteStatusBody::list (0x0080, 48000, { 44100, 48000, 96000 }));
            relay (device, XDanteStatusBody::list (0x0082, 24, { 16, 24, 32 }));
            relay (device, XDanteStatusBody::clocking (4, { 9, 6 }));
            relay (device, XDanteStatusBody::ifstats ({ { 8192, 1024, 0, 0 } }));
        }

        void relay (const std::string& device, const XDanteStatusBody& body)
        {
            // A conmon message: the 24-byte head, then the body.
            std::string head (48, '0');
            // The length covers head and body and goes into characters 4 to 7 as four hex digits,
            // highest first. A body of 40 bytes gives 64, written 0040; more than 65535 would not
            // fit.
            const int total = 24 + body.size;
            const char* digits = "0123456789abcdef";
            head[0] = 'f'; head[1] = 'f'; head[2] = 'f'; head[3] = 'f';
            head[4] = digits[(total >> 12) & 15]; head[5] = digits[(total >> 8) & 15];
            head[6] = digits[(total >> 4) & 15]; head[7] = digits[total & 15];
            // Two characters make one byte, so position 32 is byte 16 and the text fills the last
            // eight bytes of the head.
            head.replace (32, 16, "417564696e617465");   // "Audinate"
            standIn->command ("message 2 1 " + device + " " + head + body.hex());
        }

        static std::string deviceName (int i)
        {
            return "dante-" + juce::String (i).paddedLeft ('0', 2).toStdString();
        }

        DanteDnsSdFake dns;
        // sims[i - 1] plays device i. Resetting an element silences the device while its
        // announcement in dns stays.
        std::vector<std::unique_ptr<DanteRoutingSim>> sims;
        std::unique_ptr<DanteLocalProcess> standIn;
        XDanteNetworkRecorder recorder;
        XDanteLayerErrorRecorder errors;
    };
}

//==============================================================================
TEST_F (XDanteLayerRigTest, DevicesBecomeCompleteRecordsAndFollowChanges)
{
    constexpr int count = 8;
    addDevices (count, 4, true);
    standIn = std::make_unique<DanteLocalProcess>();
    ASSERT_TRUE (standIn->running());

    // The stand-in answers subscriptions only for devices it has heard of.
    for (int i = 1; i <= count; ++i)
        relay (deviceName (i), XDanteStatusBody::change (0x0106));

    XLogCapture log (XLOG_DEBUG);
    startLayer (standIn->conmonPort, standIn->configPort);
    ASSERT_TRUE (waitFor ([&] { return records() == count; }, 20)) << records();
    // The statuses are sent once and not repeated, so the registration has to be confirmed before
    // they go out.
    ASSERT_TRUE (waitFor ([&] { return log.contains ("Conmon Global status registration successful."); }, 10));

    for (int i = 1; i <= count; ++i)
        sendStatus (i);

    ASSERT_TRUE (waitFor ([&] { return recorder.count ("online ") >= count && recorder.count ("rxname ") >= 4 * count; }, 30))
        << recorder.count ("online ") << " online, " << recorder.count ("rxname ") << " receive channel names";

    for (int i = 1; i <= count; ++i)
    {
        const juce::String d (deviceName (i));
        EXPECT_TRUE (recorder.has ("identity " + d + " Kavrel KV8 1.0.2 " + juce::String::toHexString ((juce::int64) *reinterpret_cast<const juce::uint64*> ("KAVRELMF")))) << d;
        EXPECT_TRUE (recorder.has ("interface " + d + " " + juce::String (0x020000000000LL + i) + " 1 0 7f000001")) << d;
        EXPECT_TRUE (recorder.has ("versions " + d + " Brooklyn 4.1.0.9 1.2.3.7")) << d;
        EXPECT_TRUE (recorder.has ("srate " + d + " 48000 3")) << d;
        EXPECT_TRUE (recorder.has ("encoding " + d + " 24 3")) << d;
        EXPECT_TRUE (recorder.has ("clocking " + d + " 4")) << d;
        EXPECT_TRUE (recorder.has ("ifstat " + d + " 0 64 0")) << d;
        EXPECT_TRUE (recorder.has ("io " + d + " 4 4")) << d;
        EXPECT_TRUE (recorder.has ("online " + d + " 1")) << d;
    }

    EXPECT_TRUE (log.contains ("+++++++ Subscribing to remote dante host \"dante-01\""));
    EXPECT_TRUE (log.contains ("Conmon message sending successful.")) << "queries 193, 97 and 19 answered";

    // A subscription posted from this thread reaches the device, and its
    // change notice brings the re-read receive channel back.
    juce::String txName;

    // The name ends at the next space. The loop does not stop at a match, so the latest recorded
    // name wins.
    for (auto& line : recorder.all())
        if (line.startsWith ("txname dante-02 0 "))
            txName = line.fromFirstOccurrenceOf ("txname dante-02 0 ", false, false).upToFirstOccurrenceOf (" ", false, false);

    ASSERT_TRUE (txName.isNotEmpty());
    // txName is captured by value because the command runs later on the Dante thread. If dante-01
    // has no record by then, nothing is sent and the wait below runs out.
    ASSERT_TRUE (XDanteBase::XgetInstance()->XpostCommand ([txName]
    {
        if (auto* r = XDanteProcessDeviceList::XgetInstance()->XfindByName ("dante-01"))
            XDanteRouteProcessor::XgetInstance()->XsubscribeReceiveChannel (*r, 0, txName, "dante-02");
    }));

    const auto wanted = (txName + "@dante-02").toStdString();
    // Receive channel 0 of the layer is channel 1 in the simulated router. The request must have
    // arrived there before the change is announced.
    ASSERT_TRUE (waitFor ([&] { return sims[0]->with ([] (XDevsimDanteRouter& r) { return r.subscription (1); }) == wanted; }, 10));
    relay ("dante-01", XDanteStatusBody::change (0x0102));
    EXPECT_TRUE (waitFor ([&] { return recorder.has ("rxconnection dante-01 0 " + juce::String (wanted)); }, 10));

    // A goodbye ends the record and leaves nothing that names it.
    dns.withdraw ("_netaudio-arc._udp.", deviceName (count), if_nametoindex ("lo"));
    // The device was published under two service types, so both are withdrawn. Its simulator keeps
    // running: the goodbye, not silence, ends the record.
    dns.withdraw ("_netaudio-cmc._udp.", deviceName (count), if_nametoindex ("lo"));
    EXPECT_TRUE (waitFor ([&] { return recorder.has ("online " + juce::String (deviceName (count)) + " 0"); }, 10));
    EXPECT_EQ (records(), count - 1);

    // Stopping here lets the time be checked and makes the error count include the shutdown.
    const auto stopMs = stopLayer();
    EXPECT_LT (stopMs, 10000);
    EXPECT_EQ (errors.count(), 0u) << "no Dante error with the services present";
}

TEST_F (XDanteLayerRigTest, WithoutTheLocalServicesBrowseAndRoutingStillWork)
{
    addDevices (3, 2, true);
    // Nothing is started on these ports and standIn stays null, so no status message adds to what
    // DNS-SD and routing deliver.
    const auto unused = danteLocalFreePort();
    startLayer (unused, danteLocalFreePort());

    ASSERT_TRUE (waitFor ([&] { return recorder.count ("online ") >= 3 && recorder.count ("rxname ") >= 6; }, 30))
        << recorder.count ("online ") << " online";
    // The double space is an empty version, which a status message fills in the first test. The
    // manufacturer is padded with zeros to eight bytes and read as a host-order integer, on a
    // little-endian machine 6c657276614b.
    EXPECT_TRUE (recorder.has ("identity dante-01 Kavrel KV8  " + juce::String::toHexString ((juce::int64) [] { juce::uint64 v = 0; std::memcpy (&v, "Kavrel\0\0", 8); return v; }())))
        << "identity from the conmon TXT record";
    bool standsIn = false;

    // 2^48 is 281474976710656, one more than the largest 48-bit MAC; only its front is compared,
    // which leaves the last digit open.
    for (auto& line : recorder.all())
        standsIn = standsIn || (line.startsWith ("interface dante-01 28147497671065") && line.endsWith (" 1 0 7f000001"));

    EXPECT_TRUE (standsIn) << "the routing address stands in for interface 0, under the provisional id";

    // Reported once, through the system-error listeners, as a warning.
    juce::Thread::sleep (3000);
    // The pause gives a repeated report time to show up. An ASSERT is needed because reports[0] is
    // read next.
    ASSERT_EQ (errors.count(), 1u);
    EXPECT_EQ (errors.reports[0].first, KAVREL_DANTE_ERROR_WARNING);
    EXPECT_LT (stopLayer(), 10000);
}

TEST_F (XDanteLayerRigTest, ADeviceThatStopsAnsweringGoesOffline)
{
    addDevices (2, 2, true);
    startLayer (danteLocalFreePort(), danteLocalFreePort());
    ASSERT_TRUE (waitFor ([&] { return recorder.count ("online ") >= 2; }, 30));

    // dante-02 goes silent: its routing requests are no longer answered.
    sims[1].reset();
    // The announcement stays published, so no goodbye ends this record. The ping gives the layer a
    // request to dante-02 that gets no answer.
    ASSERT_TRUE (XDanteBase::XgetInstance()->XpostCommand ([]
    {
        if (auto* r = XDanteProcessDeviceList::XgetInstance()->XfindByName ("dante-02"))
            XDanteRouteProcessor::XgetInstance()->XpingDevice (*r, false);
    }));

    EXPECT_TRUE (waitFor ([&] { return recorder.has ("online dante-02 0"); }, 60));
    // Read once without waiting: when the offline line is recorded, the record must already be
    // gone, while dante-01 stays.
    EXPECT_EQ (records(), 1);

    // Starting at -1 keeps a command that never ran from passing as zero. Requests to the lost
    // device must not go on holding slots.
    int slotsLeft = -1;
    onDante ([&] { slotsLeft = XDanteRouteProcessor::XgetInstance()->slots.XcountTaken(); });
    EXPECT_EQ (slotsLeft, 0);
    EXPECT_LT (stopLayer(), 10000);
}
