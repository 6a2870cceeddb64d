/*
 * Feeds a Dante proxy manager the reports of the Dante layer and checks what reaches the proxy,
 * its listeners and the physical device on top. Reports enter through the manager's handlers, are
 * matched to a proxy by name, change its tables and leave as action letters, with "@" and an index
 * where a channel or interface is meant. Commands go the other way: a channel command shows the
 * new value at once, marks it pending and posts a job, and a later report confirms it or a refused
 * job restores the old value. The fixture collects the jobs, so none runs until a test calls it.
 */
#include "XDanteLayerTestSupport.h"
#include "XDanteProxyTestRecorders.h"

#include <KavrelTestSupport.h>

#include <dante/XDanteBase.h>
#include <dante/XDanteProcessDevice.h>
#include <model/component/XComponentPrompt.h>
#include <dante/kit/conmon/conmon_audinate.h>
#include <proxy/core/XDeviceProxyManager.h>
#include <proxy/physical/XProxyPhysicalDevice.h>

#include <gtest/gtest.h>

namespace
{
    /** A fresh manager on the message thread with a listener on both lists, and
        the commands' requests caught instead of posted to a Dante thread. */
    class XDanteDeviceProxyTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            manager = announcements.freshManager();
            // The poster is shared by the whole class and this one refers to the fixture, so it
            // has to be taken out before the fixture is destroyed. Returning true tells the proxy
            // that its request was accepted.
            XDanteDeviceProxy::XsetRequestPoster ([this] (std::function<void()> job) { posted.push_back (std::move (job)); return true; });
        }

        void TearDown() override
        {
            // The order counts: the poster goes first, then the listener leaves the proxy while
            // that still exists, and last the manager is deleted together with its proxies.
            XDanteDeviceProxy::XsetRequestPoster ({});

            if (listened != nullptr)
                listened->removeActionListener (&letters);

            XDanteDeviceProxyManager::XdeleteInstance();
        }

        /** Identity, channel counts and interface 0 (online): an announced proxy. */
        XDanteDeviceProxy* makeDevice (const juce::String& name, juce::uint64 id, int inputs = 8, int outputs = 8)
        {
            // The last byte follows the id, so 0x020000000005 gets the address 02:00:00:00:00:05.
            const juce::uint8 mac[6] = { 0x02, 0, 0, 0, 0, (juce::uint8) id };
            manager->XdeviceIdentityUpdateHandler (name, "Kavrel", 7, "KV8", 9, "1.0");
            manager->XdeviceNumberOfDanteIOUpdateHandler (name, inputs, outputs);
            // This report brings the real id. Until it comes the proxy has a provisional one and
            // is not announced, so all four reports are needed for a complete device.
            manager->XdeviceInterfaceUpdateHandler (name, id, 1, 0, mac, 0x0A000001);
            manager->XdeviceInterfaceOnlineStatusUpdateHandler (name, id, 0, true, 1000);
            auto* proxy = manager->XfindDeviceProxy (name);

            // Only the first device made is listened to. A second device in the same test leaves
            // no letters, and a test that has set the field itself keeps its own choice.
            if (proxy != nullptr && listened == nullptr)
            {
                listened = proxy;
                proxy->addActionListener (&letters);
            }

            return proxy;
        }

        XDanteDeviceProxyManager* manager = nullptr;
        // The proxy that the letters listen to, or null. It has to stay alive until TearDown,
        // which takes the listener off it.
        XDanteDeviceProxy* listened = nullptr;
        XDanteProxyTestLetters letters;
        XDanteProxyTestAnnouncements announcements;
        // Jobs in the order they were asked for. Their number shows how many requests a command
        // made, and calling one plays the part of the Dante thread.
        std::vector<std::function<void()>> posted;
    };
}

