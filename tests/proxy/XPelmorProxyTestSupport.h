#pragma once

#include <definitions/library/XDefinitionLibraryManager.h>
#include <proxy/XDravoDeviceProxy.h>
#include <proxy/XPelmorDSPDeviceProxy.h>
#include <proxy/XPelmorZNBIODeviceProxy.h>
#include <proxy/XPelmorDeviceProxyManager.h>
#include <proxy/XPhysicalDeviceManager.h>
#include <proxy/XProxyShutdown.h>

#include <KavrelTestSupport.h>
#include <XScopedObjectFactory.h>

#include <gtest/gtest.h>

#include <algorithm>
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
        XDefinitionLibraryManager::XcleanupLibraries();
        ASSERT_TRUE (XDefinitionLibraryManager::XloadLibraryResources (XDefinitionLibraryManager::C_libraryResources, 19));
        XPelmorProxyRegistration::XregisterClasses();
        XPelmorDSPDeviceProxy::C_onlineRetryPauseMs = 20;
    }

    /** The physical devices go first (they borrow the proxies), and with
        them the manager's place in the proxy managers' lists. */
    void TearDown() override
    {
        XPhysicalDeviceManager::XgetInstance()->XlistenToProxyManagers (false);
        XProxyShutdown::XdeleteManagers();
        XDefinitionLibraryManager::XcleanupLibraries();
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
};

/** Runs the message loop until condition holds or timeoutMs have passed. */
inline bool XpumpMessagesUntil (const std::function<bool()>& condition, int timeoutMs = 10000)
{
    for (int waited = 0; waited < timeoutMs; waited += 20)
    {
        if (condition())
            return true;

        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    }

    return condition();
}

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
