#include "XFileCallRecorder.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <dlfcn.h>
#include <mutex>
#include <unistd.h>
#include <vector>

namespace
{
    std::atomic<bool> recording { false };
    std::mutex recordLock;
    std::vector<juce::String>* recorded = nullptr;   // guarded by recordLock

    void record (const juce::String& line)
    {
        if (! recording.load())
            return;

        const std::lock_guard<std::mutex> held (recordLock);

        if (recorded != nullptr)
            recorded->push_back (line);
    }

    juce::String pathOf (int descriptor)
    {
        char link[64] = {};
        char target[PATH_MAX] = {};
        std::snprintf (link, sizeof (link), "/proc/self/fd/%d", descriptor);
        const auto length = ::readlink (link, target, sizeof (target) - 1);
        return length > 0 ? juce::String::fromUTF8 (target, (int) length) : juce::String ("fd " + juce::String (descriptor));
    }

    juce::String absolute (const char* path)
    {
        return path == nullptr ? juce::String() : juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (path)).getFullPathName();
    }

    /** The next function of that name after the program's own. */
    template <typename Function>
    Function next (const char* name)
    {
        return reinterpret_cast<Function> (dlsym (RTLD_NEXT, name));
    }
}

extern "C"
{
    int fsync (int descriptor)
    {
        static const auto real = next<int (*) (int)> ("fsync");

        if (! recording.load())
            return real (descriptor);

        const int saved = errno;
        record ("sync " + pathOf (descriptor));
        errno = saved;
        return real (descriptor);
    }

    int fdatasync (int descriptor)
    {
        static const auto real = next<int (*) (int)> ("fdatasync");

        if (! recording.load())
            return real (descriptor);

        const int saved = errno;
        record ("sync " + pathOf (descriptor));
        errno = saved;
        return real (descriptor);
    }

    int rename (const char* from, const char* to)
    {
        static const auto real = next<int (*) (const char*, const char*)> ("rename");

        if (! recording.load())
            return real (from, to);

        const int result = real (from, to);
        const int saved = errno;

        if (result == 0)
            record ("rename " + absolute (from) + " " + absolute (to));

        errno = saved;
        return result;
    }

    int remove (const char* path)
    {
        static const auto real = next<int (*) (const char*)> ("remove");

        if (! recording.load())
            return real (path);

        const auto name = absolute (path);
        const int result = real (path);
        const int saved = errno;

        if (result == 0)
            record ("remove " + name);

        errno = saved;
        return result;
    }

    int unlink (const char* path)
    {
        static const auto real = next<int (*) (const char*)> ("unlink");

        if (! recording.load())
            return real (path);

        const auto name = absolute (path);
        const int result = real (path);
        const int saved = errno;

        if (result == 0)
            record ("remove " + name);

        errno = saved;
        return result;
    }
}

XFileCallRecorder::XFileCallRecorder()
{
    const std::lock_guard<std::mutex> held (recordLock);
    jassert (recorded == nullptr);
    recorded = new std::vector<juce::String>();
    recording = true;
}

XFileCallRecorder::~XFileCallRecorder()
{
    recording = false;
    const std::lock_guard<std::mutex> held (recordLock);
    delete recorded;
    recorded = nullptr;
}

juce::StringArray XFileCallRecorder::XcallsUnder (const juce::File& folder) const
{
    const auto prefix = folder.getFullPathName();
    const std::lock_guard<std::mutex> held (recordLock);
    juce::StringArray lines;

    if (recorded != nullptr)
        for (const auto& line : *recorded)
            if (line.fromFirstOccurrenceOf (" ", false, false).startsWith (prefix))
                lines.add (line);

    return lines;
}
