#include "dr_internal.h"

#include <dante/kit/dapi/ddp_bytes.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

/** A standalone receive flow record and its buffers; the record comes first,
    so its address is the block's. */
struct drm_rxflow_memory_block
{
    drm_rxflow flow;
    drm_rxflow_buffers buffers;
};

namespace
{
    void drFlowsCopyName (char* field, const char* text)
    {
        std::strncpy (field, text != nullptr ? text : "", DANTE_NAME_LENGTH - 1);
        field[DANTE_NAME_LENGTH - 1] = 0;
    }

    aud_error_t drFlowsFail (dr_device* device, aud_error_t result, const char* message)
    {
        dr_device_set_state (device, DR_DEVICE_STATE_ERROR, result, message);
        return result;
    }

    aud_error_t drFlowsStartQuery (dr_device* device, dr_device_response_fn callback, dr_request_id* out,
                                   std::uint16_t opcode)
    {
        return dr_device_request (device, callback, out, opcode, 0, dr_device_range_body (1, 0));
    }

    aud_error_t drFlowsAddTx (dr_txflows* flows, const arcp_tx_flow& f, const std::uint8_t* m, std::size_t n)
    {
        dr_device* device = flows->device;

        if (f.num_slots > flows->max_slots)
            return drFlowsFail (device, DR_ERR_CAPABILITIES_CHANGED, "AddTxFlow: NumSlots > MaxSlots");

        if (f.num_interfaces > device->num_interfaces)
            return drFlowsFail (device, DR_ERR_CAPABILITIES_CHANGED, "AddTxFlow: NumInterfaces > MaxInterfaces");

        dr_txflow* record = nullptr;

        for (std::uint16_t i = 0; i < flows->count && record == nullptr; ++i)
            if (flows->flows[i].id == f.id)
                record = &flows->flows[i];

        const bool fresh = record == nullptr;

        if (fresh)
        {
            if (flows->count == flows->capacity)
            {
                const std::uint32_t capacity = std::max<std::uint32_t> (8, 2u * flows->count);

                if (capacity > 0xFFFF)
                    return drFlowsFail (device, AUD_ERR_NOMEMORY, "AddTxFlow: No Memory");

                auto* grown = static_cast<dr_txflow*> (std::calloc (capacity, sizeof (dr_txflow)));

                if (grown == nullptr)
                    return drFlowsFail (device, AUD_ERR_NOMEMORY, "AddTxFlow: No Memory");

                if (flows->flows != nullptr)
                    std::memcpy (grown, flows->flows, flows->count * sizeof (dr_txflow));

                std::free (flows->flows);
                flows->flows = grown;
                flows->capacity = (std::uint16_t) capacity;
            }

            record = &flows->flows[flows->count];
            record->device = device;
            record->id = f.id;
        }

        record->value = f.value;
        record->sample_rate = arcp_channel_format_rate (f.format);
        record->encoding = arcp_channel_format_encoding_at_index (f.format, 0);
        record->num_slots = f.num_slots;

        arcp_tx_flow_status status {};

        if (dr_device_get_request_version (device) >= ARCP_VERSION_2600 && arcp_tx_bundle_status (m, n, &f, &status))
        {
            drFlowsCopyName (record->name, status.length >= 6 ? status.name : nullptr);
            drFlowsCopyName (record->name2, status.length >= 3 ? status.name2 : nullptr);
            drFlowsCopyName (record->name3, status.length >= 4 ? status.name3 : nullptr);
            record->status32 = status.length >= 8 ? status.value32 : 0;
            record->status16 = status.length >= 5 ? status.value16 : 0;
            record->kind = 1;
            record->aes67_value1 = record->aes67_value8 = 0;
            record->aes67_value2 = 0;

            if (status.length >= 9 && status.kind == 3)
            {
                record->kind = 2;
                arcp_aes67_flow_info info {};

                if (arcp_aes67_flow_info_read (m, n, status.aes67, &info) != 0)
                {
                    record->aes67_value1 = info.value1;
                    record->aes67_value2 = info.value2;
                    record->aes67_value8 = info.value8;
                }
            }
            else if (status.length >= 9 && status.kind >= 2)
                record->kind = 0;
        }
        else
        {
            char text[DANTE_NAME_LENGTH];
            std::snprintf (text, sizeof (text), "%d", (int) f.id);
            drFlowsCopyName (record->name, text);
            record->name2[0] = record->name3[0] = 0;
            record->status16 = 0;
            record->kind = 1;
        }

        if (record->slots == nullptr && flows->max_slots > 0)
        {
            record->slots = static_cast<dr_txchannel**> (std::calloc (flows->max_slots, sizeof (dr_txchannel*)));

            if (record->slots == nullptr)
                return AUD_ERR_NOMEMORY;
        }

        for (std::uint16_t j = 0; j < f.num_slots; ++j)
            record->slots[j] = dr_device_txchannel_with_id (device, arcp_204_tx_bundle_slot_channel (&f, j));

        if (record->num_addresses < f.num_interfaces)
        {
            auto* addresses = static_cast<decltype (record->addresses)> (std::calloc (f.num_interfaces, sizeof (*record->addresses)));

            if (addresses == nullptr)
                return AUD_ERR_NOMEMORY;

            std::free (record->addresses);
            record->addresses = addresses;
            record->num_addresses = f.num_interfaces;
        }

        for (std::uint16_t j = 0; j < f.num_interfaces; ++j)
        {
            const arcp_block address = arcp_204_tx_bundle_addr (m, n, &f, j);

            if (arcp_sockaddr_is_ipv4 (address))
            {
                record->addresses[j].address = arcp_sockaddr_inaddr_raw (address);
                record->addresses[j].port = dgcp_u16_from_stored (arcp_sockaddr_port_raw (address));
            }
        }

        if (fresh)
            ++flows->count;

        return AUD_SUCCESS;
    }

