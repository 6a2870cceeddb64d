// The platform's DNS-SD back-ends (the process's own mDNS querier and the one
// through avahi's client library) against a real avahi-daemon. Runs only in
// the avahi mode of tests/network/RunInNetworkNamespace.sh (KAVREL_AVAHI_RIG
// set): the test publishes through the namespace's daemon and looks itself up
// through the kit's adapter.
#include "../../DanteKitTestSupport.h"
#include "../../DanteTxtRecord.h"

#include <dante/kit/platform/XDnsSdAdapter.h>

#include <avahi-client/client.h>
#include <avahi-client/publish.h>
#include <avahi-common/thread-watch.h>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <dirent.h>
#include <net/if.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{
    // A publisher of its own client, as a device on the network would be.
    class DnssdAvahiTestPublisher
    {
    public:
        // The group is made before the poll thread starts, so no lock is needed here. Without a
        // client the group stays null and the thread is not started, which ready() reports.
        DnssdAvahiTestPublisher()
        {
            poll = avahi_threaded_poll_new();
            int error = 0;
            client = avahi_client_new (avahi_threaded_poll_get (poll), (AvahiClientFlags) 0, nullptr, nullptr, &error);

            if (client != nullptr)
            {
                group = avahi_entry_group_new (client, nullptr, nullptr);
                avahi_threaded_poll_start (poll);
            }
        }

        // The thread is stopped first, so that the client can be freed without the lock. Freeing
        // the client also frees its entry group, and the poll goes last because the client runs on
        // it.
        ~DnssdAvahiTestPublisher()
        {
            avahi_threaded_poll_stop (poll);

            if (client != nullptr)
                avahi_client_free (client);

            avahi_threaded_poll_free (poll);
        }

        // Needs ready() to be true. The poll thread works on the same client, so every call on the
        // group is made under the poll's lock. True means that the entries were accepted for
        // registration; the announcement itself follows later.
        bool publish (const std::string& name, const std::vector<std::string>& txt)
        {
            avahi_threaded_poll_lock (poll);
            // Empties the group, so that a further call replaces the entries instead of adding to
            // them.
            avahi_entry_group_reset (group);
            AvahiAddress address {};
            avahi_address_parse ("198.18.1.1", AVAHI_PROTO_INET, &address);
            // avahi_string_list_add puts each entry at the head: A, B, C is held as C, B, A and
            // goes out as A, B, C. The byte for byte comparison of the OwnQuerier run depends on
            // that.
            AvahiStringList* strings = nullptr;

            // The daemon puts its list on the link last entry first.
            for (const auto& entry : txt)
                strings = avahi_string_list_add (strings, entry.c_str());

            // The service points to a host name of its own, so that host's address record is
            // registered along with it, without the reverse record from address to name. The chain
            // stops at the first failure, and nothing is announced before the commit.
            bool ok = avahi_entry_group_add_address (group, AVAHI_IF_UNSPEC, AVAHI_PROTO_INET, AVAHI_PUBLISH_NO_REVERSE,
                                                     "dante-01.local", &address) >= 0
                      && avahi_entry_group_add_service_strlst (group, AVAHI_IF_UNSPEC, AVAHI_PROTO_INET,
                                                               (AvahiPublishFlags) 0, name.c_str(), "_netaudio-arc._udp",
                                                               nullptr, "dante-01.local", 4440, strings) >= 0
                      && avahi_entry_group_commit (group) >= 0;
            // Reached on failure as well, since a failed step only makes ok false.
            avahi_string_list_free (strings);
            avahi_threaded_poll_unlock (poll);
            return ok;
        }

        // Takes the entries back but keeps the group, so publish() can be called again. A running
        // browse sees this as a removal.
        void withdraw()
        {
            avahi_threaded_poll_lock (poll);
            avahi_entry_group_reset (group);
            avahi_threaded_poll_unlock (poll);
        }

        // A group is only created on a working client, so this one pointer answers for both.
        bool ready() const { return group != nullptr; }

    private:
        AvahiThreadedPoll* poll = nullptr;
        AvahiClient* client = nullptr;
        AvahiEntryGroup* group = nullptr;
    };

    // Context of all three callbacks below. The conditions given to kitServeDnsSd read it to tell
    // when the awaited reply has come.
    struct DnssdAvahiTestSeen
    {
        std::vector<std::string> browsed;
        std::string fullName, host;
        // Kept in network byte order as the reply passes it, hence the comparison with htons.
        std::uint16_t port = 0;
        std::vector<std::uint8_t> txt;
        std::uint32_t interfaceIndex = 0;
        // The four address bytes as they came, in network order, which is the form inet_ntop
        // takes.
        std::uint32_t address = 0;
        bool resolved = false, answered = false;
    };

    void dnssdAvahiTestBrowsed (XDnsSdRef, std::uint32_t flags, std::uint32_t interfaceIndex, std::int32_t error,
                                const char* name, const char* type, const char* domain, void* context)
    {
        auto* seen = static_cast<DnssdAvahiTestSeen*> (context);

        // An error leaves the context untouched, so the test fails on its wait and not on half
        // filled values.
        if (error == XDnsSdNoError)
        {
            seen->browsed.push_back (std::string ((flags & XDnsSdFlagAdd) != 0 ? "+" : "-") + name + " " + type + " "
                                     + domain);
            seen->interfaceIndex = interfaceIndex;
        }
    }

    void dnssdAvahiTestResolved (XDnsSdRef, std::uint32_t, std::uint32_t, std::int32_t error, const char* fullName,
                                 const char* host, std::uint16_t port, std::uint16_t txtLength, const unsigned char* txt,
                                 void* context)
    {
        auto* seen = static_cast<DnssdAvahiTestSeen*> (context);

        if (error == XDnsSdNoError)
        {
            seen->resolved = true;
            seen->fullName = fullName;
            seen->host = host;
            seen->port = port;
            // Copied, so that nothing refers to the reply's buffer once the callback has returned.
            seen->txt.assign (txt, txt + txtLength);
        }
    }

    void dnssdAvahiTestAnswered (XDnsSdRef, std::uint32_t flags, std::uint32_t, std::int32_t error, const char*,
                                 std::uint16_t type, std::uint16_t, std::uint16_t length, const void* data, std::uint32_t,
                                 void* context)
    {
        auto* seen = static_cast<DnssdAvahiTestSeen*> (context);

        // Only an added address record of exactly four bytes counts. The length is checked before
        // the copy below, which reads four bytes whatever came.
        if (error == XDnsSdNoError && (flags & XDnsSdFlagAdd) != 0 && type == XDnsSdTypeA && length == 4)
        {
            std::memcpy (&seen->address, data, 4);
            seen->answered = true;
        }
    }

    // Splits a TXT record into its entries, each led by a length byte, and sorts them so that
    // records in different orders compare equal. The bytes 2 'a' '=' 1 'b' give "a=" at offset 0
    // and "b" at offset 3.
    std::vector<std::string> dnssdAvahiTestEntries (const std::vector<std::uint8_t>& txt)
    {
        std::vector<std::string> entries;

        // Each step moves on by at least the length byte, so an empty entry cannot stall the loop.
        // A length that runs past the end is cut to what is there.
        for (size_t at = 0; at < txt.size(); at += 1 + txt[at])
            entries.emplace_back (txt.begin() + (long) at + 1, txt.begin() + (long) std::min (txt.size(), at + 1 + txt[at]));

        std::sort (entries.begin(), entries.end());
        return entries;
    }

    int dnssdAvahiTestCount (const char* folder)
    {
        // Starts at -2 to leave out the entries "." and "..". In /proc/self/fd the descriptor
        // opened for the listing is counted too, but in each call alike, so differences between
        // counts hold. A folder that cannot be opened gives -2.
        int count = -2;

        if (DIR* dir = opendir (folder))
        {
            while (readdir (dir) != nullptr)
                ++count;

            closedir (dir);
        }

        return count;
    }
}

