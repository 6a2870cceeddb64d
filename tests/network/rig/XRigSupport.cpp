/*
 * Carries the fixture the rig tests run in: a line-based control channel to devsim, listeners that
 * record what the service tells them, and the start and stop of the service. SetUp resets devsim
 * and puts the application's identity and the time limits in place before the service starts.
 * Callbacks are stored as events under a lock, and tests read copies of them. TearDown detaches
 * the listeners first, then stops the service and waits for its threads. An environment object
 * prepares the process once, before the first test.
 */
#include "XRigSupport.h"

#include <iostream>

#include <network/core/XNetworkTextHash.h>
#include <network/core/XNetworkThreadCleanupManager.h>
#include <network/core/XNetworkTimerManager.h>

#include <base/settings/XSystemSetting.h>
#include <base/utilities/XUtility.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <csignal>
#include <dirent.h>

const juce::String XPelmorRigTest::C_applicationMac ("02-AA-00-00-00-01");

bool XrigWaitUntil (const std::function<bool()>& condition, int timeoutMs)
{
    return XwaitUntil (condition, timeoutMs);
}

int XrigThreadCount()
{
    int count = 0;

    // Linux lists one entry per thread of the process here, next to "." and "..", which are left
    // out. The result is 0 when the folder cannot be opened.
    if (auto* folder = opendir ("/proc/self/task"))
    {
        while (auto* entry = readdir (folder))
            if (entry->d_name[0] != '.')
                ++count;

        closedir (folder);
    }

    return count;
}

juce::int64 XrigTargetKey (const juce::String& target)
{
    // The same 64 bits as a signed number, the form in which the DSP listener gets its target
    // hash; a hash of 2^63 or more turns negative.
    return (juce::int64) XNetworkTextHash::Xhash64 (target);
}

std::string XrigHex (const std::string& bytes)
{
    // Group size 0 leaves out blanks between the bytes, so a frame stays one word of the control
    // line; its carriage return becomes 0d.
    return juce::String::toHexString (bytes.data(), (int) bytes.size(), 0).toStdString();
}

//==============================================================================
XDevsim::XDevsim()
{
    const juce::String control (std::getenv ("KAVREL_DEVSIM_CONTROL"));
    socket.connect (control.upToLastOccurrenceOf (":", false, false), control.fromLastOccurrenceOf (":", false, false).getIntValue(), 3000);
}

std::string XDevsim::command (const std::string& line)
{
    const auto request = line + "\n";

    if (socket.write (request.data(), (int) request.size()) != (int) request.size())
        return "error control channel";

    std::string answer;
    char c = 0;

    // Reads one byte at a time, so nothing after the line's end is taken from the next answer. The
    // 20 s hold for each byte, not for the line, and exceed the 10 s a "client" command may wait
    // before it answers.
    while (socket.waitUntilReady (true, 20000) == 1 && socket.read (&c, 1, true) == 1)
    {
        if (c == '\n')
            return answer;

        answer += c;
    }

    return "error no answer";
}

std::string XDevsim::ok (const std::string& line)
{
    const auto answer = command (line);
    EXPECT_EQ (answer.rfind ("ok", 0), 0u) << line << " -> " << answer;
    // Drops "ok" and the blank after it: "ok 2" gives "2", a bare "ok" an empty string.
    return answer.size() > 3 ? answer.substr (3) : std::string();
}

juce::String XDevsim::macText (int device)
{
    return juce::String::formatted ("02-4B-56-00-%02X-%02X", (device >> 8) & 255, device & 255);
}

juce::uint64 XDevsim::deviceID (int device)
{
    // The number form of macText: device 5 is 02-4B-56-00-00-05 there and 0x024B56000005 here. The
    // two agree up to device 65535 and must be changed together.
    return 0x024B56000000ull | (juce::uint64) device;
}

juce::String XDevsim::ipText (int device)
{
    return "198.18.0." + juce::String (10 + device);
}