    aud_error_t drFlowsEnsureBuffers (dr_rxflow_item* item)
    {
        dr_device* device = item->device;
        const std::uint16_t channels = device->num_rxchannels;
        aud_error_t result = AUD_SUCCESS;

        if (item->flow.slots == nullptr && device->rx_slots > 0)
            result = drm_rxflow_buffers_update_slots (&item->flow, &item->buffers, device->rx_slots, channels);

        if (result == AUD_SUCCESS && item->flow.interfaces == nullptr && device->num_interfaces > 0)
            result = drm_rxflow_buffers_update_interfaces (&item->flow, &item->buffers, device->num_interfaces);

        item->buffers_allocated = result == AUD_SUCCESS ? 1u : 0u;
        return result;
    }

    aud_error_t drFlowsAddRx (dr_rxflows* flows, const arcp_rx_flow& f, const std::uint8_t* m, std::size_t n, bool& rxChanged)
    {
        dr_device* device = flows->device;
        dr_rxflow_item* item = nullptr;

        for (std::uint16_t i = 0; i < flows->count && item == nullptr; ++i)
            if (flows->items[i]->flow.id == f.id)
                item = flows->items[i];

        const bool fresh = item == nullptr;

        if (fresh)
        {
            if (flows->count == flows->capacity)
            {
                const std::uint32_t capacity = std::max<std::uint32_t> (4, 2u * flows->count);
                auto* grown = capacity <= 0xFFFF
                                  ? static_cast<dr_rxflow_item**> (std::calloc (capacity, sizeof (dr_rxflow_item*)))
                                  : nullptr;
                const std::uint32_t added = capacity - flows->capacity;
                auto* block = grown != nullptr ? static_cast<dr_rxflow_item*> (std::calloc (added, sizeof (dr_rxflow_item)))
                                               : nullptr;

                if (block == nullptr)
                {
                    std::free (grown);
                    drFlowsFail (device, DR_ERR_CAPABILITIES_CHANGED, "AddRxFlow: Allocating Memory For Flows");
                    return AUD_ERR_NOMEMORY;
                }

                if (flows->items != nullptr)
                    std::memcpy (grown, flows->items, flows->capacity * sizeof (dr_rxflow_item*));

                for (std::uint32_t i = 0; i < added; ++i)
                    grown[flows->capacity + i] = &block[i];

                block[0].block_size = (std::uint16_t) added;
                std::free (flows->items);
                flows->items = grown;
                flows->capacity = (std::uint16_t) capacity;
            }

            item = flows->items[flows->count];
            item->device = device;
            item->flow.id = f.id;

            const aud_error_t result = drFlowsEnsureBuffers (item);

            if (result != AUD_SUCCESS)
            {
                drFlowsFail (device, DR_ERR_CAPABILITIES_CHANGED, "AddRxFlow: Allocating Memory For Flow");
                return result;
            }
        }

        drm_rxflow_clear_config (&item->flow);
        drm_rxflow_clear_status (&item->flow);

        if (f.num_slots > flows->max_slots)
            return drFlowsFail (device, DR_ERR_CAPABILITIES_CHANGED, "AddRxFlow: NumSlots > MaxSlots");

        if (f.num_interfaces > device->num_interfaces)
            return drFlowsFail (device, DR_ERR_CAPABILITIES_CHANGED, "AddRxFlow: NumInterfaces > MaxInterfaces");

        drm_rxflow& flow = item->flow;
        flow.sample_rate = arcp_channel_format_rate (f.format);
        flow.encoding = arcp_channel_format_encoding_at_index (f.format, 0);
        flow.flags = (std::uint16_t) (((f.flags & 0x0002) != 0 ? 1 : 0) | ((f.flags & 0x0200) != 0 ? 2 : 0));
        flow.change_mask = (f.flags & 0x0001) != 0 ? 0u : 0x780u;
        flow.kind = 0;

        if (dr_device_get_request_version (device) < ARCP_VERSION_2600)
        {
            flow.change_mask = 0;
            flow.value = 0;
            flow.status = 0;
        }
        else
        {
            arcp_rx_flow_status status {};

            if (! arcp_rx_bundle_status (m, n, &f, &status))
                return AUD_ERR_INVALIDDATA;

            flow.value = status.value;
            flow.status = (std::uint16_t) status.status;

            for (std::uint16_t j = 0; j < f.num_interfaces && j < flow.interface_capacity; ++j)
                flow.interfaces[j].active = (std::uint8_t) ((status.interface_bits >> j) & 1);

            arcp_aes67_flow_info info {};

            if (status.length < 8 || status.kind < 2)
                flow.kind = 1;
            else if (status.kind == 3 && arcp_aes67_flow_info_read (m, n, status.aes67, &info) != 0)
            {
                flow.kind = 2;
                flow.aes67_value1 = info.value1;
                flow.aes67_value2 = info.value2;
                flow.aes67_value8 = info.value8;
            }
        }

        flow.num_slots = std::min (f.num_slots, flow.slot_capacity);

        for (std::uint16_t j = 0; j < flow.num_slots; ++j)
        {
            drm_idset_clear (&flow.slots[j]);
            const arcp_block map = arcp_204_rx_bundle_chan_map (m, n, &f, j);

            for (std::uint16_t c = 1; c <= device->num_rxchannels; ++c)
            {
                if (! arcp_rx_channel_map_has_chan (map, f.map_size, c))
                    continue;

                drm_idset_add (&flow.slots[j], c);

                if (flow.kind == 2)
                    dr_rxchannel_set_flow_slot_id (device->rxchannels[c - 1], (std::uint16_t) (j + 1));
            }
        }

        flow.num_interfaces = std::min (f.num_interfaces, flow.interface_capacity);

        for (std::uint16_t j = 0; j < flow.num_interfaces; ++j)
        {
            const arcp_block address = arcp_204_rx_bundle_addr (m, n, &f, j);

            if (arcp_sockaddr_is_ipv4 (address))
                aud_sockaddr_init_inet (&flow.interfaces[j].address, arcp_sockaddr_inaddr_raw (address),
                                        dgcp_u16_from_stored (arcp_sockaddr_port_raw (address)));
            else
                aud_sockaddr_init_null (&flow.interfaces[j].address);
        }

        if (fresh)
            ++flows->count;

        rxChanged = rxChanged || flow.change_mask != 0;
        return AUD_SUCCESS;
    }