//==============================================================================
TEST_F (XDanteDeviceProxyTest, EveryHandlerSendsTheLetterOfItsActionType)
{
    // The letters run from a to z and then from A: action 0 is "a", 25 is "z", 26 is "A" and 38 is
    // "M".
    for (int i = 0; i < XPROXY_ACTION_COUNT; ++i)
        EXPECT_EQ (XBaseProxy::C_actionText[i], juce::String::charToString ((juce::juce_wchar) (i < 26 ? 'a' + i : 'A' + i - 26))) << i;

    auto* proxy = makeDevice ("Stage-Box", 0x020000000005);
    ASSERT_NE (proxy, nullptr);
    // Throws away the letters of the set-up, so that each case below sees only its own.
    letters.drain();

    struct Case
    {
        const char* what;
        std::function<void()> report;
        juce::StringArray expected;
    };

    const juce::uint8 mac[6] = { 0x02, 0, 0, 0, 0, 6 };
    // The cases run in this order on one proxy and build on each other. "link" needs the second
    // interface that "interface" adds, and it sends q and b because "offline" had put the device
    // offline. "repeat" gives the values of "rxinfo" again and so expects no letter.
    const std::vector<Case> cases {
        { "offline",   [&] { manager->XdeviceOnlineStatusUpdateHandler ("Stage-Box", false); }, { "q", "b" } },
        { "identity",  [&] { manager->XdeviceIdentityUpdateHandler ("Stage-Box", "Kavrel", 7, "KV8", 9, "1.1"); }, { "p" } },
        { "interface", [&] { manager->XdeviceInterfaceUpdateHandler ("Stage-Box", 0x020000000005, 2, 1, mac, 0x0A000002); }, { "r", "t" } },
        { "link",      [&] { manager->XdeviceInterfaceOnlineStatusUpdateHandler ("Stage-Box", 0x020000000005, 1, true, 100); }, { "s", "q", "b" } },
        { "detail",    [&] { manager->XdeviceInterfaceDetailUpdateHandler ("Stage-Box", 0, 0xFFFFFF00, 0x0A0000FE, 0x0A000001, true); }, { "t" } },
        { "version",   [&] { manager->XdeviceVersionUpdateHandler ("Stage-Box", "Brooklyn", "4.1", "1.2", 3); }, { "t" } },
        { "rate",      [&] { manager->XdeviceSamplingRateUpdateHandler ("Stage-Box", 48000, { 44100, 48000 }); }, { "t" } },
        { "encoding",  [&] { manager->XdeviceEncodingUpdateHandler ("Stage-Box", 24, { 16, 24 }); }, { "t" } },
        { "servo",     [&] { manager->XdeviceClockingDetailUpdateHandler ("Stage-Box", 2, true, 4, 9, 1); }, { "M" } },
        { "port",      [&] { manager->XdeviceClockingStateUpdateHandler ("Stage-Box", 0, 4); }, { "M" } },
        { "stats",     [&] { manager->XdeviceIfstatUpdateHandler ("Stage-Box", 1, ((juce::uint64) 64 << 32) | 2, 0, 1); }, { "N@1" } },
        { "latency",   [&] { manager->XdeviceUnicastLatencyUpdateHandler ("Stage-Box", 1000, 16, 250); }, { "L" } },
        { "io",        [&] { manager->XdeviceNumberOfDanteIOUpdateHandler ("Stage-Box", 16, 8); }, { "u" } },
        { "txname",    [&] { manager->XdeviceDanteTransmitChannelNameChangedHandler ("Stage-Box", 2, "Out 3", "Vox"); }, { "v@2", "w@2" } },
        { "txinfo",    [&] { manager->XdeviceDanteTransmitChannelInfoChangedHandler ("Stage-Box", 2, 48000, true, false); }, { "x@2", "z@2", "y@2" } },
        { "rxname",    [&] { manager->XdeviceDanteReceiveChannelNameChangedHandler ("Stage-Box", 4, "In 5"); }, { "A@4" } },
        { "rxsub",     [&] { manager->XdeviceDanteReceiveChannelConnectionChangedHandler ("Stage-Box", 4, "Out 3@Desk"); }, { "D@4" } },
        { "rxinfo",    [&] { manager->XdeviceDanteReceiveChannelInfoChangedHandler ("Stage-Box", 4, 48000, false); }, { "B@4", "C@4" } },
        { "repeat",    [&] { manager->XdeviceDanteReceiveChannelInfoChangedHandler ("Stage-Box", 4, 48000, false); }, {} },
        // Last: the device takes another name, which the Dante views follow as its identity.
        { "rename",    [&] { manager->XdeviceInterfaceUpdateHandler ("Stage-Left", 0x020000000005, 2, 1, mac, 0x0A000002); }, { "d", "p" } },
    };

    for (auto& c : cases)
    {
        c.report();
        EXPECT_EQ (letters.drain(), c.expected) << c.what;
    }

    EXPECT_EQ (proxy->XgetDanteReceiveConnectionName (4), "Out 3@Desk");
    // The statistics report packs two numbers into 64 bits: the upper half is the utilisation,
    // here 64, and the lower half the error count, here 2.
    EXPECT_EQ (proxy->XgetDanteInterfaceTxUtilisation (1), 64u);
    EXPECT_EQ (proxy->XgetDanteInterfaceTxErrors (1), 2u);
    EXPECT_EQ (proxy->XgetDanteClockStateName (0), juce::String (conmon_audinate_port_state_string (4)));
    // The mask 0xFFFFFF00 is stored with its highest byte first, so bytes 0 to 2 are 255 and byte
    // 3 is 0.
    EXPECT_EQ (proxy->XgetDanteIdentity()->danteSubnetMask[0][3], 0);
    EXPECT_EQ (proxy->XgetDanteIdentity()->danteSubnetMask[0][2], 255);
}

TEST_F (XDanteDeviceProxyTest, AProxyIsAnnouncedOnceWithItsRealIdAndFoundByAnyCaseOfItsName)
{
    XLogCapture log (XLOG_DEBUG);

    // Counts before the identity: nobody has the name yet, logged.
    manager->XdeviceNumberOfDanteIOUpdateHandler ("Amp-1", 4, 4);
    EXPECT_TRUE (log.contains ("XDanteDeviceProxyManager->XdeviceNumberOfDanteIOUpdateHandler: Cannot find device Proxy: Amp-1"));

    // Unlike the channel counts, an online report for an unknown name creates a proxy. It has no
    // real id yet and gets one from the provisional range.
    manager->XdeviceOnlineStatusUpdateHandler ("Amp-1", true);
    auto* proxy = manager->XfindDeviceProxy ("AMP-1");
    ASSERT_NE (proxy, nullptr);
    const auto provisionalId = proxy->XgetDeviceID()->deviceID;
    EXPECT_GE (provisionalId, XDanteDeviceProxyManager::C_firstProvisionalID);
    EXPECT_EQ (manager->XgetNumProvisionalProxies(), 1);

    manager->XdeviceIdentityUpdateHandler ("Amp-1", "Kavrel", 7, "KV8", 9, "1.0");
    manager->XdeviceNumberOfDanteIOUpdateHandler ("Amp-1", 4, 2);
    // Identity and counts are both there, yet a listener must not be given an id that will change.
    EXPECT_TRUE (announcements.added.isEmpty()) << "not before the real id";

    const juce::uint8 mac[6] = { 0x02, 0, 0, 0, 0, 9 };
    // The name is spelt in lower case here and still finds the same proxy. The real id takes the
    // place of the provisional one, which completes the device and triggers the announcement under
    // its first spelling, "Amp-1".
    manager->XdeviceInterfaceUpdateHandler ("amp-1", 0x020000000009, 1, 0, mac, 0xC0A80105);
    EXPECT_EQ (announcements.added, juce::StringArray ({ "Amp-1" }));
    EXPECT_EQ (manager->XgetDeviceProxy (0x020000000009), proxy);
    EXPECT_EQ (manager->XgetNumProvisionalProxies(), 0);
    // Index 0 counts the inputs and index 1 the outputs, from the report of 4 and 2; an index
    // beyond these gives 0.
    EXPECT_EQ (proxy->XgetNumIOPoints (2, 0), 4);
    EXPECT_EQ (proxy->XgetNumIOPoints (2, 1), 2);
    EXPECT_EQ (proxy->XgetNumIOPoints (2, 2), 0);
    EXPECT_EQ (proxy->XgetDeviceIPAddress()[0], 192);
    EXPECT_EQ (proxy->XgetDeviceIPAddress()[3], 5);

    manager->XdeviceOnlineStatusUpdateHandler ("Amp-1", true);
    manager->XdeviceIdentityUpdateHandler ("Amp-1", "Kavrel", 7, "KV8", 9, "1.1");
    // Further reports update the proxy but do not announce it a second time.
    EXPECT_EQ (announcements.added.size(), 1);

    // The next provisional id is the one given back.
    manager->XdeviceOnlineStatusUpdateHandler ("Amp-2", true);
    // Provisional ids are reused: "Amp-1" gave its own back when the real id came, and the next
    // unknown device receives it.
    EXPECT_EQ (manager->XfindDeviceProxy ("Amp-2")->XgetDeviceID()->deviceID, provisionalId);

    // A rename keeps the proxy: the same id under another name.
    manager->XdeviceInterfaceUpdateHandler ("Amp-Lobby", 0x020000000009, 1, 0, mac, 0xC0A80105);
    EXPECT_EQ (manager->XfindDeviceProxy ("Amp-Lobby"), proxy);
    // The old name must stop finding the proxy, or a later device of that name would be taken for
    // this one.
    EXPECT_EQ (manager->XfindDeviceProxy ("Amp-1"), nullptr);
    EXPECT_EQ (proxy->XgetDeviceName(), "Amp-Lobby");

    // Online proxies stay; offline ones go, told to the listeners.
    EXPECT_FALSE (manager->XremoveOfflineProxy (0x020000000009));
    EXPECT_TRUE (log.contains ("XDanteDeviceProxyManager::XremoveOfflineProxy: Device is ONLINE! Device ID:"));
    // Only after this report may the proxy be removed; the attempt above, while it was online,
    // returned false and left it in place.
    manager->XdeviceOnlineStatusUpdateHandler ("Amp-Lobby", false);
    EXPECT_TRUE (manager->XremoveOfflineProxy (0x020000000009));
    EXPECT_EQ (announcements.removed, juce::StringArray ({ "Amp-Lobby" }));
    EXPECT_EQ (manager->XfindDeviceProxy ("Amp-Lobby"), nullptr);
}

