// The Dante layer on its thread against devsim's eight simulated Dante
// devices in the avahi rig: found through the application side's avahi-daemon,
// opened over ARCP, and kept current from conmon through the stand-in for the
// local Dante services, which reaches the devices over its own link.

#include "XDanteLayerTestSupport.h"

#include "DanteLocalProcess.h"
#include "XDanteRigDevsim.h"

#include <KavrelTestSupport.h>

#include <dante/XDanteBrowseProcessor.h>
#include <dante/XDanteConmonProcessor.h>
#include <dante/XDanteRouteProcessor.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

namespace
{
    constexpr int xDanteLayerDeviceRigCount = 8;

    /** Receive-channel change notices as they reach the layer from conmon. */
    class XDanteLayerDeviceRigNotices : public XDanteProcessorListener
    {
    public:
        void XdanteConmonReceiveChannelChangedHandler (XDanteProcessDevice* record) override
        {
            if (record != nullptr && record->name == "dante-01")
                ++receiveChannelChanges;
        }

        std::atomic<int> receiveChannelChanges { 0 };
    };

    class XDanteLayerDeviceRig : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            if (std::getenv ("KAVREL_DEVSIM_CONTROL") == nullptr)
                GTEST_SKIP() << "runs in the device rig only";
        }

        void TearDown() override
        {
            XDanteBase::XdeleteInstance();
        }

        static juce::String name (int i)   { return "dante-" + juce::String (i).paddedLeft ('0', 2); }

        bool startLayer (bool withStandIn)
        {
            XDanteBase::XStartOptions options;

            if (withStandIn)
            {
                standIn = std::make_unique<DanteLocalProcess> (std::vector<std::string> { "--devices", "--conmon-port", "0",
                                                                                          "--config-port", "0", "--control-port", "0" });

                if (! standIn->running())
                    return false;

                options.conmonPort = standIn->conmonPort;
                options.cmmPort = standIn->configPort;
            }
            else
            {
                // Ports where nothing listens: the services are missing.
                options.conmonPort = danteLocalFreePort();
                options.cmmPort = danteLocalFreePort();
            }

            auto* base = XDanteBase::XgetInstance();
            base->XaddNetworkListener (&recorder);
            base->XaddSystemErrorListener (&errors);
            return base->XstartDanteProcessing (options);
        }

        /** Stops the layer; how long it took in milliseconds. */
        static double stopLayer()
        {
            const auto start = std::chrono::steady_clock::now();
            XDanteBase::XdeleteInstance();
            return std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - start).count();
        }

        template <typename F>
        static bool onDante (F f)   { return XdanteLayerOnDante (f); }

        template <typename Condition>
        static bool waitFor (Condition condition, double seconds)   { return XdanteLayerWaitFor (condition, seconds); }

        /** Records, and those whose routing is open and ready. */
        std::pair<int, int> records()
        {
            std::pair<int, int> n { -1, -1 };
            onDante ([&]
            {
                auto* list = XDanteProcessDeviceList::XgetInstance();
                n.first = list->Xsize();
                n.second = 0;

                for (auto* r : list->XgetRecords())
                    n.second += r->routingReady ? 1 : 0;
            });
            return n;
        }

        /** Slots of either processor still taken. */
        int slotsTaken()
        {
            int n = -1;
            onDante ([&]
            {
                n = XDanteRouteProcessor::XgetInstance()->slots.XcountTaken()
                  + XDanteConmonProcessor::XgetInstance()->slots.XcountTaken();
            });
            return n;
        }

        juce::String lineStarting (const juce::String& prefix) const
        {
            for (auto& line : recorder.all())
                if (line.startsWith (prefix))
                    return line;

            return {};
        }

        std::string dump() const
        {
            std::string text;

            for (auto& line : recorder.all())
                text += line.toStdString() + "\n";

            return text;
        }

        std::unique_ptr<DanteLocalProcess> standIn;
        XDanteNetworkRecorder recorder;
        XDanteLayerErrorRecorder errors;
    };
}

