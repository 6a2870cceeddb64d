// The Ostrevin proxies against devsim's processors in the rig, each keeping
// its design and settings in a state directory of the test's: what a push
// loads lands there and is answered from after a restart, and the netlist it
// loads runs the values its records carry until a preset is recalled, and a
// parameter written, or changed by the device itself, is what every later
// read sees, going online anew too; late, missing and changed replies, a
// reported size of no design and an offset clock; a site manager's pushed
// pages, served on its address, move the rig's Pelmor processor from a
// browser.

#include "XOstrevinRigSupport.h"
#include "XOstrevinTestDesign.h"
#include "devices/XWebSiteTestSupport.h"

#include <KavrelTestSupport.h>
#include <base/firmware/XKavrelFirmware.h>
#include <base/images/XCompiledImage.h>
#include <base/images/XOstrevinPanelImageConfig.h>
#include <base/images/XOstrevinWebFileListConfig.h>
#include <base/parameters/XDSPKavrelParameterID.h>
#include <base/settings/XSystemSetting.h>
#include <definitions/library/XDefinitionLibraryManager.h>
#include <definitions/modules/XDSPModuleDefinition.h>
#include <model/devices/XOstrevinSMDevice.h>
#include <model/widgets/XControlDialComponent.h>
#include <network/ostrevin/XOstrevinService.h>
#include <network/tcp/XTCPClient.h>
#include <proxy/dsp/XDSPProxyManager.h>
#include <proxy/ostrevin/XOstrevinDSPTransport.h>
#include <proxy/ostrevin/XOstrevinSMDeviceProxy.h>
#include <proxy/core/XProxyProcessorPool.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include <XChildProcess.h>

namespace
{
    class XOstrevinRigProxyTest : public ::testing::Test
    {
    protected:
        static void SetUpTestSuite()
        {
            juce::String error;
            XDefinitionLibraryManager::XloadLibraries (error);
        }

        static void TearDownTestSuite()
        {
            XDefinitionLibraryManager::XcleanupLibraries();
        }

        void SetUp() override
        {
            ASSERT_TRUE (devsim.connected);
            ASSERT_TRUE (cache.createDirectory());
            ASSERT_TRUE (state.createDirectory());
            juce::Array<int> unbound;
            ASSERT_TRUE (XOstrevinService::XgetInstance()->XstartService (unbound));
            XOstrevinService::C_busyRetryPauseMs = 100;
            XSystemSetting::XgetSettings().dataFolder = cache.getFullPathName();
            devsim.ostrevin ("state " + state.getFullPathName().toStdString());
        }

        void TearDown() override
        {
            XProxyProcessorPool::XdeleteInstance();
            proxies.clear();
            XDSPProxyManager::XdeleteInstance();
            XOstrevinService::XstopService();
            XOstrevinService::XstopClients();
            XOstrevinService::C_busyRetryPauseMs = 2000;

            for (auto* knob : { "delay 0", "drop 0", "flip none", "size -1", "clock 0", "keepfiles 1" })
                devsim.ostrevin (std::string ("knob all ") + knob);

            devsim.ostrevin ("state -");
            cache.deleteRecursively();
            state.deleteRecursively();
        }

        XOstrevinDSPDeviceProxy& makeProxy (int n)
        {
            auto made = std::make_unique<XOstrevinDSPDeviceProxy> (XDevsim::identity (n).release());
            made->XobjectInitialize();
            made->XsetDeviceDefinitionCache (XDefinitionLibraryManager::XgetDefinition ("QEV-OSTREVIN-0808"));
            proxies.push_back (std::move (made));
            return *proxies.back();
        }

        int requests (int n, int command)
        {
            return std::stoi (devsim.ostrevin ("requests " + std::to_string (n) + " " + std::to_string (command)));
        }

        juce::File stateOf (int n) const
        {
            return state.getChildFile ("ostrevin-024f530000" + juce::String::toHexString (n).paddedLeft ('0', 2));
        }

        static juce::File temporary (const char* name)
        {
            return juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile (name, "", false);
        }

        /** Expects device n, whose proxy is proxy, to run values, read as the
            application reads them: the current-value preset through the
            protocol, and each parameter's DSP proxy as the last value read
            left it. */
        void expectRunning (XOstrevinDSPDeviceProxy& proxy, int n, const std::vector<int>& values, const char* when)
        {
            SCOPED_TRACE (when);
            const auto device = XDevsim::identity (n);
            std::vector<juce::uint8> current (20992, 0xEE);
            ASSERT_TRUE (XOstrevinService::XreadPresetDataFromDevice (device.get(), 70, current.data(), (unsigned int) current.size()))
                << log.text();
            EXPECT_EQ (current[0], 0x00);

            for (int i = 0; i < xDSPTestParameters; ++i)
            {
                const auto at = (size_t) (4608 + 4 * i);
                const auto read = (juce::int32) ((juce::uint32) current[at] << 24 | (juce::uint32) current[at + 1] << 16
                                                  | (juce::uint32) current[at + 2] << 8 | (juce::uint32) current[at + 3]);
                EXPECT_EQ (current[(size_t) (512 + i)], 0x00) << i;
                EXPECT_EQ (read, values[(size_t) i]) << i;

                XDSPKavrelParameterID parameter;
                juce::var shown;
                ASSERT_TRUE (parameterOf (proxy, i, parameter)) << i;
                ASSERT_TRUE (XDSPProxyManager::XgetInstance()->XcopyProxyValue (XDevsim::deviceID (n), parameter.XgenerateProxyKey(), shown)) << i;
                EXPECT_EQ ((int) shown, values[(size_t) i]) << i;
            }
        }

