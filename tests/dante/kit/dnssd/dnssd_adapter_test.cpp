/*
 * Runs the calls of XDnsSdAdapter against DanteDnsSdFake and pins down who shares a socket, who
 * hears a reply and what a release ends. Each test sets up the fake, starts browses whose context
 * is a DnssdAdapterTestSeen, publishes instances and calls XprocessResult, which is where the
 * replies come in. The callback writes each reply into its context and may release a reference
 * from inside it, so that releases in the middle of a delivery are covered too. The adapter's and
 * the fake's counts of open operations show at the end of a test that nothing was left running.
 */
#include "../../DanteDnsSdFake.h"
#include "../../DanteTxtRecord.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
    const char* const dnssdAdapterTestArc = "_netaudio-arc._udp.";

    // Handed to a browse as a raw context pointer, so it must outlive that operation. Both release
    // requests work once.
    struct DnssdAdapterTestSeen
    {
        std::vector<std::string> names;
        XDnsSdRef releaseOnFirst = nullptr;   // released from inside the first reply
        bool releaseSelf = false;
    };

    void dnssdAdapterTestBrowsed (XDnsSdRef ref, std::uint32_t flags, std::uint32_t, std::int32_t error, const char* name,
                                  const char*, const char*, void* context)
    {
        auto* seen = static_cast<DnssdAdapterTestSeen*> (context);
        // An added instance gives "+One", a removed one "-One", and an error adds " error", so
        // comparing with plain names also proves that no reply carried an error.
        seen->names.push_back (std::string ((flags & XDnsSdFlagAdd) != 0 ? "+" : "-") + name
                               + (error != XDnsSdNoError ? " error" : ""));

        if (seen->releaseOnFirst != nullptr)
        {
            XDnsSdAdapter::Xdeallocate (seen->releaseOnFirst);
            // Cleared so that the next reply through the same context does not release the
            // reference a second time.
            seen->releaseOnFirst = nullptr;
        }

        if (seen->releaseSelf)
        {
            seen->releaseSelf = false;
            XDnsSdAdapter::Xdeallocate (ref);
        }
    }

    DanteDnsSdFake::Instance dnssdAdapterTestDevice (const std::string& name)
    {
        DanteDnsSdFake::Instance i;
        i.type = dnssdAdapterTestArc;
        i.name = name;
        i.txt = danteTxtRecord ({ "arcp_vers=2.7.41" });
        return i;
    }
}

//==============================================================================
TEST (DnssdAdapter, OperationsShareAConnectionAndItsSocket)
{
    DanteDnsSdFake dns;
    XDnsSdRef connection = nullptr;
    ASSERT_EQ (XDnsSdAdapter::XcreateConnection (&connection), XDnsSdNoError);
    const int socket = XDnsSdAdapter::XsocketOf (connection);
    ASSERT_GE (socket, 0);

    // Sharing needs a connection in *out; an operation is not one.
    XDnsSdRef none = nullptr;
    DnssdAdapterTestSeen first, second;
    EXPECT_EQ (XDnsSdAdapter::Xbrowse (&none, XDnsSdFlagShareConnection, 0, dnssdAdapterTestArc, "local",
                                       dnssdAdapterTestBrowsed, &first),
               XDnsSdBadParam);

    // The reference is both input and output: it goes in as the connection and comes back as the
    // new operation. Copies keep the connection itself at hand for processing and release.
    XDnsSdRef a = connection, b = connection;
    ASSERT_EQ (XDnsSdAdapter::Xbrowse (&a, XDnsSdFlagShareConnection, 0, dnssdAdapterTestArc, "local",
                                       dnssdAdapterTestBrowsed, &first),
               XDnsSdNoError);
    ASSERT_EQ (XDnsSdAdapter::Xbrowse (&b, XDnsSdFlagShareConnection, 0, dnssdAdapterTestArc, "local",
                                       dnssdAdapterTestBrowsed, &second),
               XDnsSdNoError);
    XDnsSdRef nested = a;
    EXPECT_EQ (XDnsSdAdapter::Xbrowse (&nested, XDnsSdFlagShareConnection, 0, dnssdAdapterTestArc, "local",
                                       dnssdAdapterTestBrowsed, &first),
               XDnsSdBadParam);
    // The refused call clears the caller's reference; a is unharmed because only its copy was
    // passed in.
    EXPECT_EQ (nested, nullptr);

    // The operations have no socket of their own and are processed through the connection.
    EXPECT_EQ (XDnsSdAdapter::XsocketOf (a), -1);
    EXPECT_EQ (XDnsSdAdapter::XprocessResult (a), XDnsSdBadReference);
    EXPECT_EQ (dns.openSockets(), 1);
    // The connection counts as an operation too: one connection and two browses make three.
    EXPECT_EQ (XDnsSdAdapter::XopenOperations(), 3u);

    dns.publish (dnssdAdapterTestDevice ("One"));
    dns.publish (dnssdAdapterTestDevice ("Two"));
    // One call delivers all that waits: two instances to each of two browses, four replies.
    ASSERT_EQ (XDnsSdAdapter::XprocessResult (connection), XDnsSdNoError);
    EXPECT_EQ (first.names, (std::vector<std::string> { "+One", "+Two" }));
    EXPECT_EQ (second.names, (std::vector<std::string> { "+One", "+Two" }));

    // An operation ended from inside another's reply gets nothing more, even
    // what already waited behind the shared socket.
    first.names.clear();
    second.names.clear();
    // The first browse ends the second while replies to both are waiting, so "+Three" must reach
    // only the first. The open count falls from 3 to 2.
    first.releaseOnFirst = b;
    dns.publish (dnssdAdapterTestDevice ("Three"));
    dns.publish (dnssdAdapterTestDevice ("Four"));
    ASSERT_EQ (XDnsSdAdapter::XprocessResult (connection), XDnsSdNoError);
    EXPECT_EQ (first.names, (std::vector<std::string> { "+Three", "+Four" }));
    EXPECT_TRUE (second.names.empty());
    EXPECT_EQ (XDnsSdAdapter::XopenOperations(), 2u);

    // Ending the connection ends what runs on it.
    XDnsSdAdapter::Xdeallocate (connection);
    // The browse behind a is not released by itself; the connection takes it along.
    EXPECT_EQ (XDnsSdAdapter::XopenOperations(), 0u);
    EXPECT_EQ (dns.openOperations(), 0);
}

