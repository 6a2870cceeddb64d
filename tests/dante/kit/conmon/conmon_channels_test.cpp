#include "../../DanteKitTestSupport.h"

#include <dante/kit/aud/aud_event_loop.h>
#include <dante/kit/conmon/conmon_channels.h>
#include <dante/kit/common/dante_runtime.h>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <net/if.h>
#include <sched.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <vector>

namespace
{
    /** A conmon message from a device, with a body of bodySize bytes. */
    std::vector<std::uint8_t> channelsTestMessage (std::uint16_t seqnum, std::uint16_t bodySize = 8)
    {
        std::vector<std::uint8_t> m (CONMON_MESSAGE_HEAD_SIZE + bodySize, 0);
        auto* head = reinterpret_cast<conmon_message_head*> (m.data());
        conmon_message_head_init (head, 0xFFFF, bodySize, CONMON_VENDOR_ID_AUDINATE);
        conmon_message_head_set_seqnum (head, seqnum);
        head->device_id.data[7] = 9;
        return m;
    }

    struct ChannelsTestRig
    {
        /** Over the two networks of the test namespace (dkv0 and the bridge,
            unless others are named), with one channel of type. */
        explicit ChannelsTestRig (conmon_channel_type type = CONMON_CHANNEL_TYPE_METERING,
                                  const char* first = "dkv0", const char* second = "dkbr0")
        {
            aud_env_new (AUD_ENV_FLAG_OWN_LOGGER, &env);
            dante_runtime_new (env, &runtime);

            networks.count = 2;
            const char* names[2] = { first, second };

            for (unsigned i = 0; i < 2; ++i)
            {
                networks.networks[i].interface_index = if_nametoindex (names[i]);

                if (aud_interface_get_by_index (&interfaces[i], networks.networks[i].interface_index) == AUD_SUCCESS
                    && interfaces[i].address.family == AUD_AF_INET)
                    networks.networks[i].address_block[1] = interfaces[i].address.address;
            }

            set = conmon_channels_new (env, interfaces, &networks, 1u << type, 0);
            channel = conmon_channels_get_channel (set, type);
            conmon_channel_set_message_callback (channel, [] (conmon_channel*, const conmon_message* m, std::uint16_t, void* context)
            {
                static_cast<ChannelsTestRig*> (context)->seqnums.push_back (conmon_message_head_get_seqnum (&m->head));
            }, this);
        }

        ~ChannelsTestRig()
        {
            conmon_channels_delete (set);
            dante_runtime_delete (runtime);
            aud_env_delete (env);
        }

        void pump()
        {
            for (int i = 0; i < 10; ++i)
            {
                dante_sockets sockets;
                dante_sockets_clear (&sockets);
                dante_runtime_get_sockets_and_timeout (runtime, &sockets, nullptr);
                timeval wait { 0, 10000 };
                select (sockets.count, &sockets.read_fds, &sockets.write_fds, nullptr, &wait);
                dante_runtime_process_with_sockets (runtime, &sockets);
            }
        }

        aud_env* env = nullptr;
        dante_runtime* runtime = nullptr;
        aud_interface interfaces[2] {};
        conmon_networks networks {};
        conmon_channels* set = nullptr;
        conmon_channel* channel = nullptr;
        std::vector<std::uint16_t> seqnums;
    };
}

