// What the panels, the dialogs, the download thread, the Dante layer and the
// version checker tell the Console: each is handed to the collaborator whose
// concern it is.

#include "Console.h"

#include "XConsoleDanteErrors.h"
#include "XConsoleDownloads.h"
#include "XConsoleLuaDriverEditor.h"
#include "XConsoleProjectFiles.h"
#include "XConsoleRecovery.h"
#include "XConsoleStartup.h"
#include "XConsoleTexts.h"

#include <base/core/XLogger.h>
#include <base/settings/XOem.h>
#include <base/settings/XSystemSetting.h>
#include <definitions/library/XDefinitionLibraryManager.h>
#include <definitions/thirdparty/XLuaDeviceDriverDefinition.h>
#include <app/lua/XLuaDriverEditorPanel.h>
#include <gui/panels/XNetworkViewPanel.h>
#include <gui/panels/XTopLevelSidePanel.h>
#include <model/lua/XLuaDriverContainer.h>

using namespace XConsoleTexts;

//==============================================================================
void Console::XpanelSaveHandler (juce::Component* panel)
{
    if (panel != nullptr && panel == projectEditorPanel.get() && project != nullptr)
        xsaveProject();
    else if (panel != nullptr && panel == luaDriverEditor->luaDriverEditorPanel.get()
             && luaDriverEditor->luaDriverContainer != nullptr)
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
    else if (panel != nullptr && panel == luaDriverEditor->luaDriverEditorPanel.get())
    {
        auto* luaPanel = dynamic_cast<XLuaDriverEditorPanel*> (luaDriverEditor->luaDriverEditorPanel.get());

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
void Console::XcreateNewProjectHandler (juce::Array<long long>& deviceIds)
{
    projectFiles->XnewProjectFromDevices (deviceIds);
}

void Console::XmodalDialogResultCallback (int dialogId, int result)
{
    XModalDialog::C_callbackListener.remove (this);

    switch (dialogId)
    {
        case XNetworkViewPanel::C_remoteSearchDialogId:
            // The device found is announced by its manager like any other.
            XLogger::Xlog (XLOG_DEBUG, "Console::XmodalDialogResultCallback: remote device search closed with " + juce::String (result));
            break;

        case XDIALOG_REGION:
        case XDIALOG_LANGUAGE:
        case XDIALOG_STARTUP:
            startup->XhandleDialogResult (dialogId, result);
            break;

        case XDIALOG_MODEL_SELECTION:
        case XDIALOG_PORT_OSTREVIN:
        case XDIALOG_PORT_PELMOR:
        case XDIALOG_PORT_WALL_PLATE:
        case XDIALOG_PORT_BOOT:
            recovery->XhandleDialogResult (dialogId, result);
            break;

        case XDIALOG_LUA_DRIVER_LIST:
            luaDriverEditor->XhandleDriverListResult();
            break;

        default:
            break;
    }
}

//==============================================================================
void Console::XfileDownloadCompleted (juce::String fileName, bool ok)
{
    downloads->XfileDownloadCompleted (fileName, ok);
}

void Console::XluaDriverModifiedHandler (juce::String& note)
{
    downloads->XluaDriverListModified (note);
}

void Console::XsoftwareVersionModifiedHandler (bool softwareChanged, bool firmwareListChanged, juce::String& softwareVersion,
                                               juce::String& helpFileVersion, juce::String& softwareURL, juce::String& notes)
{
    downloads->XsoftwareVersionModified (softwareChanged, firmwareListChanged, softwareVersion, helpFileVersion,
                                         softwareURL, notes);
}

void Console::XdanteSystemErrorHandler (KavrelDanteErrorType type, const juce::String& text)
{
    danteErrors->XreportError (type, text);
}
