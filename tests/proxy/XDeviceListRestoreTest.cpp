#include <app/network/XDeviceListRestore.h>
#include <app/network/XNetworkStartup.h>
#include <base/settings/XSystemSetting.h>
#include <dante/XDanteBase.h>
#include <definitions/library/XDefinitionLibraryManager.h>
#include <network/core/XNetworkThreadCleanupManager.h>
#include <network/core/XNetworkTimerManager.h>
#include <proxy/core/XDeviceProxyManager.h>
#include <proxy/physical/XPhysicalDeviceManager.h>
#include <proxy/core/XProxyShutdown.h>

#include "XDeviceReportTestSupport.h"
#include "XPelmorProxyTestSupport.h"

#include <XThreadCensus.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>

namespace
{
    juce::File fixture (const char* name)
    {
        return juce::File (KAVREL_PROXY_FIXTURE_DIR).getChildFile (name);
    }

    juce::String macText (const juce::uint8* mac)
    {
        return juce::String::toHexString (mac, 6, 0);
    }

    /** Writes every call it receives as one line. */
    struct RecordingTarget : XDeviceListRestoreTarget, XDanteNetworkListener
    {
        juce::StringArray calls;

        void XostrevinDeviceRestored (juce::uint64 id, XOstrevinDeviceID& identity) override
        {
            calls.add ("ostrevin " + juce::String (id) + " " + identity.deviceName);
        }

        void XpelmorDeviceRestored (juce::uint64 id, XPelmorDeviceID& identity, bool remote) override
        {
            calls.add ("pelmor " + juce::String (id) + " " + identity.deviceName + (remote ? " remote" : " local"));
        }

        void Xqb770DeviceRestored (juce::uint64 id, XQB770DeviceID& identity) override
        {
            calls.add ("qb770 " + juce::String (id) + " " + identity.deviceName);
        }

        void XloginRestored (juce::uint64 id, const juce::String& password) override
        {
            calls.add ("login " + juce::String (id) + " " + password);
        }

        XDanteNetworkListener& XgetDanteListener() override { return *this; }

        void XdeviceIdentityUpdateHandler (const juce::String& name, const juce::String& vendor, juce::uint64 manufacturerId,
                                           const juce::String& productType, juce::uint64 modelId,
                                           const juce::String& productVersion) override
        {
            calls.add ("dante identity " + name + "|" + vendor + "|" + juce::String (manufacturerId) + "|" + productType
                       + "|" + juce::String (modelId) + "|" + productVersion);
        }

        void XdeviceNumberOfDanteIOUpdateHandler (const juce::String& name, int inputs, int outputs) override
        {
            calls.add ("dante io " + name + " " + juce::String (inputs) + " " + juce::String (outputs));
        }

        void XdeviceInterfaceUpdateHandler (const juce::String& name, juce::uint64 id, int count, int index,
                                            const juce::uint8* mac, juce::uint32 ip) override
        {
            calls.add ("dante interface " + name + " " + juce::String (id) + " " + juce::String (count) + " "
                       + juce::String (index) + " " + macText (mac) + " " + juce::String::toHexString ((int) ip));
        }

        void XdeviceInterfaceDetailUpdateHandler (const juce::String& name, int index, juce::uint32 subnet, juce::uint32 gateway,
                                                  juce::uint32 dns, bool dhcp) override
        {
            calls.add ("dante detail " + name + " " + juce::String (index) + " " + juce::String::toHexString ((int) subnet) + " "
                       + juce::String::toHexString ((int) gateway) + " " + juce::String::toHexString ((int) dns)
                       + (dhcp ? " dhcp" : " fixed"));
        }

        void XdeviceInterfaceOnlineStatusUpdateHandler (const juce::String& name, juce::uint64 id, int index,
                                                        bool online, int value) override
        {
            calls.add ("dante status " + name + " " + juce::String (id) + " " + juce::String (index) + " "
                       + (online ? "online " : "offline ") + juce::String (value));
        }
    };
}

