/*
 * Keeps the control protocols registered for devices and moves their messages over TCP and UDP. A
 * registration builds message lists under a key of IP address and port: start-up messages,
 * periodic ones that the service's thread repeats, and processing ones that received bytes are
 * matched against before the listeners are told. allLists owns the lists and the maps only point
 * to them, so a thread marks a list busy under mainLock before using it outside, and a cleared
 * list is deleted once it is free. Where both locks are needed, udpSendLock is taken before
 * mainLock.
 */
#include "XGenericDSPService.h"

#include <base/core/XLogger.h>
#include <base/core/XThreadName.h>
#include <base/parameters/XDSPGenericParameterID.h>
#include <definitions/thirdparty/XGenericProtocolDescription.h>
#include <network/core/XNetworkTimerManager.h>
#include <network/generic/XGenericMessage.h>
#include <network/generic/XGenericMessageProcessingList.h>
#include <network/generic/XTCPGenericClient.h>
#include <network/generic/XUDPGenericServer.h>
#include <network/udp/XUDPClient.h>

namespace
{
    constexpr int xGenericDSPServiceCleanupEveryMs = 59800;
    constexpr int xGenericDSPServiceServerStopMs = 120000;
    constexpr int xGenericDSPServiceThreadStopMs = 10000;
    constexpr int xGenericDSPServiceTCPIdleMs = 500;

    juce::String xGenericDSPServiceEnglishLiteral (int row)
    {
        switch (row)
        {
            case 236: return "Another control protocol has been registered to the same IP address. Protocol registration aborted. Control may not work on device IP:";
            case 237: return "Cannot connect to the device at ";
            case 238: return "\n This could be because the TCP connection is being held by another application. Please exit any other control applications and retry.";
            case 239: return "Cannot start UDP server at IP port:";
            default:  return {};
        }
    }

    /** A list that the caller took busy goes back when this ends. */
    struct XGenericDSPServiceBusyList
    {
        // Does not set busy itself; it only clears it, on each way out of the scope, such as a
        // return or a continue. A null list is accepted.
        explicit XGenericDSPServiceBusyList (XGenericMessageProcessingList* l) : list (l) {}
        ~XGenericDSPServiceBusyList()     { if (list != nullptr) list->busy = false; }
        XGenericMessageProcessingList* list;
    };
}

std::atomic<juce::String (*) (int)> XGenericDSPService::C_literalText { nullptr };

XGenericDSPService::XGenericDSPService() : juce::Thread ("Generic Control Network Service")
{
}

XGenericDSPService::~XGenericDSPService()
{
    // The stop retires the lists and the clean-up deletes those not busy. The clear below deletes
    // the rest without looking at busy, so no other thread may be inside the service by then.
    XstopService();
    XcleanupProcessingLists();

    const juce::ScopedLock sl (mainLock);
    allLists.clear();
}

juce::String XGenericDSPService::xliteral (int row) const
{
    // Loaded once, so that the pointer tested is also the one called, even if it is replaced
    // meanwhile.
    if (auto* text = C_literalText.load())
        return text (row);

    return xGenericDSPServiceEnglishLiteral (row);
}

//==============================================================================
bool XGenericDSPService::XstartService()
{
    auto tcp = std::make_shared<XTCPGenericClient>();
    tcp->idleTimeout = xGenericDSPServiceTCPIdleMs;
    tcp->XaddListener (this);
    tcp->XstartClient();

    auto udp = std::make_shared<XUDPClient>();
    udp->XstartClient();

    {
        const juce::ScopedLock sl (mainLock);
        tcpClient = tcp;
        udpClient = udp;
    }

    // Raised here while the old registrations go: xprocessReceived looks at it between messages
    // and gives up its list sooner. After a start no protocol is registered and enabled is false,
    // so devices must be registered again.
    stopFlag = true;
    XclearAllGenericProtocolProcessing();
    stopFlag = false;

    if (! isThreadRunning())
        startThread();

    return isThreadRunning();
}

void XGenericDSPService::XstopService()
{
    stopFlag = true;
    XclearAllGenericProtocolProcessing();
    stopThread (xGenericDSPServiceThreadStopMs);

    std::shared_ptr<XTCPGenericClient> tcp;
    std::shared_ptr<XUDPClient> udp;

    {
        // Moved out under the lock but stopped without it, because a callback from a client may be
        // inside XgenericMessageHandler, waiting for mainLock.
        const juce::ScopedLock sl (mainLock);
        tcp = std::move (tcpClient);
        udp = std::move (udpClient);
    }

    if (tcp != nullptr)
    {
        tcp->XremoveListener (this);
        tcp->XstopClient();
    }

    if (udp != nullptr)
        udp->XstopClient();
}

XTCPGenericClient* XGenericDSPService::XgetTCPClient() const
{
    // The lock covers only the reading. The raw pointer keeps nothing alive, so it must not be
    // used past the next start or stop of the service.
    const juce::ScopedLock sl (mainLock);
    return tcpClient.get();
}

