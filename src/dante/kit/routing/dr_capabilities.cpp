/*
 * Learns what a Dante device can do over ARCP, keeps its routing properties current and changes
 * its unicast latency and frames per packet. The capability chain runs on one request: the node
 * answer sizes and builds the channel, label and flow objects, then come property availability and
 * the names, and the end of the chain makes a QUERYING device ACTIVE. The bits in query_progress
 * say which exchanges are still to be sent, and drCapsProgress picks the next after each handled
 * answer. Properties have their own exchange, followed on newer devices by a port range query, and
 * stay marked stale until both are answered. A repeated chain on an ACTIVE device rebuilds nothing
 * and fails if the capabilities differ.
 */
#include "dr_internal.h"

#include <dante/kit/dapi/ddp_bytes.h>
#include <base/utilities/XStoreIfChanged.h>

#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace
{
    aud_logger* drCapsLog (const dr_device* device)
    {
        return device->env != nullptr ? device->env->logger : nullptr;
    }

    // Ends a chain in error. The state is set before the request is completed, so the device is
    // already in the ERROR state when completion begins.
    void drCapsFail (dr_device* device, dr_request_id request, aud_error_t result, const char* message)
    {
        dr_device_set_state (device, DR_DEVICE_STATE_ERROR, result, message);
        dr_devices_complete_request (device->devices, request, result);
    }

    // Code 0 stands for the capability chain; a non-zero code marks a request made on its own,
    // which the handlers finish differently. The result stays 0 if the lookup stores nothing.
    std::uint32_t drCapsRequestCode (dr_device* device, dr_request_id request)
    {
        std::uint32_t code = 0;
        dr_devices_get_request_code (device->devices, request, &code);
        return code;
    }

    /** The chain's next exchange, or its end. */
    void drCapsProgress (dr_device* device, dr_request_id request)
    {
        // Availability goes before names. The bit is cleared before sending, so when the answer
        // brings control back here the chain moves on instead of asking again.
        if ((device->query_progress & DR_QUERY_PROP_AVAIL_PENDING) != 0)
        {
            device->query_progress &= ~DR_QUERY_PROP_AVAIL_PENDING;

            if (dr_device_send_simple (device, request, ARCP_OP_PROP_AVAIL_QUERY) != AUD_SUCCESS)
                dr_device_set_state (device, DR_DEVICE_STATE_ERROR, AUD_ERR_SYSTEM,
                                     "QueryCapabilities: Error sending PROP_AVAIL query");
            return;
        }

        if ((device->query_progress & DR_QUERY_NAMES_PENDING) != 0)
        {
            device->query_progress &= ~DR_QUERY_NAMES_PENDING;
            // The choice rests on node_flags, so the node answer must have been stored before the
            // names are asked for.
            const std::uint16_t opcode = (device->node_flags & ARCP_NODE_FLAG_NAMES_EXT) != 0 ? ARCP_OP_NAMES_QUERY_EXT
                                                                                             : ARCP_OP_NAMES_QUERY;
            const aud_error_t result = dr_device_send_simple (device, request, opcode);

            if (result != AUD_SUCCESS)
                dr_device_set_state (device, DR_DEVICE_STATE_ERROR, result, "QueryCapabilities: Error sending NAMES query");

            return;
        }

        // A device that was ACTIVE when the chain was repeated skips this and sees no state
        // change, just the completed request.
        if (device->state == DR_DEVICE_STATE_QUERYING)
            dr_device_set_state (device, DR_DEVICE_STATE_ACTIVE, AUD_SUCCESS, nullptr);

        dr_devices_complete_request (device->devices, request, AUD_SUCCESS);
    }

    void drCapsMarkAllStale (dr_device* device)
    {
        for (unsigned c = 0; c < DR_DEVICE_COMPONENT_COUNT; ++c)
            dr_device_mark_component_stale_inner (device, c, true, false);
    }

    // Builds the channel objects from num_txchannels and num_rxchannels, which must be set
    // beforehand. Ids count from 1, so index 0 holds id 1 and index 63 holds id 64. A count of 0
    // leaves the array pointer as it was, which is null after dr_device_free_capabilities.
    aud_error_t drCapsCreateChannels (dr_device* device)
    {
        if (device->num_txchannels > 0)
        {
            // The zeroed array matters on failure: if creation stops at index 5, the later entries
            // are null rather than garbage when dr_device_free_capabilities walks the full count.
            device->txchannels = static_cast<dr_txchannel**> (std::calloc (device->num_txchannels, sizeof (dr_txchannel*)));

            if (device->txchannels == nullptr)
                return AUD_ERR_NOMEMORY;

            for (std::uint16_t i = 0; i < device->num_txchannels; ++i)
                if ((device->txchannels[i] = dr_txchannel_new (device, (std::uint16_t) (i + 1))) == nullptr)
                    return AUD_ERR_NOMEMORY;
        }

        if (device->num_rxchannels > 0)
        {
            device->rxchannels = static_cast<dr_rxchannel**> (std::calloc (device->num_rxchannels, sizeof (dr_rxchannel*)));

            if (device->rxchannels == nullptr)
                return AUD_ERR_NOMEMORY;

            for (std::uint16_t i = 0; i < device->num_rxchannels; ++i)
                if ((device->rxchannels[i] = dr_rxchannel_new (device, (std::uint16_t) (i + 1))) == nullptr)
                    return AUD_ERR_NOMEMORY;
        }

        return AUD_SUCCESS;
    }

    // Null text gives an empty string and longer text is cut to size - 1 bytes. strncpy adds no
    // terminator when it cuts, hence the explicit last byte. size must be at least 1.
    void drCapsCopyName (char* field, std::size_t size, const char* text)
    {
        std::strncpy (field, text != nullptr ? text : "", size - 1);
        field[size - 1] = 0;
    }

    /** Reads property key from a response (0 or empty when it is missing or
        its block does not resolve). */
    std::uint32_t drCapsPropValue (const std::uint8_t* m, std::size_t n, std::uint16_t key)
    {
        const std::uint8_t* entry = dgcp_props_by_key (m, n, key);

        if (entry == nullptr)
            return 0;

        // The top bit of the key tells where the value lives. 0x0211 has it clear, so the entry
        // holds the 16-bit value itself; 0x8205 has it set, so the entry holds the offset of a
        // block with a 32-bit value.
        if ((key & 0x8000) == 0)
            return dgcp_prop_valint (entry);

        const std::uint8_t* block = dgcp_array_msg_buffer_get_data (m, n, dgcp_prop_offset (entry), 4, 2, 4);
        return block != nullptr ? ddp_get_u32 (block) : 0;
    }
}