//==============================================================================
// Each test runs with the querier (the platform's choice here) and with the
// daemon's back-end installed.
class DnssdAvahi : public ::testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        // Skipping returns from SetUp and keeps the test body from running; TearDown still runs.
        if (std::getenv ("KAVREL_AVAHI_RIG") == nullptr)
            GTEST_SKIP() << "needs the avahi mode of RunInNetworkNamespace.sh";

        ASSERT_NE (XDnsSdAdapterMulticastBackend(), nullptr) << "the mDNS port is shared with the daemon";

        // Chosen before the test starts any operation. In the other run nothing is set and the
        // adapter's own choice stands.
        if (throughDaemon())
            XDnsSdAdapter::XsetBackend (XDnsSdAdapterAvahiBackend());
    }

    // Puts the adapter back to its own choice, so that the back-end set for one test does not
    // carry over into the next.
    void TearDown() override { XDnsSdAdapter::XsetBackend (nullptr); }

    bool throughDaemon() const { return GetParam(); }
};

// Bool() yields false and true; the names make the back-end visible in the test's name.
INSTANTIATE_TEST_SUITE_P (Backends, DnssdAvahi, ::testing::Bool(),
                          [] (const auto& param) { return param.param ? "ThroughTheDaemon" : "OwnQuerier"; });

