#include "XGenericPeer.h"

#include <network/generic/XTCPGenericClient.h>
#include <network/generic/XUDPGenericServer.h>
#include <network/udp/XUDPPortTable.h>

#include <base/parameters/XDSPGenericParameterID.h>

#include <atomic>
#include <random>

namespace
{
    /** A protocol of frame type with start and stop bytes, kept or not. */
    std::unique_ptr<XGenericProtocolDescription> framing (int frameType, const char* start, const char* stop, bool keep = true)
    {
        auto protocol = std::make_unique<XGenericProtocolDescription>();
        protocol->frameType = frameType;
        protocol->tcpKeep = keep;

        for (auto* list : { &protocol->startBytes, &protocol->stopBytes })
        {
            const auto bytes = XgenericBytes (list == &protocol->startBytes ? start : stop);
            list->replaceAll (bytes.data(), bytes.size());
        }

        return protocol;
    }

    /** A started client whose messages go to recorder, with short limits. */
    struct XClient
    {
        explicit XClient (XGenericRecorder& recorder)
        {
            client.idleTimeout = 500;
            client.limits.connectTimeoutMs = 1000;
            client.limits.stopPauseMs = 20;
            client.XaddListener (&recorder);
            client.XstartClient();
        }

        ~XClient()  { client.XstopClient(); }

        /** A connection made to peer n's port, given back at once. */
        bool connect (int n, int port, const XGenericProtocolDescription& protocol, bool closeWhenIdle = false)
        {
            bool created = false;
            auto* connection = client.xgetConnection (XGenericPeers::address (n), port, &protocol, closeWhenIdle, true, created);
            client.XgiveBackConnection (connection);
            return connection != nullptr && created;
        }

        XTCPGenericClient client;
    };
}

//==============================================================================
TEST_F (XNetworkTest, GenericTCPStartAndStopBytesCutTheStreamAndDropAQuietRest)
{
    XGenericPeers::load (0, "tcp 41010\naccept\nsend tcp 78 78 7E 41 42 0A 7E 43\ndelay 300\nsend tcp 44 0A 7E 45 0A\n");
    const auto protocol = framing (X_START_STOP_BYTE, "7E", "0A");
    XGenericRecorder recorder;

    {
        XClient client (recorder);
        ASSERT_TRUE (client.connect (0, 41010, *protocol));
        ASSERT_TRUE (recorder.waitForCount (2));

        // 7E 43 waited more than 10 ms for its stop byte: it was dropped, so
        // 44 0A after it is no message.
        EXPECT_EQ (recorder.bytes(), (std::vector<std::string> { "7E 41 42 0A", "7E 45 0A" }));
        const auto first = recorder.messages().front();
        EXPECT_EQ (first.transport, X_TRANSPORT_TCP);
        EXPECT_EQ (first.ip, "127.0.0.2");
        EXPECT_EQ (first.port, 41010);
    }

    EXPECT_EQ (XGenericPeers::statusValue (0, "errors"), 0);
}

TEST_F (XNetworkTest, GenericTCPStopBytesSplitOneReadAndChunksMakeOneFrame)
{
    // The peer sends its chunks a millisecond apart, and a rest left quiet for
    // 10 ms is rightly dropped: a loaded machine can hold the peer back that
    // long, so the joining must show in one of a few tries, and a reader that
    // does not join chunks fails every one.
    const std::vector<std::string> expected { "41 42 0D", "43 44 0D", "45 46 47 48 49 0D", "4A 4B 4C 0D" };
    std::vector<std::string> got;

    for (const int port : { 41011, 41014, 41015 })
    {
        XGenericPeers::load (0, "tcp " + std::to_string (port) + "\naccept\nsend tcp 41420D 43440D\ndelay 100\n"
                                "chunks 3 1 45 46 47 48 49 0D\ndelay 100\nchunks 4 0 4A 4B 4C 0D\n");
        const auto protocol = framing (X_STOP_BYTE_ONLY, "", "0D");
        XGenericRecorder recorder;
        XClient client (recorder);
        ASSERT_TRUE (client.connect (0, port, *protocol));
        recorder.waitForCount (4);
        got = recorder.bytes();

        if (got == expected)
            break;
    }

    EXPECT_EQ (got, expected);
}

