/*
 * Checks how the online path judges a control from the proxies of its bindings. Proxies are set up
 * in fixed states and hung on a control, whose path mode and ready flag are then set by hand.
 * XgetUnavailability weighs the states of all proxies to name one reason for a greyed control,
 * whereas XawaitsDeviceValue goes by the first proxy alone.
 */
#include "XControlTestSupport.h"

#include <model/controls/XControlOnlinePath.h>

#include <gtest/gtest.h>

namespace
{
    /** A proxy in one of the states a device can leave it in. */
    struct XStateProxy : public XFakeDSPProxy
    {
        // A refusal counts only until a value has arrived; after that the proxy is no longer
        // refused even though the flag is still set.
        bool XisValueRefused() const override   { return refused && ! received; }

        bool refused = false;
    };

    enum ProxyState { proxyAnswered, proxyPending, proxyFailed, proxyRefused, proxyOffline };

    // Each state differs from pending in one flag: a pending proxy is online, has received nothing
    // and has neither failed nor been refused.
    std::unique_ptr<XStateProxy> proxyIn (ProxyState state)
    {
        auto proxy = std::make_unique<XStateProxy>();
        proxy->online = state != proxyOffline;
        proxy->received = state == proxyAnswered;
        proxy->readFailed = state == proxyFailed;
        proxy->refused = state == proxyRefused;
        return proxy;
    }

    /** A control bound to parameter p whose proxies are in the given states,
        and an online path of its own over them. */
    struct XProxiedControl
    {
        XProxiedControl (int p, const std::vector<ProxyState>& states)
            : control (XmakeBoundControl (p)), path (*control)
        {
            for (auto state : states)
            {
                proxies.push_back (proxyIn (state));
                control->proxies.add (proxies.back().get());
            }
        }

        // The control holds plain pointers to proxies that this struct owns. They are taken out
        // here, before the members are destroyed and the proxies freed.
        ~XProxiedControl()   { control->proxies.clear(); }

        // Has to be declared before the path, because members are initialised in this order and
        // the path is built from the control.
        std::unique_ptr<XControlBaseComponent> control;
        XControlOnlinePath path;
        std::vector<std::unique_ptr<XStateProxy>> proxies;
    };
}

//==============================================================================
TEST (XControlOnlinePath, AGreyedControlNamesTheWorstStateOfItsProxies)
{
    XControlScope scope;
    using U = XControlBaseComponent::XUnavailability;

    struct Case
    {
        const char* name;
        int mode;
        bool ready;
        std::vector<ProxyState> states;
        U expected;
    };

    // Mode 0 or a ready control is available whatever its proxies say. Otherwise the worst state
    // wins, wherever it stands in the list: offline before refused, refused before failed, failed
    // before pending. Having no proxy counts as offline.
    const Case cases[] = {
        { "offline path",                0, false, { proxyOffline },                                       XControlBaseComponent::XCONTROL_AVAILABLE },
        { "ready",                       1, true,  { proxyPending },                                      XControlBaseComponent::XCONTROL_AVAILABLE },
        { "no proxy",                    1, false, {},                                                     XControlBaseComponent::XCONTROL_DEVICE_OFFLINE },
        { "one device silent",           1, false, { proxyAnswered, proxyOffline, proxyRefused },          XControlBaseComponent::XCONTROL_DEVICE_OFFLINE },
        { "value asked for",             1, false, { proxyAnswered, proxyPending },                        XControlBaseComponent::XCONTROL_VALUE_PENDING },
        { "read gave up",                1, false, { proxyPending, proxyFailed },                          XControlBaseComponent::XCONTROL_NO_VALUE },
        { "password refused",            1, false, { proxyFailed, proxyRefused, proxyPending },            XControlBaseComponent::XCONTROL_REFUSED },
        { "every value came",            1, false, { proxyAnswered, proxyAnswered },                       XControlBaseComponent::XCONTROL_AVAILABLE },
    };

    for (const auto& c : cases)
    {
        XProxiedControl proxied (1, c.states);
        proxied.control->valuePathMode = c.mode;
        proxied.control->onlineReady = c.ready;
        EXPECT_EQ (proxied.path.XgetUnavailability(), c.expected) << c.name;
    }
}

TEST (XControlOnlinePath, AParameterWithoutCurrentValueHasNoValueToWaitFor)
{
    XControlScope scope;
    // A pending proxy on parameter 1 means that a value is on its way; on this parameter the same
    // state must be reported as no value, or the control would seem to wait for something that
    // never comes.
    XProxiedControl proxied (4, { proxyPending });
    proxied.control->onlineReady = false;
    EXPECT_EQ (proxied.path.XgetUnavailability(), XControlBaseComponent::XCONTROL_NO_VALUE);
}

TEST (XControlOnlinePath, OnlyAnOnlineFirstProxyWithoutValueIsAwaited)
{
    XControlScope scope;

    struct Case
    {
        int mode;
        std::vector<ProxyState> states;
        bool awaited;
    };

    // The second and third cases hold the same two states in opposite order: a value is awaited
    // when the pending proxy is first and not when it is second.
    const Case cases[] = {
        { 1, { proxyPending },                    true },
        { 1, { proxyPending, proxyAnswered },     true },
        { 1, { proxyAnswered, proxyPending },     false },
        { 1, { proxyOffline },                    false },
        { 1, {},                                  false },
        { 0, { proxyPending },                    false },
    };

    for (size_t i = 0; i < std::size (cases); ++i)
    {
        const auto& c = cases[i];
        XProxiedControl proxied (1, c.states);
        proxied.control->valuePathMode = c.mode;
        EXPECT_EQ (proxied.path.XawaitsDeviceValue(), c.awaited) << "case " << i;
    }
}
