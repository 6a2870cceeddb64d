#include "XControlCANControlComponent.h"
#include "XControlWidgetRules.h"

#include <base/core/XLogger.h>
#include <base/parameters/XPropertyDataList.h>
#include <model/component/XComponentXML.h>

const juce::String XControlCANControlComponent::C_canControlIDTag (XComponentXML::XmakeTag ("CONTROL_ID"));

void XControlCANControlComponent::XobjectInitialize()
{
    XControlBaseComponent::XobjectInitialize();
}

void XControlCANControlComponent::XobjectClone (XBaseObject* target, bool copy)
{
    XControlBaseComponent::XobjectClone (target, copy);

    auto* control = XControlWidgetRules::XcloneTarget<XControlCANControlComponent> (target, "XControlCANControlComponent::XobjectClone: Invalid object type!");

    if (control == nullptr)
        return;

    control->controlID = controlID;
}

bool XControlCANControlComponent::XloadXMLAttribute (juce::XmlElement* element)
{
    if (! XControlBaseComponent::XloadXMLAttribute (element))
        return false;

    controlID = (juce::uint8) XComponentXML::XreadInt (element, C_canControlIDTag, 0);
    return true;
}

bool XControlCANControlComponent::XupdateXMLAttribute (juce::OutputStream* stream, bool withDefinition, bool olderPanelForm)
{
    return XControlBaseComponent::XupdateXMLAttribute (stream, withDefinition, olderPanelForm)
        && (controlID == 0 || XComponentXML::XwriteRaw (stream, C_canControlIDTag, juce::String ((int) controlID)));
}

bool XControlCANControlComponent::XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool dragAndDrop)
{
    XControlBaseComponent::XloadPropertyAttributes (list, editing, dragAndDrop);
    list.XremovePropertyData (KPROP_SHOW_VALUE_UNIT);
    return true;
}