TEST_F (XNetworkTest, GenericTCPIPFramingGivesEachReadAndOtherTypesNothing)
{
    XGenericPeers::load (1, "tcp 41012\ntcp 41013\naccept\nsend tcp 01 02 03 04 05\ndelay 150\nsend tcp 06 07 08\n"
                            "accept\nsend tcp 7E 41 0A\n");
    const auto ipFrame = framing (X_USE_IP_FRAME, "", "");
    const auto fixed = framing (X_FIXED_LENGTH, "7E", "0A");
    XGenericRecorder recorder;
    XClient client (recorder);
    ASSERT_TRUE (client.connect (1, 41012, *ipFrame));
    ASSERT_TRUE (recorder.waitForCount (2));
    EXPECT_EQ (recorder.bytes(), (std::vector<std::string> { "01 02 03 04 05", "06 07 08" }));

    ASSERT_TRUE (client.connect (1, 41013, *fixed));
    ASSERT_TRUE (XGenericPeers::waitForScriptEnd (1));
    juce::Thread::sleep (200);
    EXPECT_EQ (recorder.messages().size(), 2u);
}

//==============================================================================
TEST_F (XNetworkTest, GenericTCPRefusedAddressBacksOffThirtyTicks)
{
    XGenericPeers::load (1, "udp 41099\n");
    const auto protocol = framing (X_STOP_BYTE_ONLY, "", "0A");
    XGenericRecorder recorder;
    XClient client (recorder);
    const auto ip = XGenericPeers::address (1);
    const char byte = 0x0A;

    EXPECT_FALSE (client.client.XsendMessage (ip, 41030, protocol.get(), true, &byte, 1));
    EXPECT_TRUE (client.client.XisBackingOff (ip, 41030));
    EXPECT_EQ (XlinesContaining (log.text(), "Cannot form connection to remote host 127.0.0.3:41030").size(), 1);

    XGenericPeers::load (1, "tcp 41030\naccept\nexpect tcp 0A\n");

    for (int tick = 1; tick < 30; ++tick)
    {
        client.client.XtimerCallback();
        EXPECT_FALSE (client.client.XsendMessage (ip, 41030, protocol.get(), true, &byte, 1)) << tick;
    }

    // Requests during the back-off try no connection.
    EXPECT_EQ (XlinesContaining (log.text(), "Cannot form connection to remote host 127.0.0.3:41030").size(), 1);

    client.client.XtimerCallback();
    EXPECT_FALSE (client.client.XisBackingOff (ip, 41030));
    EXPECT_TRUE (client.client.XsendMessage (ip, 41030, protocol.get(), true, &byte, 1));
    ASSERT_TRUE (XGenericPeers::waitForScriptEnd (1));
    EXPECT_EQ (XGenericPeers::statusValue (1, "matched"), 1);

    // Its listeners heard of the one failed attempt.
    EXPECT_EQ (recorder.unreachable(), juce::StringArray ({ ip + ":41030" }));
}

TEST_F (XNetworkTest, GenericTCPRefusedAddressWithPeriodicMessagesBacksOffUntilBeforeTheNextOne)
{
    XGenericPeers::load (1, "udp 41098\n");
    const auto protocol = framing (X_STOP_BYTE_ONLY, "", "0A");
    XGenericRecorder recorder;
    XClient client (recorder);
    const auto ip = XGenericPeers::address (1);

    // The period of the address's periodic messages, how long the failed
    // attempt took, and the ticks it is held off: the hold ends a tick after
    // its count at the latest, before the next message.
    struct Case { int port, periodMs, attemptMs, ticks; };

    for (auto c : { Case { 41031, 3000, 0, 2 }, Case { 41031, 3000, 5, 1 }, Case { 41031, 3000, 3000, 1 },
                    Case { 41032, 5000, 1200, 2 }, Case { 41033, 1000, 0, 1 }, Case { 41034, 120000, 0, 30 },
                    Case { 41035, 0, 0, 30 } })
    {
        client.client.XsetPollPeriod (ip, c.port, c.periodMs);
        EXPECT_EQ (client.client.XgetBackOffTicks (ip, c.port, c.attemptMs), c.ticks) << c.port << " " << c.attemptMs;
    }

    // Two lists query one address: the sooner query tries it again.
    client.client.XsetPollPeriod (ip, 41036, 3000);
    client.client.XsetPollPeriod (ip, 41036, 120000);
    EXPECT_EQ (client.client.XgetBackOffTicks (ip, 41036, 0), 2);

    // A refused attempt: asked again by the next message 3 seconds on.
    bool created = false;
    EXPECT_EQ (client.client.xgetConnection (ip, 41031, protocol.get(), true, true, created), nullptr);
    EXPECT_TRUE (client.client.XisBackingOff (ip, 41031));
    client.client.XtimerCallback();
    client.client.XtimerCallback();
    EXPECT_FALSE (client.client.XisBackingOff (ip, 41031));
    EXPECT_EQ (recorder.unreachable(), juce::StringArray ({ ip + ":41031" }));

    // Forgotten with the devices' processing: the whole back-off again.
    client.client.XclearPollPeriods();
    EXPECT_EQ (client.client.XgetBackOffTicks (ip, 41031, 0), 30);
}

