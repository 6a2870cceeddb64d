#include "XOstrevinDeviceProxyManager.h"
#include <proxy/dsp/XDSPProxyManager.h>
#include "XOstrevinDSPDeviceProxy.h"
#include "XOstrevinMiniDeviceProxy.h"
#include "XOstrevinPanelDeviceProxy.h"
#include "XOstrevinSMDeviceProxy.h"
#include "XOstrevinDeviceProxy.h"
#include <proxy/pelmor/XPelmorControlDeviceProxy.h>

#include <base/core/XLogger.h>
#include <base/core/XSingletonHolder.h>
#include <base/identities/XOstrevinDeviceID.h>
#include <definitions/devices/XDeviceModelDefinition.h>
#include <definitions/devices/XOstrevinDeviceDefinition.h>
#include <definitions/devices/XPelmorDeviceDefinition.h>
#include <definitions/library/XDefinitionLibraryManager.h>
#include <network/ostrevin/XOstrevinService.h>

namespace
{
    XSingletonHolder<XOstrevinDeviceProxyManager> xOstrevinManagerInstance;

    bool xOstrevinManagerIsDeviceDefinition (XObjectDefinition* definition)
    {
        return dynamic_cast<XOstrevinDeviceDefinition*> (definition) != nullptr
            || dynamic_cast<XPelmorDeviceDefinition*> (definition) != nullptr;
    }

    juce::String xOstrevinManagerQuoted (const juce::String& text)
    {
        return "\"" + text + "\"";
    }
}

XOstrevinDeviceProxyManager* XOstrevinDeviceProxyManager::XgetInstance()      { return xOstrevinManagerInstance.XgetInstance(); }
XOstrevinDeviceProxyManager* XOstrevinDeviceProxyManager::XinstallInstance()  { return xOstrevinManagerInstance.XinstallInstance(); }
void XOstrevinDeviceProxyManager::XdeleteInstance()                           { xOstrevinManagerInstance.XdeleteInstance(); }

XOstrevinDeviceProxyManager::~XOstrevinDeviceProxyManager()
{
    const juce::ScopedLock sl (XgetLock());
    proxiesByName.clear();
    missedInfoCounts.clear();
    unindexed.clear();
}

//==============================================================================
juce::uint32 XOstrevinDeviceProxyManager::XgetNameHash (const juce::String& name) noexcept
{
    juce::uint32 h = 0;

    for (auto p = name.getCharPointer(); ! p.isEmpty();)
        h = 31u * h + (juce::uint32) p.getAndAdvance();

    return h;
}

std::unique_ptr<XOstrevinDeviceProxy> XOstrevinDeviceProxyManager::XcreateProxy (int kind, XDeviceID* identity)
{
    std::unique_ptr<XOstrevinDeviceProxy> proxy;

    switch (kind)
    {
        case 300002:
            proxy = std::make_unique<XOstrevinDSPDeviceProxy> (identity);
            break;

        case 300003:
            proxy = std::make_unique<XOstrevinMiniDeviceProxy> (identity);
            break;

        case 300004:
            proxy = std::make_unique<XOstrevinTouchDeviceProxy> (identity);
            break;

        case 300005:
            proxy = std::make_unique<XOstrevinPCDeviceProxy> (identity);
            break;

        case 300008:
            proxy = std::make_unique<XOstrevinSMDeviceProxy> (identity);
            break;

        // The Pelmor line's control device speaks this line's protocol.
        case 300009:
            proxy = std::make_unique<XPelmorControlDeviceProxy> (identity);
            break;

        case 300001:
            proxy = std::make_unique<XOstrevinDeviceProxy> (identity);
            break;

        default:
            XLogger::Xlog (XLOG_ERROR, "XOstrevinDeviceProxyManager::XcreateProxy: object kind " + juce::String (kind)
                                         + " is no proxy of the Ostrevin line");
            delete identity;
            return {};
    }

    proxy->objectID = (KavrelObjectID) kind;
    proxy->XobjectInitialize();
    return proxy;
}

