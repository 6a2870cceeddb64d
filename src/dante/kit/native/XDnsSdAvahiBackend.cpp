// The platform's DNS-SD service through avahi's client library.
//
// One avahi client serves every operation of the process: one connection to
// the system bus and one thread (avahi's threaded poll) that receives the
// daemon's signals. The thread only queues replies (XDnsSdQueuedBackend), and
// they are delivered on the kit's thread. Starting and ending an operation are
// calls to the daemon made with the poll locked.
//
// An operation per bus connection and thread (the compatibility library's
// way) costs a bus handshake and a thread for every resolve, which is what
// limits browsing on a network with thousands of channel advertisements.
#include "XDnsSdQueuedBackend.h"

#include <avahi-client/client.h>
#include <avahi-client/lookup.h>
#include <avahi-common/domain.h>
#include <avahi-common/error.h>
#include <avahi-common/strlst.h>
#include <avahi-common/thread-watch.h>

#include <base/core/XLogger.h>

#include <arpa/inet.h>
#include <dlfcn.h>
#include <unistd.h>

#include <cstring>
#include <deque>
#include <new>
#include <string>
#include <type_traits>
#include <vector>

namespace
{
    // avahi's libraries are opened with the first operation rather than
    // linked: the client library brings the system bus library and a dozen
    // more into every start of the application, for a browse that many
    // sessions never make. A system without them has no DNS-SD service.
    struct XDnsSdAvahiLibrary
    {
        // Each pointer takes its type from avahi's own header. decltype does not evaluate its
        // operand, so naming the function here leaves no reference for the linker, and a call with
        // wrong arguments still fails to compile.
        decltype (&::avahi_client_errno) client_errno = nullptr;
        decltype (&::avahi_client_free) client_free = nullptr;
        decltype (&::avahi_client_new) client_new = nullptr;
        decltype (&::avahi_record_browser_free) record_browser_free = nullptr;
        decltype (&::avahi_record_browser_get_client) record_browser_get_client = nullptr;
        decltype (&::avahi_record_browser_new) record_browser_new = nullptr;
        decltype (&::avahi_service_browser_free) service_browser_free = nullptr;
        decltype (&::avahi_service_browser_get_client) service_browser_get_client = nullptr;
        decltype (&::avahi_service_browser_new) service_browser_new = nullptr;
        decltype (&::avahi_service_name_join) service_name_join = nullptr;
        decltype (&::avahi_service_resolver_free) service_resolver_free = nullptr;
        decltype (&::avahi_service_resolver_get_client) service_resolver_get_client = nullptr;
        decltype (&::avahi_service_resolver_new) service_resolver_new = nullptr;
        decltype (&::avahi_string_list_serialize) string_list_serialize = nullptr;
        decltype (&::avahi_threaded_poll_free) threaded_poll_free = nullptr;
        decltype (&::avahi_threaded_poll_get) threaded_poll_get = nullptr;
        decltype (&::avahi_threaded_poll_lock) threaded_poll_lock = nullptr;
        decltype (&::avahi_threaded_poll_new) threaded_poll_new = nullptr;
        decltype (&::avahi_threaded_poll_start) threaded_poll_start = nullptr;
        decltype (&::avahi_threaded_poll_stop) threaded_poll_stop = nullptr;
        decltype (&::avahi_threaded_poll_unlock) threaded_poll_unlock = nullptr;
        // True only when both libraries opened and every function above was found. threadReady
        // checks it before its first call through these pointers.
        bool loaded = false;
    };

