#pragma once

#include <juce_core/juce_core.h>

//==============================================================================
/**
    The images a panel description refers to, in the order the panel compile
    met them. The compile writes the name XsetNextImage returns into the panel
    description where the image is used, and the push sends the blocks in the
    same order under those names.

    The blocks belong to the image objects of the panel; this list only points
    at them, so they must outlive it (the compile and push run while the
    project holds them). Filled by one thread, then shared by counted reference.
*/
class XOstrevinPanelImageConfig : public juce::ReferenceCountedObject
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<XOstrevinPanelImageConfig>;

    XOstrevinPanelImageConfig();
    ~XOstrevinPanelImageConfig() override;

    void XsetDeviceID (juce::uint64 newDeviceID) noexcept   { deviceID = newDeviceID; }
    juce::uint64 XgetDeviceID() const noexcept              { return deviceID; }

    /** Appends the block (not copied) and returns its name, "PanelImage_"
        followed by the number of images now held (1 for the first). A null
        block is not appended and gives the empty text. */
    juce::String XsetNextImage (juce::MemoryBlock* image);

    int XgetNumImages() const noexcept                  { return images.size(); }

    /** The image at index in the order added; null for an index out of range. */
    juce::MemoryBlock* XgetImage (int index) const noexcept  { return images[index]; }

    static const juce::String C_imageNamePrefix;        ///< "PanelImage_"

private:
    juce::uint64 deviceID = 0;
    juce::Array<juce::MemoryBlock*> images;

    JUCE_DECLARE_NON_COPYABLE (XOstrevinPanelImageConfig)
};
