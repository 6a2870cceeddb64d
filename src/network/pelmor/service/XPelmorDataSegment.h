#pragma once

#include <network/pelmor/XPelmorMessage.h>

//==============================================================================
/**
    The segments of a received Pelmor message that carry data, one at a time,
    with the target each names; segments without data are passed over, as
    every reader of device replies and datagrams does.

    @code
    XPelmorDataSegment segment;

    while (segment.XreadNext (message))
        if (segment.id == PELMOR_TARGET_SYS_IP) ...
    @endcode

    The data points into the message's buffer: valid while that is.
*/
struct XPelmorDataSegment
{
    KavrelSystemTargetID id {};
    const unsigned char* data = nullptr;
    juce::uint32 length = 0;

    /** Moves on to the message's next segment with data; false at the end. */
    bool XreadNext (XPelmorMessage& message)
    {
        const unsigned char* target = nullptr;
        juce::uint32 targetLength = 0;

        while (message.XinterpretNextSegment (target, targetLength, data, length))
        {
            if (data != nullptr && length > 0)
            {
                id = XPelmorMessage::XdetermineTargetID (target, targetLength);
                return true;
            }
        }

        return false;
    }
};
