#pragma once

#include <model/controls/XControlBaseComponent.h>
#include <model/controls/XControlMiniControlSettings.h>

//==============================================================================
/**
    A key or dial of a mini wall panel: its slot (CONTROLLER_ID, numbered by
    the model's template from 0, keys before the dial) and its label. The
    mini page's compile reads the slot and the key's reverse sense through
    XControlMiniControlSettings.

    Message thread only.
*/
class XControlMiniControlComponent : public XControlBaseComponent,
                                     public XControlMiniControlSettings
{
public:
    XControlMiniControlComponent() = default;
    ~XControlMiniControlComponent() override = default;

    /** reverse 0, then the base; slot and label stay. */
    void XobjectInitialize() override;
    void XobjectClone (XBaseObject* target, bool copy) override;
    bool XloadXMLAttribute (juce::XmlElement* element) override;
    bool XupdateXMLAttribute (juce::OutputStream* stream, bool withDefinition, bool olderPanelForm) override;
    bool XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool dragAndDrop) override;
    bool XupdatePropertyAttributes (KavrelPropertyID id, juce::var& value) override;

    juce::uint8 XgetControllerID() const override   { return controllerID; }
    juce::uint8 XgetReverseFlag() const override    { return reverse; }

    //==============================================================================
    juce::uint8 reverse = 0;            ///< REVERSE, written by the key only
    juce::uint8 controllerID = 0;       ///< CONTROLLER_ID
    juce::String label;                 ///< MINI_LABEL

    static const juce::String C_miniControlIDTag;
    static const juce::String C_miniLabelTag;

private:
    JUCE_DECLARE_NON_COPYABLE (XControlMiniControlComponent)
};

//==============================================================================
/** A key of a mini wall panel: toggles its parameter, or sends actionValue
    when acting as an action button (AS_ACTION); may work reversed. */
class XControlMiniButtonComponent : public XControlMiniControlComponent
{
public:
    XControlMiniButtonComponent() = default;
    ~XControlMiniButtonComponent() override = default;

    bool XloadXMLAttribute (juce::XmlElement* element) override;
    bool XupdateXMLAttribute (juce::OutputStream* stream, bool withDefinition, bool olderPanelForm) override;
    bool XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool dragAndDrop) override;
    bool XupdatePropertyAttributes (KavrelPropertyID id, juce::var& value) override;

    bool asAction = false;              ///< AS_ACTION

    static const juce::String C_miniInvertTag;
    static const juce::String C_miniAsActionTag;

    /** Label rows of the behaviour choices. */
    static constexpr int C_actAsActionLabelRow = 780;
    static constexpr int C_actAsToggleLabelRow = 781;

private:
    JUCE_DECLARE_NON_COPYABLE (XControlMiniButtonComponent)
};

//==============================================================================
/** A dial of a mini wall panel; nothing beyond the mini control. */
class XControlMiniDialComponent : public XControlMiniControlComponent
{
public:
    XControlMiniDialComponent() = default;
    ~XControlMiniDialComponent() override = default;

private:
    JUCE_DECLARE_NON_COPYABLE (XControlMiniDialComponent)
};
