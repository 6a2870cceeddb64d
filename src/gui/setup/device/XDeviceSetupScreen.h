#pragma once

#include <gui/windows/XScrollWindow.h>
#include <proxy/physical/XProxyPhysicalDevice.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

//==============================================================================
/**
    The base of every page of a device's setup dialogs. A screen is bound to
    at most one physical device at a time: binding makes it one of the
    device's change listeners and status listeners, once each however often
    it is bound; unbinding takes it out of both lists again. A screen whose
    device is destroyed unbinds itself.

    The base repaints on online, status-flag, local-status and network-test
    reports; screens override what they show.

    Does not own the device. Message thread only.
*/
class XDeviceSetupScreen : public XPhysicalDeviceStatusDetailListener,
                           public juce::Component,
                           public juce::ChangeListener,
                           public juce::Button::Listener
{
public:
    XDeviceSetupScreen() = default;

    /** Unbinds, as XdeActivateScreen does. */
    ~XDeviceSetupScreen() override;

    /** Binds the screen to device (not null), leaving the device it was
        bound to before. */
    virtual void XactivateScreen (XProxyPhysicalDevice* device);

    /** The height XactivateScreen would give the page for device, worked
        out without binding it or asking the device anything, so that a
        dialog can take its tallest page's height before showing any; a
        page whose height does not follow the device keeps the one it has. */
    virtual int XgetNeededHeight (XProxyPhysicalDevice*) const    { return getHeight(); }

    /** Leaves the bound device's lists; nothing when unbound. */
    virtual void XdeActivateScreen();

    /** The bound device, or null. */
    XProxyPhysicalDevice* XgetDevice() const noexcept      { return device; }

    //==============================================================================
    void XdeviceOnlineStatusChangedHandler (XPhysicalDevice*, bool) override           { repaint(); }
    void XdeviceStatusFlagChangedHandler (XPhysicalDevice*) override                   { repaint(); }
    void XdeviceLocalStatusFlagChangedHandler (XPhysicalDevice*) override              { repaint(); }
    void XdeviceNetworkTestResultChangedHandler (XPhysicalDevice*) override            { repaint(); }

    /** Unbinds when destroyed is the bound device. */
    void XdeviceDestroyedHandler (XPhysicalDevice* destroyed) override;

    void changeListenerCallback (juce::ChangeBroadcaster*) override {}
    void buttonClicked (juce::Button*) override {}

    //==============================================================================
    /** The caption column the pages paint their row captions in, from x 75,
        and the value column right of it, which ends 70 from the right edge. */
    static constexpr int C_captionX = 75, C_captionWidth = 120, C_valueRightMargin = 70;

    /** Makes the caption column as wide as the widest of captions in the
        large type, never narrower than 120, so that none is cut short. */
    void XfitCaptions (const juce::StringArray& captions);

    /** The width a button of height needs to show each of texts whole in the
        look and feel's type, never below least. */
    static int XgetButtonWidth (juce::TextButton& button, const juce::StringArray& texts, int least, int height);

    /** A section's edit button (change, modify) centred in width at y, 25 px
        high and at least 150 px wide, as wide as its text needs; its Apply
        and Cancel, 80 px each, in its place either side of the middle. */
    static void XplaceEditButtons (juce::TextButton& edit, juce::Component& apply, juce::Component& cancel, int y, int width);

    /** The width of the caption column. */
    int XgetCaptionWidth() const noexcept                   { return captionWidth; }

    /** The left of the value column. */
    int XgetValueX() const noexcept                         { return C_captionX + captionWidth; }

    /** The width of the value column on a page of width w. */
    int XgetValueWidth (int w) const noexcept               { return w - XgetValueX() - C_valueRightMargin; }

    //==============================================================================
    /** A setup dialog's screen and the scroll window that shows it (without
        owning it): the screen is made from args. */
    template <class Screen, typename... Args>
    static void XmakeInScroll (std::unique_ptr<Screen>& screen, std::unique_ptr<XScrollWindow>& scroll, Args&&... args)
    {
        screen = std::make_unique<Screen> (std::forward<Args> (args)...);
        scroll = std::make_unique<XScrollWindow>();
        scroll->setViewedComponent (screen.get(), false);
    }

    /** Unbinds and deletes screen, then the scroll window that showed it. */
    template <class Screen>
    static void XdropFromScroll (std::unique_ptr<Screen>& screen, std::unique_ptr<XScrollWindow>& scroll)
    {
        if (screen != nullptr)
            screen->XdeActivateScreen();

        if (scroll != nullptr)
            scroll->setViewedComponent (nullptr, false);

        screen.reset();
        scroll.reset();
    }

    /** The same for a screen and scroll window named in class-wide pointers:
        clears them (when they still name these) before either goes. */
    template <class Screen>
    static void XdropFromScroll (std::unique_ptr<Screen>& screen, std::unique_ptr<XScrollWindow>& scroll,
                                 Screen*& current, XScrollWindow*& currentScroll)
    {
        if (screen != nullptr)
            screen->XdeActivateScreen();

        if (current == screen.get())
            current = nullptr;

        if (currentScroll == scroll.get())
            currentScroll = nullptr;

        if (scroll != nullptr)
            scroll->setViewedComponent (nullptr, false);

        screen.reset();
        scroll.reset();
    }

protected:
    /** The bound device's lists: joined (once) or left. */
    void xbind (XProxyPhysicalDevice* newDevice);

    XProxyPhysicalDevice* device = nullptr;
    int captionWidth = C_captionWidth;

private:
    JUCE_DECLARE_NON_COPYABLE (XDeviceSetupScreen)
};
