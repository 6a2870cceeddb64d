// The process's own mDNS querier against a responder the test plays on dkv0:
// what it asks, what it makes of answers, changes, goodbyes and a datagram
// that cannot be read. The querier and its cache live as long as the process,
// so each test uses names of its own.
#include "../../DanteKitTestSupport.h"

#include <KavrelTestSupport.h>

#include <dante/kit/dnssd/XMdnsMessage.h>
#include <dante/kit/platform/XDnsSdAdapter.h>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <future>
#include <memory>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace
{
    std::string querierTestName (const char* text)
    {
        std::string wire;
        XmdnsNameFromText (text, wire);
        return wire;
    }

    XMdnsRecord querierTestRecord (const char* name, std::uint16_t type, std::uint32_t ttl, const std::string& data,
                                   bool cacheFlush = false)
    {
        XMdnsRecord r;
        r.name = querierTestName (name);
        r.type = type;
        r.recordClass = XMdnsClassIN;
        r.cacheFlush = cacheFlush;
        r.ttl = ttl;
        r.data = data;
        return r;
    }

    std::string querierTestSrv (std::uint16_t port, const char* host)
    {
        return std::string ({ 0, 0, 0, 0, (char) (port >> 8), (char) (port & 0xFF) }) + querierTestName (host);
    }

    // A response as a responder writes it, names uncompressed.
    std::string querierTestResponse (const std::vector<XMdnsRecord>& records)
    {
        std::string packet ({ 0, 0, (char) 0x84, 0, 0, 0, 0, (char) records.size(), 0, 0, 0, 0 });

        for (const auto& r : records)
        {
            const std::uint16_t recordClass = (std::uint16_t) (r.recordClass | (r.cacheFlush ? 0x8000 : 0));
            packet += r.name;
            packet += std::string ({ 0, (char) r.type, (char) (recordClass >> 8), (char) (recordClass & 0xFF),
                                     (char) (r.ttl >> 24), (char) (r.ttl >> 16), (char) (r.ttl >> 8), (char) r.ttl,
                                     (char) (r.data.size() >> 8), (char) (r.data.size() & 0xFF) });
            packet += r.data;
        }

        return packet;
    }

    // Responses of twelve pointers each, all distinct, to the type (its name
    // written once, the rest pointing back to it): instances prefix + first
    // onwards, with the lifetime ttlOf gives each index.
    std::vector<std::string> querierTestPointers (const std::string& type, const std::string& prefix, int first, int count,
                                                  const std::function<std::uint32_t (int)>& ttlOf)
    {
        std::vector<std::string> packets;

        for (int d = 0; d < (count + 11) / 12; ++d)
        {
            const int inPacket = std::min (12, count - d * 12);
            std::string packet ({ 0, 0, (char) 0x84, 0, 0, 0, 0, (char) inPacket, 0, 0, 0, 0 });

            for (int r = 0; r < inPacket; ++r)
            {
                const int index = first + d * 12 + r;
                const std::string label = prefix + std::to_string (index);
                const std::uint32_t ttl = ttlOf (index);
                packet += r == 0 ? type : std::string ({ (char) 0xC0, 12 });
                packet += std::string ({ 0, (char) XMdnsTypePTR, 0, 1, (char) (ttl >> 24), (char) (ttl >> 16), (char) (ttl >> 8),
                                         (char) ttl, 0, (char) (label.size() + 3), (char) label.size() });
                packet += label + std::string ({ (char) 0xC0, 12 });
            }

            packets.push_back (std::move (packet));
        }

        return packets;
    }

    // The datagrams sent 25 at a time, a fifth of a second apart: some 1,500
    // records a second, each heard twice (through the link and the bridge),
    // within what any querier reads of one sender in a second.
    void querierTestSendPaced (const std::vector<std::string>& packets, const std::function<void (const std::string&)>& send)
    {
        for (std::size_t d = 0; d < packets.size(); ++d)
        {
            if (d > 0 && d % 25 == 0)
                std::this_thread::sleep_for (std::chrono::milliseconds (200));

            send (packets[d]);
        }
    }

    // A socket on the mDNS port beside the querier's, bound to the address
    // (any when null); bound tells whether it could be.
    int querierTestSocket (const char* on, bool& bound)
    {
        const int fd = socket (AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        const int one = 1;
        setsockopt (fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof (one));
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_port = htons (5353);
        address.sin_addr.s_addr = on != nullptr ? inet_addr (on) : htonl (INADDR_ANY);
        bound = fd >= 0 && bind (fd, reinterpret_cast<sockaddr*> (&address), sizeof (address)) == 0;
        return fd;
    }

    sockaddr_in querierTestGroup()
    {
        sockaddr_in group {};
        group.sin_family = AF_INET;
        group.sin_port = htons (5353);
        group.sin_addr.s_addr = inet_addr ("224.0.0.251");
        return group;
    }

    // A device on dkv0: it hears the querier's questions and answers on the group.
    class QuerierTestResponder
    {
    public:
        QuerierTestResponder()
        {
            fd = querierTestSocket (nullptr, bound);

            // Room for a question's hundred packets of known answers, each heard twice.
            const int room = 4 << 20;
            setsockopt (fd, SOL_SOCKET, SO_RCVBUFFORCE, &room, sizeof (room));
            ip_mreqn group {};
            group.imr_multiaddr.s_addr = inet_addr ("224.0.0.251");
            group.imr_ifindex = (int) interfaceIndex;
            joined = setsockopt (fd, IPPROTO_IP, IP_ADD_MEMBERSHIP, &group, sizeof (group)) == 0
                  && setsockopt (fd, IPPROTO_IP, IP_MULTICAST_IF, &group, sizeof (group)) == 0;
        }

        ~QuerierTestResponder() { close (fd); }

        bool ready() const { return fd >= 0 && bound && joined; }

        void send (const std::string& packet)
        {
            const sockaddr_in group = querierTestGroup();
            sendto (fd, packet.data(), packet.size(), 0, reinterpret_cast<const sockaddr*> (&group), sizeof (group));
        }

        // The next query datagram read before the end; false when none came.
        bool nextQuery (std::string& packet, std::chrono::steady_clock::time_point end)
        {
            for (auto now = std::chrono::steady_clock::now(); now < end; now = std::chrono::steady_clock::now())
            {
                pollfd readable { fd, POLLIN, 0 };

                if (poll (&readable, 1, (int) std::chrono::duration_cast<std::chrono::milliseconds> (end - now).count() + 1) <= 0)
                    continue;

                char buffer[9000];
                const ssize_t size = recv (fd, buffer, sizeof (buffer), 0);

                if (size > 2 && (buffer[2] & 0x80) == 0)
                {
                    packet.assign (buffer, (std::size_t) size);
                    return true;
                }
            }

            return false;
        }

        // The next query asking for the name and type, read within the time.
        bool nextQuestion (const std::string& name, std::uint16_t type, XMdnsMessage& query, int milliseconds)
        {
            const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (milliseconds);

            for (std::string packet; nextQuery (packet, end);)
            {
                if (XmdnsDecode (packet.data(), packet.size(), query) != nullptr)
                    continue;

                for (const auto& q : query.questions)
                    if (q.name == name && q.type == type)
                        return true;
            }

            return false;
        }

        // The queries asking for the name and type heard within the time;
        // answer() is called with each.
        int countQuestions (const std::string& name, std::uint16_t type, int milliseconds,
                            const std::function<void()>& answer)
        {
            int count = 0;
            XMdnsMessage query;
            const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (milliseconds);

            for (auto left = milliseconds; left > 0;
                 left = (int) std::chrono::duration_cast<std::chrono::milliseconds> (end - std::chrono::steady_clock::now()).count())
            {
                if (! nextQuestion (name, type, query, left))
                    break;

                ++count;
                answer();
            }

            return count;
        }

        // Reads until nothing has come for the first time given, within the
        // second; false when the link never went quiet.
        bool quietFor (int milliseconds, int within)
        {
            const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (within);

            while (std::chrono::steady_clock::now() < end)
            {
                pollfd readable { fd, POLLIN, 0 };

                if (poll (&readable, 1, milliseconds) == 0)
                    return true;

                char buffer[9000];
                (void) recv (fd, buffer, sizeof (buffer), MSG_DONTWAIT);
            }

            return false;
        }

        // Every query heard within the time, as it came.
        std::vector<std::string> queries (int milliseconds)
        {
            std::vector<std::string> heard;
            const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (milliseconds);

            for (std::string packet; nextQuery (packet, end);)
                heard.push_back (packet);

            return heard;
        }

        // Whether a datagram waits to be read.
        bool pending()
        {
            pollfd readable { fd, POLLIN, 0 };
            return poll (&readable, 1, 0) > 0;
        }

        // Forgets the questions heard so far: each is heard once through the
        // link and again through the bridge.
        void drain()
        {
            char buffer[9000];

            while (recv (fd, buffer, sizeof (buffer), MSG_DONTWAIT) > 0)
                ;
        }

        const unsigned interfaceIndex = if_nametoindex ("dkv0");

    private:
        int fd = -1;
        bool bound = false;
        bool joined = false;
    };

    // Another host of the link, on dkbr0's address (or one of the others
    // the launcher gives the bridge): the querier tells its datagrams from
    // the device's on dkv0.
    class QuerierTestFlooder
    {
    public:
        explicit QuerierTestFlooder (const char* address = "10.211.0.2")
        {
            fd = querierTestSocket (address, ready);
            ip_mreqn through {};
            through.imr_ifindex = (int) if_nametoindex ("dkbr0");
            ready = ready && setsockopt (fd, IPPROTO_IP, IP_MULTICAST_IF, &through, sizeof (through)) == 0;
        }

        ~QuerierTestFlooder() { close (fd); }

        // Responses of twelve distinct pointers each to the type, an hour and
        // a quarter's life each.
        void flood (const std::string& type, const char* prefix, int datagrams)
        {
            for (const auto& packet : querierTestPointers (type, prefix, 0, datagrams * 12, [] (int) { return 4500u; }))
                send (packet);
        }

        void send (const std::string& packet)
        {
            const sockaddr_in group = querierTestGroup();
            sendto (fd, packet.data(), packet.size(), 0, reinterpret_cast<const sockaddr*> (&group), sizeof (group));
        }

        bool ready = false;

    private:
        int fd = -1;
    };

    double querierTestCpuSeconds()
    {
        timespec t {};
        clock_gettime (CLOCK_PROCESS_CPUTIME_ID, &t);
        return (double) t.tv_sec + (double) t.tv_nsec / 1e9;
    }

    struct QuerierTestSeen
    {
        std::vector<std::string> browsed;
        std::string host;
        std::uint16_t port = 0;
        std::string txt;
        int resolves = 0;
        std::vector<std::string> addresses;
    };

    void querierTestBrowsed (XDnsSdRef, std::uint32_t flags, std::uint32_t, std::int32_t error, const char* name,
                             const char* type, const char* domain, void* context)
    {
        if (error == XDnsSdNoError)
            static_cast<QuerierTestSeen*> (context)->browsed.push_back (
                std::string ((flags & XDnsSdFlagAdd) != 0 ? "+" : "-") + name + " " + type + " " + domain);
    }

    void querierTestResolved (XDnsSdRef, std::uint32_t, std::uint32_t, std::int32_t error, const char*, const char* host,
                              std::uint16_t port, std::uint16_t txtLength, const unsigned char* txt, void* context)
    {
        auto* seen = static_cast<QuerierTestSeen*> (context);

        if (error != XDnsSdNoError)
            return;

        seen->host = host;
        seen->port = ntohs (port);
        seen->txt.assign (reinterpret_cast<const char*> (txt), txtLength);
        ++seen->resolves;
    }

    void querierTestAnswered (XDnsSdRef, std::uint32_t flags, std::uint32_t, std::int32_t error, const char*,
                              std::uint16_t, std::uint16_t, std::uint16_t length, const void* data, std::uint32_t,
                              void* context)
    {
        char text[INET_ADDRSTRLEN] = {};

        if (error == XDnsSdNoError && length == 4 && inet_ntop (AF_INET, data, text, sizeof (text)) != nullptr)
            static_cast<QuerierTestSeen*> (context)->addresses.push_back (((flags & XDnsSdFlagAdd) != 0 ? "+" : "-")
                                                                         + std::string (text));
    }

    class MdnsQuerier : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ASSERT_NE (XDnsSdAdapterMulticastBackend(), nullptr);
            XDnsSdAdapter::XsetBackend (XDnsSdAdapterMulticastBackend());
            ASSERT_TRUE (responder.ready());
            ASSERT_EQ (XDnsSdAdapter::XcreateConnection (&connection), XDnsSdNoError);
        }

        void TearDown() override
        {
            XDnsSdAdapter::Xdeallocate (connection);
            XDnsSdAdapter::XsetBackend (nullptr);
        }

        XDnsSdRef browse (const char* type)
        {
            XDnsSdRef ref = connection;
            EXPECT_EQ (XDnsSdAdapter::Xbrowse (&ref, XDnsSdFlagShareConnection, responder.interfaceIndex, type, "local",
                                               querierTestBrowsed, &seen),
                       XDnsSdNoError);
            return ref;
        }

        XDnsSdRef resolve (const char* name, const char* type)
        {
            XDnsSdRef ref = connection;
            EXPECT_EQ (XDnsSdAdapter::Xresolve (&ref, XDnsSdFlagShareConnection, responder.interfaceIndex, name, type,
                                                "local", querierTestResolved, &seen),
                       XDnsSdNoError);
            return ref;
        }

        bool serve (const std::function<bool()>& done, int seconds = 5) { return kitServeDnsSd (connection, done, seconds); }

        QuerierTestResponder responder;
        XDnsSdRef connection = nullptr;
        QuerierTestSeen seen;
    };

    // A querier of the test's own beside the device on dkv0 and another host
    // of the link on dkbr0, its cache new.
    class MdnsQuerierFlood : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ASSERT_TRUE (responder.ready() && flooder.ready);
            querier = XDnsSdAdapterNewMulticastBackend();
            ASSERT_NE (querier, nullptr);
            XDnsSdAdapter::XsetBackend (querier.get());
            ASSERT_EQ (XDnsSdAdapter::XcreateConnection (&connection), XDnsSdNoError);
        }

        void TearDown() override { end(); }

        // Browses the type ("_kvq-f._udp") until its first question is heard.
        void browse (const char* type, XMdnsMessage& query)
        {
            XDnsSdRef browsing = connection;
            ASSERT_EQ (XDnsSdAdapter::Xbrowse (&browsing, XDnsSdFlagShareConnection, responder.interfaceIndex, type, "local",
                                               querierTestBrowsed, &seen),
                       XDnsSdNoError);
            ASSERT_TRUE (responder.nextQuestion (querierTestName ((std::string (type) + ".local").c_str()), XMdnsTypePTR, query, 1000));
        }

        // The connection and its operations end, and the adapter has no back-end.
        void end()
        {
            if (connection != nullptr)
                XDnsSdAdapter::Xdeallocate (connection);

            connection = nullptr;
            XDnsSdAdapter::XsetBackend (nullptr);
        }

        // What the browse's repeat lists of the type once the device's 20
        // records are known beside the flood's others: the records by host,
        // as hostOf names it from a record's first label ("" for the
        // device's own), and the query packets heard (each through the link
        // and the bridge, the first of them taken by the wait).
        struct Listed
        {
            std::map<std::string, std::set<std::string>> byHost;
            std::set<std::string> packets;
            std::size_t bytes = 0;             // of the packets after the first
        };

        Listed listRepeat (const std::string& type, std::size_t others, const std::function<std::string (const std::string&)>& hostOf)
        {
            Listed listed;

            // The device answers again each second until all of its answer is
            // known; the others count as known once all of them are, or once
            // nothing more came in for two seconds: a loaded machine drops
            // some of a flood's datagrams (a tenth under ThreadSanitizer
            // beside the other suites), and half of them are still far more
            // than any bound of the lists.
            const auto deviceKnown = [this]
            {
                return std::count_if (seen.browsed.begin(), seen.browsed.end(),
                                      [] (const std::string& e) { return e.rfind ("+Real-", 0) == 0; }) == 20;
            };

            for (int waited = 0, still = 0;
                 waited < 30 && ! (deviceKnown() && (seen.browsed.size() >= others + 20 || still >= 2)); ++waited)
            {
                if (! deviceKnown())
                    for (const auto& packet : querierTestPointers (type, "Real-", 0, 20, [] (int) { return 4500u; }))
                        responder.send (packet);

                const auto before = seen.browsed.size();
                kitServeDnsSd (connection, [] { return false; }, 1);
                still = seen.browsed.size() == before ? still + 1 : 0;
            }

            EXPECT_TRUE (deviceKnown());
            EXPECT_GE (seen.browsed.size(), others / 2 + 20) << "of " << others + 20;
            XMdnsMessage query;
            responder.drain();
            EXPECT_TRUE (responder.nextQuestion (type, XMdnsTypePTR, query, 5000));

            const auto list = [&] (const XMdnsMessage& heard)
            {
                for (const auto& record : heard.records)
                    if (record.name == type && record.type == XMdnsTypePTR)
                        listed.byHost[hostOf (XmdnsFirstLabel (record.data))].insert (record.data);
            };

            list (query);

            for (const auto& packet : responder.queries (2000))
            {
                XMdnsMessage heard;

                if (listed.packets.insert (packet).second && XmdnsDecode (packet.data(), packet.size(), heard) == nullptr)
                {
                    list (heard);
                    listed.bytes += packet.size();
                }
            }

            return listed;
        }

        // What the records cost the question that lists them, as the querier
        // weighs them: their data and the fields around it.
        static std::size_t costOf (const std::set<std::string>& records)
        {
            std::size_t cost = 0;

            for (const auto& data : records)
                cost += 12 + data.size();

            return cost;
        }

        QuerierTestResponder responder;
        QuerierTestFlooder flooder;
        std::unique_ptr<XDnsSdBackend> querier;
        XDnsSdRef connection = nullptr;
        QuerierTestSeen seen;
    };
}

