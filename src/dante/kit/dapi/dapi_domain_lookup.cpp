#include "dapi_domain_lookup.h"

#include "ddp_bytes.h"

#include <new>

struct dapi_domain_lookup_entry
{
    aud_list_node node;
    std::uint32_t key;
    void* context;
    dapi_domain_lookup_device_fn onDevice;
    dapi_domain_lookup_closed_fn onClosed;
    std::uint16_t lastErrorStatus;
    std::uint16_t requestSequence;     ///< 0 until the request reached the send path
};

struct dapi_domain_lookup
{
    aud_env* env;
    dapi_component* owner;
    std::uint16_t requestSequence;
    std::uint8_t packetBuffer[1424];   // requests are built in the API object's buffer
    std::uint16_t lookupSequence;
    aud_list lookups;
};

namespace
{
    enum : std::uint16_t
    {
        dapiLookupStatusOk           = 0,
        dapiLookupStatusFailed       = 1,
        dapiLookupStatusUnknownOp    = 2,
        dapiLookupStatusInvalidState = 5
    };

    dapi_domain_lookup_entry* dapiLookupEntryOf (aud_list_node* node)
    {
        return static_cast<dapi_domain_lookup_entry*> (node->item);
    }

    dapi_domain_lookup_entry* dapiLookupFind (const dapi_domain_lookup* lookup, std::uint32_t key)
    {
        for (aud_list_node* n = lookup->lookups.head; n != nullptr; n = n->next)
            if (dapiLookupEntryOf (n)->key == key)
                return dapiLookupEntryOf (n);

        return nullptr;
    }

    std::uint16_t dapiLookupNextRequest (dapi_domain_lookup* lookup)
    {
        if (lookup->requestSequence == 0)
            lookup->requestSequence = 1;

        return lookup->requestSequence++;
    }

    /** Builds a request of opcode to the manager with write's payload and sends it. */
    template <typename Write>
    aud_error_t dapiLookupSend (dapi_domain_lookup* lookup, std::uint16_t opcode, std::uint16_t sequence, Write write)
    {
        dapi_ddp_component* endpoint = dapi_component_get_ddp_component (lookup->owner);
        ddp_packet_writer packet {};
        ddp_message_writer message {};

        aud_error_t result = dapi_ddp_component__init_packet_to_ddm (endpoint, &packet);

        if (result == AUD_SUCCESS)
            result = ddp_packet_allocate_request_head (&packet, &message, opcode, sequence);

        if (result == AUD_SUCCESS)
            result = write (&message);

        if (result == AUD_SUCCESS)
            result = dapi_ddp_component__send_packet (endpoint, &packet);

        return result;
    }

    void dapiLookupFree (dapi_domain_lookup_entry* entry)
    {
        aud_list_remove (&entry->node);
        delete entry;
    }

    aud_error_t dapiLookupAnswer (const dapi_ddp_recv_msg* received, dapi_ddp_component* endpoint,
                                  std::uint16_t status)
    {
        const ddp_message_reader* message = received->message;
        ddp_packet_writer packet {};
        ddp_message_writer response {};

        aud_error_t result = dapi_ddp_component__on_recv_msg_init_response_packet (received, &packet);

        if (result == AUD_SUCCESS)
            result = ddp_packet_allocate_response_head (&packet, &response, message->opcode, ddp_get_u16 (message->head));

        if (result != AUD_SUCCESS)
            return result;

        ddp_put_u16 (response.head + 2, status);
        return dapi_ddp_component__send_packet (endpoint, &packet);
    }
}

