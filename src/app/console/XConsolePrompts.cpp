#include "XConsolePrompts.h"

#include "XConsoleEnvironment.h"
#include "XConsoleTexts.h"

#include <base/settings/XSystemSetting.h>
#include <gui/dialogs/common/XAsyncUserSelectionDialog.h>
#include <gui/modal/XJuceDialogPresenter.h>
#include <gui/modal/XModalDialog.h>

using namespace XConsoleTexts;

XConsolePrompts::XConsolePrompts (const XConsoleEnvironment& env, juce::Component& parent,
                                  XModalDialogResultListener& listener)
    : environment (env), boxParent (parent), resultListener (listener)
{
}

juce::File XConsolePrompts::XchooseFromLastFolder (bool toSave, const juce::String& title, const juce::String& pattern) const
{
    const auto& chooser = toSave ? environment.chooseSaveFile : environment.chooseFile;

    if (! chooser)
        return {};

    auto& setting = XSystemSetting::XgetSettings();
    const auto chosen = chooser (title, setting.lastBrowseFolder, pattern);

    if (chosen != juce::File())
        setting.lastBrowseFolder = chosen.getParentDirectory();

    return chosen;
}

int XConsolePrompts::XaskYesNoCancel (const juce::String& text) const
{
    if (environment.askYesNoCancel)
        return environment.askYesNoCancel (label (85), text);

    // Waited for as every other box is, not by the framework's polling loop:
    // a question left open at the end of the day costs nothing.
    auto* parent = &boxParent;

    return XJuceDialogPresenter::XwaitForAnswer ([parent, &text] (juce::ModalComponentManager::Callback* callback)
    {
        juce::AlertWindow::showYesNoCancelBox (juce::MessageBoxIconType::QuestionIcon, label (85), text,
                                               label (81), label (82), label (80), parent, callback);
    });
}

void XConsolePrompts::XshowSelectionDialog (int dialogId, const juce::String& prompt, const juce::StringArray& options,
                                            const juce::String& title) const
{
    auto* dialog = XAsyncUserSelectionDialog::XgetInstance();
    dialog->XsetOptionList (prompt, options);
    XModalDialog::XaddDialogResultListener (&resultListener);
    XModalDialog::XdisplayModalDialog (dialog, title, true, false, dialogId);
}
