#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

//==============================================================================
/**
    Told of every edit that a property widget accepts.

    Called on the message thread, synchronously from inside the widget's own
    component callback.
*/
class XPropertyInputBoxListener
{
public:
    virtual ~XPropertyInputBoxListener() = default;

    /** The user changed the value of propertyId to value. */
    virtual void XpropertyDataChangedHandler (int propertyId, juce::var& value) = 0;
};

//==============================================================================
/**
    The base of every property editor of the property sheet and the setup
    screens. A widget owns one JUCE component (XgetPropertyUI) that its owner
    adds to its own component; the widget records the geometry and visibility it
    was given, the two flags that decide the mixed display, and the receivers of
    its reports.

    The widget is "mixed" while multipleSelection is set and sameValue clear: the
    shown value was collected from several objects holding different values, and
    the widget shows a mixed display ("<-->" for the text boxes) instead.

    Message thread only.
*/
class XPropertyInputBox
{
public:
    /** The marker shown instead of a value in the mixed state; never reported. */
    static const juce::String C_mixedMarker;

    /** The numeric widgets' "no value": 0x80000001, one above the smallest int. */
    static constexpr int C_noValue = -2147483647;

    /** Backgrounds of the widgets' components when enabled and disabled. */
    static const juce::Colour C_enabledBackgroundColour;
    static const juce::Colour C_disabledBackgroundColour;

    XPropertyInputBox() = default;
    virtual ~XPropertyInputBox() = default;

    //==============================================================================
    /** Records the flag and shows or hides the component of XgetPropertyUI. */
    virtual void XsetVisible (bool visible);

    /** Records the bounds (pixels, owner's coordinates) and applies them. */
    virtual void XsetSizeAndPosition (int x, int y, int width, int height);

    /** Records width and height and applies the recorded rectangle. */
    virtual void XsetSize (int width, int height);

    /** Records x and y and applies the recorded rectangle. */
    virtual void XsetPosition (int x, int y);

    /** The height the widget asks for at boxWidth to show its value whole:
        rowHeight, the height of its kind's row, unless it says otherwise. */
    virtual int XgetWantedHeight (int boxWidth, int rowHeight)    { juce::ignoreUnused (boxWidth); return rowHeight; }

    /** Whether the user may edit the value. */
    virtual void XsetEnable (bool enabled) = 0;

    /** The component the owner adds to its own; owned by the widget. */
    virtual juce::Component* XgetPropertyUI() = 0;

    /** Shows the mixed display. */
    virtual void XsetMultipleDataValue() = 0;

    //==============================================================================
    /** True while the mixed display applies. */
    bool XisMixed() const noexcept              { return multipleSelection && ! sameValue; }

    /** Appends listener (not owned) unless it is null or already in the list. */
    void XaddPropertyListener (XPropertyInputBoxListener* listener);

    //==============================================================================
    int propertyId = -1;
    bool multipleSelection = false;
    bool sameValue = true;
    bool visible = false;
    int x = 0, y = 0, width = 0, height = 0;

    /** The receivers of reports, not owned; a listener leaves before it dies. */
    juce::Array<XPropertyInputBoxListener*> listeners;

protected:
    /** Calls every listener, last added first, with (propertyId, value). The
        position is clamped to the list's length before each call, so a listener
        may remove entries while it is being called. */
    void XreportValue (juce::var& value);

    /** Reports value and remembers it in last, unless it is the value last
        reported and the display is not mixed: on a mixed display any choice,
        even the remembered one, is the user's new value for every object. */
    template <typename Value>
    void XreportChangedValue (Value& last, const Value& value)
    {
        if (value == last && ! XisMixed())
            return;

        last = value;
        juce::var report (value);
        XreportValue (report);
    }

    /** Lays the widget's components out on the recorded rectangle; the base
        gives it to the component of XgetPropertyUI. */
    virtual void XapplyBounds();

private:
    JUCE_DECLARE_NON_COPYABLE (XPropertyInputBox)
};
