#pragma once

#include <base/core/XListenerList.h>
#include <base/core/XSingletonHolder.h>
#include <network/http/XURLConnectionListener.h>

#include <juce_core/juce_core.h>

#include <map>
#include <memory>

template <typename> class XSingletonHolder;
class XDeviceID;
class XHalvercottDeviceID;
class XURLClientConnection;

//==============================================================================
/** Told of Halvercott devices that answered a discovery request (the
    Halvercott device proxy manager). Called on the URL connection's thread. */
class XHalvercottDeviceServiceListener
{
public:
    virtual ~XHalvercottDeviceServiceListener() = default;

    /** unknownDevice: no proxy is kept for the device yet. */
    virtual void XDeviceHeartBeatReceived (juce::uint64 deviceId, bool& unknownDevice) = 0;
    virtual void XNewDeviceHeartBeatReceived (juce::uint64 deviceId, const juce::String& model, const juce::String& ip,
                                              const juce::String& gateway, const juce::String& subnetMask, bool dhcp) = 0;
    virtual void XupdateDeviceOnlineCount (juce::uint64 deviceId, juce::uint32 statusWord) = 0;
    virtual void XDeviceInfoReceived (juce::uint64 deviceId, XHalvercottDeviceID* info, bool online) = 0;
};

//==============================================================================
/**
    The Halvercott DSP's HTTP side as the DSP proxies use it: one URL client
    for every request, to port 8000 of the device with JSON bodies.

    Only what the DSP proxies need is here: a value read (a "GET" answered by
    a JSON array whose first element is the value) and a value write (a "PUT"
    of a one-element JSON array). The client carries one request at a time;
    the service's lock serialises the callers (pool threads) from the request
    until its reply has been read.

    Discovery is dormant: nothing here finds devices. A completed request for
    an address entered as pending (XaddPendingDevice) becomes the heartbeat
    calls on the device-service listeners.
*/
class XHalvercottService : public XURLConnectionListener,
                           public XHeldSingleton<XHalvercottService>
{
public:
    ~XHalvercottService();

    /** For a Halvercott identity: GETs path and returns the first element of
        the answered JSON array, read as a number, as text ("0" for an empty
        array). False, text unchanged, for another identity, a failed request,
        or an answer that is not a JSON array. */
    bool XsendDSPRead (XDeviceID* device, const juce::String& path, juce::String& text);

    /** GETs the device's control list: true with the parsed JSON and the body
        text for an answer of status 200 that parsed. False without a request
        for an identity that is not a Halvercott one. */
    bool XsendControlListRequest (XDeviceID* device, juce::var& list, juce::String& body);

    //==============================================================================
    /** A completed background request: for status 200 and an address entered
        as pending, the address leaves both pending maps and every listener
        hears XDeviceHeartBeatReceived, then (for an unknown device)
        XNewDeviceHeartBeatReceived, then XupdateDeviceOnlineCount. */
    void XURLCompleted (int connectionID, juce::String url, bool getRequest, int statusCode,
                        bool& jsonParsed, juce::String response) override;
    void XHTTPAsyncMessageHandler (int, int, juce::String) override {}

    /** Enters a device expected to answer at address (first octet most significant). */
    void XaddPendingDevice (juce::uint32 address, juce::uint64 deviceId, const juce::String& model);
    bool XisPending (juce::uint32 address) const;

    XListenerList<XHalvercottDeviceServiceListener> deviceListeners;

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
    static const juce::String C_controlListPath;   ///< "/dspmodctrllist/0"
    static const juce::String C_devicePrefix;  ///< "HALVERCOTT_DSP-"

private:
    friend class XSingletonHolder<XHalvercottService>;
    XHalvercottService();

    juce::CriticalSection lock;
    std::unique_ptr<XURLClientConnection> client;   // guarded by lock

    mutable juce::CriticalSection pendingLock;
    std::map<juce::uint32, juce::uint64> pendingAddresses;   // guarded by pendingLock
    std::map<juce::uint32, juce::String> pendingModels;      // guarded by pendingLock

    JUCE_DECLARE_NON_COPYABLE (XHalvercottService)
};