//==============================================================================
TEST_F (XDanteLayerDeviceRig, EveryDeviceIsReadFollowsChangesAndEnds)
{
    constexpr int count = xDanteLayerDeviceRigCount;
    XLogCapture log (XLOG_DEBUG);
    ASSERT_TRUE (startLayer (true));

    // Every device browsed, registered for keep-alives, identified over
    // conmon and opened for routing, its channel tables read.
    ASSERT_TRUE (waitFor ([&] { return records() == std::make_pair (count, count); }, 90))
        << records().first << " records, " << records().second << " open";
    ASSERT_TRUE (waitFor ([&]
    {
        int ready = 0;
        onDante ([&]
        {
            for (auto* r : XDanteProcessDeviceList::XgetInstance()->XgetRecords())
                ready += r->keepAliveSubscribed && r->identityKnown && ! r->identityFromTxt ? 1 : 0;
        });
        return ready == count && recorder.count ("rxname ") >= 8 * count && recorder.count ("txname ") >= 8 * count
            && recorder.count ("srate ") >= count && recorder.count ("encoding ") >= count && recorder.count ("clocking ") >= count;
    }, 90)) << dump();

    for (int i = 1; i <= count; ++i)
        XDanteBase::XsendDeviceIfstatQuery (name (i));

    ASSERT_TRUE (waitFor ([&] { return recorder.count ("ifstat ") >= count; }, 30)) << dump();

    // What the recorder saw is what devsim's devices hold (identity,
    // versions and interfaces are their answers to queries 193, 97 and 19): three profiles
    // in turn (KV-Stagebox-16, KV-Amp-4, KV-Desk-64 with two interfaces).
    const char* const models[] = { "KV-Stagebox-16", "KV-Amp-4", "KV-Desk-64" };
    const int macByte[] = { 0x10, 0x20, 0x30 };
    juce::uint64 maker = 0;
    std::memcpy (&maker, "KAVREL\0\1", 8);

    for (int i = 1; i <= count; ++i)
    {
        const auto d = name (i);
        const juce::String model (models[(i - 1) % 3]);
        const juce::uint64 mac = 0x021DC1000000ULL | ((juce::uint64) macByte[(i - 1) % 3] << 16) | (juce::uint64) i;
        const int interfaces = (i - 1) % 3 == 2 ? 2 : 1;
        SCOPED_TRACE (d.toStdString());
        EXPECT_TRUE (recorder.has ("identity " + d + " Kavrel Simulated " + model + " 1.2.0 " + juce::String::toHexString ((juce::int64) maker)));
        EXPECT_TRUE (recorder.has ("interface " + d + " " + juce::String ((juce::int64) mac) + " " + juce::String (interfaces) + " 0 "
                                   + juce::String::toHexString ((int) (0xC612000Au + (juce::uint32) (i - 1)))));
        EXPECT_TRUE (lineStarting ("versions " + d + " " + model + " ").isNotEmpty());
        EXPECT_TRUE (recorder.has ("srate " + d + " 48000 4"));
        EXPECT_TRUE (lineStarting ("encoding " + d + " 24 ").isNotEmpty());
        EXPECT_TRUE (recorder.has ("clocking " + d + " 3"));
        EXPECT_TRUE (lineStarting ("ifstat " + d + " 0 ").isNotEmpty());
        EXPECT_TRUE (recorder.has ("io " + d + " 8 8"));
        EXPECT_GE (recorder.count ("rxname " + d + " "), 8);
        EXPECT_GE (recorder.count ("txname " + d + " "), 8);
        EXPECT_TRUE (recorder.has ("online " + d + " 1"));
    }

    EXPECT_TRUE (log.contains ("Conmon Global status registration successful."));

    // A subscription posted from this thread reaches dante-01 over ARCP, its
    // change notice comes back through conmon and the re-read receive
    // channel reaches the recorder.
    const auto txLine = lineStarting ("txname dante-02 0 ");
    ASSERT_TRUE (txLine.isNotEmpty());
    const auto txName = txLine.fromFirstOccurrenceOf ("txname dante-02 0 ", false, false).upToFirstOccurrenceOf (" ", false, false);
    XDanteLayerDeviceRigNotices notices;
    ASSERT_TRUE (onDante ([&] { XDanteConmonProcessor::XgetInstance()->listeners.XaddListener (&notices); }));
    ASSERT_TRUE (XDanteBase::XgetInstance()->XpostCommand ([txName]
    {
        if (auto* r = XDanteProcessDeviceList::XgetInstance()->XfindByName ("dante-01"))
            XDanteRouteProcessor::XgetInstance()->XsubscribeReceiveChannel (*r, 0, txName, "dante-02");
    }));

    const auto wanted = txName + "@dante-02";
    EXPECT_TRUE (waitFor ([&] { return XdanteRigAskDevsim ("dante sub 1 1") == "ok " + wanted.toStdString(); }, 20))
        << XdanteRigAskDevsim ("dante sub 1 1");
    EXPECT_TRUE (waitFor ([&] { return recorder.has ("rxconnection dante-01 0 " + wanted); }, 20)) << dump();
    EXPECT_GE (notices.receiveChannelChanges.load(), 1) << "the change notice came through conmon";
    ASSERT_TRUE (onDante ([&] { XDanteConmonProcessor::XgetInstance()->listeners.XremoveListener (&notices); }));

    // A goodbye ends its record; nothing refers to it afterwards.
    ASSERT_EQ (XdanteRigAskDevsim ("dante goodbye 8"), "ok");
    EXPECT_TRUE (waitFor ([&] { return recorder.has ("online dante-08 0"); }, 30));
    EXPECT_TRUE (waitFor ([&] { return records().first == count - 1; }, 10));

    // A device that stops answering (routing and conmon) goes offline after
    // its ping retries, and its record ends.
    ASSERT_EQ (XdanteRigAskDevsim ("dante knob 7 drop 100000"), "ok");
    ASSERT_EQ (XdanteRigAskDevsim ("dante conmon 7 silent on"), "ok");
    ASSERT_TRUE (XDanteBase::XgetInstance()->XpostCommand ([]
    {
        if (auto* r = XDanteProcessDeviceList::XgetInstance()->XfindByName ("dante-07"))
            XDanteRouteProcessor::XgetInstance()->XpingDevice (*r, false);
    }));
    EXPECT_TRUE (waitFor ([&] { return recorder.has ("online dante-07 0"); }, 90)) << dump();
    EXPECT_TRUE (waitFor ([&] { return records().first == count - 2; }, 10));
    EXPECT_TRUE (waitFor ([&] { return slotsTaken() == 0; }, 10)) << slotsTaken() << " slots still taken";

    int named = -1;
    onDante ([&]
    {
        auto* list = XDanteProcessDeviceList::XgetInstance();
        named = (list->XfindByName ("dante-07") != nullptr ? 1 : 0) + (list->XfindByName ("dante-08") != nullptr ? 1 : 0);
    });
    EXPECT_EQ (named, 0);

    EXPECT_LT (stopLayer(), 10000.0);

    for (auto& [type, text] : errors.reports)
        ADD_FAILURE() << "Dante error " << (int) type << ": " << text;
}

