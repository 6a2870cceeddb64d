/*
 * Moves four network settings between the bridge and the editors, with the member arrays and
 * devicePort as working copies in between. A refill writes the reported values into both the
 * copies and the editors; a check parses an editor back into its copy. xapply checks all four,
 * puts the copies into a record and hands it to the base class to send. The editing flag blocks
 * refills, so code that wants the reported values back must clear it first.
 */
#include "XQB770DeviceSetupNetworkScreen.h"

#include <base/utilities/XUtility.h>
#include <gui/lookandfeel/XLookAndFeel.h>
#include <gui/text/XTextTables.h>
#include <gui/twins/XGUIConstant.h>

namespace
{
    // Captions of the four fields, in field order.
    const int xQB770NetworkCaptions[] = { 22, 612, 231, 232 };
}

XQB770DeviceSetupNetworkScreen::XQB770DeviceSetupNetworkScreen (XQB770ConfigurationWatch& watch)
    : XQB770DeviceSetupScreen (watch)
{
    for (int f = 0; f < XFIELD_COUNT; ++f)
    {
        auto& editor = xeditor ((XField) f);
        editor.setFont (juce::Font (XLookAndFeel::C_fontSizeLarge));
        editor.addListener (this);
    }

    changeButton.setButtonText (XTextTables::XlookupLabel (228));
    applyButton.setButtonText (XTextTables::XlookupLabel (225));
    cancelButton.setButtonText (XTextTables::XlookupLabel (80));

    for (auto* b : { &changeButton, &applyButton, &cancelButton })
        b->addListener (this);
}

XQB770DeviceSetupNetworkScreen::~XQB770DeviceSetupNetworkScreen()
{
    xbind (nullptr);
}

// The table must stay in XField order, as must the caption table and the pointer tables in
// xcheckField. XFIELD_COUNT is not a valid argument.
juce::TextEditor& XQB770DeviceSetupNetworkScreen::xeditor (XField field)
{
    juce::TextEditor* editors[] = { &ipEditor, &portEditor, &maskEditor, &gatewayEditor };
    return *editors[field];
}

//==============================================================================
void XQB770DeviceSetupNetworkScreen::XactivateScreen (XProxyPhysicalDevice* newDevice)
{
    XDeviceSetupScreen::XactivateScreen (newDevice);
    // Cleared before the refill below, which would otherwise return early and leave old text in
    // the fields.
    editing = false;
    // A device of another type counts as no bridge: the section stays hidden and the screen
    // shrinks to a height of 10.
    sectionShown = XgetBridge() != nullptr;

    for (int f = 0; f < XFIELD_COUNT; ++f)
        xshowWidget (xeditor ((XField) f), sectionShown);

    xshowWidget (applyButton, false);
    xshowWidget (cancelButton, false);
    xshowWidget (changeButton, sectionShown);

    if (sectionShown)
    {
        xupdateNetworkDataFromProxy();

        for (int f = 0; f < XFIELD_COUNT; ++f)
            xsetFieldEnabled (xeditor ((XField) f), false);

        // Decided here only: a bridge coming online later just repaints.
        changeButton.setEnabled (XisBridgeOnline());
    }

    // The box starts at 10 and is 155 high, so 175 leaves 10 below it.
    setBounds (0, 0, getWidth(), sectionShown ? 175 : 10);
    resized();
    repaint();
}

void XQB770DeviceSetupNetworkScreen::XdeActivateScreen()
{
    // Values typed but not applied are not kept: the next activation refills the fields from the
    // bridge.
    editing = false;
    XDeviceSetupScreen::XdeActivateScreen();
}

void XQB770DeviceSetupNetworkScreen::changeListenerCallback (juce::ChangeBroadcaster*)
{
    xupdateNetworkDataFromProxy();
    repaint();
}

void XQB770DeviceSetupNetworkScreen::xupdateNetworkDataFromProxy()
{
    if (editing || XgetBridge() == nullptr)
        return;

    auto* proxy = device->XgetDeviceProxy();

    // A bridge known only from the device list has no proxy: empty fields.
    if (proxy == nullptr || proxy->XgetDeviceID() == nullptr)
    {
        for (int f = 0; f < XFIELD_COUNT; ++f)
            xeditor ((XField) f).setText ({}, false);

        return;
    }

    // The bytes are copied because xcheckField later overwrites them with what the user types.
    std::memcpy (ipAddress, proxy->XgetDeviceIPAddress(), 4);
    std::memcpy (subnetMask, proxy->XgetDeviceSubnetMaskAddress(), 4);
    std::memcpy (gateway, proxy->XgetDeviceGatewayAddress(), 4);
    const auto* reported = XgetReportedRecord();
    // The addresses come from the proxy but the port from the bridge's own record, and it is 0
    // when the reported record is of another type. The record holds the port as a signed value, so
    // 50000 is stored as -15536 and the cast turns it back into 50000.
    devicePort = reported != nullptr ? (juce::uint16) reported->devicePort : (juce::uint16) 0;

    ipEditor.setText (XUtility::XconvertIpAddressToString (ipAddress), false);
    portEditor.setText (juce::String (devicePort), false);
    maskEditor.setText (XUtility::XconvertIpAddressToString (subnetMask), false);
    gatewayEditor.setText (XUtility::XconvertIpAddressToString (gateway), false);
}

