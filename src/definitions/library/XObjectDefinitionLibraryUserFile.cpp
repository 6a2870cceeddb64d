#include "XObjectDefinitionLibrary.h"

#include <base/images/XCacheFileName.h>
#include <base/core/XLogger.h>
#include <base/settings/XSystemSetting.h>
#include <base/settings/XXMLReader.h>
#include <base/settings/XXMLUtility.h>

const juce::String XObjectDefinitionLibrary::C_configFolder ("ConfigXML");

namespace
{
    /** The user's config folder, or juce::File() without a usable data folder. */
    juce::File configFolder()
    {
        const auto& dataFolder = XSystemSetting::XgetSettings().dataFolder;

        if (dataFolder.isEmpty() || ! juce::File::isAbsolutePath (dataFolder))
            return {};

        return juce::File (dataFolder).getChildFile (XObjectDefinitionLibrary::C_configFolder);
    }
}

bool XObjectDefinitionLibrary::XloadLibraryConfigFile (const juce::String& fileName)
{
    // The name is joined to the config folder; only a bare name may be, so that
    // nothing outside that folder is ever read.
    if (fileName.isNotEmpty() && ! XisBareCacheFileName (fileName))
    {
        XLogger::Xlog (XLOG_ERROR, "XObjectDefinitionLibrary->XloadLibraryConfigFile: Refusing a config file name that is not a bare file name : "
                                       + fileName);
        return false;
    }

    const auto folder = configFolder();
    auto file = folder == juce::File() ? juce::File() : XresolveCacheFile (folder, fileName);

    if (file == juce::File() || ! file.existsAsFile())
    {
        XLogger::Xlog (XLOG_WARNING, "XObjectDefinitionLibrary->XloadLibraryConfigFile: Config file not found. Skipping config file : "
                                         + fileName);
        return true;
    }

    const auto root = XXMLReader::XparseFile (file);
    juce::String application, version;
    KavrelOemID edition = OEM_KAVREL;

    // A file that does not parse has no type either.
    if (XXMLUtility::XretrieverKavrelXMLType (root.get(), application, version, edition) != XML_TYPE_PROJECT)
    {
        XLogger::Xlog (XLOG_ERROR, "XObjectDefinitionLibrary->XloadLibraryConfigFile: invalid XML Type detected in file:" + fileName);
        return false;
    }

    return xloadLibraryDefinitions (*root);
}

//==============================================================================
bool XObjectDefinitionLibrary::XreloadDefinition (XObjectDefinition& held, std::unique_ptr<XObjectDefinition> scratch,
                                                  juce::XmlElement* element)
{
    if (scratch == nullptr || element == nullptr || ! xholdsDefinition (&held))
        return false;

    const auto id = held.XgetDefinitionID();

    // The trial load decides; loading the same element again into held cannot
    // then fail half-way, so held is either re-read completely or not at all.
    if (scratch->XloadXML (element) != id)
        return false;

    const auto oldName = held.XgetName();
    const auto oldDescription = held.XgetDescription();

    ++changeCount;
    held.XloadXML (element);
    jassert (held.XgetDefinitionID() == id);

    if (held.XgetName() != oldName)
    {
        const auto oldHash = XgetNameHash (oldName);

        if (nameIndex.contains (oldHash) && nameIndex[oldHash] == &held)
            nameIndex.remove (oldHash);

        const auto newHash = XgetNameHash (held.XgetName());

        if (nameIndex.contains (newHash))
            XLogger::Xlog (XLOG_ERROR, "XObjectDefinitionLibrary::xaddDefinition: try to add in duplicate definition name="
                                           + held.XgetName());
        else
            nameIndex.set (newHash, &held);
    }

    xdefinitionReloaded (held, oldName, oldDescription);
    return true;
}

void XObjectDefinitionLibrary::xdefinitionReloaded (XObjectDefinition&, const juce::String&, const juce::String&)
{
}
