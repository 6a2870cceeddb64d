// Opening a project file.

#include "XConsoleProjectOpening.h"

#include "Console.h"
#include "XConsoleProjectFiles.h"
#include "XConsoleTexts.h"

#include <base/core/XLogger.h>
#include <base/settings/XOem.h>
#include <base/settings/XSystemSetting.h>
#include <base/settings/XXMLUtility.h>
#include <definitions/library/XDefinitionLibraryManager.h>
#include <model/devices/XDanteLuaDevice.h>
#include <model/devices/XLuaDriverCheck.h>
#include <gui/modal/XMessageBox.h>
#include <gui/modal/XWorkWithProgress.h>
#include <gui/panels/XTopLevelSidePanel.h>

#include <map>

using namespace XConsoleTexts;

//==============================================================================
XConsoleProjectOpening::XConsoleProjectOpening (Console& o) : owner (o)
{
}

juce::File XConsoleProjectOpening::XprojectBackupFile (const juce::File& projectFile, const juce::String& version)
{
    // The version comes from the file: only name-safe characters may reach
    // the back-up's name, so it can name neither another folder nor a device.
    const auto safe = version.retainCharacters ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789._-");
    const auto suffix = safe.isEmpty() || safe.containsOnly (".") ? juce::String ("UnknownVersion") : safe;
    return projectFile.getSiblingFile (projectFile.getFileName() + "_" + suffix);
}

bool XConsoleProjectOpening::XrenumberLuaDrivers()
{
    juce::String messages;
    bool failed = false;
    std::map<uint16_t, juce::uint32> renumbered;

    for (auto* child : owner.project->children)
    {
        auto* device = dynamic_cast<XDanteLuaDevice*> (child);

        if (device == nullptr)
            continue;

        const auto outcome = XLuaDriverCheck::XcheckDevice (*device, messages);

        if (! outcome.passed)
        {
            failed = true;
            continue;
        }

        if (! outcome.remap)
            continue;

        const int newID = outcome.newID;

        // The signature names a driver but proves nothing about it: the user
        // decides whether the installed one is the project's.
        const auto* driver = XDefinitionLibraryManager::XgetLuaDeviceDriverDefinition ((juce::uint32) newID);
        const auto question = XremapQuestion ((int) device->objectID, newID,
                                              driver != nullptr ? driver->XgetManufacturer() : device->luaManufacturer,
                                              driver != nullptr ? driver->XgetAuthor() : device->luaAuthor);

        if (! XMessageBox::XshowYesNoMessage (question))
        {
            XLogger::Xlog (XLOG_INFO, "Console->xopenProject: Lua driver " + juce::String ((int) device->objectID)
                                          + " not re-mapped to " + juce::String (newID) + "; the project stays closed");
            return false;
        }

        device->XreMapObjectID ((KavrelObjectID) newID);
        renumbered[device->componentID] = (juce::uint32) newID;
    }

    if (failed)
    {
        XMessageBox::XshowWarningMessage (messages);
        return false;
    }

    XLuaDriverCheck::XrepointBindings (*owner.project, renumbered);
    return true;
}

juce::String XConsoleProjectOpening::XremapQuestion (int projectID, int installedID, const juce::String& manufacturer,
                                      const juce::String& author)
{
    return "The custom Lua device driver " + juce::String (projectID) + " of this project is installed here as driver "
         + juce::String (installedID) + ".\n      - " + label (24) + manufacturer + "\n      - " + label (401) + author
         + "\n\nDo you want the project to use the installed driver " + juce::String (installedID) + "?";
}

void XConsoleProjectOpening::XopenProject (const juce::String& path)
{
    if (owner.project != nullptr && ! owner.xcloseProject())
        return;

    if (path.isEmpty() || ! juce::File::isAbsolutePath (path))
        return;

    juce::File file (path);

    if (! file.existsAsFile())
        return;

    juce::String application, version;
    KavrelOemID edition = OEM_KAVREL;
    const int type = XXMLUtility::XretrieverKavrelXMLType (file, application, version, edition);

    if (type == XML_TYPE_FOREIGN_APP)
    {
        XMessageBox::XshowWarningMessage (message (78) + application);
        return;
    }

    if (type != XML_TYPE_PROJECT)
    {
        XMessageBox::XshowWarningMessage (message (2));
        return;
    }

    auto& setting = XSystemSetting::XgetSettings();

    if (! setting.superUser && edition != OEM_KAVREL && edition != XOem::C_CurrentOEM)
    {
        XMessageBox::XshowWarningMessage (message (240));
        return;
    }

    bool converted = false;

    if (application.isEmpty() || application == XXMLUtility::C_legacyApplicationName)
    {
        if (! XMessageBox::XshowYesNoMessage (message (79)))
            return;

        converted = true;
    }

    auto opened = XConsoleProjectFiles::XcreateProjectContainer();

    if (opened == nullptr)
        return;

    const bool backUp = converted || version != XXMLUtility::C_applicationVersion;
    juce::String driverMessages;
    bool read = false;

    // The file is read off the message thread, into a project nobody else
    // sees yet; a large one gets a progress window. A child the factory
    // cannot build fails the load, so a project is never opened with parts
    // silently dropped and then saved without them.
    projectReading = true;
    XWorkWithProgress::XrunTask (label (9).trimCharactersAtEnd ("."), label (744) + "\n" + file.getFileName(),
                                 Console::C_progressWindowDelayMs, [&] (std::atomic<double>& share)
    {
        if (backUp)
        {
            const auto backup = XprojectBackupFile (file, version);

            if (backup.exists())
                backup.deleteFile();

            if (! file.copyFileTo (backup))
                XLogger::Xlog (XLOG_ERROR, "Console->xopenProject: Cannot back up the project file to " + backup.getFullPathName());
        }

        read = opened->XloadProjectXML (file, &driverMessages, &share);
    });
    projectReading = false;

    if (! read)
    {
        XMessageBox::XshowWarningMessage (message (2) + "\n\n" + driverMessages);
        return;
    }

    owner.project = std::move (opened);

    if (! XrenumberLuaDrivers())
    {
        owner.project.reset();
        return;
    }

    if (owner.project->key.isNotEmpty())
    {
        juce::String typed;

        if (! XMessageBox::XgetUserStringInput (label (223), message (130), typed, true))
        {
            owner.project.reset();
            return;
        }

        if (XProjectContainer::XpasswordKey (typed) != owner.project->key)
        {
            XMessageBox::XshowWarningMessage (message (47));
            owner.project.reset();
            return;
        }
    }

    // The file's name names the project. Taking it is no edit: the project
    // opens unmodified, as the file holds it, and the next save writes the
    // name.
    const auto fileName = file.getFileNameWithoutExtension();

    if (owner.project->compName != fileName)
        owner.project->XsetName (fileName);

    owner.projectFiles->XshowProjectEditor (owner.project->compName, false);

    // The load left the whole tree cleared. Walking it again (tens of
    // milliseconds on a large project, the window frozen meanwhile) is only
    // needed when something, the name taken above or the editor, set a flag.
    if (! owner.project->XisStillClear())
        owner.project->XpropagateChildModifiedState (false);

    owner.xprojectViewSelected();
    setting.XupdateRecentProjectList (path);
}
