#include "XPhysicalDeviceManager.h"

#include <proxy/core/XDeviceProxyManager.h>
#include <proxy/pelmor/XDravoDeviceProxy.h>
#include <proxy/pelmor/XGlivenDeviceProxy.h>
#include <proxy/halvercott/XHalvercottDSPDeviceProxy.h>
#include "XHalvercottDSPPhysicalDevice.h"
#include <proxy/pelmor/XPelmorControlDeviceProxy.h>
#include <proxy/ostrevin/XOstrevinDSPDeviceProxy.h>
#include <proxy/ostrevin/XOstrevinMiniDeviceProxy.h>
#include <proxy/ostrevin/XOstrevinPanelDeviceProxy.h>
#include <proxy/ostrevin/XOstrevinSMDeviceProxy.h>
#include <proxy/pelmor/XPelmorZNBIODeviceProxy.h>
#include "XPelmorZNBIOPhysicalDevice.h"
#include "XQB770PhysicalDevice.h"

#include <base/core/XLogger.h>
#include <base/identities/XDanteDeviceID.h>
#include <base/identities/XOstrevinDeviceID.h>
#include <base/identities/XQB770DeviceID.h>
#include <base/settings/XFileReplacement.h>
#include <base/settings/XSystemSetting.h>
#include <base/settings/XXMLUtility.h>
#include <base/utilities/XUtility.h>

#include <cstring>

const char* const XPhysicalDeviceManager::C_deviceListFileName = "Devices.xml";

namespace
{
    XSingletonHolder<XPhysicalDeviceManager> physicalDeviceManagerHolder;

    // Devices come in bursts (a network of them answering one discovery, each
    // then going online): one write when the burst is over, and at least one
    // every two seconds while a long one lasts.
    const juce::String xPhysicalDeviceManagerWriteMessage ("list write");
    constexpr int xPhysicalDeviceManagerSettleMs = 250;
    constexpr juce::uint32 xPhysicalDeviceManagerLongestWaitMs = 2000;

    const char* const xPhysicalDeviceManagerModuleTypes[] = { "Pelmor Module", "ZNB2 Module", "Vek Device", "Tarpa Device" };

    juce::String xPhysicalDeviceManagerMacText (const juce::uint8* mac)
    {
        return mac != nullptr ? XUtility::XconvertMacAddressToString (mac).toUpperCase() : juce::String();
    }

    /** The proxy of a Dante device of this build: a device proxy holding a
        Dante identity (the maker's own families have their own classes). */
    const XDanteDeviceID* xPhysicalDeviceManagerDanteIdentity (XDeviceProxy* proxy)
    {
        if (proxy == nullptr || dynamic_cast<XOstrevinDeviceProxy*> (proxy) != nullptr)
            return nullptr;

        return dynamic_cast<const XDanteDeviceID*> (proxy->XgetDeviceID());
    }

    using XPhysicalDeviceMaker = XProxyPhysicalDevice* (*) (XDeviceProxy*);

    template <typename DeviceClass>
    XProxyPhysicalDevice* xPhysicalDeviceManagerMake (XDeviceProxy* proxy)
    {
        return new DeviceClass (proxy);
    }

    struct XPhysicalDeviceManagerRow
    {
        KavrelObjectID deviceClass;
        bool pairing;
        const char* missingDefinition;
        XPhysicalDeviceMaker make;
    };

    template <typename ProxyClass>
    bool xPhysicalDeviceManagerIs (XDeviceProxy* proxy)
    {
        return dynamic_cast<ProxyClass*> (proxy) != nullptr;
    }

    struct XPhysicalDeviceManagerProxyRow
    {
        bool (*matches) (XDeviceProxy*);
        XPhysicalDeviceManagerRow row;
    };