TEST_F (MdnsQuerier, BrowsesResolvesAndQueriesWhatTheLinkAnswersPastADatagramItCannotRead)
{
    browse ("_kvq-a._udp");
    XMdnsMessage query;
    ASSERT_TRUE (responder.nextQuestion (querierTestName ("_kvq-a._udp.local"), XMdnsTypePTR, query, 1000))
        << "the browse asks within a second";

    // A response whose counts overrun it, then the device's answer with its
    // SRV, TXT and address as additional records, as a device sends them.
    responder.send (std::string ({ 0, 0, (char) 0x84, 0, 0, 0, 0, 9, 0, 0, 0, 0, 1, 'x', 0 }));
    responder.send (querierTestResponse ({
        querierTestRecord ("_kvq-a._udp.local", XMdnsTypePTR, 4500, querierTestName ("Box\\.1._kvq-a._udp.local")),
        querierTestRecord ("Box\\.1._kvq-a._udp.local", XMdnsTypeSRV, 120, querierTestSrv (4440, "box-1.local"), true),
        querierTestRecord ("Box\\.1._kvq-a._udp.local", XMdnsTypeTXT, 4500, std::string ("\x05" "a=1b" "\x03" "c=2"), true),
        querierTestRecord ("box-1.local", XMdnsTypeA, 120, std::string ({ 10, (char) 211, 0, 9 }), true) }));

    ASSERT_TRUE (serve ([&] { return ! seen.browsed.empty(); }));
    EXPECT_EQ (seen.browsed, std::vector<std::string> { "+Box.1 _kvq-a._udp. local." });

    // The resolve and the address come from what the answer brought, at once.
    XDnsSdRef resolving = resolve ("Box.1", "_kvq-a._udp.");
    ASSERT_TRUE (serve ([&] { return seen.resolves > 0; }, 1));
    XDnsSdAdapter::Xdeallocate (resolving);
    EXPECT_EQ (seen.host, "box-1.local.");
    EXPECT_EQ (seen.port, 4440);
    EXPECT_EQ (seen.txt, std::string ("\x05" "a=1b" "\x03" "c=2"));

    XDnsSdRef address = nullptr;
    ASSERT_EQ (XDnsSdAdapter::XqueryRecord (&address, 0, responder.interfaceIndex, "box-1.local.", XDnsSdTypeA, XDnsSdClassIN,
                                            querierTestAnswered, &seen),
               XDnsSdNoError);
    ASSERT_TRUE (kitServeDnsSd (address, [&] { return ! seen.addresses.empty(); }, 1));
    XDnsSdAdapter::Xdeallocate (address);
    EXPECT_EQ (seen.addresses, std::vector<std::string> { "+10.211.0.9" });

    // A name nobody answers is asked for until somebody does.
    XDnsSdRef silent = resolve ("Nobody", "_kvq-a._udp.");
    ASSERT_TRUE (responder.nextQuestion (querierTestName ("Nobody._kvq-a._udp.local"), XMdnsTypeSRV, query, 1000));
    usleep (300 * 1000);
    responder.drain();
    ASSERT_TRUE (responder.nextQuestion (querierTestName ("Nobody._kvq-a._udp.local"), XMdnsTypeSRV, query, 2000))
        << "asked again a second later";
    XDnsSdAdapter::Xdeallocate (silent);
}

