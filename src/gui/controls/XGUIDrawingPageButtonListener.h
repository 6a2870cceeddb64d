#pragma once

#include <juce_core/juce_core.h>

//==============================================================================
/**
    Told by the page buttons of a control panel page when the operator presses
    them: a page button names the page to show, the logout buttons ask to log
    out of the page or of the whole panel. The display showing the page
    listens and hands the request to the window hosting it.

    Message thread.
*/
class XGUIDrawingPageButtonListener
{
public:
    virtual ~XGUIDrawingPageButtonListener() = default;

    virtual void XpageButtonPressedHandler (const juce::String& pageName) = 0;
    virtual void XpageLogoutPressedHandler() = 0;
    virtual void XpanelLogoutPressedHandler() = 0;
};
