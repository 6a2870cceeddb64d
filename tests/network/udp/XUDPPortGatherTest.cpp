#include "XNetworkTestSupport.h"

#include <network/udp/XUDPPortTable.h>

#include <algorithm>
#include <cstring>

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

        /** device sends text; true once the receiver holds count datagrams. */
        bool reads (XTestUDPPeer& device, const char* text, int count, int timeoutMs = 5000)
        {
            return device.send (UdpPortGatherC_port, text, (int) std::strlen (text))
                   && receiver.received.waitForCount (count, timeoutMs);
        }

        /** device sends text; true when the receiver still holds count
            datagrams a while later (the port is pausing). */
        bool holdsBack (XTestUDPPeer& device, const char* text, int count)
        {
            if (! device.send (UdpPortGatherC_port, text, (int) std::strlen (text)))
                return false;

            juce::Thread::sleep (400);
            return receiver.received.count() == count;
        }

        XHeartbeatReceiver receiver;
        XUDPPort* port = nullptr;
    };

    // Long enough that a datagram held by it could not arrive within the
    // waits below by chance.
    constexpr int UdpPortGatherC_longPauseMs = 20000;
}

TEST_F (XNetworkTest, UDPPortGathersHeartbeatsUntilItSendsAndThenReadsAnswersAtOnce)
{
    XGatheringPort gathering (UdpPortGatherC_longPauseMs);
    ASSERT_NE (gathering.port, nullptr);
    XTestUDPPeer device;

    // The port pauses after a read of heartbeats alone.
    ASSERT_TRUE (gathering.reads (device, "h1", 1));
    EXPECT_TRUE (gathering.holdsBack (device, "h2", 1));

    // A send ends the pause, and what answers it comes through at once.
    ASSERT_TRUE (gathering.sendTo (device));
    ASSERT_TRUE (gathering.receiver.received.waitForCount (2, 3000));
    ASSERT_EQ (device.receive (3000).getSize(), 1u);
    EXPECT_TRUE (gathering.reads (device, "h3", 3, 3000));
}

TEST_F (XNetworkTest, UDPPortReadsOnWithoutPauseAfterAnyOtherDatagramOrABurst)
{
    // Short enough for the pause to end by itself in the test.
    constexpr int pauseMs = 5000;
    XGatheringPort gathering (pauseMs);
    ASSERT_NE (gathering.port, nullptr);
    XTestUDPPeer device;

    // An answer is read, then the heartbeat after it without a pause.
    ASSERT_TRUE (gathering.reads (device, "a", 1));
    ASSERT_TRUE (gathering.reads (device, "h1", 2, pauseMs / 2));

    // Paused now: a burst piles up and is read whole when the pause ends;
    // the reader reads on after it.
    constexpr int burst = XUDPPort::C_gatherBurst + 16;

    for (int i = 1; i < burst; ++i)
        ASSERT_TRUE (device.send (UdpPortGatherC_port, "h", 1));

    EXPECT_TRUE (gathering.holdsBack (device, "h", 2));
    ASSERT_TRUE (gathering.receiver.received.waitForCount (2 + burst, 2 * pauseMs));
    EXPECT_TRUE (gathering.reads (device, "h2", 3 + burst, pauseMs / 2));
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
