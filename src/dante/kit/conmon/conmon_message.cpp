#include "conmon_message.h"

#include <dante/kit/dapi/ddp_bytes.h>

#include <cstdio>
#include <cstring>
#include <new>

const std::uint8_t CONMON_VENDOR_ID_AUDINATE_TOKEN[8] = { 'A', 'u', 'd', 'i', 'n', 'a', 't', 'e' };
const std::uint8_t* const CONMON_VENDOR_ID_AUDINATE = CONMON_VENDOR_ID_AUDINATE_TOKEN;

std::uint16_t conmon_message_head_get_seqnum (const conmon_message_head* head)
{
    return ddp_get_u16 (head->seqnum);
}

std::uint16_t conmon_message_head_get_total_size (const conmon_message_head* head)
{
    return ddp_get_u16 (head->total_size);
}

std::uint16_t conmon_message_head_get_body_size (const conmon_message_head* head)
{
    return (std::uint16_t) (ddp_get_u16 (head->total_size) - CONMON_MESSAGE_HEAD_SIZE);
}

void conmon_message_head_get_instance_id (const conmon_message_head* head, conmon_instance_id* out)
{
    std::memset (out, 0, sizeof (*out));
    out->device_id = head->device_id;
    out->process_id = ddp_get_u16 (head->process_id);
}

void conmon_message_head_init (conmon_message_head* head, std::uint16_t headCode, std::uint16_t bodySize,
                               const std::uint8_t* vendorId)
{
    ddp_put_u16 (head->head_code, headCode);
    ddp_put_u16 (head->total_size, (std::uint16_t) (bodySize + CONMON_MESSAGE_HEAD_SIZE));

    if (vendorId != nullptr)
        std::memcpy (head->vendor_id, vendorId, sizeof (head->vendor_id));
}

void conmon_message_head_set_seqnum (conmon_message_head* head, std::uint16_t seqnum)
{
    ddp_put_u16 (head->seqnum, seqnum);
}

void conmon_message_head_set_instance_id (conmon_message_head* head, const conmon_instance_id* id)
{
    ddp_put_u16 (head->process_id, id->process_id);
    head->device_id = id->device_id;
}

bool conmon_instance_id_is_zero (const conmon_instance_id* id)
{
    static const conmon_instance_id zero {};
    return std::memcmp (id, &zero, sizeof (zero)) == 0;
}

bool conmon_instance_id_equals (const conmon_instance_id* a, const conmon_instance_id* b)
{
    return std::memcmp (a, b, sizeof (*a)) == 0;
}

//==============================================================================
namespace
{
    struct ConmonMessageChannelTypeRow
    {
        conmon_channel_type type;
        const char* text;
    };

    const ConmonMessageChannelTypeRow conmonMessageChannelTypeStrings[] = {
        { 0, "control" },  { 1, "metering" }, { 2, "status" },           { 3, "broadcast" }, { 4, "local" },
        { 5, "serial" },   { 6, "keepalive" }, { 7, "vendor_broadcast" }, { 8, "monitoring" }
    };

    int conmonMessageCompareUnsigned (std::uint32_t a, std::uint32_t b)
    {
        return a < b ? -1 : (a > b ? 1 : 0);
    }
}

const char* conmon_channel_type_to_string (conmon_channel_type type)
{
    for (const auto& row : conmonMessageChannelTypeStrings)
        if (row.type == type)
            return row.text;

    return nullptr;
}

//==============================================================================
int conmon_endpoint_addresses_compare (const conmon_endpoint_addresses* a, const conmon_endpoint_addresses* b)
{
    if (a->count != b->count)
        return (int) a->count - (int) b->count;

    const unsigned count = a->count < CONMON_MAX_NETWORKS ? a->count : CONMON_MAX_NETWORKS;

    for (unsigned i = 0; i < count; ++i)
    {
        const unsigned bitA = (a->valid_mask >> i) & 1u;
        const unsigned bitB = (b->valid_mask >> i) & 1u;

        if (bitA != bitB)
            return bitA < bitB ? -1 : 1;

        if (const int c = conmonMessageCompareUnsigned (a->entries[i].address, b->entries[i].address))
            return c;

        if (const int c = conmonMessageCompareUnsigned (a->entries[i].port, b->entries[i].port))
            return c;
    }

    return 0;
}

