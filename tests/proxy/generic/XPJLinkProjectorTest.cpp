// The shipped PJLink projector model against a projector that keeps its power,
// input and mute (tools/tp-peer) on the protocol's own port, with its PJLink
// authentication switched off, switched on, and switched on with a password
// the device does not know: the panel's commands reach it, and its lamp,
// input and mute controls show what the projector answers.

#include "XThirdPartyTestSupport.h"
#include "XScriptedPeer.h"

#include <model/widgets/XControlButtonComponent.h>
#include <model/widgets/XControlLedComponent.h>
#include <network/generic/XTCPGenericClient.h>

#include <atomic>
#include <memory>
#include <thread>

namespace
{
    /** How long the projector's script may take to start: a Python start on
        a loaded machine takes seconds. */
    constexpr int C_projectorStartMs = 30000;

    /** Every line the projector received, without the digest that prefixes
        each when the projector asks for a password. */
    juce::StringArray xprojectorLines (const XScriptedPeer& projector)
    {
        auto lines = juce::StringArray::fromTokens (projector.recorded().toString(), "\r", {});
        lines.removeEmptyStrings();

        for (auto& line : lines)
            if (line.length() > 32 && line.substring (0, 32).containsOnly ("0123456789abcdef"))
                line = line.substring (32);

        return lines;
    }

    /** How often fragment stands in text. */
    int xoccurrences (const juce::String& text, const juce::String& fragment)
    {
        int count = 0;

        for (int at = text.indexOf (fragment); at >= 0; at = text.indexOf (at + fragment.length(), fragment))
            ++count;

        return count;
    }

    /** What the projector answers to one line; empty when it does not. */
    juce::String xanswer (juce::StreamingSocket& socket)
    {
        char bytes[128] {};

        if (socket.waitUntilReady (true, 5000) != 1)
            return {};

        const int n = socket.read (bytes, (int) sizeof (bytes) - 1, false);
        return n > 0 ? juce::String (bytes, (size_t) n) : juce::String();
    }

    /** Another controller sets the projector (without a password): the state
        changes that the panel did not ask for. True once every command was
        acknowledged. */
    bool xtellProjector (const juce::String& ip, const juce::StringArray& commands)
    {
        juce::StreamingSocket socket;

        if (! socket.connect (ip, 4352, 5000) || xanswer (socket) != "PJLINK 0\r")
            return false;

        for (const auto& command : commands)
        {
            const auto line = command + "\r";

            if (socket.write (line.toRawUTF8(), (int) line.length()) != line.length() || ! xanswer (socket).contains ("=OK"))
                return false;
        }

        return true;
    }

    /** A projector model placed, given its control IP and password, pushed
        and in operate mode; null (the failure recorded) when a step fails. */
    std::unique_ptr<XBaseDevice> xpushedProjector (int model, const juce::String& ip, const juce::String& password)
    {
        std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject ((KavrelObjectID) model, nullptr, nullptr));
        std::unique_ptr<XBaseDevice> device (dynamic_cast<XBaseDevice*> (made.get()));

        if (device == nullptr)
        {
            ADD_FAILURE() << model << " is no device";
            return nullptr;
        }

        made.release();
        juce::Array<XPhysicalDevice*> none;
        juce::String message;

        if (device->XcreateDefaultChild() == nullptr || ! device->XsetControlDeviceID (ip) || device->XgetGenericControlDeviceParameter() == nullptr)
        {
            ADD_FAILURE() << model << " cannot be placed at " << ip;
            return nullptr;
        }

        device->XgetGenericControlDeviceParameter()->deviceAttributes.XreplaceAttr (0, password);

        if (! device->XpushProjectToPhysicalDevice (none, false, true, message) || ! xThirdPartyOperate (*device))
        {
            ADD_FAILURE() << model << " cannot be pushed: " << message;
            return nullptr;
        }

        return device;
    }
}

