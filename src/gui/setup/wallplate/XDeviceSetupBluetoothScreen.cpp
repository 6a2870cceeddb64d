#include "XDeviceSetupBluetoothScreen.h"

#include <base/identities/XPelmorDeviceID.h>
#include <base/settings/XSystemSetting.h>
#include <gui/lookandfeel/XLookAndFeel.h>
#include <gui/text/XTextTables.h>
#include <gui/twins/XGUIConstant.h>
#include <proxy/pelmor/XPelmorZNBIODeviceProxy.h>

namespace
{
    juce::String xBluetoothScreenLabel (int row)   { return XTextTables::XlookupLabel (row); }

    void xBluetoothScreenSwitch (juce::TextButton& button, const char* caption, bool on, bool coloured)
    {
        button.setButtonText (caption + xBluetoothScreenLabel (on ? 940 : 941));

        if (coloured)
        {
            const auto colour = on ? juce::Colours::blue : juce::Colours::grey;
            button.setColour (juce::TextButton::buttonColourId, colour);
            button.setColour (juce::TextButton::buttonOnColourId, colour);
        }
    }

    /** Item value + 1 without notification; none for a value without an item. */
    void xBluetoothScreenSelect (juce::ComboBox& box, int value)
    {
        if (value >= 0 && value < box.getNumItems())
            box.setSelectedId (value + 1, juce::dontSendNotification);
        else
            box.setSelectedId (0, juce::dontSendNotification);
    }
}

//==============================================================================
XDeviceSetupBluetoothScreen::XDeviceSetupBluetoothScreen()
{
    for (int i = 0; i < 2; ++i)
        connectionModeBox.addItem (XSystemSetting::C_bluetoothConnectModeName[i], i + 1);

    for (int i = 0; i < 3; ++i)
        profileBox.addItem (XSystemSetting::C_bluetoothProfileName[i], i + 1);

    cancelButton.setButtonText (xBluetoothScreenLabel (80));
    modifyButton.setButtonText (xBluetoothScreenLabel (615));
    applyButton.setButtonText (xBluetoothScreenLabel (225));
    clearPairingButton.setButtonText (xBluetoothScreenLabel (963));
    disconnectButton.setButtonText (xBluetoothScreenLabel (964));

    for (auto* b : { &radioButton, &pinButton, &pairingButton, &ledButton })
    {
        b->setColour (juce::TextButton::textColourOffId, juce::Colours::white);
        b->setColour (juce::TextButton::textColourOnId, juce::Colours::white);
    }

    for (auto* b : { &radioButton, &pinButton, &cancelButton, &modifyButton, &applyButton, &pairingButton, &ledButton,
                     &clearPairingButton, &disconnectButton })
        b->addListener (this);

    for (auto* e : { &nameEditor, &pinEditor })
    {
        e->setFont (juce::Font (XLookAndFeel::C_fontSizeLarge));
        e->addListener (this);
    }

    connectionModeBox.addListener (this);
    profileBox.addListener (this);
    xupdateSwitches();
    xupdateBluetoothModifyState();
}

XDeviceSetupBluetoothScreen::~XDeviceSetupBluetoothScreen()
{
    nameEditor.removeListener (this);
    pinEditor.removeListener (this);
    xbind (nullptr);
}

//==============================================================================
void XDeviceSetupBluetoothScreen::XactivateScreen (XProxyPhysicalDevice* newDevice)
{
    XWallPlateSetupScreen::XactivateScreen (newDevice);

    if (xgetWallPlate() == nullptr)
        return;

    modifyMode = false;
    passwordValid = xisPasswordValid();

    for (juce::Component* c : { (juce::Component*) &radioButton, (juce::Component*) &nameEditor, (juce::Component*) &connectionModeBox,
                                (juce::Component*) &profileBox, (juce::Component*) &pinButton, (juce::Component*) &pinEditor,
                                (juce::Component*) &cancelButton, (juce::Component*) &modifyButton, (juce::Component*) &applyButton,
                                (juce::Component*) &pairingButton, (juce::Component*) &ledButton, (juce::Component*) &clearPairingButton,
                                (juce::Component*) &disconnectButton })
        xshow (*c);

    if (xisWallPlateOnline())
        xrequestRead (XPROXY_CMD_READ_BLUETOOTH);

    xupdateBluetoothInfo();
    xupdateBluetoothModifyState();

    for (auto* b : { &radioButton, &pairingButton, &ledButton, &clearPairingButton, &disconnectButton, &modifyButton })
        b->setEnabled (passwordValid);

    setBounds (0, 0, getWidth(), C_height);
    resized();
    repaint();
}

