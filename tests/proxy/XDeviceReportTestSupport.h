#pragma once

#include <base/identities/XOstrevinDeviceID.h>
#include <base/identities/XPelmorDeviceID.h>
#include <base/identities/XQB770DeviceID.h>
#include <proxy/core/XDeviceProxyManager.h>

#include <functional>

//==============================================================================
/** One device of each family as its own report reaches the proxy managers
    (the Ostrevin, Pelmor and bridge information, the Dante layer's identity,
    counts and interface), at an address of the loopback range where nothing
    answers. Each report names the device as it now calls itself. */
struct XDeviceReportFamily
{
    const char* what;
    juce::uint64 id;
    /** The device's report of itself under name, online or not. */
    std::function<void (const juce::String& name, bool online)> report;
    /** Online, its proxy waits seconds for a design where nothing answers. */
    bool slowOnline = false;
};

inline juce::Array<XDeviceReportFamily> XdeviceReportFamilies()
{
    const auto fill = [] (XDeviceID& identity, juce::uint64 id, const juce::String& name, const char* model)
    {
        identity.deviceID = id;
        identity.deviceName = name;
        identity.deviceModelName = model;

        for (int i = 0; i < 6; ++i)
            identity.deviceMAC[i] = (juce::uint8) (id >> (8 * (5 - i)));

        const juce::uint8 address[4] = { 127, 0, 0, (juce::uint8) (100 + (id & 0x3F)) };
        identity.XsetDeviceIP (address);
    };

    const auto ostrevin = [fill] (juce::uint64 id, const char* model)
    {
        return [fill, id, model] (const juce::String& name, bool online)
        {
            XOstrevinDeviceID identity;
            fill (identity, id, name, model);
            XOstrevinDeviceProxyManager::XgetInstance()->XDeviceInfoReceived (id, &identity, online);
        };
    };

    juce::Array<XDeviceReportFamily> families;
    families.add ({ "site manager", 0x024F53000011, ostrevin (0x024F53000011, "OSTREVIN-SM") });
    families.add ({ "Ostrevin 0808", 0x024F53000012, ostrevin (0x024F53000012, "QEV-OSTREVIN-0808"), true });
    families.add ({ "Pelmor processor", 0x024B56000013, [fill] (const juce::String& name, bool online)
    {
        XPelmorDeviceID identity;
        fill (identity, 0x024B56000013, name, "PELMOR_BRASK");
        XPelmorDeviceProxyManager::XgetInstance()->XDeviceInfoReceived (0x024B56000013, &identity, online, false);
    } });
    families.add ({ "serial bridge", 0x024251000014, [fill] (const juce::String& name, bool online)
    {
        XQB770DeviceID identity;
        fill (identity, 0x024251000014, name, "QB770");
        XQB770DeviceProxyManager::XgetInstance()->XQB770DeviceInfoReceived (0x024251000014, &identity, online);
    } });
    families.add ({ "Dante device", 0x001DC1000015, [] (const juce::String& name, bool online)
    {
        constexpr juce::uint64 id = 0x001DC1000015;
        const juce::uint8 mac[6] = { 0x00, 0x1D, 0xC1, 0x00, 0x00, 0x15 };
        auto* dante = XDanteDeviceProxyManager::XgetInstance();
        dante->XdeviceIdentityUpdateHandler (name, "Vendor V", 12, "SB-16", 34, "4.2.1");
        dante->XdeviceNumberOfDanteIOUpdateHandler (name, 16, 8);
        dante->XdeviceInterfaceUpdateHandler (name, id, 1, 0, mac, 0x7F000075);
        dante->XdeviceInterfaceOnlineStatusUpdateHandler (name, id, 0, online, online ? 1000 : 0);
    } });
    return families;
}

/** The managers the families' reports reach, for a test's clean-up. */
inline void XclearReportedDevices()
{
    for (auto* manager : { (XDeviceProxyManager*) XDanteDeviceProxyManager::XgetInstance(),
                           (XDeviceProxyManager*) XOstrevinDeviceProxyManager::XgetInstance(),
                           (XDeviceProxyManager*) XQB770DeviceProxyManager::XgetInstance() })
        manager->XclearDeviceProxies();
}
