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

XHalvercottService* XHalvercottService::XgetInstance()
{
    static XHalvercottService service;
    return &service;
}

XHalvercottService::XHalvercottService() : client (std::make_unique<XURLClientConnection>())
{
}

XHalvercottService::~XHalvercottService() = default;

juce::String XHalvercottService::XgetURL (const XDeviceID& device, const juce::String& path)
{
    return C_scheme + device.deviceIPText + C_port + path;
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

    if (status < 200 || status > 299 || ! json || ! result.isArray() || result.size() < 1)
    {
        XLogger::Xlog (XLOG_ERROR, "XHalvercottService->XsendDSPRead: no value in the answer of " + XgetURL (*device, path));
        return false;
    }

    const auto& first = result[0];

    if (! (first.isInt() || first.isInt64() || first.isDouble() || first.isBool()))
        return false;

    text = first.toString();
    return true;
}
