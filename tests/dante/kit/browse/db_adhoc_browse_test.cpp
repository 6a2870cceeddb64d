#include "../../DanteBrowseRecorder.h"
#include "../../DanteDnsSdFake.h"
#include "../../DanteKitTestSupport.h"
#include "../../DanteTxtRecord.h"

#include <KavrelTestSupport.h>

#include <dante/kit/common/dante_runtime.h>
#include <dante/kit/browse/db_browse.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <arpa/inet.h>

namespace
{
    using DbAdhocTestEvents = std::vector<std::string>;

    const char* const dbAdhocTestArc = "_netaudio-arc._udp.";
    const char* const dbAdhocTestCmc = "_netaudio-cmc._udp.";
    const char* const dbAdhocTestChan = "_netaudio-chan._udp.";
    const char* const dbAdhocTestSafe = "_dante-safe._udp.";

    class DbAdhocBrowseTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ASSERT_EQ (aud_env_new (AUD_ENV_FLAG_OWN_LOGGER | AUD_ENV_FLAG_OWN_LOOP, &env), AUD_SUCCESS);
            ASSERT_EQ (dante_runtime_new (env, &runtime), AUD_SUCCESS);
            ASSERT_EQ (db_browse_new_env (env, DB_BROWSE_TYPES_ALL, &browse), AUD_SUCCESS);
            db_browse_set_node_changed_callback (browse, nodeChanged);
            db_browse_set_network_changed_callback (browse, networkChanged);
            current = this;
        }

        void TearDown() override
        {
            db_browse_delete (browse);
            EXPECT_EQ (dns.openOperations(), 0) << "every DNS-SD operation ends with the browse object";
            dante_runtime_delete (runtime);
            aud_env_delete (env);
            current = nullptr;
        }

        static void nodeChanged (db_browse*, const db_node_t* node, db_node_change_t change)
        {
            current->recorder.events.push_back (DanteBrowseRecorder::describe (node, change));
        }

        static void networkChanged (db_browse*) { ++current->recorder.networkChanges; }

        /** Turns of the kit loop until nothing is ready. */
        void pump (int turns = 8)   { kitTurns (runtime, turns); }

        DbAdhocTestEvents sorted()
        {
            auto events = recorder.take();
            std::sort (events.begin(), events.end());
            return events;
        }

        static DanteDnsSdFake::Instance device (const char* type, const std::string& name, std::vector<std::string> txt,
                                                std::uint16_t port = 4440)
        {
            DanteDnsSdFake::Instance i;
            i.type = type;
            i.name = name;
            i.port = port;
            i.txt = danteTxtRecord (txt);
            return i;
        }

        static DanteDnsSdFake::Instance channel (const std::string& name, const char* id, bool isDefault)
        {
            std::vector<std::string> txt { std::string ("id=") + id, "rate=48000", "enc=24 32" };

            if (isDefault)
                txt.push_back ("default");

            return device (dbAdhocTestChan, name, txt);
        }

        static inline DbAdhocBrowseTest* current = nullptr;
        FakeKitClock clock { { 1'700'000'000, 0 } };
        DanteDnsSdFake dns;
        aud_env* env = nullptr;
        dante_runtime* runtime = nullptr;
        db_browse* browse = nullptr;
        DanteBrowseRecorder recorder;
    };
}

