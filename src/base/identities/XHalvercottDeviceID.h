#pragma once

#include "XDanteInterfaces.h"
#include "XDeviceID.h"

//==============================================================================
/**
    The identity of a Halvercott DSP device: the common identity plus the
    settings of its two Dante interfaces, each with its own MAC address. Saved
    as the element "DEVICE_HALVERCOTT", which the start-up restore of the device
    list does not read back.

    Comparing and copying are the base's: two identities that differ only in
    their Dante settings are the same, and a copy leaves the receiver's Dante
    settings alone. No lock of its own.
*/
class XHalvercottDeviceID : public XDeviceID,
                            public XDanteInterfaces
{
public:
    XHalvercottDeviceID();
    ~XHalvercottDeviceID() override;

    bool XloadDeviceIDXMLAttribute (const juce::XmlElement* element) override;
    bool XupdateDeviceIDXML (juce::OutputStream& stream) const override;
    bool XupdateDeviceIDXMLAttribute (juce::OutputStream& stream) const override;

    //==============================================================================
    static const juce::String C_elementTag;     ///< "DEVICE_HALVERCOTT"

    //==============================================================================
    uint8_t deviceDanteMAC1[6] = {};
    uint8_t deviceDanteMAC2[6] = {};

private:
    JUCE_LEAK_DETECTOR (XHalvercottDeviceID)
};
