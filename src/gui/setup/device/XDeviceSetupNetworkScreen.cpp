#include "XDeviceSetupNetworkScreen.h"
#include "XDeviceSetupNetworkScreenShared.h"

#include <base/core/XLogger.h>
#include <base/utilities/XTimeZone.h>
#include <base/utilities/XUtility.h>
#include <gui/lookandfeel/XLookAndFeel.h>
#include <gui/modal/XMessageBox.h>
#include <gui/text/XTextTables.h>
#include <gui/text/XTooltips.h>
#include <gui/twins/XGUIConstant.h>
#include <proxy/ostrevin/XOstrevinDeviceProxy.h>
#include <proxy/physical/XOstrevinPhysicalDevice.h>
#include <proxy/pelmor/XPelmorDSPDeviceProxy.h>
#include <proxy/physical/XPelmorPhysicalDevice.h>
#include <proxy/physical/XPhysicalDeviceManager.h>

#include <cstring>

namespace
{
    bool xNetworkScreenSame (const juce::uint8* a, const juce::uint8* b)
    {
        return a != nullptr && b != nullptr && std::memcmp (a, b, 4) == 0;
    }

    constexpr int xNetworkScreenAddressHeight = 180;
    constexpr int xNetworkScreenTimeHeight = 205;
}

//==============================================================================
XDeviceSetupNetworkScreen::XDeviceSetupNetworkScreen()
    : clockReadOutstanding (std::make_shared<std::atomic<bool>> (false))
{
    clockNow = [] { return juce::Time::getCurrentTime(); };
    findDevice = [] (juce::uint64 id) { return XPhysicalDeviceManager::XgetInstance()->XgetDevice (id); };

    juce::StringArray captions;

    for (int row : { 22, 231, 232, 233, 686, 350, 687, 688, 689, 690 })
        captions.add (xNetworkScreenLabel (row));

    XfitCaptions (captions);

    // The test buttons stand in the caption column.
    captionWidth = juce::jmax (captionWidth, xtestButtonWidth() + 5);

    for (auto* editor : { &ipEditor, &maskEditor, &gatewayEditor, &addressDNSEditor, &timeDNSEditor, &customZoneEditor })
    {
        editor->setMultiLine (false);
        editor->setFont (juce::Font (XLookAndFeel::C_fontSizeLarge));
    }

    for (auto* editor : { &ipEditor, &maskEditor, &gatewayEditor, &addressDNSEditor, &timeDNSEditor, &customZoneEditor })
        editor->addListener (this);

    changeNetworkButton.setButtonText (xNetworkScreenLabel (228));
    addressApplyButton.setButtonText (xNetworkScreenLabel (225));
    addressCancelButton.setButtonText (xNetworkScreenLabel (80));
    changeTimeButton.setButtonText (xNetworkScreenLabel (691));
    timeApplyButton.setButtonText (xNetworkScreenLabel (225));
    timeCancelButton.setButtonText (xNetworkScreenLabel (80));
    tcpTestButton.setButtonText (xNetworkScreenLabel (226));
    udpTestButton.setButtonText (xNetworkScreenLabel (227));
    xupdateStatisticButtonText();

    for (int row = 0; row < XTimeZone::C_timeZoneCount; ++row)
        timeZoneBox.addItem (xNetworkScreenZoneShownName (row), row + 1);

    timeZoneBox.addListener (this);
    daylightSavingToggle.setEnabled (false);

    for (juce::Button* b : { (juce::Button*) &dhcpToggle, (juce::Button*) &networkTimeToggle,
                             (juce::Button*) &changeNetworkButton, (juce::Button*) &addressApplyButton,
                             (juce::Button*) &addressCancelButton, (juce::Button*) &changeTimeButton,
                             (juce::Button*) &timeApplyButton, (juce::Button*) &timeCancelButton,
                             (juce::Button*) &tcpTestButton, (juce::Button*) &udpTestButton,
                             (juce::Button*) &statisticButton })
        b->addListener (this);
}

XDeviceSetupNetworkScreen::~XDeviceSetupNetworkScreen()
{
    stopTimer();

    if (clockSource != nullptr && device != nullptr)
        clockSource->removeActionListener (this);

    XModalDialog::C_callbackListener.remove (this);
    xbind (nullptr);
}

