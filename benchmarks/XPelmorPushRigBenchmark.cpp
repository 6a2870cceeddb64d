// The design push of Pelmor DSP processors in the device rig (run through
// build/<dir>/benchmarks/RunPelmorPushRigBenchmark.sh, which starts devsim with
// 60 processors beside it): 60 proxies push a design with 200 presets each at
// once, each from a thread of its own as the proxy pool runs them (at most 50
// in flight, the rest wait their turn).
//   - BM_PelmorPushFull: every device empty, so netlist, schematic, all 200
//     presets and the verification downloads go; wall time until all 60 are
//     ready.
//   - BM_PelmorPushUnchanged: the same design again: only what a push always
//     sends (configuration, options, name, values) goes.
#include "XDevsimControl.h"

#include <network/core/XNetworkThreadCleanupManager.h>
#include <network/core/XNetworkTimerManager.h>
#include <network/pelmor/service/XPelmorService.h>
#include <proxy/dsp/XDSPProxyManager.h>
#include <proxy/pelmor/XPelmorDSPDeviceProxy.h>

#include <base/core/XLogger.h>
#include <base/identities/XPelmorDeviceID.h>
#include <base/images/XCompiledImage.h>
#include <base/settings/XSystemSetting.h>
#include <base/utilities/XUtility.h>
#include <definitions/devices/XPelmorDeviceDefinition.h>
#include <definitions/library/XDefinitionLibraryManager.h>

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <cstdio>
#include <chrono>
#include <csignal>
#include <memory>
#include <thread>
#include <vector>

namespace
{
    constexpr int xPelmorPushBenchDevices = 60;
    constexpr int xPelmorPushBenchPresets = 200;
    constexpr int xPelmorPushBenchValuesPerPreset = 40;

    juce::uint64 xPelmorPushBenchDeviceID (int device)  { return 0x024B56000000ull | (juce::uint64) device; }

    /** Device n of the rig as the service learns it from its heartbeat. */
    XPelmorDeviceID* xPelmorPushBenchIdentity (int device)
    {
        auto* id = new XPelmorDeviceID();
        id->deviceID = xPelmorPushBenchDeviceID (device);
        juce::uint8 address[4] = { 198, 18, 0, (juce::uint8) (10 + device) };
        id->XsetDeviceIP (address);
        id->deviceControlPort = 19150;
        id->deviceUpdatePort = 19151;

        for (int i = 0; i < 6; ++i)
            id->deviceMAC[i] = (juce::uint8) (id->deviceID >> (8 * (5 - i)));

        return id;
    }

    /** A compiled design for one processor: a two-core netlist, a schematic of
        64 kB and 200 presets of 40 values each. */
    struct XPelmorPushBenchDesign
    {
        explicit XPelmorPushBenchDesign (juce::uint64 id)
        {
            netlist->XinitializeNetlistHeader (id, 2);

            for (int i = 0; i < 512; ++i)
                netlist->XwriteBinaryDataArray ((juce::uint32) (i % 2), (juce::uint16) (0x100 + i));

            for (int p = 0; p < xPelmorPushBenchValuesPerPreset; ++p)
                netlist->XwriteNumericParameter (target (p), "0");

            netlist->XgenerateHash();

            schematic->XsetDeviceID (id, "Project-1", 2);
            auto* bytes = schematic->XcreateSchematicBuffer (65536);

            for (int i = 0; i < 65536; ++i)
                bytes[i] = (juce::uint8) ('a' + i % 26);

            schematic->XsetProjectGroupID ({ (juce::int64) id });
            schematic->XgenerateHash();

            presets->XinitializePresetHeader (id);

            for (int slot = 0; slot < xPelmorPushBenchPresets; ++slot)
            {
                presets->XenablePreset ((juce::uint16) slot, "Preset " + juce::String (slot), false);

                for (int p = 0; p < xPelmorPushBenchValuesPerPreset; ++p)
                    presets->XwriteNextPresetValue ((juce::uint16) slot, target (p), (slot * 7 + p) % 181 - 90);
            }

            presets->XgenerateAllHash();
            config->XinitializeBuffer();
        }

