/*
 * Runs XSocketIO over real loopback TCP sockets, where a write can outrun its peer. One test
 * drains the receiving end on a second thread while the main thread writes, then compares the
 * bytes once that thread is joined. The other leaves the peer silent, so the write has to end by
 * its own time limit.
 */
#include "XNetworkTestSupport.h"

#include <network/core/XSocketIO.h>

#include <atomic>
#include <sys/socket.h>
#include <thread>

namespace
{
    /** A connected pair on the loopback interface, the sender's buffer kept
        small so that a few kilobytes fill it. */
    struct XSocketPair
    {
        XSocketPair()
        {
            // Port 0 lets the system pick a free port, which is then read back for the connect.
            // The handshake completes in the listen backlog, so connect can return before the
            // accept and one thread can do both.
            listener.createListener (0, "127.0.0.1");
            sender.connect ("127.0.0.1", listener.getBoundPort(), 2000);
            receiver.reset (listener.waitForNextConnection());

            int size = 4096;
            ::setsockopt (sender.getRawSocketHandle(), SOL_SOCKET, SO_SNDBUF, &size, sizeof (size));
            ::setsockopt (receiver->getRawSocketHandle(), SOL_SOCKET, SO_RCVBUF, &size, sizeof (size));
        }

        juce::StreamingSocket listener, sender;
        std::unique_ptr<juce::StreamingSocket> receiver;
    };
}

TEST_F (XNetworkTest, SocketWriteOfMoreThanTheSocketTakesWaitsAndSendsEveryByteInOrder)
{
    XSocketPair pair;
    ASSERT_NE (pair.receiver, nullptr);

    juce::MemoryBlock frame (96 * 1024);

    // The i / 251 term breaks the 256-byte period of i * 7: byte 0 is 0 but byte 256 is 1, so a
    // lost block of 256 shows.
    for (size_t i = 0; i < frame.getSize(); ++i)
        frame[i] = (char) (i * 7 + i / 251);

    juce::MemoryBlock arrived;              // the reader's until it is joined
    std::atomic<size_t> arrivedBytes { 0 };
    std::atomic<bool> reading { true };

    std::thread reader ([&]
    {
        char part[16384];

        while (reading && arrived.getSize() < frame.getSize())
        {
            const int n = XSocketIO::XreadAvailable (*pair.receiver, part, (int) sizeof (part), 50);

            if (n > 0)
            {
                arrived.append (part, (size_t) n);
                arrivedBytes = arrived.getSize();
            }
            else if (n < 0)
                break;
        }
    });

    int last = 0;
    const bool written = XSocketIO::XwriteAll (pair.sender, frame.getData(), (int) frame.getSize(), 3000, last);

    // The write ends once the socket has taken the last bytes, while the reader may still be
    // fetching them. Clearing reading at once could cut arrived short.
    for (int waited = 0; waited < 10000 && arrivedBytes < frame.getSize(); waited += 10)
        juce::Thread::sleep (10);

    reading = false;
    reader.join();

    EXPECT_TRUE (written);
    EXPECT_GT (last, 0);
    EXPECT_TRUE (arrived == frame);
}

TEST_F (XNetworkTest, SocketWriteToAPeerThatReadsNothingEndsAfterItsWaitAndAClosedOneAtOnce)
{
    XSocketPair pair;
    ASSERT_NE (pair.receiver, nullptr);

    // Fills both buffers: the peer never reads.
    juce::MemoryBlock frame (4 << 20);
    int last = 0;
    const auto began = juce::Time::getMillisecondCounterHiRes();
    EXPECT_FALSE (XSocketIO::XwriteAll (pair.sender, frame.getData(), (int) frame.getSize(), 200, last));
    const auto took = juce::Time::getMillisecondCounterHiRes() - began;

    EXPECT_GE (took, 150.0);
    EXPECT_LT (took, 5000.0);
    EXPECT_TRUE (XSocketIO::XwriteAll (pair.sender, frame.getData(), 0, 200, last));

    pair.sender.close();
    const auto again = juce::Time::getMillisecondCounterHiRes();
    // With a wait of 2000 ms, ending within 1000 shows that the failure did not sit the wait out.
    EXPECT_FALSE (XSocketIO::XwriteAll (pair.sender, frame.getData(), 16, 2000, last));
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - again, 1000.0);
}
