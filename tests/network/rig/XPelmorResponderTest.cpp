#include "XRigSupport.h"

#include <base/identities/XOstrevinDeviceID.h>
#include <base/settings/XSystemSetting.h>
#include <network/pelmor/XPelmor3rdPartyControlService.h>
#include <network/tcp/XTCPServer.h>

#include <algorithm>

namespace
{
    // Below the kernel's range of ports for outgoing connections: a port in
    // it may be held by one of the earlier tests' client sockets in the rig,
    // and then the server cannot listen on it.
    constexpr int C_pelmorPort = 29150;
    constexpr int C_thirdPartyPort = 29151;

    /** The bytes devsim's client received, from its hex answer. */
    std::string received (const std::string& hex)
    {
        juce::MemoryBlock block;
        block.loadFromHexString (juce::String (hex));
        return std::string (static_cast<const char*> (block.getData()), block.getSize());
    }

    /** Writes bytes to the port as devsim's client and gives what came back
        once answers frame ends (carriage returns) have come, or all that came
        within 10 s: on a loaded machine the server's thread for the
        connection may start seconds after the connection came. */
    std::string clientExchange (XDevsim& devsim, int port, const std::string& bytes, int answers = 1)
    {
        return received (devsim.pelmor ("client 198.18.0.1 " + std::to_string (port) + " 10000 ends " + std::to_string (answers)
                                        + " " + XrigHex (bytes)));
    }

    /** Answers every device-side segment "Ok" with the segment's target and a
        mark, and records what reached it. */
    struct XRecordingCommander : public XPelmorControlCommandListener
    {
        void XprojectGroupCleared() override                              { add ("cleared"); }
        void XprojectGroupSet (const juce::Array<juce::uint64>& ids) override
        {
            for (auto id : ids)
                add ("group " + juce::String::toHexString ((juce::int64) id).toStdString());
        }

        void XupdateConnectionCreated (unsigned int) override {}
        void XupdateConnectionRemoved (unsigned int) override {}
        void XresetRequested() override                                   { add ("reset"); }
        void XnetworkSetupRequested (juce::uint64, const XPelmorDeviceID&) override {}

        void XinternalCommandSegment (KavrelPelmorCommandID, const unsigned char* target, juce::uint32 targetLength,
                                      const unsigned char*, juce::uint32, XPelmorMessage&) override
        {
            add ("internal " + std::string ((const char*) target, targetLength));
        }

        void XcommandSegment (KavrelPelmorCommandID command, const unsigned char* target, juce::uint32 targetLength,
                              const unsigned char* data, juce::uint32 dataLength, XPelmorMessage& answer) override
        {
            add ("segment " + std::string ((const char*) target, targetLength) + "=" + std::string ((const char*) data, dataLength));
            const char value[] = "seen";
            answer.XaddSegment (command, target, targetLength, (const unsigned char*) value, 4);
        }

        void XfileCommand (KavrelPelmorCommandID, const unsigned char*, juce::uint32, XPelmorMessage&) override  { add ("file"); }

        void add (const std::string& event)
        {
            const juce::ScopedLock sl (lock);
            events.push_back (event);
        }

        std::vector<std::string> all() const
        {
            const juce::ScopedLock sl (lock);
            return events;
        }

        juce::CriticalSection lock;
        std::vector<std::string> events;
    };

    struct XStartedServer
    {
        XStartedServer (int port, XNetworkProtocol protocol, XServerListener* listener)
            : server (port, protocol, ok, 50)
        {
            server.XaddServerListener (listener);
            server.startThread();
        }

        ~XStartedServer()
        {
            server.XstopServer();
            server.stopThread (5000);
        }

        bool ok = false;
        XTCPServer server;
    };

    struct PelmorResponderXLineAnswerer : public XPelmor3rdPartyControlServiceListener
    {
        void XthirdPartyConnectionCreated (unsigned int) override  { ++created; }
        void XthirdPartyConnectionRemoved (unsigned int) override  { ++removed; }

        void XthirdPartyMessageHandler (unsigned int, const unsigned char* message, unsigned int length,
                                        unsigned char* reply, unsigned int capacity, unsigned int& replyLength) override
        {
            const auto answer = "ACK " + std::string ((const char*) message, length);

            if (replyLength + answer.size() <= capacity)
                std::memcpy (reply + replyLength, answer.data(), answer.size());

            replyLength += (unsigned int) answer.size();
        }

        std::atomic<int> created { 0 }, removed { 0 };
    };
}

