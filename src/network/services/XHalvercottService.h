#pragma once

#include <juce_core/juce_core.h>

#include <memory>

class XDeviceID;
class XURLClientConnection;

//==============================================================================
/**
    The Halvercott DSP's HTTP side as the DSP proxies use it: one URL client
    for every request, to port 8000 of the device with JSON bodies.

    Only what the DSP proxies need is here: a value read (a "GET" answered by
    a JSON array whose first element is the value) and a value write (a "PUT"
    of a one-element JSON array). The client carries one request at a time;
    the service's lock serialises the callers (pool threads).
*/
class XHalvercottService
{
public:
    static XHalvercottService* XgetInstance();

    ~XHalvercottService();

    /** For a Halvercott identity: GETs path and returns the first element of
        the answered JSON array as decimal text. False for another identity,
        a failed request, or an answer that is not such an array. */
    bool XsendDSPRead (XDeviceID* device, const juce::String& path, juce::String& text);

    /** PUTs body to url with the JSON header; the HTTP status (0 without an
        answer). Pool threads. */
    int XsendPut (const juce::String& url, const juce::String& body);

    /** The device's URL of path: "http://", the IP text, ":8000", path. */
    static juce::String XgetURL (const XDeviceID& device, const juce::String& path);

    static const juce::String C_scheme;        ///< "http://"
    static const juce::String C_port;          ///< ":8000"
    static const juce::String C_get;           ///< "GET"
    static const juce::String C_put;           ///< "PUT"
    static const juce::String C_post;          ///< "POST"
    static const juce::String C_jsonHeader;    ///< "Content-Type: application/json"

private:
    XHalvercottService();

    juce::CriticalSection lock;
    std::unique_ptr<XURLClientConnection> client;   // guarded by lock

    JUCE_DECLARE_NON_COPYABLE (XHalvercottService)
};
