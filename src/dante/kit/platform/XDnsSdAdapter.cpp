#include "XDnsSdAdapter.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

// Every operation of the platform back-end and of a test's back-end starts as
// one of these; the adapter keeps the bookkeeping that makes a release from
// inside the operation's own reply safe.
struct XDnsSdOperation
{
    XDnsSdBackend* backend = nullptr;
    void* inner = nullptr;
    bool processing = false;
    bool released = false;
};

namespace
{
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
        XDnsSdOperation* outer;
        void* context;
        XDnsSdBrowseReply browse;
        XDnsSdResolveReply resolve;
        XDnsSdQueryReply query;
    };

    void xDnsSdAdapterBrowseReply (XDnsSdRef, std::uint32_t flags, std::uint32_t interfaceIndex, std::int32_t error,
                                   const char* name, const char* type, const char* domain, void* context)
    {
        auto* call = static_cast<XDnsSdAdapterCall*> (context);

        if (! call->outer->released)
            call->browse (call->outer, flags, interfaceIndex, error, name, type, domain, call->context);
    }

    void xDnsSdAdapterResolveReply (XDnsSdRef, std::uint32_t flags, std::uint32_t interfaceIndex, std::int32_t error,
                                    const char* fullName, const char* host, std::uint16_t port, std::uint16_t txtLength,
                                    const unsigned char* txt, void* context)
    {
        auto* call = static_cast<XDnsSdAdapterCall*> (context);

        if (! call->outer->released)
            call->resolve (call->outer, flags, interfaceIndex, error, fullName, host, port, txtLength, txt, call->context);
    }

    void xDnsSdAdapterQueryReply (XDnsSdRef, std::uint32_t flags, std::uint32_t interfaceIndex, std::int32_t error,
                                  const char* fullName, std::uint16_t type, std::uint16_t recordClass,
                                  std::uint16_t dataLength, const void* data, std::uint32_t ttl, void* context)
    {
        auto* call = static_cast<XDnsSdAdapterCall*> (context);

        if (! call->outer->released)
            call->query (call->outer, flags, interfaceIndex, error, fullName, type, recordClass, dataLength, data, ttl,
                         call->context);
    }

    struct XDnsSdAdapterOperation : XDnsSdOperation
    {
        XDnsSdAdapterCall call {};
    };

    XDnsSdAdapterOperation* xDnsSdAdapterNew (void* context)
    {
        auto* op = new (std::nothrow) XDnsSdAdapterOperation();

        if (op != nullptr)
        {
            op->backend = xDnsSdAdapterBackend();
            op->call.outer = op;
            op->call.context = context;
        }

        return op;
    }

    std::int32_t xDnsSdAdapterOpened (XDnsSdAdapterOperation* op, std::int32_t error, XDnsSdRef* out)
    {
        if (error != XDnsSdNoError || op->inner == nullptr)
        {
            delete op;
            return error != XDnsSdNoError ? error : XDnsSdUnknown;
        }

        if (++xDnsSdAdapterOpen > xDnsSdAdapterPeak)
            xDnsSdAdapterPeak = xDnsSdAdapterOpen;

        *out = op;
        return XDnsSdNoError;
    }

    void xDnsSdAdapterFree (XDnsSdOperation* op)
    {
        op->backend->Xdeallocate (op->inner);
        --xDnsSdAdapterOpen;
        delete static_cast<XDnsSdAdapterOperation*> (op);
    }
}

std::int32_t XDnsSdAdapter::Xbrowse (XDnsSdRef* out, std::uint32_t, std::uint32_t interfaceIndex, const char* type,
                                     const char* domain, XDnsSdBrowseReply reply, void* context)
{
    if (out == nullptr || type == nullptr || reply == nullptr)
        return XDnsSdBadParam;

    *out = nullptr;
    auto* op = xDnsSdAdapterNew (context);

    if (op == nullptr)
        return XDnsSdNoMemory;

    op->call.browse = reply;
    const auto error = op->backend->Xbrowse (&op->inner, interfaceIndex, type, domain, xDnsSdAdapterBrowseReply, &op->call);
    return xDnsSdAdapterOpened (op, error, out);
}