//==============================================================================
TEST (XDeviceListRestore, RestoresEveryFamilyPassByPassInTheOrderOfEachList)
{
    RecordingTarget target;
    ASSERT_TRUE (XDeviceListRestore::XrestoreDeviceListFile (fixture ("DevicesAllFamilies.xml"), target));

    const juce::StringArray expected {
        // first "devices" element (tag in lower case): Ostrevin, Pelmor, Dante, QB770
        "login 10 KEPT1",                    // "PELMOR_CONTROL" is not restored, but for its login
        "ostrevin 11 Mixer",                 // "Pelmor_Control" differs in case: restored
        "ostrevin 12 Matrix",
        "pelmor 20 Remote Amp remote",
        "pelmor 21 Local Amp local",
        "login 21 KEPT2",
        "dante identity Stage Box|Vendor V|12|SB-16|34|4.2.1",
        "dante io Stage Box 16 8",
        "dante interface Stage Box 40 2 0 001dc1010203 c0a8010a",
        "dante detail Stage Box 0 ffffff00 c0a80101 c0a80102 dhcp",   // the address mode the list kept
        "dante status Stage Box 40 0 offline 0",
        "dante interface Stage Box 40 2 1 001dc1010204 a000007",
        "dante detail Stage Box 1 0 0 0 fixed",
        "dante status Stage Box 40 1 offline 0",
        "qb770 70 Bridge A",
        // second "DEVICES" element
        "ostrevin 13 Second List"
    };

    EXPECT_EQ (target.calls.joinIntoString ("\n"), expected.joinIntoString ("\n"));
}

TEST (XDeviceListRestore, MissingEmptyOrDirectoryFilesAreSkippedSilently)
{
    XLogCapture log;
    XTestFolder temp;
    temp.file ("Empty.xml").create();
    temp.file ("Folder.xml").createDirectory();

    for (const auto& file : { temp.file ("Missing.xml"), temp.file ("Empty.xml"), temp.file ("Folder.xml") })
    {
        RecordingTarget target;
        EXPECT_FALSE (XDeviceListRestore::XrestoreDeviceListFile (file, target)) << file.getFileName();
        EXPECT_TRUE (target.calls.isEmpty());
    }

    EXPECT_FALSE (log.contains ("XDeviceListRestore"));
}

TEST (XDeviceListRestore, MalformedFileIsLoggedWithTheParserErrorAndRestoresNothing)
{
    XLogCapture log;
    const auto file = fixture ("DevicesMalformed.xml");

    RecordingTarget target;
    EXPECT_FALSE (XDeviceListRestore::XrestoreDeviceListFile (file, target));
    EXPECT_TRUE (target.calls.isEmpty());

    juce::XmlDocument document (file);
    document.getDocumentElement();
    ASSERT_TRUE (document.getLastParseError().isNotEmpty());

    EXPECT_TRUE (log.contains ("XDeviceListRestore->XrestoreDeviceListFile: cannot parse " + file.getFullPathName()
                               + " *** Error : " + document.getLastParseError()));
}

TEST (XDeviceListRestore, ListsTheParserCannotBeTrustedWithAreRefusedWithTheReason)
{
    // The parser loops forever on the first and reads past the end of the second.
    const struct { const char* what; const char* text; const char* reason; } cases[] = {
        { "instruction in the root", "<KAVREL><DEVICES><?x?>b</DEVICES></KAVREL>", "processing instruction inside the root element" },
        { "cut inside a character",  "<KAVREL><DEVICES>\xE2\x82",                  "the text is not UTF-8" },
    };

    for (const auto& c : cases)
    {
        XLogCapture log;
        XTestFolder temp;
        const auto file = temp.file ("Devices.xml");
        ASSERT_TRUE (file.replaceWithData (c.text, std::strlen (c.text)));

        RecordingTarget target;
        EXPECT_FALSE (XDeviceListRestore::XrestoreDeviceListFile (file, target)) << c.what;
        EXPECT_TRUE (target.calls.isEmpty()) << c.what;
        EXPECT_TRUE (log.contains ("XDeviceListRestore->XrestoreDeviceListFile: cannot parse " + file.getFullPathName()
                                   + " *** Error : " + c.reason)) << c.what << ": " << log.text();
    }
}

