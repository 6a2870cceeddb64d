#include <dante/kit/aud/aud_interface.h>
#include <dante/kit/aud/aud_socket.h>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cstring>
#include <poll.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
    // The result is in network byte order, ready for in_addr::s_addr. Helpers that return a value
    // have to use EXPECT, since a GoogleTest ASSERT can only return from a void function; after
    // bad text the caller goes on with address 0.
    std::uint32_t ipv4 (const char* text)
    {
        std::uint32_t address = 0;
        EXPECT_EQ (aud_inet_aton (text, &address), AUD_SUCCESS) << text;
        return address;
    }

    std::string text (const aud_sockaddr& addr)
    {
        char buffer[128];
        // The returned pointer refers to the local buffer, so the text has to be copied into the
        // std::string before the function ends.
        return aud_sockaddr_to_string (&addr, buffer, sizeof (buffer));
    }

    // Waits for a datagram with a limit, so that a lost one fails the test instead of leaving it
    // stuck in a blocking receive. A time-out (0) and a poll error (-1) both give false.
    bool readable (int socket, int timeoutMs = 2000)
    {
        pollfd p { socket, POLLIN, 0 };
        return poll (&p, 1, timeoutMs) == 1;
    }

    bool fileExists (const char* path)
    {
        struct stat info {};
        return stat (path, &info) == 0;
    }

    /** A UDP socket bound to address:port (0 for any port). */
    int boundSocket (const char* address, std::uint16_t port = 0)
    {
        aud_sockaddr addr {};
        EXPECT_EQ (aud_sockaddr_init (&addr, AUD_AF_INET, address, port), AUD_SUCCESS);
        // The handle starts at -1, so a failed bind hands -1 to the caller. The caller owns the
        // socket and has to close it.
        int socket = -1;
        EXPECT_EQ (aud_socket_bind_datagram (&socket, &addr), AUD_SUCCESS);
        return socket;
    }

    // Looks an interface up by exact name and returns a copy of its entry. If none matches, the
    // result stays value-initialised and the name check below fails the test.
    aud_interface interfaceNamed (const char* name)
    {
        aud_interface* list = nullptr;
        std::uint32_t count = 0;
        aud_interface result {};
        EXPECT_EQ (aud_interface_list (&list, &count), AUD_SUCCESS);

        for (std::uint32_t i = 0; i < count; ++i)
            if (std::strcmp (list[i].name, name) == 0)
                result = list[i];

        // The list belongs to the caller and is freed here, which is why the match was copied out
        // first.
        aud_interface_list_free (list);
        EXPECT_STREQ (result.name, name);
        return result;
    }
}

