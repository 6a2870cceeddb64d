#pragma once

#include <juce_core/juce_core.h>

class XDSPGenericParameterID;

//==============================================================================
/**
    Follows the Lua drivers: the values a driver shows on the user-interface
    objects of its device, the values it asks for, and its console. The driver
    manager relays every driver's calls to its own listeners (the DSP proxy
    manager, the driver editor); a processor's own list holds the manager and,
    during its online test, the editor.

    Every call comes from the driver's own thread, while its Lua code runs:
    implementations keep it short, guard their own state and reach views only
    through messages to the message thread.
*/
class XLuaDeviceDriverListener
{
public:
    virtual ~XLuaDeviceDriverListener() = default;

    /** The driver set the value of the user-interface object id names (its key
        attribute 0 is the object's name); create asks for a live counterpart
        when there is none. */
    virtual void XLuaDeviceDriverDataUpdated (XDSPGenericParameterID* id, juce::var& value, bool create) = 0;

    /** The driver asks for the current value of the object id names; the
        listener fills value when it knows it. */
    virtual void XLuaDeviceDriverDataGetState (XDSPGenericParameterID* id, juce::var& value) = 0;

    /** The driver's whole console text after a write. */
    virtual void XLuaDeviceDriverConsoleLogUpdated (juce::String& consoleText) = 0;
};