int XGenericDSPService::XgetNumLists() const
{
    const juce::ScopedLock sl (mainLock);
    return (int) allLists.size();
}

int XGenericDSPService::XgetUDPServerPort (const juce::String& key) const
{
    const juce::ScopedLock sl (mainLock);
    auto found = udpServerPorts.find (key);
    return found != udpServerPorts.end() ? found->second : 0;
}

//==============================================================================
std::unique_ptr<XDSPGenericParameterID> XGenericDSPService::xmakeParameter (const XGenericProtocolDescription& protocol,
                                                                           XDeviceGenericParameterID* attributes,
                                                                           const juce::String& ip) const
{
    // Layered from general to special: the protocol's defaults, then the device's attributes if
    // there are some, then the address, which comes last so that it wins over both.
    auto parameter = std::make_unique<XDSPGenericParameterID>();
    protocol.XinitializeParameterIDData (parameter.get());

    if (attributes != nullptr)
        parameter->XcopyFromDeviceIDObject (attributes);

    parameter->ipAddress = ip;
    return parameter;
}

bool XGenericDSPService::xstartUDPServer (const juce::String& ip, const XGenericProtocolDescription& protocol,
                                          const juce::String& key, int& boundPort, juce::String& error)
{
    // Needs mainLock held by the caller. A key can have one server until the next clear-all, so a
    // second registration of the same address and port ends here.
    if (udpServerPorts.count (key) > 0 || udpServers.count (key) > 0)
    {
        XLogger::Xlog (XLOG_ERROR, "XGenericDSPService::xstartUDPServer: *** UDP port already used" + juce::String (protocol.udpServerPort));
        error = xliteral (239) + XgetKeyText (ip, protocol.udpServerPort);
        return false;
    }

    bool ok = false;
    auto server = std::make_unique<XUDPGenericServer> (protocol.udpServerPort, ok, &protocol, ip);

    if (! ok)
    {
        XLogger::Xlog (XLOG_ERROR, "XGenericDSPService::xstartUDPServer: cannot bind UDP port " + juce::String (protocol.udpServerPort));
        error = xliteral (239) + XgetKeyText (ip, protocol.udpServerPort);
        return false;
    }

    boundPort = server->XgetBoundPort();
    // Joined before the thread starts, so the first datagram already finds its listener.
    server->XaddListener (this);
    server->startThread();

    // This map points to the object that udpServers owns, so the two are emptied together. The
    // first server on a port number keeps the entry. The pointer is taken here because server is
    // null after the move below.
    if (udpServersByPort.count (boundPort) == 0)
        udpServersByPort[boundPort] = server.get();

    udpServerPorts[key] = boundPort;
    udpServers[key] = std::move (server);
    return true;
}

