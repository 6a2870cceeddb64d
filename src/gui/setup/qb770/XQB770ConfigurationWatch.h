#pragma once

#include <base/identities/XQB770DeviceID.h>
#include <proxy/physical/XQB770PhysicalDevice.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

//==============================================================================
/** The boxes of a bridge configuration (message rows): the one shown when the
    bridge reports it, and the one when it is not handed over or is lost. The
    address's by default. */
struct XQB770ConfigurationMessages
{
    int confirmed = 54;     ///< "Device IP setup successful."
    int failed = 55;        ///< "Fail to set device IP to physical device. Please retry."
};

//==============================================================================
/**
    Waits for a serial bridge to report the configuration just sent to it.

    A configuration is only queued when a setup screen applies it; the bridge
    takes it, then answers the next discovery request with its new settings.
    Success ("Device IP setup successful.") is told once the bridge's reported
    record carries every field that was sent; a bridge silent about it for
    timeoutMs gets the failure box instead, and the sender's onLost runs.

    While a configuration waits, it is the bridge's latest settings as far as
    this application knows: a second screen applying its own fields builds on
    it, so a serial change sent right after an address change keeps the new
    address even before the bridge has re-announced.

    One watch serves the bridge setup dialog's screens; one configuration at a
    time (a new one replaces the one waiting, whose box is never shown).
    Borrows the device and forgets it when it is destroyed. Message thread.
*/
class XQB770ConfigurationWatch : private juce::ChangeListener,
                                 private XPhysicalDeviceStatusListener,
                                 private juce::Timer
{
public:
    XQB770ConfigurationWatch() = default;
    ~XQB770ConfigurationWatch() override;

    using XMessages = XQB770ConfigurationMessages;

    /** Starts waiting for device to report record (already queued); messages
        name the boxes that tell how it went. */
    void XwatchFor (XQB770PhysicalDevice& device, XQB770DeviceID::Ptr record, std::function<void()> onLost,
                    XMessages messages = {});

    /** Stops waiting, telling nothing. */
    void Xcancel();

    /** The record waited for from device; null when none. */
    XQB770DeviceID::Ptr XgetPendingRecord (const XPhysicalDevice* device) const;

    bool XisWaiting() const noexcept      { return pendingRecord != nullptr; }

    /** True when reported carries every configuration field of sent. */
    static bool XreportsConfiguration (const XQB770DeviceID& reported, const XQB770DeviceID& sent);

    /** Checks the bridge's record now; the device's change messages call it. */
    void XcheckReported();

    /** A bridge answers a configuration at the discovery request sent 100 ms
        after it; this leaves room for a lost reply and the next 10 s round. */
    static constexpr int C_timeoutMs = 15000;

    /** How long the bridge has to report a configuration, in milliseconds. */
    int timeoutMs = C_timeoutMs;

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override     { XcheckReported(); }
    void XdeviceDestroyedHandler (XPhysicalDevice* destroyed) override;
    void timerCallback() override;
    void xfollow (XQB770PhysicalDevice* device);

    XQB770PhysicalDevice* watchedDevice = nullptr;      ///< not owned
    XQB770DeviceID::Ptr pendingRecord;
    std::function<void()> lostCallback;
    XMessages pendingMessages;

    JUCE_DECLARE_NON_COPYABLE (XQB770ConfigurationWatch)
};
