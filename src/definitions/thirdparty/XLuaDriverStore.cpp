#include "XLuaDriverStore.h"
#include <definitions/devices/XPelmorDeviceDefinition.h>

#include <base/core/XLogger.h>
#include <base/settings/XSystemSetting.h>
#include <base/utilities/XUtility.h>
#include <base/settings/XXMLReader.h>
#include <base/settings/XXMLUtility.h>

#include <functional>

const juce::String XLuaDriverStore::C_officialListFileName ("LuaOfficalDriver.xml");
const juce::String XLuaDriverStore::C_driverListTag ("LUA_DRIVER_LIST");
const juce::String XLuaDriverStore::C_listVersionTag ("DRIVER_FILE_VERSION");
const juce::String XLuaDriverStore::C_driverDefTag ("DRIVER_DEF");

namespace
{
    juce::uint32 readID (const juce::XmlElement& element)
    {
        return (juce::uint32) XUtility::XatoiText (element.getStringAttribute (XObjectDefinition::C_idTag));
    }

    juce::String failureLine (juce::uint32 id, const juce::String& path)
    {
        return "Lua Driver ID : " + juce::String (id) + " Error loading in driver definition cache file : " + path + "\n";
    }

    /** The log texts of one walker of driver files. */
    struct DriverFileTexts
    {
        const char* notFound;
        const char* invalidType;
        const char* noID;
        const char* keptUnchanged;
    };

    const DriverFileTexts driverTexts {
        "XLuaDeviceDriverDefinitionLibrary->XinstallLuaDriverXML: Driver file not found. Skipping config file : ",
        "XLuaDeviceDriverDefinitionLibrary->XinstallLuaDriverXML: invalid XML Type detected in file:",
        "XLuaDeviceDriverDefinitionLibrary->XinstallLuaDriverXML: Cannot obtain proper protocol ID for file : ",
        "XLuaDeviceDriverDefinitionLibrary->XinstallLuaDriverXML: Invalid definition, the installed one is kept unchanged, in file : "
    };

    const DriverFileTexts deviceTexts {
        "XPelmorDeviceDefinitionLibrary->XreInstallLuaDriverDeviceXML: Driver file not found. Skipping config file : ",
        "XPelmorDeviceDefinitionLibrary->XinstallLuaDriverDeviceXML: invalid XML Type detected in file:",
        "XPelmorDeviceDefinitionLibrary->XreInstallLuaDriverDeviceXML: Cannot obtain proper protocol ID for file : ",
        "XPelmorDeviceDefinitionLibrary->XreInstallLuaDriverDeviceXML: Invalid definition, the installed one is kept unchanged, in file : "
    };

    /** Checks a driver file and hands each DEFINITION of each DRIVER_DEF of each
        LIBRARY, with its id, to install. */
    bool walkDriverFile (const juce::String& path, const DriverFileTexts& texts, bool stopWithoutID,
                         const std::function<bool (juce::XmlElement&, juce::uint32)>& install)
    {
        // A relative path would be resolved against the working folder.
        if (path.isEmpty() || ! juce::File::isAbsolutePath (path) || ! juce::File (path).existsAsFile())
        {
            XLogger::Xlog (XLOG_ERROR, texts.notFound + path);
            return false;
        }

        const auto root = XXMLReader::XparseFile (juce::File (path));
        juce::String application, version;
        KavrelOemID edition = OEM_KAVREL;

        // A file that does not parse has no type either.
        if (XXMLUtility::XretrieverKavrelXMLType (root.get(), application, version, edition) != XML_TYPE_LUA_DRIVER)
        {
            XLogger::Xlog (XLOG_ERROR, texts.invalidType + path);
            return false;
        }

        bool answer = true;

        for (auto* library : root->getChildIterator())
        {
            if (! library->getTagName().equalsIgnoreCase (XObjectDefinitionLibrary::C_libraryTag))
                continue;

            for (auto* driverDef : library->getChildIterator())
            {
                if (! driverDef->getTagName().equalsIgnoreCase (XLuaDriverStore::C_driverDefTag))
                    continue;

                for (auto* definition : driverDef->getChildIterator())
                {
                    if (! definition->getTagName().equalsIgnoreCase (XObjectDefinitionLibrary::C_definitionTag))
                        continue;

                    const auto id = readID (*definition);

                    if (id == 0)
                    {
                        XLogger::Xlog (XLOG_ERROR, texts.noID + path);

                        if (stopWithoutID)
                            return false;

                        answer = false;
                        continue;
                    }

                    if (! install (*definition, id))
                        answer = false;
                }
            }
        }

        return answer;
    }

