/*
 * Carries a control-logic block through the compile and into evaluation. XcompileInitialization
 * resets the compile state and counts the block, the buffer requests then draw ids from the
 * current logic pool, and the buffer tables and the dynamic id travel with the block's XML
 * attributes. Requests raise the caller's highest logic id, and one for a wrong point kind sets a
 * failure flag that stays up until the block is initialised again. During a pass,
 * XneedToProcessModule uses the input table to look up which changed flags concern this block. The
 * pool has to be installed before the first buffer request.
 */
#include "XCTLCompilableComponent.h"

#include <model/component/XComponentXML.h>

#include <base/core/XLogger.h>
#include <base/parameters/XUniqueLogicIOBufferID.h>
#include <base/settings/XXMLUtility.h>
#include <definitions/modules/XDSPModuleDefinition.h>

const juce::String XCTLCompilableComponent::C_dynamicIDTag (XComponentXML::XmakeTag ("DYNAMIC_ID"));
// Unlike the dynamic id tag, the two buffer tags stop before the equals sign and quote, because
// the index has to come in between; bufferTag completes them.
const juce::String XCTLCompilableComponent::C_inputBufferTag (" IN_BUF_");
const juce::String XCTLCompilableComponent::C_outputBufferTag (" OUT_BUF_");

namespace
{
    bool isControlPoint (int ioType)
    {
        return ioType == XIOTYPE_CTL_LOGIC || ioType == XIOTYPE_CTL_NUMERIC || ioType == XIOTYPE_CTL_BYTE_STREAM;
    }

    // Keeps a running maximum: with highest at 5, buffer 3 leaves it alone and buffer 9 makes it
    // 9. The invalid id 0xFFFF is not filtered out, so an exhausted pool shows up in the maximum
    // as well.
    void ctlCompilableComponentRaise (juce::uint16& highest, juce::uint16 buffer) noexcept
    {
        if (buffer > highest)
            highest = buffer;
    }

    // Loading and saving both build the attribute name here, so the two cannot drift apart; prefix
    // IN_BUF_ with index 4 names the attribute IN_BUF_4.
    juce::String bufferTag (const juce::String& prefix, int index)
    {
        return prefix + juce::String (index) + XBaseObject::C_equalQuote;
    }

    // Bounds the loops that index the tables by a declared point count, which may exceed the
    // table: 70 points give 64 entries, a negative count gives 0.
    int tableEntries (int points)
    {
        return juce::jlimit (0, XCTLCompilableComponent::C_maxIOBuffers, points);
    }
}

//==============================================================================
void XCTLCompilableComponent::XobjectInitialize()
{
    sequenceNumber = 0;
    bufferRequestFailed = false;
    inputIOBuffers.fill (0);
    outputIOBuffers.fill (0);
    XCTLModuleComponent::XobjectInitialize();
    // Taken after the base initialisation; the pre-compile looks it up again, so a definition that
    // changes in between is picked up there.
    moduleDefinition = XgetDSPModuleDefinition();
}

void XCTLCompilableComponent::XobjectClone (XBaseObject* target, bool copy)
{
    XCTLModuleComponent::XobjectClone (target, copy);
    auto* block = XBaseObject::XcloneTarget<XCTLCompilableComponent> (target, "XCTLCompilableComponent::XobjectClone: Invalid object type!");

    if (block == nullptr)
        return;

    // The larger count of both blocks is used so that leftovers in the target are overwritten too:
    // cloning a 2-input block into one with 5 inputs copies 5 entries, not 2.
    const auto count = (size_t) tableEntries (juce::jmax (numInPoints, numOutPoints, block->numInPoints, block->numOutPoints));

    for (size_t i = 0; i < count; ++i)
    {
        block->inputIOBuffers[i] = inputIOBuffers[i];
        block->outputIOBuffers[i] = outputIOBuffers[i];
    }
}

