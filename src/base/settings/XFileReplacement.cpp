#include "XFileReplacement.h"

#include <base/native/XEmptyFile.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

XFileReplacement XreplaceFileThroughTemporary (const juce::File& target, bool ownerOnly,
                                               const std::function<bool (juce::OutputStream&)>& write,
                                               juce::String* reason)
{
    const auto failed = [&] (XFileReplacement how, const juce::String& why)
    {
        if (reason != nullptr)
            *reason = target.getFullPathName() + ": " + why;

        return how;
    };

    if (target.getFullPathName().isEmpty() || target.isDirectory())
        return failed (XFileReplacement::cannotReplace, std::strerror (target.isDirectory() ? EISDIR : ENOENT));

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

    if (! written)
    {
        temp.deleteFile();
        return failed (XFileReplacement::cannotWrite, why);
    }

    // rename() replaces the target in one step, where juce::File::moveFileTo
    // would delete it first and leave a moment without any file.
    if (std::rename (temp.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) != 0)
    {
        why = std::strerror (errno);
        temp.deleteFile();
        return failed (XFileReplacement::cannotReplace, why);
    }

    return XFileReplacement::done;
}
