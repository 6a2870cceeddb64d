#pragma once

#include <juce_core/juce_core.h>

#include <memory>

//==============================================================================
/**
    Reads an XML list that the version checker stored after downloading it from
    the host. Such a file may be cut short by a broken download, or be no XML at
    all, and is then refused as a whole rather than read in part.

    Returns the root element, or null with reason set: "File not found" when the
    file is missing or a folder, otherwise "Cannot parse " + path + ": " and why.
    Any thread.
*/
std::unique_ptr<juce::XmlElement> XreadDownloadedListFile (const juce::File& file, juce::String& reason);