    /** Queries a stale flow table of the device anew (opcode) and empties
        it once the query is under way; nothing for a table the device does
        not have or one that is up to date. */
    template <typename Flows, typename Component, typename Clear>
    aud_error_t drFlowsUpdate (dr_device* device, Flows* flows, Component component, std::uint16_t opcode, Clear clear,
                               dr_device_response_fn callback, dr_request_id* out)
    {
        if (flows == nullptr || device->stale[component] == 0)
            return AUD_SUCCESS;

        const aud_error_t result = drFlowsStartQuery (device, callback, out, opcode);

        if (result == AUD_SUCCESS)
            clear (flows);

        return result;
    }

    /** A zeroed table of transmit or receive flows (freed with std::free),
        or null when there is no memory. */
    template <typename Flows>
    Flows* drFlowsNew (dr_device* device, dr_handles* handles, std::uint16_t maxSlots)
    {
        auto* flows = static_cast<Flows*> (std::calloc (1, sizeof (Flows)));

        if (flows != nullptr)
        {
            flows->device = device;
            flows->handles = handles;
            flows->max_slots = maxSlots;
        }

        return flows;
    }

    /** The flows of a response one by one, read by flowAt and handed to add;
        the largest id goes to maxId. */
    template <typename Flow, typename Add>
    aud_error_t drFlowsWalk (dr_device* device, const std::uint8_t* m, std::size_t n, std::uint16_t most,
                             const char* invalid, std::uint16_t& maxId,
                             bool (*flowAt) (const std::uint8_t*, std::size_t, unsigned, Flow*), Add add)
    {
        // Devices older than 2.6.0 report no flow maxima: their flows cannot be
        // checked against one, and must not all count as capability changes.
        if (device->arcp_version < ARCP_VERSION_2600 && most == 0)
            most = 0xFFFF;

        Flow flow {};

        for (unsigned i = 0, count = dgcp_array_msg_count (m, n); i < count; ++i)
        {
            if (! flowAt (m, n, i, &flow))
                continue;

            if (flow.id > most)
                return drFlowsFail (device, DR_ERR_CAPABILITIES_CHANGED, invalid);

            maxId = std::max (maxId, flow.id);
            const aud_error_t result = add (flow);

            if (result != AUD_SUCCESS)
                return result;
        }

        return AUD_SUCCESS;
    }

