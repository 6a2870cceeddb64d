#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

//==============================================================================
/** Told when an XScrollWindow is resized or scrolled. Message thread. */
class XScrollWindowListener
{
public:
    virtual ~XScrollWindowListener() = default;

    /** window was resized; its scroll bars are laid out already. */
    virtual void XscrollWindowResizedHandler (juce::Viewport* window) = 0;

    /** window's visible area now starts at (x, y) of the viewed component. */
    virtual void XscrollPositionChangedHandler (juce::Viewport* window, int x, int y) = 0;
};

//==============================================================================
/**
    A viewport with 12-pixel scroll bars and an optional background fill behind
    the viewed component, telling its listeners of resizes and scrolling (the
    Dante view keeps its four windows aligned that way).

    Message thread only.
*/
class XScrollWindow  : public juce::Viewport
{
public:
    XScrollWindow();

    /** The width of its scroll bars, in pixels. */
    static constexpr int C_scrollBarThickness = 12;
    ~XScrollWindow() override;

    /** Stores colour and turns the fill on. */
    void XsetBackgroundColour (juce::Colour colour);

    void paint (juce::Graphics& g) override;
    void resized() override;
    void visibleAreaChanged (const juce::Rectangle<int>& area) override;

    bool fillBackground = false;
    juce::Colour backgroundColour { juce::Colours::white };

    /** The receivers, not owned; add() keeps one entry per listener. */
    juce::ListenerList<XScrollWindowListener> listeners;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XScrollWindow)
};
