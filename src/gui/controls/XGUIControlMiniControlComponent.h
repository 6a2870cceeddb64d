#pragma once

#include "XGUIControlComponent.h"

class XDSPParameterDefinition;

//==============================================================================
/**
    The slots standing for the keys and dials of a mini wall panel and of a
    CAN-bus panel. A slot draws no widget: it is green while a parameter is
    assigned to it and pink while empty (a mini slot also shows its label).
    The design work is dropping control views onto it in edit mode; each slot
    takes only parameters its hardware drives, as the parameter definition's
    mini-control type says (a key: button or dial-button; a dial: dial or
    dial-button), of the maker-DSP family of its panel (mini: DSP type 0;
    CAN: DSP type 1 of the panel's own device). An empty mini key also takes
    a project preset, which makes it a preset-recall key.

    Edit mode adds "Clear Control" (90) to the menu.

    Message thread only.
*/
class XGUIControlHardwareSlotComponent : public XGUIControlComponent
{
public:
    using XGUIControlComponent::XGUIControlComponent;

    bool XpreparePopup (juce::PopupMenu* menu) override;
    void XperformPopupAction (int id) override;
    void paint (juce::Graphics& g) override;
    bool xcheckDropOkay (XDragAndDropData* data) override;

    /** Menu id of "Clear Control". */
    static constexpr int C_menuClearControl = 90;

protected:
    /** The slot's DSP type (0 mini, 1 CAN). */
    virtual int xslotDSPType() const = 0;

    /** Whether the slot's hardware drives a mini-control type. */
    virtual bool xacceptsMiniType (int miniType) const = 0;

    /** Whether a dragged parameter of that device project id may go here. */
    virtual bool xacceptsDevice (unsigned short deviceProjectID) const   { juce::ignoreUnused (deviceProjectID); return true; }

    /** Whether the slot draws its label. */
    virtual bool xshowsLabel() const                                      { return false; }

    /** Whether a dragged preset may go here. */
    virtual bool xacceptsPreset() const                                   { return false; }
};

//==============================================================================
/** The base of the mini panel's slots: DSP type 0, with the label. */
class XGUIControlMiniControlComponent : public XGUIControlHardwareSlotComponent
{
public:
    using XGUIControlHardwareSlotComponent::XGUIControlHardwareSlotComponent;

protected:
    int xslotDSPType() const override       { return 0; }
    bool xshowsLabel() const override       { return true; }
};

/** A mini panel key (501312): buttons and dial-buttons, or a project preset. */
class XGUIControlMiniButtonComponent : public XGUIControlMiniControlComponent
{
public:
    using XGUIControlMiniControlComponent::XGUIControlMiniControlComponent;

    /** A preset becomes a preset-recall parameter; a control first sets the
        key's action flag and value from the dragged control, then merges. */
    bool xperformDrop (XDragAndDropData* data) override;

protected:
    bool xacceptsMiniType (int miniType) const override    { return miniType == 2 || miniType == 3; }
    bool xacceptsPreset() const override                   { return true; }
};

/** A mini panel dial (501313): dials and dial-buttons. */
class XGUIControlMiniDialComponent : public XGUIControlMiniControlComponent
{
public:
    using XGUIControlMiniControlComponent::XGUIControlMiniControlComponent;

protected:
    bool xacceptsMiniType (int miniType) const override    { return miniType == 1 || miniType == 3; }
};

//==============================================================================
/** The base of the CAN panel's slots: DSP type 1, the panel's own device, no label. */
class XGUIControlCANControlComponent : public XGUIControlHardwareSlotComponent
{
public:
    using XGUIControlHardwareSlotComponent::XGUIControlHardwareSlotComponent;

protected:
    int xslotDSPType() const override       { return 1; }
    bool xacceptsDevice (unsigned short deviceProjectID) const override;
};

/** A CAN panel key (501320). */
class XGUIControlCANButtonComponent : public XGUIControlCANControlComponent
{
public:
    using XGUIControlCANControlComponent::XGUIControlCANControlComponent;

protected:
    bool xacceptsMiniType (int miniType) const override    { return miniType == 2 || miniType == 3; }
};

/** A CAN panel dial (501321). */
class XGUIControlCANDialComponent : public XGUIControlCANControlComponent
{
public:
    using XGUIControlCANControlComponent::XGUIControlCANControlComponent;

protected:
    bool xacceptsMiniType (int miniType) const override    { return miniType == 1 || miniType == 3; }
};

//==============================================================================
/** What the hardware slots and the wall-controller items share. */
struct XGUIControlPanelItem
{
    /** In edit mode: a separator, "Clear Control" (90, enabled only while
        control has a parameter) and another separator. */
    static void XaddClearControlEntry (juce::PopupMenu& menu, KavrelGUIOperatingMode mode, const XControlBaseComponent* control);

    /** The preset a drag of kind 14 carries, or null. */
    static class XProjectPreset* XpresetOf (XDragAndDropData* data);

    /** A new recall parameter: device 0, module 1 "CPU____0", type 7,
        channel 255, aux 0, parameter 0, added to control; false (and the
        id freed) when control has a parameter already or refuses it. */
    static bool XaddPresetParameter (XControlBaseComponent& control);

    /** Whether a button type toggles or is momentary ON/OFF. */
    static bool XisToggleButtonType (int buttonType) noexcept;
};
