/*
 * Stands in for real devices in tests: a caller sets the public fields of a fake box, code under
 * test reads them through the device interface, and the commands it sends are kept for checking.
 * The recording seam installs itself in its constructor, so code that looks up a device by id gets
 * the box that was added under that id. Text commands share one list in call order, while remote
 * commands and design pushes are kept as structs with the ready statuses they met. Commands do not
 * alter the simulated state, so the caller changes a field itself to imitate a box that obeyed.
 */
#pragma once

#include <model/devices/XDeviceSeam.h>
#include <model/devices/pelmor/XPelmorDesignPushRequest.h>

#include <base/parameters/XDeviceGenericParameterID.h>

#include <map>
#include <memory>
#include <vector>

// The device seam as the model tests and benchmarks fake it: boxes whose
// state the caller sets and which record what the devices ask of them.

//==============================================================================
/** A physical device that records the Dante commands it gets as
    "<command> <arguments>" lines and counts its listener registrations. */
class XFakePhysicalDevice : public XPhysicalDevice
{
public:
    // Adding the same listener twice keeps one entry, so the list size counts distinct listeners.
    // Nothing in this class calls them: the lists are public, and the caller walks them to deliver
    // a notification.
    void XaddStatusListener (XPhysicalDeviceStatusListener* l) override        { statusListeners.addIfNotAlreadyThere (l); }
    void XremoveStatusListener (XPhysicalDeviceStatusListener* l) override     { statusListeners.removeAllInstancesOf (l); }
    void XaddDanteStatusListener (XPhysicalDanteDeviceStatusListener* l) override
    {
        // Each Dante listener goes into both lists, and the removal below takes it out of both, so
        // the two stay in step as long as only these methods change them.
        danteListeners.addIfNotAlreadyThere (l);
        danteDetailListeners.addIfNotAlreadyThere (l);
    }
    void XremoveDanteStatusListener (XPhysicalDanteDeviceStatusListener* l) override
    {
        danteListeners.removeAllInstancesOf (l);
        danteDetailListeners.removeAllInstancesOf (l);
    }

    bool XisDanteCapable() const override                       { return dante; }
    bool XhasProxy() const override                             { return proxy; }
    // Without a proxy this is false even while proxyOnline is still true, so clearing proxy alone
    // is enough to imitate a missing one. The device's own online state is a separate field and
    // does not depend on it.
    bool XisProxyOnline() const override                        { return proxy && proxyOnline; }
    bool XisDeviceOnline() const override                       { return ownOnline; }
    // Identity belongs to the proxy here: without one the id reads 0 and the names read empty,
    // while the fields keep their values and return when proxy is set again.
    juce::int64 XgetIdentityID() const override                 { return proxy ? id : 0; }
    juce::String XgetIdentityName() const override              { return proxy ? name : juce::String(); }
    juce::String XgetIdentityModelName() const override         { return proxy ? modelName : juce::String(); }
    juce::String XgetDeviceImageName() const override           { return "device_fake_png"; }
    // Hands out a pointer into this object, so it is valid only while the fake lives, and a later
    // change of the field shows through it.
    const juce::uint8* XgetDeviceIPAddress() const override     { return ip; }
    const juce::uint8* XgetDeviceMacAddress() const override    { return proxy ? boxMac : nullptr; }
    int XgetNumIOPoints (int, int) const override               { return 77; }

