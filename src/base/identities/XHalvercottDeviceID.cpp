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

    xreadDanteInterfaces (XDeviceIDAttributeReader (*element), deviceDanteMAC1, deviceDanteMAC2);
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
    xwriteDanteInterfaces (out, deviceDanteMAC1, deviceDanteMAC2);
    return out.ok();
}
