#pragma once

#include <proxy/dsp/XDSPKavrelTransport.h>

#include <memory>

class XPelmorService;

//==============================================================================
/**
    The Pelmor line's DSP transport: a parameter's value goes out as a text
    command on the device's control connection, by its process type a
    numeric "Set" (read with "Get") of a DSP value, or a "SetStr" (read with
    "GetStr") of a control-logic or binary-string value converted by its
    value data type. The line's live values follow subscriptions of the
    parameters of control modules; its devices are the Pelmor device proxy
    manager's.

    Threads: as XDSPKavrelTransport says; the service is the process's one.
*/
class XPelmorDSPTransport : public XDSPKavrelTransport
{
public:
    /** The service carries every exchange; not owned, it outlives the
        transport's use. */
    explicit XPelmorDSPTransport (XPelmorService& service);

    KavrelDSPLine XgetLine() const noexcept override      { return KavrelDSPLine::pelmor; }
    XDeviceProxy* XfindDeviceProxy (juce::uint64 deviceId) const override;

    juce::String XwriteValue (XDeviceID& device, XDSPKavrelParameterID& parameter,
                              const juce::var& value, KavrelValueDataType type) override;
    juce::String XreadValue (XDeviceID& device, XDSPKavrelParameterID& parameter,
                             KavrelValueDataType type, juce::var& value) override;

    /** The message's bytes between its frame bytes, whatever the process
        type: "Set" of the target with the value in decimal, or "Get". */
    juce::String XgetWriteCommandText (XDeviceID& device, XDSPKavrelParameterID& parameter, int value) const override;
    juce::String XgetReadCommandText (XDeviceID& device, XDSPKavrelParameterID& parameter) const override;

    /** A parameter of a module whose type, bit 3 aside, is 1. */
    bool XfollowsBySubscription (XDSPKavrelParameterID& parameter) const override;
    void XsendSubscription (XDeviceID* device, const juce::StringArray& targets, bool subscribe) override;

    /** Nothing: the line's devices report only what is subscribed. */
    void XsetDeviceFollowed (juce::uint64, bool) override {}
    void XstopReportingTo (XDSPProxyManager& manager) override;

private:
    XPelmorService& service;

    JUCE_DECLARE_NON_COPYABLE (XPelmorDSPTransport)
};
