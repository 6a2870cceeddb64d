// The control-logic network blocks over the real transport on 127.0.0.1,
// driven pass by pass by the logic runner; the clients' ticks come from the
// test.

#include "XNetworkTestSupport.h"

#include <model/compilable/XCompilableIO.h>
#include <model/connectivity/XIO.h>
#include <model/container/XBaseContainer.h>
#include <model/container/XControlSchematicContainer.h>
#include <model/container/XProjectContainer.h>
#include <model/logic/XCTLNetworkModuleComponent.h>
#include <network/logic/XCTLSocketTransport.h>

#include <definitions/library/BinaryData.h>
#include <definitions/library/XDefinitionLibraryManager.h>

#include <XLogicRunner.h>

namespace
{
    using Reports = std::vector<XLogicRunner::Report>;

    const juce::String CtlNetworkBlockC_host ("127.0.0.1");
    constexpr int CtlNetworkBlockC_tcpPort = 42611, CtlNetworkBlockC_udpPort = 42612, C_peerPort = 42613, C_refusedPort = 42614;

    constexpr KavrelObjectID C_tcpInput = 800002, C_udpInput = 800003, C_tcpOutput = 800004, C_udpInputOutput = 800007;

    /** A byte-stream source of these tests that never writes its output
        itself: the test writes the wire's buffer. */
    constexpr KavrelObjectID C_byteSource = 890011;
    const char* const C_byteSourceLibrary =
        "<KAVREL><LIBRARY>"
        "<DEFINITION ID=\"890011\" NAME=\"BSRC___T\" DESC=\"Byte source\" IS_SIGNAL_SOURCE=\"TRUE\">"
        "<IO G_0_T_19_OUT=\"1\"/>"
        "</DEFINITION>"
        "</LIBRARY></KAVREL>";

    juce::MemoryBlock ctlNetworkBlockBytesOf (const char* text)
    {
        return juce::MemoryBlock (text, strlen (text));
    }

    juce::String hexOf (const juce::MemoryBlock& bytes)
    {
        return juce::String::toHexString (bytes.getData(), (int) bytes.getSize(), 0);
    }

    /** The transport of the application, but the clients' ticks are the test's. */
    class TickedTransport : public XCTLSocketTransport
    {
    public:
        void tick (int n)
        {
            for (int i = 0; i < n; ++i)
            {
                const juce::ScopedLock sl (lock);

                for (auto* client : clients)
                    client->XtimerCallback();
            }
        }

    private:
        void xclientStarted (XNetworkTimerListener& client) override
        {
            const juce::ScopedLock sl (lock);
            clients.add (&client);
        }

        void xclientStopping (XNetworkTimerListener& client) override
        {
            const juce::ScopedLock sl (lock);
            clients.removeFirstMatchingValue (&client);
        }

        juce::CriticalSection lock;
        juce::Array<XNetworkTimerListener*> clients;
    };

    /** What a test socket reads within timeoutMs (empty when nothing came). */
    juce::MemoryBlock readFrom (juce::StreamingSocket& socket, int timeoutMs = 2000)
    {
        char buffer[4096];

        if (socket.waitUntilReady (true, timeoutMs) != 1)
            return {};

        const int n = socket.read (buffer, (int) sizeof (buffer), false);
        return n > 0 ? juce::MemoryBlock (buffer, (size_t) n) : juce::MemoryBlock();
    }