TEST (ConmonChannels, OneCopyOfAMessageSeenOnBothNetworks)
{
    ChannelsTestRig rig;
    ASSERT_NE (rig.channel, nullptr);
    ASSERT_NE (rig.networks.networks[0].interface_index, 0u) << "runs in the Dante test namespace";
    ASSERT_EQ (conmon_channel_initialise_remote_unicast (rig.channel, 0), AUD_SUCCESS);
    const auto* addresses = conmon_channel_get_addresses (rig.channel);
    EXPECT_EQ (addresses->count, 2);
    EXPECT_EQ (addresses->entries[1].port, conmon_channel_get_unicast_port (rig.channel));

    aud_sockaddr from0 {}, from1 {}, to {};
    aud_sockaddr_init (&from0, AUD_AF_INET, "10.211.0.50", 8800);
    aud_sockaddr_init (&from1, AUD_AF_INET, "10.211.1.50", 8800);
    aud_sockaddr_init (&to, AUD_AF_INET, "10.211.0.1", 0);
    const auto m = channelsTestMessage (77);
    conmon_channel_process_datagram (rig.channel, m.data(), m.size(), &from0, &to, rig.networks.networks[0].interface_index);
    conmon_channel_process_datagram (rig.channel, m.data(), m.size(), &from1, &to, rig.networks.networks[1].interface_index);
    EXPECT_EQ (rig.seqnums, std::vector<std::uint16_t> ({ 77 })) << "the copy from the second network is dropped";

    // Refusals: too short, a size that disagrees, an interface of no network,
    // a multicast destination on a unicast channel, a disabled channel.
    const auto next = channelsTestMessage (78);
    conmon_channel_process_datagram (rig.channel, next.data(), 23, &from0, &to, rig.networks.networks[0].interface_index);
    conmon_channel_process_datagram (rig.channel, next.data(), next.size() - 1, &from0, &to, rig.networks.networks[0].interface_index);
    conmon_channel_process_datagram (rig.channel, next.data(), next.size(), &from0, &to, 250);
    aud_sockaddr group {};
    aud_sockaddr_init (&group, AUD_AF_INET, "224.0.0.232", 0);
    conmon_channel_process_datagram (rig.channel, next.data(), next.size(), &from0, &group, rig.networks.networks[0].interface_index);
    conmon_channels_set_channel_enabled (rig.set, CONMON_CHANNEL_TYPE_METERING, 0);
    conmon_channel_process_datagram (rig.channel, next.data(), next.size(), &from0, &to, rig.networks.networks[0].interface_index);
    EXPECT_EQ (rig.seqnums.size(), 1u);
}

TEST (ConmonChannels, MeteringArrivesOnItsSocketOnce)
{
    ChannelsTestRig rig;
    ASSERT_EQ (conmon_channel_initialise_remote_unicast (rig.channel, 0), AUD_SUCCESS);
    conmon_channel_set_max_packets_per_process (rig.channel, 0);

    const int sender = socket (AF_INET, SOCK_DGRAM, 0);
    const auto m = channelsTestMessage (5);

    // The same message to both network addresses: on this machine both reach
    // the channel, and one copy is delivered.
    for (const char* address : { "10.211.0.1", "10.211.0.2", "127.0.0.1" })
    {
        sockaddr_in to {};
        to.sin_family = AF_INET;
        to.sin_port = htons (conmon_channel_get_unicast_port (rig.channel));
        inet_pton (AF_INET, address, &to.sin_addr);
        sendto (sender, m.data(), m.size(), 0, reinterpret_cast<sockaddr*> (&to), sizeof (to));
    }

    close (sender);
    rig.pump();
    EXPECT_EQ (rig.seqnums, std::vector<std::uint16_t> ({ 5 }));
}

