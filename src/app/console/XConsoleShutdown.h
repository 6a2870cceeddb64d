#pragma once

#include <juce_core/juce_core.h>

class Console;

//==============================================================================
/**
    The Console's end: the check before the application may quit, and the
    shut-down its destructor runs, which stops the threads, the services and
    the managers and frees the dialogs, settings and libraries in an order
    where nothing is freed while something else still uses it. Each step is
    told to the owner's shutdownRecorder when it has run.

    Works on the owner it is built with, which outlives it. Message thread
    only.
*/
class XConsoleShutdown
{
public:
    explicit XConsoleShutdown (Console& owner);

    /** True when the application may quit; shows the shut-down label then. */
    bool XprepareToExit();

    /** The destructor's work. Once. */
    void XrunShutdown();

private:
    void xrecordStep (const char* step);

    Console& owner;

    JUCE_DECLARE_NON_COPYABLE (XConsoleShutdown)
};

/** The dialogs whose screens are listed with the device managers; deleted
    while those managers still live. Each may be gone already. */
void XdeleteConsoleDeviceDialogs();

/** Every other dialog the window opens, each of which may be gone already;
    the report dialogs' screens are emptied of the project first. */
void XdeleteConsoleDialogs();
