/*
 * Holds the place, size and visibility of a property box and reports its changed values to
 * listeners. The geometry setters store the new numbers first and then call XapplyBounds, which
 * reads them from the fields.
 */
#include "XPropertyInputBox.h"

const juce::String XPropertyInputBox::C_mixedMarker ("<-->");
const juce::Colour XPropertyInputBox::C_enabledBackgroundColour (0xFFEDEDED);
const juce::Colour XPropertyInputBox::C_disabledBackgroundColour (0xFF9A9A9A);

void XPropertyInputBox::XsetVisible (bool isVisible)
{
    visible = isVisible;
}

void XPropertyInputBox::XsetSizeAndPosition (int newX, int newY, int newWidth, int newHeight)
{
    x = newX;
    y = newY;
    width = newWidth;
    height = newHeight;
    XapplyBounds();
}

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

void XPropertyInputBox::XreportValue (juce::var& value)
{
    // Runs from the last listener to the first. If the call at index 4 of five removes three
    // listeners, i steps to 3 and is then cut to 1, the last index left.
    for (int i = listeners.size() - 1; i >= 0; --i)
    {
        // A listener may have removed itself or others during the last call.
        i = juce::jmin (i, listeners.size() - 1);

        if (i < 0)
            break;

        listeners.getUnchecked (i)->XpropertyDataChangedHandler (propertyId, value);
    }
}