//==============================================================================
namespace
{
    /** A projector model that speaks PJLink, showing input 31 on its own button. */
    struct XPJLinkProjectorCase
    {
        int model;
        const char* digitalInput;
        const char* ip;
        const char* projectorPassword;
        const char* devicePassword;
    };

    // The three models that speak PJLink, 950033 without and with the
    // projector's password. Each is a case of its own: one waits out the
    // projector's answers for several seconds.
    const XPJLinkProjectorCase xpjlinkProjectors[] = {
        { 950033, "Select Input Digital 1", "127.0.0.16", nullptr,              "" },
        { 950033, "Select Input Digital 1", "127.0.0.17", "JBMIAProjectorLink", "JBMIAProjectorLink" },
        { 950021, "Select Input HDMI 1",    "127.0.0.19", "JBMIAProjectorLink", "JBMIAProjectorLink" },
        { 950031, "Select Input HDMI",      "127.0.0.20", nullptr,              "" },
    };

    struct XPJLinkLampTest : public XNetworkTest, public ::testing::WithParamInterface<XPJLinkProjectorCase>
    {
    };
}

TEST_P (XPJLinkLampTest, FollowsTheProjectorsAnswers)
{
    XShippedProtocolScope scope;
    ASSERT_TRUE (scope.loaded);

    const auto& c = GetParam();
    SCOPED_TRACE (juce::String (c.model) + " " + c.ip);
    juce::StringArray peer { "pjlink", "--at", juce::String (c.ip) + ":4352" };

    if (c.projectorPassword != nullptr)
        peer.addArray ({ "--password", c.projectorPassword });

    XScriptedPeer projector (peer, true);
    ASSERT_TRUE (projector.isReady()) << projector.error();

    auto device = xpushedProjector (c.model, c.ip, c.devicePassword);
    ASSERT_NE (device, nullptr);

    auto* lamp = dynamic_cast<XControlLedComponent*> (xThirdPartyControl (*device, "Power Status"));
    auto* powerOn = dynamic_cast<XControlButtonComponent*> (xThirdPartyControl (*device, "Power On"));
    auto* powerOff = dynamic_cast<XControlButtonComponent*> (xThirdPartyControl (*device, "Power Off"));
    auto* input = xThirdPartyControl (*device, c.digitalInput);
    auto* soundMute = xThirdPartyControl (*device, "Sound Mute");
    ASSERT_TRUE (lamp != nullptr && powerOn != nullptr && powerOff != nullptr && input != nullptr && soundMute != nullptr);

    // The projector starts in standby: its first answers leave the lamp dark.
    EXPECT_TRUE (xThirdPartyPumpUntil ([&] { return xprojectorLines (projector).contains ("%1POWR ?"); }, 20000));
    EXPECT_FALSE (lamp->XisLit());

    powerOn->XupdateNetworkDSPValue (powerOn->actionValue);
    EXPECT_TRUE (xThirdPartyPumpUntil ([&] { return lamp->XisLit(); }, 20000)) << projector.recorded().toString();

    powerOff->XupdateNetworkDSPValue (powerOff->actionValue);
    EXPECT_TRUE (xThirdPartyPumpUntil ([&] { return ! lamp->XisLit(); }, 20000));

    // The panel's commands went as the projector reads them, each one
    // carrying the digest when the projector asks for one.
    const auto lines = xprojectorLines (projector);
    EXPECT_TRUE (lines.contains ("%1POWR 1")) << lines.joinIntoString ("|");
    EXPECT_TRUE (lines.contains ("%1POWR 0")) << lines.joinIntoString ("|");

    if (c.projectorPassword != nullptr)
        for (const auto& raw : juce::StringArray::fromTokens (projector.recorded().toString(), "\r", {}))
            EXPECT_TRUE (raw.isEmpty() || (raw.length() > 32 && raw.substring (0, 32).containsOnly ("0123456789abcdef"))) << raw;

    // What another controller sets shows too: the input and the sound mute.
    if (c.projectorPassword == nullptr)
    {
        ASSERT_TRUE (xtellProjector (c.ip, { "%1INPT 31", "%1AVMT 21" }));
        EXPECT_TRUE (xThirdPartyPumpUntil ([&] { return input->displayRawValue == 31 && soundMute->displayRawValue == 1; }, 20000))
            << input->displayRawValue << " " << soundMute->displayRawValue;
    }

    // The next push forgets this projector, as the program's does.
    device.reset();
    scope.service->XclearAllGenericProtocolProcessing();

    EXPECT_FALSE (log.contains ("ERROR")) << log.text();
    EXPECT_FALSE (log.contains ("JBMIAProjectorLink")) << "the password was logged";
}

