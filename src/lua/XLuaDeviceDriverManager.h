#pragma once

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
class XLuaDeviceDriverManager
{
public:
    /** Lua driver debug logging on; read by the driver threads once they exist. */
    static std::atomic<bool> C_kavrelDesignerLogMode;

    static XLuaDeviceDriverManager* XgetInstance();

    /** Appends listener unless null or already listed; not owned. */
    void XaddListener (XLuaDeviceDriverListener* listener)
    {
        if (listener != nullptr)
            listeners.addIfNotAlreadyThere (listener);
    }

    void XremoveListener (XLuaDeviceDriverListener* listener)   { listeners.removeFirstMatchingValue (listener); }

    const juce::Array<XLuaDeviceDriverListener*>& XgetListeners() const noexcept  { return listeners; }

private:
    XLuaDeviceDriverManager() = default;

    juce::Array<XLuaDeviceDriverListener*> listeners;
};
