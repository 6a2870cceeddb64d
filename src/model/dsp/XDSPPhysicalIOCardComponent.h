#pragma once

#include "XDSPModuleComponent.h"

//==============================================================================
/**
    A module of a Pelmor DSP schematic that stands for one piece of the
    processor's hardware IO: an option card in a slot, the network (Dante)
    channels, the network logic or control points, or the trigger outputs.
    It never compiles itself; the IO modules ask it for the fixed IO buffer of
    each of its points, and it resets the per-channel settings that the
    processor keeps in its hardware, system and CPU modules when it leaves its
    slot.

    The nine kinds differ in their IO type, their name, their first device
    channel and their buffers; a buffer is base + p for the network and
    trigger kinds, and (slot - 1) x per-slot + base + p for the option cards
    (per-slot: points per card, or 4 for relay and serial cards). An option
    card outside slots 1 to 24 (slot 0 from a file) answers 0xFFFF, logged,
    and resets nothing rather than wrapping into another card's buffers.

    Attributes after the DSP module's: Slot, PointsPerCard, NameOverride,
    TypeOrder.

    Made by the factory or the schematic container; not deleted or copied by
    the user. Message thread only.
*/
class XDSPPhysicalIOCardComponent : public XDSPModuleComponent
{
public:
    /** What sets the kinds apart. */
    struct XCardKind
    {
        int ioType;                 ///< KavrelIOType of the device-level points
        const char* name;           ///< the card's name; with appendSlot the slot follows
        bool appendSlot;
        bool optionCard;            ///< lives in slots 1 to 24 and uses slot - 1
        int buffersPerSlot;         ///< 0: points per card
        bool offsetBySlot;          ///< the channel offset is (slot - 1) x points per card
        bool offsetSlotOnly;        ///< the channel offset is slot - 1
    };

    explicit XDSPPhysicalIOCardComponent (const XCardKind& cardKind) : kind (cardKind) {}
    ~XDSPPhysicalIOCardComponent() override = default;

    //==============================================================================
    /** The DSP module's initialisation, then the input flag from the object id. */
    void XobjectInitialize() override;

    /** The DSP module's clone; into a card (logged otherwise) the card fields,
        without the three module references. */
    void XobjectClone (XBaseObject* target, bool copy) override;

    bool XloadXMLAttribute (juce::XmlElement* element) override;
    bool XupdateXMLAttribute (juce::OutputStream* stream, bool second, bool third) override;

    bool XallowDelete() override    { return false; }
    bool XallowCopy() override      { return false; }

    /** Refuses an empty or repeated transmit label of the Dante output card
        (message rows 224 and 225); otherwise the connectivity check. */
    bool XtriggerConnectivityComponentCheckLabelName (bool propagate, XComponent* source, XComponent* requester,
                                                      juce::String& newLabel, juce::String& message) override;

    /** Hands a point's new label up to the device as the label of its
        device-level point. True. */
    bool XtriggerConnectivityComponentPostLabelChangeProcessing (bool propagate, XComponent* source,
                                                                 XComponent* requester, juce::String& newLabel) override;

    int XgetModuleChannelOffset() override;

    //==============================================================================
    /** Stores the slot; a new points-per-card count becomes the channel count
        and rebuilds the points; then names the card. */
    virtual void XsetCardSlotNumber (unsigned int slot, int points);

    /** Resets the per-channel settings the card's channels hold in the
        processor's modules; nothing for most kinds. */
    virtual void XresetSystemModuleParameters() {}

    /** The IO buffer of the card's point. */
    virtual juce::uint16 XgetIOBufferForPhysicalPoint (int point);

    /** The point's label, or the empty text for a blank one; then a change message. */
    void XsetInputPointLabel (int index, const juce::String& label);
    void XsetOutputPointLabel (int index, const juce::String& label);

    //==============================================================================
    const XCardKind& kind;
    int ioType = 0;                                     ///< KavrelIOType
    unsigned int slot = 0;                              ///< Slot
    juce::uint16 ioBufferBase = 0;                      ///< set before each compile
    int typeOrder = 0;                                  ///< TypeOrder
    int pointsPerCard = 0;                              ///< PointsPerCard
    juce::String nameOverride;                          ///< NameOverride
    bool inputCard = false;                             ///< the points feed the schematic
    XCompilableComponent* hardwareModule = nullptr;     ///< not owned
    XCompilableComponent* systemModule = nullptr;       ///< not owned
    XCompilableComponent* cpuModule = nullptr;          ///< not owned

    static constexpr unsigned int C_lastOptionSlot = 24;