//==============================================================================
TEST_F (XPelmorProxyTest, RestoredDevicesBecomeOfflinePhysicalDevicesAndTheListIsWrittenOnce)
{
    XScopedSettings settings;
    fixture ("DevicesAllFamilies.xml").copyFileTo (settings.dataFolder().getChildFile ("Devices.xml"));

    // An Ostrevin device becomes a proxy of its model's class: the models
    // come from the definition libraries.
    juce::String libraryError;
    ASSERT_TRUE (XDefinitionLibraryManager::XloadLibraries (libraryError)) << libraryError;

    XNetworkStartup::XconnectDeviceManagers();
    XNetworkStartup::XrestoreDevices();

    auto* physical = XPhysicalDeviceManager::XgetInstance();

    for (auto id : { 12, 13, 20, 21, 40, 70 })
    {
        auto* device = physical->XgetDevice ((juce::uint64) id);
        ASSERT_NE (device, nullptr) << id;
        EXPECT_FALSE (device->XisDeviceOnline()) << id;
    }

    // "Pelmor_Control" names no model of the line: restored, but no proxy.
    EXPECT_EQ (physical->XgetDevice (11), nullptr);
    EXPECT_EQ (physical->XgetDevice (10), nullptr);
    EXPECT_EQ (physical->XgetDeviceListWrites(), 1);
    EXPECT_TRUE (XPelmorDeviceProxyManager::XgetInstance()->XisRemoteDevice (20));
    EXPECT_FALSE (XPelmorDeviceProxyManager::XgetInstance()->XisRemoteDevice (21));

    auto* danteProxy = XDanteDeviceProxyManager::XgetInstance()->XgetDeviceProxy (40);
    auto* dante = dynamic_cast<XDanteDeviceID*> (danteProxy->XgetDeviceID());
    ASSERT_NE (dante, nullptr);
    EXPECT_EQ (dante->danteNumOfInterface, 2);
    EXPECT_EQ (dante->danteProductType, "SB-16");
    EXPECT_EQ (juce::String (dante->danteIP[1][0]) + "." + juce::String (dante->danteIP[1][3]), "10.7");

    // The address mode the list kept, which the tile reads.
    EXPECT_TRUE (danteProxy->XgetDeviceDHCPEnableFlag());
    EXPECT_EQ (juce::String (dante->danteGateway[0][3]) + " " + juce::String (dante->danteDNS[0][3]), "1 2");

    // The rewritten list keeps the remote flag; the Pelmor control entry is gone.
    auto rewritten = juce::parseXML (settings.dataFolder().getChildFile ("Devices.xml"));
    ASSERT_NE (rewritten, nullptr);
    auto* list = rewritten->getChildByName ("DEVICES");
    ASSERT_NE (list, nullptr);
    int pelmor = 0;
    juce::String danteModes;

    for (auto* entry : list->getChildIterator())
    {
        if (entry->hasTagName ("DEVICE_PELMOR"))
            pelmor += entry->getIntAttribute ("ID") == 20 && entry->getStringAttribute ("REMOTE") == "TRUE" ? 1 : 0;

        if (entry->hasTagName ("DEVICE_DANTE"))
            danteModes << entry->getStringAttribute ("DANTE_DHCP_0") << " " << entry->getStringAttribute ("DANTE_DHCP_1");
    }

    EXPECT_EQ (pelmor, 1);
    EXPECT_EQ (danteModes, "TRUE FALSE");

    for (auto* manager : { (XDeviceProxyManager*) XDanteDeviceProxyManager::XgetInstance(),
                           (XDeviceProxyManager*) XOstrevinDeviceProxyManager::XgetInstance(),
                           (XDeviceProxyManager*) XQB770DeviceProxyManager::XgetInstance() })
        manager->XclearDeviceProxies();
}

