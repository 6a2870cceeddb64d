/*
 * Holds the geometry, visibility and reporting shared by the property widgets. Each geometry
 * setter records its values first and then calls the virtual XapplyBounds, so a derived widget
 * lays out its children from the complete stored rectangle.
 */
#include "XPropertyInputBox.h"

#include <base/core/XListenerList.h>

const juce::String XPropertyInputBox::C_mixedMarker ("<-->");
const juce::Colour XPropertyInputBox::C_enabledBackgroundColour (0xFFEDEDED);
const juce::Colour XPropertyInputBox::C_disabledBackgroundColour (0xFF9A9A9A);

void XPropertyInputBox::XsetVisible (bool isVisible)
{
    visible = isVisible;
    XgetPropertyUI()->setVisible (isVisible);
}

void XPropertyInputBox::XapplyBounds()
{
    XgetPropertyUI()->setBounds (x, y, width, height);
}

void XPropertyInputBox::XsetSizeAndPosition (int newX, int newY, int newWidth, int newHeight)
{
    x = newX;
    y = newY;
    width = newWidth;
    height = newHeight;
    XapplyBounds();
}

// Keeps the recorded position, which is (0, 0) until one is set.
void XPropertyInputBox::XsetSize (int newWidth, int newHeight)
{
    width = newWidth;
    height = newHeight;
    XapplyBounds();
}

void XPropertyInputBox::XsetPosition (int newX, int newY)
{
    x = newX;
    y = newY;
    XapplyBounds();
}

void XPropertyInputBox::XaddPropertyListener (XPropertyInputBoxListener* listener)
{
    if (listener != nullptr)
        listeners.addIfNotAlreadyThere (listener);
}

// The listeners receive the same var by reference, so a change made by one is seen by those called
// after it.
void XPropertyInputBox::XreportValue (juce::var& value)
{
    XcallListenersLastFirst (listeners, [this, &value] (XPropertyInputBoxListener& l)
    {
        l.XpropertyDataChangedHandler (propertyId, value);
    });
}
