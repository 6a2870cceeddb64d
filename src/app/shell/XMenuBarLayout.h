#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

//==============================================================================
/**
    Where the Console's items go on the menu bar: the three view buttons at the
    right end (Dante View rightmost, then Network View, then Project View), the
    project label to their left and the stop-capture button in the middle.

    The fixed places (80 px buttons, a 200 px label 20 px left of the buttons,
    a centred 150 px stop button) are kept whenever the items that are shown
    then clear the menu names and each other. When they do not, which happens
    from about 1000 px down, the shown items share the part of the bar right of
    the menu names instead: the view buttons first, narrowed to at most 80 px
    each, then the stop-capture button, then the label with what is left. An
    item that would end up too narrow to read gets an empty rectangle; the
    view and capture commands stay in the menus. Hidden items keep their fixed
    places, so showing one lays the bar out again (XVisibilityWatcher).

    Pure computation; any thread.
*/
struct XMenuBarLayout
{
    /** The state of one item. */
    enum XState { XABSENT, XHIDDEN, XSHOWN };

    struct XItems
    {
        XState danteView = XABSENT, networkView = XABSENT, projectView = XABSENT;
        XState projectLabel = XABSENT, stopCapture = XABSENT;
    };

    struct XBounds
    {
        juce::Rectangle<int> danteView, networkView, projectView, projectLabel, stopCapture;
    };

    /** The items' bounds on a bar width pixels wide whose menu names end at
        namesEnd. Absent items get empty rectangles. */
    static XBounds XlayOut (int width, int namesEnd, const XItems& items);

    static constexpr int C_top = 1, C_height = 22;
    static constexpr int C_buttonWidth = 80, C_minButtonWidth = 64;
    static constexpr int C_labelWidth = 200, C_labelGap = 20, C_minLabelWidth = 40;
    static constexpr int C_stopWidth = 150, C_minStopWidth = 60;
    static constexpr int C_gap = 4;     ///< kept between the menu names, the stop button and the rest
};

//==============================================================================
/**
    Calls onChange whenever one of the watched components is shown or hidden.
    A component is watched once however often it is added; the watcher leaves
    the components' listener lists when it is destroyed.

    Message thread.
*/
class XVisibilityWatcher : private juce::ComponentListener
{
public:
    explicit XVisibilityWatcher (std::function<void()> onChange);
    ~XVisibilityWatcher() override;

    /** Starts watching component; null is ignored. */
    void XwatchComponent (juce::Component* component);

private:
    void componentVisibilityChanged (juce::Component&) override;
    void componentBeingDeleted (juce::Component&) override;

    std::function<void()> onChange;
    juce::Array<juce::Component*> watched;

    JUCE_DECLARE_NON_COPYABLE (XVisibilityWatcher)
};
