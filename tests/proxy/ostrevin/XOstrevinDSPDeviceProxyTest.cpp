/*
 * Runs the Ostrevin DSP device proxy against a simulated device on a loopback address that keeps
 * images of its netlist, schematic and presets. The tests push a design or ask for an online
 * check, then compare the requests the device received, the loads it counted and the parameter
 * values held by the shared proxy manager. The fixture's mark sets the point from which requests
 * are counted, so a test calls it just before the step it examines.
 */
#include "XOstrevinProxyFixture.h"
#include "XOstrevinTestDesign.h"

#include <base/parameters/XDSPKavrelParameterID.h>
#include <proxy/dsp/XDSPProxy.h>
#include <proxy/dsp/XDSPProxyManager.h>
#include <proxy/ostrevin/XOstrevinDSPDeviceProxy.h>
#include <proxy/core/XProxyProcessorPool.h>

namespace
{
    class XOstrevinDSPDeviceProxyTest : public XOstrevinProxyTest
    {
    protected:
        void SetUp() override
        {
            XOstrevinProxyTest::SetUp();

            // The processor's current values: enabled, value i is 100 + i.
            XBytes current (XDSPOstrevinPreset::C_presetBufferSize, 0xFF);
            // The rest of the buffer stays 0xFF; just this byte and the parameter values are
            // filled in.
            current[0] = 0x00;

            for (int i = 0; i < xDSPTestParameters; ++i)
            {
                const auto value = (juce::uint32) (100 + i);

                // Values are stored as four bytes, highest first, from offset 4608. Parameter 2
                // has the value 102, so bytes 4616 to 4619 become 00 00 00 66 in hexadecimal.
                for (int b = 0; b < 4; ++b)
                    current[(size_t) (4608 + 4 * i + b)] = (juce::uint8) (value >> (24 - 8 * b));
            }

            // Slot 70 comes after the 70 stored presets, 0 to 69, and holds the current values,
            // which the proxy reads back after a push or an online check.
            device.images[XStatefulOstrevinDevice::preset + 70] = current;
            proxy = makeProxy();
        }

        void TearDown() override
        {
            // The pool goes first because deleting it waits for its threads, which could still be
            // working on the proxy.
            XProxyProcessorPool::XdeleteInstance();
            proxy.reset();
            XDSPProxyManager::XdeleteInstance();
            XOstrevinProxyTest::TearDown();
        }

        std::unique_ptr<XOstrevinDSPDeviceProxy> makeProxy()
        {
            // release gives up the identity to the proxy, so the fixture keeps no owner of its
            // own.
            auto made = std::make_unique<XOstrevinDSPDeviceProxy> (XmakeOstrevinIdentity ({ 0x00, 0x50, 0xC2, 0, 0, 2 }, { 127, 0, 0, 2 }).release());
            made->XobjectInitialize();
            made->XsetDeviceDefinitionCache (XDefinitionLibraryManager::XgetDefinition ("QEV-OSTREVIN-0808"));
            return made;
        }

        juce::uint64 deviceId() const  { return proxy->XgetDeviceID()->deviceID; }

        /** The number of data reads of a kind the device answered since the last call. */
        int readsOf (juce::uint16 command, int parameter = -1)
        {
            int n = 0;
            const auto requests = device.device.requests();

            // Counting starts at seen, which mark alone moves, so calling this twice counts the
            // same requests again. Only sequence 0 counts, so a transfer in several segments is
            // one read; a negative parameter accepts any.
            for (size_t i = seen; i < requests.size(); ++i)
                n += requests[i].command() == command && requests[i].sequence() == 0
                     && (parameter < 0 || requests[i].parameter() == parameter) ? 1 : 0;

            return n;
        }

        /** The commands since the mark, each run of one command (the segments
            of a transfer) counted once. */
        std::vector<juce::uint16> commandsSinceMark()
        {
            const auto all = device.device.commands();
            std::vector<juce::uint16> since (all.begin() + (std::ptrdiff_t) seen, all.end());
            // std::unique removes neighbours only: a command that comes back after another one is
            // listed again, while two transfers of the same command in a row appear as one.
            since.erase (std::unique (since.begin(), since.end()), since.end());
            return since;
        }

        // Remembers a position and clears nothing, so the full list of requests stays available.
        void mark()  { seen = device.device.requests().size(); }

