/*
 * Puts one reference type in front of an interchangeable DNS service discovery back-end. Starting
 * an operation wraps the back-end's handle in an outer record, and replies come back through
 * trampolines that swap the inner reference for the outer one and drop those for released
 * operations. Operations can share a connection, which then owns the socket, delivers their
 * replies and ends them when it is freed. XprocessResult and Xdeallocate cooperate through two
 * flags, so a caller may release a reference from inside its own reply. The open and peak counters
 * are shared by the whole process.
 */
#include "XDnsSdAdapter.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

// Every operation of the platform back-end and of a test's back-end starts as
// one of these; the adapter keeps the connections' operations and the
// bookkeeping that makes a release from inside a reply safe.
struct XDnsSdOperation
{
    XDnsSdBackend* backend = nullptr;
    // The back-end's own handle, filled in while the operation starts and given back in
    // xDnsSdAdapterDelete.
    void* inner = nullptr;
    bool isConnection = false;
    XDnsSdOperation* connection = nullptr;      // the connection this operation runs on
    XDnsSdOperation* firstShared = nullptr;     // a connection's operations
    XDnsSdOperation* previousShared = nullptr;
    XDnsSdOperation* nextShared = nullptr;
    // True while XprocessResult is inside the back-end; Xdeallocate then only marks the record and
    // leaves the freeing to XprocessResult.
    bool processing = false;
    bool released = false;
};

namespace
{
    // Null selects the platform back-end. Each operation remembers the back-end it started on, so
    // a change affects only later, unshared operations.
    XDnsSdBackend* xDnsSdAdapterInstalled = nullptr;
    std::uint32_t xDnsSdAdapterOpen = 0;
    std::uint32_t xDnsSdAdapterPeak = 0;

    XDnsSdBackend* xDnsSdAdapterBackend()
    {
        return xDnsSdAdapterInstalled != nullptr ? xDnsSdAdapterInstalled : XDnsSdAdapterPlatformBackend();
    }

    // Replies carry the inner reference; the outer one is what the kit holds.
    struct XDnsSdAdapterCall
    {
        // Only the reply that matches the kind of operation is set; a connection has none.
        XDnsSdOperation* outer;
        void* context;
        XDnsSdBrowseReply browse;
        XDnsSdResolveReply resolve;
        XDnsSdQueryReply query;
    };

    // The call data lives inside the operation, so the pointer given to the back-end as context
    // stays valid exactly as long as the record.
    struct XDnsSdAdapterOperation : XDnsSdOperation
    {
        XDnsSdAdapterCall call {};
    };

    // A connection ended from inside one of its replies silences the rest.
    bool xDnsSdAdapterLive (const XDnsSdOperation* op)
    {
        return ! op->released && (op->connection == nullptr || ! op->connection->released);
    }

    void xDnsSdAdapterBrowseReply (XDnsSdRef, std::uint32_t flags, std::uint32_t interfaceIndex, std::int32_t error,
                                   const char* name, const char* type, const char* domain, void* context)
    {
        auto* call = static_cast<XDnsSdAdapterCall*> (context);

        // The reply comes last, and nothing may touch call afterwards: the caller may release a
        // shared operation inside it, which frees call at once. The other two trampolines follow
        // the same rule.
        if (xDnsSdAdapterLive (call->outer))
            call->browse (call->outer, flags, interfaceIndex, error, name, type, domain, call->context);
    }

    void xDnsSdAdapterResolveReply (XDnsSdRef, std::uint32_t flags, std::uint32_t interfaceIndex, std::int32_t error,
                                    const char* fullName, const char* host, std::uint16_t port, std::uint16_t txtLength,
                                    const unsigned char* txt, void* context)
    {
        auto* call = static_cast<XDnsSdAdapterCall*> (context);

        if (xDnsSdAdapterLive (call->outer))
            call->resolve (call->outer, flags, interfaceIndex, error, fullName, host, port, txtLength, txt, call->context);
    }