INSTANTIATE_TEST_SUITE_P (Projectors, XPJLinkLampTest, ::testing::ValuesIn (xpjlinkProjectors));

TEST_F (XNetworkTest, PJLinkPanelShowsWhatTheProjectorAnswersNotTheLastCommand)
{
    XShippedProtocolScope scope;
    ASSERT_TRUE (scope.loaded);

    XScriptedPeer projector ({ "pjlink", "--at", "127.0.0.23:4352" }, true, C_projectorStartMs);
    ASSERT_TRUE (projector.isReady()) << projector.error();

    auto device = xpushedProjector (950033, "127.0.0.23", "");
    ASSERT_NE (device, nullptr);

    auto* powerOn = xThirdPartyControl (*device, "Power On");
    auto* powerOff = xThirdPartyControl (*device, "Power Off");
    auto* volumeDown = xThirdPartyControl (*device, "Volume Down");
    auto* volumeUp = xThirdPartyControl (*device, "Volume Up");
    ASSERT_TRUE (powerOn != nullptr && powerOff != nullptr && volumeDown != nullptr && volumeUp != nullptr);

    // A push button is lit while the value it sends is the one shown (or
    // when it sends none of its own). A volume step has no state to show:
    // neither step is lit before it is pressed.
    auto lit = [] (XControlBaseComponent* button) { return button->actionValue == -1 || button->displayRawValue == button->actionValue; };
    EXPECT_FALSE (lit (volumeDown));
    EXPECT_FALSE (lit (volumeUp));

    // Another controller switches the projector on: On shows it, Off does not.
    ASSERT_TRUE (xtellProjector ("127.0.0.23", { "%1POWR 1" }));
    EXPECT_TRUE (xThirdPartyPumpUntil ([&] { return lit (powerOn) && ! lit (powerOff); }, 20000))
        << powerOn->displayRawValue << " " << powerOff->displayRawValue;

    // The panel's Off goes out, and the projector is switched on again by
    // the other controller: On shows the projector's answer, not the panel's
    // last command.
    powerOff->XupdateNetworkDSPValue (powerOff->actionValue);
    EXPECT_TRUE (xThirdPartyPumpUntil ([&] { return xprojectorLines (projector).contains ("%1POWR 0"); }, 20000));
    ASSERT_TRUE (xtellProjector ("127.0.0.23", { "%1POWR 1" }));
    EXPECT_TRUE (xThirdPartyPumpUntil ([&] { return lit (powerOn) && ! lit (powerOff); }, 20000))
        << powerOn->displayRawValue << " " << powerOff->displayRawValue;

    // Each step sends its own command, and is dark again once it has gone.
    volumeDown->XupdateNetworkDSPValue (volumeDown->actionValue);
    volumeUp->XupdateNetworkDSPValue (volumeUp->actionValue);
    EXPECT_TRUE (xThirdPartyPumpUntil ([&]
                                       {
                                           const auto lines = xprojectorLines (projector);
                                           return lines.contains ("%2SVOL 0") && lines.contains ("%2SVOL 1");
                                       }, 20000)) << xprojectorLines (projector).joinIntoString ("|");
    EXPECT_TRUE (xThirdPartyPumpUntil ([&] { return ! lit (volumeDown) && ! lit (volumeUp); }, 5000));

    device.reset();
    scope.service->XclearAllGenericProtocolProcessing();
    EXPECT_FALSE (log.contains ("ERROR")) << log.text();
}

