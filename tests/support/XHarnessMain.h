#pragma once

#include "XHarnessControlReader.h"

#include <functional>
#include <memory>

//==============================================================================
/**
    What one on-screen harness program adds to the main() they share.

    The shared main() answers --help with help, takes --control (the harness
    then reads commands from standard input), hands any other option to
    readOption, and refuses the rest. It then makes the window manager's atoms
    and starts JUCE's GUI, both kept until run returns, and calls run.
*/
struct XHarnessProgram
{
    /** The program's name, which its messages start with. */
    const char* name = "";

    /** What --help prints. */
    const char* help = "";

    /** Reads one of the program's own options at argv[i], stepping i past a
        value it takes; false for an option it does not know. Empty when
        --control is the only option. */
    std::function<bool (int& i, int argc, char* argv[])> readOption;

    /** Builds the harness, runs it and releases what it made, on the message
        thread with JUCE's GUI started; control says whether the harness takes
        commands from standard input. Returns the exit status. */
    std::function<int (bool control)> run;
};

/** Each harness program defines this once; the shared main() calls it first. */
XHarnessProgram XdescribeHarnessProgram();

/** Releases what the canvas views made for the whole run: the mouse-move
    filter, whose timer must go while the message thread still exists, and the
    twins' shared constants. For the end of run, after the harness has gone. */
void XreleaseHarnessGUI();

//==============================================================================
/** Runs the message loop for harness until a command of its control input, or
    the input's end, stops it; without control, until the harness stops it. */
template <class Harness>
void XrunHarnessLoop (Harness& harness, bool control)
{
    std::unique_ptr<XHarnessControlReader<Harness>> reader;

    if (control)
    {
        reader = std::make_unique<XHarnessControlReader<Harness>> (harness);
        reader->startThread();
    }

    juce::MessageManager::getInstance()->runDispatchLoop();
    reader.reset();
}
