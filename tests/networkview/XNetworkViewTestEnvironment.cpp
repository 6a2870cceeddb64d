/*
 * Registers a process-wide googletest environment that starts JUCE before the first test and,
 * after the last one, deletes the singletons while JUCE is still running.
 */
#include <dante/XDanteBase.h>
#include <dante/XDanteConmonProcessor.h>
#include <gui/dialogs/devices/XConsoleWanDeviceDialog.h>
#include <network/core/XNetworkThreadCleanupManager.h>
#include <network/core/XNetworkTimerManager.h>
#include <proxy/dsp/XDSPProxyManager.h>
#include <proxy/dante/XDanteDeviceProxyManager.h>
#include <proxy/pelmor/XPelmorDeviceProxyManager.h>
#include <proxy/physical/XPhysicalDeviceManager.h>
#include <proxy/core/XProxyProcessorPool.h>

#include <gtest/gtest.h>

namespace
{
    /** The message manager, and the end of the singletons the tests make
        before the leak detectors count. */
    class XNetworkViewTestEnvironment : public ::testing::Environment
    {
    public:
        // Created here and not in a constructor, because the environment object itself is built
        // during static initialisation, before main.
        void SetUp() override       { initialiser = std::make_unique<juce::ScopedJuceInitialiser_GUI>(); }

        void TearDown() override
        {
            XConsoleWanDeviceDialog::XdeleteInstance();
            XProxyProcessorPool::XdeleteInstance();
            XDSPProxyManager::XdeleteInstance();
            XNetworkTimerManager::XdeleteInstance();
            XPhysicalDeviceManager::XdeleteInstance();
            XPelmorDeviceProxyManager::XdeleteInstance();
            XDanteDeviceProxyManager::XdeleteInstance();
            XDanteConmonProcessor::XdeleteInstance();
            XDanteBase::XdeleteInstance();
            XNetworkThreadCleanupManager::XdeleteInstance();
            // Comes last: releasing the initialiser shuts JUCE's GUI side down, and the message
            // manager has to outlive the deletions above.
            initialiser.reset();
        }

    private:
        std::unique_ptr<juce::ScopedJuceInitialiser_GUI> initialiser;
    };

    // The variable exists so that the registration runs before main; googletest owns the
    // environment and deletes it.
    const auto* const xNetworkViewTestEnvironment = ::testing::AddGlobalTestEnvironment (new XNetworkViewTestEnvironment());
}
