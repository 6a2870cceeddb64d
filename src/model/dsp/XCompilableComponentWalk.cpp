/*
 * Orders modules by hop count and hands out the buffers that carry signals between them.
 * XcompileObject walks downstream, giving a module its output hop count once its connected inputs
 * have theirs. XassignIOBuffer then numbers the modules of one hop count, and
 * XreleaseAllInputPointIOBuffers returns buffers whose readers are done. Both stages rest on flags
 * kept in modules, points and links, so XresetCompileState has to run before a new compile.
 * XcheckLinkLoop is a separate downstream search for a path to a given component.
 */
#include "XCompilableComponent.h"

#include <model/compilable/XCompilableLink.h>

#include <base/core/XLogger.h>

namespace
{
    XCompilableIO* compilableAt (const juce::Array<XIO*>& list, int index)
    {
        return XCompilableIO::XcompilableOf (XConnectivityComponent::XgetPointAt (list, index));
    }
}

//==============================================================================
XCompilePoolScope::XCompilePoolScope (XUniqueAudioIOBufferID& audio, XUniqueLogicIOBufferID& logic)
{
    // The pools are reached through process-wide pointers: a second compile
    // would hand out numbers from the first one's pools.
    jassert (XCompilableComponent::C_audioIOBufferSequencePtr == nullptr
             && XCompilableComponent::C_logicIOBufferSequencePtr == nullptr);

    // The caller keeps ownership of both pools, so they must outlive this scope.
    XCompilableComponent::C_audioIOBufferSequencePtr = &audio;
    XCompilableComponent::C_logicIOBufferSequencePtr = &logic;
}

XCompilePoolScope::~XCompilePoolScope()
{
    // Cleared rather than restored to earlier values, so scopes cannot be nested.
    XCompilableComponent::C_audioIOBufferSequencePtr = nullptr;
    XCompilableComponent::C_logicIOBufferSequencePtr = nullptr;
}

//==============================================================================
void XCompilableComponent::XresetCompileState()
{
    // A negative count means not reached yet. A module without input points has nothing to wait
    // for, so its input count is known at once.
    outputHopCount = -1;
    maxInputHopCount = 0;
    inputHopCountKnown = numInPoints == 0;
    compiled = false;
    readyForAssignment = false;
    outputBuffersReleased = false;

    for (auto* list : { &inputPoints, &outputPoints })
        for (auto* point : *list)
            if (auto* compilable = XCompilableIO::XcompilableOf (point))
                compilable->XresetCompileState();
}

// Finds the highest hop count among the connected inputs, or returns false while one of them is
// still open. Inputs at 1 and 3 give 3, so the outputs get 4. A source takes 0 whatever is wired
// to its inputs.
bool XCompilableComponent::xfindInputHopCount (int& highest)
{
    if (XisSource())
    {
        maxInputHopCount = 0;
        inputHopCountKnown = true;
    }
    else if (! inputHopCountKnown)
    {
        maxInputHopCount = 0;
        inputHopCountKnown = true;

        for (int i = 0; i < numInPoints; ++i)
        {
            auto* point = compilableAt (inputPoints, i);

            if (point == nullptr || ! point->ioConnected)
                continue;

            if (! point->XisInput())
            {
                XLogger::Xlog (XLOG_ERROR, "XCompilableIO::XgetInputHopCount: Invalid IO point behaviour!");
                inputHopCountKnown = false;
                return false;
            }

            // Its source has not been reached yet: the walk from that source
            // comes back here.
            if (point->hopCount < 0)
            {
                // Taken back so that the next visit goes through all inputs again instead of
                // trusting a partial maximum.
                inputHopCountKnown = false;
                return false;
            }

            maxInputHopCount = juce::jmax (maxInputHopCount, point->hopCount);
        }
    }

    highest = maxInputHopCount;
    return true;
}

// Walks downstream depth first. In a chain of a source, A and B the output hop counts are 1, 2 and
// 3. False can simply mean that an input is still waiting; the walk from its source calls again
// later.
bool XCompilableComponent::XcompileObject()
{
    if (compiled)
        return true;

    int highest = 0;

    if (! xfindInputHopCount (highest))
        return false;

    outputHopCount = highest + 1;

    if (outputPoints.isEmpty())
    {
        compiled = true;
        return true;
    }

    // Every output's hop count reaches every downstream input before any
    // downstream module is walked, so a module fed twice from here sees both.
    for (auto* point : outputPoints)
        if (auto* compilable = XCompilableIO::XcompilableOf (point); compilable != nullptr && compilable->ioConnected)
            compilable->XsetOutputHopCount (outputHopCount);

    // Set before the descent, so a path leading back here ends at the first check instead of
    // recursing.
    compiled = true;
    juce::Array<unsigned short> visited;

    for (auto* point : outputPoints)
        if (auto* compilable = XCompilableIO::XcompilableOf (point); compilable != nullptr && compilable->ioConnected)
            if (! compilable->XcompileDestinationObject (visited))
                compiled = false;

    return compiled;
}

//==============================================================================
XCompilableIO* XCompilableComponent::xconnectedInputAt (int index, const char* step)
{
    // A bad index and an unconnected point both give null, so callers have one case to test; step
    // only names the caller in the log.
    if (index < 0 || index >= numInPoints)
    {
        XLogger::Xlog (XLOG_ERROR, juce::String ("XCompilableComponent::") + step + ": Invalid Input point index!");
        return nullptr;
    }

    auto* point = compilableAt (inputPoints, index);

    if (point == nullptr || ! point->ioConnected)
    {
        XLogger::Xlog (XLOG_ERROR, juce::String ("XCompilableComponent::") + step
                                       + ": Invalid Input point or non connected input point!");
        return nullptr;
    }

    return point;
}

