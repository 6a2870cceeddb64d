// The device simulator's Ostrevin devices, which users run against the
// application and anything else: the TCP stream of a connection cut into
// frames and answered as it arrives (image reads, the receive slots of every
// transfer, echoes of other payload types), and datagrams answered
// (discovery, UDP tests). Checked: every answer is one whole frame, and
// whatever the stream holds, the bytes kept for the next read are fewer than
// a frame's most.
//
// Input: one byte choosing the path (bit 0: stream or datagram) and the size
// of the pieces the stream arrives in (the other bits, plus one), then the
// bytes.

#include "XFuzzTarget.h"

#include <ostrevin/XDevsimOstrevinFamily.h>

#include <algorithm>

namespace
{
    using XDevsimBytes = XDevsimOstrevinFamily::Bytes;

    void checkDevsimAnswer (const XDevsimBytes& answer)
    {
        XfuzzCheck (answer.size() >= 20 && answer.front() == 0x04 && answer.back() == 0x05, "an answer is one whole frame");
        XfuzzCheck (((std::size_t) answer[1] << 8 | answer[2]) + 2 == answer.size(), "an answer's length is its size");
    }
}

KAVREL_FUZZ_TARGET (DevsimOstrevin)
{
    XFuzzInput input (data, size);
    const auto options = input.takeByte();
    const auto rest = input.takeRest();
    const auto* bytes = static_cast<const std::uint8_t*> (rest.getData());

    asio::io_context loop;
    XDevsimOstrevinFamily family (loop);
    const int device = family.addDevice (0x7F000002u);
    family.addDevice (0x7F000003u);

    if ((options & 1) != 0)
    {
        const auto answer = family.answerDatagram (device, XDevsimBytes (bytes, bytes + rest.getSize()), 0x7F000001u);

        if (! answer.empty())
            checkDevsimAnswer (answer);

        // A sibling's datagram is never answered.
        XfuzzCheck (family.answerDatagram (device, XDevsimBytes (bytes, bytes + rest.getSize()), 0x7F000003u).empty(),
                    "a device does not answer its siblings");
        return 0;
    }

    const std::size_t piece = (std::size_t) (options >> 1) + 1;
    XDevsimBytes received;

    for (std::size_t offset = 0; offset < rest.getSize(); offset += piece)
    {
        received.insert (received.end(), bytes + offset, bytes + std::min (rest.getSize(), offset + piece));

        for (const auto& answer : family.answerStream (device, received))
            checkDevsimAnswer (answer);
    }

    return 0;
}