//==============================================================================
XOstrevinDeviceProxy* XDeviceSetupNetworkScreen::xgetOstrevinProxy() const
{
    return device != nullptr ? dynamic_cast<XOstrevinDeviceProxy*> (device->XgetDeviceProxy()) : nullptr;
}

bool XDeviceSetupNetworkScreen::xisOnline() const
{
    if (device == nullptr)
        return false;

    auto* proxy = device->XgetDeviceProxy();
    return proxy != nullptr ? proxy->XisDeviceOnline() : device->XisDeviceOnline();
}

void XDeviceSetupNetworkScreen::xshowWidget (juce::Component& c, bool show)
{
    if (show)
        addAndMakeVisible (c);
    else
    {
        if (c.getParentComponent() == this)
            removeChildComponent (&c);

        c.setVisible (false);
    }
}

void XDeviceSetupNetworkScreen::xsetEditorState (juce::TextEditor& editor, bool enabled)
{
    editor.setEnabled (enabled);
    editor.setColour (juce::TextEditor::backgroundColourId,
                      enabled ? XGUIConstant::C_fieldEnabledColour : XGUIConstant::C_fieldDisabledColour);
}

//==============================================================================
void XDeviceSetupNetworkScreen::xchooseSections (XProxyPhysicalDevice* device, bool shown[XSECTION_COUNT])
{
    auto* ostrevin = dynamic_cast<XOstrevinPhysicalDevice*> (device);
    auto* line = ostrevin != nullptr ? ostrevin->XgetOstrevinProxy() : nullptr;
    const bool flagsKnown = line != nullptr && line->XgetDeviceDefinitionCache() != nullptr;

    shown[XSECTION_ADDRESS] = ostrevin != nullptr;
    shown[XSECTION_TEST] = flagsKnown && ostrevin->XgetModelFlag ("NET_TEST");
    shown[XSECTION_TIME] = flagsKnown && ostrevin->XgetModelFlag ("CHECK_CLOCK");
}

int XDeviceSetupNetworkScreen::XgetNeededHeight (XProxyPhysicalDevice* device) const
{
    // As activation stacks the sections, the test section idle: a running
    // statistic's histogram grows the dialog when it starts.
    bool shown[XSECTION_COUNT] {};
    xchooseSections (device, shown);
    int y = shown[XSECTION_ADDRESS] ? C_addressBottom : 10;

    if (shown[XSECTION_TIME])
        y += C_timeRoom;

    if (shown[XSECTION_TEST])
        y += C_testHeightIdle + 10;

    return y;
}

void XDeviceSetupNetworkScreen::XactivateScreen (XProxyPhysicalDevice* newDevice)
{
    if (clockSource != nullptr && device != nullptr)
        clockSource->removeActionListener (this);

    xbind (newDevice);
    waitingForInterface = false;

    mainFamily = dynamic_cast<XPelmorPhysicalDevice*> (device) != nullptr;
    clockSource = device != nullptr ? dynamic_cast<XPelmorDSPDeviceProxy*> (device->XgetDeviceProxy()) : nullptr;

    if (clockSource != nullptr)
        clockSource->addActionListener (this);

    addressEditing = timeEditing = false;

    xchooseSections (device, sectionShown);
    auto* ostrevin = dynamic_cast<XOstrevinPhysicalDevice*> (device);
    auto* line = ostrevin != nullptr ? ostrevin->XgetOstrevinProxy() : nullptr;
    addressSetupAllowed = line != nullptr && line->XgetDeviceDefinitionCache() != nullptr && ostrevin->XgetModelFlag ("SET_NET");

    const bool online = xisOnline();
    int y = 10;

    // Address section
    for (auto* c : std::initializer_list<juce::Component*> { &ipEditor, &maskEditor, &gatewayEditor, &dhcpToggle })
        xshowWidget (*c, sectionShown[XSECTION_ADDRESS]);

    xshowWidget (addressDNSEditor, sectionShown[XSECTION_ADDRESS] && mainFamily);
    xshowWidget (addressApplyButton, false);
    xshowWidget (addressCancelButton, false);
    xshowWidget (changeNetworkButton, sectionShown[XSECTION_ADDRESS]);

    if (sectionShown[XSECTION_ADDRESS])
    {
        sectionTop[XSECTION_ADDRESS] = 10;
        xupdateNetworkDataFromProxy();

        for (auto* editor : { &ipEditor, &maskEditor, &gatewayEditor, &addressDNSEditor })
            xsetEditorState (*editor, false);

        dhcpToggle.setEnabled (false);
        changeNetworkButton.setEnabled (online && addressSetupAllowed);
        changeNetworkButton.setTooltip (addressSetupAllowed ? juce::String() : XTooltips::XgetText (177));
        y = C_addressBottom;
    }

    // Time section
    if (sectionShown[XSECTION_TIME])
    {
        sectionTop[XSECTION_TIME] = y;
        y += C_timeRoom;
        xsetupTimeSection();
    }
    else
    {
        for (auto* c : std::initializer_list<juce::Component*> { &timeDNSEditor, &networkTimeToggle, &timeZoneBox,
                                                                 &customZoneEditor, &daylightSavingToggle,
                                                                 &changeTimeButton, &timeApplyButton, &timeCancelButton })
            xshowWidget (*c, false);
    }

    // Test section. A statistic another page left running on the device is
    // that page's; this one starts from stopped.
    statisticRunning = false;
    xupdateStatisticButtonText();

    for (auto* b : { &tcpTestButton, &udpTestButton, &statisticButton })
    {
        xshowWidget (*b, sectionShown[XSECTION_TEST]);
        b->setEnabled (online);
    }

    if (sectionShown[XSECTION_TEST])
    {
        sectionTop[XSECTION_TEST] = y;
        y += xtestSectionHeight() + 10;
    }

    clockReadOutstanding->store (false);
    startTimer (1000);
    setBounds (0, 0, getWidth(), y);
    resized();
    repaint();
}

