/*
 * Reads and builds the bodies of conmon status and control messages. Status readers go through a
 * few bounds-checked helpers that turn missing fields into 0 or null, and they choose offsets by
 * the body version in the first two bytes. Record lookups return pointers into the caller's body,
 * so these last only as long as it does. Control messages are built in order: an init function
 * writes the header and clears flags, setters add values and mark them present, and a size
 * function tells how many bytes to send.
 */
#include "conmon_audinate.h"

#include <dante/kit/dapi/ddp_bytes.h>

#include <cstring>

namespace
{
    // Received bodies are read through these: a field that does not lie wholly
    // inside the bytes that arrived reads as 0.
    bool conmonAudinateFits (conmon_audinate_body_size size, std::uint32_t offset, std::uint32_t length)
    {
        // Offsets are constants or are built from 16-bit fields, so the sum cannot wrap in 32
        // bits. A size above the maximum body fails for each field, since the body array holds no
        // more than that.
        return offset + length <= size && size <= CONMON_MESSAGE_MAX_BODY_SIZE;
    }

    std::uint16_t conmonAudinateU16 (const conmon_message_body_t* body, conmon_audinate_body_size size, std::uint32_t offset)
    {
        return conmonAudinateFits (size, offset, 2) ? ddp_get_u16 (body->data + offset) : 0;
    }

    std::uint32_t conmonAudinateU32 (const conmon_message_body_t* body, conmon_audinate_body_size size, std::uint32_t offset)
    {
        return conmonAudinateFits (size, offset, 4) ? ddp_get_u32 (body->data + offset) : 0;
    }

    std::uint32_t conmonAudinateRawU32 (const std::uint8_t* p)
    {
        // Copied byte for byte, so an address keeps the order it has in the message instead of
        // being converted as ddp_get_u32 values are. memcpy also works at offsets that are not
        // aligned for a 32-bit load.
        std::uint32_t value;
        std::memcpy (&value, p, sizeof (value));
        return value;
    }

    /** A terminated, non-empty text of at most field bytes at offset, or null. */
    const char* conmonAudinateText (const conmon_message_body_t* body, conmon_audinate_body_size size,
                                    std::uint32_t offset, std::uint32_t field)
    {
        if (offset >= size || size > CONMON_MESSAGE_MAX_BODY_SIZE)
            return nullptr;

        // The terminator must lie within both the field and the received bytes: with size 100,
        // offset 64 and a field of 128, the search covers 36 bytes. Text that runs to the end
        // without one gives null, so callers can treat the result as an ordinary C string.
        const std::uint32_t room = size - offset < field ? size - offset : field;
        const auto* text = body->data + offset;

        if (text[0] == 0 || std::memchr (text, 0, room) == nullptr)
            return nullptr;

        return reinterpret_cast<const char*> (text);
    }

    // Writes the first 8 bytes only; the init functions clear what their setters later read back.
    void conmonAudinateInitHeader (conmon_message_body_t* body, std::uint16_t type, std::uint32_t parameter)
    {
        ddp_put_u16 (body->data, CONMON_AUDINATE_BODY_VERSION);
        ddp_put_u16 (body->data + 2, type);
        ddp_put_u32 (body->data + 4, parameter);
    }

    // Indexed by the number in the message, so the order is part of the format: 6 is MASTER and 9
    // is SLAVE. Inserting a name in the middle would mislabel the ones after it.
    const char* const conmonAudinatePortStates[] = { "STARTUP", "INITIALIZING", "FAULTY",       "DISABLED",
                                                     "LISTENING", "PRE_MASTER", "MASTER",       "PASSIVE",
                                                     "UNCALIBRATED", "SLAVE",   "PASSIVE_LISTENING" };

    // Also indexed by the message value, 0 to 6; 3 is SYNC.
    const char* const conmonAudinateServoStates[] = { "FAULTY", "RESET",       "SYNCING", "SYNC",
                                                      "UNKNOWN", "DELAY RESET", "NONE" };

