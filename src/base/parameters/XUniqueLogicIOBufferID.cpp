#include "XUniqueLogicIOBufferID.h"

namespace
{
    constexpr const char* uniqueLogicIOBufferIDOstrevinClass = "XUniqueOstrevinLogicIOBufferID";
    constexpr const char* uniqueLogicIOBufferIDPelmorClass = "XUniquePelmorLogicIOBufferID";
}

//==============================================================================
// Summed in 32 bits: device counts whose sum passes 16 bits must not wrap into
// the ids of another block.
XUniqueOstrevinLogicIOBufferID::XUniqueOstrevinLogicIOBufferID (juce::uint16 maxLogicIO,
                                                                juce::uint16 maxControlIO,
                                                                juce::uint16 maxTriggerIO)
    : XUniqueLogicIOBufferID (2u * maxLogicIO + 2u * maxControlIO + maxTriggerIO)
{
    const juce::uint32 l = maxLogicIO, c = maxControlIO;

    logicInputs.XsetRange (0, l);
    logicOutputs.XsetRange (l, l);
    controlInputs.XsetRange (2 * l, c);
    controlOutputs.XsetRange (2 * l + c, c);
    triggerOutputs.XsetRange (2 * l + 2 * c, maxTriggerIO);
}

juce::uint16 XUniqueOstrevinLogicIOBufferID::XgetNextLogicInputID()
{
    return logicInputs.XtakeCategoryID (uniqueLogicIOBufferIDOstrevinClass, "XgetNextLogicInputID");
}

juce::uint16 XUniqueOstrevinLogicIOBufferID::XgetNextControlInputID()
{
    return controlInputs.XtakeCategoryID (uniqueLogicIOBufferIDOstrevinClass, "XgetNextControlInputID");
}

juce::uint16 XUniqueOstrevinLogicIOBufferID::XgetNextLogicOutputID()
{
    return logicOutputs.XtakeCategoryID (uniqueLogicIOBufferIDOstrevinClass, "XgetNextLogicOutputID");
}

juce::uint16 XUniqueOstrevinLogicIOBufferID::XgetNextControlOutputID()
{
    return controlOutputs.XtakeCategoryID (uniqueLogicIOBufferIDOstrevinClass, "XgetNextControlOutputID");
}

juce::uint16 XUniqueOstrevinLogicIOBufferID::XgetNextTriggerOutputID()
{
    return triggerOutputs.XtakeCategoryID (uniqueLogicIOBufferIDOstrevinClass, "XgetNextTriggerOutputID");
}

//==============================================================================
XUniquePelmorLogicIOBufferID::XUniquePelmorLogicIOBufferID()
    : XUniqueLogicIOBufferID (C_emptyInputIOBufferID)
{
}

XUniquePelmorLogicIOBufferID::XUniquePelmorLogicIOBufferID (juce::uint16 emptyInput)
    : XUniqueLogicIOBufferID (emptyInput)
{
}

juce::uint16 XUniquePelmorLogicIOBufferID::XgetNextLogicInputID()
{
    return XIOBufferIDRange::XrefuseCategoryID (uniqueLogicIOBufferIDPelmorClass, "XgetNextLogicInputID");
}

juce::uint16 XUniquePelmorLogicIOBufferID::XgetNextControlInputID()
{
    return XIOBufferIDRange::XrefuseCategoryID (uniqueLogicIOBufferIDPelmorClass, "XgetNextControlInputID");
}

juce::uint16 XUniquePelmorLogicIOBufferID::XgetNextLogicOutputID()
{
    return XIOBufferIDRange::XrefuseCategoryID (uniqueLogicIOBufferIDPelmorClass, "XgetNextLogicOutputID");
}

juce::uint16 XUniquePelmorLogicIOBufferID::XgetNextControlOutputID()
{
    return XIOBufferIDRange::XrefuseCategoryID (uniqueLogicIOBufferIDPelmorClass, "XgetNextControlOutputID");
}

juce::uint16 XUniquePelmorLogicIOBufferID::XgetNextTriggerOutputID()
{
    return XIOBufferIDRange::XrefuseCategoryID (uniqueLogicIOBufferIDPelmorClass, "XgetNextTriggerOutputID");
}
