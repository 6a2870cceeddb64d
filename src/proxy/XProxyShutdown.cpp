#include "XProxyShutdown.h"

#include "XDSPProxyManager.h"
#include "XDeviceProxyManager.h"
#include "XPhysicalDeviceManager.h"

void XProxyShutdown::XdeleteManagers()
{
    XPhysicalDeviceManager::XdeleteInstance();
    XQB770DeviceProxyManager::XdeleteInstance();
    XDanteDeviceProxyManager::XdeleteInstance();
    XOstrevinDeviceProxyManager::XdeleteInstance();
    XPelmorDeviceProxyManager::XdeleteInstance();
    XDSPProxyManager::XdeleteInstance();
}
