/*
 * Tests how the shared physical device manager turns proxies into devices and keeps them in
 * Devices.xml. Proxies come from heartbeats and reports given to the family managers, or are
 * handed straight to the physical manager's handlers. Much of what follows travels as messages and
 * the list is written after a delay, so the tests run the message loop or poll until no write is
 * pending before they look. The fixture adds the physical manager to the Pelmor manager's lists
 * and records what the physical manager's own listeners are told.
 */
#include "XDeviceReportTestSupport.h"
#include "XPelmorProxyTestSupport.h"

#include <base/settings/XSystemSetting.h>
#include <base/utilities/XUtility.h>

#include <XFileCallRecorder.h>

#include <sys/stat.h>

namespace
{
    // Serves messages for a fixed 30 ms, enough for letters already posted. The delayed list write
    // is waited for by polling instead.
    void xPhysicalDeviceManagerTestPump()
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
    }

    /** Writes "added", "removed" or "dante" and the device name. */
    struct XPhysicalDeviceManagerTestViews : public XPhysicalDeviceListener
    {
        void XdeviceAddedHandler (XProxyPhysicalDevice* d) override       { events.add ("added " + d->XgetIdentityName()); }
        void XdeviceRemovedHandler (XProxyPhysicalDevice* d) override     { events.add ("removed " + d->XgetIdentityName()); }
        void XdeviceDanteAddedHandler (XProxyPhysicalDevice* d) override  { events.add ("dante " + d->XgetIdentityName()); }
        juce::StringArray events;
    };

    // Keeps whether the change was confirmed and its channel, and drops the name: an unconfirmed
    // change on channel 3 becomes "foreign 3".
    struct XPhysicalDeviceManagerTestDante : public XPhysicalDanteDeviceStatusListener
    {
        void XdeviceDanteTransmitNameChanged (bool confirmed, int channel, const juce::String&) override
        {
            calls.add (juce::String (confirmed ? "confirmed " : "foreign ") + juce::String (channel));
        }

        juce::StringArray calls;
    };

    // A Dante module as a proxy of its own. The address goes into interface 0, and the pairing
    // test gives the processor the same one in deviceDanteMAC1 so that the two can be matched. The
    // proxy takes the identity; the caller owns the proxy.
    std::unique_ptr<XDeviceProxy> xPhysicalDeviceManagerTestModule (juce::uint64 id, const juce::uint8* mac)
    {
        auto* identity = new XDanteDeviceID();
        identity->deviceID = id;
        identity->deviceName = "Brask-Dante";
        identity->danteProductType = "Pelmor Module";
        identity->danteNumOfInterface = 1;
        std::memcpy (identity->danteMac[0], mac, 6);
        return std::make_unique<XDeviceProxy> (identity);
    }

    class XPhysicalDeviceManagerTest : public XPelmorProxyTest
    {
    protected:
        void SetUp() override
        {
            // The base goes first: it loads the catalogue and registers the proxy classes the
            // Pelmor manager needs to build proxies from model names.
            XPelmorProxyTest::SetUp();
            // The heartbeat test counts on this number: three timer ticks leave a device online
            // and the fourth takes it offline.
            XSystemSetting::XgetSettings().offlineTolerance = 3;
            auto* pelmor = XPelmorDeviceProxyManager::XgetInstance();
            pelmor->XgetAddedProxyListeners().XaddListener (XPhysicalDeviceManager::XgetInstance());
            pelmor->XgetRemovedProxyListeners().XaddListener (XPhysicalDeviceManager::XgetInstance());
            XPhysicalDeviceManager::XgetInstance()->XgetAddedListeners().XaddListener (&views);
            XPhysicalDeviceManager::XgetInstance()->XgetRemovedListeners().XaddListener (&views);
        }

        void TearDown() override
        {
            // Letters still queued are served while the proxies and devices exist; the base then
            // deletes the managers.
            xPhysicalDeviceManagerTestPump();
            XPelmorProxyTest::TearDown();
        }

        /** The data folder of the log capture's settings. */
        static juce::File dataFolder()  { return juce::File (XSystemSetting::XgetSettings().dataFolder); }
        // Read anew on each call, so a polling lambda sees the latest write. A missing file reads
        // as empty text.
        static juce::String listText()  { return dataFolder().getChildFile ("Devices.xml").loadFileAsString(); }

        XLogCapture log { XLOG_DEBUG };
        XPhysicalDeviceManagerTestViews views;
    };
}