void XDeviceSetupNetworkScreen::XdeActivateScreen()
{
    if (statisticRunning)
        xstopStatistic();

    waitingForInterface = false;

    if (clockSource != nullptr && device != nullptr)
        clockSource->removeActionListener (this);

    // A change sent from here is still told when the device reports it (or
    // fails to), after a tab change or Done too: the timer keeps watching.
    if (! addressPending.active && ! timePending.active)
        stopTimer();

    XDeviceSetupScreen::XdeActivateScreen();
}

void XDeviceSetupNetworkScreen::changeListenerCallback (juce::ChangeBroadcaster*)
{
    xupdateNetworkDataFromProxy();
    xupdateTimeDataFromProxy();
    xcheckPendingChanges();
}

void XDeviceSetupNetworkScreen::XdeviceLocalStatusFlagChangedHandler (XPhysicalDevice*)
{
    xupdateNetworkDataFromProxy();
    xcheckPendingChanges();
    repaint();
}

//==============================================================================
void XDeviceSetupNetworkScreen::xupdateNetworkDataFromProxy()
{
    if (addressEditing || dynamic_cast<XOstrevinPhysicalDevice*> (device) == nullptr)
        return;

    if (auto* proxy = device->XgetDeviceProxy())
    {
        xNetworkScreenCopy (ipAddress, proxy->XgetDeviceIPAddress());
        xNetworkScreenCopy (subnetMask, proxy->XgetDeviceSubnetMaskAddress());
        xNetworkScreenCopy (gateway, proxy->XgetDeviceGatewayAddress());
        dhcp = proxy->XgetDeviceDHCPEnableFlag();
    }
    else
    {
        dhcp = false;
    }

    ipEditor.setText (XUtility::XconvertIpAddressToString (ipAddress), false);
    maskEditor.setText (XUtility::XconvertIpAddressToString (subnetMask), false);
    gatewayEditor.setText (XUtility::XconvertIpAddressToString (gateway), false);
    dhcpToggle.setToggleState (dhcp, juce::dontSendNotification);

    // Without its time section the older line's DNS server would travel in
    // the configuration as whatever the field last held (zeros, or another
    // device's): it goes back unchanged instead.
    if (! mainFamily && ! sectionShown[XSECTION_TIME])
        xNetworkScreenCopy (dnsAddress, XOstrevinPhysicalDevice::XgetDeviceDNSIP (device->XgetDeviceProxy()));

    if (mainFamily && xgetOstrevinProxy() != nullptr)
    {
        if (auto* dns = XOstrevinPhysicalDevice::XgetDeviceDNSIP (device->XgetDeviceProxy()))
        {
            xNetworkScreenCopy (dnsAddress, dns);
            addressDNSEditor.setText (XUtility::XconvertIpAddressToString (dnsAddress), false);
        }
    }
}

