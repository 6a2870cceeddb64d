// A datagram on the QB770 bridge port: parsed as a discovery reply when it
// has the reply's 35 bytes, handed to the bridge manager as the service does
// (from the address it carries, and once from another address, which must be
// refused). Checked: a shorter datagram yields nothing; the configuration
// built back from a parsed reply carries the reply's bytes 7 to 34 at 12 to
// 39; the manager keeps at most one proxy per bridge.
//
// Input: the datagram.

#include "XFuzzTarget.h"

#include <base/identities/XQB770DeviceID.h>
#include <proxy/qb770/XQB770DeviceProxyManager.h>
#include <proxy/qb770/XQB770Service.h>

#include <cstring>

KAVREL_FUZZ_TARGET (QB770Reply)
{
    XFuzzScope scope;
    XQB770DeviceID identity;
    const bool parsed = XQB770Service::XparseDiscoveryReply (data, size, identity);
    XfuzzCheck (parsed == (size == (size_t) XQB770Service::C_replySize), "a reply was taken at the wrong length");

    if (! parsed)
        return 0;

    juce::uint8 configuration[XQB770Service::C_configurationSize];
    XQB770Service::XbuildConfiguration (identity, configuration);
    XfuzzCheck (std::memcmp (configuration, data, 6) == 0, "the configuration names another bridge");
    XfuzzCheck (std::memcmp (configuration + 12, data + 7, 28) == 0, "the configuration does not carry the reply's settings");

    auto* service = XQB770Service::XgetInstance();
    auto* manager = XQB770DeviceProxyManager::XgetInstance();
    service->XgetDeviceListeners().XaddListener (manager);
    const juce::String other (identity.deviceIPText == "203.0.113.1" ? "203.0.113.2" : "203.0.113.1");
    service->XdeliverReply (data, size, other);
    XfuzzCheck (manager->XgetNumDeviceProxies() == 0, "a reply from another address made a proxy");

    service->XdeliverReply (data, size, identity.deviceIPText);
    service->XdeliverReply (data, size, identity.deviceIPText);
    XfuzzCheck (manager->XgetNumDeviceProxies() <= 1, "one bridge made two proxies");

    service->XgetDeviceListeners().XremoveListener (manager);
    XQB770DeviceProxyManager::XdeleteInstance();
    return 0;
}
