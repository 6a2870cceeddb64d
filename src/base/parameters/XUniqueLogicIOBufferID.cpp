#include "XUniqueLogicIOBufferID.h"
#include <base/core/XLogger.h>

namespace
{
    constexpr const char* uniqueLogicIOBufferIDOstrevinClass = "XUniqueOstrevinLogicIOBufferID";
    constexpr const char* uniqueLogicIOBufferIDPelmorClass = "XUniquePelmorLogicIOBufferID";
}

//==============================================================================
XUniqueLogicIOBufferID::XUniqueLogicIOBufferID (juce::uint32 emptyInput)
    : emptyInputID (XIOBufferIDRange::XtoID (emptyInput)),
      emptyOutputID (XIOBufferIDRange::XtoID (emptyInput + 1))
{
    const auto firstGeneral = emptyInput + 2;

    if (firstGeneral <= C_lastGeneralIOBufferID)
        general.XsetRange (firstGeneral, (juce::uint32) C_lastGeneralIOBufferID + 1 - firstGeneral);
}

juce::uint16 XUniqueLogicIOBufferID::XgetNextIOBufferID()
{
    const auto id = general.XtakeLowestFree();

    if (id == C_invalidIOBufferID)
        XLogger::Xlog (XLOG_ERROR, "XUniqueLogicIOBufferID::XgetNextIOBufferID: Object ID exceed maximum count");

    return id;
}

void XUniqueLogicIOBufferID::XreleaseIOBufferID (juce::uint16 id)
{
    general.Xrelease (id);
}

juce::uint16 XUniqueLogicIOBufferID::XgetLargestIOBufferID()
{
    const auto id = general.XfindLowestFree();

    if (id != C_invalidIOBufferID)
        return id;

    XLogger::Xlog (XLOG_ERROR, "XUniqueLogicIOBufferID::XgetLargestIOBufferID: Object ID exceed maximum count");
    return 0;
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
