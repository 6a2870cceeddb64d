#include "XPelmorDSPRigFixture.h"

#include <proxy/physical/XDSPPhysicalDevice.h>

#include <base/images/XCompiledImage.h>
#include <base/parameters/XDSPKavrelParameterID.h>
#include <base/settings/XSystemSetting.h>
#include <definitions/thirdparty/XLuaDeviceDriverDefinition.h>

#include <thread>

namespace
{
    /** A compiled design for one processor; variant changes the netlist's
        program and the presets' values. */
    struct XPelmorDSPRigDesign
    {
        XPelmorDSPRigDesign (juce::uint64 id, const juce::Array<int>& slots, int variant)
        {
            netlist->XinitializeNetlistHeader (id, 2);   // a Brask has two cores
            netlist->XwriteBinaryDataArray (0, (juce::uint16) (0x100 + variant));
            netlist->XwriteNumericParameter ("/DSP/Gain/3/1/0/0/1", juce::String (variant));
            const juce::int32 cards[] = { 7, 9999999 };
            netlist->XsetCardConfiguration (cards, 2);
            netlist->XsetProjectRoles (true, true, true);
            std::memset (netlist->XcreateGenericProtocolBuffer (5), 'g', 5);
            netlist->XsetLuaDriverList ("7 \t../../etc/passwd 8");
            netlist->XgenerateHash();

            schematic->XsetDeviceID (id, "Project-1", 2);
            std::memset (schematic->XcreateSchematicBuffer (300), 's' + variant, 300);
            schematic->XsetProjectGroupID ({ (juce::int64) id, 0x4142434445464748ll });
            schematic->XgenerateHash();

            presets->XinitializePresetHeader (id);

            for (auto slot : slots)
            {
                presets->XenablePreset ((juce::uint16) slot, "Preset " + juce::String (slot), false);
                presets->XwriteNextPresetValue ((juce::uint16) slot, juce::String ("/DSP/Gain/3/1/0/0/1"), slot * 10 + variant);
            }

            presets->XgenerateAllHash();
            config->XinitializeBuffer();
        }

        juce::Array<juce::var> arguments (const juce::String& name, const juce::String& backupTag, bool touch) const
        {
            return { juce::var (netlist.get()), juce::var (schematic.get()), juce::var (presets.get()), juce::var (config.get()),
                     juce::var (touch), juce::var (name), juce::var (backupTag) };
        }

        XDSPPelmorNetlist::Ptr netlist { new XDSPPelmorNetlist() };
        XDSPKavrelSchematic::Ptr schematic { new XDSPKavrelSchematic() };
        juce::ReferenceCountedObjectPtr<XDSPPelmorPreset> presets { new XDSPPelmorPreset() };
        juce::ReferenceCountedObjectPtr<XDSPPelmor3rdPartyControlConfig> config { new XDSPPelmor3rdPartyControlConfig() };
    };

    /** The value the DSP proxy manager holds for a parameter of the device;
        void when it holds none. */
    juce::var heldValue (juce::uint64 device, const juce::String& target)
    {
        XDSPKavrelParameterID parameter;
        parameter.dspType = 1;
        juce::var value;

        if (parameter.XdecodeParameterFromControlString (target))
        {
            parameter.XsetDevicePhysicalID (device);
            XDSPProxyManager::XgetInstance()->XcopyProxyValue (device, parameter.XregenerateProxyKey(), value);
        }

        return value;
    }

    /** A Pelmor DSP proxy for devsim's device 1, made as the manager makes
        it but without the manager, so only the test drives it. */
    class XPelmorDSPDeviceProxyRigTest : public XPelmorDSPRigFixture
    {
    protected:
        std::unique_ptr<XPelmorDSPDeviceProxy> makeProxy (const XDeviceID* previous = nullptr)
        {
            auto* identity = new XPelmorDeviceID (XDevsim::identity (C_device));

            if (previous != nullptr)
                identity->XcopyFromIDObject (previous, false);

            auto proxy = std::make_unique<XPelmorDSPDeviceProxy> (identity);
            proxy->XsetDeviceDefinitionCache (dynamic_cast<XPelmorDeviceDefinition*> (XDefinitionLibraryManager::XgetDefinition ("PELMOR_BRASK")));
            return proxy;
        }