void XCompilableComponent::XsetComponentInputHopCount (int index, int hopCount)
{
    if (auto* point = xconnectedInputAt (index, "XsetComponentInputHopCount"))
    {
        if (point->XisInput())
            point->hopCount = hopCount;
        else
            XLogger::Xlog (XLOG_ERROR, "XCompilableIO::XsetInputHopCount: Invalid IO point behaviour!");
    }
}

void XCompilableComponent::XsetComponentInputIOBuffer (int index, uint16_t buffer)
{
    if (auto* point = xconnectedInputAt (index, "XsetComponentInputIOBuffer"))
        point->XassignPointAndLinkIOBuffer (buffer);
}

//==============================================================================
void XCompilableComponent::XassignIOBuffer (int hopCount, juce::uint16& highestAudio, juce::uint16& highestLogic)
{
    // Acts only in the pass for its own hop count, and passes must run upwards: a module at 3
    // relies on sources at lower counts having given its connected inputs their buffers.
    if (outputHopCount != hopCount)
        return;

    if (! readyForAssignment)
    {
        XLogger::Xlog (XLOG_ERROR, "XCompilableComponent::XassignIOBuffer: Module not ready for assignment");
        return;
    }

    // Connected inputs got their buffer when their source was assigned.
    for (auto* point : inputPoints)
        if (auto* compilable = XCompilableIO::XcompilableOf (point); compilable != nullptr && ! compilable->ioConnected)
            compilable->XassignPointAndLinkIOBuffer (XgetEmptyInputIOBuffer (compilable->ioPointType, highestAudio, highestLogic));

    // Outputs are numbered before any input buffer goes back, so no output
    // shares a buffer with an input of its own module.
    for (auto* point : outputPoints)
        if (auto* compilable = XCompilableIO::XcompilableOf (point))
        {
            const auto buffer = compilable->ioConnected
                                    ? XgetNextIOBuffer (compilable->ioPointType, highestAudio, highestLogic)
                                    : XgetEmptyOutputIOBuffer (compilable->ioPointType, highestAudio, highestLogic);
            compilable->XassignPointAndLinkIOBuffer (buffer);
            outputBuffersReleased = false;
        }

    // Once the inputs let go, buffers without further readers return to the pool and can serve
    // modules numbered later.
    XreleaseAllInputPointIOBuffers();
}

// Returns output buffers whose readers are all placed, then lets go of the inputs and asks their
// sources to do the same. A buffer read at hops 2 and 4 goes back when the reader at 4 is
// assigned, so no module at 3 can receive it.
void XCompilableComponent::XreleaseAllInputPointIOBuffers()
{
    if (outputBuffersReleased)
        return;

    // Assumed done until an output turns up with readers still waiting, which clears it for a
    // later visit.
    outputBuffersReleased = true;

    for (auto* point : outputPoints)
    {
        auto* compilable = XCompilableIO::XcompilableOf (point);

        if (compilable == nullptr || ! compilable->ioConnected || compilable->bufferReleased)
            continue;

        // A reader still to be placed needs this buffer.
        if (! compilable->XisAllOutputLinkReleased())
        {
            outputBuffersReleased = false;
            continue;
        }

        XreleaseIOBuffer (compilable->ioPointType, compilable->ioBuffer);
        compilable->bufferReleased = true;
    }

    for (auto* point : inputPoints)
    {
        auto* compilable = XCompilableIO::XcompilableOf (point);

        if (compilable == nullptr || ! compilable->ioConnected)
            continue;

        // An input shares its source's buffer, so it is only marked; the number goes back through
        // the source's output.
        compilable->bufferReleased = true;

        if (compilable->XisInput())
        {
            auto* wire = XCompilableLink::XcompilableOf (compilable->ioInputLink);

            // A source is asked again only when this wire is let go now: every earlier
            // release of one of its wires was followed by a visit, so asking it again
            // would change nothing. Without this, each reader still waiting walked all
            // of its waiting ancestors again, and a large design took minutes.
            if (wire != nullptr)
            {
                if (wire->released)
                    continue;

                wire->released = true;
            }

            auto* link = dynamic_cast<XLink*> (compilable->ioInputLink);

            if (auto* source = dynamic_cast<XCompilableComponent*> (link != nullptr ? link->sourceComponent : nullptr))
                source->XreleaseAllInputPointIOBuffers();
        }
        else if (auto* holder = dynamic_cast<XCompilableComponent*> (compilable->owner))
        {
            holder->XreleaseAllInputPointIOBuffers();
        }
    }
}

//==============================================================================
bool XCompilableComponent::XcheckLinkLoop (XComponent* origin, bool flag, unsigned int pass)
{
    // Returns false if origin is reached downstream. With A feeding B, B feeding C and C feeding
    // A, a search from B with origin A ends at A. Each search needs a fresh pass number, since a
    // module already carrying it is skipped as visited.
    if (linkLoopMark == pass)
        return true;

    linkLoopMark = pass;

    if (origin == this)
        return false;

    for (auto* point : outputPoints)
    {
        if (point == nullptr)
            continue;

        if (point->XisOutput())
        {
            for (auto* link : point->ioOutputLinks)
                if (auto* wire = dynamic_cast<XLink*> (link))
                    if (auto* destination = dynamic_cast<XConnectivityComponent*> (wire->destComponent))
                        if (! destination->XcheckLinkLoop (origin, flag, pass))
                            return false;
        }
        else if (auto* holder = dynamic_cast<XConnectivityComponent*> (point->owner))
        {
            if (! holder->XcheckLinkLoop (origin, flag, pass))
                return false;
        }
    }

    return true;
}
