#include "XScrollWindow.h"

#include <gui/widgets/XListenerWalk.h>

XScrollWindow::XScrollWindow()
{
    setScrollBarThickness (C_scrollBarThickness);
}

XScrollWindow::~XScrollWindow()
{
    listeners.clear();
}

void XScrollWindow::XsetBackgroundColour (juce::Colour colour)
{
    backgroundColour = colour;
    fillBackground = true;
}

void XScrollWindow::paint (juce::Graphics& g)
{
    if (fillBackground)
        g.fillAll (backgroundColour);
}

void XScrollWindow::resized()
{
    juce::Viewport::resized();

    // What the view holds may lay itself out in the part it shows (an empty
    // page's hint): more than the newly shown strip is drawn anew.
    if (auto* viewed = getViewedComponent())
        viewed->repaint();

    XcallEachListener (listeners, [this] (XScrollWindowListener& l) { l.XscrollWindowResizedHandler (this); });
}

void XScrollWindow::visibleAreaChanged (const juce::Rectangle<int>& area)
{
    XcallEachListener (listeners, [this, &area] (XScrollWindowListener& l)
                    {
                        l.XscrollPositionChangedHandler (this, area.getX(), area.getY());
                    });
}