//==============================================================================
void XOstrevinDeviceProxyManager::XDeviceInfoReceived (juce::uint64 deviceId, XDeviceID* identity, bool online)
{
    if (identity == nullptr)
        return;

    auto* existing = XgetOstrevinDeviceProxy (deviceId);

    if (existing != nullptr && (existing->XisOnline() || existing->XgetDeviceID() == nullptr
                                 || existing->XgetDeviceID()->deviceModelName == identity->deviceModelName))
    {
        existing->XcheckAndUpdateDeviceID (identity);
        existing->XsetDeviceOnlineStatus (online);
        return;
    }

    if (existing != nullptr)
        xremoveDeviceProxy ((juce::int64) deviceId);

    auto* definition = XDefinitionLibraryManager::XgetDefinition (identity->deviceModelName);

    if (definition == nullptr || ! xOstrevinManagerIsDeviceDefinition (definition))
    {
        XLogger::Xlog (XLOG_ERROR, "XOstrevinDeviceProxyManager::XDeviceInfoReceived: Unknown device model proxy object NOT created! Device Name="
                                     + xOstrevinManagerQuoted (identity->deviceName) + " device Model "
                                     + xOstrevinManagerQuoted (identity->deviceModelName));
        return;
    }

    auto* model = XOstrevinDeviceProxy::XmodelOf (definition);
    auto* copy = new XOstrevinDeviceID();
    copy->XcopyFromIDObject (identity, false);
    auto created = XcreateProxy (model != nullptr ? model->XgetProxyID() : 0, copy);

    if (created == nullptr)
        return;

    created->XsetDeviceDefinitionCache (definition);
    auto* proxy = created.get();
    const auto name = identity->deviceName;
    XDeviceProxy* raced = nullptr;

    {
        const juce::ScopedLock sl (XgetLock());

        if ((juce::int64) deviceId >= 0)
        {
            // Two replies of one device handled at once both get here with a
            // proxy of their own: the first one in stays, the other is dropped
            // before anyone hears of it.
            std::unique_ptr<XDeviceProxy> owned (std::move (created));
            raced = xputDeviceProxyIfAbsent (deviceId, owned);
            created.reset (static_cast<XOstrevinDeviceProxy*> (owned.release()));
        }
        else
        {
            // Only a saved list can carry such an id: the proxy is kept, out
            // of the index, so that nothing finds a device that cannot exist.
            unindexed.push_back (std::move (created));
        }

        if (raced == nullptr && name.isNotEmpty())
        {
            auto& entry = proxiesByName[XgetNameHash (name)];

            if (entry != nullptr && entry != proxy)
                XLogger::Xlog (XLOG_ERROR, "XOstrevinDeviceProxyManager::xaddDeviceProxy: try to add in duplicate device Name "
                                             + xOstrevinManagerQuoted (juce::String ((juce::int64) deviceId)) + " device Name "
                                             + xOstrevinManagerQuoted (name));

            entry = proxy;
        }
    }

    if (raced != nullptr)
    {
        created.reset();
        raced->XcheckAndUpdateDeviceID (identity);
        raced->XsetDeviceOnlineStatus (online);
        return;
    }

    if ((juce::int64) deviceId >= 0)
        xannounceDeviceProxy (proxy, true);

    proxy->XsetDeviceOnlineStatus (online);
}

void XOstrevinDeviceProxyManager::XDeviceHeartBeatReceived (juce::uint64 deviceId, unsigned short status)
{
    XOstrevinDeviceProxy* proxy = nullptr;
    int missed = 0;

    {
        const juce::ScopedLock sl (XgetLock());
        proxy = XgetOstrevinDeviceProxy (deviceId);

        if (proxy != nullptr && ! ((status & 1u) != 0 && ! proxy->XisOnline()))
            missedInfoCounts.erase (deviceId);
        else
            missed = ++missedInfoCounts[deviceId];

        if (missed > 0)
            proxy = nullptr;
    }

    if (proxy != nullptr)
    {
        proxy->XsetDeviceIDStatusFlag (status);
        proxy->XsetDeviceOnlineStatus (true);
        return;
    }

    if (missed <= 128 && juce::isPowerOfTwo (missed))
    {
        // A device's first heartbeat often comes before its information: that
        // is routine; a device whose information stays missing is worth a
        // warning, and nothing here has failed.
        XLogger::Xlog (missed == 1 ? XLOG_INFO : XLOG_WARNING,
                       "XOstrevinDeviceProxyManager::XDeviceHeartBeatReceived: *** Sending missed device info request!");
        XOstrevinService::XsendDeviceInfoRequest();
    }
    else if (missed > 128 && missed % 128 == 0)
    {
        XOstrevinService::XsendDeviceInfoRequest();
    }
}