XPelmorDeviceID XDevsim::identity (int device, int controlPort)
{
    XPelmorDeviceID id;
    id.deviceID = deviceID (device);
    juce::uint8 address[4] = { 198, 18, 0, (juce::uint8) (10 + device) };
    id.XsetDeviceIP (address);
    id.deviceControlPort = controlPort;
    id.deviceUpdatePort = 19151;
    XUtility::XconvertStringToMacAddress (macText (device), id.deviceMAC);
    return id;
}

//==============================================================================
void XRecordingDeviceListener::add (XEvent event)
{
    const juce::ScopedLock sl (lock);
    heard.push_back (std::move (event));
}

void XRecordingDeviceListener::XDeviceHeartBeatReceived (juce::uint64 deviceId, bool& ignore, bool& isNew, bool& requestInfo)
{
    add ({ "heartbeat", deviceId });
    const juce::ScopedLock sl (lock);
    // Written at every heartbeat, while isNew and requestInfo are set only at a device's first
    // one; later heartbeats leave the caller's values alone.
    ignore = ignoreHeartBeats;

    if (std::find (known.begin(), known.end(), deviceId) == known.end())
    {
        known.push_back (deviceId);
        isNew = true;
        requestInfo = requestInformation;
    }
}

void XRecordingDeviceListener::XNewDeviceHeartBeatReceived (juce::uint64 deviceId, const juce::String& model, const juce::String& ip,
                                                            const juce::String& gateway, const juce::String& subnet, bool)
{
    add ({ "new", deviceId, model + "|" + ip + "|" + gateway + "|" + subnet });
}

void XRecordingDeviceListener::clear()
{
    const juce::ScopedLock sl (lock);
    // known stays as it is, so a device heard before does not count as new again.
    heard.clear();
}

void XRecordingDeviceListener::XDeviceLocalProgressUpdate (juce::uint64 deviceId, bool started, bool finished,
                                                           const juce::String& text, double progress)
{
    add ({ "progress", deviceId, juce::String (started ? "start " : finished ? "end " : "") + text, progress });
}

void XRecordingDeviceListener::XDeviceInfoReceived (juce::uint64 deviceId, XDeviceID* identity, bool online, bool remote)
{
    XEvent event { "info", deviceId, juce::String (online ? "online" : "") + (remote ? " remote" : "") };

    // The event keeps its own copy, so tests can read it after the callback. A null identity or
    // one of another kind leaves the event's default.
    if (auto* pelmor = dynamic_cast<XPelmorDeviceID*> (identity))
        event.identity.XcopyFromIDObject (pelmor, false);

    add (std::move (event));
}

std::vector<XRecordingDeviceListener::XEvent> XRecordingDeviceListener::events (const std::string& kind, juce::uint64 device) const
{
    const juce::ScopedLock sl (lock);
    std::vector<XEvent> result;

    // Device 0 matches events of any device.
    for (auto& event : heard)
        if (event.kind == kind && (device == 0 || event.device == device))
            result.push_back (event);

    return result;
}

std::vector<std::string> XRecordingDeviceListener::kinds() const
{
    const juce::ScopedLock sl (lock);
    std::vector<std::string> result;

    for (auto& event : heard)
        result.push_back (event.kind);

    return result;
}

void XRecordingDSPListener::XDSPPelmorDataUpdated (juce::int64 deviceId, juce::int64 targetHash, juce::String& value)
{
    XRecordingDeviceListener::XEvent event { "value", (juce::uint64) deviceId, value };
    event.hash = targetHash;
    events.add (std::move (event));
}

void XRecordingDSPListener::XObtainStartupSubscriptionList (juce::int64 deviceId, juce::Array<juce::String*>& targets)
{
    if (subscribes ((juce::uint64) deviceId))
    {
        targets.clearQuick();
        // The list gets pointers to this listener's own strings, so the listener has to outlive
        // the use of the list. clearQuick drops the earlier pointers without deleting what they
        // point to.
        targets.add (&startup[0], &startup[1]);
    }
}