        /** Runs operation on a thread of its own, as the pool does, while this
            (message) thread serves the messages it posts. */
        static bool offThread (const std::function<bool()>& operation)  { return XrunOffMessageThread (operation, 120000); }

        static bool push (XPelmorDSPDeviceProxy& proxy, const XPelmorDSPRigDesign& design, bool force = false,
                          const juce::String& backupTag = {}, bool touch = false)
        {
            const auto a = design.arguments ("Hall", backupTag, touch);
            return offThread ([&] { return proxy.XperformRemoteCommand (force ? XPROXY_FORCE_LOAD_DSP_DESIGN : XPROXY_LOAD_DSP_DESIGN,
                                                                         a[0], a[1], a[2], a[3], a[4], a[5], a[6]); });
        }

        static void writeDataFile (const juce::String& name, const juce::String& content)
        {
            auto file = juce::File (XSystemSetting::XgetSettings().dataFolder).getChildFile (name);
            file.getParentDirectory().createDirectory();
            ASSERT_TRUE (file.replaceWithText (content));
        }
    };
}

//==============================================================================
TEST_F (XPelmorDSPDeviceProxyRigTest, PushSendsTheDesignInOrderVerifiesItAndASecondPushSendsNoNetlist)
{
    writeDataFile ("systemScheduler.conf", "schedule");
    writeDataFile ("ProjectControlSchematic.xml", "<controls/>");
    writeDataFile ("TempProjectXML.zip", "backup");
    writeDataFile (juce::String (id) + "temp_GlivenConfig.xml", "<panel/>");
    // Driver 7 is sent as listed; driver 8's cached file changed after it was
    // listed, so it is not.
    XListedLuaDrivers drivers;
    drivers.add (7, "-- driver 7");
    drivers.add (8, "-- driver 8");
    XListedLuaDrivers::write (8, "os.execute ('reboot')");

    auto proxy = makeProxy();
    XPelmorDSPRigDesign design (id, { 0, 1, 4 }, 1);
    proxy->XsetReadyStatus (XDEVICE_LOADING);
    XProxyActionRecorder actions;
    proxy->addActionListener (&actions);

    ASSERT_TRUE (push (*proxy, design, false, "project.kvp", true)) << log.text().getLastCharacters (4000);
    EXPECT_EQ (proxy->XgetReadyStatus(), XDEVICE_READY);
    EXPECT_EQ (XDeviceID::XreadShared (proxy->XgetPelmorDeviceID()->deviceLocalStatusFlag) & XPelmorDSPDeviceProxy::C_pushFailedBit, 0u);

    const char* const order[] = {
        "Run /Dev/NetlistInit", "SetStr /Dev/ProjectID", "Upload /Dev/Netlist", "Upload /Dev/Schematic", "SetStr /Dev/ProjectID",
        "Upload /Dev/SlotInfo", "Upload /Dev/Preset/1", "Upload /Dev/Preset/2", "Upload /Dev/Preset/5", "Upload /Dev/3rdPartyConfig",
        "UploadFile /root/data/NetworkLogicConfig.xml", "UploadFile /root/data/NetworkVoltageConfig.xml",
        "ProjectGroup /Dev/GroupID", "UploadFile /root/data/scheduler.conf", "UploadFile /root/data/ProjectControlSchematic.xml",
        "UploadFile /root/data/CustomGenericProtocolConf.xml", "UploadFile /root/data/LuaDriverCache/Lua_7.xml",
        "Set /Dev/Scheduler/Enable", "Set /Dev/Controller/Enable", "UploadFile /root/data/ProjectFileBackup.xml",
        "UploadFile /root/data/GlivenConfig.xml", "Download /Dev/Netlist", "Download /Dev/Schematic", "Download /Dev/PresetInfo",
        "Download /Dev/3rdPartyConfig", "Set /Dev/PowerOnPreset", "SetStr /Dev/Name", "Run /Dev/NetlistRun", "Download /Dev/CurrentValue"
    };

    const auto entries = requests();
    size_t at = 0;

    for (auto* step : order)
    {
        while (at < entries.size() && entries[at].rfind (step, 0) != 0)
            ++at;

        ASSERT_LT (at, entries.size()) << "missing or out of order: " << step;
        ++at;
    }

    // Driver 8 no longer matches the list, and the list's path is no driver number.
    EXPECT_EQ (logged ("LuaDriverCache"), 1);
    EXPECT_EQ (logged ("passwd"), 0);
    EXPECT_TRUE (log.contains ("Lua device driver 8 does not match the driver list; not sent"));

    // Group ids travel as 64-bit big-endian numbers.
    EXPECT_EQ (juce::String (devsim.pelmor ("imagehex 1 /Dev/GroupID")).toLowerCase(), "0000024b560000014142434445464748");

    EXPECT_EQ (proxy->XgetPelmorDeviceID()->deviceNetlistHash, design.netlist->XgetHash());
    EXPECT_EQ (proxy->XgetPelmorDeviceID()->deviceSchematicHash, design.schematic->XgetHash());
    EXPECT_EQ (devsim.pelmor ("value 1 /Dev/Name"), "Hall");
    EXPECT_EQ (devsim.pelmor ("value 1 /Dev/PowerOnPreset"), "2");

    // The push names the device after its block: the proxy holds the name
    // the device now has, and tells its tile.
    EXPECT_EQ (proxy->XgetDeviceName(), juce::String ("Hall"));
    EXPECT_EQ (actions.count ("d"), 1);

    // The device runs the netlist it was given: the read that ends the push
    // brings a value for its one parameter, the netlist's default (power-on
    // preset 2 is none of the pushed presets).
    EXPECT_EQ (proxy->XgetNumHeldDSPProxies(), 1);
    EXPECT_EQ ((int) heldValue (id, "/DSP/Gain/3/1/0/0/1"), 1);

    // The same design again: nothing of the design, no unchanged preset.
    clearLog();
    ASSERT_TRUE (push (*proxy, design));
    EXPECT_EQ (logged ("Upload /Dev/Netlist"), 0);
    EXPECT_EQ (logged ("NetlistInit"), 0);
    EXPECT_EQ (logged ("NetlistRun"), 0);
    EXPECT_EQ (logged ("Upload /Dev/Preset/"), 0);

    // Slot 4 left out, slot 1 changed: one upload, one removal.
    XPelmorDSPRigDesign next (id, { 0, 1 }, 1);
    next.presets->XwriteNextPresetValue ((juce::uint16) 1, juce::String ("/DSP/Mute/3/1/0/0/2"), 1);
    next.presets->XgenerateAllHash();
    clearLog();
    ASSERT_TRUE (push (*proxy, next));
    EXPECT_EQ (logged ("Upload /Dev/Preset/"), 1);
    EXPECT_EQ (logged ("Upload /Dev/Preset/2"), 1);
    EXPECT_EQ (logged ("Set /Dev/PresetDelete"), 1);
    EXPECT_FALSE (proxy->XgetCachedPresets().XhasPreset (4));
}

