/*
 * Exercises the link to a domain manager layer by layer: the bytes of a frame, the queue that
 * carries calls between threads, the client handle, and the domain handler on top. No manager
 * takes part; a fake connection keeps the frames sent, and reports enter through the client's
 * callbacks from a short-lived thread. After a report the tests process the client or the runtime
 * on their own thread before they look at the results. The handler tests share one fixture, whose
 * vectors collect what a component and a change listener were told, and they clear those vectors
 * where only the next step should count.
 */
#include "../../DanteKitTestSupport.h"
#include "../../DdpMessageBuilder.h"

#include <dante/kit/aud/aud_socket.h>
#include <dante/kit/domain/dante_domain_handler_link.h>
#include <dante/kit/dapi/dapi.h>
#include <dante/kit/domain/tls_tcp_client_link.h>

#include <gtest/gtest.h>

#include <atomic>
#include <poll.h>
#include <thread>

namespace
{
    KitBytes frameBytes (const std::vector<signed char>& frame)
    {
        // Each signed char converts modulo 256, so the marker's first byte, held as -71, comes out
        // as 0xB9 and the frame can be compared as hex.
        return KitBytes (frame.begin(), frame.end());
    }

    std::vector<signed char> signedBytes (const KitBytes& bytes)
    {
        return std::vector<signed char> (bytes.begin(), bytes.end());
    }

    bool signalPending (int socket)
    {
        // The zero timeout makes this a look, not a wait: it tells whether the socket is readable
        // now and takes nothing from it, so asking twice gives the same answer.
        pollfd p { socket, POLLIN, 0 };
        return poll (&p, 1, 0) == 1;
    }
}

TEST (TlsTcpFrame, FramesOfTheLink)
{
    // The header is 12 bytes, three big-endian words: marker, type and payload length. Type 5 with
    // four zero bytes therefore has length word 4 and 16 bytes in all.
    EXPECT_EQ (kitHex (frameBytes (tls_tcp_frame_encode (5, signedBytes (kitBytes ("00000000"))))),
               "B9 1A 37 26 00 00 00 05 00 00 00 04 00 00 00 00");
    // An empty payload still gives a whole header, with length 0.
    EXPECT_EQ (kitHex (frameBytes (tls_tcp_frame_encode (2, {}))), "B9 1A 37 26 00 00 00 02 00 00 00 00");
    // 12 bytes of header and 1000 of payload make 1012.
    EXPECT_EQ (tls_tcp_frame_encode (3, std::vector<signed char> (1000, 7)).size(), 1012u);
}

TEST (TlsEventQueue, CallsCrossThreadsInOrder)
{
    EventQueue queue;
    std::vector<int> order;

    std::thread pusher ([&]
    {
        // The index is captured by value because the calls run long after the loop has ended,
        // while the vector is captured by reference and is touched only when the test's own thread
        // runs Process.
        for (int i = 0; i < 10; ++i)
            queue.Push ([&order, i] { order.push_back (i); });
    });
    // Joining first means that all ten pushes are done, so one Process has to run the whole batch.
    pusher.join();

    ASSERT_TRUE (signalPending (queue.GetSignalSocket()));
    queue.Process();
    EXPECT_EQ (order, (std::vector<int> { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 }));
    EXPECT_FALSE (signalPending (queue.GetSignalSocket())) << "the wake-ups were drained";

    // A call pushed by a running call waits for the next round.
    order.clear();
    // The outer call pushes the inner one while Process is running. The first round must give {1}
    // and leave the signal socket readable again, or a thread sleeping on that socket would not
    // learn of the second call.
    queue.Push ([&] { order.push_back (1); queue.Push ([&] { order.push_back (2); }); });
    queue.Process();
    EXPECT_EQ (order, (std::vector<int> { 1 }));
    EXPECT_TRUE (signalPending (queue.GetSignalSocket()));
    queue.Process();
    EXPECT_EQ (order, (std::vector<int> { 1, 2 }));

    // Cleared calls never run; an empty call is not queued.
    queue.Push ([&] { order.push_back (3); });
    // An empty function has nothing to invoke. It goes in beside a real call, and Clear must then
    // leave neither a call nor a wake-up behind.
    queue.Push ({});
    queue.Clear();
    EXPECT_FALSE (signalPending (queue.GetSignalSocket()));
    queue.Process();
    EXPECT_EQ (order, (std::vector<int> { 1, 2 }));
}

