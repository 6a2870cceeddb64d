// The Ostrevin service against devsim's devices of the older line, each on an
// address of its own in the rig's other namespace (198.18.0.10 upward, MAC
// 02-4F-53-00-00-0n): discovery by broadcast, heartbeats, notices, DSP
// broadcasts on 10002 and the filtered 10006, and the TCP exchanges and
// transfers on 10001 with the devices' fault knobs.

#include "XOstrevinRigSupport.h"
#include "../../rig/XRigLibraries.h"

#include <KavrelTestSupport.h>
#include <base/identities/XOstrevinDeviceID.h>
#include <base/utilities/XUtility.h>
#include <definitions/devices/XDeviceModelDefinition.h>
#include <definitions/library/XDefinitionLibraryManager.h>
#include <base/parameters/XDSPKavrelParameterID.h>
#include <network/core/XNetworkThreadCleanupManager.h>
#include <network/core/XNetworkTimerManager.h>
#include <network/ostrevin/XOstrevinDSPMessage.h>
#include <network/ostrevin/XOstrevinService.h>
#include <base/identities/XQB770DeviceID.h>
#include <base/settings/XSystemSetting.h>
#include <proxy/ostrevin/XOstrevinProxyRequests.h>
#include <proxy/qb770/XQB770DeviceProxy.h>
#include <proxy/qb770/XQB770DeviceProxyManager.h>
#include <proxy/qb770/XQB770Service.h>

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <sstream>

namespace
{
    // Has to match the number of devices devsim simulates. SetUp compares the two, since the loops
    // below walk devices 0 to 3.
    constexpr int deviceCount = 4;

    // Brings JUCE up once before the first test and shuts it down after the last. The cleanup
    // manager is deleted while JUCE is still initialised, so that order in TearDown has to stay.
    class OstrevinRigXRigEnvironment : public ::testing::Environment
    {
    public:
        void SetUp() override
        {
            // Writing to a socket whose peer has closed raises SIGPIPE, which by default ends the
            // process. Ignored, it becomes a failed write that the caller can report; one test
            // below has devsim close a connection on purpose.
            std::signal (SIGPIPE, SIG_IGN);
            initialiser = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
            XNetworkTimerManager::XgetInstance();
            XNetworkTimerManager::XdeleteInstance();
        }

        void TearDown() override
        {
            XNetworkThreadCleanupManager::XdeleteInstance();
            initialiser.reset();
        }

    private:
        std::unique_ptr<juce::ScopedJuceInitialiser_GUI> initialiser;
    };

    // The initialiser runs before the tests start, which is when an environment has to be
    // registered. Google Test owns the object and deletes it, so nothing here may.
    const auto* const ostrevinRigEnvironment = ::testing::AddGlobalTestEnvironment (new OstrevinRigXRigEnvironment());

    // 64-bit FNV-1a, printed as hex without leading zeros, so the text can be shorter than 16
    // digits. It is compared as text with what devsim answers, so both sides need the same form.
    // An empty vector gives the start value, cbf29ce484222325.
    std::string fingerprint (const std::vector<juce::uint8>& bytes)
    {
        std::uint64_t h = 14695981039346656037ull;

        for (auto b : bytes)
            h = (h ^ b) * 1099511628211ull;

        std::ostringstream out;
        out << std::hex << h;
        return out.str();
    }

    // i * 7 alone would repeat every 256 bytes. Adding i / 256 shifts each block by one: byte 0 is
    // 0, but byte 256 is 1792 + 1 = 1793, which is cut to 1. A segment stored 256 or 1024 bytes
    // off therefore shows in a comparison.
    std::vector<juce::uint8> ostrevinRigCountingImage (size_t n)
    {
        std::vector<juce::uint8> bytes (n);

        for (size_t i = 0; i < n; ++i)
            bytes[i] = (juce::uint8) (i * 7 + i / 256);

        return bytes;
    }

    // Records what the service reports as text made of kind, device ID and value, so that a test
    // can wait for one exact event or count by prefix. Callbacks may arrive on the service's
    // threads while the test thread reads, so events and identities are used under the lock.
    // Callbacks with an empty body leave no trace.
    class XListener : public XOstrevinDeviceServiceListener, public XOstrevinDSPServiceListener
    {
    public:
        void XDeviceHeartBeatReceived (juce::uint64 id, unsigned short status) override  { note ("heartbeat", id, status); }
        void XDeviceLocalProgressUpdate (juce::uint64, bool, bool, const juce::String&, double) override {}