//==============================================================================
TEST_F (XPelmorRigTest, DeviceSideResponderAnswersASimulatedPeer)
{
    XRecordingCommander commander;
    service->controlCommandListeners.XaddListener (&commander);
    XStartedServer started (C_pelmorPort, XNETWORK_PROTOCOL_PELMOR, service);
    ASSERT_TRUE (started.ok);

    // Two frames in one write: a keep-alive and a device-information request,
    // answered in order; the information carries no password.
    const auto answers = clientExchange (devsim, C_pelmorPort, XrigBytes ("\x1bKeepAlive \r\x1b" "DevInfo /Int/SrcMac:02-4B-56-00-00-05\r"), 2);
    const auto infoAt = answers.find ("\x1bOk /Int/SrcMac:02-AA-00-00-00-01");
    ASSERT_NE (answers.find ("\x1bKeepAlive "), std::string::npos) << answers;
    ASSERT_NE (infoAt, std::string::npos) << answers;
    EXPECT_LT (answers.find ("\x1bKeepAlive "), infoAt);
    EXPECT_NE (answers.find ("Design computer"), std::string::npos);
    EXPECT_EQ (answers.find ("/Dev/Password"), std::string::npos);
    EXPECT_EQ (answers.find ("local secret"), std::string::npos);

    // Commands go segment by segment to the control-command listeners, which
    // fill the "Ok".
    EXPECT_EQ (clientExchange (devsim, C_pelmorPort, "\x1bSet /Int/Mute:1;/Dsp/Gain/1:-5\r"), "\x1bOk /Dsp/Gain/1:seen\r");
    EXPECT_EQ (commander.all(), (std::vector<std::string> { "internal /Int/Mute", "segment /Dsp/Gain/1=-5" }));

    // Other commands and broken frames answer "Error".
    EXPECT_EQ (clientExchange (devsim, C_pelmorPort, "\x1bHeartBeat /A:1\r").rfind ("\x1b" "Error ", 0), 0u);
    EXPECT_TRUE (log.contains ("XPelmorService->XtcpMessageHandler: Unexpected Message Command for TCP:"));

    // A reset is answered at once and runs five seconds later; a second one
    // meanwhile is refused.
    EXPECT_EQ (clientExchange (devsim, C_pelmorPort, "\x1bReset \r").rfind ("\x1bOk", 0), 0u);
    EXPECT_TRUE (service->XisResetInProgress());
    EXPECT_EQ (clientExchange (devsim, C_pelmorPort, "\x1bReset \r").rfind ("\x1b" "Error", 0), 0u);
    EXPECT_TRUE (XrigWaitUntil ([&] { return ! service->XisResetInProgress(); }, 8000));
    const auto events = commander.all();
    EXPECT_EQ (std::count (events.begin(), events.end(), "reset"), 1);

    service->controlCommandListeners.XremoveListener (&commander);
}

TEST_F (XPelmorRigTest, ThirdPartyServiceAnswersASimulatedController)
{
    auto* thirdParty = XPelmor3rdPartyControlService::XgetInstance();
    PelmorResponderXLineAnswerer answerer;
    thirdParty->XaddListener (&answerer);

    {
        XStartedServer started (C_thirdPartyPort, XNETWORK_PROTOCOL_PELMOR_3RD_PARTY, thirdParty);
        ASSERT_TRUE (started.ok);

        EXPECT_EQ (clientExchange (devsim, C_thirdPartyPort, "\r\rPOWER ON\rVOLUME 3\r", 2), "ACK POWER ON\rACK VOLUME 3\r");
        EXPECT_EQ (answerer.created.load(), 1);
        EXPECT_EQ (thirdParty->XgetConnectionCount(), 1);

        // The network tick removes the connection the controller left.
        EXPECT_TRUE (XrigWaitUntil ([&] { started.server.XtimerCallback(); return answerer.removed.load() == 1; }));
        EXPECT_EQ (thirdParty->XgetConnectionCount(), 0);
    }

    thirdParty->XremoveListener (&answerer);
}

//==============================================================================
/** The service started by the test, with an identity of the test's choice. */
class XPelmorRigOwnIdentityTest : public XPelmorRigTest
{
protected:
    XPelmorRigOwnIdentityTest()  { startInSetUp = false; }
};

TEST_F (XPelmorRigOwnIdentityTest, TheComputersIdentityAnswersWithItsSegmentsAndNoFailure)
{
    // The application's own identity is of the Ostrevin kind, as the start-up
    // makes it: no Dante ports, cards or clock to tell of. Its device
    // information ends after the version, and that is no failure.
    auto* identity = new XOstrevinDeviceID();
    XfillApplicationIdentity (*identity);
    identity->deviceVersion = "4.9.0.1";
    XSystemSetting::C_Singleton.systemDevice.reset (identity);

    startService();
    XStartedServer started (C_pelmorPort, XNETWORK_PROTOCOL_PELMOR, service);
    ASSERT_TRUE (started.ok);

    const auto answer = clientExchange (devsim, C_pelmorPort, XrigBytes ("\x1b" "DevInfo /Int/SrcMac:02-4B-56-00-00-05\r"));

    for (auto* segment : { "/Sys/Ip:198.18.0.1", "/Sys/Subnet:255.255.255.0", "/Dev/Model:Console",
                           "/Dev/Name:Design computer", "/Sys/CtrlPort:19150", "/Sys/UpdatePort:19151",
                           "/Sys/Version:4.9.0.1" })
        EXPECT_NE (answer.find (segment), std::string::npos) << segment << " in " << answer;

    // The version is the last segment: nothing of a processor follows.
    const auto version = answer.find ("/Sys/Version:");
    ASSERT_NE (version, std::string::npos);
    EXPECT_EQ (answer.find (";/", version), std::string::npos) << answer;

    EXPECT_EQ (answer.find ("/Sys/Dante1/Mac"), std::string::npos) << answer;
    EXPECT_FALSE (log.contains ("cannot create system device info message")) << log.text();
}