//==============================================================================
void XQB770DeviceSetupNetworkScreen::xsetEditing (bool edit)
{
    editing = edit;

    for (int f = 0; f < XFIELD_COUNT; ++f)
        xsetFieldEnabled (xeditor ((XField) f), edit);

    xshowWidget (changeButton, ! edit);
    xshowWidget (applyButton, edit);
    xshowWidget (cancelButton, edit);
    resized();
    repaint();
}

// On success the field's working copy holds the parsed value. On failure the user is warned, the
// field gets a valid value back and the result is false.
bool XQB770DeviceSetupNetworkScreen::xcheckField (XField field)
{
    auto& editor = xeditor (field);

    if (field == XFIELD_PORT)
    {
        if (XparsePort (editor.getText(), devicePort))
            return true;

        xwarnInvalid();
        // XparsePort leaves devicePort alone on failure, so this puts back the last accepted port.
        editor.setText (juce::String (devicePort), false);
        return false;
    }

    // The null fills the port's slot so that the other entries line up with XField; the port has
    // already returned above.
    juce::uint8* working[] = { ipAddress, nullptr, subnetMask, gateway };
    // Parsed into a scratch array, so a bad address cannot leave the working copy half written.
    juce::uint8 parsed[4] {};

    if (XUtility::XconvertStringToIPAddress (editor.getText(), parsed))
    {
        std::memcpy (working[field], parsed, 4);
        return true;
    }

    xwarnInvalid();

    // The field goes back to what the bridge reports now.
    auto* proxy = device != nullptr ? device->XgetDeviceProxy() : nullptr;

    if (proxy != nullptr && proxy->XgetDeviceID() != nullptr)
    {
        const juce::uint8* current[] = { proxy->XgetDeviceIPAddress(), nullptr, proxy->XgetDeviceSubnetMaskAddress(),
                                         proxy->XgetDeviceGatewayAddress() };
        std::memcpy (working[field], current[field], 4);
    }

    editor.setText (XUtility::XconvertIpAddressToString (working[field]), false);
    return false;
}

void XQB770DeviceSetupNetworkScreen::xapply()
{
    if (XgetBridge() == nullptr)
        return;

    for (int f = 0; f < XFIELD_COUNT; ++f)
        if (! xcheckField ((XField) f))
            return;

    // A null record is not handled here: xsendRecord refuses it, shows the failure message and
    // returns false, so both kinds of failure end in the refill below.
    auto record = XstartRecord();

    if (record != nullptr)
    {
        // The mask first: the address recomputes the broadcast address from it.
        std::memcpy (record->deviceSubnetMask, subnetMask, 4);
        record->XsetDeviceIP (ipAddress);
        std::memcpy (record->deviceGateway, gateway, 4);
        record->devicePort = (juce::int16) devicePort;
    }

    // After a successful send the fields keep the entered values; after a failed one they return
    // to what the bridge reports.
    if (! xsendRecord (record))
    {
        editing = false;
        xupdateNetworkDataFromProxy();
    }
}

// Called through the callback that xsendRecord gives the watch. The fields still show what was
// sent, so they are refilled, unless the user has started editing again.
void XQB770DeviceSetupNetworkScreen::xconfigurationLost()
{
    xupdateNetworkDataFromProxy();
}

void XQB770DeviceSetupNetworkScreen::buttonClicked (juce::Button* button)
{
    if (button == &changeButton)
    {
        xsetEditing (true);

        // Focus is for a screen on the display.
        if (ipEditor.isShowing())
            ipEditor.grabKeyboardFocus();

        return;
    }

    if (button == &cancelButton)
    {
        // xsetEditing at the end also clears the flag, but too late for the refill on the next
        // line.
        editing = false;
        xupdateNetworkDataFromProxy();
    }
    else if (button == &applyButton)
    {
        xapply();
    }
    else
    {
        return;
    }

    xsetEditing (false);
}

// A good value goes into the working copy but is not sent; that takes Apply.
void XQB770DeviceSetupNetworkScreen::textEditorReturnKeyPressed (juce::TextEditor& editor)
{
    for (int f = 0; f < XFIELD_COUNT; ++f)
        if (&editor == &xeditor ((XField) f))
            xcheckField ((XField) f);
}

//==============================================================================
void XQB770DeviceSetupNetworkScreen::paint (juce::Graphics& g)
{
    g.setColour (XGUIConstant::C_dialogScreenBackgroundColour);
    g.fillRect (g.getClipBounds());

    if (! sectionShown)
        return;

    XdrawSection (g, getWidth(), C_sectionTop, 155, 604);

    // Captions sit at y 30, 55, 80 and 105, the same rows resized gives the editors; the buttons
    // follow at 130.
    for (int f = 0; f < XFIELD_COUNT; ++f)
        XdrawCaption (g, xQB770NetworkCaptions[f], C_sectionTop + 20 + 25 * f);
}

void XQB770DeviceSetupNetworkScreen::resized()
{
    if (! sectionShown)
        return;

    const int w = getWidth(), top = C_sectionTop;

    for (int f = 0; f < XFIELD_COUNT; ++f)
        xeditor ((XField) f).setBounds (195, top + 20 + 25 * f, XfieldWidth (w), 20);

    xplaceButtons (changeButton, applyButton, cancelButton, top + 120);
}