TEST (ConmonChannels, SendingSocketsFollowTheChannelsThatSendMulticast)
{
    // Metering (unicast only) needs no sending socket.
    {
        ChannelsTestRig rig;
        ASSERT_EQ (conmon_channel_initialise_remote_unicast (rig.channel, 0), AUD_SUCCESS);
        EXPECT_EQ (conmon_channels_initialise (rig.set), AUD_SUCCESS);
        EXPECT_EQ (conmon_channels_get_tx_socket (rig.set, 0), -1);
        EXPECT_EQ (conmon_channels_get_tx_socket (rig.set, 1), -1);
    }

    // Serial sends multicast: one socket per network, sending through the
    // network's interface; the second network here (dkv2) has no address and
    // no carrier, so its interface is not set until it has both.
    ChannelsTestRig rig (CONMON_CHANNEL_TYPE_SERIAL, "dkv0", "dkv2");
    std::uint32_t group = 0;
    aud_inet_aton ("224.0.0.232", &group);
    ASSERT_EQ (conmon_channel_initialise_remote_multicast (rig.channel, 0, group), AUD_SUCCESS);
    ASSERT_EQ (conmon_channels_initialise (rig.set), AUD_SUCCESS);

    const int first = conmon_channels_get_tx_socket (rig.set, 0);
    ASSERT_GE (first, 0);
    EXPECT_GE (conmon_channels_get_tx_socket (rig.set, 1), 0);
    EXPECT_EQ (conmon_channels_is_tx_interface_set (rig.set, 0), 1);
    EXPECT_EQ (conmon_channels_is_tx_interface_set (rig.set, 1), 0);

    in_addr sending {};
    socklen_t length = sizeof (sending);
    ASSERT_EQ (getsockopt (first, IPPROTO_IP, IP_MULTICAST_IF, &sending, &length), 0);
    EXPECT_EQ (sending.s_addr, rig.interfaces[0].address.address);
    unsigned char loop = 1;
    length = sizeof (loop);
    ASSERT_EQ (getsockopt (first, IPPROTO_IP, IP_MULTICAST_LOOP, &loop, &length), 0);
    EXPECT_EQ (loop, 0) << "the set's multicast loopback is off";

    // The first network's link goes down: its interface stays set. The second
    // gets an address and a link: set at the next address change.
    rig.interfaces[0].usable = 0;
    aud_sockaddr_init (&rig.interfaces[1].address, AUD_AF_INET, "10.211.0.2", 0);
    rig.interfaces[1].usable = 1;
    conmon_channels_on_address_change (rig.set);
    EXPECT_EQ (conmon_channels_is_tx_interface_set (rig.set, 0), 1);
    EXPECT_EQ (conmon_channels_is_tx_interface_set (rig.set, 1), 1);

    // A network that joins later gets its socket at the address change.
    conmon_channels_terminate (rig.set);
    rig.networks.count = 1;
    ASSERT_EQ (conmon_channels_initialise (rig.set), AUD_SUCCESS);
    EXPECT_EQ (conmon_channels_get_tx_socket (rig.set, 1), -1);
    rig.networks.count = 2;
    conmon_channels_on_address_change (rig.set);
    EXPECT_GE (conmon_channels_get_tx_socket (rig.set, 1), 0);
    EXPECT_EQ (conmon_channels_is_tx_interface_set (rig.set, 1), 1);

    // Closed with the link; made again (flag kept) on the next initialise.
    conmon_channels_terminate (rig.set);
    EXPECT_EQ (conmon_channels_get_tx_socket (rig.set, 0), -1);
    EXPECT_EQ (conmon_channels_get_tx_socket (rig.set, 1), -1);
    rig.interfaces[0].usable = 1;
    ASSERT_EQ (conmon_channels_initialise (rig.set), AUD_SUCCESS);
    EXPECT_GE (conmon_channels_get_tx_socket (rig.set, 0), 0);
    EXPECT_EQ (conmon_channels_is_tx_interface_set (rig.set, 0), 1);
}

namespace
{
    /** Runs shell commands; false when one failed. */
    bool channelsTestShell (const std::string& commands)
    {
        return std::system (commands.c_str()) == 0;
    }

    /** Waits for one byte on fd (up to 10 s); false when none came. */
    bool channelsTestWait (int fd)
    {
        fd_set set;
        FD_ZERO (&set);
        FD_SET (fd, &set);
        timeval wait { 10, 0 };
        char byte = 0;
        return select (fd + 1, &set, nullptr, nullptr, &wait) == 1 && read (fd, &byte, 1) == 1;
    }
}