void XDeviceSetupNetworkScreen::xsetNetworkEditorEnableState (bool)
{
    for (auto* editor : { &ipEditor, &maskEditor, &gatewayEditor })
        xsetEditorState (*editor, ! dhcp);

    dhcpToggle.setEnabled (true);
    xsetEditorState (addressDNSEditor, true);
}

void XDeviceSetupNetworkScreen::xshowChangeButtons (juce::TextButton& change, juce::TextButton& apply, juce::TextButton& cancel,
                                                    bool editing)
{
    xshowWidget (change, ! editing);
    xshowWidget (apply, editing);
    xshowWidget (cancel, editing);

    // While a section is being changed the tests would run on settings about to go.
    xsetTestButtonsEnabled (! editing);
    resized();
}

void XDeviceSetupNetworkScreen::xsetTestButtonsEnabled (bool enabled)
{
    for (auto* b : { &tcpTestButton, &udpTestButton, &statisticButton })
        b->setEnabled (enabled);
}

void XDeviceSetupNetworkScreen::xstartAddressChange()
{
    addressEditing = true;
    xsetNetworkEditorEnableState (true);

    if (ipEditor.isShowing())
        ipEditor.grabKeyboardFocus();

    xshowChangeButtons (changeNetworkButton, addressApplyButton, addressCancelButton, true);
}

void XDeviceSetupNetworkScreen::xendAddressChange (bool reread)
{
    addressEditing = false;

    if (reread)
        xupdateNetworkDataFromProxy();

    for (auto* editor : { &ipEditor, &maskEditor, &gatewayEditor, &addressDNSEditor })
        xsetEditorState (*editor, false);

    dhcpToggle.setEnabled (false);
    xshowChangeButtons (changeNetworkButton, addressApplyButton, addressCancelButton, false);
}

void XDeviceSetupNetworkScreen::xrestoreAddressField (juce::TextEditor& editor, juce::uint8* field)
{
    auto* proxy = device != nullptr ? device->XgetDeviceProxy() : nullptr;
    const juce::uint8* value = nullptr;

    if (field == dnsAddress)
        value = XOstrevinPhysicalDevice::XgetDeviceDNSIP (proxy);
    else if (proxy != nullptr)
        value = field == ipAddress ? proxy->XgetDeviceIPAddress()
              : field == subnetMask ? proxy->XgetDeviceSubnetMaskAddress()
                                    : proxy->XgetDeviceGatewayAddress();

    xNetworkScreenCopy (field, value);
    editor.setText (XUtility::XconvertIpAddressToString (field), false);
}

bool XDeviceSetupNetworkScreen::xparseAddressField (juce::TextEditor& editor, juce::uint8* field)
{
    if (XUtility::XconvertStringToIPAddress (editor.getText(), field))
        return true;

    XMessageBox::XshowWarningMessage (xNetworkScreenMessage (53));

    // The box ran a modal loop: the page may have lost its device meanwhile.
    xrestoreAddressField (editor, field);
    return false;
}

bool XDeviceSetupNetworkScreen::xconfirmAddressChange()
{
    auto line = [] (int label, const juce::String& value) { return "\n" + xNetworkScreenLabel (label) + " " + value; };
    juce::String text = xNetworkScreenMessage (368) + "\n";

    if (dhcp)
    {
        text << line (233, xNetworkScreenLabel (81));
    }
    else
    {
        text << line (22, XUtility::XconvertIpAddressToString (ipAddress))
             << line (231, XUtility::XconvertIpAddressToString (subnetMask))
             << line (232, XUtility::XconvertIpAddressToString (gateway));
    }

    if (mainFamily)
        text << line (686, XUtility::XconvertIpAddressToString (dnsAddress));

    return XMessageBox::XshowOkCancelMessage (text);
}

