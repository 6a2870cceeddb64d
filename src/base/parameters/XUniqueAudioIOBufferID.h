#pragma once

#include "XIOBufferIDRange.h"

//==============================================================================
/**
    The audio IO buffer ids of one schematic compile: fixed blocks for the
    device's physical inputs and outputs, one id each for an unconnected input
    and an unconnected output, and general ids from above those up to 0xFFF3
    for the signals that modules produce.

    A compile run creates the pool of its processor family, publishes it
    through XCompilableComponent::C_audioIOBufferSequencePtr while the modules
    compile and destroys it at the end of the run. Compile thread only; as the
    pools are reached through that static pointer, one compile runs at a time.

    Every id is 16 bits; 0xFFFF (C_invalidIOBufferID) means "none".
    @see XUniqueOstrevinAudioIOBufferID, XUniquePelmorAudioIOBufferID
*/
class XUniqueAudioIOBufferID : public XIOBufferIDPool
{
public:
    ~XUniqueAudioIOBufferID() override = default;

    //==============================================================================
    /** The lowest free id of the device's analog inputs; C_invalidIOBufferID
        (logged) when none is left or the family has no such block. Category ids
        are never released. */
    juce::uint16 XgetNextAnalogInputID()    { return XtakeCategoryID (analogInputs, "XgetNextAnalogInputID"); }
    juce::uint16 XgetNextNetworkInputID()   { return XtakeCategoryID (networkInputs, "XgetNextNetworkInputID"); }
    juce::uint16 XgetNextAnalogOutputID()   { return XtakeCategoryID (analogOutputs, "XgetNextAnalogOutputID"); }
    juce::uint16 XgetNextNetworkOutputID()  { return XtakeCategoryID (networkOutputs, "XgetNextNetworkOutputID"); }

protected:
    /** A pool of the family named familyName (see XIOBufferIDPool). */
    XUniqueAudioIOBufferID (const char* familyName, bool hasPhysicalBlocks, juce::uint32 emptyInput)
        : XIOBufferIDPool ("XUniqueAudioIOBufferID", familyName, hasPhysicalBlocks, emptyInput) {}

    XIOBufferIDRange analogInputs, networkInputs, analogOutputs, networkOutputs;

private:
    JUCE_DECLARE_NON_COPYABLE (XUniqueAudioIOBufferID)
};

//==============================================================================
/**
    The second (Ostrevin) family's audio pool, laid out from the device's counts:
    A analog IO, N network audio IO and R reserved ids; with X = 2A + 2N + R:
    analog inputs 0 to A - 1, network inputs A to A + N - 1, analog outputs
    A + N to 2A + N - 1, network outputs 2A + N to 2A + 2N - 1, ids 2A + 2N to
    X - 1 never handed out, empty input X, empty output X + 1, general ids
    from X + 2. A count of 0 gives an empty block.
*/
class XUniqueOstrevinAudioIOBufferID : public XUniqueAudioIOBufferID
{
public:
    /** The counts are XgetDeviceMaxAudioIO, XgetDeviceMaxNetworkAudioIO and
        XgetDeviceMaxReservedIO of the device whose schematic is compiled. */
    XUniqueOstrevinAudioIOBufferID (juce::uint16 maxAudioIO, juce::uint16 maxNetworkAudioIO,
                                    juce::uint16 maxReservedIO);
};

//==============================================================================
/**
    The main (Pelmor) family's audio pool: no physical id blocks (every category
    call is refused and logged), empty input 4096, empty output 4097, general
    ids from 4098.
*/
class XUniquePelmorAudioIOBufferID : public XUniqueAudioIOBufferID
{
public:
    XUniquePelmorAudioIOBufferID();

    /** The empty-input id of the family; the general ids start 2 above it. */
    static constexpr juce::uint16 C_emptyInputIOBufferID = 4096;
};
