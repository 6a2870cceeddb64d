#include "XCacheFileName.h"

bool XisBareCacheFileName (const juce::String& name)
{
    return name.isNotEmpty()
        && ! name.containsAnyOf ("/\\")
        && ! name.contains ("..");
}

juce::File XresolveCacheFile (const juce::File& cacheFolder, const juce::String& name)
{
    if (! XisBareCacheFileName (name) || cacheFolder == juce::File())
        return {};

    const auto file = cacheFolder.getChildFile (name);

    // getChildFile resolves "." and a leading "~" itself; only a direct child counts.
    if (file.getParentDirectory() != cacheFolder || file == cacheFolder)
        return {};

    return file;
}
