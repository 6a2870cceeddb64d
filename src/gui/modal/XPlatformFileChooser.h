#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

//==============================================================================
/**
    The file choosers the user answers: the platform's own where it has one,
    else the framework's, whose file name field holds the keyboard once the
    chooser is on screen, so that a name typed at once lands there (the
    framework gives the keyboard to the chooser's window, where it reached
    no control).

    In the framework's chooser, from the name field: Escape presses Cancel;
    Return on a name chooses it; Return on a path (a name with a folder
    separator) opens the folder it names, and chooses the file it names at
    once as Return on its name in its folder would (in a save chooser a new
    one in an existing folder too), where the framework would open the
    file's folder and wait for a second Return.

    Each call runs a modal loop and returns the choice, juce::File() when
    cancelled. Message thread.
*/
struct XPlatformFileChooser
{
    /** One existing file matching pattern, starting in startFolder. */
    static juce::File XchooseFileToOpen (const juce::String& title, const juce::File& startFolder, const juce::String& pattern);

    /** A file to write, warning before an existing one is replaced. */
    static juce::File XchooseFileToSave (const juce::String& title, const juce::File& startFolder, const juce::String& pattern);

    /** An existing folder; pattern as the framework takes it. */
    static juce::File XchooseFolder (const juce::String& title, const juce::File& startFolder, const juce::String& pattern);

    /** The framework chooser's file name field that takes typed text, or
        null when window is no such chooser. */
    static juce::TextEditor* XfindNameField (juce::Component* window);

    /** Gives the name field of the framework's chooser window the keyboard
        and the keys above; false, and nothing done, while window is no such
        chooser or its field is not on screen yet. The calls above do this
        once their chooser shows. */
    static bool XgiveNameFieldTheKeyboard (juce::Component* window);

    /** How long the name field is waited for: the tries and the wait between. */
    static constexpr int C_focusAttempts = 100;
    static constexpr int C_focusRetryMs = 20;
};