// Registers under one hold of mainLock and then sends the TCP start-up list without it. For a TCP
// protocol that needs no UDP server, registering the same object again keeps its lists and
// sequence number and does not repeat the start-up, while a different object on the same address
// and port is refused. A null protocol returns false and leaves error as it was.
bool XGenericDSPService::XregisterGenericProtocolProcessing (const juce::String& ip, const XGenericProtocolDescription* protocol,
                                                             XDeviceGenericParameterID* attributes, juce::String& error)
{
    if (protocol == nullptr)
        return false;

    std::shared_ptr<XTCPGenericClient> client;
    XGenericMessageProcessingList* startup = nullptr;
    juce::String tcpKey;

    {
        const juce::ScopedLock sl (mainLock);
        int dynamicPort = 0;
        juce::String udpKey ("0");

        if (protocol->needUDPServer)
        {
            udpKey = XgetKeyText (ip, protocol->udpServerPort);

            if (! xstartUDPServer (ip, *protocol, udpKey, dynamicPort, error))
                return false;

            udpProtocols[udpKey] = protocol;
            udpSequence[udpKey] = 0;
            xregisterProcessingMessage (X_TRANSPORT_UDP, ip, protocol->udpServerPort, udpKey, *protocol, attributes);
        }

        if (protocol->transport == X_TRANSPORT_UDP)
        {
            // dynamicPort is the port the server was really bound to, or 0 without a server; the
            // list remembers it so that xpass can send from that server. A UDP protocol has no
            // start-up list and ends here.
            xregisterPeriodicMessage (X_TRANSPORT_UDP, ip, protocol->remotePort, udpKey, *protocol, attributes, dynamicPort);
            enabled = true;
            return true;
        }

        if (protocol->transport != X_TRANSPORT_TCP)
        {
            enabled = true;
            return true;
        }

        tcpKey = XgetKeyText (ip, protocol->remotePort);
        auto held = tcpProtocols.find (tcpKey);

        if (held != tcpProtocols.end() && held->second != protocol)
        {
            XLogger::Xlog (XLOG_ERROR, "XGenericDSPService::XregisterGenericProtocolProcessing: *** multiple TCP protocol registered to same IP address:"
                                         + tcpKey);
            error = xliteral (236) + ip;
            return false;
        }

        // Also on a push again: the user may have changed the password.
        if (tcpClient != nullptr && protocol->authentication != X_AUTH_NONE)
        {
            const int index = protocol->XgetAuthenticationAttributeIndex();
            tcpClient->XsetPassword (ip, protocol->remotePort,
                                     index >= 0 && attributes != nullptr ? attributes->deviceAttributes.XgetText (index) : juce::String());
        }

        if (held != tcpProtocols.end())
        {
            enabled = true;
            return true;
        }

        tcpProtocols[tcpKey] = protocol;
        tcpSequence[tcpKey] = 0;

        xregisterProcessingMessage (X_TRANSPORT_TCP, ip, protocol->remotePort, tcpKey, *protocol, attributes);

        if (tcpStartup.count (tcpKey) == 0)
        {
            auto list = std::make_unique<XGenericMessageProcessingList> (protocol, ip, protocol->remotePort, 0);
            list->XsetParameterID (xmakeParameter (*protocol, attributes, ip));
            int sequence = tcpSequence[tcpKey];

            for (auto* entry : protocol->tcpStartMessages)
            {
                if (entry == nullptr || entry->message == nullptr)
                    continue;

                auto message = std::make_unique<XGenericMessage> (entry->message);
                juce::var value, port;
                unsigned int length = 0;

                if (message->XloadMessageParamID (list->parameterID.get(), nullptr, value, port, sequence)
                    && message->XgenerateMessageBuffer (length) != nullptr)
                    list->XaddProcessingMessage (message.release(), -1, entry->startOffset, entry->sendGap);
            }

            tcpSequence[tcpKey] = sequence;
            tcpStartup[tcpKey] = list.get();
            allLists.push_back (std::move (list));
        }

        xregisterPeriodicMessage (X_TRANSPORT_TCP, ip, protocol->remotePort, tcpKey, *protocol, attributes, dynamicPort);

        client = tcpClient;
        // exchange returns the old state: false means that this call has now taken the list, true
        // that another thread is using it already, and then it is not sent from here as well.
        auto found = tcpStartup.find (tcpKey);

        // Kept busy while it is sent, so that a clear-all cannot delete it.
        if (client != nullptr && found != tcpStartup.end() && ! found->second->busy.exchange (true))
            startup = found->second;
    }

    // Sent without the main lock: the connection may take seconds.
    if (startup != nullptr)
    {
        const XGenericDSPServiceBusyList busy (startup);

        if (! xsendStartup (ip, *protocol, *startup))
        {
            XLogger::Xlog (XLOG_ERROR, "XGenericDSPService->XregisterGenericProtocolProcessing: Error sending TCP Startup message! Skipping");
            error = xliteral (237) + tcpKey + xliteral (238);
            // Only the connection is given up. The registration stays in the maps, and
            // XsendDSPTCPCommand tries the start-up list again ahead of its own message.
            client->XreleaseConnection (ip, protocol->remotePort, protocol);
            return false;
        }
    }

    enabled = true;
    return true;
}

// The caller must hold the list busy, as its buffers are read here without mainLock. The lock is
// taken just to copy the client pointer, which keeps the client alive if the service is stopped
// during the send.
bool XGenericDSPService::xsendStartup (const juce::String& ip, const XGenericProtocolDescription& protocol,
                                       XGenericMessageProcessingList& list)
{
    std::shared_ptr<XTCPGenericClient> client;

    {
        const juce::ScopedLock sl (mainLock);
        client = tcpClient;
    }

    if (client == nullptr)
        return false;

    return client->XsendStartupMessage (ip, protocol.remotePort, &protocol, ! protocol.tcpKeep, list.buffers, list.lengths,
                                        list.sendGaps);
}

// Call with mainLock held. If the key has a list already, that list stays and the new attributes
// are not used.
void XGenericDSPService::xregisterProcessingMessage (int transport, const juce::String& ip, int port, const juce::String& key,
                                                     const XGenericProtocolDescription& protocol,
                                                     XDeviceGenericParameterID* attributes)
{
    auto& map = transport == X_TRANSPORT_TCP ? tcpProcessing : udpProcessing;

    if (map.count (key) > 0)
        return;

    auto list = std::make_unique<XGenericMessageProcessingList> (&protocol, ip, port, 0);
    list->XsetParameterID (xmakeParameter (protocol, attributes, ip));

    for (auto* description : protocol.processMessages)
        if (description != nullptr)
            list->XaddProcessingMessage (new XGenericMessage (description), -1, -1, -1);

    map[key] = list.get();
    allLists.push_back (std::move (list));
}