    // Proxy classes in the order they are tried: subclasses before their bases.
    const XPhysicalDeviceManagerProxyRow xPhysicalDeviceManagerRows[] =
    {
        { &xPhysicalDeviceManagerIs<XOstrevinDSPDeviceProxy>,   { 320002, true,  "Ostrevin DSP Device Definition is null",    &xPhysicalDeviceManagerMake<XOstrevinDSPPhysicalDevice> } },
        { &xPhysicalDeviceManagerIs<XOstrevinMiniDeviceProxy>,  { 320003, false, "Ostrevin Mini Device Definition is null",   &xPhysicalDeviceManagerMake<XOstrevinMiniPhysicalDevice> } },
        { &xPhysicalDeviceManagerIs<XOstrevinTouchDeviceProxy>, { 320004, false, "Ostrevin Touch Device Definition is null",  &xPhysicalDeviceManagerMake<XOstrevinTouchPhysicalDevice> } },
        { &xPhysicalDeviceManagerIs<XOstrevinPCDeviceProxy>,    { 320005, false, "Ostrevin PC Device Definition is null",     &xPhysicalDeviceManagerMake<XOstrevinPCPhysicalDevice> } },
        { &xPhysicalDeviceManagerIs<XOstrevinSMDeviceProxy>,    { 320006, false, "Ostrevin SM Device Definition is null",     &xPhysicalDeviceManagerMake<XOstrevinSMPhysicalDevice> } },
        { &xPhysicalDeviceManagerIs<XPelmorZNBIODeviceProxy>,   { 320013, true,  "Pelmor ZNB_IO Device Definition is null",   &xPhysicalDeviceManagerMake<XPelmorZNBIOPhysicalDevice> } },
        { &xPhysicalDeviceManagerIs<XPelmorDSPDeviceProxy>,     { 320008, true,  "Pelmor DSP Device Definition is null",      &xPhysicalDeviceManagerMake<XPelmorDSPPhysicalDevice> } },
        { &xPhysicalDeviceManagerIs<XPelmorControlDeviceProxy>, { 320009, false, "Pelmor Control Device Definition is null",  &xPhysicalDeviceManagerMake<XPelmorControlPhysicalDevice> } },
        { &xPhysicalDeviceManagerIs<XGlivenDeviceProxy>,        { 320011, false, "Gliven Device Definition is null",          &xPhysicalDeviceManagerMake<XGlivenPhysicalDevice> } },
        { &xPhysicalDeviceManagerIs<XZNBQuiloDeviceProxy>,      { 320014, false, "ZNB Quilo Device Definition is null",       &xPhysicalDeviceManagerMake<XZNBQuiloPhysicalDevice> } },
        { &xPhysicalDeviceManagerIs<XDravoDeviceProxy>,         { 320012, false, "Dravo Device Definition is null",           &xPhysicalDeviceManagerMake<XDravoPhysicalDevice> } },
        { &xPhysicalDeviceManagerIs<XHalvercottDSPDeviceProxy>, { XHalvercottDSPPhysicalDevice::C_objectID, false, nullptr, &xPhysicalDeviceManagerMake<XHalvercottDSPPhysicalDevice> } },
        // Any other proxy of the Pelmor line is taken as a processor.
        { &xPhysicalDeviceManagerIs<XPelmorDeviceProxy>,        { 320008, true,  "Pelmor DSP Device Definition is null",      &xPhysicalDeviceManagerMake<XPelmorDSPPhysicalDevice> } }
    };

    /** The physical device of a proxy, by its class (subclasses first). */
    bool xPhysicalDeviceManagerRowFor (XDeviceProxy* proxy, XPhysicalDeviceManagerRow& row)
    {
        for (auto& candidate : xPhysicalDeviceManagerRows)
        {
            if (candidate.matches (proxy))
            {
                row = candidate.row;
                return true;
            }
        }

        // The bridge and Dante devices run on device proxies their identity
        // tells apart.
        if (dynamic_cast<XDanteDeviceID*> (proxy->XgetDeviceID()) != nullptr)
            row = { 320007, false, nullptr, &xPhysicalDeviceManagerMake<XProxyPhysicalDevice> };
        else if (dynamic_cast<XQB770DeviceID*> (proxy->XgetDeviceID()) != nullptr)
            row = { 320010, false, nullptr, &xPhysicalDeviceManagerMake<XQB770PhysicalDevice> };
        else if (dynamic_cast<XOstrevinDeviceProxy*> (proxy) != nullptr || dynamic_cast<XOstrevinDeviceID*> (proxy->XgetDeviceID()) != nullptr)
            row = { 320001, false, nullptr, &xPhysicalDeviceManagerMake<XOstrevinPhysicalDevice> };
        else
            row = { 320000, false, nullptr, &xPhysicalDeviceManagerMake<XProxyPhysicalDevice> };

        return true;
    }

