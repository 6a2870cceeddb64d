// DDP packets as the Dante kit receives them from a domain manager: the packet
// header, the walk over header extensions and messages, the routing headers
// and the inbound route, then every domain-message decoder on every message.
// Checked: every pointer a reader hands out lies inside the input, and the
// message walk always moves on.
//
// Input: the packet.

#include "XFuzzTarget.h"

#include "../../tests/dante/DdpReadEverything.h"

#include <cstring>
#include <memory>

KAVREL_FUZZ_TARGET (DanteDdpPacket)
{
    // An exact-size copy, so a read past the packet's end is caught.
    std::unique_ptr<std::uint8_t[]> packet (new std::uint8_t[size > 0 ? size : 1]);

    if (size > 0)
        std::memcpy (packet.get(), data, size);

    ddp_read_everything::packet ([] (bool condition, const char* what) { XfuzzCheck (condition, what); },
                                 packet.get(), size);
    return 0;
}
