// What the panels, the download thread, the Dante layer and the version
// checker tell the Console.

#include "Console.h"

#include "XConsoleTexts.h"

#include <base/core/XLogger.h>
#include <base/settings/XOem.h>
#include <base/settings/XSystemSetting.h>
#include <definitions/library/XDefinitionLibraryManager.h>
#include <definitions/thirdparty/XLuaDeviceDriverDefinition.h>
#include <app/lua/XLuaDriverEditorPanel.h>
#include <gui/panels/XTopLevelSidePanel.h>

using namespace XConsoleTexts;

//==============================================================================
void Console::XpanelSaveHandler (juce::Component* panel)
{
    if (panel != nullptr && panel == projectEditorPanel.get() && project != nullptr)
        xsaveProject();
    else if (panel != nullptr && panel == luaDriverEditorPanel.get() && luaDriverContainer != nullptr)
        xsaveLuaDriver();
}

void Console::XpanelCloseHandler (juce::Component* panel)
{
    if (panel != nullptr && panel == projectEditorPanel.get())
    {
        if (project == nullptr)
            XLogger::Xlog (XLOG_ERROR, "Console->XpanelCloseHandler: Project object does not exists!");
        else if (projectEditorPanel->XisOnline())
            XMessageBox::XshowWarningMessage (message (167));
        else
            xcloseProject();
    }
    else if (panel != nullptr && panel == luaDriverEditorPanel.get())
    {
        auto* luaPanel = dynamic_cast<XLuaDriverEditorPanel*> (luaDriverEditorPanel.get());

        if (luaPanel != nullptr && luaPanel->XisTestMode())
            XMessageBox::XshowWarningMessage (message (436));
        else if (xcloseLuaDriverEditor())
            xstartLuaDriverDialog();
    }
}

void Console::XpanelSelectedRequestHandler (juce::Component* panel)
{
    // A window of the project panel asks to be the chosen one: the project
    // panel selects it and lets every other window go.
    auto* window = dynamic_cast<XBaseTitleBarPanel*> (panel);

    if (window != nullptr && projectEditorPanel != nullptr)
        projectEditorPanel->XsetPanelSelected (window);
}

void Console::XpanelPresetModifiedRequestHandler (unsigned short)
{
}

void Console::XtopLevelPanelResizedHandler (KavrelTopLevelPanelType type)
{
    XTopLevelSidePanel* panel = nullptr;
    bool* collapsed = nullptr;
    int* width = nullptr;

    if (type == KAVREL_TOP_LEVEL_PANEL_COMPONENT_SELECTION)
    {
        panel = componentSelectionPanel;
        collapsed = &leftPanelCollapsed;
        width = &leftPanelWidth;
    }
    else if (type == KAVREL_TOP_LEVEL_PANEL_OBJECT_PROPERTY)
    {
        panel = propertyPanel;
        collapsed = &rightPanelCollapsed;
        width = &rightPanelWidth;
    }

    if (panel == nullptr)
        return;

    if (panel->XisCollapsed() != *collapsed)
    {
        *collapsed = panel->XisCollapsed();
        resized();
    }
    else if (! panel->XisCollapsed() && panel->getWidth() != *width)
    {
        *width = panel->getWidth();
        resized();
    }
}

//==============================================================================
void Console::xforEachMissingOfficialLuaDriver (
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
void Console::XfileDownloadCompleted (juce::String fileName, bool ok)
{
    // Called on the "URL Loader Thread". The driver libraries are message
    // thread data, so the installation is posted there.
    auto self = selfPointer;

    juce::MessageManager::callAsync ([self, fileName, ok]
    {
        if (self != nullptr)
            self->xinstallDownloadedDriver (fileName, ok);
    });
}

void Console::xinstallDownloadedDriver (const juce::String& fileName, bool ok)
{
    // A project being read checks its devices' drivers on another thread:
    // the libraries change only once it is done.
    if (projectReading)
    {
        auto self = selfPointer;

        juce::Timer::callAfterDelay (200, [self, fileName, ok]
        {
            if (self != nullptr)
                self->xinstallDownloadedDriver (fileName, ok);
        });

        return;
    }

    xforEachMissingOfficialLuaDriver ([&] (juce::uint32 id, XLuaDeviceDriverDefinition& driver, const juce::String& name)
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
        deviceTreeRebuildPending = true;
    });
}

//==============================================================================
void Console::XdanteSystemErrorHandler (KavrelDanteErrorType type, const juce::String& text)
{
    // Never waits and never opens a window off the message thread: a report
    // from another thread is posted there; one that arrives while start-up
    // step 2 runs is kept until the step has ended; any other is shown from
    // the message loop, so the reporting caller is never held by the box.
    auto self = selfPointer;

    if (! juce::MessageManager::existsAndIsCurrentThread())
    {
        juce::MessageManager::callAsync ([self, type, text]
        {
            if (self != nullptr)
                self->XdanteSystemErrorHandler (type, text);
        });
        return;
    }

    if (startupRunning)
        pendingDanteErrors.add ({ type, text });
    else
        xpostDanteError (type, text);
}

void Console::xpostDanteError (KavrelDanteErrorType type, const juce::String& text)
{
    auto self = selfPointer;

    juce::MessageManager::callAsync ([self, type, text]
    {
        if (self != nullptr)
            self->xshowDanteError (type, text);
    });
}

void Console::xshowDanteError (KavrelDanteErrorType type, const juce::String& text)
{
    if (type != KAVREL_DANTE_ERROR_FATAL)
    {
        // The one warning is the local monitoring service's refusal, said in
        // what it means for the user; the kit's own words ("connection
        // refused: (0x0017=CONNREFUSED)") are in the log's line.
        XMessageBox::XshowWarningMessage (message (114) + message (502));
        return;
    }

    // One question, and buttons that say what they do; going on without
    // Dante is the accepting answer, as "Ok" was under that question.
    if (XMessageBox::XshowChoiceMessage (message (112) + XdanteFailureReason (text) + message (113),
                                         XLABEL_CONTINUE, XLABEL_EXIT))
        return;

    XLogger::Xlog (XLOG_ERROR, "Console->xshowDanteError:  Exit Console Application");

    if (environment.requestQuit)
        environment.requestQuit();
}

juce::String Console::XdanteFailureReason (const juce::String& text)
{
    // The start-up's report ends in a question of its own ("... Do you want
    // to exit application?"); the box asks its one question after it.
    const auto reason = text.trimEnd();

    if (! reason.endsWithChar ('?'))
        return text;

    const auto before = reason.dropLastCharacters (1);
    const int end = juce::jmax (before.lastIndexOfChar ('!'), before.lastIndexOfChar ('.'), before.lastIndexOfChar ('?'));

    return end < 0 ? text : before.substring (0, end + 1);
}
