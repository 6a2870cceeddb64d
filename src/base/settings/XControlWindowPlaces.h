#pragma once

#include <juce_graphics/juce_graphics.h>

//==============================================================================
/**
    The setting "CONTROL_WINDOW_PLACES" of "Settings.xml": where the user left
    the live control window of each device the network view opened one for
    (a processor's design, a wall plate's or a Halvercott's control page),
    by the device's id, so the window opens there again the next time, in
    this run or a later one.

    The text holds one entry per device, the most recent first, separated by
    spaces: the id in hexadecimal, a colon, then x, y, width and height in
    pixels separated by commas ("a0b1c2:40,60,800,500"). At most
    C_maximumPlaces entries are kept; the oldest give way.

    Read and written with the settings file; kept by the network view. Any
    thread.
*/
struct XControlWindowPlaces
{
    /** The place kept for the window of device, or an empty rectangle. */
    static juce::Rectangle<int> XgetPlace (juce::uint64 device);

    /** Keeps bounds as the place of device's window, most recent first. An
        empty rectangle is not kept. */
    static void XkeepPlace (juce::uint64 device, juce::Rectangle<int> bounds);

    /** The text as the settings file holds it (empty: no places). */
    static juce::String XgetText();

    /** Takes the places the text holds. Malformed entries (and repeats of a
        device already read) are left out; a warning names how many. */
    static void XsetText (const juce::String& text);

    static const juce::String C_key;            ///< "CONTROL_WINDOW_PLACES"
    static constexpr int C_maximumPlaces = 64;
    static constexpr int C_largestCoordinate = 32767;
};