    // Gives the function table, loading it on the first call. A failed load is remembered like a
    // good one, so it is logged once and not tried again in this process.
    const XDnsSdAvahiLibrary& xavahi()
    {
        static const XDnsSdAvahiLibrary loaded = []
        {
            XDnsSdAvahiLibrary library;
            // RTLD_NOW binds everything at once, so a missing dependency shows up here and not in
            // the middle of a later call. The handles are not closed, because the pointers taken
            // from them stay in use until the process ends.
            void* common = dlopen ("libavahi-common.so.3", RTLD_NOW | RTLD_LOCAL);
            void* client = dlopen ("libavahi-client.so.3", RTLD_NOW | RTLD_LOCAL);

            if (common == nullptr || client == nullptr)
            {
                // dlerror may return null, and a null must not reach the string, hence the
                // fallback text below.
                const char* reason = dlerror();
                XLogger::Xlog (XLOG_ERROR, juce::String ("XDnsSdAvahiBackend: avahi's client library cannot be loaded: ")
                                               + (reason != nullptr ? reason : "not found"));
                return library;
            }

            bool all = true;

            // Looks up one name and casts it to the type of the field it fills; function is a
            // reference, so the reference is stripped to get the pointer type. One missing name
            // turns all false for good, but the remaining names are still looked up.
            auto get = [&all] (void* from, const char* name, auto& function)
            {
                function = reinterpret_cast<std::remove_reference_t<decltype (function)>> (dlsym (from, name));
                all = all && function != nullptr;
            };

            get (client, "avahi_client_errno", library.client_errno);
            get (client, "avahi_client_free", library.client_free);
            get (client, "avahi_client_new", library.client_new);
            get (client, "avahi_record_browser_free", library.record_browser_free);
            get (client, "avahi_record_browser_get_client", library.record_browser_get_client);
            get (client, "avahi_record_browser_new", library.record_browser_new);
            get (client, "avahi_service_browser_free", library.service_browser_free);
            get (client, "avahi_service_browser_get_client", library.service_browser_get_client);
            get (client, "avahi_service_browser_new", library.service_browser_new);
            get (common, "avahi_service_name_join", library.service_name_join);
            get (client, "avahi_service_resolver_free", library.service_resolver_free);
            get (client, "avahi_service_resolver_get_client", library.service_resolver_get_client);
            get (client, "avahi_service_resolver_new", library.service_resolver_new);
            get (common, "avahi_string_list_serialize", library.string_list_serialize);
            get (common, "avahi_threaded_poll_free", library.threaded_poll_free);
            get (common, "avahi_threaded_poll_get", library.threaded_poll_get);
            get (common, "avahi_threaded_poll_lock", library.threaded_poll_lock);
            get (common, "avahi_threaded_poll_new", library.threaded_poll_new);
            get (common, "avahi_threaded_poll_start", library.threaded_poll_start);
            get (common, "avahi_threaded_poll_stop", library.threaded_poll_stop);
            get (common, "avahi_threaded_poll_unlock", library.threaded_poll_unlock);

            library.loaded = all;

            if (! all)
                XLogger::Xlog (XLOG_ERROR, "XDnsSdAvahiBackend: avahi's client library lacks a function this program calls");

            return library;
        }();

        return loaded;
    }

    // A queued operation together with the avahi object that serves it. Browses, resolves and
    // queries get an object and a place in the live list; a connection has neither.
    struct XDnsSdAvahiOperation : XDnsSdQueuedOperation
    {
        void* object = nullptr;            // the avahi browser or resolver; null once the daemon is gone
        std::string browseType;            // as replies report it, with the trailing dot
        // Copies, because a resolver is made again from avahi's thread long after the caller's
        // arguments are gone.
        std::string resolveName, resolveType, resolveDomain;   // what a resolve asks again
        AvahiIfIndex resolveInterface = AVAHI_IF_UNSPEC;
        XDnsSdAvahiOperation* previous = nullptr;   // the live list, under the poll lock
        XDnsSdAvahiOperation* next = nullptr;
    };

    // Folds avahi's error codes into the few dns_sd ones replies and return values use. AVAHI_OK
    // maps to no error, so a caller that knows something failed must handle that result itself, as
    // open does.
    std::int32_t xDnsSdAvahiError (int error)
    {
        switch (error)
        {
            case AVAHI_OK:                 return XDnsSdNoError;
            case AVAHI_ERR_NO_MEMORY:      return XDnsSdNoMemory;
            case AVAHI_ERR_INVALID_HOST_NAME:
            case AVAHI_ERR_INVALID_DOMAIN_NAME:
            case AVAHI_ERR_INVALID_SERVICE_NAME:
            case AVAHI_ERR_INVALID_SERVICE_TYPE:
            case AVAHI_ERR_INVALID_SERVICE_SUBTYPE:
            case AVAHI_ERR_INVALID_INTERFACE:
            case AVAHI_ERR_INVALID_ARGUMENT:
            case AVAHI_ERR_INVALID_FLAGS:
            case AVAHI_ERR_INVALID_RECORD:
                return XDnsSdBadParam;
            case AVAHI_ERR_NOT_FOUND:      return XDnsSdNoSuchName;
            case AVAHI_ERR_TIMEOUT:        return XDnsSdTimeout;
            // A daemon that is absent, one that went away and a client in the wrong state all read
            // as the service not running.
            case AVAHI_ERR_NO_DAEMON:
            case AVAHI_ERR_DISCONNECTED:
            case AVAHI_ERR_BAD_STATE:
                return XDnsSdServiceNotRunning;
            default:                       return XDnsSdUnknown;
        }
    }

