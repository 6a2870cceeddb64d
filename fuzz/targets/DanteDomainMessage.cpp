// One domain message as the Dante kit decodes it out of a DDP packet: the
// message header, then the lookup-update and device-record reader, the
// domain-list and item readers, the ARCP response and the conmon monitoring,
// subscribe-response and subscription-status readers. Checked: every string,
// TXT record and carried message a decoder hands out lies wholly inside the
// input.
//
// Input: the message.

#include "XFuzzTarget.h"

#include "../../tests/dante/DdpReadEverything.h"

#include <cstring>
#include <memory>

KAVREL_FUZZ_TARGET (DanteDomainMessage)
{
    std::unique_ptr<std::uint8_t[]> bytes (new std::uint8_t[size > 0 ? size : 1]);

    if (size > 0)
        std::memcpy (bytes.get(), data, size);

    auto check = [] (bool condition, const char* what) { XfuzzCheck (condition, what); };
    ddp_message_reader message {};

    if (ddp_message_init_read (&message, bytes.get(), size) == AUD_SUCCESS)
        ddp_read_everything::message (check, bytes.get(), size, message);

    return 0;
}
