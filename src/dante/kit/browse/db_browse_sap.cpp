/*
 * Turns datagrams from the SAP multicast group into a list of live AES67 streams and tells a
 * callback when that list changes. db_browse_sap_open readies the socket; db_browse_sap_process
 * then reads one datagram and passes it to db_browse_sap_parse, which adds, updates, refreshes or
 * removes a stream. Silent streams stay listed until db_browse_aes67_node_timeout_process is
 * called, so it has to run from time to time. Removals are reported before the stream is freed,
 * since the callback is handed a pointer into it.
 */
#include "db_browse_sap.h"

#include <dante/kit/aud/aud_interface.h>
#include <dante/kit/aud/aud_socket.h>

#include <cstdlib>
#include <cstring>

struct db_browse_sap
{
    aud_env* env;
    db_browse* context;
    aud_list streams;
    int socket;
    std::uint8_t buffer[DB_BROWSE_SAP_BUFFER_SIZE];
    db_browse_node_changed_fn node_changed;
    // Scratch record for the packet being parsed. The next packet overwrites it, so a stream holds
    // its own copy.
    sdp_parsed_structure current;
};

namespace
{
    struct DbSapNode
    {
        // Embedded link whose item points back to this struct, so one allocation holds both the
        // link and the stream.
        aud_list_node node;
        aud_utime last_heard;
        db_browse_aes67_session session;
    };

    aud_logger* dbSapLogger (const db_browse_sap* sap)
    {
        return sap->env != nullptr ? sap->env->logger : nullptr;
    }

    void dbSapNotify (db_browse_sap* sap, DbSapNode* stream, db_node_change_t change)
    {
        if (sap->node_changed == nullptr)
            return;

        // The node is a local that ends with this call, so a callback cannot keep its address; the
        // session it points at lasts until the stream is freed.
        db_node_t node {};
        node.type = DB_NODE_TYPE_AES67;
        node._.aes67 = &stream->session;
        sap->node_changed (sap->context, &node, change);
    }

    void dbSapFree (DbSapNode* stream)
    {
        // The link lies inside the stream's own memory, so it has to leave the list before that
        // memory is freed.
        aud_list_remove (&stream->node);
        std::free (stream);
    }
}

const sdp_parsed_structure* db_browse_aes67_session_get_sdp (const db_browse_aes67_session* session)
{
    return session != nullptr ? &session->sdp : nullptr;
}