        // Keeps a copy of its own, so the test does not depend on how long the caller's object
        // lives. The cast is unchecked and relies on the service handing over an
        // XOstrevinDeviceID. A later announcement of the same device replaces the earlier one, so
        // identityCount counts devices and not replies.
        void XDeviceInfoReceived (juce::uint64 id, XDeviceID* identity, bool) override
        {
            const juce::ScopedLock sl (lock);
            auto copy = std::make_unique<XOstrevinDeviceID>();
            *copy = *static_cast<XOstrevinDeviceID*> (identity);
            identities[id] = std::move (copy);
        }

        void XDevicePresetRecalled (juce::uint64 id) override         { note ("preset", id, 0); }
        void XDeviceNetlistRenewed (juce::uint64 id) override         { note ("netlist", id, 0); }
        void XConfigReLoadReceived() override {}
        void XAndroidFirmwareLoadReceived() override {}
        void XDeviceFlashActionReceived (bool) override {}
        void XDeviceUDPTestResultReceived (juce::uint64 id) override  { note ("udptest", id, 0); }

        // The module's number becomes part of the kind: value -1 of module 4660 is noted as "dsp
        // 4660", the device ID and "-1". The prefix "dsp" alone counts the values of all modules.
        void XDSPOstrevinDataUpdated (juce::uint64 id, XDSPKavrelParameterID* p, int value) override
        {
            note ("dsp " + std::to_string (p->XgetModulePermID()), id, value);
        }

        // Can add interest but not withdraw it: a yes already in wanted is kept.
        void XDSPQueryInterestedInDevice (juce::uint64, bool& wanted) override  { wanted = wanted || interested; }

        void note (const std::string& kind, juce::uint64 id, int value)
        {
            const juce::ScopedLock sl (lock);
            events.push_back (kind + " " + std::to_string (id) + " " + std::to_string (value));
        }

        int countOf (const std::string& prefix) const
        {
            const juce::ScopedLock sl (lock);
            int n = 0;

            // rfind from position 0 matches at the start of the text or not at all, so this is a
            // starts-with test.
            for (auto& e : events)
                n += e.rfind (prefix, 0) == 0 ? 1 : 0;

            return n;
        }

        bool has (const std::string& event) const
        {
            const juce::ScopedLock sl (lock);
            return std::find (events.begin(), events.end(), event) != events.end();
        }

        size_t identityCount() const  { const juce::ScopedLock sl (lock); return identities.size(); }

        juce::CriticalSection lock;
        std::vector<std::string> events;
        std::map<juce::uint64, std::unique_ptr<XOstrevinDeviceID>> identities;
        // Atomic because the test thread sets it while the service may be asking, and it is used
        // without the lock.
        std::atomic<bool> interested { false };
    };

    // Gives each test a started service, a fresh listener and a devsim connection of its own.
    // devsim keeps its knobs from one test to the next, so a knob left turned would reach into
    // later tests.
    class XOstrevinRigTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ASSERT_TRUE (devsim.connected);
            ASSERT_EQ (std::to_string (deviceCount), devsim.ostrevin ("count"));
            juce::Array<int> unbound;
            ASSERT_TRUE (service->XstartService (unbound));
            service->deviceListeners.XaddListener (&listener);
            service->dspListeners.XaddListener (&listener);
            // The pause before a busy device is asked again. 100 ms in place of the 2000 that
            // TearDown sets keeps the busy tests short.
            XOstrevinService::C_busyRetryPauseMs = 100;
        }

        void TearDown() override
        {
            // The listener is a member of the fixture and dies with it, so the service may not
            // hold its pointer beyond this point.
            service->deviceListeners.XremoveListener (&listener);
            service->dspListeners.XremoveListener (&listener);
            XOstrevinService::XstopService();
            XOstrevinService::XstopClients();
            XOstrevinService::C_busyRetryPauseMs = 2000;
            devsim.ostrevin ("knob all busy 0");
            devsim.ostrevin ("knob all badchecksum 0");
            // The number names a segment, as the transfer test shows with 1, so the resting value
            // is -1 and not 0 as for the other two knobs.
            devsim.ostrevin ("knob all wrongsequence -1");
        }

        std::unique_ptr<XOstrevinDeviceID> target (int n)  { return XDevsim::identity (n); }

        // Declared first, so it is built before the members below and destroyed after them.
        XLogCapture log { XLOG_DEBUG };
        XDevsim devsim;
        XOstrevinService* service = XOstrevinService::XgetInstance();
        XListener listener;
    };
}

