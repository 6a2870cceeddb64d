/*
 * Brings the network side up in four static steps that keep no state of their own and work on
 * process-wide singletons. The services are started, the proxy managers are hooked to them, the
 * saved devices are restored and the DSP proxy manager is connected. The restore belongs after the
 * wiring, because the physical-device manager hears of new proxies through the lists filled there.
 */
#include "XNetworkStartup.h"

#include "XDeviceListRestore.h"

#include <base/settings/XSystemSetting.h>
#include <dante/XDanteBase.h>
#include <lua/XLuaDeviceDriverManager.h>
#include <network/services/XNetworkServices.h>
#include <network/core/XNetworkTimerManager.h>
#include <proxy/XDSPProxyManager.h>
#include <proxy/XDeviceProxyManager.h>
#include <proxy/XOstrevinDeviceProxy.h>
#include <proxy/XPhysicalDeviceManager.h>

int XNetworkStartup::XstartNetworkServices()
{
    int started = 0;

    // The casts give the braced list a single element type, which the loop needs to deduce it. A
    // service that does not start is left out of the count and does not stop the ones after it.
    for (XNetworkService* service : { (XNetworkService*) XOstrevinService::XgetInstance(),
                                      (XNetworkService*) XPelmorService::XgetInstance(),
                                      (XNetworkService*) XQB770Service::XgetInstance(),
                                      (XNetworkService*) X3rdPartyService::XgetInstance(),
                                      (XNetworkService*) XGenericDSPService::XgetInstance() })
        if (service->XstartService())
            ++started;

    return started;
}

void XNetworkStartup::XconnectDeviceManagers()
{
    XQB770Service::XgetInstance()->deviceListeners.XaddListener (XQB770DeviceProxyManager::XgetInstance());

    auto* dante = XDanteDeviceProxyManager::XgetInstance();
    XDanteBase::XgetInstance()->XaddNetworkListener (dante);

    XOstrevinService::XgetInstance()->deviceListeners.XaddListener (XOstrevinDeviceProxyManager::XgetInstance());

    auto* pelmor = XPelmorDeviceProxyManager::XgetInstance();
    // Static, so it holds for all Pelmor proxies; set before the service can announce a device to
    // the manager.
    XPelmorDeviceProxy::C_pelmorDeviceProxyMode = 1;
    XPelmorService::XgetInstance()->deviceListeners.XaddListener (pelmor);

    auto* physical = XPhysicalDeviceManager::XgetInstance();

    // The same physical-device manager goes on both lists of each of the four managers, eight
    // registrations in all.
    for (XDeviceProxyManager* manager : { (XDeviceProxyManager*) dante,
                                          (XDeviceProxyManager*) XOstrevinDeviceProxyManager::XgetInstance(),
                                          (XDeviceProxyManager*) pelmor,
                                          (XDeviceProxyManager*) XQB770DeviceProxyManager::XgetInstance() })
    {
        manager->addedProxyListeners.XaddListener (physical);
        manager->removedProxyListeners.XaddListener (physical);
    }

    // Raised only once the lists above are complete.
    physical->deviceListSaving = true;
}

void XNetworkStartup::XrestoreDevices()
{
    const juce::File file (XSystemSetting::XgetSettings().dataFolder + "/" + XDeviceListRestore::C_fileName);

    // Held for the whole restore; the proxy managers' calls into the
    // physical-device manager take it again on this thread.
    auto* physical = XPhysicalDeviceManager::XgetInstance();
    const juce::ScopedLock sl (physical->deviceLock);

    XDeviceListRestore::XProxyManagerTarget target;
    XDeviceListRestore::XrestoreDeviceListFile (file, target);
}

void XNetworkStartup::XprepareDSPProxyManager()
{
    auto* manager = XDSPProxyManager::XgetInstance();

    // The reset and the cache come before the registrations, so calls arriving through those find
    // the cache built.
    manager->XresetPeriodicRead();
    manager->XconstructParamDataTypeCache();

    XPelmorService::XgetInstance()->dspListeners.XaddListener (manager);
    XOstrevinService::XgetInstance()->dspListeners.XaddListener (manager);
    XGenericDSPService::XgetInstance()->dspListeners.XaddListener (manager);
    XLuaDeviceDriverManager::XgetInstance()->XaddListener (manager);

    // Null once the shut-down has ended the timer.
    if (auto* timer = XNetworkTimerManager::XgetInstance())
        timer->XaddTimerListener (manager);
}