    // Clocking status layout by body version.
    std::uint32_t conmonAudinateClockingPortCountOffset (std::uint16_t version) { return version == 0x0100 ? 20 : 44; }
    // In both layouts the records begin 4 bytes after the port count. Versions other than 0x0100
    // share the later layout, so this function and the one above must change together.
    std::uint32_t conmonAudinateClockingPortsOffset (std::uint16_t version)     { return version == 0x0100 ? 24 : 48; }

    /** The extension block's offset, 0 when there is none inside the body. */
    std::uint32_t conmonAudinateClockingExtension (const conmon_message_body_t* body, conmon_audinate_body_size size)
    {
        const auto version = conmon_audinate_message_get_version (body, size);

        if (version < 0x0400 || version == 0x0100)
            return 0;

        // The block moves with the rest of the body, so its place is read from the message. All 8
        // bytes have to fit, because capabilities are read from its start and the maximum drift
        // from 4 bytes in.
        const std::uint32_t offset = conmonAudinateU16 (body, size, 46);
        return offset != 0 && conmonAudinateFits (size, offset, 8) ? offset : 0;
    }

    /** The count field held to the records of recordSize that fit from first. */
    std::uint16_t conmonAudinateClampCount (std::uint32_t count, conmon_audinate_body_size size, std::uint32_t first,
                                            std::uint32_t recordSize)
    {
        if (first >= size)
            return 0;

        // A partial record at the end is not counted. With size 100, records of 28 from offset 12
        // leave 88 bytes, so 3 fit and a claimed count of 5 becomes 3. Index checks against this
        // result keep record pointers inside the body.
        const std::uint32_t fit = (size - first) / recordSize;
        return (std::uint16_t) (count < fit ? count : fit);
    }

    // Reaches to the end of the flags at bytes 18 and 19, the last field read from such a record.
    const std::uint32_t conmonAudinateIfstatsRecordSize = 20;
    const std::uint32_t conmonAudinateInterfaceRecordSize = 28;
    // Offset of the record in a control message, after the 8-byte header and 8 bytes describing
    // the record; not a size.
    const std::uint32_t conmonAudinateInterfaceControlRecord = 16;

    aud_error_t conmonAudinateVersionBuild (const conmon_message_body_t* body, conmon_audinate_body_size size,
                                            std::uint32_t versionOffset, std::uint32_t buildOffset,
                                            conmon_audinate_version* version, std::uint32_t* build)
    {
        // Cleared before the checks, so a caller that ignores the error finds zeros. Either output
        // may be null when it is not wanted.
        if (version != nullptr)
            *version = {};

        if (build != nullptr)
            *build = 0;

        if (! conmonAudinateFits (size, versionOffset, 4))
            return AUD_ERR_INVALIDDATA;

        // One word holds the three parts: 0x04020003 is major 4, minor 2, bugfix 3.
        const std::uint32_t word = conmonAudinateU32 (body, size, versionOffset);

        if (version != nullptr)
        {
            version->major = (std::uint8_t) (word >> 24);
            version->minor = (std::uint8_t) (word >> 16);
            version->bugfix = (std::uint16_t) word;
        }

        // Bodies older than 0x0701 succeed with build 0, as do newer ones too short to reach the
        // build field.
        if (build != nullptr && conmon_audinate_message_get_version (body, size) >= 0x0701)
            *build = conmonAudinateU32 (body, size, buildOffset);

        return AUD_SUCCESS;
    }

    // Sample rates and encodings share this list: its offset is at 8, its count at 10 and its
    // entries are 4 bytes each. An offset of 0 or one off a 4-byte boundary counts as no list.
    // With offset 16, count 6 and size 32, 4 entries remain.
    std::uint16_t conmonAudinateListCount (const conmon_message_body_t* body, conmon_audinate_body_size size)
    {
        const std::uint32_t offset = conmonAudinateU16 (body, size, 8);
        const std::uint32_t count = conmonAudinateU16 (body, size, 10);

        if (count == 0 || offset == 0 || offset % 4 != 0)
            return 0;

        return conmonAudinateClampCount (count, size, offset, 4);
    }