//==============================================================================
TEST_F (XOstrevinRigTest, DiscoveryBroadcastBringsEveryDeviceInWithItsAddresses)
{
    XOstrevinService::XsendDeviceInfoRequest();
    ASSERT_TRUE (XrigWaitUntil ([&] { return listener.identityCount() == deviceCount; })) << log.text();

    // Held through the loop, because the references point into objects that a late announcement
    // would replace and destroy.
    const juce::ScopedLock sl (listener.lock);

    for (int n = 0; n < deviceCount; ++n)
    {
        SCOPED_TRACE (n);
        auto& identity = *listener.identities.at (XDevsim::deviceID (n));
        EXPECT_EQ (XDevsim::deviceID (n), identity.deviceID);
        EXPECT_EQ (0x4F, identity.deviceMAC[1]);
        EXPECT_EQ (n, identity.deviceMAC[5]);
        EXPECT_EQ (XDevsim::ipText (n), identity.deviceIPText);
        EXPECT_EQ (0, identity.deviceSubnetMask[3]);
        EXPECT_EQ (juce::String ("198.18.0.255"), identity.deviceBroadcastText);
        EXPECT_EQ (juce::String ("Simulated " + juce::String (n)), identity.deviceName);
    }
}

TEST_F (XOstrevinRigTest, HeartbeatsNoticesAndUDPTestsReachTheListeners)
{
    devsim.ostrevin ("knob 2 status 7");
    // Waits for the exact event with status 7, since heartbeats with the former status may already
    // have been noted.
    ASSERT_TRUE (XrigWaitUntil ([&] { return listener.has ("heartbeat " + std::to_string (XDevsim::deviceID (2)) + " 7"); }, 4000));

    // Any status will do here, so the count goes by kind and device ID and leaves the value out.
    for (int n = 0; n < deviceCount; ++n)
        EXPECT_TRUE (XrigWaitUntil ([&] { return listener.countOf ("heartbeat " + std::to_string (XDevsim::deviceID (n))) > 0; }, 3000)) << n;

    devsim.ostrevin ("notice 1 preset");
    devsim.ostrevin ("notice 3 netlist");
    // The closing 0 is what the listener notes for events that carry no value.
    EXPECT_TRUE (XrigWaitUntil ([&] { return listener.has ("preset " + std::to_string (XDevsim::deviceID (1)) + " 0"); }));
    EXPECT_TRUE (XrigWaitUntil ([&] { return listener.has ("netlist " + std::to_string (XDevsim::deviceID (3)) + " 0"); }));

    auto device = target (0);
    EXPECT_TRUE (service->XsendDeviceUDPTestResponse (device.get()));
}

// Stores a known image as preset 3, reads the running values, works out from both what a recall
// has to leave, and compares that with what the device returns afterwards.
TEST_F (XOstrevinRigTest, ARecalledPresetSetsItsValuesRunningAndIsAnnounced)
{
    auto device = target (2);
    const auto recalled = "preset " + std::to_string (XDevsim::deviceID (2));
    const auto preset = ostrevinRigCountingImage (20992);       // its first byte 0x00: present
    devsim.ostrevin ("image 2 20992 preset-03");

    // The values the preset sets (mark 0x00 at 512 + i, value at 4608 + 4 i)
    // replace the running ones; the rest, the head included, stay.
    std::vector<juce::uint8> before (20992, 0xEE);
    // Reading number 70 returns the running values, here and again after the recall. The same
    // number given to a recall matches no preset.
    ASSERT_TRUE (XOstrevinService::XreadPresetDataFromDevice (device.get(), 70, before.data(), (unsigned int) before.size()));
    auto expected = before;
    int set = 0;

    // Worked example: the first zero mark is byte 658, as 658 * 7 + 2 = 4608 = 18 * 256. That is i
    // = 146, whose value is the four bytes from 4608 + 584 = 5192. The last value ends before 4608
    // + 4 * 4094 = 20984, inside the 20992 bytes.
    for (size_t i = 0; i < 4094; ++i)
    {
        if (preset[512 + i] != 0x00)
            continue;

        ++set;
        expected[512 + i] = 0x00;
        std::copy (preset.begin() + (std::ptrdiff_t) (4608 + 4 * i), preset.begin() + (std::ptrdiff_t) (4612 + 4 * i),
                   expected.begin() + (std::ptrdiff_t) (4608 + 4 * i));
    }

    // Marks that set a value and marks that do not must both occur, or the comparison would prove
    // little. The counting image has one zero in each block of 256 bytes, which makes 16 over
    // these 4094 marks.
    ASSERT_GT (set, 0);
    ASSERT_LT (set, 4094);

    const auto recall = [&] (juce::uint16 number)
    {
        XOstrevinProxyRequest<XOstrevinCPUCommandMessage> request (XOSTREVIN_CPU_RECALL_PRESET, number);
        return XostrevinProxyAcknowledged (device.get(), request);
    };

    // A number beyond the presets recalls nothing and is not announced; the
    // held preset's announcement comes after it, from the same socket.
    ASSERT_TRUE (recall (70)) << log.text();
    ASSERT_TRUE (recall (3)) << log.text();
    ASSERT_TRUE (XrigWaitUntil ([&] { return listener.countOf (recalled) > 0; }));
    EXPECT_EQ (listener.countOf (recalled), 1);

    // Filled with 0xEE rather than zero, so bytes the read did not fill would stand out from zeros
    // in the expected data.
    std::vector<juce::uint8> current (20992, 0xEE);
    ASSERT_TRUE (XOstrevinService::XreadPresetDataFromDevice (device.get(), 70, current.data(), (unsigned int) current.size()))
        << log.text();
    EXPECT_EQ (current, expected);
}