TEST_F (XNetworkTest, GenericTCPUnkeptConnectionClosesAtTheFirstTickAfterUse)
{
    XGenericPeers::load (2, "tcp 41040\ntcp 41041\naccept\naccept\nexpect tcp 01\nexpect tcp 02\n");
    const auto once = framing (X_USE_IP_FRAME, "", "", false);
    const auto kept = framing (X_USE_IP_FRAME, "", "", true);
    XGenericRecorder recorder;
    XClient client (recorder);
    const auto ip = XGenericPeers::address (2);
    const char one = 1, two = 2;

    ASSERT_TRUE (client.client.XsendMessage (ip, 41040, once.get(), ! once->tcpKeep, &one, 1));
    ASSERT_TRUE (client.client.XsendMessage (ip, 41041, kept.get(), ! kept->tcpKeep, &two, 1));
    ASSERT_TRUE (XGenericPeers::waitForScriptEnd (2));
    EXPECT_EQ (client.client.XgetConnectionCount(), 2);

    client.client.XtimerCallback();
    EXPECT_EQ (client.client.XgetConnectionCount(), 1);
    EXPECT_TRUE (XwaitUntil ([] { return XGenericPeers::statusValue (2, "connections") == 1; }));

    for (int tick = 0; tick < 5; ++tick)
        client.client.XtimerCallback();

    EXPECT_EQ (client.client.XgetConnectionCount(), 1);
}

// A worker waiting for a silent device's reply (the service allows 10 s)
// ends as soon as it is asked to, as the shut-down asks the proxy pool's
// workers; the connection stays for others. The bound proves the wait is
// cut, not how fast.
TEST_F (XNetworkTest, GenericTCPReplyWaitEndsWhenItsCallerIsAskedToStop)
{
    XGenericPeers::load (3, "tcp 41055\naccept\ndelay 6000\n");
    const auto protocol = framing (X_STOP_BYTE_ONLY, "", "0D");
    XGenericRecorder recorder;
    XClient client (recorder);
    bool created = false;
    auto* connection = client.client.xgetConnection (XGenericPeers::address (3), 41055, protocol.get(), false, true, created);
    ASSERT_NE (connection, nullptr);
    std::atomic<int> got { 0 };

    {
        XStoppableCaller worker ([&]
        {
            unsigned char frame[XGenericFrameBuffer::C_size];
            const juce::ScopedLock sl (connection->XgetSocketLock());
            got = connection->xreadNextFramedMessage (frame, 10000);
        });

        juce::Thread::sleep (200);
        ASSERT_FALSE (worker.hasEnded());

        const auto taken = XmillisecondsTaken ([&]
        {
            worker.signalThreadShouldExit();
            worker.waitForThreadToExit (3000);
        });

        EXPECT_LT (taken, 3000);
        EXPECT_TRUE (worker.hasEnded());
    }

    EXPECT_EQ (got.load(), -1);
    EXPECT_TRUE (connection->XisConnected());
    client.client.XgiveBackConnection (connection);
}

TEST_F (XNetworkTest, GenericTCPStartupMessagesGoOnANewConnectionOnly)
{
    XGenericPeers::load (3, "tcp 41050\naccept\nexpect tcp 01 02\nexpect tcp 03\n");
    const auto protocol = framing (X_USE_IP_FRAME, "", "");
    const auto other = framing (X_USE_IP_FRAME, "", "");
    XGenericRecorder recorder;
    XClient client (recorder);
    const auto ip = XGenericPeers::address (3);

    const unsigned char first[] = { 1, 2 }, second[] = { 3 };
    const juce::Array<const unsigned char*> messages { first, second };
    const juce::Array<int> lengths { 2, 1 }, gaps { 30, 30 };

    EXPECT_TRUE (client.client.XsendStartupMessage (ip, 41050, protocol.get(), false, messages, lengths, gaps));
    EXPECT_TRUE (client.client.XsendStartupMessage (ip, 41050, protocol.get(), false, messages, lengths, gaps));
    ASSERT_TRUE (XGenericPeers::waitForScriptEnd (3));
    juce::Thread::sleep (100);
    EXPECT_EQ (XGenericPeers::statusValue (3, "matched"), 2);
    EXPECT_EQ (XlinesContaining (XGenericPeers::frameLog (3), " recv ").size(), 2);

    // Another protocol on the same address is refused; the connection stays.
    bool created = false;
    EXPECT_EQ (client.client.xgetConnection (ip, 41050, other.get(), false, true, created), nullptr);
    EXPECT_TRUE (log.contains ("XTCPGenericClient->xgetConnection: Detected a different protocol for connection. Abort!"));
    EXPECT_EQ (client.client.XgetConnectionCount(), 1);
}

