#pragma once

#include "XDanteDeviceSetupScreen.h"

#include <array>

//==============================================================================
/**
    The "Dante Network Setup" tab: each Dante interface's MAC address and
    addressing (IP address, subnet mask, gateway, DHCP), and its transmit and
    receive use with error counts, which the user can reset.

    Changing the addressing is a guarded edit: "Change Network Configuration"
    unlocks the fields, "Apply" parses, validates, asks and sends, "Cancel"
    puts the device's values back. A device of the maker's second processor
    family with a Dante module gets both interfaces in one command; every
    other Dante-capable device one command per changed interface. Nothing is
    sent while any field is refused, and the information box reports success
    only when a command went out.

    While active the screen keeps the device's periodic statistics query on,
    until a confirmed Apply (the device may leave its address) or
    deactivation.

    Message thread only.
*/
class XDanteDeviceSetupNetworkScreen : public XDanteDeviceSetupScreen,
                                       public XDanteDetailListener,
                                       public juce::TextEditor::Listener
{
public:
    XDanteDeviceSetupNetworkScreen();
    ~XDanteDeviceSetupNetworkScreen() override = default;

    void XactivateScreen (XDanteConnectionDetailDevice* device, bool standalone) override;
    void XdeActivateScreen() override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void buttonClicked (juce::Button* button) override;
    void XdanteDeviceDetailUpdatedHandler() override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void textEditorReturnKeyPressed (juce::TextEditor& editor) override;

    /** A utilisation in kilobits per second as shown: "999Kbps", "1Mbps". */
    static juce::String XformatUtilisation (juce::uint32 kbps);

    static constexpr int C_numInterfaces = 2;

    /** One interface's editing widgets and working copy. */
    struct XInterfaceFields
    {
        juce::TextEditor ipEditor, maskEditor, gatewayEditor;
        juce::ToggleButton dhcpBox;
        juce::uint8 ip[4] {}, mask[4] {}, gateway[4] {};
        bool dhcp = false;
    };

    std::array<XInterfaceFields, C_numInterfaces> interfaces;
    juce::TextButton changeButton, applyButton, cancelButton, resetErrorButton;

    bool XisEditing() const noexcept            { return editing; }
    int XgetInterfaceCount() const noexcept     { return interfaceCount; }

private:
    enum class XField { ip, mask, gateway };

    void xupdateNetworkDataFromProxy();
    void xsetEditorsEnabled (int i, bool enabled);
    void xshowViewing();
    void xapply();
    void xendChange();

    /** Reads field of interface i from its editor; on a bad text warns and
        puts the device's value back. */
    bool xparseField (int i, XField field);
    void xrestoreField (int i, XField field);
    juce::TextEditor& xeditor (int i, XField field);
    juce::uint8* xworking (int i, XField field);
    const juce::uint8* xdeviceValue (int i, XField field) const;

    /** Sends what differs from the device, one command per interface; true
        when a command went out. */
    bool xsendPerInterface();

    bool showNetwork = false, showStatistics = false;
    int networkTop = 0, statisticsTop = 0;
    int interfaceCount = 0;
    bool editing = false;
};