TEST_F (XOstrevinRigTest, DSPBroadcastsPassTheFilterAndTheInterestOnlyWhenWanted)
{
    const auto id = std::to_string (XDevsim::deviceID (1));

    // Device 1 is not on the interest list yet, so its value on 10006 has to be dropped. Absence
    // cannot be waited for, so the value is given half a second in which to arrive wrongly.
    devsim.ostrevin ("dsp 1 10006 4660 -1");
    juce::Thread::sleep (500);
    EXPECT_EQ (0, listener.countOf ("dsp"));

    // The list alone opens 10006: the listener's own interested flag is still false when the value
    // arrives.
    XOstrevinService::XaddInterestedDSPBroadcastDeviceID ((long long) XDevsim::deviceID (1));
    devsim.ostrevin ("dsp 1 10006 4660 -1");
    EXPECT_TRUE (XrigWaitUntil ([&] { return listener.has ("dsp 4660 " + id + " -1"); }));
    XOstrevinService::XremoveInterestedDSPBroadcastDeviceID ((long long) XDevsim::deviceID (1));

    // On 10002 it is the listener's answer that counts, and it is still no. The count stays at the
    // one value that came through 10006.
    devsim.ostrevin ("multi 1 10002 3");
    juce::Thread::sleep (500);
    EXPECT_EQ (1, listener.countOf ("dsp"));

    listener.interested = true;
    devsim.ostrevin ("multi 1 10002 3");
    // One value from 10006 and three from this message make 4. The three refused above are not
    // delivered later, or the count would pass 4.
    EXPECT_TRUE (XrigWaitUntil ([&] { return listener.countOf ("dsp") == 4; }));
    EXPECT_TRUE (listener.has ("dsp 258 " + id + " 2"));
}

TEST_F (XOstrevinRigTest, ExchangesRetryABusyDeviceOnceAndRefuseBadReplies)
{
    auto device = target (0);
    devsim.ostrevin ("image 0 3000");
    unsigned int size = 0;
    juce::String hash;

    // One busy answer is absorbed: the service waits the short pause, asks again and gets the real
    // reply.
    devsim.ostrevin ("knob 0 busy 1");
    ASSERT_TRUE (XOstrevinService::XsendNetlistInfoRequest (device.get(), &size, hash));
    EXPECT_EQ (3000u, size);
    // The hash text has 32 digits and a fingerprint at most 16, so zeros are put in front before
    // comparing.
    EXPECT_EQ (juce::String (std::string (32 - fingerprint (ostrevinRigCountingImage (3000)).size(), '0') + fingerprint (ostrevinRigCountingImage (3000))), hash);

    // Two busy answers use up the first attempt and the single retry, so the call fails.
    devsim.ostrevin ("knob 0 busy 2");
    EXPECT_FALSE (XOstrevinService::XsendNetlistInfoRequest (device.get(), &size, hash));
    EXPECT_TRUE (log.contains ("Failed after all retry"));

    // The reply is now both busy and wrong in its checksum, and the checksum has to win. If the
    // busy state were believed, the service would ask again and the count for 17 would rise by two
    // instead of one.
    devsim.ostrevin ("knob 0 busy 1");
    devsim.ostrevin ("knob 0 badchecksum 1");
    const auto before = devsim.ostrevin ("requests 0 17");
    EXPECT_FALSE (XOstrevinService::XsendNetlistInfoRequest (device.get(), &size, hash));
    EXPECT_TRUE (log.contains ("Or wrong CRC code"));
    EXPECT_EQ (std::to_string (std::stoi (before) + 1), devsim.ostrevin ("requests 0 17")) << "no retry after a bad checksum";
}