        /** The value device n answers a read of parameter alone with, as a
            control reads it. */
        int readAlone (int n, XDSPKavrelParameterID& parameter)
        {
            XOstrevinDSPTransport transport (*XOstrevinService::XgetInstance());
            juce::var value;
            EXPECT_EQ (transport.XreadValue (*XDevsim::identity (n), parameter, XVALUE_TYPE_INT, value), juce::String()) << log.text();
            return (int) value;
        }

        /** The identifier of the index-th parameter of the netlist proxy holds. */
        static bool parameterOf (XOstrevinDSPDeviceProxy& proxy, int index, XDSPKavrelParameterID& parameter)
        {
            auto position = (juce::uint32) index;
            return const_cast<XDSPOstrevinNetlist&> (proxy.XgetDeviceNetlist()).XobtainParamIDFromIndex (position, parameter);
        }

        XLogCapture log { XLOG_DEBUG };
        XDevsim devsim;
        juce::File cache = temporary ("kavrel-rig-cache"), state = temporary ("kavrel-rig-state");
        std::vector<std::unique_ptr<XOstrevinDSPDeviceProxy>> proxies;
    };

    std::vector<juce::uint8> ostrevinRigProxyBytes (const juce::File& file)
    {
        juce::MemoryBlock block;
        file.loadFileAsData (block);
        const auto* data = static_cast<const juce::uint8*> (block.getData());
        return std::vector<juce::uint8> (data, data + block.getSize());
    }

    /** The values parameters 0, 1 and 2 of a test design made with designValue carry. */
    std::vector<int> ostrevinRigProxyDesignValues (int designValue)
    {
        std::vector<int> values;

        for (int i = 0; i < xDSPTestParameters; ++i)
            values.push_back (XTestDesign::designValueOf (designValue, i));

        return values;
    }

    // The rig's Pelmor processor follows the four Ostrevin devices and the two bridges.
    constexpr int C_processor = 0;

    juce::String sitePagesGet (const juce::String& url, const juce::String& headers = {})
    {
        int status = 0;
        auto options = juce::URL::InputStreamOptions (juce::URL::ParameterHandling::inAddress)
                           .withConnectionTimeoutMs (10000).withStatusCode (&status).withExtraHeaders (headers);
        auto stream = juce::URL (url).createInputStream (options);
        return stream != nullptr && status == 200 ? stream->readEntireStreamAsString() : juce::String ("status " + juce::String (status));
    }

    /** The proxy of the rig's site manager, device 3. */
    struct XRigSiteManagerProxy : public XOstrevinSMDeviceProxy
    {
        XRigSiteManagerProxy() : XOstrevinSMDeviceProxy (XDevsim::identity (3).release())
        {
            XobjectInitialize();
            XsetDeviceDefinitionCache (XDefinitionLibraryManager::XgetDefinition ("OSTREVIN-SM"));
        }
    };

    /** Pushes what the site manager's push sends of a compiled site, in its order. */
    bool sitePagesPush (const juce::String& pageName, juce::String& log)
    {
        const auto data = juce::File (XSystemSetting::XgetSettings().dataFolder);
        const auto web = XSystemSetting::XgetSettings().XgetDataFile ("web");
        XOstrevinWebFileListConfig::Ptr files (new XOstrevinWebFileListConfig());
        files->XaddFileNameToList (data.getChildFile ("project.conf").getFullPathName(), "../conf/project.conf");
        files->XaddFileNameToList (web.getChildFile ("webserver.conf").getFullPathName(), "../conf/webserver.conf");
        files->XaddFileNameToList (web.getChildFile ("index.html").getFullPathName(), "index.html");
        files->XaddFileNameToList (web.getChildFile ("password.conf").getFullPathName(), "../conf/password.conf");

        for (const auto& name : XOstrevinSMDevice::C_styleFileList)
            files->XaddResourceNameToList (name, "styles/" + name);

        for (const auto& name : XOstrevinSMDevice::C_javascriptFileList)
            files->XaddResourceNameToList (name, "javascript/" + name);

        for (const auto& name : XOstrevinSMDevice::C_cgiFileList)
            files->XaddResourceNameToList (name, "cgi/" + name);

        files->XaddFileNameToList (web.getChildFile (pageName + ".html").getFullPathName(), pageName + ".html");
        files->XaddFileNameToList (web.getChildFile ("javascript/XObjectList_0.js").getFullPathName(), "javascript/XObjectList_0.js");

        XRigSiteManagerProxy proxy;
        XOstrevinPanelImageConfig::Ptr images (new XOstrevinPanelImageConfig());
        const bool pushed = proxy.XperformRemoteCommand (XPROXY_LOAD_SITE_MANAGER_CONFIG, juce::var (files.get()), juce::var (images.get()),
                                                         juce::var ("Front desk"));
        log = pushed ? juce::String() : "the push failed";
        return pushed;
    }
}

