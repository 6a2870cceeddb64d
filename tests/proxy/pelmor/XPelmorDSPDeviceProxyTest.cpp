#include "../XPelmorProxyTestSupport.h"

#include <base/identities/XPelmorDeviceID.h>
#include <base/parameters/XDSPKavrelParameterID.h>
#include <base/settings/XSystemSetting.h>
#include <proxy/dsp/XDSPProxy.h>
#include <proxy/dsp/XDSPProxyManager.h>
#include <proxy/core/XProxyProcessorPool.h>

namespace
{
    std::vector<std::pair<std::string, std::string>> xPelmorDSPTestPairs (const std::string& bytes)
    {
        std::vector<std::pair<std::string, std::string>> pairs;
        XPelmorDSPDeviceProxy::XforEachCurrentValue (reinterpret_cast<const juce::uint8*> (bytes.data()), (juce::uint32) bytes.size(),
                                                     [&] (const juce::String& target, const juce::String& value)
                                                     { pairs.emplace_back (target.toStdString(), value.toStdString()); });
        return pairs;
    }
}

TEST (XPelmorDSPDeviceProxyValues, CurrentValuePairsAreSplitAsTheDeviceWritesThem)
{
    using Pairs = std::vector<std::pair<std::string, std::string>>;

    const struct { const char* name; std::string bytes; Pairs expected; } cases[] = {
        { "numeric then text holding ';'",
          std::string ("/DSP/Gain/3/1/0/0/1:-12;/CTL/Label/4/1/0/0/2:x;y") + std::string (1, '\0') + ";/DSP/Mute/5/1/0/0/3:1\r",
          { { "/DSP/Gain/3/1/0/0/1", "-12" }, { "/CTL/Label/4/1/0/0/2", "x;y" }, { "/DSP/Mute/5/1/0/0/3", "1" } } },
        { "target without value", "/DSP/Gain/3/1/0/0/1:\r", { { "/DSP/Gain/3/1/0/0/1", "" } } },
        { "nothing", "", {} },
        { "no closing carriage return", "/DSP/Gain/3/1/0/0/1:5", {} },
        { "text value without its zero byte, the buffer's last byte left out", "/CTL/Label/4/1/0/0/2:abc",
          { { "/CTL/Label/4/1/0/0/2", "ab" } } },
    };

    for (auto& c : cases)
        EXPECT_EQ (xPelmorDSPTestPairs (c.bytes), c.expected) << c.name;
}

TEST (XPelmorDSPDeviceProxyValues, PeriodicReadComesEveryPeriodPlusTwoTicksWhileOnline)
{
    XScopedSettings settings;
    XPelmorDSPDeviceProxy::C_onlineRetryPauseMs = 0;
    XSystemSetting::XgetSettings().dspPeriodicRead = 2;

    {
        XPelmorDSPDeviceProxy proxy (nullptr);
        EXPECT_LE (proxy.XgetPeriodicReadCounter(), 0);
        EXPECT_GT (proxy.XgetPeriodicReadCounter(), -2);
        proxy.XsetDeviceOnlineStatus (true);

        // The hand-driven network tick; the heartbeat refills the countdown.
        juce::Array<int> readsAt;

        for (int tick = 1; tick <= 14; ++tick)
        {
            proxy.XsetDeviceOnlineStatus (true);
            const auto before = proxy.XgetPeriodicReadCounter();
            proxy.XtimerCallback();

            if (before > 2)
                readsAt.add (tick);
        }

        ASSERT_GE (readsAt.size(), 3);

        for (int i = 1; i < readsAt.size(); ++i)
            EXPECT_EQ (readsAt[i] - readsAt[i - 1], 4);

        // Offline: a new start in 0 .. -(P - 1); with no period, no read at all.
        for (int tick = 0; tick < 6 && proxy.XisDeviceOnline(); ++tick)
            proxy.XtimerCallback();

        EXPECT_LE (proxy.XgetPeriodicReadCounter(), 0);
        XSystemSetting::XgetSettings().dspPeriodicRead = 0;
        proxy.XsetDeviceOnlineStatus (true);

        for (int tick = 0; tick < 10; ++tick)
        {
            proxy.XsetDeviceOnlineStatus (true);
            proxy.XtimerCallback();
            EXPECT_LE (proxy.XgetPeriodicReadCounter(), 0);
        }

        // The queued online checks end before the proxy does.
        XProxyProcessorPool::XdeleteInstance();
    }

    XPelmorDSPDeviceProxy::C_onlineRetryPauseMs = 5000;
}

