#include "XFileReplacement.h"

#include <base/native/XDiskSync.h>
#include <base/native/XEmptyFile.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace
{
    XFileReplacement xfileReplacementFailed (const juce::File& target, XFileReplacement how, const juce::String& why,
                                             juce::String* reason)
    {
        if (reason != nullptr)
            *reason = target.getFullPathName() + ": " + why;

        return how;
    }
}

XFileReplacement XreplaceFileThroughTemporary (const juce::File& target, bool ownerOnly,
                                               const std::function<bool (juce::OutputStream&)>& write,
                                               juce::String* reason,
                                               const std::function<bool (const juce::File& written)>& accept)
{
    if (target.getFullPathName().isEmpty() || target.isDirectory())
        return xfileReplacementFailed (target, XFileReplacement::cannotReplace,
                                       std::strerror (target.isDirectory() ? EISDIR : ENOENT), reason);

    const auto temp = target.getSiblingFile ("temp_" + target.getFileName());
    bool written = false;
    juce::String why;

    if (XcreateEmptyFile (temp, ownerOnly))
    {
        juce::FileOutputStream out (temp, 32768);

        if (out.openedOk())
        {
            written = (write == nullptr || write (out));

            if (written)
            {
                out.flush();
                written = out.getStatus().wasOk();
            }
        }

        // The stream's status carries the system's reason for a file it
        // could not open or write.
        why = out.getStatus().getErrorMessage();
    }
    else
    {
        why = std::strerror (errno);
    }

    if (written && accept != nullptr && ! accept (temp))
    {
        written = false;
        why = "refused";
    }

    if (! written)
    {
        temp.deleteFile();
        return xfileReplacementFailed (target, XFileReplacement::cannotWrite, why, reason);
    }

    return XmoveFileIntoPlace (temp, target, reason);
}

XFileReplacement XmoveFileIntoPlace (const juce::File& complete, const juce::File& target, juce::String* reason)
{
    const auto failed = [&] (XFileReplacement how, int error)
    {
        complete.deleteFile();
        return xfileReplacementFailed (target, how, std::strerror (error), reason);
    };

    if (target.getFullPathName().isEmpty() || target.isDirectory())
        return failed (XFileReplacement::cannotReplace, target.isDirectory() ? EISDIR : ENOENT);

    // Without it a power cut soon after the rename can leave the new name
    // on an empty file: the system may write the folder before the data.
    if (const int error = XsyncToDisk (complete); error != 0)
        return failed (XFileReplacement::cannotWrite, error);

    // rename() replaces the target in one step, where juce::File::moveFileTo
    // would delete it first and leave a moment without any file.
    if (std::rename (complete.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) != 0)
        return failed (XFileReplacement::cannotReplace, errno);

    // The new file is in place whatever comes of this: a folder whose file
    // system cannot be synced keeps the rename as the system writes it out.
    XsyncToDisk (target.getParentDirectory());
    return XFileReplacement::done;
}
