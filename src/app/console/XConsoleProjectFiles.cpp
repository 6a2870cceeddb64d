// The project file commands: new, save, save as, close and the reports.

#include "XConsoleProjectFiles.h"

#include "Console.h"
#include "XConsolePrompts.h"
#include "XConsoleTexts.h"
#include "XNewProjectFromDevices.h"

#include <base/core/XLogger.h>
#include <base/settings/XDSPDesignInfo.h>
#include <base/settings/XSystemSetting.h>
#include <gui/dialogs/project/XConsoleDesignTemplateSelectionDialog.h>
#include <gui/palette/XComponentSelectionDisplay.h>
#include <gui/dialogs/thirdparty/XConsole3rdPartyControlManagerDialog.h>
#include <gui/dialogs/project/XConsoleBOMDialog.h>
#include <gui/dialogs/project/XConsoleProjectPrintDialog.h>
#include <gui/lookandfeel/XLookAndFeel.h>
#include <gui/panels/XTopLevelSidePanel.h>
#include <model/devices/pelmor/XPelmorDSPDevice.h>
#include <proxy/physical/XPhysicalDeviceManager.h>

using namespace XConsoleTexts;

namespace
{
    constexpr int designTemplateDialogId = 17;
}

const juce::String XConsoleProjectFiles::C_projectPattern ("*.pjxml");
const juce::String XConsoleProjectFiles::C_projectExtension (".pjxml");

//==============================================================================
XConsoleProjectFiles::XConsoleProjectFiles (Console& o, XConsolePrompts& p) : owner (o), prompts (p)
{
}

void XConsoleProjectFiles::XnewProject()
{
    if (owner.project != nullptr && ! XcloseProject())
        return;

    owner.project = XcreateProjectContainer();

    if (owner.project == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "Console->xnewProject: the factory gave no project container");
        return;
    }

    owner.project->XreGenerateProjectID();
    owner.project->projectType = 1;

    XshowProjectEditor (label (XLABEL_NEW_PROJECT), true);

    // An empty project holds nothing to lose: closing it untouched asks
    // nothing. Its first edit marks it modified.
    owner.project->XpropagateChildModifiedState (false);
    owner.xprojectViewSelected();
}

std::unique_ptr<XProjectContainer> XConsoleProjectFiles::XcreateProjectContainer()
{
    std::unique_ptr<XBaseObject> created (XBaseObject::XcreateObject (XProjectContainer::C_objectID, nullptr, nullptr));

    if (dynamic_cast<XProjectContainer*> (created.get()) == nullptr)
        return {};

    return std::unique_ptr<XProjectContainer> (static_cast<XProjectContainer*> (created.release()));
}

void XConsoleProjectFiles::XshowProjectEditor (const juce::String& panelName, bool showSaveButton)
{
    if (owner.projectEditorPanel != nullptr)
        owner.removeChildComponent (owner.projectEditorPanel.get());

    owner.projectEditorPanel = std::make_unique<XProjectEditorPanel>();
    owner.projectEditor.reset();
    owner.projectEditorPanel->XaddPanelListener (&owner);
    owner.addAndMakeVisible (*owner.projectEditorPanel);
    owner.projectEditorPanel->XsetPanelName (panelName);
    owner.projectEditorPanel->XsetSizeAndPosition (owner.leftPanelWidth, 0, owner.getWidth() - owner.leftPanelWidth - owner.rightPanelWidth, owner.getHeight());

    // The panel goes online with the project its editor shows.
    if (owner.project != nullptr)
    {
        owner.projectEditor = std::make_unique<XProjectEditor> (owner.project.get());
        owner.projectEditorPanel->XsetEditor (owner.projectEditor.get());
    }

    if (showSaveButton)
        owner.projectEditorPanel->XshowSaveButton();
    else
        owner.projectEditorPanel->XhideSaveButton();

    if (owner.componentSelectionPanel != nullptr && owner.project != nullptr)
        owner.componentSelectionPanel->XsetProjectPreset (owner.project->presetContainer.get());

    for (auto* side : std::initializer_list<XTopLevelSidePanel*> { owner.componentSelectionPanel, owner.propertyPanel })
        if (side != nullptr)
            side->xminimizePanel (false);
}

