#pragma once

#include <juce_core/juce_core.h>

#include <functional>

/** How a replacement through a temporary file ended. */
enum class XFileReplacement
{
    done,
    cannotWrite,     ///< the temporary file could not be created, opened or completely written
    cannotReplace    ///< it was written but could not take the target's place
};

/** Writes a file the safe way: write() fills "temp_" + name beside target (a
    32768-byte stream buffer), and only a complete temporary file replaces the
    target, in one rename, so the target is never missing or half written. With
    ownerOnly the file is readable by the user only. A failed attempt removes
    the temporary file and leaves the target as it was.

    write returns false at the first failed write. When reason is given, a
    failure fills it with target's path and the system's reason, e.g.
    "/home/ann/Hall.dxf: Permission denied". Any thread; two writers of the
    same target must not overlap (they would share the temporary file). */
XFileReplacement XreplaceFileThroughTemporary (const juce::File& target, bool ownerOnly,
                                               const std::function<bool (juce::OutputStream&)>& write,
                                               juce::String* reason = nullptr);
