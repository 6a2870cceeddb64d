/*
 * Adds a channel count to a compilable module and carries it through initialisation, cloning and
 * XML. These overrides run the base class step first, and the two attribute methods stop when that
 * step fails. A count of 1 is left out of the XML and assumed when the attribute is absent, so it
 * survives a save and a load.
 */
#include "XAWDSPModuleComponent.h"

#include <model/compilable/XDSPComponentEditingAttributes.h>
#include <model/component/XComponentXML.h>

#include <base/core/XLogger.h>
#include <base/settings/XXMLUtility.h>

const juce::String XAWDSPModuleComponent::C_numChannelTag (XComponentXML::XmakeTag ("NUM_CH"));
const juce::String XAWDSPModuleComponent::C_elementName ("COMPONENT");

void XAWDSPModuleComponent::XobjectInitialize()
{
    XCompilableComponent::XobjectInitialize();
    numChannels = 1;
}

void XAWDSPModuleComponent::XobjectClone (XBaseObject* target, bool copy)
{
    XCompilableComponent::XobjectClone (target, copy);

    // The base part is copied before this type check, so a target of another class still receives
    // that and misses only the channel count.
    if (auto* module = dynamic_cast<XAWDSPModuleComponent*> (target))
        module->numChannels = numChannels;
    else
        XLogger::Xlog (XLOG_ERROR, "XAWDSPModuleComponent::XobjectClone: Invalid object type!");
}

bool XAWDSPModuleComponent::XloadXMLAttribute (juce::XmlElement* element)
{
    if (! XCompilableComponent::XloadXMLAttribute (element))
        return false;

    numChannels = XComponentXML::XreadInt (element, C_numChannelTag, 1);

    // The parameter editor repeats each control once per channel.
    return xcountAllowed ("XAWDSPModuleComponent::XloadXMLAttribute", C_numChannelTag, numChannels, C_maxPointsPerList);
}

bool XAWDSPModuleComponent::XupdateXMLAttribute (juce::OutputStream* stream, bool second, bool third)
{
    if (! XCompilableComponent::XupdateXMLAttribute (stream, second, third))
        return false;

    return numChannels == 1 || XComponentXML::XwriteInt (stream, C_numChannelTag, numChannels);
}

bool XAWDSPModuleComponent::XupdateXML (juce::OutputStream* stream, bool full, bool second, bool third)
{
    // The opening tag has no bracket yet, because the base part still appends the attributes to
    // it.
    return XXMLUtility::XappendText (stream, "\n<" + C_elementName)
        && XCompilableComponent::XupdateXML (stream, full, second, third)
        && XXMLUtility::XappendText (stream, "\n</" + C_elementName + ">");
}

XBaseObject* XAWDSPModuleComponent::XcreateEditingAttributes()
{
    // An object already held is handed out again, including one read from an EDIT_ATTR child.
    if (editingAttributes == nullptr)
        editingAttributes.reset (XBaseObject::XcreateObject (XDSPComponentEditingAttributes::C_objectID, this, nullptr));

    return editingAttributes.get();
}