    /** Asks for the flows after maxId when the response says more follow;
        true once that request is on its way. */
    bool drFlowsQueryMore (dr_device* device, dr_request_id request, std::uint16_t opcode, const std::uint8_t* m,
                           std::uint16_t maxId, aud_error_t& result)
    {
        if (result != AUD_SUCCESS || ! arcp_status_is_more (dgcp_status (m)) || maxId >= 0xFFFF)
            return false;

        result = dr_device_send_range (device, request, opcode, (std::uint16_t) (maxId + 1), 0);
        return result == AUD_SUCCESS;
    }
}

//==============================================================================
dr_txflows* dr_txflows_new (dr_device* device, dr_handles* handles, std::uint16_t maxSlots)
{
    return drFlowsNew<dr_txflows> (device, handles, maxSlots);
}

dr_rxflows* dr_rxflows_new (dr_device* device, dr_handles* handles, std::uint16_t maxSlots)
{
    return drFlowsNew<dr_rxflows> (device, handles, maxSlots);
}

void dr_txflows_delete (dr_txflows* flows)
{
    if (flows == nullptr)
        return;

    for (std::uint16_t i = 0; i < flows->capacity; ++i)
    {
        std::free (flows->flows[i].slots);
        std::free (flows->flows[i].addresses);
    }

    std::free (flows->flows);
    std::free (flows);
}

