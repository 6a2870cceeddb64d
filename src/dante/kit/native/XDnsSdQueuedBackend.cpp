/*
 * Hands replies queued under the service lock to callbacks run from XprocessResult, with an
 * eventfd per channel as the wake-up. An operation borrows a connection's channel or owns one.
 * push fills the queue, XprocessResult swaps it out under the lock and delivers after unlocking,
 * and Xdeallocate withdraws an operation.
 */
#include "XDnsSdQueuedBackend.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <new>

bool XDnsSdQueuedBackend::attach (XDnsSdQueuedOperation* op, XDnsSdQueuedKind kind, void* connection, void* context)
{
    op->kind = kind;
    op->context = context;

    // A borrowed channel still belongs to the connection, which therefore has to outlive the
    // operations attached to it.
    if (connection != nullptr)
    {
        op->channel = static_cast<XDnsSdQueuedOperation*> (connection)->channel;
        return true;
    }

    op->channel = new (std::nothrow) XDnsSdQueuedChannel();
    op->ownsChannel = true;

    if (op->channel == nullptr || (op->channel->fd = ::eventfd (0, EFD_NONBLOCK | EFD_CLOEXEC)) < 0)
    {
        delete op->channel;
        delete op;
        return false;
    }

    return true;
}

void XDnsSdQueuedBackend::discard (XDnsSdQueuedOperation* op)
{
    if (op->ownsChannel)
    {
        ::close (op->channel->fd);
        delete op->channel;
    }

    delete op;
}

int XDnsSdQueuedBackend::XsocketOf (void* handle)
{
    return static_cast<XDnsSdQueuedOperation*> (handle)->channel->fd;
}

std::int32_t XDnsSdQueuedBackend::XprocessResult (void* handle)
{
    XDnsSdQueuedChannel* channel = static_cast<XDnsSdQueuedOperation*> (handle)->channel;

    // A callback that re-enters on the same channel is turned away, since the outer call is still
    // walking its batch.
    if (channel->dispatching)
        return XDnsSdBadReference;

    std::deque<XDnsSdQueuedReply> batch;
    lockService();
    // The read resets the counter in the same locked section that empties the queue, so the next
    // push finds it empty and signals again.
    std::uint64_t count = 0;
    (void) ::read (channel->fd, &count, sizeof (count));
    batch.swap (channel->waiting);
    unlockService();

    channel->dispatching = true;

    for (size_t i = 0; i < batch.size(); ++i)
    {
        XDnsSdQueuedReply& r = batch[i];
        XDnsSdQueuedOperation* op = r.operation;

        // Released by an earlier reply of this batch: nothing more for it.
        if (op->released)
            continue;

        // In a batch of three, the replies at 0 and 1 carry the flag and the one at 2 does not add
        // it.
        const std::uint32_t flags = r.flags | (i + 1 < batch.size() ? XDnsSdFlagMoreComing : 0u);

        if (op->kind == XDnsSdQueuedKind::browse)
            op->browse (nullptr, flags, r.interfaceIndex, r.error, r.name.c_str(), r.type.c_str(), r.domain.c_str(),
                        op->context);
        else if (op->kind == XDnsSdQueuedKind::resolve)
            op->resolve (nullptr, flags, r.interfaceIndex, r.error, r.name.c_str(), r.type.c_str(), r.port,
                         (std::uint16_t) r.data.size(), reinterpret_cast<const unsigned char*> (r.data.data()),
                         op->context);
        else if (op->kind == XDnsSdQueuedKind::query)
            op->query (nullptr, flags, r.interfaceIndex, r.error, r.name.c_str(), r.recordType, r.recordClass,
                       (std::uint16_t) r.data.size(), r.data.data(), r.ttl, op->context);
    }

    channel->dispatching = false;

    for (auto* op : channel->retired)
        delete op;

    channel->retired.clear();
    return XDnsSdNoError;
}

void XDnsSdQueuedBackend::Xdeallocate (void* handle)
{
    auto* op = static_cast<XDnsSdQueuedOperation*> (handle);
    op->released = true;

    lockService();
    endOperation (op);

    // Other operations go on using a shared queue, so this one's replies are picked out of it; an
    // owned queue goes with its channel in discard.
    if (! op->ownsChannel)
        for (auto it = op->channel->waiting.begin(); it != op->channel->waiting.end();)
            it = it->operation == op ? op->channel->waiting.erase (it) : std::next (it);

    unlockService();

    // On a shared channel, the batch being delivered may still point to this operation and
    // XprocessResult reads its released flag, so deletion waits until the loop ends.
    if (op->ownsChannel)
        discard (op);
    else if (op->channel->dispatching)
        op->channel->retired.push_back (op);
    else
        delete op;
}

void XDnsSdQueuedBackend::push (XDnsSdQueuedOperation* op, XDnsSdQueuedReply&& reply)
{
    reply.operation = op;
    XDnsSdQueuedChannel* channel = op->channel;
    // Three pushes in a row signal once, because a single XprocessResult takes all three.
    const bool wake = channel->waiting.empty();
    channel->waiting.push_back (std::move (reply));

    if (wake)
    {
        const std::uint64_t one = 1;
        (void) ::write (channel->fd, &one, sizeof (one));
    }
}

XDnsSdQueuedReply XDnsSdQueuedBackend::failure (std::int32_t error)
{
    XDnsSdQueuedReply reply;
    reply.error = error;
    return reply;
}