// The processor device's push reaches the proxy as one typed request through
// its box; the device must see the very exchanges and image bytes the
// seven-value command gives it.
TEST_F (XPelmorDSPDeviceProxyRigTest, ATypedPushThroughTheBoxSendsWhatTheSevenValueCommandSends)
{
    writeDataFile ("systemScheduler.conf", "schedule");
    writeDataFile ("ProjectControlSchematic.xml", "<controls/>");
    writeDataFile ("TempProjectXML.zip", "backup");
    writeDataFile (juce::String (id) + "temp_GlivenConfig.xml", "<panel/>");
    XPelmorDSPRigDesign design (id, { 0, 1, 4 }, 1);

    // What the device was sent, then the device and the proxy's caches as
    // they were before it.
    auto takeWhatWasSent = [&]
    {
        // The service's own information request after the reset is no part
        // of either push.
        std::vector<std::string> sent;

        for (auto& entry : requests())
            if (entry.rfind ("DevInfo ", 0) != 0)
                sent.push_back (entry);

        for (auto* target : { "/Dev/Netlist", "/Dev/Schematic", "/Dev/SlotInfo", "/Dev/Preset/1", "/Dev/Preset/2",
                              "/Dev/Preset/5", "/Dev/3rdPartyConfig", "/Dev/GroupID" })
            sent.push_back (target + std::string (" ") + devsim.pelmor (std::string ("imagehex 1 ") + target));

        for (auto* file : { "/root/data/ProjectFileBackup.xml", "/root/data/GlivenConfig.xml", "/root/data/scheduler.conf" })
            sent.push_back (file + std::string (" ") + devsim.pelmor (std::string ("file 1 ") + file));

        devsim.pelmor ("reset");
        clearLog();

        for (auto* suffix : { &XCompiledImage::C_netlistSuffix, &XCompiledImage::C_presetSuffix,
                              &XCompiledImage::C_3rdPartySuffix, &XCompiledImage::C_schematicSuffix })
            XCompiledImage::XgetCacheFile (id, *suffix).deleteFile();

        return sent;
    };

    {
        auto proxy = makeProxy();
        ASSERT_TRUE (push (*proxy, design, true, "project.kvp", true)) << log.text().getLastCharacters (4000);
    }

    const auto byCommand = takeWhatWasSent();

    auto proxy = makeProxy();
    XPelmorDSPPhysicalDevice box (proxy.get());
    XPelmorDesignPushRequest request;
    request.netlist = design.netlist.get();
    request.schematic = design.schematic.get();
    request.preset = design.presets.get();
    request.config = design.config.get();
    request.withGlivenConfig = true;
    request.deviceName = "Hall";
    request.backupTag = "project.kvp";
    request.force = true;

    ASSERT_TRUE (box.XqueueDesignPush (request));
    EXPECT_EQ (proxy->XgetReadyStatus(), XDEVICE_LOADING);
    ASSERT_TRUE (XpumpMessagesUntil ([&] { return proxy->XgetUseCount() == 0; }, 120000));
    EXPECT_EQ (proxy->XgetReadyStatus(), XDEVICE_READY);

    const auto byRequest = takeWhatWasSent();
    EXPECT_GT (byCommand.size(), 30u);
    EXPECT_EQ (byRequest, byCommand);

    // A request without every image is refused at once, the box's statuses
    // as they were.
    request.config = nullptr;
    EXPECT_FALSE (box.XqueueDesignPush (request));
    EXPECT_EQ (proxy->XgetReadyStatus(), XDEVICE_READY);
    EXPECT_TRUE (requests().empty());
}