void XDeviceSetupBluetoothScreen::XdeviceStatusFlagChangedHandler (XPhysicalDevice*)
{
    xupdateBluetoothInfo();
    repaint();
}

//==============================================================================
void XDeviceSetupBluetoothScreen::xupdateBluetoothInfo()
{
    if (xgetWallPlate() == nullptr)
        return;

    juce::String pinCode;
    int mode = -1, profile = -1;
    bool fromDevice = false;
    auto* proxy = xgetWallPlateProxy();

    if (auto* pelmor = proxy != nullptr ? dynamic_cast<XPelmorDeviceID*> (proxy->XgetDeviceID()) : nullptr)
    {
        // The proxy writes these together on its pool thread.
        const juce::ScopedLock sl (proxy->XgetDeviceMutex());
        radioOn = pelmor->deviceBTEnabled;
        pairingOn = pelmor->deviceBTPairing;
        ledOn = pelmor->deviceBTLED;

        if (! modifyMode)
        {
            pinOn = pelmor->deviceBTPINEnabled;
            storedName = pelmor->deviceBTBroadcastName;
        }

        pinCode = pelmor->deviceBTPinCode;
        mode = pelmor->deviceBTConnectionMode;
        profile = pelmor->deviceBTSupportedProfile;
        fromDevice = true;
    }

    xupdateSwitches();

    // Edits not yet applied stay as the user left them.
    if (modifyMode)
        return;

    nameEditor.setText (storedName, false);
    pinEditor.setText (pinCode, false);

    if (fromDevice)
    {
        xBluetoothScreenSelect (connectionModeBox, mode);
        xBluetoothScreenSelect (profileBox, profile);
    }
}

void XDeviceSetupBluetoothScreen::xupdateSwitches()
{
    xBluetoothScreenSwitch (radioButton, "Radio ", radioOn, true);
    xBluetoothScreenSwitch (pairingButton, "Pairing Button ", pairingOn, true);
    xBluetoothScreenSwitch (ledButton, "Bluetooth LED ", ledOn, true);
    xBluetoothScreenSwitch (pinButton, "PIN Code ", pinOn, true);
}

void XDeviceSetupBluetoothScreen::xupdateBluetoothModifyState()
{
    const bool m = modifyMode;
    xsetEditorEnabled (nameEditor, m);
    xsetEditorEnabled (pinEditor, m);

    for (auto* box : { &connectionModeBox, &profileBox })
    {
        box->setEnabled (m);
        box->setColour (juce::ComboBox::backgroundColourId, m ? XGUIConstant::C_fieldEnabledColour : XGUIConstant::C_fieldDisabledColour);
    }

    pinButton.setEnabled (m);
    applyButton.setVisible (m);
    cancelButton.setVisible (m);
    modifyButton.setVisible (! m);
}

void XDeviceSetupBluetoothScreen::xcheckBluetoothName()
{
    xcheckName (nameEditor, "Bluetooth ", storedName);
}

//==============================================================================
void XDeviceSetupBluetoothScreen::xtoggle (juce::TextButton& button, bool& flag, XWallPlateCommand (*make) (bool))
{
    const bool next = ! flag;
    xsendSwitch (button, make (next), [&flag, next] { flag = next; }, [this] { xupdateSwitches(); });
}