    // dns_sd texts end in a dot; avahi's do not.
    std::string xDnsSdAvahiDotted (const char* text)
    {
        std::string result = text != nullptr ? text : "";

        // "_http._tcp" becomes "_http._tcp."; a text that has its dot is left alone, and null or
        // empty gives ".", the root.
        if (result.empty() || result.back() != '.')
            result += '.';

        return result;
    }

    std::string xDnsSdAvahiUndotted (const char* text)
    {
        std::string result = text != nullptr ? text : "";

        // "local." becomes "local". The size check keeps a lone ".", which would otherwise turn
        // into an empty name.
        if (result.size() > 1 && result.back() == '.')
            result.pop_back();

        return result;
    }

    // dns_sd's 0 means any interface. Values above 0x7FFFFFFF would turn negative in avahi's
    // signed index, so they are taken as any interface too: 3 stays 3, 0 and 0xFFFFFFFF give
    // AVAHI_IF_UNSPEC.
    AvahiIfIndex xDnsSdAvahiInterface (std::uint32_t interfaceIndex)
    {
        return interfaceIndex == 0 || interfaceIndex > 0x7FFFFFFFu ? AVAHI_IF_UNSPEC : (AvahiIfIndex) interfaceIndex;
    }

    // The way back: avahi's negative "unspecified" index becomes dns_sd's 0.
    std::uint32_t xDnsSdAvahiReplyInterface (AvahiIfIndex interfaceIndex)
    {
        return interfaceIndex < 0 ? 0u : (std::uint32_t) interfaceIndex;
    }

    // Turns each dns_sd request into an avahi object and each avahi callback into a queued reply.
    // Callers' threads and avahi's thread meet in client, clientFailed and the live list, which
    // are touched only with the poll locked while the thread runs. Callbacks already run under
    // that lock and must not take it again.
    class XDnsSdAvahiBackend : public XDnsSdQueuedBackend
    {
    public:
        ~XDnsSdAvahiBackend() override
        {
            // Without a poll there is no client either, since clientReady needs one. Returning
            // here also avoids loading avahi just to shut down.
            if (poll == nullptr)
                return;

            // The thread has to end first, so that no callback runs while the client is taken
            // apart. The poll lock must not be held here, as the thread needs it to finish.
            xavahi().threaded_poll_stop (poll);

            if (client != nullptr)
                xavahi().client_free (client);

            // Last, because the client keeps its watches and timers in this poll until it is
            // freed.
            xavahi().threaded_poll_free (poll);
        }

        // Makes an operation that has no avahi object; the daemon is contacted only to learn
        // whether it is there. On failure *out is not written.
        std::int32_t XcreateConnection (void** out) override
        {
            auto* op = newOperation (XDnsSdQueuedKind::connection, nullptr, nullptr);

            if (op == nullptr)
                return XDnsSdNoMemory;

            // As with dns_sd, a connection is refused when the service is not there.
            bool ready = threadReady();

            // threadReady comes before the lock because the poll, and so its lock, may not exist
            // until it has run.
            if (ready)
            {
                xavahi().threaded_poll_lock (poll);
                ready = clientReady();
                xavahi().threaded_poll_unlock (poll);
            }

            if (! ready)
            {
                discard (op);
                return XDnsSdServiceNotRunning;
            }

            *out = op;
            return XDnsSdNoError;
        }