TEST_F (XOstrevinRigTest, TransfersRunAgainstTheDevices)
{
    auto device = target (3);
    devsim.ostrevin ("image 3 2048");
    std::vector<juce::uint8> buffer (2048, 0);

    ASSERT_TRUE (XOstrevinService::XreadNetlistFromDevice (device.get(), buffer.data(), 2048)) << log.text();
    EXPECT_EQ (ostrevinRigCountingImage (2048), buffer);
    // 19 opens the read, 21 asks for one segment and 23 ends it; 2048 bytes take two segments of
    // 1024. The counts are compared as totals, so they rely on device 3 starting from zero, and no
    // other test here takes it as its target.
    EXPECT_EQ ("1", devsim.ostrevin ("requests 3 19"));
    EXPECT_EQ ("2", devsim.ostrevin ("requests 3 21"));
    EXPECT_EQ ("1", devsim.ostrevin ("requests 3 23"));

    // The read has to stop at the segment that comes back with the wrong number. The count for 23
    // then stays at the 1 left by the first read.
    devsim.ostrevin ("knob 3 wrongsequence 1");
    EXPECT_FALSE (XOstrevinService::XreadNetlistFromDevice (device.get(), buffer.data(), 2048));
    EXPECT_TRUE (log.contains ("return buffer wrong at segment:1"));
    EXPECT_EQ ("1", devsim.ostrevin ("requests 3 23")) << "no end after the failed segment";

    // 1500 is not a multiple of 1024, and neither is the 4097 of the file below. devsim answers
    // with the byte count and the fingerprint, so padding or a lost tail would show as well as
    // wrong content.
    auto schematic = ostrevinRigCountingImage (1500);
    ASSERT_TRUE (XOstrevinService::XloadSchematicToDevice (device.get(), schematic.data(), 1500));
    EXPECT_EQ ("1500 " + fingerprint (schematic), devsim.ostrevin ("received 3 schematic"));

    // The md5 is a fixed text and not computed from the file, so this load succeeds without the
    // two matching.
    juce::String name ("site.bin"), md5 ("00112233445566778899aabbccddeeff");
    auto file = ostrevinRigCountingImage (4097);
    ASSERT_TRUE (XOstrevinService::XloadFileToDevice (device.get(), name, md5, file.data(), 4097));
    EXPECT_EQ ("4097 " + fingerprint (file), devsim.ostrevin ("received 3 file"));

    EXPECT_TRUE (XOstrevinService::XsendDeviceNetlistRunRequest (device.get()));
    EXPECT_TRUE (XOstrevinService::xtcpSendSimpleCPUActionCommandMessage (device.get(), 42, 1));
    EXPECT_EQ ("1", devsim.ostrevin ("requests 3 42"));
}

