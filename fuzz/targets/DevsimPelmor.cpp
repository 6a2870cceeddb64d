// The device simulator's Pelmor devices: request frames of a control or an
// update connection (every command word, file and image transfers, the preset
// directory, subscriptions) and datagrams addressed to a device, answered as
// the simulator answers them. The frames are cut from the input as the
// simulator's sessions cut a stream: from an escape byte to the next carriage
// return.
//
// Input: one byte choosing the path (modulo 3: control connection, update
// connection, datagram), then the bytes.

#include "XFuzzTarget.h"

#include <pelmor/XDevsimPelmorDevice.h>

#include <algorithm>

KAVREL_FUZZ_TARGET (DevsimPelmor)
{
    XFuzzInput input (data, size);
    const int path = input.takeByte() % 3;
    const auto rest = input.takeRest();
    const auto* bytes = static_cast<const std::uint8_t*> (rest.getData());
    const auto* end = bytes + rest.getSize();

    XDevsimPelmorDevice device (0, 0x7F000002u);

    if (path == 2)
    {
        device.answerDatagram (bytes, rest.getSize());
        return 0;
    }

    for (auto* start = std::find (bytes, end, (std::uint8_t) 0x1B); start != end;)
    {
        auto* stop = std::find (start + 1, end, (std::uint8_t) 0x0D);

        if (stop == end)
            break;

        for (const auto& answer : device.answer (start, (std::size_t) (stop + 1 - start), path == 1))
            XfuzzCheck (! answer.empty(), "an answer holds bytes");

        start = std::find (stop + 1, end, (std::uint8_t) 0x1B);
    }

    return 0;
}
