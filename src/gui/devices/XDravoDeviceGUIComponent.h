#pragma once

#include "XDeviceGUIComponent.h"

//==============================================================================
/**
    The block of a wall controller (and of the wall plate derived from it).
    The installer picks the controller's logo as a picture file in the
    property sheet (property 208); the block turns it into the controller's
    112 x 112 one-bit logo and shows a preview of it. Its menu maps the device
    to a discovered wall controller of its model.

    Logo bitmap: 1568 bytes, 112 rows of 14 bytes from the top, the leftmost
    pixel in the most significant bit; 1 is dark (largest of red, green and
    blue at most 127, alpha ignored). A picture of w x h (at most 112 each) is
    centred: it starts at column (112 - w) / 2, row (112 - h) / 2.

    Message thread only.
*/
class XDravoDeviceGUIComponent : public XDeviceGUIComponent
{
public:
    using XDeviceGUIComponent::XDeviceGUIComponent;

    bool XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool dragAndDrop) override;

    /** The model's edits first; 208 takes a logo picture file. */
    bool XupdatePropertyAttributes (KavrelPropertyID id, juce::var& value) override;

    bool XpreparePopup (juce::PopupMenu* menu) override;
    void XperformPopupAction (int id) override;

    /** The device block, then the logo preview. */
    void paint (juce::Graphics& g) override;

    //==============================================================================
    /** The logo bitmap of image (at most 112 x 112; larger parts are cut). */
    static juce::MemoryBlock XmakeLogoBitmap (const juce::Image& image);

    /** The picture of a 1568-byte bitmap: black dark pixels on transparent;
        an invalid image for any other size. */
    static juce::Image XmakeLogoPreview (const juce::MemoryBlock& bitmap);

    /** Checks and reads the picture file at path: the logo bitmap, or false
        with the message to show. */
    static bool XreadLogoFile (const juce::String& path, juce::MemoryBlock& bitmap, juce::String& error);

    static constexpr int C_logoSize = 112;
    static constexpr int C_logoRowBytes = C_logoSize / 8;
    static constexpr int C_logoBytes = C_logoSize * C_logoRowBytes;     ///< 1568
    static constexpr juce::int64 C_maxPictureFileBytes = 2097152;
    static constexpr KavrelPropertyID C_logoProperty = KPROP_STARTUP_IMAGE_FILE_NAME;

private:
    juce::Image preview;                ///< of previewSource
    juce::MemoryBlock previewSource;

    JUCE_DECLARE_NON_COPYABLE (XDravoDeviceGUIComponent)
};
