// A device-side TCP connection of the Ostrevin protocol: the byte stream cut
// into frames exactly as the connection's processor cuts it (XnextStep), each
// frame answered by the service in the device role (discovery, exchanges,
// and the loads of panel and other files, which it writes into the data
// folder). Checked: a frame is only taken whole, inside the bytes held, and
// every reply fits its block.
//
// Input: one byte giving the size of the pieces the stream arrives in (1 to
// 256), then the stream.

#include "XFuzzTarget.h"

#include <network/ostrevin/XOstrevinService.h>
#include <network/ostrevin/XTCPOstrevinProcessor.h>

#include <cstring>
#include <vector>

KAVREL_FUZZ_TARGET (OstrevinServiceTCP)
{
    XFuzzScope scope;
    XFuzzInput input (data, size);
    auto* service = XOstrevinService::XgetInstance();

    const size_t piece = (size_t) input.takeByte() + 1;
    const auto stream = input.takeRest();
    const auto* bytes = static_cast<const juce::uint8*> (stream.getData());

    juce::MemoryBlock received (XTCPOstrevinProcessor::C_initialBlockSize), reply (XTCPOstrevinProcessor::C_initialBlockSize);
    size_t held = 0, offset = 0;

    for (;;)
    {
        size_t needed = 0;
        juce::uint32 length = 0;
        const auto step = XTCPOstrevinProcessor::XnextStep (static_cast<const juce::uint8*> (received.getData()), held,
                                                             needed, length);

        if (step == XTCPOstrevinProcessor::XStreamStep::tooLarge)
            break;

        if (step != XTCPOstrevinProcessor::XStreamStep::needMore && step != XTCPOstrevinProcessor::XStreamStep::frame)
        {
            held = 0;
            continue;
        }

        if (needed > received.getSize())
            received.setSize (needed);

        if (step == XTCPOstrevinProcessor::XStreamStep::needMore)
        {
            if (offset >= stream.getSize())
                break;

            const auto n = juce::jmin (piece, stream.getSize() - offset, received.getSize() - held);
            std::memcpy (static_cast<juce::uint8*> (received.getData()) + held, bytes + offset, n);
            held += n;
            offset += n;
            continue;
        }

        XfuzzCheck (needed <= held && needed == (size_t) length + 2, "a frame is taken whole from the bytes held");

        // The frame alone in a block of its own size, so a read past it is caught.
        juce::MemoryBlock request (received.getData(), needed);
        auto replyLength = (unsigned int) reply.getSize();
        unsigned char status = 0;
        service->XtcpMessageHandler (1, request, length, reply, &replyLength, &status);
        XfuzzCheck (replyLength <= reply.getSize(), "a reply fits its block");

        held -= needed;

        if (held > 0)
            std::memmove (received.getData(), static_cast<juce::uint8*> (received.getData()) + needed, held);
    }

    return 0;
}