TEST_F (MdnsQuerier, AsksAgainWithWhatItKnowsAndFollowsChangesAndGoodbyes)
{
    browse ("_kvq-b._udp");
    const std::string type = querierTestName ("_kvq-b._udp.local");
    XMdnsMessage query;
    ASSERT_TRUE (responder.nextQuestion (type, XMdnsTypePTR, query, 1000));
    EXPECT_TRUE (query.records.empty()) << "nothing known yet";

    const std::string instance = querierTestName ("Box-2._kvq-b._udp.local");
    responder.send (querierTestResponse ({ querierTestRecord ("_kvq-b._udp.local", XMdnsTypePTR, 4500, instance) }));
    ASSERT_TRUE (serve ([&] { return seen.browsed.size() == 1; }));

    // The next question carries the answer already known.
    responder.drain();
    ASSERT_TRUE (responder.nextQuestion (type, XMdnsTypePTR, query, 2500));
    ASSERT_EQ (query.records.size(), 1u);
    EXPECT_EQ (query.records[0].name, type);
    EXPECT_EQ (query.records[0].data, instance);
    EXPECT_GT (query.records[0].ttl, 4400u);

    // A resolve asks for what it does not know, and hears a moved service.
    XDnsSdRef resolving = resolve ("Box-2", "_kvq-b._udp");
    ASSERT_TRUE (responder.nextQuestion (instance, XMdnsTypeSRV, query, 1000));
    const auto answer = [&] (std::uint16_t port) {
        responder.send (querierTestResponse ({
            querierTestRecord ("Box-2._kvq-b._udp.local", XMdnsTypeSRV, 120, querierTestSrv (port, "box-2.local"), true),
            querierTestRecord ("Box-2._kvq-b._udp.local", XMdnsTypeTXT, 4500, std::string (1, '\0'), true) }));
    };
    answer (1000);
    ASSERT_TRUE (serve ([&] { return seen.resolves == 1; }));
    EXPECT_EQ (seen.port, 1000);
    EXPECT_EQ (seen.txt, std::string (1, '\0'));

    usleep (1200 * 1000);
    answer (2000);
    ASSERT_TRUE (serve ([&] { return seen.resolves >= 2; }));
    EXPECT_EQ (seen.port, 2000) << "the newest record, the flushed one lingering a second";
    XDnsSdAdapter::Xdeallocate (resolving);

    // A goodbye takes the instance away a second later.
    responder.send (querierTestResponse ({ querierTestRecord ("_kvq-b._udp.local", XMdnsTypePTR, 0, instance) }));
    const auto sent = std::chrono::steady_clock::now();
    ASSERT_TRUE (serve ([&] { return seen.browsed.size() == 2; }));
    EXPECT_EQ (seen.browsed.back(), "-Box-2 _kvq-b._udp. local.");
    EXPECT_GE (std::chrono::steady_clock::now() - sent, std::chrono::milliseconds (900));
}

