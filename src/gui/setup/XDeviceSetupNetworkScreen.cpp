/*
 * Shows and changes a device's network address, its time settings and its connection tests, each
 * in a section that appears only if the device supports it. XactivateScreen binds the device,
 * stacks the sections and starts a one-second timer. A change runs through an edit mode: while it
 * lasts the proxy's values do not overwrite that section's fields, and Apply checks the input,
 * queues it and records what was asked for. xcheckPendingChanges then compares this record with
 * what the proxy reports, until it matches or a deadline passes. Clock reads run on the processor
 * pool, one at a time.
 */
#include "XDeviceSetupNetworkScreen.h"
#include "XNetworkInterfaceSelectionDialog.h"

#include <base/core/XLogger.h>
#include <base/identities/XPelmorDeviceID.h>
#include <base/settings/XSystemSetting.h>
#include <base/utilities/XTimeZone.h>
#include <base/utilities/XUtility.h>
#include <gui/lookandfeel/XLookAndFeel.h>
#include <gui/modal/XMessageBox.h>
#include <gui/text/XTextTables.h>
#include <gui/text/XTooltips.h>
#include <gui/twins/XGUIConstant.h>
#include <proxy/XOstrevinDeviceProxy.h>
#include <proxy/XOstrevinPhysicalDevice.h>
#include <proxy/XPelmorDSPDeviceProxy.h>
#include <proxy/XPelmorPhysicalDevice.h>
#include <proxy/XProxyProcessorPool.h>

#include <cstring>

namespace
{
    juce::String xNetworkScreenLabel (int row)     { return XTextTables::XlookupLabel (row); }
    juce::String xNetworkScreenMessage (int row)   { return XTextTables::XlookupMessage (row); }

    // The zone table is one flat list with three strings per zone: name, daylight saving flag,
    // rule. Row 2 therefore sits at entries 6, 7 and 8.
    const juce::String& xNetworkScreenZoneName (int row)   { return XTimeZone::C_timeZoneList[3 * row]; }
    const juce::String& xNetworkScreenZoneFlag (int row)   { return XTimeZone::C_timeZoneList[3 * row + 1]; }
    const juce::String& xNetworkScreenZoneRule (int row)   { return XTimeZone::C_timeZoneList[3 * row + 2]; }

    void xNetworkScreenCopy (juce::uint8* to, const juce::uint8* from)
    {
        if (from != nullptr)
            std::memcpy (to, from, 4);
        else
            std::memset (to, 0, 4);
    }

    // A missing address equals nothing, not even another missing one, so a proxy that reports no
    // address cannot confirm a pending change.
    bool xNetworkScreenSame (const juce::uint8* a, const juce::uint8* b)
    {
        return a != nullptr && b != nullptr && std::memcmp (a, b, 4) == 0;
    }

    /** The row of the message table a test state reads as; 59 without a proxy. */
    int xNetworkScreenTestStateRow (const XOstrevinDeviceProxy* proxy, bool tcp)
    {
        // Indexed by the test state: 0 reads as row 56, 1 as 60, 2 as 57 and 3 as 58.
        static const int rows[] = { 56, 60, 57, 58 };

        if (proxy == nullptr)
            return 59;

        const int state = tcp ? proxy->tcpTestState.load() : proxy->udpTestState.load();
        // The limit keeps the index inside the table: a state of 7 reads like 3, a negative one
        // like 0.
        return rows[juce::jlimit (0, 3, state)];
    }

    // Heights of the painted group boxes. XactivateScreen spaces the sections by these heights
    // plus a gap of 10 (180 gives a next top of 200, 205 a step of 215, 240 a step of 250), so the
    // two must be changed together.
    constexpr int xNetworkScreenAddressHeight = 180;
    constexpr int xNetworkScreenTimeHeight = 205;
    constexpr int xNetworkScreenTestHeight = 240;
}

//==============================================================================
XDeviceSetupNetworkScreen::XDeviceSetupNetworkScreen()
    : clockReadOutstanding (std::make_shared<std::atomic<bool>> (false))
{
    // The time source is a replaceable function; XgetClockText compares the device's clock with
    // what it returns.
    clockNow = [] { return juce::Time::getCurrentTime(); };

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

    // Item ids are the row plus 1, because a ComboBox uses 0 for "nothing selected". Row 0 gets id
    // 1 and stands for a rule typed by the user.
    for (int row = 0; row < XTimeZone::C_timeZoneCount; ++row)
        timeZoneBox.addItem (xNetworkScreenZoneName (row), row + 1);

    timeZoneBox.addListener (this);
    // Stays disabled: it only displays the flag that belongs to the chosen zone.
    daylightSavingToggle.setEnabled (false);

    // The casts give the list a single element type, without which the loop could not run over
    // buttons of different classes.
    for (juce::Button* b : { (juce::Button*) &dhcpToggle, (juce::Button*) &networkTimeToggle,
                             (juce::Button*) &changeNetworkButton, (juce::Button*) &addressApplyButton,
                             (juce::Button*) &addressCancelButton, (juce::Button*) &changeTimeButton,
                             (juce::Button*) &timeApplyButton, (juce::Button*) &timeCancelButton,
                             (juce::Button*) &tcpTestButton, (juce::Button*) &udpTestButton,
                             (juce::Button*) &statisticButton })
        b->addListener (this);
}

// Withdraws the page from everything that could still call it: the timer, the clock source, the
// modal dialogs and the device.
XDeviceSetupNetworkScreen::~XDeviceSetupNetworkScreen()
{
    stopTimer();

    // clockSource is a plain pointer obtained through the device, so it is used only while device
    // is still set. That is also why this comes before xbind.
    if (clockSource != nullptr && device != nullptr)
        clockSource->removeActionListener (this);

    XModalDialog::C_callbackListener.remove (this);
    xbind (nullptr);
}

