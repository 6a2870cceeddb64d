#pragma once

#include <network/core/XNetworkListeners.h>

#include <base/core/XSingletonHolder.h>
#include <base/parameters/XUniqueID.h>

//==============================================================================
/** Serves the lines of 3rd-party controllers connected to a TCP server of
    protocol 5, through XPelmor3rdPartyControlService. */
class XPelmor3rdPartyControlServiceListener
{
public:
    virtual ~XPelmor3rdPartyControlServiceListener() = default;

    /** A controller connected; its connection has the ID from now on. */
    virtual void XthirdPartyConnectionCreated (unsigned int connectionID) = 0;

    /** The controller's connection has gone. */
    virtual void XthirdPartyConnectionRemoved (unsigned int connectionID) = 0;

    /** One line (message, length bytes, its CR included). The answer goes into
        reply (replyCapacity bytes), its length into replyLength; the
        listeners share the buffer and the length, so a later one may replace
        or extend what an earlier one wrote. On the connection's thread. */
    virtual void XthirdPartyMessageHandler (unsigned int connectionID, const unsigned char* message, unsigned int length,
                                            unsigned char* reply, unsigned int replyCapacity, unsigned int& replyLength) = 0;
};

//==============================================================================
/**
    The server listener of 3rd-party control connections: numbers each
    connection of a protocol-5 TCP server and lets its own listeners answer
    each line. Its thread ("Pelmor 3rd Party Control Service") only idles.

    One process-wide instance. Listeners are added before a server runs and
    removed after it stopped; the handlers run on the connections' threads,
    several at once.
*/
class XPelmor3rdPartyControlService : public juce::Thread,
                                      public XServerListener,
                                      public XHeldSingleton<XPelmor3rdPartyControlService>
{
public:
    XPelmor3rdPartyControlService();
    ~XPelmor3rdPartyControlService() override;

    void XaddListener (XPelmor3rdPartyControlServiceListener* listener);
    void XremoveListener (XPelmor3rdPartyControlServiceListener* listener);

    /** Sets the stop flag; the thread ends within 100 ms. */
    void XstopService() noexcept  { stopRequested = true; }

    void XtcpConnectionCreatedHandler (XTCPProcessor* processor, int port) override;
    void XtcpConnectionRemovedHandler (XTCPProcessor* processor, int port) override;
    void XtcpMessageHandler (int connectionId, juce::MemoryBlock& message, unsigned int length,
                             juce::MemoryBlock& reply, unsigned int* replyLength, unsigned char* status) override;
    void XudpMessageHandler (juce::MemoryBlock&, unsigned int, unsigned char*) override {}

    /** The connections known now. */
    int XgetConnectionCount() const;

    static constexpr unsigned int C_replyCapacity = 1024;

private:
    void run() override;
    juce::Array<XPelmor3rdPartyControlServiceListener*> xgetListeners() const;

    std::atomic<bool> stopRequested { false };
    juce::CriticalSection lock;                  ///< guards the IDs and the map
    XUnique32BitID connectionIDs;
    juce::HashMap<int, XTCPProcessor*> connections { 101 };
    juce::CriticalSection listenerLock;
    juce::Array<XPelmor3rdPartyControlServiceListener*> listeners;

    JUCE_DECLARE_NON_COPYABLE (XPelmor3rdPartyControlService)
};
