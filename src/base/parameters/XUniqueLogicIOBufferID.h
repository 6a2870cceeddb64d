#pragma once

#include "XIOBufferIDRange.h"

//==============================================================================
/**
    The logic IO buffer ids of one schematic compile: fixed blocks for the
    device's logic, control and trigger IO, one id each for an unconnected input
    and an unconnected output, and general ids from above those up to 0xFFF3
    for the signals that control-logic modules produce.

    A compile run creates the pool of its processor family, publishes it
    through XCompilableComponent::C_logicIOBufferSequencePtr while the modules
    compile and destroys it at the end of the run. Compile thread only.

    Every id is 16 bits; 0xFFFF (C_invalidIOBufferID) means "none".
    @see XUniqueOstrevinLogicIOBufferID, XUniquePelmorLogicIOBufferID
*/
class XUniqueLogicIOBufferID : public XIOBufferIDPool
{
public:
    ~XUniqueLogicIOBufferID() override = default;

    //==============================================================================
    /** The lowest free id of the device's logic inputs; C_invalidIOBufferID
        (logged) when none is left or the family has no such block. Category ids
        are never released. */
    juce::uint16 XgetNextLogicInputID()     { return XtakeCategoryID (logicInputs, "XgetNextLogicInputID"); }
    juce::uint16 XgetNextControlInputID()   { return XtakeCategoryID (controlInputs, "XgetNextControlInputID"); }
    juce::uint16 XgetNextLogicOutputID()    { return XtakeCategoryID (logicOutputs, "XgetNextLogicOutputID"); }
    juce::uint16 XgetNextControlOutputID()  { return XtakeCategoryID (controlOutputs, "XgetNextControlOutputID"); }
    juce::uint16 XgetNextTriggerOutputID()  { return XtakeCategoryID (triggerOutputs, "XgetNextTriggerOutputID"); }

protected:
    /** A pool of the family named familyName (see XIOBufferIDPool). */
    XUniqueLogicIOBufferID (const char* familyName, bool hasPhysicalBlocks, juce::uint32 emptyInput)
        : XIOBufferIDPool ("XUniqueLogicIOBufferID", familyName, hasPhysicalBlocks, emptyInput) {}

    XIOBufferIDRange logicInputs, logicOutputs, controlInputs, controlOutputs, triggerOutputs;

private:
    JUCE_DECLARE_NON_COPYABLE (XUniqueLogicIOBufferID)
};

//==============================================================================
/**
    The second (Ostrevin) family's logic pool, laid out from the device's counts:
    L logic IO, C control IO and T trigger outputs; with Y = 2L + 2C + T:
    logic inputs 0 to L - 1, logic outputs L to 2L - 1, control inputs 2L to
    2L + C - 1, control outputs 2L + C to 2L + 2C - 1, trigger outputs 2L + 2C
    to Y - 1, empty input Y, empty output Y + 1, general ids from Y + 2. A count
    of 0 gives an empty block.
*/
class XUniqueOstrevinLogicIOBufferID : public XUniqueLogicIOBufferID
{
public:
    /** The counts are XgetDeviceMaxLogicIO, XgetDeviceMaxControlIO and
        XgetDeviceMaxTriggerIO of the device whose schematic is compiled. */
    XUniqueOstrevinLogicIOBufferID (juce::uint16 maxLogicIO, juce::uint16 maxControlIO,
                                    juce::uint16 maxTriggerIO);
};

//==============================================================================
/**
    The main (Pelmor) family's logic pool: no physical id blocks (every category
    call is refused and logged), empty input 4096, empty output 4097, general
    ids from 4098.
*/
class XUniquePelmorLogicIOBufferID : public XUniqueLogicIOBufferID
{
public:
    XUniquePelmorLogicIOBufferID();

    /** A pool whose empty input id is emptyInput, the empty output one above
        it and the general ids from two above it. The control-logic schematic
        numbers its buffers from 0 (its value table starts there), a DSP
        schematic from C_emptyInputIOBufferID. */
    explicit XUniquePelmorLogicIOBufferID (juce::uint16 emptyInput);

    /** The empty-input id of the family; the general ids start 2 above it. */
    static constexpr juce::uint16 C_emptyInputIOBufferID = 4096;

    /** The empty-input id of the control-logic schematic's pool. */
    static constexpr juce::uint16 C_controlLogicEmptyInputIOBufferID = 0;
};
