#pragma once

#include <cstdint>
#include <memory>

//==============================================================================
/**
    The kit's DNS-SD service, in the shape of the dns_sd interface: browse,
    resolve and record queries, each an operation whose replies wait behind a
    socket that the kit's event loop watches; when the socket is readable,
    XprocessResult delivers the waiting replies through the callbacks.

    An operation has a socket of its own, or, started with
    XDnsSdFlagShareConnection and a connection from XcreateConnection in *out,
    runs on that connection: the connection's socket and XprocessResult serve
    all its operations, and ending the connection ends them. The long-lived
    and force-multicast query flags ask for nothing the platform's service
    does not do anyway; a record reconfirmation is accepted and ignored (the
    service ages records out by itself).

    A test installs a back-end of its own (XsetBackend) to serve names,
    addresses, ports and TXT records without a daemon.

    Kit thread only: replies run inside XprocessResult.
*/
struct XDnsSdOperation;
typedef XDnsSdOperation* XDnsSdRef;

enum : std::int32_t
{
    XDnsSdNoError      = 0,
    XDnsSdUnknown      = -65537,
    XDnsSdNoSuchName   = -65538,
    XDnsSdNoMemory     = -65539,
    XDnsSdBadParam     = -65540,
    XDnsSdBadReference = -65541,
    XDnsSdUnsupported  = -65544,
    XDnsSdServiceNotRunning = -65563,
    XDnsSdTimeout      = -65568
};

enum : std::uint32_t
{
    XDnsSdFlagMoreComing      = 0x1,
    XDnsSdFlagAdd             = 0x2,
    XDnsSdFlagShareConnection = 0x4000,
    XDnsSdFlagLongLivedQuery  = 0x100,
    XDnsSdFlagForceMulticast  = 0x400,
    XDnsSdFlagReturnIntermediates = 0x1000
};

enum : std::uint16_t
{
    XDnsSdTypeA   = 1,
    XDnsSdTypePTR = 12,
    XDnsSdTypeTXT = 16,
    XDnsSdClassIN = 1
};

/** The longest full name ("instance.type.domain.", escaped) with its terminator. */
enum { XDnsSdMaxFullName = 1009 };

/** Replies, each with the operation's context. Ports are in network order. */
typedef void (*XDnsSdBrowseReply) (XDnsSdRef ref, std::uint32_t flags, std::uint32_t interfaceIndex, std::int32_t error,
                                   const char* name, const char* type, const char* domain, void* context);
typedef void (*XDnsSdResolveReply) (XDnsSdRef ref, std::uint32_t flags, std::uint32_t interfaceIndex, std::int32_t error,
                                    const char* fullName, const char* hostTarget, std::uint16_t port,
                                    std::uint16_t txtLength, const unsigned char* txt, void* context);
typedef void (*XDnsSdQueryReply) (XDnsSdRef ref, std::uint32_t flags, std::uint32_t interfaceIndex, std::int32_t error,
                                  const char* fullName, std::uint16_t type, std::uint16_t recordClass,
                                  std::uint16_t dataLength, const void* data, std::uint32_t ttl, void* context);

//==============================================================================
/** What serves the operations: the platform's service, or a test's. Its
    handles are its own; it calls the replies with a null reference (the
    adapter puts in the one the kit holds). An operation started with a
    connection (one of its XcreateConnection handles) sends its replies
    through that connection's socket and XprocessResult; the adapter asks
    XsocketOf and XprocessResult only of connections and of operations
    started without one, and ends a connection's operations before the
    connection. Xdeallocate of an operation may come from inside a reply of
    its connection: no reply of that operation may follow. */
class XDnsSdBackend
{
public:
    virtual ~XDnsSdBackend() = default;

    virtual std::int32_t XcreateConnection (void** out) = 0;
    virtual std::int32_t Xbrowse (void** out, void* connection, std::uint32_t interfaceIndex, const char* type,
                                  const char* domain, XDnsSdBrowseReply reply, void* context) = 0;
    virtual std::int32_t Xresolve (void** out, void* connection, std::uint32_t interfaceIndex, const char* name,
                                   const char* type, const char* domain, XDnsSdResolveReply reply, void* context) = 0;
    virtual std::int32_t XqueryRecord (void** out, void* connection, std::uint32_t interfaceIndex, const char* fullName,
                                       std::uint16_t type, std::uint16_t recordClass, XDnsSdQueryReply reply,
                                       void* context) = 0;
    virtual int XsocketOf (void* handle) = 0;
    virtual std::int32_t XprocessResult (void* handle) = 0;
    virtual void Xdeallocate (void* handle) = 0;

