#include "XPelmorDSPRigFixture.h"

#include <base/core/XLogger.h>
#include <base/settings/XSystemSetting.h>
#include <definitions/library/BinaryData.h>
#include <proxy/physical/XPelmorZNBIOPhysicalDevice.h>

namespace
{
    /** A wall-plate proxy of a model for devsim's device 1, made as the
        manager makes it but without the manager. */
    class XPelmorZNBIODeviceProxyRigTest : public XPelmorDSPRigFixture
    {
    protected:
        std::unique_ptr<XPelmorZNBIODeviceProxy> makeProxy (const juce::String& model, bool thirdParty = false)
        {
            auto* identity = new XPelmorDeviceID (XDevsim::identity (C_device));
            identity->deviceModelName = model;
            identity->deviceThirdPartyControl = thirdParty;
            auto proxy = std::make_unique<XPelmorZNBIODeviceProxy> (identity);
            proxy->XsetDeviceDefinitionCache (dynamic_cast<XPelmorDeviceDefinition*> (XDefinitionLibraryManager::XgetDefinition (model)));
            proxy->addActionListener (&actions);
            return proxy;
        }

        /** The requests that start with one of prefixes, in order. */
        std::vector<std::string> requestsOf (std::initializer_list<const char*> prefixes)
        {
            std::vector<std::string> picked;

            for (auto& entry : requests())
                for (auto* prefix : prefixes)
                    if (entry.rfind (prefix, 0) == 0)
                        picked.push_back (entry);

            return picked;
        }

        void set (const std::string& path, const std::string& value)  { devsim.pelmor ("setvalue 1 " + path + " " + value); }

        /** The last request of a command word as devsim received it. */
        std::string lastFrame (const char* word)  { return devsim.pelmor (std::string ("last 1 ") + word); }

        static bool run (XPelmorZNBIODeviceProxy& proxy, XProxyCommandType command)
        {
            return XrunOffMessageThread ([&] { return proxy.XperformRemoteCommand (command); });
        }

        static std::string resourceHex (const char* name)
        {
            int size = 0;
            const char* data = BinaryData::getNamedResource (name, size);
            return data != nullptr ? XrigHex (std::string (data, (size_t) size)) : std::string();
        }

        static juce::uint32 bit (XPelmorZNBIODeviceProxy& proxy)
        {
            return XDeviceID::XreadShared (proxy.XgetPelmorDeviceID()->deviceLocalStatusFlag) & XPelmorZNBIODeviceProxy::C_designDiffersBit;
        }

        XProxyActionRecorder actions;
    };

    /** A project's netlist for a plate of coreCount cores; variant changes its program. */
    struct XZNBIORigDesign
    {
        XZNBIORigDesign (juce::uint64 id, juce::uint32 coreCount, int variant)
        {
            netlist->XinitializeNetlistHeader (id, coreCount);
            netlist->XwriteBinaryDataArray (0, (juce::uint16) (0x200 + variant));
            netlist->XgenerateHash();
            schematic->XsetDeviceID (id, "Project-9", 1);
            std::memset (schematic->XcreateSchematicBuffer (64), 'p', 64);
            schematic->XgenerateHash();
            presets->XinitializePresetHeader (id);
            config->XinitializeBuffer();
        }

        bool push (XPelmorZNBIODeviceProxy& proxy, bool force = false)
        {
            return XrunOffMessageThread ([&]
            {
                return proxy.XperformRemoteCommand (force ? XPROXY_FORCE_LOAD_DSP_DESIGN : XPROXY_LOAD_DSP_DESIGN,
                                                    juce::var (netlist.get()), juce::var (schematic.get()), juce::var (presets.get()),
                                                    juce::var (config.get()), juce::var (false), juce::var ("Plate-1"), juce::var());
            });
        }

        XDSPPelmorNetlist::Ptr netlist { new XDSPPelmorNetlist() };
        XDSPKavrelSchematic::Ptr schematic { new XDSPKavrelSchematic() };
        juce::ReferenceCountedObjectPtr<XDSPPelmorPreset> presets { new XDSPPelmorPreset() };
        juce::ReferenceCountedObjectPtr<XDSPPelmor3rdPartyControlConfig> config { new XDSPPelmor3rdPartyControlConfig() };
    };
}