TEST_F (XPelmorProxyTest, FiveHundredRestoredDevicesAreWrittenOnceAndTheShutDownLeavesNoThread)
{
    XScopedSettings settings;

    // The network tick and the thread reaper belong to the process, not to
    // the restore: they run before it and after the managers' shut-down. So
    // does JUCE's timer thread, which the first timer brings (the message
    // loop starts it) and which serves every timer until JUCE shuts down.
    XNetworkTimerManager::XgetInstance();
    XNetworkThreadCleanupManager::XgetInstance();
    struct Tick : juce::Timer { void timerCallback() override {} } tick;
    tick.startTimer (1000);
    XpumpMessagesUntil ([] { return XThreadCensus::Xtake().count ("JUCE Timer") > 0; }, 2000);
    tick.stopTimer();
    const auto before = XThreadCensus::Xtake();

    // Five hundred processors of earlier runs, every tenth behind a wide-area link.
    constexpr int count = 500;
    constexpr juce::uint64 firstId = 0x024B56100000ull;
    juce::MemoryOutputStream text;
    text << "<KAVREL>\n<DEVICES>";

    for (int i = 0; i < count; ++i)
    {
        auto identity = brask (firstId + (juce::uint64) i, "Brask " + juce::String (i));
        identity.deviceWanBased = i % 10 == 0;
        ASSERT_TRUE (identity.XupdateDeviceIDXML (text));
    }

    text << "\n</DEVICES>\n</KAVREL>\n";
    const auto list = settings.dataFolder().getChildFile ("Devices.xml");
    ASSERT_TRUE (list.replaceWithData (text.getData(), text.getDataSize()));

    struct Views : public XPhysicalDeviceListener
    {
        void XdeviceAddedHandler (XProxyPhysicalDevice*) override       { ++added; }
        void XdeviceRemovedHandler (XProxyPhysicalDevice*) override {}
        void XdeviceDanteAddedHandler (XProxyPhysicalDevice*) override {}
        int added = 0;
    } views;

    auto* physical = XPhysicalDeviceManager::XgetInstance();
    physical->XgetAddedListeners().XaddListener (&views);

    XNetworkStartup::XconnectDeviceManagers();
    XNetworkStartup::XrestoreDevices();

    EXPECT_EQ (physical->XgetNumDevices(), count);
    EXPECT_EQ (physical->XgetDeviceListWrites(), 1);
    int online = 0;

    for (auto id : physical->XgetDeviceIds())
        online += physical->XgetDevice (id)->XisDeviceOnline() ? 1 : 0;

    EXPECT_EQ (online, 0);
    EXPECT_TRUE (XpumpMessagesUntil ([&] { return views.added == count; })) << views.added;

    auto rewritten = juce::parseXML (list);
    ASSERT_NE (rewritten, nullptr);
    int entries = 0, remote = 0;

    if (auto* devices = rewritten->getChildByName ("DEVICES"))
        for (auto* entry : devices->getChildWithTagNameIterator ("DEVICE_PELMOR"))
        {
            ++entries;
            remote += entry->getStringAttribute ("REMOTE") == "TRUE" ? 1 : 0;
        }

    EXPECT_EQ (entries, count);
    EXPECT_EQ (remote, count / 10);
    physical->XgetAddedListeners().XremoveListener (&views);

    // The console's shut-down order from the network services to the proxy
    // managers; the reaper then ends what they handed it.
    XNetworkStartup::XstopNetworkServices();
    XDanteBase::XdeleteInstance();
    XProxyShutdown::XdeleteManagers();
    EXPECT_TRUE (XNetworkThreadCleanupManager::XgetInstance()->XwaitUntilIdle (15000));

    EXPECT_EQ (XThreadCensus::XnewSince (before).joinIntoString (", "), juce::String());
}

