#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

//==============================================================================
/**
    Where dialogs may stand: the screen's user area below the main window's
    menu bar, so that a dialog never covers the menus, and a tall dialog on a
    small screen is cut to the room under the bar (its page scrolls) rather
    than pushed over it.

    Static only; message thread only (it reads the desktop's windows).
*/
struct XDialogWorkArea
{
    /** The primary display's user area, its top moved down to the lowest
        bottom edge of the menu bars of the showing document windows that
        stand in its upper half. Empty without a display. */
    static juce::Rectangle<int> XgetWorkArea();

    /** The work area for a given user area and the menu bars on screen (in
        screen coordinates): the pure part of XgetWorkArea. */
    static juce::Rectangle<int> XworkAreaBelow (juce::Rectangle<int> userArea,
                                                const juce::Array<juce::Rectangle<int>>& menuBars);

    /** window's size, each side cut to area's, centred in area. An empty
        area leaves window as it is. */
    static juce::Rectangle<int> XplaceInArea (juce::Rectangle<int> window, juce::Rectangle<int> area);

    /** box moved so that it does not cover covered: just below it when it
        fits there inside area, else just above it, each centred on covered;
        otherwise box as it is. */
    static juce::Rectangle<int> XplaceClearOf (juce::Rectangle<int> box, juce::Rectangle<int> covered,
                                               juce::Rectangle<int> area);

    /** The gap kept between a box and the dialog it keeps clear of. */
    static constexpr int C_gap = 8;

    XDialogWorkArea() = delete;
};
