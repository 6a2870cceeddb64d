#include "XLuaTestSupport.h"

#include <lua/XLuaDeviceDriverProcessor.h>
#include <network/core/XNetworkThreadCleanupManager.h>
#include <network/core/XNetworkTimerManager.h>

#include <gtest/gtest.h>

#include <ctime>

#include <lua.hpp>


const juce::String XLuaDriverTest::C_prelude =
    "PID = 0\n"
    "function report (name, value) XUIUpdateRequest (PID, name, tostring (value)) end\n";

juce::String XLuaDriverTest::transportDriver (const juce::String& base, int udpPort, int tcpPort)
{
    return "BASE = '" + base + "' UDP = " + juce::String (udpPort) + " TCP = " + juce::String (tcpPort) + "\n" + C_prelude
         + juce::File (KAVREL_LUA_FIXTURE_DIR).getChildFile ("opening/send_on_every_transport.lua").loadFileAsString();
}

namespace
{
    //==============================================================================
    class XLuaTestEnvironment : public XNetworkNamespaceEnvironment
    {
    public:
        XLuaTestEnvironment() : XNetworkNamespaceEnvironment ("test_lua") {}

        void SetUp() override
        {
            XNetworkNamespaceEnvironment::SetUp();

            // The network timer exists, so servers and clients register with
            // it, but no message loop runs: the tests give each tick.
            XNetworkTimerManager::XgetInstance();
        }

        void TearDown() override
        {
            XLuaDeviceDriverManager::XdeleteInstance();
            XNetworkTimerManager::XdeleteInstance();
            XNetworkThreadCleanupManager::XdeleteInstance();
            XNetworkNamespaceEnvironment::TearDown();
        }
    };

    const auto* const xLuaTestEnvironment = ::testing::AddGlobalTestEnvironment (new XLuaTestEnvironment());
}

//==============================================================================
juce::String XRecordingDriverListener::objectName (const XDSPGenericParameterID& id)
{
    const auto& keys = id.keyAttributes;

    if (keys.count < 1 || keys.typeList[0] != XGENERIC_ATTR_TEXT)
        return {};

    return juce::String::fromUTF8 (reinterpret_cast<const char*> (keys.locationList[0]), (int) keys.lengthList[0]);
}

void XRecordingDriverListener::XLuaDeviceDriverDataUpdated (XDSPGenericParameterID* id, juce::var& value, bool create)
{
    XUpdate update;
    update.name = objectName (*id);
    update.value = value.toString();
    update.ipAddress = id->ipAddress;
    update.physicalID = id->XgetDevicePhysicalID();
    update.proxyKey = id->XgetCachedProxyKey();
    update.protocolID = id->protocolID;
    update.create = create;

    const juce::ScopedLock sl (lock);
    received.push_back (update);
}

void XRecordingDriverListener::XLuaDeviceDriverDataGetState (XDSPGenericParameterID* id, juce::var& value)
{
    const juce::ScopedLock sl (lock);
    const auto found = answers.find (objectName (*id));

    if (found != answers.end())
        value = found->second;
}

void XRecordingDriverListener::XLuaDeviceDriverConsoleLogUpdated (juce::String&)
{
    const juce::ScopedLock sl (lock);
    ++consoles;
}

void XRecordingDriverListener::answer (const juce::String& name, const juce::var& value)
{
    const juce::ScopedLock sl (lock);
    answers[name] = value;
}

std::vector<XRecordingDriverListener::XUpdate> XRecordingDriverListener::updates() const
{
    const juce::ScopedLock sl (lock);
    return received;
}

juce::StringArray XRecordingDriverListener::values (const juce::String& name) const
{
    juce::StringArray result;

    for (const auto& update : updates())
        if (update.name == name)
            result.add (update.value);

    return result;
}

juce::String XRecordingDriverListener::waitForValue (const juce::String& name, int count, int timeoutMs) const
{
    if (! XwaitUntil ([this, &name, count] { return values (name).size() >= count; }, timeoutMs))
        return "<missing>";

    return values (name)[count - 1];
}

int XRecordingDriverListener::consoleCalls() const
{
    const juce::ScopedLock sl (lock);
    return consoles;
}

//==============================================================================
void XLuaDriverTest::SetUp()
{
    XNetworkTest::SetUp();
    XSystemSetting::XgetSettings().allowAllLuaDriverScripts = true;
    XLuaDeviceDriverManager::C_debugMode = true;
    manager().XaddLuaDeviceDriverListener (&recorder);
}

