#pragma once

#include "XGUIControlComponent.h"

//==============================================================================
/**
    The view of one wall-controller item (XControlDravoControlComponent): a
    mock-up of the item as the controller's monochrome menu shows it, a label
    line (text, or the 128 x 24 one-bit bitmap) over the widget of its action
    type (toggle, action, slider, list, momentary); an item of no type is a
    grey frame with its label.

    The property sheet edits the label and its bitmap within the device's
    limits (ten characters; a picture of at most 128 x 24 pixels, at most
    2,097,152 bytes, that decodes). Edit mode adds "Clear Control" (90),
    which makes the item "Item n" of no type again. Dropping a project preset
    on an empty item makes it an action recalling the preset; dropping a
    control view makes it a toggle, action, slider or list bound to the
    control's parameters.

    Message thread only.
*/
class XGUIControlDravoComponent : public XGUIControlComponent
{
public:
    using XGUIControlComponent::XGUIControlComponent;
    ~XGUIControlDravoComponent() override = default;

    /** The model's rows, then 205 and either 206 and 207 or 33. */
    bool XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool dragAndDrop) override;

    /** The model's edit first; else 205, 206 (bitmap label text) and 207
        (bitmap picture file); a refused entry shows a warning and gives false. */
    bool XupdatePropertyAttributes (KavrelPropertyID id, juce::var& newValue) override;

    bool XpreparePopup (juce::PopupMenu* menu) override;
    void XperformPopupAction (int id) override;
    void paint (juce::Graphics& g) override;
    bool xcheckDropOkay (XDragAndDropData* data) override;
    bool xperformDrop (XDragAndDropData* data) override;

    /** Draws the label line: the bitmap's ink pixels, or the text. */
    void xdrawItemLabel (juce::Graphics& g);

    /** Renders label into bytes (see XGUIDravoLabelBitmap::XrenderText). */
    static void xconvertPNGImageFromLabel (const juce::String& label, juce::MemoryBlock& bytes);

    /** Menu id of "Clear Control". */
    static constexpr int C_menuClearControl = 90;

private:
    bool xeditBitmapLabel (const juce::String& text);
    bool xeditBitmapFile (const juce::String& name);

    /** The bitmap drawn once and reused while its bytes stay the same. */
    juce::Image labelPreview;
    juce::MemoryBlock labelPreviewSource;

    JUCE_DECLARE_NON_COPYABLE (XGUIControlDravoComponent)
};
