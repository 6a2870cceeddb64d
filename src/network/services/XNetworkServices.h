#pragma once

#include <base/core/XListenerList.h>
#include "XServiceListeners.h"

//==============================================================================
/**
    The five network services the start-up brings up: Ostrevin, Pelmor, QB770
    bridge, other makers' control protocols and generic protocols.

    Their protocols, clients and UDP servers are not part of this build. Each
    service keeps the listener lists the device and DSP managers join, and its
    XstartService binds nothing: it logs that the service is not available and
    answers false, so no caller can take it for a running service.

    Static singletons; lists are filled on the message thread.
*/
class XNetworkService
{
public:
    virtual ~XNetworkService() = default;

    /** Would open the service's ports and start its thread; logs at WARNING
        that the service is not available and returns false. */
    bool XstartService();

    /** False: no service thread runs in this build. */
    bool XisServiceRunning() const noexcept  { return false; }

protected:
    explicit XNetworkService (const char* serviceName) : name (serviceName) {}

private:
    const char* name;
};

class XOstrevinService : public XNetworkService
{
public:
    static XOstrevinService* XgetInstance();

    XListenerList<XOstrevinDeviceServiceListener> deviceListeners;
    XListenerList<XOstrevinDSPServiceListener> dspListeners;

private:
    XOstrevinService() : XNetworkService ("XOstrevinService") {}
};

class XPelmorService : public XNetworkService
{
public:
    static XPelmorService* XgetInstance();

    XListenerList<XPelmorDeviceServiceListener> deviceListeners;
    XListenerList<XPelmorDSPServiceListener> dspListeners;

private:
    XPelmorService() : XNetworkService ("XPelmorService") {}
};

class XQB770Service : public XNetworkService
{
public:
    static XQB770Service* XgetInstance();

    XListenerList<XQB770DeviceServiceListener> deviceListeners;

private:
    XQB770Service() : XNetworkService ("XQB770Service") {}
};

class X3rdPartyService : public XNetworkService
{
public:
    static X3rdPartyService* XgetInstance();

    XListenerList<X3rdPartyDSPServiceListener> dspListeners;

private:
    X3rdPartyService() : XNetworkService ("X3rdPartyService") {}
};

class XGenericDSPService : public XNetworkService
{
public:
    static XGenericDSPService* XgetInstance();

    XListenerList<XGenericDSPServiceListener> dspListeners;

private:
    XGenericDSPService() : XNetworkService ("XGenericDSPService") {}
};
