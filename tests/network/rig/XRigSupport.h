#pragma once

#include <KavrelTestSupport.h>
#include <network/pelmor/service/XPelmorService.h>

#include <base/identities/XPelmorDeviceID.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

//==============================================================================
/** Polls condition for at most timeoutMs; true when it came true. */
bool XrigWaitUntil (const std::function<bool()>& condition, int timeoutMs = 10000);

/** The threads of this process now. */
int XrigThreadCount();

/** A literal's bytes, zero bytes included. */
template <size_t N>
std::string XrigBytes (const char (&literal)[N])  { return std::string (literal, N - 1); }

std::string XrigHex (const std::string& bytes);

/** The key by which the service reports a value of target (its 64-bit text hash). */
juce::int64 XrigTargetKey (const juce::String& target);

//==============================================================================
/**
    The control channel of the rig's devsim (KAVREL_DEVSIM_CONTROL): one
    command line in, one answer line out. Devices are numbered from 0; device
    n has the MAC 02-4B-56-00-00-0n and the address 198.18.0.(10 + n).
*/
class XDevsim
{
public:
    XDevsim();

    /** The whole answer line ("ok ..." or "error ..."). */
    std::string command (const std::string& line);

    /** The answer after "ok ", failing the test on an error. */
    std::string ok (const std::string& line);

    /** "pelmor " + line, through ok. */
    std::string pelmor (const std::string& line)  { return ok ("pelmor " + line); }

    int count (int device, const std::string& word)  { return std::stoi (pelmor ("requests " + std::to_string (device) + " " + word)); }

    static juce::String macText (int device);
    static juce::uint64 deviceID (int device);
    static juce::String ipText (int device);

    /** The identity the service would have learnt for device n. */
    static XPelmorDeviceID identity (int device, int controlPort = 19150);

private:
    juce::StreamingSocket socket;
};

//==============================================================================
/** Everything the device listener heard, in order, with the flags it answers
    with; thread-safe. */
class XRecordingDeviceListener : public XPelmorDeviceServiceListener
{
public:
    struct XEvent
    {
        std::string kind;
        juce::uint64 device = 0;
        juce::String text;
        double number = 0;
        juce::int64 hash = 0;
        XPelmorDeviceID identity;
    };

    void XDeviceHeartBeatReceived (juce::uint64 deviceId, bool& ignore, bool& isNew, bool& requestInfo) override;
    void XNewDeviceHeartBeatReceived (juce::uint64 deviceId, const juce::String& model, const juce::String& ip,
                                      const juce::String& gateway, const juce::String& subnet, bool dhcp) override;
    void XUpdateDeviceIPConfigAfterFailed (juce::uint64 deviceId, const juce::String& ip, const juce::String&,
                                           const juce::String&, bool) override  { add ({ "failed", deviceId, ip }); }
    void XupdateDeviceOnlineCount (juce::uint64 deviceId, unsigned int status) override  { add ({ "online", deviceId, {}, (double) status }); }
    void XDeviceLocalProgressUpdate (juce::uint64 deviceId, bool started, bool finished, const juce::String& text, double progress) override;
    void XDeviceInfoReceived (juce::uint64 deviceId, XDeviceID* identity, bool online, bool remote) override;
    void XDevicePresetRecalled (juce::uint64) override {}
    void XDeviceNetlistRenewed (juce::uint64) override {}
    void XConfigReLoadReceived() override {}
    void XAndroidFirmwareLoadReceived() override {}
    void XDeviceFlashActionReceived (bool) override {}
    void XDeviceUDPTestResultReceived (juce::uint64 deviceId) override  { add ({ "udptest", deviceId }); }
    void XDeviceCheckDSPAllowUpdate (juce::uint64 deviceId) override     { add ({ "allow", deviceId }); }

    /** The events of a kind (all devices when device is 0). */
    std::vector<XEvent> events (const std::string& kind, juce::uint64 device = 0) const;

    /** The kinds of all events, in order. */
    std::vector<std::string> kinds() const;

    /** Answers to heartbeats: by default a device is new and its information
        wanted at its first heartbeat only. */
    bool ignoreHeartBeats = false;
    bool requestInformation = true;

    void add (XEvent event);

    /** Forgets what was heard (the known devices stay known). */
    void clear();

private:
    mutable juce::CriticalSection lock;
    std::vector<XEvent> heard;
    std::vector<juce::uint64> known;
};

/** Records value updates into the device listener's sequence and hands out
    start-up subscriptions. */
class XRecordingDSPListener : public XPelmorDSPServiceListener
{
public:
    explicit XRecordingDSPListener (XRecordingDeviceListener& sequence) : events (sequence) {}

    void XDSPPelmorDataUpdated (juce::int64 deviceId, juce::int64 targetHash, juce::String& value) override;
    void XObtainStartupSubscriptionList (juce::int64 deviceId, juce::Array<juce::String*>& targets) override;

    /** Devices whose start-up list is the two paths below. */
    std::function<bool (juce::uint64)> subscribes = [] (juce::uint64) { return false; };
    juce::String startup[2] { "/Dsp/Gain/1", "/Dsp/Mute/1" };

private:
    XRecordingDeviceListener& events;
};

//==============================================================================
/**
    A started Pelmor service with short time-outs and recording listeners,
    this application's identity 02-AA-00-00-00-01 at 198.18.0.1, and the
    devices reset; all stopped at the end.
*/
class XPelmorRigTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    /** Starts the service (SetUp does it unless startInSetUp is false). */
    void startService();

    // First: the settings' lazy first use (any log line) would reset them,
    // system identity included, under a service that already points at it.
    XScopedSettings settings;
    XLogCapture log { XLOG_DEBUG };
    XDevsim devsim;
    XRecordingDeviceListener devices;
    XRecordingDSPListener values { devices };
    XPelmorService* service = XPelmorService::XgetInstance();
    bool startInSetUp = true;

    /** The reply time-out the service starts with: short, so that a test of
        a silent device ends soon. */
    int replyTimeoutMs = 1500;

    /** Gives identity this application's address, MAC, model name "Console"
        and name "Design computer". */
    static void XfillApplicationIdentity (XDeviceID& identity);

    /** How many lines logged since the test began hold fragment. */
    int loggedLines (const juce::String& fragment) const;

    static const juce::String C_applicationMac;
};