TEST_F (XNetworkTest, GenericTCPKeysAddressesByTheirWholeText)
{
    // The two address texts share one 31-multiplier hash code.
    ASSERT_EQ (juce::String ("127.0.7.130:372").hashCode(), juce::String ("127.0.29.141:10001").hashCode());

    juce::StreamingSocket listener;
    ASSERT_TRUE (listener.createListener (10001, "127.0.29.141"));
    const auto protocol = framing (X_USE_IP_FRAME, "", "");
    XGenericRecorder recorder;
    XClient client (recorder);

    bool created = false;
    auto* device = client.client.xgetConnection ("127.0.29.141", 10001, protocol.get(), false, true, created);
    ASSERT_NE (device, nullptr);
    client.client.XgiveBackConnection (device);

    EXPECT_EQ (client.client.xgetConnection ("127.0.7.130", 372, protocol.get(), false, true, created), nullptr);
    EXPECT_TRUE (client.client.XisBackingOff ("127.0.7.130", 372));
    EXPECT_FALSE (client.client.XisBackingOff ("127.0.29.141", 10001));
    EXPECT_EQ (client.client.XgetConnectionCount(), 1);
}

//==============================================================================
TEST_F (XNetworkTest, GenericUDPServerCutsDatagramsAndNamesTheDevice)
{
    const auto protocol = framing (X_START_STOP_BYTE, "7E", "0A");
    XGenericRecorder recorder;
    bool ok = false;
    XUDPGenericServer server (41020, ok, protocol.get(), XGenericPeers::address (0));
    ASSERT_TRUE (ok);
    server.XaddListener (&recorder);
    server.startThread();

    XGenericPeers::load (0, "udp 41021\nsend udp 127.0.0.1:41020 0A 7E 41 0A\ndelay 100\nsend udp 127.0.0.1:41020 7E 41\n"
                            "delay 100\nsendfrom 127.0.0.9 127.0.0.1:41020 7E 42 0A 7E 43 0A\n");

    ASSERT_TRUE (XGenericPeers::waitForScriptEnd (0));
    ASSERT_TRUE (recorder.waitForCount (3)) << XGenericPeers::frameLog (0) << "\n" << ::testing::PrintToString (recorder.bytes());
    juce::Thread::sleep (100);

    // 7E 41 without a stop byte is dropped with its pass; a second frame of
    // one datagram comes out in the next pass.
    EXPECT_EQ (recorder.bytes(), (std::vector<std::string> { "7E 41 0A", "7E 42 0A", "7E 43 0A" }));

    for (auto& message : recorder.messages())
    {
        EXPECT_EQ (message.transport, X_TRANSPORT_UDP);
        EXPECT_EQ (message.ip, "127.0.0.2");
        EXPECT_EQ (message.port, 41020);
    }

    EXPECT_TRUE (log.contains ("XUDPGenericServer->run: Datagram from 127.0.0.9:"));
    server.XstopServer();
    server.stopThread (5000);
}

TEST_F (XNetworkTest, GenericUDPServerOnPortZeroReadsAndSharesItsPort)
{
    const auto protocol = framing (X_STOP_BYTE_ONLY, "", "0D");
    XGenericRecorder recorder;
    bool ok = false;
    XUDPGenericServer server (0, ok, protocol.get(), XGenericPeers::address (1));
    ASSERT_TRUE (ok);
    const int port = server.XgetBoundPort();
    ASSERT_GT (port, 0);
    EXPECT_TRUE (XUDPPortTable::XgetInstance().XisPortOpen (port));
    server.XaddListener (&recorder);
    server.startThread();

    XGenericPeers::load (1, "udp 41022\nsend udp 127.0.0.1:" + std::to_string (port) + " 41 0D 42 0D\nexpect udp 4F 4B\n");
    ASSERT_TRUE (recorder.waitForCount (2));
    EXPECT_EQ (recorder.bytes(), (std::vector<std::string> { "41 0D", "42 0D" }));
    EXPECT_EQ (recorder.messages().front().port, 0);      // the port as configured

    // What the device answers comes from the server's own port.
    const char answer[] = { 0x4F, 0x4B };
    juce::String peer (XGenericPeers::address (1));
    ASSERT_TRUE (server.XsendMessage (peer, 41022, (void*) answer, 2));
    ASSERT_TRUE (XGenericPeers::waitForScriptEnd (1));
    EXPECT_EQ (XGenericPeers::statusValue (1, "matched"), 1);
    EXPECT_TRUE (XGenericPeers::frameLog (1).contains ("recv 127.0.0.1:" + juce::String (port) + " 4f4b"));

    server.XstopServer();
    server.stopThread (5000);
}