    template <typename Fn>
    void xPhysicalDeviceManagerTell (XListenerList<XPhysicalDeviceListener>& list, Fn&& fn)
    {
        auto listeners = list.XgetListeners();

        for (int i = listeners.size(); --i >= 0;)
            fn (*listeners.getUnchecked (i));
    }
}

XPhysicalDeviceManager* XPhysicalDeviceManager::XgetInstance()          { return physicalDeviceManagerHolder.XgetInstance(); }
XPhysicalDeviceManager* XPhysicalDeviceManager::XinstallInstance()      { return physicalDeviceManagerHolder.XinstallInstance(); }
XPhysicalDeviceManager* XPhysicalDeviceManager::XgetExistingInstance()  { return physicalDeviceManagerHolder.XgetExistingInstance(); }
void XPhysicalDeviceManager::XdeleteInstance()                          { physicalDeviceManagerHolder.XdeleteInstance(); }

XPhysicalDeviceManager::XPhysicalDeviceManager()
{
    addActionListener (this);
}

XPhysicalDeviceManager::~XPhysicalDeviceManager()
{
    removeActionListener (this);
    stopTimer();

    // A change still waiting is written while the devices are there.
    if (listWriteQueued.exchange (false) && deviceListSaving)
        xwriteDeviceListFile (false);

    std::map<juce::uint64, std::unique_ptr<XProxyPhysicalDevice>> owned;

    {
        const juce::ScopedLock sl (deviceLock);
        owned.swap (devices);
        pendingAdded.clear();
    }

    owned.clear();

    const juce::ScopedLock wl (waitingLock);
    danteWaitingByName.clear();
    danteWaitingByMac.clear();
}

//==============================================================================
XProxyPhysicalDevice* XPhysicalDeviceManager::xcreateDevice (XDeviceProxy* proxy, bool& pairing)
{
    XPhysicalDeviceManagerRow row {};
    xPhysicalDeviceManagerRowFor (proxy, row);

    if (row.missingDefinition != nullptr)
    {
        auto* family = dynamic_cast<XOstrevinDeviceProxy*> (proxy);

        if (family == nullptr || family->XgetDeviceDefinitionCache() == nullptr)
        {
            XLogger::Xlog (XLOG_ERROR, juce::String ("XPhysicalDeviceManager::XproxyAddedHandler: ") + row.missingDefinition
                                         + ". Abort Adding Device!");
            return nullptr;
        }
    }

    // Built as the factory builds: object id and owner, then initialised.
    auto* device = row.make (proxy);
    device->objectID = row.deviceClass;
    device->XobjectInitialize();
    pairing = row.pairing;
    return device;
}

void XPhysicalDeviceManager::XproxyAddedHandler (XDeviceProxy* proxy)
{
    if (proxy == nullptr || proxy->XgetDeviceID() == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XPhysicalDeviceManager::XproxyAddedHandler: Null Device Proxy object to add. Abort Adding Device!");
        return;
    }

    const auto id = proxy->XgetDeviceID()->deviceID;

    if (auto* dante = xPhysicalDeviceManagerDanteIdentity (proxy))
    {
        const auto name = dante->deviceName.toUpperCase();
        const auto mac = xPhysicalDeviceManagerMacText (dante->danteMac[0]);
        bool module = false;

        for (auto* type : xPhysicalDeviceManagerModuleTypes)
            module = module || dante->danteProductType == type;

        if (module || XUtility::XisKavrelDanteName (name))
        {
            XProxyPhysicalDevice* owner = nullptr;

            if (module)
            {
                const juce::ScopedLock sl (deviceLock);

                for (auto& entry : devices)
                {
                    auto* pelmor = dynamic_cast<XPelmorDeviceProxy*> (entry.second->XgetDeviceProxy());

                    if (pelmor != nullptr && xPhysicalDeviceManagerMacText (pelmor->XgetDeviceDante1MacAddress()) == mac)
                    {
                        owner = entry.second.get();
                        break;
                    }
                }
            }
            else
            {
                owner = XgetDeviceWithMacName (name);
            }

            if (owner != nullptr)
            {
                xattachDante (owner, proxy);
                xtellDanteAdded (owner);
            }
            else
            {
                const juce::ScopedLock wl (waitingLock);
                auto& waiting = module ? danteWaitingByMac : danteWaitingByName;
                waiting.emplace (module ? mac : name, proxy);
            }

            xwriteIfSaving();
            return;
        }
    }

    // Before its tile is made, which shows the login.
    xgiveSavedLogin (id, proxy);

    bool pairing = false;
    auto* device = xcreateDevice (proxy, pairing);

    if (device == nullptr)
        return;

    const bool paired = pairing && xsearchDanteComponentForKavrelDevice (proxy, device);

    // The proxy's notices of a new identity, name, design or firmware state
    // rewrite the list, whatever family it is of; a second registration
    // changes nothing.
    proxy->addActionListener (this);

    if (xaddDevice (id, device) && paired)
        xtellDanteAdded (device);

    xwriteIfSaving();
}