// Call with mainLock held. The messages are encoded once here and xpass sends the stored bytes
// each time, so changed attributes take effect only after a clear-all and a new registration.
void XGenericDSPService::xregisterPeriodicMessage (int transport, const juce::String& ip, int port, const juce::String& key,
                                                   const XGenericProtocolDescription& protocol,
                                                   XDeviceGenericParameterID* attributes, int dynamicPort)
{
    auto& map = transport == X_TRANSPORT_TCP ? tcpPeriodic : udpPeriodic;

    if (map.count (key) > 0)
        return;

    auto list = std::make_unique<XGenericMessageProcessingList> (&protocol, ip, port, dynamicPort);
    list->XsetParameterID (xmakeParameter (protocol, attributes, ip));
    const auto& entries = transport == X_TRANSPORT_TCP ? protocol.tcpPeriodicMessages : protocol.udpPeriodicMessages;
    // Becomes the smallest period above 0 among the messages that could be encoded: 5000, 0 and
    // 2000 give 2000. If it stays 0, no poll period is set.
    int shortest = 0;

    for (auto* entry : entries)
    {
        if (entry == nullptr || entry->message == nullptr)
            continue;

        auto message = std::make_unique<XGenericMessage> (entry->message);
        juce::var value, udpPort (dynamicPort);
        // Each message starts from its own 0 and the result is not stored, so periodic traffic
        // leaves tcpSequence and udpSequence alone.
        int sequence = 0;
        unsigned int length = 0;

        if (message->XloadMessageParamID (list->parameterID.get(), nullptr, value, udpPort, sequence)
            && message->XgenerateMessageBuffer (length) != nullptr)
        {
            list->XaddProcessingMessage (message.release(), entry->periodicTime, entry->startOffset, entry->sendGap);

            if (entry->periodicTime > 0 && (shortest == 0 || entry->periodicTime < shortest))
                shortest = entry->periodicTime;
        }
    }

    // A device that could not be reached is tried again by its next query,
    // not after the whole back-off.
    // A list without periodic messages leaves another list's period as it is.
    if (transport == X_TRANSPORT_TCP && tcpClient != nullptr && shortest > 0)
        tcpClient->XsetPollPeriod (ip, port, shortest);

    map[key] = list.get();
    allLists.push_back (std::move (list));
}

//==============================================================================
void XGenericDSPService::XclearAllGenericProtocolProcessing()
{
    std::shared_ptr<XTCPGenericClient> client;

    {
        const juce::ScopedLock sl (mainLock);
        // Off first, so xpass takes no further lists while the rest is torn down. The next
        // successful registration turns it on again.
        enabled = false;
        client = tcpClient;
    }

    if (client != nullptr)
    {
        client->XinactivateAllConnections();
        client->XclearPollPeriods();
    }

    {
        // Held until the servers are gone, since senders look up a raw server pointer and use it
        // under this same lock. servers is declared after the lock and so is destroyed before the
        // lock is released.
        const juce::ScopedLock udp (udpSendLock);
        std::map<juce::String, std::unique_ptr<XUDPGenericServer>> servers;

        {
            const juce::ScopedLock sl (mainLock);
            // Swapped out so that mainLock is free while the server threads are stopped; such a
            // thread may be in XgenericMessageHandler and need that lock before it can end.
            servers.swap (udpServers);
            udpServerPorts.clear();
            udpServersByPort.clear();
        }

        for (auto& pair : servers)
        {
            pair.second->XremoveListener (this);
            pair.second->XstopServer();
            pair.second->stopThread (xGenericDSPServiceServerStopMs);
        }
    }

    {
        const juce::ScopedLock sl (mainLock);

        for (auto* map : { &tcpProcessing, &tcpStartup, &tcpPeriodic, &udpProcessing, &udpPeriodic })
        {
            // Marked instead of deleted, since another thread may hold a list busy; such a list
            // goes in a later clean-up, by xpass or the next clear-all.
            for (auto& pair : *map)
                pair.second->retired = true;

            map->clear();
        }

        tcpProtocols.clear();
        udpProtocols.clear();
        tcpSequence.clear();
        udpSequence.clear();
    }

    XcleanupProcessingLists();
}

void XGenericDSPService::XcleanupProcessingLists()
{
    // Declared outside the lock's scope, so the lists are destroyed after mainLock is released.
    std::vector<std::unique_ptr<XGenericMessageProcessingList>> deleted;

    {
        const juce::ScopedLock sl (mainLock);

        for (auto it = allLists.begin(); it != allLists.end();)
        {
            // busy is set only under mainLock and through one of the maps, which no longer hold a
            // retired list, so one seen as free here stays free.
            if ((*it)->retired && ! (*it)->busy)
            {
                deleted.push_back (std::move (*it));
                it = allLists.erase (it);
            }
            else
            {
                ++it;
            }
        }
    }
}

//==============================================================================
XGenericMessageProcessingList* XGenericDSPService::xtakeList (XListMap& map, const juce::String& key)
{
    auto found = map.find (key);

    // Needs mainLock held. The exchange must come last: it sets the flag, and a test that failed
    // after it would leave the list busy with nobody to clear it. A list that is returned has to
    // be given back by the caller.
    if (found == map.end() || found->second->parameterID == nullptr || found->second->busy.exchange (true))
        return nullptr;

    return found->second;
}

