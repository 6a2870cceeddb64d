/*
 * Sizes the two families' audio id pools by handing the base class an empty-input id, below which
 * the Ostrevin blocks are then laid end to end.
 */
#include "XUniqueAudioIOBufferID.h"

//==============================================================================
// Summed in 32 bits: device counts whose sum passes 16 bits must not wrap into
// the ids of another block.
XUniqueOstrevinAudioIOBufferID::XUniqueOstrevinAudioIOBufferID (juce::uint16 maxAudioIO,
                                                                juce::uint16 maxNetworkAudioIO,
                                                                juce::uint16 maxReservedIO)
    : XUniqueAudioIOBufferID ("XUniqueOstrevinAudioIOBufferID", true,
                              2u * maxAudioIO + 2u * maxNetworkAudioIO + maxReservedIO)
{
    // With counts 8, 4 and 2 the blocks take 0 to 23, while the empty input is 26, so 24 and 25
    // stay reserved.
    XlayOutBlocks ({ { analogInputs, maxAudioIO }, { networkInputs, maxNetworkAudioIO },
                     { analogOutputs, maxAudioIO }, { networkOutputs, maxNetworkAudioIO } });
}

//==============================================================================
XUniquePelmorAudioIOBufferID::XUniquePelmorAudioIOBufferID()
    : XUniqueAudioIOBufferID ("XUniquePelmorAudioIOBufferID", false, C_emptyInputIOBufferID)
{
}