//==============================================================================
TEST_F (DbAdhocBrowseTest, FindsDevicesChannelsAndLabelsAndFollowsChanges)
{
    // All seven types with the default configuration: AES67 has no interface
    // to join on, and is skipped.
    ASSERT_EQ (db_browse_start_config (browse, nullptr), AUD_SUCCESS);
    EXPECT_EQ (db_browse_is_started (browse), 1);
    EXPECT_EQ (dns.openOperations(), 1 + 6) << "a connection and six browses on it";
    EXPECT_EQ (dns.openSockets(), 1) << "one socket serves every browse";

    dns.publish (device (dbAdhocTestArc, "Stage-Box", { "arcp_vers=2.7.41", "router_info=Brooklyn" }));
    dns.publish (device (dbAdhocTestCmc, "Stage-Box", { "id=001dc1fffe123456", "process=0", "cmcp_vers=1.0.0" }, 8800));
    dns.publish (channel ("01@Stage-Box", "1", true));
    dns.publish (channel ("Kick@Stage-Box", "1", false));
    pump();

    EXPECT_EQ (sorted(), (DbAdhocTestEvents { "+channel 1:01@Stage-Box", "+device Stage-Box", "+label Kick@1@Stage-Box",
                                   "~device Stage-Box" }));
    EXPECT_GE (recorder.networkChanges, 1);

    auto* model = db_browse_get_network (browse);
    auto* found = db_browse_network_device_with_name (model, "Stage-Box");
    ASSERT_NE (found, nullptr);
    EXPECT_EQ (db_browse_device_get_browse_types (found),
               DB_BROWSE_TYPE_MEDIA_DEVICE | DB_BROWSE_TYPE_CONMON_DEVICE) << "channels carry their own types";
    ASSERT_EQ (db_browse_device_get_num_channels (found), 1u);
    EXPECT_EQ (db_browse_channel_get_num_labels (db_browse_device_channel_at_index (found, 0)), 1u);
    EXPECT_STREQ (db_browse_device_get_target_name (found), "dante-01");
    EXPECT_EQ (found->media.port, 4440);
    EXPECT_EQ (found->conmon.port, 8800);
    EXPECT_EQ (found->media.arcp_vers.bugfix, 41);

    // A TXT change is "modified"; the same record again nothing.
    dns.withdraw (dbAdhocTestArc, "Stage-Box");
    dns.publish (device (dbAdhocTestArc, "Stage-Box", { "arcp_vers=2.7.41", "router_info=Brooklyn" }));
    pump();
    recorder.take();
    dns.publish (device (dbAdhocTestArc, "Stage-Box", { "arcp_vers=2.8.0", "router_info=Brooklyn" }));
    pump();
    EXPECT_EQ (recorder.take(), (DbAdhocTestEvents { "~device Stage-Box" }));

    // A goodbye of every kind removes; the channel's goes first.
    dns.withdraw (dbAdhocTestChan, "Kick@Stage-Box");
    dns.withdraw (dbAdhocTestChan, "01@Stage-Box");
    dns.withdraw (dbAdhocTestArc, "Stage-Box");
    dns.withdraw (dbAdhocTestCmc, "Stage-Box");
    pump();
    const auto gone = recorder.take();
    ASSERT_FALSE (gone.empty());
    EXPECT_EQ (gone.back(), "-device Stage-Box");
    EXPECT_EQ (db_browse_network_get_num_devices (model), 0u);

    // A rename: removed, then added.
    dns.publish (device (dbAdhocTestArc, "Old-Name", { "arcp_vers=2.7.41" }));
    pump();
    recorder.take();
    dns.withdraw (dbAdhocTestArc, "Old-Name");
    dns.publish (device (dbAdhocTestArc, "New-Name", { "arcp_vers=2.7.41" }));
    pump();
    EXPECT_EQ (recorder.take(), (DbAdhocTestEvents { "-device Old-Name", "+device New-Name" }));

    // Stop reports nothing; every operation ends.
    db_browse_stop (browse);
    EXPECT_TRUE (recorder.take().empty());
    EXPECT_EQ (dns.openOperations(), 0);
}

