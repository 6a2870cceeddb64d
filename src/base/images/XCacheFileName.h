#pragma once

#include <juce_core/juce_core.h>

//==============================================================================
/**
    Guards for the file names that lists downloaded from the host give for their
    cache files (firmware images, design templates and their previews).

    Such a name comes from outside and is joined to a cache folder inside the
    data folder; only a bare file name may be used, so that a hostile or broken
    list can never make the program write or delete anything outside that
    folder. Every list reader and every downloader applies the same check.

    Pure functions; any thread.
*/

/** True when name is a bare file name: not empty, without "/" or "\\", without
    "..", so neither absolute nor leading out of the folder it is joined to. */
bool XisBareCacheFileName (const juce::String& name);

/** The file called name directly inside cacheFolder, or juce::File() when name
    is not a bare file name or the joined path would not lie directly inside
    cacheFolder. cacheFolder must be an absolute path. */
juce::File XresolveCacheFile (const juce::File& cacheFolder, const juce::String& name);
