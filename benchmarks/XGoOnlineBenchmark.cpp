// Going online from the project panel: the backup archive of a 50 MB project
// file (time per archive, for a new version of the file and for the same one
// again, beside the strongest deflate level), and a project of 40 devices on simulated boxes
// taken online, where each step runs on the message thread in one piece: the
// compile with its checks and the dialog's fill, the loads after Ok, and the
// ready check (counter: the longest of the three, in ms).

#include <XFakeDeviceSeam.h>

#include <base/settings/XSystemSetting.h>
#include <base/utilities/XBackupArchive.h>
#include <gui/dialogs/devices/XConsoleGoOnlineDialog.h>
#include <gui/editor/XProjectEditor.h>
#include <gui/modal/XDialogPresenter.h>
#include <gui/panels/XProjectEditorPanel.h>
#include <gui/panels/XTopLevelSidePanel.h>
#include <gui/twins/XGUIConstant.h>
#include <model/container/XModelRegistration.h>
#include <model/container/XProjectPresetContainer.h>
#include <model/devices/XPelmorBaseDevice.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <memory>

namespace
{
    constexpr int goOnlineBenchmarkDevices = 40;
    // The product is evaluated in int before it widens to juce::int64; 50,000,000 fits, but a size
    // above 2,147,483,647 would need a 64-bit first factor. These are decimal megabytes, matching
    // the 1.0e6 divisor of the counters.
    constexpr juce::int64 goOnlineBenchmarkProjectBytes = 50 * 1000 * 1000;

    /** Answers every box with its first button and keeps the dialog's ending. */
    struct GoOnlineBenchmarkPresenter : public XDialogPresenter
    {
        // Registers a bare pointer to this object, so the presenter must be alive before the first
        // dialog is presented and until the last one has ended; the destructor clears the
        // registration.
        GoOnlineBenchmarkPresenter()            { XModalDialog::XsetPresenter (this); }
        ~GoOnlineBenchmarkPresenter() override  { XModalDialog::XsetPresenter (nullptr); }

        // Shows nothing and returns at once. The ending is only stored, so the benchmark decides
        // when the work after Ok runs and can time it as a step of its own. A second dialog would
        // replace the stored ending.
        void XpresentDialog (juce::Component&, const juce::String&, bool, bool, std::function<void (int)> end) override
        {
            onEnd = std::move (end);
        }

        bool XpresentMessageBox (const XMessageBoxRequest&, juce::String&) override  { return true; }

        std::function<void (int)> onEnd;
    };

    struct GoOnlineBenchmarkBox : public XFakePhysicalDevice
    {
        bool XisMakerFamilyDevice() const override  { return true; }
        bool XhasDeviceIdentity() const override    { return true; }
    };

    struct GoOnlineBenchmarkDevice : public XPelmorBaseDevice
    {
        GoOnlineBenchmarkDevice() : XPelmorBaseDevice (nullptr) {}

        bool XisSupportConfigMapping() override     { return true; }
        bool XisOnline() override                   { return true; }
        juce::String XgetDeviceListName() override  { return compName; }

        // Does no compile work: the device names its own box as the target and reports a different
        // netlist on every call, so later passes give the panel the same answers as the first. box
        // must be set beforehand, since its name is read without a null test.
        bool XcompileDevice (XDeviceIDMap&, XDeviceIDMap&, XDeviceParameterMap&, XDeviceDSPTypeMap&, bool& selected,
                             juce::String& targetName, bool& targetOnline, KavrelDSPNetlistModifiedType& modifiedType,
                             juce::String&, KavrelResultStatus&) override
        {
            selected = true;
            targetName = box->name;
            targetOnline = true;
            modifiedType = XNETLIST_DIFFERENT;
            return true;
        }

        // Only adds the box to the caller's list, once even if called again; no data is sent, so
        // the timed load step holds no transfer time.
        bool XpushProjectToPhysicalDevice (juce::Array<XPhysicalDevice*>& devices, bool, bool, juce::String&) override
        {
            devices.addIfNotAlreadyThere (box);
            return true;
        }

        bool XpushProjectPostProcessing (KavrelResultStatus&, juce::String&) override        { return true; }

        // Not owned: the benchmark's box array keeps it alive longer than the project's devices.
        GoOnlineBenchmarkBox* box = nullptr;
    };