TEST (AudSockaddr, TextFormsAndComparisons)
{
    char buffer[64];
    // The longest IPv4 text has 15 characters and needs a 16th byte for the terminator: 15 bytes
    // give null, 16 succeed.
    EXPECT_EQ (aud_inet_ntoa (ipv4 ("255.255.255.255"), buffer, 15), nullptr);
    EXPECT_STREQ (aud_inet_ntoa (ipv4 ("255.255.255.255"), buffer, 16), "255.255.255.255");
    EXPECT_STREQ (aud_inet_ntoa (ipv4 ("10.0.0.1"), buffer, 16), "10.0.0.1");

    std::uint32_t address = 0;
    EXPECT_EQ (aud_inet_aton ("not an address", &address), AUD_ERR_INVALIDPARAMETER);
    // The short form is accepted: the last number fills the remaining bytes, so 127.1 means
    // 127.0.0.1.
    EXPECT_EQ (aud_inet_aton ("127.1", &address), AUD_SUCCESS);
    EXPECT_EQ (address, ipv4 ("127.0.0.1"));

    aud_sockaddr a {}, b {}, unspecified {};
    ASSERT_EQ (aud_sockaddr_init (&a, AUD_AF_INET, "10.1.2.3", 8700), AUD_SUCCESS);
    EXPECT_EQ (text (a), "10.1.2.3:8700 (len=16)");
    EXPECT_EQ (aud_sockaddr_port (&a), 8700);
    // The full text is 22 characters long. When it doesn't fit, the buffer comes back holding an
    // empty string, not a cut-off address.
    EXPECT_EQ (aud_sockaddr_to_string (&a, buffer, 15), buffer);
    EXPECT_STREQ (buffer, "");

    ASSERT_EQ (aud_sockaddr_init (&b, AUD_AF_INET, "10.1.2.3", 8701), AUD_SUCCESS);
    EXPECT_FALSE (aud_sockaddr_equal (&a, &b));
    // The addresses differed in the port alone, so equality covers the port as well as the
    // address.
    EXPECT_EQ (aud_sockaddr_set_port (&b, 8700), AUD_SUCCESS);
    EXPECT_TRUE (aud_sockaddr_equal (&a, &b));
    aud_sockaddr_init_null (&unspecified);
    // An unspecified address equals nothing, not even itself, so two unset addresses can't pass
    // for a match.
    EXPECT_FALSE (aud_sockaddr_equal (&unspecified, &unspecified));
    EXPECT_FALSE (aud_sockaddr_equal (&a, nullptr));
    EXPECT_EQ (aud_sockaddr_set_port (&unspecified, 1), AUD_ERR_AFNOSUPPORT);
    EXPECT_EQ (aud_sockaddr_port (&unspecified), 0);

    EXPECT_EQ (aud_sockaddr_init_unspec (&a, AUD_AF_UNSPEC, 1), AUD_ERR_INVALIDPARAMETER);
    EXPECT_EQ (aud_sockaddr_init_unspec (&a, AUD_AF_LOCAL, 1), AUD_ERR_NOTSUPPORTED);
    EXPECT_EQ (aud_sockaddr_init (&a, AUD_AF_INET, "300.1.1.1", 1), AUD_ERR_INVALIDPARAMETER);
    ASSERT_EQ (aud_sockaddr_init_unspec (&a, AUD_AF_INET, 9875), AUD_SUCCESS);
    EXPECT_EQ (text (a), "0.0.0.0:9875 (len=16)");

    in_addr system {};
    system.s_addr = ipv4 ("239.69.1.2");
    ASSERT_EQ (aud_sockaddr_init_inaddr (&a, &system, 5004), AUD_SUCCESS);
    EXPECT_EQ (text (a), "239.69.1.2:5004 (len=16)");
    EXPECT_TRUE (aud_sockaddr_is_multicast (&a));

    EXPECT_TRUE (aud_inaddr_is_multicast (ipv4 ("224.0.0.1")));
    EXPECT_TRUE (aud_inaddr_is_multicast (ipv4 ("239.255.255.255")));
    EXPECT_FALSE (aud_inaddr_is_multicast (ipv4 ("240.0.0.1")));
    EXPECT_FALSE (aud_inaddr_is_multicast (ipv4 ("192.168.1.1")));

    ASSERT_EQ (aud_sockaddr_init_dns_datagram (&a, AUD_AF_INET, "127.0.0.1", "8900"), AUD_SUCCESS);
    EXPECT_EQ (text (a), "127.0.0.1:8900 (len=16)");
    EXPECT_EQ (aud_sockaddr_init_dns_datagram (&a, AUD_AF_LOCAL, "127.0.0.1", "8900"), AUD_ERR_NOTSUPPORTED);
}

