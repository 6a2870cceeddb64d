#pragma once

#include <proxy/dsp/XDSPProxy.h>

class XHalvercottService;

//==============================================================================
/**
    The DSP proxy of a parameter of the Halvercott DSP (object id 310004),
    controlled over HTTP on port 8000 with JSON bodies: a write PUTs the value
    as a one-element JSON array ("[-12]") to the parameter's path on the
    device and counts as done only on an HTTP 2xx answer; a read asks the
    Halvercott service for the path's value, kept as the text the device gave.

    The device is found through the Halvercott device proxy manager and cached
    until XclearDeviceIDCache. The I/O mutex serialises this proxy's
    exchanges. Threads: reads and writes on pool threads.
*/
class XDSPHalvercottProxy : public XDSPProxy
{
public:
    /** The exchanges go through service, which must outlive it. */
    explicit XDSPHalvercottProxy (XHalvercottService& service);
    ~XDSPHalvercottProxy() override;

    void XinitializeDSPProxyObject (XDSPParameterID* id) override;

    XDeviceID* XgetDeviceIDCache() override;
    void XclearDeviceIDCache() override              { deviceIDCache = nullptr; }

    /** No native command text: with a parameter and a device text is left as
        it is; otherwise logged and emptied. */
    void XobtainDSPWriteCommandString (juce::var value, juce::String& text) override;
    void XobtainDSPReadCommandString (juce::String& text) override;

protected:
    bool xDSPWrite() override;
    bool xDSPRead() override;

private:
    juce::String xpath() const;

    XHalvercottService& service;
    juce::CriticalSection ioMutex;

    JUCE_DECLARE_NON_COPYABLE (XDSPHalvercottProxy)
};
