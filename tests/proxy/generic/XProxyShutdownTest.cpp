// The console's shut-down of the proxy layer and the generic and third-party
// services, with work in flight: every thread they started has ended when it
// returns.

#include "XGenericTestSupport.h"

#include <base/parameters/XDeviceGenericParameterID.h>
#include <definitions/library/XDefinitionLibraryManager.h>
#include <network/core/XNetworkThreadCleanupManager.h>
#include <network/core/XNetworkTimerManager.h>
#include <network/services/XNetworkServices.h>
#include <proxy/XProxyDeviceSeam.h>
#include <proxy/XProxyProcessorPool.h>
#include <proxy/XProxyShutdown.h>

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <map>

namespace
{
    /** The names of this process's threads, with their counts. */
    std::map<juce::String, int> xProxyShutdownThreads()
    {
        std::map<juce::String, int> names;

        for (const auto& entry : juce::RangedDirectoryIterator (juce::File ("/proc/self/task"), false, "*", juce::File::findDirectories))
        {
            // procfs files report no size, so they are read as streams.
            std::ifstream comm (entry.getFile().getChildFile ("comm").getFullPathName().toStdString());
            std::string name;
            std::getline (comm, name);
            ++names[juce::String (name)];
        }

        return names;
    }

    /** The threads in after that were not in before, by name. */
    juce::StringArray xProxyShutdownNewThreads (const std::map<juce::String, int>& before, const std::map<juce::String, int>& after)
    {
        juce::StringArray added;

        for (const auto& [name, count] : after)
        {
            const auto found = before.find (name);
            const int had = found != before.end() ? found->second : 0;

            for (int i = had; i < count; ++i)
                added.add (name);
        }

        return added;
    }
}

TEST (XProxyShutdown, TheConsolesShutDownWithWorkInFlightLeavesNoThread)
{
    juce::ScopedJuceInitialiser_GUI messageManager;
    const auto before = xProxyShutdownThreads();
    XDefinitionLibraryManager::XcleanupLibraries();

    // Generic devices over UDP (with a server of their own) and over TCP to a
    // loopback listener that never answers, with both services running.
    juce::StreamingSocket listener;
    ASSERT_TRUE (listener.createListener (5000, "127.0.0.1"));
    auto& library = XDefinitionLibraryManager::C_Singleton.genericProtocolLibrary;
    ASSERT_TRUE (library.XloadLibraryText (XgenericFixtureText ("TessalyPagingAmplifier.xml")));
    ASSERT_TRUE (library.XloadLibraryText (XgenericFixtureText ("AcmeTextAmplifier.xml")));
    ASSERT_TRUE (XGenericDSPService::XgetInstance()->XstartService());
    ASSERT_TRUE (X3rdPartyService::XgetInstance()->XstartService());

    XProxyDeviceSeam seam;

    for (const int protocol : { 2500104, 2500101 })
    {
        XDeviceGenericParameterID attributes;
        ASSERT_TRUE (seam.XinitializeGenericProtocolParameter (protocol, attributes));
        juce::String message;
        EXPECT_TRUE (seam.XregisterGenericProtocolProcessing ("127.0.0.1", protocol, &attributes, message)) << message;
    }

    // The pool busy with commands that are still running at the shut-down.
    std::atomic<int> running { 0 };
    auto* pool = XProxyProcessorPool::XgetInstance();

    for (int i = 0; i < 6; ++i)
        pool->XsubmitTask ([&running] { ++running; juce::Thread::sleep (300); });

    for (int waited = 0; running < 6 && waited < 5000; waited += 5)
        juce::Thread::sleep (5);

    ASSERT_EQ (running.load(), 6);
    ASSERT_GT (xProxyShutdownNewThreads (before, xProxyShutdownThreads()).size(), 6);

    // The console's order (the device services were not started here).
    XGenericDSPService::XgetInstance()->XstopService();
    X3rdPartyService::XgetInstance()->XstopService();
    XProxyShutdown::XdeleteManagers();
    XNetworkTimerManager::XdeleteInstance();
    XNetworkThreadCleanupManager::XdeleteInstance();

    // A detached thread that has ended its work may still be listed for a
    // moment while the kernel takes it down: a leak is one that stays.
    auto left = xProxyShutdownNewThreads (before, xProxyShutdownThreads());

    for (int waited = 0; ! left.isEmpty() && waited < 2000; waited += 10)
    {
        juce::Thread::sleep (10);
        left = xProxyShutdownNewThreads (before, xProxyShutdownThreads());
    }

    EXPECT_EQ (left.joinIntoString (", "), juce::String());
    XDefinitionLibraryManager::XcleanupLibraries();
}
