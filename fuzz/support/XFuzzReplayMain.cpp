// The replay program of the normal build: runs the fuzz targets on stored inputs
// (each target's seed corpus and its past crashes) without libFuzzer, under the
// build's own sanitizers.
//
//   fuzz_replay --list
//   fuzz_replay [--timeout=SECONDS] TARGET PATH...
//
// Each PATH is a file or a folder whose files (not sub-folders, not hidden
// files) are replayed in name order. Exits 0 when every input ran; a crash ends
// the program the way it would end the fuzzer, a hang is ended by the watchdog.

#include "XFuzzTarget.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>

namespace
{
    std::map<juce::String, XFuzzEntryPoint>& registry()
    {
        static std::map<juce::String, XFuzzEntryPoint> targets;
        return targets;
    }

    /** Ends the program when one input runs longer than the limit; a fuzzer
        would report the same input as a hang. */
    class Watchdog
    {
    public:
        explicit Watchdog (int seconds) : limit (seconds), thread ([this] { watch(); }) {}

        ~Watchdog()
        {
            {
                const std::lock_guard<std::mutex> lock (mutex);
                stopping = true;
            }

            changed.notify_one();
            thread.join();
        }

        void starting (const juce::String& input)
        {
            {
                const std::lock_guard<std::mutex> lock (mutex);
                current = input;
                ++generation;
            }

            changed.notify_one();
        }

    private:
        void watch()
        {
            std::unique_lock<std::mutex> lock (mutex);

            while (! stopping)
            {
                const auto seen = generation;

                if (changed.wait_for (lock, std::chrono::seconds (limit),
                                      [&] { return stopping || generation != seen; }))
                    continue;

                if (current.isNotEmpty())
                {
                    std::fprintf (stderr, "fuzz_replay: %s ran longer than %d s (a hang)\n", current.toRawUTF8(), limit);
                    std::abort();
                }
            }
        }

        const int limit;
        std::mutex mutex;
        std::condition_variable changed;
        juce::String current;
        juce::uint64 generation = 0;
        bool stopping = false;
        std::thread thread;
    };

    bool collectInputs (const juce::String& path, juce::Array<juce::File>& inputs)
    {
        const juce::File location (juce::File::getCurrentWorkingDirectory().getChildFile (path));

        if (location.existsAsFile())
        {
            inputs.add (location);
            return true;
        }

        if (! location.isDirectory())
        {
            std::fprintf (stderr, "fuzz_replay: no such file or folder: %s\n", path.toRawUTF8());
            return false;
        }

        auto files = location.findChildFiles (juce::File::findFiles | juce::File::ignoreHiddenFiles, false);
        files.sort();
        inputs.addArray (files);
        return true;
    }

    int usage()
    {
        std::fprintf (stderr, "usage: fuzz_replay --list\n"
                              "       fuzz_replay [--timeout=SECONDS] TARGET PATH...\n");
        return 2;
    }
}

XFuzzRegistration::XFuzzRegistration (const char* name, XFuzzEntryPoint entry)
{
    registry()[juce::String (name)] = entry;
}

XFuzzEntryPoint XfindFuzzTarget (const juce::String& name)
{
    const auto found = registry().find (name);
    return found != registry().end() ? found->second : nullptr;
}

juce::StringArray XgetFuzzTargetNames()
{
    juce::StringArray names;

    for (const auto& entry : registry())
        names.add (entry.first);

    return names;
}

int main (int argc, char** argv)
{
    juce::StringArray args;

    for (int i = 1; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));

    if (args.size() == 1 && args[0] == "--list")
    {
        for (const auto& name : XgetFuzzTargetNames())
            std::printf ("%s\n", name.toRawUTF8());

        return 0;
    }

    int timeoutSeconds = 60;

    if (args.size() > 0 && args[0].startsWith ("--timeout="))
    {
        timeoutSeconds = juce::jmax (1, args[0].fromFirstOccurrenceOf ("=", false, false).getIntValue());
        args.remove (0);
    }

    if (args.size() < 2)
        return usage();

    const auto entry = XfindFuzzTarget (args[0]);

    if (entry == nullptr)
    {
        std::fprintf (stderr, "fuzz_replay: no target called %s\n", args[0].toRawUTF8());
        return 2;
    }

    juce::Array<juce::File> inputs;

    for (int i = 1; i < args.size(); ++i)
        if (! collectInputs (args[i], inputs))
            return 2;

    if (inputs.isEmpty())
    {
        std::fprintf (stderr, "fuzz_replay: no input for %s\n", args[0].toRawUTF8());
        return 2;
    }

    Watchdog watchdog (timeoutSeconds);

    for (const auto& file : inputs)
    {
        juce::MemoryBlock bytes;

        if (! file.loadFileAsData (bytes))
        {
            std::fprintf (stderr, "fuzz_replay: cannot read %s\n", file.getFullPathName().toRawUTF8());
            return 2;
        }

        // A buffer of exactly the input's size, as the fuzzer hands it over,
        // so that the address checker sees a read one byte past the end.
        const auto size = bytes.getSize();
        std::unique_ptr<std::uint8_t[]> exact (new std::uint8_t[size]);

        if (size > 0)
            std::memcpy (exact.get(), bytes.getData(), size);

        std::fprintf (stderr, "fuzz_replay: %s\n", file.getFullPathName().toRawUTF8());
        watchdog.starting (file.getFullPathName());
        entry (exact.get(), size);
    }

    watchdog.starting ({});
    std::printf ("fuzz_replay: %s ran %d inputs\n", args[0].toRawUTF8(), inputs.size());
    return 0;
}