//==============================================================================
namespace
{
    juce::uint16 referenceCRC16 (const std::vector<unsigned char>& bytes)
    {
        juce::uint16 crc = 0;

        for (auto byte : bytes)
        {
            crc ^= byte;

            for (int bit = 0; bit < 8; ++bit)
                crc = (crc & 1) != 0 ? (juce::uint16) ((crc >> 1) ^ 0xA001) : (juce::uint16) (crc >> 1);
        }

        return crc;
    }

    /** The wire bytes of the test message, built here by hand: header AA 55,
        the key big-endian, the value little-endian and as decimal text, ";",
        the CRC-16 of key and value big-endian, 0D. */
    std::vector<unsigned char> referenceBytes (juce::uint16 key, juce::int32 value)
    {
        std::vector<unsigned char> covered { (unsigned char) (key >> 8), (unsigned char) key };

        for (int i = 0; i < 4; ++i)
            covered.push_back ((unsigned char) ((juce::uint32) value >> (8 * i)));

        std::vector<unsigned char> bytes { 0xAA, 0x55 };
        bytes.insert (bytes.end(), covered.begin(), covered.end());
        const auto text = std::to_string (value) + ";";
        bytes.insert (bytes.end(), text.begin(), text.end());
        const auto crc = referenceCRC16 (covered);
        bytes.push_back ((unsigned char) (crc >> 8));
        bytes.push_back ((unsigned char) crc);
        bytes.push_back (0x0D);
        return bytes;
    }
}

TEST_F (XNetworkTest, GenericRandomMessagesDecodeInThePeerAsScripted)
{
    XGenericMessageDescription description;
    XgenericAddField (description, X_FIELD_BINARY, 2).XsetupDataValue ("AA 55");
    auto& key = XgenericAddField (description, X_FIELD_UINT16);
    key.isKey = true;
    key.paramNum = 0;
    auto& binary = XgenericAddField (description, X_FIELD_INT32);
    binary.isValue = true;
    binary.byteOrderLE = true;
    auto& text = XgenericAddField (description, X_FIELD_ASCII_INT32);
    text.isValue = true;
    XgenericAddField (description, X_FIELD_ASCII).XsetupDataValue (";");
    auto& crc = XgenericAddField (description, X_FIELD_CHECKSUM, 2);
    crc.csType = X_CHECKSUM_CRC16;
    XgenericAddField (description, X_FIELD_BINARY, 1).XsetupDataValue ("0D");

    for (int covered : { 1, 2 })
    {
        description.fields[covered]->csReq = true;
        description.fields[covered]->csType = X_CHECKSUM_CRC16;
    }

    std::mt19937 random (48);
    std::uniform_int_distribution<int> values (std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    std::vector<std::pair<juce::uint16, int>> sent;
    std::string script ("tcp 41060\naccept\n");

    for (int i = 0; i < 200; ++i)
    {
        sent.emplace_back ((juce::uint16) (values (random) & 0xFFFF), values (random));
        const auto bytes = referenceBytes (sent.back().first, sent.back().second);
        script += "expect tcp " + XgenericHex (bytes.data(), bytes.size()) + "\n";
    }

    XGenericPeers::load (2, script);
    const auto protocol = framing (X_USE_IP_FRAME, "", "");
    XGenericRecorder recorder;
    XClient client (recorder);

    for (const auto& message : sent)
    {
        XDSPGenericParameterID id;
        id.keyAttributes.XaddAttr ((unsigned short) message.first);
        const auto bytes = XgenericBytes (XgenericBuild (description, id, message.second));
        ASSERT_TRUE (client.client.XsendMessage (XGenericPeers::address (2), 41060, protocol.get(), false,
                                                 bytes.data(), (unsigned int) bytes.size()));
    }

    ASSERT_TRUE (XGenericPeers::waitForScriptEnd (2, 20000)) << XGenericPeers::status (2);
    EXPECT_EQ (XGenericPeers::statusValue (2, "matched"), 200);
    EXPECT_EQ (XGenericPeers::statusValue (2, "mismatched"), 0);
}
