#include "XHalvercottDSPDeviceProxy.h"
#include <proxy/dsp/XDSPProxy.h>
#include <proxy/dsp/XDSPProxyManager.h>
#include <proxy/core/XProxyProcessorPool.h>

#include <base/core/XLogger.h>
#include <base/identities/XHalvercottDeviceID.h>
#include <base/parameters/XDSPHalvercottParameterID.h>
#include <network/core/XNetworkTimerManager.h>
#include <network/services/XHalvercottService.h>

std::atomic<int> XHalvercottDSPDeviceProxy::C_onlineRetryPauseMs { 5000 };

XHalvercottDSPDeviceProxy::XHalvercottDSPDeviceProxy (XDeviceID* id)
    : XHalvercottDSPDeviceProxy (id, *XHalvercottService::XgetInstance())
{
}

XHalvercottDSPDeviceProxy::XHalvercottDSPDeviceProxy (XDeviceID* id, XHalvercottService& service)
    : XHalvercottDeviceProxy (id), halvercottService (service)
{
}

XHalvercottDSPDeviceProxy::~XHalvercottDSPDeviceProxy()
{
    xdeReferenceAllDSPProxyObject();
}

int XHalvercottDSPDeviceProxy::XgetNumHeldDSPProxies() const
{
    return heldProxies.XgetNumHeld();
}

//==============================================================================
bool XHalvercottDSPDeviceProxy::XperformRemoteCommand (XProxyCommandType command)
{
    const auto deviceId = (juce::int64) (identity != nullptr ? identity->deviceID : 0);

    if (command == XPROXY_CMD_DEVICE_OFFLINE)
    {
        XDSPProxyManager::XgetInstance()->XupdateDSPProxyOnlineStatus (deviceId, false);
        return true;
    }

    // The device tells no one of a change made at it: a window that shows
    // its values asks for them anew.
    if (command == XPROXY_CMD_READ_ALL_DSP)
        return XisDeviceOnline() && XupdateAllDSPValueFromNetwork();

    if (command != XPROXY_CMD_DEVICE_ONLINE)
        return XDeviceProxy::XperformRemoteCommand (command);

    XDSPProxyManager::XgetInstance()->XupdateDSPProxyOnlineStatus (deviceId, true);

    if (XProxyProcessorPool::XretryWithPause (3, C_onlineRetryPauseMs.load(), [this] { return xcheckDSPDeviceOnlineAction(); }))
    {
        if (readyStatus.exchange (XDEVICE_READY) != XDEVICE_READY)
            XsendActionLetter (XPROXY_ACTION_READY_STATUS);

        return true;
    }

    XLogger::Xlog (XLOG_ERROR, "XHalvercottDSPDeviceProxy->XperformRemoteCommand: Online Full Read action failed after all retry.");
    return false;
}

bool XHalvercottDSPDeviceProxy::XsetProxyOnlineStatus (bool online)
{
    if (! XBaseProxy::XsetProxyOnlineStatus (online))
        return false;

    XsendActionLetter (XPROXY_ACTION_ONLINE_STATUS);

    XNetworkTimerManager::XfollowTimer (this, online);

    return true;
}

void XHalvercottDSPDeviceProxy::XsetDeviceOnlineStatus (bool online)
{
    const bool was = XisDeviceOnline();
    XDeviceProxy::XsetDeviceOnlineStatus (online);

    if (XisDeviceOnline() != was)
        XprocessRemoteCommand (XPROXY_MODE_POOL_THREAD, online ? XPROXY_CMD_DEVICE_ONLINE : XPROXY_CMD_DEVICE_OFFLINE);
}

//==============================================================================
bool XHalvercottDSPDeviceProxy::xcheckDSPDeviceOnlineAction()
{
    juce::var list;
    juce::String body;

    if (! halvercottService.XsendControlListRequest (identity.get(), list, body))
    {
        XLogger::Xlog (XLOG_ERROR, "XHalvercottDSPDeviceProxy->xcheckDSPDeviceOnlineAction: error reading control list from device.!");
        return false;
    }

    XinterpretDSPControlList (list);

    {
        const std::lock_guard<std::mutex> lock (imageLock);
        const auto deviceId = identity->deviceID;
        controlListImage.XsetDeviceID (deviceId, {}, XDSPKavrelSchematic::C_defaultPowerOnPreset);
        const auto bytes = (juce::uint32) body.getNumBytesAsUTF8();

        if (auto* buffer = controlListImage.XcreateSchematicBuffer (bytes))
            std::memcpy (buffer, body.toRawUTF8(), bytes);

        controlListImage.XgenerateHash();
        controlListImage.XwriteToCacheFile();
    }

    if (! XupdateAllDSPValueFromNetwork())
    {
        XLogger::Xlog (XLOG_ERROR, "XHalvercottDSPDeviceProxy->xcheckDSPDeviceOnlineAction: error reading or applying Current Value from Device!");
        return false;
    }

    return true;
}

