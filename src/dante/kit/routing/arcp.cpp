#include "arcp.h"

#include <dante/kit/dapi/ddp_bytes.h>

#include <cstring>
#include <strings.h>

namespace
{
    /** A u16 of a received message at offset, or 0 when it did not arrive. */
    std::uint16_t arcpField16 (const std::uint8_t* message, std::size_t length, std::uint32_t offset)
    {
        return offset + 2 <= dgcp_received_end (message, length) ? ddp_get_u16 (message + offset) : 0;
    }

    std::uint32_t arcpField32 (const std::uint8_t* message, std::size_t length, std::uint32_t offset)
    {
        return offset + 4 <= dgcp_received_end (message, length) ? ddp_get_u32 (message + offset) : 0;
    }

    std::uint16_t arcpNodeField (const std::uint8_t* message, std::size_t length, std::uint32_t offset,
                                 std::uint16_t since)
    {
        return dgcp_received_end (message, length) != 0 && dgcp_version (message) >= since
                   ? arcpField16 (message, length, offset) : 0;
    }

    arcp_block arcpResolve (const std::uint8_t* message, std::size_t length, std::uint16_t offset, std::uint32_t lower,
                            unsigned alignment, std::uint16_t minimum)
    {
        std::uint16_t left = 0;

        if (lower > 0xFFFF)
            return { nullptr, 0 };

        const std::uint8_t* data = dgcp_offset_resolve_sized (message, length, offset, (std::uint16_t) lower, 0,
                                                              alignment, minimum, &left);
        return { data, data != nullptr ? left : (std::uint16_t) 0 };
    }

    std::uint16_t arcpStored (const std::uint8_t* field)
    {
        std::uint16_t stored;
        std::memcpy (&stored, field, 2);
        return stored;
    }

    std::uint16_t arcpBlock16 (arcp_block block, std::uint32_t offset)
    {
        return block.data != nullptr && offset + 2 <= block.size ? ddp_get_u16 (block.data + offset) : 0;
    }

    std::uint32_t arcpBlock32 (arcp_block block, std::uint32_t offset)
    {
        return block.data != nullptr && offset + 4 <= block.size ? ddp_get_u32 (block.data + offset) : 0;
    }

    /** Entry lower bound of an array body of stride. */
    std::uint32_t arcpArrayLower (const std::uint8_t* message, std::size_t length, std::uint16_t stride)
    {
        return dgcp_array_msg_size (message, length, stride);
    }

    const char* arcpArrayString (const std::uint8_t* message, std::size_t length, std::uint16_t stride,
                                 const std::uint8_t* field)
    {
        const std::uint32_t lower = arcpArrayLower (message, length, stride);
        return lower > 0xFFFF ? nullptr
                              : dgcp_get_string (message, length, arcpStored (field), (std::uint16_t) lower, 0, nullptr);
    }

    /** The status block and the u16 fields of a flow record; the record must
        hold its interface and slot fields and (when given) a status offset. */
    bool arcpFlowFits (std::uint16_t recordSize, std::uint32_t fixed, std::uint32_t interfaces, std::uint32_t slots,
                       bool status)
    {
        return fixed + 2u * interfaces + 2u * slots + (status ? 2u : 0u) <= recordSize;
    }

    std::uint64_t arcpBlock64 (arcp_block block, std::uint32_t offset)
    {
        return ((std::uint64_t) arcpBlock32 (block, offset) << 32) | arcpBlock32 (block, offset + 4);
    }
}

//==============================================================================
const std::uint16_t arcp_property_keys[ARCP_PROPERTY_KEY_COUNT] = {
    0x8204, 0x8205, 0x0210, 0x0211, 0x8301, 0x8302, 0x8306, 0x8304,
    0x0310, 0x0311, 0x0303, 0x8021, 0x00F0, 0x0022, 0x0201, 0x8060
};

const std::uint16_t arcp_properties_query_keys[ARCP_PROPERTIES_QUERY_KEY_COUNT] = {
    0x0201, 0x8204, 0x8205, 0x0210, 0x0211, 0x8301, 0x8302, 0x8306,
    0x0310, 0x0311, 0x0303, 0x8021, 0x00F0, 0x8060, 0x0022
};