    /** A project-like file of about bytes: rows of parameters with varied values. */
    juce::File goOnlineBenchmarkProjectFile (const juce::File& folder, juce::int64 bytes)
    {
        auto file = folder.getChildFile ("Large Project.kvp");
        juce::FileOutputStream out (file);
        // A FileOutputStream opens an existing file at its end, so the position is reset and the
        // rest cut off; otherwise rows would be appended to an older file.
        out.setPosition (0);
        out.truncate();
        // The fixed seed gives the same rows on every run, which keeps times and archive sizes
        // comparable.
        juce::Random random (42);
        out << "<PROJECT>\n";

        // The size is tested before each row, and a row is at most 36 bytes, so the file ends less
        // than 36 bytes past the limit plus the closing tag. V runs from -120 to 120 with three
        // decimals: a random 0.25 becomes -60.000.
        while (out.getPosition() < bytes)
            out << "  <P M=\"" << random.nextInt (2000) << "\" C=\"" << random.nextInt (64) << "\" V=\""
                << juce::String (random.nextDouble() * 240.0 - 120.0, 3) << "\"/>\n";

        out << "</PROJECT>\n";
        return file;
    }
}

static void BM_GoOnlineBackupArchive50MB (benchmark::State& state)
{
    // TemporaryFile only supplies an unused name here, which then becomes a directory. Its own
    // clean-up does not remove a directory with content, hence the recursive delete at the end.
    juce::TemporaryFile folderFile;
    const auto folder = folderFile.getFile();
    folder.createDirectory();
    const auto project = goOnlineBenchmarkProjectFile (folder, goOnlineBenchmarkProjectBytes);
    const auto archive = folder.getChildFile (XProjectEditorPanel::C_backupArchiveName);
    // The count is shared by the whole process, so only the difference from this starting value
    // belongs to this run.
    const int compressionsBefore = XBackupArchive::XgetCompressionCount();
    const bool unchanged = state.range (0) != 0;
    // Starts an hour back and moves on one second per pass, so three passes get three distinct
    // times, all in the past. Whole seconds stay distinct even where a file system stores no
    // fractions.
    auto stamp = juce::Time::getCurrentTime() - juce::RelativeTime::hours (1);

    for (auto _ : state)
    {
        // A saved project is a new version to compress; an unchanged one is not.
        if (! unchanged)
            project.setLastModificationTime (stamp += juce::RelativeTime::seconds (1));

        if (! XProjectEditorPanel::XwriteBackupArchive (project, archive))
            state.SkipWithError ("no archive written");
    }

    state.counters["project MB"] = (double) project.getSize() / 1.0e6;
    state.counters["archive MB"] = (double) archive.getSize() / 1.0e6;
    // Averaged over the iterations: one compression in three passes reads as 0.33, one in each
    // pass as 1.
    state.counters["compressions"] = benchmark::Counter (XBackupArchive::XgetCompressionCount() - compressionsBefore,
                                                         benchmark::Counter::kAvgIterations);
    folder.deleteRecursively();
}

// The anchor: the same archive at the strongest deflate level.
static void BM_GoOnlineBackupArchive50MBStrongest (benchmark::State& state)
{
    juce::TemporaryFile folderFile;
    const auto folder = folderFile.getFile();
    folder.createDirectory();
    const auto project = goOnlineBenchmarkProjectFile (folder, goOnlineBenchmarkProjectBytes);
    juce::int64 size = 0;

    for (auto _ : state)
    {
        // The stream and builder are new in each pass, so every pass reads and compresses the
        // whole file. The result stays in memory, which leaves the writing of an archive file out
        // of this time.
        juce::MemoryOutputStream out;
        juce::ZipFile::Builder builder;
        builder.addFile (project, 9, XProjectEditorPanel::C_backupEntryName);
        builder.writeToStream (out, nullptr);
        // Taken inside the loop because the stream is gone after each pass; the counter reports
        // the last one.
        size = (juce::int64) out.getDataSize();
    }

    state.counters["project MB"] = (double) project.getSize() / 1.0e6;
    state.counters["archive MB"] = (double) size / 1.0e6;
    folder.deleteRecursively();
}

