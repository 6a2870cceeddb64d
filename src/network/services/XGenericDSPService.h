#pragma once

#include <base/core/XLiveInstance.h>
#include "XServiceListeners.h"

#include <base/core/XListenerList.h>
#include <base/core/XSingletonHolder.h>
#include <network/core/XNetworkListeners.h>

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>
#include <map>
#include <memory>

template <typename> class XSingletonHolder;
class XDeviceGenericParameterID;
class XDSPGenericParameterID;
class XGenericMessageDescription;
class XGenericMessageProcessingList;
class XGenericProtocolDescription;
class XTCPGenericClient;
class XUDPClient;
class XUDPGenericServer;

//==============================================================================
/**
    The one service that drives devices whose control protocol a user
    described in XML. Registering a device (a project push) opens its UDP
    server when the protocol asks for one, prepares the messages tried on what
    the device sends, sends the TCP start-up messages and files the periodic
    messages. From then on it turns what the device sends into parameter
    values for its listeners (the DSP proxy manager), carries the generic
    proxies' write and read requests over TCP or UDP, and sends the periodic
    messages from its thread ("Generic Control Network Service", a pass every
    200 ms). Protocols marked TAMBE_SPECIAL_HANDLE have what they send read by
    a fixed token parser (XparseTokenMessage).

    Devices are filed under the text of their IP, ":" and the port (REMOTE_PORT
    for TCP, UDP_SERVER_PORT for UDP).

    @code
    auto* service = XGenericDSPService::XgetInstance();
    service->XstartService();          // clients made, thread started
    juce::String error;
    service->XregisterGenericProtocolProcessing ("10.0.0.7", protocol, &attributes, error);
    ...
    service->XstopService();
    @endcode

    Locks: the main lock guards the maps and the flags and is never held while
    messages are decoded, periodic bytes sent or listeners called; the UDP
    send lock serialises the UDP sends and the stopping of UDP servers, and
    the main lock may be taken inside it, never the reverse. A processing
    list in use is marked busy (under the main lock), which keeps the handler,
    the thread and the clean-up off it. Protocol descriptions are not owned:
    they live as long as the definition libraries.
*/
class XGenericDSPService : public XGenericProtocolListener,
                           private juce::Thread,
                           public XHeldSingleton<XGenericDSPService>
{
public:
    /** The service while it exists; null before its first use and after
        its end (objects destroyed at exit leave it through this). */
    static XGenericDSPService* XgetExistingInstance() noexcept   { return XLiveInstance<XGenericDSPService>::Xget(); }

    ~XGenericDSPService() override;

    //==============================================================================
    /** Makes the TCP client (idle time-out 500 ms, this service its listener)
        and the UDP client, both registered with the network timer, clears all
        generic processing and starts the thread. True when the thread runs. */
    bool XstartService();

    /** Sets the stop flag, clears all, stops the thread (10000 ms), stops and
        deletes the clients. */
    void XstopService();

    bool XisServiceRunning() const noexcept            { return isThreadRunning(); }

    //==============================================================================
    /** Registers the device at ip for protocol with its device attributes.
        False with the user's message in error when its UDP server cannot
        start, another protocol holds its TCP address, or the TCP start-up
        messages cannot be sent (the lists then stay registered). */
    bool XregisterGenericProtocolProcessing (const juce::String& ip, const XGenericProtocolDescription* protocol,
                                             XDeviceGenericParameterID* attributes, juce::String& error);

    /** Forgets every registered device: connections marked inactive, UDP
        servers stopped, lists retired (deleted once not busy). */
    void XclearAllGenericProtocolProcessing();

    /** A write or read request over TCP: request built from the parameter,
        the proxy values and value, sent, and with a reply description one
        reply read (10000 ms) and handed to the listeners. False, logged, on
        any failure. */
    bool XsendDSPTCPCommand (const XGenericProtocolDescription* protocol, const XGenericMessageDescription* request,
                             const XGenericMessageDescription* reply, XDSPGenericParameterID* parameter,
                             juce::Array<juce::var*>* proxyValues, juce::var& value);

    /** A write or read request over UDP, sent through the device's UDP server
        when it has one of the local port, else through the UDP client. */
    bool XsendDSPUDPCommand (const XGenericProtocolDescription* protocol, const XGenericMessageDescription* request,
                             XDSPGenericParameterID* parameter, juce::Array<juce::var*>* proxyValues, juce::var& value);

    /** A framed message from the TCP client (transport 0, the device's
        REMOTE_PORT) or a UDP server (1, its UDP_SERVER_PORT): decoded against
        the device's processing list. On the reading thread. */
    void XgenericMessageHandler (KavrelControlTransportType transport, juce::String& ip, int port,
                                 void* data, unsigned int length) override;

    /** A registered TCP device refused the password: what the listeners hold
        of it is no longer known. On the reading or sending thread. */
    void XgenericPasswordRefusedHandler (juce::String& ip, int port, bool passwordGiven) override;

    /** No connection could be made to a registered TCP device: what the
        listeners hold of it is no longer known. On the requesting thread. */
    void XgenericDeviceUnreachableHandler (juce::String& ip, int port) override;

    /** Reads a token-format message (TAMBE_SPECIAL_HANDLE) into parameter
        and tells the listeners each value it completes: used only when data
        is at least 4 bytes and starts with 0x01; parsing starts at byte 3
        and ends at 0x02 or the end. Returns the number of values told. */
    int XparseTokenMessage (XDSPGenericParameterID* parameter, const void* data, unsigned int length);

    //==============================================================================
    /** The device key of ip and port. */
    static juce::String XgetKeyText (const juce::String& ip, int port)   { return ip + ":" + juce::String (port); }

    /** The bound local port of the device's UDP server filed under key, 0
        when none. */
    int XgetUDPServerPort (const juce::String& key) const;

    int XgetNumLists() const;
    bool XisEnabled() const noexcept                    { return enabled.load(); }
    XTCPGenericClient* XgetTCPClient() const;

    /** The retired and idle lists go (the thread does it once a minute). */
    void XcleanupProcessingLists();

    /** Text of a user message row (236 to 239): the application's table
        when set, else the English text. */
    static std::atomic<juce::String (*) (int row)> C_literalText;

    XListenerList<XGenericDSPServiceListener> dspListeners;

    /** Pass pause of the thread and the reply time-out of a TCP request. */
    static constexpr int C_passMs = 200;
    static constexpr int C_replyTimeoutMs = 10000;

private:
    friend class XSingletonHolder<XGenericDSPService>;
    XGenericDSPService();

    void run() override;
    void xpass();

    bool xstartUDPServer (const juce::String& ip, const XGenericProtocolDescription& protocol, const juce::String& key,
                          int& boundPort, juce::String& error);
    void xregisterProcessingMessage (int transport, const juce::String& ip, int port, const juce::String& key,
                                     const XGenericProtocolDescription& protocol, XDeviceGenericParameterID* attributes);
    void xregisterPeriodicMessage (int transport, const juce::String& ip, int port, const juce::String& key,
                                   const XGenericProtocolDescription& protocol, XDeviceGenericParameterID* attributes,
                                   int dynamicPort);
    bool xsendStartup (const juce::String& ip, const XGenericProtocolDescription& protocol, XGenericMessageProcessingList& list);
    void xtellListeners (XDSPGenericParameterID* parameter, juce::var& value, bool create);

    /** Tells every listener event of the device at ip, when ip:port is a
        registered TCP device. */
    void xtellOfDevice (const juce::String& ip, int port, void (XGenericDSPServiceListener::* event) (const juce::String&));

    /** Decodes data against list's messages; list is busy and owned by the caller. */
    void xprocessReceived (XGenericMessageProcessingList& list, const juce::String& ip, const void* data, unsigned int length);

    /** Takes the list filed under key in map busy (under the main lock); null when none or busy. */
    XGenericMessageProcessingList* xtakeList (std::map<juce::String, XGenericMessageProcessingList*>& map, const juce::String& key);

    std::unique_ptr<XDSPGenericParameterID> xmakeParameter (const XGenericProtocolDescription& protocol,
                                                           XDeviceGenericParameterID* attributes, const juce::String& ip) const;

    juce::String xliteral (int row) const;

    std::atomic<bool> stopFlag { false };
    std::atomic<bool> enabled { false };

    mutable juce::CriticalSection mainLock;
    juce::CriticalSection udpSendLock;

    std::shared_ptr<XTCPGenericClient> tcpClient;    // guarded by mainLock
    std::shared_ptr<XUDPClient> udpClient;           // guarded by mainLock

    using XListMap = std::map<juce::String, XGenericMessageProcessingList*>;
    std::map<juce::String, const XGenericProtocolDescription*> tcpProtocols, udpProtocols;
    std::map<juce::String, int> tcpSequence, udpSequence;
    std::map<juce::String, std::unique_ptr<XUDPGenericServer>> udpServers;
    std::map<juce::String, int> udpServerPorts;
    std::map<int, XUDPGenericServer*> udpServersByPort;
    XListMap tcpProcessing, tcpStartup, tcpPeriodic, udpProcessing, udpPeriodic;
    std::vector<std::unique_ptr<XGenericMessageProcessingList>> allLists;
    int passCounter = 0;

    XLiveInstance<XGenericDSPService> liveInstance { this };     ///< last: cleared first

    JUCE_DECLARE_NON_COPYABLE (XGenericDSPService)
};