char* conmon_endpoint_addresses_to_string (const conmon_endpoint_addresses* addresses, char* buffer, size_t size)
{
    if (buffer == nullptr || size == 0)
        return buffer;

    buffer[0] = 0;

    if (addresses->count == 0)
    {
        std::snprintf (buffer, size, "[]");
        return buffer;
    }

    size_t used = 0;
    const unsigned count = addresses->count < CONMON_MAX_NETWORKS ? addresses->count : CONMON_MAX_NETWORKS;

    for (unsigned i = 0; i < count && used < size; ++i)
    {
        char dotted[16];
        aud_inet_ntoa (addresses->entries[i].address, dotted, sizeof (dotted));
        const int n = std::snprintf (buffer + used, size - used, "%c%s:%u", i == 0 ? '[' : ',', dotted,
                                     (unsigned) addresses->entries[i].port);
        used += n > 0 ? (size_t) n : 0;
    }

    if (used < size)
        std::snprintf (buffer + used, size - used, "]");

    return buffer;
}

//==============================================================================
const char* conmon_client_subscription_get_device_name (const conmon_client_subscription* s)
{
    return s->device_name;
}

std::uint16_t conmon_client_subscription_get_rxstatus (const conmon_client_subscription* s)
{
    return s->rxstatus;
}

const conmon_instance_id* conmon_client_subscription_get_instance_id (const conmon_client_subscription* s)
{
    return (s->flags & CONMON_SUBSCRIPTION_FLAG_INSTANCE_ID) != 0 ? &s->instance_id : nullptr;
}

const conmon_endpoint_addresses* conmon_client_subscription_get_addresses (const conmon_client_subscription* s)
{
    return (s->flags & CONMON_SUBSCRIPTION_FLAG_ADDRESSES) != 0 ? &s->addresses : nullptr;
}

void conmon_client_subscription_clear (conmon_client_subscription* s)
{
    std::memset (s, 0, sizeof (*s));
}

void conmon_client_subscription_initialise_rx (conmon_client_subscription* s, const conmon_client_subscription_key* key,
                                               std::uint16_t status)
{
    conmon_client_subscription_clear (s);
    s->flags = CONMON_SUBSCRIPTION_FLAGS_NEW_RX;
    s->channel_type = key->channel_type;
    s->port = key->port;

    if (key->device_name != nullptr)
        std::strncpy (s->device_name, key->device_name, sizeof (s->device_name) - 1);

    s->rxstatus = status;
}

int conmon_client_subscription_set_instance_id (conmon_client_subscription* s, const conmon_instance_id* id)
{
    const bool has = (s->flags & CONMON_SUBSCRIPTION_FLAG_INSTANCE_ID) != 0;

    if (id == nullptr)
    {
        if (! has)
            return 0;

        s->flags &= ~CONMON_SUBSCRIPTION_FLAG_INSTANCE_ID;
        std::memset (&s->instance_id, 0, sizeof (s->instance_id));
        return 1;
    }

    if (has && conmon_instance_id_equals (&s->instance_id, id))
        return 0;

    s->flags |= CONMON_SUBSCRIPTION_FLAG_INSTANCE_ID;
    s->instance_id = *id;
    return 1;
}

int conmon_client_subscription_set_addresses (conmon_client_subscription* s, const conmon_endpoint_addresses* addresses)
{
    const bool has = (s->flags & CONMON_SUBSCRIPTION_FLAG_ADDRESSES) != 0;

    if (addresses == nullptr)
    {
        if (! has)
            return 0;

        s->flags &= ~CONMON_SUBSCRIPTION_FLAG_ADDRESSES;
        std::memset (&s->addresses, 0, sizeof (s->addresses));
        return 1;
    }

    if (has && conmon_endpoint_addresses_compare (&s->addresses, addresses) == 0)
        return 0;

    s->flags |= CONMON_SUBSCRIPTION_FLAG_ADDRESSES;
    std::memcpy (&s->addresses, addresses, sizeof (s->addresses));
    return 1;
}

