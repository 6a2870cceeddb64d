#include "XUniqueAudioIOBufferID.h"

namespace
{
    constexpr const char* uniqueAudioIOBufferIDOstrevinClass = "XUniqueOstrevinAudioIOBufferID";
    constexpr const char* uniqueAudioIOBufferIDPelmorClass = "XUniquePelmorAudioIOBufferID";
}

//==============================================================================
// Summed in 32 bits: device counts whose sum passes 16 bits must not wrap into
// the ids of another block.
XUniqueOstrevinAudioIOBufferID::XUniqueOstrevinAudioIOBufferID (juce::uint16 maxAudioIO,
                                                                juce::uint16 maxNetworkAudioIO,
                                                                juce::uint16 maxReservedIO)
    : XUniqueAudioIOBufferID (2u * maxAudioIO + 2u * maxNetworkAudioIO + maxReservedIO)
{
    const juce::uint32 a = maxAudioIO, n = maxNetworkAudioIO;

    analogInputs.XsetRange (0, a);
    networkInputs.XsetRange (a, n);
    analogOutputs.XsetRange (a + n, a);
    networkOutputs.XsetRange (2 * a + n, n);
}

juce::uint16 XUniqueOstrevinAudioIOBufferID::XgetNextAnalogInputID()
{
    return analogInputs.XtakeCategoryID (uniqueAudioIOBufferIDOstrevinClass, "XgetNextAnalogInputID");
}

juce::uint16 XUniqueOstrevinAudioIOBufferID::XgetNextNetworkInputID()
{
    return networkInputs.XtakeCategoryID (uniqueAudioIOBufferIDOstrevinClass, "XgetNextNetworkInputID");
}

juce::uint16 XUniqueOstrevinAudioIOBufferID::XgetNextAnalogOutputID()
{
    return analogOutputs.XtakeCategoryID (uniqueAudioIOBufferIDOstrevinClass, "XgetNextAnalogOutputID");
}

juce::uint16 XUniqueOstrevinAudioIOBufferID::XgetNextNetworkOutputID()
{
    return networkOutputs.XtakeCategoryID (uniqueAudioIOBufferIDOstrevinClass, "XgetNextNetworkOutputID");
}

//==============================================================================
XUniquePelmorAudioIOBufferID::XUniquePelmorAudioIOBufferID()
    : XUniqueAudioIOBufferID (C_emptyInputIOBufferID)
{
}

juce::uint16 XUniquePelmorAudioIOBufferID::XgetNextAnalogInputID()
{
    return XIOBufferIDRange::XrefuseCategoryID (uniqueAudioIOBufferIDPelmorClass, "XgetNextAnalogInputID");
}

juce::uint16 XUniquePelmorAudioIOBufferID::XgetNextNetworkInputID()
{
    return XIOBufferIDRange::XrefuseCategoryID (uniqueAudioIOBufferIDPelmorClass, "XgetNextNetworkInputID");
}

juce::uint16 XUniquePelmorAudioIOBufferID::XgetNextAnalogOutputID()
{
    return XIOBufferIDRange::XrefuseCategoryID (uniqueAudioIOBufferIDPelmorClass, "XgetNextAnalogOutputID");
}

juce::uint16 XUniquePelmorAudioIOBufferID::XgetNextNetworkOutputID()
{
    return XIOBufferIDRange::XrefuseCategoryID (uniqueAudioIOBufferIDPelmorClass, "XgetNextNetworkOutputID");
}
