#pragma once

#include <gui/setup/device/XDeviceSetupScreen.h>

//==============================================================================
/**
    The "General" tab of the serial bridge's setup dialog: the bridge's name
    and its identity (MAC address, model, firmware version).

    The name is shown, not edited: the bridge keeps no name of its own (its
    configuration record carries none), so a rename could never reach it.

    The screen reads the bridge when it is activated and paints from it; it
    does not follow its name or online state afterwards.

    Message thread only.
*/
class XQB770DeviceSetupGeneralScreen : public XDeviceSetupScreen
{
public:
    XQB770DeviceSetupGeneralScreen();

    /** Shows device's name and identity. */
    void XactivateScreen (XProxyPhysicalDevice* device) override;

    void changeListenerCallback (juce::ChangeBroadcaster*) override     { repaint(); }
    void paint (juce::Graphics& g) override;
    void resized() override;

    bool XisNameSectionShown() const noexcept       { return nameShown; }
    bool XisIdentitySectionShown() const noexcept   { return identityShown; }
    int XgetIdentityTop() const noexcept            { return identityTop; }

    /** The identity rows as painted: MAC, model, firmware version. */
    juce::StringArray XgetIdentityValues() const;

    static constexpr int C_nameTop = 10;

    juce::TextEditor nameEditor;

private:
    bool nameShown = false;
    bool identityShown = false;
    int identityTop = 10;

    JUCE_DECLARE_NON_COPYABLE (XQB770DeviceSetupGeneralScreen)
};