TEST_F (MdnsQuerier, RefreshesTheRecordsOfABrowseWithOneQuestionNotOneEach)
{
    // Forty instances with a ten-second life, answered over half a second:
    // their refreshes come due within a second of each other.
    browse ("_kvq-c._udp");
    const std::string type = querierTestName ("_kvq-c._udp.local");
    XMdnsMessage query;
    ASSERT_TRUE (responder.nextQuestion (type, XMdnsTypePTR, query, 1000));
    std::vector<XMdnsRecord> all;
    const auto firstAnswer = std::chrono::steady_clock::now();

    for (int i = 0; i < 40; ++i)
    {
        const std::string instance = "Box-" + std::to_string (i) + "._kvq-c._udp.local";
        all.push_back (querierTestRecord ("_kvq-c._udp.local", XMdnsTypePTR, 10, querierTestName (instance.c_str())));
        responder.send (querierTestResponse ({ all.back() }));
        usleep (15 * 1000);
    }

    const auto answered = std::chrono::steady_clock::now();
    ASSERT_TRUE (serve ([&] { return seen.browsed.size() == 40; }));

    // The browse's own questions go out at about 1, 3 and 7 s (later when
    // its answers were slow to come); the refreshes from 8 s after the first
    // record came, however long a loaded machine took to send the others.
    // The device answers the first refresh with all forty. Each question is
    // heard twice (through the link and the bridge), the copy within a few
    // milliseconds: it is counted once.
    usleep ((useconds_t) std::chrono::duration_cast<std::chrono::microseconds> (
                firstAnswer + std::chrono::milliseconds (7600) - std::chrono::steady_clock::now()).count());
    responder.drain();
    bool renewed = false;
    auto lastHeard = std::chrono::steady_clock::time_point();
    int questions = 0;
    responder.countQuestions (type, XMdnsTypePTR, 2000, [&] {
        if (! renewed)
            responder.send (querierTestResponse (all));

        renewed = true;
        const auto now = std::chrono::steady_clock::now();
        questions += now - lastHeard > std::chrono::milliseconds (100) ? 1 : 0;
        lastHeard = now;
    });

    // The refresh, and the repeats of the browse that may fall here.
    EXPECT_GE (questions, 1);
    EXPECT_LE (questions, 3) << "one question a second at most for all forty refreshes";

    // Renewed, none of them ends at ten seconds.
    usleep ((useconds_t) std::chrono::duration_cast<std::chrono::microseconds> (
                answered + std::chrono::milliseconds (11000) - std::chrono::steady_clock::now()).count());
    serve ([] { return false; }, 0);
    EXPECT_EQ (seen.browsed.size(), 40u) << "no instance removed";
}

