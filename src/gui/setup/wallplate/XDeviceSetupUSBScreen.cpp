/*
 * Lets the user name a USB port, choose its connection type and switch it on or off. Values come
 * from the proxy's identity under its mutex and are shown again at each status notification; there
 * is no polling, and reads are requested only on activation and after Apply. Name and type are
 * edited in a modify cycle, during which refreshes leave their fields alone. The port switch
 * stands outside that cycle and sends its command at once.
 */
#include "XDeviceSetupUSBScreen.h"

#include <base/identities/XPelmorDeviceID.h>
#include <base/settings/XSystemSetting.h>
#include <gui/lookandfeel/XLookAndFeel.h>
#include <gui/text/XTextTables.h>
#include <gui/twins/XGUIConstant.h>
#include <proxy/pelmor/XPelmorZNBIODeviceProxy.h>

//==============================================================================
XDeviceSetupUSBScreen::XDeviceSetupUSBScreen()
{
    // The item ID is the connection type plus one, since a ComboBox uses 0 for "nothing selected".
    // Types 0 to 2 therefore become IDs 1 to 3.
    for (int i = 0; i < 3; ++i)
        connectionTypeBox.addItem (XSystemSetting::C_usbConnectionTypeName[i], i + 1);

    cancelButton.setButtonText (XTextTables::XlookupLabel (80));
    modifyButton.setButtonText (XTextTables::XlookupLabel (615));
    applyButton.setButtonText (XTextTables::XlookupLabel (225));

    // Unlike the Bluetooth switches, the port switch keeps one colour.
    portButton.setColour (juce::TextButton::buttonColourId, juce::Colours::grey);
    portButton.setColour (juce::TextButton::buttonOnColourId, juce::Colours::grey);
    portButton.setColour (juce::TextButton::textColourOffId, juce::Colours::white);
    portButton.setColour (juce::TextButton::textColourOnId, juce::Colours::white);

    for (auto* b : { &cancelButton, &modifyButton, &applyButton, &portButton })
        b->addListener (this);

    nameEditor.setFont (juce::Font (XLookAndFeel::C_fontSizeLarge));
    nameEditor.addListener (this);
    connectionTypeBox.addListener (this);
    // Gives the port switch its caption from the default state, before a device has reported
    // anything.
    xupdatePortSwitch();
    xupdateModifyState();
}

XDeviceSetupUSBScreen::~XDeviceSetupUSBScreen()
{
    nameEditor.removeListener (this);
    xbind (nullptr);
}

//==============================================================================
void XDeviceSetupUSBScreen::XactivateScreen (XProxyPhysicalDevice* newDevice)
{
    XWallPlateSetupScreen::XactivateScreen (newDevice);

    // Without a wall plate nothing further is set up, and no read is requested.
    if (xgetWallPlate() == nullptr)
        return;

    // An edit left open by an earlier activation ends here. It has to happen before
    // xupdateUSBInfo, which would otherwise skip the name and type fields.
    modifyMode = false;
    passwordValid = xisPasswordValid();

    for (juce::Component* c : { (juce::Component*) &nameEditor, (juce::Component*) &portButton, (juce::Component*) &connectionTypeBox,
                                (juce::Component*) &modifyButton, (juce::Component*) &applyButton, (juce::Component*) &cancelButton })
        xshow (*c);

    if (xisWallPlateOnline())
        xrequestRead (XPROXY_CMD_READ_USB);

    // Shows the values the identity already holds; those of the read just requested follow through
    // the status handler.
    xupdateUSBInfo();
    xupdateModifyState();
    portButton.setEnabled (passwordValid);
    modifyButton.setEnabled (passwordValid);

    setBounds (0, 0, getWidth(), C_height);
    // Needed when the page keeps its size, because setBounds then does not call resized itself.
    resized();
    repaint();
}

void XDeviceSetupUSBScreen::XdeviceStatusFlagChangedHandler (XPhysicalDevice*)
{
    xupdateUSBInfo();
    repaint();
}

//==============================================================================
void XDeviceSetupUSBScreen::xupdateUSBInfo()
{
    if (xgetWallPlate() == nullptr)
        return;

    // The type is a local value that counts only when an identity was found. Otherwise the box
    // keeps its present selection, and the name field shows the last stored name.
    int type = -1;
    bool fromDevice = false;
    auto* proxy = xgetWallPlateProxy();

    if (auto* pelmor = proxy != nullptr ? dynamic_cast<XPelmorDeviceID*> (proxy->XgetDeviceID()) : nullptr)
    {
        // The three values are copied under one lock, so they belong together, and the lock is
        // released before any control is touched.
        const juce::ScopedLock sl (proxy->XgetDeviceMutex());
        portOn = pelmor->deviceUSBEnabled;
        storedName = pelmor->deviceUSBName;
        type = pelmor->deviceUSBID;
        fromDevice = true;
    }

    // Comes before the check for a modify cycle because the port switch is not part of it: its
    // caption follows the device even while name and type are being edited.
    xupdatePortSwitch();

    // Edits not yet applied stay as the user left them.
    if (modifyMode)
        return;

    nameEditor.setText (storedName, false);

    // Type 2 selects ID 3. With three items, a type of 3 or more, or a negative one, selects 0 and
    // leaves the box blank. No notification is sent, so the listener does not take the refresh for
    // a user's choice.
    if (fromDevice)
        connectionTypeBox.setSelectedId (type >= 0 && type < connectionTypeBox.getNumItems() ? type + 1 : 0, juce::dontSendNotification);
}

