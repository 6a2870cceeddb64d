/*
 * Keeps the messages of one device with their send timing and decides, tick by tick, when each is
 * due. The arrays run in parallel, so an entry must be added to all of them together, and
 * XisTimeout has to be called once per C_tickMs for each index.
 */
#include "XGenericMessageProcessingList.h"

XGenericMessageProcessingList::XGenericMessageProcessingList (const XGenericProtocolDescription* p, const juce::String& ip,
                                                              int remote, int local)
    : protocol (p), deviceIP (ip), remotePort (remote), localUDPPort (local)
{
}

bool XGenericMessageProcessingList::XaddProcessingMessage (XGenericMessage* message, int period, int startOffset, int sendGap)
{
    if (message == nullptr)
        return false;

    // From here on a refused duplicate is deleted on return, so the caller must not use the
    // pointer after false.
    std::unique_ptr<XGenericMessage> owned (message);

    for (auto* held : messages)
        if (held->XgetDescription() == message->XgetDescription())
            return false;

    int firstCounter = 0;

    // Starts part way through the period: with period 1000 and offset 200 the counter begins at
    // 800 and the first send comes after 200.
    if (period > 0)
        firstCounter = startOffset > 0 ? period - startOffset : period;

    periods.add (period);
    startOffsets.add (startOffset);
    counters.add (firstCounter);
    sendGaps.add (sendGap);
    buffers.add (message->XgetMessageBuffer());
    lengths.add (message->XgetMessageLength());
    messages.add (owned.release());
    return true;
}

bool XGenericMessageProcessingList::XisTimeout (int index, int)
{
    if (! juce::isPositiveAndBelow (index, periods.size()) || ! juce::isPositiveAndBelow (index, counters.size())
        || ! juce::isPositiveAndBelow (index, startOffsets.size()))
        return false;

    auto& counter = counters.getReference (index);
    auto& offset = startOffsets.getReference (index);
    const int period = periods.getUnchecked (index);

    // Counted wide: periods and offsets come from the protocol file and may
    // lie next to the int range.
    const auto next = (juce::int64) counter + C_tickMs;

    if (period < 1)
    {
        // Without a period the message is sent once, after its offset; setting the offset to -1
        // then marks it as spent.
        if (offset <= 0)
            return false;

        if (next <= offset)
        {
            counter = (int) next;
            return false;
        }

        counter = 0;
        offset = -1;
        return true;
    }

    if (next < period)
    {
        counter = (int) next;
        return false;
    }

    counter = 0;
    return true;
}