int arcp_property_mask_bit (std::uint16_t key)
{
    for (int i = 0; i < ARCP_PROPERTY_KEY_COUNT; ++i)
        if (arcp_property_keys[i] == key)
            return i;

    return -1;
}

std::uint16_t arcp_version_make (unsigned major, unsigned minor, unsigned patch)
{
    return (std::uint16_t) ((major << 12) | ((minor & 0xFu) << 8) | (patch & 0xFFu));
}

bool arcp_status_is_success (std::uint16_t status)
{
    return (status & ARCP_STATUS_CODE_MASK) == ARCP_STATUS_SUCCESS || (status & ARCP_STATUS_HAS_DATA) != 0;
}

bool arcp_status_is_more (std::uint16_t status)
{
    return (status & ARCP_STATUS_HAS_DATA) != 0 && (status & ARCP_STATUS_CODE_MASK) == ARCP_STATUS_MORE;
}

bool arcp_status_is_not_supported (std::uint16_t status)
{
    return ((status >> 4) & 0xFF) == ARCP_STATUS_NOT_SUPPORTED_CLASS;
}

aud_error_t dgcp_status_to_aud_error (std::uint16_t status)
{
    switch (status & 0x7FF0)
    {
        case 0x000: return AUD_SUCCESS;
        case 0x010: return AUD_ERR_VERSION;
        case 0x020: return AUD_ERR_MSGSIZE;
        case 0x030: return AUD_ERR_NOTSUPPORTED;
        case 0x0F0: return AUD_ERR_INVALIDSTATE;
        case 0x100: return AUD_ERR_INVALIDDATA;
        case 0x110: return AUD_ERR_MSGSIZE;
        case 0x600: return AUD_ERR_POLICY;
        default:    return AUD_ERR_FAULT;
    }
}

//==============================================================================
void arcp_msg_head_init_vers (std::uint8_t* message, std::uint16_t version, std::uint16_t seqnum, std::uint16_t opcode)
{
    dgcp_init (message, version, seqnum, opcode);
}

int arcp_node_relabel_req_init (dgcp_packet* packet, const char* name)
{
    const std::size_t bytes = name != nullptr ? std::strlen (name) + 1 : 1;

    if (bytes > 32 || dgcp_set_data_size (packet, (std::uint32_t) bytes) == 0)
        return 0;

    if (name != nullptr)
        std::memcpy (packet->message + DGCP_HEAD_SIZE, name, bytes);
    else
        packet->message[DGCP_HEAD_SIZE] = 0;

    return 1;
}

//==============================================================================
void arcp_query_range_init (dgcp_packet* packet)
{
    if (dgcp_set_data_size (packet, 2) != 0)
    {
        packet->message[10] = 0;
        packet->message[11] = 0;
    }
}

int arcp_query_range_add_range (dgcp_packet* packet, std::uint16_t start, std::uint16_t end)
{
    if (start == 0 && end == 0)
        return 0;

    std::uint8_t* range = dgcp_array_msg_alloc_entry (packet, 4);

    if (range == nullptr)
        return 0;

    arcp_range_set (range, start, end);
    return 1;
}

int arcp_query_range_add_id (dgcp_packet* packet, std::uint16_t id)
{
    if (id == 0)
        return 0;

    const std::uint8_t count = packet->message[11];

    if (count > 0)
    {
        std::uint8_t* last = dgcp_array_msg_entry_at_index_mutable (packet, count - 1u, 4);

        if (last != nullptr && arcp_range_end (last) == (std::uint16_t) (id - 1))
        {
            const std::uint16_t start = arcp_range_start (last) != 0 ? arcp_range_start (last) : arcp_range_end (last);
            arcp_range_set (last, start, id);
            return 1;
        }
    }

    return arcp_query_range_add_range (packet, 0, id);
}

unsigned arcp_query_range_count (const std::uint8_t* message, std::size_t length)
{
    return dgcp_array_msg_count (message, length);
}

