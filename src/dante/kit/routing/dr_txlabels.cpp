#include "dr_internal.h"

#include <dante/kit/dapi/ddp_bytes.h>

#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace
{
    dr_txlabel* drLabelsSlot (const dr_device* device, std::uint16_t id)
    {
        if (device == nullptr || device->txlabels == nullptr || id == 0 || id > device->max_txlabels)
            return nullptr;

        return &device->txlabels[id - 1];
    }

    /** A 0x2010 body naming every stale slot from label id `from` on. */
    bool drLabelsBuildQuery (dr_device* device, dgcp_packet* packet, std::uint16_t from)
    {
        arcp_query_range_init (packet);
        bool any = false;

        for (std::uint16_t id = from == 0 ? 1 : from; id <= device->max_txlabels; ++id)
        {
            if (device->txlabels[id - 1].stale == 0)
                continue;

            if (arcp_query_range_add_id (packet, id) == 0)
                break;

            any = true;
        }

        return any;
    }

    std::uint16_t drLabelsFirstStale (const dr_device* device)
    {
        for (std::uint16_t id = 1; device->txlabels != nullptr && id <= device->max_txlabels; ++id)
            if (device->txlabels[id - 1].stale != 0)
                return id;

        return 0;
    }

    /** The checks adding and removing share; 0 when the label may go ahead. */
    aud_error_t drLabelsCheck (dr_txchannel* tx, dr_request_id* out, const char* label)
    {
        if (tx == nullptr)
            return AUD_ERR_INVALIDPARAMETER;

        if (tx->id == 0)
            return AUD_ERR_INVALIDSTATE;

        if (out != nullptr)
            *out = nullptr;

        if (label == nullptr || ! arcp_is_valid_label (label))
            return AUD_ERR_INVALIDPARAMETER;

        const dr_txchannel* canonical = dr_device_txchannel_with_name (tx->device, label, DR_TXCHANNEL_MATCH_CANONICAL);

        if (canonical != nullptr)
            return canonical == tx ? DR_ERR_LABEL_IS_CANONICAL : DR_ERR_LABEL_IS_OTHER_CANONICAL;

        return AUD_SUCCESS;
    }

    aud_error_t drLabelsSend (dr_txchannel* tx, dr_device_response_fn callback, dr_request_id* out, std::uint16_t labelId,
                              std::uint16_t channelId, const char* label)
    {
        return dr_device_request (tx->device, callback, out, ARCP_OP_TX_LABEL_SET, 0, [=] (dgcp_packet* packet) {
            const bool built = arcp_tx_aliases_init (packet) != 0
                               && arcp_tx_aliases_alloc_with_label (packet, labelId, channelId, label) != nullptr;
            return built ? AUD_SUCCESS : AUD_ERR_NOMEMORY;
        });
    }
}

//==============================================================================
aud_error_t dr_txlabels_new (dr_device* device)
{
    if (device->state != DR_DEVICE_STATE_QUERYING)
        return AUD_ERR_INVALIDSTATE;

    if (device->max_txlabels == 0)
        return AUD_ERR_INVALIDDATA;

    if (device->txlabels != nullptr)
        return AUD_ERR_ALREADY;

    device->txlabels = static_cast<dr_txlabel*> (std::calloc (device->max_txlabels, sizeof (dr_txlabel)));

    if (device->txlabels == nullptr)
        return AUD_ERR_NOMEMORY;

    for (std::uint16_t i = 0; i < device->max_txlabels; ++i)
    {
        device->txlabels[i].id = (std::uint16_t) (i + 1);
        device->txlabels[i].stale = 1;
    }

    return AUD_SUCCESS;
}

void dr_txlabels_delete (dr_device* device)
{
    std::free (device->txlabels);
    device->txlabels = nullptr;
}

aud_error_t dr_txlabel_set (dr_device* device, std::uint16_t labelId, std::uint16_t channelId, const char* label,
                            dr_txlabel_change* change)
{
    dr_txlabel* slot = drLabelsSlot (device, labelId);

    if (slot == nullptr)
        return AUD_ERR_RANGE;

    dr_txchannel* tx = dr_device_get_txchannel_by_id (device, channelId);
    bool changed = false;
    aud_error_t result = AUD_SUCCESS;

    if (tx != nullptr)
    {
        if (label != nullptr && label[0] != 0 && strcasecmp (label, slot->label) != 0)
        {
            if (dante_name_copy (slot->label, label) == AUD_ERR_INVALIDDATA)
                result = AUD_ERR_INVALIDPARAMETER;

            changed = true;
        }

        if (slot->tx != tx)
        {
            slot->tx = tx;
            changed = true;
        }
    }
    else if (slot->tx != nullptr)
    {
        slot->tx = nullptr;
        slot->label[0] = 0;
        changed = true;
    }

    if (change != nullptr)
    {
        change->changed |= changed ? 1u : 0u;
        slot->stale = change->mark_stale != 0 && (changed || slot->stale != 0) ? 1u : 0u;
    }

    return result;
}

