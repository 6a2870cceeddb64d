// SAP packets as the Dante kit's AES67 listener receives them on port 9875:
// the packet check, the SDP parse and the stream list, fed the packet, the
// same packet again and its deletion twin.
// Checked: the list never holds more than its cap, and a deletion of an
// announced stream empties it again.
//
// Input: the datagram (at most the listener's 500-byte buffer).

#include "XFuzzTarget.h"

#include <dante/kit/browse/db_browse_sap.h>

#include <cstring>
#include <memory>

KAVREL_FUZZ_TARGET (DanteSapPacket)
{
    const std::size_t length = size > DB_BROWSE_SAP_BUFFER_SIZE ? DB_BROWSE_SAP_BUFFER_SIZE : size;
    std::unique_ptr<std::uint8_t[]> packet (new std::uint8_t[length > 0 ? length : 1]);

    if (length > 0)
        std::memcpy (packet.get(), data, length);

    db_browse_sap* sap = nullptr;

    if (db_browse_sap_new (nullptr, &sap) != AUD_SUCCESS)
        return 0;

    const bool accepted = db_browse_sap_parse (sap, packet.get(), length) == AUD_SUCCESS;
    db_browse_sap_parse (sap, packet.get(), length);
    XfuzzCheck (db_browse_get_aes67_node_count (sap) <= 1, "one packet announces one stream");

    if (accepted && length > 0 && (packet[0] & 0x04) == 0)
    {
        packet[0] |= 0x04;
        db_browse_sap_parse (sap, packet.get(), length);
        XfuzzCheck (db_browse_get_aes67_node_count (sap) == 0, "the deletion removes the stream");
    }

    db_browse_aes67_node_timeout_process (sap);
    db_browse_sap_delete (sap);
    return 0;
}
