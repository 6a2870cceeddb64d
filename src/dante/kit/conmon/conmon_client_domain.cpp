#include "conmon_client_domain.h"

#include <dante/kit/aud/aud_event_loop.h>
#include <dante/kit/aud/aud_log.h>
#include <dante/kit/dapi/dapi_domain_lookup.h>
#include <dante/kit/dapi/ddp_bytes.h>
#include <dante/kit/dapi/ddp_domain.h>

#include <strings.h>

#include <cstring>
#include <list>
#include <new>
#include <vector>

namespace
{
    struct CcdLookupRecord;

    /** What a lookup's callbacks get as context: the lookup object may keep a
        lookup (and call it) after its record is gone, when a deregistration
        could not be sent, so the ticket outlives the record and forgets it. */
    struct CcdTicket
    {
        conmon_client_domain* owner;
        CcdLookupRecord* record;    ///< null once the record is gone
    };

    struct CcdLookupRecord
    {
        conmon_client_domain* owner;
        CcdTicket* ticket;
        char name[32];
        std::uint32_t address;      ///< routing address, 0 until resolved
        std::uint16_t port;         ///< always 0
        std::uint32_t key;          ///< 0 when not registered
    };

    struct CcdPendingMessage
    {
        CcdLookupRecord* record;
        std::vector<std::uint8_t> message;      ///< head and body
        conmon_client_request_id_t handle;
        aud_utime deadline;
    };

    const aud_utime ccdDefaultControlTimeout { 2, 0 };
    const aud_utime ccdSetDomainTimeout { CCD_DEFAULT_SET_DOMAIN_ID_TIMEOUT_SECONDS, 0 };
}

struct conmon_client_domain
{
    aud_env* env;
    conmon_client* client;
    dapi_component* component;
    dapi_ddp_component* endpoint;
    dapi_domain_lookup* lookup;
    std::list<CcdLookupRecord> records;
    std::list<CcdTicket> tickets;
    std::list<CcdPendingMessage> pending;
    aud_timer_event* control_timer;
    std::uint32_t postproc_id;
    aud_timer_event* set_domain_timer;
    std::uint16_t set_domain_id;
    std::uint16_t ddp_request;
    std::uint16_t conmon_sequence;
};

namespace
{
    std::uint16_t ccdNext (std::uint16_t& counter)
    {
        if (counter == 0)
            counter = 1;

        return counter++;
    }

    aud_error_t ccdDdpStatusToResult (std::uint16_t status)
    {
        switch (status)
        {
            case 0: return AUD_SUCCESS;
            case 1: return AUD_ERR_FAULT;
            case 2: return AUD_ERR_NOTSUPPORTED;
            case 3: return AUD_ERR_VERSION;
            case 4: case 5: return AUD_ERR_INVALIDDATA;
            case 6: return AUD_ERR_POLICY;
            default: return AUD_ERR_FAULT;
        }
    }

    aud_error_t ccdLookupStatusToResult (std::uint16_t status)
    {
        switch (status)
        {
            case 2: case 3: return AUD_ERR_INVALIDPARAMETER;
            case 5: return AUD_ERR_INVALIDDATA;
            case 6: return AUD_ERR_POLICY;
            default: return AUD_ERR_SYSTEM;
        }
    }

    aud_logger* ccdLog (const conmon_client_domain* d) { return d->env->logger; }

    CcdLookupRecord* ccdFindRecord (conmon_client_domain* d, const char* name)
    {
        for (auto& r : d->records)
            if (strcasecmp (r.name, name) == 0)
                return &r;

        return nullptr;
    }

    /** Takes the record out of the list; its ticket forgets it. */
    void ccdErase (conmon_client_domain* d, CcdLookupRecord* record)
    {
        if (record->ticket != nullptr)
            record->ticket->record = nullptr;

        d->records.remove_if ([record] (const CcdLookupRecord& r) { return &r == record; });
    }

    void ccdFailPending (conmon_client_domain* d, std::list<CcdPendingMessage>::iterator it, aud_error_t result)
    {
        if (it->handle != nullptr)
            conmon_client_complete_request (d->client, it->handle, result);

        d->pending.erase (it);
    }

