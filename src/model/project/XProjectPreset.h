#pragma once

#include <model/component/XComponent.h>

//==============================================================================
/**
    One preset of the whole project: a number every DSP device keeps its own
    module values under, a name the user sees and a no-mute setting. The
    project's preset container owns it and keeps ids and names unique.

    Saved as PROJECT_PRESET: the component attributes, then ID, NAME (escaped)
    and NOMUTE ("TRUE" or "FALSE"), except for id 200, which stands for "no
    preset data" and is written with the component attributes alone; an element
    without ID reads back as 200.

    @code
    <PROJECT_PRESET DEF_ID="78101" COMP_ID="2" DISPLAY_ORDER="1" ID="3" NAME="Evening" NOMUTE="FALSE">
    </PROJECT_PRESET>
    @endcode

    Message thread only.
*/
class XProjectPreset : public XComponent
{
public:
    XProjectPreset() = default;
    ~XProjectPreset() override = default;

    /** Empty name, id 1000, no-mute on; then the component's initialisation. */
    void XobjectInitialize() override;

    /** The component part, then name, id and no-mute when target is a preset
        (logged at ERROR otherwise). */
    void XobjectClone (XBaseObject* target, bool copy) override;

    /** The attributes only: a preset has no children. */
    bool XloadXML (juce::XmlElement* element) override;

    /** The component attributes, NAME (absent: empty), ID (absent: 200, low 16
        bits kept) and NOMUTE (exactly "TRUE"). True. */
    bool XloadXMLAttribute (juce::XmlElement* element) override;

    /** "\n<PROJECT_PRESET", the attributes, ">", "\n</PROJECT_PRESET>"; false
        at the first failed write. */
    bool XupdateXML (juce::OutputStream* stream, bool full, bool second, bool third) override;

    bool XupdateXMLAttribute (juce::OutputStream* stream, bool second, bool third) override;

    //==============================================================================
    juce::String presetName;                    ///< NAME
    uint16_t presetID = C_newPresetID;          ///< ID
    bool noMute = true;                         ///< NOMUTE

    static constexpr KavrelObjectID C_objectID = 78101;
    static constexpr uint16_t C_newPresetID = 1000;     ///< a preset never given a number
    static constexpr uint16_t C_noDataPresetID = 200;   ///< written without its preset attributes

    static const juce::String C_elementName;    ///< "PROJECT_PRESET"
    static const juce::String C_presetIDTag;    ///< " ID=\""
    static const juce::String C_presetNameTag;  ///< " NAME=\""
    static const juce::String C_noMuteTag;      ///< " NOMUTE=\""

private:
    JUCE_DECLARE_NON_COPYABLE (XProjectPreset)
};
