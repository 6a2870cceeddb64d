#pragma once

#include "XDeviceSetupScreen.h"

#include <gui/dialogs/common/XBaseDialog.h>
#include <gui/modal/XModalDialog.h>
#include <gui/windows/XScrollWindow.h>

#include <functional>
#include <memory>
#include <vector>

class XDeviceSetupGeneralScreen;
class XDeviceSetupNetworkScreen;
class XDeviceSetupCardConfigScreen;
class XDeviceSetupResourceScreen;
class XDeviceSetupBluetoothScreen;
class XDeviceSetupUSBScreen;
class XDeviceSetupTarpaAmpScreen;

//==============================================================================
/**
    What the three tabbed setup dialogs of a device (the ordinary one, the one
    with Dante tabs and the forced Dante network setup) share: the Done
    button, the bound device and the tab whose page is active, the tab
    protocol (a tab change deactivates the page left and activates the page
    shown; Done deactivates the visible page, forgets the device and ends the
    dialog with 0; the window's close button and Escape do the same before the
    window ends as a dismissal, so that nothing a hidden page started goes on
    talking to the device), the device's destruction (the dialog forgets it
    and closes), and the frame's drawing and layout.

    A dialog makes its pages through XmakePage and owns them (instance
    members); a tab never
    does (every tab is added with its delete flag off). Which page a tab
    index shows, and how it is bound, is the dialog's.

    Message thread only.
*/
class XDeviceSetupDialogFrame : public XBaseDialog,
                                public juce::TabbedComponent,
                                public juce::Button::Listener,
                                public XDialogCloseGuard,
                                private XPhysicalDeviceStatusListener
{
public:
    ~XDeviceSetupDialogFrame() override;

    /** How much wider than the usual 120 the widest caption column of the
        pages is: the dialog and its pages widen by as much. */
    int XgetCaptionAllowance() const;

    /** The tab bar and the Done strip beside a page's view. */
    static constexpr int C_pageChromeHeight = 79;

    /** The bound device; null after Done, a close or its destruction. */
    XProxyPhysicalDevice* XgetDevice() const noexcept        { return boundDevice; }

    juce::TextButton doneButton;

    void currentTabChanged (int newCurrentTabIndex, const juce::String& newCurrentTabName) override;
    void paint (juce::Graphics& g) override;

    /** Done centred near the bottom; every scroll window (w - 4) x (h - 79);
        every page 480 wide in a dialog narrower than 504, else w - 24. */
    void resized() override;
    void buttonClicked (juce::Button* button) override;

    /** Lets go of the device as Done does; the window then closes. */
    bool XcloseRequested() override;

    /** The device page a tab index shows, or null. */
    virtual XDeviceSetupScreen* XgetScreen (int tabIndex) const = 0;

    /** A page that grew: the dialog grows to show it whole, within the
        screen's user area (it never shrinks). */
    void XgrowToShow (const juce::Component& page)         { xgrowToShow (page); }

protected:
    /** The tab bar at the top, Done labelled and listened to, 600 x 460. */
    XDeviceSetupDialogFrame();

    /** Binds (to the bound device) or unbinds the page of a tab index;
        nothing for an index without a page. */
    virtual void xactivatePage (int tabIndex);
    virtual void xdeactivatePage (int tabIndex);

    /** Grows the dialog to show page whole, within the screen's user area. */
    void xgrowToShow (const juce::Component& page);

    /** Makes the dialog as tall as the tallest of its tabs' device pages
        needs for the bound device (within the screen's user area; a taller
        page scrolls), before any is shown. */
    void xfitTallestPage();

    /** Whether a tab change moves the binding: a device is bound. */
    virtual bool xisBound() const                            { return boundDevice != nullptr; }

    /** Done or the device's destruction: drop what the dialog made for the
        device. */
    virtual void xreleaseDevice() {}

    /** Becomes the bound device's status listener (null: none). */
    void xfollow (XProxyPhysicalDevice* device);

    /** Makes a page and the scroll window that shows it (not owning it), both
        owned by the dialog, and names them in the class-wide pointers current
        and currentScroll until the dialog drops them. */
    template <typename Screen>
    void XmakePage (std::unique_ptr<Screen>& screen, std::unique_ptr<XScrollWindow>& scroll,
                    Screen*& current, XScrollWindow*& currentScroll)
    {
        XDeviceSetupScreen::XmakeInScroll (screen, scroll);
        current = screen.get();
        currentScroll = scroll.get();
        pages.add (screen.get());
        scrolls.add (scroll.get());
        droppers.push_back ([&screen, &scroll, &current, &currentScroll]
                            { XDeviceSetupScreen::XdropFromScroll (screen, scroll, current, currentScroll); });
    }

    /** A dialog's end: stops following the device, removes the tabs, then
        drops every page. */
    void XtearDownPages()
    {
        building = true;
        xfollow (nullptr);
        clearTabs();
        XdropPages();
    }

    /** Unbinds every page made by XmakePage, then deletes it and its scroll
        window, in the order they were made. */
    void XdropPages()
    {
        for (auto& drop : droppers)
            drop();

        droppers.clear();
        pages.clear();
        scrolls.clear();
    }

    /** Appends a tab showing scroll, in the setup pages' background colour. */
    void XaddPage (const juce::String& title, XScrollWindow* scroll);

    /** The pages of a device's four tabs: the first three, then the four a
        model may get as its fourth. */
    struct XDevicePages
    {
        XScrollWindow* generalScroll;
        XScrollWindow* networkScroll;
        XScrollWindow* cardConfigScroll;
        XDeviceSetupScreen* bluetooth;
        XScrollWindow* bluetoothScroll;
        XDeviceSetupScreen* usb;
        XScrollWindow* usbScroll;
        XDeviceSetupScreen* amplifier;
        XScrollWindow* amplifierScroll;
        XDeviceSetupScreen* resource;
        XScrollWindow* resourceScroll;
    };

    /** Appends "General", "Network", "Device Option Configuration" and the
        tab of device's model ("ZNB-IO-BT" Bluetooth, "ZNB-IO-USB" USB,
        "TARPA-AMP" amplifier, compared exactly; resource usage for any other
        model and for a device without proxy); returns the model's page. */
    XDeviceSetupScreen* XaddDevicePages (const XProxyPhysicalDevice* device, const XDevicePages& devicePages);

    /** XaddDevicePages with the device pages of dialog, which holds them as
        XDEVICE_SETUP_OWN_MODEL_PAGES and XDEVICE_SETUP_OWN_COMMON_PAGES name them. */
    template <class Dialog>
    XDeviceSetupScreen* XaddDevicePagesOf (const Dialog& dialog, const XProxyPhysicalDevice* device)
    {
        return XaddDevicePages (device, { dialog.generalScroll.get(), dialog.networkScroll.get(),
                                          dialog.cardConfigScroll.get(), dialog.bluetoothScreen.get(),
                                          dialog.bluetoothScroll.get(), dialog.usbScreen.get(),
                                          dialog.usbScroll.get(), dialog.tarpaAmpScreen.get(),
                                          dialog.tarpaAmpScroll.get(), dialog.resourceScreen.get(),
                                          dialog.resourceScroll.get() });
    }

    /** Makes the four pages every dialog has (XDEVICE_SETUP_OWN_COMMON_PAGES)
        of dialog. */
    template <class Dialog>
    void XmakeCommonPages (Dialog& dialog)
    {
        XmakePage (dialog.generalScreen, dialog.generalScroll, Dialog::C_generalScreen, Dialog::C_generalScroll);
        XmakePage (dialog.networkScreen, dialog.networkScroll, Dialog::C_networkScreen, Dialog::C_networkScroll);
        XmakePage (dialog.cardConfigScreen, dialog.cardConfigScroll,
                   Dialog::C_cardConfigScreen, Dialog::C_cardConfigScroll);
        XmakePage (dialog.resourceScreen, dialog.resourceScroll, Dialog::C_resourceScreen, Dialog::C_resourceScroll);
    }

    /** Makes the three pages a model may get as its fourth tab
        (XDEVICE_SETUP_OWN_MODEL_PAGES) of dialog. */
    template <class Dialog>
    void XmakeModelPages (Dialog& dialog)
    {
        XmakePage (dialog.bluetoothScreen, dialog.bluetoothScroll, Dialog::C_bluetoothScreen, Dialog::C_bluetoothScroll);
        XmakePage (dialog.usbScreen, dialog.usbScroll, Dialog::C_usbScreen, Dialog::C_usbScroll);
        XmakePage (dialog.tarpaAmpScreen, dialog.tarpaAmpScroll, Dialog::C_tarpaAmpScreen, Dialog::C_tarpaAmpScroll);
    }

    /** The page of the device tabs 0 to 2 of dialog, then fourth for tab 3;
        null for another index. */
    template <class Dialog>
    static XDeviceSetupScreen* XgetDeviceScreen (const Dialog& dialog, int tabIndex, XDeviceSetupScreen* fourth)
    {
        switch (tabIndex)
        {
            case 0:     return dialog.generalScreen.get();
            case 1:     return dialog.networkScreen.get();
            case 2:     return dialog.cardConfigScreen.get();
            case 3:     return fourth;
            default:    return nullptr;
        }
    }

    XProxyPhysicalDevice* boundDevice = nullptr;    ///< not owned
    int currentTab = -1;                            ///< the tab whose page is active
    bool building = true;                           ///< tab changes are ignored while set

private:
    void XdeviceDestroyedHandler (XPhysicalDevice* device) override;

    /** The visible page lets go before anything it is bound to is dropped. */
    void xletGoOfTheDevice();

    juce::Array<juce::Component*> pages;
    juce::Array<XScrollWindow*> scrolls;
    std::vector<std::function<void()>> droppers;      ///< one per page, in the order made

    JUCE_DECLARE_NON_COPYABLE (XDeviceSetupDialogFrame)
};

