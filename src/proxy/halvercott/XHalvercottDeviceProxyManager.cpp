// The Halvercott manager's handling of what the Halvercott service reports.

#include <proxy/core/XDeviceProxyManager.h>
#include "XHalvercottDSPDeviceProxy.h"

#include <base/core/XLogger.h>
#include <base/identities/XHalvercottDeviceID.h>
#include <definitions/devices/XDeviceModelDefinition.h>
#include <definitions/devices/XPelmorDeviceDefinition.h>
#include <definitions/library/XDefinitionLibraryManager.h>

void XHalvercottDeviceProxyManager::XDeviceHeartBeatReceived (juce::uint64 deviceId, bool& unknownDevice)
{
    unknownDevice = XgetDeviceProxy (deviceId) == nullptr;
}

void XHalvercottDeviceProxyManager::XNewDeviceHeartBeatReceived (juce::uint64 deviceId, const juce::String& model, const juce::String& ip,
                                                                 const juce::String&, const juce::String&, bool dhcp)
{
    XHalvercottDeviceID temporary;
    temporary.deviceID = deviceId;
    temporary.deviceModelName = model;
    temporary.deviceName = model;
    temporary.deviceDHCP = dhcp;

    juce::uint8 address[4] = {};
    const auto parts = juce::StringArray::fromTokens (ip, ".", {});

    if (parts.size() == 4)
        for (int i = 0; i < 4; ++i)
            address[i] = (juce::uint8) parts[i].getIntValue();

    temporary.XsetDeviceIP (address);
    XDeviceInfoReceived (deviceId, &temporary, false);
}

void XHalvercottDeviceProxyManager::XtakeDiscoveredDevice (juce::uint64 deviceId, const XDeviceID& info, juce::uint32 statusWord,
                                                           bool informed)
{
    bool unknownDevice = false;
    XDeviceHeartBeatReceived (deviceId, unknownDevice);

    // The heartbeat that made the proxy names no device: the information
    // that follows it is what the tile and the control window show.
    if (unknownDevice || informed)
    {
        XHalvercottDeviceID temporary;
        temporary.XDeviceID::XcopyFromIDObject (&info, false);
        XDeviceInfoReceived (deviceId, &temporary, informed);
    }

    XupdateDeviceOnlineCount (deviceId, statusWord);
}

void XHalvercottDeviceProxyManager::XupdateDeviceOnlineCount (juce::uint64 deviceId, juce::uint32 statusWord)
{
    const juce::ScopedLock sl (XgetLock());

    if (auto* proxy = XgetDeviceProxy (deviceId))
    {
        proxy->XsetDeviceOnlineStatus (true);
        proxy->XsetDeviceIDStatusFlag (statusWord);
    }
}

void XHalvercottDeviceProxyManager::XDeviceInfoReceived (juce::uint64 deviceId, XHalvercottDeviceID* info, bool online)
{
    if (info == nullptr)
        return;

    XDeviceProxy* proxy = nullptr;
    bool added = false;

    {
        const juce::ScopedLock sl (XgetLock());
        proxy = XgetDeviceProxy (deviceId);

        if (proxy != nullptr && proxy->XgetDeviceID() != nullptr
            && (proxy->XisDeviceOnline() || proxy->XgetDeviceID()->deviceModelName == info->deviceModelName))
        {
            proxy->XcheckAndUpdateDeviceID (info);
        }
        else
        {
            auto* definition = dynamic_cast<XPelmorDeviceDefinition*> (XDefinitionLibraryManager::XgetDefinition (info->deviceModelName));
            auto* model = definition != nullptr ? definition->XgetDeviceModelDefinition() : nullptr;
            auto identity = std::make_unique<XHalvercottDeviceID>();
            identity->XDeviceID::XcopyFromIDObject (info, false);
            auto* made = XBaseObject::XcreateObject ((KavrelObjectID) (model != nullptr ? model->XgetProxyID() : 0), nullptr, identity.get());
            auto* halvercott = dynamic_cast<XHalvercottDeviceProxy*> (made);

            if (halvercott == nullptr)
            {
                delete made;
                XLogger::Xlog (XLOG_ERROR, "XHalvercottDeviceProxyManager::XDeviceInfoReceived: Unknown device model proxy object NOT created! Device Name="
                                             + info->deviceName.quoted() + " device Model " + info->deviceModelName.quoted());
                return;
            }

            identity.release();   // the proxy owns it now
            halvercott->XsetDeviceDefinitionCache (definition);
            auto replaced = xputDeviceProxy (deviceId, std::unique_ptr<XDeviceProxy> (halvercott));

            if (replaced != nullptr)
            {
                XLogger::Xlog (XLOG_ERROR, "XHalvercottDeviceProxyManager::xaddDeviceProxy: try to add in duplicate device ID \""
                                             + juce::String (deviceId) + "\" device Name " + info->deviceName.quoted());
                xretireDeviceProxy (std::move (replaced));
            }

            proxy = halvercott;
            added = true;
        }
    }

    if (added)
        xannounceDeviceProxy (proxy, true);

    proxy->XsetDeviceOnlineStatus (online);
}
