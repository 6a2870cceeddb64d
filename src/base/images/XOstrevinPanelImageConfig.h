#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <vector>

//==============================================================================
/**
    The images a panel description refers to, in the order the panel compile
    met them. The compile writes the name XsetNextImage returns into the panel
    description where the image is used, and the push sends the blocks in the
    same order under those names.

    The list shares the ownership of each block with the image object it came
    from, so a page edited (or deleted) during a push cannot free bytes the
    push still sends; image objects replace their blocks rather than change
    them. Filled by one thread, then shared by counted reference.
*/
class XOstrevinPanelImageConfig : public juce::ReferenceCountedObject
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<XOstrevinPanelImageConfig>;

    XOstrevinPanelImageConfig();
    ~XOstrevinPanelImageConfig() override;

    void XsetDeviceID (juce::uint64 newDeviceID) noexcept   { deviceID = newDeviceID; }
    juce::uint64 XgetDeviceID() const noexcept              { return deviceID; }

    /** Appends the block (shared, not copied) and returns its name,
        "PanelImage_" followed by the number of images now held (1 for the
        first). A null block is not appended and gives the empty text. */
    juce::String XsetNextImage (std::shared_ptr<const juce::MemoryBlock> image);

    int XgetNumImages() const noexcept                  { return (int) images.size(); }

    /** The image at index in the order added; null for an index out of range. */
    std::shared_ptr<const juce::MemoryBlock> XgetImage (int index) const
    {
        return juce::isPositiveAndBelow (index, (int) images.size()) ? images[(size_t) index] : nullptr;
    }

    static const juce::String C_imageNamePrefix;        ///< "PanelImage_"

private:
    juce::uint64 deviceID = 0;
    std::vector<std::shared_ptr<const juce::MemoryBlock>> images;

    JUCE_DECLARE_NON_COPYABLE (XOstrevinPanelImageConfig)
};