//==============================================================================
/*
    The page members of a setup dialog: the four pages every dialog has, and
    the three a model may get as its fourth tab. Each page and its scroll
    window belong to the dialog (XDEVICE_SETUP_OWN_..., in its private
    part); the class-wide pointers of the same names (XDEVICE_SETUP_DECLARE_...,
    defined in its file) name the pages of the dialog that made them last,
    null before it and once it has dropped them. Written once so that every
    dialog holds the same pages under the same names.
*/
#define XDEVICE_SETUP_DECLARE_COMMON_PAGES \
    static XDeviceSetupGeneralScreen* C_generalScreen; \
    static XScrollWindow* C_generalScroll; \
    static XDeviceSetupNetworkScreen* C_networkScreen; \
    static XScrollWindow* C_networkScroll; \
    static XDeviceSetupCardConfigScreen* C_cardConfigScreen; \
    static XScrollWindow* C_cardConfigScroll; \
    static XDeviceSetupResourceScreen* C_resourceScreen; \
    static XScrollWindow* C_resourceScroll;

#define XDEVICE_SETUP_DECLARE_MODEL_PAGES \
    static XDeviceSetupBluetoothScreen* C_bluetoothScreen; \
    static XScrollWindow* C_bluetoothScroll; \
    static XDeviceSetupUSBScreen* C_usbScreen; \
    static XScrollWindow* C_usbScroll; \
    static XDeviceSetupTarpaAmpScreen* C_tarpaAmpScreen; \
    static XScrollWindow* C_tarpaAmpScroll;

