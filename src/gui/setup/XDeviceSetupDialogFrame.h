#pragma once

#include "XDeviceSetupScreen.h"

#include <gui/windows/XScrollWindow.h>

#include <initializer_list>
#include <memory>

//==============================================================================
/**
    What the three tabbed setup dialogs of a device (the ordinary one, the one
    with Dante tabs and the forced Dante network setup) share: their pages
    made and dropped in pairs of page and scroll window, the model page chosen
    by the device's model name, and the frame's drawing and layout.

    The dialogs own their pages; a tab never does (every tab is added with
    its delete flag off). Message thread only.
*/
struct XDeviceSetupDialogFrame
{
    /** Makes a page and the scroll window that shows it (not owning it). */
    template <typename Screen>
    static void XmakePage (std::unique_ptr<Screen>& screen, std::unique_ptr<XScrollWindow>& scroll)
    {
        screen = std::make_unique<Screen>();
        scroll = std::make_unique<XScrollWindow>();
        scroll->setViewedComponent (screen.get(), false);
    }

    /** Unbinds the page, then deletes it and its scroll window. */
    template <typename Screen>
    static void XdropPage (std::unique_ptr<Screen>& screen, std::unique_ptr<XScrollWindow>& scroll)
    {
        if (screen != nullptr)
            screen->XdeActivateScreen();

        if (scroll != nullptr)
            scroll->setViewedComponent (nullptr, false);

        screen.reset();
        scroll.reset();
    }

    /** Appends a tab showing scroll, in the setup pages' background colour. */
    static void XaddPage (juce::TabbedComponent& tabs, const juce::String& title, XScrollWindow* scroll);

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
    static XDeviceSetupScreen* XaddDevicePages (juce::TabbedComponent& tabs, const XProxyPhysicalDevice* device,
                                                const XDevicePages& pages);

    /** The frame's own drawing: a grey one-pixel outline round the dialog. */
    static void XpaintOutline (juce::Graphics& g, const juce::Component& dialog);

    /** Done centred near the bottom; every scroll window (w - 4) x (h - 79);
        every page 480 wide in a dialog narrower than 504, else w - 24. */
    static void XlayOut (const juce::Component& dialog, juce::Button& done,
                         std::initializer_list<XScrollWindow*> scrolls, std::initializer_list<juce::Component*> pages);
};