//==============================================================================
namespace
{
    /** Hands a device's information to the test's proxy of it, as the proxy
        manager hands it to the proxy it holds; counts the names it saw. */
    struct XRigProxyFeed : public XOstrevinDeviceServiceListener
    {
        explicit XRigProxyFeed (XOstrevinDeviceProxy& fed) : proxy (fed)
        {
            XOstrevinService::XgetInstance()->deviceListeners.XaddListener (this);
        }

        ~XRigProxyFeed() override
        {
            XOstrevinService::XgetInstance()->deviceListeners.XremoveListener (this);
        }

        void XDeviceInfoReceived (juce::uint64 id, XDeviceID* identity, bool) override
        {
            if (identity != nullptr && id == proxy.XgetDeviceID()->deviceID)
                proxy.XcheckAndUpdateDeviceID (identity);
        }

        void XDeviceHeartBeatReceived (juce::uint64, unsigned short) override {}
        void XDeviceLocalProgressUpdate (juce::uint64, bool, bool, const juce::String&, double) override {}
        void XDevicePresetRecalled (juce::uint64) override {}
        void XDeviceNetlistRenewed (juce::uint64) override {}
        void XConfigReLoadReceived() override {}
        void XAndroidFirmwareLoadReceived() override {}
        void XDeviceFlashActionReceived (bool) override {}
        void XDeviceUDPTestResultReceived (juce::uint64) override {}

        XOstrevinDeviceProxy& proxy;
    };
}

TEST_F (XOstrevinRigProxyTest, APushNamesTheBoxWhoseReportThenNamesItsProxyAndKeepsTheDesignPushed)
{
    auto& proxy = makeProxy (0);
    XRigProxyFeed feed (proxy);
    const int asked = requests (0, XOSTREVIN_CPU_DEVICE_INFO_REQUEST);
    XTestDesign design (XDevsim::deviceID (0));
    ASSERT_TRUE (design.push (proxy)) << log.text();
    EXPECT_EQ (devsim.ostrevin ("stored 0 name"), "Hall");

    // Asked to describe itself once named, the box reports the name it now
    // holds: the proxy takes it, and keeps the design the push recorded,
    // which no report carries.
    EXPECT_TRUE (XrigWaitUntil ([&] { return proxy.XgetDeviceName() == "Hall"; })) << proxy.XgetDeviceName();
    EXPECT_GT (requests (0, XOSTREVIN_CPU_DEVICE_INFO_REQUEST), asked);
    const auto held = proxy.XgetOstrevinIdentityCopy();
    EXPECT_EQ (held->deviceNetlistSize, 4096u);
    EXPECT_EQ (held->deviceNetlistHash, design.netlist->XgetHash());
    EXPECT_EQ (held->deviceSchematicSize, 3000u);
    EXPECT_EQ (held->deviceSchematicHash, design.schematic->XgetHash());
}

TEST_F (XOstrevinRigProxyTest, APushLandsInTheDevicesStateAndIsAnsweredFromItAfterARestart)
{
    auto& proxy = makeProxy (0);
    XTestDesign design (XDevsim::deviceID (0));
    ASSERT_TRUE (design.push (proxy)) << log.text();
    EXPECT_EQ (proxy.XgetReadyStatus(), 1);

    const auto folder = stateOf (0);
    EXPECT_EQ (folder.getChildFile ("netlist.bin").getSize(), 65536);
    EXPECT_EQ (folder.getChildFile ("netlist.info").loadFileAsString().trim(), "4096 " + design.netlist->XgetHash());
    EXPECT_EQ (folder.getChildFile ("schematic.info").loadFileAsString().trim(), "3000 " + design.schematic->XgetHash());
    EXPECT_EQ (folder.getChildFile ("name").loadFileAsString().trim(), "Hall");
    EXPECT_FALSE (folder.getChildFile ("preset-01.bin").exists());

    juce::uint32 length = 0;
    auto* preset5 = design.presets->XgetFilledPresetBuffer (5, length);
    EXPECT_EQ (ostrevinRigProxyBytes (folder.getChildFile ("preset-05.bin")), std::vector<juce::uint8> (preset5, preset5 + length));

    const auto mask = ostrevinRigProxyBytes (folder.getChildFile ("presetmask.bin"));
    ASSERT_EQ (mask.size(), 70u);

    for (size_t i = 0; i < mask.size(); ++i)
        EXPECT_EQ (mask[i], (i == 0 || i == 5) ? 0x00 : 0xFF) << i;

    // The same design again loads nothing: mask, name and start only.
    const int netlistLoads = requests (0, 20), presetLoads = requests (0, 44), runs = requests (0, 39);
    const int masks = requests (0, 16), names = requests (0, 11), starts = requests (0, 80);
    ASSERT_TRUE (design.push (proxy));
    EXPECT_TRUE (log.contains ("No need to load same netlist to device. Return."));
    EXPECT_EQ (requests (0, 20), netlistLoads);
    EXPECT_EQ (requests (0, 44), presetLoads);
    EXPECT_EQ (requests (0, 39), runs);
    EXPECT_EQ (requests (0, 16), masks + 1);
    EXPECT_EQ (requests (0, 11), names + 1);
    EXPECT_EQ (requests (0, 80), starts + 1);

    // Restarted, the device answers from its directory; a proxy without cache
    // files reads the whole design back from it.
    devsim.ostrevin ("restart 0");
    EXPECT_EQ (devsim.ostrevin ("stored 0 netlist.info"), ("4096 " + design.netlist->XgetHash()).toStdString());

    for (const auto& file : cache.findChildFiles (juce::File::findFiles, true, "*"))
        file.deleteFile();

    auto& fresh = makeProxy (0);
    ASSERT_TRUE (fresh.XprocessRemoteCommand (XPROXY_MODE_NOW, XPROXY_CMD_ONLINE_CHECK)) << log.text();
    EXPECT_EQ (fresh.XgetReadyStatus(), 1);
    EXPECT_EQ (fresh.XgetDevicePresets().XgetHash (5), design.presets->XgetHash (5));
    EXPECT_EQ (fresh.XgetOstrevinIdentityCopy()->deviceSchematicHash, design.schematic->XgetHash());
}