TEST_P (DnssdAvahi, BrowsesResolvesAndQueries)
{
    DnssdAvahiTestPublisher publisher;
    ASSERT_TRUE (publisher.ready());
    // The quotes here and the dot in the instance name below are characters that a careless
    // conversion to text would change or take for a separator.
    const std::vector<std::string> txt { "arcp_vers=2.7.41", "arcp_min=2.7.0", "router_info=Stage \"A\"" };
    ASSERT_TRUE (publisher.publish ("Stage.Box", txt));

    // A browse and a resolve on one connection.
    XDnsSdRef connection = nullptr;
    ASSERT_EQ (XDnsSdAdapter::XcreateConnection (&connection), XDnsSdNoError);
    DnssdAvahiTestSeen seen;
    XDnsSdRef browse = connection;
    ASSERT_EQ (XDnsSdAdapter::Xbrowse (&browse, XDnsSdFlagShareConnection, 0, "_netaudio-arc._udp.", "local",
                                       dnssdAvahiTestBrowsed, &seen),
               XDnsSdNoError);
    ASSERT_TRUE (kitServeDnsSd (connection, [&] { return ! seen.browsed.empty(); }));
    EXPECT_EQ (seen.browsed[0], "+Stage.Box _netaudio-arc._udp. local.");
    // kvav0 must exist in the namespace. The index found here is passed on to the resolve.
    EXPECT_EQ (seen.interfaceIndex, if_nametoindex ("kvav0"));

    XDnsSdRef resolve = connection;
    // The instance name goes in plain, as "Stage.Box". The full name comes back with the dot
    // escaped, because there an unescaped dot separates labels.
    ASSERT_EQ (XDnsSdAdapter::Xresolve (&resolve, XDnsSdFlagShareConnection, seen.interfaceIndex, "Stage.Box",
                                        "_netaudio-arc._udp.", "local", dnssdAvahiTestResolved, &seen),
               XDnsSdNoError);
    ASSERT_TRUE (kitServeDnsSd (connection, [&] { return seen.resolved; }));
    // Ends the resolve only. The browse on the same connection has to live on to see the
    // withdrawal below.
    XDnsSdAdapter::Xdeallocate (resolve);
    EXPECT_EQ (seen.fullName, "Stage\\.Box._netaudio-arc._udp.local.");
    EXPECT_EQ (seen.host, "dante-01.local.");
    EXPECT_EQ (seen.port, htons (4440));

    // The querier hands the record on as the link carries it; avahi's
    // library rebuilds it from a list of its own, in an order of its own.
    if (throughDaemon())
        EXPECT_EQ (dnssdAvahiTestEntries (seen.txt), dnssdAvahiTestEntries (danteTxtRecord (txt)));
    else
        EXPECT_EQ (seen.txt, danteTxtRecord (txt)) << "the TXT record in dns_sd's form, in order";

    // The address as the routing layer asks for it: an operation of its own,
    // with the long-lived and force-multicast flags.
    XDnsSdRef query = nullptr;
    // Not shared, so the query itself, and not the connection, is served until the answer comes.
    ASSERT_EQ (XDnsSdAdapter::XqueryRecord (&query, XDnsSdFlagLongLivedQuery | XDnsSdFlagForceMulticast, 0,
                                            "dante-01.local.", XDnsSdTypeA, XDnsSdClassIN, dnssdAvahiTestAnswered, &seen),
               XDnsSdNoError);
    ASSERT_TRUE (kitServeDnsSd (query, [&] { return seen.answered; }));
    XDnsSdAdapter::Xdeallocate (query);
    char address[INET_ADDRSTRLEN];
    EXPECT_STREQ (inet_ntop (AF_INET, &seen.address, address, sizeof (address)), "198.18.1.1");

    // A withdrawal reaches the browse.
    publisher.withdraw();
    // The one announcement is the first entry, so a second entry means that the removal has
    // arrived.
    ASSERT_TRUE (kitServeDnsSd (connection, [&] { return seen.browsed.size() >= 2; }));
    EXPECT_EQ (seen.browsed.back(), "-Stage.Box _netaudio-arc._udp. local.");
    XDnsSdAdapter::Xdeallocate (connection);
    EXPECT_EQ (XDnsSdAdapter::XopenOperations(), 0u);
}