//==============================================================================
TEST_F (XPelmorZNBIODeviceProxyRigTest, EachModelTakesItsFlagsAndItsOwnDefaultDesign)
{
    struct Row { const char* model; const char* netlist; bool bt, usb, amp; };
    const Row rows[] = {
        { "ZNB-IO-XLR", "VekXLR_Netlist_dat",   false, false, false },
        { "ZNB-IO-USB", "VekUSB_Netlist_dat",   false, true,  false },
        { "ZNB-IO-BT",  "VekBT_Netlist_dat",    true,  false, false },
        { "TARPA-AMP",  "TarpaAmp_Netlist_dat", false, false, true },
    };


    for (auto& row : rows)
    {
        SCOPED_TRACE (row.model);
        auto proxy = makeProxy (row.model);
        EXPECT_EQ (proxy->XhasBluetooth(), row.bt);
        EXPECT_EQ (proxy->XhasUSB(), row.usb);
        EXPECT_EQ (proxy->XhasAmplifier(), row.amp);

        const auto& netlist = proxy->XgetDefaultNetlist();
        EXPECT_EQ (XrigHex (std::string ((const char*) netlist.XgetBuffer(), netlist.XgetUsedSize())), resourceHex (row.netlist));
        EXPECT_EQ (proxy->XgetDefaultNetlistSize(), netlist.XgetUsedSize());
        EXPECT_EQ (proxy->XgetDefaultNetlistHash().length(), 32);
        EXPECT_GT (proxy->XgetDefaultSchematicSize(), 0u);
    }

    // Another model keeps no default design and says so.
    auto other = makeProxy ("PELMOR_BRASK");
    EXPECT_TRUE (log.contains ("XPelmorZNBIODeviceProxy->XPelmorZNBIODeviceProxy: Unexpected model name : PELMOR_BRASK"));
    EXPECT_TRUE (other->XgetDefaultNetlistHash().isEmpty());
    EXPECT_FALSE (other->XhasBluetooth() || other->XhasUSB() || other->XhasAmplifier());
}

TEST_F (XPelmorZNBIODeviceProxyRigTest, AnEmptyPlateOfAModelWithoutADefaultDesignIsToldOfOnce)
{
    // A wall plate the catalogue knows but that has no fixed design here.
    auto proxy = makeProxy ("ZNB-IO-22");
    set ("/Dev/Netlist/Size", "0");

    // Each go-online checks the plate again (an empty plate of such a model
    // comes online at its first check).
    for (int online = 0; online < 3; ++online)
        run (*proxy, XPROXY_CMD_DEVICE_ONLINE);

    EXPECT_GE (logged ("GetStr /Dev/ProjectID"), 3);
    EXPECT_EQ (logged ("NetlistInit"), 0);
    EXPECT_EQ (loggedLines ("XPelmorZNBIODeviceProxy->xreloadDefaultNetlistSchematic: no default netlist for this model, nothing reloaded"), 1);
}