        // Splits off a subtype, then starts a service browser through open. type must not be null,
        // while a null or empty domain means "local".
        std::int32_t Xbrowse (void** out, void* connection, std::uint32_t interfaceIndex, const char* type,
                              const char* domain, XDnsSdBrowseReply reply, void* context) override
        {
            // "type,subtype" browses the subtype, as dns_sd has it; replies name the type.
            std::string base = type;
            std::string browsed;
            const auto comma = base.find (',');

            if (comma != std::string::npos)
            {
                const std::string sub = base.substr (comma + 1);
                base.resize (comma);

                // Exactly one subtype is accepted: "_http._tcp," and "_http._tcp,_a,_b" are both
                // refused. This happens before the operation is made, so there is nothing to
                // discard.
                if (sub.empty() || sub.find (',') != std::string::npos)
                    return XDnsSdBadParam;

                // "_http._tcp,_printer" is browsed as "_printer._sub._http._tcp", while base stays
                // "_http._tcp" for the replies.
                browsed = sub + "._sub." + xDnsSdAvahiUndotted (base.c_str());
            }
            else
                browsed = xDnsSdAvahiUndotted (base.c_str());

            auto* op = newOperation (XDnsSdQueuedKind::browse, connection, context);

            if (op == nullptr)
                return XDnsSdNoMemory;

            op->browse = reply;
            op->browseType = xDnsSdAvahiDotted (base.c_str());
            const std::string inDomain = xDnsSdAvahiUndotted (domain != nullptr && *domain != '\0' ? domain : "local");

            // The lambda refers to local strings. That holds because open calls it before
            // returning and does not keep it.
            return open (op, out, [&] (AvahiClient* c) -> void* {
                return xavahi().service_browser_new (c, xDnsSdAvahiInterface (interfaceIndex), AVAHI_PROTO_UNSPEC,
                                                  browsed.c_str(), inDomain.c_str(), (AvahiLookupFlags) 0, browsed_, op);
            });
        }

        std::int32_t Xresolve (void** out, void* connection, std::uint32_t interfaceIndex, const char* name,
                               const char* type, const char* domain, XDnsSdResolveReply reply, void* context) override
        {
            auto* op = newOperation (XDnsSdQueuedKind::resolve, connection, context);

            if (op == nullptr)
                return XDnsSdNoMemory;

            op->resolve = reply;
            // Kept exactly as given, unlike type and domain: an instance name is a single label,
            // and a dot at its end would belong to it.
            op->resolveName = name;
            op->resolveType = xDnsSdAvahiUndotted (type);
            op->resolveDomain = xDnsSdAvahiUndotted (domain != nullptr && *domain != '\0' ? domain : "local");
            op->resolveInterface = xDnsSdAvahiInterface (interfaceIndex);

            return open (op, out, [op] (AvahiClient* c) -> void* { return newResolver (c, op); });
        }

        // Watches one record name through an avahi record browser, so replies keep coming as
        // records appear and go until the operation is ended.
        std::int32_t XqueryRecord (void** out, void* connection, std::uint32_t interfaceIndex, const char* fullName,
                                   std::uint16_t type, std::uint16_t recordClass, XDnsSdQueryReply reply,
                                   void* context) override
        {
            auto* op = newOperation (XDnsSdQueuedKind::query, connection, context);

            if (op == nullptr)
                return XDnsSdNoMemory;

            op->query = reply;
            const std::string name = xDnsSdAvahiUndotted (fullName);

            return open (op, out, [&] (AvahiClient* c) -> void* {
                // avahi takes the class before the type, the reverse of this method's parameters.
                // Both are 16-bit numbers, so the compiler would not notice a swap.
                return xavahi().record_browser_new (c, xDnsSdAvahiInterface (interfaceIndex), AVAHI_PROTO_UNSPEC,
                                                 name.c_str(), recordClass, type, (AvahiLookupFlags) 0, answered, op);
            });
        }

    protected:
        // This is the lock avahi's thread holds while it runs callbacks, so whatever is done
        // between these two calls cannot overlap one.
        void lockService() override { xavahi().threaded_poll_lock (poll); }
        void unlockService() override { xavahi().threaded_poll_unlock (poll); }

        // Needs the poll locked. Once the avahi object is freed, no callback arrives with this
        // operation as its context. An operation that clientChanged has already ended passes
        // through unharmed, since its object is null and its list pointers are clear.
        void endOperation (XDnsSdQueuedOperation* op) override
        {
            auto* avahiOp = static_cast<XDnsSdAvahiOperation*> (op);
            freeObject (avahiOp);
            unlink (avahiOp);
        }

    private:
        // Null until threadReady has a thread running, then unchanged for the life of the backend,
        // even when the daemon goes away and the client is replaced.
        AvahiThreadedPoll* poll = nullptr;
        AvahiClient* client = nullptr;
        bool clientFailed = false;              // under the poll lock
        XDnsSdAvahiOperation* live = nullptr;   // operations with an avahi object, under the poll lock

        // Null stands both for a failed allocation and for an attach that refused; the callers
        // report either as out of memory.
        XDnsSdAvahiOperation* newOperation (XDnsSdQueuedKind kind, void* connection, void* context)
        {
            auto* op = new (std::nothrow) XDnsSdAvahiOperation();
            return op != nullptr && attach (op, kind, connection, context) ? op : nullptr;
        }

