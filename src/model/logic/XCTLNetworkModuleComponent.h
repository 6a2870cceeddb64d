#pragma once

#include "XCTLCompilableComponent.h"
#include "XCTLNetworkTransport.h"

#include <base/parameters/XUniqueID.h>

#include <deque>

//==============================================================================
/**
    What a network block has received and not yet put on its output: copies
    of the chunks or datagrams in arrival order, at most C_limit of them. A
    full queue drops what arrives and logs one ERROR line per burst (until a
    pass takes a chunk again), so a flooding peer cannot exhaust the memory.

    Transport threads append; the pass takes. Never held while logging.
*/
class XCTLReceiveQueue
{
public:
    static constexpr int C_limit = 1024;

    /** Appends a copy of the first length bytes (nothing for 0). owner names
        the block in the drop line. Transport thread. */
    void Xappend (const void* data, unsigned int length, const char* owner);

    /** Takes the first chunk into bytes; false when there is none. */
    bool XtakeFirst (juce::MemoryBlock& bytes);

    bool XisEmpty() const;
    int Xsize() const;

    /** Releases every chunk. */
    void Xclear();

    /** The receive lock; the TCP input block keeps its connection table under it too. */
    juce::CriticalSection& XgetLock() noexcept          { return lock; }

private:
    mutable juce::CriticalSection lock;
    std::deque<juce::MemoryBlock> chunks;
    bool dropping = false;
};

//==============================================================================
/**
    The base of the blocks that receive from the network: the receive queue,
    and the step of a pass that puts the first queued chunk on a byte-stream
    output, reports it, and asks for another pass while more are queued.

    The settings (ports, addresses, modes) are MODULE parameters of type 0
    read at initialisation from the current values, channel 255; a setting
    changed from the network only takes effect at the next initialisation.
*/
class XCTLNetworkModuleComponent : public XCTLCompilableComponent
{
public:
    ~XCTLNetworkModuleComponent() override = default;

protected:
    /** name prefixes the block's log lines. */
    explicit XCTLNetworkModuleComponent (const char* name) : className (name) {}

    /** Queues a received chunk and wakes the driver (also for an empty one). */
    void xreceived (const void* data, unsigned int length);

    /** Delivers at most one queued chunk to output: copied into lastReceived,
        written as a binary value with both flags raised and reported under
        target; then wakes the driver again while more are queued. */
    void xdeliverReceived (juce::var** values, juce::uint8* setFlags, juce::uint8* changedFlags, int output,
                           juce::MemoryBlock& lastReceived, juce::String& target,
                           juce::Array<juce::String*>& targets, juce::StringArray& texts);

    /** The key of setting p (type 0, channel 255, aux 0) and of live value p
        (type 9). */
    static constexpr juce::uint32 xsettingKey (juce::uint8 p) noexcept  { return XmakeParameterKey (0, 255, 0, p); }
    static constexpr juce::uint32 xvalueKey (juce::uint8 p) noexcept    { return XmakeParameterKey (9, 255, 0, p); }

    /** Reads setting p into holder, which keeps its value when the block
        holds none. */
    void xreadSetting (juce::uint8 p, juce::var& holder)    { xreadCurrentValue (xsettingKey (p), holder); }

    /** The binary data of a byte-stream input value (empty for any other kind). */
    static juce::MemoryBlock xbytesOf (const juce::var& value);

    /** The report text of bytes: lower-case hexadecimal, two digits a byte. */
    static juce::String xtextOf (const juce::MemoryBlock& bytes);

    /** Whether input i's buffer holds a value that changed in this pass. */
    static bool xisInputNew (const juce::uint8* setFlags, const juce::uint8* changedFlags, int buffer) noexcept
    {
        return setFlags[buffer] != 0 && changedFlags[buffer] != 0;
    }

    /** The current network transport; logs and answers null when none is
        installed. */
    XCTLNetworkTransport* xgetTransport (int port) const;

    const char* const className;
    XCTLReceiveQueue receiveQueue;

private:
    JUCE_DECLARE_NON_COPYABLE (XCTLNetworkModuleComponent)
};

