#pragma once

#include <model/controls/XControlBaseComponent.h>

//==============================================================================
/**
    A key or dial of a CAN panel: a control with its number on the panel
    (CONTROL_ID), set only by its element and by cloning. The two kinds
    differ only in object id and view.

    Message thread only.
*/
class XControlCANControlComponent : public XControlBaseComponent
{
public:
    XControlCANControlComponent() = default;
    ~XControlCANControlComponent() override = default;

    /** The base only; the control id stays. */
    void XobjectInitialize() override;
    void XobjectClone (XBaseObject* target, bool copy) override;
    bool XloadXMLAttribute (juce::XmlElement* element) override;
    bool XupdateXMLAttribute (juce::OutputStream* stream, bool withDefinition, bool olderPanelForm) override;
    /** The base rows less "Show Value Unit". */
    bool XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool dragAndDrop) override;

    juce::uint8 controlID = 0;      ///< CONTROL_ID

    static const juce::String C_canControlIDTag;

private:
    JUCE_DECLARE_NON_COPYABLE (XControlCANControlComponent)
};

/** A key of a CAN panel. */
class XControlCANButtonComponent : public XControlCANControlComponent
{
public:
    XControlCANButtonComponent() = default;
    ~XControlCANButtonComponent() override = default;
};

/** A dial of a CAN panel. */
class XControlCANDialComponent : public XControlCANControlComponent
{
public:
    XControlCANDialComponent() = default;
    ~XControlCANDialComponent() override = default;
};
