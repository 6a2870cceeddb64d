#pragma once

#include <XNetworkTestSupport.h>

#include <base/parameters/XDSPGenericParameterID.h>
#include <base/settings/XSystemSetting.h>
#include <definitions/thirdparty/XLuaDeviceDriverDefinition.h>
#include <lua/XLuaDeviceDriverManager.h>
#include <lua/XLuaSandbox.h>

#include <map>
#include <memory>
#include <vector>

//==============================================================================
/** What the drivers told the manager's listeners, guarded for their threads;
    answers state requests from a table the test fills. */
class XRecordingDriverListener : public XLuaDeviceDriverListener
{
public:
    struct XUpdate
    {
        juce::String name, value, ipAddress;
        unsigned long long physicalID = 0;
        long long proxyKey = 0;
        juce::uint32 protocolID = 0;
        bool create = false;
    };

    void XLuaDeviceDriverDataUpdated (XDSPGenericParameterID* id, juce::var& value, bool create) override;
    void XLuaDeviceDriverDataGetState (XDSPGenericParameterID* id, juce::var& value) override;
    void XLuaDeviceDriverConsoleLogUpdated (juce::String& consoleText) override;

    /** The value a state request for the object name gets. */
    void answer (const juce::String& name, const juce::var& value);

    std::vector<XUpdate> updates() const;

    /** The values reported for name, in order. */
    juce::StringArray values (const juce::String& name) const;

    /** Waits until name has been reported count times; its last value then,
        or "<missing>". */
    juce::String waitForValue (const juce::String& name, int count = 1, int timeoutMs = 10000) const;

    int consoleCalls() const;

    /** The text of a key attribute 0, as the object's name. */
    static juce::String objectName (const XDSPGenericParameterID& id);

private:
    mutable juce::CriticalSection lock;
    std::vector<XUpdate> received;
    std::map<juce::String, juce::var> answers;
    int consoles = 0;
};

//==============================================================================
/**
    The base of the driver tests: drivers run with every script allowed and the
    console switched on; the manager's listener records what they report. The
    scripts report through XUIUpdateRequest with the helper C_prelude defines:

    @code
    start ("10.0.0.1", XLuaDriverTest::C_prelude + "function LuaDriverInitialization (id) PID = id report ('x', 1) end");
    EXPECT_EQ (recorder.waitForValue ("x"), "1");
    @endcode

    Every driver left is cleared, and the manager deleted, when the test ends.
*/
class XLuaDriverTest : public XNetworkTest
{
public:
    /** Defines PID and report (name, value), which sends tostring (value)
        as the value of the user-interface object name. */
    static const juce::String C_prelude;

    /** A driver that sends on every transport (a UDP server on udpPort, a TCP
        server on tcpPort, its own TCP client of it, URL and HTTP clients
        asking base + "/status" for a JSON text with a "power" field) on
        every tick of a 50 ms timer, and reports each kind ("udp", "tcp",
        "client", "url", "http") with the count of its answers so far. */
    static juce::String transportDriver (const juce::String& base, int udpPort, int tcpPort);

protected:
    void SetUp() override;
    void TearDown() override;

    /** Registers a driver of script for address and waits until its start is
        over; the processor, or null when the registration failed. */
    XLuaDeviceDriverProcessor* start (const juce::String& address, const juce::String& script,
                                      const XDeviceGenericParameterID* parameters = nullptr,
                                      const juce::StringArray& parameterNames = {});

    /** The definition the drivers of the test run (id 4500001 and up). */
    XLuaDeviceDriverDefinition& makeDefinition (const juce::String& script, const juce::StringArray& parameterNames = {});

    XLuaDeviceDriverManager& manager() const { return *XLuaDeviceDriverManager::XgetInstance(); }

    /** The console of the driver at address, once it is idle. */
    juce::String consoleOf (const juce::String& address) const;

    /** Waits until the console of the driver at address holds fragment. */
    bool waitForConsole (const juce::String& address, const juce::String& fragment, int timeoutMs = 10000) const;

    /** One tick of the network timer, as the message thread would give it. */
    static void tick();

    /** Gives the drivers of the rest of the test bounds other than the
        shipped ones (small figures): the manager is made anew with them, and
        made again with the shipped ones when the test ends. */
    void useBounds (const XLuaDriverResources::XBounds& bounds);

    XRecordingDriverListener recorder;
    std::vector<std::unique_ptr<XLuaDeviceDriverDefinition>> definitions;

private:
    bool boundsChanged = false;
};

/** The names of the threads of this process now, one per thread. */
juce::StringArray XgetThreadNames();

/** The number of threads of this process now. */
int XgetThreadCount();

/** True once this process has count threads again, within a second: a
    thread that has been joined has ended, but the kernel may go on listing
    it for a moment (longer under ThreadSanitizer). */
bool XthreadCountReturnsTo (int count);

/** The processor time all threads of this process have used, in milliseconds. */
double XgetProcessCPUMilliseconds();

//==============================================================================
/** A Lua state for comparing the sandbox with Lua: Lua's own libraries, all
    of them, or a sandbox with libraries and no budget; probe (Lua text) has
    run in it. */
struct XLuaComparedState
{
    XLuaComparedState (bool sandboxed, XLuaSandbox::XLibraries libraries, const char* probe);
    ~XLuaComparedState();

    std::unique_ptr<XLuaSandbox> sandbox;
    lua_State* own = nullptr;
    lua_State* state = nullptr;

    JUCE_DECLARE_NON_COPYABLE (XLuaComparedState)
};
