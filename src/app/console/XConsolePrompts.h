#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

struct XConsoleEnvironment;
class XModalDialogResultListener;

//==============================================================================
/**
    The questions the Console's concerns put to the user: the file choosers
    that start in the last folder used, the three-way question and the
    selection dialog whose answer comes back to the Console.

    It keeps the environment, the component the framework's box is shown over
    and the listener of the selection dialog by reference; all three outlive
    it. Message thread only.
*/
class XConsolePrompts
{
public:
    XConsolePrompts (const XConsoleEnvironment& environment, juce::Component& boxParent,
                     XModalDialogResultListener& resultListener);

    /** Asks through environment.chooseSaveFile (toSave) or chooseFile, starting
        in the settings' last-used folder, which then becomes the chosen file's
        folder. juce::File() when cancelled or when the chooser is unset. */
    juce::File XchooseFromLastFolder (bool toSave, const juce::String& title, const juce::String& pattern) const;

    /** "Yes" / "No" / "Cancel" titled "Please Select" through the environment,
        or the framework's box when unset: 1 yes, 2 no, 0 cancel or closed. */
    int XaskYesNoCancel (const juce::String& text) const;

    /** The selection dialog: prompt over options, titled title; its answer
        goes to the result listener as dialogId. */
    void XshowSelectionDialog (int dialogId, const juce::String& prompt, const juce::StringArray& options,
                               const juce::String& title) const;

    /** The environment the prompts were built with. */
    const XConsoleEnvironment& XgetEnvironment() const noexcept     { return environment; }

private:
    const XConsoleEnvironment& environment;
    juce::Component& boxParent;
    XModalDialogResultListener& resultListener;

    JUCE_DECLARE_NON_COPYABLE (XConsolePrompts)
};