//==============================================================================
TEST_F (XPhysicalDeviceManagerTest, EmptyListIsHeaderDevicesAndFooterInAnOwnerOnlyFile)
{
    auto* physical = XPhysicalDeviceManager::XgetInstance();
    // A direct call writes at once, so the file can be checked without running the message loop.
    physical->xupdateDeviceListXML();

    const auto file = dataFolder().getChildFile ("Devices.xml");
    ASSERT_TRUE (file.existsAsFile());
    const auto text = listText();
    EXPECT_TRUE (text.contains ("<KAVREL_HEADER"));
    EXPECT_TRUE (text.contains ("\n<DEVICES>\n</DEVICES>"));
    EXPECT_TRUE (text.trimEnd().endsWith ("</KAVREL>"));
    EXPECT_FALSE (dataFolder().getChildFile ("temp_Devices.xml").exists());

    struct stat info {};
    ASSERT_EQ (::stat (file.getFullPathName().toRawUTF8(), &info), 0);
    // The mask drops the file-type bits that st_mode also carries. Only the owner may read or
    // write the list, because it holds login passwords.
    EXPECT_EQ (info.st_mode & 0777, 0600u);
}

TEST_F (XPhysicalDeviceManagerTest, HeartBeatBringsADeviceThatTheListKeepsUntilRemovedOffline)
{
    auto* pelmor = XPelmorDeviceProxyManager::XgetInstance();
    auto* physical = XPhysicalDeviceManager::XgetInstance();
    constexpr juce::uint64 id = 0x001A2B3C4D5E;

    pelmor->XNewDeviceHeartBeatReceived (id, "PELMOR_BRASK", "198.18.0.10", "198.18.0.1", "255.255.255.0", false);
    auto* device = physical->XgetDevice (id);
    ASSERT_NE (device, nullptr);
    EXPECT_EQ (device->objectID, 320008);
    EXPECT_EQ (device->XgetNetworkViewGUIObjectID(), 410008);
    EXPECT_TRUE (views.events.isEmpty());     // told only once "P" is handled
    // Taken while the write for the arrival is still pending, so that this write counts as the
    // first one after it.
    const int writesBefore = physical->XgetDeviceListWrites();
    EXPECT_TRUE (physical->XisDeviceListWritePending());
    // The list writes ids in decimal: 0x001A2B3C4D5E is 112394521950.
    EXPECT_TRUE (XpumpMessagesUntil ([&] { return listText().contains ("ID=\"112394521950\""); }));
    // Nothing follows "added " because the heartbeat brings a model and addresses but no name.
    EXPECT_EQ (views.events, juce::StringArray ({ "added " }));

    // A count of 0 puts the proxy online straight away. The physical device follows only when the
    // letter is served, hence the pump before it is asked.
    pelmor->XupdateDeviceOnlineCount (id, 0);
    auto* proxy = pelmor->XgetPelmorDeviceProxy (id);
    ASSERT_TRUE (proxy->XisDeviceOnline());
    xPhysicalDeviceManagerTestPump();
    EXPECT_TRUE (device->XisDeviceOnline());

    // The burst of the device's arrival was written once; changes that leave
    // the list's text as it was write nothing.
    EXPECT_TRUE (XpumpMessagesUntil ([&] { return ! physical->XisDeviceListWritePending(); }));
    EXPECT_EQ (physical->XgetDeviceListWrites() - writesBefore, 1);
    physical->XproxyUpdatedHandler (proxy);
    // Waiting until nothing is pending shows that the update was dealt with and found no new text;
    // without the wait, an unchanged count could just mean the write had not come yet.
    EXPECT_TRUE (XpumpMessagesUntil ([&] { return ! physical->XisDeviceListWritePending(); }));
    EXPECT_EQ (physical->XgetDeviceListWrites() - writesBefore, 1);

    // An online device is refused and stays, with the reason in the log.
    EXPECT_FALSE (physical->XremoveOfflinePhysicalDevice (id));
    EXPECT_TRUE (log.contains ("XPelmorDeviceProxyManager::XremoveOfflineProxy: Device is ONLINE! Device ID:112394521950"));

    // The timer is called by hand, so no real time passes. With a tolerance of 3, ticks 1 to 3
    // leave the proxy online.
    for (int tick = 1; tick <= 3; ++tick)
    {
        proxy->XtimerCallback();
        EXPECT_TRUE (proxy->XisDeviceOnline()) << tick;
    }

    proxy->XtimerCallback();
    EXPECT_FALSE (proxy->XisDeviceOnline());
    xPhysicalDeviceManagerTestPump();
    EXPECT_FALSE (device->XisDeviceOnline());

    // The same call as before now succeeds because the device is offline. The device is gone at
    // once, its entry only with the next delayed write.
    EXPECT_TRUE (physical->XremoveOfflinePhysicalDevice (id));
    EXPECT_EQ (physical->XgetDevice (id), nullptr);
    EXPECT_TRUE (XpumpMessagesUntil ([&] { return ! listText().contains ("ID=\"112394521950\""); }));
    EXPECT_EQ (views.events, juce::StringArray ({ "added ", "removed " }));
}

