#include "conmon_ipc.h"

#include <dante/kit/dapi/ddp_bytes.h>

#include <cstring>

namespace
{
    std::uint16_t conmonIpcU16 (const std::uint8_t* p)
    {
        std::uint16_t v;
        std::memcpy (&v, p, 2);
        return v;
    }

    std::uint32_t conmonIpcU32 (const std::uint8_t* p)
    {
        std::uint32_t v;
        std::memcpy (&v, p, 4);
        return v;
    }

    void conmonIpcPut16 (std::uint8_t* p, std::uint16_t v) { std::memcpy (p, &v, 2); }
    void conmonIpcPut32 (std::uint8_t* p, std::uint32_t v) { std::memcpy (p, &v, 4); }

    /** The length of a name field's text, at most max - 1, read only inside
        the field; 0 for null. */
    std::size_t conmonIpcNameLength (const char* name, std::size_t max)
    {
        if (name == nullptr)
            return 0;

        std::size_t n = 0;

        while (n + 1 < max && name[n] != 0)
            ++n;

        return n;
    }

    /** Copies a fixed field known to lie inside the message, terminated. */
    void conmonIpcCopyText (char* out, std::size_t outSize, const std::uint8_t* field, std::size_t fieldSize)
    {
        const std::size_t n = fieldSize < outSize ? fieldSize : outSize;
        std::memcpy (out, field, n);
        out[outSize - 1] = 0;

        if (n < outSize)
            out[n] = 0;
    }

    bool conmonIpcTerminatedWithin (const std::uint8_t* message, std::size_t length, std::size_t offset, std::size_t field)
    {
        if (offset >= length)
            return false;

        const std::size_t room = length - offset < field ? length - offset : field;
        return std::memchr (message + offset, 0, room) != nullptr;
    }

    struct ConmonIpcStatusRow
    {
        const char* text;
        aud_error_t error;
    };

    const ConmonIpcStatusRow conmonIpcStatusMap[] = {
        { "Request", AUD_SUCCESS },           { "Response", AUD_SUCCESS },        { "Event", AUD_SUCCESS },
        { "Invalid version", AUD_ERR_VERSION }, { "Invalid size", AUD_ERR_INVALIDDATA },
        { "Invalid opcode", AUD_ERR_INVALIDDATA }, { "Invalid status", AUD_ERR_INVALIDDATA },
        { "Invalid data", AUD_ERR_INVALIDDATA }, { "Internal error", AUD_ERR_SYSTEM },
        { "Not Supported", AUD_ERR_NOTSUPPORTED }, { "Timeout", AUD_ERR_TIMEDOUT },
        { "Invalid State", AUD_ERR_INVALIDSTATE }, { "No Buffers", AUD_ERR_NOBUFS }, { "Not Found", AUD_ERR_NOTFOUND }
    };

    /** One network record of either layout into entry. */
    void conmonIpcReadNetwork (const std::uint8_t* record, bool newLayout, conmon_network* network)
    {
        std::memset (network, 0, sizeof (*network));

        if (newLayout)
        {
            network->interface_index = conmonIpcU32 (record);
            network->word1 = conmonIpcU32 (record + 4);
            network->word2 = conmonIpcU16 (record + 8);
            std::memcpy (network->hardware_address, record + 10, 6);
            std::memcpy (network->address_block, record + 16, 16);
            network->word3 = conmonIpcU32 (record + 32);
        }
        else
        {
            network->interface_index = conmonIpcU32 (record + 64);
            std::memcpy (network->hardware_address, record + 68, 6);
            network->word2 = conmonIpcU16 (record + 74);
            std::memcpy (network->address_block, record + 76, 12);
        }
    }

    /** count records of recordSize from first, bounded by the message's size. */
    void conmonIpcReadNetworks (const std::uint8_t* message, std::uint32_t count, std::uint32_t recordSize,
                                std::uint32_t first, bool newLayout, conmon_networks* networks)
    {
        std::memset (networks, 0, sizeof (*networks));
        const std::uint32_t size = conmon_ipc_get_size (message);
        const std::uint32_t needed = newLayout ? CONMON_IPC_NETWORK_RECORD_SIZE : CONMON_IPC_OLD_NETWORK_RECORD_SIZE;

        if (recordSize < needed)
            return;

        std::uint16_t n = 0;

        for (std::uint32_t i = 0; i < count && n < CONMON_MAX_NETWORKS; ++i)
        {
            const std::uint32_t at = first + i * recordSize;

            if (at + needed > size)
                break;

            conmonIpcReadNetwork (message + at, newLayout, &networks->networks[n++]);
        }

        networks->count = n;
    }

