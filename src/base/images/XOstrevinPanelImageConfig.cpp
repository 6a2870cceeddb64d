#include "XOstrevinPanelImageConfig.h"

const juce::String XOstrevinPanelImageConfig::C_imageNamePrefix ("PanelImage_");

XOstrevinPanelImageConfig::XOstrevinPanelImageConfig() = default;
XOstrevinPanelImageConfig::~XOstrevinPanelImageConfig() = default;

juce::String XOstrevinPanelImageConfig::XsetNextImage (std::shared_ptr<const juce::MemoryBlock> image)
{
    // A null entry would reach the push, which sends every listed block.
    jassert (image != nullptr);

    if (image == nullptr)
        return {};

    images.push_back (std::move (image));
    return C_imageNamePrefix + juce::String ((int) images.size());
}