aud_error_t dapi_domain_lookup_new (aud_env* env, dapi_component* owner, dapi_domain_lookup** out)
{
    if (out == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    *out = new (std::nothrow) dapi_domain_lookup {};

    if (*out == nullptr)
        return AUD_ERR_NOMEMORY;

    (*out)->env = env;
    (*out)->owner = owner;
    return AUD_SUCCESS;
}

void dapi_domain_lookup_delete (dapi_domain_lookup* lookup)
{
    if (lookup == nullptr)
        return;

    bool sending = true;

    while (aud_list_node* n = lookup->lookups.head)
    {
        dapi_domain_lookup_entry* entry = dapiLookupEntryOf (n);
        aud_list_remove (n);

        if (sending)
            sending = dapi_domain_lookup_send_deregister (lookup, entry->key) == AUD_SUCCESS;

        delete entry;
    }

    delete lookup;
}

aud_error_t dapi_domain_lookup_register_lookup (dapi_domain_lookup* lookup, void* context,
                                                dapi_domain_lookup_device_fn onDevice,
                                                dapi_domain_lookup_closed_fn onClosed, ddp_lookup_query* query)
{
    if (lookup == nullptr || query == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    auto* entry = new (std::nothrow) dapi_domain_lookup_entry {};

    if (entry == nullptr)
        return AUD_ERR_NOMEMORY;

    entry->node.item = entry;
    entry->key = ((std::uint32_t) dapi_component_get_id (lookup->owner) << 16) | lookup->lookupSequence++;
    entry->context = context;
    entry->onDevice = onDevice;
    entry->onClosed = onClosed;
    aud_list_insert_tail (&lookup->lookups, &entry->node);
    query->key = entry->key;

    const std::uint16_t sequence = dapiLookupNextRequest (lookup);
    const aud_error_t result = dapiLookupSend (lookup, DDP_OP_REGISTER_LOOKUP, sequence, [query] (ddp_message_writer* m)
    {
        return ddp_domain_lookup_query_register_payload_write (m, query);
    });

    if (result == AUD_SUCCESS)
        entry->requestSequence = sequence;

    return result;
}

aud_error_t dapi_domain_lookup_send_deregister (dapi_domain_lookup* lookup, std::uint32_t key)
{
    if (lookup == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    return dapiLookupSend (lookup, DDP_OP_DEREGISTER_LOOKUP, dapiLookupNextRequest (lookup), [key] (ddp_message_writer* m)
    {
        return ddp_domain_lookup_query_deregister_payload_write (m, &key);
    });
}

aud_error_t dapi_domain_lookup_deregister_lookup (dapi_domain_lookup* lookup, std::uint32_t key)
{
    if (lookup == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    dapi_domain_lookup_entry* entry = dapiLookupFind (lookup, key);

    if (entry == nullptr)
        return AUD_ERR_NOTFOUND;

    const aud_error_t result = dapi_domain_lookup_send_deregister (lookup, key);
    aud_list_remove (&entry->node);

    if (entry->onClosed != nullptr)
        entry->onClosed (entry->context, DAPI_DOMAIN_LOOKUP_CLOSED_DEREGISTERED);

    delete entry;
    return result;
}

aud_error_t dapi_domain_lookup_deregister_all (dapi_domain_lookup* lookup)
{
    if (lookup == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    while (aud_list_node* n = lookup->lookups.head)
    {
        dapi_domain_lookup_entry* entry = dapiLookupEntryOf (n);
        const std::uint32_t key = entry->key;
        dapiLookupFree (entry);

        const aud_error_t result = dapi_domain_lookup_send_deregister (lookup, key);

        if (result != AUD_SUCCESS)
            return result;
    }

    return AUD_SUCCESS;
}

aud_error_t dapi_domain_lookup_get_last_error_status (const dapi_domain_lookup* lookup, std::uint32_t key,
                                                      std::uint16_t* status)
{
    if (lookup == nullptr || status == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    const dapi_domain_lookup_entry* entry = dapiLookupFind (lookup, key);

    if (entry == nullptr)
        return AUD_ERR_NOTFOUND;

    *status = entry->lastErrorStatus;
    return AUD_SUCCESS;
}

aud_error_t dapi_domain_lookup_handle_update (dapi_domain_lookup* lookup, const ddp_lookup_update* update)
{
    if (lookup == nullptr || update == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    dapi_domain_lookup_entry* entry = dapiLookupFind (lookup, update->key);

    if (entry == nullptr)
        return AUD_ERR_NOTFOUND;

    if (update->device_present != 0 && entry->onDevice != nullptr)
        entry->onDevice (entry->context, &update->device);

    if (update->final != 0)
    {
        // The callback above may have ended the lookup itself.
        entry = dapiLookupFind (lookup, update->key);

        if (entry != nullptr)
        {
            aud_list_remove (&entry->node);

            if (entry->onClosed != nullptr)
                entry->onClosed (entry->context, DAPI_DOMAIN_LOOKUP_CLOSED_FINAL);

            delete entry;
        }
    }

    return AUD_SUCCESS;
}

aud_error_t dapi_domain_lookup_process_message (dapi_domain_lookup* lookup, const dapi_ddp_recv_msg* received)
{
    if (lookup == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    if (received == nullptr || received->message == nullptr || received->packet == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    ddp_routing_headers route {};
    aud_error_t result = ddp_domain_packet_read_routing_headers (received->packet, &route);

    if (result != AUD_SUCCESS)
        return result;

    const ddp_message_reader* message = received->message;
    ddp_lookup_update update {};

    // Heads shorter than a request head cannot say who asked.
    if (message->head_size < DDP_REQUEST_HEAD_SIZE)
        return AUD_ERR_INVALIDDATA;

    if (route.direction == DDP_DIRECTION_REQUEST)
    {
        std::uint16_t status = dapiLookupStatusUnknownOp;

        if (message->opcode == DDP_OP_LOOKUP_UPDATE)
        {
            result = ddp_domain_lookup_update_payload_read (message, &update);

            if (result == AUD_SUCCESS)
                result = dapi_domain_lookup_handle_update (lookup, &update);

            status = result == AUD_SUCCESS ? dapiLookupStatusOk
                   : (result == AUD_ERR_INVALIDDATA || result == AUD_ERR_NOTFOUND) ? dapiLookupStatusInvalidState
                   : dapiLookupStatusFailed;
        }

        return dapiLookupAnswer (received, dapi_component_get_ddp_component (lookup->owner), status);
    }

    if (route.direction == DDP_DIRECTION_RESPONSE)
    {
        if (message->opcode != DDP_OP_REGISTER_LOOKUP)
            return AUD_SUCCESS;

        const std::uint16_t sequence = ddp_get_u16 (message->head);
        const std::uint16_t status = ddp_get_u16 (message->head + 2);

        if (status == 0)
        {
            if (ddp_domain_lookup_update_payload_read (message, &update) != AUD_SUCCESS)
                return AUD_SUCCESS;

            return dapi_domain_lookup_handle_update (lookup, &update);
        }

        dapi_domain_lookup_entry* entry = nullptr;

        for (aud_list_node* n = lookup->lookups.head; n != nullptr && entry == nullptr; n = n->next)
            if (dapiLookupEntryOf (n)->requestSequence == sequence)
                entry = dapiLookupEntryOf (n);

        if (entry == nullptr)
            return AUD_ERR_NOTFOUND;

        if (entry->onClosed != nullptr)
        {
            const std::uint32_t key = entry->key;
            entry->lastErrorStatus = status;
            entry->onClosed (entry->context, DAPI_DOMAIN_LOOKUP_CLOSED_REFUSED);

            // The callback may have ended it already.
            if (dapi_domain_lookup_entry* still = dapiLookupFind (lookup, key))
                dapiLookupFree (still);
        }

        return AUD_SUCCESS;
    }

    return AUD_ERR_INVALIDDATA;
}