        int valueOf (int parameterIndex)
        {
            XDSPKavrelParameterID parameter;
            juce::uint32 index = (juce::uint32) parameterIndex;

            // Gives -1 when there is no netlist, the index is not in it or the manager holds no
            // value. The test values start at 100, so -1 cannot be one of them.
            if (! proxy->XgetDeviceNetlist().XgetBuffer() || ! const_cast<XDSPOstrevinNetlist&> (proxy->XgetDeviceNetlist()).XobtainParamIDFromIndex (index, parameter))
                return -1;

            juce::var value;
            return XDSPProxyManager::XgetInstance()->XcopyProxyValue (deviceId(), parameter.XgenerateProxyKey(), value) ? (int) value : -1;
        }

        XStatefulOstrevinDevice device { "127.0.0.2" };
        std::unique_ptr<XOstrevinDSPDeviceProxy> proxy;
        size_t seen = 0;
    };
}

//==============================================================================
TEST_F (XOstrevinDSPDeviceProxyTest, APushLoadsOnlyWhatDiffersAndReadsItBack)
{
    XTestDesign design (deviceId());
    ASSERT_TRUE (design.push (*proxy));
    EXPECT_EQ (proxy->XgetReadyStatus(), 1);
    // The design has presets 0 and 5, hence two preset loads beside the one netlist.
    EXPECT_EQ (device.loadCount (XStatefulOstrevinDevice::netlist), 1);
    EXPECT_EQ (device.loadCount (XStatefulOstrevinDevice::preset), 2);
    EXPECT_EQ (device.netlistInfo.hash, design.netlist->XgetHash());
    EXPECT_EQ (device.schematicInfo.size, 3000u);
    EXPECT_EQ (proxy->XgetOstrevinIdentityCopy()->deviceSchematicHash, design.schematic->XgetHash());

    // The same design again: only mask, name, initialise and the value read.
    mark();
    ASSERT_TRUE (design.push (*proxy));
    EXPECT_TRUE (log.contains ("No need to load same netlist to device. Return."));
    EXPECT_EQ (device.loadCount (XStatefulOstrevinDevice::netlist), 1);
    EXPECT_EQ (device.loadCount (XStatefulOstrevinDevice::preset), 2);
    EXPECT_EQ (commandsSinceMark(), (std::vector<juce::uint16> { 17, 25, 0x10, 11, 80, 43, 45, 47 }));

    // The mask enables presets 0 and 5 only.
    const auto requests = device.device.requests();
    // The third request since the mark is the mask, 0x10 in the list above. It has one byte for
    // each preset from offset 25, with 0x00 for enabled and 0xFF for disabled.
    const auto& maskFrame = requests[seen + 2].frame;
    for (int i = 0; i < 70; ++i)
        EXPECT_EQ (maskFrame[(size_t) (25 + i)], (i == 0 || i == 5) ? 0x00 : 0xFF) << i;

    EXPECT_EQ (valueOf (0), 100);
    EXPECT_EQ (valueOf (2), 102);
    EXPECT_EQ (proxy->XgetNumOwnedDSPProxies(), xDSPTestParameters);
}

TEST_F (XOstrevinDSPDeviceProxyTest, AFlippedReadBackByteStopsThePushBeforeTheStart)
{
    // The device takes the load of preset 5 but returns it altered, so the comparison after the
    // load has to fail and end the push.
    device.flipReadBackOf = XStatefulOstrevinDevice::preset + 5;
    XTestDesign design (deviceId());
    EXPECT_FALSE (design.push (*proxy));
    EXPECT_TRUE (log.contains ("XOstrevinDSPDeviceProxy->xloadDeviceNetlistPresetSchematic: Preset:5 verification error!"));
    EXPECT_NE (proxy->XgetReadyStatus(), 1);

    for (auto command : device.device.commands())
        EXPECT_NE (command, 39);   // no netlist run
}

