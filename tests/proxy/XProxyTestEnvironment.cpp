#include <lua/XLuaDeviceDriverManager.h>
#include <network/core/XNetworkThreadCleanupManager.h>
#include <network/core/XNetworkTimerManager.h>
#include <proxy/dsp/XDSPProxyManager.h>
#include <proxy/core/XDeviceProxyManager.h>
#include <proxy/physical/XPhysicalDeviceManager.h>
#include <proxy/core/XProxyProcessorPool.h>

#include <gtest/gtest.h>

namespace
{
    /** The message manager the network timer needs, and the shut-down of the
        singletons the tests create, before the leak detectors count. */
    class XProxyTestEnvironment : public ::testing::Environment
    {
    public:
        void SetUp() override
        {
            initialiser = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
        }

        void TearDown() override
        {
            // The Lua drivers leave the DSP proxy manager before it goes, as
            // at the application's shut-down.
            XLuaDeviceDriverManager::XdeleteInstance();
            XProxyProcessorPool::XdeleteInstance();
            XDSPProxyManager::XdeleteInstance();
            XNetworkTimerManager::XdeleteInstance();
            XPhysicalDeviceManager::XdeleteInstance();
            XOstrevinDeviceProxyManager::XdeleteInstance();
            XPelmorDeviceProxyManager::XdeleteInstance();
            XDanteDeviceProxyManager::XdeleteInstance();
            XQB770DeviceProxyManager::XdeleteInstance();
            XNetworkThreadCleanupManager::XdeleteInstance();
            initialiser.reset();
        }

    private:
        std::unique_ptr<juce::ScopedJuceInitialiser_GUI> initialiser;
    };

    const auto* const environment = ::testing::AddGlobalTestEnvironment (new XProxyTestEnvironment());
}