TEST_F (XDanteDeviceProxyTest, ReportsConfirmPendingValuesAndRefuseChannelsOutsideTheTables)
{
    XLogCapture log (XLOG_DEBUG);
    auto* proxy = makeDevice ("Desk", 0x020000000001);
    ASSERT_NE (proxy, nullptr);
    letters.drain();

    // The command writes the new source, in the form "channel@device", before the device has
    // answered, and the pending bit records that the answer is still due.
    proxy->XconfigConnectDeviceReceiveChannel (3, "Stage", "Out 1");
    EXPECT_EQ (proxy->XgetDanteReceiveConnectionName (3), "Out 1@Stage");
    EXPECT_EQ (proxy->XgetPendingBits (3), XDanteDeviceProxy::pendingRxConnect);
    EXPECT_EQ (posted.size(), 1u);

    // The same source again sends nothing.
    proxy->XconfigConnectDeviceReceiveChannel (3, "Stage", "Out 1");
    EXPECT_EQ (posted.size(), 1u);

    // A report equal to the pending value counts as the answer: it sends K instead of the D of a
    // changed connection, and clears the bit. The same report once more finds nothing pending and
    // nothing changed, so no letter follows.
    manager->XdeviceDanteReceiveChannelConnectionChangedHandler ("Desk", 3, "Out 1@Stage");
    EXPECT_EQ (letters.drain(), juce::StringArray ({ "K@3" }));
    EXPECT_EQ (proxy->XgetPendingBits (3), 0);
    manager->XdeviceDanteReceiveChannelConnectionChangedHandler ("Desk", 3, "Out 1@Stage");
    EXPECT_TRUE (letters.drain().isEmpty());

    proxy->XconfigConnectDeviceReceiveChannel (5, "Stage", "Out 2");
    // Another source than the one asked for is shown as a change, but the request stays open
    // because its own answer may still come.
    manager->XdeviceDanteReceiveChannelConnectionChangedHandler ("Desk", 5, "Out 9@Stage");
    EXPECT_EQ (letters.drain(), juce::StringArray ({ "D@5" }));
    EXPECT_EQ (proxy->XgetPendingBits (5), XDanteDeviceProxy::pendingRxConnect) << "only the same value confirms";

    // Outside the 128 channels: refused with the reason, no table touched.
    const auto before = posted.size();

    // The first number past the end, one far beyond it, and the largest unsigned value, which is
    // what -1 becomes when converted.
    for (unsigned channel : { 128u, 1000u, 0xFFFFFFFFu })
    {
        proxy->XconfigConnectDeviceReceiveChannel (channel, "Stage", "Out 1");
        proxy->XconfigSetDeviceReceiveChannelName (channel, "x");
        proxy->XconfigSetDeviceTransmitChannelMute (channel, false);
        proxy->XconfigSetDeviceTransmitChannelLabel (channel, "x");
    }

    EXPECT_EQ (posted.size(), before);
    EXPECT_TRUE (log.contains ("XDanteDeviceProxy->XconfigConnectDeviceReceiveChannel: Channel number 128 is outside the 128 Dante channels. Refused"));

    manager->XdeviceDanteReceiveChannelNameChangedHandler ("Desk", 128, "x");
    EXPECT_TRUE (log.contains ("XDanteDeviceProxy->XdeviceDanteReceiveChannelNameChanged: Invalid Out Channel 128"));
    // 127 is accepted although this device has 8 outputs: reports are checked against the size of
    // the tables, 128, and not against the device's own counts.
    manager->XdeviceDanteReceiveChannelNameChangedHandler ("Desk", 127, "Last");
    EXPECT_EQ (proxy->XgetDanteReceiveChannelNames()[127], "Last");

    // Getters check against the device's own counts.
    EXPECT_EQ (proxy->XgetDanteTransmitChannelName (8), juce::String());
    EXPECT_TRUE (log.contains ("XDanteDeviceProxy->XgetDanteTransmitChannelName: Invalid Output Channel Number 8"));
    // A channel that does not exist reads as muted.
    EXPECT_TRUE (proxy->XgetDanteReceiveChannelMuteState (-1));
    EXPECT_EQ (proxy->XgetDanteDeviceIp (2), nullptr);
    EXPECT_TRUE (log.contains ("XDanteDeviceProxy->XgetDanteDeviceIp: Invalid interface Number 2"));
}