    aud_error_t conmonIpcWriteSubscription (std::uint8_t* buffer, std::uint16_t version, std::uint16_t seqnum,
                                            std::uint16_t opcode, conmon_channel_type type, const char* name,
                                            std::uint16_t port)
    {
        conmon_ipc_init_head (buffer, version, seqnum, opcode);
        conmonIpcPut16 (buffer + 10, type);
        std::size_t nameAt = 12;

        if (version >= 0x1100)
        {
            conmonIpcPut16 (buffer + 12, port);
            nameAt = 14;
        }

        const std::size_t length = conmonIpcNameLength (name, 32);
        std::memset (buffer + nameAt, 0, length + 11);
        std::memcpy (buffer + nameAt, name != nullptr ? name : "", length);
        // The size counts ten bytes beyond the terminator.
        conmonIpcPut16 (buffer + 2, (std::uint16_t) (nameAt + length + 1 + 10));
        return AUD_SUCCESS;
    }

    // Validation helpers: s is the status (0 request, 1 response, 2 event).
    std::uint16_t conmonIpcRecordsFit (const std::uint8_t* m, std::size_t length, std::uint16_t version)
    {
        const std::size_t need = (std::size_t) conmonIpcU16 (m + 10) * conmon_ipc_subscription_record_size (version)
                                 + conmon_ipc_subscription_records_offset (version);
        return need > length ? CONMON_IPC_STATUS_INVALID_SIZE : 0;
    }

    std::uint16_t conmonIpcCarried (const std::uint8_t* m, std::size_t length, std::size_t minimum,
                                    std::size_t totalAt, std::size_t carriedAt)
    {
        if (length < minimum)
            return CONMON_IPC_STATUS_INVALID_SIZE;

        return ddp_get_u16 (m + totalAt) + carriedAt > length ? CONMON_IPC_STATUS_INVALID_DATA : 0;
    }

