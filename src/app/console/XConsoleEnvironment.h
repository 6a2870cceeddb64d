#pragma once

#include <juce_core/juce_core.h>

#include <functional>

class XNetworkInterfaceProvider;
class XHelpDocumentOpener;

//==============================================================================
/**
    The platform services the Console reaches through seams. The application
    fills it with the operating system's services; tests hand in fakes. Nothing
    here is owned by the Console.
*/
struct XConsoleEnvironment
{
    /** Lists the computer's network interfaces for the start-up's check. */
    XNetworkInterfaceProvider* interfaces = nullptr;

    /** Opens help documents. */
    XHelpDocumentOpener* helpOpener = nullptr;

    /** Starts the device services of start-up step 2; unset, the
        application's own (XNetworkStartup::XstartNetworkServices). Tests that
        run on the machine's own network set one that opens no port. */
    std::function<int()> startNetworkServices;

    /** Asks the application to quit, as the platform's quit request does. */
    std::function<void()> requestQuit;

    /** A file chooser: title, start folder and pattern in, the chosen file
        out, or juce::File() when cancelled. */
    using XFileChooser = std::function<juce::File (const juce::String& title, const juce::File& start, const juce::String& pattern)>;

    /** Asks the user for a file to open. */
    XFileChooser chooseFile;

    /** Asks the user for a file to save to, warning before an existing one is
        replaced. */
    XFileChooser chooseSaveFile;

    /** Asks the user for an existing folder (the pattern is ignored). */
    XFileChooser chooseFolder;

    /** The three-way question "Yes" / "No" / "Cancel" (question icon, title
        given): 1 yes, 2 no, 0 cancel or closed. Unset, the framework's modal
        box is shown. */
    std::function<int (const juce::String& title, const juce::String& message)> askYesNoCancel;

    /** The project file named when the application was started; empty for
        none. When set, the start-up menu is skipped and the project is
        opened at the end of start-up (the network view when it does not
        open). */
    juce::String startProjectFile;
};