    void ccdRemoveLookup (conmon_client_domain* d, CcdLookupRecord* record, aud_error_t result, bool deregistered)
    {
        for (auto it = d->pending.begin(); it != d->pending.end();)
        {
            auto next = std::next (it);

            if (it->record == record)
                ccdFailPending (d, it, result);

            it = next;
        }

        const std::uint32_t key = record->key;
        ccdErase (d, record);

        if (! deregistered && key != 0)
            dapi_domain_lookup_deregister_lookup (d->lookup, key);
    }

    void ccdPostprocess (std::uint32_t reason, aud_event_loop* loop, std::uint32_t id, void* context);

    void ccdQueuePass (conmon_client_domain* d)
    {
        if (d->postproc_id == 0 && d->env->eventLoop != nullptr)
            aud_event_loop_postproc_add (d->env->eventLoop, &d->postproc_id, ccdPostprocess, d);
    }

    void ccdTimerFired (std::uint32_t, aud_timer_event* timer)
    {
        auto* d = static_cast<conmon_client_domain*> (aud_timer_event_user (timer));
        ccdQueuePass (d);

        if (timer == d->control_timer)
            aud_timer_event_stop (timer);
    }

    void ccdOnDeviceRecord (void* context, const ddp_lookup_device* device)
    {
        auto* ticket = static_cast<CcdTicket*> (context);

        if (ticket == nullptr || ticket->record == nullptr || device == nullptr)
            return;

        conmon_client_domain* d = ticket->owner;
        CcdLookupRecord* named = ccdFindRecord (d, device->name);

        if (named == nullptr)
            return;

        const std::uint32_t address = ddp_routing_address_node (device->routing_address);

        if (address != named->address || named->port != 0)
        {
            named->address = address;
            named->port = 0;
            ccdQueuePass (d);

            if (d->control_timer != nullptr)
                aud_timer_event_stop (d->control_timer);
        }
    }

    void ccdOnLookupClosed (void* context, std::uint32_t reason)
    {
        auto* ticket = static_cast<CcdTicket*> (context);

        if (ticket == nullptr || ticket->record == nullptr)
            return;

        conmon_client_domain* d = ticket->owner;
        CcdLookupRecord* record = ticket->record;

        if (reason == DAPI_DOMAIN_LOOKUP_CLOSED_REFUSED)
        {
            std::uint16_t status = 0;

            if (dapi_domain_lookup_get_last_error_status (d->lookup, record->key, &status) == AUD_SUCCESS)
                ccdRemoveLookup (d, record, ccdLookupStatusToResult (status), true);

            return;
        }

        // The lookup object has let go of the lookup already.
        ccdRemoveLookup (d, record, AUD_ERR_NOTFOUND, true);
    }

    /** The domain the component is in; all zero without one. */
    dante_domain_uuid ccdDomainOf (const conmon_client_domain* d)
    {
        const dante_domain_uuid* uuid = dapi_component_get_domain_uuid (d->component);
        return uuid != nullptr ? *uuid : dante_domain_uuid {};
    }

    aud_error_t ccdLookupRegister (conmon_client_domain* d, CcdLookupRecord* record)
    {
        ddp_lookup_query query {};
        query.domain = ccdDomainOf (d);

        query.flags = DDP_LOOKUP_QUERY_DEVICE_NAME;
        std::memcpy (query.device_name, record->name, sizeof (query.device_name));

        if (record->ticket != nullptr)
            record->ticket->record = nullptr;

        d->tickets.push_back ({ d, record });
        record->ticket = &d->tickets.back();
        const aud_error_t result = dapi_domain_lookup_register_lookup (d->lookup, record->ticket, ccdOnDeviceRecord,
                                                                       ccdOnLookupClosed, &query);
        record->key = query.key;
        return result;
    }

    /** A DDP request with a result: the handle waits for the response. */
    aud_error_t ccdSendPacket (conmon_client_domain* d, ddp_packet_writer* packet, std::uint16_t requestId,
                               conmon_client_request_id_t* id, conmon_client_response_fn callback)
    {
        conmon_client_request_id_t handle = nullptr;
        aud_error_t result = conmon_client_acquire_domain_request (d->client, callback, &handle);

        if (result != AUD_SUCCESS)
            return result;

        conmon_client_set_domain_request_id (d->client, handle, requestId);
        result = dapi_ddp_component__send_packet (d->endpoint, packet);

        if (result != AUD_SUCCESS)
        {
            aud_log (ccdLog (d), AUD_LOGLEVEL_ERROR, "Error sending packet (%s)\n", aud_error_get_name (result));
            conmon_client_release_request (d->client, handle);
            return result;
        }

        if (id != nullptr)
            *id = handle;

        return AUD_SUCCESS;
    }

