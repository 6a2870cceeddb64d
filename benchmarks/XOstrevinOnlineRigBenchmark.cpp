// Ten processors of the older line with full designs going online at once, in
// the device rig: devsim's ten Ostrevin devices hold a netlist of 1000
// parameters, a 200 kB schematic and 70 presets each in a state directory the
// benchmark writes; the service and the device-proxy manager, as the
// application connects them, find them by the discovery request, and each
// proxy, without cache files, reads the whole design and the current values.
// Measured: the time from the request until every proxy's ready status is 1
// (goal under 10 s), and the longest gap between two heartbeat deliveries of
// one device meanwhile (goal under 2 s; devsim sends one a second). Run
// build/<dir>/benchmarks/RunOstrevinOnlineRigBenchmark.sh.

#include <base/images/XDSPKavrelSchematic.h>
#include <base/images/XDSPOstrevinNetlist.h>
#include <base/images/XDSPOstrevinPreset.h>
#include <base/settings/XSystemSetting.h>
#include <definitions/library/XDefinitionLibraryManager.h>
#include <network/core/XNetworkThreadCleanupManager.h>
#include <network/core/XNetworkTimerManager.h>
#include <network/ostrevin/XOstrevinService.h>
#include <proxy/dsp/XDSPProxyManager.h>
#include <proxy/ostrevin/XOstrevinDSPDeviceProxy.h>
#include <proxy/ostrevin/XOstrevinDeviceProxyManager.h>
#include <proxy/core/XProxyProcessorPool.h>

#include "XDevsimControl.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include <chrono>
#include <map>

namespace
{
    constexpr int xOstrevinOnlineDevices = 10;
    constexpr int xOstrevinOnlineParameters = 1000;
    constexpr juce::uint32 xOstrevinOnlineSchematicSize = 200000;

    using XOnlineClock = std::chrono::steady_clock;

    juce::uint64 ostrevinOnlineDeviceID (int n)  { return 0x024F53000000ull + (juce::uint64) n; }

    void ostrevinOnlineWrite (const juce::File& file, const void* data, size_t size)
    {
        file.replaceWithData (data, size);
    }

    /** Device n's folder of the state directory: a full design as a push
        leaves it. */
    void ostrevinOnlineWriteDesign (const juce::File& state, int n)
    {
        const auto folder = state.getChildFile ("ostrevin-024f530000" + juce::String::toHexString (n).paddedLeft ('0', 2));
        folder.createDirectory();

        XDSPOstrevinNetlist netlist;
        netlist.XinitializeNetlistHeader (ostrevinOnlineDeviceID (n), 1);
        netlist.XsetHeaderNumOfModule (0, xOstrevinOnlineParameters / 4);

        for (int p = 0; p < xOstrevinOnlineParameters; ++p)
        {
            netlist.XwriteNextModuleNumber ((juce::uint16) (1 + p / 4));
            netlist.XwriteNextChannel (0);
            netlist.XwriteNextAux (0);
            netlist.XwriteNextParameterNumber ((juce::uint8) (p % 4));
            netlist.XwriteNextModType (1);
            netlist.XwriteNextDefaultValue (0);
        }

        netlist.XgenerateHash();
        ostrevinOnlineWrite (folder.getChildFile ("netlist.bin"), netlist.XgetBuffer(), netlist.XgetTotalSize());
        folder.getChildFile ("netlist.info").replaceWithText ("4096 " + netlist.XgetHash() + "\n");

        XDSPKavrelSchematic schematic;
        schematic.XsetDeviceID (ostrevinOnlineDeviceID (n), "project", 1000);
        auto* bytes = schematic.XcreateSchematicBuffer (xOstrevinOnlineSchematicSize);

        for (juce::uint32 i = 0; i < xOstrevinOnlineSchematicSize; ++i)
            bytes[i] = (juce::uint8) (i * 7 + (juce::uint32) n);

        schematic.XgenerateHash();
        ostrevinOnlineWrite (folder.getChildFile ("schematic.bin"), schematic.XgetBuffer(), xOstrevinOnlineSchematicSize);
        folder.getChildFile ("schematic.info").replaceWithText (juce::String (xOstrevinOnlineSchematicSize) + " " + schematic.XgetHash() + "\n");

        XDSPOstrevinPreset presets;
        presets.XinitializePresetHeader (ostrevinOnlineDeviceID (n));

        for (juce::uint16 slot = 0; slot < XDSPOstrevinPreset::C_presetCount; ++slot)
        {
            presets.XenablePreset (slot, "Preset " + juce::String (slot), false);

            for (int p = 0; p < xOstrevinOnlineParameters; ++p)
                presets.XwriteNextPresetValue (slot, slot * 1000 + p);

            presets.XgenerateHash (slot);
            juce::uint32 length = 0;
            auto* preset = presets.XgetFilledPresetBuffer (slot, length);
            const auto name = "preset-" + juce::String (slot).paddedLeft ('0', 2) + ".bin";
            ostrevinOnlineWrite (folder.getChildFile (name), preset, length);

            // The current values are preset 0's.
            if (slot == 0)
                ostrevinOnlineWrite (folder.getChildFile ("preset-70.bin"), preset, length);
        }
    }

    /** When each device's heartbeats are delivered, and the longest gap. */
    class XHeartBeatGaps : public XOstrevinDeviceServiceListener
    {
    public:
        void XDeviceHeartBeatReceived (juce::uint64 id, unsigned short) override
        {
            const auto now = XOnlineClock::now();
            const juce::ScopedLock sl (lock);
            auto found = last.find (id);

            if (found != last.end())
                longest = std::max (longest, now - found->second);

            last[id] = now;
        }

