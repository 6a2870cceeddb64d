#pragma once

#include "XNVDeviceGUIComponentListener.h"

#include <gui/twins/XGUINamedComponent.h>

class XProxyPhysicalDevice;

//==============================================================================
/**
    The network-view tile of one physical device (its model): 320 by 160
    pixels, showing the device's name, model, address and online state.

    Selection follows the sizable twin (a click selects, Ctrl+click toggles);
    the context menu asks the display to locate the device or to forget it.
    The tiles of processors, wall-plate I/O devices and the Halvercott DSP
    carry an "Open Device Configuration" button along their foot, enabled
    while the device is online and ready, that asks for the device's control
    window. Every tile kind of the network view (410000 to 410013) but the
    Dante tile (XNVDanteDeviceGUIComponent) is served by this class for now;
    the kinds differ only in which control window they ask for.

    Message thread only.
*/
class XNVDeviceGUIComponent : public XGUINamedComponent,
                              private juce::Button::Listener
{
public:
    static constexpr int C_tileWidth = 320;
    static constexpr int C_tileHeight = 160;

    explicit XNVDeviceGUIComponent (XComponent* model);
    ~XNVDeviceGUIComponent() override;

    /** The tile's device, or null (no model, or the model went). */
    XProxyPhysicalDevice* XgetPhysicalDevice() const;

    /** Appends listener unless null or listed; not owned. */
    void XaddNVComponentListener (XNVDeviceGUIComponentListener* listener);
    void XremoveNVComponentListener (XNVDeviceGUIComponentListener* listener);
    bool XhasNVComponentListener (XNVDeviceGUIComponentListener* listener) const { return nvListeners.contains (listener); }

    /** For the tile's own device: starts the front-panel flashing through the
        proxy unless it flashes already. For any other device: stops the
        flashing when it flashes. */
    void XsetDeviceFlashingState (XBaseObject* device);

    bool XisFlashing() const noexcept    { return flashing; }

    /** Which control window the tile's kind asks for: 1 the DSP window, 2 the
        simple window, 0 none. */
    int XgetControlKind() const;

    bool XpreparePopup (juce::PopupMenu* menu) override;
    void XperformPopupAction (int id) override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** Follows the device's online and ready state into the open button. */
    void XobtainDataFromModel() override;
    void parentHierarchyChanged() override;

    /** The foot button asking for the control window; shown on the tiles
        that have one (XgetControlKind). */
    juce::TextButton openButton;

    /** The menu item ids. */
    enum { XMENU_LOCATE = 1, XMENU_OPEN_CONTROL = 2, XMENU_DELETE = 3 };

    /** Registers the class under every tile name of the factory, and the
        Dante tile under its own. */
    static void XregisterClasses();

private:
    template <typename Fn> void xcallNV (Fn&& fn);
    void buttonClicked (juce::Button* button) override;
    void xupdateOpenButtonState();
    void xrequestControlWindow();

    juce::Array<XNVDeviceGUIComponentListener*> nvListeners;
    bool flashing = false;

    JUCE_DECLARE_NON_COPYABLE (XNVDeviceGUIComponent)
};