void XGenericDSPService::XgenericMessageHandler (KavrelControlTransportType transport, juce::String& ip, int port,
                                                 void* data, unsigned int length)
{
    const auto key = XgetKeyText (ip, port);
    XGenericMessageProcessingList* list = nullptr;

    {
        // The lock covers only the taking of the list; the listeners are called after it is
        // released, so slow ones do not hold up the rest of the service.
        const juce::ScopedLock sl (mainLock);

        if (transport == X_TRANSPORT_TCP && tcpProtocols.count (key) > 0)
            list = xtakeList (tcpProcessing, key);
        else if (transport == X_TRANSPORT_UDP && udpProtocols.count (key) > 0)
            list = xtakeList (udpProcessing, key);
    }

    if (list == nullptr)
        return;

    const XGenericDSPServiceBusyList busy (list);
    xprocessReceived (*list, ip, data, length);
}

void XGenericDSPService::XgenericPasswordRefusedHandler (juce::String& ip, int port, bool)
{
    xtellOfDevice (ip, port, &XGenericDSPServiceListener::XDSPGenericDeviceRefused);
}

void XGenericDSPService::XgenericDeviceUnreachableHandler (juce::String& ip, int port)
{
    xtellOfDevice (ip, port, &XGenericDSPServiceListener::XDSPGenericDeviceUnreachable);
}

void XGenericDSPService::xtellOfDevice (const juce::String& ip, int port, void (XGenericDSPServiceListener::* event) (const juce::String&))
{
    {
        const juce::ScopedLock sl (mainLock);

        if (tcpProtocols.count (XgetKeyText (ip, port)) == 0)
            return;
    }

    const auto told = dspListeners.XgetListeners();

    // event points to a listener method, so the two handlers above share this loop. told is a
    // local copy, so a listener that adds or removes itself does not disturb the indexes.
    for (int i = told.size(); --i >= 0;)
        (told.getUnchecked (i)->*event) (ip);
}

void XGenericDSPService::xprocessReceived (XGenericMessageProcessingList& list, const juce::String& ip,
                                           const void* data, unsigned int length)
{
    auto* parameter = list.parameterID.get();

    if (list.protocol == nullptr || parameter == nullptr || data == nullptr)
        return;

    // The parameter object is reused for each message of the list, so it is reset to the
    // protocol's defaults first; fields of the last message could otherwise be reported with this
    // one. It is changed without mainLock, so the caller must hold the list busy.
    list.protocol->XinitializeParameterIDData (parameter);
    parameter->ipAddress = ip;
    parameter->XregenerateProxyKey();

    if (list.protocol->tambeSpecialHandle)
    {
        XparseTokenMessage (parameter, data, length);
        return;
    }

    // The first message that fits the bytes takes them and the loop returns after it, so the order
    // of the list decides when two could fit.
    for (auto* message : list.messages)
    {
        if (stopFlag)
            return;

        if (! message->XinterpretMessageBuffer (data, (int) length))
            continue;

        juce::var value;

        for (auto* proxy : message->XgetDescription()->processingProxies)
        {
            if (message->XreadMessageProxyParam (proxy, parameter, value))
            {
                parameter->XregenerateProxyKey();
                xtellListeners (parameter, value, proxy->createProxyIfNeeded);
            }
        }

        return;
    }
}

void XGenericDSPService::xtellListeners (XDSPGenericParameterID* parameter, juce::var& value, bool create)
{
    const auto told = dspListeners.XgetListeners();

    for (int i = told.size(); --i >= 0;)
        told.getUnchecked (i)->XDSPGenericDataUpdated (parameter, value, create);
}

// Walks a message made of tokens and reports what it has gathered at each 0x1F. Key fields and
// value last from one report to the next, so a message needs to repeat only what changes. The
// first byte must be 0x01; the next two are not looked at. 0x02, or a token whose data is cut off
// by the end, stops the walk, and reports already made still count in the result.
int XGenericDSPService::XparseTokenMessage (XDSPGenericParameterID* parameter, const void* data, unsigned int length)
{
    const auto* bytes = static_cast<const unsigned char*> (data);

    if (parameter == nullptr || bytes == nullptr || length < 4 || bytes[0] != 0x01)
        return 0;

    // The index is the token minus 0x09: 0x09 sets key 3 and 0x0B sets key 1.
    static constexpr unsigned int byteKeys[] = { 3, 4, 1, 2 };    // tokens 0x09 to 0x0C
    juce::var value;
    int told = 0;
    unsigned int position = 3;

    while (position < length)
    {
        const auto token = bytes[position];

        if (token == 0x02)
            break;

        if (token >= 0x03 && token <= 0x07)
        {
            // 0x03 carries 4 bytes and 0x07 carries 8. In a message of 10 bytes, 0x03 at position
            // 5 just fits: 5 + 1 + 4 is 10, and the last byte read is at index 9.
            const unsigned int count = token - 0x03u + 4u;

            if (position + 1 + count > length)
                break;

            XGenericMessage::XreplaceParamIDKeyAttribute (parameter, X_FIELD_BINARY, 0, bytes + position + 1, count);
            position += 1 + count;
        }
        else if (token == 0x08)
        {
            position += 2;
        }
        else if (token >= 0x09 && token <= 0x0C)
        {
            if (position + 1 >= length)
                break;

            // The number is sent as its value plus 32: byte 0x25 gives 5.
            const unsigned char number = (unsigned char) (bytes[position + 1] - 32);
            XGenericMessage::XreplaceParamIDKeyAttribute (parameter, X_FIELD_UINT8, byteKeys[token - 0x09], &number, 1);
            position += 2;
        }
        else if (token >= 0x10 && token <= 0x18)
        {
            const unsigned int count = token - 0x10u + 1u;

            if (position + 1 + count > length)
                break;

            juce::uint32 number = 0;

            // Base 96, highest digit first, each sent as its value plus 32. Token 0x11 announces
            // two digits: bytes 0x21 and 0x25 stand for 1 and 5, so 1 * 96 + 5 gives 101. The
            // arithmetic is unsigned, so a number beyond 32 bits wraps and does not overflow a
            // signed int.
            for (unsigned int i = 1; i <= count; ++i)
                number = number * 96u + (juce::uint32) (bytes[position + i] - 32);

            value = (int) number;
            position += 1 + count;
        }
        else if (token == 0x1F)
        {
            parameter->XregenerateProxyKey();
            xtellListeners (parameter, value, false);
            ++told;
            ++position;
        }
        else
        {
            ++position;
        }
    }

    return told;
}