TEST_F (XDanteDeviceProxyTest, ARefusedRequestPutsThePreviousValueBackAndSendsItsLetterAgain)
{
    XLogCapture log (XLOG_DEBUG);
    auto* proxy = makeDevice ("Desk", 0x020000000001);
    ASSERT_NE (proxy, nullptr);
    // These two reports set the values that the refusals have to bring back: the source "Out
    // 1@Stage" and the muted channel 1.
    manager->XdeviceDanteReceiveChannelConnectionChangedHandler ("Desk", 2, "Out 1@Stage");
    manager->XdeviceDanteTransmitChannelInfoChangedHandler ("Desk", 1, 48000, true, true);
    letters.drain();

    proxy->XconfigConnectDeviceReceiveChannel (2, "Stage", "Out 7");
    proxy->XconfigSetDeviceTransmitChannelMute (1, false);
    proxy->XconfigSetDeviceReceiveChannelName (0, "Talkback");
    ASSERT_EQ (posted.size(), 3u);
    // The new state shows before any job has run, so a refusal has something to undo.
    EXPECT_FALSE (proxy->XgetDanteTransmitMuteStates()[1]);

    // No Dante record of the name: each request is refused on the Dante side.
    for (auto& job : posted)
        job();

    // One letter for each refused job, in the order of the jobs. They are the letters of a changed
    // value, so the views read the old value again.
    EXPECT_EQ (letters.drain(), juce::StringArray ({ "D@2", "y@1", "A@0" }));
    EXPECT_EQ (proxy->XgetDanteReceiveConnectionName (2), "Out 1@Stage");
    EXPECT_TRUE (proxy->XgetDanteTransmitMuteStates()[1]);
    // No name had been reported for channel 0, so the previous value is the empty one.
    EXPECT_EQ (proxy->XgetDanteReceiveChannelNames()[0], juce::String());
    // The three pending fields joined by a bitwise or: the result is 0 only if each of them is
    // clear.
    EXPECT_EQ (proxy->XgetPendingBits (2) | proxy->XgetPendingBits (1) | proxy->XgetPendingBits (0), 0);
    EXPECT_TRUE (log.contains ("XDanteBase::XconfigConnectDeviceReceiveChannel: Cannot obtain destination device :Desk Or Channel Number:2"));
}

TEST_F (XDanteDeviceProxyTest, ARenameAskedBeforeTheRoutingIsOpenWaitsForItAndTellsTheUserWhenItNeverOpens)
{
    // Stands in for the user's message box while it is in scope: the constructor installs it, the
    // destructor takes it out, and the boxes are kept for the checks.
    struct XPrompt : public XComponentPrompt
    {
        XPrompt()             { XComponentPrompt::XsetPrompt (this); }
        ~XPrompt() override   { XComponentPrompt::XsetPrompt (nullptr); }
        bool XshowPromptBox (const XComponentPromptBox& box) override   { boxes.push_back (box); return true; }
        // Gives the row number in brackets instead of a text, so the message compared below shows
        // which rows were used and in which order.
        juce::String XgetMessageText (int row) override                 { return "<" + juce::String (row) + ">"; }
        std::vector<XComponentPromptBox> boxes;
    } prompt;

    XLogCapture log (XLOG_DEBUG);
    // Time moves only when the test changes it, so the wait can be tested to the millisecond
    // without sleeping.
    XDanteTestClock clock;
    auto* proxy = makeDevice ("Desk", 0x020000000001);
    ASSERT_NE (proxy, nullptr);

    // Found again a moment ago: listed, its record there, its routing not open yet.
    XDanteBase::xcheckForNewModifiedDevice ("Desk");
    proxy->XconfigSetDeviceName ("Stage");
    ASSERT_EQ (posted.size(), 1u);
    // Runs the rename as the Dante thread would. The record exists but cannot be renamed yet, so
    // the new name is stored in it and neither an error nor a prompt appears.
    posted[0]();

    auto* record = XDanteProcessDeviceList::XgetInstance()->XfindByName ("Desk");
    ASSERT_NE (record, nullptr) << "the record waits for its routing instead of ending";
    EXPECT_EQ (record->heldRename, "Stage");
    EXPECT_FALSE (log.contains ("XsetDanteDeviceName: Error"));
    EXPECT_TRUE (prompt.boxes.empty());

    // Not open within the wait: given up, and the user hears of it.
    clock.now += XDanteBase::C_heldRenameMs - 1;
    XDanteBase::XexpireHeldRenames();
    EXPECT_EQ (record->heldRename, "Stage");
    clock.now += 1;
    XDanteBase::XexpireHeldRenames();
    EXPECT_TRUE (record->heldRename.isEmpty());
    // The prompt is not shown from within the expiry call but through the message queue, which has
    // to run first.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
    ASSERT_EQ (prompt.boxes.size(), 1u);
    EXPECT_EQ (prompt.boxes[0].message, "<540>\"Stage\"<541>\"Desk\"");
    EXPECT_TRUE (log.contains ("XDanteBase::XconfigSetDeviceName: Renaming Desk to :Stage given up: its routing did not open within 10 s"));

    // This test caused these two singletons to hold a record for "Desk"; deleting them keeps it
    // away from the tests that follow.
    XDanteBase::XdeleteInstance();
    XDanteProcessDeviceList::XdeleteInstance();
}

