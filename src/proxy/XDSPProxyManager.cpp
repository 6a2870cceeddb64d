#include "XDSPProxyManager.h"

#include "XDSPProxy.h"

#include <base/core/XLogger.h>
#include <base/parameters/XDSPGenericParameterID.h>
#include <base/core/XSingletonHolder.h>
#include <base/settings/XSystemSetting.h>
#include <definitions/modules/XDSPModuleDefinition.h>
#include <definitions/modules/XParameterDefinition.h>
#include <network/pelmor/service/XPelmorService.h>
#include <network/services/XNetworkServices.h>

#include <definitions/library/XDefinitionLibraryManager.h>

#include <limits>
#include <memory>

namespace
{
    XSingletonHolder<XDSPProxyManager> dspProxyManagerManager;

    constexpr int defaultPeriodicReadMs = 5000;
    constexpr int timerTickMs = 1000;
}

XDSPProxyManager* XDSPProxyManager::XgetInstance()  { return dspProxyManagerManager.XgetInstance(); }
void XDSPProxyManager::XdeleteInstance()             { dspProxyManagerManager.XdeleteInstance(); }

XDSPProxyManager::~XDSPProxyManager()
{
    // The services and the Lua host outlive the manager; none may keep a
    // pointer to it.
    if (auto* timer = XNetworkTimerManager::XgetExistingInstance())
        timer->XremoveTimerListener (this);

    XPelmorService::XgetInstance()->dspListeners.XremoveListener (this);
    XOstrevinService::XgetInstance()->dspListeners.XremoveListener (this);
    XGenericDSPService::XgetInstance()->dspListeners.XremoveListener (this);
    if (auto* lua = XLuaDeviceDriverManager::XgetExistingInstance())
        lua->XremoveLuaDeviceDriverListener (this);
}

//==============================================================================
void XDSPProxyManager::XLuaDeviceDriverDataUpdated (XDSPGenericParameterID* id, juce::var& value, bool)
{
    if (id == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XDSPProxyManager->XLuaDeviceDriverDataUpdated: Generic Parameter Parameter ID not valid");
        return;
    }

    const juce::ScopedLock sl (proxyLock);

    if (auto* proxy = XfindProxy (id->XgetDevicePhysicalID(), id->XgetCachedProxyKey()))
    {
        const juce::ScopedLock pl (proxy->lock);
        proxy->currentValue = value;
    }
}

void XDSPProxyManager::XLuaDeviceDriverDataGetState (XDSPGenericParameterID* id, juce::var& value)
{
    if (id == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XDSPProxyManager->XLuaDeviceDriverDataGetState: Generic Parameter Parameter ID not valid");
        return;
    }

    const juce::ScopedLock sl (proxyLock);
    auto* proxy = XfindProxy (id->XgetDevicePhysicalID(), id->XgetCachedProxyKey());

    if (proxy == nullptr)
    {
        value = juce::String();
        return;
    }

    const juce::ScopedLock pl (proxy->lock);
    value = proxy->currentValue.isVoid() ? juce::var (juce::String()) : proxy->currentValue;
}

//==============================================================================
juce::String XDSPProxyManager::XgetParamTextId (const juce::String& moduleName, juce::uint8 key)
{
    return moduleName + juce::String ((unsigned int) key);
}

void XDSPProxyManager::XconstructParamDataTypeCache()
{
    paramDataTypeCache.clear();

    auto lookup = [] (juce::uint32 id) { return XDefinitionLibraryManager::XgetDefinition (id); };

    XaddParamDataTypes (XDefinitionLibraryManager::C_Singleton.ctlLibrary.XgetDefinitionIDList(), lookup, true);
    XaddParamDataTypes (XDefinitionLibraryManager::C_Singleton.dspLibrary.XgetDefinitionIDList(), lookup, false);
}

void XDSPProxyManager::XaddParamDataTypes (const juce::Array<juce::uint32>& moduleIds,
                                           const std::function<XObjectDefinition* (juce::uint32)>& lookup,
                                           bool controlLogic)
{
    for (auto id : moduleIds)
    {
        auto* module = dynamic_cast<XDSPModuleDefinition*> (lookup (id));

        if (module == nullptr)
            continue;

        for (auto key : module->XgetParameterIDs())
        {
            auto* parameter = module->XgetParameter (key);

            if (controlLogic)
            {
                if (dynamic_cast<XCTLParameterDefinition*> (parameter) == nullptr)
                    continue;
            }
            else if (dynamic_cast<XDSPParameterDefinition*> (parameter) == nullptr
                      || parameter->XgetValueType() == XVALUE_TYPE_INT)
            {
                continue;
            }

            const auto unsignedKey = (juce::uint8) key;
            const auto hash = XgetParamTextId (module->XgetName(), unsignedKey).hashCode64();

            if (paramDataTypeCache.contains (hash))
            {
                XLogger::Xlog (XLOG_ERROR, "XDSPProxyManager->XconstructParamDataTypeCache: duplicate parameter ID "
                                             + module->XgetName() + " : " + juce::String ((unsigned int) unsignedKey));
                continue;
            }

            paramDataTypeCache.set (hash, parameter->XgetValueType());
        }
    }
}

bool XDSPProxyManager::XgetParamDataType (const juce::String& textId, KavrelValueDataType& type) const
{
    const auto hash = textId.hashCode64();

    if (! paramDataTypeCache.contains (hash))
        return false;

    type = paramDataTypeCache[hash];
    return true;
}

//==============================================================================
int XDSPProxyManager::xperiodicReadPeriod() const
{
    const auto seconds = XSystemSetting::XgetSettings().thirdPartyPeriodicRead;

    // Seconds from the settings file; a value whose milliseconds would not
    // fit an int is treated like an unset one rather than wrapped.
    if (seconds <= 0 || seconds > std::numeric_limits<int>::max() / 1000)
        return defaultPeriodicReadMs;

    return seconds * 1000;
}

void XDSPProxyManager::XresetPeriodicRead()
{
    periodicRead = false;
    periodicReadCountdown = xperiodicReadPeriod();
}

void XDSPProxyManager::XtimerCallback()
{
    periodicReadCountdown -= timerTickMs;

    if (periodicReadCountdown > 0)
        return;

    if (periodicRead)
        ++periodicReadPasses;

    periodicReadCountdown = xperiodicReadPeriod();
}

//==============================================================================
XDSPProxy* XDSPProxyManager::XfindProxy (juce::uint64 physicalDeviceID, juce::int64 proxyKey) const
{
    const auto device = proxies.find (physicalDeviceID);

    if (device == proxies.end())
        return nullptr;

    const auto found = device->second.find (proxyKey);
    return found != device->second.end() ? found->second.get() : nullptr;
}

void XDSPProxyManager::XaddProxy (juce::uint64 physicalDeviceID, juce::int64 proxyKey, std::unique_ptr<XDSPProxy> proxy)
{
    proxies[physicalDeviceID][proxyKey] = std::move (proxy);
}
