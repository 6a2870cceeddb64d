/*
 * Gives title-bar tests a listener that turns reports into text, a way to make mouse events by
 * hand and a way to see what was drawn. A test hands a made event to a component's mouse handler
 * and compares the listener's reports, which stay in order of arrival, with the texts it expects.
 */
#pragma once

#include "XWidgetTestSupport.h"

#include <gui/titlebars/XTitleBar.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>
#include <vector>

//==============================================================================
/** Records every title-bar report as one short text ("button 0", "zoom 1"...). */
struct XRecordingTitleBarListener : public XTitleBarListener
{
    void XtitleDragStartHandler() override                  { reports.push_back ("dragStart"); }
    void XtitleDragEndHandler() override                    { reports.push_back ("dragEnd"); }
    void XtitleDragEventHandler (int dx, int dy) override   { reports.push_back ("drag " + std::to_string (dx) + "," + std::to_string (dy)); }
    void XtitleDoubleClickedHandler() override              { reports.push_back ("double"); }
    void XtitleSelectedHandler() override                   { reports.push_back ("selected"); }
    void XtitleButtonActionHandler (int button) override    { reports.push_back ("button " + std::to_string (button)); }
    void XtitleComboBoxActionHandler (int id) override      { reports.push_back ("combo " + std::to_string (id)); }
    // Two decimals are kept, so 1.25 reads "zoom 1.25" and a test need not match a double exactly.
    void XtitleZoomScaleChangedHandler (double s) override  { reports.push_back ("zoom " + juce::String (s, 2).toStdString()); }

    std::vector<std::string> reports;
};

/** A mouse event on c at position, pressed at down, with the given buttons. */
inline juce::MouseEvent XmakeMouseEvent (juce::Component& c, juce::Point<float> position,
                                         juce::Point<float> down, juce::ModifierKeys mods)
{
    // Both points are relative to c, which is also the event's originator. The drag distance
    // follows from them: position (15, 4) pressed at (10, 4) is 5 to the right. The click count is
    // 1 and the dragged flag stays false.
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, mods,
                             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                             juce::MouseInputSource::defaultTiltY, &c, &c, juce::Time(), down, juce::Time(), 1, false);
}

/** The component drawn into an image of its size. */
inline juce::Image XsnapshotOf (juce::Component& c)
{
    // At scale 1 a pixel of the image is a unit of the component.
    return c.createComponentSnapshot (c.getLocalBounds(), true, 1.0f);
}