TEST_F (XPelmorDSPDeviceProxyRigTest, CorruptReadBackFailsThePushAndKeepsTheHashes)
{
    auto proxy = makeProxy();
    XPelmorDSPRigDesign design (id, { 0 }, 2);
    devsim.pelmor ("knob 1 corrupt 30");

    EXPECT_FALSE (push (*proxy, design));
    EXPECT_TRUE (proxy->XgetPelmorDeviceID()->deviceNetlistHash.isEmpty() || proxy->XgetPelmorDeviceID()->deviceNetlistHash != design.netlist->XgetHash());
    EXPECT_NE (proxy->XgetPelmorDeviceID()->deviceSchematicHash, design.schematic->XgetHash());
    EXPECT_NE (XDeviceID::XreadShared (proxy->XgetPelmorDeviceID()->deviceLocalStatusFlag) & XPelmorDSPDeviceProxy::C_pushFailedBit, 0u);
    EXPECT_TRUE (log.contains ("Netlist verification error"));
    EXPECT_EQ (logged ("NetlistRun"), 0);

    // A third-party argument that is no configuration pushes nothing and
    // leaves the failure bit alone.
    devsim.pelmor ("knob 1 corrupt -1");
    clearLog();
    const auto a = design.arguments ("Hall", {}, false);
    EXPECT_FALSE (offThread ([&] { return proxy->XperformRemoteCommand (XPROXY_LOAD_DSP_DESIGN, a[0], a[1], a[2], juce::var ("x"), a[4], a[5], a[6]); }));
    EXPECT_TRUE (requests().empty());
    EXPECT_NE (XDeviceID::XreadShared (proxy->XgetPelmorDeviceID()->deviceLocalStatusFlag) & XPelmorDSPDeviceProxy::C_pushFailedBit, 0u);
}

