#pragma once

#include "XQB770DeviceSetupScreen.h"

//==============================================================================
/**
    The "Network" tab of the serial bridge's setup dialog: the bridge's IP
    address, its own port, its subnet mask and its gateway, read-only until
    "Change Network Configuration". Apply checks the four fields in that
    order, stops at the first bad one, and sends them with the bridge's
    latest other settings; Return in a field checks that field only.

    Every change message of the bridge refills the fields, except while they
    are being edited.

    Message thread only.
*/
class XQB770DeviceSetupNetworkScreen : public XQB770DeviceSetupScreen
{
public:
    explicit XQB770DeviceSetupNetworkScreen (XQB770ConfigurationWatch& watch);
    ~XQB770DeviceSetupNetworkScreen() override;

    /** Binds to device and shows its settings, not editing. */
    void XactivateScreen (XProxyPhysicalDevice* device) override;
    void XdeActivateScreen() override;

    /** The bridge changed: refill unless editing. */
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void buttonClicked (juce::Button* button) override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void textEditorReturnKeyPressed (juce::TextEditor& editor) override;

    bool XisSectionShown() const noexcept   { return sectionShown; }
    bool XisEditing() const noexcept        { return editing; }

    static constexpr int C_sectionTop = 10;

    juce::TextEditor ipEditor, portEditor, maskEditor, gatewayEditor;
    juce::TextButton changeButton, applyButton, cancelButton;

private:
    enum XField { XFIELD_IP = 0, XFIELD_PORT, XFIELD_MASK, XFIELD_GATEWAY, XFIELD_COUNT };

    void xupdateNetworkDataFromProxy();
    void xsetEditing (bool edit);
    bool xcheckField (XField field);
    void xapply();
    void xconfigurationLost() override;
    juce::TextEditor& xeditor (XField field);

    bool sectionShown = false;
    bool editing = false;
    juce::uint16 devicePort = 0;
    juce::uint8 ipAddress[4] {}, subnetMask[4] {}, gateway[4] {};

    JUCE_DECLARE_NON_COPYABLE (XQB770DeviceSetupNetworkScreen)
};