TEST_F (XPhysicalDeviceManagerTest, LoginPasswordIsKeptInTheListButNeverLogged)
{
    auto* pelmor = XPelmorDeviceProxyManager::XgetInstance();
    constexpr juce::uint64 id = 0x001A2B3C4D5F;
    auto identity = brask (id, "Front");
    // Differs from the password used to log in, so the list shows which of the two was kept.
    identity.devicePassword = "pw-from-device";
    pelmor->XDeviceInfoReceived (id, &identity, false, false);

    auto* proxy = pelmor->XgetPelmorDeviceProxy (id);
    ASSERT_NE (proxy, nullptr);
    // The device was reported offline and the login returns false, yet the password is kept and
    // reaches the list below.
    EXPECT_FALSE (proxy->XloginToDevice ("Qv7-login-pass", false));
    XPhysicalDeviceManager::XgetInstance()->xupdateDeviceListXML();

    EXPECT_TRUE (listText().contains ("LOCAL_PASS=\"Qv7-login-pass\""));
    // A password of its own: a short one could turn up by chance in a logged id.
    EXPECT_FALSE (log.text().contains ("Qv7-login-pass")) << log.text();

    struct stat info {};
    ASSERT_EQ (::stat (dataFolder().getChildFile ("Devices.xml").getFullPathName().toRawUTF8(), &info), 0);
    EXPECT_EQ (info.st_mode & 0777, 0600u);
}

