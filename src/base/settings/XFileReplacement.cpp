#include "XFileReplacement.h"

#include <base/native/XEmptyFile.h>

#include <cstdio>

XFileReplacement XreplaceFileThroughTemporary (const juce::File& target, bool ownerOnly,
                                               const std::function<bool (juce::OutputStream&)>& write)
{
    if (target.getFullPathName().isEmpty() || target.isDirectory())
        return XFileReplacement::cannotReplace;

    const auto temp = target.getSiblingFile ("temp_" + target.getFileName());
    bool written = false;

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
    }

    if (! written)
    {
        temp.deleteFile();
        return XFileReplacement::cannotWrite;
    }

    // rename() replaces the target in one step, where juce::File::moveFileTo
    // would delete it first and leave a moment without any file.
    if (std::rename (temp.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) != 0)
    {
        temp.deleteFile();
        return XFileReplacement::cannotReplace;
    }

    return XFileReplacement::done;
}
