#include "Console.h"

#include "XConsoleTexts.h"

#include <base/core/XLogger.h>
#include <base/settings/XSystemSetting.h>
#include <gui/dialogs/thirdparty/XConsole3rdPartyControlManagerDialog.h>
#include <gui/dialogs/project/XConsoleBOMDialog.h>
#include <gui/dialogs/project/XConsoleProjectPrintDialog.h>
#include <gui/lookandfeel/XLookAndFeel.h>
#include <gui/panels/XTopLevelSidePanel.h>

using namespace XConsoleTexts;

namespace
{
    const juce::String C_projectPattern ("*.pjxml");
    const juce::String C_projectExtension (".pjxml");
}

//==============================================================================
void Console::xnewProject()
{
    if (project != nullptr && ! xcloseProject())
        return;

    project = xcreateProjectContainer();

    if (project == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "Console->xnewProject: the factory gave no project container");
        return;
    }

    project->XreGenerateProjectID();
    project->projectType = 1;

    xshowProjectEditor (label (XLABEL_NEW_PROJECT), true);

    // An empty project holds nothing to lose: closing it untouched asks
    // nothing. Its first edit marks it modified.
    project->XpropagateChildModifiedState (false);
    xprojectViewSelected();
}

std::unique_ptr<XProjectContainer> Console::xcreateProjectContainer()
{
    std::unique_ptr<XBaseObject> created (XBaseObject::XcreateObject (XProjectContainer::C_objectID, nullptr, nullptr));

    if (dynamic_cast<XProjectContainer*> (created.get()) == nullptr)
        return {};

    return std::unique_ptr<XProjectContainer> (static_cast<XProjectContainer*> (created.release()));
}

void Console::xshowProjectEditor (const juce::String& panelName, bool showSaveButton)
{
    if (projectEditorPanel != nullptr)
        removeChildComponent (projectEditorPanel.get());

    projectEditorPanel = std::make_unique<XProjectEditorPanel>();
    projectEditor.reset();
    projectEditorPanel->XaddPanelListener (this);
    addAndMakeVisible (*projectEditorPanel);
    projectEditorPanel->XsetPanelName (panelName);
    projectEditorPanel->XsetSizeAndPosition (leftPanelWidth, 0, getWidth() - leftPanelWidth - rightPanelWidth, getHeight());

    // The panel goes online with the project its editor shows.
    if (project != nullptr)
    {
        projectEditor = std::make_unique<XProjectEditor> (project.get());
        projectEditorPanel->XsetEditor (projectEditor.get());
    }

    if (showSaveButton)
        projectEditorPanel->XshowSaveButton();
    else
        projectEditorPanel->XhideSaveButton();

    if (componentSelectionPanel != nullptr && project != nullptr)
        componentSelectionPanel->XsetProjectPreset (project->presetContainer.get());

    for (auto* side : std::initializer_list<XTopLevelSidePanel*> { componentSelectionPanel, propertyPanel })
        if (side != nullptr)
            side->xminimizePanel (false);
}

void Console::xopenProject()
{
    if (project != nullptr && ! xcloseProject())
        return;

    const auto chosen = xchooseFromLastFolder (false, message (0), C_projectPattern);

    if (chosen == juce::File())
        return;

    xopenProject (chosen.getFullPathName());
}

bool Console::xsaveProject()
{
    if (project == nullptr)
    {
        XMessageBox::XshowWarningMessage (message (4));
        return false;
    }

    if (project->filePath.isEmpty())
        return xsaveAsProject();

    if (! project->XsaveProjectXML (juce::File (project->filePath)))
    {
        XMessageBox::XshowWarningMessage (message (6));
        return false;
    }

    project->XpropagateChildModifiedState (false);

    if (projectEditorPanel != nullptr)
        projectEditorPanel->XhideSaveButton();

    return true;
}

bool Console::xsaveAsProject()
{
    if (project == nullptr)
    {
        XMessageBox::XshowWarningMessage (message (4));
        return false;
    }

    auto chosen = xchooseFromLastFolder (true, message (5), C_projectPattern);

    if (chosen == juce::File())
        return false;

    // A name typed without the extension would never show in the open
    // chooser's list. The chooser only warned about the name as typed, so
    // the file the extension leads to is asked about here.
    if (! chosen.hasFileExtension (C_projectExtension))
    {
        chosen = chosen.getSiblingFile (chosen.getFileName() + C_projectExtension);

        if (chosen.exists() && ! XMessageBox::XshowYesCancelMessage (message (208) + chosen.getFileName() + "\n" + message (36)))
            return false;
    }

    project->XsetName (chosen.getFileNameWithoutExtension());
    project->XreGenerateProjectID();

    if (! project->XsaveProjectXML (chosen))
    {
        XMessageBox::XshowWarningMessage (message (6));
        return false;
    }

    project->filePath = chosen.getFullPathName();
    project->XpropagateChildModifiedState (false);

    if (projectEditorPanel != nullptr)
    {
        projectEditorPanel->XsetPanelName (project->compName);
        projectEditorPanel->XhideSaveButton();
    }

    XSystemSetting::XgetSettings().XupdateRecentProjectList (project->filePath);
    return true;
}