TEST (TlsEventQueue, WakeUpsComeFromTheQueueAlone)
{
    EventQueue queue;
    aud_sockaddr signal {};
    // The signal socket has an address of its own, so another socket on this machine can send to
    // it. The test needs that address to try exactly this.
    ASSERT_EQ (aud_socket_get_name (queue.GetSignalSocket(), &signal), AUD_SUCCESS);

    int stranger = -1;
    aud_sockaddr loopback {};
    // Port 0 lets the system choose a free port, so the sender cannot clash with another program
    // and has a different address from the queue's.
    aud_sockaddr_init (&loopback, AUD_AF_INET, "127.0.0.1", 0);
    ASSERT_EQ (aud_socket_bind_datagram (&stranger, &loopback), AUD_SUCCESS);
    size_t size = 4;
    aud_socket_sendto (stranger, "\xff\xff\xff\xff", &size, &signal);
    aud_socket_close (&stranger);

    // Waits 50 ms with no descriptors, so that the datagram has time to arrive. Without the pause,
    // the check below could pass merely because it ran too early.
    poll (nullptr, 0, 50);
    EXPECT_FALSE (signalPending (queue.GetSignalSocket()));
}

namespace
{
    struct ClientRecord
    {
        std::vector<int> states;
        std::vector<std::pair<unsigned int, KitBytes>> messages;
    };

    void recordState (tls_tcp_client*, int state, void* user)
    {
        static_cast<ClientRecord*> (user)->states.push_back (state);
    }

    void recordMessage (tls_tcp_client*, unsigned int type, const void* payload, std::uint32_t length, void* user)
    {
        const auto* bytes = static_cast<const std::uint8_t*> (payload);
        // The bytes are copied into the record, so the expectations do not depend on how long the
        // payload stays valid after the callback.
        static_cast<ClientRecord*> (user)->messages.push_back ({ type, KitBytes (bytes, bytes + length) });
    }

    /** The connection an opener would attach: keeps the frames written. */
    class FakeConnection : public tls_tcp_connection
    {
    public:
        bool enqueueMessage (std::vector<signed char> frame) override
        {
            // Accepts each frame and keeps it in sending order, which lets a test check both the
            // first frames and the latest one.
            frames.push_back (frameBytes (frame));
            return true;
        }

        aud_error_t getEndpoint (bool remote, aud_sockaddr* out) const override
        {
            // The two ends differ in address and port, so a caller that mixes them up is noticed:
            // 8443 is the remote port and 50000 the local one.
            return aud_sockaddr_init (out, AUD_AF_INET, remote ? "10.211.0.9" : "10.211.0.1", remote ? 8443 : 50000);
        }

        // Only notes the call. The test shares ownership of the object, so the flag can still be
        // read after the client has let go of its connection.
        void close() override   { closed = true; }

        std::vector<KitBytes> frames;
        bool closed = false;
    };

    /** From another thread, as a connection's I/O thread reports. */
    template <typename Report>
    void fromLinkThread (Report report)
    {
        // The join makes the report complete before the test goes on. The callback really runs on
        // another thread, yet the order of events is the same on each run.
        std::thread link (report);
        link.join();
    }
}