//==============================================================================
// A suite of its own: a rig of its own, with every device answering.
class XDanteLayerDeviceRigDegraded : public XDanteLayerDeviceRig
{
};

TEST_F (XDanteLayerDeviceRigDegraded, WithoutTheLocalServicesBrowsingAndRoutingGoOn)
{
    constexpr int count = xDanteLayerDeviceRigCount;
    ASSERT_TRUE (startLayer (false));

    ASSERT_TRUE (waitFor ([&] { return records() == std::make_pair (count, count); }, 90))
        << records().first << " records, " << records().second << " open";
    ASSERT_TRUE (waitFor ([&] { return recorder.count ("rxname ") >= 8 * count && recorder.count ("online ") >= count; }, 60)) << dump();

    for (int i = 1; i <= count; ++i)
    {
        EXPECT_TRUE (recorder.has ("io " + name (i) + " 8 8")) << name (i);
        EXPECT_TRUE (lineStarting ("identity " + name (i) + " ").isNotEmpty()) << name (i) << ": identity from the conmon TXT record";
    }

    // One report, through the system-error listeners, as a warning.
    juce::Thread::sleep (3000);
    ASSERT_EQ (errors.count(), 1u);
    EXPECT_EQ (errors.reports[0].first, KAVREL_DANTE_ERROR_WARNING);
    EXPECT_LT (stopLayer(), 10000.0);
}

//==============================================================================
// A suite of its own: a rig of its own, whose devices' numbers are its own.
class XDanteLayerDeviceRigStatusLoss : public XDanteLayerDeviceRig
{
};

TEST_F (XDanteLayerDeviceRigStatusLoss, AStatusLostOnTheWayIsAskedForAgain)
{
    XLogCapture log (XLOG_DEBUG);
    ASSERT_TRUE (startLayer (true));
    ASSERT_TRUE (waitFor ([&]
    {
        bool ready = false;
        onDante ([&]
        {
            auto* r = XDanteProcessDeviceList::XgetInstance()->XfindByName ("dante-01");
            ready = r != nullptr && r->routingReady && r->keepAliveSubscribed && r->identityKnown;
        });
        return ready && recorder.has ("clocking dante-01 3") && recorder.count ("rxname dante-01 ") >= 8;
    }, 90)) << dump();

    // How many clocking, sample rate and encoding controls devsim's dante-01 was sent.
    const auto asked = []
    {
        std::vector<int> counts;

        for (const char* type : { "33", "129", "131" })
            counts.push_back (std::atoi (XdanteRigAskDevsim (std::string ("dante conmon 1 received ") + type).c_str() + 3));

        return counts;
    };
    const auto text = [] (const std::vector<int>& counts)
    {
        std::string t;

        for (int n : counts)
            t += std::to_string (n) + " ";

        return t;
    };

    // The layer's own first questions settle; statuses in sequence ask nothing.
    juce::Thread::sleep (2000);
    const auto before = asked();

    for (int i = 0; i < 3; ++i)
        ASSERT_EQ (XdanteRigAskDevsim ("dante conmon 1 push 32"), "ok");

    juce::Thread::sleep (1500);
    EXPECT_EQ (text (asked()), text (before));
    EXPECT_FALSE (log.contains ("lost on the way"));

    // Three statuses lost between the device and the layer: the next one
    // shows the gap, and the device is asked again for what it pushes.
    ASSERT_EQ (XdanteRigAskDevsim ("dante conmon 1 skip 3"), "ok");
    ASSERT_EQ (XdanteRigAskDevsim ("dante conmon 1 push 32"), "ok");
    EXPECT_TRUE (waitFor ([&] { return log.contains ("3 status message(s) of dante-01 lost on the way; asking the device again"); }, 20));

    EXPECT_TRUE (waitFor ([&]
    {
        const auto now = asked();
        return now[0] > before[0] && now[1] > before[1] && now[2] > before[2];
    }, 20)) << text (before) << "| " << text (asked());
    EXPECT_LT (stopLayer(), 10000.0);
}
