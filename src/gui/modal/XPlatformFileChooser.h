#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

//==============================================================================
/**
    The file choosers the user answers: the platform's own where it has one,
    else the framework's, whose file name field holds the keyboard once the
    chooser is on screen, so that a name typed at once lands there (the
    framework gives the keyboard to the chooser's window, where it reached
    no control).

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

    /** How long the name field is waited for: the tries and the wait between. */
    static constexpr int C_focusAttempts = 100;
    static constexpr int C_focusRetryMs = 20;
};