TEST_F (XOstrevinDSPDeviceProxyTest, TheOnlineCheckReadsOnlyWhatChanged)
{
    XTestDesign design (deviceId());
    ASSERT_TRUE (design.push (*proxy));

    // A proxy that has not seen the design (no cache files) reads all of it,
    // then the values.
    for (const auto& file : folder.folder().findChildFiles (juce::File::findFiles, true, "*.dat"))
        file.deleteFile();

    // The cache files had to go before this: a new proxy that found them could skip the reads
    // counted below.
    proxy = makeProxy();
    mark();
    ASSERT_TRUE (proxy->XprocessRemoteCommand (XPROXY_MODE_NOW, XPROXY_CMD_DEVICE_ONLINE));
    EXPECT_EQ (proxy->XgetReadyStatus(), 1);
    EXPECT_EQ (readsOf (XOSTREVIN_CPU_READ_NETLIST_DATA), 1);
    EXPECT_EQ (readsOf (XOSTREVIN_CPU_READ_SCHEMATIC_DATA), 1);
    EXPECT_EQ (readsOf (XOSTREVIN_CPU_READ_PRESET_DATA, 0), 1);
    EXPECT_EQ (readsOf (XOSTREVIN_CPU_READ_PRESET_DATA, 5), 1);
    // Slot 70 is the read of the current values, which follows the design's own parts.
    EXPECT_EQ (readsOf (XOSTREVIN_CPU_READ_PRESET_DATA, 70), 1);
    EXPECT_EQ (valueOf (1), 101);

    // Unchanged: nothing but the value read.
    mark();
    ASSERT_TRUE (proxy->XprocessRemoteCommand (XPROXY_MODE_NOW, XPROXY_CMD_ONLINE_CHECK));
    EXPECT_EQ (readsOf (XOSTREVIN_CPU_READ_NETLIST_DATA) + readsOf (XOSTREVIN_CPU_READ_SCHEMATIC_DATA), 0);
    // With no parameter given, reads of all slots are added up, so 1 leaves room for the current
    // values and for no stored preset.
    EXPECT_EQ (readsOf (XOSTREVIN_CPU_READ_PRESET_DATA), 1);

    // One preset changed on the device: only it is read.
    XTestDesign changed (deviceId(), 50);
    juce::uint32 length = 0;
    auto* bytes = changed.presets->XgetFilledPresetBuffer (5, length);
    {
        // The device is already answering requests, so its images are exchanged under its lock.
        std::lock_guard<std::mutex> g (device.lock);
        device.images[XStatefulOstrevinDevice::preset + 5] = XBytes (bytes, bytes + length);
    }

    mark();
    ASSERT_TRUE (proxy->XprocessRemoteCommand (XPROXY_MODE_NOW, XPROXY_CMD_ONLINE_CHECK));
    EXPECT_EQ (readsOf (XOSTREVIN_CPU_READ_PRESET_DATA, 5), 1);
    EXPECT_EQ (readsOf (XOSTREVIN_CPU_READ_PRESET_DATA, 0), 0);
    EXPECT_EQ (proxy->XgetDevicePresets().XgetHash (5), changed.presets->XgetHash (5));
}

TEST_F (XOstrevinDSPDeviceProxyTest, AnEmptyProcessorIsReportedEmptyAndItsCheckSucceeds)
{
    // "No Data" is the state of a device before its first push: the check
    // completes, once, and the ready state stays 3.
    for (auto command : { XPROXY_CMD_ONLINE_CHECK, XPROXY_CMD_DEVICE_ONLINE })
    {
        // Only slot 70 was filled in SetUp, so the device has no design. Both commands must return
        // true all the same.
        EXPECT_TRUE (proxy->XprocessRemoteCommand (XPROXY_MODE_NOW, command)) << (int) command;
        EXPECT_EQ (proxy->XgetReadyStatus(), 3);
    }

    EXPECT_TRUE (log.contains ("XOstrevinDSPDeviceProxy->xcheckDSPDeviceOnlineAction: Empty Netlist and Schematic"));
    EXPECT_FALSE (log.contains ("Online Full Read action failed after all retry"));
    // mark was not called, so this covers the requests since the device was made.
    EXPECT_EQ (readsOf (XOSTREVIN_CPU_READ_SCHEMATIC_DATA), 0);
}

TEST_F (XOstrevinDSPDeviceProxyTest, ADesignArgumentOfTheWrongClassIsRefusedSilently)
{
    XTestDesign design (deviceId());
    // The presets stand where the schematic belongs. The classes are checked before anything is
    // sent, so the device sees no request at all.
    EXPECT_FALSE (proxy->XprocessRemoteCommand (XPROXY_MODE_NOW, XPROXY_LOAD_DSP_DESIGN, juce::var (design.netlist.get()),
                                                juce::var (design.presets.get()), juce::var (design.presets.get()),
                                                juce::var (design.config.get()), juce::var ("Hall")));
    EXPECT_TRUE (device.device.requests().empty());
}