//==============================================================================
XOstrevinDeviceProxy* XDeviceSetupNetworkScreen::xgetOstrevinProxy() const
{
    // Gives nullptr for no device, for a device without proxy and for a proxy of another kind.
    return device != nullptr ? dynamic_cast<XOstrevinDeviceProxy*> (device->XgetDeviceProxy()) : nullptr;
}

// The proxy's state decides when there is a proxy; the device's own state is the fallback.
bool XDeviceSetupNetworkScreen::xisOnline() const
{
    if (device == nullptr)
        return false;

    auto* proxy = device->XgetDeviceProxy();
    return proxy != nullptr ? proxy->XisDeviceOnline() : device->XisDeviceOnline();
}

// A hidden widget is taken out of the page as well as made invisible. Both directions may be
// repeated, so callers need not know the current state.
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
void XDeviceSetupNetworkScreen::XactivateScreen (XProxyPhysicalDevice* newDevice)
{
    // Must run before xbind replaces device, or the listener would stay with the earlier clock
    // source.
    if (clockSource != nullptr && device != nullptr)
        clockSource->removeActionListener (this);

    xbind (newDevice);

    // Whatever was pending belonged to the page's previous binding.
    addressPending = {};
    timePending = {};
    waitingForInterface = false;

    // The family decides where the DNS server is edited: in the address section when this is true,
    // otherwise in the time section.
    mainFamily = dynamic_cast<XPelmorPhysicalDevice*> (device) != nullptr;
    // Null for devices without such a proxy; they then get no clock line and no clock reads.
    clockSource = device != nullptr ? dynamic_cast<XPelmorDSPDeviceProxy*> (device->XgetDeviceProxy()) : nullptr;

    if (clockSource != nullptr)
        clockSource->addActionListener (this);

    // Cleared before the fields are filled below, because both update methods return at once while
    // their section is being edited.
    addressEditing = timeEditing = false;

    auto* ostrevin = dynamic_cast<XOstrevinPhysicalDevice*> (device);
    auto* line = ostrevin != nullptr ? ostrevin->XgetOstrevinProxy() : nullptr;
    // The model flags are asked for only when the definition is present. Without it the test and
    // time sections stay hidden and the address can be seen but not changed.
    const bool flagsKnown = line != nullptr && line->XgetDeviceDefinitionCache() != nullptr;

    sectionShown[XSECTION_ADDRESS] = ostrevin != nullptr;
    sectionShown[XSECTION_TEST] = flagsKnown && ostrevin->XgetModelFlag ("NET_TEST");
    sectionShown[XSECTION_TIME] = flagsKnown && ostrevin->XgetModelFlag ("CHECK_CLOCK");
    addressSetupAllowed = flagsKnown && ostrevin->XgetModelFlag ("SET_NET");

    // y is the top of the next section. With all three shown the tops are 10, 200 and 415 and the
    // page is 665 high; without the time section the tests move up to 200 and the height is 450.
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
        // Changing the address needs a device that is online and a model that allows it. The
        // tooltip explains only the second condition.
        changeNetworkButton.setEnabled (online && addressSetupAllowed);
        changeNetworkButton.setTooltip (addressSetupAllowed ? juce::String() : XTooltips::XgetText (177));
        y = 200;
    }

    // Time section
    if (sectionShown[XSECTION_TIME])
    {
        sectionTop[XSECTION_TIME] = y;
        y += 215;
        // Reads xisOnline and the proxy again by itself, and relies on sectionShown, which is
        // already set for this device.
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
        y += 250;
    }

    // The new binding starts with no read counted as under way, so the first timer tick can queue
    // one.
    clockReadOutstanding->store (false);
    startTimer (1000);
    // The height follows from the sections shown; the width is the dialog's business and is kept.
    setBounds (0, 0, getWidth(), y);
    // setBounds calls resized only when the size changes. A device whose page has the same height
    // as the last one would otherwise leave newly shown widgets unplaced.
    resized();
    repaint();
}

void XDeviceSetupNetworkScreen::XdeActivateScreen()
{
    // Comes first, because stopping the test needs the device that the base class call at the end
    // gives up.
    if (statisticRunning)
        xstopStatistic();

    // Only the waiting ends here: nothing recalls the settings that were already queued.
    if (addressPending.active || timePending.active)
        XLogger::Xlog (XLOG_DEBUG, "XDeviceSetupNetworkScreen->XdeActivateScreen: page left before the device confirmed its new settings");

    addressPending = {};
    timePending = {};
    // An interface dialog still open may answer later; with this cleared,
    // XmodalDialogResultCallback ignores it.
    waitingForInterface = false;

    if (clockSource != nullptr && device != nullptr)
        clockSource->removeActionListener (this);

    stopTimer();
    XDeviceSetupScreen::XdeActivateScreen();
}

