#include "XProjectContainer.h"

#include <model/component/XComponentXML.h>

#include <base/core/XLogger.h>
#include <base/core/XObjectFactory.h>
#include <base/utilities/XUtility.h>
#include <base/settings/XXMLReader.h>
#include <base/settings/XXMLUtility.h>

const juce::String XProjectContainer::C_projectTag ("PROJECT");
const juce::String XProjectContainer::C_nameTag ("NAME");
const juce::String XProjectContainer::C_projectTypeTag ("PROJECT_TYPE");
const juce::String XProjectContainer::C_projectIDTag ("PROJECT_ID");
const juce::String XProjectContainer::C_keyTag ("KEY");
const juce::String XProjectContainer::C_companyNameTag ("COMPANY_NAME");
const juce::String XProjectContainer::C_companyAddressTag ("COMPANY_ADDRESS");
const juce::String XProjectContainer::C_authorTag ("AUTHOR");
const juce::String XProjectContainer::C_descriptionTag ("DESC");
const juce::String XProjectContainer::C_noteTag ("NOTE");
const juce::String XProjectContainer::C_powerOnPresetTag (" POWERON_PRESET=\"");

void XProjectContainer::XregisterClasses()
{
    XObjectFactory::XgetInstance().XregisterClass ("XProjectContainer",
                                                   [] (const void*) -> XBaseObject* { return new XProjectContainer(); });
}

juce::String XProjectContainer::XpasswordKey (const juce::String& password)
{
    return juce::String (password.hashCode64());
}

void XProjectContainer::XreGenerateProjectID()
{
    projectID = juce::String (juce::Time::currentTimeMillis());
}

void XProjectContainer::XpropagateChildModifiedState (bool isModified)
{
    // The project has no children in this build, so the tree is the project.
    XpropagateParentModifiedState (isModified);
}

void XProjectContainer::XpropagateParentModifiedState (bool isModified)
{
    modified = isModified;

    if (isModified)
        sendChangeMessage();
}

//==============================================================================
bool XProjectContainer::XloadXML (juce::XmlElement* project)
{
    if (project == nullptr)
        return false;

    // Devices, presets and schematics need their containers; opening the
    // project without them would lose them on the next save.
    if (project->getNumChildElements() > 0)
    {
        XLogger::Xlog (XLOG_ERROR, "XProjectContainer::XloadXML: Project holds content this build cannot load, first element "
                                       + project->getFirstChildElement()->getTagName());
        return false;
    }

    return XloadXMLAttribute (project);
}

bool XProjectContainer::XloadXMLAttribute (juce::XmlElement* element)
{
    if (! XBaseObject::XloadXMLAttribute (element))
        return false;

    name = element->getStringAttribute (C_nameTag);
    projectType = XUtility::XatoiText (element->getStringAttribute (C_projectTypeTag));
    projectID = element->getStringAttribute (C_projectIDTag);
    key = element->getStringAttribute (C_keyTag);
    companyName = element->getStringAttribute (C_companyNameTag);
    companyAddress = element->getStringAttribute (C_companyAddressTag);
    author = element->getStringAttribute (C_authorTag);
    description = element->getStringAttribute (C_descriptionTag);
    note = element->getStringAttribute (C_noteTag);
    powerOnPreset = (uint16_t) XComponentXML::XreadInt (element, C_powerOnPresetTag, C_noPowerOnPreset);
    return true;
}

bool XProjectContainer::XupdateXMLAttribute (juce::OutputStream* stream, bool second, bool third)
{
    auto optional = [stream] (const juce::String& tag, const juce::String& value)
    {
        return value.isEmpty() || XXMLUtility::XappendText (stream, XXMLUtility::XattributeText (tag, value));
    };

    return XBaseObject::XupdateXMLAttribute (stream, second, third)
        && XXMLUtility::XappendText (stream, XXMLUtility::XattributeText (C_nameTag, name))
        && optional (C_companyNameTag, companyName)
        && XXMLUtility::XappendText (stream, XXMLUtility::XattributeText (C_projectTypeTag, juce::String (projectType)))
        && optional (C_projectIDTag, projectID)
        && optional (C_companyAddressTag, companyAddress)
        && optional (C_authorTag, author)
        && optional (C_descriptionTag, description)
        && optional (C_noteTag, note)
        && optional (C_keyTag, key)
        && (powerOnPreset == C_noPowerOnPreset
            || XComponentXML::XwriteInt (stream, C_powerOnPresetTag, (int) powerOnPreset));
}

bool XProjectContainer::XsaveProjectXML (juce::File file)
{
    if (file.getFullPathName().isEmpty() || file.isDirectory())
    {
        XLogger::Xlog (XLOG_ERROR, "XProjectContainer::XsaveProjectXML: Invalid project file " + file.getFullPathName());
        return false;
    }

    XXMLUtility::XbackupFile (file);

    const auto result = XXMLUtility::XwriteFramedFile (file, XML_TYPE_PROJECT, [this] (juce::OutputStream& out)
    {
        return XXMLUtility::XwriteElement (out, C_projectTag, [this] (juce::OutputStream& element)
        {
            return XupdateXMLAttribute (&element, false, false);
        });
    }, false);

    if (result.failed())
    {
        XLogger::Xlog (XLOG_ERROR, "XProjectContainer::XsaveProjectXML: " + result.getErrorMessage());
        return false;
    }

    return true;
}

bool XProjectContainer::XloadProjectXML (const juce::File& file)
{
    if (! file.existsAsFile())
    {
        XLogger::Xlog (XLOG_ERROR, "XProjectContainer::XloadProjectXML: Project file does not exists!");
        return false;
    }

    filePath = file.getFullPathName();

    juce::XmlElement* projectElement = nullptr;
    const auto root = XXMLReader::XparseFile (file);

    if (root != nullptr)
        for (auto* child : root->getChildIterator())
            if (child->getTagName().equalsIgnoreCase (C_projectTag))
            {
                projectElement = child;
                break;
            }

    if (projectElement == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XProjectContainer::XloadProjectXML: Project Node not found, Invalid XML file!");
        return false;
    }

    return XloadXML (projectElement);
}
