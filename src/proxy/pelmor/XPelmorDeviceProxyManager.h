#pragma once

#include <proxy/core/XDeviceProxyManager.h>

#include <atomic>
#include <map>
#include <shared_mutex>
#include <unordered_map>

class XPelmorDeviceProxy;

//==============================================================================
/**
    The owner of the live proxy of every device that reaches the application
    through the Pelmor service: processors, control devices, touch panels,
    wall controllers, wall plates and their I/O devices.

    From a device's model name it finds the processor definition and its
    device model, has the object factory build the proxy class the model's
    PROXY_ID names, keeps it under the 64-bit device id (the MAC read as a
    number), and tells the proxy listeners (the physical device manager) of
    added, updated and removed proxies. Heartbeats are classified against a
    monotonic clock: one within 99 ms of the last (or up to 4999 ms "older")
    is too soon; a known device's information is due again 10001 ms after its
    last refresh.

    Threads: the service calls the handlers on its own threads. The map lock
    guards the maps only and is never held while the message-manager lock is
    taken or a proxy or listener is called. A heartbeat takes no lock another
    heartbeat could hold for longer than a lookup. Added and updated proxies are told
    under the message-manager lock; removals are told on the remover's thread.
    A proxy in use by a handler or a queued command is deleted only once its
    use count is back to 0; its queued and running commands are failed first
    (XProxyProcessorPool::XcancelProxy), so a device that stopped answering
    does not hold the removal for a reply's time-out.
*/
class XPelmorDeviceProxyManager : public XDeviceProxyManager,
                                  public XPelmorDeviceServiceListener
{
public:
    static XPelmorDeviceProxyManager* XgetInstance();

    /** Builds the environment's instance and installs it behind XgetInstance
        (see XSingletonHolder). Message thread. */
    static XPelmorDeviceProxyManager* XinstallInstance();

    static void XdeleteInstance();

    ~XPelmorDeviceProxyManager() override;

    //==============================================================================
    /** @name Service events (service threads) */
    void XDeviceHeartBeatReceived (juce::uint64 id, bool& tooSoon, bool& unknownDevice, bool& refreshDue) override;
    bool XDeviceHeartBeatQuiet (juce::uint64 id, unsigned int statusWord) override;
    void XNewDeviceHeartBeatReceived (juce::uint64 id, const juce::String& model, const juce::String& ip,
                                      const juce::String& gateway, const juce::String& subnetMask, bool dhcp) override;
    void XUpdateDeviceIPConfigAfterFailed (juce::uint64 id, const juce::String& ip, const juce::String& gateway,
                                           const juce::String& subnetMask, bool dhcp) override;
    void XupdateDeviceOnlineCount (juce::uint64 id, unsigned int statusWord) override;
    void XDeviceLocalProgressUpdate (juce::uint64 id, bool started, bool finished, const juce::String& text, double progress) override;

    /** Makes or refreshes the proxy of a device; info is copied, not kept.
        remote marks a device behind a wide-area link (10 s more silence). */
    void XDeviceInfoReceived (juce::uint64 id, XDeviceID* info, bool online, bool remote) override;

    void XDevicePresetRecalled (juce::uint64) override {}
    void XDeviceNetlistRenewed (juce::uint64) override {}
    void XConfigReLoadReceived() override {}
    void XAndroidFirmwareLoadReceived() override {}
    void XDeviceFlashActionReceived (bool) override {}
    void XDeviceUDPTestResultReceived (juce::uint64 id) override;

    /** Before a device's updates are applied: waits for a current-value read
        of its DSP proxy to end, so the read cannot overwrite newer values,
        but at most XPelmorDSPDeviceProxy::C_valueReadWaitLimitMs (logged when
        the limit is reached). Other proxies, or none: at once. */
    void XDeviceCheckDSPAllowUpdate (juce::uint64 id) override;

    /** A known device's information is asked for again with the first
        heartbeat this long (ms) after the last request. */
    static constexpr juce::int64 C_refreshIntervalMs = 10001;

    /** The heartbeat classification at a given monotonic time in ms. */
    void XDeviceHeartBeatReceivedAt (juce::uint64 id, juce::int64 nowMs, bool& tooSoon, bool& unknownDevice, bool& refreshDue);

    /** The quiet heartbeat at a given monotonic time in ms. */
    bool XDeviceHeartBeatQuietAt (juce::uint64 id, juce::int64 nowMs, unsigned int statusWord);

    /** The UDP test reply at a given wall-clock time in ms since 1970. */
    void XDeviceUDPTestResultReceivedAt (juce::uint64 id, juce::int64 nowMs);

    //==============================================================================
    /** Removes the proxy: the removal listeners are told, the DSP proxies'
        caches of the device cleared, its commands failed, and the proxy
        deleted once none of them holds it. Logged when there is none. */
    void xremoveDeviceProxy (juce::int64 id);

    /** Removes the proxy of id when it is offline. False (logged at WARNING)
        when there is none or it is online. */
    bool XremoveOfflineProxy (juce::uint64 id);

    /** The proxy of id as a Pelmor proxy, or null. */
    XPelmorDeviceProxy* XgetPelmorDeviceProxy (juce::uint64 id) const;

    /** Whether the device is held as one behind a wide-area link. */
    bool XisRemoteDevice (juce::uint64 id) const;

    /** The monotonic clock of the heartbeat windows, in ms. */
    static juce::int64 XgetMonotonicMs() noexcept;

private:
    /** Longest wait for a proxy's failed commands to end before it is
        deleted; one that outlasts it leaves the proxy undeleted. */
    int removalWaitLimitMs = 30000;

    /** XDeviceInfoReceived's work; with heartBeatOnly, info is what a first
        heartbeat carried and only ever makes a proxy, never changes one. */
    void xtakeDeviceInfo (juce::uint64 id, XDeviceID* info, bool online, bool remote, bool heartBeatOnly);

    /** Runs fn under the message-manager lock; false when it cannot be had. */
    template <typename Fn>
    static bool xunderMessageManagerLock (Fn&& fn);

    void xtellProxyListeners (XDeviceProxy* proxy, bool added);
    void xdeleteWhenIdle (std::unique_ptr<XDeviceProxy> proxy);

    /** Forgets proxy's names, tells the removal listeners, clears the DSP
        proxies' caches of id and deletes proxy once idle. */
    void xdropProxy (juce::int64 id, std::unique_ptr<XDeviceProxy> proxy);

    /** Whether a heartbeat of id at now is accepted (not too soon); if so,
        now becomes the time of its last accepted heartbeat. */
    bool xacceptHeartBeatAt (juce::uint64 id, juce::int64 now);

    /** Whether a device whose information was last asked for at lastRefresh
        (0: never) is to be asked again at now. */
    static bool xisRefreshDue (juce::int64 lastRefresh, juce::int64 now) noexcept
    {
        return lastRefresh == 0 || now - lastRefresh >= C_refreshIntervalMs;
    }

    /** Whether the information is to be asked for again at now; if so, now
        becomes the last request's time. Two heartbeats at once: one asks. */
    static bool xtakeRefreshAt (std::atomic<juce::int64>& lastRefreshTime, juce::int64 now);

    /** Whether the Halvercott manager keeps a proxy of id. */
    static bool xisHalvercott (juce::uint64 id);

    /** The time of the last information request of a Halvercott DSP heard on
        this line, made at its first heartbeat. */
    std::atomic<juce::int64>& xhalvercottRefreshTime (juce::uint64 id);

    juce::CriticalSection pelmorLock;                          // guards proxiesByNameHash
    std::map<int, XDeviceProxy*> proxiesByNameHash;            // to notice a second device of one name

    // The last accepted heartbeat of each device, monotonic ms. New devices
    // enter under the exclusive lock; a known device's time is swapped
    // atomically under the shared one. Entries live as long as the manager.
    std::shared_mutex heartBeatAccess;
    std::unordered_map<juce::uint64, std::atomic<juce::int64>> heartBeatTimes;

    // The last information request of each Halvercott DSP this line hears,
    // under the same lock and with the same lifetime.
    std::unordered_map<juce::uint64, std::atomic<juce::int64>> halvercottRefreshTimes;
};