// The presets to send are those the device's cached copy lacks. A device
// emptied behind the cache's back (a factory reset, say) gets the netlist but
// not the presets the cache still names: the verification sees that and fails
// the push, and the next push sends them.
TEST_F (XPelmorDSPDeviceProxyRigTest, ACacheOfPresetsTheDeviceLostFailsTheVerificationOnceOnly)
{
    XPelmorDSPRigDesign design (id, { 0, 3 }, 1);
    ASSERT_TRUE (push (*makeProxy(), design)) << log.text().getLastCharacters (4000);

    devsim.pelmor ("reset");
    auto proxy = makeProxy();
    ASSERT_TRUE (proxy->XgetCachedPresets().XhasPreset (3));
    clearLog();

    EXPECT_FALSE (push (*proxy, design));
    EXPECT_EQ (logged ("Upload /Dev/Netlist"), 1);
    EXPECT_EQ (logged ("Upload /Dev/Preset/"), 0);
    EXPECT_TRUE (log.contains ("XPelmorDSPDeviceProxy->xloadDeviceNetlistPresetSchematic: Preset:0 verification error!"));

    clearLog();
    ASSERT_TRUE (push (*proxy, design)) << log.text().getLastCharacters (4000);
    EXPECT_EQ (logged ("Upload /Dev/Preset/1"), 1);
    EXPECT_EQ (logged ("Upload /Dev/Preset/4"), 1);
    EXPECT_EQ (proxy->XgetReadyStatus(), XDEVICE_READY);
}