    std::uint32_t conmonAudinateListEntry (const conmon_message_body_t* body, conmon_audinate_body_size size,
                                           std::uint16_t index)
    {
        // Out of range gives 0, the same as an entry holding 0, so callers should loop up to the
        // count.
        if (index >= conmonAudinateListCount (body, size))
            return 0;

        return conmonAudinateU32 (body, size, conmonAudinateU16 (body, size, 8) + 4u * index);
    }

    // The flag bit at 8 marks the value at 12 as present. Zero is taken as nothing to set and
    // leaves the body alone, flag included. The flag word is read back before it is changed, so
    // the matching init must have run first.
    void conmonAudinateSetFlaggedValue (conmon_message_body_t* body, std::uint32_t value)
    {
        if (value == 0)
            return;

        ddp_put_u32 (body->data + 8, ddp_get_u32 (body->data + 8) | 1u);
        ddp_put_u32 (body->data + 12, value);
    }

    void conmonAudinateSetInterfaceRecord (conmon_message_body_t* body, std::uint8_t fieldMask, std::uint16_t interfaceIndex,
                                           std::uint16_t mode)
    {
        auto* d = body->data;
        // Count, record size, field mask and first offset:
        // conmon_audinate_interface_control_get_size works from three of these four bytes. The
        // count is fixed at 1 and the place is fixed too, so a second call replaces the earlier
        // record.
        d[8] = 1;
        d[9] = (std::uint8_t) conmonAudinateInterfaceRecordSize;
        d[10] = fieldMask;
        d[11] = (std::uint8_t) conmonAudinateInterfaceControlRecord;

        auto* record = d + conmonAudinateInterfaceControlRecord;
        // Clearing also zeroes the text offset at byte 24 of the record, which the size function
        // takes as no text.
        std::memset (record, 0, conmonAudinateInterfaceRecordSize);
        ddp_put_u16 (record, interfaceIndex);
        ddp_put_u16 (record + 2, mode);
        ddp_put_u16 (record + 20, 2);
    }
}

// Shared fallback for both state tables. The strings are static, so callers must not free them.
const char* const CONMON_AUDINATE_UNKNOWN = "unknown";

//==============================================================================
std::uint16_t conmon_audinate_message_get_version (const conmon_message_body_t* body, conmon_audinate_body_size size)
{
    // A body too short for the field reports version 0, which keeps the fields introduced by later
    // versions absent.
    return conmonAudinateU16 (body, size, 0);
}

std::uint16_t conmon_audinate_message_get_type (const conmon_message_body_t* body, conmon_audinate_body_size size)
{
    return conmonAudinateU16 (body, size, 2);
}

void conmon_audinate_init_query_message (conmon_message_body_t* body, std::uint16_t type, std::uint32_t parameter)
{
    conmonAudinateInitHeader (body, type, parameter);
}

std::uint16_t conmon_audinate_query_message_get_size (const conmon_message_body_t*)
{
    // A query is the header alone, so its size does not depend on the body.
    return CONMON_AUDINATE_BODY_HEADER_SIZE;
}

const char* conmon_audinate_port_state_string (std::uint16_t value)
{
    // The value comes from the network and may lie beyond the table; 11 gives "unknown".
    return value < sizeof (conmonAudinatePortStates) / sizeof (conmonAudinatePortStates[0])
               ? conmonAudinatePortStates[value] : CONMON_AUDINATE_UNKNOWN;
}

const char* conmon_audinate_servo_state_string (std::uint16_t value)
{
    return value < sizeof (conmonAudinateServoStates) / sizeof (conmonAudinateServoStates[0])
               ? conmonAudinateServoStates[value] : CONMON_AUDINATE_UNKNOWN;
}

//==============================================================================
std::uint16_t conmon_audinate_clocking_status_get_servo_state (const conmon_message_body_t* body, conmon_audinate_body_size size)
{
    return conmonAudinateU16 (body, size, 10);
}

