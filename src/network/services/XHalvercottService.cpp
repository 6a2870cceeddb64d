#include "XHalvercottService.h"

#include <base/core/XLogger.h>
#include <base/identities/XHalvercottDeviceID.h>
#include <network/http/XURLClientConnection.h>

const juce::String XHalvercottService::C_scheme ("http://");
const juce::String XHalvercottService::C_port (":8000");
const juce::String XHalvercottService::C_get ("GET");
const juce::String XHalvercottService::C_put ("PUT");
const juce::String XHalvercottService::C_post ("POST");
const juce::String XHalvercottService::C_jsonHeader ("Content-Type: application/json");
const juce::String XHalvercottService::C_controlListPath ("/dspmodctrllist/0");
const juce::String XHalvercottService::C_devicePrefix ("HALVERCOTT_DSP-");

namespace
{
    /** A dotted IPv4 address as a number, first octet most significant; 0 when
        it does not parse. */
    juce::uint32 xHalvercottServiceParseAddress (const juce::String& text)
    {
        const auto parts = juce::StringArray::fromTokens (text, ".", {});
        juce::uint32 address = 0;

        if (parts.size() != 4)
            return 0;

        for (auto& part : parts)
        {
            if (part.isEmpty() || part.length() > 3 || ! part.containsOnly ("0123456789") || part.getIntValue() > 255)
                return 0;

            address = (address << 8) | (juce::uint32) part.getIntValue();
        }

        return address;
    }
}

XHalvercottService::XHalvercottService() : client (std::make_unique<XURLClientConnection>())
{
    // A device on the local network answers its reads, writes and control
    // list, some kilobytes of JSON at most, at once; its callers wait.
    client->connectTimeoutMs = 3000;
    client->totalTimeoutMs = 10000;
}

XHalvercottService::~XHalvercottService() = default;

juce::String XHalvercottService::XgetURL (const XDeviceID& device, const juce::String& path)
{
    return C_scheme + device.XgetIPText() + C_port + path;
}

int XHalvercottService::XsendPut (const juce::String& url, const juce::String& body)
{
    const juce::ScopedLock sl (lock);
    int status = 0;
    bool json = false;
    client->XsendURLRequest (url, C_put, C_jsonHeader, body, status, json);
    return status;
}

bool XHalvercottService::XsendDSPRead (XDeviceID* device, const juce::String& path, juce::String& text)
{
    if (dynamic_cast<XHalvercottDeviceID*> (device) == nullptr)
        return false;

    const juce::ScopedLock sl (lock);
    int status = 0;
    bool json = false;
    client->XsendURLRequest (XgetURL (*device, path), C_get, C_jsonHeader, {}, status, json);

    const auto& result = client->XgetJsonResult();

    if (status < 200 || status > 299 || ! json || ! result.isArray())
    {
        XLogger::Xlog (XLOG_ERROR, "XHalvercottService->XsendDSPRead: no value in the answer of " + XgetURL (*device, path));
        return false;
    }

    text = result.size() < 1 ? juce::String ("0") : juce::String ((double) result[0]);
    return true;
}

bool XHalvercottService::XsendControlListRequest (XDeviceID* device, juce::var& list, juce::String& body)
{
    if (dynamic_cast<XHalvercottDeviceID*> (device) == nullptr)
        return false;

    const juce::ScopedLock sl (lock);
    int status = 0;
    bool json = false;
    body = client->XsendURLRequest (XgetURL (*device, C_controlListPath), C_get, C_jsonHeader, {}, status, json);

    if (status != 200 || ! json)
        return false;

    list = client->XgetJsonResult();
    return true;
}

//==============================================================================
void XHalvercottService::XaddPendingDevice (juce::uint32 address, juce::uint64 deviceId, const juce::String& model)
{
    const juce::ScopedLock sl (pendingLock);
    pendingAddresses[address] = deviceId;
    pendingModels[address] = model;
}

bool XHalvercottService::XisPending (juce::uint32 address) const
{
    const juce::ScopedLock sl (pendingLock);
    return pendingAddresses.count (address) != 0;
}

void XHalvercottService::XURLCompleted (int, juce::String url, bool, int statusCode, bool&, juce::String)
{
    if (statusCode != 200)
        return;

    const auto addressText = url.fromFirstOccurrenceOf (C_scheme, false, false).upToFirstOccurrenceOf (C_port, false, false);
    const auto address = xHalvercottServiceParseAddress (addressText);
    juce::uint64 deviceId = 0;
    juce::String model;

    {
        const juce::ScopedLock sl (pendingLock);
        auto foundAddress = pendingAddresses.find (address);
        auto foundModel = pendingModels.find (address);

        if (foundAddress == pendingAddresses.end() || foundModel == pendingModels.end())
        {
            XLogger::Xlog (XLOG_ERROR, "XHalvercottService::XURLCompleted Detected unexpected IP address : " + addressText);
            return;
        }

        deviceId = foundAddress->second;
        model = foundModel->second;
        pendingAddresses.erase (foundAddress);
        pendingModels.erase (foundModel);
    }

    const auto listeners = deviceListeners.XgetListeners();
    bool unknownDevice = false;

    for (int i = listeners.size(); --i >= 0;)
        listeners[i]->XDeviceHeartBeatReceived (deviceId, unknownDevice);

    if (unknownDevice)
        for (int i = listeners.size(); --i >= 0;)
            listeners[i]->XNewDeviceHeartBeatReceived (deviceId, model, addressText, {}, {}, false);

    for (int i = listeners.size(); --i >= 0;)
        listeners[i]->XupdateDeviceOnlineCount (deviceId, 0);
}
