#include "XHalvercottDeviceID.h"

#include "XDeviceIDAttributes.h"

const juce::String XHalvercottDeviceID::C_elementTag ("DEVICE_HALVERCOTT");

//==============================================================================
XHalvercottDeviceID::XHalvercottDeviceID() = default;
XHalvercottDeviceID::~XHalvercottDeviceID() = default;

//==============================================================================
bool XHalvercottDeviceID::XloadDeviceIDXMLAttribute (const juce::XmlElement* element)
{
    if (! XDeviceID::XloadDeviceIDXMLAttribute (element))
        return false;

    const XDeviceIDAttributeReader in (*element);

    in.danteInterface (1, deviceDanteMAC1, deviceDanteIP1, deviceDanteGateway1, deviceDanteSubnetMask1,
                       deviceDanteDHCP1);
    in.danteInterface (2, deviceDanteMAC2, deviceDanteIP2, deviceDanteGateway2, deviceDanteSubnetMask2,
                       deviceDanteDHCP2);
    return true;
}

bool XHalvercottDeviceID::XupdateDeviceIDXML (juce::OutputStream& stream) const
{
    return xwriteElement (stream, C_elementTag);
}

bool XHalvercottDeviceID::XupdateDeviceIDXMLAttribute (juce::OutputStream& stream) const
{
    if (! XDeviceID::XupdateDeviceIDXMLAttribute (stream))
        return false;

    XDeviceIDAttributeWriter out (stream);

    out.danteInterface (1, deviceDanteMAC1, deviceDanteIP1, deviceDanteGateway1, deviceDanteSubnetMask1,
                        deviceDanteDHCP1);
    out.danteInterface (2, deviceDanteMAC2, deviceDanteIP2, deviceDanteGateway2, deviceDanteSubnetMask2,
                        deviceDanteDHCP2);
    return out.ok();
}
