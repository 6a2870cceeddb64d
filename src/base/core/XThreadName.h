#pragma once

#include <juce_core/juce_core.h>

//==============================================================================
/**
    The name a thread of ours shows to the system (ps, top, /proc, debuggers).

    JUCE hands a juce::Thread's name to the system unchanged as the thread
    starts, and Linux refuses a name of more than 15 bytes: a thread named
    "LuaDriverProcessor" or "TCP Server Thread :41201" would show only the
    process's name. So every run() of ours begins with XnameCurrentThread(),
    which gives the system as much of the name as it keeps, from the start.
    The juce::Thread keeps its whole name.

    @code
    void XTCPServer::run()
    {
        XThreadName::XnameCurrentThread();
        ...
    }
    @endcode
*/
struct XThreadName
{
    /** The most bytes of a name Linux keeps for a thread. */
    static constexpr int C_maxSystemBytes = 15;

    /** The start of name that the system keeps: at most C_maxSystemBytes
        bytes of UTF-8, ended at a whole character. */
    static juce::String XgetSystemName (const juce::String& name);

    /** Gives the calling thread's system name the start of its juce::Thread's
        name (XgetSystemName); nothing on a thread that is no juce::Thread or
        has no name. The thread itself calls it, first in its run(). */
    static void XnameCurrentThread();
};