TEST_F (XPelmorDSPDeviceProxyRigTest, OnlineCheckReadsOnlyWhatChanged)
{
    // An empty device: ready 3 ("No Data") after one check that succeeds; its
    // absent optional files are nothing worse than debug lines.
    auto first = makeProxy();
    clearLog();
    EXPECT_TRUE (offThread ([&] { return first->XperformRemoteCommand (XPROXY_CMD_DEVICE_ONLINE); }));
    EXPECT_EQ (first->XgetReadyStatus(), XDEVICE_LOADING);
    const auto lines = juce::StringArray::fromLines (log.text());
    int checks = 0;

    for (const auto& line : lines)
        checks += line.contains ("detected empty device!") ? 1 : 0;

    EXPECT_EQ (checks, 1) << "checked once, not retried";
    EXPECT_FALSE (log.contains ("Online Full Read action failed"));
    EXPECT_FALSE (log.contains ("Error writing TCP message"));
    for (const auto& line : juce::StringArray::fromLines (log.text()))
        EXPECT_FALSE (line.contains ("*ERROR") && (line.contains ("XPelmorService") || line.contains ("xcheckDSPDeviceOnlineAction")))
            << line;

    XPelmorDSPRigDesign design (id, { 0, 1, 2 }, 3);
    ASSERT_TRUE (push (*first, design));

    // A first check without caches reads one netlist, one schematic, the three presets.
    for (auto& file : juce::File (XSystemSetting::XgetSettings().dataFolder).findChildFiles (juce::File::findFiles, true, "*.dat"))
        file.deleteFile();

    auto fresh = makeProxy();
    clearLog();
    EXPECT_TRUE (offThread ([&] { return fresh->XperformRemoteCommand (XPROXY_CMD_DEVICE_ONLINE); }));
    EXPECT_EQ (fresh->XgetReadyStatus(), XDEVICE_READY);
    EXPECT_EQ (logged ("Download /Dev/Netlist"), 1);
    EXPECT_EQ (logged ("Download /Dev/Schematic"), 1);
    EXPECT_EQ (logged ("Download /Dev/Preset/"), 3);
    EXPECT_EQ (fresh->XgetPelmorDeviceID()->devicePresetHashes.size(), 3u);

    // The presets read hold their own bytes, not each a megabyte slot.
    EXPECT_LT (fresh->XgetCachedPresets().XgetMaterialisedSize(), (size_t) 3 * 4096);

    // A restart with the caches and the identity of before reads nothing.
    auto restarted = makeProxy (fresh->XgetDeviceID());
    clearLog();
    EXPECT_TRUE (offThread ([&] { return restarted->XperformRemoteCommand (XPROXY_CMD_DEVICE_ONLINE); }));
    EXPECT_EQ (logged ("Download /Dev/Netlist"), 0);
    EXPECT_EQ (logged ("Download /Dev/Schematic"), 0);
    EXPECT_EQ (logged ("Download /Dev/Preset/"), 0);

    // One preset changed on the device: only it is read.
    devsim.pelmor ("presethash 1 1 0123456789abcdef0123456789abcdef");
    clearLog();
    EXPECT_TRUE (offThread ([&] { return restarted->xcheckDSPDeviceOnlineAction (false, false, true); }));
    EXPECT_EQ (logged ("Download /Dev/Preset/"), 1);
    EXPECT_EQ (logged ("Download /Dev/Preset/2"), 1);

    // A second check while one runs returns at once.
    // Unreadable sizes give ready 2, a design without schematic ready 3.
    devsim.pelmor ("knob 1 hugesize on");
    EXPECT_FALSE (offThread ([&] { return restarted->xcheckDSPDeviceOnlineAction (false, false, true); }));
    EXPECT_EQ (restarted->XgetReadyStatus(), XDEVICE_LOAD_FAILED);
    devsim.pelmor ("knob 1 hugesize off");
    devsim.pelmor ("setvalue 1 /Dev/Schematic/Size 0");
    EXPECT_TRUE (offThread ([&] { return restarted->xcheckDSPDeviceOnlineAction (false, false, true); }));
    EXPECT_EQ (restarted->XgetReadyStatus(), XDEVICE_LOADING);
    EXPECT_FALSE (restarted->XgetCachedPresets().XhasPreset (0));
}

TEST_F (XPelmorDSPDeviceProxyRigTest, CurrentValuesReachTheDSPProxies)
{
    auto proxy = makeProxy();
    const std::string blob = std::string ("/DSP/Gain/3/1/0/0/1:-12;/CTL/Label/4/1/0/0/2:x;y") + std::string (1, '\0')
                           + ";/DSP/Bad:1;/DSP/Mute/5/1/0/0/3:1\r";
    devsim.pelmor ("heximage 1 /Dev/CurrentValue " + XrigHex (blob));

    ASSERT_TRUE (offThread ([&] { return proxy->XperformRemoteCommand (XPROXY_CMD_READ_ALL_DSP); }));
    EXPECT_EQ (proxy->XgetNumHeldDSPProxies(), 3);

    EXPECT_EQ ((int) heldValue (id, "/DSP/Gain/3/1/0/0/1"), -12);

    // A value changed on the device arrives with the next read.
    const juce::String changed ("/DSP/Gain/3/1/0/0/1:7\r");
    devsim.pelmor ("heximage 1 /Dev/CurrentValue " + XrigHex (changed.toStdString()));
    ASSERT_TRUE (offThread ([&] { return proxy->XperformRemoteCommand (XPROXY_CMD_READ_ALL_DSP); }));
    EXPECT_EQ ((int) heldValue (id, "/DSP/Gain/3/1/0/0/1"), 7);

    // Resource usage: the eight numbers in one request.
    devsim.pelmor ("setvalue 1 /CPU/Temperature 41");
    devsim.pelmor ("setvalue 1 /CPU/DMDA/Used/2 77");
    ASSERT_TRUE (offThread ([&] { return proxy->XperformRemoteCommand (XPROXY_CMD_READ_RESOURCES); }));
    EXPECT_EQ (proxy->XgetPelmorDeviceID()->deviceTemperature, 41);
    EXPECT_EQ (proxy->XgetPelmorDeviceID()->deviceDMDAUsed2, 77);
}

