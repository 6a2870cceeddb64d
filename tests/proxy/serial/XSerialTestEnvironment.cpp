#include <proxy/core/XProxyProcessorPool.h>

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

namespace
{
    /** The message manager the proxies' letters need, the pool ended first. */
    class XSerialTestEnvironment : public ::testing::Environment
    {
    public:
        void SetUp() override      { initialiser = std::make_unique<juce::ScopedJuceInitialiser_GUI>(); }

        void TearDown() override
        {
            XProxyProcessorPool::XdeleteInstance();
            initialiser.reset();
        }

    private:
        std::unique_ptr<juce::ScopedJuceInitialiser_GUI> initialiser;
    };

    const auto* const xSerialTestEnvironment = ::testing::AddGlobalTestEnvironment (new XSerialTestEnvironment());
}