TEST_F (XPhysicalDeviceManagerTest, DanteModulePairsWithItsProcessorInEitherOrder)
{
    auto* pelmor = XPelmorDeviceProxyManager::XgetInstance();
    auto* physical = XPhysicalDeviceManager::XgetInstance();
    for (bool moduleFirst : { false, true })
    {
        // Each round has its own address and processor id. The first processor is still there in
        // the second round, and a shared address would let it take the second module.
        const juce::uint8 danteMac[6] = { 0x00, 0x1D, 0xC1, 0x0A, 0x0B, (juce::uint8) (moduleFirst ? 0x0D : 0x0C) };
        const juce::uint64 id = moduleFirst ? 0x001A2B3C4D70 : 0x001A2B3C4D60;
        auto identity = brask (id, moduleFirst ? "Second" : "First");
        std::memcpy (identity.deviceDanteMAC1, danteMac, 6);
        auto module = xPhysicalDeviceManagerTestModule (id + 1000, danteMac);

        // In this order the module is known before there is a processor to pair it with, and has
        // to be found again when the processor arrives.
        if (moduleFirst)
            physical->XproxyAddedHandler (module.get());

        pelmor->XDeviceInfoReceived (id, &identity, false, false);

        if (! moduleFirst)
            physical->XproxyAddedHandler (module.get());

        auto* device = physical->XgetDevice (id);
        ASSERT_NE (device, nullptr) << moduleFirst;
        EXPECT_EQ (device->XgetDanteAuxProxy(), module.get()) << moduleFirst;
        EXPECT_TRUE (device->XisDanteCapable());
        EXPECT_EQ (physical->XgetDevice (id + 1000), nullptr);   // no tile of its own
        // The picture comes from the processor's own proxy, not from the module.
        EXPECT_EQ (device->XgetDeviceImageName(), device->XgetDeviceProxy()->XgetDeviceImageName());

        // Has to happen before the round ends: module is deleted then, and the device would be
        // left with a dangling pointer.
        physical->XproxyRemovedHandler (module.get());
        EXPECT_EQ (device->XgetDanteAuxProxy(), nullptr);
    }

    xPhysicalDeviceManagerTestPump();
    // Both pairings come first because they are told at once, while "added" waits for a message
    // that is served only by the pump after the loop.
    EXPECT_EQ (views.events, juce::StringArray ({ "dante First", "dante Second", "added First", "added Second" }));
}

TEST_F (XPhysicalDeviceManagerTest, DanteLettersDispatchWithTheirConfirmationAndTiles)
{
    auto* physical = XPhysicalDeviceManager::XgetInstance();
    const juce::uint8 mac[6] = { 0x00, 0x1D, 0xC1, 0x01, 0x02, 0x03 };
    auto* identity = new XDanteDeviceID();
    identity->deviceID = 0x001DC1010203;
    identity->deviceName = "Stage Box";
    identity->danteProductType = "SB-16";
    std::memcpy (identity->danteMac[0], mac, 6);
    XDeviceProxy dante (identity);

    physical->XproxyAddedHandler (&dante);
    auto* device = physical->XgetDevice (0x001DC1010203);
    ASSERT_NE (device, nullptr);
    EXPECT_EQ (device->objectID, 320007);
    EXPECT_EQ (device->XgetNetworkViewGUIObjectID(), 410007);

    XPhysicalDeviceManagerTestDante listener;
    device->XaddDanteStatusListener (&listener);
    // An action is a letter, optionally followed by @ and a channel: "v@3" arrives as a foreign
    // change on channel 3, "E@3" as a confirmed one.
    device->actionListenerCallback ("v@3");
    device->actionListenerCallback ("E@3");
    device->actionListenerCallback ("t");
    // Has to be checked before "t@3" is sent, as the message logged for that one contains this
    // text as well. The bare letter is handled; with a channel it is not.
    EXPECT_FALSE (log.contains ("Unhandled Action:t"));
    device->actionListenerCallback ("t@3");
    EXPECT_TRUE (log.contains ("XComponent::actionListenerCallback: Unhandled Action:t@3"));
    EXPECT_EQ (listener.calls, juce::StringArray ({ "foreign 3", "confirmed 3" }));

    // A number out of range gives null and a log entry.
    EXPECT_EQ (device->XgetDanteDeviceIp (2), nullptr);
    EXPECT_TRUE (log.contains ("XDanteDevice->XgetDanteDeviceIp: Invalid interface Number 2"));

    // The tile cannot be worked out from the class number: 320009 and 320011 share 410009, and
    // 320012 and 320014 share 410011.
    const std::pair<KavrelObjectID, int> tiles[] = { { 320001, 410001 }, { 320008, 410008 }, { 320009, 410009 }, { 320011, 410009 },
                                                     { 320012, 410011 }, { 320013, 410012 }, { 320014, 410011 }, { 320015, 410013 } };

    for (auto& t : tiles)
    {
        int tile = 0, width = 0, height = 0;
        ASSERT_TRUE (XProxyPhysicalDevice::XgetClassLayout (t.first, tile, width, height));
        EXPECT_EQ (tile, t.second) << t.first;
    }

    // The listener and the proxy are both locals, so each is taken out before it goes out of
    // scope.
    device->XremoveDanteStatusListener (&listener);
    physical->XproxyRemovedHandler (&dante);
}

