#pragma once

#include <juce_core/juce_core.h>

class XConsolePrompts;

//==============================================================================
/**
    The start of the two troubleshooting recorders: the heartbeat monitor and
    the network message capture. The logger writes their files; stopping them
    is a plain logger call. Message thread only.
*/
class XConsoleCaptures
{
public:
    /** prompts: the explanation box's file chooser; must outlive this. */
    explicit XConsoleCaptures (XConsolePrompts& prompts);

    /** Asks, takes a file to write, empties it and switches the heartbeat
        monitor on, with one ONLINE line for each device online already. */
    void XstartHeartbeatMonitor();

    /** Asks, takes a file to write, empties it and switches the network
        message capture on; false when the user stepped back. */
    bool XstartNetworkMessageCapture();

private:
    /** The explanation of a recorder, then the file it writes; juce::File()
        when the user stepped back. */
    juce::File xaskForRecorderFile (int explanationRow);

    XConsolePrompts& prompts;

    JUCE_DECLARE_NON_COPYABLE (XConsoleCaptures)
};
