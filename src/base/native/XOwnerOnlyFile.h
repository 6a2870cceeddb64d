#pragma once

#include <juce_core/juce_core.h>

/** Replaces whatever is at file by a new empty file that only the user may read
    and write, so recorders that can hold device credentials are never readable
    by other accounts, not even for a moment. Returns false when it could not be
    created. */
bool XcreateOwnerOnlyFile (const juce::File& file);
