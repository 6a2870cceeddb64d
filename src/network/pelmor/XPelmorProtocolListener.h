#pragma once

#include <juce_core/juce_core.h>

//==============================================================================
/** Takes the frames a Pelmor client connection reads on its own thread. */
class XPelmorProtocolListener
{
public:
    virtual ~XPelmorProtocolListener() = default;

    /** One complete frame (ESC through CR; the first length bytes of frame are
        valid) from the connection to ip:port of the device deviceId. Called
        on the connection's thread. */
    virtual void XpelmorMessageHandler (juce::uint64 deviceId, juce::String& ip, int port,
                                        juce::MemoryBlock& frame, unsigned int length) = 0;
};
