// The official Lua drivers downloaded for the cache, and what the version
// checker reports.

#include "XConsoleDownloads.h"

#include "Console.h"
#include "XConsoleProjectOpening.h"
#include <app/downloads/XConsoleNewSWDetectedDialog.h>

#include <base/core/XLogger.h>
#include <base/settings/XOem.h>
#include <base/settings/XSystemSetting.h>
#include <gui/modal/XModalDialog.h>
#include <gui/text/XLabelText.h>
#include <definitions/library/XDefinitionLibraryManager.h>
#include <definitions/thirdparty/XLuaDeviceDriverDefinition.h>

#include <memory>

XConsoleDownloads::XConsoleDownloads (Console& o) : owner (o)
{
}

void XConsoleDownloads::XluaDriverListModified (const juce::String& note)
{
    // Called on the "Version Checker Thread". The stored list is read and
    // parsed here, off the message thread; only the installation into the
    // libraries runs there. It is posted rather than waited for, so a shut-down
    // that joins the checker on the message thread can never wait on it.
    auto list = std::make_shared<XLuaOfficialDriverList> (XDefinitionLibraryManager::XparseOfficialLuaDriverList());
    auto self = owner.selfPointer;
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
void XConsoleDownloads::XsoftwareVersionModified (bool softwareChanged, bool firmwareListChanged, const juce::String& softwareVersion,
                                                  const juce::String& helpFileVersion, const juce::String& softwareURL,
                                                  const juce::String& notes)
{
    // Called on the "Version Checker Thread". The settings and the statics the
    // dialogs read belong to the message thread, so the whole decision runs
    // there; it is posted, not waited for, so shut-down never waits on it.
    auto self = owner.selfPointer;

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
            Console::C_version = version;
            Console::C_helpVersion = help;
            Console::C_versionNote = text;
            Console::C_downloadURL = url;
            Console::C_swChanged = softwareChanged;
            Console::C_fwChanged = firmwareListChanged;
            Console::C_helpChanged = helpChanged;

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

void XConsoleDownloads::XshowNewSoftwareDialog (bool software, bool firmware, bool help, const juce::String& helpVersion)
{
    auto* dialog = XConsoleNewSWDetectedDialog::XgetInstance();
    dialog->chooseFolder = owner.environment.chooseFolder;
    dialog->XsetUpDialog (software, firmware, help, helpVersion);
    XModalDialog::XdisplayModalDialog (dialog, XLabelText::XgetText ((XLabelTextID) 739), true, false, 0);
}

//==============================================================================
void XConsoleDownloads::XforEachMissingOfficialLuaDriver (
    const std::function<void (juce::uint32, XLuaDeviceDriverDefinition&, const juce::String&)>& visit)
{
    juce::Array<juce::uint32> missing;
    XDefinitionLibraryManager::XgetListOfAllNonCachedOfficialLuaDriverID (missing);

    for (auto id : missing)
    {
        if (id == 0)
            continue;

        if (auto* driver = XDefinitionLibraryManager::XgetLuaDeviceDriverDefinition (id))
        {
            const auto fileName = XLuaDeviceDriverDefinition::XgetLuaDriverCachedFileName (id);

            if (fileName.isNotEmpty())
                visit (id, *driver, fileName);
        }
    }
}

//==============================================================================
void XConsoleDownloads::XfileDownloadCompleted (const juce::String& fileName, bool ok)
{
    // Called on the "URL Loader Thread". The driver libraries are message
    // thread data, so the installation is posted there.
    auto self = owner.selfPointer;

    juce::MessageManager::callAsync ([self, fileName, ok]
    {
        if (self != nullptr)
            self->downloads->XinstallDownloadedDriver (fileName, ok);
    });
}

void XConsoleDownloads::XinstallDownloadedDriver (const juce::String& fileName, bool ok)
{
    // A project being read checks its devices' drivers on another thread:
    // the libraries change only once it is done.
    if (owner.projectOpening->XisReading())
    {
        auto self = owner.selfPointer;

        juce::Timer::callAfterDelay (200, [self, fileName, ok]
        {
            if (self != nullptr)
                self->downloads->XinstallDownloadedDriver (fileName, ok);
        });

        return;
    }

    XforEachMissingOfficialLuaDriver ([&] (juce::uint32 id, XLuaDeviceDriverDefinition& driver, const juce::String& name)
    {
        if (! driver.XisDownloading() || name != fileName)
            return;

        // A failed download is not installed; the driver stays queued, so
        // the next start-up does not queue it a second time this run.
        if (! ok)
        {
            XLogger::Xlog (XLOG_ERROR, "Console->XfileDownloadCompleted: download of " + fileName + " failed");
            return;
        }

        driver.XsetDownloading (false);
        driver.XupdateDriverDefinitionStatus();
        juce::String text;
        XDefinitionLibraryManager::XreInstallSpecificLuaDriverDefinition (id, text);
        owner.deviceTreeRebuildPending = true;
    });
}

void XConsoleDownloads::XqueueMissingOfficialDrivers()
{
    auto& loader = owner.urlLoader;

    XforEachMissingOfficialLuaDriver ([&loader] (juce::uint32, XLuaDeviceDriverDefinition& driver, const juce::String& fileName)
    {
        if (driver.XisDownloading() || driver.XgetDownloadURL().isEmpty())
            return;

        loader.XaddFileToLoader (fileName, XLuaDeviceDriverDefinition::XgetLuaDriverCachedDirectory(),
                                 driver.XgetDownloadURL(), true);
        driver.XsetDownloading (true);
    });

    if (loader.XgetQueueSize() > 0 && ! loader.isThreadRunning())
        loader.startThread();
}
