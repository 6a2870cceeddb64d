#include "XNetworkTestSupport.h"

#include <network/udp/XUDPPortTable.h>

#include <algorithm>

namespace
{
    constexpr int UdpPortGatherC_port = 41403;

    /** Records each datagram; those starting with 'h' are heartbeats, which
        may wait a gathering pause. */
    struct XHeartbeatReceiver : XUDPPortReceiver
    {
        bool XdatagramArrived (const void* data, int size, const juce::String&, int) override
        {
            received.add (data, (size_t) size);
            return size > 0 && static_cast<const char*> (data)[0] == 'h';
        }

        XReceivedMessages received;
    };

    /** A port opened with the receiver and a long gathering pause, closed as a server would. */
    struct XGatheringPort
    {
        explicit XGatheringPort (int gatherMs)
            : port (XUDPPortTable::XgetInstance().XopenPort (UdpPortGatherC_port, &receiver))
        {
            if (port != nullptr)
                port->XsetGatherWindow (gatherMs);
        }

        ~XGatheringPort()  { XUDPPortTable::XgetInstance().XclosePort (port, &receiver); }

        bool sendTo (XTestUDPPeer& peer)
        {
            return port->Xsend ("x", 1, "127.0.0.1", peer.port()) == 1;
        }

        XHeartbeatReceiver receiver;
        XUDPPort* port = nullptr;
    };

    // Long enough that a datagram held by it could not arrive within the
    // waits below by chance.
    constexpr int UdpPortGatherC_longPauseMs = 20000;
    constexpr int UdpPortGatherC_heldMs = 400;
}

TEST_F (XNetworkTest, UDPPortGathersHeartbeatsUntilItSendsAndThenReadsAnswersAtOnce)
{
    XGatheringPort gathering (UdpPortGatherC_longPauseMs);
    ASSERT_NE (gathering.port, nullptr);
    XTestUDPPeer device;

    ASSERT_TRUE (device.send (UdpPortGatherC_port, "h1", 2));
    ASSERT_TRUE (gathering.receiver.received.waitForCount (1));

    // The port pauses after a read of heartbeats alone.
    ASSERT_TRUE (device.send (UdpPortGatherC_port, "h2", 2));
    juce::Thread::sleep (UdpPortGatherC_heldMs);
    EXPECT_EQ (gathering.receiver.received.count(), 1);

    // A send ends the pause, and what answers it comes through at once.
    ASSERT_TRUE (gathering.sendTo (device));
    ASSERT_TRUE (gathering.receiver.received.waitForCount (2, 3000));
    ASSERT_EQ (device.receive (3000).getSize(), 1u);
    ASSERT_TRUE (device.send (UdpPortGatherC_port, "h3", 2));
    EXPECT_TRUE (gathering.receiver.received.waitForCount (3, 3000));
}

TEST_F (XNetworkTest, UDPPortReadsOnWithoutPauseAfterAnyOtherDatagramOrABurst)
{
    // Short enough for the pause to end by itself in the test.
    constexpr int pauseMs = 5000;
    XGatheringPort gathering (pauseMs);
    ASSERT_NE (gathering.port, nullptr);
    XTestUDPPeer device;

    // An answer is read, then the heartbeat after it without a pause.
    ASSERT_TRUE (device.send (UdpPortGatherC_port, "a", 1));
    ASSERT_TRUE (gathering.receiver.received.waitForCount (1));
    ASSERT_TRUE (device.send (UdpPortGatherC_port, "h1", 2));
    ASSERT_TRUE (gathering.receiver.received.waitForCount (2, pauseMs / 2));

    // Paused now: a burst piles up and is read whole when the pause ends;
    // the reader reads on after it.
    constexpr int burst = XUDPPort::C_gatherBurst + 16;

    for (int i = 0; i < burst; ++i)
        ASSERT_TRUE (device.send (UdpPortGatherC_port, "h", 1));

    juce::Thread::sleep (UdpPortGatherC_heldMs);
    EXPECT_EQ (gathering.receiver.received.count(), 2);
    ASSERT_TRUE (gathering.receiver.received.waitForCount (2 + burst, 2 * pauseMs));
    ASSERT_TRUE (device.send (UdpPortGatherC_port, "h2", 2));
    EXPECT_TRUE (gathering.receiver.received.waitForCount (3 + burst, pauseMs / 2));
}

TEST_F (XNetworkTest, UDPPortInAGatheringPauseClosesAtOnce)
{
    const auto before = XthreadIds();
    auto gathering = std::make_unique<XGatheringPort> (UdpPortGatherC_longPauseMs);
    ASSERT_NE (gathering->port, nullptr);
    XTestUDPPeer device;

    ASSERT_TRUE (device.send (UdpPortGatherC_port, "h1", 2));
    ASSERT_TRUE (gathering->receiver.received.waitForCount (1));
    const auto threads = XnewThreadIds (before);
    ASSERT_FALSE (threads.empty());

    // The port's reader is the one thread the port started.
    const auto stillRunning = [&threads]
    {
        const auto now = XthreadIds();
        return std::any_of (threads.begin(), threads.end(), [&now] (long id) { return now.count (id) > 0; });
    };

    const auto taken = XmillisecondsTaken ([&]
    {
        gathering.reset();

        for (int i = 0; i < 300 && stillRunning(); ++i)
            juce::Thread::sleep (10);
    });

    EXPECT_FALSE (stillRunning());
    EXPECT_LT (taken, 3000);
}