TEST_F (XPelmorZNBIODeviceProxyRigTest, AnEmptyPlateGetsItsDefaultDesignAndBit0x80FollowsTheDesign)
{
    auto proxy = makeProxy ("ZNB-IO-USB");
    clearLog();

    ASSERT_TRUE (run (*proxy, XPROXY_CMD_DEVICE_ONLINE)) << log.text().getLastCharacters (3000);
    EXPECT_EQ (proxy->XgetReadyStatus(), XDEVICE_READY);

    // The reload, in order, between the model's USB read and the values.
    EXPECT_EQ (requestsOf ({ "Run", "SetStr /Dev/ProjectID", "Upload", "Get /CPU/USB", "GetStr /CPU/USB", "Download /Dev/CurrentValue" }),
               (std::vector<std::string> { "Get /CPU/USB/Enable", "GetStr /CPU/USB/Name", "Run /Dev/NetlistInit",
                                           "SetStr /Dev/ProjectID", "Upload /Dev/Netlist", "SetStr /Dev/ProjectID",
                                           "Run /Dev/NetlistRun", "Download /Dev/CurrentValue" }));
    EXPECT_EQ (logged ("Upload /Dev/Schematic"), 0);
    EXPECT_EQ (logged ("/CPU/BT"), 0);
    EXPECT_EQ (logged ("TARPA"), 0);

    EXPECT_EQ (devsim.pelmor ("imagehex 1 /Dev/Netlist"), resourceHex ("VekUSB_Netlist_dat"));
    EXPECT_EQ (juce::String (devsim.pelmor ("value 1 /Dev/Netlist/Hash")), proxy->XgetDefaultNetlistHash());
    EXPECT_EQ (juce::String (devsim.pelmor ("value 1 /Dev/Schematic/Hash")), proxy->XgetDefaultSchematicHash());
    EXPECT_EQ (proxy->XgetPelmorDeviceID()->deviceNetlistHash, proxy->XgetDefaultNetlistHash());
    EXPECT_EQ (bit (*proxy), 0u);
    EXPECT_GE (actions.count ("f"), 1);

    // Another design on the device sets the bit; the default clears it again.
    set ("/Dev/Netlist/Hash", "0123456789abcdef0123456789abcdef");
    EXPECT_TRUE (XrunOffMessageThread ([&] { return proxy->xcheckDSPDeviceOnlineAction (false, false, false); }));
    EXPECT_NE (bit (*proxy), 0u);
    set ("/Dev/Netlist/Hash", proxy->XgetDefaultNetlistHash().toStdString());
    clearLog();
    EXPECT_TRUE (XrunOffMessageThread ([&] { return proxy->xcheckDSPDeviceOnlineAction (false, false, true); }));
    EXPECT_EQ (bit (*proxy), 0u);
    EXPECT_EQ (logged ("NetlistInit"), 0);

    // Unreadable sizes: ready 2; a device the reload cannot fill: ready 3.
    devsim.pelmor ("knob 1 hugesize on");
    EXPECT_FALSE (XrunOffMessageThread ([&] { return proxy->xcheckDSPDeviceOnlineAction (false, false, true); }));
    EXPECT_EQ (proxy->XgetReadyStatus(), XDEVICE_LOAD_FAILED);
    EXPECT_TRUE (log.contains ("XPelmorZNBIODeviceProxy->xcheckDSPDeviceOnlineAction: error reading device config!"));
    devsim.pelmor ("knob 1 hugesize off");

    set ("/Dev/Netlist/Size", "0");
    devsim.pelmor ("knob 1 failword Upload");
    EXPECT_FALSE (XrunOffMessageThread ([&] { return proxy->xcheckDSPDeviceOnlineAction (false, false, true); }));
    EXPECT_EQ (proxy->XgetReadyStatus(), XDEVICE_LOADING);
    EXPECT_TRUE (log.contains ("XPelmorZNBIODeviceProxy->xreloadDefaultNetlistSchematic: error updating device Netlist!"));
    EXPECT_TRUE (log.contains ("XPelmorZNBIODeviceProxy->xcheckDSPDeviceOnlineAction: detected empty device!"));
}

TEST_F (XPelmorZNBIODeviceProxyRigTest, AnEmptyPlateWithoutADesignOfItsOwnIsOnlineAtTheFirstCheckAndLogsNoError)
{
    // ZNB-IO-22 ships no design: empty is its state until the first push,
    // which one check finds and no retry could change.
    auto proxy = makeProxy ("ZNB-IO-22");
    const auto logBefore = log.text().length();
    clearLog();

    ASSERT_TRUE (run (*proxy, XPROXY_CMD_DEVICE_ONLINE)) << log.text().getLastCharacters (3000);
    EXPECT_EQ (proxy->XgetReadyStatus(), XDEVICE_LOADING);
    EXPECT_EQ (logged ("Run /Dev/NetlistInit"), 0);
    EXPECT_EQ (logged ("Upload"), 0);

    const auto written = log.text().substring (logBefore);
    EXPECT_EQ (written.indexOf ("detected empty device!"), written.lastIndexOf ("detected empty device!")) << written;
    EXPECT_TRUE (written.contains ("detected empty device!")) << written;
    EXPECT_FALSE (written.contains ("*" + XLogger::C_logName[XLOG_ERROR] + "*")) << written;
}