TEST_F (MdnsQuerier, AReconfirmedRecordNobodyAnswersForGoesAndOneAnsweredStays)
{
    browse ("_kvq-r._udp");
    const std::string type = querierTestName ("_kvq-r._udp.local");
    XMdnsMessage query;
    ASSERT_TRUE (responder.nextQuestion (type, XMdnsTypePTR, query, 1000));

    const std::string gone = querierTestName ("Gone-1._kvq-r._udp.local"), here = querierTestName ("Here-1._kvq-r._udp.local");
    const auto answerHere = [&] {
        responder.send (querierTestResponse ({ querierTestRecord ("_kvq-r._udp.local", XMdnsTypePTR, 4500, here) }));
    };
    responder.send (querierTestResponse ({ querierTestRecord ("_kvq-r._udp.local", XMdnsTypePTR, 4500, gone) }));
    answerHere();
    ASSERT_TRUE (serve ([&] { return seen.browsed.size() == 2; }));

    // Both found silent by a peer: asked for twice, a second apart, without
    // either among the known answers; one device still answers.
    responder.drain();
    const auto asked = std::chrono::steady_clock::now();

    // The silent one named as the browser names it (the instance, no data),
    // the other as dns_sd has it (the pointer and its data).
    EXPECT_EQ (XDnsSdAdapter::XreconfirmRecord (0, responder.interfaceIndex, "Gone-1._kvq-r._udp.local.", XDnsSdTypePTR,
                                                 XDnsSdClassIN, 0, nullptr),
               XDnsSdNoError);
    EXPECT_EQ (XDnsSdAdapter::XreconfirmRecord (0, responder.interfaceIndex, "_kvq-r._udp.local.", XDnsSdTypePTR,
                                                 XDnsSdClassIN, (std::uint16_t) here.size(), here.data()),
               XDnsSdNoError);

    ASSERT_TRUE (responder.nextQuestion (type, XMdnsTypePTR, query, 1000));
    EXPECT_TRUE (query.records.empty()) << "a record being reconfirmed is no known answer";
    answerHere();
    EXPECT_GE (responder.countQuestions (type, XMdnsTypePTR, 2000, answerHere), 1) << "the second question, a second later";

    // The silent one goes ten seconds after the request; the other stays.
    ASSERT_TRUE (serve ([&] { return seen.browsed.size() == 3; }, 15));
    EXPECT_EQ (seen.browsed.back(), "-Gone-1 _kvq-r._udp. local.");
    EXPECT_GE (std::chrono::steady_clock::now() - asked, std::chrono::milliseconds (9500));
    EXPECT_FALSE (serve ([&] { return seen.browsed.size() > 3; }, 2)) << "the answered one is not taken away";

    // Records of nobody's and requests of no record are accepted and change nothing.
    EXPECT_EQ (XDnsSdAdapter::XreconfirmRecord (0, 0, "_kvq-none._udp.local.", XDnsSdTypePTR, XDnsSdClassIN, 0, nullptr),
               XDnsSdNoError);
    EXPECT_EQ (XDnsSdAdapter::XreconfirmRecord (0, 0, "_kvq-r._udp.local.", XDnsSdTypePTR, XDnsSdClassIN, 3, "\x01x"),
               XDnsSdNoError);
    EXPECT_EQ (XDnsSdAdapter::XreconfirmRecord (0, 0, nullptr, XDnsSdTypePTR, XDnsSdClassIN, 0, nullptr), XDnsSdBadParam);
    EXPECT_FALSE (serve ([&] { return seen.browsed.size() > 3; }, 1));
}

// A site of thousands of channels answers a browse over seconds. Asked again
// meanwhile, every responder would read all the answers known so far before
// sending the rest: the repeat waits for the answers to pause, an interval
// more at the most, and the gaps after it still double.
TEST_F (MdnsQuerier, AsksABrowseAgainOnceItsAnswersPauseOrAnIntervalLater)
{
    browse ("_kvq-p._udp");
    const std::string type = querierTestName ("_kvq-p._udp.local");
    XMdnsMessage query;
    ASSERT_TRUE (responder.nextQuestion (type, XMdnsTypePTR, query, 1000));
    const auto first = std::chrono::steady_clock::now();

    // Seconds after the first question; each question is heard twice (the
    // link and the bridge), the copy within a few milliseconds.
    std::vector<double> asked;
    std::size_t knownAtRepeat = 0;
    const auto listen = [&] (std::chrono::steady_clock::time_point until) {
        for (auto now = std::chrono::steady_clock::now(); now < until; now = std::chrono::steady_clock::now())
        {
            const int left = (int) std::chrono::duration_cast<std::chrono::milliseconds> (until - now).count() + 1;

            if (! responder.nextQuestion (type, XMdnsTypePTR, query, left))
                continue;

            const double at = std::chrono::duration<double> (std::chrono::steady_clock::now() - first).count();

            if (at > (asked.empty() ? 0.3 : asked.back() + 0.3))
            {
                asked.push_back (at);
                knownAtRepeat = asked.size() == 1 ? query.records.size() : knownAtRepeat;
            }
        }
    };

    // A new instance every 100 ms for three seconds, then none.
    for (int i = 0; i < 30; ++i)
    {
        const std::string instance = "Box-" + std::to_string (i) + "._kvq-p._udp.local";
        responder.send (querierTestResponse (
            { querierTestRecord ("_kvq-p._udp.local", XMdnsTypePTR, 4500, querierTestName (instance.c_str())) }));
        listen (first + std::chrono::milliseconds (100 * (i + 1)));
    }

    listen (first + std::chrono::milliseconds (7500));

    ASSERT_GE (asked.size(), 2u);
    EXPECT_GT (asked[0], 1.5) << "not asked again a second on while the answers still come";
    EXPECT_LT (asked[0], 2.6) << "asked again at the latest two seconds on, though they still come";
    EXPECT_GE (knownAtRepeat, 15u) << "with the instances known by then";
    EXPECT_GT (asked[1] - asked[0], 3.5) << "the next gap twice the one kept";
    EXPECT_LT (asked[1] - asked[0], 5.0);
    ASSERT_TRUE (serve ([&] { return seen.browsed.size() == 30; }));
}