//==============================================================================
/**
    TCP input block (800002, "BTCPIN_C"): a TCP server on the port of setting
    2. Every chunk a client sends becomes, one per pass, the value of output 0
    "Rx"; every new value of input 0 "Tx" goes to every connected client
    (setting 3 = 0) or to the client that sent last.

    Parameters: 0 "Tx" and 1 "Rx" (reported), 2 port, 3 destination, 4 idle
    time-out index (10 s, 1 min, 5 min, never).

    The connection table, the id pool and the last connection id are kept
    under the receive lock: the accepting, timer and connection threads
    write them, the pass reads them.
*/
class XCTLBTCPIN_CComponent final : public XCTLNetworkModuleComponent,
                                    private XCTLTCPServerListener
{
public:
    XCTLBTCPIN_CComponent();
    ~XCTLBTCPIN_CComponent() override;

    void XinitializeProcessControl() override;
    void XcleanupProcessControl() override;

    /** True while a chunk waits or "Tx" changed; the flag does not count. */
    bool XneedToProcessModule (const juce::uint8* changedFlags) override;

    XCTL_DECLARE_BLOCK_PASS

    /** Channel 255 only: 4 the idle time-out (also of a running server), 3 the
        destination; any of them raises the flag. */
    XCTL_DECLARE_BLOCK_NETWORK_UPDATE

    /** The server's events; public for the transport and for tests. */
    XCTLTCPServerListener& XgetServerListener() noexcept   { return *this; }

    /** The idle time-out of "Connection Timeout" index 0 to 3, in milliseconds. */
    static constexpr int C_idleTimeouts[4] = { 10000, 60000, 300000, 0 };

private:
    void XtcpConnectionCreatedHandler (XCTLTCPConnection* connection, int port) override;
    void XtcpConnectionRemovedHandler (XCTLTCPConnection* connection, int port) override;
    void XtcpMessageHandler (int connectionId, const void* data, unsigned int length) override;

    juce::String txTarget, rxTarget;
    juce::MemoryBlock lastTx, lastRx;
    int port = 1024;
    std::atomic<bool> sendToAll { false };
    std::atomic<int> idleTimeout { C_idleTimeouts[0] };
    std::unique_ptr<XCTLTCPServer> server;

    // Under the receive lock.
    int lastConnectionID = -1;
    juce::HashMap<int, XCTLTCPConnection*> connections { 101 };
    std::unique_ptr<XUnique32BitID> connectionIDs;

    JUCE_DECLARE_NON_COPYABLE (XCTLBTCPIN_CComponent)
};

//==============================================================================
/**
    The receiving half of the UDP blocks: a UDP server bound to the local
    port; every datagram (cut to 1024 bytes) becomes, one per pass, the value
    of output 0.
*/
class XCTLUDPReceivingComponent : public XCTLNetworkModuleComponent,
                                  private XCTLUDPServerListener
{
public:
    ~XCTLUDPReceivingComponent() override = default;

    /** The server's events; public for the transport and for tests. */
    XCTLUDPServerListener& XgetServerListener() noexcept   { return *this; }

protected:
    XCTLUDPReceivingComponent (const char* name, juce::uint8 receiveParameter);

    /** Binds the server to localPort unless it is 0 or less; raises the flag
        unless binding failed. */
    void xopenServer();

    /** Stops and releases the server and drops what is queued. */
    void xcloseServer();

    /** The receiving step of a pass and the lowering of the flag. */
    void xreceiveAndFinish (juce::var** values, juce::uint8* setFlags, juce::uint8* changedFlags,
                            juce::Array<juce::String*>& targets, juce::StringArray& texts);

    const juce::uint8 receiveParameter;
    juce::String rxTarget;
    juce::MemoryBlock lastRx;
    int localPort = 0;
    std::unique_ptr<XCTLUDPServer> server;

private:
    void XudpMessageHandler (const void* data, unsigned int length) override;

    JUCE_DECLARE_NON_COPYABLE (XCTLUDPReceivingComponent)
};

/** UDP input block (800003, "BUDPIN_C"): parameters 0 the received value, 1
    the port. */
class XCTLBUDPIN_CComponent final : public XCTLUDPReceivingComponent
{
public:
    XCTLBUDPIN_CComponent();
    ~XCTLBUDPIN_CComponent() override;