void XOstrevinDeviceProxyManager::XrequestDeviceInformation()
{
    XOstrevinService::XsendDeviceInfoRequest();
}

void XOstrevinDeviceProxyManager::XDeviceLocalProgressUpdate (juce::uint64 deviceId, bool first, bool last,
                                                              const juce::String& text, double fraction)
{
    if (auto* proxy = XgetOstrevinDeviceProxy (deviceId))
        proxy->XupdateDeviceIDLocalProgress (first, last, text, fraction);
    else
        XLogger::Xlog (XLOG_ERROR, "XOstrevinDeviceProxyManager::XDeviceLocalProgressUpdate: Error locating device proxy object");
}

void XOstrevinDeviceProxyManager::XDevicePresetRecalled (juce::uint64 deviceId)
{
    // The read takes a whole transfer: it runs on a pool thread, never on
    // the service's receive thread.
    if (auto* dsp = dynamic_cast<XOstrevinDSPDeviceProxy*> (XgetOstrevinDeviceProxy (deviceId)))
        dsp->XprocessRemoteCommand (XPROXY_MODE_POOL_THREAD, XPROXY_CMD_READ_ALL_DSP);
}

void XOstrevinDeviceProxyManager::XDeviceNetlistRenewed (juce::uint64 deviceId)
{
    if (auto* dsp = dynamic_cast<XOstrevinDSPDeviceProxy*> (XgetOstrevinDeviceProxy (deviceId)))
        dsp->XprocessRemoteCommand (XPROXY_MODE_POOL_THREAD, XPROXY_CMD_ONLINE_CHECK);
}

void XOstrevinDeviceProxyManager::XDeviceUDPTestResultReceived (juce::uint64 deviceId)
{
    if (auto* proxy = XgetOstrevinDeviceProxy (deviceId))
        proxy->XtakeUDPTestReply (juce::Time::currentTimeMillis());
}

//==============================================================================
XOstrevinDeviceProxy* XOstrevinDeviceProxyManager::XgetOstrevinDeviceProxy (juce::uint64 deviceId) const
{
    return dynamic_cast<XOstrevinDeviceProxy*> (XgetDeviceProxy (deviceId));
}

int XOstrevinDeviceProxyManager::XgetMissedInfoCount (juce::uint64 deviceId) const
{
    const juce::ScopedLock sl (const_cast<XOstrevinDeviceProxyManager*> (this)->XgetLock());
    auto found = missedInfoCounts.find (deviceId);
    return found != missedInfoCounts.end() ? found->second : 0;
}

void XOstrevinDeviceProxyManager::xremoveDeviceProxy (juce::int64 deviceId)
{
    std::unique_ptr<XDeviceProxy> taken;

    {
        const juce::ScopedLock sl (XgetLock());
        taken = xtakeDeviceProxy ((juce::uint64) deviceId);

        if (taken != nullptr)
        {
            for (auto it = proxiesByName.begin(); it != proxiesByName.end();)
                it = it->second == taken.get() ? proxiesByName.erase (it) : std::next (it);

            missedInfoCounts.erase ((juce::uint64) deviceId);
        }
    }

    if (taken == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XOstrevinDeviceProxyManager::xremoveDeviceProxy: Cannot find Ostrevin Device Proxy to delete");
        return;
    }

    xannounceDeviceProxy (taken.get(), false);
    XDSPProxyManager::XgetInstance()->XclearAllProxyObjectDeviceIDCache (deviceId);
    xretireDeviceProxy (std::move (taken));
}

bool XOstrevinDeviceProxyManager::XremoveOfflineProxy (juce::uint64 deviceId)
{
    if (xfindOfflineProxy (deviceId, "XOstrevinDeviceProxyManager") == nullptr)
        return false;

    xremoveDeviceProxy ((juce::int64) deviceId);
    return true;
}