    juce::String XgetDanteDeviceName() const override           { return danteName; }
    int XgetDanteNumOfInterface() const override                { return interfaces; }
    // Channel counts come from the name lists, so filling the names is all it takes to give the
    // box channels, and count and names cannot disagree.
    int XgetDanteNumOfInput() const override                    { return receiveNames.size(); }
    int XgetDanteNumOfOutput() const override                   { return transmitNames.size(); }
    const juce::StringArray* XgetDanteReceiveChannelNames() const override     { return &receiveNames; }
    const juce::StringArray* XgetDanteTransmitChannelNames() const override    { return &transmitNames; }
    const juce::StringArray* XgetDanteTransmitChannelLabels() const override   { return &transmitLabels; }
    const juce::StringArray* XgetDanteReceiveConnectionNames() const override  { return &receiveConnections; }
    // The same four bytes answer for address, subnet mask and gateway, and for every interface
    // index, so a test cannot tell these three apart by value.
    const juce::uint8* XgetDanteDeviceIp (int) const override          { return ip; }
    const juce::uint8* XgetDanteDeviceSubnetMask (int) const override  { return ip; }
    const juce::uint8* XgetDanteDeviceGateway (int) const override     { return ip; }
    int XgetDanteDeviceDHCP (int) const override                        { return 1; }
    juce::uint64 XgetDanteDeviceSRate() const override                  { return danteRate; }
    // Only interface 0 can have a link. With linkUp set it reports online at speed 1000, and any
    // other index reads offline at 0, although interfaces starts at 2.
    bool XgetDanteInterfaceOnline (int i) const override                { return i == 0 && linkUp; }
    int XgetDanteInterfaceSpeed (int i) const override                  { return i == 0 && linkUp ? 1000 : 0; }
    int XgetDanteDeviceClockState (int i) const override                { return i == 0 ? clockState : 0; }
    juce::String XgetDanteDeviceClockStateName (int i) const override   { return i == 0 ? clockStateName : juce::String(); }
    int XgetDanteDeviceClockServoState() const override                 { return servoState; }
    juce::String XgetDanteDeviceClockServoStateName() const override    { return servoStateName; }
    bool XgetDanteDeviceClockPreferredMaster() const override           { return preferredMaster; }
    int XgetDanteDeviceClockDrift() const override                      { return clockDrift; }
    int XgetDanteDeviceClockMaxDrift() const override                   { return clockMaxDrift; }
    juce::String XgetDanteDeviceVendor() const override                 { return vendor; }
    // Unlike XgetIdentityModelName, this answers with or without a proxy, from the same modelName
    // field.
    juce::String XgetDanteDeviceModelName() const override              { return modelName; }
    juce::uint32 XgetDanteDeviceCapability() const override             { return capability; }
    // The array's index operator yields a default value outside its range, so a channel that was
    // never set reads false rather than failing.
    bool XgetDanteTransmitChannelMuteState (int c) const override       { return transmitMuted[c]; }
    void XsendDeviceIdentify() override                                 { calls.add ("identify"); }
    void XsendDeviceSoftReset() override                                { calls.add ("softreset"); }
    void XconfigSetDeviceName (const juce::String& n) override          { calls.add ("name '" + n + "'"); }
    // The per-interface arrays hold two entries, so the index is checked here and in the four
    // counters below: 0 and 1 read the arrays, anything else gives nullptr or 0. Enlarging the
    // arrays means widening these checks too.
    const juce::uint8* XgetDanteDeviceMac (int i) const override        { return i == 0 || i == 1 ? mac[i] : nullptr; }
    juce::uint32 XgetDanteInterfaceTxUtil (int i) const override        { return i == 0 || i == 1 ? txUtil[i] : 0; }
    juce::uint32 XgetDanteInterfaceRxUtil (int i) const override        { return i == 0 || i == 1 ? rxUtil[i] : 0; }
    juce::uint32 XgetDanteInterfaceTxError (int i) const override       { return i == 0 || i == 1 ? txErrors[i] : 0; }
    juce::uint32 XgetDanteInterfaceRxError (int i) const override       { return i == 0 || i == 1 ? rxErrors[i] : 0; }
    juce::Array<juce::uint64> XgetDanteDeviceAvailableSRate() const override   { return availableRates; }
    juce::uint64 XgetDanteDeviceEnc() const override                             { return encoding; }
    juce::Array<juce::uint64> XgetDanteDeviceAvailabeEnc() const override       { return availableEncodings; }
    juce::uint64 XgetDanteDeviceUnicastLatency() const override                  { return latency; }
    juce::uint64 XgetDanteDeviceLatencyMin() const override                      { return latencyMinimum; }
    juce::uint64 XgetDanteDeviceLatencyFPP() const override                      { return framesPerPacket; }