TEST_F (XNetworkTest, PJLinkWrongPasswordIsLoggedUntilTheRightOneIsPushed)
{
    XShippedProtocolScope scope;
    ASSERT_TRUE (scope.loaded);

    XScriptedPeer projector ({ "pjlink", "--at", "127.0.0.18:4352", "--password", "Right0ne" }, true);
    ASSERT_TRUE (projector.isReady()) << projector.error();

    auto device = xpushedProjector (950033, "127.0.0.18", "Wr0ngPassw0rd");
    ASSERT_NE (device, nullptr);

    auto* lamp = dynamic_cast<XControlLedComponent*> (xThirdPartyControl (*device, "Power Status"));
    auto* powerOn = dynamic_cast<XControlButtonComponent*> (xThirdPartyControl (*device, "Power On"));
    ASSERT_TRUE (lamp != nullptr && powerOn != nullptr);

    powerOn->XupdateNetworkDSPValue (powerOn->actionValue);
    EXPECT_TRUE (xThirdPartyPumpUntil ([&] { return log.contains ("127.0.0.18:4352 refused the password (PJLINK ERRA)"); }, 20000))
        << log.text() << "\nreceived: " << projector.recorded().toString();
    EXPECT_FALSE (lamp->XisLit());
    EXPECT_FALSE (log.contains ("Wr0ngPassw0rd")) << "the password was logged";

    // What the panel showed of the projector is no longer known, and says
    // why; the queries of the next rounds meet the same refusal, which the
    // log does not repeat.
    auto* input = xThirdPartyControl (*device, "Select Input RGB 1");
    ASSERT_NE (input, nullptr);
    EXPECT_TRUE (xThirdPartyPumpUntil ([&] { return lamp->XgetUnavailability() == XControlBaseComponent::XCONTROL_REFUSED
                                                    && input->XgetUnavailability() == XControlBaseComponent::XCONTROL_REFUSED; }, 10000))
        << lamp->XgetUnavailability() << " " << input->XgetUnavailability();
    EXPECT_FALSE (lamp->onlineReady);
    // The network tick, run here at each pass, removes each refused connection.
    auto* client = scope.service->XgetTCPClient();
    EXPECT_TRUE (xThirdPartyPumpUntil ([&]
                                       {
                                           client->XtimerCallback();
                                           return xoccurrences (xprojectorLines (projector).joinIntoString ("|"), "%1POWR ?") >= 3;
                                       }, 20000));
    EXPECT_EQ (xoccurrences (log.text(), "refused the password"), 1) << log.text();

    // The right password pushed again is the one the next connection answers with.
    device->XgetGenericControlDeviceParameter()->deviceAttributes.XreplaceAttr (0, juce::String ("Right0ne"));
    juce::Array<XPhysicalDevice*> none;
    juce::String message;
    ASSERT_TRUE (device->XpushProjectToPhysicalDevice (none, false, true, message)) << message;
    powerOn->XupdateNetworkDSPValue (powerOn->actionValue);

    EXPECT_TRUE (xThirdPartyPumpUntil ([&] { client->XtimerCallback(); return lamp->XisLit(); }, 20000)) << projector.recorded().toString() << "\nLOG:" << log.text();
    EXPECT_TRUE (xThirdPartyPumpUntil ([&] { return lamp->XgetUnavailability() == XControlBaseComponent::XCONTROL_AVAILABLE; }, 10000));
    EXPECT_FALSE (log.contains ("Right0ne")) << "the password was logged";
    device.reset();
}

