#include "XLuaDeviceDriverManager.h"

std::atomic<bool> XLuaDeviceDriverManager::C_kavrelDesignerLogMode { false };

XLuaDeviceDriverManager* XLuaDeviceDriverManager::XgetInstance()
{
    static XLuaDeviceDriverManager manager;
    return &manager;
}

const char* const XLuaDeviceDriverManager::C_noLuaRuntime = "Lua device drivers are not available in this version.";

bool XLuaDeviceDriverManager::XregisterLuaDeviceDriverProcessing (const juce::String& address, int driverID,
                                                                  juce::String& message)
{
    message << C_noLuaRuntime << " (driver " << driverID << ", " << address << ")\n";
    return false;
}