TEST_F (XOstrevinRigTest, AParameterReadAnswersTheAddressAndTheValueLastWritten)
{
    auto device = target (1);

    // Fills the address for the read and the write alike. A write payload can be passed as a read
    // payload because it has the same address fields, with the value added.
    auto address = [] (XOstrevinDSPReadPayload& p, juce::uint16 module)
    {
        p.moduleName.XsetText ("GAIN");
        p.moduleType.Xset (2);
        p.moduleID.Xset (module);
        p.channel.Xset (1);
        p.aux.Xset (0);
        p.parameter.Xset (3);
    };

    XOstrevinDSPReadMessage read;
    read.XinitializeMessage();
    address (read.Xpayload(), 5);
    // The reply to a read is a write message, since it has to carry a value. The reply to a write
    // is a read message, which has the address alone.
    XOstrevinDSPWriteMessage answer;
    answer.XinitializeMessage();

    // Before any write the value is 0; the reply carries 18 bytes.
    ASSERT_TRUE (XOstrevinService::xtcpSendCommandAndGetReply (device.get(), &read, &answer));
    EXPECT_EQ (answer.Xpayload().value.Xget(), 0);

    XOstrevinDSPWriteMessage write;
    write.XinitializeMessage();
    // 0x8005 is 5 with the top bit set. The read below asks for plain 5 and gets this value, so
    // the bit does not select another module.
    address (write.Xpayload(), 0x8005);
    write.Xpayload().value.Xset (-1234);
    XOstrevinDSPReadMessage echo;
    echo.XinitializeMessage();
    ASSERT_TRUE (XOstrevinService::xtcpSendCommandAndGetReply (device.get(), &write, &echo));

    // A fresh message, so -1234 cannot be left over from the earlier answer. The negative value
    // also shows that the sign survives the trip.
    XOstrevinDSPWriteMessage after;
    after.XinitializeMessage();
    ASSERT_TRUE (XOstrevinService::xtcpSendCommandAndGetReply (device.get(), &read, &after));
    EXPECT_EQ (after.Xpayload().value.Xget(), -1234);
    EXPECT_EQ (after.Xpayload().moduleID.Xget(), 5);
    EXPECT_EQ (after.Xpayload().moduleName.XgetText(), "GAIN");
}

//==============================================================================
namespace
{
    /** The bridge service and its manager against devsim's two bridges
        (198.18.0.14 and .15, MAC 02-51-42-00-00-0n). */
    class XQB770RigTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ASSERT_TRUE (devsim.connected);
            ASSERT_EQ ("2", devsim.ok ("qb770 count"));
            XSystemSetting::XgetSettings().offlineTolerance = 3;
            // The manager turns announcements into proxies. It has to be listening before a test
            // starts the service, or the first replies would make none.
            manager = XQB770DeviceProxyManager::XgetInstance();
            service->XgetDeviceListeners().XaddListener (manager);
        }

        void TearDown() override
        {
            // The manager leaves the service's list before it is deleted, as the list would
            // otherwise keep a pointer to a dead object. devsim's knobs are put back last, for the
            // next test.
            service->XstopService();
            service->XgetDeviceListeners().XremoveListener (manager);
            XQB770DeviceProxyManager::XdeleteInstance();
            devsim.ok ("qb770 knob all size 0");
            devsim.ok ("qb770 knob all silent 0");
            devsim.ok ("qb770 knob all other 0.0.0.0");
        }

        static juce::uint64 bridgeID (int n)  { return 0x025142000000ull + (juce::uint64) n; }

        /** Runs the message loop (the proxies post their letters) until condition holds. */
        static bool pumpUntil (const std::function<bool()>& condition, int timeoutMs = 5000)
        {
            // Letters posted to the message thread are delivered only while it dispatches, so the
            // wait is made of dispatch slices of 10 ms, 500 of them by default. Time spent inside
            // condition is not counted: a condition that asks devsim can stretch the wait beyond
            // timeoutMs.
            for (int waited = 0; waited < timeoutMs; waited += 10)
            {
                if (condition())
                    return true;

                juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
            }

            // A last look, for a condition that came true during the final slice.
            return condition();
        }

        XLogCapture log { XLOG_DEBUG };
        XDevsim devsim;
        XQB770Service* service = XQB770Service::XgetInstance();
        XQB770DeviceProxyManager* manager = nullptr;
    };
}