TEST (TlsTcpClient, UnopenedClientStaysSilent)
{
    tls_tcp_client* client = nullptr;
    ASSERT_EQ (tls_tcp_client_new (nullptr, &client), AUD_SUCCESS);
    ClientRecord record;
    EXPECT_EQ (tls_tcp_client_set_user (client, &record), AUD_SUCCESS);
    tls_tcp_client_register_on_state_changed_cb (client, &recordState);
    tls_tcp_client_register_on_message_cb (client, &recordMessage);

    dante_sockets sockets;
    dante_sockets_clear (&sockets);
    // The handle exists but has no sockets to offer until it is initialised; the same call then
    // succeeds with a count above zero.
    EXPECT_EQ (tls_tcp_client_get_sockets (client, &sockets), AUD_ERR_NOTINITIALISED);
    ASSERT_EQ (tls_tcp_client_initialise (client), AUD_SUCCESS);
    EXPECT_EQ (tls_tcp_client_get_sockets (client, &sockets), AUD_SUCCESS);
    EXPECT_GT (sockets.count, 0);

    // With no connection attached there is nowhere to send to. The message must neither cause a
    // callback nor make processing fail.
    tls_tcp_client_enqueue_message (client, 2, "abcd", 4);
    EXPECT_EQ (tls_tcp_client_process (client, &sockets), AUD_SUCCESS);
    aud_sockaddr address {};
    EXPECT_EQ (tls_tcp_client_get_address (client, 0, &address), AUD_ERR_NOTCONN);
    EXPECT_TRUE (record.states.empty());
    EXPECT_TRUE (record.messages.empty());

    // Even a connected link reports nothing while the handle is deleted.
    auto connection = std::make_shared<FakeConnection>();
    tls_tcp_client_attach_connection (client, connection);
    auto callbacks = tls_tcp_client_connection_callbacks (client);
    fromLinkThread ([&] { callbacks->onActive (connection.get()); });
    // The activation was reported on the other thread; this call on the test's thread has to bring
    // it to the state callback, exactly once.
    EXPECT_EQ (tls_tcp_client_process (client, &sockets), AUD_SUCCESS);
    EXPECT_EQ (record.states, (std::vector<int> { TLS_TCP_CLIENT_CONNECTED }));
    EXPECT_EQ (tls_tcp_client_get_address (client, 1, &address), AUD_SUCCESS);
    EXPECT_EQ (aud_sockaddr_port (&address), 8443);

    tls_tcp_client_enqueue_message (client, 2, "abcd", 4);
    ASSERT_EQ (connection->frames.size(), 1u);
    // Frame type 2 carries the four characters as they are: length 4, then 61 62 63 64.
    EXPECT_EQ (kitHex (connection->frames[0]), "B9 1A 37 26 00 00 00 02 00 00 00 04 61 62 63 64");

    // The test gives up its own reference to the callbacks before the handle goes, so it does not
    // keep them alive past the deletion.
    callbacks.reset();
    tls_tcp_client_delete (&client);
    EXPECT_EQ (client, nullptr);
    EXPECT_TRUE (connection->closed);
    // The state count is still 1: closing the connection during deletion did not report a
    // disconnection to the user's callback.
    EXPECT_EQ (record.states.size(), 1u);
    // Deletion set the handle to null, so deleting again is a valid call without effect, as is
    // passing no handle at all.
    tls_tcp_client_delete (&client);
    tls_tcp_client_delete (nullptr);
}

//==============================================================================
namespace
{
    /** An API object whose domain-manager link the test opens through the
        link seam, with one component that records what reaches it. */
    class LinkedApi
    {
    public:
        // The component gets this object as its context and the listener gets it as its own, so
        // that the static callbacks below can find their way back to the vectors. Events must be
        // enabled for the component as well.
        LinkedApi()
        {
            EXPECT_EQ (dapi_new (&api), AUD_SUCCESS);
            handler = dapi_get_domain_handler (api);
            component = dapi_component_new (aud_env_get_dapi_core (dapi_get_env (api)), this, &onEvent, &onMessage);
            dapi_component_set_events_enable (component, 1);
            dante_domain_handler_set_change_listener (handler, &onChanges, this);
        }

        ~LinkedApi()
        {
            // The component was created on the API's core, so it is deleted while the API still
            // exists.
            dapi_component_delete (component);
            dapi_delete (api);
        }

        /** One turn of the program's Dante thread. */
        void turn()
        {
            dante_sockets sockets;
            dante_sockets_clear (&sockets);
            aud_utime timeout {};
            dante_runtime_get_sockets_and_timeout (dapi_get_runtime (api), &sockets, &timeout);
            timeval wait { 1, 0 };
            // Waits until a socket of the runtime is ready, one second at most, so a turn in which
            // nothing happens ends too. The sets that select leaves behind tell the next call
            // which sockets to serve.
            select (sockets.count, &sockets.read_fds, &sockets.write_fds, nullptr, &wait);
            dante_runtime_process_with_sockets (dapi_get_runtime (api), &sockets);
        }

        void open()
        {
            // The handler watches the link before the connection turns active, so that it is there
            // to see the change. The callbacks are kept for the later reports of messages and
            // loss.
            dante_domain_handler_watch_link (handler);
            tls_tcp_client* client = dante_domain_handler_get_tls_client (handler);
            tls_tcp_client_attach_connection (client, connection);
            callbacks = tls_tcp_client_connection_callbacks (client);
            fromLinkThread ([this] { callbacks->onActive (connection.get()); });
            turn();
        }

