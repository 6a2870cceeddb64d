#pragma once

#include <proxy/core/XDeviceProxyManager.h>
#include "XDanteDeviceProxy.h"

#include <base/parameters/XUniqueID.h>
#include <dante/XDanteNetworkListener.h>

#include <juce_events/juce_events.h>

#include <map>
#include <memory>

//==============================================================================
/**
    Owns every Dante device proxy and keeps it current. The Dante layer
    reports each fact by device name on its thread; the manager hands every
    report to the message thread (queued, in order, never through the
    message-manager lock), finds or makes the proxy there, stores what
    changed and sends the change's action letter. A proxy is announced to the
    added-proxy listeners once, when both its channel counts and its identity
    are known.

    A device is found by its full name (case does not count) and by its id.
    Until its interfaces tell its real id (the MAC address of interface 0, below
    2^48) a proxy carries a provisional id from 2^48 up; the real id gives the
    provisional one back and enters the proxy in the id map that the physical
    device manager reads.

    Message thread for all proxy state; the handlers may be called from any
    thread.
*/
class XDanteDeviceProxyManager : public XDeviceProxyManager,
                                 public XDanteNetworkListener
{
public:
    XDanteDeviceProxyManager();
    ~XDanteDeviceProxyManager() override;

    static XDanteDeviceProxyManager* XgetInstance();

    /** Builds the environment's instance and installs it behind XgetInstance
        (see XSingletonHolder). Message thread. */
    static XDanteDeviceProxyManager* XinstallInstance();

    static void XdeleteInstance();

    static constexpr juce::uint64 C_firstProvisionalID = (juce::uint64) 1 << 48;

    //==============================================================================
    void XdeviceOnlineStatusUpdateHandler (const juce::String& name, bool online) override;

    /** The proxy of oldName takes newName and stays as it is, online among
        it: the device answered the rename. Unless a report under newName
        comes within C_renamedFoundWithinMs, nothing says the device is
        there, and it goes offline. */
    void XdeviceRenamedHandler (const juce::String& oldName, const juce::String& newName) override;

    /** How long a device renamed here has to be found under its new name. */
    static std::atomic<int> C_renamedFoundWithinMs;
    void XdeviceIdentityUpdateHandler (const juce::String& name, const juce::String& vendor,
                                       juce::uint64 manufacturerId, const juce::String& productType,
                                       juce::uint64 modelId, const juce::String& productVersion) override;
    void XdeviceInterfaceUpdateHandler (const juce::String& name, juce::uint64 deviceId, int interfaceCount,
                                        int index, const juce::uint8* mac, juce::uint32 ip) override;
    void XdeviceInterfaceOnlineStatusUpdateHandler (const juce::String& name, juce::uint64 deviceId,
                                                    int index, bool online, int speed) override;
    void XdeviceInterfaceDetailUpdateHandler (const juce::String& name, int index, juce::uint32 subnet,
                                              juce::uint32 gateway, juce::uint32 dns, bool dhcp) override;
    void XdeviceVersionUpdateHandler (const juce::String& name, const juce::String& model, const juce::String& software,
                                      const juce::String& firmware, juce::uint32 capabilityFlags) override;
    void XdeviceSamplingRateUpdateHandler (const juce::String& name, juce::uint64 rate, const juce::Array<juce::uint64>& rates) override;
    void XdeviceEncodingUpdateHandler (const juce::String& name, juce::uint64 encoding, const juce::Array<juce::uint64>& encodings) override;
    void XdeviceClockingDetailUpdateHandler (const juce::String& name, juce::uint32 servo, bool preferred, juce::int32 drift,
                                             juce::int32 maxDrift, juce::uint16 capabilities) override;
    void XdeviceClockingStateUpdateHandler (const juce::String& name, int port, juce::uint32 state) override;
    void XdeviceIfstatUpdateHandler (const juce::String& name, int index, juce::uint64 tx, juce::uint64 rx, juce::uint16 flags) override;
    void XdeviceUnicastLatencyUpdateHandler (const juce::String& name, juce::uint64 txLatency, juce::uint64 txFpp,
                                             juce::uint64 rxLatency) override;
    void XdeviceNumberOfDanteIOUpdateHandler (const juce::String& name, int inputs, int outputs) override;
    void XdeviceDanteTransmitChannelNameChangedHandler (const juce::String& name, int channel, const juce::String& channelName,
                                                        const juce::String& label) override;
    void XdeviceDanteTransmitChannelInfoChangedHandler (const juce::String& name, int channel, juce::uint32 rate,
                                                        bool enabled, bool muted) override;
    void XdeviceDanteReceiveChannelNameChangedHandler (const juce::String& name, int channel, const juce::String& channelName) override;
    void XdeviceDanteReceiveChannelConnectionChangedHandler (const juce::String& name, int channel, const juce::String& connection) override;
    void XdeviceDanteReceiveChannelInfoChangedHandler (const juce::String& name, int channel, juce::uint32 rate, bool muted) override;

    //==============================================================================
    /** The proxy bearing name (case does not count), or null. Message thread. */
    XDanteDeviceProxy* XfindDeviceProxy (const juce::String& name) const;

    /** Proxies not yet holding their real id. */
    int XgetNumProvisionalProxies() const;

    /** Removes the offline proxy of deviceId, telling the removed-proxy
        listeners; false (logged) when there is none or it is online. */
    bool XremoveOfflineProxy (juce::uint64 deviceId);

private:
    /** Runs fn on the message thread: now when this is it, otherwise queued;
        dropped when the manager is gone by then. */
    void xonMessageThread (std::function<void (XDanteDeviceProxyManager&)> fn);

    XDanteDeviceProxy* xcreate (const juce::String& name);
    XDanteDeviceProxy* xfindById (juce::uint64 id) const;

    /** Gives a provisional id back and enters the proxy under its real id. */
    void xadoptRealId (XDanteDeviceProxy& proxy, juce::uint64 id);

    /** The device of proxy `known` reports under `name`, where `stand-in`, a
        provisional proxy made for that name by an earlier report, waits: the
        device was renamed. `known` takes the name, the stand-in's online
        state and what the stand-in was told (xtakeReportsOf), and the
        stand-in goes. Returns `known`. */
    XDanteDeviceProxy* xmoveToNewName (XDanteDeviceProxy& known, XDanteDeviceProxy& standIn, const juce::String& name);

    /** proxy goes under name in the list by name; a name that differs is
        the proxy's new name, told to the views. */
    void xtakeName (XDanteDeviceProxy& proxy, const juce::String& name);

    /** The proxy's online state as the Dante browsing tells it; the ready
        letter only when its state changed. */
    static void xsetOnline (XDanteDeviceProxy& proxy, bool online);

    /** Gives `known` the identity, versions, formats, channel counts, clock
        and latency that standIn was told, each with its change letter. */
    static void xtakeReportsOf (XDanteDeviceProxy& known, const XDanteDeviceProxy& standIn);

    /** Stores a device's unicast latency report; true when any of it changed. */
    static bool xstoreLatency (XDanteDeviceProxy& proxy, juce::uint64 txLatency, juce::uint64 txFpp, juce::uint64 rxLatency);

    /** Marks the proxy announced and tells the listeners, when it is due. */
    void xannounceIfDue (XDanteDeviceProxy& proxy);

    /** The proxy for a channel report, or null (logged) for an unknown name
        or a channel outside 0 to 127. */
    XDanteDeviceProxy* xchannelTarget (const char* handler, const char* event, const juce::String& name, int channel) const;

    /** The proxy of an interface report, or null (logged). */
    XDanteDeviceProxy* xinterfaceTarget (const char* event, const juce::String& name, int index) const;

    static juce::String xkey (const juce::String& name)   { return name.toLowerCase(); }

    /** A channel value's report: a different value is stored and sent as
        change; the same value confirms a pending request of bit. */
    template <typename Field, typename Value>
    static void xstoreChannel (XDanteDeviceProxy& proxy, int channel, Field& field, const Value& value,
                               XProxyActionType change, juce::uint16 bit, XProxyActionType confirmed);

    void xhandleOnline (const juce::String& name, bool online);
    void xhandleRenamed (const juce::String& oldName, const juce::String& newName);
    /** The proxies renamed here and not found under their names by their
        due time go offline. */
    void xexpireRenames();
    /** A report under proxy's name: a rename it waited on is over. */
    void xheardUnderName (XDanteDeviceProxy& proxy);
    void xhandleIdentity (const juce::String& name, const juce::String& vendor, juce::uint64 manufacturerId,
                          const juce::String& productType, juce::uint64 modelId, const juce::String& productVersion);
    void xhandleInterface (const juce::String& name, juce::uint64 deviceId, int count, int index,
                           std::array<juce::uint8, 6> mac, bool hasMac, juce::uint32 ip);
    void xhandleInterfaceOnline (const juce::String& name, juce::uint64 deviceId, int index, bool online, int speed);
    void xhandleIO (const juce::String& name, int inputs, int outputs);

    /** A sample rate or an encoding as reported: the one in use and the
        ones offered. */
    struct XEarlyFormat
    {
        bool has = false;
        juce::uint64 value = 0;
        juce::Array<juce::uint64> offered;
    };

    /** The clock format a device reported before it had a proxy: the Dante
        layer reports a rate or encoding only when it changes, and a device
        often reports them before its identity. */
    struct XEarlyClockReport
    {
        XEarlyFormat rate, encoding;

        bool hasClocking = false;
        juce::uint32 servo = 0;
        bool preferred = false;
        juce::int32 drift = 0, maxDrift = 0;
        juce::uint16 capabilities = 0;

        bool hasPortState[2] {};
        juce::uint32 portState[2] {};
    };

    /** The report kept for name, or null when name is empty or too many
        unknown names are kept already. */
    XEarlyClockReport* xearlyReportFor (const juce::String& name);

    /** Hands a kept report to a new proxy's identity. */
    void xtakeEarlyReport (const juce::String& name, XDanteDeviceProxy& proxy);

    /** The fields of the identity that one kind of format report fills. */
    struct XFormatFields
    {
        XEarlyFormat XEarlyClockReport::* early;
        void (XDanteDeviceID::* setOffered) (const juce::Array<juce::uint64>&);
        juce::uint64 XDanteDeviceID::* inUse;
        juce::Array<juce::uint64> XDanteDeviceID::* offered;
    };

    static const XFormatFields C_rateFields, C_encodingFields;

    /** A format report of name on the message thread: given to the proxy's
        identity (the device's action letter when the value in use changed),
        or kept for the proxy to come. */
    void xtakeFormatReport (const juce::String& name, juce::uint64 value, const juce::Array<juce::uint64>& offered,
                            const XFormatFields& fields);

    static constexpr size_t C_maxEarlyReports = 1024;

    std::map<juce::String, juce::uint64> byName;                               // lower-case name to id
    std::map<juce::String, XEarlyClockReport> earlyClockReports;                // lower-case name, no proxy yet
    std::map<juce::uint64, std::unique_ptr<XDanteDeviceProxy>> provisional;    // provisional id to proxy
    XUnique64BitID provisionalIds { C_firstProvisionalID };
    std::shared_ptr<XDanteDeviceProxyManager*> self;

    /** Renamed here, not yet heard of under the new name: id to the due
        time (millisecond counter). Message thread. */
    std::map<juce::uint64, juce::uint32> renamesAwaited;

    struct XRenameWatch : public juce::Timer
    {
        explicit XRenameWatch (XDanteDeviceProxyManager& m) : owner (m) {}
        void timerCallback() override  { owner.xexpireRenames(); }
        XDanteDeviceProxyManager& owner;
    };

    XRenameWatch renameWatch { *this };

    JUCE_DECLARE_NON_COPYABLE (XDanteDeviceProxyManager)
};