namespace
{
    /** Only the device lines that log in keep a password entered here. */
    void xofferSavedLogin (XDeviceProxy* proxy, const juce::String& password)
    {
        if (auto* line = dynamic_cast<XOstrevinDeviceProxy*> (proxy))
            line->XtakeSavedLocalPassword (password);
    }
}

void XPhysicalDeviceManager::XtakeSavedLogin (juce::uint64 deviceId, const juce::String& password)
{
    if (password.isEmpty())
        return;

    if (auto* device = XgetDevice (deviceId))
    {
        xofferSavedLogin (device->XgetDeviceProxy(), password);
        return;
    }

    const juce::ScopedLock sl (savedLoginLock);
    savedLogins[deviceId] = password;
}

void XPhysicalDeviceManager::xgiveSavedLogin (juce::uint64 id, XDeviceProxy* proxy)
{
    juce::String saved;

    {
        const juce::ScopedLock sl (savedLoginLock);
        const auto found = savedLogins.find (id);

        if (found == savedLogins.end())
            return;

        saved = found->second;
        savedLogins.erase (found);
    }

    xofferSavedLogin (proxy, saved);
}

bool XPhysicalDeviceManager::xaddDevice (juce::uint64 id, XProxyPhysicalDevice* device)
{
    std::unique_ptr<XProxyPhysicalDevice> refused;

    {
        const juce::ScopedLock sl (deviceLock);
        auto& slot = devices[id];

        if (slot != nullptr)
        {
            if (slot.get() != device)
            {
                XLogger::Xlog (XLOG_ERROR, "XPhysicalDeviceManager::XaddDevice: try to add in duplicate device");
                refused.reset (device);
            }
        }
        else
        {
            slot.reset (device);
            pendingAdded.add (device);
            keptEntries.erase (id);
        }
    }

    if (refused != nullptr)
        return false;

    sendActionMessage (XBaseProxy::C_actionText[XPROXY_ACTION_DEVICES_WAITING]);
    return true;
}

void XPhysicalDeviceManager::XproxyUpdatedHandler (XDeviceProxy* proxy)
{
    auto* device = proxy != nullptr && proxy->XgetDeviceID() != nullptr ? XgetDevice (proxy->XgetDeviceID()->deviceID) : nullptr;

    if (device == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XPhysicalDeviceManager::XproxyUpdatedHandler: Null Device Proxy object to update. Abort operation!");
        return;
    }

    if (xsearchDanteComponentForKavrelDevice (proxy, device))
        xtellDanteAdded (device);

    xwriteIfSaving();
}

void XPhysicalDeviceManager::XproxyRemovedHandler (XDeviceProxy* proxy)
{
    if (proxy == nullptr)
    {
        xwriteIfSaving();
        return;
    }

    // No device keeps a pointer to a proxy that is going: a Dante module
    // stops being anyone's auxiliary proxy and stops waiting.
    xforgetDanteProxy (proxy);

    std::unique_ptr<XProxyPhysicalDevice> removed;

    if (proxy->XgetDeviceID() != nullptr)
    {
        const juce::ScopedLock sl (deviceLock);
        auto found = devices.find (proxy->XgetDeviceID()->deviceID);

        if (found != devices.end() && found->second->XgetDeviceProxy() == proxy)
        {
            removed = std::move (found->second);
            devices.erase (found);
            pendingAdded.removeAllInstancesOf (removed.get());
        }
    }

    if (removed != nullptr)
        xPhysicalDeviceManagerTell (removedListeners, [&] (XPhysicalDeviceListener& l) { l.XdeviceRemovedHandler (removed.get()); });

    removed.reset();
    proxy->removeActionListener (this);
    xwriteIfSaving();
}