TEST_F (XOstrevinRigProxyTest, EachLoadedNetlistRunsTheValuesItsRecordsCarryAndARecallChangesOnlyWhatItSets)
{
    auto& proxy = makeProxy (1);
    const juce::uint64 id = XDevsim::deviceID (1);

    // The netlist's hash covers its program alone: another design has a
    // program of its own.
    XTestDesign design (id, 11, -0x01020305), other (id, 11, 123456);
    other.netlist->XwriteBinaryDataArray (0, 0x1234);
    other.netlist->XgenerateHash();
    ASSERT_TRUE (design.push (proxy)) << log.text();
    expectRunning (proxy, 1, ostrevinRigProxyDesignValues (-0x01020305), "the design pushed");

    ASSERT_TRUE (proxy.XprocessRemoteCommand (XPROXY_MODE_NOW, XPROXY_RECALL_PRESET, juce::var (5))) << log.text();
    ASSERT_TRUE (proxy.XupdateAllDSPValueFromNetwork()) << log.text();
    expectRunning (proxy, 1, { 12, 13, 14 }, "preset 5 recalled");

    // The same netlist is not loaded again, so what runs stays.
    ASSERT_TRUE (design.push (proxy)) << log.text();
    expectRunning (proxy, 1, { 12, 13, 14 }, "the same design pushed");

    ASSERT_TRUE (design.push (proxy, true)) << log.text();
    expectRunning (proxy, 1, ostrevinRigProxyDesignValues (-0x01020305), "the design loaded again");

    ASSERT_TRUE (other.push (proxy)) << log.text();
    expectRunning (proxy, 1, ostrevinRigProxyDesignValues (123456), "another design pushed");
}

TEST_F (XOstrevinRigProxyTest, AWrittenParameterIsWhatEveryLaterReadSeesUntilARecallReplacesIt)
{
    auto& proxy = makeProxy (1);
    const auto device = XDevsim::identity (1);
    XTestDesign design (XDevsim::deviceID (1), 11, -0x01020305);
    ASSERT_TRUE (design.push (proxy)) << log.text();

    // The second parameter written as a control writes it, and read alone.
    XDSPKavrelParameterID second;
    ASSERT_TRUE (parameterOf (proxy, 1, second));
    XOstrevinDSPTransport transport (*XOstrevinService::XgetInstance());
    ASSERT_EQ (transport.XwriteValue (*device, second, juce::var (4242), XVALUE_TYPE_INT), juce::String()) << log.text();
    EXPECT_EQ (readAlone (1, second), 4242);

    // Online anew, and after a power cycle, the values read all at once carry it.
    auto written = ostrevinRigProxyDesignValues (-0x01020305);
    written[1] = 4242;
    ASSERT_TRUE (proxy.XprocessRemoteCommand (XPROXY_MODE_NOW, XPROXY_CMD_ONLINE_CHECK)) << log.text();
    expectRunning (proxy, 1, written, "online anew");

    devsim.ostrevin ("restart 1");
    ASSERT_TRUE (proxy.XprocessRemoteCommand (XPROXY_MODE_NOW, XPROXY_CMD_ONLINE_CHECK)) << log.text();
    expectRunning (proxy, 1, written, "restarted");

    // A recalled preset's value replaces it for a read of that one too.
    ASSERT_TRUE (proxy.XprocessRemoteCommand (XPROXY_MODE_NOW, XPROXY_RECALL_PRESET, juce::var (5))) << log.text();
    EXPECT_EQ (readAlone (1, second), 13);
}

TEST_F (XOstrevinRigProxyTest, AChangeTheDeviceBroadcastsAsItsOwnIsWhatEveryLaterReadSees)
{
    // The parameters sit where devsim's broadcasts change them: parameter i
    // of module 256 + i, a module of type 2.
    auto& proxy = makeProxy (1);
    XTestDesign design (XDevsim::deviceID (1), 11, -0x01020305, { 256, 1, 2 });
    ASSERT_TRUE (design.push (proxy)) << log.text();
    auto running = ostrevinRigProxyDesignValues (-0x01020305);

    // One change, as the device's own panel makes it, then three in one frame.
    devsim.ostrevin ("dsp 1 10006 256 4242");
    running[0] = 4242;
    ASSERT_TRUE (proxy.XprocessRemoteCommand (XPROXY_MODE_NOW, XPROXY_CMD_ONLINE_CHECK)) << log.text();
    expectRunning (proxy, 1, running, "one change, online anew");

    devsim.ostrevin ("multi 1 10006 3");
    XDSPKavrelParameterID second;
    ASSERT_TRUE (parameterOf (proxy, 1, second));
    EXPECT_EQ (readAlone (1, second), 1);

    devsim.ostrevin ("restart 1");
    ASSERT_TRUE (proxy.XprocessRemoteCommand (XPROXY_MODE_NOW, XPROXY_CMD_ONLINE_CHECK)) << log.text();
    expectRunning (proxy, 1, { 0, 1, 2 }, "three changes, restarted");
}