TEST_F (DbAdhocBrowseTest, NamesInterfacesAndPorts)
{
    ASSERT_EQ (db_browse_start_config (browse, nullptr), AUD_SUCCESS);

    const std::string name31 (31, 'a');
    const std::string name32 (32, 'b');
    const std::string channel63 = std::string (31, 'c') + "@" + std::string (31, 'd');
    dns.publish (device (dbAdhocTestArc, name31, { "arcp_vers=2.7.41" }));
    dns.publish (device (dbAdhocTestArc, name32, { "arcp_vers=2.7.41" }));
    dns.publish (channel (channel63, "2", true));
    pump();
    EXPECT_EQ (sorted(), (DbAdhocTestEvents { "+channel 2:" + std::string (31, 'c') + "@" + std::string (31, 'd'),
                                   "+device " + name31, "+device " + std::string (31, 'd') }));

    // The first advertisement's interface (2) is network 0's now; another
    // interface is ignored.
    auto elsewhere = device (dbAdhocTestArc, "Elsewhere", { "arcp_vers=2.7.41" });
    elsewhere.interfaceIndex = 3;
    dns.publish (elsewhere);
    pump();
    EXPECT_TRUE (recorder.take().empty());

    // Port zero: a media device is not added, a safe-mode device is.
    dns.publish (device (dbAdhocTestArc, "Zero-Port", { "arcp_vers=2.7.41" }, 0));
    dns.publish (device (dbAdhocTestSafe, "Safe-Box", { "safe=1", "id=001dc1fffe123456", "process=0" }, 0));
    pump();
    EXPECT_EQ (recorder.take(), (DbAdhocTestEvents { "+device Safe-Box" }));

    // A channel advertisement without "@", or with a bad TXT record, adds nothing.
    dns.publish (channel ("no-at-sign", "1", true));
    dns.publish (device (dbAdhocTestChan, "03@Other", { "id=3", "rate=48000" }));
    pump();
    EXPECT_TRUE (recorder.take().empty());
}

TEST_F (DbAdhocBrowseTest, ResolvesAreBoundedAndTimeOut)
{
    ASSERT_EQ (db_browse_start_config (browse, nullptr), AUD_SUCCESS);
    db_adhoc_browse* adhoc = db_browse_get_adhoc_browse (browse);
    dns.silentResolves = true;

    for (int i = 0; i < 20; ++i)
        dns.publish (device (dbAdhocTestArc, "Box-" + std::to_string (i), { "arcp_vers=2.7.41" }));

    pump();
    EXPECT_EQ (db_adhoc_browse_num_active_resolves (adhoc), 16u);
    EXPECT_EQ (db_adhoc_browse_num_pending_resolves (adhoc), 4u);
    EXPECT_EQ (dns.openOperations(), 1 + 6 + 16);
    EXPECT_EQ (dns.openSockets(), 1) << "the resolves share the browses' socket";

    // An instance that goes while waiting is never resolved.
    dns.withdraw (dbAdhocTestArc, "Box-19");
    pump();
    EXPECT_EQ (db_adhoc_browse_num_pending_resolves (adhoc), 3u);

    // After 30 s the silent resolves end and wait again behind the three
    // that waited, which start first: the service reports an instance only
    // once, so an instance dropped here would never be found.
    clock.advanceMicroseconds (30'000'001);
    pump();
    EXPECT_EQ (db_adhoc_browse_num_active_resolves (adhoc), 16u);
    EXPECT_EQ (db_adhoc_browse_num_pending_resolves (adhoc), 3u);
    EXPECT_EQ (dns.resolvesStarted, 32);
    EXPECT_EQ (dns.openOperations(), 1 + 6 + 16) << "a resolve that timed out is ended";

    // Once the service answers, every instance still advertised arrives.
    dns.silentResolves = false;

    for (int round = 0; round < 2; ++round)
    {
        clock.advanceMicroseconds (30'000'001);
        pump();
    }

    const auto found = recorder.take();
    EXPECT_EQ (std::count_if (found.begin(), found.end(), [] (const std::string& e) { return e.rfind ("+device Box-", 0) == 0; }),
               19);
    EXPECT_EQ (db_adhoc_browse_num_active_resolves (adhoc), 0u);
    EXPECT_EQ (db_adhoc_browse_num_pending_resolves (adhoc), 0u);

    // A resolve answered on another interface than its network's is ignored.
    dns.resolveInterfaceOverride = 3;
    dns.publish (device (dbAdhocTestArc, "Wrong-Interface", { "arcp_vers=2.7.41" }));
    pump();
    EXPECT_TRUE (recorder.take().empty());
    EXPECT_EQ (db_adhoc_browse_num_active_resolves (adhoc), 1u);
}

