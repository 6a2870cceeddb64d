/*
 * Creates, opens, saves and closes the project, and decides whether the application may exit. New,
 * open and exit first send an open project through xcloseProject, which may ask to save and
 * returns false to keep it open; its callers then stop. Saving starts in xsaveProject, which hands
 * a project without a path to xsaveAsProject. The modified state ties these together: it is
 * cleared only after a successful write, and closing asks only while it is set.
 */
#include "Console.h"

#include "XConsoleTexts.h"

#include <base/XLogger.h>
#include <base/XSystemSetting.h>
#include <gui/XLookAndFeel.h>
#include <gui/panels/XTopLevelSidePanel.h>

using namespace XConsoleTexts;

namespace
{
    const juce::String C_projectPattern ("*.pjxml");

}

//==============================================================================
void Console::xnewProject()
{
    if (project != nullptr && ! xcloseProject())
        return;

    std::unique_ptr<XBaseObject> created (XBaseObject::XcreateObject (XProjectContainer::C_objectID, nullptr, nullptr));
    auto* container = dynamic_cast<XProjectContainer*> (created.get());

    if (container == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "Console->xnewProject: the factory gave no project container");
        return;
    }

    // Ownership moves from created to project; without release() both would delete the same
    // container. On the failure path above, created still owns whatever the factory gave and
    // deletes it.
    created.release();
    project.reset (container);
    project->XreGenerateProjectID();
    project->XpropagateParentModifiedState (true);
    project->projectType = 1;

    // The editor has to exist before xprojectViewSelected below, which does nothing without one.
    projectEditorPanel = std::make_unique<XProjectEditorPanel>();
    projectEditorPanel->XaddPanelListener (this);
    addAndMakeVisible (*projectEditorPanel);
    projectEditorPanel->XsetPanelName ("New Project");
    projectEditorPanel->XsetSizeAndPosition (leftPanelWidth, 0, getWidth() - leftPanelWidth - rightPanelWidth, getHeight());
    projectEditorPanel->XshowSaveButton();

    for (auto* side : std::initializer_list<XTopLevelSidePanel*> { componentSelectionPanel, propertyPanel })
        if (side != nullptr)
            side->xminimizePanel (false);

    xprojectViewSelected();
}

void Console::xopenProject()
{
    // The close comes before the chooser, so cancelling the chooser afterwards leaves no project
    // open.
    if (project != nullptr && ! xcloseProject())
        return;

    if (! environment.chooseFile)
        return;

    auto& setting = XSystemSetting::XgetSettings();
    const auto chosen = environment.chooseFile (message (0), setting.lastBrowseFolder, C_projectPattern);

    if (chosen == juce::File())
        return;

    setting.lastBrowseFolder = chosen.getParentDirectory();
    // By now project is null, so the overload's own close step does not ask a second time.
    xopenProject (chosen.getFullPathName());
}

bool Console::xsaveProject()
{
    if (project == nullptr)
    {
        warningBox (message (4));
        return false;
    }

    if (project->filePath.isEmpty())
        return xsaveAsProject();

    if (! project->XsaveProjectXML (juce::File (project->filePath)))
    {
        warningBox (message (6));
        return false;
    }

    // Reached only after the write worked; a failed one leaves the project marked, so closing
    // still asks.
    project->XpropagateChildModifiedState (false);

    if (projectEditorPanel != nullptr)
        projectEditorPanel->XhideSaveButton();

    return true;
}

bool Console::xsaveAsProject()
{
    if (project == nullptr)
    {
        warningBox (message (4));
        return false;
    }

    if (! environment.chooseSaveFile)
        return false;

    auto& setting = XSystemSetting::XgetSettings();
    const auto chosen = environment.chooseSaveFile (message (5), setting.lastBrowseFolder, C_projectPattern);

    if (chosen == juce::File())
        return false;

    setting.lastBrowseFolder = chosen.getParentDirectory();
    // The name follows the chosen file, Hall.pjxml giving Hall, and is set with the new ID before
    // the write, so the project already carries both when it is saved.
    project->XsetName (chosen.getFileNameWithoutExtension());
    project->XreGenerateProjectID();

    if (! project->XsaveProjectXML (chosen))
    {
        warningBox (message (6));
        return false;
    }

    // The path is kept only once the write succeeded; after a failed first save it stays empty and
    // the next xsaveProject asks for a file again.
    project->filePath = chosen.getFullPathName();
    project->XpropagateChildModifiedState (false);

    if (projectEditorPanel != nullptr)
    {
        projectEditorPanel->XsetPanelName (project->name);
        projectEditorPanel->XhideSaveButton();
    }

    setting.XupdateRecentProjectList (project->filePath);
    return true;
}

bool Console::xcloseProject()
{
    if (project == nullptr)
    {
        warningBox (message (4));
        return false;
    }

    if (project->modified)
    {
        // Answers are 0 for cancel, 1 for yes and 2 for no: cancel or a failed save keeps the
        // project open, no drops the changes. The environment's own question must use the same
        // numbers.
        int answer = 0;

        if (environment.askYesNoCancel)
            answer = environment.askYesNoCancel (label (85), message (16));
        else
            answer = juce::AlertWindow::showYesNoCancelBox (juce::MessageBoxIconType::QuestionIcon, label (85), message (16),
                                                            label (81), label (82), label (80), this);

        if (answer == 0)
            return false;

        if (answer == 1 && ! xsaveProject())
            return false;
    }

    if (projectEditorPanel != nullptr)
    {
        // The editor is taken offline and removed while the project still exists; the project is
        // deleted only after the panel that shows it.
        if (projectEditorPanel->XisOnline())
            projectEditorPanel->xgoOnline (false, true);

        projectEditorPanel->XremovePanelListener (this);
        removeChildComponent (projectEditorPanel.get());
        projectEditorPanel.reset();
    }

    project.reset();
    xnetworkViewSelected();
    return true;
}

//==============================================================================
bool Console::XcheckAndPrepareToExitApplication()
{
    // An online editor blocks the exit before anything is closed, although xcloseProject on its
    // own would take it offline.
    if (projectEditorPanel != nullptr && projectEditorPanel->XisOnline())
    {
        warningBox (message (167));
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