TEST_F (XOstrevinRigProxyTest, AFlippedReadBackByteInPresetFiveFailsThePushBeforeTheStart)
{
    devsim.ostrevin ("knob 1 flip preset5");
    auto& proxy = makeProxy (1);
    XTestDesign design (XDevsim::deviceID (1));
    const int runs = requests (1, 39), starts = requests (1, 80);

    EXPECT_FALSE (design.push (proxy));
    EXPECT_TRUE (log.contains ("XOstrevinDSPDeviceProxy->xloadDeviceNetlistPresetSchematic: Preset:5 verification error!"));
    EXPECT_NE (proxy.XgetReadyStatus(), 1);
    EXPECT_EQ (requests (1, 39), runs);
    EXPECT_EQ (requests (1, 80), starts);
}

TEST_F (XOstrevinRigProxyTest, ALateReplyWithinTheTimeOutIsTakenAndAMissingOneFailsCleanly)
{
    auto client = XOstrevinService::XgetInstance()->xgetTCPClient();
    ASSERT_NE (client, nullptr);
    client->limits.replyPolls = 100;     // two seconds
    auto device = XDevsim::identity (2);
    devsim.ostrevin ("image 2 3000");
    unsigned int size = 0;
    juce::String hash;

    devsim.ostrevin ("knob 2 delay 1200");
    EXPECT_TRUE (XOstrevinService::XsendNetlistInfoRequest (device.get(), &size, hash)) << log.text();
    EXPECT_EQ (size, 3000u);

    devsim.ostrevin ("knob 2 delay 0");
    devsim.ostrevin ("knob 2 drop 1");
    const auto started = juce::Time::getMillisecondCounter();
    EXPECT_FALSE (XOstrevinService::XsendNetlistInfoRequest (device.get(), &size, hash));
    EXPECT_LT (juce::Time::getMillisecondCounter() - started, 4000u);
    EXPECT_TRUE (log.contains ("Timeout on waiting for remote reply"));

    // The next exchange reaches the device again.
    size = 0;
    EXPECT_TRUE (XOstrevinService::XsendNetlistInfoRequest (device.get(), &size, hash)) << log.text();
    EXPECT_EQ (size, 3000u);
}

TEST_F (XOstrevinRigProxyTest, TheClockCheckFlagsADeviceClockOffByMoreThanThirtySeconds)
{
    struct Case { int seconds; bool notInTolerance; bool ahead; };
    const Case cases[] = { { 29, false, false }, { 31, true, true }, { -31, true, false }, { 0, false, false } };
    auto& proxy = makeProxy (3);

    for (const auto& c : cases)
    {
        devsim.ostrevin ("knob 3 clock " + std::to_string (c.seconds));
        ASSERT_TRUE (proxy.XprocessRemoteCommand (XPROXY_MODE_NOW, XPROXY_CMD_SYNC_CLOCK)) << c.seconds;
        const auto flags = static_cast<XOstrevinDeviceID*> (proxy.XgetDeviceID())->deviceLocalStatusFlag;
        EXPECT_EQ ((flags & 0x02) != 0, c.notInTolerance) << c.seconds;
        EXPECT_EQ ((flags & 0x10) != 0, c.ahead) << c.seconds;
    }

    // The set clock is kept: within a second of the computer's.
    EXPECT_LE (std::abs (std::stoi (devsim.ostrevin ("stored 3 clock"))), 1);
    EXPECT_TRUE (stateOf (3).getChildFile ("clock").existsAsFile());
}

TEST_F (XOstrevinRigProxyTest, AReportedSizeOfNoDesignLeavesTheProcessorEmpty)
{
    auto& proxy = makeProxy (3);
    devsim.ostrevin ("image 3 3000 schematic");
    devsim.ostrevin ("knob 3 size 0xFFFFFFFF");
    // An empty processor is the ordinary state before a first push: its
    // check completes, and the processor stays without a design.
    EXPECT_TRUE (proxy.XprocessRemoteCommand (XPROXY_MODE_NOW, XPROXY_CMD_ONLINE_CHECK));
    EXPECT_EQ (proxy.XgetReadyStatus(), 3);
    EXPECT_EQ (requests (3, 29), 0);
}

