#include "XOstrevinPanelImageConfig.h"

const juce::String XOstrevinPanelImageConfig::C_imageNamePrefix ("PanelImage_");

XOstrevinPanelImageConfig::XOstrevinPanelImageConfig() = default;
XOstrevinPanelImageConfig::~XOstrevinPanelImageConfig() = default;

juce::String XOstrevinPanelImageConfig::XsetNextImage (juce::MemoryBlock* image)
{
    // A null entry would reach the push, which sends every listed block.
    jassert (image != nullptr);

    if (image == nullptr)
        return {};

    images.add (image);
    return C_imageNamePrefix + juce::String (images.size());
}
