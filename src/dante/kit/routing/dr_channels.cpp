/*
 * Keeps the local copy of a device's transmit and receive channels in step with the device, and
 * sends the requests that change them. A query asks from the first stale channel onward, the
 * response handlers copy each entry into its channel and clear its stale mark, and the same
 * request is sent on until the paging ends. The change operations do not touch the cached
 * settings: once the request is accepted they mark the channel stale, so that a later query reads
 * back the result. Channels sit in arrays indexed by id minus one, so an id from the wire is range
 * checked before use. The lookups and getters towards the end answer from this cache alone and
 * send nothing.
 */
#include "dr_internal.h"

#include <dante/kit/dapi/ddp_bytes.h>
#include <base/utilities/XStoreIfChanged.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace
{
    // A device without an environment yields a null logger, which is then what aud_log receives.
    aud_logger* drChannelsLog (const dr_device* device)
    {
        return device->env != nullptr ? device->env->logger : nullptr;
    }

    /** A zeroed channel of device with id, no value yet and stale until the
        device's channel list is read; null when memory runs out. */
    template <typename Channel>
    Channel* drChannelNew (dr_device* device, std::uint16_t id)
    {
        // The memory comes from calloc without a constructor call, so a channel type must be valid
        // as all zero bytes, and the delete functions must release it with free rather than
        // delete.
        auto* channel = static_cast<Channel*> (std::calloc (1, sizeof (Channel)));

        if (channel != nullptr)
        {
            channel->id = id;
            channel->value = DR_CHANNEL_NO_VALUE;
            channel->device = device;
            channel->stale = 1;
        }

        return channel;
    }

    /** Marks a fresh channel stale, and with propagate its device's channel
        list of component; false for null or a channel already stale. */
    template <typename Channel>
    bool drChannelMarkStale (Channel* channel, bool propagate, unsigned component)
    {
        // Returning early for a channel already stale also skips the propagation, so the component
        // is marked only on the change from fresh to stale.
        if (channel == nullptr || channel->stale != 0)
            return false;

        channel->stale = 1;

        if (propagate)
            dr_device_mark_component_stale_inner (channel->device, component, false, true);

        return true;
    }

    // Copies text into a name field of DANTE_NAME_LENGTH bytes and tells whether the stored name
    // changed. Only the part that fits is compared, so an overlong name that was cut on an earlier
    // call does not count as a change each time it arrives again.
    bool drChannelsStoreName (char* field, const char* text)
    {
        if (std::strncmp (field, text, DANTE_NAME_LENGTH - 1) == 0)
            return false;

        std::strncpy (field, text, DANTE_NAME_LENGTH - 1);
        // strncpy writes no terminator when text fills the whole count, so the last byte is set by
        // hand.
        field[DANTE_NAME_LENGTH - 1] = 0;
        return true;
    }

    // Decodes the wire format into a local copy first, so that field and legacy stay untouched
    // when nothing differs. The legacy encodings are derived from the formats, which is why both
    // are written together and only on a change.
    bool drChannelsStoreFormats (dante_formats& field, dante_legacy_encodings& legacy, arcp_block format)
    {
        dante_formats formats {};
        dr_read_arcp_channel_formats (format, &formats);

        if (dante_formats_equals (&field, &formats))
            return false;

        field = formats;
        dante_formats_get_legacy_encodings (&field, &legacy);
        return true;
    }

    // Copies one transmit entry into its channel. changed is only ever raised here, never reset,
    // so a caller can gather the result of a whole response in one flag.
    aud_error_t drChannelsUpdateTx (dr_txchannel* tx, const std::uint8_t* m, std::size_t n, const std::uint8_t* entry,
                                    bool& changed)
    {
        const char* name = arcp_204_tx_channel_label (m, n, entry);

        // The label is checked before anything is stored, so a rejected entry leaves the channel
        // as it was, stale mark included.
        if (name == nullptr || ! arcp_is_valid_label (name))
            return AUD_ERR_INVALIDPARAMETER;

        const std::uint16_t wire = arcp_204_tx_channel_flags (entry);
        tx->stale = 0;
        // The |= form matters in these lines: unlike ||, it runs the store on its right even when
        // changed is already true.
        changed |= XstoreIfChanged (tx->id, arcp_204_tx_channel_id (entry));
        // Bits 1 to 3 of the wire flags become bits 0 to 2 of the stored flags. A wire value of
        // 10, binary 1010, is stored as 5, binary 101.
        changed |= XstoreIfChanged (tx->flags, (std::uint16_t) ((wire >> 1) & 7));
        changed |= drChannelsStoreName (tx->canonical_name, name);
        changed |= drChannelsStoreFormats (tx->formats, tx->legacy, arcp_204_tx_channel_format (m, n, entry));

        // The channel entry tells only whether a value exists. Without the flag an old value is
        // wiped; with it the present value stays until a value response replaces it.
        if ((wire & ARCP_CHANNEL_FLAG_VALUE) == 0)
            changed |= XstoreIfChanged (tx->value, (std::uint16_t) DR_CHANNEL_NO_VALUE);

        return AUD_SUCCESS;
    }

    // Copies one receive entry into its channel, including the subscription it reports. Parts
    // missing from the entry clear their cached counterpart, and such a clearing counts as a
    // change only if there was something to clear.
    aud_error_t drChannelsUpdateRx (dr_rxchannel* rx, const arcp_rx_channel_entry& e,
                                    bool& changed)
    {
        rx->stale = 0;
        changed |= XstoreIfChanged (rx->id, e.id);

        if (e.name != nullptr)
        {
            if (! arcp_is_valid_label (e.name))
                return AUD_ERR_INVALIDPARAMETER;

            changed |= drChannelsStoreName (rx->name, e.name);
        }
        else if (rx->name[0] != 0)
        {
            rx->name[0] = 0;
            changed = true;
        }

        // Bits 4 and 5 of the wire flags become bits 0 and 1 of mute, so wire flags of 0x30 give
        // 3. dr_rxchannel_is_muted looks at bit 0 only.
        changed |= XstoreIfChanged (rx->mute, (std::uint16_t) ((e.flags >> 4) & 3));
        changed |= drChannelsStoreFormats (rx->formats, rx->legacy, e.format);
        // Translates the two wire flags into the local flag values. This has to be stored before
        // the subscription is read below, because the test for a self subscription uses rx->flags.
        const std::uint16_t flags = (std::uint16_t) (((e.flags & ARCP_RX_FLAG_SELF_SUBSCRIBE) != 0 ? DR_RXCHANNEL_FLAG_SELF : 0)
                                                     | ((e.flags & ARCP_RX_FLAG_FURTHER) != 0 ? DR_RXCHANNEL_FLAG_FURTHER : 0));
        changed |= XstoreIfChanged (rx->flags, flags);

        // Walks the interfaces from bit 0 and stops at the first one missing from the mask,
        // leaving the remaining available entries as they were. With mask 3 and availability 2,
        // available[0] becomes 0 and available[1] becomes 1; with mask 1 only available[0] is
        // written.
        if ((e.interface_mask & 1) != 0)
            for (unsigned i = 0; i < 2 && (e.interface_mask & (1u << i)) != 0; ++i)
                changed |= XstoreIfChanged (rx->available[i], (std::uint8_t) ((e.availability >> i) & 1));

        // These three are stored without raising changed, so a difference in them alone sends no
        // change notice. The value needs both the flag and has_value, otherwise the no value
        // marker is stored.
        rx->value = (e.flags & ARCP_CHANNEL_FLAG_VALUE) != 0 && e.has_value ? e.value : (std::uint16_t) DR_CHANNEL_NO_VALUE;
        rx->interface_mask = e.interface_mask;
        rx->availability = e.availability;

        // Each entry read resets the flow id, and dropping a nonzero one counts as a change.
        changed |= XstoreIfChanged (rx->flow_id, (std::uint16_t) 0);

        if (e.tx_channel != nullptr && e.tx_device != nullptr)
        {
            // A device name of "." stands for the device itself. It is exempt from the label check
            // only when the channel has the self flag; on other channels it has to pass as an
            // ordinary label.
            const bool self = std::strcmp (e.tx_device, ".") == 0 && (rx->flags & DR_RXCHANNEL_FLAG_SELF) != 0;

            if (! arcp_is_valid_label (e.tx_channel) || (! self && ! arcp_is_valid_label (e.tx_device)))
                return AUD_ERR_INVALIDPARAMETER;

            // Both halves are compared before either is stored, over the same length that
            // drChannelsStoreName keeps. The joined text is rebuilt from the stored halves, so
            // channel "Left" on device "Stage" gives "Left@Stage", and any cut made to a half
            // shows up in it too.
            if (std::strncmp (rx->sub_channel, e.tx_channel, DANTE_NAME_LENGTH - 1) != 0
                || std::strncmp (rx->sub_device, e.tx_device, DANTE_NAME_LENGTH - 1) != 0)
            {
                drChannelsStoreName (rx->sub_channel, e.tx_channel);
                drChannelsStoreName (rx->sub_device, e.tx_device);
                std::snprintf (rx->subscription, sizeof (rx->subscription), "%s@%s", rx->sub_channel, rx->sub_device);
                changed = true;
            }
        }
        else if (rx->subscription[0] != 0)
        {
            // An empty subscription text is the mark of an unsubscribed channel, and
            // dr_rxchannel_get_subscription relies on it. The three strings are therefore emptied
            // together.
            rx->sub_channel[0] = rx->sub_device[0] = rx->subscription[0] = 0;
            changed = true;
        }

        changed |= XstoreIfChanged (rx->status, e.status);
        return AUD_SUCCESS;
    }

    // Returns a channel id, not an index, and 0 when no channel is stale. If index 4 is the first
    // stale one, the result is 5. Ids start at 1, so 0 cannot be mistaken for a channel.
    std::uint16_t drChannelsFirstStaleTx (const dr_device* device)
    {
        for (std::uint16_t i = 0; i < device->num_txchannels; ++i)
            if (device->txchannels[i]->stale != 0)
                return (std::uint16_t) (i + 1);

        return 0;
    }

    // Same search and same result convention as drChannelsFirstStaleTx, over the receive channels.
    std::uint16_t drChannelsFirstStaleRx (const dr_device* device)
    {
        for (std::uint16_t i = 0; i < device->num_rxchannels; ++i)
            if (device->rxchannels[i]->stale != 0)
                return (std::uint16_t) (i + 1);

        return 0;
    }

    // Sends the first query of a refresh; later pages are sent by drChannelsContinueOrFinish under
    // the same request.
    aud_error_t drChannelsStartQuery (dr_device* device, dr_device_response_fn callback, dr_request_id* out,
                                      std::uint16_t opcode, std::uint16_t first)
    {
        return dr_device_request (device, callback, out, opcode, 0, dr_device_range_body (first, 0));
    }

    /** The steps every channel operation shares; build writes the body. */
    template <typename Build>
    aud_error_t drChannelsOperation (dr_device* device, std::uint16_t id, dr_device_response_fn callback,
                                     dr_request_id* out, std::uint16_t opcode, Build build, bool rxSide,
                                     std::uint32_t* stale, bool alsoRxFlows)
    {
        // Id 0 belongs to no channel, so there is nothing to address on the device.
        if (id == 0)
            return AUD_ERR_INVALIDSTATE;

        dr_request_id request = nullptr;
        // build is captured by reference, as are the caller's names inside it, so the body must be
        // written before this function returns. A build that reports false turns into an out of
        // memory error.
        const aud_error_t result = dr_device_request (device, callback, &request, opcode, 0, [&build] (dgcp_packet* packet) {
            return build (packet) ? AUD_SUCCESS : AUD_ERR_NOMEMORY;
        });

        if (result != AUD_SUCCESS)
            return result;

        // Marking waits until the request was accepted, so a failed call leaves the cache
        // considered fresh. If the channel was stale already, its component is not marked again.
        if (*stale == 0)
        {
            *stale = 1;
            dr_device_mark_component_stale_inner (device, rxSide ? DR_DEVICE_COMPONENT_RXCHANNELS
                                                                 : DR_DEVICE_COMPONENT_TXCHANNELS, false, true);
        }

        // Subscribing and unsubscribing pass true here, which marks the receive flows stale along
        // with the channel list.
        if (alsoRxFlows)
            dr_device_mark_component_stale_inner (device, DR_DEVICE_COMPONENT_RXFLOWS, false, false);

        // The request id is handed out only on success; on failure out is left as the caller had
        // it.
        if (out != nullptr)
            *out = request;

        return AUD_SUCCESS;
    }

    // Writes the body shared by the operations that name a single channel: muting, enabling and
    // unsubscribing.
    bool drChannelsRangeOf (dgcp_packet* packet, std::uint16_t id)
    {
        arcp_query_range_init (packet);
        return arcp_query_range_add_range (packet, 0, id) != 0;
    }

    // Decides what follows a channel response that was stored without error: the next page, the
    // transmit values, or completion. The request stays open in the first two cases and ends here
    // only in the last one or when sending fails.
    void drChannelsContinueOrFinish (dr_device* device, dr_request_id request, const std::uint8_t* m, bool tx)
    {
        const std::uint16_t stale = tx ? drChannelsFirstStaleTx (device) : drChannelsFirstStaleRx (device);

        // Updated channels are no longer stale, so the first stale id is where the next page
        // begins. With 20 stale channels and a response covering 1 to 8, the next query starts at
        // 9. Requiring a stale channel as well stops the paging when a device keeps reporting more
        // although all channels have been read.
        if (arcp_status_is_more (dgcp_status (m)) && stale != 0)
        {
            const aud_error_t result = dr_device_send_range (device, request, tx ? ARCP_OP_TX_CHANNEL_QUERY
                                                                                  : ARCP_OP_RX_CHANNEL_QUERY, stale, 0);
            if (result != AUD_SUCCESS)
                dr_devices_complete_request (device->devices, request, result);

            return;
        }

        // For devices with this node flag, the values are fetched after the last channel page. The
        // component keeps its stale mark until dr_device_handle_txvalues_response clears it and
        // completes the request.
        if (tx && (device->node_flags & ARCP_NODE_FLAG_TX_VALUES) != 0)
        {
            const aud_error_t result = dr_device_send_range (device, request, ARCP_OP_TX_VALUE_QUERY, 1, 0);

            if (result != AUD_SUCCESS)
                dr_devices_complete_request (device->devices, request, result);

            return;
        }

        dr_device_clear_component_stale (device, tx ? DR_DEVICE_COMPONENT_TXCHANNELS : DR_DEVICE_COMPONENT_RXCHANNELS);
        dr_devices_complete_request (device->devices, request, AUD_SUCCESS);
    }
}

