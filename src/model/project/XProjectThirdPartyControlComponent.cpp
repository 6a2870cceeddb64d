#include "XProjectThirdPartyControlComponent.h"

#include <model/component/XComponentXML.h>

#include <base/core/XLogger.h>
#include <base/settings/XXMLUtility.h>

const juce::String XProjectThirdPartyControlComponent::C_elementName ("THIRD_PARTY_CONTROL_OBJECT");
const juce::String XProjectThirdPartyControlComponent::C_precisionTag (XComponentXML::XmakeTag ("PRECISION"));

void XProjectThirdPartyControlComponent::XobjectClone (XBaseObject* target, bool copy)
{
    XNamedComponent::XobjectClone (target, copy);

    auto* entry = XBaseObject::XcloneTarget<XProjectThirdPartyControlComponent> (target, "XProjectThirdPartyControlComponent::XobjectClone: Invalid object type!");

    if (entry == nullptr)
        return;

    entry->parameter.XcopyFromIDObject (&parameter);
}

bool XProjectThirdPartyControlComponent::XloadXMLAttribute (juce::XmlElement* element)
{
    XNamedComponent::XloadXMLAttribute (element);
    parameter.XloadDSPParamXMLAttribute (element);
    precision = XComponentXML::XreadInt (element, C_precisionTag, 0);
    return true;
}

bool XProjectThirdPartyControlComponent::XupdateXML (juce::OutputStream* stream, bool, bool second, bool third)
{
    return XXMLUtility::XappendText (stream, "\n<" + C_elementName)
        && XBaseObject::XupdateXML (stream, false, second, third)
        && XXMLUtility::XappendText (stream, "\n</" + C_elementName + ">");
}

bool XProjectThirdPartyControlComponent::XupdateXMLAttribute (juce::OutputStream* stream, bool second, bool third)
{
    return XNamedComponent::XupdateXMLAttribute (stream, second, third)
        && XComponentXML::XwriteInt (stream, C_precisionTag, precision)
        && parameter.XupdateDSPParamXMLAttribute (stream);
}