bool XCTLCompilableComponent::XloadXMLAttribute (juce::XmlElement* element)
{
    if (! XCTLModuleComponent::XloadXMLAttribute (element))
        return false;

    // The cast keeps the low 16 bits, so a stored 65539 loads as 3.
    sequenceNumber = (juce::uint16) XComponentXML::XreadInt (element, C_dynamicIDTag, 0);

    // The loop bounds are the point counts, so the base has to load its attributes first. Entries
    // past the counts keep their former value.
    for (int i = 0; i < tableEntries (numInPoints); ++i)
        inputIOBuffers[(size_t) i] = XComponentXML::XreadInt (element, bufferTag (C_inputBufferTag, i), 0);

    for (int i = 0; i < tableEntries (numOutPoints); ++i)
        outputIOBuffers[(size_t) i] = XComponentXML::XreadInt (element, bufferTag (C_outputBufferTag, i), 0);

    return true;
}

bool XCTLCompilableComponent::XupdateXMLAttribute (juce::OutputStream* stream, bool second, bool third)
{
    if (! XCTLModuleComponent::XupdateXMLAttribute (stream, second, third)
        || ! XComponentXML::XwriteRaw (stream, C_dynamicIDTag, juce::String (sequenceNumber)))
        return false;

    // Unused entries stay 0 and are left out, so an uncompiled block writes
    // none.
    for (int i = 0; i < tableEntries (numInPoints); ++i)
        if (inputIOBuffers[(size_t) i] != 0
            && ! XComponentXML::XwriteInt (stream, bufferTag (C_inputBufferTag, i), inputIOBuffers[(size_t) i]))
            return false;

    for (int i = 0; i < tableEntries (numOutPoints); ++i)
        if (outputIOBuffers[(size_t) i] != 0
            && ! XComponentXML::XwriteInt (stream, bufferTag (C_outputBufferTag, i), outputIOBuffers[(size_t) i]))
            return false;

    return true;
}

//==============================================================================
bool XCTLCompilableComponent::XisSource()
{
    return moduleDefinition != nullptr && moduleDefinition->XisSignalSource();
}

bool XCTLCompilableComponent::XisOutput()
{
    return moduleDefinition != nullptr && moduleDefinition->XisSignalOutput();
}

//==============================================================================
juce::uint16 XCTLCompilableComponent::XgetNextIOBuffer (int ioType, juce::uint16&, juce::uint16& highestLogic)
{
    // The kind is checked before the pool is touched, so a wrong request uses up no id. The 0
    // returned is also a valid table index, which is why the failure is remembered separately.
    if (! isControlPoint (ioType))
    {
        XLogger::Xlog (XLOG_ERROR, "XCTLCompilableComponent::XgetNextIOBuffer: Invalid point type!");
        bufferRequestFailed = true;
        return 0;
    }

    // Only the pre-compile asks, and it installs the pools first.
    jassert (C_logicIOBufferSequencePtr != nullptr);

    if (C_logicIOBufferSequencePtr == nullptr)
        return XUniqueLogicIOBufferID::C_invalidIOBufferID;

    const auto buffer = C_logicIOBufferSequencePtr->XgetNextIOBufferID();

    // The invalid id is still returned and still raises highestLogic; the flag is what lets the
    // compile tell exhaustion from an ordinary result.
    if (buffer == XUniqueLogicIOBufferID::C_invalidIOBufferID)
        bufferRequestFailed = true;

    ctlCompilableComponentRaise (highestLogic, buffer);
    return buffer;
}

void XCTLCompilableComponent::XreleaseIOBuffer (int ioType, juce::uint16)
{
    // The controller runs every block once per cycle with all its buffers
    // alive, so no buffer is shared by two wires.
    if (! isControlPoint (ioType))
        XLogger::Xlog (XLOG_ERROR, "XCTLCompilableComponent::XreleaseIOBuffer: Invalid point type!");
}