int conmon_client_subscription_set_status (conmon_client_subscription* s, std::uint16_t status)
{
    if (s->rxstatus == status)
        return 0;

    s->rxstatus = status;
    return 1;
}

int conmon_client_subscription_set_connections_active (conmon_client_subscription* s, std::uint16_t value)
{
    if (s->connections_active == value)
        return 0;

    s->connections_active = value;
    return 1;
}

int conmon_client_subscription_set_connections_available (conmon_client_subscription* s, std::uint16_t value)
{
    if (s->connections_available == value)
        return 0;

    s->connections_available = value;
    s->connections_active = (std::uint16_t) (s->connections_active & value);
    return 1;
}

int conmon_client_subscription_equals (const conmon_client_subscription* a, const conmon_client_subscription* b)
{
    if (a == nullptr || b == nullptr || a->flags != b->flags)
        return 0;

    const std::uint32_t f = a->flags;

    if ((f & CONMON_SUBSCRIPTION_FLAG_CHANNEL_TYPE) != 0 && a->channel_type != b->channel_type)
        return 0;

    if ((f & CONMON_SUBSCRIPTION_FLAG_DEVICE_NAME) != 0
        && std::strncmp (a->device_name, b->device_name, sizeof (a->device_name)) != 0)
        return 0;

    if ((f & CONMON_SUBSCRIPTION_FLAG_PORT) != 0 && a->port != b->port)
        return 0;

    if ((f & CONMON_SUBSCRIPTION_FLAG_INSTANCE_ID) != 0 && ! conmon_instance_id_equals (&a->instance_id, &b->instance_id))
        return 0;

    if ((f & CONMON_SUBSCRIPTION_FLAG_ADDRESSES) != 0 && conmon_endpoint_addresses_compare (&a->addresses, &b->addresses) != 0)
        return 0;

    return 1;
}

void conmon_client_subscription_update_sockaddrs (conmon_client_subscription* s)
{
    if ((s->flags & CONMON_SUBSCRIPTION_FLAG_ADDRESSES) == 0)
        return;

    for (unsigned i = 0; i < s->addresses.count && i < CONMON_MAX_NETWORKS; ++i)
        if ((s->addresses.valid_mask & (1u << i)) != 0)
            aud_sockaddr_init_inet (&s->sockaddrs[i], s->addresses.entries[i].address, s->addresses.entries[i].port);
}

//==============================================================================
conmon_client_subscriptions* conmon_client_subscriptions_new (std::uint16_t size)
{
    auto* table = new (std::nothrow) conmon_client_subscriptions {};

    if (table == nullptr)
        return nullptr;

    table->size = size;

    if (size > 0)
    {
        table->slots = new (std::nothrow) conmon_client_subscription[size] {};

        if (table->slots == nullptr)
        {
            delete table;
            return nullptr;
        }
    }

    return table;
}

void conmon_client_subscriptions_delete (conmon_client_subscriptions* table)
{
    if (table == nullptr)
        return;

    delete[] table->slots;
    delete table;
}

std::uint16_t conmon_client_subscriptions_size (const conmon_client_subscriptions* table)
{
    return table->size;
}

conmon_client_subscription* conmon_client_subscriptions_subscription_at_index (conmon_client_subscriptions* table,
                                                                               std::uint16_t i)
{
    return &table->slots[i];
}

namespace
{
    conmon_client_subscription* conmonMessageFindRx (conmon_client_subscriptions* table,
                                                     const conmon_client_subscription_key* key, bool matchPort)
    {
        const std::uint32_t used = CONMON_SUBSCRIPTION_FLAG_CHANNEL_TYPE | CONMON_SUBSCRIPTION_FLAG_DEVICE_NAME
                                   | CONMON_SUBSCRIPTION_FLAG_PORT;
        const char* name = key->device_name != nullptr ? key->device_name : "";

        for (std::uint16_t i = 0; i < table->size; ++i)
        {
            auto& s = table->slots[i];

            if ((s.flags & used) != 0 && s.channel_type == key->channel_type && dante_name_equals (s.device_name, name)
                && (! matchPort || s.port == key->port))
                return &s;
        }

        return nullptr;
    }
}