TEST_F (XOstrevinRigProxyTest, AFirmwareImageLandsInTheDeviceAndAFlippedLastByteStopsTheRun)
{
    XKavrelFirmware::Ptr firmware (new XKavrelFirmware());
    firmware->firmwareType = XFIRMWARE_OSTREVIN_IMAGE;
    firmware->firmwareSize = 1300;
    firmware->firmwareData.malloc (1300);

    for (int i = 0; i < 1300; ++i)
        firmware->firmwareData[i] = (juce::uint8) (i * 13 + 1);

    auto& proxy = makeProxy (2);
    const int runs = requests (2, 41);
    ASSERT_TRUE (proxy.XprocessRemoteCommand (XPROXY_MODE_NOW, XPROXY_CMD_LOAD_FIRMWARE, juce::var (firmware.get()))) << log.text();
    EXPECT_TRUE (XrigWaitUntil ([&] { return requests (2, 41) == runs + 1; }));
    EXPECT_EQ (ostrevinRigProxyBytes (stateOf (2).getChildFile ("firmware.bin")),
               std::vector<juce::uint8> (firmware->firmwareData.get(), firmware->firmwareData.get() + 1300));

    devsim.ostrevin ("knob 2 flip firmware");
    EXPECT_FALSE (proxy.XprocessRemoteCommand (XPROXY_MODE_NOW, XPROXY_CMD_LOAD_FIRMWARE, juce::var (firmware.get())));
    EXPECT_TRUE (log.contains ("XOstrevinDeviceProxy::xloadDeviceFirmware: Validation error at positoin :1299 value:"));
    EXPECT_EQ (requests (2, 41), runs + 1);
}

//==============================================================================
TEST_F (XOstrevinRigProxyTest, ASiteManagerPushLeavesEveryFileInTheBoxsStateAndAnUnchangedOneIsNotSentAgain)
{
    devsim.ostrevin ("model 3 sitemanager 0");
    XRigSiteManagerProxy proxy;

    // Two of the project's files, one page of the site, an embedded style and
    // a panel image, as the project's push lists them.
    const auto web = cache.getChildFile ("Web");
    ASSERT_TRUE (web.createDirectory());
    ASSERT_TRUE (web.getChildFile ("index.html").replaceWithText ("<html>Lobby</html>"));
    ASSERT_TRUE (cache.getChildFile ("ProjectConf.xml").replaceWithText ("<PROJECT NAME=\"Hall\"/>"));

    XOstrevinWebFileListConfig::Ptr files (new XOstrevinWebFileListConfig());
    files->XaddFileNameToList (web.getChildFile ("index.html").getFullPathName(), "index.html");
    files->XaddFileNameToList (cache.getChildFile ("ProjectConf.xml").getFullPathName(), "../conf/ProjectConf.xml");
    files->XaddResourceNameToList ("XButton.css", "styles/XButton.css");
    XOstrevinPanelImageConfig::Ptr images (new XOstrevinPanelImageConfig());
    images->XsetNextImage (std::make_shared<juce::MemoryBlock> (std::string (300, 'p').data(), 300));

    ASSERT_TRUE (proxy.XperformRemoteCommand (XPROXY_LOAD_SITE_MANAGER_CONFIG, juce::var (files.get()), juce::var (images.get()),
                                              juce::var ("Front desk"))) << log.text();

    const auto box = stateOf (3);
    EXPECT_EQ (box.getChildFile ("file-index.html.bin").loadFileAsString(), "<html>Lobby</html>");
    EXPECT_EQ (box.getChildFile ("file-.._conf_ProjectConf.xml.bin").loadFileAsString(), "<PROJECT NAME=\"Hall\"/>");
    EXPECT_TRUE (box.getChildFile ("file-styles_XButton.css.bin").existsAsFile());
    EXPECT_EQ (box.getChildFile ("file-images_PanelImage_1.bin").getSize(), 300);

    // The box lists each file it holds with its size and MD5, by its path.
    const auto listed = juce::StringArray::fromLines (box.getChildFile ("files.info").loadFileAsString().trim());
    EXPECT_EQ (listed.size(), 4) << listed.joinIntoString ("|");
    EXPECT_TRUE (listed.contains ("18 " + XCompiledImage::XhashText ("<html>Lobby</html>", 18) + " index.html")) << listed.joinIntoString ("|");
    EXPECT_EQ (devsim.ostrevin ("stored 3 files.info"), "4");
    EXPECT_EQ (devsim.ostrevin ("stored 3 name"), "Front desk");

    // Nothing changed: the second push asks about each file and sends none
    // (the first asked about each before and after its load).
    const int loads = requests (3, 61);
    EXPECT_EQ (loads, 4);
    ASSERT_TRUE (proxy.XperformRemoteCommand (XPROXY_LOAD_SITE_MANAGER_CONFIG, juce::var (files.get()), juce::var (images.get()),
                                              juce::var ("Front desk")));
    EXPECT_EQ (requests (3, 61), loads);
    EXPECT_EQ (requests (3, 67), 12);

    // A box that takes every block and keeps nothing fails the push, which
    // says which file it lost.
    ASSERT_TRUE (web.getChildFile ("index.html").replaceWithText ("<html>Lobby, again</html>"));
    devsim.ostrevin ("knob 3 keepfiles 0");
    EXPECT_FALSE (proxy.XperformRemoteCommand (XPROXY_LOAD_SITE_MANAGER_CONFIG, juce::var (files.get()), juce::var (images.get()),
                                               juce::var ("Front desk")));
    EXPECT_EQ (proxy.XgetReadyStatus(), XDEVICE_LOAD_FAILED);
    EXPECT_TRUE (log.contains ("XOstrevinSMDeviceProxy::xloadDeviceSMConfig: index.html was loaded but the device does not hold it")) << log.text();

    devsim.ostrevin ("model 3 OSTREVIN-0808 0");
}