void XDeviceSetupNetworkScreen::xapplyAddressChange()
{
    if (dynamic_cast<XOstrevinPhysicalDevice*> (device) == nullptr)
    {
        xendAddressChange (false);
        return;
    }

    std::pair<juce::TextEditor*, juce::uint8*> fields[] =
    {
        { &ipEditor, ipAddress }, { &maskEditor, subnetMask }, { &gatewayEditor, gateway }, { &addressDNSEditor, dnsAddress },
    };

    for (auto& [editor, field] : fields)
    {
        if (field == dnsAddress && ! mainFamily)
            break;

        if (! xparseAddressField (*editor, field))
        {
            xendAddressChange (false);
            repaint();
            return;
        }
    }

    dhcp = dhcpToggle.getToggleState();

    if (! dhcp && ! XUtility::XisContiguousSubnetMask (subnetMask))
    {
        // A mask with holes would leave the device unreachable from part of its own segment.
        XMessageBox::XshowWarningMessage (xNetworkScreenMessage (367));
        return;
    }

    juce::String error;

    if (! XUtility::XvalidateEthernetSetup (ipAddress, gateway, subnetMask, dhcp, error))
    {
        XMessageBox::XshowWarningMessage (error);
        return;
    }

    // Moving the device may cut it off from this computer: ask before sending.
    if (! xconfirmAddressChange())
        return;

    auto* ostrevin = dynamic_cast<XOstrevinPhysicalDevice*> (device);
    bool queued = false;

    if (ostrevin != nullptr)
        queued = ostrevin->XsetDeviceEthernet (ipAddress, subnetMask, gateway, dhcp, dnsAddress);

    if (queued)
    {
        addressPending = {};
        xstartPending (addressPending);
        xNetworkScreenCopy (addressPending.ip, ipAddress);
        xNetworkScreenCopy (addressPending.mask, subnetMask);
        xNetworkScreenCopy (addressPending.gateway, gateway);
        addressPending.dhcp = dhcp;
        XLogger::Xlog (XLOG_DEBUG, "XDeviceSetupNetworkScreen->xapplyAddressChange: configuration queued, waiting for the device");
        xendAddressChange (false);
    }
    else
    {
        XMessageBox::XshowInfoMessage (xNetworkScreenMessage (55));
        xendAddressChange (true);
    }

    repaint();
}


//==============================================================================
juce::uint64 XDeviceSetupNetworkScreen::xgetDeviceId() const
{
    auto* proxy = device != nullptr ? device->XgetDeviceProxy() : nullptr;
    auto* identity = proxy != nullptr ? proxy->XgetDeviceID() : nullptr;
    return identity != nullptr ? identity->deviceID : 0;
}

XDeviceProxy* XDeviceSetupNetworkScreen::xgetPendingProxy (juce::uint64 deviceId) const
{
    if (deviceId == 0)
        return nullptr;

    if (device != nullptr && xgetDeviceId() == deviceId)
        return device->XgetDeviceProxy();

    // Unbound, or bound to another device since: the device is found again
    // by its id, so a device gone meanwhile is never touched.
    auto* found = findDevice != nullptr ? findDevice (deviceId) : nullptr;
    return found != nullptr ? found->XgetDeviceProxy() : nullptr;
}

void XDeviceSetupNetworkScreen::xstartPending (XPendingChange& pending)
{
    pending.active = true;
    pending.deviceId = xgetDeviceId();
    pending.deadline = juce::Time::getMillisecondCounter() + (juce::uint32) confirmationTimeoutMs;
}