TEST_F (XPelmorProxyTest, TheLoginEnteredHereSurvivesARestartWhicheverIsFirstTheDeviceOrItsEntry)
{
    // The capture brings settings of its own, whose data folder the list is in.
    XLogCapture log { XLOG_DEBUG };
    const juce::File folder (XSystemSetting::XgetSettings().dataFolder);
    juce::String libraryError;
    ASSERT_TRUE (XDefinitionLibraryManager::XloadLibraries (libraryError)) << libraryError;
    XNetworkStartup::XconnectDeviceManagers();

    // The network services start before the list is read: a device on the
    // wire can answer first. PELMOR_CONTROL entries are left out of the
    // restore but for their login.
    struct Case { juce::uint64 id; const char* element; const char* model; bool pelmorLine; bool foundFirst; };
    const Case cases[] = {
        { 0x024F53000001, "DEVICE_OSTREVIN", "OSTREVIN-SM",       false, true  },
        { 0x024F53000002, "DEVICE_OSTREVIN", "OSTREVIN-SM",       false, false },
        { 0x024F53000003, "DEVICE_OSTREVIN", "QEV-OSTREVIN-0808", false, true  },
        { 0x024F53000004, "DEVICE_OSTREVIN", "PELMOR_CONTROL",    false, false },
        { 0x024B56000005, "DEVICE_PELMOR",   "PELMOR_BRASK",      true,  true  },
        { 0x024B56000006, "DEVICE_PELMOR",   "PELMOR_BRASK",      true,  false },
    };

    auto* physical = XPhysicalDeviceManager::XgetInstance();
    const auto list = folder.getChildFile ("Devices.xml");

    for (auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.model) + (c.foundFirst ? " found first" : " found later"));
        const juce::String id ((juce::int64) c.id);
        ASSERT_TRUE (list.replaceWithText ("<KAVREL>\n<DEVICES>\n<" + juce::String (c.element) + " ID=\"" + id
                                           + "\" NAME=\"Box\" MODEL_NAME=\"" + c.model
                                           + "\" LOCAL_PASS=\"DEVSIM\" PASSWORD0=\"DEVSIM\"/>\n</DEVICES>\n</KAVREL>\n"));

        // What the device itself reports: its password, never the one entered
        // here. Reported offline, nothing is sent to its made-up address.
        const auto report = [&]
        {
            if (c.pelmorLine)
            {
                auto identity = brask (c.id, "Box");
                identity.devicePassword = "DEVSIM";
                XPelmorDeviceProxyManager::XgetInstance()->XDeviceInfoReceived (c.id, &identity, false, false);
            }
            else
            {
                XOstrevinDeviceID identity;
                identity.deviceID = c.id;
                identity.deviceName = "Box";
                identity.deviceModelName = c.model;
                identity.devicePassword = "DEVSIM";
                XOstrevinDeviceProxyManager::XgetInstance()->XDeviceInfoReceived (c.id, &identity, false);
            }
        };

        if (c.foundFirst)
            report();

        XNetworkStartup::XrestoreDevices();

        if (! c.foundFirst)
            report();

        auto* device = physical->XgetDevice (c.id);
        ASSERT_NE (device, nullptr);
        EXPECT_TRUE (device->XisDevicePasswordValid());

        EXPECT_TRUE (XpumpMessagesUntil ([&]
        {
            physical->xupdateDeviceListXML();
            const auto text = list.loadFileAsString();
            return text.fromFirstOccurrenceOf ("ID=\"" + id + "\"", false, false)
                       .upToFirstOccurrenceOf (">", false, false).contains ("LOCAL_PASS=\"DEVSIM\"");
        })) << list.loadFileAsString();
    }

    EXPECT_FALSE (log.text().contains ("DEVSIM")) << log.text();

    for (auto* manager : { (XDeviceProxyManager*) XDanteDeviceProxyManager::XgetInstance(),
                           (XDeviceProxyManager*) XOstrevinDeviceProxyManager::XgetInstance(),
                           (XDeviceProxyManager*) XQB770DeviceProxyManager::XgetInstance() })
        manager->XclearDeviceProxies();
}

TEST_F (XPelmorProxyTest, ADeviceFoundBeforeTheRestoreKeepsTheNameAndStateItReported)
{
    // The capture brings settings of its own, whose data folder the list is in.
    XLogCapture log { XLOG_DEBUG };
    const auto list = juce::File (XSystemSetting::XgetSettings().dataFolder).getChildFile ("Devices.xml");
    juce::String libraryError;
    ASSERT_TRUE (XDefinitionLibraryManager::XloadLibraries (libraryError)) << libraryError;
    XNetworkStartup::XconnectDeviceManagers();
    auto* physical = XPhysicalDeviceManager::XgetInstance();
    const auto families = XdeviceReportFamilies();

    // The list an earlier run left: every device under its old name.
    for (auto& family : families)
        family.report ("Simulated 8", false);

    physical->xupdateDeviceListXML();
    const auto earlier = list.loadFileAsString();

    for (auto& family : families)
        ASSERT_TRUE (physical->XremoveOfflinePhysicalDevice (family.id)) << family.what;

    // The network services start before the list is read: each device
    // answers first, under the name it holds now.
    for (auto& family : families)
        family.report ("Site-M", ! family.slowOnline);

    ASSERT_TRUE (list.replaceWithText (earlier));
    XNetworkStartup::XrestoreDevices();

    for (auto& family : families)
    {
        SCOPED_TRACE (family.what);
        auto* device = physical->XgetDevice (family.id);
        ASSERT_NE (device, nullptr);
        // A Dante device's online state is its proxy's, which its own
        // listeners follow.
        EXPECT_TRUE (XpumpMessagesUntil ([&]
        {
            return device->compName == "Site-M" && device->XisProxyOnline() == ! family.slowOnline
                && (device->XisDeviceOnline() == ! family.slowOnline || device->XisDantePhysicalDevice());
        })) << device->compName << (device->XisProxyOnline() ? " online" : " offline");
        EXPECT_EQ (device->XgetIdentityName(), "Site-M");
    }

    EXPECT_TRUE (XpumpMessagesUntil ([&] { return ! physical->XisDeviceListWritePending(); }));
    EXPECT_FALSE (list.loadFileAsString().contains ("Simulated 8")) << list.loadFileAsString();
    XclearReportedDevices();
}

