#include <proxy/core/XDeviceProxyManager.h>

#include <gtest/gtest.h>

namespace
{
    /** The message loop of the proxy cases (this program's main thread), and
        the proxy manager ended before the leak detectors count. */
    class XDanteProxyTestEnvironment : public ::testing::Environment
    {
    public:
        void SetUp() override
        {
            initialiser = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
        }

        void TearDown() override
        {
            XDanteDeviceProxyManager::XdeleteInstance();
            initialiser.reset();
        }

    private:
        std::unique_ptr<juce::ScopedJuceInitialiser_GUI> initialiser;
    };

    const auto* const xDanteProxyTestEnvironment = ::testing::AddGlobalTestEnvironment (new XDanteProxyTestEnvironment());
}