TEST (XPelmorDSPDeviceProxyValues, RepeatedReadsFindTheirTargetsAgainAndApplyEveryValue)
{
    constexpr juce::uint64 device = 0x024B560000A1ull;
    auto* identity = new XPelmorDeviceID();
    identity->deviceID = device;

    {
        XPelmorDSPDeviceProxy proxy (identity);
        auto* manager = XDSPProxyManager::XgetInstance();

        const auto apply = [&] (const std::string& blob)
        {
            EXPECT_TRUE (proxy.xapplyDeviceCurrentValueToDSPProxy (reinterpret_cast<const juce::uint8*> (blob.data()), (juce::uint32) blob.size()));
        };

        const auto valueOf = [&] (const char* target)
        {
            XDSPKavrelParameterID parameter;
            parameter.dspType = 1;
            EXPECT_TRUE (parameter.XdecodeParameterFromControlString (target));
            parameter.XsetDevicePhysicalID (device);
            juce::var value;
            EXPECT_TRUE (manager->XcopyProxyValue (device, parameter.XregenerateProxyKey(), value)) << target;
            return value;
        };

        // A target met twice in one read keeps its last value; one that does
        // not decode is skipped every time; a written form other than the
        // canonical one ("007") reaches the same proxy.
        apply ("/DSP/Gain/3/1/0/0/1:-12;/DSP/Bad:1;/DSP/Mute/5/1/0/0/3:1;/DSP/Gain/3/1/0/0/1:-20;/DSP/Gain/007/1/0/0/2:4\r");
        EXPECT_EQ (proxy.XgetNumHeldDSPProxies(), 3);
        EXPECT_EQ ((int) valueOf ("/DSP/Gain/3/1/0/0/1"), -20);
        EXPECT_EQ ((int) valueOf ("/DSP/Mute/5/1/0/0/3"), 1);
        EXPECT_EQ ((int) valueOf ("/DSP/Gain/7/1/0/0/2"), 4);

        // The next read: the same targets, new values, nothing made again;
        // a value cut inside a multi-byte character is repaired, not read
        // beyond.
        apply ("/DSP/Gain/3/1/0/0/1:7;/DSP/Bad:2;/DSP/Mute/5/1/0/0/3:0;/DSP/Gain/007/1/0/0/2:-5\xC3\r");
        EXPECT_EQ (proxy.XgetNumHeldDSPProxies(), 3);
        EXPECT_EQ ((int) valueOf ("/DSP/Gain/3/1/0/0/1"), 7);
        EXPECT_EQ ((int) valueOf ("/DSP/Mute/5/1/0/0/3"), 0);
        EXPECT_EQ ((int) valueOf ("/DSP/Gain/7/1/0/0/2"), -5);
    }

    XDSPProxyManager::XdeleteInstance();
}

TEST (XPelmorDSPDeviceProxyValues, AReadGivesBackTheUsesItTookAndFollowsAnyOrder)
{
    constexpr juce::uint64 device = 0x024B560000A2ull;
    auto* identity = new XPelmorDeviceID();
    identity->deviceID = device;

    {
        XPelmorDSPDeviceProxy proxy (identity);
        auto* manager = XDSPProxyManager::XgetInstance();

        const auto parameterOf = [&] (const char* target)
        {
            auto parameter = std::make_unique<XDSPKavrelParameterID>();
            parameter->dspType = 1;
            EXPECT_TRUE (parameter->XdecodeParameterFromControlString (target));
            parameter->XsetDevicePhysicalID (device);
            parameter->XregenerateProxyKey();
            return parameter;
        };

        // A control holds the first target's proxy before any read: the
        // device proxy applies values to it without holding it.
        const auto first = parameterOf ("/DSP/Gain/3/1/0/0/1");
        const auto second = parameterOf ("/DSP/Mute/5/1/0/0/3");
        auto* control = manager->XholdDSPProxyObject ((juce::int64) device, first.get());
        ASSERT_NE (control, nullptr);
        ASSERT_EQ (control->XgetUseCount(), 1);

        const struct { const char* blob; int first, second; } reads[] = {
            { "/DSP/Gain/3/1/0/0/1:1;/DSP/Mute/5/1/0/0/3:2;/DSP/Gain/3/1/0/0/1:3\r", 3, 2 },
            { "/DSP/Mute/5/1/0/0/3:5;/DSP/Gain/3/1/0/0/1:6;/DSP/Mute/5/1/0/0/3:7\r", 6, 7 },
            { "/DSP/Gain/3/1/0/0/1:-1;/DSP/Gain/3/1/0/0/1:-2\r", -2, 7 },
        };

        for (const auto& read : reads)
        {
            SCOPED_TRACE (read.blob);
            const std::string blob (read.blob);
            EXPECT_TRUE (proxy.xapplyDeviceCurrentValueToDSPProxy (reinterpret_cast<const juce::uint8*> (blob.data()), (juce::uint32) blob.size()));

            auto* made = manager->XgetDSPProxyObject ((juce::int64) device, second.get());
            ASSERT_NE (made, nullptr);
            EXPECT_EQ (manager->XgetDSPProxyObject ((juce::int64) device, first.get()), control);

            // The control's use and the device proxy's hold of the proxy it
            // made; none of the read's own.
            EXPECT_EQ (control->XgetUseCount(), 1);
            EXPECT_EQ (made->XgetUseCount(), 1);
            EXPECT_EQ (proxy.XgetNumHeldDSPProxies(), 1);

            juce::var value;
            EXPECT_TRUE (manager->XcopyProxyValue (device, first->XgenerateProxyKey(), value));
            EXPECT_EQ ((int) value, read.first);
            EXPECT_TRUE (manager->XcopyProxyValue (device, second->XgenerateProxyKey(), value));
            EXPECT_EQ ((int) value, read.second);
        }

        control->XfinishProxyObjectForAsyncProcessing();
    }

    XDSPProxyManager::XdeleteInstance();
}