//==============================================================================
bool XGenericDSPService::XsendDSPTCPCommand (const XGenericProtocolDescription* protocol, const XGenericMessageDescription* request,
                                             const XGenericMessageDescription* reply, XDSPGenericParameterID* parameter,
                                             juce::Array<juce::var*>* proxyValues, juce::var& value)
{
    std::shared_ptr<XTCPGenericClient> client;

    {
        const juce::ScopedLock sl (mainLock);
        client = tcpClient;
    }

    if (client == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XGenericDSPService->XsendDSPTCPCommand: TCP Client not started yet!");
        return false;
    }

    if (protocol == nullptr || parameter == nullptr)
        return false;

    const auto ip = parameter->ipAddress;
    const auto key = XgetKeyText (ip, protocol->remotePort);
    XGenericMessageProcessingList* startup = nullptr;
    XGenericMessage outgoing (request);
    const unsigned char* bytes = nullptr;
    unsigned int length = 0;

    {
        // Reading the sequence number, encoding and storing the next one happen under one hold of
        // the lock, so two commands to one device do not start from the same number. If the
        // encoding fails, the stored number is unchanged.
        const juce::ScopedLock sl (mainLock);

        if (tcpProtocols.count (key) == 0)
        {
            XLogger::Xlog (XLOG_ERROR, "XGenericDSPService->XsendDSPTCPCommand: Protocol not registered yet, skipping TCP out message!");
            return false;
        }

        // A null request is allowed: then just the start-up list is sent and the call returns
        // true.
        if (request != nullptr)
        {
            juce::var port;
            int sequence = tcpSequence[key];

            if (! outgoing.XloadMessageParamID (parameter, proxyValues, value, port, sequence)
                || (bytes = outgoing.XgenerateMessageBuffer (length)) == nullptr)
            {
                XLogger::Xlog (XLOG_ERROR, "XGenericDSPService->XsendDSPTCPCommand: Error preparing out Message. Aborted!");
                return false;
            }

            tcpSequence[key] = sequence;
        }

        auto found = tcpStartup.find (key);

        if (found != tcpStartup.end() && ! found->second->busy.exchange (true))
            startup = found->second;
    }

    // If another thread has the list busy, the command goes on without it, and a failed start-up
    // is logged but does not stop the command either.
    if (startup != nullptr)
    {
        const XGenericDSPServiceBusyList busy (startup);

        if (! xsendStartup (ip, *protocol, *startup))
            XLogger::Xlog (XLOG_ERROR, "XGenericDSPService->XsendDSPReadCommand: Error sending TCP Startup message! Skipping");
    }

    if (bytes == nullptr)
        return true;

    if (reply == nullptr)
    {
        if (! client->XsendMessage (ip, protocol->remotePort, protocol, ! protocol->tcpKeep, bytes, length))
        {
            XLogger::Xlog (XLOG_ERROR, "XGenericDSPService->XsendDSPReadCommand: Error sending DSP outGoing TCP command. Send Aborted!");
            return false;
        }

        return true;
    }

    bool created = false;
    // A connection taken here has to go back through XgiveBackConnection below, which is why the
    // failures further on break out of the loop and do not return.
    auto* connection = client->xgetConnection (ip, protocol->remotePort, protocol, ! protocol->tcpKeep, true, created);

    if (connection == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XTCPGenericClient->XsendMessageAndGetReply: Failed to get connection! Aborted!");
        XLogger::Xlog (XLOG_ERROR, "XGenericDSPService->XsendDSPTCPCommand: Error reading back message. Aborted!");
        return false;
    }

    XGenericMessage answer (reply);
    bool matched = false;

    {
        // One hold from the sending to the reply, so that no other holder of this lock can come
        // between them and take the answer.
        const juce::ScopedLock socket (connection->XgetSocketLock());

        if (! connection->XisConnected())
        {
            XLogger::Xlog (XLOG_ERROR, "XTCPGenericClientConnection->XsendMessageAndGetReply: Connective already inactive. Waiting for cleanup");
        }
        else if (! connection->XsendMessage (bytes, length))
        {
            XLogger::Xlog (XLOG_ERROR, "XTCPGenericClientConnection->XsendMessageAndGetReply: Send Failure: Abort Read!");
            connection->XcloseConnection();
        }
        else
        {
            unsigned char frame[XGenericFrameBuffer::C_size];
            // One deadline for the whole exchange: frames that are not the reply use up the time
            // and do not renew it.
            const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) C_replyTimeoutMs;

            // A frame that is not the reply is something the device sent by
            // itself: it goes to the processing list rather than being lost.
            while (! matched)
            {
                const auto now = juce::Time::getMillisecondCounter();

                if (now >= deadline)
                {
                    XLogger::Xlog (XLOG_ERROR, "XTCPGenericClientConnection->XsendMessageAndGetReply: Timeout on Read. Abort Read!");
                    break;
                }

                const int got = connection->xreadNextFramedMessage (frame, (int) (deadline - now));

                if (got <= 0)
                {
                    XLogger::Xlog (XLOG_ERROR, "XTCPGenericClientConnection->XsendMessageAndGetReply: Timeout on Read. Abort Read!");

                    // Zero closes the connection; a negative result leaves it open for later
                    // messages if it is still connected.
                    if (got == 0 || ! connection->XisConnected())
                        connection->XcloseConnection();

                    break;
                }

                if (answer.XinterpretMessageBuffer (frame, got))
                {
                    matched = true;
                }
                else
                {
                    juce::String from (ip);
                    // Called with the socket lock held, and the handler takes mainLock. For that
                    // reason a thread that has mainLock must not ask for the socket lock, or the
                    // two can block each other.
                    XgenericMessageHandler (X_TRANSPORT_TCP, from, protocol->remotePort, frame, (unsigned int) got);
                }
            }
        }
    }

    client->XgiveBackConnection (connection);

    if (! matched)
    {
        XLogger::Xlog (XLOG_ERROR, "XGenericDSPService->XsendDSPTCPCommand: Error reading back message. Aborted!");
        return false;
    }

    // The reply is decoded into a copy, so the caller's parameter keeps its fields. The same copy
    // serves each proxy in turn, and fields read by one remain for the next.
    XDSPGenericParameterID copy;
    copy.XcopyFromIDObject (parameter);

    for (auto* proxy : reply->processingProxies)
    {
        juce::var readValue;

        if (answer.XreadMessageProxyParam (proxy, &copy, readValue))
        {
            copy.ipAddress = ip;
            copy.XregenerateProxyKey();
            xtellListeners (&copy, readValue, false);
        }
    }

    return true;
}

