#include "XProxyShutdown.h"

#include <proxy/dsp/XDSPProxyManager.h>
#include "XDeviceProxyManager.h"
#include <proxy/physical/XPhysicalDeviceManager.h>
#include "XProxyProcessorPool.h"

void XProxyShutdown::XdeleteManagers()
{
    // Running commands end first: they use the proxies the managers own.
    // While the proxies go, a pool asked for by a proxy's timer refuses work:
    // the deletion of a proxy would wait for a command it started.
    XProxyProcessorPool::XsetClosed (true);
    XProxyProcessorPool::XdeleteInstance();
    XPhysicalDeviceManager::XdeleteInstance();
    XQB770DeviceProxyManager::XdeleteInstance();
    XHalvercottDeviceProxyManager::XdeleteInstance();
    XDanteDeviceProxyManager::XdeleteInstance();
    XOstrevinDeviceProxyManager::XdeleteInstance();
    XPelmorDeviceProxyManager::XdeleteInstance();
    XDSPProxyManager::XdeleteInstance();

    // A pool made meanwhile ends too; one asked for later works again.
    XProxyProcessorPool::XdeleteInstance();
    XProxyProcessorPool::XsetClosed (false);
}