// Shared body of the two requests for unconnected points. They differ only in the pool method,
// passed as a captureless lambda that converts to a plain function pointer, and in the operation
// name, which is used for the log text alone.
juce::uint16 XCTLCompilableComponent::xdrawLogicBuffer (int ioType, juce::uint16& highestLogic, const char* operation,
                                                       juce::uint16 (*draw) (XIOBufferIDPool&))
{
    if (! isControlPoint (ioType))
    {
        XLogger::Xlog (XLOG_ERROR, juce::String ("XCTLCompilableComponent::") + operation + ": Invalid point type!");
        bufferRequestFailed = true;
        return 0;
    }

    jassert (C_logicIOBufferSequencePtr != nullptr);

    if (C_logicIOBufferSequencePtr == nullptr)
        return XUniqueLogicIOBufferID::C_invalidIOBufferID;

    const auto buffer = draw (*C_logicIOBufferSequencePtr);
    ctlCompilableComponentRaise (highestLogic, buffer);
    return buffer;
}

juce::uint16 XCTLCompilableComponent::XgetEmptyInputIOBuffer (int ioType, juce::uint16&, juce::uint16& highestLogic)
{
    return xdrawLogicBuffer (ioType, highestLogic, "XgetEmptyInputIOBuffer",
                             [] (XIOBufferIDPool& pool) { return pool.XgetEmptyInputIOBufferID(); });
}

juce::uint16 XCTLCompilableComponent::XgetEmptyOutputIOBuffer (int ioType, juce::uint16&, juce::uint16& highestLogic)
{
    return xdrawLogicBuffer (ioType, highestLogic, "XgetEmptyOutputIOBuffer",
                             [] (XIOBufferIDPool& pool) { return pool.XgetEmptyOutputIOBufferID(); });
}

//==============================================================================
bool XCTLCompilableComponent::XcompileInitialization (juce::uint16& blockCount, juce::uint16& pointTotal)
{
    // Looked up before anything is counted or reset, so that a block without a definition leaves
    // both totals and its own state untouched.
    moduleDefinition = XgetDSPModuleDefinition();

    if (moduleDefinition == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XCTLCompilableComponent::XcompileInitialization: Connot obtain module definition!");
        return false;
    }

    ++blockCount;
    bufferRequestFailed = false;
    const auto inputs = (juce::uint16) numInPoints, outputs = (juce::uint16) numOutPoints;
    // A side without points counts as many as the other side, and one more is added per block: 2
    // inputs and 1 output add 4, no inputs and 3 outputs add 7, no points at all add 1. The sum is
    // kept to 16 bits.
    pointTotal = (juce::uint16) (pointTotal + (juce::uint16) ((inputs != 0 ? inputs : outputs)
                                                              + (outputs != 0 ? outputs : inputs) + 1));

    // Back to the state before ordering: -1 marks an output hop count not yet worked out. A block
    // without inputs has nothing to wait for, so its input hop count is known from the start.
    outputHopCount = -1;
    maxInputHopCount = 0;
    compiled = readyForAssignment = outputBuffersReleased = false;
    inputHopCountKnown = numInPoints == 0;

    // A foreign wire leaves the rest of the block as it was; the block stays
    // counted, so the ordering refuses the schematic if it cannot place it.
    if (numInPoints > 0
        && ! XCompilableIO::XinitializeCompile (inputPoints, numInPoints,
                                               "XCTLCompilableComponent::XcompileInitialization: Input point array size invalid", true))
        return true;

    if (numOutPoints > 0)
        XCompilableIO::XinitializeCompile (outputPoints, numOutPoints,
                                           "XCTLCompilableComponent::XcompileInitialization: Output point array size invalid", true);

    return true;
}

//==============================================================================
bool XCTLCompilableComponent::XneedToProcessModule (const juce::uint8* changedFlags)
{
    if (XisProcessingNeeded())
        return true;

    // Only entries the compile wrote: the others may still hold what a file
    // said.
    const int inputs = tableEntries (juce::jmin (numInPoints, inputPoints.size()));

    // One changed input is enough. The table entry is itself the index into changedFlags, so the
    // array must reach up to the highest buffer id the compile handed out.
    for (int i = 0; i < inputs; ++i)
        if (changedFlags[inputIOBuffers[(size_t) i]] != 0)
            return true;

    return false;
}
