// Conmon messages as a receive channel or the local conmon server hands them
// to the kit: the 24-byte head, then every Audinate status accessor on the
// body whatever its type. Checked: every record and text an accessor hands
// out lies inside the body.
//
// Input: the message, head and body.

#include "XFuzzTarget.h"

#include "../../tests/dante/ConmonReadEverything.h"

#include <cstring>
#include <memory>

KAVREL_FUZZ_TARGET (DanteConmonMessage)
{
    // An exact-size copy, so a read past the message's end is caught.
    std::unique_ptr<std::uint8_t[]> message (new std::uint8_t[size > 0 ? size : 1]);

    if (size > 0)
        std::memcpy (message.get(), data, size);

    conmon_read_everything::message ([] (bool condition, const char* what) { XfuzzCheck (condition, what); },
                                     message.get(), size);
    return 0;
}
