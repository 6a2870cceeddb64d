#pragma once

#include <base/core/XListenerList.h>
#include "X3rdPartyService.h"
#include "XGenericDSPService.h"
#include "XServiceListeners.h"

#include <network/ostrevin/XOstrevinService.h>

//==============================================================================
/**
    The QB770 bridge service, the one network service whose protocol is not
    part of this build (the Ostrevin and Pelmor services are XOstrevinService
    and XPelmorService, the third-party and generic ones X3rdPartyService and
    XGenericDSPService). It keeps the listener list the device manager joins,
    and its XstartService binds nothing: it logs that the service is not
    available and answers false, so no caller can take it for a running
    service.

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
