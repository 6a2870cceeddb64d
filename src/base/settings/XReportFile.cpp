#include "XReportFile.h"

#include "XFileReplacement.h"

#include <base/native/XDiskSync.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace
{
    constexpr int reportFileBufferSize = 32768;

    juce::Result reportFailure (const juce::File& path, const juce::String& reason)
    {
        return juce::Result::fail (path.getFullPathName() + ": " + reason);
    }

    juce::Result reportErrno (const juce::File& path, int error)
    {
        return reportFailure (path, std::strerror (error));
    }

    /** Writes bytes to file, which is made anew; the file is removed again
        when the writing fails. */
    juce::Result reportWriteWhole (const juce::File& file, const void* data, size_t size)
    {
        file.deleteFile();
        juce::Result result = juce::Result::ok();

        {
            juce::FileOutputStream out (file, reportFileBufferSize);

            // The stream's status carries the system's reason for a file it
            // could not open or write.
            if (out.openedOk())
            {
                out.write (data, size);
                out.flush();
            }

            if (out.failedToOpen() || ! out.getStatus().wasOk())
                result = reportFailure (file, out.getStatus().getErrorMessage());
        }

        if (result.failed())
            file.deleteFile();

        return result;
    }
}

juce::Result XReportFile::XcheckFolder (const juce::File& folder)
{
    if (folder.getFullPathName().isEmpty())
        return reportErrno (folder, ENOENT);

    const auto probe = folder.getChildFile (".kavrel_write_check_" + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64()));
    const char byte = 0;
    const auto written = reportWriteWhole (probe, &byte, 1);

    if (written.failed())
        return reportFailure (folder, written.getErrorMessage().fromLastOccurrenceOf (": ", false, false));

    probe.deleteFile();
    return juce::Result::ok();
}

juce::Result XReportFile::XcheckTarget (const juce::File& target)
{
    if (target.isDirectory())
        return reportErrno (target, EISDIR);

    return XcheckFolder (target.getParentDirectory());
}

juce::Result XReportFile::XplaceFile (const juce::File& complete, const juce::File& target)
{
    if (target.isDirectory())
    {
        complete.deleteFile();
        return reportErrno (target, EISDIR);
    }

    if (! target.getParentDirectory().isDirectory())
    {
        complete.deleteFile();
        return reportErrno (target, ENOENT);
    }

    if (XonOneFileSystem (complete, target.getParentDirectory()))
    {
        juce::String reason;
        return XmoveFileIntoPlace (complete, target, &reason) == XFileReplacement::done ? juce::Result::ok()
                                                                                       : juce::Result::fail (reason);
    }

    // No rename reaches another file system: the bytes are written there.
    juce::MemoryBlock bytes;

    if (! complete.loadFileAsData (bytes))
    {
        complete.deleteFile();
        return reportFailure (complete, "cannot be read back");
    }

    complete.deleteFile();
    return XwriteFile (target, bytes);
}

juce::Result XReportFile::XwriteFile (const juce::File& target, const juce::MemoryBlock& bytes)
{
    juce::String reason;
    const auto written = XreplaceFileThroughTemporary (target, false, [&] (juce::OutputStream& out)
    {
        return out.write (bytes.getData(), bytes.getSize());
    }, &reason);

    return written == XFileReplacement::done ? juce::Result::ok() : juce::Result::fail (reason);
}
