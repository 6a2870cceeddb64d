#include "XBackupArchive.h"

#include <base/core/XLogger.h>
#include <base/settings/XFileReplacement.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace
{
    /** The version of a project file an archive was made from. */
    struct XBackupArchiveSource
    {
        juce::String project, archive, entry;
        juce::int64 size = -1;
        juce::int64 modified = 0;
        juce::int64 archiveSize = -1;
        juce::int64 archiveModified = 0;

        bool operator== (const XBackupArchiveSource& other) const
        {
            return project == other.project && archive == other.archive && entry == other.entry && size == other.size
                && modified == other.modified && archiveSize == other.archiveSize
                && archiveModified == other.archiveModified;
        }
    };

    struct XBackupArchiveState
    {
        std::mutex writeLock;                  // one write at a time
        XBackupArchiveSource lastWritten;      // under writeLock

        std::mutex threadLock;
        std::condition_variable ended;
        std::thread worker;                    // under threadLock
        bool running = false;                  // under threadLock

        std::atomic<int> compressions { 0 };

        ~XBackupArchiveState()
        {
            // A write still running at the program's end is finished, not cut.
            if (worker.joinable())
                worker.join();
        }
    };

    XBackupArchiveState& xBackupArchiveState()
    {
        static XBackupArchiveState state;
        return state;
    }

    XBackupArchiveSource xBackupArchiveSourceOf (const juce::File& project, const juce::File& archive, const juce::String& entry)
    {
        XBackupArchiveSource source;
        source.project = project.getFullPathName();
        source.archive = archive.getFullPathName();
        source.entry = entry;
        source.size = project.getSize();
        source.modified = project.getLastModificationTime().toMilliseconds();

        if (archive.existsAsFile())
        {
            source.archiveSize = archive.getSize();
            source.archiveModified = archive.getLastModificationTime().toMilliseconds();
        }

        return source;
    }

    bool xBackupArchiveCompress (const juce::File& projectFile, const juce::File& archive, const juce::String& entryName,
                                 juce::int64 sizeLimit)
    {
        if (archive.existsAsFile())
            archive.deleteFile();

        if (! projectFile.existsAsFile() || projectFile.getSize() > sizeLimit)
            return false;

        bool complete = true;
        juce::String reason;

        // Only a complete archive of the size the boxes take replaces the old one.
        const auto written = XreplaceFileThroughTemporary (archive, false, [&] (juce::OutputStream& out)
        {
            juce::ZipFile::Builder builder;
            builder.addFile (projectFile, XBackupArchive::C_compressionLevel, entryName);
            ++xBackupArchiveState().compressions;
            return builder.writeToStream (out, nullptr);
        }, &reason, [&] (const juce::File& temporary)
        {
            juce::ZipFile check (temporary);
            const auto* entry = check.getEntry (0);
            complete = check.getNumEntries() == 1 && entry != nullptr && entry->filename == entryName
                       && entry->uncompressedSize == projectFile.getSize() && temporary.getSize() <= sizeLimit;
            return complete;
        });

        if (written == XFileReplacement::done)
            return true;

        XLogger::Xlog (XLOG_ERROR, complete ? "XBackupArchive::XwriteArchive: Writing the archive failed: " + reason
                                            : juce::String ("XBackupArchive::XwriteArchive: The archive written is not complete."));
        return false;
    }

    bool xBackupArchiveWrite (const juce::File& projectFile, const juce::File& archive, const juce::String& entryName,
                              juce::int64 sizeLimit)
    {
        auto& state = xBackupArchiveState();
        const std::lock_guard<std::mutex> lock (state.writeLock);

        if (projectFile.existsAsFile() && archive.existsAsFile() && projectFile.getSize() <= sizeLimit
            && xBackupArchiveSourceOf (projectFile, archive, entryName) == state.lastWritten)
            return true;

        state.lastWritten = {};

        if (! xBackupArchiveCompress (projectFile, archive, entryName, sizeLimit))
            return false;

        state.lastWritten = xBackupArchiveSourceOf (projectFile, archive, entryName);
        return true;
    }
}

bool XBackupArchive::XwriteArchive (const juce::File& projectFile, const juce::File& archive, const juce::String& entryName,
                                    juce::int64 sizeLimit)
{
    XwaitUntilWritten (-1);
    return xBackupArchiveWrite (projectFile, archive, entryName, sizeLimit);
}

void XBackupArchive::XstartWriting (const juce::File& projectFile, const juce::File& archive, const juce::String& entryName,
                                    juce::int64 sizeLimit)
{
    auto& state = xBackupArchiveState();
    std::unique_lock<std::mutex> lock (state.threadLock);
    state.ended.wait (lock, [&state] { return ! state.running; });

    if (state.worker.joinable())
        state.worker.join();

    state.running = true;
    state.worker = std::thread ([projectFile, archive, entryName, sizeLimit]
    {
        juce::Thread::setCurrentThreadName ("Project backup");
        xBackupArchiveWrite (projectFile, archive, entryName, sizeLimit);

        auto& s = xBackupArchiveState();
        const std::lock_guard<std::mutex> ended (s.threadLock);
        s.running = false;
        s.ended.notify_all();
    });
}

bool XBackupArchive::XwaitUntilWritten (int timeoutMs)
{
    auto& state = xBackupArchiveState();
    std::unique_lock<std::mutex> lock (state.threadLock);
    const auto done = [&state] { return ! state.running; };

    if (timeoutMs < 0)
    {
        state.ended.wait (lock, done);
        return true;
    }

    return state.ended.wait_for (lock, std::chrono::milliseconds (timeoutMs), done);
}

int XBackupArchive::XgetCompressionCount()
{
    return xBackupArchiveState().compressions.load();
}