TEST_F (XPelmorProxyTest, AListWrittenBeforeADeviceFoundFirstIsHandedOnKeepsItAndItsLogin)
{
    // The capture brings settings of its own, whose data folder the list is in.
    XLogCapture log { XLOG_DEBUG };
    const auto list = XPhysicalDeviceManager::XgetDeviceListFile();
    juce::String libraryError;
    ASSERT_TRUE (XDefinitionLibraryManager::XloadLibraries (libraryError)) << libraryError;
    XNetworkStartup::XconnectDeviceManagers();
    auto* physical = XPhysicalDeviceManager::XgetInstance();
    auto families = XdeviceReportFamilies();
    auto dante = families.removeAndReturn (families.size() - 1);
    ASSERT_EQ (juce::String (dante.what), "Dante device");

    // The list of an earlier run, the Ostrevin and Pelmor devices with the
    // login entered here; the Dante device is known by its name.
    for (auto& family : families)
        family.report ("Earlier", false);

    dante.report ("Site-M", false);
    ASSERT_TRUE (XpumpMessagesUntil ([&] { return physical->XgetNumDevices() == families.size() + 1; }));
    physical->xupdateDeviceListXML();
    const auto earlier = list.loadFileAsString().replace (" NAME=\"Earlier\"", " NAME=\"Earlier\" LOCAL_PASS=\"DEVSIM\"");

    for (auto& family : families)
        ASSERT_TRUE (physical->XremoveOfflinePhysicalDevice (family.id)) << family.what;

    ASSERT_TRUE (physical->XremoveOfflinePhysicalDevice (dante.id));
    ASSERT_TRUE (XpumpMessagesUntil ([&] { return ! physical->XisDeviceListWritePending(); }));
    ASSERT_TRUE (list.replaceWithText (earlier));

    // The network services start before the list is read: each device
    // answers first, on a network thread, which makes its proxy and then
    // waits for the message thread, busy with the restore, to hand it on.
    // The Dante layer reports on the message thread, and its device's
    // proxy waits for the rest of its reports.
    std::vector<std::thread> network;
    std::atomic<int> answered { 0 };

    for (auto& family : families)
        network.emplace_back ([&family, &answered] { family.report ("Site-M", false); ++answered; });

    XDanteDeviceProxyManager::XgetInstance()->XdeviceIdentityUpdateHandler ("Site-M", "Vendor V", 12, "SB-16", 34, "4.2.1");

    EXPECT_TRUE (XwaitUntil ([&]
    {
        int made = 0;

        for (auto& family : families)
            made += XOstrevinDeviceProxyManager::XgetInstance()->XgetDeviceProxy (family.id) != nullptr
                    || XPelmorDeviceProxyManager::XgetInstance()->XgetDeviceProxy (family.id) != nullptr
                    || XQB770DeviceProxyManager::XgetInstance()->XgetDeviceProxy (family.id) != nullptr ? 1 : 0;

        return made == families.size();
    })) << "the proxies made";

    ASSERT_EQ (physical->XgetNumDevices(), 0);
    XNetworkStartup::XrestoreDevices();

    // Every list written from here on holds each device, and those of the
    // two lines with their login.
    const auto listed = [&] (const XDeviceReportFamily& family)
    {
        const auto text = list.loadFileAsString();
        const juce::String id ("ID=\"" + juce::String (family.id) + "\"");
        const auto at = text.indexOf (id);
        const bool logsIn = juce::String (family.what) != "serial bridge" && juce::String (family.what) != "Dante device";
        return at >= 0 && text.indexOf (at + 1, id) < 0
            && (! logsIn || text.substring (at).upToFirstOccurrenceOf (">", false, false).contains ("LOCAL_PASS=\"DEVSIM\""));
    };

    for (auto& family : families)
        EXPECT_TRUE (listed (family)) << family.what << "\n" << list.loadFileAsString();

    EXPECT_TRUE (listed (dante)) << dante.what << "\n" << list.loadFileAsString();

    EXPECT_TRUE (XpumpMessagesUntil ([&] { return answered.load() == families.size(); }));

    for (auto& thread : network)
        thread.join();

    // Handed on, each device stands once in the list, under the name it
    // reported, with the login entered here.
    dante.report ("Site-M", false);
    ASSERT_TRUE (XpumpMessagesUntil ([&] { return physical->XgetNumDevices() == families.size() + 1; }));
    physical->xupdateDeviceListXML();
    EXPECT_FALSE (list.loadFileAsString().contains ("Earlier")) << list.loadFileAsString();

    for (auto& family : families)
        EXPECT_TRUE (listed (family)) << family.what << "\n" << list.loadFileAsString();

    EXPECT_TRUE (listed (dante)) << list.loadFileAsString();
    EXPECT_FALSE (log.text().contains ("DEVSIM")) << log.text();
    XclearReportedDevices();
}