TEST_F (XDanteDeviceProxyTest, AnAddressThatWouldTakeTheDeviceOffTheNetworkIsRefusedBeforeSending)
{
    XLogCapture log (XLOG_DEBUG);
    auto* proxy = makeDevice ("Desk", 0x020000000001);
    ASSERT_NE (proxy, nullptr);

    const auto ip = [] (int a, int b, int c, int d) { return (int) (((juce::uint32) a << 24) | ((juce::uint32) b << 16) | ((juce::uint32) c << 8) | (juce::uint32) d); };

    struct Case { int address, mask; bool sent; };
    const Case cases[] {
        { ip (224, 0, 0, 5),    ip (255, 255, 255, 0), false },
        { ip (10, 0, 0, 5),     ip (255, 0, 255, 0),   false },
        { ip (0, 0, 0, 0),      ip (255, 255, 255, 0), false },
        { ip (127, 0, 0, 1),    ip (255, 0, 0, 0),     false },
        { ip (255, 255, 255, 255), ip (255, 255, 255, 0), false },
        { ip (10, 0, 0, 255),   ip (255, 255, 255, 0), false },
        { ip (10, 0, 0, 5),     ip (255, 255, 255, 0), true },
        { ip (172, 16, 4, 20),  ip (255, 255, 252, 0), true },
    };

    for (auto& c : cases)
    {
        posted.clear();
        proxy->XconfigDeviceInterfaceStatic (0, c.address, c.mask, ip (10, 0, 0, 1), ip (10, 0, 0, 1));
        EXPECT_EQ (posted.size(), c.sent ? 1u : 0u) << juce::String::toHexString (c.address) << "/" << juce::String::toHexString (c.mask);
    }

    EXPECT_TRUE (log.contains ("XDanteDeviceProxy->XconfigDeviceInterfaceStatic: Address 224.0.0.5 with mask 255.255.255.0 is not a unicast host address"));
    EXPECT_TRUE (log.contains ("with mask 255.0.255.0 is not"));
    EXPECT_TRUE (log.contains ("XDanteDeviceProxy->XconfigDeviceInterfaceStatic: Gateway 10.0.0.1 is outside the subnet of 172.16.4.20/255.255.252.0"));

    // Without an identity every command says so and does nothing.
    XDanteDeviceProxy bare (nullptr);
    posted.clear();
    bare.XconfigDeviceSamplingRate (48000);
    bare.XconfigConnectDeviceReceiveChannel (0, "a", "b");
    EXPECT_TRUE (posted.empty());
    EXPECT_TRUE (log.contains ("XDanteDeviceProxy->XconfigDeviceSamplingRate: Error getting Dante Device name."));
    EXPECT_EQ (bare.XgetDanteNumOfInput(), 0);
    // The address is still a readable array of zeros and not a null pointer, so callers can index
    // it.
    EXPECT_EQ (bare.XgetDeviceMacAddress()[0], 0);
}

TEST_F (XDanteDeviceProxyTest, AClockFormatReportedBeforeTheProxyIsHandedToTheNewProxy)
{
    // The layer reports a rate or an encoding only when it changes, and a
    // device's first reports may come before its identity.
    manager->XdeviceSamplingRateUpdateHandler ("Late-Box", 96000, { 48000, 96000 });
    manager->XdeviceEncodingUpdateHandler ("LATE-BOX", 32, { 24, 32 });
    manager->XdeviceSamplingRateUpdateHandler ("Other-Box", 44100, { 44100 });

    auto* proxy = makeDevice ("late-box", 0x02000000000A);
    ASSERT_NE (proxy, nullptr);
    auto* dante = proxy->XgetDanteIdentity();
    ASSERT_NE (dante, nullptr);
    // None of the reports in makeDevice carries a rate or an encoding, so these values can only
    // come from what was kept.
    EXPECT_EQ (dante->danteSRate, 96000u);
    EXPECT_EQ (dante->danteAvailableSRate, (juce::Array<juce::uint64> { 48000, 96000 }));
    EXPECT_EQ (dante->danteEnc, 32u);
    EXPECT_EQ (dante->danteAvailableEnc, (juce::Array<juce::uint64> { 24, 32 }));

    // Kept values belong to one name: this device gets its own 44100 and nothing of the first
    // one's 96000.
    auto* other = makeDevice ("Other-Box", 0x02000000000C);
    ASSERT_NE (other, nullptr);
    EXPECT_EQ (other->XgetDanteIdentity()->danteSRate, 44100u);
}

TEST_F (XDanteDeviceProxyTest, AClockStatusReportedBeforeTheProxyIsShownByTheNewProxy)
{
    // A device tells its clock once, when first watched; the layer repeats a
    // clock status only when it changes.
    manager->XdeviceClockingDetailUpdateHandler ("Early-Clock", 3, true, 12, 250, 0x0003);
    // Port states are kept one by one: port 0 with 9 and port 1 with 3, under two spellings of one
    // name.
    manager->XdeviceClockingStateUpdateHandler ("EARLY-CLOCK", 0, 9);
    manager->XdeviceClockingStateUpdateHandler ("Early-Clock", 1, 3);

    auto* proxy = makeDevice ("early-clock", 0x02000000000D);
    ASSERT_NE (proxy, nullptr);
    EXPECT_EQ (proxy->XgetDanteClockServoState(), 3);
    EXPECT_EQ (proxy->XgetDanteClockServoStateName(), juce::String (conmon_audinate_servo_state_string (3)));
    EXPECT_TRUE (proxy->XgetDanteClockServoStateName().isNotEmpty());
    EXPECT_TRUE (proxy->XgetDanteIdentity()->danteClockPreferredMaster);
    EXPECT_EQ (proxy->XgetDanteClockDrift(), 12);
    EXPECT_EQ (proxy->XgetDanteClockMaxDrift(), 250);
    EXPECT_EQ (proxy->XgetDanteClockState (0), 9);
    EXPECT_EQ (proxy->XgetDanteClockStateName (0), juce::String (conmon_audinate_port_state_string (9)));
    // makeDevice reports interface 0 alone, yet the state of port 1 that came before it is kept as
    // well.
    EXPECT_EQ (proxy->XgetDanteClockStateName (1), juce::String (conmon_audinate_port_state_string (3)));

    // The physical device shows them in the Dante view and the setup dialog.
    XProxyPhysicalDevice physical (proxy);
    physical.objectID = 320007;
    EXPECT_EQ (physical.XgetDanteDeviceClockStateName (0), proxy->XgetDanteClockStateName (0));
    EXPECT_EQ (physical.XgetDanteDeviceClockServoStateName(), proxy->XgetDanteClockServoStateName());

    // A report for an existing proxy still goes straight to it.
    manager->XdeviceClockingStateUpdateHandler ("early-clock", 0, 6);
    // The state was 9 until now. With the proxy there, the report changes it directly, and no
    // later event is needed to hand it over.
    EXPECT_EQ (proxy->XgetDanteClockStateName (0), juce::String (conmon_audinate_port_state_string (6)));

    // A proxy its identity made, its interfaces not told yet, keeps the clock.
    manager->XdeviceIdentityUpdateHandler ("Identity-First", "Kavrel", 7, "KV8", 9, "1.0");
    // A proxy exists here, but it knows of no interface, so the port number cannot be checked yet
    // and the state has to be accepted.
    manager->XdeviceClockingStateUpdateHandler ("Identity-First", 0, 6);
    // Reports the identity a second time and then the interface; neither may reset the clock state
    // that came between them.
    auto* identified = makeDevice ("Identity-First", 0x02000000000E);
    ASSERT_NE (identified, nullptr);
    EXPECT_EQ (identified->XgetDanteClockStateName (0), juce::String (conmon_audinate_port_state_string (6)));

    // With its interfaces known, a port beyond them is still refused.
    XLogCapture log (XLOG_DEBUG);
    // Now one interface is known, which makes port 0 the only valid one. Port 1 is refused, and
    // its name stays empty.
    manager->XdeviceClockingStateUpdateHandler ("Identity-First", 1, 3);
    EXPECT_TRUE (identified->XgetDanteClockStateName (1).isEmpty());
    EXPECT_TRUE (log.contains ("XdeviceClockingStateUpdate: trying to set non-exists interface number : 1"));
}

