#include "XConsoleManagers.h"

#include <dante/XDanteBase.h>
#include <lua/XLuaDeviceDriverManager.h>
#include <network/core/XNetworkThreadCleanupManager.h>
#include <network/core/XNetworkTimerManager.h>
#include <network/ostrevin/XOstrevinService.h>
#include <network/pelmor/XPelmor3rdPartyControlService.h>
#include <network/pelmor/service/XPelmorService.h>
#include <network/services/X3rdPartyService.h>
#include <network/services/XGenericDSPService.h>
#include <network/services/XHalvercottService.h>
#include <proxy/core/XDeviceProxyManager.h>
#include <proxy/core/XProxyShutdown.h>
#include <proxy/dante/XDanteDeviceProxyManager.h>
#include <proxy/dsp/XDSPProxyManager.h>
#include <proxy/ostrevin/XOstrevinDeviceProxyManager.h>
#include <proxy/pelmor/XPelmorDeviceProxyManager.h>
#include <proxy/physical/XPhysicalDeviceManager.h>
#include <proxy/qb770/XQB770DeviceProxyManager.h>
#include <proxy/qb770/XQB770Service.h>

#include <juce_events/juce_events.h>

// The services first, then the Dante sink, then the managers that listen to
// them; the DSP proxy manager is given the services its proxies talk through.
XConsoleManagers::XConsoleManagers()
    : halvercottService (*XHalvercottService::XinstallInstance()),
      genericService (*XGenericDSPService::XinstallInstance()),
      thirdPartyService (*X3rdPartyService::XinstallInstance()),
      pelmorControlService (*XPelmor3rdPartyControlService::XinstallInstance()),
      qb770Service (*XQB770Service::XinstallInstance()),
      ostrevinService (*XOstrevinService::XinstallInstance()),
      pelmorService (*XPelmorService::XinstallInstance()),
      dante (*XDanteBase::XinstallInstance()),
      dspProxies (*XDSPProxyManager::XinstallInstance (thirdPartyService, genericService, halvercottService,
                                                       ostrevinService, pelmorService)),
      pelmorProxies (*XPelmorDeviceProxyManager::XinstallInstance()),
      ostrevinProxies (*XOstrevinDeviceProxyManager::XinstallInstance()),
      danteProxies (*XDanteDeviceProxyManager::XinstallInstance()),
      halvercottProxies (*XHalvercottDeviceProxyManager::XinstallInstance()),
      qb770Proxies (*XQB770DeviceProxyManager::XinstallInstance()),
      physicalDevices (*XPhysicalDeviceManager::XinstallInstance())
{
    // The managers' timers and listener lists belong to the message thread.
    JUCE_ASSERT_MESSAGE_THREAD
}

XConsoleManagers::~XConsoleManagers()
{
    JUCE_ASSERT_MESSAGE_THREAD

    // The Lua drivers use the transports and the DSP proxy manager, and the
    // proxies' commands run on the pool: both end before the managers go.
    XLuaDeviceDriverManager::XdeleteInstance();
    XProxyShutdown::XdeleteManagers();
    XDanteBase::XdeleteInstance();

    XPelmorService::XdeleteInstance();
    XOstrevinService::XdeleteInstance();
    XQB770Service::XdeleteInstance();
    XPelmor3rdPartyControlService::XdeleteInstance();
    X3rdPartyService::XdeleteInstance();
    XGenericDSPService::XdeleteInstance();
    XHalvercottService::XdeleteInstance();

    // The services' connections were handed to the reaper on their way out;
    // the timer goes first so that no tick hands it another.
    XNetworkTimerManager::XdeleteInstance();
    XNetworkThreadCleanupManager::XdeleteInstance();
}