aud_error_t dr_txlabel_delete (dr_device* device, std::uint16_t labelId, dr_txlabel_change* change)
{
    dr_txlabel* slot = drLabelsSlot (device, labelId);

    if (slot == nullptr)
        return AUD_ERR_RANGE;

    if (slot->tx == nullptr)
        return AUD_ERR_NOTFOUND;

    slot->tx = nullptr;
    slot->label[0] = 0;

    if (change != nullptr)
    {
        change->changed = 1;
        slot->stale = change->mark_stale;
    }

    return AUD_SUCCESS;
}

void dr_txlabels_clear_labels_for_channel (dr_device* device, const dr_txchannel* tx)
{
    for (std::uint16_t i = 0; device != nullptr && device->txlabels != nullptr && i < device->max_txlabels; ++i)
    {
        if (device->txlabels[i].tx == tx)
        {
            device->txlabels[i].tx = nullptr;
            device->txlabels[i].label[0] = 0;
        }
    }
}

bool dr_txlabels_mark_stale_inner (dr_device* device)
{
    bool any = false;

    for (std::uint16_t i = 0; device->txlabels != nullptr && i < device->max_txlabels; ++i)
    {
        any = any || device->txlabels[i].stale == 0;
        device->txlabels[i].stale = 1;
    }

    return any;
}

dr_txlabel* dr_txlabels_for_name (const dr_device* device, const char* name)
{
    if (device == nullptr || device->txlabels == nullptr || name == nullptr)
        return nullptr;

    for (std::uint16_t i = 0; i < device->max_txlabels; ++i)
        if (device->txlabels[i].tx != nullptr && strcasecmp (device->txlabels[i].label, name) == 0)
            return &device->txlabels[i];

    return nullptr;
}

//==============================================================================
aud_error_t dr_device_update_txlabels (dr_device* device, dr_device_response_fn callback, dr_request_id* out)
{
    if (device->stale[DR_DEVICE_COMPONENT_TXLABELS] == 0)
        return AUD_SUCCESS;

    const std::uint16_t first = device->num_txchannels > 0 ? drLabelsFirstStale (device) : 0;

    if (first == 0)
    {
        dr_device_clear_component_stale (device, DR_DEVICE_COMPONENT_TXLABELS);
        return AUD_SUCCESS;
    }

    return dr_device_request (device, callback, out, ARCP_OP_TX_LABEL_QUERY, 0, [device, first] (dgcp_packet* packet) {
        drLabelsBuildQuery (device, packet, first);
        return AUD_SUCCESS;
    });
}

void dr_device_handle_txlabels_response (dr_device* device, dr_request_id request, const std::uint8_t* m, std::size_t n)
{
    if (device->txlabels == nullptr)
    {
        dr_devices_complete_request (device->devices, request, AUD_ERR_INVALIDSTATE);
        return;
    }

    for (unsigned i = 0;; ++i)
    {
        const std::uint8_t* entry = arcp_tx_aliases_at_index (m, n, i);

        if (entry == nullptr)
            break;

        if (arcp_tx_alias_id (entry) > device->max_txlabels)
        {
            dr_device_set_state (device, DR_DEVICE_STATE_ERROR, DR_ERR_CAPABILITIES_CHANGED,
                                 "TxLabelQuery: invalid ID in response");
            dr_devices_complete_request (device->devices, request, DR_ERR_CAPABILITIES_CHANGED);
            return;
        }
    }

    // The request's ranges say which ids this answer covers: a covered id
    // without an entry has no label.
    const dgcp_packet& sent = request->packet;
    const std::uint8_t* q = sent.message;
    const std::size_t qn = dgcp_size (q);
    dr_txlabel_change change {};
    unsigned index = 0;
    const std::uint8_t* entry = arcp_tx_aliases_at_index (m, n, 0);
    std::uint16_t current = entry != nullptr ? arcp_tx_alias_id (entry) : 0;
    const bool more = arcp_status_is_more (dgcp_status (m));

    for (unsigned r = 0, count = arcp_query_range_count (q, qn); r < count; ++r)
    {
        const std::uint8_t* range = arcp_query_range_at_index (q, qn, r);

        if (range == nullptr)
            break;

        std::uint32_t start = arcp_range_start (range), end = arcp_range_end (range);

        if (start == 0)
            start = end;

        if (start == 0 || start > end)
            continue;

        for (std::uint32_t k = start; k <= end && k <= device->max_txlabels; ++k)
        {
            if (k == current && current != 0)
            {
                dr_txlabel_set (device, (std::uint16_t) k, arcp_tx_alias_channel_id (entry),
                                arcp_tx_alias_label (m, n, entry), &change);
                entry = arcp_tx_aliases_at_index (m, n, ++index);
                current = entry != nullptr ? arcp_tx_alias_id (entry) : 0;

                if (entry == nullptr && more)
                {
                    if (change.changed != 0)
                        dr_device_fire_changes (device, DR_DEVICE_CHANGE_TXLABELS);

                    dgcp_packet* packet = dr_devices_get_request_packet (device->devices, request);
                    dr_device_init_packet (device, packet, ARCP_OP_TX_LABEL_QUERY);

                    if (! drLabelsBuildQuery (device, packet, (std::uint16_t) k))
                        break;

                    const aud_error_t result = dr_device_send_message_to_device (device, request, packet);

                    if (result != AUD_SUCCESS)
                        dr_devices_complete_request (device->devices, request, result);

                    return;
                }
            }
            else
                dr_txlabel_set (device, (std::uint16_t) k, 0, nullptr, &change);
        }
    }

    dr_device_clear_component_stale (device, DR_DEVICE_COMPONENT_TXLABELS);
    dr_device_fire_changes (device, DR_DEVICE_CHANGE_TXLABELS);
    dr_devices_complete_request (device->devices, request, AUD_SUCCESS);
}