        // The first operation starts the thread; the client comes with it, and a
        // client whose daemon went away is replaced by the next operation.
        bool threadReady()
        {
            if (poll != nullptr)
                return true;

            if (! xavahi().loaded)
                return false;

            poll = xavahi().threaded_poll_new();

            if (poll != nullptr && xavahi().threaded_poll_start (poll) == 0)
                return true;

            if (poll != nullptr)
                xavahi().threaded_poll_free (poll);

            // A thread that could not be made or started leaves poll null, so the next operation
            // tries again.
            poll = nullptr;
            return false;
        }

        // With the poll locked.
        bool clientReady()
        {
            // A failed client is freed here and not in clientChanged, which runs inside that
            // client. Its operations have lost their object pointers by then, so none of the
            // browsers and resolvers freed along with the client is freed a second time.
            if (client != nullptr && clientFailed)
            {
                xavahi().client_free (client);
                client = nullptr;
            }

            if (client == nullptr)
            {
                int error = 0;
                // Cleared before the call, not after it: avahi may call clientChanged from inside
                // client_new, and a failure reported there must survive. With no flags set,
                // client_new fails when the daemon is not running and does not wait for it.
                clientFailed = false;
                client = xavahi().client_new (xavahi().threaded_poll_get (poll), (AvahiClientFlags) 0, clientChanged, this,
                                           &error);
            }

            // Both are checked because a client can be returned although its callback has already
            // reported a failure.
            return client != nullptr && ! clientFailed;
        }

        // The shared start of browse, resolve and query. make receives the client and returns the
        // avahi object or null. *out is written only on success; on failure the operation is
        // discarded and the caller gets the error.
        template <typename Make>
        std::int32_t open (XDnsSdAvahiOperation* op, void** out, Make make)
        {
            // This value stands when the thread or the client cannot be had, as nothing below
            // replaces it then.
            std::int32_t error = XDnsSdServiceNotRunning;

            if (threadReady())
            {
                xavahi().threaded_poll_lock (poll);

                if (clientReady())
                {
                    op->object = make (client);

                    if (op->object != nullptr)
                    {
                        // Linked under the same lock that make ran in, so a client failure
                        // arriving right after the unlock finds the operation and ends it.
                        link (op);
                        // The branch below this one covers a null object for which the client
                        // reports no error. It becomes unknown, as returning success would promise
                        // an operation in *out that does not exist.
                        error = XDnsSdNoError;
                    }
                    else if ((error = xDnsSdAvahiError (xavahi().client_errno (client))) == XDnsSdNoError)
                        error = XDnsSdUnknown;
                }

                xavahi().threaded_poll_unlock (poll);
            }

            if (error != XDnsSdNoError)
            {
                // No path that leads here has linked the operation, so the live list keeps no
                // pointer to it.
                discard (op);
                return error;
            }

            *out = op;
            return XDnsSdNoError;
        }

        // Puts the operation at the head; its own previous stays null. Linking A and then B gives
        // live = B, B's next = A and A's previous = B. Needs the poll locked.
        void link (XDnsSdAvahiOperation* op)
        {
            op->next = live;

            if (live != nullptr)
                live->previous = op;

            live = op;
        }

        // Takes the operation out in constant time. One that is not in the list changes nothing:
        // it has no neighbours, and live is moved only when it points at this very operation.
        void unlink (XDnsSdAvahiOperation* op)
        {
            if (op->previous != nullptr)
                op->previous->next = op->next;
            else if (live == op)
                live = op->next;

            if (op->next != nullptr)
                op->next->previous = op->previous;

            op->previous = op->next = nullptr;
        }

        // The object is held as a plain pointer, so kind alone decides which avahi function frees
        // it. A new kind that has an object needs its own branch here, or the object stays alive
        // with a callback pointing at the operation.
        static void freeObject (XDnsSdAvahiOperation* op)
        {
            if (op->object == nullptr)
                return;

            if (op->kind == XDnsSdQueuedKind::browse)
                xavahi().service_browser_free (static_cast<AvahiServiceBrowser*> (op->object));
            else if (op->kind == XDnsSdQueuedKind::resolve)
                xavahi().service_resolver_free (static_cast<AvahiServiceResolver*> (op->object));
            else if (op->kind == XDnsSdQueuedKind::query)
                xavahi().record_browser_free (static_cast<AvahiRecordBrowser*> (op->object));

            // Makes a second call do nothing.
            op->object = nullptr;
        }