int conmon_audinate_clocking_status_is_clock_preferred (const conmon_message_body_t* body, conmon_audinate_body_size size)
{
    // Any nonzero byte is reported as 1.
    return conmonAudinateFits (size, 14, 1) && body->data[14] != 0 ? 1 : 0;
}

std::uint32_t conmon_audinate_clocking_status_get_drift (const conmon_message_body_t* body, conmon_audinate_body_size size)
{
    return conmonAudinateU32 (body, size, 16);
}

std::uint32_t conmon_audinate_clocking_status_get_max_drift (const conmon_message_body_t* body, conmon_audinate_body_size size)
{
    const auto extension = conmonAudinateClockingExtension (body, size);
    // 0 stands both for a missing extension and for a drift of 0.
    return extension != 0 ? conmonAudinateU32 (body, size, extension + 4) : 0;
}

std::uint16_t conmon_audinate_clocking_status_get_capabilities (const conmon_message_body_t* body, conmon_audinate_body_size size)
{
    const auto extension = conmonAudinateClockingExtension (body, size);
    return extension != 0 ? conmonAudinateU16 (body, size, extension) : 0;
}

std::uint16_t conmon_audinate_clocking_status_num_ports (const conmon_message_body_t* body, conmon_audinate_body_size size)
{
    const auto version = conmon_audinate_message_get_version (body, size);
    // Already limited to the records that fit, so a port count larger than the body can hold never
    // reaches the caller.
    return conmonAudinateClampCount (conmonAudinateU16 (body, size, conmonAudinateClockingPortCountOffset (version)), size,
                                     conmonAudinateClockingPortsOffset (version), sizeof (conmon_audinate_clock_port));
}

const conmon_audinate_clock_port* conmon_audinate_clocking_status_port_at_index (const conmon_message_body_t* body,
                                                                                 conmon_audinate_body_size size,
                                                                                 std::uint16_t index)
{
    if (index >= conmon_audinate_clocking_status_num_ports (body, size))
        return nullptr;

    const auto first = conmonAudinateClockingPortsOffset (conmon_audinate_message_get_version (body, size));
    // The index check has shown that the whole record lies in the body. The offset depends on the
    // version just as the count did.
    return reinterpret_cast<const conmon_audinate_clock_port*> (body->data + first + sizeof (conmon_audinate_clock_port) * index);
}

std::uint16_t conmon_audinate_port_status_get_port_state (const conmon_audinate_clock_port* port)
{
    return ddp_get_u16 (port->bytes);
}

//==============================================================================
std::uint16_t conmon_audinate_ifstats_status_num_interfaces (const conmon_message_body_t* body, conmon_audinate_body_size size)
{
    // Not limited by size, because newer bodies reach their records through offsets. A counted
    // interface can therefore still have no record, and the lookup below returns null for it.
    return conmonAudinateU16 (body, size, 8);
}

const conmon_audinate_ifstats* conmon_audinate_ifstats_status_interface_port_at_index (const conmon_message_body_t* body,
                                                                                       conmon_audinate_body_size size,
                                                                                       std::uint16_t interfaceIndex,
                                                                                       std::uint16_t port)
{
    if (interfaceIndex >= conmon_audinate_ifstats_status_num_interfaces (body, size))
        return nullptr;

    std::uint32_t record = 0;

    // Older bodies hold one port per interface in a plain array with a stride of 24, though a
    // record is 20 bytes: interface 1 is at 12 + 24 = 36.
    if (conmon_audinate_message_get_version (body, size) <= 0x0200)
    {
        if (port != 0)
            return nullptr;

        record = 12u + 24u * interfaceIndex;
    }
    else
    {
        // Newer bodies need two steps: a table at 10 gives each interface's block, and the block
        // holds a port count followed by record offsets. If interface 1's entry at 12 holds 40,
        // the count is at 40 and the offset of port 1's record at 44.
        const std::uint32_t blockField = 10u + 2u * interfaceIndex;

        // Checked apart from the read, because a field outside the body would read as 0 and pass
        // for a real offset.
        if (! conmonAudinateFits (size, blockField, 2))
            return nullptr;

        const std::uint32_t block = conmonAudinateU16 (body, size, blockField);

        if (! conmonAudinateFits (size, block, 2) || port >= conmonAudinateU16 (body, size, block))
            return nullptr;

        const std::uint32_t recordField = block + 2u + 2u * port;

        if (! conmonAudinateFits (size, recordField, 2))
            return nullptr;

        record = conmonAudinateU16 (body, size, recordField);
    }

    // Covers both layouts, since neither the computed place nor the one read from the message has
    // been compared with the size yet.
    if (! conmonAudinateFits (size, record, conmonAudinateIfstatsRecordSize))
        return nullptr;

    return reinterpret_cast<const conmon_audinate_ifstats*> (body->data + record);
}