    /** Installs one listed definition into library: the one held under id is
        re-read in place by reload, otherwise a new Definition is read from
        element. Either way prepare runs on it before it is (re)added; one that
        does not read is logged with invalidLine and left out. */
    template <class Definition, class Reload, class Prepare>
    void installListedDefinition (XObjectDefinitionLibrary& library, juce::XmlElement* element, juce::uint32 id,
                                  Reload&& reload, Prepare&& prepare, const char* invalidLine)
    {
        if (auto* held = dynamic_cast<Definition*> (library.XgetDefinition (id)))
        {
            if (reload (*held))
            {
                prepare (*held);
                library.xaddDefinition (held);   // logs the duplicate id; held stays
            }
            else
            {
                XLogger::Xlog (XLOG_ERROR, invalidLine);
            }

            return;
        }

        auto fresh = std::make_unique<Definition>();

        if (fresh->XloadXML (element) != 0)
        {
            prepare (*fresh);
            library.xaddDefinition (fresh.release());
        }
        else
        {
            XLogger::Xlog (XLOG_ERROR, invalidLine);
        }
    }
}

//==============================================================================
bool XLuaDeviceDriverDefinitionLibrary::XreInstallLuaDriverXML (const juce::String& path)
{
    return walkDriverFile (path, driverTexts, false, [this, &path] (juce::XmlElement& element, juce::uint32 id)
    {
        if (auto* held = XgetDefinition (id))
        {
            auto* driver = dynamic_cast<XLuaDeviceDriverDefinition*> (held);

            if (driver != nullptr && XreloadDriver (*driver, &element))
                return true;

            XLogger::Xlog (XLOG_ERROR, driverTexts.keptUnchanged + path);
            return false;
        }

        return xloadComponentDefinition (&element);
    });
}

bool XLuaDriverStore::XreInstallLuaDriverDeviceXML (XPelmorDeviceDefinitionLibrary& devices, const juce::String& path)
{
    return walkDriverFile (path, deviceTexts, true, [&devices, &path] (juce::XmlElement& element, juce::uint32 id)
    {
        if (auto* held = devices.XgetDefinition (id))
        {
            if (dynamic_cast<XPelmorDeviceDefinition*> (held) != nullptr
                && devices.XreloadDefinition (*held, std::make_unique<XPelmorDeviceDefinition>(), &element))
                return true;

            XLogger::Xlog (XLOG_ERROR, deviceTexts.keptUnchanged + path);
            return false;
        }

        return devices.xloadComponentDefinition (&element);
    });
}

//==============================================================================
juce::File XLuaDriverStore::XgetOfficialDriverListFile()
{
    const auto& dataFolder = XSystemSetting::XgetSettings().dataFolder;

    if (dataFolder.isEmpty() || ! juce::File::isAbsolutePath (dataFolder))
        return {};

    return juce::File (dataFolder).getChildFile (C_officialListFileName);
}

