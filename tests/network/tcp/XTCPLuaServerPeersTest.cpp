#include "XNetworkTestSupport.h"

#include <network/tcp/XTCPServer.h>

#include <XLoopbackPeer.h>

#include <atomic>
#include <thread>

// Peers that hold a Lua driver's TCP server against a client that needs a
// place: at the rates and from as many addresses as the holders like.
using XTCPLuaServerPeersTest = XNetworkTest;

namespace
{
    /** Lists the connections and messages a Lua server reports. */
    struct XPeersRecorder : public XLuaNetworkListener
    {
        void XtcpLuaConnectionCreatedHandler (int, int, XTCPProcessor*, int) override    { ++created; }
        void XtcpLuaConnectionRemovedHandler (int, int, XTCPProcessor*, int) override    { ++removed; }

        void XtcpLuaMessageHandler (int, int, juce::MemoryBlock& message, unsigned int length) override
        {
            const juce::ScopedLock sl (lock);
            received += juce::String::fromUTF8 (static_cast<const char*> (message.getData()), (int) length);
        }

        void XtcpLuaClientMessageHandler (int, void*, int) override {}
        void XudpLuaMessageHandler (int, juce::MemoryBlock&, unsigned int) override {}

        bool hasReceived (const juce::String& text) const
        {
            const juce::ScopedLock sl (lock);
            return received.contains (text);
        }

        std::atomic<int> created { 0 }, removed { 0 };
        juce::CriticalSection lock;
        juce::String received;
    };

    /** A started Lua server on port, with its recorder; stopped when it goes. */
    struct XPeersServer
    {
        explicit XPeersServer (int portNumber) : server (portNumber, ok, 10)
        {
            server.XaddLuaListener (&recorder);
            server.startThread();
        }

        ~XPeersServer()
        {
            server.XstopServer();
            server.stopThread (10000);
        }

        XPeersRecorder recorder;
        bool ok = false;
        XTCPLuaServer server;
    };

    /** How one kind of holder behaves: from addresses 127.0.0.2 on, peers
        per address, each sending bytes every period (from periodMs to
        periodMs + spreadMs, differing between peers) and connecting again
        when it finds itself closed: at its next send, or with backAtOnce
        within 10 ms. */
    struct XHolders
    {
        const char* name;
        int addresses;
        int peersPerAddress;
        int bytes;
        int periodMs;
        int spreadMs;
        bool backAtOnce;
    };

    /** What a real client met: tries served and how long each took. */
    struct XTries
    {
        int served = 0;
        juce::Array<double> servedInMs;
    };

    constexpr int xTries = 5;
    constexpr double xTryLimitMs = 10000.0;

    double xNowMs()  { return juce::Time::getMillisecondCounterHiRes(); }