void dr_rxflows_delete (dr_rxflows* flows)
{
    if (flows == nullptr)
        return;

    for (std::uint16_t i = 0; i < flows->capacity; ++i)
        drm_rxflow_buffers_delete (&flows->items[i]->flow, &flows->items[i]->buffers);

    // Items come in blocks, each listed in order, its first item knowing its size.
    for (std::uint32_t i = 0; i < flows->capacity;)
    {
        const std::uint16_t size = flows->items[i]->block_size;
        std::free (flows->items[i]);
        i += size != 0 ? size : 1u;
    }

    std::free (flows->items);
    std::free (flows);
}

void dr_txflows_clear (dr_txflows* flows)
{
    if (flows != nullptr)
        flows->count = 0;
}

void dr_rxflows_clear (dr_rxflows* flows)
{
    if (flows == nullptr)
        return;

    dr_device* device = flows->device;

    for (std::uint16_t i = 0; i < flows->count; ++i)
    {
        const drm_rxflow& flow = flows->items[i]->flow;

        if (flow.kind != 2)
            continue;

        for (std::uint16_t j = 0; j < flow.num_slots; ++j)
            for (std::uint16_t k = 0, id; (id = drm_idset_get_nth_element (&flow.slots[j], k)) != 0; ++k)
                if (dr_rxchannel* rx = dr_device_rxchannel_with_id (device, id))
                    dr_rxchannel_set_flowsub_schedule_remove (rx, 1);
    }

    flows->count = 0;
}

aud_error_t dr_device_update_txflows (dr_device* device, dr_device_response_fn callback, dr_request_id* out)
{
    return drFlowsUpdate (device, device->txflows, DR_DEVICE_COMPONENT_TXFLOWS, ARCP_OP_TX_FLOW_QUERY, dr_txflows_clear,
                          callback, out);
}

aud_error_t dr_device_update_rxflows (dr_device* device, dr_device_response_fn callback, dr_request_id* out)
{
    return drFlowsUpdate (device, device->rxflows, DR_DEVICE_COMPONENT_RXFLOWS, ARCP_OP_RX_FLOW_QUERY, dr_rxflows_clear,
                          callback, out);
}

void dr_device_handle_txflows_response (dr_device* device, dr_request_id request, const std::uint8_t* m, std::size_t n)
{
    if (device->txflows == nullptr)
    {
        dr_devices_complete_request (device->devices, request, AUD_ERR_INVALIDSTATE);
        return;
    }

    std::uint16_t maxId = 0;
    aud_error_t result = drFlowsWalk (device, m, n, device->max_txflows, "TxFlowQuery: Invalid ID", maxId,
                                      arcp_204_tx_bundles_at_index,
                                      [&] (const arcp_tx_flow& flow) { return drFlowsAddTx (device->txflows, flow, m, n); });

    if (drFlowsQueryMore (device, request, ARCP_OP_TX_FLOW_QUERY, m, maxId, result))
        return;

    if (result == AUD_SUCCESS)
        dr_device_clear_component_stale (device, DR_DEVICE_COMPONENT_TXFLOWS);

    dr_device_fire_changes (device, DR_DEVICE_CHANGE_TXFLOWS);
    dr_devices_complete_request (device->devices, request, result);
}