// A device too busy to read its socket keeps only the first datagrams of a
// burst. A browse whose instances fill pages of known answers is asked again
// at the same moment as one with an instance whose answer was lost: asked
// behind the long list, that question would be dropped by such a device each
// time, and the instance never found.
TEST_F (MdnsQuerier, AsksForWhatWasLostAheadOfLongListsOfKnownAnswers)
{
    browse ("_kvq-s._udp");
    browse ("_kvq-l._udp");
    const std::string large = querierTestName ("_kvq-l._udp.local"), small = querierTestName ("_kvq-s._udp.local");
    XMdnsMessage query;
    ASSERT_TRUE (responder.nextQuestion (small, XMdnsTypePTR, query, 1000));

    // Four hundred instances of the one, and of the other one of its two:
    // the answer for the second is lost.
    std::vector<XMdnsRecord> batch;

    for (int i = 0; i < 400; ++i)
    {
        const std::string instance = "Big-" + std::to_string (i) + "._kvq-l._udp.local";
        batch.push_back (querierTestRecord ("_kvq-l._udp.local", XMdnsTypePTR, 4500, querierTestName (instance.c_str())));

        if (batch.size() == 20)
        {
            responder.send (querierTestResponse (batch));
            batch.clear();
        }
    }

    responder.send (querierTestResponse (
        { querierTestRecord ("_kvq-s._udp.local", XMdnsTypePTR, 4500, querierTestName ("Small-1._kvq-s._udp.local")) }));
    ASSERT_TRUE (serve ([&] { return seen.browsed.size() == 401; }));

    // The busy device: its socket holds a few datagrams and is not read
    // until the questions asked again have all gone out. It must join while
    // the link is quiet: joined during a burst it would hold the burst's
    // tail, not its head, and the order would not show.
    int busy = -1;

    for (int attempt = 0; attempt < 3 && busy < 0; ++attempt)
    {
        ASSERT_TRUE (responder.quietFor (300, 5000)) << "no burst under way";
        bool bound = false;
        busy = querierTestSocket (nullptr, bound);
        const int few = 4096;
        ip_mreqn group {};
        group.imr_multiaddr.s_addr = inet_addr ("224.0.0.251");
        group.imr_ifindex = (int) responder.interfaceIndex;
        ASSERT_TRUE (bound && setsockopt (busy, SOL_SOCKET, SO_RCVBUF, &few, sizeof (few)) == 0
                     && setsockopt (busy, IPPROTO_IP, IP_ADD_MEMBERSHIP, &group, sizeof (group)) == 0);

        if (responder.pending())
        {
            close (busy);
            busy = -1;
        }
    }

    ASSERT_GE (busy, 0) << "the busy device joined between two bursts";
    ASSERT_TRUE (responder.nextQuestion (large, XMdnsTypePTR, query, 9000)) << "asked again while an answer is missing";
    ASSERT_GT (query.records.size(), 0u) << "with the instances it knows";

    ASSERT_TRUE (responder.quietFor (300, 5000)) << "the questions and their known answers go out at once";

    bool heard = false;

    for (char buffer[9000];;)
    {
        const ssize_t size = recv (busy, buffer, sizeof (buffer), MSG_DONTWAIT);

        if (size <= 0)
            break;

        if (XmdnsDecode (buffer, (size_t) size, query) == nullptr && ! query.isResponse())
            for (const auto& q : query.questions)
                heard = heard || (q.name == small && q.type == XMdnsTypePTR);
    }

    close (busy);
    EXPECT_TRUE (heard) << "the question with the fewest known answers goes first";

    // Answered now, the lost instance is found.
    responder.send (querierTestResponse (
        { querierTestRecord ("_kvq-s._udp.local", XMdnsTypePTR, 4500, querierTestName ("Small-2._kvq-s._udp.local")) }));
    EXPECT_TRUE (serve ([&] { return seen.browsed.size() == 402; }));
    EXPECT_EQ (seen.browsed.back(), "+Small-2 _kvq-s._udp. local.");
}

// Any host of the link can send a flood of distinct pointers to a browsed
// type: 60,000 in 5,000 datagrams, as fast as the link takes them. The browse
// still hears the device that answers after it, and the querier, with as much
// again waiting, stops at once.
TEST_F (MdnsQuerierFlood, BrowsesOnThroughAFloodOfDistinctPointersAndStopsAtOnce)
{
    XLogCapture log (XLOG_WARNING);
    const std::string type = querierTestName ("_kvq-f._udp.local");
    XMdnsMessage query;
    browse ("_kvq-f._udp", query);

    const auto answer = [&] (const char* instance) {
        responder.send (querierTestResponse ({ querierTestRecord ("_kvq-f._udp.local", XMdnsTypePTR, 4500,
                                                                   querierTestName (instance)) }));
    };
    const auto found = [&] (const char* instance) {
        return std::find (seen.browsed.begin(), seen.browsed.end(), std::string ("+") + instance + " _kvq-f._udp. local.")
            != seen.browsed.end();
    };

    const double cpuBefore = querierTestCpuSeconds();
    const auto floodStart = std::chrono::steady_clock::now();
    flooder.flood (type, "Flood-", 2500);
    answer ("Real-1._kvq-f._udp.local");
    flooder.flood (type, "Flood-B", 2500);
    const auto floodEnd = std::chrono::steady_clock::now();

    // A device announces itself again a second later, as one whose answer the
    // full socket dropped would be heard at the next question.
    for (int second = 0; second < 10 && ! found ("Real-2"); ++second)
    {
        answer ("Real-2._kvq-f._udp.local");
        kitServeDnsSd (connection, [&] { return found ("Real-2"); }, 1);
    }

    EXPECT_TRUE (found ("Real-2")) << "the device that answers after the flood is found";
    EXPECT_TRUE (log.contains ("XDnsSdMulticastBackend: mDNS datagrams from 10.211.0.2 dropped unread: more than 4000 records "
                               "of it within a second"));
    const auto foundAt = std::chrono::steady_clock::now();

    // The querier's thread, the test's delivering the browse's replies: the process's time.
    kitServeDnsSd (connection, [] { return false; }, 2);
    const double busy = querierTestCpuSeconds() - cpuBefore;
    const double span = std::chrono::duration<double> (std::chrono::steady_clock::now() - floodStart).count();
    std::printf ("flood of 5,000 datagrams sent in %.2f s; the device found %.2f s after its end; "
                 "%.2f s of CPU in the %.2f s from its start (%.0f %%); %zu instances reported; Real-1 %s\n",
                 std::chrono::duration<double> (floodEnd - floodStart).count(),
                 std::chrono::duration<double> (foundAt - floodEnd).count(), busy, span, 100.0 * busy / span,
                 seen.browsed.size(), found ("Real-1") ? "found" : "lost with the flood");

    end();

    // As much again waits when the application ends.
    flooder.flood (type, "Flood-C", 5000);
    std::promise<void> stopped;
    auto done = stopped.get_future();
    const auto stopStart = std::chrono::steady_clock::now();
    std::thread stopping ([&] {
        querier.reset();
        stopped.set_value();
    });
    const bool stoppedInTime = done.wait_for (std::chrono::seconds (1)) == std::future_status::ready;
    stopping.join();
    std::printf ("the querier stopped in %.3f s\n",
                 std::chrono::duration<double> (std::chrono::steady_clock::now() - stopStart).count());
    EXPECT_TRUE (stoppedInTime) << "the querier stops within a second, whatever is queued";
}