    /** The statistics query is a switch of the proxy, not a command: kept, not recorded. */
    void XenableDanteIfstatPeriodicQuery (bool on) override             { statisticsQuery = on; }
    void XsendDeviceIfstatClearError() override                         { calls.add ("ifstatclear"); }
    void XconfigDeviceInterfaceDynamic (int i) override                 { calls.add ("dhcp " + juce::String (i)); }
    void XconfigDeviceInterfaceStatic (int i, int a, int m, int d, int g) override
    {
        // The cast through uint32 keeps a negative int from being sign-extended to sixteen digits:
        // -64 gives "ffffffc0". Padding restores leading zeros, so 0x0A000009 gives "0a000009" and
        // each value is at least eight digits wide.
        auto text = [] (int v) { return juce::String::toHexString ((juce::int64) (juce::uint32) v).paddedLeft ('0', 8); };
        // The order is interface, then a, m, d and g as they were passed, separated by single
        // spaces.
        calls.add ("static " + juce::String (i) + " " + text (a) + " " + text (m) + " " + text (d) + " " + text (g));
    }
    void XconfigDeviceSamplingRate (juce::uint64 r) override            { calls.add ("rate " + juce::String ((juce::int64) r)); }
    void XconfigDeviceEncodingFormat (juce::uint64 e) override          { calls.add ("encoding " + juce::String ((juce::int64) e)); }
    // The explicit String is needed because two character pointers cannot be added; the line reads
    // "preferred 1" or "preferred 0".
    void XconfigDeviceClockingPerferredMaster (bool p) override         { calls.add (juce::String ("preferred ") + (p ? "1" : "0")); }
    void XcleanupAndDisconnectDevice() override                         { calls.add ("disconnect"); }

    void XconfigSetDeviceTransmitChannelMute (int c, bool m) override
    { calls.add ("txmute " + juce::String (c) + " " + (m ? "1" : "0")); }
    // Quotes around the text make an empty label or outer spaces visible: clearing the label of
    // channel 3 records "txlabel 3 ''".
    void XconfigSetDeviceTransmitChannelLabel (int c, const juce::String& t) override
    { calls.add ("txlabel " + juce::String (c) + " '" + t + "'"); }
    void XconfigSetDeviceReceiveChannelName (int c, const juce::String& t) override
    { calls.add ("rxname " + juce::String (c) + " '" + t + "'"); }
    // Channel and device are quoted separately, so connecting channel 2 to "Left" on "stage"
    // records "rxconnect 2 'Left'@'stage'".
    void XconfigConnectDeviceReceiveChannel (juce::uint32 c, const juce::String& ch, const juce::String& dev) override
    { calls.add ("rxconnect " + juce::String ((int) c) + " '" + ch + "'@'" + dev + "'"); }
    void XconfigClearDeviceReceiveChannel (int c) override
    { calls.add ("rxclear " + juce::String (c)); }
    void XconfigDeviceUnicastPerformance (juce::uint64 l, juce::uint64 f) override
    { calls.add ("unicast " + juce::String ((juce::int64) l) + " " + juce::String ((juce::int64) f)); }

    KavrelPhysicalDeviceClass XgetPhysicalDeviceClass() const override    { return physicalClass; }
    KavrelProxyClass XgetProxyClass() const override                { return proxy ? proxyClass : KavrelProxyClass::none; }
    int XgetReadyStatus() const override                            { return readyStatus; }
    void XsetReadyStatus (int status) override                      { readyStatus = status; }
    // Without a proxy the status always reads ready, and the setter below drops what it is given,
    // so the stored value survives until proxy is set again.
    int XgetProxyReadyStatus() const override                       { return proxy ? proxyReadyStatus : XDEVICE_READY; }
    void XsetProxyReadyStatus (int status) override                 { if (proxy) proxyReadyStatus = status; }
    void XsendProxyReadyStatusMessage() override                    { if (proxy) ++readyMessages; }

    /** Records the command with the statuses it found; taken when the fake has
        a proxy and acceptCommands is set. */
    bool XprocessRemoteCommand (int mode, int command, const juce::Array<juce::var>& values) override
    {
        // Recorded before the decision, so a refused command appears in the list too. The proxy
        // status is the raw field, which without a proxy can differ from what XgetProxyReadyStatus
        // answers.
        commands.push_back ({ mode, command, values, readyStatus, proxyReadyStatus });
        return proxy && acceptCommands;
    }

