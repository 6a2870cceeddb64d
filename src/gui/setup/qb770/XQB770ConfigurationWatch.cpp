/*
 * Waits for a device to report back the configuration it was sent, and tells the user how it went.
 * XwatchFor joins the device's lists and starts the timer; a change message with a matching record
 * or the timer then ends the wait. Every ending goes through Xcancel, which clears the state
 * before a box is shown.
 */
#include "XQB770ConfigurationWatch.h"

#include <base/core/XLogger.h>
#include <gui/modal/XMessageBox.h>
#include <gui/text/XTextTables.h>
#include <proxy/qb770/XQB770Service.h>

XQB770ConfigurationWatch::~XQB770ConfigurationWatch()
{
    Xcancel();
}

void XQB770ConfigurationWatch::xfollow (XQB770PhysicalDevice* device)
{
    // The old device is left before the new one is joined, so following the same device again
    // keeps one registration; null only leaves.
    if (watchedDevice != nullptr)
    {
        watchedDevice->removeChangeListener (this);
        watchedDevice->XremoveStatusListener (this);
    }

    watchedDevice = device;

    if (watchedDevice != nullptr)
    {
        watchedDevice->addChangeListener (this);
        watchedDevice->XaddStatusListener (this);
    }
}

void XQB770ConfigurationWatch::XwatchFor (XQB770PhysicalDevice& device, XQB770DeviceID::Ptr record, std::function<void()> onLost,
                                          XMessages messages)
{
    xfollow (&device);
    pendingRecord = std::move (record);
    // The onLost of a wait replaced here is dropped without being run.
    lostCallback = std::move (onLost);
    pendingMessages = messages;
    // Restarts a timer already running, so the new record gets the full time.
    startTimer (timeoutMs);
}

void XQB770ConfigurationWatch::Xcancel()
{
    stopTimer();
    xfollow (nullptr);
    pendingRecord = nullptr;
    lostCallback = nullptr;
}

XQB770DeviceID::Ptr XQB770ConfigurationWatch::XgetPendingRecord (const XPhysicalDevice* device) const
{
    return device != nullptr && device == static_cast<const XPhysicalDevice*> (watchedDevice) ? pendingRecord : nullptr;
}

bool XQB770ConfigurationWatch::XreportsConfiguration (const XQB770DeviceID& reported, const XQB770DeviceID& sent)
{
    // The datagram holds exactly the fields a configuration sets, so two
    // records that build the same one agree on all of them.
    juce::uint8 a[XQB770Service::C_configurationSize], b[XQB770Service::C_configurationSize];
    XQB770Service::XbuildConfiguration (reported, a);
    XQB770Service::XbuildConfiguration (sent, b);
    return std::memcmp (a, b, sizeof (a)) == 0;
}

void XQB770ConfigurationWatch::XcheckReported()
{
    if (watchedDevice == nullptr || pendingRecord == nullptr)
        return;

    auto* proxy = watchedDevice->XgetDeviceProxy();
    // Null without a proxy, without an id or with an id of another type; the wait then goes on.
    auto* reported = proxy != nullptr ? dynamic_cast<const XQB770DeviceID*> (proxy->XgetDeviceID()) : nullptr;

    if (reported == nullptr || ! XreportsConfiguration (*reported, *pendingRecord))
        return;

    const auto messages = pendingMessages;
    // Ends the wait first, so that a further change message finds nothing pending and the box
    // comes once.
    Xcancel();
    XLogger::Xlog (XLOG_DEBUG, "XQB770ConfigurationWatch->XcheckReported: the bridge reports the new configuration");
    XMessageBox::XshowInfoMessage (XTextTables::XlookupMessage (messages.confirmed));
}

void XQB770ConfigurationWatch::timerCallback()
{
    // Taken out before Xcancel clears it. It runs last, so a new wait it starts is not cancelled
    // here.
    auto lost = std::move (lostCallback);
    const auto messages = pendingMessages;
    Xcancel();
    XLogger::Xlog (XLOG_DEBUG, "XQB770ConfigurationWatch->timerCallback: the bridge did not report the configuration sent");
    XMessageBox::XshowInfoMessage (XTextTables::XlookupMessage (messages.failed));

    if (lost)
        lost();
}

void XQB770ConfigurationWatch::XdeviceDestroyedHandler (XPhysicalDevice* destroyed)
{
    // Ends the wait with no box and without running onLost.
    if (destroyed != nullptr && destroyed == static_cast<XPhysicalDevice*> (watchedDevice))
        Xcancel();
}