XLuaOfficialDriverList XLuaDriverStore::XparseOfficialDriverList (const juce::File& file)
{
    XLuaOfficialDriverList list;

    if (file == juce::File() || ! file.existsAsFile())
    {
        // Not downloaded yet: the first start, or no connection to the host so far.
        XLogger::Xlog (XLOG_INFO, "XDefinitionLibraryManager::XloadLuaOfficalDriverListFromFile: File not found");
        return list;
    }

    juce::String error;
    const auto root = XXMLReader::XparseFile (file, &error);

    if (root == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XDefinitionLibraryManager::XloadLuaOfficalDriverListFromFile: Cannot Parse XML from file:"
                                       + file.getFullPathName() + " *** Error : " + error);
        return list;
    }

    list.valid = true;

    auto readList = [&list] (const juce::XmlElement& driverList)
    {
        list.listVersions.add (driverList.getStringAttribute (C_listVersionTag));

        for (auto* definition : driverList.getChildIterator())
            if (definition->getTagName().equalsIgnoreCase (XObjectDefinitionLibrary::C_definitionTag)
                && readID (*definition) != 0)
                list.definitions.add (new juce::XmlElement (*definition));
    };

    if (root->getTagName().equalsIgnoreCase (C_driverListTag))
    {
        readList (*root);
    }
    else
    {
        for (auto* child : root->getChildIterator())
            if (child->getTagName().equalsIgnoreCase (C_driverListTag))
                readList (*child);
    }

    return list;
}

void XLuaDriverStore::XinstallOfficialDriverList (const XLuaOfficialDriverList& list,
                                                  XLuaDeviceDriverDefinitionLibrary& drivers,
                                                  XPelmorDeviceDefinitionLibrary& devices)
{
    if (! list.valid)
        return;

    if (! list.listVersions.isEmpty())
        XSystemSetting::XgetSettings().luaDriverListVersion = list.listVersions[list.listVersions.size() - 1];

    for (auto* element : list.definitions)
    {
        const auto id = readID (*element);

        installListedDefinition<XLuaDeviceDriverDefinition> (drivers, element, id,
            [&drivers, element] (XLuaDeviceDriverDefinition& held) { return drivers.XreloadDriver (held, element); },
            [] (XLuaDeviceDriverDefinition& driver) { driver.XupdateDriverDefinitionStatus(); },
            "XLuaDeviceDriverDefinitionLibrary::XreloadComponentDefinition: Invalid definition detected!! Skipping definition!");

        installListedDefinition<XPelmorDeviceDefinition> (devices, element, id,
            [&devices, element] (XPelmorDeviceDefinition& held)
            {
                return devices.XreloadDefinition (held, std::make_unique<XPelmorDeviceDefinition>(), element);
            },
            [] (XPelmorDeviceDefinition&) {},
            "XPelmorDeviceDefinitionLibrary::XreloadComponentDefinition: Invalid definition detected!! Skipping definition!");
    }
}

//==============================================================================
void XLuaDriverStore::XinstallCachedDrivers (juce::String& errorText, XLuaDeviceDriverDefinitionLibrary& drivers,
                                             XPelmorDeviceDefinitionLibrary& devices)
{
    for (auto id : drivers.XgetDefinitionIDList())
    {
        auto* driver = dynamic_cast<XLuaDeviceDriverDefinition*> (drivers.XgetDefinition (id));

        if (id == 0 || driver == nullptr || ! driver->XisInstalled())
            continue;

        const auto path = XLuaDeviceDriverDefinition::XgetLuaDriverCachedFileFullName (id);

        if (! drivers.XreInstallLuaDriverXML (path))
            errorText << failureLine (id, path);
    }

    juce::Array<juce::uint32> done;

    // A copy: a reinstall may save the settings.
    const auto installed = XSystemSetting::XgetSettings().installedLuaDrivers;

    for (auto id : installed)
    {
        if (id == 0 || done.contains (id))
            continue;

        done.add (id);
        XLuaDeviceDriverDefinition::C_maxCustomDriverID = juce::jmax (XLuaDeviceDriverDefinition::C_maxCustomDriverID, (juce::uint32) id);

        const auto path = XLuaDeviceDriverDefinition::XgetLuaDriverCachedFileFullName (id);

        if (! (drivers.XreInstallLuaDriverXML (path) && XreInstallLuaDriverDeviceXML (devices, path)))
            errorText << failureLine (id, path);
    }
}