bool XGenericDSPService::XsendDSPUDPCommand (const XGenericProtocolDescription* protocol, const XGenericMessageDescription* request,
                                             XDSPGenericParameterID* parameter, juce::Array<juce::var*>* proxyValues,
                                             juce::var& value)
{
    if (request == nullptr || protocol == nullptr || parameter == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XGenericDSPService->XsendDSPUDPCommand: Error sending DSP outGoing UDP command. Send Aborted!");
        return false;
    }

    juce::String ip = parameter->ipAddress;
    const auto key = XgetKeyText (ip, protocol->udpServerPort);
    int localPort = protocol->localUDPPort;
    juce::var dynamicPort (protocol->localUDPPort);
    XGenericMessage outgoing (request);
    const unsigned char* bytes = nullptr;
    unsigned int length = 0;
    std::shared_ptr<XUDPClient> client;

    {
        const juce::ScopedLock sl (mainLock);
        client = udpClient;

        // With these ports configured as 0, the real port is known only from the bound server. If
        // none is registered under the key, localPort becomes 0 and the message goes out through
        // the client.
        if (protocol->needUDPServer && protocol->localUDPPort == 0 && protocol->udpServerPort == 0)
        {
            auto found = udpServerPorts.find (key);
            localPort = found != udpServerPorts.end() ? found->second : 0;
            // The request leaves from the server's port, so that is the port
            // the device must be told to answer to, not the configured 0.
            dynamicPort = localPort;
        }

        // count() comes first because operator[] would create an entry. A key without an entry
        // starts from 0 at each command, and its next number is not kept.
        int sequence = udpSequence.count (key) > 0 ? udpSequence[key] : 0;

        if (! outgoing.XloadMessageParamID (parameter, proxyValues, value, dynamicPort, sequence)
            || (bytes = outgoing.XgenerateMessageBuffer (length)) == nullptr)
        {
            XLogger::Xlog (XLOG_ERROR, "XGenericDSPService->XsendDSPUDPCommand: Error preparing out Message. Aborted!");
            return false;
        }

        if (udpSequence.count (key) > 0)
            udpSequence[key] = sequence;
    }

    bool sent = false;

    {
        // Held from the lookup to the end of the send, so that a clear-all, which deletes the
        // servers under this lock, cannot take the server away meanwhile. mainLock is taken inside
        // it, in the same order as there.
        const juce::ScopedLock udp (udpSendLock);
        XUDPGenericServer* server = nullptr;

        if (localPort > 0)
        {
            const juce::ScopedLock sl (mainLock);
            auto found = udpServersByPort.find (localPort);
            server = found != udpServersByPort.end() ? found->second : nullptr;
        }

        if (server != nullptr)
            sent = server->XsendMessage (ip, protocol->remotePort, (void*) bytes, length);
        else if (client != nullptr)
            sent = client->XsendMessage (ip, protocol->remotePort, localPort, (void*) bytes, length);
    }

    if (! sent)
    {
        XLogger::Xlog (XLOG_ERROR, "XGenericDSPService->XsendDSPUDPCommand: Error sending DSP outGoing UDP command. Send Aborted!");
        return false;
    }

    return true;
}