TEST (AudSockaddr, LocalPaths)
{
    aud_sockaddr local {};
    ASSERT_EQ (aud_sockaddr_init_unix (&local, "/run/some.sock"), AUD_SUCCESS);
    EXPECT_STREQ (aud_sockaddr_unix_path (&local), "/run/some.sock");
    // The length counts the two-byte family field, the path and its terminator: 14 characters + 3
    // = 17.
    EXPECT_EQ (local.length, std::strlen ("/run/some.sock") + 3);
    EXPECT_EQ (text (local), "/run/some.sock");

    char cwd[4096];
    ASSERT_NE (getcwd (cwd, sizeof (cwd)), nullptr);
    const std::string relative = std::string (cwd) + "/relative.sock";

    // A relative path is stored with the working directory in front. The check is skipped where
    // that directory is so long that the joined path might not fit.
    if (relative.size() <= 103)
    {
        ASSERT_EQ (aud_sockaddr_set_unix_path (&local, "relative.sock"), AUD_SUCCESS);
        EXPECT_EQ (std::string (local.path), relative);
    }

    // With its slash this path has 110 characters, more than the 108 bytes Linux has for a local
    // socket path. It is refused, not silently shortened into another file's name.
    EXPECT_EQ (aud_sockaddr_set_unix_path (&local, ("/" + std::string (109, 'p')).c_str()), AUD_ERR_TRUNCATED);

    aud_sockaddr inet {};
    aud_sockaddr_init_inet (&inet, 0, 1);
    EXPECT_EQ (aud_sockaddr_set_unix_path (&inet, "/x"), AUD_ERR_INVALIDPARAMETER);
    EXPECT_EQ (aud_sockaddr_unix_path (&inet), nullptr);

    // An unnamed local socket lives in a folder of this user's only, not under
    // a guessable name in the shared temporary folder; closing deletes it.
    int socket = -1;
    aud_sockaddr bound {};
    ASSERT_EQ (aud_socket_bind_auto_datagram (&socket, AUD_AF_LOCAL, &bound), AUD_SUCCESS);
    const std::string path = bound.path;
    EXPECT_TRUE (fileExists (path.c_str()));

    const std::string folder = path.substr (0, path.rfind ('/'));
    // The keyword struct is needed because the function stat hides the type of the same name.
    struct stat info {};
    ASSERT_EQ (stat (folder.c_str(), &info), 0);
    // The mask leaves the permission bits without the file type; 0700 lets the owner alone in.
    EXPECT_EQ (info.st_mode & 0777, 0700u) << folder;
    EXPECT_NE (folder, "/tmp");

    aud_sockaddr name {};
    EXPECT_EQ (aud_socket_get_name (socket, &name), AUD_SUCCESS);
    EXPECT_TRUE (aud_sockaddr_equal (&name, &bound));

    EXPECT_EQ (aud_socket_close (&socket), AUD_SUCCESS);
    EXPECT_EQ (socket, -1);
    EXPECT_FALSE (fileExists (path.c_str()));
    // Closing a handle that is already -1 succeeds, so clean-up code may close twice. A null
    // pointer to the handle is an error.
    EXPECT_EQ (aud_socket_close (&socket), AUD_SUCCESS);
    EXPECT_EQ (aud_socket_close (nullptr), AUD_ERR_INVALIDPARAMETER);

    EXPECT_EQ (aud_socket_bind_auto_datagram (&socket, AUD_AF_INET, nullptr), AUD_ERR_NOTSUPPORTED);
}