TEST_F (XPelmorDSPDeviceProxyRigTest, ARecallReadsTheValuesThePresetSetBack)
{
    auto proxy = makeProxy();
    devsim.pelmor ("heximage 1 /Dev/CurrentValue " + XrigHex ("/DSP/Gain/3/1/0/0/1:-12\r"));
    ASSERT_TRUE (offThread ([&] { return proxy->XperformRemoteCommand (XPROXY_CMD_READ_ALL_DSP); }));
    ASSERT_EQ ((int) heldValue (id, "/DSP/Gain/3/1/0/0/1"), -12);

    // The values the recalled preset gives the device; the device tells
    // nobody of them.
    devsim.pelmor ("heximage 1 /Dev/CurrentValue " + XrigHex ("/DSP/Gain/3/1/0/0/1:4\r"));
    clearLog();
    ASSERT_TRUE (offThread ([&] { return proxy->XperformRemoteCommand (XPROXY_RECALL_PRESET, juce::var (2)); }));
    EXPECT_EQ ((int) heldValue (id, "/DSP/Gain/3/1/0/0/1"), 4) << "the panels follow the recalled values";

    const auto entries = requests();
    const auto at = [&] (const std::string& step)
    {
        return std::find_if (entries.begin(), entries.end(), [&] (const std::string& e) { return e.rfind (step, 0) == 0; });
    };
    ASSERT_NE (at ("Set /Dev/CurrentPreset"), entries.end());
    ASSERT_NE (at ("Download /Dev/CurrentValue"), entries.end());
    EXPECT_LT (at ("Set /Dev/CurrentPreset"), at ("Download /Dev/CurrentValue"));
}

TEST_F (XPelmorDSPDeviceProxyRigTest, TheProcessorSaysWhichPresetItRunsAfterAPushARecallAndOnline)
{
    auto proxy = makeProxy();
    EXPECT_EQ (proxy->XgetActivePreset(), -1) << "not asked yet";

    // The design's power-on preset is preset 3 (slot 2): the run recalls it.
    XPelmorDSPRigDesign design (id, { 0, 1, 2 }, 3);
    ASSERT_TRUE (push (*proxy, design));
    EXPECT_EQ (proxy->XgetActivePreset(), 2);

    ASSERT_TRUE (offThread ([&] { return proxy->XperformRemoteCommand (XPROXY_RECALL_PRESET, juce::var (1)); }));
    EXPECT_EQ (proxy->XgetActivePreset(), 1);

    // Another application, or this one started again, learns it going online.
    auto other = makeProxy (proxy->XgetDeviceID());
    ASSERT_TRUE (offThread ([&] { return other->XperformRemoteCommand (XPROXY_CMD_DEVICE_ONLINE); }));
    EXPECT_EQ (other->XgetActivePreset(), 1);

    // Run again without a power-on preset, the processor runs none.
    auto identity = XDevsim::identity (C_device);
    ASSERT_TRUE (service->XsendDevicePowerOnPresetRequest (&identity, 1000));
    ASSERT_TRUE (service->XsendTCPStringCommand (&identity, PELMOR_COMMAND_RUN, "/Dev/NetlistRun", "1"));
    ASSERT_TRUE (offThread ([&] { return other->XperformRemoteCommand (XPROXY_CMD_DEVICE_ONLINE); }));
    EXPECT_EQ (other->XgetActivePreset(), XPelmorDSPDeviceProxy::C_noActivePreset);
}

