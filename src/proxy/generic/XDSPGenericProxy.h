#pragma once

#include <proxy/dsp/XDSPProxy.h>

class XDSPGenericParameterID;
class XDSPProxyManager;
class XGenericDSPService;
class XGenericMessageDescription;
class XGenericProtocolDescription;

//==============================================================================
/**
    The DSP proxy of a parameter of a third-party device (object id 310003)
    driven either by a protocol described in XML (protocol ids 2000000 to
    3999999) or by a Lua driver (4000000 to 5999999).

    Generic protocol: a write sends the parameter's write message through the
    generic DSP service, over TCP with its reply message or over UDP, with the
    current values of the sibling parameters that the message carries in its
    IS_PROXY fields (their proxies are taken from the DSP proxy manager,
    made when missing); a read sends the read message. Values the device
    sends back reach proxies through the service and the manager.

    Lua driver: a write hands the object name (the first key attribute, when
    it is text) and the value's text to the driver's LuaUIUpdatedCallback;
    reads are refused.

    A write message without a value field is a command that leaves no
    state: once it is sent the proxy's value rests at 0 again. A parameter
    that a message the device sends reports by name (a processing proxy of
    the protocol whose hard-coded keys are the parameter's) has no value
    until the device sends it; every other generic proxy counts as having
    its value from the start.

    A missing protocol, write message, transport or Lua processor makes a
    write fail (false, logged) and returns the proxy to idle.

    Threads: reads and writes on pool threads; the I/O mutex serialises this
    proxy's exchanges; no state mutex is held while it is.
*/
class XDSPGenericProxy : public XDSPProxy
{
public:
    /** The sibling proxies come from manager, the exchanges go through
        service; both must outlive it. */
    XDSPGenericProxy (XDSPProxyManager& manager, XGenericDSPService& service);
    ~XDSPGenericProxy() override;

    void XinitializeDSPProxyObject (XDSPParameterID* id) override;

    XDeviceID* XgetDeviceIDCache() override          { return nullptr; }
    void XclearDeviceIDCache() override              { deviceIDCache = nullptr; }

    //==============================================================================
    /** The sibling parameters of the write message's IS_PROXY fields, in
        field order, and the values sent in them. */
    int XgetNumDynamicParameters() const noexcept    { return (int) dynamicParameters.size(); }
    XDSPGenericParameterID* XgetDynamicParameter (int i) const;

    const XGenericProtocolDescription* XgetProtocolDescription() const noexcept  { return description; }
    const XGenericMessageDescription* XgetWriteMessage() const noexcept          { return writeMessage; }

    static bool XisGenericProtocolID (juce::int64 id) noexcept   { return id >= 2000000 && id < 4000000; }
    static bool XisLuaDriverID (juce::int64 id) noexcept         { return id >= 4000000 && id < 6000000; }

protected:
    bool xDSPWrite() override;
    bool xDSPRead() override;

private:
    XDSPGenericParameterID* xparameter() const;
    /** True when a message of the protocol the device sends reports this
        parameter, naming it by its hard-coded keys. */
    bool xisReportedByDevice() const;
    void xcleanupDynamicValues();

    /** Copies the sibling proxies' values into the dynamic values. */
    void xrefreshDynamicValues();

    XDSPProxyManager& manager;
    XGenericDSPService& service;
    juce::CriticalSection ioMutex;
    std::vector<std::unique_ptr<XDSPGenericParameterID>> dynamicParameters;
    std::vector<std::unique_ptr<juce::var>> dynamicValues;
    juce::int64 protocolID = 9999999;
    const XGenericProtocolDescription* description = nullptr;
    const XGenericMessageDescription* writeMessage = nullptr;
    const XGenericMessageDescription* writeReply = nullptr;
    const XGenericMessageDescription* readMessage = nullptr;
    const XGenericMessageDescription* readReply = nullptr;
    bool luaDriver = false;

    JUCE_DECLARE_NON_COPYABLE (XDSPGenericProxy)
};
