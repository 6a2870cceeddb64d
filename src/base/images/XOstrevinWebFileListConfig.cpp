/*
 * Collects source and destination pairs in parallel string arrays, one pair of arrays for files
 * and one for resources.
 */
#include "XOstrevinWebFileListConfig.h"

XOstrevinWebFileListConfig::XOstrevinWebFileListConfig() = default;
XOstrevinWebFileListConfig::~XOstrevinWebFileListConfig() = default;

void XOstrevinWebFileListConfig::XaddFileNameToList (const juce::String& source, const juce::String& destination)
{
    // Both adds are unconditional, duplicates included; skipping one side would shift every later
    // pair.
    fileSources.add (source);
    fileDestinations.add (destination);
}

void XOstrevinWebFileListConfig::XaddResourceNameToList (const juce::String& resourceName,
                                                        const juce::String& destination)
{
    resourceNames.add (resourceName);
    resourceDestinations.add (destination);
}

void XOstrevinWebFileListConfig::XclearArrays()
{
    fileSources.clear();
    fileDestinations.clear();
    resourceNames.clear();
    resourceDestinations.clear();
}
