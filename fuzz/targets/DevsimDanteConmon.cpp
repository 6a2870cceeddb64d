// The device simulator's Dante devices on the stand-in's conmon link: one
// datagram (24-byte conmon head and a body) as a device answers it. Checked:
// every answer is one whole conmon message whose head gives its size.
//
// Input: the datagram.

#include "XFuzzTarget.h"

#include <dante/XDevsimDanteConmon.h>

#include <cstring>
#include <memory>

KAVREL_FUZZ_TARGET (DevsimDanteConmon)
{
    std::unique_ptr<std::uint8_t[]> datagram (new std::uint8_t[size > 0 ? size : 1]);

    if (size > 0)
        std::memcpy (datagram.get(), data, size);

    XDevsimDanteProfile profile;
    profile.model = "KV-Fuzz";
    profile.interfaces = 2;
    XDevsimDanteConmon device (profile, 7, 0xC6120010u, 0xFFFFFF00u);

    for (const auto& answer : device.respond (datagram.get(), size))
        XfuzzCheck (answer.size() >= 24 && ((std::size_t) answer[2] << 8 | answer[3]) == answer.size(),
                    "an answer is one whole conmon message");

    return 0;
}