// A responder for a rack of devices answers a browse with thousands of
// records at once, more than a second's share of one sender: what it did not
// send before is saved for such a burst, and the browse hears every one.
TEST_F (MdnsQuerier, ReadsARacksAnswerOfThousandsOfRecordsWhole)
{
    browse ("_kvq-w._udp");
    const std::string type = querierTestName ("_kvq-w._udp.local");
    XMdnsMessage query;
    ASSERT_TRUE (responder.nextQuestion (type, XMdnsTypePTR, query, 1000));

    for (const auto& packet : querierTestPointers (type, "Rack-", 0, 6000, [] (int) { return 4500u; }))
        responder.send (packet);

    EXPECT_TRUE (serve ([&] { return seen.browsed.size() == 6000; }, 10));
    EXPECT_EQ (seen.browsed.size(), 6000u) << "every instance of the burst";
}

// The querier's own questions come back to it through the loop and the link,
// from its host's address, with thousands of known answers: they are not
// counted against the responder beside it, whose next answer is read.
TEST_F (MdnsQuerier, HearsItsHostsResponderRightAfterAskingWithThousandsOfKnownAnswers)
{
    XLogCapture log (XLOG_WARNING);
    const char* types[] = { "_kvq-o1._udp", "_kvq-o2._udp", "_kvq-o3._udp" };

    for (const char* t : types)
        browse (t);

    const std::string first = querierTestName ("_kvq-o1._udp.local");
    XMdnsMessage query;
    ASSERT_TRUE (responder.nextQuestion (first, XMdnsTypePTR, query, 1000));

    std::vector<std::string> answers;

    for (const char* t : types)
        for (auto& packet : querierTestPointers (querierTestName ((std::string (t) + ".local").c_str()), "Own-", 0, 1000,
                                                 [] (int) { return 4500u; }))
            answers.push_back (std::move (packet));

    querierTestSendPaced (answers, [&] (const std::string& packet) { responder.send (packet); });

    ASSERT_TRUE (serve ([&] { return seen.browsed.size() == 3000; }, 10));

    // Asked again with the three thousand it knows, then told of one more.
    responder.drain();
    ASSERT_TRUE (responder.nextQuestion (first, XMdnsTypePTR, query, 3000));
    ASSERT_FALSE (query.records.empty()) << "asked with what it knows";
    responder.send (querierTestResponse (
        { querierTestRecord ("_kvq-o1._udp.local", XMdnsTypePTR, 4500, querierTestName ("Late-1._kvq-o1._udp.local")) }));
    EXPECT_TRUE (serve ([&] { return seen.browsed.size() == 3001; }, 1)) << "the answer after the question is read";
    EXPECT_FALSE (log.contains ("dropped unread")) << log.text();
}

// A flood of made-up instances of a browsed type from ten hosts of the link:
// the browse's next question lists a bounded share of each host's among its
// known answers, by count and by what they cost, and all of the device's,
// instead of carrying the flood back out.
TEST_F (MdnsQuerierFlood, ListsABoundedShareOfEachSendersRecordsAmongItsKnownAnswers)
{
    const std::string type = querierTestName ("_kvq-k._udp.local");
    XMdnsMessage query;
    browse ("_kvq-k._udp", query);

    constexpr int senders = 10, each = 3000;
    std::vector<std::unique_ptr<QuerierTestFlooder>> flooders;
    std::vector<std::vector<std::string>> floods;

    for (int s = 0; s < senders; ++s)
    {
        flooders.push_back (std::make_unique<QuerierTestFlooder> (("10.211.0." + std::to_string (11 + s)).c_str()));
        ASSERT_TRUE (flooders.back()->ready) << "the launcher gives the bridge 10.211.0.11-20";
        // Names as long as a made-up instance's may be.
        floods.push_back (querierTestPointers (type, "Flood-" + std::to_string (s) + "-made-up-instance-", 0, each,
                                               [] (int) { return 4500u; }));
    }

    // The hosts in turn, as fast as the querier's socket takes them.
    for (std::size_t d = 0; d < floods[0].size(); ++d)
    {
        if (d > 0 && d % 10 == 0)
            std::this_thread::sleep_for (std::chrono::milliseconds (60));

        for (int s = 0; s < senders; ++s)
            flooders[(std::size_t) s]->send (floods[(std::size_t) s][d]);
    }

    auto listed = listRepeat (type, senders * each, [] (const std::string& label)
                              { return label.rfind ("Flood-", 0) != 0 ? std::string() : label.substr (0, label.find ('-', 6)); });
    const auto real = listed.byHost[""];
    listed.byHost.erase ("");
    std::size_t count = 0;

    for (const auto& sender : listed.byHost)
    {
        EXPECT_LE (costOf (sender.second), 32768u) << sender.first << ": no more than one device's records may cost";
        count += sender.second.size();
    }

    std::printf ("known answers of the repeat: %zu of the ten flooders' 30,000 (%zu of the first's), %zu of the device's 20, "
                 "in %zu bytes after the first packet\n", count, listed.byHost["Flood-0"].size(), real.size(), listed.bytes);
    EXPECT_EQ (real.size(), 20u) << "every one of the device's";
    EXPECT_EQ (listed.byHost.size(), (std::size_t) senders) << "a share of each sender's";

    EXPECT_LT (listed.bytes, 10u * 32768u);
}

