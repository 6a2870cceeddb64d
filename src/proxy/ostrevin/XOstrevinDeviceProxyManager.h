#pragma once

#include <proxy/core/XDeviceProxyManager.h>

#include <network/ostrevin/XOstrevinServiceListeners.h>

#include <map>
#include <memory>
#include <vector>

class XOstrevinDeviceProxy;

//==============================================================================
/**
    The one owner of the live proxies of the older processor line. It turns the
    device events of XOstrevinService into proxies of the class the device's
    model names (PROXY_ID), keeps them by device id (and their names, to log
    duplicates), updates, refreshes and removes them, and asks again for the
    identity of devices it hears heartbeats from but has no proxy for.

    New proxies are announced, and replaced ones removed, under the
    message-manager lock; the map lock is never held while a proxy or a
    listener is called. A removed proxy is retired, not deleted at once
    (XDeviceProxyManager::xretireDeviceProxy).

    Threads: the service's threads deliver every event; the message thread
    restores devices at start-up and removes offline ones; pool threads look
    devices up.
*/
class XOstrevinDeviceProxyManager : public XDeviceProxyManager,
                                    public XOstrevinDeviceServiceListener
{
public:
    XOstrevinDeviceProxyManager() = default;
    ~XOstrevinDeviceProxyManager() override;

    static XOstrevinDeviceProxyManager* XgetInstance();

    /** Builds the environment's instance and installs it behind XgetInstance
        (see XSingletonHolder). Message thread. */
    static XOstrevinDeviceProxyManager* XinstallInstance();

    static void XdeleteInstance();

    //==============================================================================
    /** Creates, replaces or updates the device's proxy and gives it the online
        state. The start-up restores saved devices with online false. */
    void XDeviceInfoReceived (juce::uint64 deviceId, XDeviceID* identity, bool online) override;

    /** Refreshes a usable proxy (status word, online); otherwise counts the
        miss and asks for device information at 1, 2, 4 ... 128 misses and
        every 128th after. */
    void XDeviceHeartBeatReceived (juce::uint64 deviceId, unsigned short status) override;

    void XDeviceLocalProgressUpdate (juce::uint64 deviceId, bool first, bool last,
                                     const juce::String& text, double fraction) override;

    /** A processor's values are read again on a pool thread. */
    void XDevicePresetRecalled (juce::uint64 deviceId) override;

    /** A processor checks itself once on a pool thread. */
    void XDeviceNetlistRenewed (juce::uint64 deviceId) override;

    void XConfigReLoadReceived() override {}
    void XAndroidFirmwareLoadReceived() override {}
    void XDeviceFlashActionReceived (bool) override {}

    /** The proxy takes the answer of its UDP test ("h" when it counted). */
    void XDeviceUDPTestResultReceived (juce::uint64 deviceId) override;

    //==============================================================================
    /** Removes the proxy of an offline device; false (logged) when there is
        none or it is online. Message thread. */
    bool XremoveOfflineProxy (juce::uint64 deviceId);

    /** Removes the device's proxy: listeners told, DSP proxies forget it. */
    void xremoveDeviceProxy (juce::int64 deviceId);

    /** The proxy of the device, or null. */
    XOstrevinDeviceProxy* XgetOstrevinDeviceProxy (juce::uint64 deviceId) const;

    /** Asks every device of the line, on every interface, to describe itself
        again (one UDP request; logged when it cannot go). Any thread. */
    static void XrequestDeviceInformation();

    /** The heartbeats counted from a device without a usable proxy. */
    int XgetMissedInfoCount (juce::uint64 deviceId) const;

    /** The proxy of a PROXY_ID kind of this line (the Pelmor control device,
        300009, included), holding identity; null (and identity freed) for any
        other kind. */
    static std::unique_ptr<XOstrevinDeviceProxy> XcreateProxy (int kind, XDeviceID* identity);

    /** The hash of a name in the name index: h := 31 h + code point, 32 bits. */
    static juce::uint32 XgetNameHash (const juce::String& name) noexcept;

private:

    std::map<juce::uint32, XOstrevinDeviceProxy*> proxiesByName;           // guarded by XgetLock()
    std::map<juce::uint64, int> missedInfoCounts;                           // guarded by XgetLock()
    std::vector<std::unique_ptr<XDeviceProxy>> unindexed;                   // guarded by XgetLock()
};