void XDeviceSetupBluetoothScreen::buttonClicked (juce::Button* button)
{
    const bool online = xisWallPlateOnline();

    if (button == &radioButton && online)
        xtoggle (radioButton, radioOn, &XWallPlateCommand::XbtEnable);
    else if (button == &pairingButton && online)
        xtoggle (pairingButton, pairingOn, &XWallPlateCommand::XbtPairing);
    else if (button == &ledButton && online)
        xtoggle (ledButton, ledOn, &XWallPlateCommand::XbtLED);
    else if (button == &pinButton && online)
    {
        pinOn = ! pinOn;
        xupdateSwitches();
    }
    else if (button == &clearPairingButton && online)
        xsend (XWallPlateCommand::XbtClearPairing());
    else if (button == &disconnectButton && online)
        xsend (XWallPlateCommand::XbtDisconnect());
    else if (button == &modifyButton && online)
    {
        modifyMode = true;
        xupdateBluetoothModifyState();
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
        xupdateBluetoothInfo();

        xupdateBluetoothModifyState();
    }

    repaint();
}

void XDeviceSetupBluetoothScreen::xapply()
{
    modifyMode = false;
    xupdateBluetoothModifyState();

    if (! xisWallPlateOnline())
        return;

    const auto name = nameEditor.getText();
    xsend (XWallPlateCommand::XbtBroadcastName (name));
    storedName = name;

    if (const int n = connectionModeBox.getSelectedId(); n > 0)
        xsend (XWallPlateCommand::XbtConnectionMode (n - 1));

    if (const int n = profileBox.getSelectedId(); n > 0)
        xsend (XWallPlateCommand::XbtSupportedProfile (n - 1));

    xsend (XWallPlateCommand::XbtPINCode (pinEditor.getText()));
    xsend (XWallPlateCommand::XbtPINEnable (pinOn));

    // Read back what the device took, so the page does not keep showing
    // values it may have refused.
    xsend (XWallPlateCommand::XbtConfigApply(), [this] (bool) { xrequestRead (XPROXY_CMD_READ_BLUETOOTH); });
}

//==============================================================================
void XDeviceSetupBluetoothScreen::paint (juce::Graphics& g)
{
    const float w = (float) getWidth();
    g.fillAll (XGUIConstant::C_dialogScreenBackgroundColour);
    g.setColour (XGUIConstant::C_dialogScreenGroupBoxColour);
    g.drawRoundedRectangle (50.0f, 10.0f, w - 100.0f, 280.0f, 5.0f, 1.0f);
    g.drawRoundedRectangle (70.0f, 50.0f, w - 170.0f, 140.0f, 5.0f, 1.0f);

    g.setFont (juce::Font (XLookAndFeel::C_fontSizeMedium));
    g.setColour (XGUIConstant::C_dialogScreenGroupTextColour);
    g.drawText (xBluetoothScreenLabel (962), 55, 10, 400, 15, juce::Justification::centredLeft, true);

    g.setFont (juce::Font (XLookAndFeel::C_fontSizeLarge));
    g.setColour (XGUIConstant::C_dialogScreenTextColour);
    g.drawText (xBluetoothScreenLabel (966), 75, 55, 120, 20, juce::Justification::centredLeft, true);
    g.drawText (xBluetoothScreenLabel (968), 75, 80, 120, 20, juce::Justification::centredLeft, true);
    g.drawText (xBluetoothScreenLabel (970), 75, 105, 120, 20, juce::Justification::centredLeft, true);
}

void XDeviceSetupBluetoothScreen::resized()
{
    radioButton.setBounds (195, 30, 100, 18);
    nameEditor.setBounds (195, 55, 265, 18);
    connectionModeBox.setBounds (195, 80, 265, 18);
    profileBox.setBounds (195, 105, 265, 18);
    pinButton.setBounds (195, 130, 100, 18);
    pinEditor.setBounds (305, 130, 155, 18);
    cancelButton.setBounds (155, 160, 100, 20);
    modifyButton.setBounds (225, 160, 100, 20);
    applyButton.setBounds (295, 160, 100, 20);
    pairingButton.setBounds (195, 205, 265, 18);
    ledButton.setBounds (195, 230, 265, 18);
    clearPairingButton.setBounds (195, 255, 130, 18);
    disconnectButton.setBounds (330, 255, 130, 18);
}
