// Messages of the local conmon server as the conmon client receives them: the
// validator, then the reader of each message it accepts (connect response,
// networks, subscription changes) and every Audinate accessor on a carried
// conmon message. Checked: what the validator accepts, the readers read
// inside the message and bound their counts.
//
// Input: one IPC message (host byte order, as on this machine).

#include "XFuzzTarget.h"

#include "../../tests/dante/ConmonReadEverything.h"

#include <cstring>
#include <memory>

KAVREL_FUZZ_TARGET (DanteConmonIpc)
{
    // An exact-size copy, so a read past the message's end is caught.
    std::unique_ptr<std::uint8_t[]> message (new std::uint8_t[size > 0 ? size : 1]);

    if (size > 0)
        std::memcpy (message.get(), data, size);

    conmon_read_everything::ipc ([] (bool condition, const char* what) { XfuzzCheck (condition, what); },
                                 message.get(), size);
    return 0;
}