TEST_F (XDanteDeviceProxyTest, ADeviceRenamedBeforeARestartKeepsWhatItToldBeforeItsInterfaces)
{
    // The device list of the run before holds the device under its old
    // name, offline and without the versions it never keeps.
    const juce::uint64 id = 0x020000000001;
    const juce::uint8 mac[6] = { 0x02, 0, 0, 0, 0, 1 };
    manager->XdeviceIdentityUpdateHandler ("dante-01", "Kavrel", 7, "KV8", 9, "1.0");
    manager->XdeviceNumberOfDanteIOUpdateHandler ("dante-01", 8, 8);
    manager->XdeviceInterfaceUpdateHandler ("dante-01", id, 1, 0, mac, 0x0A000001);
    // Link down with speed 0 leaves the proxy complete but offline, as a device known from an
    // earlier run.
    manager->XdeviceInterfaceOnlineStatusUpdateHandler ("dante-01", id, 0, false, 0);
    auto* kept = manager->XfindDeviceProxy ("dante-01");
    ASSERT_NE (kept, nullptr);
    kept->addActionListener (&letters);
    // makeDevice is not used here, so the test notes the proxy itself; TearDown then takes the
    // listener off.
    listened = kept;

    // Found under its new name, it answers the identity, versions, format
    // and clock queries before the interface query that tells its id.
    manager->XdeviceOnlineStatusUpdateHandler ("Stage-Left", true);
    manager->XdeviceIdentityUpdateHandler ("Stage-Left", "Kavrel", 7, "KV8", 9, "1.1");
    manager->XdeviceVersionUpdateHandler ("Stage-Left", "Brooklyn", "4.1.0.9", "4.1.0.2001", 0x0005);
    manager->XdeviceNumberOfDanteIOUpdateHandler ("Stage-Left", 16, 8);
    manager->XdeviceSamplingRateUpdateHandler ("Stage-Left", 96000, { 48000, 96000 });
    manager->XdeviceEncodingUpdateHandler ("Stage-Left", 32, { 24, 32 });
    manager->XdeviceClockingDetailUpdateHandler ("Stage-Left", 3, true, 12, 250, 0x0003);
    manager->XdeviceUnicastLatencyUpdateHandler ("Stage-Left", 1000, 16, 250);
    // At this point one device has two proxies; the next interface report has to join them.
    ASSERT_NE (manager->XfindDeviceProxy ("Stage-Left"), kept);
    letters.drain();

    // The id in this report is already known, so the older proxy takes over the new name and
    // everything the provisional one had collected. Dropping the provisional one without that
    // would lose the values, since the device does not tell them again.
    manager->XdeviceInterfaceUpdateHandler ("Stage-Left", id, 1, 0, mac, 0x0A000001);
    manager->XdeviceInterfaceOnlineStatusUpdateHandler ("Stage-Left", id, 0, true, 1000);

    // The surviving object must be the old one, because listeners and devices may already point at
    // it.
    ASSERT_EQ (manager->XfindDeviceProxy ("Stage-Left"), kept);
    EXPECT_EQ (manager->XgetNumProvisionalProxies(), 0);
    EXPECT_TRUE (kept->XisOnline());
    auto* dante = kept->XgetDanteIdentity();
    EXPECT_EQ (dante->deviceName, "Stage-Left");
    EXPECT_EQ (dante->danteModelName, "Brooklyn");
    EXPECT_EQ (dante->danteSWVersion, "4.1.0.9");
    EXPECT_EQ (dante->danteFWVersion, "4.1.0.2001");
    EXPECT_EQ (dante->danteCapability, 0x0005u);
    EXPECT_EQ (dante->danteProductVersion, "1.1");
    // The newer count of 16 replaces the 8 from the earlier run.
    EXPECT_EQ (kept->XgetDanteNumOfInput(), 16);
    EXPECT_EQ (dante->danteSRate, 96000u);
    EXPECT_EQ (dante->danteAvailableSRate, (juce::Array<juce::uint64> { 48000, 96000 }));
    EXPECT_EQ (dante->danteEnc, 32u);
    EXPECT_EQ (kept->XgetDanteClockServoState(), 3);
    EXPECT_EQ (kept->XgetDanteClockServoStateName(), juce::String (conmon_audinate_servo_state_string (3)));
    EXPECT_EQ (kept->XgetDanteClockMaxDrift(), 250);
    EXPECT_EQ (kept->XgetDanteUnicastLatency(), 1000u);

    // The views hear of each: detail, identity, channel counts, clock, latency.
    const auto heard = letters.drain();

    // Only the presence of each letter is checked; the order and any further letters are left
    // open.
    for (const char* letter : { "t", "p", "u", "M", "L" })
        EXPECT_TRUE (heard.contains (letter)) << letter << " in " << heard.joinIntoString (" ");
}