// A hundred hosts of the link, each under its own share by count and by
// cost, with names as long as a pointer's data may be (three labels of 63
// bytes): the browse's next question lists no more than a bound of what they
// all cost together, where their shares summed to three megabytes a
// question, and still all of the device's and some of each host's.
TEST_F (MdnsQuerierFlood, ListsABoundedTotalOfAllSendersRecordsAmongItsKnownAnswers)
{
    const std::string type = querierTestName ("_kvq-t._udp.local");
    XMdnsMessage query;
    browse ("_kvq-t._udp", query);

    constexpr int senders = 100, each = 146;
    std::vector<std::unique_ptr<QuerierTestFlooder>> flooders;
    std::vector<std::vector<std::string>> floods;

    for (int s = 0; s < senders; ++s)
    {
        flooders.push_back (std::make_unique<QuerierTestFlooder> (("10.211.0." + std::to_string (11 + s)).c_str()));
        ASSERT_TRUE (flooders.back()->ready) << "the launcher gives the bridge 10.211.0.11-110";
        floods.emplace_back();

        // Twelve pointers a response, the type written once; each one's data
        // three distinct labels of 63 bytes before the type.
        for (int first = 0; first < each; first += 12)
        {
            const int inPacket = std::min (12, each - first);
            std::string packet ({ 0, 0, (char) 0x84, 0, 0, 0, 0, (char) inPacket, 0, 0, 0, 0 });

            for (int r = 0; r < inPacket; ++r)
            {
                std::string data;

                for (int label = 0; label < 3; ++label)
                {
                    std::string text = "H" + std::to_string (s) + "-" + std::to_string (first + r) + "-" + std::to_string (label) + "-";
                    text.resize (63, 'x');
                    data += (char) text.size() + text;
                }

                data += std::string ({ (char) 0xC0, 12 });
                packet += r == 0 ? type : std::string ({ (char) 0xC0, 12 });
                packet += std::string ({ 0, (char) XMdnsTypePTR, 0, 1, 0, 0, 0x11, (char) 0x94,
                                         (char) (data.size() >> 8), (char) (data.size() & 0xFF) }) + data;
            }

            floods.back().push_back (std::move (packet));
        }
    }

    // The hosts in turn, paced so that the querier's socket takes them; all
    // of it twice, as hosts repeat their answers, so that what a loaded
    // machine dropped the first time comes again.
    for (int pass = 0; pass < 2; ++pass)
        for (std::size_t d = 0; d < floods[0].size(); ++d)
        {
            for (int s = 0; s < senders; ++s)
                flooders[(std::size_t) s]->send (floods[(std::size_t) s][d]);

            std::this_thread::sleep_for (std::chrono::milliseconds (150));
        }

    auto listed = listRepeat (type, senders * each, [] (const std::string& label)
                              { return label.rfind ("Real-", 0) == 0 ? std::string() : label.substr (0, label.find ('-')); });
    const auto real = listed.byHost[""];
    listed.byHost.erase ("");
    std::size_t largest = 0, cost = costOf (real);

    for (const auto& host : listed.byHost)
    {
        largest = std::max (largest, costOf (host.second));
        cost += costOf (host.second);
    }

    std::printf ("known answers of the repeat: %zu bytes of data listed of the hundred hosts' %d records and the "
                 "device's 20, %zu bytes sent after the first packet, at most %zu of one host's\n",
                 cost, senders * each, listed.bytes, largest);
    EXPECT_EQ (real.size(), 20u) << "every one of the device's";
    EXPECT_EQ (listed.byHost.size(), (std::size_t) senders) << "a share of each host's";
    EXPECT_LE (largest, 32768u) << "no more than one device's records may cost";
    EXPECT_LE (cost, 1048576u) << "no more than all of a site's records may cost";
    EXPECT_LT (listed.bytes, 1048576u);

    // One of the hosts sends a pointer of two seconds' life each second, so
    // that the name is asked for each second to refresh it: the questions
    // still go, but their known answers together cost no more over time
    // than four full lists at once and one every 16 seconds.
    std::size_t questions = 0, refreshBytes = 0;
    const auto refreshStart = std::chrono::steady_clock::now();

    for (int second = 0; second < 15; ++second)
    {
        flooders[0]->send (querierTestResponse ({ querierTestRecord ("_kvq-t._udp.local", XMdnsTypePTR, 2,
                                                                     querierTestName (("Brief-" + std::to_string (second % 3)
                                                                                       + "._kvq-t._udp.local").c_str())) }));

        for (const auto& packet : responder.queries (1000))
        {
            XMdnsMessage heard;

            if (listed.packets.insert (packet).second && XmdnsDecode (packet.data(), packet.size(), heard) == nullptr
                && ! heard.records.empty() && heard.records[0].name == type)
            {
                refreshBytes += packet.size();
                questions += (std::size_t) std::count_if (heard.questions.begin(), heard.questions.end(),
                                                          [&] (const XMdnsQuestion& q) { return q.name == type; });
            }
        }
    }

    const double took = std::chrono::duration<double> (std::chrono::steady_clock::now() - refreshStart).count();
    std::printf ("a name asked %zu times in %.1f s for a record of two seconds' life: %zu bytes of queries with known answers\n",
                 questions, took, refreshBytes);
    EXPECT_GE (questions, 5u) << "the record is still asked for";
    EXPECT_LE ((double) refreshBytes, 4.0 * 1048576 + (took + 1.0) * 65536);
}

// Forty thousand records of nobody's interest from two hosts, ending at
// scattered times over ten minutes: the querier looks only at what ends,
// not at the whole cache each time something does, so it idles after the
// flood.
TEST_F (MdnsQuerierFlood, IdlesAfterAFloodOfRecordsThatEndAtScatteredTimes)
{
    XMdnsMessage query;
    browse ("_kvq-m._udp", query);

    // At 4,000 records a second of each, as any querier reads a sender.
    const std::string type = querierTestName ("_kvq-e._udp.local");
    const auto lifetime = [] (int index) { return 3u + (std::uint32_t) (index * 7919 % 600); };
    const auto fromFlooder = querierTestPointers (type, "Far-", 0, 20000, lifetime);
    const auto fromDevice = querierTestPointers (type, "Near-", 0, 20000, lifetime);
    const auto start = std::chrono::steady_clock::now();

    for (std::size_t d = 0; d < fromFlooder.size(); ++d)
    {
        flooder.send (fromFlooder[d]);
        responder.send (fromDevice[d]);

        if (d % 300 == 299)
            std::this_thread::sleep_until (start + std::chrono::milliseconds ((long long) (d / 300 + 1) * 1000));
    }

    // What the flood left in the socket is read first, late on a loaded
    // machine: the device's answer to a browse, sent after it, is heard
    // once all of it was read.
    std::this_thread::sleep_for (std::chrono::seconds (1));
    responder.send (querierTestResponse (
        { querierTestRecord ("_kvq-m._udp.local", XMdnsTypePTR, 4500, querierTestName ("Last._kvq-m._udp.local")) }));
    ASSERT_TRUE (kitServeDnsSd (connection, [&] { return ! seen.browsed.empty(); }, 60));
    const double cpuBefore = querierTestCpuSeconds();
    const auto measured = std::chrono::steady_clock::now();
    std::this_thread::sleep_for (std::chrono::seconds (3));
    const double share = (querierTestCpuSeconds() - cpuBefore)
                       / std::chrono::duration<double> (std::chrono::steady_clock::now() - measured).count();
    std::printf ("after a flood of 40,000 records ending over ten minutes the querier takes %.1f %% of a core\n",
                 100.0 * share);
    // A review of the whole cache took 18-33 % here, one of what ends 0.4 %.
    EXPECT_LT (share, 0.08) << "a review looks at what ends, not at the whole cache";
}
