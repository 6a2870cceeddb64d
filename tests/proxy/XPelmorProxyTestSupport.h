#pragma once

#include <definitions/library/XDefinitionLibraryManager.h>
#include <definitions/thirdparty/XLuaDeviceDriverDefinition.h>
#include <proxy/pelmor/XDravoDeviceProxy.h>
#include <proxy/pelmor/XPelmorDSPDeviceProxy.h>
#include <proxy/pelmor/XPelmorZNBIODeviceProxy.h>
#include <proxy/pelmor/XPelmorDeviceProxyManager.h>
#include <proxy/physical/XPhysicalDeviceManager.h>
#include <proxy/core/XProxyShutdown.h>

#include <KavrelTestSupport.h>
#include <XScopedObjectFactory.h>
#include <XScopedShippedCatalogue.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <thread>

//==============================================================================
/** The shipped definition libraries and the Pelmor proxy classes, for tests
    that let the Pelmor manager build proxies from model names. The factory
    and the libraries are put back afterwards. */
class XPelmorProxyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        catalogue.emplace (XScopedShippedCatalogue::everyEmbeddedDocument());
        ASSERT_TRUE (catalogue->loaded);
        XPelmorProxyRegistration::XregisterClasses();
        XPelmorDSPDeviceProxy::C_onlineRetryPauseMs = 20;
    }

    /** The physical devices go first (they borrow the proxies), and with
        them the manager's place in the proxy managers' lists. */
    void TearDown() override
    {
        XPhysicalDeviceManager::XgetInstance()->XlistenToProxyManagers (false);
        XProxyShutdown::XdeleteManagers();
        catalogue.reset();
    }

    /** A Brask processor heard first from a heartbeat at 198.18.0.10/24. */
    static XPelmorDeviceID brask (juce::uint64 id, const juce::String& name = "Brask 1")
    {
        XPelmorDeviceID identity;
        identity.deviceID = id;
        identity.deviceName = name;
        identity.deviceModelName = "PELMOR_BRASK";

        for (int i = 0; i < 6; ++i)
            identity.deviceMAC[i] = (juce::uint8) (id >> (8 * (5 - i)));

        const juce::uint8 address[4] = { 198, 18, 0, 10 };
        identity.XsetDeviceIP (address);
        return identity;
    }

    XScopedObjectFactory factory;
    /** The embedded libraries, loaded once for the suite. */
    std::optional<XScopedShippedCatalogue> catalogue;
};

/** Lua drivers of the application's driver library for one test: each added
    driver's cached file is written and installed, as the driver list holds
    it; the library is emptied again at the end. */
struct XListedLuaDrivers
{
    ~XListedLuaDrivers()  { XDefinitionLibraryManager::C_Singleton.luaDeviceDriverLibrary.XcleanupLibraries(); }

    /** Writes driver id's cached file with script; the file's size. */
    static juce::int64 write (juce::uint32 id, const juce::String& script)
    {
        juce::XmlElement root ("KAVREL");
        auto* header = root.createNewChildElement ("KAVREL_HEADER");
        header->setAttribute ("XML_TYPE", 15);
        header->setAttribute ("XML_CONSOLE_APP", "PelmorConsole");
        header->setAttribute ("XML_LUA_VERSION", "1.0");
        auto* definition = root.createNewChildElement ("LIBRARY")->createNewChildElement ("DRIVER_DEF")->createNewChildElement ("DEFINITION");
        definition->setAttribute ("ID", (int) id);
        definition->setAttribute ("NAME", "Driver " + juce::String (id));
        definition->setAttribute ("DESC", "Test driver " + juce::String (id));
        definition->setAttribute ("VERSION", "1.0");
        definition->setAttribute ("LUA_SCRIPT", script);

        const juce::File file (XLuaDeviceDriverDefinition::XgetLuaDriverCachedFileFullName (id));
        file.getParentDirectory().createDirectory();
        EXPECT_TRUE (file.replaceWithText (root.toString()));
        return file.getSize();
    }

    /** write, then the driver installed from that file; the file's size. */
    juce::int64 add (juce::uint32 id, const juce::String& script)
    {
        const auto size = write (id, script);
        EXPECT_TRUE (XDefinitionLibraryManager::C_Singleton.luaDeviceDriverLibrary.XreInstallLuaDriverXML (
                         XLuaDeviceDriverDefinition::XgetLuaDriverCachedFileFullName (id)));
        return size;
    }
};

/** Runs operation on a thread of its own, as the proxy pool does, while this
    (message) thread serves the messages it posts; its result. */
inline bool XrunOffMessageThread (const std::function<bool()>& operation, int timeoutMs = 120000)
{
    std::atomic<int> result { -1 };
    std::thread worker ([&] { result = operation() ? 1 : 0; });
    XpumpMessagesUntil ([&] { return result.load() >= 0; }, timeoutMs);
    worker.join();
    return result.load() == 1;
}

/** The action letters a proxy sent, as they reach the message thread. */
struct XProxyActionRecorder : juce::ActionListener
{
    void actionListenerCallback (const juce::String& message) override  { letters.add (message); }

    /** How often letter arrived, after the messages posted so far are served. */
    int count (const juce::String& letter)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
        return (int) std::count (letters.begin(), letters.end(), letter);
    }

    /** The letters that arrived, forgotten here. */
    juce::StringArray drain()
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
        auto taken = letters;
        letters.clear();
        return taken;
    }

    juce::StringArray letters;
};
