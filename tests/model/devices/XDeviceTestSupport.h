#pragma once

#include "cards/XCardTestSupport.h"

#include <model/devices/XBaseDevice.h>
#include <model/devices/XDeviceSeam.h>

#include <map>
#include <vector>

//==============================================================================
/** A physical device that records the Dante commands it gets as
    "<command> <arguments>" lines and counts its listener registrations. */
class XFakePhysicalDevice : public XPhysicalDevice
{
public:
    void XaddStatusListener (XPhysicalDeviceStatusListener* l) override        { statusListeners.addIfNotAlreadyThere (l); }
    void XremoveStatusListener (XPhysicalDeviceStatusListener* l) override     { statusListeners.removeAllInstancesOf (l); }
    void XaddDanteStatusListener (XPhysicalDanteDeviceStatusListener* l) override
    {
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
    bool XisProxyOnline() const override                        { return proxy && proxyOnline; }
    bool XisDeviceOnline() const override                       { return ownOnline; }
    juce::int64 XgetIdentityID() const override                 { return proxy ? id : 0; }
    juce::String XgetIdentityName() const override              { return proxy ? name : juce::String(); }
    juce::String XgetIdentityModelName() const override         { return proxy ? modelName : juce::String(); }
    juce::String XgetDeviceImageName() const override           { return "device_fake_png"; }
    const juce::uint8* XgetDeviceIPAddress() const override     { return ip; }
    int XgetNumIOPoints (int, int) const override               { return 77; }

    juce::String XgetDanteDeviceName() const override           { return danteName; }
    int XgetDanteNumOfInterface() const override                { return interfaces; }
    int XgetDanteNumOfInput() const override                    { return receiveNames.size(); }
    int XgetDanteNumOfOutput() const override                   { return transmitNames.size(); }
    const juce::StringArray* XgetDanteReceiveChannelNames() const override     { return &receiveNames; }
    const juce::StringArray* XgetDanteTransmitChannelNames() const override    { return &transmitNames; }
    const juce::StringArray* XgetDanteTransmitChannelLabels() const override   { return &transmitLabels; }
    const juce::StringArray* XgetDanteReceiveConnectionNames() const override  { return &receiveConnections; }
    const juce::uint8* XgetDanteDeviceIp (int) const override          { return ip; }
    const juce::uint8* XgetDanteDeviceSubnetMask (int) const override  { return ip; }
    const juce::uint8* XgetDanteDeviceGateway (int) const override     { return ip; }
    int XgetDanteDeviceDHCP (int) const override                        { return 1; }

    void XconfigSetDeviceTransmitChannelMute (int c, bool m) override
    { calls.add ("txmute " + juce::String (c) + " " + (m ? "1" : "0")); }
    void XconfigSetDeviceTransmitChannelLabel (int c, const juce::String& t) override
    { calls.add ("txlabel " + juce::String (c) + " '" + t + "'"); }
    void XconfigSetDeviceReceiveChannelName (int c, const juce::String& t) override
    { calls.add ("rxname " + juce::String (c) + " '" + t + "'"); }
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
    int XgetProxyReadyStatus() const override                       { return proxy ? proxyReadyStatus : XDEVICE_READY; }
    void XsetProxyReadyStatus (int status) override                 { if (proxy) proxyReadyStatus = status; }
    void XsendProxyReadyStatusMessage() override                    { if (proxy) ++readyMessages; }

    /** Records the command with the statuses it found; taken when the fake has
        a proxy and acceptCommands is set. */
    bool XprocessRemoteCommand (int mode, int command, const juce::Array<juce::var>& values) override
    {
        commands.push_back ({ mode, command, values, readyStatus, proxyReadyStatus });
        return proxy && acceptCommands;
    }

    /** One command handed to the proxy, with the ready statuses at that moment. */
    struct XRemoteCommand
    {
        int mode = -1, command = 0;
        juce::Array<juce::var> values;
        int readyAtQueue = 0, proxyReadyAtQueue = 0;
    };

    juce::String XgetPhysicalDeviceNetlistHash() const override             { return netlistHash; }
    juce::String XgetPhysicalDeviceSchematicHash() const override           { return schematicHash; }
    juce::String XgetPhysicalDevicePresetHash (int preset) const override   { return presetHashes[preset]; }
    juce::String XgetPhysicalGlivenConfigFileHash() const override          { return panelHash; }
    int XgetPhysicalDeviceSamplingRate() const override                     { return samplingRate; }

    bool XgetReportedProjectRoles (XReportedProjectRoles& roles) const override
    {
        if (! pelmorProcessor)
            return false;

        roles = proxy ? reportedRoles : XReportedProjectRoles();
        return true;
    }

    juce::int64 id = 0;
    bool dante = true, proxy = true, proxyOnline = true, ownOnline = false;
    bool pelmorProcessor = false;               ///< answers with reportedRoles (none without a proxy)
    XReportedProjectRoles reportedRoles;
    juce::String name { "Box" }, modelName { "BOX-1" }, danteName { "box-dante" };
    int interfaces = 2;
    juce::uint8 ip[4] { 10, 0, 0, 9 };
    juce::StringArray receiveNames, transmitNames, transmitLabels;
    juce::StringArray receiveConnections;      ///< "channel@device" per receive channel, empty: none
    juce::StringArray calls;
    KavrelPhysicalDeviceClass physicalClass = KavrelPhysicalDeviceClass::other;
    KavrelProxyClass proxyClass = KavrelProxyClass::other;     ///< with a proxy
    int readyStatus = XDEVICE_READY, proxyReadyStatus = XDEVICE_READY;
    int readyMessages = 0;                     ///< ready-status messages the proxy sent
    bool acceptCommands = true;
    std::vector<XRemoteCommand> commands;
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
    XRecordingDeviceSeam()              { XDeviceSeam::XsetSeam (this); }
    ~XRecordingDeviceSeam() override    { XDeviceSeam::XsetSeam (nullptr); }

    XPhysicalDevice* XfindPhysicalDevice (juce::int64 id) override
    {
        ++lookups;
        auto found = devices.find (id);
        return found != devices.end() ? found->second : nullptr;
    }

    bool XinitializeGenericProtocolParameter (int protocolID, XDeviceGenericParameterID& parameter) override;

    bool XregisterGenericProtocolProcessing (const juce::String& address, int protocolID,
                                             XDeviceGenericParameterID* parameter, juce::String& message) override
    {
        registrations.add ("generic " + address + " " + juce::String (protocolID) + " " + (parameter != nullptr ? "p" : "-"));
        if (! accept)
            message << "refused\n";
        return accept;
    }

    bool XregisterLuaDeviceDriverProcessing (const juce::String& address, int driverID,
                                             XDeviceGenericParameterID* parameter, juce::String& message) override
    {
        registrations.add ("lua " + address + " " + juce::String (driverID) + " " + (parameter != nullptr ? "p" : "-"));
        if (! accept)
            message << "refused\n";
        return accept;
    }

    XFakePhysicalDevice& add (juce::int64 id)
    {
        auto& device = owned.emplace_back (std::make_unique<XFakePhysicalDevice>());
        device->id = id;
        devices[id] = device.get();
        return *device;
    }

    std::map<juce::int64, XPhysicalDevice*> devices;
    std::vector<std::unique_ptr<XFakePhysicalDevice>> owned;
    std::map<int, int> protocolParameters;      ///< protocol id -> number of device parameters
    juce::StringArray registrations;
    bool accept = true;
    int lookups = 0;
};

//==============================================================================
/** The card fixtures plus the device models of these tests, the device
    classes registered, a scripted prompt and a recording seam.

    Models (all with the custom master card unless said):
    - 701004 GENERIC_DEVICE: MANUFACTURER "Unknown", DESC "User device".
    - 701002 GENERIC_DANTE: CONF_MAP.
    - 950001 AMP_2: MANUFACTURER "Acme", DESC "Amp 2"; CTL_MAP, generic
      protocol 960001 (a protocol definition of the library).
    - 950002 PROJ_LUA: CTL_MAP, Lua driver 4000001 (not installed).
    - 950003 EVIL_CHILD: CHILD "../Settings.xml".
    - 950004 PANEL_CHILD: CHILD "panel.xml".
*/
struct XDeviceScope : public XCardScope
{
    XDeviceScope();
    ~XDeviceScope();

