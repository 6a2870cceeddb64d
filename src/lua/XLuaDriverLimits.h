#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>

//==============================================================================
/** The limits one Lua driver runs under, taken from the settings when it is
    registered. */
struct XLuaDriverLimits
{
    size_t memoryBytes = 64u * 1024u * 1024u;   ///< the most its Lua state may hold
    int cpuMs = 2000;                            ///< the CPU time of one callback
    int sleepMs = 10000;                         ///< the longest XSleep
    juce::int64 replyBytes = 16 * 1024 * 1024;   ///< the largest URL or HTTP reply read
    int httpConnectMs = 10000;                   ///< each connect of an HTTP or URL client
    int httpTransferMs = 60000;                  ///< each whole HTTP or URL request

    /** The limits of XSystemSetting. Message thread. */
    static XLuaDriverLimits XfromSettings();
};
