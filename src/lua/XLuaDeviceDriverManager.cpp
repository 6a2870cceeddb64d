#include "XLuaDeviceDriverManager.h"

std::atomic<bool> XLuaDeviceDriverManager::C_kavrelDesignerLogMode { false };

XLuaDeviceDriverManager* XLuaDeviceDriverManager::XgetInstance()
{
    static XLuaDeviceDriverManager manager;
    return &manager;
}
