/*
 * Derives the logic id layout of each family: Ostrevin from device counts, Pelmor from a bare
 * starting id without physical blocks.
 */
#include "XUniqueLogicIOBufferID.h"

//==============================================================================
// Summed in 32 bits: device counts whose sum passes 16 bits must not wrap into
// the ids of another block.
XUniqueOstrevinLogicIOBufferID::XUniqueOstrevinLogicIOBufferID (juce::uint16 maxLogicIO,
                                                                juce::uint16 maxControlIO,
                                                                juce::uint16 maxTriggerIO)
    : XUniqueLogicIOBufferID ("XUniqueOstrevinLogicIOBufferID", true,
                              2u * maxLogicIO + 2u * maxControlIO + maxTriggerIO)
{
    // The list order fixes the ids. With counts 4, 2 and 3 the triggers get 12 to 14, directly
    // below the empty input 15.
    XlayOutBlocks ({ { logicInputs, maxLogicIO }, { logicOutputs, maxLogicIO },
                     { controlInputs, maxControlIO }, { controlOutputs, maxControlIO },
                     { triggerOutputs, maxTriggerIO } });
}

//==============================================================================
XUniquePelmorLogicIOBufferID::XUniquePelmorLogicIOBufferID()
    : XUniquePelmorLogicIOBufferID (C_emptyInputIOBufferID)
{
}

// The default constructor delegates here with 4096; passing 0 gives empty input 0, empty output 1
// and general ids from 2.
XUniquePelmorLogicIOBufferID::XUniquePelmorLogicIOBufferID (juce::uint16 emptyInput)
    : XUniqueLogicIOBufferID ("XUniquePelmorLogicIOBufferID", false, emptyInput)
{
}
