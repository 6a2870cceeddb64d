#include "XProjectPreset.h"

#include <model/component/XComponentXML.h>

#include <base/core/XLogger.h>
#include <base/settings/XXMLUtility.h>

const juce::String XProjectPreset::C_elementName ("PROJECT_PRESET");
const juce::String XProjectPreset::C_presetIDTag (XComponentXML::XmakeTag ("ID"));
const juce::String XProjectPreset::C_presetNameTag (XComponentXML::XmakeTag ("NAME"));
const juce::String XProjectPreset::C_noMuteTag (XComponentXML::XmakeTag ("NOMUTE"));

void XProjectPreset::XobjectInitialize()
{
    presetName.clear();
    presetID = C_newPresetID;
    noMute = true;
    XComponent::XobjectInitialize();
}

void XProjectPreset::XobjectClone (XBaseObject* target, bool copy)
{
    XComponent::XobjectClone (target, copy);

    auto* preset = XBaseObject::XcloneTarget<XProjectPreset> (target, "XProjectPreset::XobjectClone: Invalid object type!");

    if (preset == nullptr)
        return;

    preset->presetName = presetName;
    preset->presetID = presetID;
    preset->noMute = noMute;
}

bool XProjectPreset::XloadXML (juce::XmlElement* element)
{
    return XloadXMLAttribute (element);
}

bool XProjectPreset::XloadXMLAttribute (juce::XmlElement* element)
{
    XComponent::XloadXMLAttribute (element);
    presetName = XComponentXML::XreadText (element, C_presetNameTag, {});
    presetID = (uint16_t) XComponentXML::XreadInt (element, C_presetIDTag, C_noDataPresetID);
    noMute = XComponentXML::XreadFlag (element, C_noMuteTag);
    return true;
}

bool XProjectPreset::XupdateXML (juce::OutputStream* stream, bool, bool second, bool third)
{
    return XXMLUtility::XappendText (stream, "\n<" + C_elementName)
        && XBaseObject::XupdateXML (stream, false, second, third)
        && XXMLUtility::XappendText (stream, "\n</" + C_elementName + ">");
}

bool XProjectPreset::XupdateXMLAttribute (juce::OutputStream* stream, bool second, bool third)
{
    if (! XComponent::XupdateXMLAttribute (stream, second, third))
        return false;

    if (presetID == C_noDataPresetID)
        return true;

    return XComponentXML::XwriteInt (stream, C_presetIDTag, presetID)
        && XComponentXML::XwriteText (stream, C_presetNameTag, presetName)
        && XComponentXML::XwriteRaw (stream, C_noMuteTag, noMute ? XXMLUtility::C_strue : XXMLUtility::C_sfalse);
}
