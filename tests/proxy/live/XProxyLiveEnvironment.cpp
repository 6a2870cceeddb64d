/*
 * Sets up JUCE's message manager before the tests of the program and deletes the shared singletons
 * after them. The message manager goes last, so it is still there while they are destroyed.
 */
#include <network/core/XNetworkTimerManager.h>
#include <proxy/dsp/XDSPProxyManager.h>
#include <proxy/core/XDeviceProxyManager.h>
#include <proxy/physical/XPhysicalDeviceManager.h>
#include <proxy/core/XProxyProcessorPool.h>

#include <gtest/gtest.h>

namespace
{
    /** The message manager the broadcasters need, and the shut-down of the
        singletons the tests make, pool first, before the leak detectors count. */
    class XProxyLiveEnvironment : public ::testing::Environment
    {
    public:
        void SetUp() override
        {
            initialiser = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
        }

        void TearDown() override
        {
            // Deleting the pool waits for its threads, so no worker is left running while the
            // managers below go.
            XProxyProcessorPool::XdeleteInstance();
            XDSPProxyManager::XdeleteInstance();
            XNetworkTimerManager::XdeleteInstance();
            XPhysicalDeviceManager::XdeleteInstance();
            XOstrevinDeviceProxyManager::XdeleteInstance();
            XPelmorDeviceProxyManager::XdeleteInstance();
            XHalvercottDeviceProxyManager::XdeleteInstance();
            initialiser.reset();
        }

    private:
        std::unique_ptr<juce::ScopedJuceInitialiser_GUI> initialiser;
    };

    // Registration happens while this constant is initialised, before main, so no test has to
    // refer to it. GoogleTest takes ownership of the environment and deletes it.
    const auto* const xProxyLiveEnvironment = ::testing::AddGlobalTestEnvironment (new XProxyLiveEnvironment());
}
