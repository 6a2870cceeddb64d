#pragma once

#include "XDeviceSetupScreen.h"

#include <model/devices/XDanteConnectionDetailDevice.h>

#include <functional>

//==============================================================================
/**
    The "Dante Network Setup" page of the forced Dante setup: for a processor
    whose Dante interface the application cannot see, it writes an address,
    mask, gateway and DHCP setting into the primary Dante interface through
    the device itself. The secondary interface cannot be read in that state,
    so it is always sent as 0.0.0.0 with DHCP on.

    The fields show what the device reports of its primary interface; Change
    starts an edit (nothing is refreshed from the device meanwhile), Apply
    asks, checks each address and sends, Cancel brings the device's values
    back. A send is only queued: the page reports success once the device
    reports the settings sent, and warns when it has not within
    C_confirmTimeoutMs; after Done or a tab change too (the device is then
    found again by its id).

    Message thread only.
*/
class XDeviceSetupForceDanteNetworkScreen : public XDeviceSetupScreen,
                                            public XDanteDetailListener,
                                            public juce::TextEditor::Listener
{
public:
    XDeviceSetupForceDanteNetworkScreen();
    ~XDeviceSetupForceDanteNetworkScreen() override;

    /** Binds, fills the fields from the device and shows them read-only;
        Change is enabled exactly when the device is online. */
    void XactivateScreen (XProxyPhysicalDevice* device) override;

    /** Ends an edit, then unbinds; a send still unconfirmed keeps being watched. */
    void XdeActivateScreen() override;

    /** Any change of the device refreshes the fields (not while editing) and
        may confirm a send. */
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void buttonClicked (juce::Button* button) override;
    void XdanteDeviceDetailUpdatedHandler() override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void textEditorReturnKeyPressed (juce::TextEditor& editor) override;

    /** Reads the primary Dante interface into the fields, unless editing or unbound. */
    void xupdateNetworkDataFromProxy();

    bool XisEditing() const noexcept                    { return editing; }
    bool XisConfirmationPending() const noexcept        { return sent.active; }
    int XgetGroupTop() const noexcept                   { return groupTop; }

    static const juce::uint8 C_emptyIP[4];

    /** How long a queued send waits for the device to report it. */
    static constexpr int C_confirmTimeoutMs = 10000;
    int confirmTimeoutMs = C_confirmTimeoutMs;

    /** Finds a device by its id for a send still unconfirmed after the page
        left it: the physical device manager's, unless a test sets its own. */
    std::function<XProxyPhysicalDevice* (juce::uint64)> findDevice;

    juce::TextEditor addressEditor, maskEditor, gatewayEditor;
    juce::ToggleButton dhcpToggle;
    juce::TextButton changeButton, applyButton, cancelButton;

private:
    struct XConfirmTimer : public juce::Timer
    {
        std::function<void()> onTick;
        void timerCallback() override     { if (onTick) onTick(); }
    };

    /** The field an editor fills, and the device's current value of it. */
    juce::uint8* xfieldOf (juce::TextEditor& editor);
    const juce::uint8* xreportedValueOf (juce::TextEditor& editor) const;

    /** Converts editor's text into its field; on failure warns and puts the
        device's value back. */
    bool xtakeAddress (juce::TextEditor& editor);

    void xapply();
    void xendEditing();
    void xsetEditorsEnabled (bool enabled);
    void xshowWidget (juce::Component& c, bool show);

    /** True when target reports the primary-interface settings sent. */
    bool xreportsSentSettings (XProxyPhysicalDevice* target) const;

    /** The device the last send went to, if it is still there. */
    XProxyPhysicalDevice* xgetSentDevice() const;

    /** Confirms the send when its device reports it, or fails it at the deadline. */
    void xcheckSent();
    void xconfirmed (bool confirmed);

    bool deviceShown = false;
    int groupTop = 70;
    bool editing = false;
    juce::uint8 address[4] {}, mask[4] {}, gateway[4] {};
    bool dhcp = false;

    /** The primary interface's settings last queued, awaiting the device's report. */
    struct XSentSettings
    {
        bool active;                ///< a send awaits the device's report
        juce::uint64 deviceId;      ///< the device it went to
        juce::uint32 deadline;
        juce::uint8 address[4], mask[4], gateway[4];
        bool dhcp;
    };

    XSentSettings sent {};
    XConfirmTimer confirmTimer;

    JUCE_DECLARE_NON_COPYABLE (XDeviceSetupForceDanteNetworkScreen)
};