    void xDnsSdAdapterQueryReply (XDnsSdRef, std::uint32_t flags, std::uint32_t interfaceIndex, std::int32_t error,
                                  const char* fullName, std::uint16_t type, std::uint16_t recordClass,
                                  std::uint16_t dataLength, const void* data, std::uint32_t ttl, void* context)
    {
        auto* call = static_cast<XDnsSdAdapterCall*> (context);

        if (xDnsSdAdapterLive (call->outer))
            call->query (call->outer, flags, interfaceIndex, error, fullName, type, recordClass, dataLength, data, ttl,
                         call->context);
    }

    // op must be on its connection's list. Without a previous entry it is the head, so the
    // connection's own pointer moves on instead.
    void xDnsSdAdapterUnlinkShared (XDnsSdOperation* op)
    {
        XDnsSdOperation* connection = op->connection;

        if (op->previousShared != nullptr)
            op->previousShared->nextShared = op->nextShared;
        else
            connection->firstShared = op->nextShared;

        if (op->nextShared != nullptr)
            op->nextShared->previousShared = op->previousShared;

        op->previousShared = op->nextShared = nullptr;
    }

    void xDnsSdAdapterDelete (XDnsSdOperation* op)
    {
        // The back-end ends first, since it holds a pointer to the call data inside the record
        // deleted below.
        op->backend->Xdeallocate (op->inner);
        --xDnsSdAdapterOpen;
        // The base has no virtual destructor, so the delete must go through the type that was
        // allocated.
        delete static_cast<XDnsSdAdapterOperation*> (op);
    }

    void xDnsSdAdapterFree (XDnsSdOperation* op)
    {
        // A connection's operations end before it does.
        while (op->firstShared != nullptr)
        {
            // Unlinking moves firstShared on to the next entry, which is what ends this loop.
            XDnsSdOperation* shared = op->firstShared;
            xDnsSdAdapterUnlinkShared (shared);
            xDnsSdAdapterDelete (shared);
        }

        if (op->connection != nullptr)
            xDnsSdAdapterUnlinkShared (op);

        xDnsSdAdapterDelete (op);
    }

    // Starts an operation, on the connection in *out when the flags share one;
    // `start` calls the back-end with the operation and the connection's handle.
    template <typename Start>
    std::int32_t xDnsSdAdapterStart (XDnsSdRef* out, std::uint32_t flags, void* context, Start start)
    {
        XDnsSdOperation* connection = nullptr;

        if ((flags & XDnsSdFlagShareConnection) != 0)
        {
            // On entry *out is the connection to share, and on success it is replaced by the new
            // operation. The caller must therefore pass a copy of its connection reference; from
            // here on a failure leaves null in *out.
            connection = *out;
            *out = nullptr;

            if (connection == nullptr || ! connection->isConnection || connection->released)
                return XDnsSdBadParam;
        }

        *out = nullptr;
        auto* op = new (std::nothrow) XDnsSdAdapterOperation();

        if (op == nullptr)
            return XDnsSdNoMemory;

        // A shared operation has to use its connection's back-end, because the inner handle passed
        // to start belongs to that one.
        op->backend = connection != nullptr ? connection->backend : xDnsSdAdapterBackend();
        op->connection = connection;
        // Filled in before start, which hands the address of this data to the back-end.
        op->call.outer = op;
        op->call.context = context;
        const std::int32_t error = start (op, connection != nullptr ? connection->inner : nullptr);

        // Success without a handle also counts as a failure and is reported as XDnsSdUnknown. The
        // record is not yet linked or counted, so a plain delete is enough.
        if (error != XDnsSdNoError || op->inner == nullptr)
        {
            delete op;
            return error != XDnsSdNoError ? error : XDnsSdUnknown;
        }

        if (connection != nullptr)
        {
            // Linked at the head, and only after a successful start, so every entry on the list
            // has a handle to give back.
            op->nextShared = connection->firstShared;

            if (connection->firstShared != nullptr)
                connection->firstShared->previousShared = op;

            connection->firstShared = op;
        }

        // The peak never falls: after two starts and one release, open is 1 and peak is still 2.
        if (++xDnsSdAdapterOpen > xDnsSdAdapterPeak)
            xDnsSdAdapterPeak = xDnsSdAdapterOpen;

        *out = op;
        return XDnsSdNoError;
    }
}

