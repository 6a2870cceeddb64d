#pragma once

#include <base/core/KavrelTypes.h>

#include <juce_core/juce_core.h>

class XDeviceID;
class XDeviceProxy;
class XDSPKavrelParameterID;
class XDSPProxyManager;

//==============================================================================
/** The product line a maker parameter belongs to, by its DSP type (the
    parameter's DSP_TYPE number): each line has a wire format of its own. */
enum class KavrelDSPLine : int
{
    ostrevin = 0,   ///< binary DSP write and read frames over TCP
    pelmor   = 1    ///< text commands on the device's control connection
};

//==============================================================================
/**
    How the parameters of one product line reach its devices: a maker
    parameter's proxy (XDSPKavrelProxy) writes, reads and prints its
    exchanges through the transport of its line, and the DSP proxy manager
    asks it about the line's subscriptions and the devices it follows.

    One transport per line lives in the DSP proxy manager's XDSPKavrelLines;
    each takes its line's service when it is made. Errors come back as the
    text the proxy logs, so the proxy never learns the line's quirks.

    Threads: the exchanges on pool threads, under the calling proxy's I/O
    mutex; the rest as each operation says.
*/
class XDSPKavrelTransport
{
public:
    virtual ~XDSPKavrelTransport() = default;

    virtual KavrelDSPLine XgetLine() const noexcept = 0;

    //==============================================================================
    /** The live proxy of this line's device manager kept under deviceId, or
        null. Any thread. */
    virtual XDeviceProxy* XfindDeviceProxy (juce::uint64 deviceId) const = 0;

    //==============================================================================
    /** Sends one write of value for parameter to device; empty on success,
        otherwise the error to log (anything the service logs itself comes
        first). type converts text values. */
    virtual juce::String XwriteValue (XDeviceID& device, XDSPKavrelParameterID& parameter,
                                      const juce::var& value, KavrelValueDataType type) = 0;

    /** Reads parameter's value from device into value (converted by type);
        empty on success, otherwise the error to log, value untouched. */
    virtual juce::String XreadValue (XDeviceID& device, XDSPKavrelParameterID& parameter,
                                     KavrelValueDataType type, juce::var& value) = 0;

    /** The message a write of value, or a read, would send, as shown to the
        user; empty when it cannot be built. */
    virtual juce::String XgetWriteCommandText (XDeviceID& device, XDSPKavrelParameterID& parameter, int value) const = 0;
    virtual juce::String XgetReadCommandText (XDeviceID& device, XDSPKavrelParameterID& parameter) const = 0;

    //==============================================================================
    /** Whether parameter's live value follows the device through a
        subscription of its target. */
    virtual bool XfollowsBySubscription (XDSPKavrelParameterID& parameter) const = 0;

    /** Subscribes (or unsubscribes) targets on device; nothing on a line
        without subscriptions. The send waits on the device's connection:
        not on the message thread. */
    virtual void XsendSubscription (XDeviceID* device, const juce::StringArray& targets, bool subscribe) = 0;

    /** The DSP proxy manager holds proxies of deviceId (followed), or holds
        none any more. Called under the manager's mutex. */
    virtual void XsetDeviceFollowed (juce::uint64 deviceId, bool followed) = 0;

    /** The line's service stops reporting device values to manager. Called as
        the manager ends, when the service may be gone already: the transport
        asks for it anew rather than trusting the one it was made with. */
    virtual void XstopReportingTo (XDSPProxyManager& manager) = 0;
};
