#include "XNetworkStartup.h"

#include "XDeviceListRestore.h"

#include <base/core/XOwnedThreads.h>
#include <base/settings/XSystemSetting.h>
#include <dante/XDanteBase.h>
#include <lua/XLuaDeviceDriverManager.h>
#include <app/console/XConsoleTexts.h>

#include <gui/text/XLabelText.h>
#include <gui/text/XLiteral.h>
#include <network/ostrevin/XOstrevinService.h>
#include <network/pelmor/service/XPelmorService.h>
#include <network/services/XNetworkServices.h>
#include <network/core/XNetworkTimerManager.h>
#include <proxy/dsp/XDSPProxyManager.h>
#include <proxy/core/XDeviceProxyManager.h>
#include <proxy/pelmor/XPelmorDeviceProxy.h>
#include <proxy/physical/XPhysicalDeviceManager.h>
#include <proxy/qb770/XQB770Service.h>

void XNetworkStartup::XinstallTextTables()
{
    XGenericDSPService::C_literalText = [] (int row) { return XLiteral::XgetGuardedText (row); };
    XOstrevinService::C_labelText = [] (int row) { return XLabelText::XgetGuardedText ((XLabelTextID) row); };
    XOstrevinDeviceProxy::C_literalText = [] (int row) { return XLiteral::XgetGuardedText (row); };
}

int XNetworkStartup::XstartNetworkServices()
{
    XinstallTextTables();
    int started = XstartOstrevinService() ? 1 : 0;

    if (XstartPelmorService())
        ++started;

    if (XQB770Service::XgetInstance()->XstartService())
        ++started;

    if (XGenericDSPService::XgetInstance()->XstartService())
        ++started;

    if (X3rdPartyService::XgetInstance()->XstartService())
        ++started;

    return started;
}

bool XNetworkStartup::XstartOstrevinService()
{
    auto* service = XOstrevinService::XgetInstance();
    XinstallTextTables();

    // The service runs with the ports it could bind; the user learns which
    // ones another program holds, all in one box.
    juce::Array<int> unbound;

    if (! service->XstartService (unbound))
    {
        juce::StringArray ports;

        for (int port : unbound)
            ports.add (juce::String (port));

        XMessageBox::XshowWarningMessage (XConsoleTexts::message (116) + "    " + ports.joinIntoString (", ")
                                          + "\n" + XConsoleTexts::message (117));
    }

    // The managers hear the answers to the discovery request.
    service->deviceListeners.XaddListener (XOstrevinDeviceProxyManager::XgetInstance());
    service->dspListeners.XaddListener (XDSPProxyManager::XgetInstance());
    XOstrevinService::XsendDeviceInfoRequest();
    return true;
}

bool XNetworkStartup::XstartPelmorService()
{
    auto* service = XPelmorService::XgetInstance();
    service->XstartClient();

    // The service runs without its port; the user learns that another
    // program holds it. The answer changes nothing.
    if (! service->XstartService())
        XMessageBox::XshowWarningMessage (XConsoleTexts::message (116) + "    " + juce::String (XPelmorService::C_udpPort)
                                          + "\n" + XConsoleTexts::message (117));

    return true;
}

void XNetworkStartup::XstopNetworkServices()
{
    // The generic and third-party services first: their clients carry the
    // proxies' traffic, which the device services' managers no longer take.
    XGenericDSPService::XgetInstance()->XstopService();
    X3rdPartyService::XgetInstance()->XstopService();

    auto* ostrevin = XOstrevinService::XgetInstance();
    ostrevin->deviceListeners.XremoveAllListeners();
    ostrevin->dspListeners.XremoveAllListeners();
    XOstrevinService::XstopService();
    XOstrevinService::XstopClients();

    auto* service = XPelmorService::XgetInstance();
    service->deviceListeners.XremoveAllListeners();
    service->dspListeners.XremoveAllListeners();
    service->XstopService();
    service->XstopClient();

    auto* bridges = XQB770Service::XgetInstance();
    bridges->XstopService();
    bridges->XgetDeviceListeners().XremoveAllListeners();

    // The views' background exchanges (a wall plate's commands, a recovery
    // boot request, a device log) end quickly now that their clients refuse
    // work, and are joined before the proxies and managers they came from go.
    XOwnedThreads::XbackgroundJobs().XjoinAll();
}

void XNetworkStartup::XconnectDeviceManagers()
{
    XQB770Service::XgetInstance()->XgetDeviceListeners().XaddListener (XQB770DeviceProxyManager::XgetInstance());

    auto* dante = XDanteDeviceProxyManager::XgetInstance();
    XDanteBase::XgetInstance()->XaddNetworkListener (dante);

    XOstrevinService::XgetInstance()->deviceListeners.XaddListener (XOstrevinDeviceProxyManager::XgetInstance());

    auto* pelmor = XPelmorDeviceProxyManager::XgetInstance();
    XPelmorDeviceProxy::C_pelmorDeviceProxyMode = 1;
    XPelmorService::XgetInstance()->deviceListeners.XaddListener (pelmor);

    auto* physical = XPhysicalDeviceManager::XgetInstance();

    // The Halvercott DSP is found by the Pelmor line's discovery, but its
    // proxies are kept and announced by a manager of their own.
    for (XDeviceProxyManager* manager : { (XDeviceProxyManager*) dante,
                                          (XDeviceProxyManager*) XOstrevinDeviceProxyManager::XgetInstance(),
                                          (XDeviceProxyManager*) pelmor,
                                          (XDeviceProxyManager*) XQB770DeviceProxyManager::XgetInstance(),
                                          (XDeviceProxyManager*) XHalvercottDeviceProxyManager::XgetInstance() })
    {
        manager->XgetAddedProxyListeners().XaddListener (physical);
        manager->XgetRemovedProxyListeners().XaddListener (physical);
    }

    physical->XsetDeviceListSaving (true);
}

void XNetworkStartup::XrestoreDevices()
{
    const auto file = XPhysicalDeviceManager::XgetDeviceListFile();

    // No lock is held across the restore: the proxy managers take the
    // message-manager lock and call the physical-device manager, which takes
    // its own map lock only around its map. The list is written once at the
    // end instead of after every restored device.
    auto* physical = XPhysicalDeviceManager::XgetInstance();
    physical->XsetDeviceListSaving (false);

    XDeviceListRestore::XProxyManagerTarget target;
    const bool restored = XDeviceListRestore::XrestoreDeviceListFile (file, target);

    physical->XsetDeviceListSaving (true);

    // An unparsable list is left alone for the user to look at; the next
    // change of the devices replaces it.
    if (restored)
        physical->xupdateDeviceListXML();
}

void XNetworkStartup::XprepareDSPProxyManager()
{
    auto* manager = XDSPProxyManager::XgetInstance();

    manager->XresetPeriodicRead();
    manager->XconstructParamDataTypeCache();

    XPelmorService::XgetInstance()->dspListeners.XaddListener (manager);
    XOstrevinService::XgetInstance()->dspListeners.XaddListener (manager);
    XGenericDSPService::XgetInstance()->dspListeners.XaddListener (manager);
    X3rdPartyService::XgetInstance()->dspListeners.XaddListener (manager);
    XLuaDeviceDriverManager::XgetInstance()->XaddLuaDeviceDriverListener (manager);

    // Null once the shut-down has ended the timer.
    if (auto* timer = XNetworkTimerManager::XgetInstance())
        timer->XaddTimerListener (manager);
}