TEST_F (XQB770RigTest, TheDiscoveryBroadcastBringsOneProxyPerBridgeAndAConfigurationReachesItsBridge)
{
    // Starting the service is enough to bring the first replies; the test sends no discovery
    // message of its own before the proxies appear.
    ASSERT_TRUE (service->XstartService());
    ASSERT_TRUE (pumpUntil ([&]
    {
        auto* first = manager->XgetDeviceProxy (bridgeID (0));
        auto* second = manager->XgetDeviceProxy (bridgeID (1));
        return first != nullptr && second != nullptr && first->XisOnline() && second->XisOnline();
    }));
    EXPECT_EQ (manager->XgetNumDeviceProxies(), 2);

    for (int n = 0; n < 2; ++n)
    {
        auto* proxy = manager->XgetDeviceProxy (bridgeID (n));
        ASSERT_NE (proxy, nullptr) << n;
        auto* identity = dynamic_cast<XQB770DeviceID*> (proxy->XgetDeviceID());
        ASSERT_NE (identity, nullptr);
        // The bridges follow the four Ostrevin devices, which hold .10 to .13.
        EXPECT_EQ (identity->deviceIPText, "198.18.0." + juce::String (14 + n));
        EXPECT_EQ (identity->qb770VersionText, "1.10");
        EXPECT_EQ (identity->baudRate, 115200u);
        EXPECT_EQ (identity->qb770ID, 100 + n);
    }

    // A second round of replies updates the same proxies.
    const auto before = std::stoi (devsim.ok ("qb770 replies 1"));
    ASSERT_TRUE (service->xsendDiscoveryMessage());
    ASSERT_TRUE (pumpUntil ([&] { return std::stoi (devsim.ok ("qb770 replies 1")) > before; }));
    EXPECT_EQ (manager->XgetNumDeviceProxies(), 2);

    // Starts as a copy of what bridge 1 announced, so that the configuration sent differs from the
    // present one in the two fields set below.
    XQB770DeviceID changed;
    changed.XcopyFromIDObject (manager->XgetDeviceProxy (bridgeID (1))->XgetDeviceID(), false);
    changed.targetPort = 6000;
    changed.baudRate = 57600;
    ASSERT_TRUE (service->XsendQB770Config (changed));
    ASSERT_TRUE (pumpUntil ([&] { return devsim.ok ("qb770 config 1").find (" 1 ") != std::string::npos; }));

    const auto config = devsim.ok ("qb770 config 1");
    // 6000 and 57600 are the changed port and baud rate, and 101 is bridge 1's qb770ID, 100 + 1.
    EXPECT_EQ (config.rfind ("198.18.0.1:6000 198.18.0.15:4001 1 57600 3 101 1 1 ", 0), 0u) << config;
    // Bridge 0 still has port 5000, so the configuration went to the one bridge it was meant for.
    EXPECT_EQ (devsim.ok ("qb770 config 0").rfind ("198.18.0.1:5000", 0), 0u);
}

TEST_F (XQB770RigTest, RepliesOfAnotherSizeOrFromAnotherAddressMakeNoProxy)
{
    devsim.ok ("qb770 knob 0 size 34");
    devsim.ok ("qb770 knob 1 size 40");
    // Both counts are taken before the start, because starting already triggers replies.
    const auto before0 = std::stoi (devsim.ok ("qb770 replies 0")), before1 = std::stoi (devsim.ok ("qb770 replies 1"));
    ASSERT_TRUE (service->XstartService());
    ASSERT_TRUE (pumpUntil ([&] { return std::stoi (devsim.ok ("qb770 replies 0")) > before0
                                         && std::stoi (devsim.ok ("qb770 replies 1")) > before1; }));
    // The counts rise when devsim sends, which says nothing about arrival. The extra 300 ms let
    // the replies pass through the service and let any posted letters run, so that zero proxies
    // means refused and not just late.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (300);
    EXPECT_EQ (manager->XgetNumDeviceProxies(), 0);

    // Bridge 1's reply sent from bridge 0's address: a stranger's, ignored.
    devsim.ok ("qb770 knob all size 0");
    devsim.ok ("qb770 knob 1 other 198.18.0.14");
    ASSERT_TRUE (service->xsendDiscoveryMessage());
    ASSERT_TRUE (pumpUntil ([&] { return manager->XgetNumDeviceProxies() == 1; }));
    // The wait above ends with the first proxy. Another 300 ms of dispatching give a wrongly
    // accepted second one time to appear.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (300);
    EXPECT_EQ (manager->XgetNumDeviceProxies(), 1);
    EXPECT_NE (manager->XgetDeviceProxy (bridgeID (0)), nullptr);
    EXPECT_TRUE (log.contains ("reply for 198.18.0.15 came from 198.18.0.14; ignored"));
}

TEST_F (XOstrevinRigTest, ADeviceWithoutDesignOrClosingMidTransferIsSeenAsSuch)
{
    auto device = target (2);
    devsim.ostrevin ("image 2 5000");
    unsigned int size = 0;
    juce::String hash;

    devsim.ostrevin ("knob 2 empty 1");
    // The exchange itself succeeds and the missing design shows only in the size, all bits set. A
    // caller has to tell this value from a real length before using it.
    ASSERT_TRUE (XOstrevinService::XsendNetlistInfoRequest (device.get(), &size, hash));
    EXPECT_EQ (size, 0xFFFFFFFFu);
    devsim.ostrevin ("knob 2 empty 0");

    // The connection ends where the third answer of a 5-segment read was due.
    std::vector<juce::uint8> buffer (5000);
    // 5000 bytes are four segments of 1024 and one of 904, so the third lies in the middle, with
    // data already received before the connection ends.
    devsim.ostrevin ("knob 2 close 3");
    EXPECT_FALSE (XOstrevinService::XreadNetlistFromDevice (device.get(), buffer.data(), 5000));
    EXPECT_TRUE (log.contains ("Failed to send read command at segment:"));
}