void XPhysicalDeviceManager::xforgetDanteProxy (XDeviceProxy* dante)
{
    {
        const juce::ScopedLock wl (waitingLock);

        for (auto* map : { &danteWaitingByName, &danteWaitingByMac })
            for (auto it = map->begin(); it != map->end();)
                it = it->second == dante ? map->erase (it) : std::next (it);
    }

    juce::Array<XProxyPhysicalDevice*> holders;

    {
        const juce::ScopedLock sl (deviceLock);

        for (auto& entry : devices)
            if (entry.second->XgetDanteAuxProxy() == dante)
                holders.add (entry.second.get());
    }

    for (auto* device : holders)
        device->XsetDanteAuxDeviceProxy (nullptr);
}

//==============================================================================
bool XPhysicalDeviceManager::xsearchDanteComponentForKavrelDevice (XDeviceProxy* proxy, XProxyPhysicalDevice* device)
{
    if (device == nullptr)
        return false;

    const juce::ScopedLock wl (waitingLock);
    std::map<juce::String, XDeviceProxy*>* waiting = nullptr;
    juce::String key;

    if (auto* dsp = dynamic_cast<XPelmorDSPDeviceProxy*> (proxy))
    {
        key = xPhysicalDeviceManagerMacText (dsp->XgetDeviceDante1MacAddress());
        waiting = &danteWaitingByMac;
    }
    else if (dynamic_cast<XOstrevinDeviceProxy*> (proxy) != nullptr)
    {
        key = xPhysicalDeviceManagerMacText (proxy->XgetDeviceMacAddress());
        waiting = &danteWaitingByName;
    }
    else
    {
        return false;
    }

    auto found = waiting->find (key);

    if (found == waiting->end())
        return false;

    auto* dante = found->second;
    waiting->erase (found);
    xattachDante (device, dante);
    return true;
}

void XPhysicalDeviceManager::xattachDante (XProxyPhysicalDevice* device, XDeviceProxy* dante)
{
    device->XsetDanteAuxDeviceProxy (dante);
    dante->addActionListener (this);
}

void XPhysicalDeviceManager::xtellDanteAdded (XProxyPhysicalDevice* device)
{
    xPhysicalDeviceManagerTell (addedListeners, [device] (XPhysicalDeviceListener& l) { l.XdeviceDanteAddedHandler (device); });
}

//==============================================================================
void XPhysicalDeviceManager::actionListenerCallback (const juce::String& message)
{
    // "r" and "t": a Dante device's interfaces, their addresses and their
    // address mode, which its entry keeps.
    if (message == "a" || message == "d" || message == "i" || message == "j" || message == "k"
        || message == "r" || message == "t")
    {
        xwriteIfSaving();
        return;
    }

    if (message == xPhysicalDeviceManagerWriteMessage)
    {
        if (! isTimerRunning())
        {
            listChangesSeen = listChanges.load();
            listBurstStartMs = juce::Time::getMillisecondCounter();
            startTimer (xPhysicalDeviceManagerSettleMs);
        }

        return;
    }

    if (message != XBaseProxy::C_actionText[XPROXY_ACTION_DEVICES_WAITING])
        return;

    juce::Array<XProxyPhysicalDevice*> pending;

    {
        const juce::ScopedLock sl (deviceLock);
        pending.swapWith (pendingAdded);
    }

    // Listeners are called without the map lock; a device removed meanwhile
    // has left the pending list, and one removed by a listener is skipped.
    for (auto* device : pending)
    {
        {
            const juce::ScopedLock sl (deviceLock);
            bool alive = false;

            for (auto& entry : devices)
                alive = alive || entry.second.get() == device;

            if (! alive)
                continue;
        }

        xPhysicalDeviceManagerTell (addedListeners, [device] (XPhysicalDeviceListener& l) { l.XdeviceAddedHandler (device); });
    }
}

//==============================================================================
XProxyPhysicalDevice* XPhysicalDeviceManager::XgetDevice (juce::uint64 deviceId) const
{
    const juce::ScopedLock sl (deviceLock);
    auto found = devices.find (deviceId);
    return found != devices.end() ? found->second.get() : nullptr;
}

