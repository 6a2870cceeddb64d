#pragma once

#include <dante/kit/platform/XDnsSdAdapter.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

//==============================================================================
/**
    A DNS-SD service in memory: the test publishes and withdraws instances
    (type, name, interface, host, port, TXT) and host addresses; browses,
    resolves and A queries are answered through a pipe per connection and per
    operation of its own (an operation on a connection answers through the
    connection's), so that the kit's event loop sees a readable socket as it
    would with the platform's service. Installed for its lifetime. The test's
    thread publishes while the kit's thread browses and resolves: every entry
    takes the fake's lock.
*/
class DanteDnsSdFake : public XDnsSdBackend
{
public:
    struct Instance
    {
        std::string type;                 ///< "_netaudio-arc._udp." (with the dot)
        std::string name;
        std::uint32_t interfaceIndex = 2;
        std::string host = "dante-01.local.";
        std::uint16_t port = 4440;        ///< host order
        std::vector<std::uint8_t> txt;
        /** False for a made-up instance nobody answers a resolve of (a flood's). */
        bool answersResolves = true;
    };

    DanteDnsSdFake();
    ~DanteDnsSdFake() override;

    void publish (const Instance& instance);
    void withdraw (const std::string& type, const std::string& name, std::uint32_t interfaceIndex = 2);
    void setAddress (const std::string& host, std::uint32_t ipv4NetworkOrder);
    /** Every open browse answers with this error and reports nothing more,
        as when the service goes away; new browses work. */
    void failBrowses (std::int32_t error);

    /** Resolves stay unanswered while set (for time-outs). */
    bool silentResolves = false;
    /** Answers resolves as seen on this interface (0: the instance's own). */
    std::uint32_t resolveInterfaceOverride = 0;
    /** Resolves fail to start with this error while set. */
    std::int32_t resolveError = 0;
    /** Resolves start, then answer with this error while set (a service
        that gave the question up). */
    std::int32_t resolveReplyError = 0;
    /** Browses fail to start while set. */
    std::int32_t browseError = 0;

    /** Connections are refused while set. */
    std::int32_t connectionError = 0;

    int resolvesStarted = 0;
    /** Operations open now, connections included, and the sockets among them. */
    int openOperations() const
    {
        const std::lock_guard<std::recursive_mutex> guard (lock);
        return (int) operations.size();
    }
    int openSockets() const;

    //==========================================================================
    std::int32_t XcreateConnection (void** out) override;
    std::int32_t Xbrowse (void** out, void* connection, std::uint32_t interfaceIndex, const char* type,
                          const char* domain, XDnsSdBrowseReply reply, void* context) override;
    std::int32_t Xresolve (void** out, void* connection, std::uint32_t interfaceIndex, const char* name,
                           const char* type, const char* domain, XDnsSdResolveReply reply, void* context) override;
    std::int32_t XqueryRecord (void** out, void* connection, std::uint32_t interfaceIndex, const char* fullName,
                               std::uint16_t type, std::uint16_t recordClass, XDnsSdQueryReply reply,
                               void* context) override;
    int XsocketOf (void* handle) override;
    std::int32_t XprocessResult (void* handle) override;
    void Xdeallocate (void* handle) override;

private:
    struct Operation
    {
        std::string type;
        Operation* connection = nullptr;    ///< answers go through its pipe
        int fds[2] { -1, -1 };
        XDnsSdBrowseReply browse = nullptr;
        void* context = nullptr;
        std::deque<std::pair<Operation*, std::function<void()>>> replies;
    };

    Operation* open (void* context, void* connection);
    void queue (Operation* op, std::function<void()> reply);
    void answerResolve (Operation* op, XDnsSdResolveReply reply, void* context, const Instance& instance);
    static std::string keyOf (const std::string& type, const std::string& name) { return type + '\n' + name; }
    void erase (const std::string& type, const std::string& name);

    /** In the order published, found by type and name: a flood's hundred
        thousand are published and withdrawn one by one. */
    std::list<Instance> instances;
    std::unordered_map<std::string, std::list<Instance>::iterator> positions;
    std::map<std::string, std::uint32_t> addresses;
    std::vector<std::unique_ptr<Operation>> operations;
    mutable std::recursive_mutex lock;
};
