#pragma once

#include "XDSPCompilableComponent.h"

//==============================================================================
/**
    The module of a processor's DSP schematic that stands for one side of the
    processor's own IO of one kind: its audio, logic (GPIO) or control-voltage
    inputs or outputs, or its network (Dante) audio inputs or outputs.

    It compiles like any compilable DSP module and adds the device IO type it
    represents (fixed by its kind), how many physical points of that type the
    processor offers (set by the schematic container), the transmit-label
    rules of the network output module and the hand-up of its point labels to
    the device. The user can neither delete nor copy it.

    | kind                         | object ids                    | IO type |
    |------------------------------|-------------------------------|---------|
    | XDSPAudioIOModuleComponent   | 3, 4, 116, 117                | 4       |
    | XDSPLogicIOModuleComponent   | 73, 74, 118, 119, 121         | 5       |
    | XDSPControlIOModuleComponent | 122, 123                      | 8       |
    | XDSPNetworkIOModuleComponent | 63, 64                        | 2       |

    The module is an input module when its definition is a signal source.
    Modules with a physical side (116-119, 122, 123) leave the device's labels
    to the physical IO cards they are wired to; the others hand each label
    change up their owner chain as the device's point, direction flipped.

    Saved and read as a compilable DSP module: the IO type comes back through
    the object id, the counts through the container. Message thread only.
*/
class XDSPIOModuleComponent : public XDSPCompilableComponent
{
public:
    explicit XDSPIOModuleComponent (int type) : ioType (type) {}
    ~XDSPIOModuleComponent() override = default;

    //==============================================================================
    /** The compilable DSP module's initialisation; both counts 0. */
    void XobjectInitialize() override;

    /** The compilable DSP module's clone; into an IO module (logged
        otherwise) both counts. */
    void XobjectClone (XBaseObject* target, bool copy) override;

    /** The compilable DSP module's entries; on the older line (DSP type 0)
        without the channel and aux counts, which the processor fixes. */
    bool XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool dragAndDrop) override;

    /** The module's drawing; with physical points available, the caption
        "Active Physical IO", a grey bar 10 units per point, and the labels of
        the connected points in green. */
    bool XprintDXFAttribute (juce::OutputStream* stream, juce::Point<int>* origin,
                             juce::Point<int>* extent, unsigned int& handle, unsigned int colour) override;

    bool XallowDelete() override    { return false; }
    bool XallowCopy() override      { return false; }

    /** On the network output module, a transmit channel (a local-audio input)
        may not be unnamed (message row 224) nor repeat the shown label of
        another transmit channel (message row 225 and the label). Otherwise,
        and after those rules, the connectivity check with the component
        arguments swapped. */
    bool XtriggerConnectivityComponentCheckLabelName (bool propagate, XComponent* source, XComponent* requester,
                                                      juce::String& newLabel, juce::String& message) override;

    /** Hands a relabelled point of a module without physical side to the
        owner as the device's point: same number, direction flipped, type the
        module's IO type. Always true. */
    bool XtriggerConnectivityComponentPostLabelChangeProcessing (bool propagate, XComponent* source,
                                                                 XComponent* requester, juce::String& newLabel) override;

    int XgetPhysicalInputConnection() override      { return physicalInputConnections; }
    int XgetPhysicalOutputConnection() override     { return physicalOutputConnections; }

    //==============================================================================
    /** @name Called by the schematic container */
    /** @{ */
    /** The device IO type the module represents (KavrelIOType). */
    int XgetIOType() const noexcept                 { return ioType; }

    /** Takes the processor's physical points of the module's IO type: an input
        module (signal source) the number of physical inputs, an output module
        the number of physical outputs; then a change message. */
    void XsetAvailablePhysicalIO (int physicalInputs, int physicalOutputs);

    /** The label of input (output) point index: the empty text for a blank
        label, else the label as given; then a change message. An index out
        of range or a missing point changes nothing. */
    void XsetInputPointLabel (int index, const juce::String& label);
    void XsetOutputPointLabel (int index, const juce::String& label);
    /** @} */

    //==============================================================================
    static const juce::String C_activeIOCaption;                 ///< "Active Physical IO"
    static constexpr unsigned int C_captionColour = 0x00EE33;    ///< RGB
    static constexpr unsigned int C_barColour = 0x6F6F6F;        ///< RGB
    static constexpr juce::uint32 C_activePointColour = 0xFF00EE33u;   ///< ARGB of a connected point's label

protected:
    const int ioType;                       ///< KavrelIOType
    int physicalInputConnections = 0;       ///< output module: physical outputs offered
    int physicalOutputConnections = 0;      ///< input module: physical inputs offered

private:
    bool xhasPhysicalSide() const;
    void xsetPointLabel (juce::Array<XIO*>& points, int count, int index, const juce::String& label);

    JUCE_DECLARE_NON_COPYABLE (XDSPIOModuleComponent)
};

//==============================================================================
/** The audio IO modules (3, 4; 116, 117 with physical side): system audio. */
class XDSPAudioIOModuleComponent : public XDSPIOModuleComponent
{
public:
    XDSPAudioIOModuleComponent();
};

/** The logic IO modules (73, 74; 118, 119 with physical side; the
    action-trigger outputs 121): system logic. */
class XDSPLogicIOModuleComponent : public XDSPIOModuleComponent
{
public:
    XDSPLogicIOModuleComponent();
};

/** The control-voltage IO modules (122, 123, with physical side): system control. */
class XDSPControlIOModuleComponent : public XDSPIOModuleComponent
{
public:
    XDSPControlIOModuleComponent();
};

/** The network audio modules (63 receive, 64 transmit): Dante audio. */
class XDSPNetworkIOModuleComponent : public XDSPIOModuleComponent
{
public:
    XDSPNetworkIOModuleComponent();
};
