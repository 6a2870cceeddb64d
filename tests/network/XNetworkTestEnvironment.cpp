#include "XNetworkTestSupport.h"

#include <network/core/XNetworkThreadCleanupManager.h>
#include <network/core/XNetworkTimerManager.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <csignal>
#include <ifaddrs.h>
#include <net/if.h>

namespace
{
    //==============================================================================
    /** The interfaces of the network this process sees, with whether each is up. */
    juce::StringPairArray listInterfaces()
    {
        juce::StringPairArray result;
        ifaddrs* list = nullptr;

        if (getifaddrs (&list) != 0)
            return result;

        for (auto* entry = list; entry != nullptr; entry = entry->ifa_next)
            result.set (entry->ifa_name, (entry->ifa_flags & IFF_UP) != 0 ? "up" : "down");

        freeifaddrs (list);
        return result;
    }

    //==============================================================================
    /** Fails the run when a thread of the framework is killed instead of
        ending: every thread of the transport must see its stop request. */
    class XKillDetectingLogger : public juce::Logger
    {
    public:
        void logMessage (const juce::String& message) override
        {
            std::cerr << message << std::endl;

            if (message.contains ("killing thread by force"))
                ADD_FAILURE() << "a thread was killed instead of ending: " << message;
        }
    };

    //==============================================================================
    class XNetworkTestEnvironment : public ::testing::Environment
    {
    public:
        void SetUp() override
        {
            // Refuses to run where the tests could reach a real network: the
            // launcher gives each run a namespace with the loopback only.
            const auto interfaces = listInterfaces();

            if (interfaces.size() != 1 || interfaces.getAllKeys()[0] != "lo" || interfaces["lo"] != "up")
                GTEST_FAIL() << "test_network runs only in a network namespace of its own whose only interface is "
                                "the loopback, up; start it through tests/network/RunInNetworkNamespace.sh. "
                                "Interfaces here: " << interfaces.getDescription();

            std::signal (SIGPIPE, SIG_IGN);
            juce::Logger::setCurrentLogger (&logger);
            initialiser = std::make_unique<juce::ScopedJuceInitialiser_GUI>();

            // The tests drive every tick themselves: the process's timer is shut
            // down before any network object could register with it.
            XNetworkTimerManager::XgetInstance();
            XNetworkTimerManager::XdeleteInstance();
        }

        void TearDown() override
        {
            XNetworkThreadCleanupManager::XdeleteInstance();
            initialiser.reset();
            juce::Logger::setCurrentLogger (nullptr);
        }

    private:
        XKillDetectingLogger logger;
        std::unique_ptr<juce::ScopedJuceInitialiser_GUI> initialiser;
    };

    const auto* const networkTestEnvironmentEnvironment = ::testing::AddGlobalTestEnvironment (new XNetworkTestEnvironment());
}