TEST_F (XPelmorProxyTest, ADeviceThatAnswersWhileItsEntryIsRestoredStaysInTheList)
{
    // The capture brings settings of its own, whose data folder the list is in.
    XLogCapture log { XLOG_DEBUG };
    const auto list = XPhysicalDeviceManager::XgetDeviceListFile();
    juce::String libraryError;
    ASSERT_TRUE (XDefinitionLibraryManager::XloadLibraries (libraryError)) << libraryError;
    XNetworkStartup::XconnectDeviceManagers();
    auto* physical = XPhysicalDeviceManager::XgetInstance();
    auto families = XdeviceReportFamilies();
    families.removeLast();   // the Dante layer reports on the message thread

    for (auto& family : families)
        family.report ("Earlier", false);

    ASSERT_TRUE (XpumpMessagesUntil ([&] { return physical->XgetNumDevices() == families.size(); }));
    physical->xupdateDeviceListXML();
    const auto earlier = list.loadFileAsString();

    // Each device answers on a network thread at a moment of the restore
    // further on than the last: one answer comes after the restore found
    // no proxy of it and before the restore's own proxy is put in, so that
    // the one the network thread made waits to be handed on.
    juce::StringArray lacked;

    for (int round = 0; round < 4; ++round)
    {
        for (auto& family : families)
            ASSERT_TRUE (physical->XremoveOfflinePhysicalDevice (family.id)) << family.what;

        ASSERT_TRUE (XpumpMessagesUntil ([&] { return ! physical->XisDeviceListWritePending(); }));
        ASSERT_TRUE (list.replaceWithText (earlier));

        std::atomic<bool> go { false };
        std::atomic<int> answered { 0 };
        std::vector<std::thread> network;

        for (auto& family : families)
        {
            network.emplace_back ([&family, &go, &answered, round]
            {
                while (! go.load())
                    std::this_thread::yield();

                std::this_thread::sleep_for (std::chrono::microseconds (round * 300));
                family.report ("Site-M", false);
                ++answered;
            });
        }

        go = true;
        XNetworkStartup::XrestoreDevices();
        const auto text = list.loadFileAsString();

        for (auto& family : families)
            if (! text.contains ("ID=\"" + juce::String (family.id) + "\""))
                lacked.add (juce::String (family.what) + " at round " + juce::String (round));

        EXPECT_TRUE (XpumpMessagesUntil ([&] { return answered.load() == families.size(); }));

        for (auto& thread : network)
            thread.join();

        ASSERT_TRUE (XpumpMessagesUntil ([&] { return physical->XgetNumDevices() == families.size(); }));
    }

    EXPECT_EQ (lacked.joinIntoString ("; "), juce::String());
    XclearReportedDevices();
}