    /** Runs holders against a server on port, ticking it once a second as
        the network timer does; after they have held it for warmUpMs, a real
        client from 127.0.0.200 tries xTries times to have a request served,
        each try for up to xTryLimitMs, holding its connection until it is
        served or refused and reconnecting a second after a refusal, as a
        real client would. */
    XTries xRunAgainst (const XHolders& holders, int port, int warmUpMs)
    {
        XPeersServer running (port);
        XTries tries;

        if (! running.ok)
            return tries;

        struct XHolder
        {
            std::string source;
            int periodMs;
            double nextMs;
            std::unique_ptr<XLoopbackPeer> peer;
        };

        std::vector<XHolder> peers;
        const std::string bytes ((size_t) holders.bytes, 'h');

        for (int a = 0; a < holders.addresses; ++a)
        {
            for (int p = 0; p < holders.peersPerAddress; ++p)
            {
                const int n = (int) peers.size();
                const int period = holders.periodMs + (holders.spreadMs > 0 ? (n * 7919) % (holders.spreadMs + 1) : 0);
                peers.push_back ({ "127.0.0." + std::to_string (2 + a), period, xNowMs() + (n * 131) % period, nullptr });
                peers.back().peer = std::make_unique<XLoopbackPeer> (peers.back().source.c_str(), port);
                peers.back().peer->send (bytes);
            }
        }

        std::atomic<bool> done { false };
        std::thread holding ([&]
        {
            auto nextTick = xNowMs() + 1000.0;

            while (! done)
            {
                const auto now = xNowMs();

                if (now >= nextTick)
                {
                    running.server.XtimerCallback();
                    nextTick += 1000.0;
                }

                for (auto& holder : peers)
                {
                    const bool due = now >= holder.nextMs;

                    if ((! due && ! holders.backAtOnce) || (! due && ! holder.peer->closedNow()))
                        continue;

                    if (holder.peer->closedNow() || (due && ! holder.peer->send (bytes)))
                    {
                        holder.peer = std::make_unique<XLoopbackPeer> (holder.source.c_str(), port);
                        holder.peer->send (bytes);
                    }

                    if (due)
                        holder.nextMs = now + holder.periodMs;
                }

                juce::Thread::sleep (10);
            }
        });

        juce::Thread::sleep (warmUpMs);

        for (int t = 1; t <= xTries; ++t)
        {
            const auto request = "GET STATUS " + std::to_string (t) + "\r\n";
            const auto start = xNowMs();

            while (xNowMs() - start < xTryLimitMs)
            {
                const auto attempt = xNowMs();
                XLoopbackPeer client ("127.0.0.200", port);

                // A connection neither refused nor served yet may still wait
                // in the listening socket's queue behind the holders' own
                // comings: a real client waits for its answer, not a second.
                if (client.send (request))
                {
                    while (xNowMs() - start < xTryLimitMs && ! running.recorder.hasReceived (request) && ! client.closedNow())
                        juce::Thread::sleep (2);

                    if (running.recorder.hasReceived (request))
                    {
                        ++tries.served;
                        tries.servedInMs.add (xNowMs() - start);
                        break;
                    }
                }

                while (xNowMs() - attempt < 1000.0)
                    juce::Thread::sleep (10);
            }

            juce::Thread::sleep (1000);
        }

        done = true;
        holding.join();
        return tries;
    }
}

//==============================================================================
TEST_F (XTCPLuaServerPeersTest, ARealClientIsServedWithinTenSecondsWhateverTheRateOfThePeersHoldingTheServer)
{
    // The holders' rates are their own: the rule of the server counts no time.
    const XHolders cases[] = {
        { "32 peers of 4 addresses, 16 bytes every 4 s", 4, 8, 16, 4000, 0, false },
        { "32 peers of 4 addresses, 16 bytes every 2.5 s", 4, 8, 16, 2500, 0, false },
        { "256 peers of 32 addresses, a byte every 1 to 3 s, back at once when closed", 32, 8, 1, 1000, 2000, true },

        // One step past: twice as many addresses as places.
        { "128 peers of 64 addresses, a byte every 50 ms, back at once when closed", 64, 2, 1, 50, 0, true },
    };

    constexpr int count = (int) std::size (cases);
    XTries results[count];
    std::vector<std::thread> runs;

    // Each at its real pace, side by side, so that the whole stays within a minute.
    for (int i = 0; i < count; ++i)
        runs.emplace_back ([&, i] { results[i] = xRunAgainst (cases[i], 41301 + i, 6000); });

    for (auto& run : runs)
        run.join();

    for (int i = 0; i < count; ++i)
    {
        juce::StringArray times;

        for (auto ms : results[i].servedInMs)
            times.add (juce::String (juce::roundToInt (ms)) + " ms");

        std::printf ("%s: a real client served in %d of %d tries (%s)\n", cases[i].name, results[i].served, xTries,
                     times.joinIntoString (", ").toRawUTF8());
        EXPECT_EQ (results[i].served, xTries) << cases[i].name;

        for (auto ms : results[i].servedInMs)
            EXPECT_LT (ms, xTryLimitMs) << cases[i].name;
    }
}