std::int32_t XDnsSdAdapter::XcreateConnection (XDnsSdRef* out)
{
    if (out == nullptr)
        return XDnsSdBadParam;

    // Flags of 0 mean that the old value of *out is ignored, so it need not be initialised.
    return xDnsSdAdapterStart (out, 0, nullptr, [] (XDnsSdAdapterOperation* op, void*) {
        op->isConnection = true;
        return op->backend->XcreateConnection (&op->inner);
    });
}

std::int32_t XDnsSdAdapter::Xbrowse (XDnsSdRef* out, std::uint32_t flags, std::uint32_t interfaceIndex, const char* type,
                                     const char* domain, XDnsSdBrowseReply reply, void* context)
{
    if (out == nullptr || type == nullptr || reply == nullptr)
        return XDnsSdBadParam;

    return xDnsSdAdapterStart (out, flags, context, [&] (XDnsSdAdapterOperation* op, void* connection) {
        // The reply is stored before the back-end learns of the operation, so the trampoline finds
        // it set. The resolve and query calls keep this order too.
        op->call.browse = reply;
        return op->backend->Xbrowse (&op->inner, connection, interfaceIndex, type, domain, xDnsSdAdapterBrowseReply,
                                     &op->call);
    });
}

std::int32_t XDnsSdAdapter::Xresolve (XDnsSdRef* out, std::uint32_t flags, std::uint32_t interfaceIndex, const char* name,
                                      const char* type, const char* domain, XDnsSdResolveReply reply, void* context)
{
    if (out == nullptr || name == nullptr || type == nullptr || reply == nullptr)
        return XDnsSdBadParam;

    return xDnsSdAdapterStart (out, flags, context, [&] (XDnsSdAdapterOperation* op, void* connection) {
        op->call.resolve = reply;
        return op->backend->Xresolve (&op->inner, connection, interfaceIndex, name, type, domain,
                                      xDnsSdAdapterResolveReply, &op->call);
    });
}

std::int32_t XDnsSdAdapter::XqueryRecord (XDnsSdRef* out, std::uint32_t flags, std::uint32_t interfaceIndex,
                                          const char* fullName, std::uint16_t type, std::uint16_t recordClass,
                                          XDnsSdQueryReply reply, void* context)
{
    if (out == nullptr || fullName == nullptr || reply == nullptr)
        return XDnsSdBadParam;

    return xDnsSdAdapterStart (out, flags, context, [&] (XDnsSdAdapterOperation* op, void* connection) {
        op->call.query = reply;
        return op->backend->XqueryRecord (&op->inner, connection, interfaceIndex, fullName, type, recordClass,
                                          xDnsSdAdapterQueryReply, &op->call);
    });
}

int XDnsSdAdapter::XsocketOf (XDnsSdRef ref)
{
    // A shared operation has no socket of its own and gives -1; the caller watches the
    // connection's socket instead.
    return ref != nullptr && ! ref->released && ref->connection == nullptr ? ref->backend->XsocketOf (ref->inner) : -1;
}

std::int32_t XDnsSdAdapter::XprocessResult (XDnsSdRef ref)
{
    // Refuses a nested call from inside a reply, and shared operations, whose replies arrive
    // through their connection.
    if (ref == nullptr || ref->released || ref->processing || ref->connection != nullptr)
        return XDnsSdBadReference;

    ref->processing = true;
    const auto error = ref->backend->XprocessResult (ref->inner);
    ref->processing = false;

    // A reply released this reference while it was being processed. The back-end has returned by
    // now, so the record can go; the result was saved in a local first, and the caller must not
    // use ref again.
    if (ref->released)
        xDnsSdAdapterFree (ref);

    return error;
}

