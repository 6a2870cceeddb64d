#include <proxy/XDSPProxy.h>
#include <proxy/XDSPProxyLiveValues.h>
#include <proxy/XDSPProxyManager.h>

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

TEST (XDSPProxyLiveValues, TheValueOfAFiledProxyOnly)
{
    juce::ScopedJuceInitialiser_GUI messageThread;
    const juce::ScopeGuard done { [] { XDSPProxyManager::XdeleteInstance(); } };
    auto* manager = XDSPProxyManager::XgetInstance();

    {
        auto proxy = std::make_unique<XDSPProxy>();
        proxy->currentValue = -120;
        const juce::ScopedLock lock (manager->proxyLock);
        manager->XaddProxy (7, 0x1234, std::move (proxy));
    }

    XDSPProxyLiveValues live;
    struct Case { juce::uint64 device; juce::int64 key; bool found; };

    for (const auto& c : { Case { 7, 0x1234, true }, Case { 7, 0x1235, false }, Case { 8, 0x1234, false } })
    {
        juce::var value ("untouched");
        EXPECT_EQ (live.XgetLiveValue (c.device, c.key, value), c.found);
        EXPECT_EQ (value, c.found ? juce::var (-120) : juce::var ("untouched"));
    }

    // Looking up makes nothing.
    const juce::ScopedLock lock (manager->proxyLock);
    EXPECT_EQ (manager->XfindProxy (8, 0x1234), nullptr);
}