void XConsoleProjectFiles::XopenChosenProject()
{
    if (owner.project != nullptr && ! XcloseProject())
        return;

    const auto chosen = prompts.XchooseFromLastFolder (false, message (0), C_projectPattern);

    if (chosen == juce::File())
        return;

    owner.xopenProject (chosen.getFullPathName());
}

bool XConsoleProjectFiles::XsaveProject()
{
    if (owner.project == nullptr)
    {
        XMessageBox::XshowWarningMessage (message (4));
        return false;
    }

    if (owner.project->filePath.isEmpty())
        return XsaveAsProject();

    if (! owner.project->XsaveProjectXML (juce::File (owner.project->filePath)))
    {
        XMessageBox::XshowWarningMessage (message (6));
        return false;
    }

    owner.project->XpropagateChildModifiedState (false);

    if (owner.projectEditorPanel != nullptr)
        owner.projectEditorPanel->XhideSaveButton();

    return true;
}

bool XConsoleProjectFiles::XsaveAsProject()
{
    if (owner.project == nullptr)
    {
        XMessageBox::XshowWarningMessage (message (4));
        return false;
    }

    auto chosen = prompts.XchooseFromLastFolder (true, message (5), C_projectPattern);

    if (chosen == juce::File())
        return false;

    // A name typed without the extension would never show in the open
    // chooser's list. The chooser only warned about the name as typed, so
    // the file the extension leads to is asked about here.
    if (! chosen.hasFileExtension (C_projectExtension))
    {
        chosen = chosen.getSiblingFile (chosen.getFileName() + C_projectExtension);

        if (chosen.exists() && ! XMessageBox::XshowChoiceMessageSecondByDefault (message (208) + chosen.getFileName() + "\n" + message (36),
                                                                                 XLABEL_YES_81, XLABEL_CANCEL_80))
            return false;
    }

    owner.project->XsetName (chosen.getFileNameWithoutExtension());
    owner.project->XreGenerateProjectID();

    if (! owner.project->XsaveProjectXML (chosen))
    {
        XMessageBox::XshowWarningMessage (message (6));
        return false;
    }

    owner.project->filePath = chosen.getFullPathName();
    owner.project->XpropagateChildModifiedState (false);

    if (owner.projectEditorPanel != nullptr)
    {
        owner.projectEditorPanel->XsetPanelName (owner.project->compName);
        owner.projectEditorPanel->XhideSaveButton();
    }

    XSystemSetting::XgetSettings().XupdateRecentProjectList (owner.project->filePath);
    return true;
}

bool XConsoleProjectFiles::XcloseProject()
{
    if (owner.project == nullptr)
    {
        XMessageBox::XshowWarningMessage (message (4));
        return false;
    }

    // Back offline first: the devices' values are read back (and saved, when
    // the user says so) while the project is still there to take them. Asked
    // after the project's own question, they were read into a project about
    // to be deleted.
    if (owner.projectEditorPanel != nullptr && owner.projectEditorPanel->XisOnline())
    {
        owner.projectEditorPanel->xgoOnline (false, true);

        // Cancelled, or a device's values could not be read: it stays open, online.
        if (owner.projectEditorPanel->XisOnline())
            return false;
    }

    if (owner.project->modified)
    {
        const int answer = prompts.XaskYesNoCancel (message (16));

        if (answer == 0)
            return false;

        if (answer == 1 && ! XsaveProject())
            return false;
    }

    if (owner.projectEditorPanel != nullptr)
        owner.projectEditorPanel->XremovePanelListener (&owner);

    XdeleteProjectAndViews();
    owner.xnetworkViewSelected();
    return true;
}