TEST_F (XPhysicalDeviceManagerTest, ARenameOfEveryFamilyReachesTheListWithinTheSettleTime)
{
    juce::String libraryError;
    ASSERT_TRUE (XDefinitionLibraryManager::XloadLibraries (libraryError)) << libraryError;
    auto* physical = XPhysicalDeviceManager::XgetInstance();
    // The fixture's set-up joins only the Pelmor manager's lists; the other families need this
    // call. The base's tear-down undoes it.
    physical->XlistenToProxyManagers (true);

    for (auto& family : XdeviceReportFamilies())
    {
        SCOPED_TRACE (family.what);
        family.report ("Simulated 2", false);
        ASSERT_NE (physical->XgetDevice (family.id), nullptr);
        // Waits until no write is pending as well, so that the write seen after the rename belongs
        // to the rename.
        ASSERT_TRUE (XpumpMessagesUntil ([&] { return ! physical->XisDeviceListWritePending() && listText().contains ("NAME=\"Simulated 2\""); }));

        // Renamed from Device Setup: the device's next report carries the
        // name it now holds, which the tile shows and the list must keep.
        // Offline or online, the report takes the same road.
        family.report ("Ostr-0808", false);
        EXPECT_TRUE (XpumpMessagesUntil ([&] { return physical->XgetDevice (family.id)->compName == "Ostr-0808"; }));
        EXPECT_TRUE (XpumpMessagesUntil ([&] { return ! physical->XisDeviceListWritePending() && listText().contains ("NAME=\"Ostr-0808\""); }, 5000))
            << listText();

        // Works because the reports above said offline; an online device would be refused.
        EXPECT_TRUE (physical->XremoveOfflinePhysicalDevice (family.id));
        EXPECT_EQ (physical->XgetDevice (family.id), nullptr);
        // The list must be free of names before the next family starts, or the old "Simulated 2"
        // would satisfy that family's first wait.
        ASSERT_TRUE (XpumpMessagesUntil ([&] { return ! physical->XisDeviceListWritePending() && ! listText().contains ("NAME="); }));
    }

    XclearReportedDevices();
}

TEST_F (XPhysicalDeviceManagerTest, TheListTakesTheOldOnesPlaceInOneRenameOnceOnTheDiskAndAFailedWriteLeavesNothing)
{
    auto* physical = XPhysicalDeviceManager::XgetInstance();
    const auto list = dataFolder().getChildFile ("Devices.xml");
    const auto temporary = dataFolder().getChildFile ("temp_Devices.xml");
    // Gives the next write an old list to replace.
    physical->xupdateDeviceListXML();
    ASSERT_TRUE (list.existsAsFile());

    {
        // The old list is never removed, the new one is on the disk before
        // it takes the old one's place, and the folder after.
        XFileCallRecorder calls;
        physical->xupdateDeviceListXML();
        // An empty text means that the recorder found no fault in the order of the file calls.
        EXPECT_EQ (calls.XreplacementFault (temporary, list), juce::String());
    }

    // A folder where the list goes: nothing replaces it, and no temporary
    // file is left behind.
    ASSERT_TRUE (list.deleteFile());
    // Creating the child also creates its parent, so Devices.xml is now a folder with something in
    // it, which a renamed file cannot replace.
    ASSERT_TRUE (list.getChildFile ("kept").create().wasOk());
    const int writes = physical->XgetDeviceListWrites();
    physical->xupdateDeviceListXML();
    // Only a write that succeeded is counted.
    EXPECT_EQ (physical->XgetDeviceListWrites(), writes);
    EXPECT_FALSE (temporary.exists());
    EXPECT_TRUE (list.getChildFile ("kept").existsAsFile());
    EXPECT_TRUE (log.contains ("XPhysicalDeviceManager::xupdateDeviceListXML: Error copying temp file to device file "
                               + list.getFullPathName() + ": Is a directory")) << log.text();
    // Frees the name again for any later write of the list.
    list.deleteRecursively();
}

