#pragma once

#include "tls_tcp_client.h"

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

//==============================================================================
/**
    The link side of the domain-manager client: the frame, the event queue that
    carries events from the link's I/O thread to the kit's thread, and the seam
    through which an implementation that opens the link plugs in its connection.
*/

/** Every frame starts with these 4 bytes, then the type and payload length as
    big-endian u32, then the payload. */
enum : std::uint32_t { TLS_TCP_FRAME_MARKER = 0x26371AB9 };   // stored little-endian: B9 1A 37 26
enum { TLS_TCP_FRAME_HEAD_SIZE = 12 };

/** The decoded 12-byte head of a frame. */
struct message_header_t
{
    std::uint32_t marker;
    std::uint32_t type;     ///< host order
    std::uint32_t length;   ///< host order
};

/** The frame of one message. */
std::vector<signed char> tls_tcp_frame_encode (unsigned int type, const std::vector<signed char>& payload);

//==============================================================================
/**
    A mutex-guarded queue of deferred calls whose arrival is signalled by a
    4-byte datagram to a loopback socket the kit's event loop watches. Push may
    be called from any thread; Process and Clear run on the kit's thread.
*/
class EventQueue
{
public:
    /** Throws std::runtime_error with the kit's message of the failing step. */
    EventQueue();
    ~EventQueue();

    /** Queues fn (an empty function is ignored) and sends the wake-up datagram. */
    void Push (std::function<void()> fn);

    /** Drains the wake-up socket, then runs every call queued so far, in order;
        calls pushed meanwhile wait for the next round. */
    void Process();

    /** Drains the wake-up socket and drops the queued calls unrun. */
    void Clear();

    int GetSignalSocket() const;

private:
    void drainSignal();
    std::deque<std::function<void()>> takeAll();

    aud_sockaddr destination {};
    int sendSocket = -1;
    int signalSocket = -1;
    std::deque<std::function<void()>> queue;
    std::mutex lock;
};

//==============================================================================
/** The connection of an open link; written by an implementation that opens
    it. Its calls may come from any thread. */
class tls_tcp_connection
{
public:
    virtual ~tls_tcp_connection() = default;

    /** Writes one whole frame after those before it; false when closed. */
    virtual bool enqueueMessage (std::vector<signed char> frame) = 0;

    /** The local or remote endpoint of the connection's socket. */
    virtual aud_error_t getEndpoint (bool remote, aud_sockaddr* out) const = 0;

    virtual void close() = 0;
};

/** What a connection reports, from its I/O thread. */
class tls_tcp_connection_cb
{
public:
    enum ErrorType { WriteFailed = 4 };

    virtual ~tls_tcp_connection_cb() = default;
    virtual void onError (tls_tcp_connection* connection, ErrorType error) = 0;
    virtual void onActive (tls_tcp_connection* connection) = 0;
    virtual void onMessage (tls_tcp_connection* connection, const message_header_t& header,
                            std::vector<signed char> payload) = 0;
};

/** Hands client a connection that is being opened (state connecting); it
    reports to tls_tcp_client_connection_callbacks. */
void tls_tcp_client_attach_connection (tls_tcp_client* client, std::shared_ptr<tls_tcp_connection> connection);

/** Where the connection of client reports; null for a null client. */
std::shared_ptr<tls_tcp_connection_cb> tls_tcp_client_connection_callbacks (tls_tcp_client* client);
