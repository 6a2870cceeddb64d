/*
 * Checks how a control list in JSON becomes DSP proxies: first the reading of a control's size,
 * then the number of proxies made from a whole list. The second test counts both at the device
 * proxy and at the shared proxy manager, which it deletes once the device proxy is gone.
 */
#include "../XPelmorProxyTestSupport.h"

#include <base/identities/XHalvercottDeviceID.h>
#include <proxy/dsp/XDSPProxyManager.h>
#include <proxy/halvercott/XHalvercottDSPDeviceProxy.h>

TEST (XHalvercottDSPDeviceProxyList, SizeIsReadAsHexadecimalDigitsWhetherTextOrNumber)
{
    // A number is turned into its digits first and those are read as hexadecimal, so 16 gives
    // 0x16, which is 22. Text with no valid size gives 0, and an oversized one stops at 0xFFFFFFF.
    const struct { juce::var size; int count; } cases[] = {
        { juce::var ("2"), 2 }, { juce::var (10), 16 }, { juce::var (16), 22 }, { juce::var ("A"), 10 },
        { juce::var ("10"), 16 }, { juce::var (""), 0 }, { juce::var(), 0 }, { juce::var ("zz"), 0 }, { juce::var ("-3"), 0 },
        { juce::var ("ffffffffff"), 0xFFFFFFF },
    };

    for (auto& c : cases)
        EXPECT_EQ (XHalvercottDSPDeviceProxy::XreadControlSize (c.size), c.count) << c.size.toString();
}

TEST (XHalvercottDSPDeviceProxyList, EachValueOfEachControlGetsOneProxyOnce)
{
    auto* identity = new XHalvercottDeviceID();
    identity->deviceID = 0x4800000000C1ull;

    {
        XHalvercottDSPDeviceProxy proxy (identity);
        const auto list = juce::JSON::parse (R"([{"mod_name":"M","classID":1,"ctrlList":[{"ctrl_name":"c","size":"2"},
                                                 {"ctrl_name":"c","size":2},{"ctrl_name":"d","size":""}]},
                                                {"mod_name":"N"}, 7, {"mod_name":"P","ctrlList":{"ctrl_name":"x","size":"5"}},
                                                {"mod_name":"Q","ctrlList":[{"ctrl_name":"huge","size":"FFFFFF"}]}])");
        // Two proxies come from c with size 2; its repeat adds none. The empty size, the entry 7,
        // the object in place of a list and the huge size add none either.
        proxy.XinterpretDSPControlList (list);
        EXPECT_EQ (proxy.XgetNumHeldDSPProxies(), 2);
        EXPECT_EQ (XDSPProxyManager::XgetInstance()->XgetNumProxies ((juce::int64) identity->deviceID), 2);

        // The same list again adds nothing.
        proxy.XinterpretDSPControlList (list);
        EXPECT_EQ (proxy.XgetNumHeldDSPProxies(), 2);

        proxy.XinterpretDSPControlList (juce::JSON::parse (R"({"mod_name":"M"})"));
        EXPECT_EQ (proxy.XgetNumHeldDSPProxies(), 2);
    }

    XDSPProxyManager::XdeleteInstance();
}
