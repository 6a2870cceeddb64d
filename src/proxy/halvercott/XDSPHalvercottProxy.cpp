#include "XDSPHalvercottProxy.h"

#include <proxy/core/XDeviceProxyManager.h>

#include <base/core/XLogger.h>
#include <base/identities/XHalvercottDeviceID.h>
#include <base/parameters/XDSPHalvercottParameterID.h>
#include <network/services/XHalvercottService.h>

XDSPHalvercottProxy::XDSPHalvercottProxy (XHalvercottService& s) : service (s)
{
    objectID = 310004;
}

XDSPHalvercottProxy::~XDSPHalvercottProxy() = default;

juce::String XDSPHalvercottProxy::xpath() const
{
    auto* halvercott = dynamic_cast<XDSPHalvercottParameterID*> (parameterID.get());

    if (halvercott == nullptr)
        return {};

    if (halvercott->targetPath.isEmpty())
        return XDSPHalvercottParameterID::XgenerateProtocolTargetString (halvercott->instance, halvercott->awModuleName,
                                                                          halvercott->handleName, halvercott->offset);

    return halvercott->targetPath;
}

void XDSPHalvercottProxy::XinitializeDSPProxyObject (XDSPParameterID* id)
{
    XDSPProxy::XinitializeDSPProxyObject (id);
    auto* halvercott = dynamic_cast<XDSPHalvercottParameterID*> (id);

    if (halvercott == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XDSPHalvercottProxy->XinitializeDSPProxyObject: Invalid DSP Parameter.");
        return;
    }

    auto copy = std::make_unique<XDSPHalvercottParameterID>();
    copy->XcopyFromIDObject (halvercott);
    // A copy keeps its own instance; the proxy's copy must address the same path.
    copy->instance = halvercott->instance;
    copy->XregenerateProxyKey();
    parameterID = std::move (copy);
    XgetDeviceIDCache();
}

XDeviceID* XDSPHalvercottProxy::XgetDeviceIDCache()
{
    if (auto* cached = deviceIDCache.load())
        return cached;

    if (parameterID == nullptr)
        return nullptr;

    XDeviceID* found = nullptr;

    if (auto* proxy = XHalvercottDeviceProxyManager::XgetInstance()->XgetDeviceProxy (parameterID->XgetDevicePhysicalID()))
        found = proxy->XgetDeviceID();

    deviceIDCache = found;
    return found;
}

void XDSPHalvercottProxy::XobtainDSPWriteCommandString (juce::var, juce::String& text)
{
    if (dynamic_cast<XDSPHalvercottParameterID*> (parameterID.get()) == nullptr || XgetDeviceIDCache() == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XDSPHalvercottProxy->XobtainDSPWriteCommandString: Null device ID object or Null parameter ID.");
        text.clear();
    }
}

void XDSPHalvercottProxy::XobtainDSPReadCommandString (juce::String& text)
{
    if (dynamic_cast<XDSPHalvercottParameterID*> (parameterID.get()) == nullptr || XgetDeviceIDCache() == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XDSPHalvercottProxy->XobtainDSPReadCommandString: Null device ID object or Null parameter ID.");
        text.clear();
    }
}

bool XDSPHalvercottProxy::xDSPWrite()
{
    xpaceWrite();
    juce::var taken;

    if (! xtakeQueuedValue (taken))
        return true;

    auto* device = XgetDeviceIDCache();

    if (dynamic_cast<XDSPHalvercottParameterID*> (parameterID.get()) == nullptr || device == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XDSPHalvercottProxy->xDSPWrite: Null device ID object or Null parameter ID.");
        xexchangeFailed();
        return false;
    }

    bool written = false;

    {
        const juce::ScopedLock io (ioMutex);

        if (dynamic_cast<XHalvercottDeviceID*> (device) != nullptr)
        {
            const auto body = "[" + juce::String ((int) taken) + "]";
            const int status = service.XsendPut (XHalvercottService::XgetURL (*device, xpath()), body);

            // Only an answer of the 2xx class says that the device took the value.
            written = status >= 200 && status <= 299;
        }
    }

    return xfinishWrite (written ? juce::String() : juce::String ("XDSPHalvercottProxy->xDSPWrite: Error sending Halvercott DSP write command"));
}

bool XDSPHalvercottProxy::xDSPRead()
{
    auto* device = XgetDeviceIDCache();

    if (dynamic_cast<XDSPHalvercottParameterID*> (parameterID.get()) == nullptr || device == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XDSPHalvercottProxy->xDSPRead: Null device ID object or Null parameter ID.");
        return false;
    }

    juce::String text;
    bool read = false;

    {
        const juce::ScopedLock io (ioMutex);
        read = service.XsendDSPRead (device, xpath(), text);
    }

    if (! read)
    {
        XLogger::Xlog (XLOG_ERROR, "XDSPHalvercottProxy->xDSPRead: Error sending Halvercott DSP read command");
        xexchangeFailed();
        return false;
    }

    xreadSucceeded (juce::var (text));
    return true;
}