TEST (DnssdAdapter, AConnectionEndedInsideItsOwnReplySilencesTheRest)
{
    DanteDnsSdFake dns;
    XDnsSdRef connection = nullptr;
    ASSERT_EQ (XDnsSdAdapter::XcreateConnection (&connection), XDnsSdNoError);
    DnssdAdapterTestSeen seen;
    XDnsSdRef browse = connection;
    ASSERT_EQ (XDnsSdAdapter::Xbrowse (&browse, XDnsSdFlagShareConnection, 0, dnssdAdapterTestArc, "local",
                                       dnssdAdapterTestBrowsed, &seen),
               XDnsSdNoError);
    dns.publish (dnssdAdapterTestDevice ("One"));
    dns.publish (dnssdAdapterTestDevice ("Two"));

    // Both instances already wait when the first reply releases the connection, so "+Two" is
    // dropped. The call must still return cleanly although the reference it was given has ended.
    seen.releaseOnFirst = connection;
    EXPECT_EQ (XDnsSdAdapter::XprocessResult (connection), XDnsSdNoError);
    EXPECT_EQ (seen.names, (std::vector<std::string> { "+One" }));
    EXPECT_EQ (XDnsSdAdapter::XopenOperations(), 0u);
    EXPECT_EQ (dns.openOperations(), 0);

    // Without the service, no connection.
    dns.connectionError = XDnsSdServiceNotRunning;
    XDnsSdRef refused = nullptr;
    EXPECT_EQ (XDnsSdAdapter::XcreateConnection (&refused), XDnsSdServiceNotRunning);
    EXPECT_EQ (refused, nullptr);
}

TEST (DnssdAdapter, AnOperationOfItsOwnMayEndInsideItsReply)
{
    DanteDnsSdFake dns;
    DnssdAdapterTestSeen seen;
    seen.releaseSelf = true;
    XDnsSdRef browse = nullptr;

    // Flags other than sharing change nothing.
    ASSERT_EQ (XDnsSdAdapter::Xbrowse (&browse, XDnsSdFlagLongLivedQuery | XDnsSdFlagForceMulticast, 0,
                                       dnssdAdapterTestArc, "local", dnssdAdapterTestBrowsed, &seen),
               XDnsSdNoError);
    // Without the sharing flag the browse has a socket of its own and is processed through its own
    // reference, unlike the operations on a connection.
    EXPECT_GE (XDnsSdAdapter::XsocketOf (browse), 0);
    dns.publish (dnssdAdapterTestDevice ("One"));
    dns.publish (dnssdAdapterTestDevice ("Two"));
    EXPECT_EQ (XDnsSdAdapter::XprocessResult (browse), XDnsSdNoError);
    EXPECT_EQ (seen.names, (std::vector<std::string> { "+One" }));
    EXPECT_EQ (XDnsSdAdapter::XopenOperations(), 0u);
    EXPECT_EQ (dns.openOperations(), 0);
}
