#include "DanteKitTestSupport.h"

#include <dante/kit/aud_event_loop.h>
#include <dante/kit/conmon_channels.h>
#include <dante/kit/dante_runtime.h>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <net/if.h>
#include <sys/select.h>
#include <sys/socket.h>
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
        ChannelsTestRig()
        {
            aud_env_new (AUD_ENV_FLAG_OWN_LOGGER, &env);
            dante_runtime_new (env, &runtime);

            // The two networks of the test namespace: dkv0 and the bridge.
            networks.count = 2;
            networks.networks[0].interface_index = if_nametoindex ("dkv0");
            networks.networks[1].interface_index = if_nametoindex ("dkbr0");
            aud_inet_aton ("10.211.0.1", &networks.networks[0].address_block[1]);
            aud_inet_aton ("10.211.0.2", &networks.networks[1].address_block[1]);
            set = conmon_channels_new (env, interfaces, &networks, 1u << CONMON_CHANNEL_TYPE_METERING, 0);
            channel = conmon_channels_get_channel (set, CONMON_CHANNEL_TYPE_METERING);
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