        void receive (unsigned int type, const KitBytes& payload)
        {
            // The header is built from the payload itself, so its length always agrees with the
            // bytes. Malformed input in these tests is malformed inside the payload, not in the
            // frame.
            const message_header_t header { TLS_TCP_FRAME_MARKER, type, (std::uint32_t) payload.size() };
            fromLinkThread ([&] { callbacks->onMessage (connection.get(), header, signedBytes (payload)); });
            turn();
        }

        void lose()
        {
            fromLinkThread ([this] { callbacks->onError (connection.get(), tls_tcp_connection_cb::WriteFailed); });
            turn();
        }

        // Ids come in the order of the list, so comparing the result checks position as well as
        // membership.
        std::vector<std::uint16_t> availableIds() const
        {
            std::vector<std::uint16_t> ids;
            const dante_domain_list* list = dante_domain_handler_get_available_domains (handler);

            for (std::uint32_t i = 0; i < list->count; ++i)
                ids.push_back (list->entries[i].id);

            return ids;
        }

        // Points into the handler's own list, and is null for an id that is not there. The tests
        // check the ids first and read the entry at once.
        const dante_domain_info* available (std::uint16_t id) const
        {
            const dante_domain_list* list = dante_domain_handler_get_available_domains (handler);

            for (std::uint32_t i = 0; i < list->count; ++i)
                if (list->entries[i].id == id)
                    return &list->entries[i];

            return nullptr;
        }

        dapi* api = nullptr;
        dante_domain_handler* handler = nullptr;
        dapi_component* component = nullptr;
        std::shared_ptr<FakeConnection> connection = std::make_shared<FakeConnection>();
        std::shared_ptr<tls_tcp_connection_cb> callbacks;

        std::vector<std::uint32_t> connectionStates;
        std::vector<std::uint16_t> opcodes;
        std::vector<std::uint32_t> changes;

    private:
        static void onEvent (dapi_component* c, const dapi_component_event* e)
        {
            // Other component events are passed over, so the vector holds connection states alone.
            if (e->type == DAPI_COMPONENT_EVENT_DDM_CONNECTION_CHANGED)
                static_cast<LinkedApi*> (dapi_component_get_context (c))->connectionStates.push_back (e->ddm_connection_state);
        }

        static void onMessage (const dapi_ddp_recv_msg* m, void* context)
        {
            static_cast<LinkedApi*> (context)->opcodes.push_back (m->message->opcode);
        }

        static void onChanges (const dante_domain_handler_changes* c, void* context)
        {
            static_cast<LinkedApi*> (context)->changes.push_back (c->flags);
        }
    };

    struct Domain
    {
        std::uint16_t id;
        std::uint8_t uuidByte;
        std::string name;
        std::uint16_t policy;
    };

    /** A domain-list packet: the items, and the id range of a partial list. */
    KitBytes domainList (const std::vector<Domain>& domains, std::uint16_t first = 0, std::uint16_t last = 0)
    {
        // The payload is four words: flags, the table's offset, and the first and last id of the
        // range. A nonzero last id sets flag 0x2, which marks a partial list, so a full list is
        // written by leaving the range out.
        MessageBuilder b (0x2001, 8);
        const std::uint16_t table = b.reserve (4 + 2 * domains.size());
        b.put16 (b.payload(), (std::uint16_t) (0x1 | (last != 0 ? 0x2 : 0)));
        b.put16 (b.payload() + 2, table);
        b.put16 (b.payload() + 4, first);
        b.put16 (b.payload() + 6, last);
        b.put16 (b.item (table), (std::uint16_t) domains.size());

        for (size_t i = 0; i < domains.size(); ++i)
        {
            const std::uint16_t item = b.reserve (24);
            // The table holds the count, then from byte 4 one offset for each item; the second
            // item's offset is at 6. Each item is 24 bytes: a word of flags, 16 bytes of uuid from
            // 2, then name offset at 18, id at 20 and policy at 22.
            b.put16 (b.item (table) + 4 + 2 * i, item);
            b.put16 (b.item (item), 0x0F);
            std::memset (b.item (item) + 2, domains[i].uuidByte, 16);
            b.put16 (b.item (item) + 18, b.string (domains[i].name.c_str()));
            b.put16 (b.item (item) + 20, domains[i].id);
            b.put16 (b.item (item) + 22, domains[i].policy);
        }

        return b.packet();
    }
}