//==============================================================================
dr_txchannel* dr_txchannel_new (dr_device* device, std::uint16_t id)
{
    return drChannelNew<dr_txchannel> (device, id);
}

dr_rxchannel* dr_rxchannel_new (dr_device* device, std::uint16_t id)
{
    return drChannelNew<dr_rxchannel> (device, id);
}

// Accepts null.
void dr_txchannel_delete (dr_txchannel* tx)
{
    if (tx == nullptr)
        return;

    // Labels refer back to their channel, so they are cleared while the channel and its device
    // pointer can still be read, and only then is the memory released.
    dr_txlabels_clear_labels_for_channel (tx->device, tx);
    std::free (tx);
}

void dr_rxchannel_delete (dr_rxchannel* rx)
{
    std::free (rx);
}

bool dr_txchannel_mark_stale_inner (dr_txchannel* tx, bool propagate)
{
    return drChannelMarkStale (tx, propagate, DR_DEVICE_COMPONENT_TXCHANNELS);
}

bool dr_rxchannel_mark_stale_inner (dr_rxchannel* rx, bool propagate)
{
    return drChannelMarkStale (rx, propagate, DR_DEVICE_COMPONENT_RXCHANNELS);
}

// These three dereference rx without a check, unlike the public getters further down, so the
// caller must pass a real channel.
void dr_rxchannel_set_flow_slot_id (dr_rxchannel* rx, std::uint16_t slot)            { rx->flow_slot_id = slot; }
void dr_rxchannel_set_flowsub_schedule_remove (dr_rxchannel* rx, std::uint32_t mark) { rx->remove_mark = mark; }
std::uint32_t dr_rxchannel_get_flowsub_schedule_remove (const dr_rxchannel* rx)      { return rx->remove_mark; }