    std::uint16_t conmonIpcValidateOpcode (const std::uint8_t* m, std::size_t length, std::uint16_t version,
                                           std::uint16_t opcode, std::uint16_t s)
    {
        const bool newSub = version >= 0x1100;

        switch (opcode)
        {
            case 0x0000: case 0x0101: case 0x0320: case 0x0321: case 0x0330:
                return 0;

            case 0x0100:
                if (s == 2)
                    return CONMON_IPC_STATUS_INVALID_STATUS;

                if (s == 1)
                {
                    if (version >= 0x1200)
                    {
                        if (length < CONMON_IPC_CONNECT_RESPONSE_SIZE)
                            return CONMON_IPC_STATUS_INVALID_SIZE;

                        const std::size_t expected = (std::size_t) conmonIpcU16 (m + 310) * conmonIpcU16 (m + 312)
                                                     + conmonIpcU16 (m + 314);
                        return expected == length ? 0 : CONMON_IPC_STATUS_INVALID_DATA;
                    }

                    if (length < CONMON_IPC_OLD_CONNECT_RESPONSE_SIZE)
                        return CONMON_IPC_STATUS_INVALID_SIZE;

                    const std::size_t expected = (std::size_t) conmonIpcU16 (m + 54) * CONMON_IPC_OLD_NETWORK_RECORD_SIZE
                                                 + CONMON_IPC_OLD_CONNECT_RESPONSE_SIZE;
                    return expected == length ? 0 : CONMON_IPC_STATUS_INVALID_DATA;
                }

                if (! conmonIpcTerminatedWithin (m, length, 10, 32))
                    return CONMON_IPC_STATUS_INVALID_DATA;

                return length < std::strlen (reinterpret_cast<const char*> (m + 10)) + 11 ? CONMON_IPC_STATUS_INVALID_SIZE : 0;

            case 0x0200:
                return length < 42 ? CONMON_IPC_STATUS_INVALID_SIZE : 0;

            case 0x0210:
                return length < 12 ? CONMON_IPC_STATUS_INVALID_SIZE : 0;

            case 0x0300: case 0x0301:
                if (s == 2)
                    return CONMON_IPC_STATUS_INVALID_STATUS;

                if (s == 1)
                    return 0;

                if (length < (newSub ? 16u : 14u))
                    return CONMON_IPC_STATUS_INVALID_SIZE;

                if (conmonIpcU16 (m + 10) > 8 || conmonIpcU16 (m + 12) > 1)
                    return CONMON_IPC_STATUS_INVALID_DATA;

                return 0;

            case 0x0310: case 0x0311:
                if (s == 1)
                {
                    if (opcode == 0x0311 || length < 11)
                        return 0;

                    return length < 12 ? CONMON_IPC_STATUS_INVALID_SIZE : conmonIpcRecordsFit (m, length, version);
                }

                if (s == 2)
                    return CONMON_IPC_STATUS_INVALID_STATUS;

                if (length < (newSub ? 16u : 14u))
                    return CONMON_IPC_STATUS_INVALID_SIZE;

                if (conmonIpcU16 (m + 10) < 1 || conmonIpcU16 (m + 10) > 8)
                    return CONMON_IPC_STATUS_INVALID_DATA;

                return conmonIpcTerminatedWithin (m, length, newSub ? 14 : 12, 32) ? 0 : CONMON_IPC_STATUS_INVALID_DATA;

            case 0x0400:
            {
                if (s == 2)
                    return CONMON_IPC_STATUS_INVALID_STATUS;

                if (s == 1)
                    return 0;

                if (length < 36)
                    return CONMON_IPC_STATUS_INVALID_SIZE;

                const std::uint16_t type = conmonIpcU16 (m + 10);

                if (type != 0)
                {
                    if (type > 8)
                        return CONMON_IPC_STATUS_INVALID_DATA;

                    return ddp_get_u16 (m + 14) + 12u > length ? CONMON_IPC_STATUS_INVALID_DATA : 0;
                }

                if (length < CONMON_IPC_SEND_MESSAGE_BODY_OFFSET || ! conmonIpcTerminatedWithin (m, length, 20, 32))
                    return CONMON_IPC_STATUS_INVALID_DATA;

                return ddp_get_u16 (m + 54) + 52u > length ? CONMON_IPC_STATUS_INVALID_DATA : 0;
            }

            case 0x0401:
                if (s == 2)
                    return CONMON_IPC_STATUS_INVALID_STATUS;

                if (s == 1)
                    return 0;

                if (length < 40)
                    return CONMON_IPC_STATUS_INVALID_SIZE;

                if (conmonIpcU16 (m + 10) < 1 || conmonIpcU16 (m + 10) > 8)
                    return CONMON_IPC_STATUS_INVALID_DATA;

                return ddp_get_u16 (m + 18) + 16u > length ? CONMON_IPC_STATUS_INVALID_DATA : 0;

            case 0x0500:
                if (s != 2)
                    return CONMON_IPC_STATUS_INVALID_STATUS;

                if (version >= 0x1200)
                {
                    if (length < 16)
                        return CONMON_IPC_STATUS_INVALID_SIZE;

                    // The reader walks the records by the size and offset the
                    // message gives, so those are what must account for its length.
                    return (std::size_t) conmonIpcU16 (m + 10) * conmonIpcU16 (m + 12) + conmonIpcU16 (m + 14) == length
                               ? 0 : CONMON_IPC_STATUS_INVALID_DATA;
                }

                if (length < 12)
                    return CONMON_IPC_STATUS_INVALID_SIZE;

                return (std::size_t) conmonIpcU16 (m + 10) * CONMON_IPC_OLD_NETWORK_RECORD_SIZE + 12 == length
                           ? 0 : CONMON_IPC_STATUS_INVALID_DATA;

            case 0x0501:
                return length < 42 ? CONMON_IPC_STATUS_INVALID_SIZE : 0;

            case 0x0502:
                return length < 266 ? CONMON_IPC_STATUS_INVALID_SIZE : 0;

            case 0x0510:
                return s != 2 ? CONMON_IPC_STATUS_INVALID_STATUS : conmonIpcCarried (m, length, 40, 18, 16);

            case 0x0511:
                return s != 2 ? CONMON_IPC_STATUS_INVALID_STATUS : conmonIpcCarried (m, length, 72, 50, 48);

            case 0x0520:
                if (s != 2)
                    return CONMON_IPC_STATUS_INVALID_STATUS;

                if (length < 20)
                    return CONMON_IPC_STATUS_INVALID_SIZE;

                return (std::size_t) conmonIpcU16 (m + 14) * 16 + (std::size_t) conmonIpcU16 (m + 16) * 8 + 20 == length
                           ? 0 : CONMON_IPC_STATUS_INVALID_DATA;

            case 0x0521:
                if (s != 2)
                    return CONMON_IPC_STATUS_INVALID_STATUS;

                return length < (std::size_t) conmon_ipc_subscription_records_offset (version)
                           ? CONMON_IPC_STATUS_INVALID_SIZE : conmonIpcRecordsFit (m, length, version);

            default:
                return CONMON_IPC_STATUS_NOT_SUPPORTED;
        }
    }
}

