#pragma once

#include <proxy/dsp/XDSPKavrelTransport.h>

#include <memory>

class XOstrevinService;

//==============================================================================
/**
    The Ostrevin line's DSP transport: a parameter's value goes out as a
    binary DSP write frame over TCP (read with a DSP read frame), its integer
    as a 32-bit big-endian number. What a read brings back is told to the
    service's DSP listeners as well. The line has no subscriptions: its
    devices broadcast their values, which the service takes only from the
    devices the DSP proxy manager follows. Its devices are the Ostrevin device
    proxy manager's.

    Threads: as XDSPKavrelTransport says; the service is the process's one.
*/
class XOstrevinDSPTransport : public XDSPKavrelTransport
{
public:
    /** The service carries every exchange; not owned, it outlives the
        transport's use. */
    explicit XOstrevinDSPTransport (XOstrevinService& service);

    KavrelDSPLine XgetLine() const noexcept override      { return KavrelDSPLine::ostrevin; }
    XDeviceProxy* XfindDeviceProxy (juce::uint64 deviceId) const override;

    juce::String XwriteValue (XDeviceID& device, XDSPKavrelParameterID& parameter,
                              const juce::var& value, KavrelValueDataType type) override;
    juce::String XreadValue (XDeviceID& device, XDSPKavrelParameterID& parameter,
                             KavrelValueDataType type, juce::var& value) override;

    /** The request frame, addressed to the device, in lower-case hexadecimal
        pairs each followed by a blank. */
    juce::String XgetWriteCommandText (XDeviceID& device, XDSPKavrelParameterID& parameter, int value) const override;
    juce::String XgetReadCommandText (XDeviceID& device, XDSPKavrelParameterID& parameter) const override;

    bool XfollowsBySubscription (XDSPKavrelParameterID&) const override     { return false; }
    void XsendSubscription (XDeviceID*, const juce::StringArray&, bool) override {}

    /** The device's broadcast values are taken while it is followed. */
    void XsetDeviceFollowed (juce::uint64 deviceId, bool followed) override;
    void XstopReportingTo (XDSPProxyManager& manager) override;

    /** The request frame of a write of value (or of a read) for parameter, as
        it would go to device; false when it cannot be built. */
    static bool XbuildRequestFrame (bool write, int value, XDeviceID& device, XDSPKavrelParameterID& parameter,
                                    juce::MemoryBlock& frame);

private:
    XOstrevinService& service;

    JUCE_DECLARE_NON_COPYABLE (XOstrevinDSPTransport)
};