TEST (AudSocket, OptionsAndParameterChecks)
{
    int socket = -1;
    ASSERT_EQ (aud_socket_init_datagram (&socket, AUD_AF_INET), AUD_SUCCESS);
    EXPECT_TRUE (aud_socket_is_valid (socket));
    // The handle still holds an open socket, so opening into it again is refused; otherwise the
    // first descriptor would be overwritten and leak.
    EXPECT_EQ (aud_socket_init_datagram (&socket, AUD_AF_INET), AUD_ERR_INVALIDPARAMETER);
    EXPECT_EQ (aud_socket_init_datagram (nullptr, AUD_AF_INET), AUD_ERR_INVALIDPARAMETER);

    int value = -1;
    socklen_t length = sizeof (value);
    EXPECT_EQ (aud_socket_set_reuse_address (socket, 1), AUD_SUCCESS);
    getsockopt (socket, SOL_SOCKET, SO_REUSEADDR, &value, &length);
    EXPECT_NE (value, 0);
    // The argument is a mode and not a boolean: 1 turns address reuse on, while 2 turns it off, as
    // the option read back shows.
    EXPECT_EQ (aud_socket_set_reuse_address (socket, 2), AUD_SUCCESS);
    getsockopt (socket, SOL_SOCKET, SO_REUSEADDR, &value, &length);
    EXPECT_EQ (value, 0);

    // Joining needs a multicast group, so an ordinary host address is refused. A null interface is
    // allowed for a real group.
    EXPECT_EQ (aud_socket_add_membership (socket, ipv4 ("192.168.1.1"), nullptr), AUD_ERR_INVALIDPARAMETER);
    EXPECT_EQ (aud_socket_add_membership (socket, ipv4 ("239.255.255.255"), nullptr), AUD_SUCCESS);
    EXPECT_EQ (aud_socket_set_multicast_interface (socket, nullptr), AUD_SUCCESS);
    EXPECT_EQ (aud_socket_set_multicast_loopback (socket, 1), AUD_SUCCESS);

    EXPECT_EQ (aud_socket_set_blocking (socket, false), AUD_SUCCESS);
    char buffer[16];
    size_t size = sizeof (buffer);
    // Nothing was sent to this socket, so a non-blocking receive finds it empty at once; callers
    // see the same code as for an elapsed time-out.
    EXPECT_EQ (aud_socket_recv (socket, buffer, &size), AUD_ERR_TIMEDOUT) << "would block reads as timed out";
    EXPECT_EQ (aud_socket_recv (-1, buffer, &size), AUD_ERR_INVALIDPARAMETER);
    EXPECT_EQ (aud_socket_recv (socket, nullptr, &size), AUD_ERR_INVALIDPARAMETER);

    EXPECT_EQ (aud_socket_close (&socket), AUD_SUCCESS);

    aud_sockaddr unreachable {};
    aud_sockaddr_init (&unreachable, AUD_AF_INET, "127.0.0.1", 1);
    // Connecting a UDP socket only records the peer and sends nothing, so it succeeds even with no
    // listener on port 1.
    EXPECT_EQ (aud_socket_connect_datagram (&socket, &unreachable), AUD_SUCCESS);
    aud_socket_close (&socket);

    aud_sockaddr taken {};
    int first = boundSocket ("127.0.0.1");
    ASSERT_EQ (aud_socket_get_name (first, &taken), AUD_SUCCESS);
    EXPECT_EQ (aud_socket_bind_datagram (&socket, &taken), AUD_ERR_ADDRINUSE);
    EXPECT_EQ (socket, -1) << "a failed bind closes its socket";
    aud_socket_close (&first);
}

TEST (AudSocket, LoopbackDatagramArrivesWithItsDestinationAndInterface)
{
    int receiver = boundSocket ("127.0.0.1");
    int sender = boundSocket ("127.0.0.1");
    aud_sockaddr to {}, from {};
    ASSERT_EQ (aud_socket_get_name (receiver, &to), AUD_SUCCESS);
    ASSERT_EQ (aud_socket_get_name (sender, &from), AUD_SUCCESS);

    // Sends one text and waits until it can be read, so the receive that follows finds it there.
    // The size goes in as the length to send and comes back as the length sent.
    auto sendOne = [&] (const char* data)
    {
        size_t size = std::strlen (data);
        EXPECT_EQ (aud_socket_sendto (sender, data, &size, &to), AUD_SUCCESS);
        EXPECT_EQ (size, std::strlen (data));
        EXPECT_TRUE (readable (receiver));
    };

    // Without the options only the source comes back.
    sendOne ("plain");
    char buffer[64] = {};
    size_t size = sizeof (buffer);
    aud_recv_destination where {};
    where.flags = AUD_RECV_DEST_SOURCE | AUD_RECV_DEST_DESTINATION | AUD_RECV_DEST_IFINDEX;
    ASSERT_EQ (aud_socket_recv_destination (receiver, buffer, &size, &where), AUD_SUCCESS);
    EXPECT_EQ (size, 5u);
    // The flags go in as what is wanted and come back as what was filled in, so a caller has to
    // test them before reading a field.
    EXPECT_EQ (where.flags, (std::uint32_t) AUD_RECV_DEST_SOURCE);
    EXPECT_TRUE (aud_sockaddr_equal (&where.source, &from));

    ASSERT_EQ (aud_socket_set_recv_destination (receiver, true), AUD_SUCCESS);
    sendOne ("with destination");
    char name[16] = {};
    // The size was overwritten with the last datagram's length, 5. Without this reset the call
    // would be told the buffer holds 5 bytes.
    size = sizeof (buffer);
    where = {};
    where.flags = AUD_RECV_DEST_SOURCE | AUD_RECV_DEST_DESTINATION | AUD_RECV_DEST_IFINDEX
                | AUD_RECV_DEST_IFNAME | AUD_RECV_DEST_TTL;
    where.ifname = name;
    where.ifnameSize = sizeof (name);
    ASSERT_EQ (aud_socket_recv_destination (receiver, buffer, &size, &where), AUD_SUCCESS);
    EXPECT_EQ (std::string (buffer, size), "with destination");
    // All five requested flags come back: 1 + 2 + 4 + 8 + 16 = 31.
    EXPECT_EQ (where.flags, 31u);
    EXPECT_EQ (where.destination.address, ipv4 ("127.0.0.1"));
    // The destination comes without a port, although the datagram was sent to the receiver's own;
    // code that needs the port has to ask the socket for its name.
    EXPECT_EQ (aud_sockaddr_port (&where.destination), 0);
    EXPECT_EQ (where.ifindex, 1);
    EXPECT_STREQ (name, "lo");
    // 64 is the usual Linux default for unicast, and loopback passes no router that would lower
    // it.
    EXPECT_EQ (where.ttl, 64);
    EXPECT_TRUE (aud_sockaddr_equal (&where.source, &from));

    // A name buffer too small keeps what fits, terminated.
    sendOne ("short name");
    // "lo" needs three bytes with its terminator. The buffer starts full of 'x', so the end of the
    // string must come from the call itself.
    char tiny[2] = { 'x', 'x' };
    size = sizeof (buffer);
    where = {};
    where.flags = AUD_RECV_DEST_IFNAME;
    where.ifname = tiny;
    where.ifnameSize = sizeof (tiny);
    ASSERT_EQ (aud_socket_recv_destination (receiver, buffer, &size, &where), AUD_SUCCESS);
    EXPECT_STREQ (tiny, "l");

    aud_socket_close (&receiver);
    aud_socket_close (&sender);
}

