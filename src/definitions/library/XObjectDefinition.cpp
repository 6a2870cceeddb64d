#include "XObjectDefinition.h"
#include "XDefinitionXML.h"

#include <base/core/XLogger.h>
#include <base/utilities/XUtility.h>

const juce::String XObjectDefinition::C_idTag ("ID");
const juce::String XObjectDefinition::C_nameTag ("NAME");
const juce::String XObjectDefinition::C_descTag ("DESC");
const juce::String XObjectDefinition::C_hiddenTag ("HIDDEN");
const juce::String XObjectDefinition::C_cat1Tag ("CAT1");
const juce::String XObjectDefinition::C_cat2Tag ("CAT2");
const juce::String XObjectDefinition::C_customDefinedCategory ("Custom Defined");
const juce::String XObjectDefinition::C_othersCategory ("Others");

juce::uint32 XObjectDefinition::XloadXML (juce::XmlElement* element)
{
    if (element == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XObjectDeifnition->XloadXML: XML element is null. Definition Skipped!");
        return 0;
    }

    // Ids are signed decimal in the files; "-1" becomes 4294967295. They are
    // written unsigned, so the unsigned range reads back as itself too.
    definitionID = element->hasAttribute (C_idTag)
                     ? (juce::uint32) XUtility::XparseInteger64 (element->getStringAttribute (C_idTag))
                     : 0u;

    if (definitionID == 0 && ! idOptional)
    {
        XLogger::Xlog (XLOG_ERROR, "XObjectDeifnition->XloadXML: Cannot find definition ID. Definition Skipped!");
        return 0;
    }

    hidden      = XDefinitionXML::XreadFlag (*element, C_hiddenTag);
    name        = XDefinitionXML::XreadText (*element, C_nameTag);
    description = XDefinitionXML::XreadText (*element, C_descTag);
    category1   = XDefinitionXML::XreadText (*element, C_cat1Tag);
    category2   = XDefinitionXML::XreadText (*element, C_cat2Tag);
    return definitionID;
}

bool XObjectDefinition::XupdateXML (juce::OutputStream* stream)
{
    return XDefinitionXML::XwriteAttribute (stream, C_idTag, definitionID)
        && XDefinitionXML::XwriteAttribute (stream, C_nameTag, name)
        && XDefinitionXML::XwriteAttribute (stream, C_descTag, description)
        && XDefinitionXML::XwriteAttribute (stream, C_cat1Tag, category1)
        && XDefinitionXML::XwriteAttribute (stream, C_cat2Tag, category2);
}

void XObjectDefinition::XcloneObject (XObjectDefinition* target)
{
    if (target == nullptr)
        return;

    target->definitionID = definitionID;
    target->name = name;
    target->description = description;
    target->idOptional = idOptional;
    target->hidden = hidden;
    target->category1 = category1;
    target->category2 = category2;
}

void XObjectDefinition::XinitDefinitionForLuaDriver()
{
    category1 = C_customDefinedCategory;
    category2 = C_othersCategory;
    hidden = false;
}

void XObjectDefinition::XupdateDefinitionForLuaDriverSave()
{
}