TEST_F (XDanteDeviceProxyTest, ThePhysicalDeviceAnswersAndCommandsThroughItsDanteProxy)
{
    XLogCapture log (XLOG_DEBUG);
    auto* proxy = makeDevice ("Desk", 0x020000000002);
    ASSERT_NE (proxy, nullptr);
    auto* identity = proxy->XgetDanteIdentity();
    // Set directly in the identity, since this test is about what the physical device reads and
    // not about the reports.
    identity->XsetDanteDeviceAvailableSRate ({ 48000, 96000 });
    identity->XsetDanteDeviceAvailableEnc ({ 16, 24, 32 });
    identity->danteEnc = 24;
    const juce::uint8 secondMac[6] = { 0x02, 0, 0, 0, 1, 2 };
    manager->XdeviceInterfaceUpdateHandler ("Desk", 0x020000000002, 2, 1, secondMac, 0x0A000102);
    // 1500 in the upper half of the third argument is the transmit utilisation with no errors. On
    // the next line the 4 in the lower half of the fourth argument is the receive error count.
    manager->XdeviceIfstatUpdateHandler ("Desk", 0, (juce::uint64) 1500 << 32, 0, 0);
    manager->XdeviceIfstatUpdateHandler ("Desk", 1, 0, 4, 0);
    manager->XdeviceUnicastLatencyUpdateHandler ("Desk", 1000, 16, 250);

    XProxyPhysicalDevice physical (proxy);
    physical.objectID = 320007;
    ASSERT_TRUE (physical.XisDanteCapable());
    EXPECT_EQ (physical.XgetDanteInterfaceTxUtil (0), 1500u);
    EXPECT_EQ (physical.XgetDanteInterfaceRxError (1), 4u);
    // A wrong interface number gives 0 and a log entry instead of a read beyond the tables.
    EXPECT_EQ (physical.XgetDanteInterfaceTxUtil (2), 0u);
    EXPECT_TRUE (log.contains ("XgetDanteInterfaceTxUtil: Invalid interface Number 2"));
    // The last byte comes from makeDevice, which takes it from the id 0x020000000002.
    EXPECT_EQ (physical.XgetDanteDeviceMac (0)[5], 2);
    EXPECT_EQ (physical.XgetDanteDeviceAvailableSRate(), juce::Array<juce::uint64> ({ 48000, 96000 }));
    EXPECT_EQ (physical.XgetDanteDeviceAvailabeEnc().size(), 3);
    EXPECT_EQ (physical.XgetDanteDeviceEnc(), 24u);
    EXPECT_EQ (physical.XgetDanteDeviceUnicastLatency(), 1000u);
    EXPECT_EQ (physical.XgetDanteDeviceLatencyMin(), 250u);
    EXPECT_EQ (physical.XgetDanteDeviceLatencyFPP(), 16u);

    physical.XenableDanteIfstatPeriodicQuery (true);
    EXPECT_TRUE (proxy->XisStatisticsPolling());
    physical.XenableDanteIfstatPeriodicQuery (false);
    EXPECT_FALSE (proxy->XisStatisticsPolling());

    // Each command reaches the Dante layer as one request; the static
    // address travels with the gateway in its own place (no warning).
    posted.clear();
    physical.XsendDeviceIfstatClearError();
    physical.XconfigDeviceInterfaceDynamic (1);
    physical.XconfigDeviceInterfaceStatic (0, (int) 0xC0A8010Au, (int) 0xFFFFFF00u, 0, (int) 0xC0A80101u);
    physical.XconfigDeviceSamplingRate (96000);
    physical.XconfigDeviceEncodingFormat (32);
    physical.XconfigDeviceClockingPerferredMaster (true);
    EXPECT_EQ (posted.size(), 6u);
    EXPECT_FALSE (log.contains ("is outside the subnet"));

    // The removal goes to the Dante layer by name, which finds no record here.
    physical.XcleanupAndDisconnectDevice();
    EXPECT_TRUE (log.contains ("XDanteBase->xcheckForRemoveDevice: Cannot obtain process device object"));
}

