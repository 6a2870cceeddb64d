/*
 * Opens a project file given by its path and works out the name of its back-up copy. Type and
 * edition are checked first, then a converted file or one of another version is copied aside, and
 * only then is the project loaded, its password asked for if it has a key, and its editor shown.
 * The project member is set before loading, so each later refusal has to reset it.
 */
#include "Console.h"

#include "XConsoleTexts.h"

#include <base/core/XLogger.h>
#include <base/settings/XOem.h>
#include <base/settings/XSystemSetting.h>
#include <base/settings/XXMLUtility.h>
#include <gui/modal/XMessageBox.h>
#include <gui/panels/XTopLevelSidePanel.h>

using namespace XConsoleTexts;

//==============================================================================
juce::File Console::XprojectBackupFile (const juce::File& projectFile, const juce::String& version)
{
    // The version comes from the file: only name-safe characters may reach
    // the back-up's name, so it can name neither another folder nor a device.
    const auto safe = version.retainCharacters ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789._-");
    // An empty result, or one of dots alone, falls back to a fixed word. For Hall.pjxml, version
    // ../2.1 becomes ..2.1 and gives Hall.pjxml_..2.1, while .. gives Hall.pjxml_UnknownVersion.
    const auto suffix = safe.isEmpty() || safe.containsOnly (".") ? juce::String ("UnknownVersion") : safe;
    return projectFile.getSiblingFile (projectFile.getFileName() + "_" + suffix);
}

void Console::xopenProject (const juce::String& path)
{
    if (project != nullptr && ! xcloseProject())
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

    // There are three ways past this test: a super user, a file marked OEM_KAVREL, or one of the
    // running edition.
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

    // The copy is made before loading, from the file as it stands; one left earlier for the same
    // version is replaced, and a failed copy is logged without stopping the opening.
    if (converted || version != XXMLUtility::C_applicationVersion)
    {
        const auto backup = XprojectBackupFile (file, version);

        if (backup.exists())
            backup.deleteFile();

        if (! file.copyFileTo (backup))
            XLogger::Xlog (XLOG_ERROR, "Console->xopenProject: Cannot back up the project file to " + backup.getFullPathName());
    }

    project = xcreateProjectContainer();

    if (project == nullptr)
        return;

    // A child the factory cannot build fails the load, so a project is never
    // opened with parts silently dropped and then saved without them.
    if (! project->XloadProjectXML (file))
    {
        XMessageBox::XshowWarningMessage (message (2) + "\n\n");
        project.reset();
        return;
    }

    if (project->key.isNotEmpty())
    {
        juce::String typed;

        if (! XMessageBox::XgetUserStringInput (label (223), message (130), typed, true))
        {
            project.reset();
            return;
        }

        // The stored key is compared with what XpasswordKey makes of the typed text, not with the
        // text itself.
        if (XProjectContainer::XpasswordKey (typed) != project->key)
        {
            XMessageBox::XshowWarningMessage (message (47));
            project.reset();
            return;
        }
    }

    // The file name wins over the stored name: Hall.pjxml holding Foyer opens as Hall and is
    // marked modified.
    const auto fileName = file.getFileNameWithoutExtension();
    const bool renamed = project->compName != fileName;

    if (renamed)
        project->XsetName (fileName);

    xshowProjectEditor (project->compName, false);

    if (renamed)
        project->XpropagateParentModifiedState (true);

    // Needs project and editor both in place, so it comes after xshowProjectEditor; only a path
    // opened this far reaches the recent list.
    xprojectViewSelected();
    setting.XupdateRecentProjectList (path);
}