TEST_F (XPelmorZNBIODeviceProxyRigTest, PushSendsOnlyTheNetlistAndThirdPartyBlockAndVerifiesBoth)
{
    auto proxy = makeProxy ("ZNB-IO-XLR", true);
    XZNBIORigDesign design (id, proxy->XgetCachedNetlist().XgetCoreCount(), 1);
    set ("/Dev/ProjectID", "Site-A");
    clearLog();
    XProxyActionRecorder actions;
    proxy->addActionListener (&actions);

    ASSERT_TRUE (design.push (*proxy)) << log.text().getLastCharacters (3000);
    EXPECT_EQ (proxy->XgetReadyStatus(), XDEVICE_READY);
    EXPECT_EQ (requestsOf ({ "Run", "SetStr", "Upload", "Download" }),
               (std::vector<std::string> { "Run /Dev/NetlistInit", "SetStr /Dev/ProjectID", "Upload /Dev/Netlist",
                                           "SetStr /Dev/ProjectID", "Upload /Dev/3rdPartyConfig", "Download /Dev/Netlist",
                                           "Download /Dev/3rdPartyConfig", "SetStr /Dev/Name", "Run /Dev/NetlistRun",
                                           "Download /Dev/CurrentValue" }));

    // No entries: two zero bytes. The device keeps its project id, and takes
    // the design's hashes.
    EXPECT_EQ (devsim.pelmor ("imagehex 1 /Dev/3rdPartyConfig"), "0000");
    EXPECT_EQ (devsim.pelmor ("value 1 /Dev/ProjectID"), "Site-A");
    EXPECT_EQ (design.schematic->XgetProjectID(), "Project-9");
    EXPECT_EQ (juce::String (devsim.pelmor ("value 1 /Dev/Schematic/Hash")), design.schematic->XgetHash());
    EXPECT_EQ (devsim.pelmor ("value 1 /Dev/Name"), "Plate-1");
    EXPECT_EQ (proxy->XgetDeviceName(), juce::String ("Plate-1"));
    EXPECT_EQ (actions.count ("d"), 1);
    EXPECT_EQ (proxy->XgetPelmorDeviceID()->deviceNetlistHash, design.netlist->XgetHash());
    EXPECT_NE (bit (*proxy), 0u);

    // The same netlist again: no netlist, no start, one progress step; still named and read.
    clearLog();
    ASSERT_TRUE (design.push (*proxy));
    EXPECT_EQ (logged ("NetlistInit"), 0);
    EXPECT_EQ (logged ("Upload /Dev/Netlist"), 0);
    EXPECT_EQ (logged ("NetlistRun"), 0);
    EXPECT_EQ (logged ("SetStr /Dev/Name"), 1);
    EXPECT_EQ (logged ("Download /Dev/CurrentValue"), 1);
    EXPECT_TRUE (log.contains ("XPelmorZNBIODeviceProxy->xloadDeviceNetlistPresetSchematic: No need to load same netlist to device. Return."));

    // A corrupt read-back: false, the identity keeps the last verified netlist.
    XZNBIORigDesign next (id, proxy->XgetCachedNetlist().XgetCoreCount(), 2);
    devsim.pelmor ("knob 1 corrupt 30");
    EXPECT_FALSE (next.push (*proxy));
    EXPECT_EQ (proxy->XgetPelmorDeviceID()->deviceNetlistHash, design.netlist->XgetHash());
    EXPECT_TRUE (log.contains ("XPelmorZNBIODeviceProxy->xloadDeviceNetlistPresetSchematic: Netlist verification error"));
    EXPECT_NE (XDeviceID::XreadShared (proxy->XgetPelmorDeviceID()->deviceLocalStatusFlag) & XPelmorDSPDeviceProxy::C_pushFailedBit, 0u);
    devsim.pelmor ("knob 1 corrupt -1");

    // Without third-party control nothing of it travels; forced, the
    // design's own project id goes.
    auto plain = makeProxy ("ZNB-IO-XLR", false);
    clearLog();
    ASSERT_TRUE (next.push (*plain, true));
    EXPECT_EQ (logged ("3rdPartyConfig"), 0);
    EXPECT_EQ (devsim.pelmor ("value 1 /Dev/ProjectID"), "Project-9");
}

