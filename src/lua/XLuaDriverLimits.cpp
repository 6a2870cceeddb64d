/*
 * Reads the limits from the settings, raising zero or negative values to 1; the two HTTP times
 * keep their defaults.
 */
#include "XLuaDriverLimits.h"

#include <base/settings/XSystemSetting.h>

XLuaDriverLimits XLuaDriverLimits::XfromSettings()
{
    const auto& settings = XSystemSetting::XgetSettings();
    XLuaDriverLimits limits;
    limits.memoryBytes = (size_t) juce::jmax (1, settings.luaDriverMemoryLimitMB) * 1024u * 1024u;
    limits.cpuMs = juce::jmax (1, settings.luaDriverCPULimitMs);
    limits.sleepMs = juce::jmax (1, settings.luaDriverSleepLimitMs);
    // Widened before multiplying: 2048 MB would overflow a 32-bit int.
    limits.replyBytes = (juce::int64) juce::jmax (1, settings.luaDriverReplyLimitMB) * 1024 * 1024;
    return limits;
}
