#pragma once

#include <proxy/XProxyPhysicalDevice.h>

#include <juce_gui_basics/juce_gui_basics.h>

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

protected:
    /** The bound device's lists: joined (once) or left. */
    void xbind (XProxyPhysicalDevice* newDevice);

    XProxyPhysicalDevice* device = nullptr;

private:
    JUCE_DECLARE_NON_COPYABLE (XDeviceSetupScreen)
};