TEST (DanteDomainHandler, LinkProtocolFromHelloToLoss)
{
    LinkedApi linked;
    EXPECT_EQ (dapi_component_get_ddm_connection_state (linked.component), DAPI_DDM_CONNECTION_NOT_CONNECTED);

    linked.open();
    EXPECT_EQ (dante_domain_handler_get_state (linked.handler), DANTE_DOMAIN_HANDLER_STATE_CONNECTING);
    ASSERT_EQ (linked.connection->frames.size(), 2u);
    // On activation the handler itself sends two frames: type 5 with four zero bytes, then type 1
    // with no payload. It stays in the connecting state until a domain list arrives.
    EXPECT_EQ (kitHex (linked.connection->frames[0]), "B9 1A 37 26 00 00 00 05 00 00 00 04 00 00 00 00");
    EXPECT_EQ (kitHex (linked.connection->frames[1]), "B9 1A 37 26 00 00 00 01 00 00 00 00");

    // A DDP packet before the domain list is dropped.
    const KitBytes toComponent = MessageBuilder (0x2003, 12).packet();
    KitBytes addressed = toComponent;
    // Writes the component's id at byte 14, so the message is meant for this component. The same
    // bytes are sent before and after the domain list, and only the state of the link differs.
    ddp_put_u16 (addressed.data() + 14, dapi_component_get_id (linked.component));
    linked.receive (2, addressed);
    EXPECT_TRUE (linked.opcodes.empty());

    // The first domain list completes the connection.
    linked.receive (3, domainList ({ { 1, 0xA1, "Studio A", 2 }, { 2, 0xB2, "Studio B", 1 } }));
    EXPECT_EQ (dante_domain_handler_get_state (linked.handler), DANTE_DOMAIN_HANDLER_STATE_CONNECTED);
    EXPECT_EQ (linked.connectionStates, (std::vector<std::uint32_t> { DAPI_DDM_CONNECTION_CONNECTED }));
    // The ad-hoc domain, id 0xFFFF, stays at the head of the list, and the manager's domains
    // follow in the order received.
    EXPECT_EQ (linked.availableIds(), (std::vector<std::uint16_t> { 0xFFFF, 1, 2 }));
    EXPECT_STREQ (linked.available (1)->name, "Studio A");
    EXPECT_EQ (linked.available (1)->access_policy, 2u);

    dante_domain_info current {};
    dante_domain_handler_get_current_domain (&current, linked.handler);
    EXPECT_EQ (current.id, 0xFFFF) << "the current domain stays ad hoc";

    aud_sockaddr address {};
    ASSERT_EQ (dante_domain_handler_get_domain_address (linked.handler, 0, &address), AUD_SUCCESS);
    // Side 0 is the local end, hence the fake's port 50000.
    EXPECT_EQ (aud_sockaddr_port (&address), 50000);

    // DDP traffic now flows both ways.
    linked.receive (2, addressed);
    EXPECT_EQ (linked.opcodes, (std::vector<std::uint16_t> { 0x2003 }));

    const std::uint8_t packet[8] = { 0x00, 0x08, 0x00, 0x01, 0x10, 0x00, 0x00, 0x00 };
    EXPECT_EQ (dante_domain_handler_send_message (linked.handler, packet, sizeof (packet)), AUD_SUCCESS);
    EXPECT_EQ (kitHex (linked.connection->frames.back()), "B9 1A 37 26 00 00 00 02 00 00 00 08 00 08 00 01 10 00 00 00");

    // The link goes: back to the ad-hoc domain alone, components told.
    linked.changes.clear();
    linked.lose();
    EXPECT_TRUE (linked.connection->closed);
    EXPECT_EQ (dante_domain_handler_get_state (linked.handler), DANTE_DOMAIN_HANDLER_STATE_LINK_LOST);
    EXPECT_EQ (linked.availableIds(), (std::vector<std::uint16_t> { 0xFFFF }));
    EXPECT_EQ (linked.connectionStates.back(), DAPI_DDM_CONNECTION_NOT_CONNECTED);
    ASSERT_EQ (linked.changes.size(), 1u);
    // The mask lets other flags be set too, but these three must arrive together in the single
    // notification that the loss produces.
    EXPECT_EQ (linked.changes[0] & (DANTE_DOMAIN_CHANGE_ERROR | DANTE_DOMAIN_CHANGE_STATE | DANTE_DOMAIN_CHANGE_AVAILABLE_DOMAINS),
               DANTE_DOMAIN_CHANGE_ERROR | DANTE_DOMAIN_CHANGE_STATE | DANTE_DOMAIN_CHANGE_AVAILABLE_DOMAINS);
    EXPECT_EQ (dante_domain_handler_send_message (linked.handler, packet, sizeof (packet)), AUD_ERR_INVALIDSTATE);
}