void XDeviceSetupUSBScreen::xupdatePortSwitch()
{
    portButton.setButtonText ("USB port " + XTextTables::XlookupLabel (portOn ? 940 : 941));
}

// Keeps the fields and buttons in step with the modify flag, so it has to be called after each
// change of that flag. It does not touch the text or the selection, which is why xapply can call
// it first and still read the edits.
void XDeviceSetupUSBScreen::xupdateModifyState()
{
    const bool m = modifyMode;
    xsetEditorEnabled (nameEditor, m);
    connectionTypeBox.setEnabled (m);
    connectionTypeBox.setColour (juce::ComboBox::backgroundColourId, m ? XGUIConstant::C_fieldEnabledColour : XGUIConstant::C_fieldDisabledColour);
    applyButton.setVisible (m);
    cancelButton.setVisible (m);
    modifyButton.setVisible (! m);
}

void XDeviceSetupUSBScreen::xcheckUSBName()
{
    xcheckName (nameEditor, "USB ", storedName);
}

//==============================================================================
void XDeviceSetupUSBScreen::buttonClicked (juce::Button* button)
{
    const bool online = xisWallPlateOnline();

    if (button == &portButton && online)
    {
        // The wanted state is taken at the click and captured by value. portOn itself changes only
        // in the first callback, and the second one redraws the caption from it.
        const bool next = ! portOn;
        xsendSwitch (portButton, XWallPlateCommand::XusbEnable (next), [this, next] { portOn = next; }, [this] { xupdatePortSwitch(); });
    }
    else if (button == &modifyButton && online)
    {
        modifyMode = true;
        xupdateModifyState();
    }
    else if (button == &applyButton)
    {
        xapply();
    }
    else if (button == &cancelButton)
    {
        // Offline too: the page shows the device's last values, not the
        // edits the user just threw away.
        modifyMode = false;
        // Runs after the flag is cleared; with the cycle still open it would return before
        // restoring the name and the type.
        xupdateUSBInfo();

        xupdateModifyState();
    }

    repaint();
}

void XDeviceSetupUSBScreen::xapply()
{
    // The cycle ends first, whether or not the plate is online, but commands go out only when it
    // is.
    modifyMode = false;
    xupdateModifyState();

    if (! xisWallPlateOnline())
        return;

    xsend (XWallPlateCommand::XusbName (nameEditor.getText()));

    // ID 0 means that no type is selected, for example because the device reported one the list
    // lacks. No type command is sent then; otherwise ID 1 goes out as type 0.
    if (const int n = connectionTypeBox.getSelectedId(); n > 0)
        xsend (XWallPlateCommand::XusbConnectionType (n - 1));

    // The read shows what the device took over.
    xsend (XWallPlateCommand::XusbConfigApply(), [this] (bool) { xrequestRead (XPROXY_CMD_READ_USB); });
}

//==============================================================================
void XDeviceSetupUSBScreen::paint (juce::Graphics& g)
{
    const float w = (float) getWidth();
    g.fillAll (XGUIConstant::C_dialogScreenBackgroundColour);
    g.setColour (XGUIConstant::C_dialogScreenGroupBoxColour);
    g.drawRoundedRectangle (50.0f, 10.0f, w - 100.0f, 155.0f, 5.0f, 1.0f);
    // The inner frame holds what the modify cycle covers: name, type and its buttons. The port
    // switch lies below it, inside the outer frame only.
    g.drawRoundedRectangle (65.0f, 27.0f, w - 170.0f, 90.0f, 5.0f, 1.0f);

    g.setFont (juce::Font (XLookAndFeel::C_fontSizeMedium));
    g.setColour (XGUIConstant::C_dialogScreenGroupTextColour);
    g.drawText ("USB Configuration", 55, 10, 400, 15, juce::Justification::centredLeft, true);

    g.setFont (juce::Font (XLookAndFeel::C_fontSizeLarge));
    g.setColour (XGUIConstant::C_dialogScreenTextColour);
    // The captions use the same y values as their controls in resized (30, 55 and 130), so a row
    // has to be moved in both places.
    g.drawText ("USB Device Name", 75, 30, 120, 20, juce::Justification::centredLeft, true);
    g.drawText ("Connection Type", 75, 55, 120, 20, juce::Justification::centredLeft, true);
    g.drawText ("USB Port Enable", 75, 130, 120, 20, juce::Justification::centredLeft, true);
}

void XDeviceSetupUSBScreen::resized()
{
    nameEditor.setBounds (195, 30, 265, 18);
    connectionTypeBox.setBounds (195, 55, 265, 18);
    // Modify overlaps both Cancel and Apply, which works only because xupdateModifyState shows
    // either Modify or the other two. Both arrangements centre on x = 275.
    cancelButton.setBounds (155, 85, 100, 20);
    modifyButton.setBounds (225, 85, 100, 20);
    applyButton.setBounds (295, 85, 100, 20);
    portButton.setBounds (195, 130, 265, 18);
}