//==============================================================================
std::uint16_t conmon_ipc_get_version (const std::uint8_t* m)      { return conmonIpcU16 (m); }
std::uint16_t conmon_ipc_get_size (const std::uint8_t* m)         { return conmonIpcU16 (m + 2); }
std::uint16_t conmon_ipc_get_seqnum (const std::uint8_t* m)       { return conmonIpcU16 (m + 4); }
std::uint16_t conmon_ipc_get_opcode (const std::uint8_t* m)       { return conmonIpcU16 (m + 6); }
std::uint16_t conmon_ipc_get_status_field (const std::uint8_t* m) { return conmonIpcU16 (m + 8); }
std::uint16_t conmon_ipc_get_status (const std::uint8_t* m)       { return (std::uint16_t) (conmonIpcU16 (m + 8) & 0x0FFF); }
void conmon_ipc_set_seqnum (std::uint8_t* m, std::uint16_t seqnum)       { conmonIpcPut16 (m + 4, seqnum); }
void conmon_ipc_set_status_field (std::uint8_t* m, std::uint16_t status) { conmonIpcPut16 (m + 8, status); }

void conmon_ipc_init_head (std::uint8_t* m, std::uint16_t version, std::uint16_t seqnum, std::uint16_t opcode)
{
    conmonIpcPut16 (m, version);
    conmonIpcPut16 (m + 2, CONMON_IPC_HEAD_SIZE);
    conmonIpcPut16 (m + 4, seqnum);
    conmonIpcPut16 (m + 6, opcode);
    conmonIpcPut16 (m + 8, 0);
}

//==============================================================================
aud_error_t conmon_ipc_write_connect_request (std::uint8_t* buffer, std::uint16_t version, std::uint16_t seqnum,
                                              const char* name, std::uint16_t timeoutField)
{
    conmon_ipc_init_head (buffer, version, seqnum, CONMON_IPC_OPCODE_CONNECT);
    const std::size_t length = conmonIpcNameLength (name, 32);
    std::memset (buffer + 10, 0, 32);
    std::memcpy (buffer + 10, name != nullptr ? name : "", length);

    if (version >= 0x1400)
    {
        conmonIpcPut16 (buffer + 42, timeoutField);
        conmonIpcPut16 (buffer + 2, 44);
    }
    else
    {
        conmonIpcPut16 (buffer + 2, (std::uint16_t) (11 + length));
    }

    return AUD_SUCCESS;
}

aud_error_t conmon_ipc_read_connect_response (const std::uint8_t* m, std::uint16_t* serverFlags,
                                              std::uint8_t* serverVersion, std::uint32_t* serverWord, char* name,
                                              char* dnsDomain, conmon_instance_id* instance, conmon_networks* networks)
{
    conmon_ipc_connect_response_data data;
    const aud_error_t result = conmon_ipc_read_connect_response_data (m, &data);

    if (serverFlags != nullptr)   *serverFlags = data.server_flags;
    if (serverVersion != nullptr) std::memcpy (serverVersion, data.server_version, 4);
    if (serverWord != nullptr)    *serverWord = data.server_word;
    if (name != nullptr)          std::memcpy (name, data.device_name, sizeof (data.device_name));
    if (dnsDomain != nullptr)     std::memcpy (dnsDomain, data.dns_domain_name, sizeof (data.dns_domain_name));
    if (instance != nullptr)      *instance = data.instance_id;
    if (networks != nullptr)      *networks = data.networks;

    return result;
}

