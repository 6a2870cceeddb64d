#include "XLuaDeviceDriverManager.h"

std::atomic<bool> XLuaDeviceDriverManager::C_kavrelDesignerLogMode { false };
