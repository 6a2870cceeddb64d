#pragma once

#include <juce_core/juce_core.h>

/** Waits until what the system holds of file or folder in memory is on the
    disk: a file's data and size, or a folder's entries (a rename done in it).
    Returns 0, or the system's error number (e.g. ENOENT, EIO). Any thread;
    it takes as long as the disk does. */
int XsyncToDisk (const juce::File& fileOrFolder);

/** True when both lie on one file system, where a rename can move a file
    from one to the other; false when either cannot be looked at. */
bool XonOneFileSystem (const juce::File& a, const juce::File& b);