    /** One command handed to the proxy, with the ready statuses at that moment. */
    struct XRemoteCommand
    {
        // The braced push_back in XprocessRemoteCommand fills these by position, so a changed
        // field order must be matched there.
        int mode = -1, command = 0;
        juce::Array<juce::var> values;
        int readyAtQueue = 0, proxyReadyAtQueue = 0;
    };

    /** Records the design push with the statuses it found; taken as a command is. */
    bool XsubmitDesignPush (const XPelmorDesignPushRequest& request) override
    {
        // Stores a copy of the request, which can therefore be examined after the caller's own has
        // gone.
        designPushes.push_back ({ request, readyStatus, proxyReadyStatus });
        return proxy && acceptCommands;
    }

    /** One design push handed to the proxy, with the ready statuses at that moment. */
    struct XDesignPush
    {
        // Filled by position as well: the request first, then the device's status, then the
        // proxy's.
        XPelmorDesignPushRequest request;
        int readyAtQueue = 0, proxyReadyAtQueue = 0;
    };

    juce::String XgetPhysicalDeviceNetlistHash() const override             { return netlistHash; }
    juce::String XgetPhysicalDeviceSchematicHash() const override           { return schematicHash; }
    // StringArray returns an empty string for an index outside its range, so only the slots a test
    // cares about need filling.
    juce::String XgetPhysicalDevicePresetHash (int preset) const override   { return presetHashes[preset]; }
    juce::String XgetPhysicalGlivenConfigFileHash() const override          { return panelHash; }
    int XgetPhysicalDeviceSamplingRate() const override                     { return samplingRate; }

    bool XgetReportedProjectRoles (XReportedProjectRoles& roles) const override
    {
        // On false, roles is left exactly as the caller passed it. With pelmorProcessor set but no
        // proxy, the answer is true and roles is reset to its default.
        if (! pelmorProcessor)
            return false;

        roles = proxy ? reportedRoles : XReportedProjectRoles();
        return true;
    }

    // The seam's add() sets this to the map key. Changing it afterwards alters the reported
    // identity but not the id the box is found under.
    juce::int64 id = 0;
    bool dante = true, proxy = true, proxyOnline = true, ownOnline = false;
    bool pelmorProcessor = false;               ///< answers with reportedRoles (none without a proxy)
    XReportedProjectRoles reportedRoles;
    juce::String name { "Box" }, modelName { "BOX-1" }, danteName { "box-dante" };
    int interfaces = 2;
    juce::uint64 danteRate = 0;                 ///< Dante sampling rate; 0: none reported
    bool linkUp = false, preferredMaster = false;
    int clockState = 0, servoState = 6, clockDrift = 0, clockMaxDrift = 0;
    juce::String clockStateName, servoStateName;
    juce::String vendor;
    juce::uint32 capability = 0;
    juce::Array<bool> transmitMuted;            ///< by transmit channel; missing ones read unmuted
    juce::uint8 ip[4] { 10, 0, 0, 9 };
    juce::uint8 boxMac[6] { 0x00, 0x1D, 0xC1, 0x0A, 0x0B, 0x0C };
    juce::uint8 mac[2][6] {};
    juce::uint32 txUtil[2] {}, rxUtil[2] {}, txErrors[2] {}, rxErrors[2] {};
    juce::Array<juce::uint64> availableRates, availableEncodings;
    juce::uint64 encoding = 0, latency = 0, latencyMinimum = 0, framesPerPacket = 0;
    bool statisticsQuery = false;
    juce::StringArray receiveNames, transmitNames, transmitLabels;
    juce::StringArray receiveConnections;      ///< "channel@device" per receive channel, empty: none
    // Shared by all the text commands, so the order between different kinds can be checked; a test
    // may clear it between steps.
    juce::StringArray calls;
    KavrelPhysicalDeviceClass physicalClass = KavrelPhysicalDeviceClass::other;
    KavrelProxyClass proxyClass = KavrelProxyClass::other;     ///< with a proxy
    int readyStatus = XDEVICE_READY, proxyReadyStatus = XDEVICE_READY;
    int readyMessages = 0;                     ///< ready-status messages the proxy sent
    // Governs remote commands and design pushes alike. Clearing it imitates a proxy that is
    // present but refuses them; the text commands ignore it.
    bool acceptCommands = true;
    std::vector<XRemoteCommand> commands;
    std::vector<XDesignPush> designPushes;
    juce::String netlistHash, schematicHash;   ///< what a second-family processor reports
    juce::StringArray presetHashes;            ///< by preset slot; missing slots read empty
    juce::String panelHash;                    ///< touch-panel configuration a main-family processor reports
    int samplingRate = -1;                     ///< rate code a main-family processor reports
    juce::Array<XPhysicalDeviceStatusListener*> statusListeners;
    juce::Array<XPhysicalDanteDeviceStatusListener*> danteListeners, danteDetailListeners;
};