const std::uint8_t* arcp_query_range_at_index (const std::uint8_t* message, std::size_t length, unsigned index)
{
    return dgcp_array_msg_entry_at_index (message, length, index, 4);
}

void arcp_range_set (std::uint8_t* range, std::uint16_t start, std::uint16_t end)
{
    ddp_put_u16 (range, start);
    ddp_put_u16 (range + 2, end);
}

std::uint16_t arcp_range_start (const std::uint8_t* range) { return ddp_get_u16 (range); }
std::uint16_t arcp_range_end (const std::uint8_t* range)   { return ddp_get_u16 (range + 2); }

bool dr_check_arcp_range (std::uint16_t* start, std::uint16_t* end, std::uint16_t n)
{
    if (*start != 0)
    {
        if (*end > n || *end == 0)
            *end = n;

        return *end >= *start;
    }

    if (*end < 1 || *end > n)
        return false;

    *start = *end;
    return true;
}

//==============================================================================
std::uint16_t arcp_node_query_flags (const std::uint8_t* m, std::size_t n)       { return arcpNodeField (m, n, 10, 0); }
std::uint16_t arcp_node_query_tx_channels (const std::uint8_t* m, std::size_t n) { return arcpNodeField (m, n, 12, 0); }
std::uint16_t arcp_node_query_rx_channels (const std::uint8_t* m, std::size_t n) { return arcpNodeField (m, n, 14, 0); }
std::uint16_t arcp_node_query_tx_slots (const std::uint8_t* m, std::size_t n)    { return arcpNodeField (m, n, 18, 0); }
std::uint16_t arcp_node_query_rx_slots (const std::uint8_t* m, std::size_t n)    { return arcpNodeField (m, n, 20, 0); }
std::uint16_t arcp_node_query_tx_max_bund (const std::uint8_t* m, std::size_t n) { return arcpNodeField (m, n, 22, ARCP_VERSION_2600); }
std::uint16_t arcp_node_query_rx_max_bund (const std::uint8_t* m, std::size_t n) { return arcpNodeField (m, n, 24, ARCP_VERSION_2600); }
std::uint16_t arcp_node_query_tx_max_aliases (const std::uint8_t* m, std::size_t n) { return arcpNodeField (m, n, 26, ARCP_VERSION_2600); }
std::uint16_t arcp_node_query_intfs (const std::uint8_t* m, std::size_t n)       { return arcpNodeField (m, n, 30, ARCP_VERSION_2600); }
std::uint16_t arcp_node_query_per_rxflow_error_flags (const std::uint8_t* m, std::size_t n)  { return arcpNodeField (m, n, 36, ARCP_VERSION_2711); }
std::uint16_t arcp_node_query_per_rxflow_error_fields (const std::uint8_t* m, std::size_t n) { return arcpNodeField (m, n, 38, ARCP_VERSION_2711); }

std::uint32_t arcp_node_query_status (const std::uint8_t* message, std::size_t length)
{
    return dgcp_received_end (message, length) != 0 && dgcp_version (message) >= ARCP_VERSION_2703
               ? arcpField32 (message, length, 32) : 0;
}

//==============================================================================
const char* arcp_names_name (const std::uint8_t* message, std::size_t length)
{
    return dgcp_get_string (message, length, dgcp_u16_as_stored (DGCP_HEAD_SIZE), 0, 0, nullptr);
}

bool arcp_names_ext_read (const std::uint8_t* message, std::size_t length, arcp_names_ext* out)
{
    *out = {};

    if (dgcp_received_end (message, length) < 16)
        return false;

    const arcp_block names = arcpResolve (message, length, arcpStored (message + 12), 20, 1, 10);
    const arcp_block versions = arcpResolve (message, length, arcpStored (message + 14), 20, 1, 16);

    if (versions)
    {
        const std::uint32_t router = arcpBlock32 (versions, 4);
        out->has_versions = true;
        out->router_major = (std::uint8_t) (router >> 24);
        out->router_minor = (std::uint8_t) (router >> 16);
        out->router_patch = (std::uint8_t) (router >> 8);
        out->arcp_version = arcpBlock16 (versions, 8);
    }

    if (! names)
        return false;

    out->current = dgcp_get_string (message, length, arcpStored (names.data + 2), 20, 0, nullptr);
    const char* defaultName = dgcp_get_string (message, length, arcpStored (names.data + 4), 20, 0, nullptr);
    const char* advertised = dgcp_get_string (message, length, arcpStored (names.data + 6), 20, 0, nullptr);
    out->default_name = defaultName != nullptr ? defaultName : out->current;
    out->advertised = advertised != nullptr ? advertised : out->current;
    return out->current != nullptr;
}