// These readers do no checks of their own: a null from the lookup has to be caught first, and the
// lookup has already made sure that 20 bytes are there.
std::uint32_t conmon_audinate_ifstats_get_tx_util (const conmon_audinate_ifstats* r)   { return ddp_get_u32 (r->bytes); }
std::uint32_t conmon_audinate_ifstats_get_rx_util (const conmon_audinate_ifstats* r)   { return ddp_get_u32 (r->bytes + 4); }
std::uint32_t conmon_audinate_ifstats_get_tx_errors (const conmon_audinate_ifstats* r) { return ddp_get_u32 (r->bytes + 8); }
std::uint32_t conmon_audinate_ifstats_get_rx_errors (const conmon_audinate_ifstats* r) { return ddp_get_u32 (r->bytes + 12); }
std::uint16_t conmon_audinate_ifstats_get_flags (const conmon_audinate_ifstats* r)     { return ddp_get_u16 (r->bytes + 18); }

//==============================================================================
std::uint16_t conmon_audinate_interface_status_num_interfaces (const conmon_message_body_t* body, conmon_audinate_body_size size)
{
    // The records follow from offset 12 in an unbroken array, so the claimed count can be held to
    // what fits.
    return conmonAudinateClampCount (conmonAudinateU16 (body, size, 8), size, 12, conmonAudinateInterfaceRecordSize);
}

const conmon_audinate_interface* conmon_audinate_interface_status_interface_at_index (const conmon_message_body_t* body,
                                                                                     conmon_audinate_body_size size,
                                                                                     std::uint16_t index)
{
    if (index >= conmon_audinate_interface_status_num_interfaces (body, size))
        return nullptr;

    return reinterpret_cast<const conmon_audinate_interface*> (body->data + 12 + conmonAudinateInterfaceRecordSize * index);
}

std::uint32_t conmon_audinate_interface_get_link_speed (const conmon_audinate_interface* r) { return ddp_get_u32 (r->bytes); }
std::uint16_t conmon_audinate_interface_get_flags (const conmon_audinate_interface* r)      { return ddp_get_u16 (r->bytes + 4); }
// Points at six raw bytes within the record, with no terminator.
const std::uint8_t* conmon_audinate_interface_get_mac_address (const conmon_audinate_interface* r) { return r->bytes + 6; }
// This and the next three values keep the byte order of the message, which matches what the static
// address setter expects.
std::uint32_t conmon_audinate_interface_get_ip_address (const conmon_audinate_interface* r) { return conmonAudinateRawU32 (r->bytes + 12); }
std::uint32_t conmon_audinate_interface_get_netmask (const conmon_audinate_interface* r)    { return conmonAudinateRawU32 (r->bytes + 16); }
std::uint32_t conmon_audinate_interface_get_dns_server (const conmon_audinate_interface* r) { return conmonAudinateRawU32 (r->bytes + 20); }
std::uint32_t conmon_audinate_interface_get_gateway (const conmon_audinate_interface* r)    { return conmonAudinateRawU32 (r->bytes + 24); }

//==============================================================================
aud_error_t conmon_audinate_versions_status_get_dante_software_version_build (const conmon_message_body_t* body,
                                                                             conmon_audinate_body_size size,
                                                                             conmon_audinate_version* version,
                                                                             std::uint32_t* build)
{
    // Software has its version at 8 and its build at 40; firmware has each of them 4 bytes further
    // on.
    return conmonAudinateVersionBuild (body, size, 8, 40, version, build);
}

