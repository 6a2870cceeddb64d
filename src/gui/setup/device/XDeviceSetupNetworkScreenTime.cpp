#include "XDeviceSetupNetworkScreen.h"
#include "XDeviceSetupNetworkScreenShared.h"

#include <base/identities/XPelmorDeviceID.h>
#include <base/utilities/XUtility.h>
#include <gui/modal/XMessageBox.h>
#include <gui/text/XTooltips.h>
#include <gui/twins/XGUIConstant.h>
#include <proxy/ostrevin/XOstrevinDeviceProxy.h>
#include <proxy/physical/XOstrevinPhysicalDevice.h>
#include <proxy/pelmor/XPelmorDSPDeviceProxy.h>
#include <proxy/core/XProxyProcessorPool.h>

// The "DNS and Time Zone" section and the device clock.

//==============================================================================
void XDeviceSetupNetworkScreen::xsetupTimeSection()
{
    xshowWidget (timeDNSEditor, ! mainFamily);

    for (auto* c : std::initializer_list<juce::Component*> { &networkTimeToggle, &timeZoneBox, &customZoneEditor, &daylightSavingToggle })
        xshowWidget (*c, true);

    xupdateTimeDataFromProxy();

    xsetEditorState (timeDNSEditor, false);
    xsetEditorState (customZoneEditor, false);
    networkTimeToggle.setEnabled (false);
    timeZoneBox.setEnabled (false);
    timeZoneBox.setColour (juce::ComboBox::backgroundColourId, XGUIConstant::C_fieldDisabledColour);

    xupdateNetworkDataFromProxy();

    xshowWidget (changeTimeButton, true);
    changeTimeButton.setEnabled (xisOnline());
    xshowWidget (timeApplyButton, false);
    xshowWidget (timeCancelButton, false);
}

void XDeviceSetupNetworkScreen::xupdateTimeDataFromProxy()
{
    if (timeEditing || dynamic_cast<XOstrevinPhysicalDevice*> (device) == nullptr)
        return;

    auto* proxy = xgetOstrevinProxy();

    if (! mainFamily)
        xNetworkScreenCopy (dnsAddress, proxy != nullptr ? XOstrevinPhysicalDevice::XgetDeviceDNSIP (proxy) : nullptr);

    networkTimeEnabled = proxy != nullptr && proxy->XgetDeviceNTPEnabled();
    const auto rule = proxy != nullptr ? proxy->XgetDeviceTimeZone() : juce::String();

    timeZoneIndex = 0;

    if (rule.isNotEmpty())
    {
        for (int row = 1; row < XTimeZone::C_timeZoneCount; ++row)
        {
            if (xNetworkScreenZoneRule (row) == rule)
            {
                timeZoneIndex = row;
                break;
            }
        }
    }

    // The custom row has no rule of its own; its editor shows the device's
    // missing or unknown rule as "none".
    timeZoneRule = timeZoneIndex > 0 ? xNetworkScreenZoneRule (timeZoneIndex) : juce::String (xNetworkScreenNoRule);
    daylightSaving = timeZoneIndex > 0 && xNetworkScreenZoneFlag (timeZoneIndex) == "true";

    if (! mainFamily)
        timeDNSEditor.setText (XUtility::XconvertIpAddressToString (dnsAddress), false);

    networkTimeToggle.setToggleState (networkTimeEnabled, juce::dontSendNotification);
    timeZoneBox.setSelectedId (timeZoneIndex + 1, juce::sendNotificationAsync);
    xNetworkScreenShowCustomRule (customZoneEditor, timeZoneRule);
    daylightSavingToggle.setToggleState (daylightSaving, juce::dontSendNotification);
}

void XDeviceSetupNetworkScreen::comboBoxChanged (juce::ComboBox* box)
{
    if (box != &timeZoneBox)
        return;

    timeZoneIndex = timeZoneBox.getSelectedId() - 1;

    if (timeZoneIndex <= 0)
    {
        timeZoneIndex = juce::jmax (0, timeZoneIndex);
        timeZoneRule = xNetworkScreenCustomRule (customZoneEditor);
        daylightSaving = false;
    }
    else
    {
        const bool inTable = timeZoneIndex < XTimeZone::C_timeZoneCount;
        timeZoneRule = inTable ? xNetworkScreenZoneRule (timeZoneIndex) : juce::String();
        daylightSaving = inTable && xNetworkScreenZoneFlag (timeZoneIndex) == "true";
        xNetworkScreenShowCustomRule (customZoneEditor, timeZoneRule);
    }

    daylightSavingToggle.setToggleState (daylightSaving, juce::dontSendNotification);
    xsetTimeEditorEnableState (timeEditing);
}

void XDeviceSetupNetworkScreen::xsetTimeEditorEnableState (bool enabled)
{
    xsetEditorState (timeDNSEditor, enabled);
    networkTimeToggle.setEnabled (enabled);
    timeZoneBox.setEnabled (enabled);
    timeZoneBox.setColour (juce::ComboBox::backgroundColourId,
                           enabled ? XGUIConstant::C_fieldEnabledColour : XGUIConstant::C_fieldDisabledColour);
    xsetEditorState (customZoneEditor, enabled && timeZoneIndex == 0);
}