void arcp_rx_port_range_read (const std::uint8_t* message, std::size_t length, std::uint16_t* first,
                              std::uint16_t* second)
{
    *first = arcpField16 (message, length, 14);
    *second = arcpField16 (message, length, 16);
}

//==============================================================================
std::uint32_t arcp_channel_format_rate (arcp_block format)           { return arcpBlock32 (format, 0); }

std::uint8_t arcp_channel_format_encoding_count (arcp_block format)
{
    return format.data != nullptr && format.size >= 6 ? format.data[5] : 0;
}

std::uint16_t arcp_channel_format_encoding_at_index (arcp_block format, unsigned index)
{
    return index < arcp_channel_format_encoding_count (format) ? arcpBlock16 (format, 6 + 2 * index) : 0;
}

namespace
{
    std::uint16_t arcpFormatWord (arcp_block format, unsigned afterK)
    {
        if (format.data == nullptr || format.size < 6 || format.data[4] == 0)
            return 0;

        return arcpBlock16 (format, 6u + 2u * (format.data[4] + afterK));
    }
}

std::uint16_t arcp_channel_format_native_encoding (arcp_block format) { return arcpFormatWord (format, 1); }
std::uint16_t arcp_channel_format_pcm_native (arcp_block format)      { return arcpFormatWord (format, 2); }
std::uint16_t arcp_channel_format_pcm_map (arcp_block format)         { return arcpFormatWord (format, 3); }