TEST_F (XNetworkTest, PJLinkProjectorRestartingShowsTheLampUnknownAndIsAskedAgainByTheNextPoll)
{
    XShippedProtocolScope scope;
    ASSERT_TRUE (scope.loaded);
    const juce::String ip ("127.0.0.25");
    const juce::StringArray arguments { "pjlink", "--at", ip + ":4352" };
    auto projector = std::make_unique<XScriptedPeer> (arguments, true, C_projectorStartMs);
    ASSERT_TRUE (projector->isReady()) << projector->error();

    // The model asks the projector its state every 3 seconds; the network's
    // one-second tick is run here.
    constexpr int pollMs = 3000;
    auto lastTick = juce::Time::getMillisecondCounter();
    const auto ticking = [&] (std::function<bool()> condition)
    {
        return [&, condition]
        {
            if (juce::Time::getMillisecondCounter() - lastTick >= 1000)
            {
                lastTick += 1000;
                scope.service->XgetTCPClient()->XtimerCallback();
            }

            return condition();
        };
    };

    auto device = xpushedProjector (950033, ip, "");
    ASSERT_NE (device, nullptr);
    auto* lamp = dynamic_cast<XControlLedComponent*> (xThirdPartyControl (*device, "Power Status"));
    ASSERT_NE (lamp, nullptr);

    ASSERT_TRUE (xtellProjector (ip, { "%1POWR 1" }));
    EXPECT_TRUE (xThirdPartyPumpUntil ([&] { return lamp->XisLit(); }, 20000));

    // The projector restarts: the poll finds no one at its port, and the
    // lamp shows the projector not answering instead of its last state.
    projector.reset();
    EXPECT_TRUE (xThirdPartyPumpUntil (ticking ([&] { return lamp->XgetUnavailability() == XControlBaseComponent::XCONTROL_DEVICE_OFFLINE; }),
                                       3 * pollMs)) << lamp->XgetUnavailability();

    // Back, in standby: the next query reaches it, not one 30 seconds after
    // the failed one, and the lamp shows its answer.
    projector = std::make_unique<XScriptedPeer> (arguments, true, C_projectorStartMs);
    ASSERT_TRUE (projector->isReady()) << projector->error();
    const auto back = juce::Time::getMillisecondCounter();
    EXPECT_TRUE (xThirdPartyPumpUntil (ticking ([&] { return ! lamp->XisLit() && lamp->XgetUnavailability() == XControlBaseComponent::XCONTROL_AVAILABLE; }),
                                       2 * pollMs)) << lamp->XgetUnavailability();
    EXPECT_LT (juce::Time::getMillisecondCounter() - back, (juce::uint32) (2 * pollMs));

    // Restarted asking for a password the model was not given: reached
    // again, the lamp says the projector refuses, not that it is gone.
    projector.reset();
    EXPECT_TRUE (xThirdPartyPumpUntil (ticking ([&] { return lamp->XgetUnavailability() == XControlBaseComponent::XCONTROL_DEVICE_OFFLINE; }),
                                       3 * pollMs)) << lamp->XgetUnavailability();
    projector = std::make_unique<XScriptedPeer> (juce::StringArray { "pjlink", "--at", ip + ":4352", "--password", "Secret" }, true,
                                                 C_projectorStartMs);
    ASSERT_TRUE (projector->isReady()) << projector->error();
    EXPECT_TRUE (xThirdPartyPumpUntil (ticking ([&] { return lamp->XgetUnavailability() == XControlBaseComponent::XCONTROL_REFUSED; }),
                                       3 * pollMs)) << lamp->XgetUnavailability();

    device.reset();
    scope.service->XclearAllGenericProtocolProcessing();
}