aud_error_t conmon_ipc_read_connect_response_data (const std::uint8_t* m, conmon_ipc_connect_response_data* data)
{
    std::memset (data, 0, sizeof (*data));
    const std::uint16_t version = conmon_ipc_get_version (m);
    const std::uint16_t size = conmon_ipc_get_size (m);

    if (version >= 0x1200)
    {
        if (size < CONMON_IPC_CONNECT_RESPONSE_SIZE)
            return AUD_ERR_INVALIDDATA;

        data->server_flags = conmonIpcU16 (m + 10);
        conmonIpcCopyText (data->device_name, sizeof (data->device_name), m + 12, 32);
        conmonIpcCopyText (data->dns_domain_name, sizeof (data->dns_domain_name), m + 44, 256);
        std::memcpy (data->instance_id.device_id.data, m + 300, 8);
        data->instance_id.process_id = conmonIpcU16 (m + 308);

        if (version >= 0x1400)
        {
            data->server_version[0] = m[316];
            data->server_version[1] = m[317];
            std::memcpy (data->server_version + 2, m + 318, 2);
            data->server_word = conmonIpcU32 (m + 320);
        }

        conmonIpcReadNetworks (m, conmonIpcU16 (m + 310), conmonIpcU16 (m + 312), conmonIpcU16 (m + 314), true,
                               &data->networks);
        return AUD_SUCCESS;
    }

    if (size < CONMON_IPC_OLD_CONNECT_RESPONSE_SIZE)
        return AUD_ERR_INVALIDDATA;

    conmonIpcCopyText (data->device_name, sizeof (data->device_name), m + 12, 32);
    std::memcpy (data->instance_id.device_id.data, m + 44, 8);
    data->instance_id.process_id = conmonIpcU16 (m + 52);
    conmonIpcReadNetworks (m, conmonIpcU16 (m + 54), CONMON_IPC_OLD_NETWORK_RECORD_SIZE, CONMON_IPC_OLD_CONNECT_RESPONSE_SIZE,
                           false, &data->networks);
    return AUD_SUCCESS;
}

aud_error_t conmon_ipc_read_networks_changed (const std::uint8_t* m, conmon_networks* networks)
{
    std::memset (networks, 0, sizeof (*networks));
    const std::uint16_t size = conmon_ipc_get_size (m);

    if (conmon_ipc_get_version (m) >= 0x1200)
    {
        if (size < 16)
            return AUD_ERR_INVALIDDATA;

        conmonIpcReadNetworks (m, conmonIpcU16 (m + 10), conmonIpcU16 (m + 12), conmonIpcU16 (m + 14), true, networks);
        return AUD_SUCCESS;
    }

    if (size < 12)
        return AUD_ERR_INVALIDDATA;

    conmonIpcReadNetworks (m, conmonIpcU16 (m + 10), CONMON_IPC_OLD_NETWORK_RECORD_SIZE, 12, false, networks);
    return AUD_SUCCESS;
}

void conmon_ipc_write_network_record (std::uint8_t* record, std::uint16_t version, const conmon_network* network)
{
    if (version >= 0x1200)
    {
        std::memset (record, 0, CONMON_IPC_NETWORK_RECORD_SIZE);
        conmonIpcPut32 (record, network->interface_index);
        conmonIpcPut32 (record + 4, network->word1);
        conmonIpcPut16 (record + 8, (std::uint16_t) network->word2);
        std::memcpy (record + 10, network->hardware_address, 6);
        std::memcpy (record + 16, network->address_block, 16);
        conmonIpcPut32 (record + 32, network->word3);
        return;
    }

    std::memset (record, 0, CONMON_IPC_OLD_NETWORK_RECORD_SIZE);
    conmonIpcPut32 (record + 64, network->interface_index);
    std::memcpy (record + 68, network->hardware_address, 6);
    conmonIpcPut16 (record + 74, (std::uint16_t) network->word2);
    std::memcpy (record + 76, network->address_block, 12);
}