        // Runs on avahi's thread, or inside client_new on the thread of the operation being
        // started. States other than failure need no action here.
        static void clientChanged (AvahiClient* c, AvahiClientState state, void* context)
        {
            auto* self = static_cast<XDnsSdAvahiBackend*> (context);

            if (state != AVAHI_CLIENT_FAILURE)
                return;

            // The daemon or the bus went away: every operation ends with an
            // error; the client goes with the next operation's start.
            const std::int32_t error = xDnsSdAvahiError (xavahi().client_errno (c));
            self->clientFailed = true;

            // unlink moves live on, so the loop reads the head afresh each time. With A and B
            // live, each gets one failure reply and the list ends empty. Connections are not in
            // the list and get no reply from here.
            while (self->live != nullptr)
            {
                XDnsSdAvahiOperation* op = self->live;
                self->unlink (op);
                // Only forgotten, not freed: the object belongs to the failed client and goes with
                // it in clientReady.
                op->object = nullptr;
                push (op, failure (error));
            }
        }

        // Queues one reply for each instance that appears or goes. Runs on avahi's thread with the
        // poll locked, so op cannot be taken apart meanwhile by anyone who holds that lock to do
        // it.
        static void browsed_ (AvahiServiceBrowser* b, AvahiIfIndex interfaceIndex, AvahiProtocol, AvahiBrowserEvent event,
                              const char* name, const char*, const char* domain, AvahiLookupResultFlags, void* context)
        {
            auto* op = static_cast<XDnsSdAvahiOperation*> (context);

            if (event == AVAHI_BROWSER_FAILURE)
            {
                // Only the error is queued. The browser stays with the operation and is freed when
                // the operation ends.
                push (op, failure (xDnsSdAvahiError (xavahi().client_errno (xavahi().service_browser_get_client (b)))));
                return;
            }

            // avahi also signals that its cache is exhausted and that nothing more is expected for
            // now; neither names an instance.
            if (event != AVAHI_BROWSER_NEW && event != AVAHI_BROWSER_REMOVE)
                return;

            XDnsSdQueuedReply reply {};
            reply.flags = event == AVAHI_BROWSER_NEW ? XDnsSdFlagAdd : 0u;
            reply.interfaceIndex = xDnsSdAvahiReplyInterface (interfaceIndex);
            reply.name = name != nullptr ? name : "";
            // Taken from the operation and not from avahi's type argument, which is ignored: a
            // subtype browse asks avahi for a longer type than the replies should name.
            reply.type = op->browseType;
            reply.domain = xDnsSdAvahiDotted (domain);
            push (op, std::move (reply));
        }

        // A dns_sd resolve gives the host target, not its address: no address look-up.
        static void* newResolver (AvahiClient* c, XDnsSdAvahiOperation* op)
        {
            // Used for the first attempt and for each repeat, so everything it needs comes from
            // the operation.
            return xavahi().service_resolver_new (c, op->resolveInterface, AVAHI_PROTO_UNSPEC, op->resolveName.c_str(),
                                               op->resolveType.c_str(), op->resolveDomain.c_str(), AVAHI_PROTO_UNSPEC,
                                               AVAHI_LOOKUP_NO_ADDRESS, resolved, op);
        }