    //==============================================================================
    class XCTLNetworkBlockTest : public XNetworkTest
    {
    protected:
        void SetUp() override
        {
            XIO::XregisterClasses();
            XCompilableIO::XregisterClasses();
            XBaseContainer::XregisterClasses();
            XProjectContainer::XregisterClasses();
            XDefinitionLibraryManager::XcleanupLibraries();

            int size = 0;
            const char* library = BinaryData::getNamedResource ("KavrelCTLComponentConf_xml", size);
            ASSERT_NE (library, nullptr);
            ASSERT_TRUE (XDefinitionLibraryManager::C_Singleton.ctlLibrary.XloadLibraryText (juce::String::fromUTF8 (library, size)));
            ASSERT_TRUE (XDefinitionLibraryManager::C_Singleton.ctlLibrary.XloadLibraryText (C_byteSourceLibrary));

            transport.listenRetryPauseMs = 20;
            transport.connectTimeoutMs = 1000;
            XCTLNetworkTransport::XsetTransport (&transport);
            project.reset (dynamic_cast<XProjectContainer*> (XBaseObject::XcreateObject (XProjectContainer::C_objectID, nullptr, nullptr)));
            ASSERT_NE (project, nullptr);
        }

        void TearDown() override
        {
            // The blocks close their sockets before the reaper is waited for.
            runner.reset();
            project.reset();
            XCTLNetworkTransport::XsetTransport (nullptr);
            XDefinitionLibraryManager::XcleanupLibraries();
            XNetworkTest::TearDown();
        }

        /** A block of kind id with one channel and the given settings
            (parameter, value), on the control schematic. */
        template <class T>
        T& add (KavrelObjectID id, juce::uint16 componentID, std::initializer_list<std::pair<int, juce::var>> settings = {})
        {
            auto* schematic = project->controlSchematic.get();
            auto* block = dynamic_cast<T*> (XBaseObject::XcreateObject (id, schematic, nullptr));

            if (block == nullptr)
                throw std::runtime_error ("no block of kind " + std::to_string (id));

            block->componentID = componentID;
            block->numInGroups = 1;
            block->XreConstructIOPointsFromDefinition();
            schematic->XaddChild (block);

            for (const auto& setting : settings)
                EXPECT_TRUE (block->XsetCurrentValue (0, 255, 0, (juce::uint8) setting.first, setting.second)) << setting.first;

            return *block;
        }

        /** Wires a byte source to input 0 of block, so that the test writes
            the input through the wire's buffer. */
        void feed (XCTLCompilableComponent& block)
        {
            auto* schematic = project->controlSchematic.get();
            auto* made = new XCTLCompilableComponent();
            static_cast<XBaseObject&> (*made).objectID = C_byteSource;
            static_cast<XBaseObject&> (*made).owner = schematic;
            made->XobjectInitialize();
            made->componentID = 99;
            made->numInGroups = 1;
            made->XreConstructIOPointsFromDefinition();
            schematic->XaddChild (made);

            auto& source = *made;
            ASSERT_GT (source.outputPoints.size(), 0);
            ASSERT_GT (block.inputPoints.size(), 0);
            ASSERT_NE (source.outputPoints[0]->XcreateNewOutputLink (source.componentID, 0, block.componentID, 0), nullptr);
        }

        void start()
        {
            runner = std::make_unique<XLogicRunner> (*project);
            ASSERT_TRUE (runner->XcompileAndInitialise()) << runner->message;
        }

        /** Writes bytes on input 0 of block. */
        void send (XCTLCompilableComponent& block, const juce::MemoryBlock& bytes)
        {
            runner->XwriteBuffer (block.XgetInputBuffer (0), juce::var (bytes));
        }

        /** Waits until the blocks have asked for more passes than before. */
        void waitForWakeUp (int before)
        {
            ASSERT_TRUE (XwaitUntil ([&] { return runner->XgetPendingWakeUps() > before; }));
        }

        static juce::String target (const char* code, int componentID, int parameter)
        {
            return "/CTL/" + juce::String (code) + "/" + juce::String (componentID) + "/9/255/0/" + juce::String (parameter);
        }

        TickedTransport transport;
        std::unique_ptr<XProjectContainer> project;
        std::unique_ptr<XLogicRunner> runner;
    };
}