void dr_device_handle_rxflows_response (dr_device* device, dr_request_id request, const std::uint8_t* m, std::size_t n)
{
    if (device->rxflows == nullptr)
    {
        dr_devices_complete_request (device->devices, request, AUD_ERR_INVALIDSTATE);
        return;
    }

    std::uint16_t maxId = 0;
    bool rxChanged = false;
    aud_error_t result = drFlowsWalk (device, m, n, device->max_rxflows, "RxFlowQuery: Invalid ID", maxId,
                                      arcp_204_rx_bundles_at_index,
                                      [&] (const arcp_rx_flow& flow) { return drFlowsAddRx (device->rxflows, flow, m, n, rxChanged); });

    if (rxChanged)
        dr_device_fire_changes (device, DR_DEVICE_CHANGE_RXCHANNELS);

    if (drFlowsQueryMore (device, request, ARCP_OP_RX_FLOW_QUERY, m, maxId, result))
        return;

    if (result != AUD_SUCCESS)
    {
        dr_device_fire_changes (device, DR_DEVICE_CHANGE_RXFLOWS);
        dr_devices_complete_request (device->devices, request, result);
        return;
    }

    bool removed = false;

    for (std::uint16_t i = 0; i < device->num_rxchannels; ++i)
    {
        if (dr_rxchannel_get_flowsub_schedule_remove (device->rxchannels[i]) != 0)
        {
            dr_rxchannel_set_flowsub_schedule_remove (device->rxchannels[i], 0);
            removed = true;
        }
    }

    if (removed)
        dr_device_fire_changes (device, DR_DEVICE_CHANGE_RXCHANNELS);

    dr_device_clear_component_stale (device, DR_DEVICE_COMPONENT_RXFLOWS);
    dr_device_fire_changes (device, DR_DEVICE_CHANGE_RXFLOWS);
    dr_devices_complete_request (device->devices, request, AUD_SUCCESS);
}

//==============================================================================
aud_error_t drm_idset_initialise (drm_idset* set, std::uint16_t size, std::uint8_t* buffer)
{
    *set = {};

    if (buffer == nullptr && size > 0)
    {
        buffer = static_cast<std::uint8_t*> (std::calloc (size, 1));

        if (buffer == nullptr)
            return AUD_ERR_NOMEMORY;

        set->owned = true;
    }

    set->bits = buffer;
    set->size = size;
    set->capacity = (std::uint16_t) std::min<std::uint32_t> (8u * size, 0xFFFF);
    return AUD_SUCCESS;
}

void drm_idset_release (drm_idset* set)
{
    if (set->owned)
        std::free (set->bits);

    *set = {};
}

int drm_idset_add (drm_idset* set, std::uint16_t id)
{
    if (id == 0 || id > set->capacity)
        return 0;

    std::uint8_t& byte = set->bits[(id - 1) >> 3];
    const std::uint8_t bit = (std::uint8_t) (1u << ((id - 1) & 7));

    if ((byte & bit) != 0)
        return 0;

    byte |= bit;
    ++set->count;
    return 1;
}

std::uint16_t drm_idset_get_nth_element (const drm_idset* set, std::uint16_t n)
{
    if (n >= set->count)
        return 0;

    for (std::uint32_t id = 1, seen = 0; id <= set->capacity; ++id)
        if ((set->bits[(id - 1) >> 3] & (1u << ((id - 1) & 7))) != 0 && seen++ == n)
            return (std::uint16_t) id;

    return 0;
}

void drm_idset_clear (drm_idset* set)
{
    if (set->bits != nullptr)
        std::memset (set->bits, 0, set->size);

    set->count = 0;
}

bool drm_idset_equals (const drm_idset* a, const drm_idset* b)
{
    return a->count == b->count && a->size == b->size && (a->size == 0 || std::memcmp (a->bits, b->bits, a->size) == 0);
}