    aud_error_t ccdWriteControlMessage (conmon_client_domain* d, ddp_packet_writer* packet, const CcdLookupRecord* record,
                                        std::uint16_t requestId, const void* first, std::uint16_t firstLength,
                                        const void* second, std::uint16_t secondLength)
    {
        ddp_message_writer message {};
        aud_error_t result = dapi_ddp_component__init_packet_to_address (d->endpoint, packet,
                                                                         ddp_routing_address_make (record->address, 0));

        if (result == AUD_SUCCESS)
            result = ddp_packet_allocate_request_head (packet, &message, DDP_OP_CONMON_CONTROL, requestId);

        if (result == AUD_SUCCESS)
            result = ddp_domain_write_conmon_control_payload (&message, 0, first, firstLength, second, secondLength);

        return result;
    }

    /** Starts a request to the domain manager in packet and writes its payload. */
    template <typename Write>
    aud_error_t ccdWriteManagerRequest (conmon_client_domain* d, ddp_packet_writer* packet, std::uint16_t opcode,
                                        std::uint16_t requestId, Write write)
    {
        ddp_message_writer message {};
        aud_error_t result = dapi_ddp_component__init_packet_to_ddm (d->endpoint, packet);

        if (result == AUD_SUCCESS)
            result = ddp_packet_allocate_request_head (packet, &message, opcode, requestId);

        return result == AUD_SUCCESS ? write (&message) : result;
    }

    /** A request to the domain manager under the next request id: its payload
        written by write, then sent and kept for the response to callback. */
    template <typename Write>
    aud_error_t ccdSendManagerRequest (conmon_client_domain* d, std::uint16_t opcode, conmon_client_request_id_t* id,
                                       conmon_client_response_fn callback, Write write)
    {
        const std::uint16_t requestId = ccdNext (d->ddp_request);
        ddp_packet_writer packet {};
        const aud_error_t result = ccdWriteManagerRequest (d, &packet, opcode, requestId, write);
        return result != AUD_SUCCESS ? result : ccdSendPacket (d, &packet, requestId, id, callback);
    }

    void ccdScheduleTimer (conmon_client_domain* d)
    {
        if (d->postproc_id != 0 || d->control_timer == nullptr)
            return;

        for (const auto& m : d->pending)
        {
            const aud_utime* due = aud_timer_event_time (d->control_timer);

            if (! aud_timer_event_is_active (d->control_timer) || due == nullptr || aud_utime_compare (m.deadline, *due) < 0)
                aud_timer_event_update_single (d->control_timer, &m.deadline, &AUD_UTIME_ZERO);
        }
    }

    void ccdPostprocess (std::uint32_t, aud_event_loop*, std::uint32_t, void* context)
    {
        auto* d = static_cast<conmon_client_domain*> (context);
        d->postproc_id = 0;
        aud_utime now {};
        aud_utime_get (&now);

        for (auto it = d->pending.begin(); it != d->pending.end();)
        {
            auto next = std::next (it);

            if (it->record->address != 0)
            {
                const std::uint16_t requestId = ccdNext (d->ddp_request);
                ddp_packet_writer packet {};
                aud_error_t result = ccdWriteControlMessage (d, &packet, it->record, requestId, it->message.data(),
                                                             (std::uint16_t) it->message.size(), nullptr, 0);

                if (result == AUD_SUCCESS)
                    result = dapi_ddp_component__send_packet (d->endpoint, &packet);

                if (result == AUD_SUCCESS)
                {
                    if (it->handle != nullptr)
                        conmon_client_set_domain_request_id (d->client, it->handle, requestId);

                    d->pending.erase (it);
                }
                else
                {
                    ccdFailPending (d, it, result);
                }
            }
            else if (aud_utime_compare (it->deadline, now) <= 0)
            {
                ccdFailPending (d, it, AUD_ERR_NOTFOUND);
            }

            it = next;
        }

        ccdScheduleTimer (d);
    }