//==============================================================================
TEST_F (XPelmorZNBIODeviceProxyRigTest, BluetoothReaderFillsTheIdentityFromOneGetAndOneGetStr)
{
    auto proxy = makeProxy ("ZNB-IO-BT");
    set ("/CPU/BT/Enable", "1");
    set ("/CPU/BT/Pairing", "0");
    set ("/CPU/BT/LED", "true");
    set ("/CPU/BT/ConnectionMode", "2");
    set ("/CPU/BT/SupportedProfile", "1x");
    set ("/CPU/BT/PIN", "01");
    set ("/CPU/BT/BroadcastName", "Lobby");
    set ("/CPU/BT/PinCode", "4711");
    actions.letters.clear();

    ASSERT_TRUE (run (*proxy, XPROXY_CMD_READ_BLUETOOTH));
    const auto& state = *proxy->XgetPelmorDeviceID();
    EXPECT_TRUE (state.deviceBTEnabled);
    EXPECT_FALSE (state.deviceBTPairing);
    EXPECT_FALSE (state.deviceBTLED);
    EXPECT_EQ (state.deviceBTConnectionMode, 2);
    EXPECT_EQ (state.deviceBTSupportedProfile, 1);
    EXPECT_FALSE (state.deviceBTPINEnabled);
    EXPECT_EQ (state.deviceBTBroadcastName, "Lobby");
    EXPECT_EQ (state.deviceBTPinCode, "4711");
    EXPECT_EQ (actions.count ("e"), 1);

    // The frames, byte for byte: the numbers in one "Get", the texts in one "GetStr".
    EXPECT_EQ (lastFrame ("Get"), XrigHex ("\x1bGet /CPU/BT/Enable:0;/CPU/BT/Pairing:0;/CPU/BT/LED:0;/CPU/BT/ConnectionMode:0;"
                                           "/CPU/BT/SupportedProfile:0;/CPU/BT/PIN:0\r"));
    EXPECT_EQ (lastFrame ("GetStr"), XrigHex (XrigBytes ("\x1bGetStr /CPU/BT/BroadcastName:0\0;/CPU/BT/PinCode:0\0\r")));

    // A refused "GetStr" stores nothing, not even the numbers already read.
    set ("/CPU/BT/ConnectionMode", "1");
    devsim.pelmor ("knob 1 failword GetStr");
    EXPECT_FALSE (run (*proxy, XPROXY_CMD_READ_BLUETOOTH));
    EXPECT_EQ (state.deviceBTConnectionMode, 2);
    // The device's refusal is told as a refusal, not as a failed write.
    EXPECT_TRUE (log.contains ("XPelmorService->XreadDeviceBluetoothInfo: The device "));
    EXPECT_TRUE (log.contains (" refused the request (answer command "));
    EXPECT_FALSE (log.contains ("XPelmorService->XreadDeviceBluetoothInfo: Error writing TCP message to remote."));
    EXPECT_TRUE (log.contains ("XPelmorZNBIODeviceProxy->XperformRemoteCommand: Error reading device bluetooth info"));
    EXPECT_EQ (actions.count ("e"), 1);
}

TEST_F (XPelmorZNBIODeviceProxyRigTest, USBAndAmplifierReadersConvertAsTheDeviceMeansIt)
{
    auto usb = makeProxy ("ZNB-IO-USB");
    set ("/CPU/USB/Enable", "1");
    set ("/CPU/USB/ID", "-2");
    set ("/CPU/USB/Name", "Desk");
    ASSERT_TRUE (run (*usb, XPROXY_CMD_READ_USB));
    EXPECT_TRUE (usb->XgetPelmorDeviceID()->deviceUSBEnabled);
    EXPECT_EQ (usb->XgetPelmorDeviceID()->deviceUSBID, -2);
    EXPECT_EQ (usb->XgetPelmorDeviceID()->deviceUSBName, "Desk");
    EXPECT_EQ (lastFrame ("Get"), XrigHex ("\x1bGet /CPU/USB/Enable:0;/CPU/USB/ID:0\r"));

    auto amp = makeProxy ("TARPA-AMP");
    set ("/CPU/TARPA-AMP/Ch1Mute", "2");
    set ("/CPU/TARPA-AMP/Ch2Mute", "0");
    set ("/CPU/TARPA-AMP/MasterMute", "1");
    set ("/CPU/TARPA-AMP/Standby", "abc");
    set ("/CPU/TARPA-AMP/Out3Config", "7");
    set ("/CPU/TARPA-AMP/Ch4Impedance", "8");
    set ("/CPU/TARPA-AMP/TestVol", "-12");
    set ("/CPU/TARPA-AMP/Ch2Name", "Left");
    set ("/CPU/TARPA-AMP/MicName", "Podium");
    ASSERT_TRUE (run (*amp, XPROXY_CMD_READ_AMPLIFIER));

    const auto& state = *amp->XgetPelmorDeviceID();
    EXPECT_TRUE (state.deviceAmpChannelMute[0]);
    EXPECT_FALSE (state.deviceAmpChannelMute[1]);
    EXPECT_TRUE (state.deviceAmpMasterMute);
    EXPECT_FALSE (state.deviceAmpStandby);
    EXPECT_EQ (state.deviceAmpOutConfig[2], 7);
    EXPECT_EQ (state.deviceAmpImpedance[3], 8);
    EXPECT_EQ (state.deviceAmpTestVolume, -12);
    EXPECT_EQ (state.deviceAmpChannelName[1], "Left");
    EXPECT_EQ (state.deviceAmpMicName, "Podium");

    const std::string prefix = "/CPU/TARPA-AMP/";
    std::string expected = "\x1bGet ";

    for (auto* name : { "InStatus", "Out1Status", "Out2Status", "Out3Status", "Out4Status", "Out1Config", "Out2Config", "Out3Config",
                        "Out4Config", "Ch1Test", "Ch2Test", "Ch3Test", "Ch4Test", "TestTone", "TestVol", "StartTest", "InPower",
                        "Standby", "Ch1Impedance", "Ch2Impedance", "Ch3Impedance", "Ch4Impedance", "MasterMute", "Ch1Mute",
                        "Ch2Mute", "Ch3Mute", "Ch4Mute" })
        expected += prefix + name + ":0;";

    expected.back() = '\r';
    EXPECT_EQ (lastFrame ("Get"), XrigHex (expected));
    EXPECT_EQ (logged ("PowerTest"), 0);

    // The online check of an amplifier reads it; a missing identity is refused.
    XPelmorZNBIODeviceProxy nobody (nullptr);
    EXPECT_FALSE (nobody.xreadDeviceAmpInfo());
    EXPECT_TRUE (log.contains ("XPelmorService::XreadDeviceAmpInfo: Null device to send to! Operation aborted!"));
}

