#pragma once

#include "XNVDeviceGUIComponent.h"

class XOstrevinPhysicalDevice;
class XOstrevinDeviceProxy;

//==============================================================================
/**
    The network-view tile of a second-family processor (object id 410001)
    and the base of the family's other tiles: the generic tile with the
    family's device menu (login and logout, mute, front-panel flashing,
    clearing user data, clock synchronisation, re-synchronisation, wide-area
    reconnection, reboot), a lock badge showing the login state, the login
    tooltip, and an overlay while the device's firmware is being updated.

    Every operation is queued on the device's proxy (pool thread); its
    outcome reaches the tile through the device's next status report.
    Passwords are sent in upper case, as the devices compare them.

    Message thread only.
*/
class XNVOstrevinDeviceGUIComponent : public XNVDeviceGUIComponent
{
public:
    explicit XNVOstrevinDeviceGUIComponent (XComponent* model);
    ~XNVOstrevinDeviceGUIComponent() override = default;

    /** The firmware-upgrading copy, then the base refresh. */
    void XobtainDataFromModel() override;

    /** The family's items, then the base tile's. */
    bool XpreparePopup (juce::PopupMenu* menu) override;

    /** Carries out the family's items; hands the others to the base tile. */
    void XperformPopupAction (int id) override;

    /** The base tile, then the lock badge and the firmware-update overlay. */
    void paint (juce::Graphics& g) override;

    /** The tile's tooltip from the login state. */
    virtual void xupdateUIButtonState();

    bool XisFirmwareUpgrading() const noexcept     { return firmwareUpgrading; }

    static void XregisterClass();

protected:
    XOstrevinPhysicalDevice* xgetOstrevinDevice() const;
    /** The device's proxy when it is of the family, else null. */
    XOstrevinDeviceProxy* xgetOstrevinProxy() const;
    /** The name of the proxy's device identity; empty without one. */
    juce::String xgetDeviceName() const;

private:
    bool firmwareUpgrading = false;

    JUCE_DECLARE_NON_COPYABLE (XNVOstrevinDeviceGUIComponent)
};