//==============================================================================
TEST_F (XOstrevinRigProxyTest, AFaderMovedInABrowserOnAPageThePushLeftInTheSiteManagerChangesTheProcessor)
{
    for (auto* program : { "chromium", "node", "php" })
        if (XChildProcess probe; ! probe.start (juce::StringArray { "sh", "-c", juce::String ("command -v ") + program })
                                      || probe.readAllProcessOutput().isEmpty())
            GTEST_SKIP() << program << " is not installed";

    devsim.ostrevin ("model 3 sitemanager 0");
    const auto processorMac = juce::String (devsim.ok ("pelmor mac " + std::to_string (C_processor))).removeCharacters ("-");
    ASSERT_EQ (processorMac.length(), 12);

    // A page with one horizontal fader on the processor's "Gain" (-150 to 150),
    // compiled as the site manager's push compiles it.
    juce::String slider;
    {
        XWidgetScope scope;
        XWebSiteFixture site;
        auto& lobby = site.page ("Lobby");
        auto& fader = site.add (lobby, XmakeWidget<XControlDialComponent> (112000));
        fader.parameterIDs.add (XmakeWidgetBinding (5));

        if (auto* definition = dynamic_cast<XDSPModuleDefinition*> (XDefinitionLibraryManager::XgetDefinition (juce::String ("CTLW_WIDGET"))))
            fader.parameterDefinition = definition->XgetParameter (5);

        fader.dialType = 3;
        fader.compX = 40;
        fader.compY = 60;
        fader.compWidth = 420;
        fader.compHeight = 80;
        slider = "X_" + juce::String ((int) fader.componentID);
        ASSERT_TRUE (site.compile (processorMac.getHexValue64())) << site.message;
    }

    juce::String error;
    XDefinitionLibraryManager::XloadLibraries (error);
    ASSERT_TRUE (sitePagesPush ("Lobby", error)) << error << log.text();

    const auto base = juce::String (devsim.ostrevin ("serve 3"));
    ASSERT_EQ (base, "http://" + XDevsim::ipText (3) + "/");
    ASSERT_TRUE (XrigWaitUntil ([&] { return sitePagesGet (base + "Lobby.html").contains (slider); }, 60000))
        << sitePagesGet (base + "Lobby.html") << state.getChildFile ("site-024f53000003.log").loadFileAsString();
    const char* const target = "/DSP/CTLW_WIDGET/9/0/0/0/5";
    devsim.ok ("pelmor setvalue " + std::to_string (C_processor) + " " + target + " -150");

    const auto driver = juce::File (__FILE__).getSiblingFile ("SiteManagerFader.mjs");
    const auto scratch = cache.getChildFile ("browser");
    ASSERT_TRUE (scratch.createDirectory());
    XChildProcess browser;
    ASSERT_TRUE (browser.start (juce::StringArray { "node", driver.getFullPathName(), base + "Lobby.html", slider, scratch.getFullPathName(), "-42" }));
    juce::String output;

    // The page stays open after the drag, for the change made on the processor.
    // (A byte at a time: a read of more waits for them all.)
    for (char c = 0; ! output.endsWith ("\n") && browser.readProcessOutput (&c, 1) == 1;)
        output += c;

    // The drag ends three quarters along the slit: well above the start.
    const auto shown = output.fromFirstOccurrenceOf ("value ", false, false).upToFirstOccurrenceOf ("\n", false, false).trim();
    EXPECT_GT (shown.getIntValue(), 0) << output;
    EXPECT_TRUE (XrigWaitUntil ([&] { return devsim.ok ("pelmor value " + std::to_string (C_processor) + " " + target) == shown.toStdString(); }, 20000))
        << shown << " shown, the processor holds " << devsim.ok ("pelmor value " + std::to_string (C_processor) + " " + target);

    // The processor changes the value itself and reports it as subscribed:
    // the open page follows through its event stream, with no read of its own.
    // (the box's writer holds the processor's one update connection in the rig)
    EXPECT_EQ (devsim.ok ("pelmor update " + std::to_string (C_processor) + " " + target + "=-42"), "1");
    output += browser.readAllProcessOutput();
    ASSERT_TRUE (browser.waitForProcessToFinish (70000));
    EXPECT_EQ (browser.getExitCode(), 0u) << output;
    EXPECT_TRUE (output.contains ("followed -42")) << output << state.getChildFile ("site-024f53000003/writer.log").loadFileAsString();
    EXPECT_EQ (devsim.ok ("pelmor subscriptions " + std::to_string (C_processor)), std::string ("1 ") + target);

    // The server pages alone: a read shows the processor's value, a write
    // reaches it as a Pelmor "Set", and arguments that are no parameter
    // never reach the box's programs.
    const auto value = [&] { return devsim.ok ("pelmor value " + std::to_string (C_processor) + " " + target); };
    const auto read = base + "cgi/XDSPReadPage.php?PAGE=0";
    const auto line = "<DSP DEV=\"0x" + processorMac + "\" NAME=\"CTLW_WIDGET\" MT=\"0\" MOD=\"9\" CH=\"0\" AUX=\"0\" PARAM=\"5\" V=\"";
    EXPECT_TRUE (sitePagesGet (read).contains (line + "-42\"/>")) << sitePagesGet (read);
    devsim.ok ("pelmor setvalue " + std::to_string (C_processor) + " " + target + " -35");
    EXPECT_TRUE (sitePagesGet (read).contains (line + "-35\"/>")) << sitePagesGet (read);

    const auto write = base + "cgi/XDSPWrite.php?DEV=0x" + processorMac + "&NAME=CTLW_WIDGET&MT=0&MOD=9&CH=0&AUX=0&PARAM=5&V=120&TIME=1";
    EXPECT_EQ (sitePagesGet (write, "X-Requested-With: XMLHttpRequest"), "Success\n");
    EXPECT_EQ (value(), "120");
    EXPECT_TRUE (sitePagesGet (write.replace ("MOD=9", "MOD=9%3Bls").replace ("V=120", "V=7"), "X-Requested-With: XMLHttpRequest").contains ("<ERROR>"));
    EXPECT_EQ (value(), "120");

    devsim.ostrevin ("model 3 OSTREVIN-0808 0");
}

