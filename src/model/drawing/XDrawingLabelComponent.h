#pragma once

#include <model/component/XDrawingComponent.h>

//==============================================================================
/**
    A box of text: a title, a caption beside a control, a note.

    Labels in a per-module panel template also hold dynamicLabelText, a
    template with channel placeholders from which the panel expansion makes
    labelText for each copy; the placeholders are the C_*Substitude* texts.

    Object ids 70010 (sheets and schematics) and 112100 (panels); 60 x 20 when
    new. Attributes after the base: LABEL_TEXT and DYNAMIC_LABEL_TEXT, each
    escaped and only when not empty. An older element without LABEL_TEXT
    (or with an empty one) gives its text in NAME. Row 33 "Label Text".

    In a DXF drawing: the box filled with the object colour, its outline in
    the border colour (both with corner radius 4) and the text centred in the
    text colour, half the font size high. The template is not drawn.

    Message thread only.
*/
class XDrawingLabelComponent : public XDrawingComponent
{
public:
    XDrawingLabelComponent() = default;
    /** The object's object-list entry, then its HTML fragment. */
    bool XgenerateWebFiles (juce::OutputStream* html, juce::OutputStream* js,
                            XWebControlHash& map, int& pageIndex, int& objectIndex) override;
    ~XDrawingLabelComponent() override = default;

    /** Empties labelText; the template is left as it is. */
    void XobjectInitialize() override;

    /** The expandable part, then both texts when target is a label (logged at
        ERROR otherwise). */
    void XobjectClone (XBaseObject* target, bool copy) override;

    bool XloadXMLAttribute (juce::XmlElement* element) override;
    bool XupdateXMLAttribute (juce::OutputStream* stream, bool second, bool third) override;

    bool XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool dragAndDrop) override;

    /** Takes 33 (labelText only), marking the owners modified. */
    bool XupdatePropertyAttributes (KavrelPropertyID id, juce::var& value) override;

    bool XprintDXFAttribute (juce::OutputStream* stream, juce::Point<int>* origin,
                             juce::Point<int>* extent, unsigned int& handle, unsigned int colour) override;

    //==============================================================================
    juce::String labelText;             ///< the text shown
    juce::String dynamicLabelText;      ///< the per-channel template; empty in ordinary labels

    static const juce::String C_labelTextTag;       ///< " LABEL_TEXT=\""
    static const juce::String C_labelDynTextTag;    ///< " DYNAMIC_LABEL_TEXT=\""
    static const juce::String C_labelNameTag;       ///< " NAME=\"", read from older elements only

    static const juce::String C_inputSubstitudeString;            ///< "#i": the copy's input channel
    static const juce::String C_outputSubstitudeString;           ///< "#o": the copy's output channel
    static const juce::String C_frequencySubstitudeString;        ///< "#f": the copy's band
    static const juce::String C_frequencyStringSubtitudeString;   ///< "#GEQFrequency": the band's frequency text

    static constexpr unsigned short C_cornerRadius = 4;

private:
    JUCE_DECLARE_NON_COPYABLE (XDrawingLabelComponent)
};