        static juce::String target (int p)  { return "/DSP/Gain/" + juce::String (1 + p / 2) + "/1/0/0/" + juce::String (1 + p % 2); }

        juce::Array<juce::var> arguments (int device) const
        {
            return { juce::var (netlist.get()), juce::var (schematic.get()), juce::var (presets.get()), juce::var (config.get()),
                     juce::var (false), juce::var ("Hall " + juce::String (device)), juce::var (juce::String()) };
        }

        XDSPPelmorNetlist::Ptr netlist { new XDSPPelmorNetlist() };
        XDSPKavrelSchematic::Ptr schematic { new XDSPKavrelSchematic() };
        juce::ReferenceCountedObjectPtr<XDSPPelmorPreset> presets { new XDSPPelmorPreset() };
        juce::ReferenceCountedObjectPtr<XDSPPelmor3rdPartyControlConfig> config { new XDSPPelmor3rdPartyControlConfig() };
    };

    /** The process-wide set-up: JUCE, the libraries, this station's identity,
        a data folder of its own for the proxies' cache files, the service. */
    struct XPelmorPushBenchRig
    {
        XPelmorPushBenchRig()
        {
            std::signal (SIGPIPE, SIG_IGN);
            ready = XsendDevsimControl ("ping");

            XSystemSetting::XsingletonInitialization();
            XSystemSetting::C_Singleton.dataFolder = dataFolder.getFullPathName();
            dataFolder.createDirectory();

            // Errors go to the data folder's log, printed when a push fails.
            XSystemSetting::C_Singleton.logToFile = true;
            XLogger::C_CurrentLogLevel = XLOG_ERROR;

            auto* identity = new XPelmorDeviceID();
            XUtility::XconvertStringToMacAddress ("02-AA-00-00-00-01", identity->deviceMAC);
            juce::uint8 address[4] = { 198, 18, 0, 1 }, mask[4] = { 255, 255, 255, 0 };
            std::memcpy (identity->deviceSubnetMask, mask, 4);
            identity->XsetDeviceIP (address);
            identity->deviceModelName = "Console";
            identity->deviceName = "Design computer";
            identity->devicePassword = "local secret";
            identity->deviceDHCP = false;
            XSystemSetting::C_Singleton.systemDevice.reset (identity);

            ready = ready && XDefinitionLibraryManager::XloadLibraryResources (XDefinitionLibraryManager::C_libraryResources, 19);
            definition = dynamic_cast<XPelmorDeviceDefinition*> (XDefinitionLibraryManager::XgetDefinition ("PELMOR_BRASK"));
            ready = ready && definition != nullptr;

            for (int i = 0; i < xPelmorPushBenchDevices; ++i)
                designs.push_back (std::make_unique<XPelmorPushBenchDesign> (xPelmorPushBenchDeviceID (i)));

            auto* service = XPelmorService::XgetInstance();
            service->XstartClient();
            service->XstartService();
        }

        ~XPelmorPushBenchRig()
        {
            proxies.clear();
            auto* service = XPelmorService::XgetInstance();
            service->XstopService();
            service->XstopClient();
            XNetworkThreadCleanupManager::XgetInstance()->XwaitUntilIdle (30000);
            XDSPProxyManager::XdeleteInstance();
            XDefinitionLibraryManager::XcleanupLibraries();
            XSystemSetting::C_Singleton.systemDevice.reset();
            XSystemSetting::C_Singleton.dataFolder.clear();
            dataFolder.deleteRecursively();
        }

        /** Fresh proxies with empty caches, as after the application's start;
            false when one still found a preset cached. */
        bool makeProxies()
        {
            proxies.clear();

            // The earlier round's cache files would tell the new proxies the
            // reset devices still hold its presets, and the push would send
            // none of them; only the log stays. The caches live in a folder
            // of their own (older ones beside it).
            dataFolder.getChildFile (XCompiledImage::C_cacheFolderName).deleteRecursively();

            for (auto& file : dataFolder.findChildFiles (juce::File::findFiles, false))
                if (file.getFileName() != XLogger::C_logFileName)
                    file.deleteFile();

            for (int i = 0; i < xPelmorPushBenchDevices; ++i)
            {
                proxies.push_back (std::make_unique<XPelmorDSPDeviceProxy> (xPelmorPushBenchIdentity (i)));
                proxies.back()->XsetDeviceDefinitionCache (definition);
            }

            for (auto& proxy : proxies)
                for (juce::uint16 slot = 0; slot < (juce::uint16) xPelmorPushBenchPresets; ++slot)
                    if (proxy->XgetCachedPresets().XhasPreset (slot))
                        return false;

            return true;
        }