//==============================================================================
aud_error_t dr_device_update_txchannels (dr_device* device, dr_device_response_fn callback, dr_request_id* out)
{
    // Returns success without sending anything when there are no channels or none is stale. In
    // that case callback is not passed on and out is not written, so a caller must not wait for an
    // answer on the strength of AUD_SUCCESS alone.
    const std::uint16_t first = device->num_txchannels > 0 ? drChannelsFirstStaleTx (device) : 0;

    if (first == 0)
    {
        dr_device_clear_component_stale (device, DR_DEVICE_COMPONENT_TXCHANNELS);
        return AUD_SUCCESS;
    }

    return drChannelsStartQuery (device, callback, out, ARCP_OP_TX_CHANNEL_QUERY, first);
}

aud_error_t dr_device_update_rxchannels (dr_device* device, dr_device_response_fn callback, dr_request_id* out)
{
    // Follows the same rule as the transmit side: nothing stale means success with no request, no
    // callback and out untouched.
    const std::uint16_t first = device->num_rxchannels > 0 ? drChannelsFirstStaleRx (device) : 0;

    if (first == 0)
    {
        dr_device_clear_component_stale (device, DR_DEVICE_COMPONENT_RXCHANNELS);
        return AUD_SUCCESS;
    }

    return drChannelsStartQuery (device, callback, out, ARCP_OP_RX_CHANNEL_QUERY, first);
}

