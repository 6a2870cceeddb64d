#pragma once

#include <juce_core/juce_core.h>

#include <functional>

/** How a replacement through a temporary file ended. */
enum class XFileReplacement
{
    done,
    cannotWrite,     ///< the temporary file could not be created, opened, completely written or put on the disk
    cannotReplace    ///< it was written but could not take the target's place
};

/** Writes a file the safe way: write() fills "temp_" + name beside target (a
    32768-byte stream buffer), and only a complete temporary file replaces the
    target, in one rename, so the target is never missing or half written.
    The temporary file's data is on the disk before the rename, and the
    rename before the return (XmoveFileIntoPlace), so that a power cut
    leaves the old file or the new one, never an empty one. With ownerOnly
    the file is readable by the user only. A failed attempt removes the
    temporary file and leaves the target as it was.

    write returns false at the first failed write. When accept is given, it
    is shown the complete temporary file, closed, and the target is replaced
    only when it returns true (cannotWrite otherwise): a read-back or a check
    of what was written. When reason is given, a failure fills it with
    target's path and the system's reason, e.g. "/home/ann/Hall.dxf:
    Permission denied". Any thread; two writers of the same target must not
    overlap (they would share the temporary file). */
XFileReplacement XreplaceFileThroughTemporary (const juce::File& target, bool ownerOnly,
                                               const std::function<bool (juce::OutputStream&)>& write,
                                               juce::String* reason = nullptr,
                                               const std::function<bool (const juce::File& written)>& accept = nullptr);

/** Puts complete, a whole file already written and closed, in target's place
    in one rename: complete's data reaches the disk first (cannotWrite when
    it cannot), and target's folder after the rename (cannotReplace when the
    rename fails). Any file at target is replaced, never removed first; a
    folder there is refused. On a failure complete is removed and target
    stays as it was; reason as for XreplaceFileThroughTemporary. Both lie on
    one file system. Any thread. */
XFileReplacement XmoveFileIntoPlace (const juce::File& complete, const juce::File& target, juce::String* reason = nullptr);