void XLuaDriverTest::TearDown()
{
    manager().XclearAllLuaDeviceDriverProcessing();
    manager().XremoveLuaDeviceDriverListener (&recorder);

    if (boundsChanged)
        XLuaDeviceDriverManager::XdeleteInstance();
    XLuaDeviceDriverManager::C_debugMode = false;
    XLuaDeviceDriverManager::C_kavrelDesignerLogMode = false;
    XNetworkTest::TearDown();
}

XLuaDeviceDriverDefinition& XLuaDriverTest::makeDefinition (const juce::String& script, const juce::StringArray& names)
{
    auto definition = std::make_unique<XLuaDeviceDriverDefinition>();
    definition->XsetDefinitionID (4500001 + (juce::uint32) definitions.size());
    definition->XsetName ("TestDriver" + juce::String ((int) definitions.size() + 1));
    definition->XsetScript (script);

    juce::Array<XLuaDeviceDriverDefinition::XDeviceParameter> parameters;

    for (int i = 0; i < names.size(); ++i)
    {
        XLuaDeviceDriverDefinition::XDeviceParameter parameter;
        parameter.id = i;
        parameter.name = names[i];
        parameters.add (parameter);
    }

    definition->XsetDeviceParameters (parameters);
    definitions.push_back (std::move (definition));
    return *definitions.back();
}

XLuaDeviceDriverProcessor* XLuaDriverTest::start (const juce::String& address, const juce::String& script,
                                                  const XDeviceGenericParameterID* parameters,
                                                  const juce::StringArray& parameterNames)
{
    juce::String errorText;

    if (! manager().XregisterLuaDeviceDriverProcessing (address, &makeDefinition (script, parameterNames), parameters, errorText))
    {
        ADD_FAILURE() << "registration failed: " << errorText;
        return nullptr;
    }

    auto* processor = manager().XgetDeviceDriverProcessor (address);
    EXPECT_TRUE (processor->XwaitUntilIdle (20000)) << "the driver's start did not end";
    return processor;
}

juce::String XLuaDriverTest::consoleOf (const juce::String& address) const
{
    auto* processor = manager().XgetDeviceDriverProcessor (address);

    if (processor == nullptr)
        return "<no driver>";

    processor->XwaitUntilIdle (20000);
    return processor->XgetConsoleText();
}

bool XLuaDriverTest::waitForConsole (const juce::String& address, const juce::String& fragment, int timeoutMs) const
{
    auto* processor = manager().XgetDeviceDriverProcessor (address);
    return processor != nullptr
        && XwaitUntil ([processor, &fragment] { return processor->XgetConsoleText().contains (fragment); }, timeoutMs);
}

void XLuaDriverTest::useBounds (const XLuaDriverResources::XBounds& bounds)
{
    manager().XremoveLuaDeviceDriverListener (&recorder);
    XLuaDeviceDriverManager::XdeleteInstance();
    ASSERT_NE (XLuaDeviceDriverManager::XmakeInstance (bounds), nullptr);
    manager().XaddLuaDeviceDriverListener (&recorder);
    boundsChanged = true;
}

void XLuaDriverTest::tick()
{
    XNetworkTimerManager::XgetInstance()->XtimerTick();
}

//==============================================================================
juce::StringArray XgetThreadNames()
{
    juce::StringArray names;

    for (const auto& entry : juce::RangedDirectoryIterator (juce::File ("/proc/self/task"), false, "*",
                                                            juce::File::findDirectories))
        names.add (entry.getFile().getChildFile ("comm").loadFileAsString().trim());

    return names;
}

int XgetThreadCount()
{
    return juce::File ("/proc/self/task").getNumberOfChildFiles (juce::File::findDirectories);
}

bool XthreadCountReturnsTo (int count)
{
    return XwaitUntil ([count] { return XgetThreadCount() == count; }, 1000);
}

double XgetProcessCPUMilliseconds()
{
    timespec now {};
    clock_gettime (CLOCK_PROCESS_CPUTIME_ID, &now);
    return (double) now.tv_sec * 1000.0 + (double) now.tv_nsec / 1.0e6;
}

//==============================================================================
XLuaComparedState::XLuaComparedState (bool sandboxed, XLuaSandbox::XLibraries libraries, const char* probe)
{
    if (sandboxed)
    {
        sandbox = std::make_unique<XLuaSandbox> (libraries, 64u * 1024u * 1024u, nullptr, 1000);
        state = sandbox->XgetState();
    }
    else
    {
        state = own = luaL_newstate();
        luaL_openlibs (state);
    }

    EXPECT_EQ (luaL_dostring (state, probe), LUA_OK);
}

XLuaComparedState::~XLuaComparedState()
{
    if (own != nullptr)
        lua_close (own);
}