aud_error_t dr_read_arcp_channel_formats (arcp_block format, dante_formats* formats)
{
    if (formats == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    *formats = {};

    if (! format)
        return AUD_ERR_INVALIDDATA;

    formats->samplerate = arcp_channel_format_rate (format);
    formats->native_encoding = arcp_channel_format_native_encoding (format);
    formats->native_pcm = arcp_channel_format_pcm_native (format);
    formats->pcm_map = arcp_channel_format_pcm_map (format);

    const unsigned count = arcp_channel_format_encoding_count (format);

    for (unsigned i = 0; i < count && 6 + 2 * i + 2 <= format.size; ++i)
        dante_formats_add_encoding (formats, arcp_channel_format_encoding_at_index (format, i));

    return AUD_SUCCESS;
}

//==============================================================================
const std::uint8_t* arcp_204_tx_channels_at_index (const std::uint8_t* message, std::size_t length, unsigned index)
{
    return dgcp_array_msg_entry_at_index (message, length, index, ARCP_TX_CHANNEL_STRIDE);
}

std::uint16_t arcp_204_tx_channel_id (const std::uint8_t* entry)    { return ddp_get_u16 (entry); }
std::uint16_t arcp_204_tx_channel_flags (const std::uint8_t* entry) { return ddp_get_u16 (entry + 2); }

arcp_block arcp_204_tx_channel_format (const std::uint8_t* message, std::size_t length, const std::uint8_t* entry)
{
    return arcpResolve (message, length, arcpStored (entry + 4), arcpArrayLower (message, length, ARCP_TX_CHANNEL_STRIDE),
                        2, 8);
}

const char* arcp_204_tx_channel_label (const std::uint8_t* message, std::size_t length, const std::uint8_t* entry)
{
    return arcpArrayString (message, length, ARCP_TX_CHANNEL_STRIDE, entry + 6);
}

const std::uint8_t* arcp_tx_values_at_index (const std::uint8_t* message, std::size_t length, unsigned index)
{
    return dgcp_array_msg_entry_at_index (message, length, index, ARCP_TX_VALUE_STRIDE);
}

//==============================================================================
const std::uint8_t* arcp_tx_aliases_at_index (const std::uint8_t* message, std::size_t length, unsigned index)
{
    return dgcp_array_msg_entry_at_index (message, length, index, ARCP_TX_LABEL_STRIDE);
}

std::uint16_t arcp_tx_alias_id (const std::uint8_t* entry)         { return ddp_get_u16 (entry); }
std::uint16_t arcp_tx_alias_channel_id (const std::uint8_t* entry) { return ddp_get_u16 (entry + 2); }

const char* arcp_tx_alias_label (const std::uint8_t* message, std::size_t length, const std::uint8_t* entry)
{
    return arcpArrayString (message, length, ARCP_TX_LABEL_STRIDE, entry + 4);
}

std::uint16_t arcp_tx_aliases_init (dgcp_packet* packet)
{
    return dgcp_array_msg_buffer_init (packet, 1, ARCP_TX_LABEL_STRIDE);
}

std::uint8_t* arcp_tx_aliases_alloc_with_label (dgcp_packet* packet, std::uint16_t labelId, std::uint16_t channelId,
                                                const char* label)
{
    std::uint16_t offset = 0;

    if (channelId != 0)
    {
        offset = dgcp_store_string (packet, label);

        if (label != nullptr && offset == 0)
            return nullptr;
    }

    std::uint8_t* entry = dgcp_array_msg_buffer_alloc_entry (packet, ARCP_TX_LABEL_STRIDE);

    if (entry != nullptr)
    {
        ddp_put_u16 (entry, labelId);
        ddp_put_u16 (entry + 2, channelId);
        std::memcpy (entry + 4, &offset, 2);
    }

    return entry;
}

//==============================================================================
const std::uint8_t* arcp_204_rx_channels_at_index (const std::uint8_t* message, std::size_t length, unsigned index)
{
    return dgcp_array_msg_entry_at_index (message, length, index, ARCP_RX_CHANNEL_STRIDE);
}

bool arcp_204_rx_channel_read (const std::uint8_t* message, std::size_t length, unsigned index,
                               arcp_rx_channel_entry* out)
{
    const std::uint8_t* e = arcp_204_rx_channels_at_index (message, length, index);

    if (e == nullptr)
        return false;

    const std::uint32_t lower = arcpArrayLower (message, length, ARCP_RX_CHANNEL_STRIDE);
    *out = {};
    out->id = ddp_get_u16 (e);
    out->flags = ddp_get_u16 (e + 2);
    out->format = arcpResolve (message, length, arcpStored (e + 4), lower, 2, 8);
    out->tx_channel = arcpArrayString (message, length, ARCP_RX_CHANNEL_STRIDE, e + 6);
    out->tx_device = arcpArrayString (message, length, ARCP_RX_CHANNEL_STRIDE, e + 8);
    out->name = arcpArrayString (message, length, ARCP_RX_CHANNEL_STRIDE, e + 10);
    out->interface_mask = e[12];
    out->availability = e[13];
    out->status = e[15];

    const arcp_block value = arcpResolve (message, length, arcpStored (e + 18), lower, 2, 2);

    if (value && value.data[0] >= 2 && value.size >= 4)
    {
        out->has_value = true;
        out->value = ddp_get_u16 (value.data + 2);
    }

    return true;
}

std::uint16_t arcp_204_rx_relabel_init (dgcp_packet* packet)
{
    return dgcp_array_msg_buffer_init (packet, 1, 4);
}

std::uint8_t* arcp_204_rx_relabel_alloc_with_label (dgcp_packet* packet, std::uint16_t rxId, const char* name)
{
    if (rxId == 0)
        return nullptr;

    const std::uint16_t offset = name != nullptr ? dgcp_store_string (packet, name) : 0;

    if (name != nullptr && offset == 0)
        return nullptr;

    std::uint8_t* entry = dgcp_array_msg_buffer_alloc_entry (packet, 4);

    if (entry != nullptr)
    {
        ddp_put_u16 (entry, rxId);
        std::memcpy (entry + 2, &offset, 2);
    }

    return entry;
}

std::uint16_t arcp_204_rx_sub_req_init (dgcp_packet* packet, std::uint8_t capacity)
{
    return dgcp_array_msg_buffer_init (packet, capacity, ARCP_RX_CHANNEL_STRIDE);
}

std::uint16_t arcp_204_rx_sub_req_find_name (dgcp_packet* packet, const char* name, bool store)
{
    if (name == nullptr)
        return 0;

    const unsigned count = packet->message[11];
    const std::uint16_t size = dgcp_size (packet->message);

    for (unsigned i = 0; i < count; ++i)
    {
        const std::uint8_t* entry = dgcp_array_msg_entry_at_index_mutable (packet, i, 6);

        for (unsigned field = 2; entry != nullptr && field <= 4; field += 2)
        {
            const std::uint16_t offset = arcpStored (entry + field);
            const char* text = dgcp_get_string (packet->message, size, offset, 0, 0, nullptr);

            if (text != nullptr && strcasecmp (text, name) == 0)
                return offset;
        }
    }

    return store ? dgcp_store_string (packet, name) : 0;
}

std::uint8_t* arcp_204_rx_sub_req_alloc_str (dgcp_packet* packet, std::uint16_t rxId, const char* channel,
                                             const char* device)
{
    const bool hasChannel = channel != nullptr && channel[0] != 0;
    const bool hasDevice = device != nullptr && device[0] != 0;
    std::uint16_t channelOffset = 0;
    std::uint16_t deviceOffset = 0;

    if (hasChannel != hasDevice)
        return nullptr;

    if (packet->message[11] >= packet->message[10])
        return nullptr;

    if (hasChannel)
    {
        channelOffset = arcp_204_rx_sub_req_find_name (packet, channel, true);
        deviceOffset = channelOffset != 0 ? arcp_204_rx_sub_req_find_name (packet, device, true) : 0;

        if (channelOffset == 0 || deviceOffset == 0)
            return nullptr;
    }

    std::uint8_t* entry = dgcp_array_msg_buffer_alloc_entry (packet, 6);

    if (entry != nullptr)
    {
        ddp_put_u16 (entry, rxId);
        std::memcpy (entry + 2, &channelOffset, 2);
        std::memcpy (entry + 4, &deviceOffset, 2);
    }

    return entry;
}

//==============================================================================
bool arcp_sockaddr_is_ipv4 (arcp_block address)
{
    return address.data != nullptr && address.size >= 8 && address.data[1] == 2;
}

std::uint16_t arcp_sockaddr_port_raw (arcp_block address)
{
    if (address.data == nullptr || address.size < 4 || (address.data[1] != 2 && address.data[1] != 6))
        return 0;

    return arcpStored (address.data + 2);
}

std::uint32_t arcp_sockaddr_inaddr_raw (arcp_block address)
{
    if (! arcp_sockaddr_is_ipv4 (address))
        return 0xFFFFFFFFu;

    std::uint32_t stored;
    std::memcpy (&stored, address.data + 4, 4);
    return stored;
}

int arcp_aes67_flow_info_read (const std::uint8_t* message, std::size_t length, std::uint16_t offset,
                               arcp_aes67_flow_info* out)
{
    const std::uint8_t* data = dgcp_extensible_data_resolve (message, length, offset, 0, 2, 4);

    if (data == nullptr)
        return 0;

    if (out != nullptr)
    {
        // Only the words the block says it holds are read.
        const arcp_block block { data, (std::uint16_t) (2u * data[0]) };
        *out = {};
        out->flags = arcpBlock16 (block, 2);

        if ((out->flags & 0x1) != 0 && block.size >= 8)
            std::memcpy (&out->value1, data + 4, 4);

        if ((out->flags & 0x2) != 0)
            out->value2 = arcpBlock64 (block, 8);

        if ((out->flags & 0x4) != 0)
            out->value4 = arcpBlock64 (block, 16);

        if ((out->flags & 0x8) != 0)
            out->value8 = arcpBlock32 (block, 24);
    }

    return 1;
}

//==============================================================================
namespace
{
    enum : std::uint16_t
    {
        arcpTxFlowFixed = 16,
        arcpRxFlowFixed = 18
    };

    arcp_block arcpFlowRecord (const std::uint8_t* message, std::size_t length, unsigned index, std::uint16_t minimum)
    {
        const std::uint8_t* entry = dgcp_array_msg_entry_at_index (message, length, index, 2);

        if (entry == nullptr)
            return { nullptr, 0 };

        return arcpResolve (message, length, arcpStored (entry), arcpArrayLower (message, length, 2), 2, minimum);
    }

    arcp_block arcpFlowAddress (const std::uint8_t* message, std::size_t length, const std::uint8_t* record,
                                std::uint32_t field)
    {
        return arcpResolve (message, length, arcpStored (record + field), 0, 2, 2);
    }

    /** The status offset follows the interface and slot fields. */
    std::uint16_t arcpFlowStatusOffset (const std::uint8_t* record, std::uint16_t recordSize, std::uint32_t at)
    {
        return at + 2 <= recordSize ? arcpStored (record + at) : 0;
    }

    const char* arcpFlowString (const std::uint8_t* message, std::size_t length, arcp_block status,
                                std::uint32_t offset)
    {
        return offset + 2 <= status.size ? dgcp_get_string (message, length, arcpStored (status.data + offset), 0, 0, nullptr)
                                         : nullptr;
    }
}

bool arcp_204_tx_bundles_at_index (const std::uint8_t* message, std::size_t length, unsigned index, arcp_tx_flow* out)
{
    const arcp_block record = arcpFlowRecord (message, length, index, 16);

    if (! record)
        return false;

    *out = {};
    out->id = ddp_get_u16 (record.data);
    out->value = ddp_get_u16 (record.data + 2);
    out->format = { record.data + 4, (std::uint16_t) (record.size - 4) };
    out->num_interfaces = ddp_get_u16 (record.data + 12);
    out->num_slots = ddp_get_u16 (record.data + 14);
    out->record = record.data;
    out->record_size = record.size;
    return arcpFlowFits (record.size, arcpTxFlowFixed, out->num_interfaces, out->num_slots, false);
}

arcp_block arcp_204_tx_bundle_addr (const std::uint8_t* message, std::size_t length, const arcp_tx_flow* flow,
                                    unsigned interface)
{
    if (interface >= flow->num_interfaces)
        return { nullptr, 0 };

    return arcpFlowAddress (message, length, flow->record, arcpTxFlowFixed + 2u * interface);
}

std::uint16_t arcp_204_tx_bundle_slot_channel (const arcp_tx_flow* flow, unsigned slot)
{
    const std::uint32_t at = arcpTxFlowFixed + 2u * flow->num_interfaces + 2u * slot;
    return slot < flow->num_slots && at + 2 <= flow->record_size ? ddp_get_u16 (flow->record + at) : 0;
}

bool arcp_tx_bundle_status (const std::uint8_t* message, std::size_t length, const arcp_tx_flow* flow,
                            arcp_tx_flow_status* out)
{
    *out = {};

    if (dgcp_received_end (message, length) == 0 || dgcp_version (message) < ARCP_VERSION_2601)
        return false;

    const std::uint32_t at = arcpTxFlowFixed + 2u * flow->num_interfaces + 2u * flow->num_slots;
    const std::uint16_t offset = arcpFlowStatusOffset (flow->record, flow->record_size, at);
    const std::uint8_t* data = dgcp_extensible_data_resolve (message, length, offset, 0, 2, 2);

    if (data == nullptr)
        return false;

    // Fields are read where the block's stated length covers them.
    const arcp_block status { data, (std::uint16_t) (2u * data[0]) };
    const unsigned words = data[0];
    out->length = data[0];
    out->name2 = words >= 3 ? arcpFlowString (message, length, status, 4) : nullptr;
    out->name3 = words >= 4 ? arcpFlowString (message, length, status, 6) : nullptr;
    out->value16 = words >= 5 ? arcpBlock16 (status, 8) : 0;
    out->name = words >= 6 ? arcpFlowString (message, length, status, 10) : nullptr;
    out->value32 = words >= 8 ? arcpBlock32 (status, 12) : 0;
    out->kind = words >= 9 ? arcpBlock16 (status, 16) : 0;
    const std::uint32_t statusAt = (std::uint32_t) (data - message);
    out->aes67 = words >= 9 && statusAt + 20 <= dgcp_received_end (message, length) ? arcpStored (data + 18) : 0;
    return true;
}

bool arcp_204_rx_bundles_at_index (const std::uint8_t* message, std::size_t length, unsigned index, arcp_rx_flow* out)
{
    const arcp_block record = arcpFlowRecord (message, length, index, 20);

    if (! record)
        return false;

    *out = {};
    out->id = ddp_get_u16 (record.data);
    out->flags = ddp_get_u16 (record.data + 2);
    out->format = { record.data + 4, (std::uint16_t) (record.size - 4) };
    out->num_interfaces = ddp_get_u16 (record.data + 12);
    out->num_slots = ddp_get_u16 (record.data + 14);
    out->map_size = ddp_get_u16 (record.data + 16);
    out->record = record.data;
    out->record_size = record.size;
    return arcpFlowFits (record.size, arcpRxFlowFixed, out->num_interfaces, out->num_slots, false);
}

arcp_block arcp_204_rx_bundle_addr (const std::uint8_t* message, std::size_t length, const arcp_rx_flow* flow,
                                    unsigned interface)
{
    if (interface >= flow->num_interfaces)
        return { nullptr, 0 };

    return arcpFlowAddress (message, length, flow->record, arcpRxFlowFixed + 2u * interface);
}

arcp_block arcp_204_rx_bundle_chan_map (const std::uint8_t* message, std::size_t length, const arcp_rx_flow* flow,
                                        unsigned slot)
{
    const std::uint32_t at = arcpRxFlowFixed + 2u * flow->num_interfaces + 2u * slot;

    if (slot >= flow->num_slots || at + 2 > flow->record_size || flow->map_size == 0)
        return { nullptr, 0 };

    return arcpResolve (message, length, arcpStored (flow->record + at), 0, 1, flow->map_size);
}

bool arcp_rx_channel_map_has_chan (arcp_block map, std::uint16_t mapSize, std::uint16_t channel)
{
    if (channel == 0 || map.data == nullptr)
        return false;

    const std::uint32_t word = (std::uint32_t) (channel - 1) >> 4;

    if (2 * word + 2 > mapSize || 2 * word + 2 > map.size)
        return false;

    return (ddp_get_u16 (map.data + 2 * word) & (1u << ((channel - 1) & 15))) != 0;
}

bool arcp_rx_bundle_status (const std::uint8_t* message, std::size_t length, const arcp_rx_flow* flow,
                            arcp_rx_flow_status* out)
{
    *out = {};

    if (dgcp_received_end (message, length) == 0 || dgcp_version (message) < ARCP_VERSION_2600)
        return false;

    const std::uint32_t at = arcpRxFlowFixed + 2u * flow->num_interfaces + 2u * flow->num_slots;
    const arcp_block status = arcpResolve (message, length, arcpFlowStatusOffset (flow->record, flow->record_size, at),
                                           0, 2, 12);

    if (! status)
        return false;

    out->status = status.data[1];
    out->interface_bits = ddp_get_u16 (status.data + 2);
    out->length = status.data[4];
    out->value = ddp_get_u32 (status.data + 8);
    out->kind = arcpBlock16 (status, 12);
    out->aes67 = out->length >= 8 && status.size >= 16 ? arcpStored (status.data + 14) : 0;
    return true;
}

//==============================================================================
int arcp_is_valid_label (const char* text)
{
    if (text == nullptr || text[0] == 0)
        return 0;

    const std::size_t length = strnlen (text, 33);

    if (length > 32)
        return 0;

    return std::strpbrk (text, ".=@") == nullptr ? 1 : 0;
}

bool arcp_props_query_init (dgcp_packet* packet)
{
    dgcp_array_msg_init (packet);

    for (std::uint16_t key : arcp_properties_query_keys)
        if (dgcp_props_query_alloc (packet, key) == nullptr)
            return false;

    return true;
}
