#pragma once

#include <juce_core/juce_core.h>

/** The file the system reaches at file's path: every symbolic link on the way
    followed, the folders' included, and "." and ".." steps taken. An empty
    file when nothing exists there, when a link dangles or loops, or when the
    path is empty. Checking that a name stays inside a folder compares these,
    as a link inside the folder may lead anywhere. Any thread. */
juce::File XresolveLinks (const juce::File& file);