    void XinitializeProcessControl() override;
    void XcleanupProcessControl() override;

    /** True while a datagram waits. */
    bool XneedToProcessModule (const juce::uint8* changedFlags) override;

    XCTL_DECLARE_BLOCK_PASS
};

/** UDP server and client block (800007, "BUDPIO_C"): what reaches input 0
    "Tx" leaves as one datagram from the local port to the remote address and
    port. Parameters 0 "Tx", 1 "Rx", 2 remote address, 3 remote port, 4 local
    port. */
class XCTLBUDPIO_CComponent final : public XCTLUDPReceivingComponent
{
public:
    XCTLBUDPIO_CComponent();
    ~XCTLBUDPIO_CComponent() override;

    void XinitializeProcessControl() override;
    void XcleanupProcessControl() override;

    /** True while a datagram waits, the flag is raised or an input changed. */
    bool XneedToProcessModule (const juce::uint8* changedFlags) override;

    XCTL_DECLARE_BLOCK_PASS

private:
    juce::String txTarget, remoteAddress;
    juce::MemoryBlock lastTx;
    int remotePort = 1024;
};

//==============================================================================
/**
    TCP client block (800004, "BTCPOUTC"): every new value of input 0 "Tx" is
    written to the remote address and port over a pooled connection opened on
    the first send; chunks the remote end sends become, one per pass, the
    value of output 0 "Rx". Output 1 "Connecting" is true in the passes whose
    send tried to open a connection, output 2 "Connected" while one is up.

    Parameters: 0 "Tx", 1 "Rx", 2 "Connecting", 3 "Connected" (reported), 4
    address, 5 port, 6 keep connected (1) or close when idle.

    Runs in every pass.
*/
class XCTLBTCPOUTCComponent final : public XCTLNetworkModuleComponent,
                                    private XCTLTCPClientListener
{
public:
    XCTLBTCPOUTCComponent();
    ~XCTLBTCPOUTCComponent() override;

    void XinitializeProcessControl() override;
    void XcleanupProcessControl() override;

    /** Always true. */
    bool XneedToProcessModule (const juce::uint8* changedFlags) override;

    XCTL_DECLARE_BLOCK_PASS

    /** The client's events; public for the transport and for tests. */
    XCTLTCPClientListener& XgetClientListener() noexcept   { return *this; }

    /** The idle time-out of the client's connections, in milliseconds. */
    static constexpr int C_idleTimeout = 2000;

private:
    void XtcpClientMessageHandler (int transport, const void* data, unsigned int length) override;

    void xsetLogicOutput (juce::var** values, juce::uint8* setFlags, juce::uint8* changedFlags, int output,
                          bool value, juce::String& target, juce::Array<juce::String*>& targets, juce::StringArray& texts);

    juce::String txTarget, rxTarget, connectingTarget, connectedTarget;
    juce::MemoryBlock lastTx, lastRx;
    bool connecting = false, connected = false;
    juce::String remoteAddress;
    int remotePort = 1024;
    bool keepConnected = true;
    std::unique_ptr<XCTLTCPClient> client;

    JUCE_DECLARE_NON_COPYABLE (XCTLBTCPOUTCComponent)
};

//==============================================================================
/**
    UDP client block (800005, "BUDPOUTC"): every new value of its input
    leaves as one datagram to the remote address and port, from the local
    port (0: any). Parameters: 0 the value (reported), 1 address, 2 remote
    port, 3 local port.
*/
class XCTLBUDPOUTCComponent final : public XCTLNetworkModuleComponent
{
public:
    XCTLBUDPOUTCComponent();
    ~XCTLBUDPOUTCComponent() override;

    void XinitializeProcessControl() override;
    void XcleanupProcessControl() override;

    XCTL_DECLARE_BLOCK_PASS

private:
    juce::String valueTarget, remoteAddress;
    juce::MemoryBlock lastSent;
    int remotePort = 1024, localPort = 0;
    std::unique_ptr<XCTLUDPClient> client;

    JUCE_DECLARE_NON_COPYABLE (XCTLBUDPOUTCComponent)
};
