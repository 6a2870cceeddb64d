#pragma once

#include <model/component/XComponentDestroyedListener.h>
#include <model/devices/XDanteConnectionDetailDevice.h>

#include <juce_gui_basics/juce_gui_basics.h>

//==============================================================================
/**
    The base of the Dante device setup tabs: how a host binds a tab to one
    Dante device and lets go of it again.

    A host keeps at most one screen active: it deactivates the screen it
    leaves and activates the one it shows; activation itself lets go of the
    previous device. A device destroyed while bound deactivates the screen.
    The destructor does not unregister: the host deactivates first.

    Message thread only.
*/
class XDanteDeviceSetupScreen : public XComponentDestroyedListener,
                                public juce::Component,
                                public juce::ChangeListener,
                                public juce::Button::Listener
{
public:
    XDanteDeviceSetupScreen() = default;
    ~XDanteDeviceSetupScreen() override = default;

    /** The bound device is going: its lists go with it, so the screen only
        forgets it, then deactivates. */
    void XcomponentDestroyedHandler (XBaseObject*) override
    {
        device = nullptr;
        XdeActivateScreen();
    }

    /** Binds device (may be null); standalone is true when the screen is
        shown by the Dante setup dialog itself. */
    virtual void XactivateScreen (XDanteConnectionDetailDevice* device, bool standalone) = 0;

    /** Leaves the device's lists and forgets it. */
    virtual void XdeActivateScreen()        { xunbind(); }

    /** The device this screen showed went while the stand-alone dialog was
        open and has been listed again as device (a rename among the
        reasons): binds it as activation does; a screen whose work in
        progress outlasts the gap keeps it. */
    virtual void XdeviceReturned (XDanteConnectionDetailDevice* returned)    { XactivateScreen (returned, true); }

    XDanteConnectionDetailDevice* XgetDevice() const noexcept     { return device; }

    /** A page without buttons, or that ignores the device's change messages,
        need not say so. */
    void changeListenerCallback (juce::ChangeBroadcaster*) override {}
    void buttonClicked (juce::Button*) override {}

    /** The bound device's physical device, or null. */
    XPhysicalDevice* XgetPhysicalDevice() const noexcept
    {
        return device != nullptr ? device->mappedPhysicalDevice : nullptr;
    }

protected:
    /** Activation begins: leaves the previous device, joins the new one's
        destroyed listeners and change broadcaster. */
    void xbind (XDanteConnectionDetailDevice* newDevice);

    /** Activation ends: joins the device's Dante-detail listeners when the
        screen is one. */
    void xfinishBinding();

    void xunbind();

    /** The bound device's physical device when it takes Dante commands, else null. */
    XPhysicalDevice* xcommandTarget() const noexcept
    {
        auto* physical = XgetPhysicalDevice();
        return physical != nullptr && physical->XisDanteCapable() ? physical : nullptr;
    }

    /** A group of the screen: the rounded frame at x 50 across the screen
        less 100, and its title (label row) in the medium font above its top. */
    void xpaintGroup (juce::Graphics& g, int top, int height, int titleRow) const;

    /** A caption (label row) in the large font, 120 x 20 at x 75. */
    static void xpaintCaption (juce::Graphics& g, int row, int y);

    XDanteConnectionDetailDevice* device = nullptr;    ///< not owned

    JUCE_DECLARE_NON_COPYABLE (XDanteDeviceSetupScreen)
};