//==============================================================================
TEST_F (XOstrevinRigTest, DevicesAnnounceAModelBootIdFirmwareAndPasswordTheCatalogueAccepts)
{
    // Loaded first, because the lookups by model name and boot ID further down need the
    // definitions.
    const XRigLibraries libraries;

    ASSERT_TRUE (libraries.loaded) << libraries.luaErrors;
    const auto id = XDevsim::deviceID (1);

    // Replies to earlier requests may still be on their way, and a late one
    // tells the device as it was: the wait is for the whole announcement, and
    // what is checked is that announcement, kept as it came. The service hands
    // datagrams to a pool of threads, so a reply sent before the model changed
    // can still be told after the first of the new model's, and hide it. The
    // request is repeated each second, as a user refreshing the list would,
    // so neither a late reply nor a datagram lost on a loaded machine ends
    // the wait.
    const auto announced = [&] (const juce::String& model, const juce::String& password = "DEVSIM")
    {
        std::unique_ptr<XOstrevinDeviceID> seen;
        auto asked = juce::Time::getMillisecondCounter();
        XOstrevinService::XsendDeviceInfoRequest();
        XrigWaitUntil ([&] {
            // The counter is an unsigned 32-bit value, so the difference stays right even when it
            // wraps between two requests.
            if (juce::Time::getMillisecondCounter() - asked >= 1000)
            {
                asked = juce::Time::getMillisecondCounter();
                XOstrevinService::XsendDeviceInfoRequest();
            }

            // Held from the lookup to the end of the copy, since a new announcement would destroy
            // the object being read.
            const juce::ScopedLock sl (listener.lock);
            const auto found = listener.identities.find (id);

            if (found == listener.identities.end() || found->second->deviceModelName != model
                || found->second->devicePassword != password)
                return false;

            seen = std::make_unique<XOstrevinDeviceID>();
            *seen = *found->second;
            return true; });
        return seen;
    };

    // The palette's "Ostrevin 0808" (OSTREVIN-0808, board 0x2010) by default,
    // then a site manager put in its place; the password is upper case, as the
    // application sends what a user types.
    const struct { const char* model; int bootID; } cases[] = { { "OSTREVIN-0808", 0x2010 }, { "OSTREVIN-SM", 0x2044 } };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.model);

        if (c.bootID != 0x2010)
            devsim.ostrevin ("model 1 " + std::string (c.model) + " 0");

        const auto seen = announced (c.model);
        ASSERT_NE (seen, nullptr) << log.text();
        auto& identity = *seen;
        EXPECT_EQ (identity.deviceBootID, c.bootID);
        EXPECT_EQ (identity.devicePassword, "DEVSIM");
        EXPECT_EQ (identity.deviceVersion, "3.8.2");

        // The name and the boot ID are looked up separately, so both have to be known to the
        // catalogue; the board found by boot ID then decides whether the announced version is
        // accepted.
        ASSERT_NE (XDefinitionLibraryManager::XgetDefinition (identity.deviceModelName), nullptr);
        auto* board = XDefinitionLibraryManager::XgetDeviceModelDefinition (identity.deviceBootID);
        ASSERT_NE (board, nullptr);
        EXPECT_TRUE (XUtility::XcheckDeviceVersion (board->XgetCPUFirmware(), identity.deviceVersion)) << board->XgetCPUFirmware();
    }

    // Password and model are both changed before asking, and the wait needs both in one
    // announcement: the default model with an empty password.
    devsim.ostrevin ("knob 1 password none");
    devsim.ostrevin ("model 1 OSTREVIN-0808 0");
    ASSERT_NE (announced ("OSTREVIN-0808", ""), nullptr) << log.text();
    const juce::ScopedLock sl (listener.lock);
    // Device 0 still announces its password, so the knob reached device 1 alone.
    EXPECT_EQ (listener.identities.at (XDevsim::deviceID (0))->devicePassword, "DEVSIM");
}
