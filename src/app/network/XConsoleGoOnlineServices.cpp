#include "XConsoleGoOnlineServices.h"

#include <lua/XLuaDeviceDriverManager.h>
#include <network/services/X3rdPartyService.h>
#include <network/services/XGenericDSPService.h>
#include <network/tcp/XTCPClient.h>
#include <proxy/dsp/XDSPProxyManager.h>

void XConsoleGoOnlineServices::XsetDSPPeriodicRead (bool on, int)
{
    if (auto* manager = XDSPProxyManager::XgetExistingInstance())
        manager->XsetPeriodicReadActive (on);
}

void XConsoleGoOnlineServices::XdeactivateThirdPartyConnections()
{
    if (auto client = X3rdPartyService::XgetInstance()->XgetTCPClient())
        client->XinactivateAllConnections();
}

void XConsoleGoOnlineServices::XclearAllGenericProtocolProcessing()
{
    XGenericDSPService::XgetInstance()->XclearAllGenericProtocolProcessing();
}

void XConsoleGoOnlineServices::XclearAllLuaDeviceDriverProcessing()
{
    if (auto* manager = XLuaDeviceDriverManager::XgetExistingInstance())
        manager->XclearAllLuaDeviceDriverProcessing();
}

void XConsoleGoOnlineServices::XinstallServices (bool install) noexcept
{
    static XConsoleGoOnlineServices xConsoleGoOnlineServicesInstance;
    XGoOnlineServices::XsetServices (install ? &xConsoleGoOnlineServicesInstance : nullptr);
}