TEST_F (DbAdhocBrowseTest, AResolveTheServiceRefusesIsTriedAgain)
{
    ASSERT_EQ (db_browse_start_config (browse, nullptr), AUD_SUCCESS);
    db_adhoc_browse* adhoc = db_browse_get_adhoc_browse (browse);

    // A service whose bus timed out refuses the resolve; the browse goes on.
    dns.resolveError = XDnsSdServiceNotRunning;
    dns.publish (device (dbAdhocTestArc, "Busy-Box", { "arcp_vers=2.7.41" }));
    dns.publish (device (dbAdhocTestArc, "Next-Box", { "arcp_vers=2.7.41" }));
    pump();
    EXPECT_TRUE (recorder.take().empty());
    EXPECT_EQ (db_adhoc_browse_num_active_resolves (adhoc), 0u);
    EXPECT_EQ (db_adhoc_browse_num_pending_resolves (adhoc), 2u);

    // No advertisement comes again; the timer tries them a second later.
    dns.resolveError = 0;
    pump();
    EXPECT_TRUE (recorder.take().empty()) << "not before the second is up";
    clock.advanceMicroseconds (1'000'001);
    pump();
    EXPECT_EQ (sorted(), (DbAdhocTestEvents { "+device Busy-Box", "+device Next-Box" }));
    EXPECT_EQ (db_adhoc_browse_num_pending_resolves (adhoc), 0u);
}