//==============================================================================
void XGenericDSPService::run()
{
    XThreadName::XnameCurrentThread();
    stopFlag = false;

    try
    {
        while (! threadShouldExit() && ! stopFlag)
        {
            wait (C_passMs);

            // Looked at again after the wait, which stopThread() ends early, so that a stop during
            // the wait does not start one more pass.
            if (threadShouldExit() || stopFlag)
                break;

            xpass();
        }
    }
    catch (...)
    {
        XLogger::Xlog (XLOG_ERROR, "XGenericDSPService->run: Exception detected! Skipping...");
    }
}

void XGenericDSPService::xpass()
{
    std::shared_ptr<XTCPGenericClient> tcp;
    std::shared_ptr<XUDPClient> udp;
    // The lists are taken in one go, each already marked busy, and sent after mainLock is
    // released. A list that another thread holds is left for a later pass.
    std::vector<XGenericMessageProcessingList*> tcpLists, udpLists;

    {
        const juce::ScopedLock sl (mainLock);
        tcp = tcpClient;
        udp = udpClient;

        if (enabled)
        {
            if (tcp != nullptr)
                for (auto& pair : tcpPeriodic)
                    if (! pair.second->busy.exchange (true))
                        tcpLists.push_back (pair.second);

            if (udp != nullptr)
                for (auto& pair : udpPeriodic)
                    if (! pair.second->busy.exchange (true))
                        udpLists.push_back (pair.second);
        }
    }

    for (auto* list : tcpLists)
    {
        const XGenericDSPServiceBusyList busy (list);

        // A device that did not take the last connection is left alone until
        // its back-off ends: asking it every pass would only fill the log.
        if (tcp->XisBackingOff (list->deviceIP, list->remotePort))
            continue;

        for (int i = 0; i < list->XgetNumMessages(); ++i)
        {
            if (! list->XisTimeout (i))
                continue;

            tcp->XsendMessage (list->deviceIP, list->remotePort, list->protocol, false, list->buffers[i], (unsigned int) list->lengths[i]);

            // The gap separates messages: in a list of three it can follow the first and the
            // second, but not the last. Unlike wait(), sleep() is not cut short by a stop.
            if (i < list->XgetNumMessages() - 1 && list->sendGaps[i] > 0)
                juce::Thread::sleep (list->sendGaps[i]);
        }
    }

    for (auto* list : udpLists)
    {
        const XGenericDSPServiceBusyList busy (list);
        // Held for the whole list with its gaps, so other UDP sends and a clear-all wait until the
        // list is done.
        const juce::ScopedLock udpLock (udpSendLock);
        XUDPGenericServer* server = nullptr;

        if (list->localUDPPort > 0)
        {
            const juce::ScopedLock sl (mainLock);
            auto found = udpServersByPort.find (list->localUDPPort);
            server = found != udpServersByPort.end() ? found->second : nullptr;
        }

        for (int i = 0; i < list->XgetNumMessages(); ++i)
        {
            if (! list->XisTimeout (i))
                continue;

            juce::String ip (list->deviceIP);
            auto* bytes = const_cast<unsigned char*> (list->buffers[i]);

            if (server != nullptr)
                server->XsendMessage (ip, list->remotePort, bytes, (unsigned int) list->lengths[i]);
            else
                udp->XsendMessage (ip, list->remotePort, list->localUDPPort, bytes, (unsigned int) list->lengths[i]);

            if (i < list->XgetNumMessages() - 1 && list->sendGaps[i] > 0)
                juce::Thread::sleep (list->sendGaps[i]);
        }
    }

    // Adds up the nominal waits only; time spent sending is not counted, so the clean-up can come
    // later than the constant says. It frees lists that were still busy when a clear-all retired
    // them.
    passCounter += C_passMs;

    if (passCounter > xGenericDSPServiceCleanupEveryMs)
    {
        passCounter = 0;
        XcleanupProcessingLists();
    }
}
