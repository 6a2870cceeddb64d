// The platform's DNS-SD service through the avahi compatibility library.
#include "../platform/XDnsSdAdapter.h"

#include <dns_sd.h>

#include <cstdlib>
#include <new>

namespace
{
    struct XDnsSdAvahiCall
    {
        void* context;
        XDnsSdBrowseReply browse;
        XDnsSdResolveReply resolve;
        XDnsSdQueryReply query;
        DNSServiceRef ref;
    };

    void DNSSD_API xDnsSdAvahiBrowse (DNSServiceRef, DNSServiceFlags flags, uint32_t interfaceIndex,
                                      DNSServiceErrorType error, const char* name, const char* type,
                                      const char* domain, void* context)
    {
        auto* call = static_cast<XDnsSdAvahiCall*> (context);
        call->browse (nullptr, flags, interfaceIndex, error, name, type, domain, call->context);
    }

    void DNSSD_API xDnsSdAvahiResolve (DNSServiceRef, DNSServiceFlags flags, uint32_t interfaceIndex,
                                       DNSServiceErrorType error, const char* fullName, const char* host,
                                       uint16_t port, uint16_t txtLength, const unsigned char* txt, void* context)
    {
        auto* call = static_cast<XDnsSdAvahiCall*> (context);
        call->resolve (nullptr, flags, interfaceIndex, error, fullName, host, port, txtLength, txt, call->context);
    }

    void DNSSD_API xDnsSdAvahiQuery (DNSServiceRef, DNSServiceFlags flags, uint32_t interfaceIndex,
                                     DNSServiceErrorType error, const char* fullName, uint16_t type,
                                     uint16_t recordClass, uint16_t dataLength, const void* data, uint32_t ttl,
                                     void* context)
    {
        auto* call = static_cast<XDnsSdAvahiCall*> (context);
        call->query (nullptr, flags, interfaceIndex, error, fullName, type, recordClass, dataLength, data, ttl,
                     call->context);
    }

    class XDnsSdAvahiBackend : public XDnsSdBackend
    {
    public:
        XDnsSdAvahiBackend()
        {
            // The compatibility library warns on stderr at every first use.
            setenv ("AVAHI_COMPAT_NOWARN", "1", 0);
        }

        std::int32_t Xbrowse (void** out, std::uint32_t interfaceIndex, const char* type, const char* domain,
                              XDnsSdBrowseReply reply, void* context) override
        {
            auto* call = new (std::nothrow) XDnsSdAvahiCall { context, reply, nullptr, nullptr, nullptr };

            if (call == nullptr)
                return XDnsSdNoMemory;

            return opened (call, DNSServiceBrowse (&call->ref, 0, interfaceIndex, type, domain, xDnsSdAvahiBrowse, call), out);
        }

        std::int32_t Xresolve (void** out, std::uint32_t interfaceIndex, const char* name, const char* type,
                               const char* domain, XDnsSdResolveReply reply, void* context) override
        {
            auto* call = new (std::nothrow) XDnsSdAvahiCall { context, nullptr, reply, nullptr, nullptr };

            if (call == nullptr)
                return XDnsSdNoMemory;

            return opened (call, DNSServiceResolve (&call->ref, 0, interfaceIndex, name, type, domain, xDnsSdAvahiResolve, call),
                           out);
        }

        std::int32_t XqueryRecord (void** out, std::uint32_t interfaceIndex, const char* fullName, std::uint16_t type,
                                   std::uint16_t recordClass, XDnsSdQueryReply reply, void* context) override
        {
            auto* call = new (std::nothrow) XDnsSdAvahiCall { context, nullptr, nullptr, reply, nullptr };

            if (call == nullptr)
                return XDnsSdNoMemory;

            return opened (call, DNSServiceQueryRecord (&call->ref, 0, interfaceIndex, fullName, type, recordClass,
                                                        xDnsSdAvahiQuery, call),
                           out);
        }

        int XsocketOf (void* handle) override
        {
            return DNSServiceRefSockFD (static_cast<XDnsSdAvahiCall*> (handle)->ref);
        }

        std::int32_t XprocessResult (void* handle) override
        {
            return DNSServiceProcessResult (static_cast<XDnsSdAvahiCall*> (handle)->ref);
        }

        void Xdeallocate (void* handle) override
        {
            auto* call = static_cast<XDnsSdAvahiCall*> (handle);
            DNSServiceRefDeallocate (call->ref);
            delete call;
        }

    private:
        static std::int32_t opened (XDnsSdAvahiCall* call, DNSServiceErrorType error, void** out)
        {
            if (error != kDNSServiceErr_NoError || call->ref == nullptr)
            {
                delete call;
                return error != kDNSServiceErr_NoError ? error : XDnsSdUnknown;
            }

            *out = call;
            return XDnsSdNoError;
        }
    };
}

XDnsSdBackend* XDnsSdAdapterPlatformBackend()
{
    static XDnsSdAvahiBackend backend;
    return &backend;
}
