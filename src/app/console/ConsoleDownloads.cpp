// What the version checker tells the Console about a new official Lua driver
// list.

#include "Console.h"
#include <app/downloads/XConsoleNewSWDetectedDialog.h>

#include <base/core/XLogger.h>
#include <base/settings/XOem.h>
#include <base/settings/XSystemSetting.h>
#include <gui/modal/XModalDialog.h>
#include <gui/text/XLabelText.h>
#include <definitions/library/XDefinitionLibraryManager.h>

#include <memory>

void Console::XluaDriverModifiedHandler (juce::String& note)
{
    // Called on the "Version Checker Thread". The stored list is read and
    // parsed here, off the message thread; only the installation into the
    // libraries runs there. It is posted rather than waited for, so a shut-down
    // that joins the checker on the message thread can never wait on it.
    auto list = std::make_shared<XLuaOfficialDriverList> (XDefinitionLibraryManager::XparseOfficialLuaDriverList());
    auto self = selfPointer;
    const auto text = note;

    juce::MessageManager::callAsync ([self, list, text]
    {
        if (self == nullptr)
            return;

        if (! list->valid)
        {
            XLogger::Xlog (XLOG_ERROR, "Console->XluaDriverModifiedHandler: the new official Lua driver list cannot be read");
            return;
        }

        XDefinitionLibraryManager::XinstallOfficialLuaDriverList (*list);
        self->deviceTreeRebuildPending = true;
        XLogger::Xlog (XLOG_INFO, "Console->XluaDriverModifiedHandler: new official Lua driver list installed: " + text);
    });
}

//==============================================================================
juce::String Console::C_version, Console::C_helpVersion, Console::C_versionNote, Console::C_downloadURL;
bool Console::C_swChanged = false, Console::C_fwChanged = false, Console::C_helpChanged = false;

void Console::XsoftwareVersionModifiedHandler (bool softwareChanged, bool firmwareListChanged, juce::String& softwareVersion,
                                               juce::String& helpFileVersion, juce::String& softwareURL, juce::String& notes)
{
    // Called on the "Version Checker Thread". The settings and the statics the
    // dialogs read belong to the message thread, so the whole decision runs
    // there; it is posted, not waited for, so shut-down never waits on it.
    auto self = selfPointer;

    juce::MessageManager::callAsync ([self, softwareChanged, firmwareListChanged, version = softwareVersion,
                                      help = helpFileVersion, url = softwareURL, text = notes]
    {
        if (self == nullptr)
            return;

        auto& settings = XSystemSetting::XgetSettings();
        const int language = juce::jlimit (0, XLANGUAGE_COUNT - 1, settings.language);
        const bool newVersion = version != settings.lastDetectedSoftwareVersion;
        bool announce = firmwareListChanged || (softwareChanged && (newVersion || settings.displayNewVersionMessage));

        // Without the help document on disk (or with a folder in its place)
        // the help counts as changed, whatever version was detected before.
        const juce::File helpFile (settings.dataFolder + "/" + XOem::XgetHelpFileLocalName (language));
        const bool helpChanged = ! helpFile.existsAsFile() || settings.lastDetectedHelpVersion[language] != help;

        if (helpChanged)
        {
            settings.newHelpAvailable = true;
            settings.newHelpVersion = help;

            // Read before this report can set it: new help alone is announced
            // only while an earlier new version is still waiting to be shown.
            if (settings.displayNewVersionMessage)
                announce = true;
        }

        if (newVersion)
            settings.displayNewVersionMessage = true;

        if (announce)
        {
            C_version = version;
            C_helpVersion = help;
            C_versionNote = text;
            C_downloadURL = url;
            C_swChanged = softwareChanged;
            C_fwChanged = firmwareListChanged;
            C_helpChanged = helpChanged;

            XLogger::Xlog (XLOG_INFO, "Console->XsoftwareVersionModifiedHandler: new version information: " + version);
            self->xshowNewSoftwareDialog (softwareChanged, firmwareListChanged, helpChanged, help);
        }

        if (newVersion)
        {
            settings.lastDetectedSoftwareVersion = version;
            settings.settingsChanged = true;
            settings.XsaveSystemXML();
        }
    });
}

void Console::xshowNewSoftwareDialog (bool software, bool firmware, bool help, const juce::String& helpVersion)
{
    auto* dialog = XConsoleNewSWDetectedDialog::XgetInstance();
    dialog->chooseFolder = environment.chooseFolder;
    dialog->XsetUpDialog (software, firmware, help, helpVersion);
    XModalDialog::XdisplayModalDialog (dialog, XLabelText::XgetText ((XLabelTextID) 739), true, false, 0);
}