void XDeviceSetupNetworkScreen::xrestoreTimeDNS()
{
    xNetworkScreenCopy (dnsAddress, XOstrevinPhysicalDevice::XgetDeviceDNSIP (device != nullptr ? device->XgetDeviceProxy() : nullptr));
    timeDNSEditor.setText (XUtility::XconvertIpAddressToString (dnsAddress), false);
}

bool XDeviceSetupNetworkScreen::xobtainTimeSettingFromUI()
{
    if (! mainFamily && dynamic_cast<XOstrevinPhysicalDevice*> (device) != nullptr
         && ! XUtility::XconvertStringToIPAddress (timeDNSEditor.getText(), dnsAddress))
    {
        XMessageBox::XshowWarningMessage (xNetworkScreenMessage (53));
        xrestoreTimeDNS();
        return false;
    }

    networkTimeEnabled = networkTimeToggle.getToggleState();
    timeZoneIndex = juce::jlimit (0, XTimeZone::C_timeZoneCount - 1, timeZoneBox.getSelectedId() - 1);

    if (timeZoneIndex == 0)
    {
        timeZoneRule = xNetworkScreenCustomRule (customZoneEditor);
        daylightSaving = false;
    }
    else
    {
        timeZoneRule = xNetworkScreenZoneRule (timeZoneIndex);
        daylightSaving = xNetworkScreenZoneFlag (timeZoneIndex) == "true";
    }

    return true;
}

void XDeviceSetupNetworkScreen::xstartTimeChange()
{
    timeEditing = true;
    xsetTimeEditorEnableState (true);

    if (! mainFamily && timeDNSEditor.isShowing())
        timeDNSEditor.grabKeyboardFocus();

    xshowChangeButtons (changeTimeButton, timeApplyButton, timeCancelButton, true);
}

void XDeviceSetupNetworkScreen::xendTimeChange (bool reread)
{
    timeEditing = false;

    if (reread)
        xupdateTimeDataFromProxy();

    xsetTimeEditorEnableState (false);
    xshowChangeButtons (changeTimeButton, timeApplyButton, timeCancelButton, false);
}

void XDeviceSetupNetworkScreen::xapplyTimeChange()
{
    auto* ostrevin = dynamic_cast<XOstrevinPhysicalDevice*> (device);

    if (ostrevin == nullptr || ! xobtainTimeSettingFromUI())
    {
        xendTimeChange (false);
        return;
    }

    // The warning box of a bad DNS text may have outlived the device.
    ostrevin = dynamic_cast<XOstrevinPhysicalDevice*> (device);
    bool queued = ostrevin != nullptr;

    if (queued && ! mainFamily)
        queued = ostrevin->XsetDeviceDNS (dnsAddress);

    if (queued)
        queued = XOstrevinPhysicalDevice::XsetTimeZone (ostrevin->XgetDeviceProxy(), networkTimeEnabled, timeZoneRule);

    if (queued)
    {
        timePending = {};
        xstartPending (timePending);
        timePending.networkTime = networkTimeEnabled;
        timePending.rule = timeZoneRule;
        timePending.withDNS = ! mainFamily;
        xNetworkScreenCopy (timePending.dns, dnsAddress);
        xendTimeChange (false);
    }
    else
    {
        XMessageBox::XshowInfoMessage (xNetworkScreenMessage (55));
        xendTimeChange (true);
    }
}

//==============================================================================
void XDeviceSetupNetworkScreen::actionListenerCallback (const juce::String& message)
{
    if (message == XBaseProxy::C_actionText[XPROXY_ACTION_CLOCK_READ])
        repaint();
}

void XDeviceSetupNetworkScreen::xreadClock()
{
    if (clockSource == nullptr || ! sectionShown[XSECTION_TIME] || clockReadOutstanding->exchange (true))
        return;

    auto* proxy = clockSource;
    auto outstanding = clockReadOutstanding;
    proxy->XpreppareProxyObjectForAsyncProcessing();

    // One read at a time: the next is queued only once this one has ended,
    // however it ended (a failed read sends no message).
    const bool queued = XProxyProcessorPool::XsubmitTaskToPool ([proxy, outstanding]
    {
        proxy->XperformRemoteCommand (XPROXY_CMD_READ_CLOCK);
        proxy->XfinishProxyObjectForAsyncProcessing();
        outstanding->store (false);
    }, proxy);

    if (! queued)
    {
        proxy->XfinishProxyObjectForAsyncProcessing();
        outstanding->store (false);
    }
}

void XDeviceSetupNetworkScreen::timerCallback()
{
    if (device != nullptr)
        xreadClock();

    xcheckPendingChanges();

    if (device == nullptr && ! addressPending.active && ! timePending.active)
        stopTimer();
}

juce::String XDeviceSetupNetworkScreen::XgetClockText (bool& outOfStep) const
{
    outOfStep = false;

    if (device == nullptr || ! sectionShown[XSECTION_TIME] || clockSource == nullptr)
        return {};

    auto text = clockSource->XgetDeviceRealTimeClock();
    bool ahead = false;

    if (! XUtility::XvalidateTimeWithSystemClock (text, ahead, clockNow != nullptr ? clockNow() : juce::Time::getCurrentTime()))
    {
        outOfStep = true;
        text << " (" << XTooltips::XgetText (31) << ")";
    }

    return text;
}