//==============================================================================
void XPelmorRigTest::SetUp()
{
    devsim.pelmor ("reset");

    auto* identity = new XPelmorDeviceID();
    XfillApplicationIdentity (*identity);
    identity->devicePassword = "local secret";
    identity->deviceDHCP = false;
    XSystemSetting::C_Singleton.systemDevice.reset (identity);
    XSystemSetting::C_Singleton.offlineTolerance = 7;

    // Back to the defaults first, so that a limit not named below has no value left from another
    // test.
    service->clientLimits = {};
    service->clientLimits.replyTimeoutMs = replyTimeoutMs;
    service->clientLimits.busyPauseMs = 200;
    service->clientLimits.stopPauseMs = 20;

    if (startInSetUp)
        startService();
}

void XPelmorRigTest::XfillApplicationIdentity (XDeviceID& identity)
{
    XUtility::XconvertStringToMacAddress (C_applicationMac, identity.deviceMAC);
    juce::uint8 address[4] = { 198, 18, 0, 1 }, mask[4] = { 255, 255, 255, 0 };
    std::memcpy (identity.deviceSubnetMask, mask, 4);
    identity.XsetDeviceIP (address);
    identity.deviceModelName = "Console";
    identity.deviceName = "Design computer";
}

void XPelmorRigTest::startService()
{
    service->XstartClient();
    EXPECT_TRUE (service->XstartService());
    service->deviceListeners.XaddListener (&devices);
    service->dspListeners.XaddListener (&values);
}

void XPelmorRigTest::TearDown()
{
    // A rig test fails on timing far more often than on logic: what the
    // service logged is the only account of which wait ran out.
    if (HasFailure())
        std::cout << "--- the service's log of the failed test ---\n" << log.text() << "--- end of log ---" << std::endl;

    // devices and values were handed over by address, so they come off before the test object
    // ends, and nothing the service says while stopping reaches them.
    service->deviceListeners.XremoveAllListeners();
    service->dspListeners.XremoveAllListeners();
    service->controlCommandListeners.XremoveAllListeners();
    service->XstopService();
    service->XstopClient();

    // The wait follows both stops, so that threads they leave to the cleanup manager end before
    // the next test. Without an existing instance there is nothing to wait for.
    if (auto* reaper = XNetworkThreadCleanupManager::XgetExistingInstance())
        EXPECT_TRUE (reaper->XwaitUntilIdle (15000));

    // Dropped after the stops, since the running service answers device-information requests from
    // this identity.
    XSystemSetting::C_Singleton.systemDevice.reset();
}

//==============================================================================
namespace
{
    class RigSupportXRigEnvironment : public ::testing::Environment
    {
    public:
        void SetUp() override
        {
            if (std::getenv ("KAVREL_DEVSIM_CONTROL") == nullptr)
                GTEST_FAIL() << "test_pelmor_rig runs only in the device rig; start it through the launcher CTest uses "
                                "(tools/devsim/rig/RunInDeviceRig.sh --devices pelmor:8 --devsim PATH -- test_pelmor_rig)";

            // Without this, a write to a socket the peer has closed would end the whole process
            // instead of returning an error.
            std::signal (SIGPIPE, SIG_IGN);
            initialiser = std::make_unique<juce::ScopedJuceInitialiser_GUI>();

            // The tests drive every tick themselves.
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

    // The initialiser runs before main, so the environment is registered before the tests start.
    // GoogleTest owns the object and deletes it.
    const auto* const rigSupportEnvironment = ::testing::AddGlobalTestEnvironment (new RigSupportXRigEnvironment());
}

int XPelmorRigTest::loggedLines (const juce::String& fragment) const
{
    juce::StringArray lines;
    lines.addLines (log.text());
    int count = 0;

    // A line counts once however often the fragment stands in it, and the match is case-sensitive.
    for (const auto& line : lines)
        count += line.contains (fragment) ? 1 : 0;

    return count;
}