// Stores a page of transmit channels, then lets drChannelsContinueOrFinish choose the next step.
// Each error path completes the request itself and returns, so that the request is neither
// continued nor completed twice.
void dr_device_handle_txchannels_response (dr_device* device, dr_request_id request, const std::uint8_t* m, std::size_t n)
{
    bool changed = false;

    for (unsigned i = 0, count = dgcp_array_msg_count (m, n); i < count; ++i)
    {
        const std::uint8_t* entry = arcp_204_tx_channels_at_index (m, n, i);

        if (entry == nullptr)
            break;

        const std::uint16_t id = arcp_204_tx_channel_id (entry);

        // The id selects the array slot, so it must lie between 1 and the known channel count.
        // Anything else means the device no longer matches the capabilities held here, and the
        // whole device goes into the error state.
        if (id == 0 || id > device->num_txchannels)
        {
            dr_device_set_state (device, DR_DEVICE_STATE_ERROR, DR_ERR_CAPABILITIES_CHANGED, "TxChannelQuery: invalid ID");
            dr_devices_complete_request (device->devices, request, DR_ERR_CAPABILITIES_CHANGED);
            return;
        }

        const aud_error_t result = drChannelsUpdateTx (device->txchannels[id - 1], m, n, entry, changed);

        if (result != AUD_SUCCESS)
        {
            // Entries before the failing one have already been stored, so listeners are told of
            // them before the request ends with the error.
            if (changed)
                dr_device_fire_changes (device, DR_DEVICE_CHANGE_TXCHANNELS);

            dr_devices_complete_request (device->devices, request, result);
            return;
        }
    }

    // One notice covers the whole page, however many channels changed.
    if (changed)
        dr_device_fire_changes (device, DR_DEVICE_CHANGE_TXCHANNELS);

    drChannelsContinueOrFinish (device, request, m, true);
}