bool XLuaDriverStore::XreInstallSpecificLuaDriverDefinition (juce::uint32 id, juce::String& errorText,
                                                             XLuaDeviceDriverDefinitionLibrary& drivers,
                                                             XPelmorDeviceDefinitionLibrary& devices)
{
    if (id == 0)
        return true;

    const auto path = XLuaDeviceDriverDefinition::XgetLuaDriverCachedFileFullName (id);

    if (! (drivers.XreInstallLuaDriverXML (path) && XreInstallLuaDriverDeviceXML (devices, path)))
    {
        errorText << failureLine (id, path);
        return false;
    }

    if (id >= XLuaDeviceDriverDefinition::C_firstCustomDriverID)
    {
        auto& settings = XSystemSetting::XgetSettings();
        settings.installedLuaDrivers.addIfNotAlreadyThere (id);
        settings.settingsChanged = true;
        settings.XsaveSystemXML();
    }

    return true;
}

//==============================================================================
XLuaDeviceDriverDefinition* XLuaDriverStore::XgetLuaDeviceDriverDefinition (juce::uint32 id,
                                                                            const XLuaDeviceDriverDefinitionLibrary& drivers)
{
    if (auto* driver = dynamic_cast<XLuaDeviceDriverDefinition*> (drivers.XgetDefinition (id)))
        return driver;

    XLogger::Xlog (XLOG_WARNING, "XDefinitionLibraryManager->XgetLuaDeviceDriverDefinition: Definition ID not found: " + juce::String (id));
    return nullptr;
}

juce::uint32 XLuaDriverStore::XsearchLuaDefinitionIDWithSignature (const juce::String& signature,
                                                                   const XLuaDeviceDriverDefinitionLibrary& drivers)
{
    const auto id = drivers.XgetDriverIDForSignature (signature);

    if (id < XLuaDeviceDriverDefinition::C_firstCustomDriverID)
        return 0;

    auto* driver = dynamic_cast<XLuaDeviceDriverDefinition*> (drivers.XgetDefinition (id));
    return driver != nullptr && ! driver->XisRemoved() ? id : 0u;
}

void XLuaDriverStore::XgetListOfAllNonCachedOfficialLuaDriverID (juce::Array<juce::uint32>& ids,
                                                                 const XLuaDeviceDriverDefinitionLibrary& drivers)
{
    ids.clearQuick();

    for (auto id : drivers.XgetDefinitionIDList())
        if (auto* driver = XgetLuaDeviceDriverDefinition (id, drivers))
            if (id < XLuaDeviceDriverDefinition::C_firstCustomDriverID && ! driver->XisInstalled())
                ids.add (id);
}

void XLuaDriverStore::XremoveLuaDeviceAndDriverID (juce::uint32 id, XLuaDeviceDriverDefinitionLibrary& drivers,
                                                   XPelmorDeviceDefinitionLibrary& devices)
{
    if (auto* driver = dynamic_cast<XLuaDeviceDriverDefinition*> (drivers.XgetDefinition (id)))
        driver->XsetRemoved (true);

    if (auto* device = dynamic_cast<XPelmorDeviceDefinition*> (devices.XgetDefinition (id)))
        device->XsetRemoved (true);
}

juce::String XLuaDriverStore::XgenerateLuaDriverName (const juce::String& text)
{
    auto name = text;

    while (XLuaDeviceDriverDefinition::C_nameChecker.XisNameUsed (name))
        name = XLuaDeviceDriverDefinition::C_nameChecker.XgenerateName (name);

    return name;
}

juce::String XLuaDriverStore::XgenerateLuaDriverDescription (const juce::String& text)
{
    auto description = text;

    while (XLuaDeviceDriverDefinition::C_descriptionChecker.XisNameUsed (description))
        description = XLuaDeviceDriverDefinition::C_descriptionChecker.XgenerateName (description);

    return description;
}
