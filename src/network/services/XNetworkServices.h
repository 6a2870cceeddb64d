#pragma once

#include <base/core/XListenerList.h>
#include "XServiceListeners.h"

#include <network/ostrevin/XOstrevinService.h>

//==============================================================================
/**
    Three of the five network services the start-up brings up: QB770 bridge,
    other makers' control protocols and generic protocols (the Ostrevin and
    Pelmor services are XOstrevinService in network/ostrevin and
    XPelmorService in network/pelmor/service).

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
