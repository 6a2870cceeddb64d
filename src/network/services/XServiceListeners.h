#pragma once

#include <juce_core/juce_core.h>
#include <network/ostrevin/XOstrevinServiceListeners.h>

class XDeviceID;
class XDSP3rdPartyParameterID;
class XDSPGenericParameterID;

//==============================================================================
/*
    The interfaces through which the device services hand their events on.
    The Pelmor service raises the events of its two interfaces below, the
    Ostrevin service those of XOstrevinServiceListeners.h, the generic DSP
    service and the third-party proxies the DSP values below, the QB770
    service the bridges it finds.
*/

/** What the QB770 service tells of each bridge reply, on a processing thread
    of its UDP server; identity lives only for the call. */
class XQB770DeviceServiceListener
{
public:
    virtual ~XQB770DeviceServiceListener() = default;
    virtual void XQB770DeviceInfoReceived (juce::uint64 deviceID, XDeviceID* identity, bool online) = 0;
};

/** What a third-party proxy's read tells the DSP proxy manager: the reply
    that matched parameter's read-result template. On the pool thread that
    read it. */
class X3rdPartyDSPServiceListener
{
public:
    virtual ~X3rdPartyDSPServiceListener() = default;

    virtual void XDSP3rdPartyDataUpdated (XDSP3rdPartyParameterID* parameter, juce::MemoryBlock& data) = 0;
};

/** What the generic DSP service decoded from a device: a value of the
    parameter the message named (its device and proxy key set), and whether a
    proxy should be made for it when none exists. On the thread that decoded
    it (a TCP reader, a UDP server or a pool thread); the parameter lives only
    for the call. */
class XGenericDSPServiceListener
{
public:
    virtual ~XGenericDSPServiceListener() = default;

    virtual void XDSPGenericDataUpdated (XDSPGenericParameterID* parameter, juce::var& value, bool create) = 0;

    /** The device at ip refused what was sent to it (a wrong or missing
        password): none of its values is known any more. */
    virtual void XDSPGenericDeviceRefused (const juce::String& ip)     { juce::ignoreUnused (ip); }

    /** No connection could be made to the device at ip: it does not answer,
        and none of its values is known until it does again. */
    virtual void XDSPGenericDeviceUnreachable (const juce::String& ip)  { juce::ignoreUnused (ip); }
};

//==============================================================================
/**
    What the Pelmor service tells the device proxy manager of the Pelmor family:
    devices heard, their device information, their online state and the
    progress of transfers.

    Called on the service's network threads (UDP processors, connection
    threads) or on the thread that runs a transfer, several at once; no lock
    of the service is held. Implementations guard their own state and reach
    models and views only through messages to the message thread.
*/
class XPelmorDeviceServiceListener
{
public:
    virtual ~XPelmorDeviceServiceListener() = default;

    /** A heartbeat of the device arrived. Set ignore to drop it (a repeat
        within a short time, say), isNew when the device is not known yet,
        requestInfo when its device information is wanted; all start false. */
    virtual void XDeviceHeartBeatReceived (juce::uint64 deviceId, bool& ignore, bool& isNew, bool& requestInfo) = 0;

    /** A heartbeat that changes nothing shown: the device is known and
        online with this status and wants no information refresh. When that
        holds, take it as XDeviceHeartBeatReceived and XupdateDeviceOnlineCount
        would (the device's heartbeat time and offline countdown move on) and
        return true; otherwise change nothing and return false, and the
        heartbeat comes through those in full. The service asks only its one
        listener, on the thread that read the heartbeat, which serves every
        other datagram of the port: this must not wait. */
    virtual bool XDeviceHeartBeatQuiet (juce::uint64 deviceId, unsigned int status)
    {
        juce::ignoreUnused (deviceId, status);
        return false;
    }

    /** A device not known before, with what its heartbeat carried. */
    virtual void XNewDeviceHeartBeatReceived (juce::uint64 deviceId, const juce::String& model, const juce::String& ip,
                                              const juce::String& gateway, const juce::String& subnet, bool dhcp) = 0;

    /** The device information could not be fetched; the heartbeat's network
        settings are all there is. */
    virtual void XUpdateDeviceIPConfigAfterFailed (juce::uint64 deviceId, const juce::String& ip, const juce::String& gateway,
                                                   const juce::String& subnet, bool dhcp) = 0;

    /** The device is alive; status is its "/Sys/Status" value. */
    virtual void XupdateDeviceOnlineCount (juce::uint64 deviceId, unsigned int status) = 0;

    /** Progress of a transfer: started, finished, the label text and the
        fraction done (0 to 1). On the transferring thread. */
    virtual void XDeviceLocalProgressUpdate (juce::uint64 deviceId, bool started, bool finished,
                                             const juce::String& text, double progress) = 0;

    /** The device information; identity lives only for the call, so keep a
        copy. The service passes online true and remote false. */
    virtual void XDeviceInfoReceived (juce::uint64 deviceId, XDeviceID* identity, bool online, bool remote) = 0;

    /** Part of the interface; the service never raises these. */
    virtual void XDevicePresetRecalled (juce::uint64 deviceId) = 0;
    virtual void XDeviceNetlistRenewed (juce::uint64 deviceId) = 0;
    virtual void XConfigReLoadReceived() = 0;
    virtual void XAndroidFirmwareLoadReceived() = 0;
    virtual void XDeviceFlashActionReceived (bool flash) = 0;

    /** The device answered a UDP test. */
    virtual void XDeviceUDPTestResultReceived (juce::uint64 deviceId) = 0;

    /** A value update from the device is about to be delivered to the DSP
        listeners; on the update connection's reader thread. */
    virtual void XDeviceCheckDSPAllowUpdate (juce::uint64 deviceId) = 0;
};

//==============================================================================
/**
    What the Pelmor service tells the DSP proxy manager: the values a device
    pushes on its update connection, and the start-up subscriptions of a new
    update connection.

    Called on the update connections' reader threads and on the threads that
    open update connections, several at once, without a lock of the service.
*/
class XPelmorDSPServiceListener
{
public:
    virtual ~XPelmorDSPServiceListener() = default;

    /** One value update: targetHash is the 64-bit hash of the parameter's
        path (h = h * 101 + code point), value the segment's data as text
        (empty when it had none). */
    virtual void XDSPPelmorDataUpdated (juce::int64 deviceId, juce::int64 targetHash, juce::String& value) = 0;

    /** The list starts empty; a listener holding start-up subscriptions for
        the device replaces its contents with its own paths, which it keeps
        owning and alive until the call has returned. */
    virtual void XObtainStartupSubscriptionList (juce::int64 deviceId, juce::Array<juce::String*>& targets) = 0;
};