TEST_F (XNetworkTest, PJLinkCommandAfterARestartAnswersTheNewGreeting)
{
    XShippedProtocolScope scope;
    ASSERT_TRUE (scope.loaded);
    const auto* definition = dynamic_cast<const XGenericProtocolDefinition*> (XDefinitionLibraryManager::XgetDefinition (2000001));
    ASSERT_NE (definition, nullptr);

    // The projector restarts right after its first answer; each greeting of
    // its carries a random text of its own.
    XScriptedPeer projector ({ "pjlink", "--at", "127.0.0.22:4352", "--password", "Rest4rted", "--restart-after", "1" }, true, C_projectorStartMs);
    ASSERT_TRUE (projector.isReady()) << projector.error();

    XGenericRecorder answers;
    XTCPGenericClient client;
    client.XaddListener (&answers);
    client.XstartClient();
    client.XsetPassword ("127.0.0.22", 4352, "Rest4rted");
    bool created = false;
    auto* connection = client.xgetConnection ("127.0.0.22", 4352, &definition->XgetProtocolDescription(), false, true, created);
    ASSERT_NE (connection, nullptr);

    {
        // Held as a command and its answer hold it, the socket keeps the
        // connection's reader from seeing the restart first: the next
        // command finds the connection closed by the projector.
        const juce::ScopedLock socket (connection->XgetSocketLock());
        EXPECT_TRUE (connection->XsendCommand ("%1POWR ?\r", 9));
        juce::Thread::sleep (300);
        EXPECT_TRUE (connection->XsendCommand ("%1POWR 1\r", 9)) << log.text();
    }

    // The projector took the command: it answered it, and nothing refused.
    const auto taken = XgenericHex ("%1POWR=OK\r", 10);
    EXPECT_TRUE (answers.waitForCount (2)) << log.text();
    juce::Thread::sleep (200);
    const auto heard = answers.bytes();
    EXPECT_NE (std::find (heard.begin(), heard.end(), taken), heard.end()) << projector.recorded().toString();
    EXPECT_FALSE (log.contains ("refused the password")) << log.text();

    client.XgiveBackConnection (connection);
    client.XstopClient();
    EXPECT_FALSE (log.contains ("Rest4rted")) << "the password was logged";
}

TEST_F (XNetworkTest, PJLinkCommandRightAfterAPasswordChangeGoesOutOnAFreshConnection)
{
    XShippedProtocolScope scope;
    ASSERT_TRUE (scope.loaded);
    const auto* definition = dynamic_cast<const XGenericProtocolDefinition*> (XDefinitionLibraryManager::XgetDefinition (2000001));
    ASSERT_NE (definition, nullptr);
    const auto* protocol = &definition->XgetProtocolDescription();

    XScriptedPeer projector ({ "pjlink", "--at", "127.0.0.24:4352", "--password", "Right0ne" }, true, C_projectorStartMs);
    ASSERT_TRUE (projector.isReady()) << projector.error();

    XTCPGenericClient client;
    client.XstartClient();
    client.XsetPassword ("127.0.0.24", 4352, "Wr0ngPassw0rd");

    // The refused connection is closed by the projector and stays pooled
    // until the next tick, which has not come yet.
    EXPECT_FALSE (client.XsendMessage ("127.0.0.24", 4352, protocol, true, "%1POWR ?\r", 9));
    EXPECT_EQ (client.XgetConnectionCount(), 1);

    // The designer pushes the right password and presses Power On at once.
    client.XsetPassword ("127.0.0.24", 4352, "Right0ne");
    EXPECT_TRUE (client.XsendMessage ("127.0.0.24", 4352, protocol, true, "%1POWR 1\r", 9)) << log.text();
    EXPECT_TRUE (xThirdPartyPumpUntil ([&] { return xprojectorLines (projector).contains ("%1POWR 1"); }, 10000))
        << projector.recorded().toString();
    EXPECT_FALSE (log.contains ("Failed to get connection")) << log.text();

    client.XstopClient();
}