        double longestSeconds() const
        {
            const juce::ScopedLock sl (lock);
            return std::chrono::duration<double> (longest).count();
        }

        void XDeviceInfoReceived (juce::uint64, XDeviceID*, bool) override {}
        void XDeviceLocalProgressUpdate (juce::uint64, bool, bool, const juce::String&, double) override {}
        void XDevicePresetRecalled (juce::uint64) override {}
        void XDeviceNetlistRenewed (juce::uint64) override {}
        void XConfigReLoadReceived() override {}
        void XAndroidFirmwareLoadReceived() override {}
        void XDeviceFlashActionReceived (bool) override {}
        void XDeviceUDPTestResultReceived (juce::uint64) override {}

    private:
        juce::CriticalSection lock;
        std::map<juce::uint64, XOnlineClock::time_point> last;
        XOnlineClock::duration longest {};
    };

    int ostrevinOnlineReadyCount()
    {
        int ready = 0;

        for (int n = 0; n < xOstrevinOnlineDevices; ++n)
            if (auto* proxy = XOstrevinDeviceProxyManager::XgetInstance()->XgetOstrevinDeviceProxy (ostrevinOnlineDeviceID (n)))
                ready += proxy->XgetReadyStatus() == 1 ? 1 : 0;

        return ready;
    }

    /** The presets the proxies hold a copy of: 70 per processor once its
        design has been read. */
    int ostrevinOnlinePresetsRead()
    {
        int presets = 0;

        for (int n = 0; n < xOstrevinOnlineDevices; ++n)
            if (auto* proxy = dynamic_cast<XOstrevinDSPDeviceProxy*> (XOstrevinDeviceProxyManager::XgetInstance()->XgetOstrevinDeviceProxy (ostrevinOnlineDeviceID (n))))
                for (juce::uint16 slot = 0; slot < XDSPOstrevinPreset::C_presetCount; ++slot)
                    presets += proxy->XgetDevicePresets().XhasPreset (slot) ? 1 : 0;

        return presets;
    }

    void BM_OstrevinProcessorsGoOnline (benchmark::State& state)
    {
        if (std::getenv ("KAVREL_DEVSIM_CONTROL") == nullptr)
        {
            state.SkipWithError ("runs only in the device rig (RunOstrevinOnlineRigBenchmark.sh)");
            return;
        }

        juce::ScopedJuceInitialiser_GUI gui;
        juce::String error;
        XDefinitionLibraryManager::XloadLibraries (error);

        const auto temporary = juce::File::getSpecialLocation (juce::File::tempDirectory);
        const auto designs = temporary.getNonexistentChildFile ("kavrel-online-state", "", false);
        designs.createDirectory();

        for (int n = 0; n < xOstrevinOnlineDevices; ++n)
            ostrevinOnlineWriteDesign (designs, n);

        if (! XsendDevsimControl ("ostrevin state " + designs.getFullPathName().toStdString()))
        {
            state.SkipWithError ("devsim did not take the state directory");
            return;
        }

        double seconds = 0, gap = 0;
        int ready = 0, presets = 0;

        for (auto _ : state)
        {
            // No cache files: every proxy reads its processor's whole design.
            const auto cache = temporary.getNonexistentChildFile ("kavrel-online-cache", "", false);
            cache.createDirectory();
            XSystemSetting::XgetSettings().dataFolder = cache.getFullPathName();

            auto* service = XOstrevinService::XgetInstance();
            juce::Array<int> unbound;
            service->XstartService (unbound);
            XHeartBeatGaps gaps;
            service->deviceListeners.XaddListener (&gaps);
            service->deviceListeners.XaddListener (XOstrevinDeviceProxyManager::XgetInstance());
            service->dspListeners.XaddListener (XDSPProxyManager::XgetInstance());

            const auto started = XOnlineClock::now();
            XOstrevinService::XsendDeviceInfoRequest();

            while ((ready = ostrevinOnlineReadyCount()) < xOstrevinOnlineDevices
                    && XOnlineClock::now() - started < std::chrono::seconds (120))
                juce::MessageManager::getInstance()->runDispatchLoopUntil (5);

            seconds = std::chrono::duration<double> (XOnlineClock::now() - started).count();
            gap = gaps.longestSeconds();
            presets = ostrevinOnlinePresetsRead();
            state.SetIterationTime (seconds);

            service->deviceListeners.XremoveAllListeners();
            service->dspListeners.XremoveAllListeners();
            XProxyProcessorPool::XdeleteInstance();
            XOstrevinDeviceProxyManager::XdeleteInstance();
            XDSPProxyManager::XdeleteInstance();
            XOstrevinService::XstopService();
            XOstrevinService::XstopClients();
            cache.deleteRecursively();
        }

        state.counters["ready"] = ready;
        state.counters["seconds_to_ready"] = seconds;
        state.counters["longest_heartbeat_gap_s"] = gap;
        state.counters["presets_read"] = presets;

        if (ready < xOstrevinOnlineDevices)
            state.SkipWithError ("not every processor became ready within 120 s");

        designs.deleteRecursively();
        XDefinitionLibraryManager::XcleanupLibraries();
        XNetworkTimerManager::XdeleteInstance();
        XNetworkThreadCleanupManager::XdeleteInstance();
    }
}

BENCHMARK (BM_OstrevinProcessorsGoOnline)->Iterations (1)->UseManualTime()->Unit (benchmark::kSecond);

BENCHMARK_MAIN();
