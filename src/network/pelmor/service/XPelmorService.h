#pragma once

#include <base/core/XLiveInstance.h>
#include "XPelmorControlChannel.h"
#include "XPelmorControlCommandListener.h"
#include "XPelmorHeartBeat.h"
#include "XPelmorResetProcessor.h"
#include "XPelmorTransfers.h"
#include "XPelmorValueReader.h"

#include <network/pelmor/XPelmorMessage.h>
#include <network/pelmor/XPelmorProtocolListener.h>
#include <network/pelmor/XTCPPelmorClient.h>
#include <network/services/XServiceListeners.h>

#include <base/core/KavrelTypes.h>
#include <base/core/XListenerList.h>
#include <base/core/XSingletonHolder.h>
#include <base/firmware/KavrelFirmwareTypes.h>
#include <base/parameters/XUniqueID.h>

#include <atomic>
#include <functional>
#include <map>
#include <memory>

template <typename> class XSingletonHolder;
class XDeviceID;
class XPelmorDeviceID;
class XTCPServer;
class XTCPPelmorProcessor;
class XUDPClient;
class XUDPPelmorServer;

//==============================================================================
/**
    The one service for devices of the Pelmor line. It discovers devices from
    their heartbeats on UDP port 19153, fetches their device information over
    their control connection, opens their update connection and tells the
    device and DSP proxy managers; it is the only way in for everything the
    rest of the application sends to a Pelmor device: commands, configuration
    records, file and image transfers, live values and subscriptions.

    Every device has two pooled TCP connections: the control connection
    (request, then wait for the reply) on the port the device announces as
    "/Sys/CtrlPort", and the update connection, which carries subscriptions and
    the values the device pushes, on "/Sys/UpdatePort".

    The start-up calls XstartClient, then XstartService, and adds the managers
    to deviceListeners and dspListeners; the shut-down removes them and calls
    XstopService and XstopClient. Operations run on their callers' threads and
    return false (null, -1) after one log line on failure. The service's own
    thread ("Pelmor Network Service") ages the project-group countdowns once a
    second and, when enabled, broadcasts this application's heartbeat.

    The device side answers as a device would: keep-alive, device information,
    project groups and commands reaching a device-side server of protocol 1, and
    UDP requests addressed to this application's MAC. Nothing in the
    application opens such a server.

    The service owns its collaborators and forwards the operations they hold:
    XPelmorControlChannel (the control exchange, commands and configuration
    records), XPelmorTransfers (images and files, with progress) and
    XPelmorValueReader (live values on the control connection). Its own files:
    XPelmorService.cpp (object, start, stop, heartbeat, broadcasts),
    XPelmorServiceUpdates.cpp (update connections, pushed values,
    subscriptions), XPelmorServiceDiscovery.cpp (UDP frames, device
    information, project groups) and XPelmorServiceResponder.cpp (device side).
*/
class XPelmorService : public juce::Thread,
                       public XServerListener,
                       public XPelmorProtocolListener,
                       public XMessageFilterListener,
                       public XDatagramTaker,
                       public XHeldSingleton<XPelmorService>
{
public:
    /** The service while it exists; null before its first use and after
        its end (objects destroyed at exit leave it through this). */
    static XPelmorService* XgetExistingInstance() noexcept   { return XLiveInstance<XPelmorService>::Xget(); }

    ~XPelmorService() override;

    //==============================================================================
    /** @name Start and stop (message thread) */
    /** Stops earlier pools, builds the keep-alive frame and makes the control,
        update and auxiliary pools and the UDP client, each on the network tick. */
    void XstartClient();

    /** Stops an earlier run, takes the system device of the settings, builds
        the heartbeat, keep-alive status, device-information request and system
        device-information messages, opens the UDP server on port 19153 and
        starts the service thread. False when port 19153 could not be bound
        (the service runs without it). */
    bool XstartService();

    /** Sends a last heartbeat when heartbeats are on, stops and deletes the
        UDP server (and device-side servers), ends the service thread and the
        worker threads. */
    void XstopService();

    /** Stops and deletes the three pools and the UDP client. */
    void XstopClient();

    /** Rebuilds the device-side answer to "DevInfo" from the system device;
        logs when there is none or it is not of the Pelmor kind. */
    void XupdateSystemDeviceInfoMessage();

    //==============================================================================
    /** @name Listener lists (filled at start-up, emptied at shut-down) */
    XListenerList<XPelmorDeviceServiceListener> deviceListeners;
    XListenerList<XPelmorDSPServiceListener> dspListeners;
    XListenerList<XPelmorControlCommandListener> controlCommandListeners;

    //==============================================================================
    /** @name Commands and configuration (caller's thread) */
    bool XsendTCPCommand (XDeviceID* device, const juce::String& target, const juce::String& value)
    {
        return controlChannel.XsendTCPCommand (device, target, value);
    }
    bool XsendTCPStringCommand (XDeviceID* device, KavrelPelmorCommandID command, const juce::String& target, const juce::String& text)
    {
        return controlChannel.XsendTCPStringCommand (device, command, target, text);
    }
    bool XsendTCPBinaryCommand (XDeviceID* device, KavrelPelmorCommandID command, const juce::String& target,
                                const unsigned char* data, int length)
    {
        return controlChannel.XsendTCPBinaryCommand (device, command, target, data, length);
    }
    bool XsendTCPStringCommandNoReply (XDeviceID* device, KavrelPelmorCommandID command, const juce::String& target, const juce::String& text)
    {
        return controlChannel.XsendTCPStringCommandNoReply (device, command, target, text);
    }
    bool XsendTCPBinaryCommandNoReply (XDeviceID* device, KavrelPelmorCommandID command, const juce::String& target,
                                       const unsigned char* data, int length)
    {
        return controlChannel.XsendTCPBinaryCommandNoReply (device, command, target, data, length);
    }

    /** One "Set" message with the four amplifier output configurations
        ("/CPU/TARPA-AMP/Out1Config" to "Out4Config", decimal) and "1" to
        "/CPU/TARPA-AMP/ConfigApply", sent on the control connection; true on
        "Ok". Waits for the reply on the caller's thread. */
    bool XsendDeviceAmpChannelConfig (XDeviceID* device, const int outputs[4])
    {
        return controlChannel.XsendDeviceAmpChannelConfig (device, outputs);
    }

    /** A command without segments on the control connection; true on "Ok". */
    bool XsendSimpleTCPStringCommand (XDeviceID* device, KavrelPelmorCommandID command)
    {
        return controlChannel.XsendSimpleTCPStringCommand (device, command);
    }

    bool XsendDeviceInfoRequest (XDeviceID* device);

    /** Asks the device at identity's IP (TCP port 19150) for its information
        and fills identity from the answer (its 64-bit id stays). When the
        answer is meant for this computer, comes from identity's device and
        carries an IP and both ports, the device listeners hear
        XDeviceInfoReceived (remote) and the update connection is opened.
        False (logged) without a usable answer. */
    bool XsendWanDeviceInfoQueryRequest (XPelmorDeviceID& identity);
    bool XsetDeviceConfigInfo (XDeviceID* device, const juce::String& projectID, const juce::String& netlistHash,
                               unsigned int netlistSize, const juce::String& schematicHash, unsigned int schematicSize)
    {
        return controlChannel.XsetDeviceConfigInfo (device, projectID, netlistHash, netlistSize, schematicHash, schematicSize);
    }
    bool XreadDeviceConfigInfo (XDeviceID* device, juce::String& projectID, juce::String& netlistHash,
                                unsigned int& netlistSize, juce::String& schematicHash, unsigned int& schematicSize)
    {
        return controlChannel.XreadDeviceConfigInfo (device, projectID, netlistHash, netlistSize, schematicHash, schematicSize);
    }
    bool XsendDeviceFirmwareUpgradeSetRequest (XDeviceID* device, int upgradeType)
    {
        return controlChannel.XsendDeviceFirmwareUpgradeSetRequest (device, upgradeType);
    }
    bool XsendDeviceFirmwareUpgradeRunRequest (XDeviceID* device)
    {
        return controlChannel.XsendDeviceFirmwareUpgradeRunRequest (device);
    }
    bool XsendDevicePowerOnPresetRequest (XDeviceID* device, unsigned short preset)
    {
        return controlChannel.XsendDevicePowerOnPresetRequest (device, preset);
    }
    bool XremoveDevicePreset (XDeviceID* device, const juce::Array<unsigned short>& presets)
    {
        return controlChannel.XremoveDevicePreset (device, presets);
    }
    bool XreadDeviceRTClock (XDeviceID* device, juce::String& clock)
    {
        return controlChannel.XreadDeviceRTClock (device, clock);
    }

    //==============================================================================
    /** @name File and image transfers (caller's thread; progress to deviceListeners) */
    bool XloadDeviceNetlist (XDeviceID* device, const unsigned char* data, unsigned int size)
    {
        return transfers.XloadDeviceNetlist (device, data, size);
    }
    bool XloadDeviceSchematic (XDeviceID* device, const unsigned char* data, unsigned int size)
    {
        return transfers.XloadDeviceSchematic (device, data, size);
    }
    bool XloadDevice3rdPartyConfig (XDeviceID* device, const unsigned char* data, unsigned int size)
    {
        return transfers.XloadDevice3rdPartyConfig (device, data, size);
    }
    bool XloadDeviceCardConfigInfo (XDeviceID* device, const unsigned char* data, unsigned int size)
    {
        return transfers.XloadDeviceCardConfigInfo (device, data, size);
    }
    bool XreadDeviceNetlist (XDeviceID* device, unsigned char* buffer, unsigned int capacity)
    {
        return transfers.XreadDeviceNetlist (device, buffer, capacity);
    }
    bool XreadDevice3rdPartyConfig (XDeviceID* device, unsigned char* buffer, unsigned int capacity)
    {
        return transfers.XreadDevice3rdPartyConfig (device, buffer, capacity);
    }

    /** Reads preset index (0 to 199; others are refused) into buffer. */
    bool XreadDevicePresetData (XDeviceID* device, unsigned short index, unsigned char* buffer, unsigned int capacity)
    {
        return transfers.XreadDevicePresetData (device, index, buffer, capacity);
    }

    /** In: size = capacity of buffer; out: the bytes read, 0 on failure. */
    bool XreadDeviceCurrentDSPValue (XDeviceID* device, unsigned char* buffer, unsigned int& size)
    {
        return transfers.XreadDeviceCurrentDSPValue (device, buffer, size);
    }

    /** The preset directory into four arrays of 200 entries (presence 0 or
        0xFF, size, text, hash). */
    bool XreadDevicePresetInfo (XDeviceID* device, juce::uint8* present, int* sizes, juce::String* texts, juce::String* hashes)
    {
        return transfers.XreadDevicePresetInfo (device, present, sizes, texts, hashes);
    }

    /** One "Get" (or, with PELMOR_COMMAND_GET_STR, one "GetStr") of every
        target (value "0") on the control connection; values gets the text
        answered for each target, in order (empty when the reply does not name
        it or cannot be read; a target named twice keeps the last). False,
        logged under operation, without an "Ok" reply or without a device of
        the family. */
    bool XreadDeviceValues (XDeviceID* device, const char* operation, const juce::StringArray& targets,
                            juce::StringArray& values, KavrelPelmorCommandID command = PELMOR_COMMAND_GET)
    {
        return valueReader.XreadDeviceValues (device, operation, targets, values, command);
    }

    /** The values a reply to such a request holds for targets, in order:
        empty for a target it does not name, and all empty for a reply that
        cannot be read; a target named twice keeps the last. Never reads
        outside reply. */
    static void XdecodeValueReply (const unsigned char* reply, juce::uint32 length, KavrelPelmorCommandID command,
                                   const juce::StringArray& targets, juce::StringArray& values)
    {
        XPelmorValueReader::XdecodeValueReply (reply, length, command, targets, values);
    }

    /** "Download" of "/Dev/Schematic" into buffer of size bytes, with progress
        (label row 260). The reply must name it and fit; a shorter one leaves
        the rest of buffer as it was. */
    bool XreadDeviceSchematic (XDeviceID* device, unsigned char* buffer, unsigned int size)
    {
        return transfers.XreadDeviceSchematic (device, buffer, size);
    }

    /** Chunked file transfers, 1 MiB a chunk. */
    bool XloadDeviceFile (XDeviceID* device, const juce::String& path, const unsigned char* data, unsigned int size)
    {
        return transfers.XloadDeviceFile (device, path, data, size);
    }
    bool XreadDeviceFile (XDeviceID* device, const juce::String& path, unsigned char* buffer, unsigned int size)
    {
        return transfers.XreadDeviceFile (device, path, buffer, size);
    }
    /** The size and hash of a file on the device. optional marks a probe for
        a file that a device may well not have: its "absent" answer is then
        only a debug line. */
    bool XreadDeviceFileInfo (XDeviceID* device, const juce::String& path, unsigned int& size, juce::String& hash,
                              bool optional = false)
    {
        return transfers.XreadDeviceFileInfo (device, path, size, hash, optional);
    }
    bool XdeleteDeviceFile (XDeviceID* device, const juce::String& path)
    {
        return transfers.XdeleteDeviceFile (device, path);
    }

    //==============================================================================
    /** @name Values and subscriptions (caller's thread) */
    bool XsendDSPWrite (XDeviceID* device, const juce::String& target, int value)
    {
        return valueReader.XsendDSPWrite (device, target, value);
    }
    bool XsendDSPRead (XDeviceID* device, const juce::String& target, juce::int64 targetKey, int* value)
    {
        return valueReader.XsendDSPRead (device, target, targetKey, value);
    }
    bool XsendCTLRead (XDeviceID* device, const juce::String& target, juce::int64 targetKey, juce::String& value)
    {
        return valueReader.XsendCTLRead (device, target, targetKey, value);
    }
    void XsendDSPSubscriptionMessage (XDeviceID* device, const juce::Array<juce::String*>& targets);
    void XsendDSPUnsubscriptionMessage (XDeviceID* device, const juce::Array<juce::String*>& targets);
    bool xtcpSendUpdateAysncCommand (XDeviceID* device, XPelmorMessage* message);
    bool XdisconnectRemoteDevice (XDeviceID* device, bool releaseControlConnection);
    void XreconnectRemoteDeviceUpdateConnection (XDeviceID* device);

    /** Read by the DSP proxies: subscriptions instead of periodic reads. */
    bool XisSubscriptionEnabled() const noexcept  { return subscriptionEnabled.load(); }

    //==============================================================================
    /** @name Network events (network threads) */
    void XtcpConnectionCreatedHandler (XTCPProcessor* processor, int port) override;
    void XtcpConnectionRemovedHandler (XTCPProcessor* processor, int port) override;
    void XtcpMessageHandler (int connectionId, juce::MemoryBlock& message, unsigned int length,
                             juce::MemoryBlock& reply, unsigned int* replyLength, unsigned char* status) override;
    void XudpMessageHandler (juce::MemoryBlock& message, unsigned int length, unsigned char* status) override;
    void XpelmorMessageHandler (juce::uint64 deviceId, juce::String& ip, int port,
                                juce::MemoryBlock& frame, unsigned int length) override;
    void XcheckMessageFilter (XNetworkProtocol, void*, unsigned int, bool*) override {}

    /** Takes a heartbeat that changes nothing (see
        XPelmorDeviceServiceListener::XDeviceHeartBeatQuiet) where it was read,
        and one that is not meant for this application; leaves every other
        frame to the processors. */
    bool XtakeDatagramAtOnce (const unsigned char* data, unsigned int size,
                              const juce::String& senderIP, int senderPort) override;

    /** Ensures the update connection of a device: opens it with the start-up
        subscriptions of the DSP listeners, or a bare keep-alive when there
        are none. False when it existed already, or on failure. */
    bool xcheckAndCreateUpdateTCPConnection (juce::uint64 deviceId, const juce::String& ip, int port);

    /** Handles the answer to "DevInfo", attached to message. */
    void xhandleDeviceInfoReplyMessage (XPelmorMessage& message);

    /** Broadcasts to the system device's subnet broadcast address and to
        255.255.255.255 (once when they are the same), port 19153. */
    bool xudpSendBroadcastCommand (XPelmorMessage* message, bool flag = false);

    /** Broadcasts out of every interface selected in the settings, or once
        through any interface when none is selected. */
    bool xudpSendBroadcastCommandToAllInterfaces (XPelmorMessage* message);

    /** Sends once to 255.255.255.255, port 19153, out of the interface with
        address interfaceAddress (empty: the default route's). */
    bool xudpSendBroadcastCommandToSpecificInterface (XPelmorMessage* message, const juce::String& interfaceAddress);

    /** This computer's MAC as the UDP requests name it ("00-1A-..."); empty
        before XstartService found the system device. */
    juce::String XgetLocalMacText() const;

    /** Rebuilds the heartbeat and keep-alive status when the system device's
        status changed. */
    void xupdateSystemHeartBeatAndKeepAliveMessage();

    //==============================================================================
    /** @name Project groups (device side) */
    void xupdateGroupDeviceOnlineStatus (juce::uint64 deviceId, const juce::String& ip);
    void XclearAllGroupDevices();

    /** Seconds left for a group device; -1 offline, -2 when not in the group. */
    int XgetGroupDeviceCountdown (juce::uint64 deviceId) const;

    //==============================================================================
    /** @name State, for the start-up report and tests */
    XTCPPelmorClient* XgetControlClient() const noexcept    { return controlClient.get(); }
    XTCPPelmorClient* XgetUpdateClient() const noexcept     { return updateClient.get(); }
    XTCPPelmorClient* XgetAuxiliaryClient() const noexcept  { return auxiliaryClient.get(); }
    XUDPPelmorServer* XgetUDPServer() const noexcept        { return udpServer.get(); }
    bool XisResetInProgress() const noexcept                { return resetInProgress.load(); }
    bool XisHeartBeatEnabled() const noexcept               { return heartBeatEnabled.load(); }

    /** Limits of the three pools; set before XstartClient. */
    XPelmorClientLimits clientLimits;

    /** A UDP test from one source is answered at most once in this time. */
    int udpTestAnswerIntervalMs = 1000;

    static const juce::String C_broadcastAddress;     ///< "255.255.255.255"
    static constexpr int C_udpPort = 19153;
    static constexpr int C_controlPort = 19150;
    static constexpr int C_updatePort = 19151;
    static constexpr unsigned int C_statusNoUpdateConnection = 0x20;
    static constexpr juce::uint64 C_deviceWithoutUpdates = 99;
    static constexpr unsigned int C_chunkSize = XPelmorTransfers::C_chunkSize;   ///< 1 MiB

private:
    friend class XPelmorResetProcessor;
    friend class XSingletonHolder<XPelmorService>;

    XPelmorService();
    void run() override;

    // Subscriptions.
    void xsendSubscription (XDeviceID* device, KavrelPelmorCommandID command, const juce::Array<juce::String*>& targets,
                            const char* nullText, const char* emptyText);
    juce::Array<juce::String*> xstartupSubscriptions (juce::uint64 deviceId);

    // Discovery.
    void xhandleHeartBeatMessage (XPelmorMessage& message);
    bool xhandleUDPRunMessage (XPelmorMessage& message);
    bool xhandleUDPResetMessage (XPelmorMessage& message);
    bool xhandleUDPEthernetMessage (XPelmorMessage& message);
    bool xcheckUDPSourceMac (const unsigned char* data, juce::uint32 length, juce::uint64& deviceId);
    bool xdestinationMatches (const unsigned char* data, juce::uint32 length);

    /** What the address segments of one UDP command datagram said so far. */
    struct XUDPAddressing;

    /** Takes a source or destination MAC segment (targetId) into addressing:
        the first source must be another device, every destination this one.
        False when the datagram is not for this device and is to be dropped;
        other segments pass. */
    bool xtakeUDPAddressing (XUDPAddressing& addressing, int targetId, const unsigned char* data, juce::uint32 length);

    /** Each segment of message that carries data, in order: its addressing
        taken into addressing, then step (target id, data, length), which
        returns false to stop the walk. False when the addressing dropped the
        datagram. */
    bool xwalkUDPSegments (XPelmorMessage& message, XUDPAddressing& addressing,
                           const std::function<bool (int, const unsigned char*, juce::uint32)>& step);

    /** Sends the device information request to the device's control
        connection; the reply goes into reply, and answer reads it in place
        (so reply must outlive answer). False when there is no client or
        request, nothing came back or the reply does not parse. */
    bool xrequestDeviceInfo (juce::uint64 deviceId, juce::String ip, int port, juce::MemoryBlock& reply,
                             XPelmorStringMessage& answer);
    bool xacceptUDPTest (const juce::String& source);

    // Device side.
    void xanswer (const XPelmorMessage& answer, juce::MemoryBlock& reply, unsigned int* replyLength);
    void xanswerError (juce::MemoryBlock& reply, unsigned int* replyLength);
    void xstartResetRun();
    void xresetRunEnded();

    // Messages.
    void xbuildDeviceInfoRequest();
    void xsetLocalMac();
    juce::MemoryBlock xgetLocalMac() const;
    void xstopWorkerThreads();

    //==============================================================================
    XDeviceID* systemDevice = nullptr;
    juce::MemoryBlock localMacText;                 // under messageLock
    XPelmorHeartBeatMemo heartBeatMemo;             // the port's thread's quiet heartbeats
    std::atomic<bool> heartBeatEnabled { false };
    std::atomic<bool> stopRequested { false };
    bool deviceServerMode = false;
    std::atomic<bool> deviceInfoRequestEnabled { false };
    bool deviceAnnounceMode = false;
    std::unique_ptr<XTCPServer> tcpServers[3];
    std::unique_ptr<XTCPPelmorClient> controlClient, updateClient, auxiliaryClient;
    std::unique_ptr<XUDPPelmorServer> udpServer;
    std::unique_ptr<XUDPClient> udpClient;
    XUnique32BitID connectionIds;                   // under updateProcessorLock
    juce::HashMap<int, XTCPPelmorProcessor*> updateProcessors { 101 };
    std::atomic<bool> deviceFilterEnabled { false };
    juce::Array<juce::uint64> deviceFilter;
    std::atomic<bool> subscriptionEnabled { false };

    XPelmorNumericMessage keepAliveMessage;
    XPelmorNumericMessage statusKeepAliveMessage;   // under messageLock
    XPelmorStringMessage deviceInfoRequestMessage;  // under messageLock
    XPelmorStringMessage systemDeviceInfoMessage;   // under messageLock
    XPelmorStringMessage heartBeatMessage;          // under messageLock
    std::int64_t heartBeatStatus = 0;               // under messageLock
    std::atomic<bool> resetInProgress { false };
    XPelmorResetProcessor resetProcessor;

    juce::HashMap<juce::uint64, juce::String> groupDeviceAddresses { 101 };
    juce::HashMap<juce::uint64, int> groupDeviceCountdown { 101 };
    juce::OwnedArray<juce::Thread> workerThreads;

    mutable juce::CriticalSection groupLock, workerThreadLock, messageLock, updateProcessorLock, udpTestLock;
    std::map<juce::String, juce::uint32> udpTestAnswers;   // under udpTestLock: source to last answer time

    // The collaborators, made after the client pools and listener lists they
    // are handed and gone before them.
    XPelmorControlChannel controlChannel { controlClient };
    XPelmorTransfers transfers { controlChannel, deviceListeners };
    XPelmorValueReader valueReader { controlChannel };

    XLiveInstance<XPelmorService> liveInstance { this };     ///< last: cleared first

    JUCE_DECLARE_NON_COPYABLE (XPelmorService)
};