bool Console::xcloseProject()
{
    if (project == nullptr)
    {
        XMessageBox::XshowWarningMessage (message (4));
        return false;
    }

    if (project->modified)
    {
        const int answer = xaskYesNoCancel (message (16));

        if (answer == 0)
            return false;

        if (answer == 1 && ! xsaveProject())
            return false;
    }

    if (projectEditorPanel != nullptr)
    {
        if (projectEditorPanel->XisOnline())
            projectEditorPanel->xgoOnline (false, true);

        projectEditorPanel->XremovePanelListener (this);
    }

    xdeleteProjectAndViews();
    xnetworkViewSelected();
    return true;
}

void Console::xdeleteProjectAndViews()
{
    if (projectEditorPanel != nullptr)
    {
        removeChildComponent (projectEditorPanel.get());
        projectEditorPanel.reset();
    }

    projectEditor.reset();

    // The palette lets go of the presets before they are deleted with the project.
    if (componentSelectionPanel != nullptr)
        componentSelectionPanel->XsetProjectPreset (nullptr);

    project.reset();
}

//==============================================================================
bool Console::XcheckAndPrepareToExitApplication()
{
    if (projectEditorPanel != nullptr && projectEditorPanel->XisOnline())
    {
        // A refusal: there is nothing to cancel, so Ok alone.
        XMessageBox::XshowWarningNotice (message (167));
        return false;
    }

    if (project != nullptr && ! xcloseProject())
        return false;

    // The Lua driver editor of this build has no online test mode.
    if (luaDriverContainer != nullptr && ! xcloseLuaDriverEditor())
        return false;

    if (shutdownLabel != nullptr)
        removeChildComponent (shutdownLabel.get());

    shutdownLabel = std::make_unique<juce::Label> ("Shutdown", message (21));
    shutdownLabel->setColour (juce::Label::backgroundColourId, juce::Colours::black.withAlpha ((juce::uint8) 0x99));
    shutdownLabel->setColour (juce::Label::textColourId, juce::Colours::white);
    shutdownLabel->setFont (juce::Font (juce::jlimit (0.1f, 10000.0f, XLookAndFeel::C_fontSizeHuge)));
    shutdownLabel->setJustificationType (juce::Justification::centred);
    shutdownLabel->setBounds (0, 0, getWidth(), getHeight());
    addAndMakeVisible (*shutdownLabel);
    shutdownLabel->toFront (false);
    return true;
}

//==============================================================================
bool Console::xprojectSavedForReport()
{
    if (project == nullptr)
        return false;

    if (project->filePath.isNotEmpty())
        return true;

    return XMessageBox::XshowYesCancelMessage (message (10)) && xsaveAsProject() && project->filePath.isNotEmpty();
}

void Console::xshowPrintDialog()
{
    if (! xprojectSavedForReport())
        return;

    auto* dialog = XConsoleProjectPrintDialog::XgetInstance();
    XConsoleProjectPrintDialog::C_PrintScreen->chooseSaveFile = environment.chooseSaveFile;
    XConsoleProjectPrintDialog::C_PrintScreen->chooseFolder = environment.chooseFolder;
    XConsoleProjectPrintDialog::XsetupDialog (project.get());
    XModalDialog::XdisplayModalDialog (dialog, label (594), true, false, XDIALOG_PRINT);
}

void Console::xshowBOMDialog()
{
    if (! xprojectSavedForReport())
        return;

    auto* dialog = XConsoleBOMDialog::XgetInstance();
    XConsoleBOMDialog::C_BOMScreen->chooseSaveFile = environment.chooseSaveFile;
    XConsoleBOMDialog::XsetupDialog (project.get());
    XModalDialog::XdisplayModalDialog (dialog, label (554), true, false, XDIALOG_BOM);
}

void Console::xshow3rdPartyManagerDialog()
{
    if (project == nullptr)
        return;

    auto* dialog = XConsole3rdPartyControlManagerDialog::XgetInstance();
    XConsole3rdPartyControlManagerDialog::C_3rdPartyScreen->chooseSaveFile = environment.chooseSaveFile;
    XConsole3rdPartyControlManagerDialog::XsetupDialog (project.get());
    XModalDialog::XdisplayModalDialog (dialog, label (545), true, false, XDIALOG_3RD_PARTY_MANAGER);
}
