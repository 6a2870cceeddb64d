#pragma once

#include <juce_core/juce_core.h>

#include <map>

//==============================================================================
/**
    The threads of this process by name (from /proc/self/task), for tests that
    check a shut-down leaves none of its own behind.
*/
struct XThreadCensus
{
    /** Each thread name of this process with the number of threads of that name. */
    static std::map<juce::String, int> Xtake();

    /** The threads of now that were not in before, one entry per thread.
        A thread that has ended its work may still be listed for a moment while
        the kernel takes it down, so this waits up to timeoutMs for them to
        go: a leak is one that stays. */
    static juce::StringArray XnewSince (const std::map<juce::String, int>& before, int timeoutMs = 2000);
};