#define XDEVICE_SETUP_OWN_COMMON_PAGES \
    friend class XDeviceSetupDialogFrame; \
    std::unique_ptr<XDeviceSetupGeneralScreen> generalScreen; \
    std::unique_ptr<XScrollWindow> generalScroll; \
    std::unique_ptr<XDeviceSetupNetworkScreen> networkScreen; \
    std::unique_ptr<XScrollWindow> networkScroll; \
    std::unique_ptr<XDeviceSetupCardConfigScreen> cardConfigScreen; \
    std::unique_ptr<XScrollWindow> cardConfigScroll; \
    std::unique_ptr<XDeviceSetupResourceScreen> resourceScreen; \
    std::unique_ptr<XScrollWindow> resourceScroll;

#define XDEVICE_SETUP_OWN_MODEL_PAGES \
    std::unique_ptr<XDeviceSetupBluetoothScreen> bluetoothScreen; \
    std::unique_ptr<XScrollWindow> bluetoothScroll; \
    std::unique_ptr<XDeviceSetupUSBScreen> usbScreen; \
    std::unique_ptr<XScrollWindow> usbScroll; \
    std::unique_ptr<XDeviceSetupTarpaAmpScreen> tarpaAmpScreen; \
    std::unique_ptr<XScrollWindow> tarpaAmpScroll;

#define XDEVICE_SETUP_DEFINE_COMMON_PAGES(Dialog) \
    XDeviceSetupGeneralScreen* Dialog::C_generalScreen = nullptr; \
    XScrollWindow* Dialog::C_generalScroll = nullptr; \
    XDeviceSetupNetworkScreen* Dialog::C_networkScreen = nullptr; \
    XScrollWindow* Dialog::C_networkScroll = nullptr; \
    XDeviceSetupCardConfigScreen* Dialog::C_cardConfigScreen = nullptr; \
    XScrollWindow* Dialog::C_cardConfigScroll = nullptr; \
    XDeviceSetupResourceScreen* Dialog::C_resourceScreen = nullptr; \
    XScrollWindow* Dialog::C_resourceScroll = nullptr;

#define XDEVICE_SETUP_DEFINE_MODEL_PAGES(Dialog) \
    XDeviceSetupBluetoothScreen* Dialog::C_bluetoothScreen = nullptr; \
    XScrollWindow* Dialog::C_bluetoothScroll = nullptr; \
    XDeviceSetupUSBScreen* Dialog::C_usbScreen = nullptr; \
    XScrollWindow* Dialog::C_usbScroll = nullptr; \
    XDeviceSetupTarpaAmpScreen* Dialog::C_tarpaAmpScreen = nullptr; \
    XScrollWindow* Dialog::C_tarpaAmpScroll = nullptr;
