#include "XProxyShutdown.h"

#include "XDSPProxyManager.h"
#include "XDeviceProxyManager.h"
#include "XPhysicalDeviceManager.h"
#include "XProxyProcessorPool.h"

void XProxyShutdown::XdeleteManagers()
{
    // Running commands end first: they use the proxies the managers own.
    XProxyProcessorPool::XdeleteInstance();
    XPhysicalDeviceManager::XdeleteInstance();
    XQB770DeviceProxyManager::XdeleteInstance();
    XHalvercottDeviceProxyManager::XdeleteInstance();
    XDanteDeviceProxyManager::XdeleteInstance();
    XOstrevinDeviceProxyManager::XdeleteInstance();
    XPelmorDeviceProxyManager::XdeleteInstance();
    XDSPProxyManager::XdeleteInstance();

    // A proxy's timer firing while the managers went may have made the pool
    // again; with no proxy left, that one ends too.
    XProxyProcessorPool::XdeleteInstance();
}
