#pragma once

#include <juce_core/juce_core.h>

//==============================================================================
/**
    A window hosting operate-mode control displays: told when the operator
    pressed a page button (the page to show) or a logout button on the shown
    page. The window decides what happens; the display only forwards.

    The host adds itself to a display's list and removes itself before it
    goes. Message thread.
*/
class XControlPanelPageChangeListener
{
public:
    virtual ~XControlPanelPageChangeListener() = default;

    virtual void XpageChangeRequestHandler (const juce::String& pageName) = 0;
    virtual void XpageLogoutRequestHandler() = 0;
    virtual void XpanelLogoutRequestHandler() = 0;
};
