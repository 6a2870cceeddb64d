/*
 * Gives the harness programs a common entry point and a shared cleanup of long-lived GUI objects.
 * Options are settled before any GUI starts, so help and errors return without a display. The
 * chosen program then runs, and its result becomes the exit status.
 */
#include "XHarnessMain.h"

#include "XScreenCapture.h"

#include <gui/twins/XGUIConstant.h>
#include <gui/widgets/XMouseMoveEventFilter.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdio>

void XreleaseHarnessGUI()
{
    delete XMouseMoveEventFilter::C_Singleton;
    // Cleared so that a second call deletes a null pointer, which does nothing.
    XMouseMoveEventFilter::C_Singleton = nullptr;
    XGUIConstant::XreleaseConstant();
}

int main (int argc, char* argv[])
{
    const auto program = XdescribeHarnessProgram();
    bool control = false;

    for (int i = 1; i < argc; ++i)
    {
        const juce::String arg (argv[i]);

        if (arg == "--help" || arg == "-h")
        {
            std::fputs (program.help, stdout);
            return 0;
        }

        // Tested before readOption, so a program cannot take --control for itself.
        if (arg == "--control")
            control = true;
        else if (! (program.readOption && program.readOption (i, argc, argv)))
        {
            std::fprintf (stderr, "%s: unknown option %s (see --help)\n", program.name, argv[i]);
            return 2;
        }
    }

    // Before JUCE's first window, and kept until the end: there may be no
    // window manager to have made its atoms.
    XScreenCapture::XWindowManagerAtoms atoms;
    // Declared after the atoms, so it is destroyed before them.
    juce::ScopedJuceInitialiser_GUI gui;
    return program.run (control);
}