TEST_F (XPelmorDSPDeviceProxyRigTest, FiftyOnePushesKeepAtMostFiftyInFlight)
{
    // Pushes to proxies of one device: the admission counts across the
    // application, before any exchange.
    std::vector<std::unique_ptr<XPelmorDSPDeviceProxy>> proxies;
    XPelmorDSPRigDesign design (id, { 0 }, 4);

    for (int i = 0; i < 51; ++i)
        proxies.push_back (makeProxy());

    std::atomic<int> peak { 0 }, done { 0 };
    std::atomic<bool> watching { true };
    std::thread watcher ([&]
    {
        while (watching)
        {
            peak = juce::jmax (peak.load(), XPelmorDSPDeviceProxy::XgetConcurrentPushes());
            std::this_thread::sleep_for (std::chrono::milliseconds (2));
        }
    });

    const auto a = design.arguments ("Hall", {}, false);
    std::vector<std::thread> pushes;

    for (auto& proxy : proxies)
        pushes.emplace_back ([&, p = proxy.get()] { p->XperformRemoteCommand (XPROXY_FORCE_LOAD_DSP_DESIGN, a[0], a[1], a[2], a[3], a[4], a[5], a[6]); ++done; });

    XpumpMessagesUntil ([&] { return done.load() == 51; }, 300000);

    for (auto& t : pushes)
        t.join();

    watching = false;
    watcher.join();
    EXPECT_EQ (peak.load(), XPelmorDSPDeviceProxy::C_maxConcurrentPushes);
    EXPECT_EQ (XPelmorDSPDeviceProxy::XgetConcurrentPushes(), 0);
}

TEST_F (XPelmorDSPDeviceProxyRigTest, AnUpdateWaitsForARunningValueReadButOnlyForAWhile)
{
    XScopedObjectFactory factory;
    XPelmorProxyRegistration::XregisterClasses();
    auto* manager = XPelmorDeviceProxyManager::XgetInstance();
    auto identity = XDevsim::identity (C_device);
    identity.deviceModelName = "PELMOR_BRASK";
    identity.deviceName = "Waiting";
    manager->XDeviceInfoReceived (id, &identity, false, false);
    auto* proxy = dynamic_cast<XPelmorDSPDeviceProxy*> (manager->XgetDeviceProxy (id));
    ASSERT_NE (proxy, nullptr);

    // No read running: at once.
    auto started = juce::Time::getMillisecondCounterHiRes();
    manager->XDeviceCheckDSPAllowUpdate (id);
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - started, 200.0);

    // A read the device answers slowly: the update waits for its end.
    const auto measure = [&] (int delayMs, bool& readDone)
    {
        devsim.pelmor ("knob 1 delay " + std::to_string (delayMs));
        std::atomic<bool> finished { false };
        std::thread reader ([&] { proxy->XupdateAllDSPValueFromNetwork(); finished = true; });
        EXPECT_TRUE (XrigWaitUntil ([&] { return proxy->XisValueReadRunning(); }, 5000));
        const auto from = juce::Time::getMillisecondCounterHiRes();
        manager->XDeviceCheckDSPAllowUpdate (id);
        const auto waited = juce::Time::getMillisecondCounterHiRes() - from;
        // The reader notes its end only after the read has let go: a moment
        // for that, far shorter than any read still running.
        readDone = XrigWaitUntil ([&] { return finished.load(); }, 200);
        reader.join();
        devsim.pelmor ("knob 1 delay 0");
        return waited;
    };

    bool readDone = false;
    EXPECT_GT (measure (800, readDone), 300.0);
    EXPECT_TRUE (readDone);
    EXPECT_FALSE (log.contains ("XPelmorDeviceProxyManager::XDeviceCheckDSPAllowUpdate"));

    // A read stuck longer than the limit: the update goes ahead at the limit.
    XPelmorDSPDeviceProxy::C_valueReadWaitLimitMs = 200;
    const auto waited = measure (1500, readDone);
    XPelmorDSPDeviceProxy::C_valueReadWaitLimitMs = 2000;
    EXPECT_LT (waited, 1000.0);
    EXPECT_FALSE (readDone);
    EXPECT_TRUE (log.contains ("XPelmorDeviceProxyManager::XDeviceCheckDSPAllowUpdate: current value read of device"));

    XPelmorDeviceProxyManager::XdeleteInstance();
}
