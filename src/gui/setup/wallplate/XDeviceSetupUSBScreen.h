#pragma once

#include "XWallPlateSetupScreen.h"

//==============================================================================
/**
    The "USB Config" page of a "ZNB-IO-USB" wall plate: the port switch acts
    at once; the USB device name and the connection type change in a modify
    cycle (Modify Config, then Apply or Cancel). Apply sends both, tells the
    device to apply its USB configuration and reads it back.

    Commands go out on a worker; the switch takes its new state when the
    device has taken it. The device's values come with its status-flag
    notification and leave the two fields alone during a cycle.

    Message thread only.
*/
class XDeviceSetupUSBScreen : public XWallPlateSetupScreen,
                              public juce::TextEditor::Listener,
                              public juce::ComboBox::Listener
{
public:
    XDeviceSetupUSBScreen();
    ~XDeviceSetupUSBScreen() override;

    void XactivateScreen (XProxyPhysicalDevice* device) override;

    /** The page's height, whatever the plate reports. */
    static constexpr int C_height = 185;
    int XgetNeededHeight (XProxyPhysicalDevice*) const override   { return C_height; }

    /** The device's values (a USB read ends with it), then a repaint. */
    void XdeviceStatusFlagChangedHandler (XPhysicalDevice*) override;

    void buttonClicked (juce::Button* button) override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void textEditorReturnKeyPressed (juce::TextEditor&) override   { xcheckUSBName(); }
    void textEditorEscapeKeyPressed (juce::TextEditor&) override   { xcheckUSBName(); }
    void textEditorFocusLost (juce::TextEditor&) override          { xcheckUSBName(); }

    /** A new selection waits for Apply. */
    void comboBoxChanged (juce::ComboBox*) override {}

    bool XisModifying() const noexcept   { return modifyMode; }
    bool XisPortOn() const noexcept      { return portOn; }

    juce::TextEditor nameEditor;
    juce::ComboBox connectionTypeBox;
    juce::TextButton cancelButton, modifyButton, applyButton, portButton;

private:
    void xupdateUSBInfo();
    void xupdateModifyState();
    void xcheckUSBName();
    void xupdatePortSwitch();
    void xapply();

    juce::String storedName;
    bool portOn = false;
    bool modifyMode = false;

    JUCE_DECLARE_NON_COPYABLE (XDeviceSetupUSBScreen)
};
