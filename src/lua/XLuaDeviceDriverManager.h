#pragma once

#include <base/core/XListenerList.h>

#include <juce_core/juce_core.h>

#include <atomic>

//==============================================================================
/** Told of driver data, state requests and console lines of the Lua drivers;
    no driver runs in this build, so nothing is told yet. */
class XLuaDeviceDriverListener
{
public:
    virtual ~XLuaDeviceDriverListener() = default;
};

//==============================================================================
/**
    The Lua driver host. This build has no Lua runtime: the debug-logging
    switch exists, so the Troubleshooting menu can show and flip it, and the
    listener list exists, so the DSP proxy manager can register; no driver runs
    and nothing is logged by drivers.

    The singleton is made on first use on the message thread.
*/
class XLuaDeviceDriverManager : public XListenerList<XLuaDeviceDriverListener>
{
public:
    /** Lua driver debug logging on; read by the driver threads once they exist. */
    static std::atomic<bool> C_kavrelDesignerLogMode;

    static XLuaDeviceDriverManager* XgetInstance();

    /** Would start driver driverID for the device at address; without a Lua
        runtime it is refused: false, and message gets the reason and a line
        feed. Message thread. */
    bool XregisterLuaDeviceDriverProcessing (const juce::String& address, int driverID, juce::String& message);

    static const char* const C_noLuaRuntime;

private:
    XLuaDeviceDriverManager() = default;
};
