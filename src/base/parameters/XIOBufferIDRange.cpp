/*
 * Hands out 16-bit ids by searching a block upwards for the first one missing from a map of used
 * ids. A pool keeps two fixed empty ids and one general block above them, while XlayOutBlocks
 * places physical blocks end to end from 0. Running out is logged by the pool calls and reported
 * as C_noID, except in XgetLargestIOBufferID.
 */
#include "XIOBufferIDRange.h"
#include <base/core/XLogger.h>

void XIOBufferIDRange::XsetRange (juce::uint32 firstID, juce::uint32 count) noexcept
{
    first = juce::jmin (firstID, (juce::uint32) C_noID);
    // Summed in 64 bits so that the addition cannot wrap. From 65530 a count of 10 is cut to end
    // 65535, leaving five ids; a firstID at or beyond the cut gives first == end, an empty block.
    end = (juce::uint32) juce::jmin ((juce::uint64) firstID + count, (juce::uint64) C_noID);
}

juce::uint16 XIOBufferIDRange::XfindLowestFree() const
{
    // Every search starts at the bottom, so a released id is reused before any
    // higher one and the ids a compile uses stay dense.
    for (auto id = first; id < end; ++id)
        if (! used.contains ((int) id))
            return (juce::uint16) id;

    return C_noID;
}

juce::uint16 XIOBufferIDRange::XtakeLowestFree()
{
    const auto id = XfindLowestFree();

    if (id != C_noID)
        used.set ((int) id, id);

    return id;
}

void XIOBufferIDRange::Xrelease (juce::uint16 id)
{
    used.remove ((int) id);
}

juce::uint16 XIOBufferIDRange::XtakeCategoryID (const char* className, const char* operation)
{
    const auto id = XtakeLowestFree();

    if (id == C_noID)
        XLogger::Xlog (XLOG_ERROR, juce::String (className) + "::" + operation + ": Object ID exceed maximum count");

    return id;
}

juce::uint16 XIOBufferIDRange::XrefuseCategoryID (const char* className, const char* operation)
{
    XLogger::Xlog (XLOG_ERROR, juce::String (className) + "::" + operation + ": Should not be called. Error");
    return C_noID;
}

//==============================================================================
XIOBufferIDPool::XIOBufferIDPool (const char* name, const char* family, bool physicalBlocks,
                                  juce::uint32 emptyInput)
    : kindName (name),
      familyName (family),
      hasPhysicalBlocks (physicalBlocks),
      emptyInputID (XIOBufferIDRange::XtoID (emptyInput)),
      emptyOutputID (XIOBufferIDRange::XtoID (emptyInput + 1))
{
    const auto firstGeneral = emptyInput + 2;

    // Tested first because the unsigned count would wrap; otherwise general keeps its empty
    // default. With emptyInput 100 the block starts at 102 and holds 65422 ids.
    if (firstGeneral <= C_lastGeneralIOBufferID)
        general.XsetRange (firstGeneral, (juce::uint32) C_lastGeneralIOBufferID + 1 - firstGeneral);
}

void XIOBufferIDPool::XlayOutBlocks (std::initializer_list<XBlockSize> blocks) noexcept
{
    juce::uint32 next = 0;

    for (const auto& entry : blocks)
    {
        // Counts 4, 0 and 2 give [0, 4), [4, 4) and [4, 6).
        entry.block.XsetRange (next, entry.count);
        next += entry.count;
    }
}

juce::uint16 XIOBufferIDPool::XtakeCategoryID (XIOBufferIDRange& block, const char* operation)
{
    return hasPhysicalBlocks ? block.XtakeCategoryID (familyName, operation)
                             : XIOBufferIDRange::XrefuseCategoryID (familyName, operation);
}

juce::uint16 XIOBufferIDPool::XgetNextIOBufferID()
{
    return general.XtakeCategoryID (kindName, "XgetNextIOBufferID");
}

void XIOBufferIDPool::XreleaseIOBufferID (juce::uint16 id)
{
    general.Xrelease (id);
}

juce::uint16 XIOBufferIDPool::XgetLargestIOBufferID()
{
    const auto id = general.XfindLowestFree();

    if (id != C_invalidIOBufferID)
        return id;

    XLogger::Xlog (XLOG_ERROR, juce::String (kindName) + "::XgetLargestIOBufferID: Object ID exceed maximum count");
    // Callers cannot detect this failure by comparing with C_invalidIOBufferID, as they can for
    // XgetNextIOBufferID.
    return 0;
}