std::int32_t XDnsSdAdapter::Xresolve (XDnsSdRef* out, std::uint32_t, std::uint32_t interfaceIndex, const char* name,
                                      const char* type, const char* domain, XDnsSdResolveReply reply, void* context)
{
    if (out == nullptr || name == nullptr || type == nullptr || reply == nullptr)
        return XDnsSdBadParam;

    *out = nullptr;
    auto* op = xDnsSdAdapterNew (context);

    if (op == nullptr)
        return XDnsSdNoMemory;

    op->call.resolve = reply;
    const auto error = op->backend->Xresolve (&op->inner, interfaceIndex, name, type, domain, xDnsSdAdapterResolveReply,
                                              &op->call);
    return xDnsSdAdapterOpened (op, error, out);
}

std::int32_t XDnsSdAdapter::XqueryRecord (XDnsSdRef* out, std::uint32_t, std::uint32_t interfaceIndex,
                                          const char* fullName, std::uint16_t type, std::uint16_t recordClass,
                                          XDnsSdQueryReply reply, void* context)
{
    if (out == nullptr || fullName == nullptr || reply == nullptr)
        return XDnsSdBadParam;

    *out = nullptr;
    auto* op = xDnsSdAdapterNew (context);

    if (op == nullptr)
        return XDnsSdNoMemory;

    op->call.query = reply;
    const auto error = op->backend->XqueryRecord (&op->inner, interfaceIndex, fullName, type, recordClass,
                                                  xDnsSdAdapterQueryReply, &op->call);
    return xDnsSdAdapterOpened (op, error, out);
}

int XDnsSdAdapter::XsocketOf (XDnsSdRef ref)
{
    return ref != nullptr && ! ref->released ? ref->backend->XsocketOf (ref->inner) : -1;
}

std::int32_t XDnsSdAdapter::XprocessResult (XDnsSdRef ref)
{
    if (ref == nullptr || ref->released || ref->processing)
        return XDnsSdBadReference;

    ref->processing = true;
    const auto error = ref->backend->XprocessResult (ref->inner);
    ref->processing = false;

    if (ref->released)
        xDnsSdAdapterFree (ref);

    return error;
}

void XDnsSdAdapter::Xdeallocate (XDnsSdRef ref)
{
    if (ref == nullptr || ref->released)
        return;

    ref->released = true;

    // Inside the operation's own reply: freed when XprocessResult returns.
    if (! ref->processing)
        xDnsSdAdapterFree (ref);
}

std::int32_t XDnsSdAdapter::XreconfirmRecord (std::uint32_t, std::uint32_t, const char* fullName, std::uint16_t,
                                              std::uint16_t, std::uint16_t, const void*)
{
    return fullName != nullptr ? XDnsSdNoError : XDnsSdBadParam;
}

std::int32_t XDnsSdAdapter::XconstructFullName (char* out, const char* name, const char* type, const char* domain)
{
    if (out == nullptr || type == nullptr || domain == nullptr)
        return XDnsSdBadParam;

    size_t used = 0;
    const auto put = [&] (const char* text, size_t length) {
        if (used + length >= (size_t) XDnsSdMaxFullName)
            return false;

        std::memcpy (out + used, text, length);
        used += length;
        return true;
    };

    for (const char* c = name != nullptr ? name : ""; *c != '\0'; ++c)
    {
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
            std::snprintf (escaped, sizeof (escaped), "\\%03u", (unsigned) byte);
            ok = put (escaped, 4);
        }
        else
            ok = put (c, 1);

        if (! ok)
            return XDnsSdBadParam;
    }

    if (name != nullptr && *name != '\0' && ! put (".", 1))
        return XDnsSdBadParam;

    for (const char* part : { type, domain })
    {
        const size_t length = std::strlen (part);

        if (! put (part, length) || (length > 0 && part[length - 1] != '.' && ! put (".", 1)))
            return XDnsSdBadParam;
    }

    out[used] = '\0';
    return XDnsSdNoError;
}

void XDnsSdAdapter::XsetBackend (XDnsSdBackend* backend)
{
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
