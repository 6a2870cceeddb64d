/*
 * Answers DNS-SD calls from tables in memory, and puts each answer off instead of giving it inside
 * the call. Starting a browse, resolve or address query makes an Operation through open; queue
 * stores the reply as a closure and writes a byte to a pipe. The caller sees the socket from
 * XsocketOf become readable and calls XprocessResult, which runs the stored replies in order.
 * Operations on a connection share its pipe and queue. The tables and queues are guarded by one
 * recursive lock, which XprocessResult releases before it runs a reply.
 */
#include "DanteDnsSdFake.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>

DanteDnsSdFake::DanteDnsSdFake()
{
    XDnsSdAdapter::XsetBackend (this);
}

// The backend is unset first, before the pipes close. Only operations without a connection own a
// pipe; the others still hold -1.
DanteDnsSdFake::~DanteDnsSdFake()
{
    XDnsSdAdapter::XsetBackend (nullptr);
    const std::lock_guard<std::recursive_mutex> guard (lock);

    for (auto& op : operations)
        if (op->connection == nullptr)
        {
            ::close (op->fds[0]);
            ::close (op->fds[1]);
        }
}

// The caller must hold the lock. The list owns the operation and the raw pointer serves as the
// handle; it stays valid when the vector grows, because the operation itself lives on the heap. On
// null nothing has been stored.
DanteDnsSdFake::Operation* DanteDnsSdFake::open (void* context, void* connection)
{
    auto op = std::make_unique<Operation>();
    op->context = context;
    op->connection = static_cast<Operation*> (connection);

    // The pipe must not block: XprocessResult reads until it is empty, and would otherwise wait
    // there for ever.
    if (op->connection == nullptr && ::pipe2 (op->fds, O_NONBLOCK | O_CLOEXEC) != 0)
        return nullptr;

    operations.push_back (std::move (op));
    return operations.back().get();
}

int DanteDnsSdFake::openSockets() const
{
    const std::lock_guard<std::recursive_mutex> guard (lock);

    // One connection with three browses on it counts as four operations but one socket.
    return (int) std::count_if (operations.begin(), operations.end(),
                                [] (const std::unique_ptr<Operation>& op) { return op->fds[0] >= 0; });
}

// The caller must hold the lock. Each reply is stored with the operation it belongs to, so that
// Xdeallocate can pick it out of a shared queue. The result of the write can be ignored: if the
// pipe is full, it is already readable and the reader wakes anyway.
void DanteDnsSdFake::queue (Operation* op, std::function<void()> reply)
{
    Operation* channel = op->connection != nullptr ? op->connection : op;
    channel->replies.emplace_back (op, std::move (reply));
    const char byte = 1;
    (void) ::write (channel->fds[1], &byte, 1);
}

std::int32_t DanteDnsSdFake::XcreateConnection (void** out)
{
    const std::lock_guard<std::recursive_mutex> guard (lock);

    if (connectionError != 0)
        return connectionError;

    auto* op = open (nullptr, nullptr);

    if (op == nullptr)
        return XDnsSdUnknown;

    *out = op;
    return XDnsSdNoError;
}

void DanteDnsSdFake::publish (const Instance& instance)
{
    const std::lock_guard<std::recursive_mutex> guard (lock);

    // A second publication of a name replaces its record and announces it again.
    erase (instance.type, instance.name);
    // List iterators survive insertions and the removal of other entries, so positions can keep
    // them. The old entry has to be erased first, or it would stay in the list with no key leading
    // to it.
    positions[keyOf (instance.type, instance.name)] = instances.insert (instances.end(), instance);

    for (auto& op : operations)
        if (op->browse != nullptr && op->type == instance.type)
        {
            auto reply = op->browse;
            auto context = op->context;
            // The closure takes copies, because the caller's instance may be gone by the time it
            // runs. Replies get a null service reference, so a callback has to find its way by
            // context alone.
            queue (op.get(), [reply, context, instance] {
                reply (nullptr, XDnsSdFlagAdd, instance.interfaceIndex, 0, instance.name.c_str(), instance.type.c_str(),
                       "local.", context);
            });
        }
}