int drm_idset_copy (drm_idset* dst, const drm_idset* src)
{
    if (dst->size != src->size)
        return 0;

    if (dst->size > 0)
        std::memcpy (dst->bits, src->bits, dst->size);

    dst->count = src->count;
    return 1;
}

//==============================================================================
aud_error_t drm_rxflow_buffers_update_slots (drm_rxflow* flow, drm_rxflow_buffers* buffers, std::uint16_t count,
                                             std::uint16_t bits)
{
    if (count == 0 || bits == 0)
        return AUD_ERR_INVALIDPARAMETER;

    if (buffers->sets != nullptr)
        return flow->slot_capacity == count ? AUD_SUCCESS : AUD_ERR_INVALIDSTATE;

    const std::uint16_t slice = (std::uint16_t) ((bits + 7) / 8);
    buffers->sets = static_cast<drm_idset*> (std::calloc (count, sizeof (drm_idset)));
    buffers->bits = static_cast<std::uint8_t*> (std::calloc ((std::size_t) count * slice, 1));

    if (buffers->sets == nullptr || buffers->bits == nullptr)
    {
        std::free (buffers->sets);
        std::free (buffers->bits);
        buffers->sets = nullptr;
        buffers->bits = nullptr;
        return AUD_ERR_NOMEMORY;
    }

    for (std::uint16_t i = 0; i < count; ++i)
        drm_idset_initialise (&buffers->sets[i], slice, buffers->bits + (std::size_t) i * slice);

    buffers->flow = flow;
    flow->slots = buffers->sets;
    flow->slot_capacity = count;
    return AUD_SUCCESS;
}

aud_error_t drm_rxflow_buffers_update_interfaces (drm_rxflow* flow, drm_rxflow_buffers* buffers, std::uint16_t count)
{
    if (count == 0)
        return AUD_ERR_INVALIDPARAMETER;

    if (buffers->interfaces != nullptr)
        return flow->interface_capacity == count ? AUD_SUCCESS : AUD_ERR_INVALIDSTATE;

    buffers->interfaces = static_cast<drm_rxflow_interface*> (std::calloc (count, sizeof (drm_rxflow_interface)));

    if (buffers->interfaces == nullptr)
        return AUD_ERR_NOMEMORY;

    buffers->flow = flow;
    flow->interfaces = buffers->interfaces;
    flow->interface_capacity = count;
    return AUD_SUCCESS;
}

void drm_rxflow_buffers_delete (drm_rxflow* flow, drm_rxflow_buffers* buffers)
{
    std::free (buffers->sets);
    std::free (buffers->bits);
    std::free (buffers->interfaces);
    *buffers = {};

    if (flow != nullptr)
        *flow = {};
}

drm_rxflow* drm_rxflow_memory_new (std::uint16_t slots, std::uint16_t interfaces, std::uint16_t channels)
{
    if (slots == 0 || interfaces == 0 || channels == 0)
        return nullptr;

    auto* memory = static_cast<drm_rxflow_memory_block*> (std::calloc (1, sizeof (drm_rxflow_memory_block)));

    if (memory == nullptr)
        return nullptr;

    if (drm_rxflow_buffers_update_slots (&memory->flow, &memory->buffers, slots, channels) != AUD_SUCCESS
        || drm_rxflow_buffers_update_interfaces (&memory->flow, &memory->buffers, interfaces) != AUD_SUCCESS)
    {
        drm_rxflow_buffers_delete (&memory->flow, &memory->buffers);
        std::free (memory);
        return nullptr;
    }

    return &memory->flow;
}

void drm_rxflow_memory_delete (drm_rxflow* flow)
{
    if (flow == nullptr)
        return;

    auto* memory = reinterpret_cast<drm_rxflow_memory_block*> (flow);
    drm_rxflow_buffers_delete (&memory->flow, &memory->buffers);
    std::free (memory);
}