TEST (ConmonChannels, AMessageArrivingOverTwoNetworksFromAnotherNamespaceIsDeliveredOnce)
{
    // A device in a network namespace of its own, joined to this one by two
    // veth pairs (one per Dante network), sends the same serial message on
    // both; a second message on one network only.
    ASSERT_TRUE (channelsTestShell ("ip link add kvn0 type veth peer name kvp0 && ip link add kvn1 type veth peer name kvp1"
                                    " && ip addr add 10.213.0.1/24 dev kvn0 && ip addr add 10.213.1.1/24 dev kvn1"
                                    " && ip link set kvn0 up && ip link set kvn1 up"
                                    " && for c in kvn0 kvn1; do echo 0 > /proc/sys/net/ipv4/conf/$c/rp_filter; done"));
    int toParent[2], toChild[2];
    ASSERT_EQ (pipe (toParent), 0);
    ASSERT_EQ (pipe (toChild), 0);
    const pid_t device = fork();
    ASSERT_GE (device, 0);

    if (device == 0)
    {
        int ok = unshare (CLONE_NEWNET) == 0 && write (toParent[1], "n", 1) == 1 && channelsTestWait (toChild[0])
                 && channelsTestShell ("ip link set lo up && ip addr add 10.213.0.2/24 dev kvp0 && ip addr add 10.213.1.2/24 dev kvp1"
                                       " && ip link set kvp0 up && ip link set kvp1 up")
                 && write (toParent[1], "c", 1) == 1 && channelsTestWait (toChild[0]);
        const int s = socket (AF_INET, SOCK_DGRAM, 0);
        sockaddr_in to {};
        to.sin_family = AF_INET;
        to.sin_port = htons (8705);
        inet_pton (AF_INET, "224.0.0.232", &to.sin_addr);
        const struct { const char* from; std::uint16_t seqnum; } sends[] = { { "10.213.0.2", 40 }, { "10.213.1.2", 40 },
                                                                             { "10.213.1.2", 41 } };

        for (const auto& send : sends)
        {
            in_addr from {};
            inet_pton (AF_INET, send.from, &from);
            const auto m = channelsTestMessage (send.seqnum);
            ok = ok && setsockopt (s, IPPROTO_IP, IP_MULTICAST_IF, &from, sizeof (from)) == 0
                 && sendto (s, m.data(), m.size(), 0, reinterpret_cast<sockaddr*> (&to), sizeof (to)) == (ssize_t) m.size();
        }

        _exit (ok ? 0 : 1);
    }

    ASSERT_TRUE (channelsTestWait (toParent[0]));
    ASSERT_TRUE (channelsTestShell ("ip link set kvp0 netns " + std::to_string (device) + " && ip link set kvp1 netns "
                                    + std::to_string (device)));
    ASSERT_EQ (write (toChild[1], "m", 1), 1);
    ASSERT_TRUE (channelsTestWait (toParent[0]));

    // Both links carry before the channel joins the group on each.
    for (int i = 0; i < 50 && ! channelsTestShell ("ip link show kvn0 | grep -q LOWER_UP && ip link show kvn1 | grep -q LOWER_UP"); ++i)
        usleep (100000);

    ChannelsTestRig rig (CONMON_CHANNEL_TYPE_SERIAL, "kvn0", "kvn1");
    ASSERT_EQ (rig.interfaces[1].usable, 1u);
    std::uint32_t group = 0;
    aud_inet_aton ("224.0.0.232", &group);
    ASSERT_EQ (conmon_channel_initialise_remote_multicast (rig.channel, 8705, group), AUD_SUCCESS);

    // A plain socket beside the channel counts the copies that arrive.
    const int counter = socket (AF_INET, SOCK_DGRAM, 0);
    const int on = 1;
    setsockopt (counter, SOL_SOCKET, SO_REUSEADDR, &on, sizeof (on));
    setsockopt (counter, SOL_SOCKET, SO_REUSEPORT, &on, sizeof (on));
    sockaddr_in any {};
    any.sin_family = AF_INET;
    any.sin_port = htons (8705);
    ASSERT_EQ (bind (counter, reinterpret_cast<sockaddr*> (&any), sizeof (any)), 0);

    for (const auto& iface : rig.interfaces)
    {
        ip_mreq join {};
        join.imr_multiaddr.s_addr = group;
        join.imr_interface.s_addr = iface.address.address;
        ASSERT_EQ (setsockopt (counter, IPPROTO_IP, IP_ADD_MEMBERSHIP, &join, sizeof (join)), 0);
    }

    ASSERT_EQ (write (toChild[1], "s", 1), 1);

    int status = -1;
    waitpid (device, &status, 0);
    EXPECT_EQ (status, 0) << "the device could not send";

    for (int i = 0; i < 20 && rig.seqnums.size() < 2; ++i)
        rig.pump();

    EXPECT_EQ (rig.seqnums, std::vector<std::uint16_t> ({ 40, 41 }));

    int copies = 0;
    std::uint8_t datagram[64];

    while (recv (counter, datagram, sizeof (datagram), MSG_DONTWAIT) > 0)
        ++copies;

    EXPECT_EQ (copies, 3) << "message 40 arrived over both networks";

    for (int fd : { counter, toParent[0], toParent[1], toChild[0], toChild[1] })
        close (fd);
}