        // Handles the two events a resolver has, found and failure. A found service may be
        // reported again when its data changes, and each report becomes a reply of its own.
        static void resolved (AvahiServiceResolver* r, AvahiIfIndex interfaceIndex, AvahiProtocol, AvahiResolverEvent event,
                              const char* name, const char* type, const char* domain, const char* host,
                              const AvahiAddress*, std::uint16_t port, AvahiStringList* txt, AvahiLookupResultFlags,
                              void* context)
        {
            auto* op = static_cast<XDnsSdAvahiOperation*> (context);

            if (event != AVAHI_RESOLVER_FOUND)
            {
                AvahiClient* c = xavahi().service_resolver_get_client (r);
                // Read before a new resolver is made, since that call can change the client's
                // error. If the new one cannot be made, the reply below still reports the timeout.
                const int error = xavahi().client_errno (c);

                // avahi gives a resolve up after a few seconds without an
                // answer; a dns_sd resolve asks on until its owner ends it
                // (the browse drops one that takes too long). On a busy
                // network the first queries' answers are often lost among
                // thousands of others, so the resolve starts again.
                if (error == AVAHI_ERR_TIMEOUT && op->object == r)
                {
                    // The new resolver is made while the old one is still in place. Should it
                    // fail, op->object is still valid for endOperation to free.
                    if (void* again = newResolver (c, op))
                    {
                        // From here the new resolver owns the operation's slot. r is gone after
                        // the next call, so the callback must return without touching it.
                        op->object = again;
                        xavahi().service_resolver_free (r);
                        return;
                    }
                }

                push (op, failure (xDnsSdAvahiError (error)));
                return;
            }

            char fullName[AVAHI_DOMAIN_NAME_MAX];

            // The join escapes dots inside the instance name: "Desk.1", "_http._tcp" and "local"
            // give "Desk\.1._http._tcp.local". Plain concatenation would make the instance look
            // like two labels.
            if (xavahi().service_name_join (fullName, sizeof (fullName), name, type, domain) < 0)
            {
                push (op, failure (XDnsSdBadParam));
                return;
            }

            XDnsSdQueuedReply reply {};
            reply.interfaceIndex = xDnsSdAvahiReplyInterface (interfaceIndex);
            reply.name = xDnsSdAvahiDotted (fullName);
            // In a resolve's reply the type field carries the host target.
            reply.type = xDnsSdAvahiDotted (host);
            // avahi hands the port over in host order, while the reply holds it in network order:
            // 4440 is 0x1158 and is stored as the bytes 11 58.
            reply.port = htons (port);

            // dns_sd's TXT form: length-prefixed strings, one zero byte when empty.
            const size_t length = xavahi().string_list_serialize (txt, nullptr, 0);

            // The call above, given no buffer, only measured the list. More than 65535 bytes would
            // not fit the 16-bit length DNS gives a record's data.
            if (length > 0xFFFF)
            {
                push (op, failure (XDnsSdBadParam));
                return;
            }

            // Never an empty buffer, so the second call has room for the single zero byte of an
            // empty list. That call returns what it wrote, and the string is cut to it: one entry
            // "id=7" takes 5 bytes, a 4 and then the text.
            reply.data.resize (length > 0 ? length : 1);
            reply.data.resize (xavahi().string_list_serialize (txt, reply.data.data(), reply.data.size()));
            push (op, std::move (reply));
        }

        // Turns a record that came or went into a query reply. The reply's lifetime is not set,
        // because avahi does not pass one to this callback.
        static void answered (AvahiRecordBrowser* b, AvahiIfIndex interfaceIndex, AvahiProtocol, AvahiBrowserEvent event,
                              const char* name, std::uint16_t recordClass, std::uint16_t type, const void* data,
                              size_t size, AvahiLookupResultFlags, void* context)
        {
            auto* op = static_cast<XDnsSdAvahiOperation*> (context);

            if (event == AVAHI_BROWSER_FAILURE)
            {
                push (op, failure (xDnsSdAvahiError (xavahi().client_errno (xavahi().record_browser_get_client (b)))));
                return;
            }

            // Signals that carry no record are ignored, and so is data too long for a 16-bit
            // length; unlike an oversized TXT in resolved, it is dropped without a failure reply,
            // so the query goes on.
            if ((event != AVAHI_BROWSER_NEW && event != AVAHI_BROWSER_REMOVE) || size > 0xFFFF)
                return;

            XDnsSdQueuedReply reply {};
            reply.flags = event == AVAHI_BROWSER_NEW ? XDnsSdFlagAdd : 0u;
            reply.interfaceIndex = xDnsSdAvahiReplyInterface (interfaceIndex);
            reply.name = xDnsSdAvahiDotted (name);
            reply.recordType = type;
            reply.recordClass = recordClass;
            // Copied by length and not as text, since record data may contain zero bytes, and
            // avahi's pointer is good only during the callback.
            reply.data.assign (static_cast<const unsigned char*> (data), static_cast<const unsigned char*> (data) + size);
            push (op, std::move (reply));
        }
    };
}

// Gives the process's one backend, made on the first call and destroyed at exit; callers must not
// delete it. The pointer is never null, even without avahi: its absence shows only when an
// operation is started and is refused as service not running.
XDnsSdBackend* XDnsSdAdapterAvahiBackend()
{
    static XDnsSdAvahiBackend backend;
    return &backend;
}
