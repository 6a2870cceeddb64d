#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

//==============================================================================
/**
    Told which tab of an XTabSelectionTitleBar became the current one. Called on
    the message thread. A listener must leave the bar's list
    (XTabSelectionTitleBar::listeners) before it is destroyed.
*/
class XTabSelectionTitleBarListener
{
public:
    virtual ~XTabSelectionTitleBarListener() = default;

    /** Tab index (0-based) named name became the current tab. */
    virtual void XtitleBarSelectionChanged (int index, const juce::String& name) = 0;
};

//==============================================================================
/**
    A tab strip used as the title of a paged editor: one tab per page name; the
    owner switches its pages when the current tab changes. The tabs carry empty
    components of their own, so the bar is only the strip (25 px deep).

    Message thread only.
*/
class XTabSelectionTitleBar : public juce::TabbedComponent
{
public:
    /** Adds one tab per name, in order, all in tabColour. The first tab becomes
        current while the bar is built, before any listener can hear it. */
    XTabSelectionTitleBar (juce::Array<juce::String>& tabNames, juce::Colour tabColour);
    ~XTabSelectionTitleBar() override;

    /** Appends listener (not owned) unless it is already in the list. */
    void XaddTabSelectionListener (XTabSelectionTitleBarListener* listener);

    /** Reports the change to every listener, the last added first. */
    void currentTabChanged (int newCurrentTabIndex, const juce::String& newCurrentTabName) override;

    /** Tab buttons that report a click on the tab already current as well. */
    juce::TabBarButton* createTabButton (const juce::String& tabName, int tabIndex) override;

    /** The tabbed component's painting with a 1 px grey outline around it. */
    void paint (juce::Graphics&) override;

    /** The listeners, not owned. A listener leaves the list with
        listeners.removeFirstMatchingValue (this). */
    juce::Array<XTabSelectionTitleBarListener*> listeners;

    static constexpr int C_tabBarDepth = 25;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XTabSelectionTitleBar)
};