void XDeviceSetupNetworkScreen::changeListenerCallback (juce::ChangeBroadcaster*)
{
    // A section in edit mode is skipped by its update method, so a report from the device does not
    // wipe out typed text.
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
    // Covers three cases: the user is editing, no device is bound, or the device is of another
    // kind, since the cast of a null pointer is null too.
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
        // Without a proxy only the DHCP flag is reset; the address arrays keep their last values
        // and are shown below.
        dhcp = false;
    }

    ipEditor.setText (XUtility::XconvertIpAddressToString (ipAddress), false);
    maskEditor.setText (XUtility::XconvertIpAddressToString (subnetMask), false);
    gatewayEditor.setText (XUtility::XconvertIpAddressToString (gateway), false);
    // No notification, because a click on this toggle goes through buttonClicked, which would
    // unlock the address fields outside edit mode.
    dhcpToggle.setToggleState (dhcp, juce::dontSendNotification);

    // Without its time section the older line's DNS server would travel in
    // the configuration as whatever the field last held (zeros, or another
    // device's): it goes back unchanged instead.
    if (! mainFamily && ! sectionShown[XSECTION_TIME])
        xNetworkScreenCopy (dnsAddress, XOstrevinPhysicalDevice::XgetDeviceDNSIP (device->XgetDeviceProxy()));

    if (mainFamily && xgetOstrevinProxy() != nullptr)
    {
        // A DNS address that is not reported leaves the field and its editor as they were, whereas
        // the three addresses above become zeros.
        if (auto* dns = XOstrevinPhysicalDevice::XgetDeviceDNSIP (device->XgetDeviceProxy()))
        {
            xNetworkScreenCopy (dnsAddress, dns);
            addressDNSEditor.setText (XUtility::XconvertIpAddressToString (dnsAddress), false);
        }
    }
}

void XDeviceSetupNetworkScreen::xsetNetworkEditorEnableState (bool)
{
    // With DHCP on, address, mask and gateway are locked, while the DNS field and the toggle stay
    // usable. Clicking the toggle runs this again, so the locks follow it at once.
    for (auto* editor : { &ipEditor, &maskEditor, &gatewayEditor })
        xsetEditorState (*editor, ! dhcp);

    dhcpToggle.setEnabled (true);
    xsetEditorState (addressDNSEditor, true);
}

void XDeviceSetupNetworkScreen::xsetTestButtonsEnabled (bool enabled)
{
    for (auto* b : { &tcpTestButton, &udpTestButton, &statisticButton })
        b->setEnabled (enabled);
}

void XDeviceSetupNetworkScreen::xstartAddressChange()
{
    // Set before anything else: from now on xupdateNetworkDataFromProxy leaves the fields to the
    // user.
    addressEditing = true;
    xsetNetworkEditorEnableState (true);

    // JUCE expects a component to be on screen before it takes the keyboard focus.
    if (ipEditor.isShowing())
        ipEditor.grabKeyboardFocus();

    xshowWidget (changeNetworkButton, false);
    xshowWidget (addressApplyButton, true);
    xshowWidget (addressCancelButton, true);
    // No connection test can be started while an address is being edited; xendAddressChange gives
    // the buttons back.
    xsetTestButtonsEnabled (false);
    resized();
}

// Leaves edit mode. With reread the proxy's values replace the typed ones, as for Cancel or a
// refused configuration; without it the fields keep what they show until the next update.
void XDeviceSetupNetworkScreen::xendAddressChange (bool reread)
{
    // Has to be cleared before the reread, which would return at once otherwise.
    addressEditing = false;

    if (reread)
        xupdateNetworkDataFromProxy();

    for (auto* editor : { &ipEditor, &maskEditor, &gatewayEditor, &addressDNSEditor })
        xsetEditorState (*editor, false);

    dhcpToggle.setEnabled (false);
    xshowWidget (changeNetworkButton, sectionShown[XSECTION_ADDRESS]);
    xshowWidget (addressApplyButton, false);
    xshowWidget (addressCancelButton, false);
    xsetTestButtonsEnabled (true);
    resized();
}