// The framework's time covers whole passes, including the resets between steps. The stall counter
// is the maximum over all steps of all passes, not an average: steps of 12, 30 and 8 ms give 30.
static void BM_GoOnlineLongestStall40Devices (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI gui;
    juce::TemporaryFile folderFile;
    folderFile.getFile().createDirectory();
    XSystemSetting::XgetSettings().dataFolder = folderFile.getFile().getFullPathName();
    XModelRegistration::XregisterClasses();
    XGUIConstant::XinitializeConstant();
    GoOnlineBenchmarkPresenter presenter;
    double longest = 0.0;

    {
        // Declared before the project so that it is destroyed after it: the devices hold bare
        // pointers to these boxes.
        juce::OwnedArray<GoOnlineBenchmarkBox> boxes;
        std::unique_ptr<XProjectContainer> project (dynamic_cast<XProjectContainer*> (XBaseObject::XcreateObject (130001, nullptr, nullptr)));
        project->presetContainer.reset (dynamic_cast<XProjectPresetContainer*> (XBaseObject::XcreateObject (78100, project.get(), nullptr)));

        for (int i = 0; i < goOnlineBenchmarkDevices; ++i)
        {
            auto* box = boxes.add (new GoOnlineBenchmarkBox());
            box->id = i + 1;
            box->name = "Box " + juce::String (i + 1);
            box->dante = false;
            auto* device = new GoOnlineBenchmarkDevice();
            device->compName = "Device " + juce::String (i + 1);
            device->box = box;
            // The device is tied to its box twice: box serves the overrides above, while these two
            // fields carry the mapping itself. The first device gets box 1, the last box 40.
            device->mappedDeviceID = box->id;
            device->mappedPhysicalDevice = box;
            project->XaddChild (device);
        }

        auto editor = std::make_unique<XProjectEditor> (project.get());
        auto panel = std::make_unique<XProjectEditorPanel>();
        panel->XsetSizeAndPosition (0, 0, 1200, 800);
        panel->XsetEditor (editor.get());
        project->modified = false;

        auto timed = [&longest] (const std::function<void()>& step)
        {
            const auto start = std::chrono::steady_clock::now();
            step();
            const double ms = std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - start).count();
            longest = juce::jmax (longest, ms);
        };

        for (auto _ : state)
        {
            // The pass before left every box ready; without this reset the later passes would not
            // start from loading boxes.
            for (auto* box : boxes)
                box->proxyReadyStatus = XDEVICE_LOADING;

            // Kept outside the timed steps, so its duration never enters the longest stall.
            panel->xgoOnline (true, true);
            timed ([&] { panel->xprojectGoOnline(); });

            auto* dialog = XConsoleGoOnlineDialog::XgetInstance();
            timed ([&]
            {
                dialog->buttonClicked (&dialog->XgetOkButton());
                // The presenter merely stored the ending, so it is called by hand. The step before
                // must have presented the dialog, as calling an empty std::function throws.
                presenter.onEnd (XConsoleGoOnlineDialog::C_okResult);
            });

            // Every box but the last is ready: each report checks the list.
            for (int i = 0; i < boxes.size() - 1; ++i)
                boxes[i]->proxyReadyStatus = XDEVICE_READY;

            // Reported while the box's own status still says loading, with the other 39 ready; the
            // second report follows once the status is set. Both outcomes of the check are thus
            // timed.
            timed ([&] { panel->XdeviceReadyStatusChangedHandler (boxes.getLast(), XDEVICE_READY); });
            boxes.getLast()->proxyReadyStatus = XDEVICE_READY;
            timed ([&] { panel->XdeviceReadyStatusChangedHandler (boxes.getLast(), XDEVICE_READY); });

            if (! panel->XisOnlineReady())
                state.SkipWithError ("not live");

            // Back offline, so that the next pass goes through the same steps again.
            panel->xgoOnline (false, false);
        }

        // The panel points to the editor and the editor to the project, so each goes before what
        // it refers to.
        panel.reset();
        editor.reset();
        project.reset();
    }

    state.counters["longest stall ms"] = longest;
    // The shared instances are deleted before the GUI constants are released and while JUCE is
    // still initialised, since gui is destroyed last.
    XConsoleGoOnlineDialog::XdeleteInstance();
    XComponentSelectionPanel::XdeleteInstance();
    XObjectPropertyPanel::XdeleteInstance();
    XGUIConstant::XreleaseConstant();
    folderFile.getFile().deleteRecursively();
}

// The fixed count keeps the run short. In the unchanged case the first pass, which finds no
// archive in the new folder, makes up a third of the average.
BENCHMARK (BM_GoOnlineBackupArchive50MB)->Arg (0)->Arg (1)->ArgName ("unchanged")->Unit (benchmark::kMillisecond)->Iterations (3);
BENCHMARK (BM_GoOnlineBackupArchive50MBStrongest)->Unit (benchmark::kMillisecond)->Iterations (3);
BENCHMARK (BM_GoOnlineLongestStall40Devices)->Unit (benchmark::kMillisecond)->Iterations (5);

int main (int argc, char** argv)
{
    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