TEST_F (XPelmorZNBIODeviceProxyRigTest, WallPlateSettersSendOneMessageEachAndReturnWhenAnswered)
{
    auto amp = makeProxy ("TARPA-AMP");
    XPelmorZNBIOPhysicalDevice device (amp.get());

    // The four output configurations and the apply travel in one message.
    device.XsetPhysicalDeviceAmpChannelConfig (0, 1, 2, -1);
    EXPECT_EQ (lastFrame ("Set"), XrigHex ("\x1bSet /CPU/TARPA-AMP/Out1Config:0;/CPU/TARPA-AMP/Out2Config:1;"
                                           "/CPU/TARPA-AMP/Out3Config:2;/CPU/TARPA-AMP/Out4Config:-1;/CPU/TARPA-AMP/ConfigApply:1\r"));

    // A test command is exactly 8 bytes; 7 or 9 send nothing.
    device.XsetPhysicalDeviceAmpTestCmd (juce::MemoryBlock (7));
    device.XsetPhysicalDeviceAmpTestCmd (juce::MemoryBlock (9));
    EXPECT_EQ (logged ("PowerTest"), 0);
    const char command[] = { 1, 2, 3, 4, 5, 6, 7, 8 };
    device.XsetPhysicalDeviceAmpTestCmd (juce::MemoryBlock (command, sizeof (command)));
    EXPECT_EQ (logged ("PowerTest"), 1);
    // The eight bytes travel in the protocol's binary encoding (ten bytes with the end).
    EXPECT_EQ (lastFrame ("Upload"), XrigHex ("\x1bUpload /CPU/TARPA-AMP/PowerTest:") + "040c0f0e09080b0a050d");

    // Each setter keeps what it sent and has been answered when it returns.
    device.XsetPhysicalDeviceAmpStartTest();
    EXPECT_EQ (lastFrame ("Set"), XrigHex ("\x1bSet /CPU/TARPA-AMP/StartTest:1\r"));
    device.XsetPhysicalDeviceAmpCh3Mute (true);
    EXPECT_EQ (lastFrame ("Set"), XrigHex ("\x1bSet /CPU/TARPA-AMP/Ch3Mute:1\r"));
    EXPECT_TRUE (amp->XgetPelmorDeviceID()->deviceAmpChannelMute[2]);
    device.XsetPhysicalDeviceAmpCh2Name ("Stage");
    EXPECT_EQ (lastFrame ("SetStr"), XrigHex (XrigBytes ("\x1bSetStr /CPU/TARPA-AMP/Ch2Name:Stage\0\r")));
    EXPECT_EQ (amp->XgetPelmorDeviceID()->deviceAmpChannelName[1], "Stage");

    auto plate = makeProxy ("ZNB-IO-BT");
    XPelmorZNBIOPhysicalDevice bluetooth (plate.get());
    bluetooth.XsetPhysicalDeviceBTPINEnable (false);
    EXPECT_EQ (lastFrame ("Set"), XrigHex ("\x1bSet /CPU/BT/PIN:0\r"));
    bluetooth.XsetPhysicalDeviceBTSupportedProfile (2);
    EXPECT_EQ (lastFrame ("Set"), XrigHex ("\x1bSet /CPU/BT/SupportedProfile:2\r"));
}