TEST_F (XPhysicalDeviceManagerTest, ADeviceInformationReplyKeepsTheDesignTheDeviceHoldsInTheProxyAndTheList)
{
    juce::String libraryError;
    ASSERT_TRUE (XDefinitionLibraryManager::XloadLibraries (libraryError)) << libraryError;
    auto* physical = XPhysicalDeviceManager::XgetInstance();
    physical->XlistenToProxyManagers (true);
    auto family = XdeviceReportFamilies()[1];
    // The family is picked by position, so its name is checked in case the order of the list
    // changes.
    ASSERT_EQ (juce::String (family.what), "Ostrevin 0808");

    family.report ("Simulated 2", false);
    auto* proxy = XOstrevinDeviceProxyManager::XgetInstance()->XgetDeviceProxy (family.id);
    ASSERT_NE (proxy, nullptr);

    // What a push records of the design the device now holds.
    auto* held = dynamic_cast<XOstrevinDeviceID*> (proxy->XgetDeviceID());
    ASSERT_NE (held, nullptr);
    held->deviceNetlistSize = 4096;
    held->deviceNetlistHash = "ff2e01";
    held->deviceSchematicSize = 22118;
    held->deviceSchematicHash = "102701";
    // Setting the fields tells nobody; this letter announces the change.
    proxy->XsendActionLetter (XPROXY_ACTION_DESIGN_INFO);

    // The device's information after the push named it: its name, and none
    // of the design.
    family.report ("OstHall", false);
    EXPECT_EQ (proxy->XgetDeviceName(), "OstHall");
    EXPECT_EQ (held->deviceNetlistSize, 4096u);
    EXPECT_EQ (held->deviceSchematicHash, "102701");

    EXPECT_TRUE (XpumpMessagesUntil ([&] { return ! physical->XisDeviceListWritePending() && listText().contains ("NAME=\"OstHall\""); }))
        << listText();
    // Searched as one piece, so the four attributes must also stand next to each other in this
    // order.
    EXPECT_TRUE (listText().contains ("NETLIST_SIZE=\"4096\" NETLIST_HASH=\"ff2e01\" SCHEMATIC_SIZE=\"22118\" SCHEMATIC_HASH=\"102701\""))
        << listText();
    XclearReportedDevices();
}

TEST_F (XPhysicalDeviceManagerTest, ADanteDevicesAddressModeReachesTheListAsTheDeviceReportsIt)
{
    auto* physical = XPhysicalDeviceManager::XgetInstance();
    physical->XlistenToProxyManagers (true);
    auto family = XdeviceReportFamilies().getLast();
    ASSERT_EQ (juce::String (family.what), "Dante device");

    family.report ("Stage Box", false);
    ASSERT_TRUE (XpumpMessagesUntil ([&] { return ! physical->XisDeviceListWritePending() && listText().contains ("NAME=\"Stage Box\""); }));
    auto* dante = XDanteDeviceProxyManager::XgetInstance();

    // On first, then off, so the second round cannot be satisfied by the text the first one left.
    for (const bool dhcp : { true, false })
    {
        SCOPED_TRACE (dhcp ? "DHCP" : "fixed");
        dante->XdeviceInterfaceDetailUpdateHandler ("Stage Box", 0, 0xFFFFFF00, 0x7F000001, 0x7F000002, dhcp);
        // The proxy has the new mode at once, while the list takes it over with its delayed write.
        EXPECT_EQ (dante->XgetDeviceProxy (family.id)->XgetDeviceDHCPEnableFlag(), dhcp);
        EXPECT_TRUE (XpumpMessagesUntil ([&]
        {
            return ! physical->XisDeviceListWritePending()
                && listText().contains (juce::String ("DANTE_DHCP_0=\"") + (dhcp ? "TRUE" : "FALSE") + "\"");
        }, 5000)) << listText();
        EXPECT_TRUE (listText().contains ("DANTE_GATEWAY_0=\"127.0.0.1\"")) << listText();
    }

    XclearReportedDevices();
}
