#include "XHeldDSPProxies.h"
#include "XDSPProxy.h"

void XHeldDSPProxies::Xhold (XDSPProxy* proxy)
{
    const juce::ScopedLock sl (lock);

    if (proxy != nullptr && ! proxies.contains (proxy))
    {
        proxies.add (proxy);
        ++proxy->userCount;
    }
}

void XHeldDSPProxies::XreleaseAll()
{
    const juce::ScopedLock sl (lock);

    for (auto* proxy : proxies)
    {
        if (proxy->userCount.fetch_sub (1) <= 1)
        {
            proxy->userCount = 0;
            XDSPProxyHandle::C_needDSPProxyCleanup = true;
        }
    }

    proxies.clear();
}

int XHeldDSPProxies::XgetNumHeld() const
{
    const juce::ScopedLock sl (lock);
    return proxies.size();
}