// The caller must hold the lock. An unknown name is ignored, which lets publish call this for a
// first publication too. The list entry goes first, while the map still holds its iterator.
void DanteDnsSdFake::erase (const std::string& type, const std::string& name)
{
    const auto found = positions.find (keyOf (type, name));

    if (found == positions.end())
        return;

    instances.erase (found->second);
    positions.erase (found);
}

// The removal is announced even if the name was never published. The interface comes from the
// caller, since the record has already been erased.
void DanteDnsSdFake::withdraw (const std::string& type, const std::string& name, std::uint32_t interfaceIndex)
{
    const std::lock_guard<std::recursive_mutex> guard (lock);

    erase (type, name);

    for (auto& op : operations)
        if (op->browse != nullptr && op->type == type)
        {
            auto reply = op->browse;
            auto context = op->context;
            queue (op.get(), [reply, context, type, name, interfaceIndex] {
                reply (nullptr, 0, interfaceIndex, 0, name.c_str(), type.c_str(), "local.", context);
            });
        }
}

// Replaces an earlier address. Only queries started afterwards see it; those already open are not
// answered again.
void DanteDnsSdFake::setAddress (const std::string& host, std::uint32_t ipv4NetworkOrder)
{
    const std::lock_guard<std::recursive_mutex> guard (lock);

    addresses[host] = ipv4NetworkOrder;
}

void DanteDnsSdFake::failBrowses (std::int32_t error)
{
    const std::lock_guard<std::recursive_mutex> guard (lock);

    for (auto& op : operations)
        if (op->browse != nullptr)
        {
            auto reply = op->browse;
            auto context = op->context;
            auto type = op->type;
            queue (op.get(), [reply, context, type, error] { reply (nullptr, 0, 0, error, "", type.c_str(), "local.", context); });
            // Without its callback the operation is passed over by publish and withdraw, yet it
            // stays open until it is deallocated. The queued error is unaffected, as it holds its
            // own copy of the callback.
            op->browse = nullptr;
        }
}

std::int32_t DanteDnsSdFake::Xbrowse (void** out, void* connection, std::uint32_t, const char* type, const char*,
                                      XDnsSdBrowseReply reply, void* context)
{
    const std::lock_guard<std::recursive_mutex> guard (lock);

    if (browseError != 0)
        return browseError;

    auto* op = open (context, connection);

    if (op == nullptr)
        return XDnsSdUnknown;

    op->type = type;
    op->browse = reply;

    // Known instances are replayed in the order published. The lock is held from here back to the
    // operation's creation, so a publication on another thread is neither missed nor reported
    // twice. The requested interface is not used as a filter.
    for (const auto& instance : instances)
        if (instance.type == op->type)
            queue (op, [reply, context, instance] {
                reply (nullptr, XDnsSdFlagAdd, instance.interfaceIndex, 0, instance.name.c_str(), instance.type.c_str(),
                       "local.", context);
            });

    *out = op;
    return XDnsSdNoError;
}

void DanteDnsSdFake::answerResolve (Operation* op, XDnsSdResolveReply reply, void* context, const Instance& instance)
{
    const std::uint32_t interfaceIndex = resolveInterfaceOverride != 0 ? resolveInterfaceOverride : instance.interfaceIndex;
    queue (op, [reply, context, instance, interfaceIndex] {
        // The type already ends in a dot: "box" and "_netaudio-arc._udp." give
        // "box._netaudio-arc._udp.local.".
        const std::string fullName = instance.name + "." + instance.type + "local.";
        reply (nullptr, 0, interfaceIndex, 0, fullName.c_str(), instance.host.c_str(), htons (instance.port),
               (std::uint16_t) instance.txt.size(), instance.txt.data(), context);
    });
}

