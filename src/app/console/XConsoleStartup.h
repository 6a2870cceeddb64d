#pragma once

#include <juce_core/juce_core.h>

class Console;

//==============================================================================
/**
    The Console's start-up: the first-run chain (region, then language
    dialog), the steps its timer runs one per callback (the network check,
    then the build of the libraries, views, services and the start choice) and
    the answers of the start-up dialogs.

    The step and the timer are the owner's (its Exit command queues the quit
    step on them); this works on the owner it is built with, which outlives
    it. Message thread only.
*/
class XConsoleStartup
{
public:
    explicit XConsoleStartup (Console& owner);

    /** See Console::XbeginStartup. */
    void XbeginStartup (bool firstRun);

    /** Runs the step the owner's timer was started for. */
    void XrunPendingStep();

    /** The answer of the region, language or start-up dialog. */
    void XhandleDialogResult (int dialogId, int result);

private:
    void xrunNetworkCheck();
    void xrunStartupBuild();

    Console& owner;

    JUCE_DECLARE_NON_COPYABLE (XConsoleStartup)
};