    XScriptedPrompt prompt;
    XRecordingDeviceSeam seam;
};

namespace XDeviceFixture
{
    constexpr KavrelObjectID genericModel = 701004, genericDante = 701002, amp = 950001, luaModel = 950002,
                             evilChild = 950003, panelChild = 950004;
    constexpr int genericProtocol = 960001;
}

/** A device of class Device and model kind, made and initialised as the
    factory does it, bound to device when given. */
template <class Device>
std::unique_ptr<Device> XmakeDevice (KavrelObjectID kind, XPhysicalDevice* device = nullptr)
{
    auto made = std::make_unique<Device> (device);
    made->objectID = kind;
    made->XobjectInitialize();
    made->XreConstructIOPointsFromDefinition();
    return made;
}

/** The device's element as it saves it. */
juce::String XsaveDevice (XBaseObject& device);

//==============================================================================
/** The maps and outputs of one device compile, run with XcompileDevice. */
struct XDeviceCompileRun
{
    bool run (XBaseDevice& device)
    {
        return device.XcompileDevice (ids, dspIds, parameters, types, selected, targetName, targetOnline, modified,
                                      message, status);
    }

    XDeviceIDMap ids, dspIds;
    XDeviceParameterMap parameters;
    XDeviceDSPTypeMap types;
    bool selected = false, targetOnline = false;
    juce::String targetName, message;
    KavrelDSPNetlistModifiedType modified = XNETLIST_DIFFERENT;
    KavrelResultStatus status = XRESULT_OK;
};