int XHalvercottDSPDeviceProxy::XreadControlSize (const juce::var& size)
{
    // Devices send it as text or as a number; either way its digits are hexadecimal.
    const auto text = size.isVoid() ? juce::String() : size.toString();
    int count = 0;

    for (auto c : text)
    {
        const int digit = juce::CharacterFunctions::getHexDigitValue (c);

        if (digit < 0 || count > 0x7FFFFFF)
            break;

        count = count * 16 + digit;
    }

    return count;
}

void XHalvercottDSPDeviceProxy::XinterpretDSPControlList (const juce::var& list)
{
    auto* manager = XDSPProxyManager::XgetInstance();

    if (! list.isArray() || identity == nullptr)
        return;

    const auto deviceId = (juce::int64) identity->deviceID;
    XDSPHalvercottParameterID parameter;
    parameter.XsetDevicePhysicalID ((juce::uint64) deviceId);

    for (auto& module : *list.getArray())
    {
        parameter.XsetAWModuleName (module.getProperty ("mod_name", juce::String()).toString());
        const auto controls = module.getProperty ("ctrlList", juce::var());

        if (! controls.isArray())
            continue;

        for (auto& control : *controls.getArray())
        {
            parameter.handleName = control.getProperty ("ctrl_name", juce::String()).toString();
            const int count = XreadControlSize (control.getProperty ("size", juce::var()));

            // The count is the device's word; a control never has more values than this.
            if (count > C_maxControlValues)
            {
                XLogger::Xlog (XLOG_ERROR, "XHalvercottDSPDeviceProxy->XinterpretDSPControlList: control " + parameter.handleName.quoted()
                                             + " declares " + juce::String (count) + " values; skipped");
                continue;
            }

            for (int offset = 0; offset < count; ++offset)
            {
                parameter.offset = offset;
                parameter.XregenerateProxyKey();

                if (manager->XhasDSPProxy (deviceId, &parameter))
                    continue;

                auto* made = manager->XgetDSPProxyObject (deviceId, &parameter);

                if (made == nullptr)
                    continue;

                heldProxies.Xhold (made);
            }
        }
    }
}

void XHalvercottDSPDeviceProxy::XcopyControlListImage (juce::MemoryBlock& copy) const
{
    const std::lock_guard<std::mutex> lock (imageLock);

    if (controlListImage.XgetBuffer() != nullptr && controlListImage.XgetBufferSize() > 0)
        copy.replaceAll (controlListImage.XgetBuffer(), controlListImage.XgetBufferSize());
    else
        copy.reset();
}

bool XHalvercottDSPDeviceProxy::XupdateAllDSPValueFromNetwork()
{
    if (refreshBusy.exchange (true))
        return true;

    const std::lock_guard<std::recursive_mutex> lock (refreshLock);
    auto* manager = XDSPProxyManager::XgetInstance();
    juce::Array<XDSPParameterID*> parameters;
    manager->XgetAllDSPProxyParametersForDevice ((juce::int64) (identity != nullptr ? identity->deviceID : 0), parameters);

    for (auto* parameter : parameters)
    {
        auto* halvercott = dynamic_cast<XDSPHalvercottParameterID*> (parameter);

        if (halvercott == nullptr)
            continue;

        auto* held = manager->XholdForNetworkValue (halvercott);

        if (held == nullptr)
            continue;

        // A value the user sets while the request is out is newer than the
        // answer, which must not take its place.
        const auto userValues = held->XgetUserValueCount();
        juce::String value;

        if (halvercottService.XsendDSPRead (identity.get(), halvercott->targetPath, value))
            XDSPProxyManager::XapplyNetworkValue (*held, value, userValues);
        else
            XLogger::Xlog (XLOG_ERROR, "XHalvercottDSPDeviceProxy->XupdateAllDSPValueFromNetwork: error reading or applying Target : "
                                         + halvercott->targetPath);

        held->XfinishProxyObjectForAsyncProcessing();
    }

    refreshBusy = false;
    return true;
}

void XHalvercottDSPDeviceProxy::xdeReferenceAllDSPProxyObject()
{
    heldProxies.XreleaseAll();
}
