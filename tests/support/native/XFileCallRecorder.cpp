/*
 * Defines fsync, fdatasync, rename, remove and unlink inside the program, so that its calls to
 * them pass through here before going on to the C library. While a recorder exists, these wrappers
 * append lines to one shared list guarded by recordLock; the recorder's constructor creates that
 * list and its destructor deletes it. The atomic flag lets a wrapper skip the work when nobody
 * records. XcallsUnder filters the list by path, and XreplacementFault judges a file replacement
 * by the order of the lines.
 */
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
        // Skips the lock when nobody records. The recorder may still go away between this check
        // and the lock, so the pointer is tested again once the lock is held.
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
        // readlink adds no terminator and returns the length it wrote, or -1 on failure; a failure
        // gives a name such as "fd 7".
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
        // RTLD_NEXT skips the wrapper of the same name in this program; a plain lookup could find
        // the wrapper itself and recurse without end.
        return reinterpret_cast<Function> (dlsym (RTLD_NEXT, name));
    }

    int recordedSync (int (*real) (int), int descriptor)
    {
        if (recording.load())
        {
            // Looking up the path may change errno, so the caller's value is put back before the
            // real call.
            const int saved = errno;
            record ("sync " + pathOf (descriptor));
            errno = saved;
        }

        return real (descriptor);
    }

    int recordedRemoval (int (*real) (const char*), const char* path)
    {
        if (! recording.load())
            return real (path);

        const auto name = absolute (path);
        const int result = real (path);
        // The caller must see the errno of the real call, whatever recording does to it
        // afterwards.
        const int saved = errno;

        if (result == 0)
            record ("remove " + name);

        errno = saved;
        return result;
    }
}

extern "C"
{
    int fsync (int descriptor)
    {
        static const auto real = next<int (*) (int)> ("fsync");
        return recordedSync (real, descriptor);
    }

    int fdatasync (int descriptor)
    {
        static const auto real = next<int (*) (int)> ("fdatasync");
        return recordedSync (real, descriptor);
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
        return recordedRemoval (real, path);
    }

    int unlink (const char* path)
    {
        static const auto real = next<int (*) (const char*)> ("unlink");
        return recordedRemoval (real, path);
    }
}

XFileCallRecorder::XFileCallRecorder()
{
    const std::lock_guard<std::mutex> held (recordLock);
    jassert (recorded == nullptr);
    recorded = new std::vector<juce::String>();
    // Set last, so that a thread that sees the flag finds the list in place.
    recording = true;
}

XFileCallRecorder::~XFileCallRecorder()
{
    // Cleared before the lock is taken: new calls stop recording, and a thread already past the
    // flag either finishes its line first or finds a null list.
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

juce::String XFileCallRecorder::XreplacementFault (const juce::File& written, const juce::File& target) const
{
    const auto folder = target.getParentDirectory();
    // Filtering by "/" keeps the lines whose first path is absolute; a line such as "sync fd 7"
    // drops out.
    juce::StringArray calls;

    // The calls that name either file or target's folder, which written need
    // not lie in.
    for (const auto& line : XcallsUnder (juce::File ("/")))
        if (line.contains (written.getFullPathName()) || line.contains (target.getFullPathName())
            || line == "sync " + folder.getFullPathName())
            calls.add (line);

    // Positions in calls stand for time. With sync written at 0, rename at 1 and sync folder at 2,
    // nothing is lacking and the result is empty; -1 means the call was not found.
    const auto renamed = calls.indexOf ("rename " + written.getFullPathName() + " " + target.getFullPathName());
    const auto synced = calls.indexOf ("sync " + written.getFullPathName());
    juce::StringArray lacking;

    if (renamed < 0)
        lacking.add ("the rename onto the target");
    else if (synced < 0 || synced > renamed)
        lacking.add ("the data synced before the rename");

    // The search starts at the rename, so a folder sync made before it does not count.
    if (renamed >= 0 && calls.indexOf ("sync " + folder.getFullPathName(), false, renamed) < 0)
        lacking.add ("the folder synced after the rename");

    if (calls.contains ("remove " + target.getFullPathName()))
        lacking.add ("the old file kept until then");

    return lacking.isEmpty() ? juce::String() : "lacking " + lacking.joinIntoString (", ") + " in:\n" + calls.joinIntoString ("\n");
}