XDeviceProxy* XPhysicalDeviceManager::XgetDeviceProxy (juce::uint64 deviceId) const
{
    const juce::ScopedLock sl (deviceLock);
    auto* device = XgetDevice (deviceId);
    return device != nullptr ? device->XgetDeviceProxy() : nullptr;
}

int XPhysicalDeviceManager::XgetNumDevices() const
{
    const juce::ScopedLock sl (deviceLock);
    return (int) devices.size();
}

juce::Array<juce::uint64> XPhysicalDeviceManager::XgetDeviceIds() const
{
    const juce::ScopedLock sl (deviceLock);
    juce::Array<juce::uint64> ids;

    for (auto& entry : devices)
        ids.add (entry.first);

    return ids;
}

XProxyPhysicalDevice* XPhysicalDeviceManager::XgetDeviceWithMacName (const juce::String& text) const
{
    const juce::ScopedLock sl (deviceLock);

    for (auto& entry : devices)
    {
        auto* proxy = entry.second->XgetDeviceProxy();

        if ((proxy != nullptr ? xPhysicalDeviceManagerMacText (proxy->XgetDeviceMacAddress()) : juce::String()) == text)
            return entry.second.get();
    }

    return nullptr;
}

bool XPhysicalDeviceManager::XgetDeviceListForModel (const juce::String& model, juce::Array<long long>& ids) const
{
    const juce::ScopedLock sl (deviceLock);
    bool appended = false;

    for (auto& entry : devices)
    {
        if (entry.second->XgetIdentityModelName() == model)
        {
            ids.add ((long long) entry.second->XgetIdentityID());
            appended = true;
        }
    }

    return appended;
}

bool XPhysicalDeviceManager::XcheckAvailableDeviceName (const juce::String& name) const
{
    const juce::ScopedLock sl (deviceLock);

    for (auto& entry : devices)
        if (entry.second->XgetIdentityName() == name)
            return false;

    return true;
}

bool XPhysicalDeviceManager::XremoveOfflinePhysicalDevice (juce::uint64 deviceId)
{
    auto askPlain = [deviceId] (XDeviceProxyManager& manager, const char* name)
    {
        auto* proxy = manager.XgetDeviceProxy (deviceId);

        if (proxy == nullptr)
        {
            XLogger::Xlog (XLOG_WARNING, juce::String (name) + "::XremoveOfflineProxy: Device Not found! Device ID:" + juce::String (deviceId));
            return false;
        }

        if (proxy->XisDeviceOnline())
        {
            XLogger::Xlog (XLOG_WARNING, juce::String (name) + "::XremoveOfflineProxy: Device is ONLINE! Device ID:" + juce::String (deviceId));
            return false;
        }

        manager.XremoveDeviceProxy (deviceId);
        return true;
    };

    return askPlain (*XOstrevinDeviceProxyManager::XgetInstance(), "XOstrevinDeviceProxyManager")
        || XPelmorDeviceProxyManager::XgetInstance()->XremoveOfflineProxy (deviceId)
        || XDanteDeviceProxyManager::XgetInstance()->XremoveOfflineProxy (deviceId)
        || askPlain (*XQB770DeviceProxyManager::XgetInstance(), "XQB770DeviceProxyManager");
}

//==============================================================================
void XPhysicalDeviceManager::XlistenToProxyManagers (bool listen)
{
    for (auto* manager : { (XDeviceProxyManager*) XOstrevinDeviceProxyManager::XgetInstance(),
                           (XDeviceProxyManager*) XPelmorDeviceProxyManager::XgetInstance(),
                           (XDeviceProxyManager*) XDanteDeviceProxyManager::XgetInstance(),
                           (XDeviceProxyManager*) XQB770DeviceProxyManager::XgetInstance(),
                           (XDeviceProxyManager*) XHalvercottDeviceProxyManager::XgetInstance() })
    {
        for (auto* list : { &manager->XgetAddedProxyListeners(), &manager->XgetRemovedProxyListeners() })
        {
            if (listen)
                list->XaddListener (this);
            else
                list->XremoveListener (this);
        }
    }
}

void XPhysicalDeviceManager::xwriteIfSaving()
{
    if (! deviceListSaving)
        return;

    ++listChanges;

    if (! listWriteQueued.exchange (true))
        sendActionMessage (xPhysicalDeviceManagerWriteMessage);
}