TEST (AudSocket, MulticastJoinedOnAVethReceivesTheGroupDatagram)
{
    const aud_interface veth = interfaceNamed ("dkv0");
    const aud_interface bridge = interfaceNamed ("dkbr0");
    const std::uint32_t group = ipv4 ("239.254.17.3");

    // Bound to every local address, because a socket bound to one host address would not be given
    // datagrams addressed to the group.
    int receiver = boundSocket ("0.0.0.0");
    aud_sockaddr bound {};
    ASSERT_EQ (aud_socket_get_name (receiver, &bound), AUD_SUCCESS);
    ASSERT_EQ (aud_socket_add_membership (receiver, group, &veth), AUD_SUCCESS);
    ASSERT_EQ (aud_socket_set_recv_destination (receiver, true), AUD_SUCCESS);

    // Out of the bridge, over the veth pair, into dkv0: it arrives only because
    // dkv0 joined the group.
    int sender = boundSocket ("10.211.0.2");
    ASSERT_EQ (aud_socket_set_multicast_interface (sender, &bridge), AUD_SUCCESS);
    // With loopback off, the host doesn't hand its own copy of the datagram to local members, so
    // that shortcut can't make the test pass.
    ASSERT_EQ (aud_socket_set_multicast_loopback (sender, 0), AUD_SUCCESS);

    aud_sockaddr to {};
    // The group address is paired with the port the system gave the receiver; joining a group
    // selects an address, not a port.
    aud_sockaddr_init_inet (&to, group, aud_sockaddr_port (&bound));
    size_t size = 5;
    ASSERT_EQ (aud_socket_sendto (sender, "group", &size, &to), AUD_SUCCESS);
    ASSERT_TRUE (readable (receiver)) << "the group datagram did not arrive";

    char buffer[16] = {};
    size = sizeof (buffer);
    aud_recv_destination where {};
    where.flags = AUD_RECV_DEST_SOURCE | AUD_RECV_DEST_DESTINATION | AUD_RECV_DEST_IFINDEX;
    ASSERT_EQ (aud_socket_recv_destination (receiver, buffer, &size, &where), AUD_SUCCESS);
    EXPECT_EQ (std::string (buffer, size), "group");
    EXPECT_EQ (where.destination.address, group);
    // The reported index keeps only the low eight bits, hence the cast: an interface with index
    // 300 would be reported as 44.
    EXPECT_EQ (where.ifindex, (std::uint8_t) veth.index);
    EXPECT_EQ (where.source.address, ipv4 ("10.211.0.2"));

    aud_socket_close (&receiver);
    aud_socket_close (&sender);
}