aud_error_t conmon_audinate_versions_status_get_dante_firmware_version_build (const conmon_message_body_t* body,
                                                                             conmon_audinate_body_size size,
                                                                             conmon_audinate_version* version,
                                                                             std::uint32_t* build)
{
    return conmonAudinateVersionBuild (body, size, 12, 44, version, build);
}

const char* conmon_audinate_versions_status_get_dante_model_name (const conmon_message_body_t* body, conmon_audinate_body_size size)
{
    if (conmon_audinate_message_get_version (body, size) < 0x070C)
        return nullptr;

    // The name runs to the end of the body, so the limit passed here is the maximum body and the
    // received size decides.
    return conmonAudinateText (body, size, 64, CONMON_MESSAGE_MAX_BODY_SIZE);
}

std::uint32_t conmon_audinate_versions_status_get_capability_flags (const conmon_message_body_t* body, conmon_audinate_body_size size)
{
    // Older bodies report no flags, even if they have bytes at that offset.
    return conmon_audinate_message_get_version (body, size) >= 0x0200 ? conmonAudinateU32 (body, size, 28) : 0;
}

const dante_id64* conmon_audinate_manf_versions_status_get_manufacturer (const conmon_message_body_t* body, conmon_audinate_body_size size)
{
    // Null means the body was too short; an all-zero identifier still gives a pointer.
    return conmonAudinateFits (size, 8, 8) ? reinterpret_cast<const dante_id64*> (body->data + 8) : nullptr;
}

const dante_id64* conmon_audinate_manf_versions_status_get_model_id (const conmon_message_body_t* body, conmon_audinate_body_size size)
{
    return conmonAudinateFits (size, 16, 8) ? reinterpret_cast<const dante_id64*> (body->data + 16) : nullptr;
}

const char* conmon_audinate_manf_versions_status_get_manufacturer_name (const conmon_message_body_t* body, conmon_audinate_body_size size)
{
    // The two 128-byte name fields lie back to back: 52 + 128 = 180 starts the model name, and 180
    // + 128 = 308 the model version.
    return conmon_audinate_message_get_version (body, size) >= 0x0701 ? conmonAudinateText (body, size, 52, 128) : nullptr;
}

const char* conmon_audinate_manf_versions_status_get_model_name (const conmon_message_body_t* body, conmon_audinate_body_size size)
{
    return conmon_audinate_message_get_version (body, size) >= 0x0701 ? conmonAudinateText (body, size, 180, 128) : nullptr;
}

std::uint32_t conmon_audinate_manf_versions_status_get_model_version (const conmon_message_body_t* body, conmon_audinate_body_size size)
{
    return conmon_audinate_message_get_version (body, size) >= 0x0704 ? conmonAudinateU32 (body, size, 308) : 0;
}

//==============================================================================
std::uint32_t conmon_audinate_srate_get_current (const conmon_message_body_t* body, conmon_audinate_body_size size)
{
    return conmonAudinateU32 (body, size, 12);
}

std::uint16_t conmon_audinate_srate_get_available_count (const conmon_message_body_t* body, conmon_audinate_body_size size)
{
    return conmonAudinateListCount (body, size);
}

std::uint32_t conmon_audinate_srate_get_available (const conmon_message_body_t* body, conmon_audinate_body_size size,
                                                   std::uint16_t index)
{
    return conmonAudinateListEntry (body, size, index);
}

std::uint16_t conmon_audinate_enc_get_current (const conmon_message_body_t* body, conmon_audinate_body_size size)
{
    // Encodings travel in 32-bit fields, and only the low 16 bits are kept.
    return (std::uint16_t) conmonAudinateU32 (body, size, 12);
}

std::uint16_t conmon_audinate_enc_get_available_count (const conmon_message_body_t* body, conmon_audinate_body_size size)
{
    return conmonAudinateListCount (body, size);
}

