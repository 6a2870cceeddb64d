#pragma once

#include <app/console/Console.h>

#include <memory>

//==============================================================================
/**
    The one main window, with the Console as its content and menu-bar model.

    Quitting: a quit request reaches XhandleQuitRequest. The first request runs
    the exit check through closeButtonPressed; when the check passes, the
    window's own timer confirms it 50 ms later with a second request, which is
    then final.

    Message thread.
*/
class ConsoleWindow : public juce::DocumentWindow,
                      public juce::Timer
{
public:
    /** A window titled "Kavrel Designer (China)", with all three title-bar
        buttons, on the desktop. */
    explicit ConsoleWindow (const XConsoleEnvironment& environment);
    ~ConsoleWindow() override;

    juce::ApplicationCommandManager commandManager;
    Console* console = nullptr;                    ///< the content; owned through the content
    bool quitRequested = false;

    /** A quit request from any source: true when it is the final one and the
        message loop should stop; otherwise the exit check has been run. */
    bool XhandleQuitRequest();

    void closeButtonPressed() override;
    void timerCallback() override;

    /** The window title, a fixed text in every edition. */
    static const char* const C_title;

private:
    const XConsoleEnvironment& environment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ConsoleWindow)
};

//==============================================================================
/**
    The application's start: builds the main window with its Console, brings up
    the settings and the data folder, and starts the first-run dialogs or the
    start-up steps. The window is on screen when this returns.

    environment must outlive the window. Message thread.
*/
std::unique_ptr<ConsoleWindow> XcreateConsoleApplication (const XConsoleEnvironment& environment);

/** Releases the process-wide windows and panels the Console used (dialog and
    side-panel singletons, the Dante sink); after the main window is gone. */
void XreleaseConsoleSingletons();
