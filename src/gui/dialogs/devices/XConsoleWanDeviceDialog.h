#pragma once

#include <gui/dialogs/common/XBaseDialog.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class XPelmorDeviceProxy;

//==============================================================================
/**
    The screen of the remote-device dialog: the user types the IP address of a
    main-family device on another network; Search asks that address for the
    device's information (command 39 of a probe proxy on a pool thread) and
    shows the MAC address, name and model that answered; Connect asks again
    under the device's real id, which hands the device to the proxy managers.

    A probe proxy replaced while its command may still run is kept until its
    use count falls to 0, so no pool thread ever works on a deleted proxy.

    Message thread only.
*/
class XConsoleWanDeviceScreen : public juce::ChangeListener,
                                public juce::Component,
                                public juce::Button::Listener,
                                private juce::Timer
{
public:
    XConsoleWanDeviceScreen();
    ~XConsoleWanDeviceScreen() override;

    /** Back to idle before a showing: the address and the three value lines
        emptied, the prompt shown, Search on and Connect off. */
    void XprepareScreen();

    /** Replaces the probe proxy by a new one for the current device id and
        address (null when the factory makes none). */
    void xreCreateWanProxy();

    /** The probe answered (or gave up). Message thread. */
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    void resized() override;
    void buttonClicked (juce::Button*) override;

    static constexpr juce::uint64 C_searchingDeviceID = 99;

    /** The dialogs told of Connect (action 0) and Cancel (action 3); not owned. */
    juce::Array<XDialogScreenListener*> screenListeners;

    juce::uint8 address[4] {};
    juce::uint64 deviceID = 0;
    juce::String macText;
    XPelmorDeviceProxy* probe = nullptr;                 ///< owned

    juce::Label heading, promptLabel, ipCaption;
    juce::Label captions[3];
    juce::Label resultLabels[3];                         ///< MAC address, device name, model
    juce::TextEditor ipAddressEntry;
    juce::TextButton searchButton, acceptButton, cancelButton;

private:
    void xsearch();
    void xconnect();
    void xtellListeners (KavrelDialogScreenAction action);
    void xretire (XPelmorDeviceProxy* proxy);
    void timerCallback() override;

    std::vector<XPelmorDeviceProxy*> retired;            ///< owned; deleted once idle

    JUCE_DECLARE_NON_COPYABLE (XConsoleWanDeviceScreen)
};

//==============================================================================
/**
    The dialog in which the user finds a device on another network by its IP
    address. Connect ends it with 0, Cancel with -1. The singleton is made on
    first use and deleted by the console at shut-down; the network view
    prepares the screen before each showing.

    Message thread only.
*/
class XConsoleWanDeviceDialog : public juce::Component,
                                public XBaseDialog
{
public:
    ~XConsoleWanDeviceDialog() override;

    static XConsoleWanDeviceDialog* XgetInstance();
    static void XdeleteInstance();

    /** 0 ends the dialog with 0, 3 with -1; others are ignored. */
    void XdialogScreenActionHandler (KavrelDialogScreenAction action) override;

    void paint (juce::Graphics&) override;
    void resized() override;

    static constexpr int C_connectResult = 0;
    static constexpr int C_cancelResult = -1;

    static XConsoleWanDeviceDialog* C_Singleton;
    /** The open dialog's screen, owned by the dialog (not by this); null
        before the first dialog and after it is gone. */
    static XConsoleWanDeviceScreen* C_wanScreen;

private:
    std::unique_ptr<XConsoleWanDeviceScreen> wanScreen;

    XConsoleWanDeviceDialog();

    JUCE_DECLARE_NON_COPYABLE (XConsoleWanDeviceDialog)
};