std::uint16_t conmon_audinate_enc_get_available (const conmon_message_body_t* body, conmon_audinate_body_size size,
                                                 std::uint16_t index)
{
    return (std::uint16_t) conmonAudinateListEntry (body, size, index);
}

//==============================================================================
void conmon_audinate_init_clocking_control (conmon_message_body_t* body, std::uint32_t parameter)
{
    conmonAudinateInitHeader (body, CONMON_AUDINATE_MESSAGE_TYPE_CLOCKING_CONTROL, parameter);
    // Two flag words are cleared, at 8 and at 32, because the setters add their bits to what is
    // already there.
    ddp_put_u16 (body->data + 8, 0);
    ddp_put_u16 (body->data + 32, 0);
}

void conmon_audinate_clocking_control_set_preferred (conmon_message_body_t* body, std::uint8_t value)
{
    // The value alone is not enough: bit 0x0002 at 8 marks it as given, so a value of 0 can be
    // sent too.
    body->data[12] = value;
    ddp_put_u16 (body->data + 8, (std::uint16_t) (ddp_get_u16 (body->data + 8) | 0x0002));
}

void conmon_audinate_clocking_control_set_slave_only_enabled (conmon_message_body_t* body, int enabled)
{
    // The bit at 32 is set for enabling and disabling alike, and the same bit at 34 carries the
    // choice. Other bits in both words are kept.
    ddp_put_u16 (body->data + 32, (std::uint16_t) (ddp_get_u16 (body->data + 32) | 0x0004));
    const std::uint16_t word = ddp_get_u16 (body->data + 34);
    ddp_put_u16 (body->data + 34, (std::uint16_t) (enabled ? (word | 0x0004) : (word & ~0x0004)));
}

std::uint16_t conmon_audinate_clocking_control_get_size (const conmon_message_body_t*) { return 40; }

void conmon_audinate_init_srate_control (conmon_message_body_t* body, std::uint32_t parameter)
{
    conmonAudinateInitHeader (body, CONMON_AUDINATE_MESSAGE_TYPE_SRATE_CONTROL, parameter);
    // Clears the flag word and the value, so a message sent without a rate has neither.
    std::memset (body->data + 8, 0, 8);
}

void conmon_audinate_srate_control_set_rate (conmon_message_body_t* body, std::uint32_t rate)
{
    // A rate of 48000 puts 1 in the word at 8 and 48000 at 12; a rate of 0 changes nothing.
    conmonAudinateSetFlaggedValue (body, rate);
}

std::uint16_t conmon_audinate_srate_control_get_size() { return 16; }

void conmon_audinate_init_enc_control (conmon_message_body_t* body, std::uint32_t parameter)
{
    conmonAudinateInitHeader (body, CONMON_AUDINATE_MESSAGE_TYPE_ENC_CONTROL, parameter);
    std::memset (body->data + 8, 0, 4);
}

void conmon_audinate_enc_control_set_encoding (conmon_message_body_t* body, std::uint32_t encoding)
{
    conmonAudinateSetFlaggedValue (body, encoding);
}

std::uint16_t conmon_audinate_enc_control_get_size (const conmon_message_body_t*) { return 16; }

void conmon_audinate_init_ifstats_control (conmon_message_body_t* body, std::uint32_t parameter)
{
    conmonAudinateInitHeader (body, CONMON_AUDINATE_MESSAGE_TYPE_IFSTATS_CONTROL, parameter);
    // Clears 8 to 19, the rest of the 20-byte message, so the clear bytes stay 0 until asked for.
    std::memset (body->data + 8, 0, 12);
}

void conmon_audinate_ifstats_control_set_clear_errors (conmon_message_body_t* body)
{
    body->data[12] = 1;
    body->data[16] = 1;
}

std::uint16_t conmon_audinate_ifstats_control_get_size (const conmon_message_body_t*) { return 20; }

