#pragma once

#include "XBaseProxy.h"

#include <base/identities/XDeviceID.h>
#include <network/core/XNetworkListeners.h>

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>
#include <memory>

//==============================================================================
/**
    The live counterpart of one device: its identity record, its online state
    and the addresses it answers on, with the progress of long operations.

    Online state: every sign of life (XsetDeviceOnlineStatus (true)) refills a
    countdown to the setting offlineTolerance (OFFLINE_TORANCE, 3 by default)
    plus the family's extra; the one-second network tick runs it down while
    the proxy is online, and the tick that finds it at 0 or below declares the
    device offline. So with a tolerance of 3 a device heard once goes offline
    at the fourth tick.

    Changes reach the physical device as action letters (XBaseProxy):
    "a" new device id, "d" new name, "e" status flags, "f" local progress.

    Threads: the family services call XsetDeviceOnlineStatus on their threads,
    the tick runs on the message thread; the countdown is atomic. The device
    mutex serialises a family's exchanges with the device.
*/
class XDeviceProxy : public XBaseProxy,
                     public XNetworkTimerListener
{
public:
    /** Takes ownership of identity, which may be null. */
    explicit XDeviceProxy (XDeviceID* identity);
    ~XDeviceProxy() override;

    /** Offline, countdown -1, ready status 0. */
    void XobjectInitialize() override;

    //==============================================================================
    /** The held identity, or null; owned by the proxy. */
    XDeviceID* XgetDeviceID() const noexcept                         { return identity.get(); }

    /** The identity's name, or the empty text without an identity. */
    juce::String XgetDeviceName() const;

    /** Takes over reported when it is not the same identity: "a" when the
        64-bit id changed, then "d" when the name changed. True when taken. */
    virtual bool XcheckAndUpdateDeviceID (XDeviceID* reported);

    /** The device took name from this proxy (a design push names the device
        after its block): the identity holds it too, under the device mutex,
        and "d" follows when it differs. True when the name changed. Any
        thread. */
    bool XtakeDeviceNameSet (const juce::String& name);

    virtual juce::String XgetDeviceModelDescription() const;
    virtual bool XisWanBasedDevice() const                           { return false; }

    /** The six bytes of the MAC address and the four of the IPv4 address, the
        gateway and the subnet mask (zeros without an identity). */
    virtual const juce::uint8* XgetDeviceMacAddress() const noexcept;
    virtual const juce::uint8* XgetDeviceIPAddress() const noexcept;
    const juce::uint8* XgetDeviceSubnetMaskAddress() const noexcept;
    const juce::uint8* XgetDeviceGatewayAddress() const noexcept;
    juce::String XgetDeviceIPAddressString() const;
    virtual bool XgetDeviceDHCPEnableFlag() const noexcept;

    /** Sets the identity's addresses: six MAC bytes, four IPv4 bytes; a null
        pointer leaves that address as it was. */
    void XsetDeviceAddresses (const juce::uint8* mac, const juce::uint8* ip) noexcept;

    virtual int XgetNetworkViewGUIObjectID() const                   { return 410000; }
    virtual juce::String XgetDeviceImageName() const                 { return C_defaultDeviceImageName; }
    juce::String XgetDeviceVersionString() const;

    /** The whole version text a setup screen shows: here the identity's
        version text (empty without one); each family names its boards. */
    virtual juce::String XgetDeviceFullVersionString() const;

    /** The serial number of a Pelmor device identity; empty for any other
        identity and without one. */
    virtual juce::String XgetDeviceSerialNumber() const;

    //==============================================================================
    bool XisDeviceOnline() const noexcept                            { return XisOnline(); }

    /** A sign of life (true) refills the countdown; the change to online joins
        the network timer, the change to offline leaves it. Each change is
        logged at DEBUG and written to the heartbeat monitor. */
    virtual void XsetDeviceOnlineStatus (bool online);

    /** The sign of life of a device already online: refills the countdown
        and answers true; false, changing nothing, when the device is
        offline (the change to online goes through XsetDeviceOnlineStatus).
        Any thread. */
    bool XrenewOnlineCountdown();

    /** Stores new status flags and posts "e"; false without an identity or
        when the flags are unchanged. */
    virtual bool XsetDeviceIDStatusFlag (unsigned int flags);

    /** The one-second tick: the countdown runs down, and the tick that finds
        it at 0 or below declares the device offline. Message thread. */
    void XtimerCallback() override;

    /** Takes id as the identity's 64-bit id, warning when it overrides one. */
    void XsetDeviceID (long long id);

    /** Progress of a long operation: with step, one more of the planned
        steps (cleared at the last); without, the fraction within the current
        step. Posts "f". */
    void XupdateDeviceIDLocalProgress (bool start, bool step, const juce::String& text, double fraction);

    /** Plans steps of local progress for a multi-step operation. */
    void XsetLocalProgressSteps (int steps)                           { progressSteps = steps; progressStep = 0; }

    int XgetOnlineCountdown() const noexcept                         { return onlineCountdown.load(); }
    int XgetReadyStatus() const noexcept                             { return readyStatus.load(); }
    void XsetReadyStatus (int status) noexcept                       { readyStatus = status; }

    /** Seconds added to the offline tolerance (10 for a QB770 bridge and for
        a device behind a wide-area link). */
    int XgetOnlineToleranceExtra() const noexcept                    { return onlineToleranceExtra; }
    void XsetOnlineToleranceExtra (int seconds) noexcept             { onlineToleranceExtra = seconds; }

    /** Serialises the family's exchanges with the device. */
    juce::CriticalSection& XgetDeviceMutex() const noexcept          { return deviceMutex; }

    static const juce::String C_defaultDeviceImageName;   ///< "device_default_png"

protected:
    int onlineToleranceExtra = 0;
    mutable juce::CriticalSection deviceMutex;
    int xfullCountdown() const;

    /** Runs check unless another online check of this proxy runs (then
        logged, true at once); its result. */
    bool xrunOnlineCheckOnce (const std::function<bool()>& check);

    std::unique_ptr<XDeviceID> identity;
    std::atomic<int> onlineCountdown { -1 };
    std::atomic<int> readyStatus { 0 };
    int progressSteps = 0;
    int progressStep = 0;
    bool progressPlanOwned = false;
    bool onlineCheckInProgress = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XDeviceProxy)
};