    void ccdAnswerEmpty (conmon_client_domain* d, const dapi_ddp_recv_msg* received)
    {
        ddp_packet_writer packet {};
        ddp_message_writer response {};

        if (dapi_ddp_component__on_recv_msg_init_response_packet (received, &packet) == AUD_SUCCESS
            && ddp_packet_allocate_response_head (&packet, &response, received->message->opcode,
                                                  ddp_get_u16 (received->message->head)) == AUD_SUCCESS)
            dapi_ddp_component__send_packet (d->endpoint, &packet);
    }

    void ccdProcessResponse (conmon_client_domain* d, std::uint16_t requestId, std::uint16_t status)
    {
        if (requestId != 0 && requestId == d->set_domain_id)
        {
            if (d->set_domain_timer != nullptr)
                aud_timer_event_stop (d->set_domain_timer);

            d->set_domain_id = 0;
            return;
        }

        if (conmon_client_request_id_t handle = conmon_client_find_domain_request (d->client, requestId))
            conmon_client_complete_request (d->client, handle, ccdDdpStatusToResult (status));
    }

    /** A monitoring message as the named-channel entry takes it: whole, with
        a head whose size matches what came. */
    void ccdDeliver (conmon_client_domain* d, const ddp_conmon_message_info& info)
    {
        if (info.conmon_message == nullptr || info.conmon_message_length < CONMON_MESSAGE_HEAD_SIZE
            || info.conmon_message_length > CONMON_MESSAGE_HEAD_SIZE + CONMON_MESSAGE_MAX_BODY_SIZE
            || ddp_get_u16 (info.conmon_message + 2) != info.conmon_message_length || info.channel_type >= CONMON_NUM_CHANNELS)
        {
            aud_log (ccdLog (d), AUD_LOGLEVEL_ERROR, "%s: dropping a malformed monitoring message\n",
                     "conmon_client_domain_on_recv_msg");
            return;
        }

        conmon_message message {};
        std::memcpy (&message, info.conmon_message, info.conmon_message_length);
        conmon_client_fire_named_channel_message (d->client, info.channel_type, CONMON_HANDLER_REMOTE, info.sender_name,
                                                  &message);
    }

    void ccdStoreSubscription (conmon_client_domain* d, const ddp_conmon_subscription_status& status)
    {
        conmon_client_subscription s {};
        const conmon_client_subscription_key key { status.channel_type, status.device_name, status.port };
        conmon_client_subscription_initialise_rx (&s, &key, status.rx_status);
        conmon_client_subscription_set_instance_id (&s, &status.instance);
        conmon_client_subscription_set_connections_available (&s, status.connections_available);
        conmon_client_subscription_set_connections_active (&s, status.connections_active);
        conmon_client_update_subscription (d->client, status.index, &s);
    }
}