//==============================================================================
aud_error_t dr_txchannel_add_txlabel (dr_txchannel* tx, dr_device_response_fn callback, dr_request_id* out,
                                      const char* label, std::uint32_t flags)
{
    const aud_error_t checked = drLabelsCheck (tx, out, label);

    if (checked != AUD_SUCCESS)
        return checked;

    std::uint16_t labelId = 0;

    if (const dr_txlabel* slot = dr_txlabels_for_name (tx->device, label))
    {
        if (slot->tx == tx)
            return AUD_SUCCESS;

        if ((flags & DR_TXLABEL_MOVE) == 0)
            return DR_ERR_LABEL_ON_OTHER_CHANNEL;

        labelId = slot->id;
    }

    return drLabelsSend (tx, callback, out, labelId, tx->id, label);
}

aud_error_t dr_txchannel_remove_txlabel (dr_txchannel* tx, dr_device_response_fn callback, dr_request_id* out,
                                         const char* label)
{
    const aud_error_t checked = drLabelsCheck (tx, out, label);

    if (checked != AUD_SUCCESS)
        return checked;

    const dr_txlabel* slot = dr_txlabels_for_name (tx->device, label);

    if (slot == nullptr)
        return DR_ERR_LABEL_NOT_FOUND;

    if (slot->tx != tx)
        return DR_ERR_LABEL_ON_OTHER_CHANNEL;

    return drLabelsSend (tx, callback, out, slot->id, 0, nullptr);
}

void dr_device_handle_txlabel_set_response (dr_device* device, dr_request_id request, const std::uint8_t* m, std::size_t n)
{
    const dgcp_packet& sent = request->packet;
    const std::uint8_t* q = sent.message;
    const std::size_t qn = dgcp_size (q);
    const std::uint8_t* asked = arcp_tx_aliases_at_index (q, qn, 0);
    dr_txlabel_change change { 0, 1 };
    aud_error_t result = AUD_ERR_INVALIDDATA;

    if (asked != nullptr)
    {
        const std::uint16_t labelId = arcp_tx_alias_id (asked);
        const std::uint16_t channelId = arcp_tx_alias_channel_id (asked);
        const char* label = arcp_tx_alias_label (q, qn, asked);

        if (label == nullptr)
        {
            if (channelId == 0 && labelId != 0)
                result = dr_txlabel_delete (device, labelId, &change);
            else
                change.changed = 1;
        }
        else
        {
            const std::uint8_t* range = arcp_query_range_count (m, n) == 1 ? arcp_query_range_at_index (m, n, 0) : nullptr;
            const std::uint16_t start = range != nullptr ? arcp_range_start (range) : 0;
            const std::uint16_t end = range != nullptr ? arcp_range_end (range) : 0;

            if (range != nullptr && end != 0 && (start == 0 || start == end) && (labelId == 0 || end == labelId))
            {
                const dr_txlabel* same = dr_txlabels_for_name (device, label);

                if (same != nullptr && same->id != labelId)
                    dr_txlabel_delete (device, same->id, &change);

                result = dr_txlabel_set (device, end, channelId, label, &change);
                result = result == AUD_ERR_RANGE ? AUD_ERR_INVALIDDATA : result;
            }
            else
                change.changed = 1;
        }
    }

    if (change.changed != 0)
        dr_device_fire_changes (device, DR_DEVICE_CHANGE_TXLABELS);

    dr_devices_complete_request (device->devices, request, result);
}

aud_error_t dr_txchannel_get_txlabels (const dr_txchannel* tx, std::uint16_t* count, dr_txlabel_copy* array)
{
    if (tx == nullptr || count == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    if (tx->id == 0)
        return AUD_ERR_INVALIDSTATE;

    const dr_device* device = tx->device;
    const std::uint16_t room = array != nullptr ? *count : 0;
    std::uint16_t found = 0;

    for (std::uint16_t i = 0; device->txlabels != nullptr && i < device->max_txlabels; ++i)
    {
        const dr_txlabel& slot = device->txlabels[i];

        if (slot.tx != tx)
            continue;

        if (found < room)
        {
            array[found].tx = const_cast<dr_txchannel*> (tx);
            array[found].id = slot.id;
            std::strncpy (array[found].label, slot.label, DANTE_NAME_LENGTH - 1);
            array[found].label[DANTE_NAME_LENGTH - 1] = 0;
        }

        ++found;
    }

    *count = found;
    return AUD_SUCCESS;
}