//==============================================================================
aud_error_t conmon_ipc_write_register_messages_request (std::uint8_t* buffer, std::uint16_t version, std::uint16_t seqnum,
                                                        int registerFlag, conmon_channel_type type,
                                                        std::uint16_t handlerSelector, std::uint16_t port)
{
    conmon_ipc_init_head (buffer, version, seqnum, registerFlag ? CONMON_IPC_OPCODE_REGISTER : CONMON_IPC_OPCODE_DEREGISTER);
    conmonIpcPut16 (buffer + 10, type);
    conmonIpcPut16 (buffer + 12, handlerSelector);

    if (version >= 0x1100)
    {
        conmonIpcPut16 (buffer + 14, port);
        conmonIpcPut16 (buffer + 2, 16);
    }
    else
    {
        conmonIpcPut16 (buffer + 2, 14);
    }

    return AUD_SUCCESS;
}

aud_error_t conmon_ipc_write_subscribe_request (std::uint8_t* buffer, std::uint16_t version, std::uint16_t seqnum,
                                                conmon_channel_type type, const char* name, std::uint16_t port)
{
    return conmonIpcWriteSubscription (buffer, version, seqnum, CONMON_IPC_OPCODE_SUBSCRIBE, type, name, port);
}

aud_error_t conmon_ipc_write_unsubscribe_request (std::uint8_t* buffer, std::uint16_t version, std::uint16_t seqnum,
                                                  conmon_channel_type type, const char* name, std::uint16_t port)
{
    return conmonIpcWriteSubscription (buffer, version, seqnum, CONMON_IPC_OPCODE_UNSUBSCRIBE, type, name, port);
}

std::uint16_t conmon_ipc_subscription_record_size (std::uint16_t version)    { return version >= 0x1100 ? 72 : 48; }
std::uint16_t conmon_ipc_subscription_records_offset (std::uint16_t version) { return version >= 0x1100 ? 16 : 12; }

aud_error_t conmon_ipc_read_subscription_changes (const std::uint8_t* m, std::uint16_t* listFlag, std::uint16_t* count)
{
    const std::uint16_t version = conmon_ipc_get_version (m);

    if (conmon_ipc_get_size (m) < conmon_ipc_subscription_records_offset (version))
        return AUD_ERR_INVALIDDATA;

    if (count != nullptr)
        *count = conmonIpcU16 (m + 10);

    if (listFlag != nullptr)
        *listFlag = version >= 0x1100 ? conmonIpcU16 (m + 12) : 1;

    return AUD_SUCCESS;
}

aud_error_t conmon_ipc_read_subscription_change (const std::uint8_t* m, std::uint16_t index, conmon_client_subscription* out)
{
    conmon_client_subscription_clear (out);
    const std::uint16_t version = conmon_ipc_get_version (m);
    const std::size_t recordSize = conmon_ipc_subscription_record_size (version);
    const std::size_t at = conmon_ipc_subscription_records_offset (version) + recordSize * index;

    if (conmon_ipc_get_size (m) < conmon_ipc_subscription_records_offset (version) || index >= conmonIpcU16 (m + 10)
        || at + recordSize > conmon_ipc_get_size (m))
        return AUD_ERR_INVALIDPARAMETER;

    const std::uint8_t* r = m + at;
    char name[32];
    conmonIpcCopyText (name, sizeof (name), r + 4, 32);
    const conmon_client_subscription_key key { conmonIpcU16 (r + 2), name,
                                               (std::uint16_t) (version >= 0x1100 ? conmonIpcU16 (r + 48) : 0) };
    conmon_client_subscription_initialise_rx (out, &key, conmonIpcU16 (r + 46));
    const std::uint16_t flags = conmonIpcU16 (r);

    if ((flags & 1) != 0)
    {
        conmon_instance_id id {};
        std::memcpy (id.device_id.data, r + 36, 8);
        id.process_id = conmonIpcU16 (r + 44);
        conmon_client_subscription_set_instance_id (out, &id);
    }

    if (version >= 0x1100 && (flags & 2) != 0)
    {
        conmon_endpoint_addresses addresses;
        std::memcpy (&addresses, r + 52, sizeof (addresses));

        // A record cannot describe more networks than there are entries.
        if (addresses.count > CONMON_MAX_NETWORKS)
            addresses.count = CONMON_MAX_NETWORKS;

        conmon_client_subscription_set_addresses (out, &addresses);
    }

    if (version >= 0x1300)
    {
        // Active first: the available setter then drops any active bit a
        // record claims beyond what is available.
        conmon_client_subscription_set_connections_active (out, r[51]);
        conmon_client_subscription_set_connections_available (out, r[50]);
    }

    return AUD_SUCCESS;
}