void XConsoleProjectFiles::XdeleteProjectAndViews()
{
    if (owner.projectEditorPanel != nullptr)
    {
        owner.removeChildComponent (owner.projectEditorPanel.get());
        owner.projectEditorPanel.reset();
    }

    owner.projectEditor.reset();

    // The palette lets go of the presets before they are deleted with the project.
    if (owner.componentSelectionPanel != nullptr)
        owner.componentSelectionPanel->XsetProjectPreset (nullptr);

    owner.project.reset();
}

//==============================================================================
bool XConsoleProjectFiles::XprojectSavedForReport()
{
    if (owner.project == nullptr)
        return false;

    if (owner.project->filePath.isNotEmpty())
        return true;

    return XMessageBox::XshowYesCancelMessage (message (10)) && XsaveAsProject() && owner.project->filePath.isNotEmpty();
}

void XConsoleProjectFiles::XshowPrintDialog()
{
    if (! XprojectSavedForReport())
        return;

    auto* dialog = XConsoleProjectPrintDialog::XgetInstance();
    XConsoleProjectPrintDialog::C_PrintScreen->chooseSaveFile = owner.environment.chooseSaveFile;
    XConsoleProjectPrintDialog::C_PrintScreen->chooseFolder = owner.environment.chooseFolder;
    XConsoleProjectPrintDialog::XsetupDialog (owner.project.get());
    XModalDialog::XdisplayModalDialog (dialog, label (594), true, false, Console::XDIALOG_PRINT);
}

void XConsoleProjectFiles::XshowBOMDialog()
{
    if (! XprojectSavedForReport())
        return;

    auto* dialog = XConsoleBOMDialog::XgetInstance();
    XConsoleBOMDialog::C_BOMScreen->chooseSaveFile = owner.environment.chooseSaveFile;
    XConsoleBOMDialog::XsetupDialog (owner.project.get());
    XModalDialog::XdisplayModalDialog (dialog, label (554), true, false, Console::XDIALOG_BOM);
}

void XConsoleProjectFiles::Xshow3rdPartyManagerDialog()
{
    if (owner.project == nullptr)
        return;

    auto* dialog = XConsole3rdPartyControlManagerDialog::XgetInstance();
    XConsole3rdPartyControlManagerDialog::C_3rdPartyScreen->chooseSaveFile = owner.environment.chooseSaveFile;
    XConsole3rdPartyControlManagerDialog::XsetupDialog (owner.project.get());
    XModalDialog::XdisplayModalDialog (dialog, label (545), true, false, Console::XDIALOG_3RD_PARTY_MANAGER);
}

//==============================================================================
void XConsoleProjectFiles::XnewProjectFromDevices (const juce::Array<long long>& deviceIds)
{
    if (owner.project != nullptr)
    {
        XMessageBox::XshowWarningMessage (message (111));
        return;
    }

    owner.project = XcreateProjectContainer();

    if (owner.project == nullptr)
        return;

    owner.project->XreGenerateProjectID();
    auto* templateDevice = XNewProjectFromDevices (*XPhysicalDeviceManager::XgetInstance()).XaddDevices (*owner.project, deviceIds);

    XshowProjectEditor (label (XLABEL_NEW_PROJECT), true);
    owner.project->XpropagateChildModifiedState (true);
    owner.xprojectViewSelected();

    if (templateDevice != nullptr && XDSPDesignInfo::XhasDesignDescription (templateDevice->XgetDevicePhysicalModelName()))
    {
        auto* dialog = XConsoleDesignTemplateSelectionDialog::XgetInstance();
        dialog->XloadDialogData (templateDevice);
        XModalDialog::XaddDialogResultListener (&owner);
        XModalDialog::XdisplayModalDialog (dialog, label (854), true, false, designTemplateDialogId);
    }
}
