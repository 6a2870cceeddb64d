/*
 * Holds two separately sized byte buffers that the caller fills through the returned pointers.
 * Both create methods share one helper, while hash and cache file read the configuration buffer
 * alone, so fill it before either call.
 */
#include "XOstrevinPanelConfig.h"
#include "XCompiledImage.h"

namespace
{
    using CE = XCompiledImage;

    const juce::String ostrevinPanelConfigWriteCaller ("XOstrevinPanelConfig->XwriteToCacheFile");
    const juce::String ostrevinPanelConfigRemovalMessage ("error removing old netlist File:");

    // Zeroed, so that a caller who fills less than it asked for never sends or
    // hashes stale heap bytes.
    juce::uint8* replace (juce::HeapBlock<juce::uint8>& block, juce::uint32& storedSize, juce::uint32 size)
    {
        // Pointers handed out earlier for this block dangle from here on.
        block.free();

        if (size > 0)
            block.calloc (size);

        storedSize = size;
        return block.get();
    }
}

XOstrevinPanelConfig::XOstrevinPanelConfig() = default;
XOstrevinPanelConfig::~XOstrevinPanelConfig() = default;

juce::uint8* XOstrevinPanelConfig::XcreatePanelConfigBuffer (juce::uint32 size)
{
    return replace (config, configSize, size);
}

juce::uint8* XOstrevinPanelConfig::XcreatePanelGenericProtocolBuffer (juce::uint32 size)
{
    return replace (genericProtocol, genericProtocolSize, size);
}

juce::String XOstrevinPanelConfig::XgenerateHash()
{
    // The size is stored even when the allocation yields null, so a null buffer is hashed as 0
    // bytes instead of being read for configSize bytes.
    hash = CE::XhashText (config.get(), config == nullptr ? 0 : configSize);
    return hash;
}

bool XOstrevinPanelConfig::XwriteToCacheFile()
{
    return CE::XwriteCacheFile (deviceID, CE::C_panelSuffix, ostrevinPanelConfigWriteCaller, ostrevinPanelConfigRemovalMessage,
                                config.get(), config == nullptr ? 0 : configSize);
}