void drm_rxflow_clear_config (drm_rxflow* flow)
{
    const std::uint16_t id = flow->id;
    drm_idset* slots = flow->slots;
    const std::uint16_t slotCapacity = flow->slot_capacity;
    drm_rxflow_interface* interfaces = flow->interfaces;
    const std::uint16_t interfaceCapacity = flow->interface_capacity;

    *flow = {};
    flow->id = id;
    flow->slots = slots;
    flow->slot_capacity = slotCapacity;
    flow->interfaces = interfaces;
    flow->interface_capacity = interfaceCapacity;

    for (std::uint16_t i = 0; i < slotCapacity; ++i)
        drm_idset_clear (&slots[i]);

    for (std::uint16_t i = 0; i < interfaceCapacity; ++i)
        aud_sockaddr_init_null (&interfaces[i].address);
}

void drm_rxflow_clear_status (drm_rxflow* flow)
{
    flow->status = 0;

    for (std::uint16_t i = 0; i < flow->interface_capacity; ++i)
        flow->interfaces[i].active = 0;
}

//==============================================================================
std::uint16_t dr_device_num_txflows (const dr_device* device)
{
    return device != nullptr && device->txflows != nullptr ? device->txflows->count : 0;
}

bool dr_device_txflow_at_index (const dr_device* device, unsigned index, dr_txflow_info* out)
{
    if (index >= dr_device_num_txflows (device) || out == nullptr)
        return false;

    const dr_txflow& f = device->txflows->flows[index];
    *out = { f.id, f.value, f.kind, f.name, f.sample_rate, f.encoding, f.num_slots, f.num_addresses };
    return true;
}

std::uint16_t dr_device_txflow_slot_channel (const dr_device* device, unsigned index, unsigned slot)
{
    if (index >= dr_device_num_txflows (device))
        return 0;

    const dr_txflow& f = device->txflows->flows[index];
    return slot < f.num_slots && f.slots != nullptr && f.slots[slot] != nullptr ? f.slots[slot]->id : 0;
}

bool dr_device_txflow_address (const dr_device* device, unsigned index, unsigned interface, std::uint32_t* address,
                               std::uint16_t* port)
{
    if (index >= dr_device_num_txflows (device) || interface >= device->txflows->flows[index].num_addresses)
        return false;

    *address = device->txflows->flows[index].addresses[interface].address;
    *port = device->txflows->flows[index].addresses[interface].port;
    return true;
}

std::uint16_t dr_device_num_rxflows (const dr_device* device)
{
    return device != nullptr && device->rxflows != nullptr ? device->rxflows->count : 0;
}

bool dr_device_rxflow_at_index (const dr_device* device, unsigned index, dr_rxflow_info* out)
{
    if (index >= dr_device_num_rxflows (device) || out == nullptr)
        return false;

    const drm_rxflow& f = device->rxflows->items[index]->flow;
    *out = { f.id, f.flags, f.kind, f.sample_rate, f.encoding, (std::uint8_t) f.status, f.num_slots, f.num_interfaces };
    return true;
}

std::uint16_t dr_device_rxflow_slot_channel (const dr_device* device, unsigned index, unsigned slot, unsigned n)
{
    if (index >= dr_device_num_rxflows (device))
        return 0;

    const drm_rxflow& f = device->rxflows->items[index]->flow;
    return slot < f.num_slots ? drm_idset_get_nth_element (&f.slots[slot], (std::uint16_t) n) : 0;
}

bool dr_device_rxflow_address (const dr_device* device, unsigned index, unsigned interface, std::uint32_t* address,
                               std::uint16_t* port)
{
    if (index >= dr_device_num_rxflows (device))
        return false;

    const drm_rxflow& f = device->rxflows->items[index]->flow;

    if (interface >= f.num_interfaces || f.interfaces[interface].address.family != AUD_AF_INET)
        return false;

    *address = f.interfaces[interface].address.address;
    *port = aud_sockaddr_port (&f.interfaces[interface].address);
    return true;
}
