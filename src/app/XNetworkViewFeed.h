#pragma once

#include <gui/panels/XNetworkViewDisplay.h>
#include <proxy/XProxyPhysicalDevice.h>

//==============================================================================
/**
    Keeps the network view's device rows in step with the physical devices:
    at once when the manager adds or removes one, and twice a second for the
    names, addresses and online states that change inside a device.

    Registered with the physical device manager while it lives. Message thread.
*/
class XNetworkViewFeed : public XPhysicalDeviceListener,
                         private juce::Timer
{
public:
    /** display is not owned and must outlive the feed. */
    explicit XNetworkViewFeed (XNetworkViewDisplay& display);
    ~XNetworkViewFeed() override;

    void XdeviceAddedHandler (XProxyPhysicalDevice*) override       { XrefreshRows(); }
    void XdeviceRemovedHandler (XProxyPhysicalDevice*) override     { triggerRefresh(); }
    void XdeviceDanteAddedHandler (XProxyPhysicalDevice*) override  {}

    /** Reads every device's row from the manager into the display. */
    void XrefreshRows();

    /** The rows of the manager's devices, in its order. */
    static juce::Array<XNetworkViewDisplay::XDeviceRow> XcollectRows();

private:
    void timerCallback() override   { XrefreshRows(); }

    // The removed device is still being deleted when it is told: the rows are
    // read after the call has returned.
    void triggerRefresh()           { startTimer (1); }

    XNetworkViewDisplay& display;
};
