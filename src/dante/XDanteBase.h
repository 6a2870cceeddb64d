#pragma once

#include "XDanteSystemErrorListener.h"
#include "XDanteNetworkListener.h"
#include "XDanteProcessorListener.h"

#include <base/core/XListenerList.h>

#include <atomic>
#include <functional>

struct dapi;
struct dante_runtime;
struct dante_domain_handler;

//==============================================================================
/**
    The Dante layer's sink. It starts the kit on the "Dante Processing
    Thread", receives everything the layer's processors learn and turns it
    into the layer's decisions (subscribe, ping, refresh, give up on a
    device, end a record), and forwards device facts to the network listeners
    (the Dante proxy manager), fatal and degraded states to the system-error
    listeners (the console) and host interfaces to the CMM listeners (the
    Dante view panel).

    Its handlers run on the Dante thread. Calls from other threads
    (XremoveDevice, XsendDeviceIfstatQuery, XpostCommand) are handed to it;
    they never wait for a slot or the kit.
*/
class XDanteBase : public XDanteProcessorListener
{
public:
    XDanteBase();
    ~XDanteBase() override;

    /** The singleton: the environment's, else created when missing; null once
        the environment removed it. */
    static XDanteBase* XgetInstance();

    /** Builds the environment's instance and installs it behind XgetInstance
        (see XSingletonHolder). Message thread. */
    static XDanteBase* XinstallInstance();

    /** The singleton or null; never creates it. */
    static XDanteBase* XgetExistingInstance() noexcept;

    /** Deletes the singleton (shut-down): the thread stops and the kit is
        torn down. */
    static void XdeleteInstance();

    //==============================================================================
    void XaddSystemErrorListener (XDanteSystemErrorListener* listener)       { systemErrorListeners.XaddListener (listener); }
    void XremoveSystemErrorListener (XDanteSystemErrorListener* listener)    { systemErrorListeners.XremoveListener (listener); }

    /** Tells every system-error listener, the last added first. */
    void XnotifySystemError (KavrelDanteErrorType type, const juce::String& text);

    void XaddNetworkListener (XDanteNetworkListener* listener)               { networkListeners.XaddListener (listener); }
    void XremoveNetworkListener (XDanteNetworkListener* listener)            { networkListeners.XremoveListener (listener); }
    juce::Array<XDanteNetworkListener*> XgetNetworkListeners() const        { return networkListeners.XgetListeners(); }

    void XaddCMMNetworkListener (XDanteCMMNetworkListener* listener)         { cmmListeners.XaddListener (listener); }
    void XremoveCMMNetworkListener (XDanteCMMNetworkListener* listener)      { cmmListeners.XremoveListener (listener); }

    /** The text of a failed environment set-up. */
    static const char* const C_environmentErrorText;

    /** The default receive channel names "01" to "128". */
    static const juce::StringArray C_defaultChannelName;

    //==============================================================================
    /** Where the local Dante services listen; 0 keeps their usual ports. */
    struct XStartOptions
    {
        juce::uint16 conmonPort = 0;
        juce::uint16 cmmPort = 0;
    };

    /** Creates the kit's objects and starts the thread. False, with the
        environment error told to the system-error listeners, when the API
        object cannot be made. */
    bool XstartDanteProcessing (const XStartOptions& options);
    bool XstartDanteProcessing()   { return XstartDanteProcessing (XStartOptions()); }

    /** Stops the thread (at most 10000 ms). */
    void XstopDanteProcessing();

    /** Runs command on the Dante thread. */
    bool XpostCommand (std::function<void()> command);

    //==============================================================================
    static void xcheckForNewModifiedDevice (const juce::String& name);

    /** Ends the named record: from the Dante thread at once, from any other
        thread handed to it. */
    static void xcheckForRemoveDevice (const juce::String& name);

    /** Renames the device of record (Dante thread): at once when its routing
        is open, else once it opens, within C_heldRenameMs; a rename given up
        or refused tells outcome false. The record ends either way once the
        rename is sent or refused: the device is found again under the name
        it really has. */
    static void XrenameDevice (XDanteProcessDevice& record, const juce::String& newName, std::function<void (bool)> outcome);

    /** Gives up the held renames whose time has come (Dante thread, the
        periodic pass). */
    static void XexpireHeldRenames();

    /** How long a rename waits for the device's routing to open. */
    static constexpr int C_heldRenameMs = 10000;

    /** Asks the named device for its interface statistics (any thread). */
    static void XsendDeviceIfstatQuery (const juce::String& name);