void XDeviceSetupNetworkScreen::xcheckPendingChanges()
{
    const auto now = juce::Time::getMillisecondCounter();
    auto* proxy = addressPending.active ? xgetPendingProxy (addressPending.deviceId) : nullptr;

    if (addressPending.active && (proxy != nullptr || (juce::int32) (now - addressPending.deadline) >= 0))
    {
        const auto& p = addressPending;
        const bool reported = proxy != nullptr
                               && (p.dhcp ? proxy->XgetDeviceDHCPEnableFlag()
                                          : (! proxy->XgetDeviceDHCPEnableFlag()
                                             && xNetworkScreenSame (proxy->XgetDeviceIPAddress(), p.ip)
                                             && xNetworkScreenSame (proxy->XgetDeviceSubnetMaskAddress(), p.mask)
                                             && xNetworkScreenSame (proxy->XgetDeviceGatewayAddress(), p.gateway)));

        if (reported || (juce::int32) (now - p.deadline) >= 0)
        {
            const auto address = reported ? XUtility::XconvertIpAddressToString (proxy->XgetDeviceIPAddress()) : juce::String();
            addressPending = {};

            if (! reported)
                XLogger::Xlog (XLOG_DEBUG, "XDeviceSetupNetworkScreen->xcheckPendingChanges: the device did not report its new address");

            xupdateNetworkDataFromProxy();
            repaint();

            if (reported)
                XMessageBox::XshowInfoMessage (xNetworkScreenMessage (54) + "\n\n" + xNetworkScreenLabel (22) + " " + address);
            else
                XMessageBox::XshowWarningMessage (xNetworkScreenMessage (55));
        }
    }

    // The warning box above ran a modal loop: look the device up again.
    auto* line = timePending.active ? dynamic_cast<XOstrevinDeviceProxy*> (xgetPendingProxy (timePending.deviceId)) : nullptr;

    if (timePending.active && (line != nullptr || (juce::int32) (now - timePending.deadline) >= 0))
    {
        const auto& p = timePending;
        const bool reported = line != nullptr && line->XgetDeviceTimeZone() == p.rule && line->XgetDeviceNTPEnabled() == p.networkTime
                               && (! p.withDNS || xNetworkScreenSame (XOstrevinPhysicalDevice::XgetDeviceDNSIP (line), p.dns));

        if (reported || (juce::int32) (now - p.deadline) >= 0)
        {
            timePending = {};
            xupdateTimeDataFromProxy();
            repaint();

            if (reported)
                XMessageBox::XshowInfoMessage (xNetworkScreenMessage (486));
            else
                XMessageBox::XshowWarningMessage (xNetworkScreenMessage (55));
        }
    }
}


//==============================================================================
void XDeviceSetupNetworkScreen::buttonClicked (juce::Button* button)
{
    const bool ostrevin = dynamic_cast<XOstrevinPhysicalDevice*> (device) != nullptr;

    if (button == &dhcpToggle)
    {
        dhcp = dhcpToggle.getToggleState();
        xsetNetworkEditorEnableState (true);
    }
    else if (button == &changeNetworkButton)
    {
        xstartAddressChange();
    }
    else if (button == &addressApplyButton)
    {
        // Apply paints (or keeps the change mode) by itself.
        xapplyAddressChange();
        return;
    }
    else if (button == &addressCancelButton)
    {
        xendAddressChange (true);
    }
    else if (button == &changeTimeButton)
    {
        xstartTimeChange();
    }
    else if (button == &timeApplyButton)
    {
        xapplyTimeChange();
    }
    else if (button == &timeCancelButton)
    {
        xendTimeChange (true);
    }
    else if (button == &tcpTestButton)
    {
        if (ostrevin)
            XOstrevinPhysicalDevice::XperformTCPTest (device->XgetDeviceProxy());
    }
    else if (button == &udpTestButton)
    {
        if (ostrevin)
            XOstrevinPhysicalDevice::XperformUDPTest (device->XgetDeviceProxy());
    }
    else if (button == &statisticButton)
    {
        if (! ostrevin || waitingForInterface)
            return;

        if (statisticRunning)
        {
            xstopStatistic();
            xupdateStatisticButtonText();
        }
        else
        {
            xstartStatistic();
            return;
        }
    }

    repaint();
}

void XDeviceSetupNetworkScreen::textEditorReturnKeyPressed (juce::TextEditor& editor)
{
    if (dynamic_cast<XOstrevinPhysicalDevice*> (device) == nullptr)
        return;

    if (&editor == &timeDNSEditor)
    {
        if (! XUtility::XconvertStringToIPAddress (editor.getText(), dnsAddress))
        {
            XMessageBox::XshowWarningMessage (xNetworkScreenMessage (53));
            xrestoreTimeDNS();
        }

        return;
    }

    juce::uint8* field = &editor == &ipEditor ? ipAddress
                       : &editor == &maskEditor ? subnetMask
                       : &editor == &gatewayEditor ? gateway
                       : &editor == &addressDNSEditor ? dnsAddress : nullptr;

    if (field != nullptr)
        xparseAddressField (editor, field);
}


