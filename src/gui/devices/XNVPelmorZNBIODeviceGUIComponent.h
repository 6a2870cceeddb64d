#pragma once

#include "XNVPelmorDSPDeviceGUIComponent.h"

//==============================================================================
/**
    The network-view tile of a wall-plate I/O or amplifier device (object id
    410012): the main-family processor tile whose foot button asks for the
    device's simple control window, or, while the online device reports that
    its settings differ from this application's (local status bit 7), offers
    "Reload Device Settings": confirmed, it clears the device's user data,
    and the device comes back with the settings of this version.

    Message thread only.
*/
class XNVPelmorZNBIODeviceGUIComponent : public XNVPelmorDSPDeviceGUIComponent
{
public:
    using XNVPelmorDSPDeviceGUIComponent::XNVPelmorDSPDeviceGUIComponent;

    static constexpr juce::uint32 C_settingsMismatchBit = 0x80;

    void xupdateUIButtonState() override;

protected:
    void buttonClicked (juce::Button* button) override;

private:
    bool xsettingsDiffer() const;

    JUCE_DECLARE_NON_COPYABLE (XNVPelmorZNBIODeviceGUIComponent)
};
