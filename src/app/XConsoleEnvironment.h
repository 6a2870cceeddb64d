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

    /** Asks the application to quit, as the platform's quit request does. */
    std::function<void()> requestQuit;

    /** Asks the user for a file to open: title, start folder and pattern in,
        the chosen file out, or juce::File() when cancelled. */
    std::function<juce::File (const juce::String& title, const juce::File& start, const juce::String& pattern)> chooseFile;
};
