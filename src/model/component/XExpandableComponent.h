#pragma once

#include "XSizableComponent.h"

//==============================================================================
/**
    A sizable component that can stand for a whole run of widgets, one per
    channel of a DSP module: the settings by which an expandable control-panel
    page repeats it per input, output, band or card, binds it to a module's
    last channel, and gives it per-channel display names.

    The settings are stored, cloned and saved here; the expandable page acts on
    them. Copies the page makes carry multiChannelCopy, which is neither saved
    nor cloned, so the page can remove them before it expands again.

    Attributes after those of XSizableComponent: a flag only as "TRUE", a
    number only when not 0, CHANNEL_DIRECTION only when some per-channel
    repetition (input, output or frequency) is on, and with HAS_DYN_NAME one
    "DYN_NAME_"i for every non-empty name i from 0 to 256.

    Message thread only.
*/
class XExpandableComponent : public XSizableComponent
{
public:
    XExpandableComponent() = default;
    ~XExpandableComponent() override = default;

    //==============================================================================
    /** Every setting off or 0, no names; then the sizable initialisation. */
    void XobjectInitialize() override;

    /** The sizable part, then every setting but multiChannelCopy when target is
        expandable (logged at ERROR otherwise); the names are copied. */
    void XobjectClone (XBaseObject* target, bool copy) override;

    /** The sizable attributes, then the settings. The names are replaced: with
        HAS_DYN_NAME "TRUE" they become the 257 values of "DYN_NAME_0" to
        "DYN_NAME_256" (absent ones empty), otherwise none. True. */
    bool XloadXMLAttribute (juce::XmlElement* element) override;

    bool XupdateXMLAttribute (juce::OutputStream* stream, bool second, bool third) override;

    //==============================================================================
    /** Copies hasDynName and the names into target when it is expandable
        (logged at ERROR otherwise). Control widgets carry their channel
        binding along. */
    virtual void XcloneDynamicDisplayNames (XBaseObject* target);

    /** No per-channel names any more. */
    virtual void XclearDynamicDisplayNames();

    //==============================================================================
    bool hasDynName = false;            ///< HAS_DYN_NAME
    juce::StringArray dynDisplayNames;  ///< position i names channel i
    bool perChInput = false;            ///< PER_INPUT
    bool perChOutput = false;           ///< PER_OUTPUT
    bool perChFreq = false;             ///< PER_FREQUENCY
    bool perChCard = false;             ///< PER_CARD
    bool multiChannelCopy = false;      ///< made by the expansion; never saved or cloned
    int dynMaxOffset = 0;               ///< DYN_MAX_OFFSET, added to the last channel
    bool dynInputMax = false;           ///< DYN_INPUT_MAX
    bool dynOutputMax = false;          ///< DYN_OUTPUT_MAX
    bool dynFreqMax = false;            ///< DYN_FREQ_MAX
    bool dynInputLabel = false;         ///< DYN_INPUT_LABEL
    bool dynOutputLabel = false;        ///< DYN_OUTPUT_LABEL
    bool perChDirVertical = false;      ///< CHANNEL_DIRECTION "Vertical", else "Horizontal"
    int multiXOffset = 0;               ///< MULTI_X_OFFSET
    int multiYOffset = 0;               ///< MULTI_Y_OFFSET

    static const juce::String C_dynMaxOffsetTag;
    static const juce::String C_dynInputMaxTag;
    static const juce::String C_dynOutputMaxTag;
    static const juce::String C_dynFreqMaxTag;
    static const juce::String C_dynInputLabelTag;
    static const juce::String C_dynOutputLabelTag;
    static const juce::String C_hasDynNameTag;
    static const juce::String C_perChInputTag;
    static const juce::String C_perChOutputTag;
    static const juce::String C_perChFreqTag;
    static const juce::String C_perChCardTag;
    static const juce::String C_perChDirTag;
    static const juce::String C_multiXOffsetTag;
    static const juce::String C_multiYOffsetTag;

    static const juce::String C_dynNamePrefix;      ///< "DYN_NAME_"
    static const juce::String C_verticalText;       ///< "Vertical"
    static const juce::String C_horizontalText;     ///< "Horizontal"

    /** Names 0 to 256 are read and written. */
    static constexpr int C_numDynNames = 257;

private:
    JUCE_DECLARE_NON_COPYABLE (XExpandableComponent)
};