void conmon_audinate_init_interface_control (conmon_message_body_t* body, std::uint32_t parameter)
{
    conmonAudinateInitHeader (body, CONMON_AUDINATE_MESSAGE_TYPE_INTERFACE_CONTROL, parameter);
    // Leaves the first-record offset at 11 zero, which the size function reads as a message
    // without records.
    std::memset (body->data + 8, 0, 8);
}

void conmon_audinate_interface_control_set_interface_address_dynamic (conmon_message_body_t* body, std::uint16_t interfaceIndex)
{
    // Mode 0 with the field mask passed through as it stands, which is 0 straight after init. The
    // record is cleared, so addresses from an earlier static call do not remain.
    conmonAudinateSetInterfaceRecord (body, body->data[10], interfaceIndex, 0);
}

void conmon_audinate_interface_control_set_interface_address_static (conmon_message_body_t* body, std::uint16_t interfaceIndex,
                                                                     std::uint32_t address, std::uint32_t netmask,
                                                                     std::uint32_t dnsServer, std::uint32_t gateway)
{
    // Has to come before the copies, since it clears the record they write into.
    conmonAudinateSetInterfaceRecord (body, 0x0F, interfaceIndex, 2);
    auto* record = body->data + conmonAudinateInterfaceControlRecord;
    // The four addresses are copied as they lie in memory, so callers pass them in message byte
    // order.
    std::memcpy (record + 4, &address, 4);
    std::memcpy (record + 8, &netmask, 4);
    std::memcpy (record + 12, &dnsServer, 4);
    std::memcpy (record + 16, &gateway, 4);
}

// Adds up the leading bytes, the records and any texts the records point to, and returns 0 when
// the body is inconsistent. One record without text gives 1 * 28 + 16 = 44; a three-letter text
// adds its letters and terminator for 48.
std::uint16_t conmon_audinate_interface_control_get_size (const conmon_message_body_t* body)
{
    const auto* d = body->data;
    const std::uint32_t count = d[8];
    const std::uint32_t recordSize = d[9];
    const std::uint32_t first = d[11];

    if (first == 0)
        return 16;

    std::uint32_t size = count * recordSize + first;

    if (size > CONMON_MESSAGE_MAX_BODY_SIZE)
        return 0;

    for (std::uint32_t i = 0; i < count; ++i)
    {
        const std::uint32_t field = first + i * recordSize + 24;

        // The record size is a byte taken from the body and may be smaller than 26, so the text
        // field can lie beyond the records already checked.
        if (field + 2 > CONMON_MESSAGE_MAX_BODY_SIZE)
            return 0;

        const std::uint32_t text = ddp_get_u16 (d + field);

        if (text == 0)
            continue;

        if (text >= CONMON_MESSAGE_MAX_BODY_SIZE)
            return 0;

        // The search stops at the end of the body, so an unterminated text gives 0 instead of a
        // read past the array.
        const void* end = std::memchr (d + text, 0, CONMON_MESSAGE_MAX_BODY_SIZE - text);

        if (end == nullptr)
            return 0;

        size += (std::uint32_t) (static_cast<const std::uint8_t*> (end) - (d + text)) + 1;
    }

    // The sum is kept in 32 bits; narrowing a larger one would return a small, plausible size.
    return size <= 0xFFFF ? (std::uint16_t) size : 0;
}

void conmon_audinate_init_sys_reset_control (conmon_message_body_t* body, std::uint32_t parameter)
{
    conmonAudinateInitHeader (body, CONMON_AUDINATE_MESSAGE_TYPE_SYS_RESET, parameter);
    // Clears the flag bits that the mode setter adds to.
    ddp_put_u16 (body->data + 8, 0);
}

void conmon_audinate_sys_reset_control_set_mode (conmon_message_body_t* body, std::uint16_t mode)
{
    ddp_put_u16 (body->data + 10, mode);
    // Mode 0 is flagged as well, unlike a rate or encoding of 0, which counts as not set.
    ddp_put_u16 (body->data + 8, (std::uint16_t) (ddp_get_u16 (body->data + 8) | 1u));
}

std::uint16_t conmon_audinate_sys_reset_control_get_size (const conmon_message_body_t*) { return 12; }