std::int32_t DanteDnsSdFake::Xresolve (void** out, void* connection, std::uint32_t, const char* name, const char* type,
                                       const char*, XDnsSdResolveReply reply, void* context)
{
    const std::lock_guard<std::recursive_mutex> guard (lock);

    if (resolveError != 0)
        return resolveError;

    auto* op = open (context, connection);

    if (op == nullptr)
        return XDnsSdUnknown;

    // Counts resolves that got an operation, including those answered with an error or left
    // silent, but not those refused above.
    ++resolvesStarted;

    // An error reply takes precedence over silentResolves.
    if (resolveReplyError != 0)
    {
        const std::int32_t error = resolveReplyError;
        queue (op, [reply, context, error] { reply (nullptr, 0, 0, error, "", "", 0, 0, nullptr, context); });
    }
    else if (! silentResolves)
    {
        const auto found = positions.find (keyOf (type, name));

        // A name that is not published leaves the resolve open without an answer, and publishing
        // it later does not answer it either.
        if (found != positions.end() && found->second->answersResolves)
            answerResolve (op, reply, context, *found->second);
    }

    *out = op;
    return XDnsSdNoError;
}

std::int32_t DanteDnsSdFake::XqueryRecord (void** out, void* connection, std::uint32_t interfaceIndex,
                                           const char* fullName, std::uint16_t type, std::uint16_t recordClass,
                                           XDnsSdQueryReply reply, void* context)
{
    const std::lock_guard<std::recursive_mutex> guard (lock);

    auto* op = open (context, connection);

    if (op == nullptr)
        return XDnsSdUnknown;

    const auto found = addresses.find (fullName);

    if (found != addresses.end() && type == XDnsSdTypeA)
    {
        const std::uint32_t address = found->second;
        const std::string name = fullName;
        // The address is captured by value, so the pointer given to the reply refers to the
        // closure's own copy and is valid only during the call. 4 is the length of an IPv4 address
        // in bytes.
        queue (op, [=] {
            reply (nullptr, XDnsSdFlagAdd, interfaceIndex, 0, name.c_str(), type, recordClass, 4, &address, 120, context);
        });
    }

    *out = op;
    return XDnsSdNoError;
}

int DanteDnsSdFake::XsocketOf (void* handle)
{
    // This is -1 for an operation on a connection; the connection's own handle is the one to wait
    // on.
    return static_cast<Operation*> (handle)->fds[0];
}

std::int32_t DanteDnsSdFake::XprocessResult (void* handle)
{
    auto* op = static_cast<Operation*> (handle);
    char bytes[256];

    // The pipe is drained before the queue is read. A reply queued later then leaves its byte
    // behind and wakes the loop again, whereas draining last could swallow that wake-up.
    while (::read (op->fds[0], bytes, sizeof (bytes)) > 0)
    {
    }

    // A reply may end operations whose answers still wait: those are taken
    // out. It runs unlocked, as the platform's service calls back without a
    // lock of its own that the test's thread could meet.
    for (;;)
    {
        std::function<void()> reply;

        {
            const std::lock_guard<std::recursive_mutex> guard (lock);

            if (op->replies.empty())
                break;

            // The reply leaves the queue before it runs, so it may add or remove entries without
            // disturbing its own closure.
            reply = std::move (op->replies.front().second);
            op->replies.pop_front();
        }

        reply();
    }

    return XDnsSdNoError;
}

void DanteDnsSdFake::Xdeallocate (void* handle)
{
    const std::lock_guard<std::recursive_mutex> guard (lock);

    auto* op = static_cast<Operation*> (handle);

    if (op->connection != nullptr)
    {
        auto& waiting = op->connection->replies;
        // Waiting replies must go with their operation, or they would run with a context its owner
        // may have freed. Replies of other operations keep their order. This reaches through the
        // connection pointer, so operations have to be deallocated before their connection.
        waiting.erase (std::remove_if (waiting.begin(), waiting.end(), [op] (const auto& r) { return r.first == op; }),
                       waiting.end());
    }
    else
    {
        ::close (op->fds[0]);
        ::close (op->fds[1]);
    }

    // This destroys the operation and must come last, as the steps above still use it.
    operations.erase (std::remove_if (operations.begin(), operations.end(),
                                      [op] (const std::unique_ptr<Operation>& o) { return o.get() == op; }),
                      operations.end());
}