// Stores the values that end a transmit refresh. There is no paging at this stage: one response
// clears the component's stale mark and completes the request.
void dr_device_handle_txvalues_response (dr_device* device, dr_request_id request, const std::uint8_t* m, std::size_t n)
{
    bool changed = false;

    // The loop has no count of its own and ends when no entry exists at the index.
    for (unsigned i = 0;; ++i)
    {
        const std::uint8_t* entry = arcp_tx_values_at_index (m, n, i);

        if (entry == nullptr)
            break;

        // An entry holds three 16 bit numbers: first id, last id and the value they share. With 3,
        // 5 and 7, channels 3 to 5, at indexes 2 to 4, get the value 7.
        std::uint16_t start = ddp_get_u16 (entry), end = ddp_get_u16 (entry + 2);
        const std::uint16_t value = ddp_get_u16 (entry + 4);

        // The range is passed by address together with the channel count, and a rejected one is
        // skipped without failing the response.
        if (! dr_check_arcp_range (&start, &end, device->num_txchannels))
            continue;

        // The counter is wider than the ids, so a range ending at 65535 still terminates instead
        // of wrapping to 0.
        for (std::uint32_t id = start; id <= end; ++id)
            changed |= XstoreIfChanged (device->txchannels[id - 1]->value, value);
    }

    if (changed)
        dr_device_fire_changes (device, DR_DEVICE_CHANGE_TXCHANNELS);

    dr_device_clear_component_stale (device, DR_DEVICE_COMPONENT_TXCHANNELS);
    dr_devices_complete_request (device->devices, request, AUD_SUCCESS);
}