//==============================================================================
TEST_F (XCTLNetworkBlockTest, TCPInputDeliversOneChunkAPassInArrivalOrder)
{
    add<XCTLBTCPIN_CComponent> (C_tcpInput, 5, { { 2, CtlNetworkBlockC_tcpPort } });
    start();

    juce::StreamingSocket client;
    ASSERT_TRUE (client.connect (CtlNetworkBlockC_host, CtlNetworkBlockC_tcpPort, 3000));

    for (auto* chunk : { "a", "bc", "d" })
    {
        const int before = runner->XgetPendingWakeUps();
        ASSERT_EQ (client.write (chunk, (int) strlen (chunk)), (int) strlen (chunk));
        waitForWakeUp (before);
    }

    const auto rx = target ("BTCPIN_C", 5, 1);

    struct Pass { const char* text; bool morePending; };

    for (auto pass : { Pass { "61", true }, Pass { "6263", true }, Pass { "64", false } })
    {
        EXPECT_EQ (runner->XrunPass(), (Reports { { rx, pass.text } }));
        EXPECT_EQ (runner->XgetPendingWakeUps() > 0, pass.morePending) << pass.text;
    }

    EXPECT_EQ (runner->XrunPass(), Reports {});
}

TEST_F (XCTLNetworkBlockTest, TCPInputSendsToTheLastSenderOrToEveryClient)
{
    auto& block = add<XCTLBTCPIN_CComponent> (C_tcpInput, 5, { { 2, CtlNetworkBlockC_tcpPort }, { 3, 1 } });
    feed (block);
    start();
    const auto tx = target ("BTCPIN_C", 5, 0);

    juce::StreamingSocket a, b;
    ASSERT_TRUE (a.connect (CtlNetworkBlockC_host, CtlNetworkBlockC_tcpPort, 3000));
    ASSERT_TRUE (b.connect (CtlNetworkBlockC_host, CtlNetworkBlockC_tcpPort, 3000));

    // Nobody has sent yet: there is no last client to answer.
    send (block, ctlNetworkBlockBytesOf ("0"));
    EXPECT_EQ (runner->XrunPass(), (Reports { { tx, "30" } }));
    EXPECT_TRUE (readFrom (a, 200).isEmpty());
    EXPECT_TRUE (readFrom (b, 200).isEmpty());

    for (auto* client : { &a, &b })
    {
        const int before = runner->XgetPendingWakeUps();
        ASSERT_EQ (client->write ("x", 1), 1);
        waitForWakeUp (before);
    }

    runner->XrunUntilQuiet (5);

    struct Case { const char* mode; const char* bytes; bool toA, toB; };

    for (auto c : { Case { "1", "last", false, true }, Case { "0", "all", true, true }, Case { "00", "last again", false, true } })
    {
        SCOPED_TRACE (c.bytes);
        ASSERT_TRUE (runner->XwriteParameter ("/CTL/BTCPIN_C/5/0/255/0/3", c.mode));
        send (block, ctlNetworkBlockBytesOf (c.bytes));
        EXPECT_EQ (runner->XrunPass(), (Reports { { tx, hexOf (ctlNetworkBlockBytesOf (c.bytes)) } }));
        EXPECT_EQ (readFrom (a, c.toA ? 2000 : 200).toString(), c.toA ? c.bytes : "");
        EXPECT_EQ (readFrom (b, c.toB ? 2000 : 200).toString(), c.toB ? c.bytes : "");
    }
}

TEST_F (XCTLNetworkBlockTest, UDPInputCutsADatagramTo1024Bytes)
{
    add<XCTLBUDPIN_CComponent> (C_udpInput, 5, { { 1, CtlNetworkBlockC_udpPort } });
    start();

    XTestUDPPeer peer;
    const auto datagram = XcountingBytes (1500);
    ASSERT_TRUE (peer.send (CtlNetworkBlockC_udpPort, datagram.getData(), (int) datagram.getSize()));
    waitForWakeUp (0);

    const juce::MemoryBlock first (datagram.getData(), 1024);
    EXPECT_EQ (runner->XrunPass(), (Reports { { target ("BUDPIN_C", 5, 0), hexOf (first) } }));
}

