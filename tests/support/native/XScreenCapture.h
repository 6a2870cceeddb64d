#pragma once

#include <gui/native/XWindowManagerAtoms.h>

#include <juce_graphics/juce_graphics.h>

//==============================================================================
/**
    What the X server shows, read back from the root window through a
    connection of its own. Unlike a component snapshot, which paints the
    components afresh, this is the screen as it stands: pixels a window left
    behind, or an area nobody repainted, show up here.

    Any thread; each call opens and closes its own display connection.
*/
namespace XScreenCapture
{
    /** The whole screen as an RGB image; an invalid image when no display
        can be opened. */
    juce::Image XcaptureScreen();

    /** Moves the mouse pointer to the screen's bottom-right corner, away from
        the windows under test: a window that goes away from under the pointer
        makes the server send the next window an input event, which would hide
        what happens without one. */
    void XparkPointer();

    /** Presses and releases the key named keysymName ("Return", "Escape",
        "Down": X keysym names) as a user would, through the server's test
        extension: it reaches whichever window has the keyboard focus, or
        nothing. False when no display or key can be had. */
    bool XtypeKey (const char* keysymName);

    /** Runs xdotool with arguments ("type", "--delay", "20", "text"), as a
        user's hand on the server: true when it ended well within ten
        seconds. Any thread; it waits for the program. */
    bool XrunXdotool (const juce::StringArray& arguments);

    /** Moves the pointer to where (screen coordinates) and clicks the left
        button there, with xdotool; true when both ended well. */
    bool XclickAt (juce::Point<int> where);

    /** Asks the X window nativeHandle (a peer's getNativeHandle()) to close,
        as a window manager's close button does: a WM_DELETE_WINDOW message
        of the WM_PROTOCOLS protocol. False when no display can be had. */
    bool XrequestWindowClose (void* nativeHandle);

    /** The size limits a window manager would read from a window's
        WM_NORMAL_HINTS property (0 where the hint is missing). */
    struct XWindowSizeHints
    {
        int minWidth = 0, minHeight = 0, maxWidth = 0, maxHeight = 0;
    };

    /** The hints of the X window nativeHandle (a peer's getNativeHandle()). */
    XWindowSizeHints XreadSizeHints (void* nativeHandle);

    /** Made before the first window of a test program, as the application
        makes it before its own. */
    using XWindowManagerAtoms = ::XWindowManagerAtoms;

    /** True when the server holds the atom name: what a client that only
        looks atoms up, as the framework does, finds. */
    bool XserverHasAtom (const char* name);

    /** Writes image as a PNG into the folder of the running test program, so
        a person can look at it after the run; returns the file. */
    juce::File XwriteBesideTestProgram (const juce::Image& image, const juce::String& fileName);

    /** The share of pixels in area (clipped to the image) whose colour lies
        within tolerance of colour in each of red, green and blue. */
    float XshareOfColour (const juce::Image& image, juce::Rectangle<int> area,
                          juce::Colour colour, int tolerance = 8);
}