// Receive counterpart of the transmit handler, with the same error handling. The reader decodes
// each entry into e, and the loop ends when it finds no further one.
void dr_device_handle_rxchannels_response (dr_device* device, dr_request_id request, const std::uint8_t* m, std::size_t n)
{
    bool changed = false;
    arcp_rx_channel_entry e {};

    for (unsigned i = 0; arcp_204_rx_channel_read (m, n, i, &e); ++i)
    {
        if (e.id == 0 || e.id > device->num_rxchannels)
        {
            dr_device_set_state (device, DR_DEVICE_STATE_ERROR, DR_ERR_CAPABILITIES_CHANGED, "RxChannelQuery: invalid ID");
            dr_devices_complete_request (device->devices, request, DR_ERR_CAPABILITIES_CHANGED);
            return;
        }

        const aud_error_t result = drChannelsUpdateRx (device->rxchannels[e.id - 1], e, changed);

        if (result != AUD_SUCCESS)
        {
            if (changed)
                dr_device_fire_changes (device, DR_DEVICE_CHANGE_RXCHANNELS);

            dr_devices_complete_request (device->devices, request, result);
            return;
        }
    }

    if (changed)
        dr_device_fire_changes (device, DR_DEVICE_CHANGE_RXCHANNELS);

    drChannelsContinueOrFinish (device, request, m, false);
}