TEST_F (XCTLNetworkBlockTest, UDPInputOutputSendsFromItsOwnPortAndRefusesOversizedValues)
{
    XTestUDPPeer peer (C_peerPort);
    auto& block = add<XCTLBUDPIO_CComponent> (C_udpInputOutput, 5, { { 2, CtlNetworkBlockC_host }, { 3, C_peerPort }, { 4, CtlNetworkBlockC_udpPort } });
    feed (block);
    start();
    const auto tx = target ("BUDPIO_C", 5, 0);

    const auto largest = XcountingBytes (2048);
    send (block, largest);
    EXPECT_EQ (runner->XrunPass(), (Reports { { tx, hexOf (largest) } }));

    int senderPort = 0;
    EXPECT_EQ (hexOf (peer.receive (2000, &senderPort)), hexOf (largest));
    EXPECT_EQ (senderPort, CtlNetworkBlockC_udpPort);

    // An answer to the sending port comes back on "Rx".
    ASSERT_TRUE (peer.send (CtlNetworkBlockC_udpPort, "ok", 2));
    waitForWakeUp (0);
    EXPECT_EQ (runner->XrunPass(), (Reports { { target ("BUDPIO_C", 5, 1), "6f6b" } }));

    const auto oversized = XcountingBytes (2049);
    send (block, oversized);
    EXPECT_EQ (runner->XrunPass(), (Reports { { tx, hexOf (oversized) } }));
    EXPECT_TRUE (peer.receive (200).isEmpty());
    EXPECT_TRUE (log.contains ("XUDPControllerServer->XsendMessage: Message size \"2049\" exceed system maximum of \"2048\""));
    EXPECT_TRUE (log.contains ("XCTLBUDPIO_CComponent::XprocessControlModule: Error sending UDP message to remote 127.0.0.1:"
                               + juce::String (C_peerPort)));
}

TEST_F (XCTLNetworkBlockTest, TCPOutputPulsesConnectingOnceAndFollowsTheConnection)
{
    XTestTCPPeer peer (C_peerPort);
    ASSERT_TRUE (peer.isListening());
    peer.respond = [] (const juce::MemoryBlock&) { return ctlNetworkBlockBytesOf ("ok"); };

    auto& block = add<XCTLBTCPOUTCComponent> (C_tcpOutput, 5, { { 4, CtlNetworkBlockC_host }, { 5, C_peerPort }, { 6, 1 } });
    feed (block);
    start();
    const auto tx = target ("BTCPOUTC", 5, 0), rx = target ("BTCPOUTC", 5, 1);
    const auto connecting = target ("BTCPOUTC", 5, 2), connected = target ("BTCPOUTC", 5, 3);

    EXPECT_EQ (runner->XrunPass(), Reports {});

    send (block, ctlNetworkBlockBytesOf ("hi"));
    EXPECT_EQ (runner->XrunPass(), (Reports { { tx, "6869" }, { connecting, "1" }, { connected, "1" } }));
    ASSERT_TRUE (peer.received.waitForCount (1));
    EXPECT_EQ (peer.received.message (0).toString(), "hi");

    // The answer may already be queued; the pulse falls back either way.
    ASSERT_TRUE (XwaitUntil ([&] { return runner->XgetPendingWakeUps() > 0; }));
    EXPECT_EQ (runner->XrunPass(), (Reports { { rx, "6f6b" }, { connecting, "0" } }));
    EXPECT_EQ (runner->XrunPass(), Reports {});

    // An open connection is reused: no new pulse.
    send (block, ctlNetworkBlockBytesOf ("again"));
    EXPECT_EQ (runner->XrunPass(), (Reports { { tx, hexOf (ctlNetworkBlockBytesOf ("again")) } }));
    EXPECT_EQ (peer.connectionCount(), 1);
}

