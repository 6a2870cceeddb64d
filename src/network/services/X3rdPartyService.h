#pragma once

#include <base/core/XLiveInstance.h>
#include "XServiceListeners.h"

#include <base/core/XListenerList.h>
#include <base/core/XSingletonHolder.h>

#include <juce_core/juce_core.h>

#include <atomic>
#include <memory>

template <typename> class XSingletonHolder;
class XTCPClient;
class XUDPClient;

//==============================================================================
/**
    The home of the network clients through which third-party control strings
    (hand-written command strings bound to controls) reach their devices: the
    third-party DSP proxies and the test processor send through its TCP and
    UDP clients and tell its listeners (the DSP proxy manager) what they read.
    Its thread ("3rd Party Network Service") does no work; it only keeps the
    service alive among the application's network services.

    The clients are handed out as shared pointers, so a proxy thread that is
    sending keeps its client alive through a shut-down.
*/
class X3rdPartyService : private juce::Thread,
                         public XHeldSingleton<X3rdPartyService>
{
public:
    /** The service while it exists; null before its first use and after
        its end (objects destroyed at exit leave it through this). */
    static X3rdPartyService* XgetExistingInstance() noexcept   { return XLiveInstance<X3rdPartyService>::Xget(); }

    ~X3rdPartyService() override;

    /** Replaces any previous clients with new ones (registered with the
        network timer), clears the stop flag and starts the thread. */
    bool XstartService();

    /** Sets the stop flag, stops the thread (10000 ms), stops and drops the
        clients. */
    void XstopService();

    bool XisServiceRunning() const noexcept             { return isThreadRunning(); }

    std::shared_ptr<XTCPClient> XgetTCPClient() const;
    std::shared_ptr<XUDPClient> XgetUDPClient() const;

    XListenerList<X3rdPartyDSPServiceListener> dspListeners;

private:
    friend class XSingletonHolder<X3rdPartyService>;
    X3rdPartyService();

    void run() override;

    std::atomic<bool> stopFlag { false };
    mutable juce::CriticalSection clientLock;
    std::shared_ptr<XTCPClient> tcpClient;      // guarded by clientLock
    std::shared_ptr<XUDPClient> udpClient;      // guarded by clientLock

    XLiveInstance<X3rdPartyService> liveInstance { this };     ///< last: cleared first

    JUCE_DECLARE_NON_COPYABLE (X3rdPartyService)
};