//==============================================================================
/** The seam as tests see it: physical devices by id, registrations recorded
    as "<kind> <address> <id> <parameter present>", installed while it lives. */
class XRecordingDeviceSeam : public XDeviceSeam
{
public:
    // The destructor passes nullptr rather than an earlier seam, so keep one of these alive at a
    // time. Its body runs before the members are destroyed, so the seam is uninstalled before the
    // owned devices are freed.
    XRecordingDeviceSeam()              { XDeviceSeam::XsetSeam (this); }
    ~XRecordingDeviceSeam() override    { XDeviceSeam::XsetSeam (nullptr); }

    XPhysicalDevice* XfindPhysicalDevice (juce::int64 id) override
    {
        // Misses are counted as well, so the counter shows how often code under test asks, not how
        // often it finds.
        ++lookups;
        // Uses find() because operator[] would insert a null entry for each unknown id.
        auto found = devices.find (id);
        return found != devices.end() ? found->second : nullptr;
    }

    /** Fills parameter with protocolParameters[protocolID] device attributes
        numbered from 1; false for a protocol with none. */
    bool XinitializeGenericProtocolParameter (int protocolID, XDeviceGenericParameterID& parameter) override
    {
        auto found = protocolParameters.find (protocolID);

        // A missing protocol and one with a count of 0 are treated alike, and on both parameter
        // keeps its former content.
        if (found == protocolParameters.end() || found->second == 0)
            return false;

        parameter.XclearData();

        // A count of 3 adds the attributes 1, 2 and 3 after the clearing above, so calling this
        // again does not pile them up.
        for (int i = 0; i < found->second; ++i)
            parameter.XaddDeviceAttr ((int) (i + 1));

        return true;
    }

    bool XregisterGenericProtocolProcessing (const juce::String& address, int protocolID,
                                             XDeviceGenericParameterID* parameter, juce::String& message) override
    {
        // Noted before accept is looked at, so refused attempts are listed too. Address "a",
        // protocol 4 and a non-null parameter give "generic a 4 p"; a null one ends in "-".
        registrations.add ("generic " + address + " " + juce::String (protocolID) + " " + (parameter != nullptr ? "p" : "-"));
        // The text is appended, so whatever the caller already had in message stays in front of
        // it.
        if (! accept)
            message << "refused\n";
        return accept;
    }

    bool XregisterLuaDeviceDriverProcessing (const juce::String& address, int driverID,
                                             XDeviceGenericParameterID* parameter, juce::String& message) override
    {
        // Differs from the generic entry only in its first word, which lets one list show both
        // kinds in the order they came.
        registrations.add ("lua " + address + " " + juce::String (driverID) + " " + (parameter != nullptr ? "p" : "-"));
        if (! accept)
            message << "refused\n";
        return accept;
    }

    XFakePhysicalDevice& add (juce::int64 id)
    {
        // Each device sits in its own allocation, so the returned reference stays valid when the
        // vector grows.
        auto& device = owned.emplace_back (std::make_unique<XFakePhysicalDevice>());
        device->id = id;
        // Adding an id again makes lookups find the new box. The earlier one stays owned, so
        // references to it remain valid.
        devices[id] = device.get();
        return *device;
    }

    // Plain pointers without ownership: erasing an entry makes a box vanish from lookups while the
    // object lives on, and a caller may enter a device of its own that outlives its use here.
    std::map<juce::int64, XPhysicalDevice*> devices;
    std::vector<std::unique_ptr<XFakePhysicalDevice>> owned;
    std::map<int, int> protocolParameters;      ///< protocol id -> number of device parameters
    juce::StringArray registrations;
    // Decides both kinds of registration; device lookups and protocol parameters do not depend on
    // it.
    bool accept = true;
    int lookups = 0;
};
