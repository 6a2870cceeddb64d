#pragma once

#include "XNVOstrevinDeviceGUIComponent.h"

//==============================================================================
/** Groups the main family's tiles under the older line's tile; adds nothing. */
class XNVPelmorDeviceGUIComponent : public XNVOstrevinDeviceGUIComponent
{
public:
    using XNVOstrevinDeviceGUIComponent::XNVOstrevinDeviceGUIComponent;
};

//==============================================================================
/**
    The network-view tile of a main-family processor (object id 410008): the
    family tile with the "Open Device Configuration" foot button, the design
    export, mute and unmute, and the family's firmware kinds: the network
    update offered from the downloaded versions of the model's boot id, the
    I/O-card update (all cards from the list under boot id 1, or one card
    from a "*.xfw" file), the front-panel BIOS, and the recovery boot.

    While the device runs its recovery firmware (status bit 11) the menu is
    the single "Firmware Recovery", which loads a "*.xfw" image over the
    network.

    The version selection is dialog 1; the tile is a result listener from
    showing it until its first result.

    Message thread only.
*/
class XNVPelmorDSPDeviceGUIComponent : public XNVPelmorDeviceGUIComponent
{
public:
    explicit XNVPelmorDSPDeviceGUIComponent (XComponent* model);

    bool XpreparePopup (juce::PopupMenu* menu) override;
    void XperformPopupAction (int id) override;

    /** Dialog 1 with Ok: the chosen version, or a file; any result takes the
        tile out of the result listeners. */
    void XmodalDialogResultCallback (int dialogId, int result) override;

    void xupdateUIButtonState() override;

    /** The upgrade kind the last firmware item chose (KavrelPelmorFWUpgradeType). */
    int XgetUpgradeKind() const noexcept      { return upgradeKind; }

protected:
    void buttonClicked (juce::Button* button) override;
    bool xcarriesOut (int id) const override;

    /** Status bit 11 of a device with a proxy and an identity. */
    bool xisInRecovery() const;

private:
    void xchooseVersion (int kind, short key);

    int upgradeKind = XPELMOR_UPGRADE_CPU_MAIN;
    short versionListKey = 0;

    JUCE_DECLARE_NON_COPYABLE (XNVPelmorDSPDeviceGUIComponent)
};