TEST_F (XDanteDeviceProxyTest, ThePhysicalDeviceGivesTheClockInterfaceAndChannelTablesOrTheirDefaults)
{
    XLogCapture log (XLOG_DEBUG);

    // Without a Dante source: the defaults, nothing logged.
    XProxyPhysicalDevice plain (nullptr);
    // Without a source, single values have fixed defaults: servo state 6, muted, and 0 for the
    // numbers. Tables are null pointers, so a caller has to test them before indexing.
    EXPECT_EQ (plain.XgetDanteDeviceClockServoState(), 6);
    EXPECT_TRUE (plain.XgetDanteTransmitChannelMuteState (0));
    EXPECT_EQ (plain.XgetDanteDeviceClockDrift(), 0);
    EXPECT_EQ (plain.XgetDanteDeviceClockMaxDrift(), 0);
    EXPECT_EQ (plain.XgetDanteDeviceClockCapabilityFlag(), 0);
    EXPECT_EQ (plain.XgetDanteDeviceDNS (0), nullptr);
    EXPECT_EQ (plain.XgetDanteInterfaceFlags (2), 0);
    EXPECT_EQ (plain.XgetDanteTransmitChannelMuteStates(), nullptr);
    EXPECT_EQ (plain.XgetDanteTransmitChannelEnableStates(), nullptr);
    EXPECT_EQ (plain.XgetDanteTransmitChannelSamplingRates(), nullptr);
    EXPECT_EQ (plain.XgetDanteReceiveChannelMuteStates(), nullptr);
    EXPECT_EQ (plain.XgetDanteReceiveChannelSamplingRates(), nullptr);
    EXPECT_FALSE (log.contains ("Invalid interface Number"));

    auto* proxy = makeDevice ("Rack", 0x020000000003);
    ASSERT_NE (proxy, nullptr);
    manager->XdeviceClockingDetailUpdateHandler ("Rack", 3, false, -7, 31, 0x0005);
    const juce::uint8 dns[4] = { 10, 0, 0, 53 };
    // Written straight into the identity for interface 1, so that the getter has known bytes to
    // return.
    std::memcpy (proxy->XgetDanteIdentity()->danteDNS[1], dns, 4);
    const juce::uint8 secondMac[6] = { 0x02, 0, 0, 0, 1, 3 };
    manager->XdeviceInterfaceUpdateHandler ("Rack", 0x020000000003, 2, 1, secondMac, 0x0A000103);
    manager->XdeviceIfstatUpdateHandler ("Rack", 1, 0, 0, 0x0102);
    // After the channel come the rate, then enabled, then muted: channel 2 is disabled and muted,
    // channel 3 enabled and muted, and channel 0 carries the rate. Each getter below reads a
    // different one of them.
    manager->XdeviceDanteTransmitChannelInfoChangedHandler ("Rack", 2, 0, false, true);
    manager->XdeviceDanteTransmitChannelInfoChangedHandler ("Rack", 3, 0, true, true);
    manager->XdeviceDanteTransmitChannelInfoChangedHandler ("Rack", 0, 48000, false, true);
    manager->XdeviceDanteReceiveChannelInfoChangedHandler ("Rack", 1, 0, true);
    manager->XdeviceDanteReceiveChannelInfoChangedHandler ("Rack", 4, 96000, true);

    XProxyPhysicalDevice physical (proxy);
    physical.objectID = 320007;
    EXPECT_EQ (physical.XgetDanteDeviceClockServoState(), 3);
    // A negative drift has to keep its sign on the way through.
    EXPECT_EQ (physical.XgetDanteDeviceClockDrift(), -7);
    EXPECT_EQ (physical.XgetDanteDeviceClockMaxDrift(), 31);
    EXPECT_EQ (physical.XgetDanteDeviceClockCapabilityFlag(), 0x0005);
    ASSERT_NE (physical.XgetDanteDeviceDNS (1), nullptr);
    EXPECT_EQ (std::memcmp (physical.XgetDanteDeviceDNS (1), dns, 4), 0);
    EXPECT_EQ (physical.XgetDanteInterfaceFlags (1), 0x0102);

    // The tables are the proxy's own.
    EXPECT_EQ (physical.XgetDanteTransmitChannelMuteStates(), proxy->XgetDanteTransmitMuteStates().data());
    EXPECT_TRUE (physical.XgetDanteTransmitChannelMuteStates()[2]);
    EXPECT_TRUE (physical.XgetDanteTransmitChannelEnableStates()[3]);
    EXPECT_EQ (physical.XgetDanteTransmitChannelSamplingRates()[0], 48000);
    EXPECT_TRUE (physical.XgetDanteReceiveChannelMuteStates()[1]);
    EXPECT_EQ (physical.XgetDanteReceiveChannelSamplingRates()[4], 96000);

    // An interface beyond the two: logged, the default.
    EXPECT_EQ (physical.XgetDanteDeviceDNS (2), nullptr);
    EXPECT_EQ (physical.XgetDanteInterfaceFlags (2), 0);
    EXPECT_TRUE (log.contains ("XDanteDevice->XgetDanteDeviceDNS: Invalid interface Number 2"));
    EXPECT_TRUE (log.contains ("XDanteDevice->XgetDanteInterfaceFlags: Invalid interface Number 2"));

    // The clock getters log as the base's on a Dante device too.
    EXPECT_EQ (physical.XgetDanteDeviceClockState (2), 0);
    EXPECT_TRUE (physical.XgetDanteDeviceClockStateName (2).isEmpty());
    EXPECT_TRUE (log.contains ("XPhysicalDevice->XgetDanteDeviceClockState: Invalid interface Number 2"));
    EXPECT_TRUE (log.contains ("XPhysicalDevice->XgetDanteDeviceClockStateName: Invalid interface Number 2"));
}

TEST_F (XDanteDeviceProxyTest, ADeviceRenamedHereStaysOnlineUnderItsNewNameUntilItIsNotFoundUnderIt)
{
    XLogCapture log (XLOG_DEBUG);
    auto* proxy = makeDevice ("Desk", 0x020000000001);
    ASSERT_NE (proxy, nullptr);
    ASSERT_TRUE (proxy->XisOnline());
    letters.drain();

    // The device answered the rename; its record under the old name ends.
    XDanteDeviceProxyManager::C_renamedFoundWithinMs = 200;
    manager->XdeviceRenamedHandler ("Desk", "Stage");
    EXPECT_EQ (manager->XfindDeviceProxy ("Stage"), proxy);
    EXPECT_EQ (manager->XfindDeviceProxy ("Desk"), nullptr);
    EXPECT_EQ (proxy->XgetDeviceName(), juce::String ("Stage"));
    EXPECT_TRUE (proxy->XisOnline());
    // Only the two letters of a changed name. The q and b of a changed online state would make the
    // views show the device as gone for a moment.
    EXPECT_EQ (letters.drain(), juce::StringArray ({ "d", "p" }));

    // Found again under it: the same proxy, still online, no letter of its state.
    manager->XdeviceOnlineStatusUpdateHandler ("Stage", true);
    manager->XdeviceInterfaceOnlineStatusUpdateHandler ("Stage", 0x020000000001, 0, true, 1000);
    // Twice the limit of 200 ms, so a check that was still running would have struck by now.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (400);
    EXPECT_EQ (manager->XfindDeviceProxy ("Stage"), proxy);
    EXPECT_TRUE (proxy->XisOnline());
    EXPECT_EQ (manager->XgetNumProvisionalProxies(), 0);
    EXPECT_TRUE (letters.drain().isEmpty());

    // Renamed again, and not found under the new name within the bound:
    // nothing says it is there, so it is offline.
    manager->XdeviceRenamedHandler ("Stage", "Lobby");
    EXPECT_TRUE (proxy->XisOnline());
    // Nothing reports the device this time. It stays online at first and goes offline once the
    // limit has passed; the 5000 ms only bound the wait on a slow machine.
    EXPECT_TRUE (XpumpMessagesUntil ([&] { return ! proxy->XisOnline(); }, 5000));
    // Going offline does not undo the rename: the proxy keeps the new name.
    EXPECT_EQ (proxy->XgetDeviceName(), juce::String ("Lobby"));
    EXPECT_TRUE (log.contains ("XDanteDeviceProxyManager: device \"Lobby\" not found under its new name within 0.2 s"));
    XDanteDeviceProxyManager::C_renamedFoundWithinMs = 10000;
}