//==============================================================================
void XDeviceSetupNetworkScreen::paint (juce::Graphics& g)
{
    const int w = getWidth();
    g.fillAll (XGUIConstant::C_dialogScreenBackgroundColour);

    static const int titles[XSECTION_COUNT] = { 229, 685, 230 };
    const int heights[XSECTION_COUNT] = { xNetworkScreenAddressHeight, xNetworkScreenTimeHeight, xtestSectionHeight() };

    for (int s = 0; s < XSECTION_COUNT; ++s)
    {
        if (! sectionShown[s])
            continue;

        g.setColour (XGUIConstant::C_dialogScreenGroupBoxColour);
        g.drawRoundedRectangle (50.0f, (float) sectionTop[s], (float) (w - 100), (float) heights[s], 5.0f, 1.0f);
        g.setColour (XGUIConstant::C_dialogScreenGroupTextColour);
        g.setFont (juce::Font (XLookAndFeel::C_fontSizeMedium));
        g.drawText (xNetworkScreenLabel (titles[s]), 55, sectionTop[s] + 2, 400, 15, juce::Justification::centredLeft, true);
    }

    g.setFont (juce::Font (XLookAndFeel::C_fontSizeLarge));
    g.setColour (XGUIConstant::C_dialogScreenTextColour);

    auto caption = [this, &g] (int label, int y)
    {
        g.drawText (xNetworkScreenLabel (label), C_captionX, y, captionWidth, 20, juce::Justification::centredLeft, true);
    };

    if (sectionShown[XSECTION_ADDRESS])
    {
        const int top = sectionTop[XSECTION_ADDRESS];
        caption (22, top + 20);
        caption (231, top + 45);
        caption (232, top + 70);
        caption (233, top + 95);

        if (mainFamily)
            caption (686, top + 120);
    }

    if (sectionShown[XSECTION_TIME])
    {
        const int top = sectionTop[XSECTION_TIME];

        if (clockSource != nullptr)
        {
            caption (350, top + 20);
            bool outOfStep = false;
            const auto clock = XgetClockText (outOfStep);
            g.setColour (outOfStep ? juce::Colours::red : XGUIConstant::C_dialogScreenTextColour);
            g.drawText (clock, XgetValueX(), top + 20, XgetValueWidth (w), 20, juce::Justification::centredLeft, true);
            g.setColour (XGUIConstant::C_dialogScreenTextColour);
        }

        if (! mainFamily)
            caption (686, top + 45);

        caption (687, top + 70);
        caption (688, top + 95);
        caption (689, top + 120);
        caption (690, top + 145);
    }

    if (sectionShown[XSECTION_TEST])
        xpaintTestSection (g, sectionTop[XSECTION_TEST]);
}


namespace
{
    /** Fields of one section, one under another 25 apart, in the value column. */
    void xNetworkScreenStackFields (const XDeviceSetupScreen& screen, std::initializer_list<juce::Component*> fields, int y, int width)
    {
        for (auto* field : fields)
        {
            field->setBounds (screen.XgetValueX(), y, screen.XgetValueWidth (width), 20);
            y += 25;
        }
    }
}

int XDeviceSetupNetworkScreen::xtestButtonWidth()
{
    return XgetButtonWidth (statisticButton, { xNetworkScreenLabel (226), xNetworkScreenLabel (227),
                                               xNetworkScreenLabel (770) + xNetworkScreenLabel (772),
                                               xNetworkScreenLabel (771) + xNetworkScreenLabel (772) }, 100, 20);
}

void XDeviceSetupNetworkScreen::resized()
{
    const int w = getWidth();

    if (sectionShown[XSECTION_ADDRESS])
    {
        const int top = sectionTop[XSECTION_ADDRESS];
        xNetworkScreenStackFields (*this, { &ipEditor, &maskEditor, &gatewayEditor, &dhcpToggle, &addressDNSEditor }, top + 20, w);
        XplaceEditButtons (changeNetworkButton, addressApplyButton, addressCancelButton, top + 145, w);
    }

    if (sectionShown[XSECTION_TIME])
    {
        const int top = sectionTop[XSECTION_TIME];
        xNetworkScreenStackFields (*this, { &timeDNSEditor, &networkTimeToggle, &timeZoneBox, &customZoneEditor, &daylightSavingToggle }, top + 45, w);
        XplaceEditButtons (changeTimeButton, timeApplyButton, timeCancelButton, top + 170, w);
    }

    if (sectionShown[XSECTION_TEST])
    {
        const int top = sectionTop[XSECTION_TEST];
        const int buttonWidth = xtestButtonWidth();
        tcpTestButton.setBounds (C_captionX, top + 20, buttonWidth, 20);
        udpTestButton.setBounds (C_captionX, top + 45, buttonWidth, 20);
        statisticButton.setBounds (C_captionX, top + 70, buttonWidth, 20);
    }
}