    /** The last slot of any card: the Dante, trigger and network cards take
        31 to 34. A file's slot beyond it is refused. */
    static constexpr unsigned int C_lastSlot = 34;
    static constexpr juce::uint16 C_noBuffer = 0xFFFF;

    static const juce::String C_slotTag;            ///< " Slot=\""
    static const juce::String C_pointsPerCardTag;   ///< " PointsPerCard=\""
    static const juce::String C_nameOverrideTag;    ///< " NameOverride=\""
    static const juce::String C_typeOrderTag;       ///< " TypeOrder=\""

    /** The direction of the device-level points of a card of definition:
        1 (output) for an input-side card, a signal source, 0 for an
        output-side card; 99 without a DSP module definition. */
    static int XgetIOBehaviour (const XObjectDefinition* definition);

    /** The input-side object ids. */
    static bool XisInputCardID (KavrelObjectID id) noexcept;

protected:
    /** An option card in a slot outside 1 to 24 has no channels or buffers. */
    bool xhasValidSlot() const noexcept     { return ! kind.optionCard || (slot >= 1 && slot <= C_lastOptionSlot); }

    /** Resets channels first .. first + count - 1 (taken modulo 256) of module. */
    static void xresetChannels (XCompilableComponent* module, int first, int count);

    virtual juce::String xcardName() const;

private:
    void xsetPointLabel (juce::Array<XIO*>& points, int index, const juce::String& label);

    JUCE_DECLARE_NON_COPYABLE (XDSPPhysicalIOCardComponent)
};

//==============================================================================
/** Analog (65527 in / 65526 out), AES/EBU (65515 / 65514) and USB (65513 /
    65512) audio cards. An input card resets its channels in the hardware and
    system modules. */
class XDSPAudioPhysicalIOCardComponent : public XDSPPhysicalIOCardComponent
{
public:
    XDSPAudioPhysicalIOCardComponent();

    /** The card's initialisation, then the audio kind from the definition id. */
    void XobjectInitialize() override;
    void XresetSystemModuleParameters() override;

    int audioKind = 0;      ///< 0 analog, 1 AES/EBU, 2 USB

protected:
    juce::String xcardName() const override;
};

/** The GPIO voltage card (65521, input only). */
class XDSPControlPhysicalIOCardComponent : public XDSPPhysicalIOCardComponent
{
public:
    XDSPControlPhysicalIOCardComponent();
};

/** The GPIO card (65523 in / 65522 out); an output card resets its channels
    in the hardware module. */
class XDSPLogicPhysicalIOCardComponent : public XDSPPhysicalIOCardComponent
{
public:
    XDSPLogicPhysicalIOCardComponent();
    void XresetSystemModuleParameters() override;
};

/** The relay card (65505, output only). */
class XDSPRelayPhysicalOutputCardComponent : public XDSPPhysicalIOCardComponent
{
public:
    XDSPRelayPhysicalOutputCardComponent();
};

/** The two sides of the serial card (65507 / 65506). */
class XDSPSerialPhysicalIOCardComponent : public XDSPPhysicalIOCardComponent
{
public:
    XDSPSerialPhysicalIOCardComponent();
};

/** The Dante channels (65525 / 65524, slot 31). */
class XDSPNetworkPhysicalIOCardComponent : public XDSPPhysicalIOCardComponent
{
public:
    XDSPNetworkPhysicalIOCardComponent();
};

/** The network logic points (65511 / 65510, slot 33). */
class XDSPNetworkLogicPhysicalIOCardComponent : public XDSPPhysicalIOCardComponent
{
public:
    XDSPNetworkLogicPhysicalIOCardComponent();
};

/** The network control points (65509 / 65508, slot 34). */
class XDSPNetworkControlPhysicalIOCardComponent : public XDSPPhysicalIOCardComponent
{
public:
    XDSPNetworkControlPhysicalIOCardComponent();
};

/** The trigger-action outputs (65520, slot 32): accepts every label, hands
    none up, and clears the CPU module's trigger channels it no longer has. */
class XDSPTriggerActionIOCardComponent : public XDSPPhysicalIOCardComponent
{
public:
    XDSPTriggerActionIOCardComponent();

    bool XtriggerConnectivityComponentCheckLabelName (bool, XComponent*, XComponent*, juce::String&, juce::String&) override
    {
        return true;
    }

    bool XtriggerConnectivityComponentPostLabelChangeProcessing (bool, XComponent*, XComponent*, juce::String&) override
    {
        return true;
    }

    /** The rebuild; then, for the output card with a CPU module, channels
        from the new channel count up to 63 of the CPU module reset. */
    bool XreConstructIOPointsFromDefinition() override;

    void XresetSystemModuleParameters() override;

    static constexpr int C_numTriggerChannels = 64;
};