//==============================================================================
aud_error_t conmon_ipc_write_send_message (std::uint8_t* buffer, std::uint16_t version, std::uint16_t seqnum,
                                           conmon_channel_type type, const aud_utime* timeout, const char* deviceName,
                                           std::uint16_t headCode, const std::uint8_t* vendorId,
                                           const std::uint8_t* body, std::uint16_t bodySize)
{
    conmon_ipc_init_head (buffer, version, seqnum, CONMON_IPC_OPCODE_SEND_MESSAGE);
    conmonIpcPut16 (buffer + 10, type);

    if (bodySize > CONMON_MESSAGE_MAX_BODY_SIZE)
        return AUD_ERR_INVALIDPARAMETER;

    std::size_t messageAt = 12;

    if (type == CONMON_CHANNEL_TYPE_CONTROL)
    {
        const aud_utime t = timeout != nullptr ? aud_utime_normalise (*timeout) : AUD_UTIME_ZERO;
        conmonIpcPut32 (buffer + 12, (std::uint32_t) t.seconds);
        conmonIpcPut32 (buffer + 16, (std::uint32_t) t.microseconds);
        std::memset (buffer + 20, 0, 32);
        std::memcpy (buffer + 20, deviceName != nullptr ? deviceName : "", conmonIpcNameLength (deviceName, 32));
        messageAt = 52;
    }

    auto* head = reinterpret_cast<conmon_message_head*> (buffer + messageAt);
    ddp_put_u16 (head->head_code, headCode);
    ddp_put_u16 (head->total_size, (std::uint16_t) (bodySize + CONMON_MESSAGE_HEAD_SIZE));

    if (vendorId != nullptr)
        std::memcpy (head->vendor_id, vendorId, 8);
    else
        std::memset (head->vendor_id, 0, 8);

    if (bodySize > 0 && body != nullptr)
        std::memcpy (buffer + messageAt + CONMON_MESSAGE_HEAD_SIZE, body, bodySize);

    conmonIpcPut16 (buffer + 2, (std::uint16_t) (messageAt + CONMON_MESSAGE_HEAD_SIZE + bodySize));
    return AUD_SUCCESS;
}

//==============================================================================
std::uint16_t conmon_ipc_validate (const std::uint8_t* m, std::size_t length)
{
    if (length < CONMON_IPC_HEAD_SIZE)
        return CONMON_IPC_STATUS_INVALID_SIZE;

    const std::uint16_t version = conmon_ipc_get_version (m);

    if ((version & 0xF000) != 0x1000)
        return CONMON_IPC_STATUS_INVALID_VERSION;

    if (conmon_ipc_get_size (m) != length)
        return CONMON_IPC_STATUS_INVALID_SIZE;

    const std::uint16_t s = conmon_ipc_get_status (m);

    if (s > CONMON_IPC_STATUS_EVENT)
        return 0;

    return conmonIpcValidateOpcode (m, length, version, conmon_ipc_get_opcode (m), s);
}

aud_error_t conmon_ipc_status_to_error (std::uint16_t status)
{
    const std::uint16_t s = (std::uint16_t) (status & 0x0FFF);
    return s < sizeof (conmonIpcStatusMap) / sizeof (conmonIpcStatusMap[0]) ? conmonIpcStatusMap[s].error : AUD_ERR_SYSTEM;
}

const char* conmon_ipc_status_to_string (std::uint16_t status)
{
    const std::uint16_t s = (std::uint16_t) (status & 0x0FFF);
    return s < sizeof (conmonIpcStatusMap) / sizeof (conmonIpcStatusMap[0]) ? conmonIpcStatusMap[s].text : nullptr;
}