//==============================================================================
aud_error_t conmon_client_domain_new (conmon_client* client, conmon_client_domain** out)
{
    if (client == nullptr || out == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    *out = nullptr;
    auto* d = new (std::nothrow) conmon_client_domain {};

    if (d == nullptr)
        return AUD_ERR_NOMEMORY;

    d->env = conmon_client_get_env (client);
    d->client = client;
    d->component = conmon_client_get_component (client);
    d->endpoint = dapi_component_get_ddp_component (d->component);
    aud_error_t result = dapi_domain_lookup_new (d->env, d->component, &d->lookup);

    if (result == AUD_SUCCESS && d->env->eventLoop == nullptr)
        result = AUD_ERR_NOTSUPPORTED;

    if (result == AUD_SUCCESS)
        result = aud_event_loop_timer_alloc (d->env->eventLoop, ccdTimerFired, d, &d->control_timer);

    if (result == AUD_SUCCESS)
        result = aud_event_loop_timer_alloc (d->env->eventLoop, ccdTimerFired, d, &d->set_domain_timer);

    if (result != AUD_SUCCESS)
    {
        conmon_client_domain_delete (d);
        return result;
    }

    aud_timer_event_set_tag (d->control_timer, "conmon_client_domain_new", "control");
    aud_timer_event_set_tag (d->set_domain_timer, "conmon_client_domain_new", "set domain");
    *out = d;
    return AUD_SUCCESS;
}

void conmon_client_domain_delete (conmon_client_domain* d)
{
    if (d == nullptr)
        return;

    if (d->control_timer != nullptr)
        aud_timer_event_remove (d->control_timer);

    if (d->set_domain_timer != nullptr)
        aud_timer_event_remove (d->set_domain_timer);

    if (d->postproc_id != 0 && d->env->eventLoop != nullptr)
        aud_event_loop_postproc_remove (d->env->eventLoop, d->postproc_id, ccdPostprocess, d);

    for (auto& m : d->pending)
        if (m.handle != nullptr)
            conmon_client_release_request (d->client, m.handle);

    dapi_domain_lookup_delete (d->lookup);
    delete d;
}

std::uint16_t conmon_client_domain_next_request_id (conmon_client_domain* d) { return ccdNext (d->ddp_request); }
std::uint32_t conmon_client_domain_num_lookups (const conmon_client_domain* d) { return (std::uint32_t) d->records.size(); }
std::uint32_t conmon_client_domain_num_pending (const conmon_client_domain* d) { return (std::uint32_t) d->pending.size(); }

aud_error_t conmon_client_domain_send_control_message (conmon_client_domain* d, conmon_client_response_fn callback,
                                                       conmon_client_request_id_t* id, const char* deviceName,
                                                       std::uint16_t headCode, const std::uint8_t* vendorId,
                                                       const conmon_message_body_t* body, std::uint16_t bodySize,
                                                       const aud_utime* timeout)
{
    if (d == nullptr || deviceName == nullptr || ! dante_name_is_valid_device_name (deviceName)
        || bodySize > CONMON_MESSAGE_MAX_BODY_SIZE || (body == nullptr && bodySize > 0))
        return AUD_ERR_INVALIDPARAMETER;

    CcdLookupRecord* record = ccdFindRecord (d, deviceName);
    bool created = false;

    if (record == nullptr)
    {
        d->records.push_back (CcdLookupRecord {});
        record = &d->records.back();
        record->owner = d;
        record->ticket = nullptr;
        std::strncpy (record->name, deviceName, sizeof (record->name) - 1);
        const aud_error_t result = ccdLookupRegister (d, record);

        if (result != AUD_SUCCESS)
        {
            aud_log (ccdLog (d), AUD_LOGLEVEL_ERROR, "Error adding lookup (%s)\n", aud_error_get_name (result));
            // A registration whose request failed stays with the lookup
            // object: it goes too (its ticket no longer names the record).
            const std::uint32_t key = record->key;
            ccdErase (d, record);

            if (key != 0)
                dapi_domain_lookup_deregister_lookup (d->lookup, key);

            return result;
        }

        created = true;
    }

    conmon_message_head head {};
    conmon_message_head_init (&head, headCode, bodySize, vendorId);
    conmon_message_head_set_seqnum (&head, ccdNext (d->conmon_sequence));

    if (const conmon_instance_id* self = conmon_client_get_instance_id (d->client))
        conmon_message_head_set_instance_id (&head, self);

    if (record->address == 0)
    {
        CcdPendingMessage m {};
        m.record = record;

        if (id != nullptr && conmon_client_acquire_domain_request (d->client, callback, &m.handle) != AUD_SUCCESS)
        {
            aud_log (ccdLog (d), AUD_LOGLEVEL_ERROR, "Error adding control message (%s)\n", aud_error_get_name (AUD_ERR_NOBUFS));

            if (created)
                ccdRemoveLookup (d, record, AUD_ERR_NOTFOUND, false);

            return AUD_ERR_NOBUFS;
        }

        m.message.resize (CONMON_MESSAGE_HEAD_SIZE + bodySize);
        std::memcpy (m.message.data(), &head, CONMON_MESSAGE_HEAD_SIZE);

        if (bodySize > 0)
            std::memcpy (m.message.data() + CONMON_MESSAGE_HEAD_SIZE, body->data, bodySize);

        aud_utime_get (&m.deadline);
        const bool given = timeout != nullptr && ! aud_utime_is_zero (aud_utime_normalise (*timeout));
        m.deadline = aud_utime_add (m.deadline, given ? aud_utime_normalise (*timeout) : ccdDefaultControlTimeout);

        if (id != nullptr)
            *id = m.handle;

        d->pending.push_back (std::move (m));
        ccdScheduleTimer (d);
        return AUD_SUCCESS;
    }

    const std::uint16_t requestId = ccdNext (d->ddp_request);
    ddp_packet_writer packet {};
    const aud_error_t result = ccdWriteControlMessage (d, &packet, record, requestId, &head, CONMON_MESSAGE_HEAD_SIZE,
                                                       bodySize > 0 ? body->data : nullptr, bodySize);

    if (result != AUD_SUCCESS)
    {
        aud_log (ccdLog (d), AUD_LOGLEVEL_ERROR, "Error writing control message (%s)\n", aud_error_get_name (result));
        return result;
    }

    return ccdSendPacket (d, &packet, requestId, id, callback);
}

aud_error_t conmon_client_domain_register_monitoring_messages (conmon_client_domain* d, conmon_client_response_fn callback,
                                                               conmon_client_request_id_t* id, conmon_channel_type type,
                                                               std::uint16_t selector, std::uint16_t port, int registerFlag)
{
    if (d == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    ddp_conmon_register_info info {};
    info.register_flag = registerFlag ? 1 : 0;
    info.domain = ccdDomainOf (d);
    info.channel_type = type;
    info.handler_selector = selector;
    info.unicast_port = port;

    if (type == CONMON_CHANNEL_TYPE_VENDOR_BROADCAST)
    {
        info.address = conmon_client_get_vendor_broadcast_group (d->client);

        if (info.address == 0)
            return AUD_ERR_NOTSUPPORTED;
    }

    return ccdSendManagerRequest (d, DDP_OP_CONMON_REGISTER_MONITORING, id, callback,
                                  [&info] (ddp_message_writer* m) { return ddp_domain_write_conmon_register_payload (m, &info); });
}

aud_error_t conmon_client_domain_subscribe (conmon_client_domain* d, conmon_client_response_fn callback,
                                            conmon_client_request_id_t* id, conmon_channel_type type,
                                            const char* deviceName, std::uint16_t port, int subscribeFlag)
{
    if (d == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    aud_sockaddr local {};
    aud_error_t result = dapi_component_get_domain_address (d->component, 0, &local);

    if (result != AUD_SUCCESS)
        return result;

    ddp_conmon_subscribe_info info {};
    info.table_size = CONMON_CLIENT_SUBSCRIPTION_SLOTS;
    info.subscribe = subscribeFlag ? 1 : 0;
    info.domain = ccdDomainOf (d);
    info.channel_type = type;
    info.device_name = deviceName;
    info.address = local.address;
    info.unicast_port = port;

    return ccdSendManagerRequest (d, DDP_OP_CONMON_SUBSCRIBE, id, callback,
                                  [&info] (ddp_message_writer* m) { return ddp_domain_write_conmon_subscribe_payload (m, &info); });
}

void conmon_client_domain_on_domain_changing (conmon_client_domain* d)
{
    if (d == nullptr)
        return;

    while (! d->pending.empty())
        ccdFailPending (d, d->pending.begin(), AUD_ERR_NOTFOUND);

    while (! d->records.empty())
        ccdErase (d, &d->records.front());

    dapi_domain_lookup_deregister_all (d->lookup);

    if (d->control_timer != nullptr)
        aud_timer_event_stop (d->control_timer);

    if (d->postproc_id != 0)
    {
        aud_event_loop_postproc_remove (d->env->eventLoop, d->postproc_id, ccdPostprocess, d);
        d->postproc_id = 0;
    }
}

void conmon_client_domain_on_domain_changed (conmon_client_domain* d)
{
    if (d == nullptr)
        return;

    if (d->set_domain_timer != nullptr)
        aud_timer_event_stop (d->set_domain_timer);

    d->set_domain_id = 0;
    const std::uint16_t requestId = ccdNext (d->ddp_request);
    const dante_domain_uuid* uuid = dapi_component_get_domain_uuid (d->component);
    dante_domain_uuid domain {};

    if (uuid != nullptr && dante_domain_uuid_cmp (*uuid, DANTE_DOMAIN_UUID_ADHOC) != 0)
        domain = *uuid;

    ddp_packet_writer packet {};
    aud_error_t result = ccdWriteManagerRequest (d, &packet, DDP_OP_CONMON_SET_DOMAIN, requestId,
                                                 [&domain] (ddp_message_writer* m) { return ddp_domain_write_conmon_set_domain_payload (m, &domain); });

    if (result == AUD_SUCCESS)
        result = dapi_ddp_component__send_packet (d->endpoint, &packet);

    if (result == AUD_SUCCESS && d->set_domain_timer != nullptr)
    {
        aud_timer_event_update_single (d->set_domain_timer, nullptr, &ccdSetDomainTimeout);
        d->set_domain_id = requestId;
    }
}

void conmon_client_domain_on_ddm_connection (conmon_client_domain* d, int connected)
{
    if (d == nullptr)
        return;

    if (connected)
    {
        for (auto it = d->records.begin(); it != d->records.end();)
        {
            auto next = std::next (it);

            if (it->key == 0 && ccdLookupRegister (d, &*it) != AUD_SUCCESS)
                ccdRemoveLookup (d, &*it, AUD_ERR_NOTFOUND, false);

            it = next;
        }

        return;
    }

    // Each deregistration closes its lookup, which removes its record.
    std::vector<std::uint32_t> keys;

    for (const auto& r : d->records)
        if (r.key != 0)
            keys.push_back (r.key);

    for (const std::uint32_t key : keys)
        dapi_domain_lookup_deregister_lookup (d->lookup, key);

    // Records never registered have no lookup to close.
    while (! d->records.empty())
        ccdRemoveLookup (d, &d->records.front(), AUD_ERR_NOTFOUND, true);
}

void conmon_client_domain_on_recv_msg (conmon_client_domain* d, const dapi_ddp_recv_msg* received)
{
    if (d == nullptr || received == nullptr || received->message == nullptr || received->packet == nullptr)
        return;

    const ddp_message_reader* message = received->message;
    const std::uint16_t opcode = message->opcode;

    if (opcode < DDP_OP_CONMON_CONTROL || opcode > DDP_OP_CONMON_SUBSCRIPTION_STATUS || message->head == nullptr
        || received->packet->length < 8)
        return;

    const std::uint8_t direction = (std::uint8_t) (received->packet->data[6] & 3);
    const bool response = direction == DDP_DIRECTION_RESPONSE;
    const bool request = direction == DDP_DIRECTION_REQUEST;
    const std::uint16_t requestId = ddp_get_u16 (message->head);
    const std::uint16_t status = ddp_get_u16 (message->head + 2);

    switch (opcode)
    {
        case DDP_OP_CONMON_CONTROL:
        case DDP_OP_CONMON_REGISTER_MONITORING:
            if (response)
                ccdProcessResponse (d, requestId, status);
            return;

        case DDP_OP_CONMON_MONITORING:
        case 0x2007:
        {
            if (response && requestId != 0)
                return ccdProcessResponse (d, requestId, status);

            ddp_conmon_message_info info {};
            std::uint16_t id = 0;

            if (response)
            {
                if (ddp_domain_read_conmon_monitoring_event (message, &id, &info) == AUD_SUCCESS)
                    ccdDeliver (d, info);
            }
            else if (request && ddp_domain_read_conmon_monitoring_request (message, &id, &info) == AUD_SUCCESS)
            {
                if (id != 0)
                    ccdAnswerEmpty (d, received);

                ccdDeliver (d, info);
            }

            return;
        }

        case DDP_OP_REGISTER_LOOKUP:
        case DDP_OP_DEREGISTER_LOOKUP:
        case DDP_OP_LOOKUP_UPDATE:
            dapi_domain_lookup_process_message (d->lookup, received);
            return;

        case DDP_OP_CONMON_SUBSCRIBE:
            if (response)
            {
                ddp_conmon_subscription_status s {};
                std::uint16_t id = 0;

                if (ddp_domain_read_conmon_subscribe_response (message, &id, &s) == AUD_SUCCESS && status == 0)
                    ccdStoreSubscription (d, s);

                ccdProcessResponse (d, requestId, status);
            }
            return;

        case DDP_OP_CONMON_SUBSCRIPTION_STATUS:
            if (request)
            {
                ddp_conmon_subscription_status s {};
                std::uint16_t id = 0;

                if (ddp_domain_read_conmon_subscription_status_request (message, &id, &s) == AUD_SUCCESS)
                    ccdStoreSubscription (d, s);

                ccdAnswerEmpty (d, received);
            }
            return;

        default:
            return;
    }
}