    /** Asks the link whether the record (name, type, data in wire form) is
        still there, and lets it go if no answer comes. A back-end that
        cannot ask accepts it and ages the record out by its lifetime. */
    virtual std::int32_t XreconfirmRecord (std::uint32_t interfaceIndex, const char* fullName, std::uint16_t type,
                                           std::uint16_t recordClass, std::uint16_t dataLength, const void* data)
    {
        (void) interfaceIndex, (void) fullName, (void) type, (void) recordClass, (void) dataLength, (void) data;
        return 0;
    }
};

//==============================================================================
class XDnsSdAdapter
{
public:
    /** A connection for operations to share (DNSServiceCreateConnection). */
    static std::int32_t XcreateConnection (XDnsSdRef* out);

    /** Start an operation. With XDnsSdFlagShareConnection, *out must hold a
        connection, and the operation runs on it; other flags are not used. On
        failure *out is null. */
    static std::int32_t Xbrowse (XDnsSdRef* out, std::uint32_t flags, std::uint32_t interfaceIndex, const char* type,
                                 const char* domain, XDnsSdBrowseReply reply, void* context);
    static std::int32_t Xresolve (XDnsSdRef* out, std::uint32_t flags, std::uint32_t interfaceIndex, const char* name,
                                  const char* type, const char* domain, XDnsSdResolveReply reply, void* context);
    static std::int32_t XqueryRecord (XDnsSdRef* out, std::uint32_t flags, std::uint32_t interfaceIndex,
                                      const char* fullName, std::uint16_t type, std::uint16_t recordClass,
                                      XDnsSdQueryReply reply, void* context);

    /** The socket of a connection or of an operation of its own; -1 for an
        operation on a connection. */
    static int XsocketOf (XDnsSdRef ref);

    /** Delivers the replies waiting behind a connection's or an operation's
        socket; XDnsSdBadReference for an operation on a connection. */
    static std::int32_t XprocessResult (XDnsSdRef ref);

    /** Ends the operation and closes its socket; ending a connection ends
        its operations too (their references are then void). Null is ignored.
        Safe from inside a reply. */
    static void Xdeallocate (XDnsSdRef ref);

    /** A reconfirmation request (DNSServiceReconfirmRecord): the record
        named by fullName, type and its data in wire form is asked for again
        on the link, and taken away (its watchers told) when no answer comes
        within ten seconds. A pointer (PTR) with no data names every pointer
        to fullName, a service instance. With the system's daemon as the
        service it is accepted, and the record ages out by its lifetime. */
    static std::int32_t XreconfirmRecord (std::uint32_t flags, std::uint32_t interfaceIndex, const char* fullName,
                                          std::uint16_t type, std::uint16_t recordClass, std::uint16_t dataLength,
                                          const void* data);

    /** "name.type.domain." with the name's dots and backslashes escaped and
        other bytes below 0x20 or 0x7F written as \DDD; XDnsSdBadParam when it
        does not fit XDnsSdMaxFullName. */
    static std::int32_t XconstructFullName (char* out, const char* name, const char* type, const char* domain);

    /** Installs a test's back-end (null restores the platform's). The caller
        keeps ownership; no operation may be open across the change. */
    static void XsetBackend (XDnsSdBackend* backend);

    /** The number of operations open now, and the most that were open at once. */
    static std::uint32_t XopenOperations();
    static std::uint32_t XpeakOperations();
};

/** The platform's back-end (native/), made on first use: the process's own
    multicast DNS querier, or, where the mDNS port cannot be shared, the
    system's daemon (avahi). */
XDnsSdBackend* XDnsSdAdapterPlatformBackend();

/** Each of the two; the querier is null when its socket cannot be opened. */
XDnsSdBackend* XDnsSdAdapterMulticastBackend();
XDnsSdBackend* XDnsSdAdapterAvahiBackend();

/** A querier of the caller's own beside the process's (a test's, to watch one
    from its start to its end); null when its socket cannot be opened. */
std::unique_ptr<XDnsSdBackend> XDnsSdAdapterNewMulticastBackend();
