#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

//==============================================================================
/**
    The application's tool tips, shown as the framework's TooltipWindow shows
    them: once the pointer has rested on a component with a tip for
    C_delayMs, at once when it moves on to another tip while one is up or
    within C_quickReturnMs of one going, hidden by a press, the wheel, a
    component without a tip or the pointer leaving the windows.

    The framework's window finds all this by looking at the pointer eight
    times a second and makes the desktop look ten times a second more for
    its global mouse listener, for as long as the application runs. This one
    follows the mouse events of the application's windows instead (each
    window on the desktop is watched once it appears: at start, at a change
    of keyboard focus, which every new window brings, and at any mouse event
    when the count of windows changed), so that an application left alone
    with no tip up wakes for none of it (the framework's text editors keep a
    global mouse listener of their own, and with it the desktop's looks,
    while one exists). Its timer runs only while a tip waits for its delay,
    and while a tip is up, to follow its text as the framework's does. A tip
    whose text appears under a pointer that stays still shows at the
    pointer's next move, where the framework's would show it by itself.

    Message thread only.
*/
class XTooltipWindow : public juce::Component,
                       private juce::Timer,
                       private juce::FocusChangeListener
{
public:
    /** The rest before a tip appears, as the framework's default. */
    static constexpr int C_delayMs = 700;

    /** After a tip went, a new one within this time appears at once. */
    static constexpr int C_quickReturnMs = 500;

    /** How often a shown tip's text and the pointer are looked at. */
    static constexpr int C_shownLookMs = 123;

    /** A pointer that moved further than this (in pixels) is no longer at rest. */
    static constexpr float C_restRadius = 12.0f;

    explicit XTooltipWindow (int delayMs = C_delayMs);
    ~XTooltipWindow() override;

    /** Watches every window on the desktop not yet watched. */
    void XwatchDesktopWindows();

    /** The tip shown, or empty. */
    const juce::String& XgetTipShowing() const noexcept    { return tipShowing; }

    /** True while the timer runs: a tip waits for its delay or is up. */
    bool XisLooking() const                                { return isTimerRunning(); }

    //==============================================================================
    void paint (juce::Graphics&) override;
    float getDesktopScaleFactor() const override;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseMove (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;

private:
    void timerCallback() override;
    void globalFocusChanged (juce::Component*) override;

    /** Decides what to show with the pointer at screenPosition over under. */
    void xlook (juce::Component* under, juce::Point<float> screenPosition, juce::Point<float> lastDownPosition);
    void xlookAtPointer();
    void xlookAtEvent (const juce::MouseEvent&);
    /** A press or the wheel: a shown tip goes. */
    void xdismissAndLook (const juce::MouseEvent&);
    void xshowTip (const juce::String& tip, juce::Point<float> screenPosition);
    void xhideTip();
    void xwatchWhenWindowsChanged();
    static juce::String xtipFor (juce::Component&);

    const int delayMs;
    std::vector<juce::Component::SafePointer<juce::Component>> watched;
    int desktopCountWatched = -1;

    juce::String tipShowing, lastTipUnderMouse;
    juce::Component::SafePointer<juce::Component> lastComponentUnderMouse;
    juce::Point<float> restPosition, lastPosition, lastDownPosition;
    juce::uint32 restSince = 0, lastHideTime = 0;
    bool dismissed = false, hasHidden = false, reentrant = false, lookAtPointerNext = false;

    JUCE_DECLARE_NON_COPYABLE (XTooltipWindow)
};