void XPhysicalDeviceManager::timerCallback()
{
    const int changes = listChanges.load();
    const bool settled = changes == listChangesSeen;
    listChangesSeen = changes;

    if (! settled && juce::Time::getMillisecondCounter() - listBurstStartMs < xPhysicalDeviceManagerLongestWaitMs)
        return;

    stopTimer();

    // A change from here on schedules a write of its own.
    if (listWriteQueued.exchange (false) && deviceListSaving)
        xwriteDeviceListFile (false);
}

bool XPhysicalDeviceManager::XwriteDeviceList (juce::OutputStream& stream) const
{
    if (! XXMLUtility::XwriteXMLHeader (&stream, XML_TYPE_PROJECT) || ! stream.writeText ("\n<DEVICES>", false, false, nullptr))
    {
        XLogger::Xlog (XLOG_INFO, "XPhysicalDeviceManager::xupdateDeviceListXML: Error writing header");
        return false;
    }

    {
        const juce::ScopedLock sl (deviceLock);

        // The entries kept for devices not handed on yet stand where their
        // devices will, in the order of the ids.
        auto kept = keptEntries.begin();
        const auto writeKeptBefore = [&] (const juce::uint64* id)
        {
            for (; kept != keptEntries.end() && (id == nullptr || kept->first < *id); ++kept)
                stream.writeText (kept->second, false, false, nullptr);
        };

        for (auto& entry : devices)
        {
            writeKeptBefore (&entry.first);

            if (auto* proxy = entry.second->XgetDeviceProxy())
                if (auto* identity = proxy->XgetDeviceID())
                    identity->XupdateDeviceIDXML (stream);
        }

        writeKeptBefore (nullptr);
    }

    if (! stream.writeText ("\n</DEVICES>", false, false, nullptr) || ! XXMLUtility::XwriteXMLFooter (&stream))
    {
        XLogger::Xlog (XLOG_INFO, "XPhysicalDeviceManager::xupdateDeviceListXML: Error writing footer");
        return false;
    }

    return true;
}

void XPhysicalDeviceManager::xupdateDeviceListXML()
{
    xwriteDeviceListFile (true);
}

juce::File XPhysicalDeviceManager::XgetDeviceListFile()
{
    const auto& settings = XSystemSetting::XgetSettings();
    return settings.dataFolder.isEmpty() ? juce::File() : settings.XgetDataFile (C_deviceListFileName);
}

void XPhysicalDeviceManager::XkeepListedEntry (juce::uint64 deviceId, const juce::String& entry)
{
    const juce::ScopedLock sl (deviceLock);

    if (devices.find (deviceId) == devices.end())
        keptEntries[deviceId] = entry;
}

void XPhysicalDeviceManager::xwriteDeviceListFile (bool evenWhenUnchanged)
{
    const auto list = XgetDeviceListFile();

    if (list == juce::File())
        return;

    juce::MemoryOutputStream text;

    if (! XwriteDeviceList (text))
        return;

    // Two writers at once would share the temporary file.
    const juce::ScopedLock wl (writeLock);

    // Heartbeats and information refreshes report changes that leave every
    // saved field as it was.
    if (! evenWhenUnchanged && text.getDataSize() == lastListWritten.getSize()
        && std::memcmp (text.getData(), lastListWritten.getData(), text.getDataSize()) == 0 && list.existsAsFile())
        return;

    // The identities carry the device passwords: the file is the user's alone
    // from the moment it exists.
    juce::String reason;
    const auto written = XreplaceFileThroughTemporary (list, true, [&text] (juce::OutputStream& out)
    {
        return out.write (text.getData(), text.getDataSize());
    }, &reason);

    if (written == XFileReplacement::cannotWrite)
    {
        XLogger::Xlog (XLOG_ERROR, "XPhysicalDeviceManager->xupdateDeviceListXML: Cannot open device list file " + reason);
        return;
    }

    if (written == XFileReplacement::cannotReplace)
    {
        XLogger::Xlog (XLOG_INFO, "XPhysicalDeviceManager::xupdateDeviceListXML: Error copying temp file to device file " + reason);
        return;
    }

    lastListWritten = text.getMemoryBlock();
    ++deviceListWrites;
}