//==============================================================================
TEST_F (XOstrevinRigProxyTest, TheSiteManagersServerServesNoLinkedKeptFileAndWritesIntoNoLinkedPipe)
{
    if (XChildProcess probe; ! probe.start (juce::StringArray { "sh", "-c", "command -v php" })
                                  || probe.readAllProcessOutput().isEmpty())
        GTEST_SKIP() << "php is not installed";

    devsim.ostrevin ("model 3 sitemanager 0");
    XRigSiteManagerProxy proxy;

    // Two pages, pushed and kept.
    XOstrevinWebFileListConfig::Ptr files (new XOstrevinWebFileListConfig());
    ASSERT_TRUE (cache.getChildFile ("Web").createDirectory());

    for (const auto& [name, text] : { std::pair<const char*, const char*> { "index.html", "<html>Lobby</html>" },
                                      std::pair<const char*, const char*> { "about.html", "<html>About</html>" } })
    {
        const auto page = cache.getChildFile ("Web").getChildFile (name);
        ASSERT_TRUE (page.replaceWithText (text));
        files->XaddFileNameToList (page.getFullPathName(), name);
    }

    XOstrevinPanelImageConfig::Ptr images (new XOstrevinPanelImageConfig());
    ASSERT_TRUE (proxy.XperformRemoteCommand (XPROXY_LOAD_SITE_MANAGER_CONFIG, juce::var (files.get()), juce::var (images.get()),
                                              juce::var ("Front desk"))) << log.text();

    // What the box keeps is turned into a link to a file of this computer.
    const auto secret = cache.getChildFile ("secret.txt");
    ASSERT_TRUE (secret.replaceWithText ("a secret of this computer"));
    const auto kept = stateOf (3).getChildFile ("file-about.html.bin");
    ASSERT_TRUE (kept.deleteFile());
    ASSERT_TRUE (secret.createSymbolicLink (kept, true));

    const auto base = juce::String (devsim.ostrevin ("serve 3"));
    ASSERT_TRUE (base.startsWith ("http://")) << base;
    ASSERT_TRUE (XrigWaitUntil ([&] { return sitePagesGet (base + "index.html").contains ("Lobby"); }, 60000))
        << state.getChildFile ("site-024f53000003.log").loadFileAsString();

    const auto root = state.getChildFile ("site-024f53000003");
    EXPECT_FALSE (sitePagesGet (base + "about.html").contains ("secret"));
    EXPECT_FALSE (root.getChildFile ("www/about.html").exists());
    EXPECT_TRUE (state.getChildFile ("site-024f53000003.log").loadFileAsString()
                     .contains ("ServeSiteManager: refused about.html: its kept file is a link"));

    // A name in the pipe folder, which the web server's user may write, that
    // is a link to a file of this computer: the writer writes into real pipes
    // only. One that a reader holds open shows when the writer has been round.
    const auto victim = cache.getChildFile ("victim.txt");
    ASSERT_TRUE (victim.replaceWithText ("untouched"));
    ASSERT_TRUE (victim.createSymbolicLink (root.getChildFile ("tmp/pipe/pipe-planted"), true));
    const auto reader = root.getChildFile ("tmp/pipe/pipe-reader");
    ASSERT_EQ (::mkfifo (reader.getFullPathName().toRawUTF8(), 0600), 0);
    const int fd = ::open (reader.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE (fd, 0);
    juce::String heard;

    EXPECT_TRUE (XrigWaitUntil ([&]
    {
        char buffer[512];

        for (ssize_t got; (got = ::read (fd, buffer, sizeof (buffer))) > 0;)
            heard += juce::String::fromUTF8 (buffer, (int) got);

        return heard.indexOf ("HEARTBEAT") != heard.lastIndexOf ("HEARTBEAT");
    }, 30000)) << heard;

    ::close (fd);
    EXPECT_EQ (victim.loadFileAsString(), juce::String ("untouched"));

    devsim.ostrevin ("model 3 OSTREVIN-0808 0");
}
