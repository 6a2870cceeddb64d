#pragma once

#include <atomic>

//==============================================================================
/**
    The Lua driver host. This build has no Lua runtime: only the debug-logging
    switch exists, so the Troubleshooting menu can show and flip it; no driver
    runs and nothing is logged by drivers.
*/
class XLuaDeviceDriverManager
{
public:
    /** Lua driver debug logging on; read by the driver threads once they exist. */
    static std::atomic<bool> C_kavrelDesignerLogMode;

    XLuaDeviceDriverManager() = delete;
};