TEST (DanteDomainHandler, PartialDomainListsReplaceOnlyTheirRange)
{
    LinkedApi linked;
    linked.open();
    linked.receive (3, domainList ({ { 1, 0xA1, "Studio A", 2 }, { 2, 0xB2, "Studio B", 1 } }));
    ASSERT_EQ (linked.availableIds(), (std::vector<std::uint16_t> { 0xFFFF, 1, 2 }));

    linked.changes.clear();
    // The range 1..1 covers id 1 alone, so domain 2 is kept although this list does not mention
    // it.
    linked.receive (3, domainList ({ { 1, 0xA1, "Studio A renamed", 2 } }, 1, 1));
    EXPECT_EQ (linked.availableIds(), (std::vector<std::uint16_t> { 0xFFFF, 1, 2 }));
    EXPECT_STREQ (linked.available (1)->name, "Studio A renamed");
    EXPECT_STREQ (linked.available (2)->name, "Studio B");
    EXPECT_EQ (linked.changes, (std::vector<std::uint32_t> { DANTE_DOMAIN_CHANGE_AVAILABLE_DOMAINS }));

    linked.changes.clear();
    linked.receive (3, domainList ({ { 1, 0xA1, "Studio A renamed", 2 } }, 1, 1));
    EXPECT_TRUE (linked.changes.empty()) << "an identical entry changes nothing";

    // An empty list with the range 2..2 removes id 2: within the range, what is not listed is
    // gone.
    linked.receive (3, domainList ({}, 2, 2));
    EXPECT_EQ (linked.availableIds(), (std::vector<std::uint16_t> { 0xFFFF, 1 }));

    // New ids in a range are added after the kept ones.
    linked.receive (3, domainList ({ { 5, 0xC5, "Booth", 0 } }, 3, 9));
    EXPECT_EQ (linked.availableIds(), (std::vector<std::uint16_t> { 0xFFFF, 1, 5 }));
}

TEST (DanteDomainHandler, MalformedDomainListsAreReportedAndSkipped)
{
    LinkedApi linked;
    linked.open();

    ::testing::internal::CaptureStderr();
    // The name of 130 characters costs only its own entry: ids 1 and 3 around it are still taken.
    linked.receive (3, domainList ({ { 1, 0xA1, "Studio A", 2 }, { 2, 0xB2, std::string (130, 'x'), 1 },
                                     { 3, 0xC3, "Studio C", 0 } }));
    // Four bytes, although the first word announces eight, so the packet itself cannot be read.
    linked.receive (3, kitBytes ("00 08 00 01"));
    // Here the lengths agree, 8 bytes of packet header and a message of 0x0C, 20 in all; it is the
    // domain list inside that is refused. Neither bad packet disturbs the list already held.
    linked.receive (3, kitBytes ("00 08 00 02 10 00 00 00 00 0C 20 01 00 04 00 00 00 00 00 00"));
    // Fetching the text also ends the capture, so it comes before the expectations, whose own
    // output should not be swallowed.
    const std::string errors = ::testing::internal::GetCapturedStderr();

    EXPECT_EQ (linked.availableIds(), (std::vector<std::uint16_t> { 0xFFFF, 1, 3 }));
    EXPECT_NE (errors.find ("dapi_domain_handler_process_domain_list: Domain label was longer than expected and was "
                            "truncated.\n"), std::string::npos) << errors;
    EXPECT_NE (errors.find ("dapi_domain_handler_process_domain_list: Failed to read domain list packet.\n"),
               std::string::npos) << errors;
    EXPECT_NE (errors.find ("dapi_domain_handler_process_domain_list: Failed to read domain list message: "
                            "invalid data (4)\n"), std::string::npos) << errors;
}
