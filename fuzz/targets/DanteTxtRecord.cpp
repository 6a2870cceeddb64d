// DNS-SD TXT records of the Dante service types as a device advertises them:
// the entry cursor, the key look-ups, and the media-device, conmon-device,
// via, channel, safe-mode and upgrade-mode readers, all on the same bytes.
// Checked: the cursor always moves on and stays inside the record, and every
// value a look-up hands out lies inside it.
//
// Input: the TXT record's bytes.

#include "XFuzzTarget.h"

#include <dante/kit/dnssd/dante_txt.h>

#include <cstring>
#include <memory>

KAVREL_FUZZ_TARGET (DanteTxtRecord)
{
    // The platform never hands out more than a 16-bit length.
    const std::size_t length = size > 65535 ? 65535 : size;
    std::unique_ptr<std::uint8_t[]> txt (new std::uint8_t[length > 0 ? length : 1]);

    if (length > 0)
        std::memcpy (txt.get(), data, length);

    dt_dnssd_txt_cursor cursor;
    dt_dnssd_txt_cursor_init (&cursor, txt.get(), length);
    dt_dnssd_txt_nvpair pair;
    std::uint64_t consumed = 0;

    for (int n; (n = dt_dnssd_txt_nvpair_unpack_next (&cursor, &pair)) > 0;)
    {
        consumed += (std::uint64_t) n + 1;
        XfuzzCheck (consumed <= length, "the cursor stays inside the record");
        std::uint64_t valueLength = 0;

        if (const char* value = dt_dnssd_txt_nvpair_value (&pair, &valueLength))
            XfuzzCheck (value >= pair.text && value + valueLength < pair.text + sizeof (pair.text),
                        "a value lies inside its pair");
    }

    for (const char* key : { "id", "rate", "enc", "default", "safe", "upgr", "process", "mf" })
    {
        std::uint8_t valueLength = 0;

        if (const std::uint8_t* value = dt_dnssd_txt_get_value (txt.get(), length, key, &valueLength))
            XfuzzCheck (value >= txt.get() && value + valueLength <= txt.get() + length, "a value lies inside the record");

        dt_dnssd_txt_contains_key (txt.get(), length, key);
    }

    dante_txt_arcp arcp;
    dante_txt_arcp_read (&arcp, txt.get(), length);
    XfuzzCheck (std::memchr (arcp.router_info, 0, sizeof (arcp.router_info)) != nullptr, "router info is terminated");

    dante_txt_cmcp cmcp;
    dante_txt_cmcp_read (&cmcp, txt.get(), length);

    dante_instance_id id;
    dante_version minimum;
    dante_version current;
    parse_via_txt_record (nullptr, "fuzz", txt.get(), (std::uint16_t) length, &id, &minimum, &current);

    dante_txt_channel channel;
    dante_txt_channel_read (&channel, txt.get(), length);

    std::uint16_t value = 0;
    dante_txt_mode_read (txt.get(), length, "safe", &id, &value);
    dante_txt_mode_read (txt.get(), length, "upgr", &id, &value);
    return 0;
}