//==============================================================================
aud_error_t dr_device_query_capabilities (dr_device* device, dr_device_response_fn callback, dr_request_id* out)
{
    if (device == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    // Relies on the order of the state constants: those declared below RESOLVED are refused.
    if (device->state < DR_DEVICE_STATE_RESOLVED)
        return AUD_ERR_INVALIDSTATE;

    // Sent before progress and state are touched, so a failed send leaves both as this function
    // found them.
    const aud_error_t result = dr_device_request (device, callback, out, ARCP_OP_NODE_QUERY, 0, dr_device_no_body);

    if (result != AUD_SUCCESS)
        return result;

    device->query_progress = DR_QUERY_PROP_AVAIL_PENDING | DR_QUERY_NAMES_PENDING;

    // An ACTIVE device keeps its state, and that is what makes dr_device_handle_node_response
    // compare the answer with the stored capabilities instead of rebuilding them.
    if (device->state == DR_DEVICE_STATE_RESOLVED)
        dr_device_set_state (device, DR_DEVICE_STATE_QUERYING, AUD_SUCCESS, nullptr);

    return AUD_SUCCESS;
}

// Gathers the answer into locals first and then acts by state: ACTIVE compares, QUERYING rebuilds,
// and other states fail the request. Nothing that sizes an object is written to the device until
// that choice is made.
void dr_device_handle_node_response (dr_device* device, dr_request_id request, const std::uint8_t* m, std::size_t n)
{
    const std::uint16_t status = dgcp_status (m);
    std::uint16_t nodeFlags = 0, tx = 0, rx = 0, txSlots = 0, rxSlots = 0;
    std::uint16_t interfaces = 0, maxTxFlows = 0, maxRxFlows = 0, maxLabels = 0;
    std::uint32_t statusFlags = 0;

    // With one of these statuses and nothing after the header, the device counts as one without
    // channels. Clearing the progress bits drops the two remaining exchanges, so drCapsProgress
    // goes straight to the end of the chain. An ACTIVE device that had channels fails the
    // comparison below, since the counts here stay 0.
    if ((status == 0x000F || status == 0x0601) && dgcp_received_end (m, n) <= DGCP_HEAD_SIZE)
    {
        device->query_progress = 0;
        statusFlags = DR_DEVICE_STATUS_NODE_BIT16;
    }
    else
    {
        nodeFlags = arcp_node_query_flags (m, n);
        tx = arcp_node_query_tx_channels (m, n);
        rx = arcp_node_query_rx_channels (m, n);
        txSlots = arcp_node_query_tx_slots (m, n);
        rxSlots = arcp_node_query_rx_slots (m, n);

        // Older devices are taken to have one interface, and their flow and label maxima stay 0,
        // which later skips the label table. This tests the version recorded for the device, while
        // the status word below depends on the version of this very message.
        if (device->arcp_version < ARCP_VERSION_2600)
            interfaces = 1;
        else
        {
            interfaces = arcp_node_query_intfs (m, n);
            maxTxFlows = arcp_node_query_tx_max_bund (m, n);
            maxRxFlows = arcp_node_query_rx_max_bund (m, n);
            maxLabels = arcp_node_query_tx_max_aliases (m, n);
        }

        // Before 2703 there is no status word to read, so a device with no channels in either
        // direction gets the BIT16 flag instead.
        if (dgcp_version (m) < ARCP_VERSION_2703)
            statusFlags = tx == 0 && rx == 0 ? (std::uint32_t) DR_DEVICE_STATUS_NODE_BIT16 : 0u;
        else
        {
            const std::uint32_t u = arcp_node_query_status (m, n);
            statusFlags |= (u & ARCP_NODE_STATUS_BIT16) != 0 ? (std::uint32_t) DR_DEVICE_STATUS_NODE_BIT16 : 0u;

            if ((u & ARCP_NODE_STATUS_NAMES_DIFFER) != 0)
            {
                // With a conflict the stored name is left alone until the names answer arrives;
                // without one the advertised name is taken at once.
                statusFlags |= DR_DEVICE_STATUS_NAME_CONFLICT;
                device->query_progress |= DR_QUERY_NAMES_PENDING;
            }
            else
                drCapsCopyName (device->name, sizeof (device->name), device->advertised_name);

            statusFlags |= (u & ARCP_NODE_STATUS_BIT1) != 0 ? (std::uint32_t) DR_DEVICE_STATUS_NODE_BIT1 : 0u;
        }
    }

    if (device->state == DR_DEVICE_STATE_ACTIVE)
    {
        // The existing channel, label and flow objects were sized from these numbers and are not
        // rebuilt here, so even one difference ends in an error. For example, a device that goes
        // from 64 to 32 receive channels fails with DR_ERR_CAPABILITIES_CHANGED.
        const bool same = nodeFlags == device->node_flags && interfaces == device->num_interfaces
                          && tx == device->num_txchannels && rx == device->num_rxchannels && maxLabels == device->max_txlabels
                          && maxTxFlows == device->max_txflows && maxRxFlows == device->max_rxflows
                          && txSlots == device->tx_slots && rxSlots == device->rx_slots;

        if (! same)
        {
            drCapsFail (device, request, DR_ERR_CAPABILITIES_CHANGED, "Querying capabilities");
            return;
        }

        // The shape is unchanged but the contents may not be, so every component is marked for
        // fetching again. Status flags are not part of the comparison and may change freely.
        drCapsMarkAllStale (device);

        if (statusFlags != device->status_flags)
        {
            device->status_flags = statusFlags;
            dr_device_fire_changes (device, DR_DEVICE_CHANGE_STATUS);
        }

        drCapsProgress (device, request);
        return;
    }

    if (device->state != DR_DEVICE_STATE_QUERYING)
    {
        drCapsFail (device, request, AUD_ERR_INVALIDSTATE, "Querying capabilities");
        return;
    }

    // A repeated chain on a QUERYING device starts from nothing.
    dr_device_free_capabilities (device);
    device->status_flags = statusFlags;
    device->node_flags = nodeFlags;
    device->num_interfaces = interfaces;
    // The counts change only after the free above, because dr_device_free_capabilities walks the
    // old arrays by the old counts. With 64 objects and a count already lowered to 32, half would
    // be left behind; with a raised count the walk would run past the array. They must also be in
    // place before drCapsCreateChannels reads them.
    device->num_txchannels = tx;
    device->num_rxchannels = rx;
    aud_error_t result = drCapsCreateChannels (device);

    // The limits are stored before the result of channel creation is looked at, and before
    // dr_txlabels_new, which is handed nothing but the device.
    device->max_txflows = maxTxFlows;
    device->max_rxflows = maxRxFlows;
    device->max_txlabels = maxLabels;
    device->tx_slots = txSlots;
    device->rx_slots = rxSlots;

    // A maximum of 0, as for devices older than 2600, means no label table.
    if (result == AUD_SUCCESS && maxLabels != 0)
        result = dr_txlabels_new (device);

    if (result != AUD_SUCCESS)
    {
        drCapsFail (device, request, result, "Querying capabilities");
        return;
    }

    // Without transmit channels txflows stays null from the free above, so null here does not by
    // itself mean a failure.
    if (tx > 0 && (device->txflows = dr_txflows_new (device, nullptr, txSlots)) == nullptr)
    {
        drCapsFail (device, request, AUD_ERR_NOMEMORY, "Querying capabilities, allocating txflows");
        return;
    }

    if (rx > 0)
    {
        device->rxflows = dr_rxflows_new (device, nullptr, rxSlots);
        device->rxflow_memory = device->rxflows != nullptr ? drm_rxflow_memory_new (rxSlots, interfaces, rx) : nullptr;

        // A null flow memory is an error only when there was something to hold. With 0 slots or 0
        // interfaces it is accepted.
        if (device->rxflows == nullptr || (device->rxflow_memory == nullptr && rxSlots != 0 && interfaces != 0))
        {
            drCapsFail (device, request, AUD_ERR_NOMEMORY, "Querying capabilities, allocating rxflows");
            return;
        }
    }

    // Marked before the chain goes on, since drCapsProgress may make the device ACTIVE in the same
    // call and the new objects hold nothing fetched yet.
    drCapsMarkAllStale (device);
    drCapsProgress (device, request);
}

void dr_device_handle_prop_avail_response (dr_device* device, dr_request_id request, const std::uint8_t* m, std::size_t n)
{
    const std::uint16_t status = dgcp_status (m);

    // The mask drops the data flag, so 0x8001 passes as success. Other codes fail, 0x8112 (more to
    // follow) included.
    if ((status & ARCP_STATUS_CODE_MASK) != ARCP_STATUS_SUCCESS)
    {
        const aud_error_t result = dgcp_status_to_aud_error (status);
        // dgcp_status_to_aud_error ignores the low four bits: 0x000F and 0x0001 both mask to 0 and
        // give the same result. AUD_ERR_FAULT keeps a failed status from being reported as
        // success.
        drCapsFail (device, request, result == AUD_SUCCESS ? AUD_ERR_FAULT : result,
                    "QueryCapabilities: Error handling PROP_AVAIL");
        return;
    }

    // Working copies, stored back only once the whole answer is accepted, so a mismatch halfway
    // leaves the device's masks as they were.
    std::uint32_t avail = device->avail_mask;
    std::uint32_t writable = device->writable_mask;

    for (unsigned i = 0, count = dgcp_array_msg_count (m, n); i < count; ++i)
    {
        const std::uint8_t* entry = dgcp_array_msg_entry_at_index (m, n, i, 4);

        // The count promised more entries than the bytes hold; what was read so far still counts.
        if (entry == nullptr)
            break;

        const int bit = arcp_property_mask_bit (dgcp_prop_key (entry));

        // Keys outside the kit's table have no mask bit and are skipped, which also keeps the
        // shift below from getting -1.
        if (bit < 0)
            continue;

        const std::uint16_t value = dgcp_prop_valint (entry);
        const std::uint32_t mask = 1u << bit;

        if (device->state == DR_DEVICE_STATE_QUERYING)
        {
            // Bit 0 of the value means available and bit 1 writable: 3 sets both masks, 1 sets
            // available and clears writable. Keys the answer does not mention keep their earlier
            // bits.
            avail = (value & 1) != 0 ? avail | mask : avail & ~mask;
            writable = (value & 2) != 0 ? writable | mask : writable & ~mask;
        }
        else if (((avail & mask) != 0) != ((value & 1) != 0) || ((writable & mask) != 0) != ((value & 2) != 0))
        {
            // Outside QUERYING the answer may only confirm the known masks; one differing bit
            // fails the request.
            drCapsFail (device, request, DR_ERR_CAPABILITIES_CHANGED, "QueryCapabilities: Error updating PROP_AVAIL");
            return;
        }
    }

    device->avail_mask = avail;
    device->writable_mask = writable;
    drCapsProgress (device, request);
}

// Serves both names opcodes, and both the capability chain and a names query made on its own; the
// request code tells these two apart at the end.
void dr_device_handle_names_response (dr_device* device, dr_request_id request, const std::uint8_t* m, std::size_t n)
{
    device->query_progress &= ~DR_QUERY_NAMES_PENDING;
    const std::uint16_t status = dgcp_status (m);
    const std::uint16_t opcode = dgcp_opcode (m);
    const std::uint32_t code = drCapsRequestCode (device, request);
    aud_error_t result = dgcp_status_to_aud_error (status);
    std::uint32_t changes = 0;
    const std::uint32_t oldStatus = device->status_flags;

    if ((status & ARCP_STATUS_CODE_MASK) != ARCP_STATUS_SUCCESS)
    {
        // Within the chain a device that does not support the query is no failure: it goes by its
        // advertised name and the chain continues.
        if (arcp_status_is_not_supported (status) && code == 0)
        {
            drCapsCopyName (device->name, sizeof (device->name), device->advertised_name);
            drCapsProgress (device, request);
            return;
        }

        dr_devices_complete_request (device->devices, request, result == AUD_SUCCESS ? AUD_ERR_FAULT : result);
        return;
    }

    if (opcode == ARCP_OP_NAMES_QUERY)
    {
        const char* name = arcp_names_name (m, n);

        // The comparison covers just the bytes the field can hold. A longer name, cut when stored,
        // would otherwise look changed on every answer.
        if (name != nullptr && std::strncmp (name, device->name, sizeof (device->name) - 1) != 0)
        {
            drCapsCopyName (device->name, sizeof (device->name), name);
            changes |= DR_DEVICE_CHANGE_NAMES;

            // Case is ignored, so "Stage" and "stage" are not a conflict.
            if (strcasecmp (device->name, device->advertised_name) != 0)
                device->status_flags |= DR_DEVICE_STATUS_NAME_CONFLICT;
            else
                device->status_flags &= ~DR_DEVICE_STATUS_NAME_CONFLICT;
        }
    }
    else
    {
        arcp_names_ext names {};

        // A true result guarantees a current name, and the default name falls back to it, so both
        // can be compared below without a null check.
        if (arcp_names_ext_read (m, n, &names))
        {
            if (std::strncmp (names.current, device->name, sizeof (device->name) - 1) != 0)
            {
                drCapsCopyName (device->name, sizeof (device->name), names.current);
                changes |= DR_DEVICE_CHANGE_NAMES;
            }

            if (std::strncmp (names.default_name, device->default_name, sizeof (device->default_name) - 1) != 0)
            {
                drCapsCopyName (device->default_name, sizeof (device->default_name), names.default_name);
                changes |= DR_DEVICE_CHANGE_NAMES;
            }

            // The advertised name is kept only while it differs from the current one. When they
            // agree, ignoring case, the field is emptied, and that counts as a change only if it
            // held something.
            if (names.advertised != nullptr && strcasecmp (names.advertised, names.current) != 0)
            {
                if (std::strncmp (names.advertised, device->advertised_name, sizeof (device->advertised_name) - 1) != 0)
                {
                    drCapsCopyName (device->advertised_name, sizeof (device->advertised_name), names.advertised);
                    changes |= DR_DEVICE_CHANGE_NAMES;
                }

                device->status_flags |= DR_DEVICE_STATUS_NAME_CONFLICT;
            }
            else
            {
                if (device->advertised_name[0] != 0)
                    changes |= DR_DEVICE_CHANGE_NAMES;

                device->advertised_name[0] = 0;
                device->status_flags &= ~DR_DEVICE_STATUS_NAME_CONFLICT;
            }
        }

        // Tested apart from the names: the record starts zeroed, so this is false unless the
        // reader found versions.
        if (names.has_versions)
        {
            device->router_major = names.router_major;
            device->router_minor = names.router_minor;
            device->router_patch = names.router_patch;

            // A version of 0 keeps the one already known. This field decides later whether the
            // flow maxima are read, the port range is asked for and unicast performance can be
            // set.
            if (names.arcp_version != 0)
                device->arcp_version = names.arcp_version;
        }
    }

    if (device->status_flags != oldStatus)
        changes |= DR_DEVICE_CHANGE_STATUS;

    // The chain carries on to its next step or its end; a names query made on its own reports its
    // changes and completes here.
    if (code == 0)
    {
        drCapsProgress (device, request);
        return;
    }

    dr_device_fire_changes (device, changes);
    dr_devices_complete_request (device->devices, request, result);
}

//==============================================================================
aud_error_t dr_device_update_properties (dr_device* device, dr_device_response_fn callback, dr_request_id* out)
{
    // Properties that are not stale give success with no request sent: the callback is not used
    // and out is not written. The device must not be null.
    if (device->stale[DR_DEVICE_COMPONENT_PROPERTIES] == 0)
        return AUD_SUCCESS;

    return dr_device_request (device, callback, out, ARCP_OP_PROPS_QUERY, 0, [] (dgcp_packet* packet) {
        // A query that does not fit in the packet becomes AUD_ERR_NOMEMORY.
        return arcp_props_query_init (packet) ? AUD_SUCCESS : AUD_ERR_NOMEMORY;
    });
}

void dr_device_handle_props_response (dr_device* device, dr_request_id request, const std::uint8_t* m, std::size_t n)
{
    const bool ok = (dgcp_status (m) & ARCP_STATUS_CODE_MASK) == ARCP_STATUS_SUCCESS;
    // On a failed status each key reads as 0, so old values are cleared rather than kept, and the
    // exchange goes on as after a success.
    const auto value = [&] (std::uint16_t key) { return ok ? drCapsPropValue (m, n, key) : 0u; };
    dr_device_properties& p = device->props;
    bool changed = false;

    // The |= form makes each store run whatever came before; a short-circuiting || would skip the
    // rest after the first change.
    changed |= XstoreIfChanged (p.p0201, value (0x0201));
    changed |= XstoreIfChanged (p.p8204, value (0x8204));
    changed |= XstoreIfChanged (p.p8205, value (0x8205));
    changed |= XstoreIfChanged (p.p0210, value (0x0210));
    changed |= XstoreIfChanged (p.p0211, value (0x0211));
    changed |= XstoreIfChanged (p.p8301, value (0x8301));
    changed |= XstoreIfChanged (p.p8302, value (0x8302));
    changed |= XstoreIfChanged (p.p8306, value (0x8306));
    changed |= XstoreIfChanged (p.p0310, value (0x0310));
    changed |= XstoreIfChanged (p.p0311, value (0x0311));
    changed |= XstoreIfChanged (p.p0303, value (0x0303));
    changed |= XstoreIfChanged (p.p00F0, value (0x00F0));
    changed |= XstoreIfChanged (p.p8060, value (0x8060));
    changed |= XstoreIfChanged (p.p0022, value (0x0022));

    // At most 15 characters are copied into 16 zeroed bytes, so the text stays terminated and its
    // tail is zero. That is what lets memcmp compare the full 16 bytes, which p8021 must be able
    // to hold. A missing label compares as empty and clears the old one.
    char text[16] {};
    const std::uint8_t* entry = ok ? dgcp_props_by_key (m, n, 0x8021) : nullptr;
    const char* label = entry != nullptr ? dgcp_array_msg_buffer_get_string (m, n, dgcp_prop_offset (entry), 4) : nullptr;

    if (label != nullptr)
        std::strncpy (text, label, 15);

    if (std::memcmp (text, p.p8021, sizeof (text)) != 0)
    {
        std::memcpy (p.p8021, text, sizeof (text));
        changed = true;
    }

    if (changed)
        dr_device_fire_changes (device, DR_DEVICE_CHANGE_PROPERTIES);

    // Older devices are not asked for a port range, so the properties are complete here.
    if (device->arcp_version < ARCP_VERSION_2600)
    {
        dr_device_clear_component_stale (device, DR_DEVICE_COMPONENT_PROPERTIES);
        dr_devices_complete_request (device->devices, request, AUD_SUCCESS);
        return;
    }

    // The same request carries the second exchange. The stale mark stays until
    // dr_device_handle_port_range_response clears it, so if that fails, the next update asks for
    // everything again.
    const aud_error_t result = dr_device_send_simple (device, request, ARCP_OP_RX_PORT_RANGE_QUERY);

    if (result != AUD_SUCCESS)
        dr_devices_complete_request (device->devices, request, result);
}

void dr_device_handle_port_range_response (dr_device* device, dr_request_id request, const std::uint8_t* m, std::size_t n)
{
    const std::uint16_t status = dgcp_status (m);

    if ((status & ARCP_STATUS_CODE_MASK) == ARCP_STATUS_SUCCESS)
    {
        std::uint16_t first = 0, second = 0;
        arcp_rx_port_range_read (m, n, &first, &second);

        if (first != device->props.rx_port_first || second != device->props.rx_port_second)
        {
            device->props.rx_port_first = first;
            device->props.rx_port_second = second;
            dr_device_fire_changes (device, DR_DEVICE_CHANGE_PROPERTIES);
        }
    }
    else if (arcp_status_is_not_supported (status))
    {
        // A device that does not support the query has no range to give; 0 and 0 stand for that,
        // and the update still succeeds.
        device->props.rx_port_first = 0;
        device->props.rx_port_second = 0;
    }
    else
    {
        // Returns with the properties still stale, so a later dr_device_update_properties sends
        // its query again.
        const aud_error_t result = dgcp_status_to_aud_error (status);
        dr_devices_complete_request (device->devices, request, result == AUD_SUCCESS ? AUD_ERR_FAULT : result);
        return;
    }

    dr_device_clear_component_stale (device, DR_DEVICE_COMPONENT_PROPERTIES);
    dr_devices_complete_request (device->devices, request, AUD_SUCCESS);
}

//==============================================================================
aud_error_t dr_device_set_unicast_performance_us (dr_device* device, std::uint32_t latencyUs, std::uint16_t fpp,
                                                  dr_device_response_fn callback, dr_request_id* out)
{
    if (device == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    // The name is replaced by an empty string when null, as %s needs a valid string.
    aud_log (drCapsLog (device), AUD_LOGLEVEL_DEBUG, "%s(%s): setting unicast performance properties to: latency=%uus fpp=%u\n",
             "dr_device_set_unicast_performance_us", dr_device_get_name (device) != nullptr ? dr_device_get_name (device) : "",
             latencyUs, (unsigned) fpp);

    if (device->arcp_version < ARCP_VERSION_2601)
        return AUD_ERR_VERSION;

    return dr_device_request (device, callback, out, ARCP_OP_PROPS_SET, 1, [device, latencyUs, fpp] (dgcp_packet* packet) {
        // At most five entries go in: four that depend on the writable mask, and 0x8304 for older
        // routers.
        dgcp_array_msg_buffer_init (packet, 5, 4);
        std::uint8_t wire[4];
        // The device takes nanoseconds: 250 µs goes out as 250000. latencyUs must not exceed
        // 4294967 for the product to fit in 32 bits.
        ddp_put_u32 (wire, latencyUs * 1000u);
        unsigned added = 0;

        // Pass only keys that arcp_property_mask_bit knows; for others it gives -1, which is no
        // valid shift.
        const auto writable = [device] (std::uint16_t key) { return (device->writable_mask & (1u << arcp_property_mask_bit (key))) != 0; };
        const auto addBlock = [&] (std::uint16_t key, const std::uint8_t* bytes) {
            // The block is placed first because the entry stores its offset. An offset of 0 means
            // there was no room, and then no entry is made.
            const std::uint16_t offset = dgcp_offset_allocate_data (packet, 4, 2, bytes);
            added += offset != 0 && dgcp_props_alloc (packet, key, offset) != nullptr ? 1u : 0u;
        };
        const auto addValue = [&] (std::uint16_t key, std::uint16_t value) {
            added += dgcp_props_alloc (packet, key, dgcp_u16_as_stored (value)) != nullptr ? 1u : 0u;
        };

        // One latency and one fpp are written to two pairs of keys, 0x8205 with 0x0211 and 0x8301
        // with 0x0310. Keys the device does not let us write are left out rather than failing the
        // whole set.
        if (writable (0x8205)) addBlock (0x8205, wire);
        if (writable (0x0211)) addValue (0x0211, fpp);
        if (writable (0x8301)) addBlock (0x8301, wire);
        if (writable (0x0310)) addValue (0x0310, fpp);

        // Routers up to major version 2 also get 0x8304 with a fixed 1000, whatever the writable
        // mask says, and the set then counts as valid even if no other key was added. A
        // router_major of 0 takes this path too.
        if (device->router_major <= 2)
        {
            std::uint8_t thousand[4];
            ddp_put_u32 (thousand, 1000);
            addBlock (0x8304, thousand);
            return AUD_SUCCESS;
        }

        return added == 0 ? AUD_ERR_NOTSUPPORTED : AUD_SUCCESS;
    });
}

// Goes through the keys of the request that was sent, not those of the answer, and settles each
// one as refused, answered or unmentioned. Changes are gathered in flags and reported after the
// loop, so several changed values give one notification.
void dr_device_handle_props_set_response (dr_device* device, dr_request_id request, const std::uint8_t* m, std::size_t n)
{
    const dgcp_packet& sent = request->packet;
    const std::uint8_t* q = sent.message;
    const std::size_t qn = dgcp_size (q);
    aud_error_t result = AUD_SUCCESS;
    bool reread = false, frames = false, latency = false, newlyStale = false;
    dr_device_properties& p = device->props;

    for (unsigned i = 0, count = dgcp_array_msg_count (q, qn); i < count; ++i)
    {
        const std::uint8_t* asked = dgcp_array_msg_entry_at_index (q, qn, i, 4);

        if (asked == nullptr)
            break;

        const std::uint16_t key = dgcp_prop_key (asked);
        const std::uint8_t* answered = nullptr;
        bool failed = false;

        for (unsigned j = 0, rcount = dgcp_array_msg_count (m, n); j < rcount; ++j)
        {
            const std::uint8_t* e = dgcp_array_msg_entry_at_index (m, n, j, 4);

            if (e == nullptr)
                break;

            // An entry with key 0, 1 or 2 is a refusal whose value names the refused key: {1,
            // 0x8301} says that 0x8301 was not accepted.
            if (dgcp_prop_key (e) <= 2 && dgcp_prop_valint (e) == key)
            {
                failed = true;
                break;
            }

            // The first matching entry is remembered but the search goes on, because a refusal
            // later in the answer takes precedence.
            if (answered == nullptr && dgcp_prop_key (e) == key)
                answered = e;
        }

        if (failed)
        {
            if (result == AUD_SUCCESS)
                result = AUD_ERR_INVALIDDATA;

            // Remembers whether the properties were fresh before this, so that the stale
            // notification is not fired for a component already marked. The first error is the one
            // reported.
            newlyStale = newlyStale || device->stale[DR_DEVICE_COMPONENT_PROPERTIES] == 0;
            device->stale[DR_DEVICE_COMPONENT_PROPERTIES] = 1;
            continue;
        }

        // A key the answer does not mention is taken as accepted with the value that was sent.
        // Message and length must come from the same side as the entry, since a block offset
        // counts within its own message.
        const std::uint8_t* source = answered != nullptr ? answered : asked;
        const std::uint8_t* from = answered != nullptr ? m : q;
        const std::size_t fromLength = answered != nullptr ? n : qn;
        const std::uint16_t raw = dgcp_prop_valint (source);
        std::uint32_t value = raw;
        bool resolved = true;

        if ((key & 0x8000) != 0)
        {
            const std::uint8_t* block = dgcp_array_msg_buffer_get_data (from, fromLength, dgcp_prop_offset (source), 4, 2, 4);
            resolved = block != nullptr;
            value = resolved ? ddp_get_u32 (block) : 0;

            // A zero offset in place of a latency block means that no value was given, so the set
            // is reported as failed unless an earlier error already stands.
            if (raw == 0 && (key == 0x8301 || key == 0x8304) && result == AUD_SUCCESS)
                result = AUD_ERR_INVALIDDATA;
        }

        switch (key)
        {
            case 0x0211:
                // A zero is not stored as the new value; it marks the properties for reading
                // again. The other cases below do the same.
                if (value == 0) reread = true;
                else if (XstoreIfChanged (p.p0211, value)) frames = true;
                break;

            case 0x8301:
                if (value == 0 || ! resolved) reread = true;
                else
                {
                    // This latency updates both p8301 and p8205; key 0x8205 itself falls to the
                    // default case and stores nothing. If both held 1000000 and 250000 comes back,
                    // both flags are raised and both follow-ups can go out.
                    if (XstoreIfChanged (p.p8301, value)) latency = true;
                    if (XstoreIfChanged (p.p8205, value)) frames = true;
                }
                break;

            case 0x0310:
                if (value == 0) reread = true;
                else if (XstoreIfChanged (p.p0310, value)) latency = true;
                break;

            case 0x8304:
                if (value == 0 || ! resolved) reread = true;
                else if (XstoreIfChanged (p.p8304, value)) latency = true;
                break;

            default:
                break;
        }
    }

    if (reread)
    {
        newlyStale = newlyStale || device->stale[DR_DEVICE_COMPONENT_PROPERTIES] == 0;
        device->stale[DR_DEVICE_COMPONENT_PROPERTIES] = 1;
    }

    if (newlyStale)
        dr_device_fire_changes (device, DR_DEVICE_CHANGE_STALE);

    if (frames || latency)
        dr_device_fire_changes (device, DR_DEVICE_CHANGE_PROPERTIES);

    const std::uint32_t code = drCapsRequestCode (device, request);

    // The follow-ups go out on this request; their answers find no request and are dropped.
    if (frames && code != 0)
    {
        const aud_error_t sent1 = dr_device_send_range (device, request, ARCP_OP_PROPS_TX_FOLLOW_UP, 1, 0);
        // A failed send is reported only if nothing failed before it, so the first error stands.
        result = result == AUD_SUCCESS ? sent1 : result;
    }

    if (latency && code != 0)
    {
        const aud_error_t sent2 = dr_device_send_range (device, request, ARCP_OP_PROPS_RX_FOLLOW_UP, 1, 0);
        result = result == AUD_SUCCESS ? sent2 : result;
    }

    // Completed last, since both follow-ups above are sent on this request.
    dr_devices_complete_request (device->devices, request, result);
}

//==============================================================================
std::uint32_t dr_device_get_tx_latency_min_us (const dr_device* device)
{
    // Stored in nanoseconds and rounded down, so 250999 gives 250. A result of 0 also covers a
    // null device and one that is not ACTIVE.
    return device != nullptr && device->state == DR_DEVICE_STATE_ACTIVE ? device->props.p8205 / 1000u : 0;
}

std::uint32_t dr_device_get_rx_latency_min_us (const dr_device* device)
{
    return device != nullptr && device->state == DR_DEVICE_STATE_ACTIVE ? device->props.p8306 / 1000u : 0;
}

std::uint32_t dr_device_get_tx_fpp (const dr_device* device)
{
    // Reads p0210, which the properties answer fills. A set stores its fpp in p0211 and p0310, so
    // it does not change this result directly.
    return device != nullptr && device->state == DR_DEVICE_STATE_ACTIVE ? device->props.p0210 : 0;
}

// Points into the device itself, so later answers change what the caller sees, and it must not be
// used after the device is gone. Unlike the three getters above, this and those below do not
// require the ACTIVE state.
const dr_device_properties* dr_device_get_properties (const dr_device* device)  { return device != nullptr ? &device->props : nullptr; }
std::uint32_t dr_device_get_available_properties (const dr_device* device)      { return device != nullptr ? device->avail_mask : 0; }
std::uint32_t dr_device_get_writable_properties (const dr_device* device)       { return device != nullptr ? device->writable_mask : 0; }
std::uint16_t dr_device_num_interfaces (const dr_device* device)    { return device != nullptr ? device->num_interfaces : 0; }
std::uint16_t dr_device_max_txflows (const dr_device* device)       { return device != nullptr ? device->max_txflows : 0; }
std::uint16_t dr_device_max_rxflows (const dr_device* device)       { return device != nullptr ? device->max_rxflows : 0; }
std::uint16_t dr_device_max_txlabels (const dr_device* device)      { return device != nullptr ? device->max_txlabels : 0; }
std::uint16_t dr_device_tx_slots (const dr_device* device)          { return device != nullptr ? device->tx_slots : 0; }
std::uint16_t dr_device_rx_slots (const dr_device* device)          { return device != nullptr ? device->rx_slots : 0; }

// Releases what the node answer built. num_txchannels and num_rxchannels must still be the counts
// the arrays were made with, and they are not reset here. The pointers it clears itself end up
// null, so a repeated call does not free the channel arrays twice.
void dr_device_free_capabilities (dr_device* device)
{
    dr_txflows_delete (device->txflows);
    dr_rxflows_delete (device->rxflows);
    drm_rxflow_memory_delete (device->rxflow_memory);
    device->txflows = nullptr;
    device->rxflows = nullptr;
    device->rxflow_memory = nullptr;
    dr_txlabels_delete (device);

    if (device->txchannels != nullptr)
        for (std::uint16_t i = 0; i < device->num_txchannels; ++i)
            dr_txchannel_delete (device->txchannels[i]);

    if (device->rxchannels != nullptr)
        for (std::uint16_t i = 0; i < device->num_rxchannels; ++i)
            dr_rxchannel_delete (device->rxchannels[i]);

    std::free (device->txchannels);
    std::free (device->rxchannels);
    device->txchannels = nullptr;
    device->rxchannels = nullptr;
}
