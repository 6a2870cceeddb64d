#pragma once

#include <model/controls/XControlBaseComponent.h>

//==============================================================================
/**
    One item of a Dravo wall controller's panel: a slot (CONTROLLER_ID), a
    label of 1 to 10 characters or a bitmap in its place, and a control type
    telling the device how the item drives its parameter:
    0 none, 1 toggle, 2 action (sends actionValue), 3 slider, 4 selection
    list (at most 64 steps), 5 momentary. The property sheet shows the type
    as the code plus one.

    The wall controller reads the panel file these attributes go into, so
    their names and value forms are binding; every text is escaped.

    Message thread only.
*/
class XControlDravoControlComponent : public XControlBaseComponent
{
public:
    XControlDravoControlComponent() = default;
    ~XControlDravoControlComponent() override = default;

    //==============================================================================
    void XobjectInitialize() override;
    void XobjectClone (XBaseObject* target, bool copy) override;
    bool XloadXMLAttribute (juce::XmlElement* element) override;
    bool XupdateXMLAttribute (juce::OutputStream* stream, bool withDefinition, bool olderPanelForm) override;
    bool XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool dragAndDrop) override;
    /** Refused label lengths and selection lists show a warning box and give false. */
    bool XupdatePropertyAttributes (KavrelPropertyID id, juce::var& value) override;

    /** Kind 3: the item's own option names; otherwise the definition's. */
    const juce::StringArray& XgetParameterStringList() override;
    /** Kind 3 within [uiMin, uiMax]: the option name at (raw − uiMin) / uiStep. */
    juce::String XgetDSPDisplayStirngFromDisplayRawValue (int displayRaw) override;
    juce::String XgetDSPDisplayStringFromDSPValue (int dspRaw) override;

    //==============================================================================
    /** Stores the label as it is; the caller keeps to the row's limits. */
    void XsetDravoLabel (const juce::String& text)      { label = text; }

    /** The option names from their text form (comma-separated, apostrophes
        quoting). */
    void XsetGenericControlOptionStringList (const juce::String& text);

    /** Stores the bitmap's file name; the item is modified. */
    void XsetLabelImageFileName (const juce::String& name);

    //==============================================================================
    juce::uint8 controllerID = 0;       ///< CONTROLLER_ID
    juce::String label;                 ///< DRAVO_LABEL
    juce::uint8 reverse = 0;            ///< REVERSE, 0 or 1
    int controlType = 0;                ///< ACTION_TYPE
    juce::String onText;                ///< TOGGLE_ON_TEXT
    juce::String offText;               ///< TOGGLE_OFF_TEXT
    juce::StringArray optionNames;      ///< OPT_STR
    bool advancedOnly = false;          ///< ADVANCE
    bool labelAsImage = false;          ///< LABEL_IMAGE
    juce::String imageName;             ///< IMAGE
    juce::MemoryBlock imageData;        ///< IMAGE_DATA, filled by the view
    int sliderTimeout = 0;              ///< SLIDER_TIMEOUT, hours; 0 default, -1 never

    //==============================================================================
    static const juce::String C_dravoControlIDTag;
    static const juce::String C_dravoLabelTag;
    static const juce::String C_dravoInvertTag;
    static const juce::String C_dravoActionTag;
    static const juce::String C_dravoOnTextTag;
    static const juce::String C_dravoOffTextTag;
    static const juce::String C_dravoAdvanceTag;
    static const juce::String C_dravoOptionStringTag;
    static const juce::String C_dravoLabelImageTag;
    static const juce::String C_dravoImageNameTag;
    static const juce::String C_dravoImageDataTag;
    static const juce::String C_dravoSliderTimeoutTag;

    static constexpr int C_maximumLabelLength = 10;
    static constexpr juce::int64 C_maximumSelectionSteps = 64;
    /** The timeout choice "Default", stored as 0. */
    static constexpr int C_defaultTimeoutChoice = 99;

private:
    bool xsetControlType (int choice);

    JUCE_DECLARE_NON_COPYABLE (XControlDravoControlComponent)
};