//==============================================================================
aud_error_t dr_rxchannel_subscribe (dr_rxchannel* rx, dr_device_response_fn callback, dr_request_id* out,
                                    const char* txDevice, const char* txChannel)
{
    if (rx == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    // Null and the empty string are treated alike as missing. A missing channel means unsubscribe,
    // even when a device name was given.
    const bool hasDevice = txDevice != nullptr && txDevice[0] != 0;
    const bool hasChannel = txChannel != nullptr && txChannel[0] != 0;

    // "." subscribes the channel to its own device, which is possible only if the last channel
    // response reported the self flag.
    if (hasDevice && std::strcmp (txDevice, ".") == 0)
    {
        if ((rx->flags & DR_RXCHANNEL_FLAG_SELF) == 0)
            return AUD_ERR_NOTSUPPORTED;
    }
    else if (hasDevice && ! arcp_is_valid_label (txDevice))
        return AUD_ERR_INVALIDPARAMETER;

    if (hasChannel && ! arcp_is_valid_label (txChannel))
        return AUD_ERR_INVALIDPARAMETER;

    dr_device* device = rx->device;

    if (hasChannel && hasDevice)
        aud_log (drChannelsLog (device), AUD_LOGLEVEL_DEBUG, "%s: subscribing %d to %s@%s\n", "dr_rxchannel_subscribe",
                 (int) rx->id, txChannel, txDevice);
    else
        aud_log (drChannelsLog (device), AUD_LOGLEVEL_DEBUG, "%s: unsubscribing %d\n", "dr_rxchannel_subscribe", (int) rx->id);

    if (hasChannel)
        return drChannelsOperation (device, rx->id, callback, out, ARCP_OP_RX_SUBSCRIBE, [&] (dgcp_packet* packet) {
            if (arcp_204_rx_sub_req_init (packet, 1) == 0)
                return false;

            // A channel without a device is passed on with a null device name rather than an empty
            // one.
            arcp_204_rx_sub_req_alloc_str (packet, rx->id, txChannel, hasDevice ? txDevice : nullptr);
            return true;
        }, true, &rx->stale, true);

    return drChannelsOperation (device, rx->id, callback, out, ARCP_OP_RX_UNSUBSCRIBE,
                                [&] (dgcp_packet* packet) { return drChannelsRangeOf (packet, rx->id); }, true, &rx->stale,
                                true);
}

// A null name asks for the default name; an invalid one is refused before anything is sent. The
// cached name stays as it is until the channel is read again.
aud_error_t dr_rxchannel_set_name (dr_rxchannel* rx, dr_device_response_fn callback, dr_request_id* out, const char* name)
{
    if (rx == nullptr || (name != nullptr && ! arcp_is_valid_label (name)))
        return AUD_ERR_INVALIDPARAMETER;

    if (name != nullptr)
        aud_log (drChannelsLog (rx->device), AUD_LOGLEVEL_DEBUG, "%s: renaming %d to %s\n", "dr_rxchannel_set_name",
                 (int) rx->id, name);
    else
        aud_log (drChannelsLog (rx->device), AUD_LOGLEVEL_DEBUG, "%s: renaming %d to default value\n",
                 "dr_rxchannel_set_name", (int) rx->id);

    return drChannelsOperation (rx->device, rx->id, callback, out, ARCP_OP_RX_RENAME, [&] (dgcp_packet* packet) {
        return arcp_204_rx_relabel_init (packet) != 0 && arcp_204_rx_relabel_alloc_with_label (packet, rx->id, name) != nullptr;
    }, true, &rx->stale, false);
}

aud_error_t dr_rxchannel_set_muted (dr_rxchannel* rx, dr_device_response_fn callback, dr_request_id* out, bool muted)
{
    // out is cleared ahead of all checks, so after a failure the caller finds null there and not
    // an old request id. The transmit setters below do the same, whereas subscribing and renaming
    // leave out alone on failure.
    if (out != nullptr)
        *out = nullptr;

    if (rx == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    return drChannelsOperation (rx->device, rx->id, callback, out, muted ? ARCP_OP_RX_MUTE : ARCP_OP_RX_UNMUTE,
                                [&] (dgcp_packet* packet) { return drChannelsRangeOf (packet, rx->id); }, true, &rx->stale,
                                false);
}

aud_error_t dr_txchannel_set_muted (dr_txchannel* tx, dr_device_response_fn callback, dr_request_id* out, bool muted)
{
    if (out != nullptr)
        *out = nullptr;

    if (tx == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    return drChannelsOperation (tx->device, tx->id, callback, out, muted ? ARCP_OP_TX_MUTE : ARCP_OP_TX_UNMUTE,
                                [&] (dgcp_packet* packet) { return drChannelsRangeOf (packet, tx->id); }, false, &tx->stale,
                                false);
}

// Enabling and muting are separate operations on the device, and each has its own bit in the
// channel flags.
aud_error_t dr_txchannel_set_enabled (dr_txchannel* tx, dr_device_response_fn callback, dr_request_id* out, bool enabled)
{
    if (out != nullptr)
        *out = nullptr;

    if (tx == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    return drChannelsOperation (tx->device, tx->id, callback, out, enabled ? ARCP_OP_TX_ENABLE : ARCP_OP_TX_DISABLE,
                                [&] (dgcp_packet* packet) { return drChannelsRangeOf (packet, tx->id); }, false, &tx->stale,
                                false);
}

//==============================================================================
aud_error_t dr_device_get_txchannels (const dr_device* device, std::uint16_t* count, dr_txchannel* const** channels)
{
    if (device == nullptr || count == nullptr || channels == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    if (device->state != DR_DEVICE_STATE_ACTIVE)
        return AUD_ERR_INVALIDSTATE;

    *count = device->num_txchannels;
    *channels = device->txchannels;
    return AUD_SUCCESS;
}

aud_error_t dr_device_get_rxchannels (const dr_device* device, std::uint16_t* count, dr_rxchannel* const** channels)
{
    if (device == nullptr || count == nullptr || channels == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    if (device->state != DR_DEVICE_STATE_ACTIVE)
        return AUD_ERR_INVALIDSTATE;

    *count = device->num_rxchannels;
    *channels = device->rxchannels;
    return AUD_SUCCESS;
}

std::uint16_t dr_device_get_num_rxchannels (const dr_device* device)
{
    return device != nullptr && device->state == DR_DEVICE_STATE_ACTIVE ? device->num_rxchannels : 0;
}

dr_rxchannel* dr_device_get_rxchannel (const dr_device* device, unsigned index)
{
    // The count is 0 for a null or inactive device, so no index passes the test and device is not
    // dereferenced.
    return index < dr_device_get_num_rxchannels (device) ? device->rxchannels[index] : nullptr;
}

// Adds the active state requirement to dr_device_txchannel_with_id, which can be used in any
// device state.
dr_txchannel* dr_device_get_txchannel_by_id (const dr_device* device, std::uint16_t id)
{
    return device != nullptr && device->state == DR_DEVICE_STATE_ACTIVE ? dr_device_txchannel_with_id (device, id) : nullptr;
}

dr_txchannel* dr_device_txchannel_with_id (const dr_device* device, std::uint16_t id)
{
    // Ids run from 1 to the count and the array from 0, so id 1 is at index 0. Id 0 gives null.
    return device != nullptr && device->txchannels != nullptr && id >= 1 && id <= device->num_txchannels
               ? device->txchannels[id - 1] : nullptr;
}

dr_rxchannel* dr_device_rxchannel_with_id (const dr_device* device, std::uint16_t id)
{
    return device != nullptr && device->rxchannels != nullptr && id >= 1 && id <= device->num_rxchannels
               ? device->rxchannels[id - 1] : nullptr;
}

// Returns the first channel in id order that matches; match selects which kinds of name are
// considered, as in dr_txchannel_has_name.
dr_txchannel* dr_device_txchannel_with_name (const dr_device* device, const char* name, std::uint32_t match)
{
    if (device == nullptr || device->txchannels == nullptr)
        return nullptr;

    for (std::uint16_t i = 0; i < device->num_txchannels; ++i)
        if (dr_txchannel_has_name (device->txchannels[i], name, match))
            return device->txchannels[i];

    return nullptr;
}

const char* dr_rxchannel_get_name (const dr_rxchannel* rx)                { return rx != nullptr ? rx->name : nullptr; }
const char* dr_rxchannel_get_subscribed_channel (const dr_rxchannel* rx)  { return rx != nullptr ? rx->sub_channel : nullptr; }
const char* dr_rxchannel_get_subscribed_device (const dr_rxchannel* rx)   { return rx != nullptr ? rx->sub_device : nullptr; }
std::uint8_t dr_rxchannel_get_status (const dr_rxchannel* rx)             { return rx != nullptr ? rx->status : 0; }
bool dr_rxchannel_is_muted (const dr_rxchannel* rx)                       { return rx != nullptr && (rx->mute & 1) != 0; }
std::uint16_t dr_rxchannel_get_id (const dr_rxchannel* rx)                { return rx != nullptr ? rx->id : 0; }
bool dr_rxchannel_is_stale (const dr_rxchannel* rx)                       { return rx != nullptr && rx->stale != 0; }
std::uint16_t dr_rxchannel_get_flow_slot_id (const dr_rxchannel* rx)      { return rx != nullptr ? rx->flow_slot_id : 0; }
const dante_formats* dr_rxchannel_get_formats (const dr_rxchannel* rx)    { return rx != nullptr ? &rx->formats : nullptr; }

const char* dr_rxchannel_get_subscription (const dr_rxchannel* rx)
{
    // Returns null for an unsubscribed channel, while the getters for the two halves return an
    // empty string in that case.
    return rx != nullptr && rx->subscription[0] != 0 ? rx->subscription : nullptr;
}

std::uint32_t dr_rxchannel_get_sample_rate (const dr_rxchannel* rx)
{
    // A channel with id 0 reports a rate of 0, the same as a null one.
    return rx != nullptr && rx->id != 0 ? dante_formats_get_samplerate (&rx->formats) : 0;
}

const char* dr_txchannel_get_canonical_name (const dr_txchannel* tx)  { return tx != nullptr ? tx->canonical_name : nullptr; }
std::uint16_t dr_txchannel_get_id (const dr_txchannel* tx)            { return tx != nullptr ? tx->id : 0; }
bool dr_txchannel_is_stale (const dr_txchannel* tx)                   { return tx != nullptr && tx->stale != 0; }
bool dr_txchannel_is_muted (const dr_txchannel* tx)                   { return tx != nullptr && (tx->flags & DR_TXCHANNEL_FLAG_MUTED) != 0; }
bool dr_txchannel_is_enabled (const dr_txchannel* tx)                 { return tx != nullptr && (tx->flags & DR_TXCHANNEL_FLAG_ENABLED) != 0; }
std::uint16_t dr_txchannel_get_value (const dr_txchannel* tx)         { return tx != nullptr ? tx->value : (std::uint16_t) DR_CHANNEL_NO_VALUE; }
const dante_formats* dr_txchannel_get_formats (const dr_txchannel* tx) { return tx != nullptr ? &tx->formats : nullptr; }

std::uint32_t dr_txchannel_get_sample_rate (const dr_txchannel* tx)
{
    return tx != nullptr && tx->id != 0 ? dante_formats_get_samplerate (&tx->formats) : 0;
}

// Checks name against the kinds selected in match; with neither bit set nothing matches. The
// canonical name is compared without regard to case.
bool dr_txchannel_has_name (const dr_txchannel* tx, const char* name, std::uint32_t match)
{
    if (tx == nullptr || name == nullptr)
        return false;

    if ((match & DR_TXCHANNEL_MATCH_CANONICAL) != 0 && strcasecmp (tx->canonical_name, name) == 0)
        return true;

    if ((match & DR_TXCHANNEL_MATCH_LABEL) != 0)
    {
        // Labels are looked up across the device, so a hit may belong to another channel. If
        // "Vocals" is a label of channel 2, asking channel 1 finds the label but returns false.
        const dr_txlabel* label = dr_txlabels_for_name (tx->device, name);
        return label != nullptr && label->tx == tx;
    }

    return false;
}