    //==============================================================================
    void XdanteConMonInitConnectionFailedHandler (const juce::String& text) override;
    void XdanteConMonKeepAliveRegistrationStatusHandler (XDanteProcessDevice* record, bool ok) override;
    void XdanteDeviceNodeDetectedHandler (const juce::String& name, db_node_change_t change) override;
    void XdanteDeviceKeepAliveMessageDetectedHandler (XDanteProcessDevice* record, juce::uint16 status) override;
    void XdanteDeviceRoutingOpenHandler (XDanteProcessDevice* record, bool ok) override;
    void XdanteDevicePingResultHandler (XDanteProcessDevice* record, bool ok) override;
    void XdanteDeviceRequestTimeOutHandler (XDanteProcessDevice* record, int kind) override;
    void XdanteConmonReceiveChannelChangedHandler (XDanteProcessDevice* record) override;
    void XdanteConmonReceiveFlowChangedHandler (XDanteProcessDevice* record) override;
    void XdanteConmonTransmitChannelChangedHandler (XDanteProcessDevice* record) override;
    void XdanteConmonTransmitLabelChangedHandler (XDanteProcessDevice* record) override;
    void XdanteConmonPropertyChangedHandler (XDanteProcessDevice* record) override;
    void XdeviceIdentityUpdateHandler (XDanteProcessDevice* record) override;
    void XdeviceInterfaceUpdateHandler (XDanteProcessDevice* record, int index) override;
    void XdeviceInterfaceOnlineStatusUpdateHandler (XDanteProcessDevice* record, int index, bool online, juce::uint32 speed) override;
    void XdeviceInterfaceDetailUpdateHandler (XDanteProcessDevice* record, int index) override;
    void XdeviceVersionUpdateHandler (XDanteProcessDevice* record) override;
    void XdeviceSamplingRateUpdateHandler (XDanteProcessDevice* record) override;
    void XdeviceEncodingUpdateHandler (XDanteProcessDevice* record) override;
    void XdeviceClockingDetailUpdateHandler (XDanteProcessDevice* record) override;
    void XdeviceClockingStateUpdateHandler (XDanteProcessDevice* record, int port) override;
    void XdeviceIfstatUpdateHandler (XDanteProcessDevice* record, int index) override;
    void XdeviceUnicastLatencyUpdateHandler (XDanteProcessDevice* record) override;
    void XdeviceNumberOfDanteIOUpdateHandler (XDanteProcessDevice* record, int rx, int tx) override;
    void XdeviceDanteTransmitChannelNameChangedHandler (XDanteProcessDevice* record, int k) override;
    void XdeviceDanteTransmitChannelInfoChangedHandler (XDanteProcessDevice* record, int k) override;
    void XdeviceDanteReceiveChannelNameChangedHandler (XDanteProcessDevice* record, int k) override;
    void XdeviceDanteReceiveChannelConnectionChangedHandler (XDanteProcessDevice* record, int k) override;
    void XdeviceDanteReceiveChannelInfoChangedHandler (XDanteProcessDevice* record, int k) override;
    void XdanteCMMCurrentPrimaryInterfaceUpdated (const juce::String& name) override;
    void XdanteCMMAvailableNetworkInterfaceUpdated (const juce::StringArray& names) override;

    /** The kit tear-down of shut-down; a second call does nothing. */
    void xcleanupDante();

    dapi* api = nullptr;
    dante_runtime* runtime = nullptr;
    dante_domain_handler* domainHandler = nullptr;

private:
    void xendRecord (XDanteProcessDevice& record);

    /** Sends the rename through the open routing and ends the record. */
    static void xrename (XDanteProcessDevice& record, const juce::String& newName, std::function<void (bool)> outcome);

    /** The held rename's outcome, false, with its log line. */
    static void xgiveUpHeldRename (XDanteProcessDevice& record, const juce::String& why);

    /** A failed ping's end of the routing side: the handle closed when ready,
        open and ready cleared. */
    static void xdropRouting (XDanteProcessDevice& record);

    template <typename Call>
    void xtellNetwork (Call&& call)   { XdanteTellListeners (networkListeners, call); }

    XListenerList<XDanteSystemErrorListener> systemErrorListeners;
    XListenerList<XDanteNetworkListener> networkListeners;
    XListenerList<XDanteCMMNetworkListener> cmmListeners;
    std::atomic<bool> conmonFailureReported { false };
    bool started = false;
};
