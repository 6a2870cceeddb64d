#pragma once

#include <base/core/XListenerList.h>
#include <base/core/XSingletonHolder.h>
#include <network/core/XNetworkListeners.h>
#include <network/services/XServiceListeners.h>

#include <juce_core/juce_core.h>

#include <atomic>
#include <memory>

template <typename> class XSingletonHolder;
class XQB770DeviceID;
class XUDPClient;
class XUDPQB770Server;

//==============================================================================
/**
    Finds QB770 network-to-serial bridges: a thread ("QB770 Network Service")
    broadcasts the 40-byte discovery request to 255.255.255.255:1500 every
    10 s, and each 35-byte reply that reaches the bridge UDP server on port
    1500 becomes a bridge identity for the listeners. It also sends a
    bridge's new configuration.

    The byte layouts are pure functions (XparseDiscoveryReply,
    XbuildConfiguration): addresses travel with their last number first,
    16-bit values and the baud rate least significant byte first.

    Threads: the service thread only sends; replies arrive on the UDP
    server's processing threads; configurations go from a pool thread. The
    listener list is changed at start-up and shut-down only.
*/
class XQB770Service : public juce::Thread,
                      public XServerListener,
                      public XHeldSingleton<XQB770Service>
{
public:
    ~XQB770Service() override;

    /** The UDP client (local port 1500), the bridge server on port 1500 and
        the thread, with the first request due at once. False (logged) when
        the port could not be bound; the thread runs all the same. Message
        thread. */
    bool XstartService();

    /** Stops the server, the thread and the client. Message thread. */
    void XstopService();

    bool XisServiceRunning() const  { return isThreadRunning(); }

    //==============================================================================
    /** Sends the discovery request; false (logged) without client or when the send failed. */
    bool xsendDiscoveryMessage();

    /** Sends the configuration datagram of identity; false (logged) without
        client or when the send failed. */
    bool XsendQB770Config (const XQB770DeviceID& identity);

    //==============================================================================
    /** Fills identity from a reply; false unless it has exactly 35 bytes (the
        service's own 40-byte requests reach the same port). */
    static bool XparseDiscoveryReply (const juce::uint8* data, size_t size, XQB770DeviceID& identity);

    /** The 40-byte configuration datagram of identity. */
    static void XbuildConfiguration (const XQB770DeviceID& identity, juce::uint8 (&datagram)[40]);

    //==============================================================================
    void XtcpConnectionCreatedHandler (XTCPProcessor*, int) override {}
    void XtcpConnectionRemovedHandler (XTCPProcessor*, int) override {}
    void XtcpMessageHandler (int, juce::MemoryBlock&, unsigned int, juce::MemoryBlock&, unsigned int*, unsigned char*) override;

    /** One reply; counts only when it comes from the address it carries.
        A processing thread of the UDP server. */
    void XudpMessageHandler (juce::MemoryBlock& data, unsigned int size, unsigned char* extra) override;

    /** Hands a parsed reply to every listener, last first. */
    void XdeliverReply (const juce::uint8* data, size_t size, const juce::String& senderIP);

    //==============================================================================
    XListenerList<XQB770DeviceServiceListener>& XgetDeviceListeners() noexcept    { return deviceListeners; }

    /** Milliseconds since the last request; a request is due at C_discoveryPeriodMs. */
    int XgetDiscoveryCountdown() const noexcept     { return discoveryCountdown.load(); }

    static const char C_discoverRequest[41];     ///< "0123456789" four times, sent without terminator
    static const juce::String C_broadcastIP;     ///< "255.255.255.255"
    static constexpr int C_port = 1500;
    static constexpr int C_replySize = 35;
    static constexpr int C_configurationSize = 40;
    static constexpr int C_discoveryPeriodMs = 10000;

private:
    XListenerList<XQB770DeviceServiceListener> deviceListeners;
    std::atomic<int> discoveryCountdown { 0 };

    friend class XSingletonHolder<XQB770Service>;
    XQB770Service();
    void run() override;

    std::shared_ptr<XUDPClient> xgetClient() const;

    std::atomic<bool> stopFlag { false };
    mutable juce::CriticalSection clientLock;
    std::shared_ptr<XUDPClient> client;            // guarded by clientLock
    std::unique_ptr<XUDPQB770Server> server;       // message thread

    JUCE_DECLARE_NON_COPYABLE (XQB770Service)
};