TEST_P (DnssdAvahi, OperationsCostNoThreadAndOneDescriptorEach)
{
    // The client and its thread exist once the first operation has run.
    XDnsSdRef first = nullptr;
    DnssdAvahiTestSeen seen;
    // Stays open through the whole test, so that what the back-end sets up for its first operation
    // is already in the counts taken next.
    ASSERT_EQ (XDnsSdAdapter::Xbrowse (&first, 0, 0, "_netaudio-chan._udp.", "local", dnssdAvahiTestBrowsed, &seen),
               XDnsSdNoError);
    const int threads = dnssdAvahiTestCount ("/proc/self/task");
    const int descriptors = dnssdAvahiTestCount ("/proc/self/fd");

    // Fifty operations of their own: an eventfd each, no thread, no bus connection.
    std::vector<XDnsSdRef> resolves (50, nullptr);

    // No reply is waited for: what is measured is the cost of holding operations open. The
    // references start out null and each receives its own operation.
    for (size_t i = 0; i < resolves.size(); ++i)
        ASSERT_EQ (XDnsSdAdapter::Xresolve (&resolves[i], 0, 0, ("Box-" + std::to_string (i)).c_str(),
                                            "_netaudio-arc._udp.", "local", dnssdAvahiTestResolved, &seen),
                   XDnsSdNoError);

    EXPECT_EQ (dnssdAvahiTestCount ("/proc/self/task"), threads);
    EXPECT_EQ (dnssdAvahiTestCount ("/proc/self/fd"), descriptors + 50);

    // Fifty on one connection: one descriptor in all.
    XDnsSdRef connection = nullptr;
    ASSERT_EQ (XDnsSdAdapter::XcreateConnection (&connection), XDnsSdNoError);
    // Fifty copies of the connection; each is replaced by the operation started on it.
    std::vector<XDnsSdRef> shared (50, connection);

    for (size_t i = 0; i < shared.size(); ++i)
        ASSERT_EQ (XDnsSdAdapter::Xresolve (&shared[i], XDnsSdFlagShareConnection, 0, ("Box-" + std::to_string (i)).c_str(),
                                            "_netaudio-arc._udp.", "local", dnssdAvahiTestResolved, &seen),
                   XDnsSdNoError);

    // Fifty for the separate resolves and one for the connection make 51; the resolves sharing it
    // add none.
    EXPECT_EQ (dnssdAvahiTestCount ("/proc/self/fd"), descriptors + 51);
    EXPECT_EQ (dnssdAvahiTestCount ("/proc/self/task"), threads);

    // Only the separate resolves are released one by one. Those in shared end with their
    // connection and must not be released after it.
    for (auto ref : resolves)
        XDnsSdAdapter::Xdeallocate (ref);

    XDnsSdAdapter::Xdeallocate (connection);
    XDnsSdAdapter::Xdeallocate (first);
    // The starting count included the descriptor of the first browse, which is now gone too, hence
    // one less.
    EXPECT_EQ (dnssdAvahiTestCount ("/proc/self/fd"), descriptors - 1);
    EXPECT_EQ (XDnsSdAdapter::XopenOperations(), 0u);
}
