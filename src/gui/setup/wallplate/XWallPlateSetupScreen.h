#pragma once

#include <gui/setup/device/XDeviceSetupScreen.h>
#include "XWallPlateCommandQueue.h"

class XPelmorZNBIODeviceProxy;
class XPelmorZNBIOPhysicalDevice;

//==============================================================================
/**
    What the Bluetooth, USB and amplifier pages of a wall plate share: the
    bound device as a wall plate, its online state and password, its state
    reads on the proxy's pool, the queue that sends their commands off the
    message thread, and the name check of their text fields.

    Message thread only.
*/
class XWallPlateSetupScreen : public XDeviceSetupScreen
{
public:
    XWallPlateSetupScreen() = default;

    /** Binds as every page does and forgets the switches still waiting for
        the previous device. */
    void XactivateScreen (XProxyPhysicalDevice* device) override;

    /** True while a command of this page waits or is under way. */
    bool XisSending() const     { return queue.XisBusy(); }

    /** The longest name the device keeps, in characters. */
    static constexpr int C_maxNameLength = 32;

protected:
    /** The bound device when it is a wall plate; null otherwise. */
    XPelmorZNBIOPhysicalDevice* xgetWallPlate() const;

    /** The bound device's wall-plate proxy, or null. */
    XPelmorZNBIODeviceProxy* xgetWallPlateProxy() const;

    /** A wall plate whose proxy reports it online (its own flag without a proxy). */
    bool xisWallPlateOnline() const;

    /** The proxy holds a valid device password. */
    bool xisPasswordValid() const;

    /** Asks the wall-plate proxy for a state read (41, 42 or 44) on its pool;
        false when there is no such proxy or the pool refused. */
    bool xrequestRead (int command);

    /** Queues command for the bound wall plate; done gets the result on the
        message thread, unless the page or device is gone by then. */
    bool xsend (const XWallPlateCommand& command, std::function<void (bool)> done = {});

    /** Sends a switch's new state: button stays disabled until the device
        has answered, onTaken runs only when it took the state, and refresh
        runs after every answer (passwordValid enables the button again
        before it). */
    void xsendSwitch (juce::Button& button, const XWallPlateCommand& command, std::function<void()> onTaken,
                      std::function<void()> refresh);

    /** Checks the length of editor's text in characters: an empty one or one
        longer than C_maxNameLength gets the warning prefix + message 490 or
        491, and editor gets stored back. True when the text was kept. */
    static bool xcheckName (juce::TextEditor& editor, const juce::String& prefix, const juce::String& stored);

    /** Enables editor and gives it the field colour of that state. */
    static void xsetEditorEnabled (juce::TextEditor& editor, bool enabled);

    /** Adds c to the page when it is not a child yet, and shows it. */
    void xshow (juce::Component& c);

    XWallPlateCommandQueue queue;

    /** The device password was valid when the page was activated. */
    bool passwordValid = false;

    /** The switches whose new state the device has not answered yet. */
    juce::Array<juce::Button*> switchesInFlight;

private:
    JUCE_DECLARE_NON_COPYABLE (XWallPlateSetupScreen)
};
