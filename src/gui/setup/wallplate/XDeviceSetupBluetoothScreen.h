#pragma once

#include "XWallPlateSetupScreen.h"

//==============================================================================
/**
    The "Bluetooth Configuration" page of a "ZNB-IO-BT" wall plate.

    Three switches act at once (the radio, the device's pairing button, its
    LED), as do Clear Pairing History and Disconnect Host. The broadcast
    name, connection mode, profile ("Bridging Mode"), PIN switch and PIN code
    change in a modify cycle: Modify Config, then Apply (all five and the
    configuration apply) or Cancel.

    Every command goes out on a worker; a switch takes its new state when the
    device has taken it. The device's values come with its status-flag
    notification; while a cycle is under way they leave its five fields
    alone.

    Message thread only.
*/
class XDeviceSetupBluetoothScreen : public XWallPlateSetupScreen,
                                    public juce::TextEditor::Listener,
                                    public juce::ComboBox::Listener
{
public:
    XDeviceSetupBluetoothScreen();
    ~XDeviceSetupBluetoothScreen() override;

    void XactivateScreen (XProxyPhysicalDevice* device) override;

    /** The page's height, whatever the plate reports. */
    static constexpr int C_height = 310;
    int XgetNeededHeight (XProxyPhysicalDevice*) const override   { return C_height; }

    /** The device's values (a Bluetooth read ends with it), then a repaint. */
    void XdeviceStatusFlagChangedHandler (XPhysicalDevice*) override;

    void buttonClicked (juce::Button* button) override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void textEditorReturnKeyPressed (juce::TextEditor&) override   { xcheckBluetoothName(); }
    void textEditorEscapeKeyPressed (juce::TextEditor&) override   { xcheckBluetoothName(); }
    void textEditorFocusLost (juce::TextEditor&) override          { xcheckBluetoothName(); }

    /** A new selection waits for Apply. */
    void comboBoxChanged (juce::ComboBox*) override {}

    bool XisModifying() const noexcept   { return modifyMode; }
    bool XisRadioOn() const noexcept     { return radioOn; }
    bool XisPairingOn() const noexcept   { return pairingOn; }
    bool XisLEDOn() const noexcept       { return ledOn; }
    bool XisPINOn() const noexcept       { return pinOn; }

    juce::TextButton radioButton, pinButton, cancelButton, modifyButton, applyButton;
    juce::TextButton pairingButton, ledButton, clearPairingButton, disconnectButton;
    juce::TextEditor nameEditor, pinEditor;
    juce::ComboBox connectionModeBox, profileBox;

private:
    /** Copies the device's values into the page (the modify fields only
        outside a cycle). */
    void xupdateBluetoothInfo();
    void xupdateBluetoothModifyState();
    void xcheckBluetoothName();
    void xupdateSwitches();
    void xtoggle (juce::TextButton& button, bool& flag, XWallPlateCommand (*make) (bool));
    void xapply();

    juce::String storedName;
    bool radioOn = false, pairingOn = false, ledOn = false, pinOn = false;
    bool modifyMode = false;

    JUCE_DECLARE_NON_COPYABLE (XDeviceSetupBluetoothScreen)
};