void XDnsSdAdapter::Xdeallocate (XDnsSdRef ref)
{
    // A second release from within the same reply is ignored, because the record still exists
    // until processing ends.
    if (ref == nullptr || ref->released)
        return;

    ref->released = true;

    // Inside a reply of its own socket: freed when XprocessResult returns. An
    // operation on a connection goes at once; the back-end sends it nothing more.
    if (! ref->processing)
        xDnsSdAdapterFree (ref);
}

std::int32_t XDnsSdAdapter::XreconfirmRecord (std::uint32_t, std::uint32_t interfaceIndex, const char* fullName,
                                              std::uint16_t type, std::uint16_t recordClass, std::uint16_t dataLength,
                                              const void* data)
{
    // Empty record data may be null; a length above 0 needs a pointer.
    if (fullName == nullptr || (dataLength > 0 && data == nullptr))
        return XDnsSdBadParam;

    auto* backend = xDnsSdAdapterBackend();

    if (backend == nullptr)
        return XDnsSdServiceNotRunning;

    return backend->XreconfirmRecord (interfaceIndex, fullName, type, recordClass, dataLength, data);
}

// Joins the parts into an escaped, dot-terminated name: "Desk.1", "_http._tcp" and "local" give
// "Desk\.1._http._tcp.local." with only the name escaped. out must have room for XDnsSdMaxFullName
// bytes.
std::int32_t XDnsSdAdapter::XconstructFullName (char* out, const char* name, const char* type, const char* domain)
{
    if (out == nullptr || type == nullptr || domain == nullptr)
        return XDnsSdBadParam;

    size_t used = 0;
    const auto put = [&] (const char* text, size_t length) {
        // Using >= keeps one byte free for the final terminator, so the text holds at most
        // XDnsSdMaxFullName - 1 characters.
        if (used + length >= (size_t) XDnsSdMaxFullName)
            return false;

        std::memcpy (out + used, text, length);
        used += length;
        return true;
    };

    for (const char* c = name != nullptr ? name : ""; *c != '\0'; ++c)
    {
        // Where char is signed, bytes above 0x7F would be negative and pass for control
        // characters. As unsigned values they are copied unchanged, which keeps UTF-8 names
        // intact.
        const auto byte = (unsigned char) *c;
        char escaped[5];
        bool ok;

        if (byte == '.' || byte == '\\')
        {
            escaped[0] = '\\';
            escaped[1] = (char) byte;
            ok = put (escaped, 2);
        }
        else if (byte < 0x20 || byte == 0x7F)
        {
            // Control characters become a backslash and three decimal digits, so a tab (9) is
            // written as \009. The fifth byte of escaped holds snprintf's terminator, which is not
            // copied.
            std::snprintf (escaped, sizeof (escaped), "\\%03u", (unsigned) byte);
            ok = put (escaped, 4);
        }
        else
            ok = put (c, 1);

        if (! ok)
            return XDnsSdBadParam;
    }

    // A null or empty name adds no dot, so the result starts directly with the type.
    if (name != nullptr && *name != '\0' && ! put (".", 1))
        return XDnsSdBadParam;

    for (const char* part : { type, domain })
    {
        const size_t length = std::strlen (part);

        // The dot is added only where it is missing, so "local" and "local." give the same result,
        // and an empty part adds nothing.
        if (! put (part, length) || (length > 0 && part[length - 1] != '.' && ! put (".", 1)))
            return XDnsSdBadParam;
    }

    // Written only on success; after an error out holds an unfinished piece without a terminator
    // and must not be read.
    out[used] = '\0';
    return XDnsSdNoError;
}

void XDnsSdAdapter::XsetBackend (XDnsSdBackend* backend)
{
    // The adapter does not own the back-end. Operations started on it keep this pointer until they
    // are freed, so it must outlive them even after being replaced.
    xDnsSdAdapterInstalled = backend;
}

std::uint32_t XDnsSdAdapter::XopenOperations()
{
    return xDnsSdAdapterOpen;
}

std::uint32_t XDnsSdAdapter::XpeakOperations()
{
    return xDnsSdAdapterPeak;
}
