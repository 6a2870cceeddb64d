#include "XControlPanelCANContainer.h"

#include <model/component/XComponentXML.h>

#include <base/parameters/XPropertyDataList.h>

const juce::String XControlPanelCANContainer::C_allowedXMLNode[1] = { "COMPONENT" };
const juce::String XControlPanelCANContainer::C_elementName ("CAN_PANEL");
const juce::String XControlPanelCANContainer::C_canBusIDTag (XComponentXML::XmakeTag ("BUS_ID"));
const juce::String XControlPanelCANContainer::C_panelResourceTag (XComponentXML::XmakeTag ("RESOURCE"));

XControlPanelCANContainer::XControlPanelCANContainer()
{
    XsetAllowedTags (C_allowedXMLNode, 1);
}

bool XControlPanelCANContainer::XloadXMLAttribute (juce::XmlElement* element)
{
    XControlPanelContainer::XloadXMLAttribute (element);
    busID = (juce::uint8) XComponentXML::XreadInt (element, C_canBusIDTag, 0);
    panelResource = XComponentXML::XreadText (element, C_panelResourceTag, {});
    return true;
}

bool XControlPanelCANContainer::XupdateXMLAttribute (juce::OutputStream* stream, bool second, bool third)
{
    return XControlPanelContainer::XupdateXMLAttribute (stream, second, third)
        && XComponentXML::XwriteInt (stream, C_canBusIDTag, busID)
        && XComponentXML::XwriteText (stream, C_panelResourceTag, panelResource);
}

bool XControlPanelCANContainer::XupdateXML (juce::OutputStream* stream, bool full, bool second, bool third)
{
    return xupdatePageXML (C_elementName, stream, full, second, third);
}

bool XControlPanelCANContainer::XallowComponentPaste (unsigned int mask)
{
    return (mask & (1u << C_pasteBit)) != 0;
}

bool XControlPanelCANContainer::XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool dragAndDrop)
{
    XControlPanelContainer::XloadPropertyAttributes (list, editing, dragAndDrop);
    list.XremovePropertyData (KPROP_CONTROL_INTERFACE_PASSWORD);
    return true;
}

bool XControlPanelCANContainer::XloadContainerXMLFromResource (const char* resourceName)
{
    return xloadPageFromResource (resourceName, C_elementName, "XControlPanelCANContainer");
}

void XControlPanelCANContainer::XsetCANBusID (juce::uint8 id)
{
    busID = id;
    busIDSuffix = " (ID:" + juce::String ((int) id) + ")";

    // Any earlier " (ID:n)" at the end goes first, so renumbering a page does
    // not stack suffixes.
    auto name = compName.replace (busIDSuffix, {});

    if (name.endsWithChar (')'))
    {
        const auto start = name.lastIndexOf (" (ID:");

        if (start >= 0 && name.substring (start + 5, name.length() - 1).containsOnly ("0123456789")
            && name.length() - 1 > start + 5)
            name = name.substring (0, start);
    }

    compName = name + busIDSuffix;
}

bool XControlPanelCANContainer::XcompileCANPanel (const XDeviceIDMap&, const XDeviceIDMap&, const XDeviceParameterMap&,
                                                  const XDeviceDSPTypeMap&, KavrelResultStatus&, juce::String&)
{
    return true;
}