TEST_F (XNetworkTest, PJLinkPasswordChangedWhileAConnectionIsGreetedIsTheOneTheCommandCarries)
{
    XShippedProtocolScope scope;
    ASSERT_TRUE (scope.loaded);
    const auto* definition = dynamic_cast<const XGenericProtocolDefinition*> (XDefinitionLibraryManager::XgetDefinition (2000001));
    ASSERT_NE (definition, nullptr);
    const auto* protocol = &definition->XgetProtocolDescription();

    // A projector played here, which greets only when the test says so.
    juce::StreamingSocket projector;
    ASSERT_TRUE (projector.createListener (4352, "127.0.0.26"));

    XTCPGenericClient client;
    client.XstartClient();
    client.XsetPassword ("127.0.0.26", 4352, "Wr0ngPassw0rd");

    // One line, or nothing when the client closes the connection.
    const auto lineOf = [] (juce::StreamingSocket& socket)
    {
        std::string line;

        for (char c = 0; line.size() < 200 && socket.waitUntilReady (true, 10000) == 1 && socket.read (&c, 1, true) == 1 && c != '\r';)
            line += c;

        return line;
    };
    const auto digested = [] (const char* random) { return juce::MD5 ((juce::String (random) + "Right0ne").toUTF8()).toHexString().toStdString() + "%1POWR 1"; };

    std::atomic<bool> sent { false };
    std::thread powerOn ([&] { sent = client.XsendMessage ("127.0.0.26", 4352, protocol, true, "%1POWR 1\r", 9); });
    std::unique_ptr<juce::StreamingSocket> first, second;
    std::string line, expected;

    if (projector.waitUntilReady (true, 10000) == 1)
        first.reset (projector.waitForNextConnection());

    if (first != nullptr)
    {
        // The designer pushes the right password while the command's
        // connection waits for its greeting, the old password read for it.
        juce::Thread::sleep (200);
        client.XsetPassword ("127.0.0.26", 4352, "Right0ne");
        first->write ("PJLINK 1 0badcafe\r", 18);

        // The command carries the right password's digest of the greeting it
        // goes out after: the client greets a fresh connection rather than
        // send on the one greeted with the old password.
        line = lineOf (*first);
        expected = digested ("0badcafe");

        if (line.empty() && projector.waitUntilReady (true, 10000) == 1)
            second.reset (projector.waitForNextConnection());

        if (second != nullptr)
        {
            second->write ("PJLINK 1 12345678\r", 18);
            line = lineOf (*second);
            expected = digested ("12345678");
        }
    }

    powerOn.join();
    EXPECT_NE (first, nullptr);
    EXPECT_TRUE (sent);
    EXPECT_EQ (line, expected);
    client.XstopClient();
}

TEST_F (XNetworkTest, PJLinkPanelShowsTheProjectorUnknownUntilItsFirstAnswer)
{
    XShippedProtocolScope scope;
    ASSERT_TRUE (scope.loaded);
    const juce::String ip ("127.0.0.26");
    XScriptedPeer projector ({ "pjlink", "--at", ip + ":4352" }, true, C_projectorStartMs);
    ASSERT_TRUE (projector.isReady()) << projector.error();

    // Switched on before the panel is online: its design's "off" is not
    // what the projector holds.
    ASSERT_TRUE (xtellProjector (ip, { "%1POWR 1" }));
    auto device = xpushedProjector (950033, ip, "");
    ASSERT_NE (device, nullptr);
    auto* lamp = dynamic_cast<XControlLedComponent*> (xThirdPartyControl (*device, "Power Status"));
    auto* powerOn = xThirdPartyControl (*device, "Power On");
    auto* powerOff = xThirdPartyControl (*device, "Power Off");
    ASSERT_TRUE (lamp != nullptr && powerOn != nullptr && powerOff != nullptr);

    for (auto* control : { (XControlBaseComponent*) lamp, powerOn, powerOff })
    {
        SCOPED_TRACE (control == lamp ? "lamp" : control == powerOn ? "On" : "Off");
        EXPECT_FALSE (control->onlineReady);
        EXPECT_EQ (control->XgetUnavailability(), XControlBaseComponent::XCONTROL_VALUE_PENDING);
    }

    // The first answer shows it on.
    EXPECT_TRUE (xThirdPartyPumpUntil ([&] { return lamp->XisLit() && lamp->XgetUnavailability() == XControlBaseComponent::XCONTROL_AVAILABLE; }, 20000))
        << lamp->XgetUnavailability();
    EXPECT_TRUE (xThirdPartyPumpUntil ([&] { return powerOn->onlineReady && powerOn->displayRawValue == powerOn->actionValue; }, 20000));

    device.reset();
    scope.service->XclearAllGenericProtocolProcessing();
}