// Puts the device's value back into one field and its editor. The array's address tells which
// value is meant, and a pointer that is none of the other three counts as the gateway.
void XDeviceSetupNetworkScreen::xrestoreAddressField (juce::TextEditor& editor, juce::uint8* field)
{
    auto* proxy = device != nullptr ? device->XgetDeviceProxy() : nullptr;
    // Stays null without a proxy for the three plain addresses, which xNetworkScreenCopy then
    // turns into 0.0.0.0.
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

// Reads one editor into its four-byte array. Bad text is reported and replaced by the device's
// value, and false tells the caller to stop.
bool XDeviceSetupNetworkScreen::xparseAddressField (juce::TextEditor& editor, juce::uint8* field)
{
    if (XUtility::XconvertStringToIPAddress (editor.getText(), field))
        return true;

    XMessageBox::XshowWarningMessage (xNetworkScreenMessage (53));

    // The box ran a modal loop: the page may have lost its device meanwhile.
    xrestoreAddressField (editor, field);
    return false;
}

// Builds the question from the values already parsed, so it must run after the fields have been
// read. With DHCP a single line replaces address, mask and gateway; the DNS line is added for the
// main family. Returns true only if the user agrees.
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

// Parses, validates, asks and queues, in that order. Text that is no address ends edit mode, while
// a rejected combination or a refusal to confirm leaves it open with the typed text, so the user
// can correct it.
void XDeviceSetupNetworkScreen::xapplyAddressChange()
{
    if (dynamic_cast<XOstrevinPhysicalDevice*> (device) == nullptr)
    {
        xendAddressChange (false);
        return;
    }

    // DNS stands last, so the loop can simply stop there for devices that edit it in the time
    // section.
    std::pair<juce::TextEditor*, juce::uint8*> fields[] =
    {
        { &ipEditor, ipAddress }, { &maskEditor, subnetMask }, { &gatewayEditor, gateway }, { &addressDNSEditor, dnsAddress },
    };

    for (auto& [editor, field] : fields)
    {
        if (field == dnsAddress && ! mainFamily)
            break;

        // xparseAddressField has already restored this field. The values parsed from earlier
        // editors stay in their arrays, but nothing is sent.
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

    // The check supplies its own text in error, which is shown as it is.
    if (! XUtility::XvalidateEthernetSetup (ipAddress, gateway, subnetMask, dhcp, error))
    {
        XMessageBox::XshowWarningMessage (error);
        return;
    }

    // Moving the device may cut it off from this computer: ask before sending.
    if (! xconfirmAddressChange())
        return;

    // Looked up again, because the confirmation ran a modal loop during which the device may have
    // gone.
    auto* ostrevin = dynamic_cast<XOstrevinPhysicalDevice*> (device);
    bool queued = false;

    // The DNS address travels along for both families, so dnsAddress must hold the device's own
    // value where this section does not edit it.
    if (ostrevin != nullptr)
        queued = ostrevin->XsetDeviceEthernet (ipAddress, subnetMask, gateway, dhcp, dnsAddress);

    // Queued means accepted for sending, not applied. Success is reported later, when
    // xcheckPendingChanges sees the values come back.
    if (queued)
    {
        addressPending = {};
        addressPending.active = true;
        // The millisecond counter wraps round at 32 bits, so the deadline may be a smaller number
        // than the present time; the later test allows for this.
        addressPending.deadline = juce::Time::getMillisecondCounter() + (juce::uint32) confirmationTimeoutMs;
        // Copies, since the arrays themselves follow the proxy again once edit mode ends.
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
        // The configuration did not go out, so the fields return to what the proxy reports.
        xendAddressChange (true);
    }

    repaint();
}

//==============================================================================
void XDeviceSetupNetworkScreen::xsetupTimeSection()
{
    // The main family edits DNS in the address section, so its time section leaves this row empty.
    xshowWidget (timeDNSEditor, ! mainFamily);

    for (auto* c : std::initializer_list<juce::Component*> { &networkTimeToggle, &timeZoneBox, &customZoneEditor, &daylightSavingToggle })
        xshowWidget (*c, true);

    // Fills the fields before they are locked. timeEditing must be false by now, as
    // XactivateScreen ensures.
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
    // Protects typed settings in the same way as the address section, but with its own flag, so
    // one section can be edited while the other is refreshed.
    if (timeEditing || dynamic_cast<XOstrevinPhysicalDevice*> (device) == nullptr)
        return;

    auto* proxy = xgetOstrevinProxy();

    // Without a proxy the DNS address becomes 0.0.0.0.
    if (! mainFamily)
        xNetworkScreenCopy (dnsAddress, proxy != nullptr ? XOstrevinPhysicalDevice::XgetDeviceDNSIP (proxy) : nullptr);

    networkTimeEnabled = proxy != nullptr && proxy->XgetDeviceNTPEnabled();
    const auto rule = proxy != nullptr ? proxy->XgetDeviceTimeZone() : juce::String();

    // Row 0 is the result for an empty rule and for one that is not in the table. The search
    // starts at row 1 and takes the first match, so a rule found in row 5 gives index 5 and item
    // id 6.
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

    timeZoneRule = xNetworkScreenZoneRule (timeZoneIndex);
    // Row 0 has no daylight saving, whatever its flag says.
    daylightSaving = timeZoneIndex > 0 && xNetworkScreenZoneFlag (timeZoneIndex) == "true";

    if (! mainFamily)
        timeDNSEditor.setText (XUtility::XconvertIpAddressToString (dnsAddress), false);

    networkTimeToggle.setToggleState (networkTimeEnabled, juce::dontSendNotification);
    // The notification is asynchronous, so comboBoxChanged runs after the custom field below has
    // been filled and reads the new text from it.
    timeZoneBox.setSelectedId (timeZoneIndex + 1, juce::sendNotificationAsync);
    customZoneEditor.setText (timeZoneRule, false);
    daylightSavingToggle.setToggleState (daylightSaving, juce::dontSendNotification);
}

// Derives rule and daylight saving from the chosen row. It also runs after a refresh from the
// proxy, not just after a user's choice, which is why it takes the lock state from timeEditing.
void XDeviceSetupNetworkScreen::comboBoxChanged (juce::ComboBox* box)
{
    if (box != &timeZoneBox)
        return;

    timeZoneIndex = timeZoneBox.getSelectedId() - 1;

    if (timeZoneIndex <= 0)
    {
        // With nothing selected the id is 0 and the index -1; it is raised to 0 and treated as a
        // typed rule.
        timeZoneIndex = juce::jmax (0, timeZoneIndex);
        timeZoneRule = customZoneEditor.getText();
        daylightSaving = false;
    }
    else
    {
        const bool inTable = timeZoneIndex < XTimeZone::C_timeZoneCount;
        timeZoneRule = inTable ? xNetworkScreenZoneRule (timeZoneIndex) : juce::String();
        daylightSaving = inTable && xNetworkScreenZoneFlag (timeZoneIndex) == "true";
        customZoneEditor.setText (timeZoneRule, false);
    }

    daylightSavingToggle.setToggleState (daylightSaving, juce::dontSendNotification);
    // Changing the row changes whether the custom field may be edited, so the locks are worked out
    // again.
    xsetTimeEditorEnableState (timeEditing);
}

void XDeviceSetupNetworkScreen::xsetTimeEditorEnableState (bool enabled)
{
    xsetEditorState (timeDNSEditor, enabled);
    networkTimeToggle.setEnabled (enabled);
    timeZoneBox.setEnabled (enabled);
    timeZoneBox.setColour (juce::ComboBox::backgroundColourId,
                           enabled ? XGUIConstant::C_fieldEnabledColour : XGUIConstant::C_fieldDisabledColour);
    // A typed rule makes sense only for row 0; for other rows the field just displays the table's
    // rule.
    xsetEditorState (customZoneEditor, enabled && timeZoneIndex == 0);
}

// Undoes DNS text that could not be parsed, in the array as well as in the editor.
void XDeviceSetupNetworkScreen::xrestoreTimeDNS()
{
    xNetworkScreenCopy (dnsAddress, XOstrevinPhysicalDevice::XgetDeviceDNSIP (device != nullptr ? device->XgetDeviceProxy() : nullptr));
    timeDNSEditor.setText (XUtility::XconvertIpAddressToString (dnsAddress), false);
}

// Moves the editors' contents into the fields that will be sent. It returns false only for a bad
// DNS text, after warning and restoring it; the zone settings are not read then.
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
    // Limits the row to the table, so an empty selection (id 0, row -1) reads as row 0.
    timeZoneIndex = juce::jlimit (0, XTimeZone::C_timeZoneCount - 1, timeZoneBox.getSelectedId() - 1);

    if (timeZoneIndex == 0)
    {
        timeZoneRule = customZoneEditor.getText();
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
    // Stops updates from the proxy before the fields are unlocked.
    timeEditing = true;
    xsetTimeEditorEnableState (true);

    if (! mainFamily && timeDNSEditor.isShowing())
        timeDNSEditor.grabKeyboardFocus();

    xshowWidget (changeTimeButton, false);
    xshowWidget (timeApplyButton, true);
    xshowWidget (timeCancelButton, true);
    xsetTestButtonsEnabled (false);
    resized();
}

// Leaves edit mode, taking the proxy's values with reread and keeping the entered ones without.
// The flag is cleared first so that the reread can take place.
void XDeviceSetupNetworkScreen::xendTimeChange (bool reread)
{
    timeEditing = false;

    if (reread)
        xupdateTimeDataFromProxy();

    xsetTimeEditorEnableState (false);
    xshowWidget (changeTimeButton, sectionShown[XSECTION_TIME]);
    xshowWidget (timeApplyButton, false);
    xshowWidget (timeCancelButton, false);
    xsetTestButtonsEnabled (true);
    resized();
}

void XDeviceSetupNetworkScreen::xapplyTimeChange()
{
    auto* ostrevin = dynamic_cast<XOstrevinPhysicalDevice*> (device);

    // The order of the two tests matters: without a suitable device the fields are not read and no
    // warning appears.
    if (ostrevin == nullptr || ! xobtainTimeSettingFromUI())
    {
        xendTimeChange (false);
        return;
    }

    // The warning box of a bad DNS text may have outlived the device.
    ostrevin = dynamic_cast<XOstrevinPhysicalDevice*> (device);
    bool queued = ostrevin != nullptr;

    // The DNS server goes first where this section edits it, and the zone is queued only if that
    // was accepted. The main family sends the zone alone.
    if (queued && ! mainFamily)
        queued = ostrevin->XsetDeviceDNS (dnsAddress);

    if (queued)
        queued = XOstrevinPhysicalDevice::XsetTimeZone (ostrevin->XgetDeviceProxy(), networkTimeEnabled, timeZoneRule);

    if (queued)
    {
        timePending = {};
        timePending.active = true;
        timePending.deadline = juce::Time::getMillisecondCounter() + (juce::uint32) confirmationTimeoutMs;
        timePending.networkTime = networkTimeEnabled;
        timePending.rule = timeZoneRule;
        // Tells xcheckPendingChanges whether the DNS address must come back too before the change
        // counts as confirmed.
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
void XDeviceSetupNetworkScreen::xcheckPendingChanges()
{
    // Called from the timer and from the device's notices, so a confirmation can show up at once
    // or at the next tick. Without a proxy neither the values nor the deadline are looked at, and
    // the change stays pending.
    auto* proxy = device != nullptr ? device->XgetDeviceProxy() : nullptr;
    auto* line = xgetOstrevinProxy();
    const auto now = juce::Time::getMillisecondCounter();

    if (addressPending.active && proxy != nullptr)
    {
        const auto& p = addressPending;
        // With DHCP only the flag can be compared, because the address is assigned elsewhere and
        // not known here. A fixed setup needs the flag off and all three addresses equal.
        const bool reported = p.dhcp ? proxy->XgetDeviceDHCPEnableFlag()
                                     : (! proxy->XgetDeviceDHCPEnableFlag()
                                        && xNetworkScreenSame (proxy->XgetDeviceIPAddress(), p.ip)
                                        && xNetworkScreenSame (proxy->XgetDeviceSubnetMaskAddress(), p.mask)
                                        && xNetworkScreenSame (proxy->XgetDeviceGatewayAddress(), p.gateway));

        // The signed difference survives the counter's wrap: with the deadline at 0x10 and the
        // time at 0xFFFFFFF0 it is -32, so 32 ms remain.
        if (reported || (juce::int32) (now - p.deadline) >= 0)
        {
            // Cleared before a box is shown, so that a timer tick during the box cannot announce
            // the same change twice. p refers to this record and must not be read afterwards.
            addressPending = {};

            if (! reported)
                XLogger::Xlog (XLOG_DEBUG, "XDeviceSetupNetworkScreen->xcheckPendingChanges: the device did not report its new address");

            xupdateNetworkDataFromProxy();
            repaint();

            if (reported)
                XMessageBox::XshowInfoMessage (xNetworkScreenMessage (54) + "\n\n" + xNetworkScreenLabel (22) + " "
                                               + XUtility::XconvertIpAddressToString (proxy->XgetDeviceIPAddress()));
            else
                XMessageBox::XshowWarningMessage (xNetworkScreenMessage (55));
        }
    }

    if (timePending.active && line != nullptr)
    {
        const auto& p = timePending;
        // Rule and network time flag must both match, and the DNS address as well if it was sent.
        const bool reported = line->XgetDeviceTimeZone() == p.rule && line->XgetDeviceNTPEnabled() == p.networkTime
                               && (! p.withDNS || xNetworkScreenSame (XOstrevinPhysicalDevice::XgetDeviceDNSIP (line), p.dns));

        if (reported || (juce::int32) (now - p.deadline) >= 0)
        {
            // As above, the record goes before the box, and the fields take the proxy's values
            // whether or not the change was confirmed.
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
void XDeviceSetupNetworkScreen::xupdateStatisticButtonText()
{
    statisticButton.setButtonText (xNetworkScreenLabel (statisticRunning ? 771 : 770) + xNetworkScreenLabel (772));
}

// Needs a bound device, which buttonClicked checks. The test runs against one of this computer's
// addresses: a single one is taken at once, several are offered in a dialog.
void XDeviceSetupNetworkScreen::xstartStatistic()
{
    // Kept in a member, because the dialog's answer is a position in the list as it was offered.
    interfaceList = XSystemSetting::XgetSettings().localAddressList;

    // With no local address nothing starts and the button keeps its text.
    if (interfaceList.isEmpty())
        return;

    if (interfaceList.size() == 1)
    {
        statisticRunning = true;
        XOstrevinPhysicalDevice::XperformUDPLoopTestStart (device->XgetDeviceProxy(), interfaceList[0]);
        xupdateStatisticButtonText();
        repaint();
        return;
    }

    auto* dialog = XNetworkInterfaceSelectionDialog::XgetInstance();
    dialog->XsetSelectionStringArray (xNetworkScreenMessage (366), interfaceList);
    // Set before the dialog appears; it blocks a second click on the button and marks the coming
    // answer as this page's.
    waitingForInterface = true;
    XModalDialog::XaddDialogResultListener (this);
    XModalDialog::XdisplayModalDialog (dialog, xNetworkScreenLabel (206), true, false, C_interfaceDialogId);
    xupdateStatisticButtonText();
    repaint();
}

// Clears the flag even when the device is gone. The button's text is left to the caller.
void XDeviceSetupNetworkScreen::xstopStatistic()
{
    statisticRunning = false;

    if (dynamic_cast<XOstrevinPhysicalDevice*> (device) != nullptr)
        XOstrevinPhysicalDevice::XperformUDPLoopTestStop (device->XgetDeviceProxy());
}

void XDeviceSetupNetworkScreen::XmodalDialogResultCallback (int dialogId, int result)
{
    XModalDialog::C_callbackListener.remove (this);

    // Id 1 is the tiles' too: only the answer this page asked for counts.
    if (dialogId != C_interfaceDialogId || ! waitingForInterface)
        return;

    waitingForInterface = false;

    // The answer counts from 1. With three interfaces, 1 to 3 are choices and 2 means
    // interfaceList[1]; anything else starts nothing.
    if (result < 1 || result > interfaceList.size())
    {
        XMessageBox::XshowOkCancelMessage (xNetworkScreenMessage (365));
        return;
    }

    // The device may have gone while the dialog was open, so it is checked again before the proxy
    // is used.
    if (dynamic_cast<XOstrevinPhysicalDevice*> (device) == nullptr)
        return;

    statisticRunning = true;
    XOstrevinPhysicalDevice::XperformUDPLoopTestStart (device->XgetDeviceProxy(), interfaceList[result - 1]);
    xupdateStatisticButtonText();
    repaint();
}

//==============================================================================
void XDeviceSetupNetworkScreen::buttonClicked (juce::Button* button)
{
    // The three test buttons act only on such a device; the edit buttons leave this check to the
    // methods they call.
    const bool ostrevin = dynamic_cast<XOstrevinPhysicalDevice*> (device) != nullptr;

    if (button == &dhcpToggle)
    {
        // The click changes only the page. The device hears of it when Apply is pressed.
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
        // While the interface dialog is unanswered, a further click does nothing.
        if (! ostrevin || waitingForInterface)
            return;

        if (statisticRunning)
        {
            xstopStatistic();
            xupdateStatisticButtonText();
        }
        else
        {
            // Repaints by itself wherever it changes something, hence the return.
            xstartStatistic();
            return;
        }
    }

    repaint();
}

// Return checks a single field and stores it, but sends nothing; that takes Apply.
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

    // The custom zone editor matches none of these and gives nullptr, so Return has no effect
    // there.
    juce::uint8* field = &editor == &ipEditor ? ipAddress
                       : &editor == &maskEditor ? subnetMask
                       : &editor == &gatewayEditor ? gateway
                       : &editor == &addressDNSEditor ? dnsAddress : nullptr;

    if (field != nullptr)
        xparseAddressField (editor, field);
}

//==============================================================================
void XDeviceSetupNetworkScreen::actionListenerCallback (const juce::String& message)
{
    // Other actions of the proxy do not concern this page. The new time is fetched while painting.
    if (message == XBaseProxy::C_actionText[XPROXY_ACTION_CLOCK_READ])
        repaint();
}

void XDeviceSetupNetworkScreen::xreadClock()
{
    // The exchange has to stand last: it runs only if the other tests let it, so the flag is not
    // left set without a read that would clear it.
    if (clockSource == nullptr || ! sectionShown[XSECTION_TIME] || clockReadOutstanding->exchange (true))
        return;

    // The task gets its own copies of the pointer and the shared flag instead of this, so it does
    // not touch the page, which may be deleted before the task ends.
    auto* proxy = clockSource;
    auto outstanding = clockReadOutstanding;
    // Must be matched by one XfinishProxyObjectForAsyncProcessing: the task makes that call if it
    // was queued, the branch below if it was not.
    proxy->XpreppareProxyObjectForAsyncProcessing();

    // One read at a time: the next is queued only once this one has ended,
    // however it ended (a failed read sends no message).
    const bool queued = XProxyProcessorPool::XgetInstance()->XsubmitTask ([proxy, outstanding]
    {
        proxy->XperformRemoteCommand (XPROXY_CMD_READ_CLOCK);
        proxy->XfinishProxyObjectForAsyncProcessing();
        outstanding->store (false);
    });

    // The task will not run, so its clean-up is done here; otherwise the flag would stay set and
    // block every later read of this binding.
    if (! queued)
    {
        proxy->XfinishProxyObjectForAsyncProcessing();
        outstanding->store (false);
    }
}

void XDeviceSetupNetworkScreen::timerCallback()
{
    // Once the device has gone the timer ends itself; XactivateScreen starts it again.
    if (device == nullptr)
    {
        stopTimer();
        return;
    }

    xreadClock();
    xcheckPendingChanges();
}

// Returns an empty text where there is no clock to show. outOfStep is always written, so the
// caller can choose the colour from it directly.
juce::String XDeviceSetupNetworkScreen::XgetClockText (bool& outOfStep) const
{
    outOfStep = false;

    if (device == nullptr || ! sectionShown[XSECTION_TIME] || clockSource == nullptr)
        return {};

    auto* pelmor = dynamic_cast<XPelmorDeviceID*> (clockSource->XgetDeviceID());
    // A copy, so the note appended below does not end up in the device's identity.
    auto text = pelmor != nullptr ? pelmor->deviceRealTimeClock : juce::String();
    bool ahead = false;

    if (! XUtility::XvalidateTimeWithSystemClock (text, ahead, clockNow != nullptr ? clockNow() : juce::Time::getCurrentTime()))
    {
        outOfStep = true;
        text << " (" << XTooltips::XgetText (31) << ")";
    }

    return text;
}

//==============================================================================
void XDeviceSetupNetworkScreen::paint (juce::Graphics& g)
{
    const int w = getWidth();
    g.fillAll (XGUIConstant::C_dialogScreenBackgroundColour);

    // Both tables are indexed by section number, so their order must follow the XSECTION_ values.
    static const int titles[XSECTION_COUNT] = { 229, 685, 230 };
    static const int heights[XSECTION_COUNT] = { xNetworkScreenAddressHeight, xNetworkScreenTimeHeight, xNetworkScreenTestHeight };

    for (int s = 0; s < XSECTION_COUNT; ++s)
    {
        if (! sectionShown[s])
            continue;

        g.setColour (XGUIConstant::C_dialogScreenGroupBoxColour);
        // The box leaves 50 pixels free on each side and starts at the same top from which resized
        // places the section's widgets.
        g.drawRoundedRectangle (50.0f, (float) sectionTop[s], (float) (w - 100), (float) heights[s], 5.0f, 1.0f);
        g.setColour (XGUIConstant::C_dialogScreenGroupTextColour);
        g.setFont (juce::Font (XLookAndFeel::C_fontSizeMedium));
        g.drawText (xNetworkScreenLabel (titles[s]), 55, sectionTop[s] + 2, 400, 15, juce::Justification::centredLeft, true);
    }

    g.setFont (juce::Font (XLookAndFeel::C_fontSizeLarge));
    g.setColour (XGUIConstant::C_dialogScreenTextColour);

    // Captions share the 25-pixel rows that resized gives the editors, so a row moved there has to
    // be moved here as well.
    auto caption = [&g] (int label, int y) { g.drawText (xNetworkScreenLabel (label), 75, y, 120, 20, juce::Justification::centredLeft, true); };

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

        // The clock is painted text without a widget, which is why resized leaves the row at top +
        // 20 unused.
        if (clockSource != nullptr)
        {
            caption (350, top + 20);
            bool outOfStep = false;
            const auto clock = XgetClockText (outOfStep);
            g.setColour (outOfStep ? juce::Colours::red : XGUIConstant::C_dialogScreenTextColour);
            g.drawText (clock, 195, top + 20, w - 265, 20, juce::Justification::centredLeft, true);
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

juce::String XDeviceSetupNetworkScreen::XgetTestStateText (bool tcp) const
{
    const bool ostrevin = dynamic_cast<XOstrevinPhysicalDevice*> (device) != nullptr;
    // Row 59 serves both a device of another kind and one without a proxy.
    return xNetworkScreenMessage (ostrevin ? xNetworkScreenTestStateRow (xgetOstrevinProxy(), tcp) : 59);
}

int XDeviceSetupNetworkScreen::XgetBarHeight (int bucket, int sent) noexcept
{
    // A bucket holding everything sent is 98 pixels high; 25 of 100 give 24, as the fraction is
    // cut off. The 64-bit product keeps large counts from overflowing.
    return sent > 0 ? (int) ((juce::int64) bucket * 98 / sent) : 0;
}

juce::String XDeviceSetupNetworkScreen::XformatBucketPercentage (int bucket, int sent)
{
    // Computed in whole numbers, so the decimal shown is always 0: 1 of 3 reads "33.0%". Zero sent
    // gives "0.0%" instead of a division by zero.
    const int percent = sent > 0 ? (int) ((juce::int64) bucket * 100 / sent) : 0;
    return juce::String ((double) percent, 1) + "%";
}

void XDeviceSetupNetworkScreen::xpaintTestSection (juce::Graphics& g, int top)
{
    const int w = getWidth();
    // Null for an unsuitable device; the two state texts are painted all the same, but the
    // statistic is not.
    auto* proxy = dynamic_cast<XOstrevinPhysicalDevice*> (device) != nullptr ? xgetOstrevinProxy() : nullptr;

    g.setFont (juce::Font (XLookAndFeel::C_fontSizeLarge));
    g.setColour (XGUIConstant::C_dialogScreenTextColour);
    g.drawText (XgetTestStateText (true), 195, top + 20, w - 265, 20, juce::Justification::centredLeft, true);
    g.drawText (XgetTestStateText (false), 195, top + 45, w - 265, 20, juce::Justification::centredLeft, true);

    // Counts left from an earlier run are not drawn once the statistic is stopped.
    if (! statisticRunning || proxy == nullptr)
        return;

    // One snapshot, so the bars and percentages agree with the counts shown.
    const int sent = proxy->udpRequestsSent.load();
    const int failed = proxy->udpRequestsLost.load();
    int buckets[13];

    for (int k = 0; k < 13; ++k)
        buckets[k] = proxy->udpReplyHistogram[k].load();

    g.drawText (xNetworkScreenLabel (767) + juce::String (sent) + "      " + xNetworkScreenLabel (768) + " : " + juce::String (failed),
                195, top + 70, w - 265, 20, juce::Justification::centredLeft, true);

    g.setColour (juce::Colours::white);
    g.fillRect (195, top + 95, w - 265, 115);
    g.setColour (juce::Colours::black);
    g.drawRect (195, top + 95, w - 265, 115, 1);

    static const char* const columnLabels[12] = { "1", "2", "3", "5", "10", "20", "30", "50", "100", "500", "1000", "2000" };
    // The width is shared by 13 columns in whole pixels: on a page 576 wide, 311 / 13 gives 23,
    // and 12 pixels stay free at the right.
    const int c = (w - 265) / 13;

    g.setFont (juce::Font (XLookAndFeel::C_fontSizeSmall));
    g.drawText (xNetworkScreenLabel (769), 75, top + 210, 120, 20, juce::Justification::centredRight, true);

    for (int k = 0; k < 13; ++k)
    {
        g.setColour (k == 12 ? juce::Colours::red : juce::Colours::black);
        // There are 12 labels for 13 columns; the last column takes its caption from the text
        // table, so the array is not read past its end.
        g.drawText (k == 12 ? xNetworkScreenLabel (768) : juce::String (columnLabels[k]), 195 + k * c, top + 210, c, 20,
                    juce::Justification::centred, true);
    }

    // Nothing sent yet: there is nothing to divide by, so no bars either.
    if (sent <= 0)
        return;

    for (int k = 0; k < 13; ++k)
    {
        const int h = XgetBarHeight (buckets[k], sent);
        // The first ten columns, labelled up to 500, are blue; those for 1000, 2000 and the last
        // one are red.
        g.setColour (k < 10 ? juce::Colours::lightblue : juce::Colours::red);
        // Bars stand on top + 209, just above the frame's bottom line. The tallest, 98, puts its
        // percentage at top + 96, just under the frame's top line, so both fit inside.
        g.fillRect (196 + k * c, top + 209 - h, c - 2, h);

        // Empty columns get no text, but a small share does: 1 of 1000 reads "0.0%".
        if (buckets[k] >= 1)
            g.drawFittedText (XformatBucketPercentage (buckets[k], sent), 196 + k * c, top + 194 - h, c, 20,
                              juce::Justification::centred, 1, 0.5f);
    }
}

void XDeviceSetupNetworkScreen::resized()
{
    // Sections that are not shown keep their old bounds, as their widgets are out of the page.
    const int w = getWidth();

    if (sectionShown[XSECTION_ADDRESS])
    {
        const int top = sectionTop[XSECTION_ADDRESS];
        ipEditor.setBounds (195, top + 20, w - 265, 20);
        maskEditor.setBounds (195, top + 45, w - 265, 20);
        gatewayEditor.setBounds (195, top + 70, w - 265, 20);
        dhcpToggle.setBounds (195, top + 95, w - 265, 20);
        addressDNSEditor.setBounds (195, top + 120, w - 265, 20);
        // Change and the Apply and Cancel pair share one row and overlap: at a width of 576 Change
        // spans 213 to 363, Apply 158 to 238 and Cancel 338 to 418. The edit mode methods
        // therefore show one or the other.
        changeNetworkButton.setBounds ((w - 150) / 2, top + 145, 150, 25);
        addressApplyButton.setBounds (w / 2 - 130, top + 145, 80, 25);
        addressCancelButton.setBounds (w / 2 + 50, top + 145, 80, 25);
    }

    if (sectionShown[XSECTION_TIME])
    {
        const int top = sectionTop[XSECTION_TIME];
        // Rows start at top + 45, below the painted clock line.
        timeDNSEditor.setBounds (195, top + 45, w - 265, 20);
        networkTimeToggle.setBounds (195, top + 70, w - 265, 20);
        timeZoneBox.setBounds (195, top + 95, w - 265, 20);
        customZoneEditor.setBounds (195, top + 120, w - 265, 20);
        daylightSavingToggle.setBounds (195, top + 145, w - 265, 20);
        changeTimeButton.setBounds ((w - 150) / 2, top + 170, 150, 25);
        timeApplyButton.setBounds (w / 2 - 130, top + 170, 80, 25);
        timeCancelButton.setBounds (w / 2 + 50, top + 170, 80, 25);
    }

    if (sectionShown[XSECTION_TEST])
    {
        const int top = sectionTop[XSECTION_TEST];
        // The buttons take the left column; the test results are painted beside the first two,
        // from x 195 in the same rows.
        tcpTestButton.setBounds (75, top + 20, 100, 20);
        udpTestButton.setBounds (75, top + 45, 100, 20);
        statisticButton.setBounds (75, top + 70, 100, 20);
    }
}