conmon_client_subscription* conmon_client_subscriptions_get_rx_subscription (conmon_client_subscriptions* table,
                                                                             const conmon_client_subscription_key* key)
{
    return conmonMessageFindRx (table, key, true);
}

conmon_client_subscription* conmon_client_subscriptions_get_rx_subscription_ignore_port (
    conmon_client_subscriptions* table, const conmon_client_subscription_key* key)
{
    return conmonMessageFindRx (table, key, false);
}

aud_error_t conmon_client_subscriptions_add_rx_subscription (conmon_client_subscriptions* table,
                                                             const conmon_client_subscription_key* key,
                                                             std::uint16_t status, conmon_client_subscription** out)
{
    for (std::uint16_t i = 0; i < table->size; ++i)
    {
        if (table->slots[i].flags == 0)
        {
            conmon_client_subscription_initialise_rx (&table->slots[i], key, status);

            if (out != nullptr)
                *out = &table->slots[i];

            return AUD_SUCCESS;
        }
    }

    return AUD_ERR_NOBUFS;
}

void conmon_client_subscriptions_remove_subscription (conmon_client_subscriptions*, conmon_client_subscription* s)
{
    conmon_client_subscription_clear (s);
}

void conmon_client_subscriptions_clear (conmon_client_subscriptions* table)
{
    for (std::uint16_t i = 0; i < table->size; ++i)
        conmon_client_subscription_clear (&table->slots[i]);
}

//==============================================================================
conmon_message_window* conmon_message_window_new (std::uint16_t capacity, std::uint16_t lifetime)
{
    if (capacity == 0)
        return nullptr;

    auto* window = new (std::nothrow) conmon_message_window {};

    if (window == nullptr)
        return nullptr;

    window->slots = new (std::nothrow) conmon_message_window_slot[capacity] {};

    if (window->slots == nullptr)
    {
        delete window;
        return nullptr;
    }

    window->capacity = capacity;
    window->lifetime = lifetime;
    return window;
}

void conmon_message_window_delete (conmon_message_window* window)
{
    if (window == nullptr)
        return;

    delete[] window->slots;
    delete window;
}

int conmon_message_window_add (conmon_message_window* window, const conmon_instance_id* instance, std::uint16_t seqnum,
                               std::uint16_t networkId, const aud_sockaddr* source, const aud_utime* now)
{
    // A copy from a network the window has no entry for cannot be matched or
    // stored; letting it through loses nothing a second copy would keep.
    if (networkId >= CONMON_MAX_NETWORKS)
        return 1;

    for (std::uint16_t i = 0; i < window->capacity; ++i)
    {
        auto& slot = window->slots[i];

        if (slot.network_mask == 0 || slot.seqnum != seqnum)
            continue;

        if (instance != nullptr && ! conmon_instance_id_equals (instance, &slot.instance_id))
            continue;

        const std::int64_t expiry = slot.time.seconds + window->lifetime;
        const bool live = now->seconds < expiry || (now->seconds == expiry && now->microseconds < slot.time.microseconds);

        if (! live)
            continue;

        slot.network_mask = (std::uint16_t) (slot.network_mask | (1u << networkId));

        if (source != nullptr)
            slot.sources[networkId] = *source;

        return 0;
    }

    auto& slot = window->slots[window->next];
    std::memset (&slot, 0, sizeof (slot));
    slot.seqnum = seqnum;
    slot.network_mask = (std::uint16_t) (1u << networkId);

    if (source != nullptr)
        slot.sources[networkId] = *source;

    slot.time = *now;

    if (instance != nullptr)
        slot.instance_id = *instance;

    window->next = (std::uint16_t) ((window->next + 1) % window->capacity);
    return 1;
}
