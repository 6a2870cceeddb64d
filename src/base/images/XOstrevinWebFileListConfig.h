#pragma once

#include <juce_core/juce_core.h>

//==============================================================================
/**
    What a site-manager push sends besides the panel images: local files and
    embedded resources, each paired with the path under which the device keeps
    it. Index i of a source array pairs with index i of its destination array.

    The push clears the arrays, adds its project files (e.g. the project
    configuration under "../conf/" + file name) and its web style and script
    resources (under "styles/" and "javascript/" + resource file name), then
    sends every pair. Filled by one thread, then shared by counted reference.
*/
class XOstrevinWebFileListConfig : public juce::ReferenceCountedObject
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<XOstrevinWebFileListConfig>;

    XOstrevinWebFileListConfig();
    ~XOstrevinWebFileListConfig() override;

    void XsetDeviceID (juce::uint64 newDeviceID) noexcept   { deviceID = newDeviceID; }
    juce::uint64 XgetDeviceID() const noexcept              { return deviceID; }

    /** Appends a local file (full path) and its path on the device. */
    void XaddFileNameToList (const juce::String& source, const juce::String& destination);

    /** Appends an embedded resource (by name) and its path on the device. */
    void XaddResourceNameToList (const juce::String& resourceName, const juce::String& destination);

    /** Empties all four arrays. */
    void XclearArrays();

    const juce::StringArray& XgetFileSources() const noexcept           { return fileSources; }
    const juce::StringArray& XgetFileDestinations() const noexcept      { return fileDestinations; }
    const juce::StringArray& XgetResourceNames() const noexcept         { return resourceNames; }
    const juce::StringArray& XgetResourceDestinations() const noexcept  { return resourceDestinations; }

private:
    juce::uint64 deviceID = 0;
    juce::StringArray fileSources, fileDestinations, resourceNames, resourceDestinations;

    JUCE_DECLARE_NON_COPYABLE (XOstrevinWebFileListConfig)
};