aud_error_t db_browse_sap_new (aud_env* env, db_browse_sap** out)
{
    if (out == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    *out = nullptr;
    auto* sap = static_cast<db_browse_sap*> (std::calloc (1, sizeof (db_browse_sap)));

    if (sap == nullptr)
        return AUD_ERR_NOMEMORY;

    sap->env = env;
    // calloc leaves 0 here, which can be a real descriptor; -1 marks that no socket is open.
    sap->socket = -1;
    *out = sap;
    return AUD_SUCCESS;
}

void db_browse_sap_delete (db_browse_sap* sap)
{
    if (sap == nullptr)
        return;

    // With notify 0 the callback hears nothing during teardown.
    db_browse_aes67_delete_all (sap, 0);

    if (aud_socket_is_valid (sap->socket))
        aud_socket_close (&sap->socket);

    std::free (sap);
}

aud_error_t db_browse_sap_open (db_browse_sap* sap, std::uint32_t interfaceIndex, const char* group)
{
    static const char* const function = "db_browse_sap_open";

    if (interfaceIndex == 0)
    {
        sap->socket = -1;
        return AUD_ERR_INVALIDPARAMETER;
    }

    // The group is converted before a socket is created, so a malformed address fails without
    // opening one.
    std::uint32_t groupAddress = 0;
    aud_error_t result = aud_inet_aton (group, &groupAddress);

    if (result != AUD_SUCCESS)
        return result;

    aud_sockaddr local {};
    aud_sockaddr_init_unspec (&local, AUD_AF_INET, DB_BROWSE_SAP_PORT);

    if (! aud_socket_is_valid (sap->socket))
    {
        result = aud_socket_init_datagram (&sap->socket, AUD_AF_INET);

        if (result != AUD_SUCCESS)
        {
            aud_log (dbSapLogger (sap), AUD_LOGLEVEL_ERROR, "%s: failed to create aes67 udp socket", function);
            return result;
        }
    }

    // Both reuse options have to be set before the bind to count for it; they let other SAP
    // listeners on this host share the port. A refusal is logged and the bind is tried anyway.
    if (aud_socket_set_reuse_address (sap->socket, 1) != AUD_SUCCESS)
        aud_log (dbSapLogger (sap), AUD_LOGLEVEL_WARNING, "%s: failed to setopt for reusing aes67 sap address : erronum (%d)",
                 function, aud_system_error_get_last());

    if (aud_socket_set_reuse_port (sap->socket, 1) != AUD_SUCCESS)
        aud_log (dbSapLogger (sap), AUD_LOGLEVEL_WARNING, "%s: failed to setopt for reusing aes67 sap port : erronum (%d)",
                 function, aud_system_error_get_last());

    result = aud_socket_bind (sap->socket, &local);

    if (result != AUD_SUCCESS)
    {
        aud_log (dbSapLogger (sap), AUD_LOGLEVEL_ERROR, "%s: failed to listen bind() for aes67", function);
        return result;
    }

    aud_interface* list = nullptr;
    std::uint32_t count = 0;
    result = aud_interface_list_with_env (sap->env, &list, &count);

    if (result != AUD_SUCCESS)
    {
        char text[AUD_ERROR_MESSAGE_SIZE];
        aud_log (dbSapLogger (sap), AUD_LOGLEVEL_ERROR, "%s: failed to get interface list: %s (%d)", function,
                 aud_error_message (result, text), (int) result);
        return result;
    }

    // The join takes a whole interface entry, so the index is looked up in the list. The first
    // match decides the result, even when the join fails, and both ways out free the list.
    for (std::uint32_t i = 0; i < count; ++i)
    {
        if (list[i].index != interfaceIndex)
            continue;

        result = aud_socket_add_membership (sap->socket, groupAddress, &list[i]);

        if (result != AUD_SUCCESS)
        {
            char text[AUD_ERROR_MESSAGE_SIZE];
            aud_log (dbSapLogger (sap), AUD_LOGLEVEL_ERROR, "%s: failed to add membership to interface index %d, %s (%d)",
                     function, (int) interfaceIndex, aud_error_message (result, text), (int) result);
        }

        aud_interface_list_free (list);
        return result;
    }

    aud_log (dbSapLogger (sap), AUD_LOGLEVEL_ERROR, "%s: failed to get active interface index : %d", function, (int) interfaceIndex);
    aud_interface_list_free (list);
    return AUD_ERR_NODEV;
}

aud_error_t db_browse_sap_stop (db_browse_sap* sap)
{
    if (sap == nullptr || ! aud_socket_is_valid (sap->socket))
        return AUD_ERR_SOCKTNOSUPPORT;

    // Known streams stay in the list after the socket closes.
    aud_socket_close (&sap->socket);
    return AUD_SUCCESS;
}

int db_browse_sap_get_socket (const db_browse_sap* sap)
{
    return sap != nullptr ? sap->socket : -1;
}

aud_error_t db_browse_sap_process (int socket, db_browse_sap* sap)
{
    // Goes in as the room in the buffer and is then used as the number of bytes received.
    size_t size = sizeof (sap->buffer);
    const aud_error_t result = aud_socket_recv (socket, sap->buffer, &size);

    if (result != AUD_SUCCESS)
    {
        aud_log (dbSapLogger (sap), AUD_LOGLEVEL_ERROR, "%s: failed to get aes67 socket data - errno - %d",
                 "db_browse_sap_process", aud_system_error_get_last());
        return result;
    }

    if (db_browse_sap_parse (sap, sap->buffer, size) != AUD_SUCCESS)
    {
        aud_log (dbSapLogger (sap), AUD_LOGLEVEL_ERROR, "%s: failed to parse SAP + SDP packet", "db_browse_sap_process");
        return AUD_ERR_INVALIDDATA;
    }

    return AUD_SUCCESS;
}

aud_error_t db_browse_sap_parse (db_browse_sap* sap, const void* packet, std::uint64_t length)
{
    std::memset (&sap->current, 0, sizeof (sap->current));
    const aud_error_t result = get_sdp_parsed_structure (packet, length, &sap->current);

    if (result != AUD_SUCCESS)
        return result;

    const sdp_parsed_structure& parse = sap->current;
    DbSapNode* found = nullptr;

    for (auto* node = sap->streams.head; node != nullptr; node = node->next)
    {
        auto* stream = static_cast<DbSapNode*> (node->item);

        // Session id and origin address together identify a stream; its session version and
        // message hash may change while it remains the same entry.
        if (stream->session.sdp.sdp.session_id == parse.sdp.session_id
             && stream->session.sdp.sdp.origin_address == parse.sdp.origin_address)
        {
            found = stream;
            break;
        }
    }

    aud_utime now {};
    aud_utime_get (&now);

    if (found != nullptr)
    {
        if (parse.message_type == 1)
        {
            // The callback sees the session as last stored, not the text of the deletion packet.
            dbSapNotify (sap, found, DB_NODE_CHANGE_REMOVED);
            dbSapFree (found);
        }
        else if (found->session.sdp.message_id_hash == parse.message_id_hash)
            found->last_heard = now;
        else
        {
            // A different hash means new content. The record is replaced before the report so that
            // the callback reads the new values; an equal hash just renews last_heard, without
            // comparing the text.
            found->session.sdp = parse;
            found->last_heard = now;
            dbSapNotify (sap, found, DB_NODE_CHANGE_MODIFIED);
        }

        return AUD_SUCCESS;
    }

    // A deletion for an unknown stream has nothing to remove and must not add one.
    if (parse.message_type == 1)
        return AUD_SUCCESS;

    // Known streams were handled above, so at the limit they still refresh and just new ones are
    // dropped. The packet itself was valid, hence success.
    if (sap->streams.count >= (std::int32_t) DB_BROWSE_SAP_MAX_STREAMS)
    {
        aud_log (dbSapLogger (sap), AUD_LOGLEVEL_WARNING, "%s: ignoring announcement: %u streams are known",
                 "db_browse_sap_parse", (unsigned) DB_BROWSE_SAP_MAX_STREAMS);
        return AUD_SUCCESS;
    }

    auto* stream = static_cast<DbSapNode*> (std::calloc (1, sizeof (DbSapNode)));

    if (stream == nullptr)
        return AUD_SUCCESS;

    // The searches reach a stream through node->item, so it must be set before the insertion.
    stream->node.item = stream;
    stream->session.browse = sap->context;
    stream->session.sdp = parse;
    stream->last_heard = now;
    aud_list_insert_tail (&sap->streams, &stream->node);
    dbSapNotify (sap, stream, DB_NODE_CHANGE_ADDED);
    return AUD_SUCCESS;
}

std::uint32_t db_browse_get_aes67_node_count (const db_browse_sap* sap)
{
    return sap != nullptr ? (std::uint32_t) sap->streams.count : 0;
}

aud_error_t db_browse_aes67_delete_all (db_browse_sap* sap, int notify)
{
    // dbSapFree unlinks the head, so each turn shortens the list until it is empty.
    while (sap->streams.head != nullptr)
    {
        auto* stream = static_cast<DbSapNode*> (sap->streams.head->item);

        if (notify != 0)
            dbSapNotify (sap, stream, DB_NODE_CHANGE_REMOVED);

        dbSapFree (stream);
    }

    return AUD_SUCCESS;
}

aud_error_t db_browse_aes67_node_timeout_process (db_browse_sap* sap)
{
    aud_utime now {};
    aud_utime_get (&now);

    // After a removal the search begins again at the head, since the freed node's link can no
    // longer be followed. The time is read once, so the whole pass compares against one moment.
    for (;;)
    {
        DbSapNode* expired = nullptr;

        for (auto* node = sap->streams.head; node != nullptr && expired == nullptr; node = node->next)
        {
            auto* stream = static_cast<DbSapNode*> (node->item);

            // Works in whole seconds: a stream last heard at 1000 stays at 4599 and goes at 4600.
            if (now.seconds - stream->last_heard.seconds >= DB_BROWSE_AES67_TIMEOUT_SECONDS)
                expired = stream;
        }

        if (expired == nullptr)
            return AUD_SUCCESS;

        dbSapNotify (sap, expired, DB_NODE_CHANGE_REMOVED);
        dbSapFree (expired);
    }
}

void db_browse_aes67_set_node_changed_callback (db_browse_sap* sap, db_browse_node_changed_fn callback)
{
    sap->node_changed = callback;
}

void db_browse_aes67_set_context (db_browse_sap* sap, db_browse* context)
{
    // Streams already listed keep the context copied into their session when they were added;
    // later streams and later callbacks get the new one.
    sap->context = context;
}
