#pragma once

#include "XDanteDeviceSetupChannelScreen.h"
#include "XDanteDeviceSetupConfigScreen.h"
#include "XDanteDeviceSetupGeneralScreen.h"
#include "XDanteDeviceSetupNetworkScreen.h"

#include <gui/dialogs/common/XBaseDialog.h>

#include <memory>

class XScrollWindow;

//==============================================================================
/**
    The Dante device setup dialog: one Dante device set up in tabs, each a
    screen that sends every change to the device at once.

    A process-wide singleton (XgetInstance), kept until XdeleteInstance. It
    is bound either to a physical device, which it wraps in a detail device
    of its own, or to a detail device the Dante view holds (borrowed; the
    dialog forgets it when it is destroyed). Exactly the screen of the
    current tab is bound to the device.

    Open it as: XgetInstance(), bind, then XshowDialog(), which shows it
    resizable, Escape closing it, dialog id 0, under a title that names the
    device and follows its renames.

    Message thread only.
*/
class XDanteDeviceSetupDialog : public XBaseDialog,
                                public juce::TabbedComponent,
                                public juce::Button::Listener,
                                private juce::ChangeListener,
                                private XComponentDestroyedListener
{
public:
    static XDanteDeviceSetupDialog* XgetInstance();
    static void XdeleteInstance();

    ~XDanteDeviceSetupDialog() override;

    /** Wraps physical (may be null) in a detail device of the dialog's own. */
    void XsetupPhysicalDevice (XPhysicalDevice* physical);

    /** Borrows device, which its owner keeps. */
    void XsetupConnectionDetailDevice (XDanteConnectionDetailDevice* device);

    /** The Dante view listed device again (it came back online, a rename
        among the reasons): a dialog that lost the device's earlier listing
        while open binds to this one, its open tab going on with what it was
        doing (a rename being typed). Does nothing when no dialog exists. */
    static void XdeviceListedAgain (XDanteConnectionDetailDevice* listed);

    /** Shows the dialog as bound, modal, under XgetTitle(). */
    void XshowDialog();

    /** "Dante Device Setup" (label 185), then " - " and the Dante name of the
        device it is bound to; the label alone without a named device. */
    juce::String XgetTitle() const;

    /** The device the screens are bound to, or null. */
    XDanteConnectionDetailDevice* XgetDevice() const noexcept
    {
        return borrowedDevice != nullptr ? borrowedDevice : ownDevice.get();
    }

    void currentTabChanged (int index, const juce::String& name) override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void buttonClicked (juce::Button* button) override;

    /** The screen of tab index (0 "Dante", 1 "Dante Network Setup", 2 "Dante
        Config", 3 "Dante Channel Setup"), or null. */
    XDanteDeviceSetupScreen* XgetScreen (int index) const;

    juce::TextButton doneButton;
    int activeScreenIndex = -1;

private:
    XDanteDeviceSetupDialog();

    /** Binds the current tab's screen to the device; returned: the device
        it showed, listed again (XDanteDeviceSetupScreen::XdeviceReturned). */
    void xactivateCurrent (bool returned = false);

    /** Borrows device and binds the current tab's screen to it. */
    void xborrow (XDanteConnectionDetailDevice* device, bool returned);
    void xdeactivateActive();
    void xsetBorrowed (XDanteConnectionDetailDevice* device);
    void XcomponentDestroyedHandler (XBaseObject* destroyed) override;

    /** The bound device changed (a rename among the reasons): the window's
        title follows. */
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    /** Listens to device for the title, and to no other. */
    void xfollowForTitle (XDanteConnectionDetailDevice* device);
    XDanteConnectionDetailDevice* titleDevice = nullptr;        ///< not owned

    XDanteConnectionDetailDevice* borrowedDevice = nullptr;     ///< not owned
    XPhysicalDevice* physicalDevice = nullptr;                  ///< not owned
    juce::int64 borrowedIdentity = 0;   ///< identity id of the borrowed device's physical device
    juce::int64 awaitedIdentity = 0;    ///< that of a borrowed device lost while the dialog is open
    std::unique_ptr<XDanteConnectionDetailDevice> ownDevice;

    std::unique_ptr<XDanteDeviceSetupGeneralScreen> generalScreen;
    std::unique_ptr<XScrollWindow> generalScroll;
    std::unique_ptr<XDanteDeviceSetupNetworkScreen> networkScreen;
    std::unique_ptr<XScrollWindow> networkScroll;
    std::unique_ptr<XDanteDeviceSetupConfigScreen> configScreen;
    std::unique_ptr<XScrollWindow> configScroll;
    std::unique_ptr<XDanteDeviceSetupChannelScreen> channelScreen;
    std::unique_ptr<XScrollWindow> channelScroll;

    static XDanteDeviceSetupDialog* C_Singleton;

    JUCE_DECLARE_NON_COPYABLE (XDanteDeviceSetupDialog)
};