TEST_F (XTCPLuaServerPeersTest, AClientThatHoldsItsConnectionAndSpeaksEveryFewSecondsKeepsItsPlaceAgainstPeersThatComeAndGo)
{
    constexpr int port = 41310;
    XPeersServer running (port);
    ASSERT_TRUE (running.ok);

    // 256 addresses, each holding a connection in turn: it closes it and
    // connects again, half of them sending a byte as they come. The server
    // is ticked once a second, as the network timer does.
    std::atomic<bool> done { false };
    std::atomic<int> connects { 0 };
    std::thread comingAndGoing ([&]
    {
        std::vector<std::unique_ptr<XLoopbackPeer>> peers (256);
        auto nextTick = xNowMs() + 1000.0;

        for (size_t i = 0; ! done; i = (i + 1) % peers.size())
        {
            if (xNowMs() >= nextTick)
            {
                running.server.XtimerCallback();
                nextTick += 1000.0;
            }

            peers[i].reset();
            const auto source = "127.0.2." + std::to_string (i);
            peers[i] = std::make_unique<XLoopbackPeer> (source.c_str(), port);
            ++connects;

            if (i % 2 == 0)
                peers[i]->send ("h");

            juce::Thread::sleep (2);
        }
    });

    // Once every address has come and gone twice, the client comes, holds
    // its connection and sends a whole command every 2 s; a newcomer comes
    // 3 s later and does the same. Each waits for its own command to be
    // handled before it sends the next, on a thread of its own: a newcomer
    // still waiting for its place must not keep the client silent.
    struct XSpeaker
    {
        const char* source;
        int comesAtSecond;
        std::unique_ptr<XLoopbackPeer> peer;
        double servedInMs = -1.0;
        bool kept = true;
    };

    XSpeaker speakers[] = { { "127.0.1.1", 0, nullptr }, { "127.0.1.2", 3, nullptr } };
    EXPECT_TRUE (XwaitUntil ([&] { return connects.load() >= 2 * 256; }, 20000));
    const auto start = xNowMs() - 1000.0;

    const auto speak = [&running, start, port] (XSpeaker& speaker)
    {
        for (int since = 0; speaker.comesAtSecond + 1 + since <= 7 && speaker.kept; since += 2)
        {
            const int second = speaker.comesAtSecond + 1 + since;

            while (xNowMs() - start < second * 1000.0)
                juce::Thread::sleep (5);

            const auto command = std::string (speaker.source) + " " + std::to_string (second) + "\r\n";
            const auto sent = xNowMs();

            if (since == 0)
                speaker.peer = std::make_unique<XLoopbackPeer> (speaker.source, port);
            else
                speaker.kept = ! speaker.peer->closedNow();

            speaker.kept = speaker.kept && speaker.peer->send (command)
                        && XwaitUntil ([&] { return running.recorder.hasReceived (command); }, 10000);

            if (since == 0 && speaker.kept)
                speaker.servedInMs = xNowMs() - sent;
        }

        // The client's place is looked at 0.5 s after its last command, the
        // newcomer's 1.5 s after its own, or as soon as each last command
        // has been handled.
        while (xNowMs() - start < 7500.0)
            juce::Thread::sleep (5);

        speaker.kept = speaker.kept && ! speaker.peer->closedNow();
    };

    std::thread client (speak, std::ref (speakers[0])), newcomer (speak, std::ref (speakers[1]));
    client.join();
    newcomer.join();
    done = true;
    comingAndGoing.join();

    std::printf ("against %d connections of 256 addresses: the client was served in %.0f ms and %s its place; "
                 "a newcomer was served in %.0f ms and %s its place\n", connects.load(),
                 speakers[0].servedInMs, speakers[0].kept ? "kept" : "lost", speakers[1].servedInMs, speakers[1].kept ? "kept" : "lost");

    for (const auto& speaker : speakers)
    {
        EXPECT_TRUE (speaker.kept) << speaker.source;
        EXPECT_GE (speaker.servedInMs, 0.0) << speaker.source;
        EXPECT_LT (speaker.servedInMs, 10000.0) << speaker.source;
    }
}
