#pragma once

#include <juce_core/juce_core.h>

/** Replaces whatever file is at path by a new empty file (creating missing
    parent folders). With ownerOnly only the user may read and write it, so
    files that can hold device credentials are never readable by other accounts,
    not even for a moment. Returns false when it could not be created, e.g.
    because a folder stands at the path. */
bool XcreateEmptyFile (const juce::File& file, bool ownerOnly);

/** XcreateEmptyFile with ownerOnly set. */
inline bool XcreateOwnerOnlyFile (const juce::File& file) { return XcreateEmptyFile (file, true); }
