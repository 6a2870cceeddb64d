#pragma once

#include <proxy/core/XDeviceProxy.h>
#include <proxy/dsp/XHeldDSPProxies.h>

#include <base/images/XDSPKavrelSchematic.h>

#include <atomic>
#include <mutex>

class XDSPProxy;
class XHalvercottService;
class XPelmorDeviceDefinition;

//==============================================================================
/**
    The live counterpart of one Halvercott device: the device's line of the
    proxy family, holding only the processor definition.
*/
class XHalvercottDeviceProxy : public XDeviceProxy
{
public:
    using XDeviceProxy::XDeviceProxy;

    virtual void XsetDeviceDefinitionCache (XPelmorDeviceDefinition* definition)  { definitionCache = definition; }
    XPelmorDeviceDefinition* XgetDeviceDefinitionCache() const noexcept           { return definitionCache; }

private:
    XPelmorDeviceDefinition* definitionCache = nullptr;
};

//==============================================================================
/**
    The Halvercott DSP, driven over HTTP: when it comes online it asks the
    device for its control list, makes one DSP proxy for every value of every
    control, keeps the list as the device's cached image and reads every
    value back. Going offline marks the DSP proxies offline.

    Command 15 reads every value again while the device is online.

    Threads: commands 6, 7 and 15 run on "Proxy_Processor" pool threads (6 and
    7 queued by XsetDeviceOnlineStatus), blocking on HTTP; one value refresh
    at a time (a second returns true at once).
*/
class XHalvercottDSPDeviceProxy : public XHalvercottDeviceProxy
{
public:
    static constexpr KavrelObjectID C_objectID = 300016;

    /** Takes ownership of identity (an XHalvercottDeviceID for anything to
        reach a device); offline. The requests go through the process's
        XHalvercottService. */
    explicit XHalvercottDSPDeviceProxy (XDeviceID* identity);

    /** The same, the requests going through service, which must outlive the
        proxy. */
    XHalvercottDSPDeviceProxy (XDeviceID* identity, XHalvercottService& service);

    /** Gives back the uses held on the DSP proxies made. */
    ~XHalvercottDSPDeviceProxy() override;

    using XDeviceProxy::XperformRemoteCommand;
    bool XperformRemoteCommand (XProxyCommandType command) override;

    /** "c" on a change, and the network tick joined or left. */
    bool XsetProxyOnlineStatus (bool online) override;

    /** The base's update; a change queues command 6 (online) or 7 (offline). */
    void XsetDeviceOnlineStatus (bool online) override;

    /** Reads every value of this device's Halvercott parameters; true. */
    virtual bool XupdateAllDSPValueFromNetwork();

    /** The control list, the proxies, the cached image, the values. */
    bool xcheckDSPDeviceOnlineAction();

    /** One DSP proxy for every value of every control of list (a JSON array of
        modules); those made here are held. */
    void XinterpretDSPControlList (const juce::var& list);

    /** Gives back the uses on the held DSP proxies. */
    void xdeReferenceAllDSPProxyObject();

    int XgetNumHeldDSPProxies() const;
    const XDSPKavrelSchematic& XgetControlListImage() const noexcept   { return controlListImage; }

    /** Copies the control list last read from the device (JSON text) into
        copy; empty before the first read. Any thread: the online check
        rewrites the image on a pool thread. */
    void XcopyControlListImage (juce::MemoryBlock& copy) const;

    /** The number of values of a control's "size": its text read as
        hexadecimal digits (up to the first that is none, at most 0xFFFFFFF);
        0 without any. */
    static int XreadControlSize (const juce::var& size);

    static std::atomic<int> C_onlineRetryPauseMs;   ///< 5000; shortened by tests

    /** Most values one control may declare; a control declaring more is skipped. */
    static constexpr int C_maxControlValues = 4096;

private:
    XHalvercottService& halvercottService;
    std::atomic<bool> refreshBusy { false };
    std::recursive_mutex refreshLock;
    mutable std::mutex imageLock;      // guards controlListImage
    XDSPKavrelSchematic controlListImage;
    XHeldDSPProxies heldProxies;
};
