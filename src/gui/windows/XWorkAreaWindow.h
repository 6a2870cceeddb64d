#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

//==============================================================================
/**
    The plain base of the about screen and the network-interface selection
    screen: paints nothing and ignores the mouse; the screens do their own
    drawing and layout. Message thread only.
*/
class XWorkAreaWindow  : public juce::Component
{
public:
    XWorkAreaWindow() = default;
    ~XWorkAreaWindow() override = default;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XWorkAreaWindow)
};