TEST_F (XCTLNetworkBlockTest, TCPOutputLeavesARefusingPortAloneFor30Ticks)
{
    auto& block = add<XCTLBTCPOUTCComponent> (C_tcpOutput, 5, { { 4, CtlNetworkBlockC_host }, { 5, C_refusedPort }, { 6, 1 } });
    feed (block);
    start();
    const auto tx = target ("BTCPOUTC", 5, 0);
    const auto connecting = target ("BTCPOUTC", 5, 2);
    const juce::String failed ("XTCPControllerClient->XsendMessage: Failed to get connection! Aborted!");

    send (block, ctlNetworkBlockBytesOf ("1"));
    EXPECT_EQ (runner->XrunPass(), (Reports { { tx, "31" }, { connecting, "1" } }));
    EXPECT_EQ (runner->XrunPass(), (Reports { { connecting, "0" } }));

    // Sends in the refusal period try nothing.
    transport.tick (29);
    send (block, ctlNetworkBlockBytesOf ("2"));
    EXPECT_EQ (runner->XrunPass(), (Reports { { tx, "32" } }));
    EXPECT_EQ (XlinesContaining (log.text(), failed).size(), 2);

    transport.tick (1);
    send (block, ctlNetworkBlockBytesOf ("3"));
    EXPECT_EQ (runner->XrunPass(), (Reports { { tx, "33" }, { connecting, "1" } }));
    EXPECT_EQ (XlinesContaining (log.text(), failed).size(), 3);
}

TEST_F (XCTLNetworkBlockTest, AFullReceiveQueueDropsWithOneLinePerBurst)
{
    auto& block = add<XCTLBUDPIN_CComponent> (C_udpInput, 5);
    start();

    auto deliver = [&] (int n)
    {
        for (int i = 0; i < n; ++i)
        {
            const auto byte = (unsigned char) i;
            block.XgetServerListener().XudpMessageHandler (&byte, 1);
        }
    };

    const juce::String dropLine ("XCTLBUDPIN_CComponent::XreceiveQueue: 1024 received messages wait");

    // The burst fills the queue; what follows is dropped with one line.
    deliver (XCTLReceiveQueue::C_limit + 10);
    EXPECT_EQ (XlinesContaining (log.text(), dropLine).size(), 1);

    int passes = 0;
    const auto reports = runner->XrunUntilQuiet (2 * XCTLReceiveQueue::C_limit, &passes);
    EXPECT_EQ (passes, XCTLReceiveQueue::C_limit);
    ASSERT_EQ (reports.size(), (size_t) XCTLReceiveQueue::C_limit);
    EXPECT_EQ (reports.back().second, "ff");

    // A later burst is announced again.
    deliver (XCTLReceiveQueue::C_limit + 1);
    EXPECT_EQ (XlinesContaining (log.text(), dropLine).size(), 2);
}

TEST_F (XCTLNetworkBlockTest, TCPInputOnATakenPortKeepsItsServerWithoutSocket)
{
    juce::StreamingSocket holder;
    ASSERT_TRUE (holder.createListener (CtlNetworkBlockC_tcpPort));

    auto& block = add<XCTLBTCPIN_CComponent> (C_tcpInput, 5, { { 2, CtlNetworkBlockC_tcpPort }, { 3, 0 } });
    feed (block);
    start();
    EXPECT_TRUE (log.contains ("XCTLBTCPIN_CComponent::XinitializeProcessControl: Error setting up TCP Server Port : "
                               + juce::String (CtlNetworkBlockC_tcpPort)));
    EXPECT_FALSE (block.XisProcessingNeeded());

    // Sending to every client finds no socket; the value is still reported.
    send (block, ctlNetworkBlockBytesOf ("z"));
    EXPECT_EQ (runner->XrunPass(), (Reports { { target ("BTCPIN_C", 5, 0), "7a" } }));
    EXPECT_TRUE (log.contains ("XTCPServer->XsendMessageToAllConnections: No socket to send on port " + juce::String (CtlNetworkBlockC_tcpPort)));
}