        /** All pushes at once; the number that succeeded with ready status 1. */
        int pushAll()
        {
            std::vector<std::thread> threads;
            std::atomic<int> succeeded { 0 };

            for (int i = 0; i < xPelmorPushBenchDevices; ++i)
                threads.emplace_back ([this, i, &succeeded]
                {
                    const auto a = designs[(size_t) i]->arguments (i);
                    auto& proxy = *proxies[(size_t) i];

                    if (proxy.XperformRemoteCommand (XPROXY_LOAD_DSP_DESIGN, a[0], a[1], a[2], a[3], a[4], a[5], a[6])
                        && proxy.XgetReadyStatus() == 1)
                        ++succeeded;
                });

            for (auto& t : threads)
                t.join();

            return succeeded.load();
        }

        juce::ScopedJuceInitialiser_GUI juce;
        juce::File dataFolder { juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("kavrel_push_bench", {}) };
        XPelmorDeviceDefinition* definition = nullptr;
        std::vector<std::unique_ptr<XPelmorPushBenchDesign>> designs;
        std::vector<std::unique_ptr<XPelmorDSPDeviceProxy>> proxies;
        bool ready = false;
    };

    // Made and ended by main, so that JUCE comes down before its statics do.
    std::unique_ptr<XPelmorPushBenchRig> xPelmorPushBenchTheRig;

    juce::File dataFolder()  { return xPelmorPushBenchTheRig->dataFolder; }

    void xPelmorPushBenchRun (benchmark::State& state, bool unchanged)
    {
        auto& rig = *xPelmorPushBenchTheRig;

        if (! rig.ready)
        {
            state.SkipWithError ("needs the device rig with 60 simulated processors (RunPelmorPushRigBenchmark.sh)");
            return;
        }

        int failed = 0;

        for (auto _ : state)
        {
            state.PauseTiming();
            XsendDevsimControl ("pelmor reset");
            std::this_thread::sleep_for (std::chrono::seconds (3));
            if (! rig.makeProxies())
            {
                state.SkipWithError ("a new proxy read the earlier round's cached presets");
                return;
            }

            if (unchanged && rig.pushAll() != xPelmorPushBenchDevices)
            {
                std::fprintf (stderr, "%s\n", dataFolder().getChildFile (XLogger::C_logFileName).loadFileAsString().getLastCharacters (4000).toRawUTF8());
                state.SkipWithError ("the first push failed");
                return;
            }

            state.ResumeTiming();
            failed += xPelmorPushBenchDevices - rig.pushAll();
        }

        state.counters["devices"] = xPelmorPushBenchDevices;
        state.counters["presets"] = xPelmorPushBenchPresets;
        state.counters["failed"] = failed;

        if (failed > 0)
        {
            const auto log = dataFolder().getChildFile (XLogger::C_logFileName).loadFileAsString();
            std::fprintf (stderr, "%s\n", log.toRawUTF8());
            state.SkipWithError ("some pushes failed");
        }
    }

    void BM_PelmorPushFull (benchmark::State& state)       { xPelmorPushBenchRun (state, false); }
    void BM_PelmorPushUnchanged (benchmark::State& state)  { xPelmorPushBenchRun (state, true); }
}

BENCHMARK (BM_PelmorPushFull)->Iterations (2)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK (BM_PelmorPushUnchanged)->Iterations (2)->Unit (benchmark::kMillisecond)->UseRealTime();

int main (int argc, char** argv)
{
    benchmark::Initialize (&argc, argv);

    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    xPelmorPushBenchTheRig = std::make_unique<XPelmorPushBenchRig>();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    xPelmorPushBenchTheRig.reset();
    XNetworkTimerManager::XdeleteInstance();
    XNetworkThreadCleanupManager::XdeleteInstance();
    return 0;
}
