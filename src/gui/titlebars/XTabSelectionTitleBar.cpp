#include "XTabSelectionTitleBar.h"

#include <base/core/XListenerList.h>

XTabSelectionTitleBar::XTabSelectionTitleBar (juce::Array<juce::String>& tabNames, juce::Colour tabColour)
    : juce::TabbedComponent (juce::TabbedButtonBar::TabsAtTop)
{
    for (const auto& name : tabNames)
        addTab (name, tabColour, new juce::Component(), true);

    setTabBarDepth (C_tabBarDepth);
}

XTabSelectionTitleBar::~XTabSelectionTitleBar() = default;

void XTabSelectionTitleBar::XaddTabSelectionListener (XTabSelectionTitleBarListener* listener)
{
    if (listener != nullptr)
        listeners.addIfNotAlreadyThere (listener);
}

void XTabSelectionTitleBar::currentTabChanged (int newCurrentTabIndex, const juce::String& newCurrentTabName)
{
    XcallListenersLastFirst (listeners, [&] (XTabSelectionTitleBarListener& l)
    {
        l.XtitleBarSelectionChanged (newCurrentTabIndex, newCurrentTabName);
    });
}

void XTabSelectionTitleBar::paint (juce::Graphics& g)
{
    juce::TabbedComponent::paint (g);
    g.setColour (juce::Colours::grey);
    g.drawRect (getLocalBounds().toFloat(), 1.0f);
}
