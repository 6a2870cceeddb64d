/*
 * Makes a tab strip report a plain click on the current tab as well as a change of tab. A change
 * travels from the button through the tabbed component to currentTabChanged(), which passes it to
 * the listeners; a click on the current tab is sent to the same method by the button itself.
 */
#include "XTabSelectionTitleBar.h"

#include <base/core/XListenerList.h>

namespace
{
    /** The tabbed button bar stays silent when the tab already current is
        clicked; its owner still has to hear it, since the click is how a user
        takes the panel's side panels back from another editor. */
    class XTabSelectionButton : public juce::TabBarButton
    {
    public:
        XTabSelectionButton (const juce::String& name, juce::TabbedButtonBar& bar, XTabSelectionTitleBar& titleBar)
            : juce::TabBarButton (name, bar), owner (titleBar)
        {
        }

        void clicked (const juce::ModifierKeys& mods) override
        {
            // Both are read before the base handles the click, because that makes the clicked tab
            // current: compared afterwards, a change of tab would look like a repeated click and
            // be reported twice.
            const int index = getIndex();
            const bool again = ! mods.isPopupMenu() && owner.getCurrentTabIndex() == index;
            juce::TabBarButton::clicked (mods);

            if (again)
                owner.currentTabChanged (index, owner.getCurrentTabName());
        }

    private:
        XTabSelectionTitleBar& owner;
    };
}

XTabSelectionTitleBar::XTabSelectionTitleBar (juce::Array<juce::String>& tabNames, juce::Colour tabColour)
    : juce::TabbedComponent (juce::TabbedButtonBar::TabsAtTop)
{
    // The last argument hands each empty component to the tabbed component, which deletes it.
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

juce::TabBarButton* XTabSelectionTitleBar::createTabButton (const juce::String& tabName, int)
{
    // The button bar takes ownership of the returned button.
    return new XTabSelectionButton (tabName, getTabbedButtonBar(), *this);
}

void XTabSelectionTitleBar::paint (juce::Graphics& g)
{
    juce::TabbedComponent::paint (g);
    g.setColour (juce::Colours::grey);
    g.drawRect (getLocalBounds().toFloat(), 1.0f);
}
