#pragma once

// A back-end whose service thread queues replies and whose operations deliver
// them on the kit's thread. Each shared connection and each operation of its
// own has an eventfd that is readable while replies wait; XprocessResult
// delivers them. The queues are guarded by the service's own lock.
#include "../platform/XDnsSdAdapter.h"

#include <deque>
#include <string>
#include <vector>

struct XDnsSdQueuedOperation;

struct XDnsSdQueuedReply
{
    XDnsSdQueuedOperation* operation = nullptr;
    std::uint32_t flags = 0;
    std::uint32_t interfaceIndex = 0;
    std::int32_t error = XDnsSdNoError;
    std::string name;      // browse: instance; resolve and query: full name
    std::string type;      // browse: registration type; resolve: host target
    std::string domain;
    std::uint16_t port = 0;    // network order
    std::uint16_t recordType = 0;
    std::uint16_t recordClass = 0;
    std::uint32_t ttl = 0;
    std::string data;
};

// A socket and the replies waiting behind it: a shared connection's, or that
// of an operation with a socket of its own.
struct XDnsSdQueuedChannel
{
    int fd = -1;
    std::deque<XDnsSdQueuedReply> waiting;           // under the service's lock
    bool dispatching = false;                        // kit thread
    std::vector<XDnsSdQueuedOperation*> retired;     // released while dispatching
};

enum class XDnsSdQueuedKind { connection, browse, resolve, query };

struct XDnsSdQueuedOperation
{
    virtual ~XDnsSdQueuedOperation() = default;

    XDnsSdQueuedKind kind = XDnsSdQueuedKind::connection;
    XDnsSdQueuedChannel* channel = nullptr;
    bool ownsChannel = false;
    XDnsSdBrowseReply browse = nullptr;
    XDnsSdResolveReply resolve = nullptr;
    XDnsSdQueryReply query = nullptr;
    void* context = nullptr;
    bool released = false;
};

class XDnsSdQueuedBackend : public XDnsSdBackend
{
public:
    int XsocketOf (void* handle) override;
    std::int32_t XprocessResult (void* handle) override;
    void Xdeallocate (void* handle) override;

protected:
    virtual void lockService() = 0;
    virtual void unlockService() = 0;

    /** With the service locked: the operation gives no more replies. */
    virtual void endOperation (XDnsSdQueuedOperation* op) = 0;

    /** Gives the new operation its channel: the connection's, or an eventfd
        of its own; false (and the operation deleted) when none can be made. */
    bool attach (XDnsSdQueuedOperation* op, XDnsSdQueuedKind kind, void* connection, void* context);

    /** Deletes an operation that never started, with its own channel. */
    static void discard (XDnsSdQueuedOperation* op);

    /** With the service locked: queues a reply and wakes the channel. */
    static void push (XDnsSdQueuedOperation* op, XDnsSdQueuedReply&& reply);

    static XDnsSdQueuedReply failure (std::int32_t error);
};