TEST_F (DbAdhocBrowseTest, AResolveTheServiceFailsIsAskedAgainWithBackOff)
{
    ASSERT_EQ (db_browse_start_config (browse, nullptr), AUD_SUCCESS);
    db_adhoc_browse* adhoc = db_browse_get_adhoc_browse (browse);

    // The service answers with an error (it gave the question up): the
    // instance is advertised once, so it must not be dropped.
    dns.resolveReplyError = XDnsSdTimeout;
    dns.publish (device (dbAdhocTestArc, "Slow-Box", { "arcp_vers=2.7.41" }));
    pump();
    EXPECT_TRUE (recorder.take().empty());
    EXPECT_EQ (dns.resolvesStarted, 1);
    EXPECT_EQ (db_adhoc_browse_num_active_resolves (adhoc), 0u);
    EXPECT_EQ (db_adhoc_browse_num_pending_resolves (adhoc), 1u);
    EXPECT_EQ (dns.openOperations(), 1 + 6) << "the failed resolve is ended";

    // Asked again after 1 s, 2 s and 4 s while it keeps failing, never sooner.
    const struct { std::int64_t advance; int started; } steps[] = {
        { 999'999, 1 }, { 2, 2 }, { 1'999'999, 2 }, { 2, 3 }, { 3'999'999, 3 }, { 2, 4 }
    };

    for (const auto& step : steps)
    {
        clock.advanceMicroseconds (step.advance);
        pump();
        EXPECT_EQ (dns.resolvesStarted, step.started) << "after " << step.advance << " us more";
    }

    // The back-off stops growing at 30 s.
    for (int i = 0; i < 6; ++i)
    {
        clock.advanceMicroseconds (30'000'001);
        pump();
    }

    EXPECT_EQ (dns.resolvesStarted, 10);

    dns.resolveReplyError = 0;
    clock.advanceMicroseconds (30'000'001);
    pump();
    EXPECT_EQ (recorder.take(), (DbAdhocTestEvents { "+device Slow-Box" }));
    EXPECT_EQ (db_adhoc_browse_num_pending_resolves (adhoc), 0u);

    // A new instance starts with a second's back-off again.
    dns.resolveReplyError = XDnsSdNoSuchName;
    dns.publish (device (dbAdhocTestArc, "Next-Box", { "arcp_vers=2.7.41" }));
    pump();
    dns.resolveReplyError = 0;
    clock.advanceMicroseconds (1'000'001);
    pump();
    EXPECT_EQ (recorder.take(), (DbAdhocTestEvents { "+device Next-Box" }));
}

TEST_F (DbAdhocBrowseTest, ABrowseTheServiceEndsStartsAgain)
{
    ASSERT_EQ (db_browse_start_config (browse, nullptr), AUD_SUCCESS);
    dns.publish (device (dbAdhocTestArc, "First-Box", { "arcp_vers=2.7.41" }));
    pump();
    EXPECT_EQ (recorder.take(), (DbAdhocTestEvents { "+device First-Box" }));

    // The daemon went away and came back: its browses ended with an error,
    // and what is advertised from then on reaches only new ones.
    dns.failBrowses (XDnsSdServiceNotRunning);
    pump();
    EXPECT_EQ (dns.openOperations(), 1) << "the ended browses are released";
    dns.browseError = XDnsSdServiceNotRunning;
    dns.publish (device (dbAdhocTestArc, "Late-Box", { "arcp_vers=2.7.41" }));
    dns.publish (channel ("01@Late-Box", "1", true));
    clock.advanceMicroseconds (1'000'001);
    pump();
    EXPECT_TRUE (recorder.take().empty());

    // A refused restart backs off too: not again within the next 2 s.
    dns.browseError = 0;
    clock.advanceMicroseconds (1'999'000);
    pump();
    EXPECT_EQ (dns.openOperations(), 1);
    clock.advanceMicroseconds (1'001);
    pump();
    EXPECT_EQ (dns.openOperations(), 1 + 6);
    const auto events = sorted();
    EXPECT_TRUE (std::find (events.begin(), events.end(), "+device Late-Box") != events.end());
    EXPECT_TRUE (std::find (events.begin(), events.end(), "+channel 1:01@Late-Box") != events.end())
        << ::testing::PrintToString (events);
}

TEST_F (DbAdhocBrowseTest, StartFailuresAndArguments)
{
    db_browse* other = nullptr;
    EXPECT_EQ (db_browse_new_dapi (nullptr, DB_BROWSE_TYPES_ALL, &other), AUD_ERR_INVALIDPARAMETER);
    EXPECT_EQ (db_browse_new_env (env, 0x80, &other), AUD_ERR_INVALIDPARAMETER);
    EXPECT_EQ (other, nullptr);

    db_browse_fdset set {};
    EXPECT_EQ (db_browse_get_sockets (browse, &set), AUD_ERR_NOTSUPPORTED);

    // No DNS-SD service, or a browse refused: nothing is left half-started.
    for (auto* error : { &dns.connectionError, &dns.browseError })
    {
        *error = XDnsSdServiceNotRunning;
        EXPECT_EQ (db_browse_start_config (browse, nullptr), AUD_ERR_DNSSDFAIL);
        EXPECT_EQ (db_browse_is_started (browse), 0);
        EXPECT_EQ (dns.openOperations(), 0);
        *error = 0;
    }

    ASSERT_EQ (db_browse_start_config (browse, nullptr), AUD_SUCCESS);
    EXPECT_EQ (db_browse_start_config (browse, nullptr), AUD_ERR_INVALIDSTATE);

    // Stop with notify (through a domain-less restart) reports every device.
    dns.publish (device (dbAdhocTestArc, "A-Box", { "arcp_vers=2.7.41" }));
    pump();
    recorder.take();
    db_adhoc_browse_stop (db_browse_get_adhoc_browse (browse), 1);
    EXPECT_EQ (recorder.take(), (DbAdhocTestEvents { "-device A-Box" }));
}

TEST (XDnsSdAdapter, FullNamesAreEscaped)
{
    char name[XDnsSdMaxFullName];
    ASSERT_EQ (XDnsSdAdapter::XconstructFullName (name, "Stage.Box\\1", "_netaudio-arc._udp.", "local"), XDnsSdNoError);
    EXPECT_STREQ (name, "Stage\\.Box\\\\1._netaudio-arc._udp.local.");

    const std::string tooLong (2000, 'x');
    EXPECT_EQ (XDnsSdAdapter::XconstructFullName (name, tooLong.c_str(), "_t._udp.", "local"), XDnsSdBadParam);

    char escaped[32];
    EXPECT_STREQ (db_browse_escape_name ("a\"b\n\xff", escaped, sizeof (escaped)), "a\\x22b\\x0A\\xFF");
}

// A site of 150 devices of 64 channels advertises 9,600 channel instances,
// all reported before the first resolves end: every one waits for its
// resolve, none is dropped (the service reports an instance only once).
TEST_F (DbAdhocBrowseTest, EveryChannelOfALargeSiteWaitsForItsResolve)
{
    ASSERT_EQ (db_browse_start_config (browse, nullptr), AUD_SUCCESS);
    db_adhoc_browse* adhoc = db_browse_get_adhoc_browse (browse);
    dns.silentResolves = true;
    const int devices = 150, channels = 64;

    for (int d = 1; d <= devices; ++d)
        for (int c = 1; c <= channels; ++c)
        {
            char name[32];
            std::snprintf (name, sizeof (name), "%02d@dante-%03d", c, d);
            dns.publish (channel (name, std::to_string (c).c_str(), false));
        }

    pump();
    EXPECT_EQ (db_adhoc_browse_num_active_resolves (adhoc), 16u);
    EXPECT_EQ (db_adhoc_browse_num_pending_resolves (adhoc), (std::uint32_t) (devices * channels) - 16u);

    dns.silentResolves = false;
    clock.advanceMicroseconds (30'000'001);

    for (int round = 0; round < 4000 && db_adhoc_browse_num_pending_resolves (adhoc) + db_adhoc_browse_num_active_resolves (adhoc) > 0;
         ++round)
        pump (1);

    const auto found = recorder.take();
    EXPECT_EQ (std::count_if (found.begin(), found.end(), [] (const std::string& e) { return e.rfind ("+channel ", 0) == 0; }),
               devices * channels);
}

// A hundred thousand made-up channel instances from ten hosts, which nobody
// answers a resolve of: taking them in, and each pass after them, costs the
// kit's thread what the instances added or due cost, not what all of them
// waiting cost, so a real device's news is read as it comes; and a device
// advertised after them is resolved as soon as a resolve ends, not after
// all of theirs.
TEST_F (DbAdhocBrowseTest, AFloodOfMadeUpInstancesCostsTheKitsThreadLittleAndHoldsNoDeviceBack)
{
    ASSERT_EQ (db_browse_start_config (browse, nullptr), AUD_SUCCESS);
    db_adhoc_browse* adhoc = db_browse_get_adhoc_browse (browse);
    const auto cpu = []
    {
        timespec t {};
        clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
        return (double) t.tv_sec + (double) t.tv_nsec / 1e9;
    };

    dns.publish (device (dbAdhocTestArc, "Stage-Box", { "arcp_vers=2.7.41", "router_info=Brooklyn" }));
    pump();
    ASSERT_EQ (recorder.take(), (DbAdhocTestEvents { "+device Stage-Box" }));

    for (int sender = 0; sender < 10; ++sender)
        for (int i = 0; i < 10000; ++i)
        {
            auto made = channel (std::to_string (i) + "@flood-" + std::to_string (sender), "1", true);
            made.host = "flood-" + std::to_string (sender) + ".local.";
            made.answersResolves = false;
            dns.publish (made);
        }

    const double start = cpu();
    pump();
    const double takenIn = cpu() - start;
    EXPECT_EQ (db_adhoc_browse_num_pending_resolves (adhoc) + db_adhoc_browse_num_active_resolves (adhoc),
               (std::uint32_t) DB_ADHOC_BROWSE_MAX_PENDING);

    // Passes while the flood's resolves time out and start again.
    const double passesStart = cpu();

    for (int i = 0; i < 40; ++i)
    {
        clock.advanceMicroseconds (1'000'000);
        pump (1);
    }

    const double pass = (cpu() - passesStart) / 40;

    // The flood's resolves started 40 s ago time out 20 s on.
    dns.publish (device (dbAdhocTestArc, "Late-Box", { "arcp_vers=2.7.41", "router_info=Brooklyn" }));
    int waited = 0;

    for (; waited < 31 && recorder.events.empty(); ++waited)
    {
        clock.advanceMicroseconds (1'000'000);
        pump (2);
    }

    EXPECT_EQ (recorder.take(), (DbAdhocTestEvents { "+device Late-Box" })) << "found after " << waited << " s";

    // The device's goodbye, and half the flood's.
    const double goodbyesStart = cpu();
    dns.withdraw (dbAdhocTestArc, "Stage-Box");

    for (int sender = 0; sender < 10; sender += 2)
        for (int i = 0; i < 10000; ++i)
            dns.withdraw (dbAdhocTestChan, std::to_string (i) + "@flood-" + std::to_string (sender));

    pump();
    const double goodbyes = cpu() - goodbyesStart;

    std::printf ("a flood of 100,000 instances taken in with %.2f s of the kit's thread, a pass after it %.3f ms, "
                 "50,001 goodbyes %.2f s; a device advertised after it found in %d s\n", takenIn, pass * 1000, goodbyes, waited);
    EXPECT_EQ (recorder.take(), (DbAdhocTestEvents { "-device Stage-Box" }));
    EXPECT_LE (db_adhoc_browse_num_pending_resolves (adhoc) + db_adhoc_browse_num_active_resolves (adhoc), 50000u);
    EXPECT_LT (takenIn, 3.0);
    EXPECT_LT (pass, 0.01);
    EXPECT_LT (goodbyes, 3.0);
}

// Advertisements dropped while the most wait for a resolve: one warning line
// a second by the kit's clock, which counts the ones it stands for, however
// many come and whatever their names; the log's own repeat limit lets lines
// of different names through by the hundred.
TEST_F (DbAdhocBrowseTest, AdvertisementsDroppedInAFloodAreLoggedOnceASecondWithACount)
{
    XLogCapture log (XLOG_WARNING);
    env->logger->threshold = AUD_LOGLEVEL_WARNING;
    ASSERT_EQ (db_browse_start_config (browse, nullptr), AUD_SUCCESS);
    db_adhoc_browse* adhoc = db_browse_get_adhoc_browse (browse);

    // Names that differ in their letters, as a flood's made-up ones do.
    const auto flood = [this] (int first, int count)
    {
        for (int i = first; i < first + count; ++i)
        {
            std::string letters;

            for (int n = i; n > 0 || letters.empty(); n /= 26)
                letters += (char) ('a' + n % 26);

            auto made = channel (letters + "@flood", "1", true);
            made.answersResolves = false;
            dns.publish (made);
        }

        pump();
    };

    // 3,000 past the most that wait, then 500 more a second later.
    constexpr int waiting = (int) DB_ADHOC_BROWSE_MAX_PENDING;
    flood (0, waiting + 3000);
    EXPECT_EQ (db_adhoc_browse_num_pending_resolves (adhoc) + db_adhoc_browse_num_active_resolves (adhoc), (std::uint32_t) waiting);
    clock.advanceMicroseconds (1'000'000);
    flood (waiting + 3000, 500);

    juce::StringArray lines, told;
    lines.addLines (log.text());

    for (const auto& line : lines)
        if (line.contains ("db_dnssd_browse: dropping advertisement"))
            told.add (line);

    ASSERT_EQ (told.size(), 2) << log.text();
    EXPECT_TRUE (told[0].contains ("@flood\": 65536 are waiting")) << told[0];
    EXPECT_FALSE (told[0].contains ("more since the last")) << told[0];
    EXPECT_TRUE (told[1].contains (" are waiting (and 2999 more since the last of these lines)")) << told[1];
}
