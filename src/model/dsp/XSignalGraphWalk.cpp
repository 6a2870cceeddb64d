// The signal-graph walk of a schematic compile: hop counts from the sources
// downstream, then buffers hop count by hop count, given back as soon as every
// reader of an output has been placed.

#include "XSignalGraphWalk.h"
#include "XCompilableComponent.h"

#include <model/compilable/XCompilableLink.h>

#include <base/core/XLogger.h>

namespace
{
    XCompilableIO* compilableAt (const juce::Array<XIO*>& list, int index)
    {
        return XCompilableIO::XcompilableOf (XConnectivityComponent::XgetPointAt (list, index));
    }

    /** The connected compilable input at index for the named step; logged
        with the step's name and null when there is none. */
    XCompilableIO* connectedInputAt (XCompilableComponent& module, int index, const char* step)
    {
        if (index < 0 || index >= module.numInPoints)
        {
            XLogger::Xlog (XLOG_ERROR, juce::String ("XCompilableComponent::") + step + ": Invalid Input point index!");
            return nullptr;
        }

        auto* point = compilableAt (module.inputPoints, index);

        if (point == nullptr || ! point->ioConnected)
        {
            XLogger::Xlog (XLOG_ERROR, juce::String ("XCompilableComponent::") + step
                                           + ": Invalid Input point or non connected input point!");
            return nullptr;
        }

        return point;
    }
}

//==============================================================================
XCompilePoolScope::XCompilePoolScope (XUniqueAudioIOBufferID& audio, XUniqueLogicIOBufferID& logic)
{
    // The pools are reached through process-wide pointers: a second compile
    // would hand out numbers from the first one's pools.
    jassert (XCompilableComponent::C_audioIOBufferSequencePtr == nullptr
             && XCompilableComponent::C_logicIOBufferSequencePtr == nullptr);

    XCompilableComponent::C_audioIOBufferSequencePtr = &audio;
    XCompilableComponent::C_logicIOBufferSequencePtr = &logic;
}

XCompilePoolScope::~XCompilePoolScope()
{
    XCompilableComponent::C_audioIOBufferSequencePtr = nullptr;
    XCompilableComponent::C_logicIOBufferSequencePtr = nullptr;
}

//==============================================================================
void XSignalGraphWalk::XresetCompileState (XCompilableComponent& module)
{
    module.outputHopCount = -1;
    module.maxInputHopCount = 0;
    module.inputHopCountKnown = module.numInPoints == 0;
    module.compiled = false;
    module.readyForAssignment = false;
    module.outputBuffersReleased = false;

    for (auto* list : { &module.inputPoints, &module.outputPoints })
        for (auto* point : *list)
            if (auto* compilable = XCompilableIO::XcompilableOf (point))
                compilable->XresetCompileState();
}

bool XSignalGraphWalk::XfindInputHopCount (XCompilableComponent& module, int& highest)
{
    if (module.XisSource())
    {
        module.maxInputHopCount = 0;
        module.inputHopCountKnown = true;
    }
    else if (! module.inputHopCountKnown)
    {
        module.maxInputHopCount = 0;
        module.inputHopCountKnown = true;

        for (int i = 0; i < module.numInPoints; ++i)
        {
            auto* point = compilableAt (module.inputPoints, i);

            if (point == nullptr || ! point->ioConnected)
                continue;

            if (! point->XisInput())
            {
                XLogger::Xlog (XLOG_ERROR, "XCompilableIO::XgetInputHopCount: Invalid IO point behaviour!");
                module.inputHopCountKnown = false;
                return false;
            }

            // Its source has not been reached yet: the walk from that source
            // comes back here.
            if (point->hopCount < 0)
            {
                module.inputHopCountKnown = false;
                return false;
            }

            module.maxInputHopCount = juce::jmax (module.maxInputHopCount, point->hopCount);
        }
    }

    highest = module.maxInputHopCount;
    return true;
}

bool XSignalGraphWalk::XcompileObject (XCompilableComponent& module)
{
    if (module.compiled)
        return true;

    int highest = 0;

    if (! XfindInputHopCount (module, highest))
        return false;

    module.outputHopCount = highest + 1;

    if (module.outputPoints.isEmpty())
    {
        module.compiled = true;
        return true;
    }

    // Every output's hop count reaches every downstream input before any
    // downstream module is walked, so a module fed twice from here sees both.
    for (auto* point : module.outputPoints)
        if (auto* compilable = XCompilableIO::XcompilableOf (point); compilable != nullptr && compilable->ioConnected)
            compilable->XsetOutputHopCount (module.outputHopCount);

    module.compiled = true;
    juce::Array<unsigned short> visited;

    for (auto* point : module.outputPoints)
        if (auto* compilable = XCompilableIO::XcompilableOf (point); compilable != nullptr && compilable->ioConnected)
            if (! compilable->XcompileDestinationObject (visited))
                module.compiled = false;

    return module.compiled;
}

//==============================================================================
void XSignalGraphWalk::XsetInputHopCount (XCompilableComponent& module, int index, int hopCount)
{
    if (auto* point = connectedInputAt (module, index, "XsetComponentInputHopCount"))
    {
        if (point->XisInput())
            point->hopCount = hopCount;
        else
            XLogger::Xlog (XLOG_ERROR, "XCompilableIO::XsetInputHopCount: Invalid IO point behaviour!");
    }
}

void XSignalGraphWalk::XsetInputIOBuffer (XCompilableComponent& module, int index, juce::uint16 buffer)
{
    if (auto* point = connectedInputAt (module, index, "XsetComponentInputIOBuffer"))
        point->XassignPointAndLinkIOBuffer (buffer);
}

//==============================================================================
void XSignalGraphWalk::XassignIOBuffer (XCompilableComponent& module, int hopCount, juce::uint16& highestAudio,
                                        juce::uint16& highestLogic)
{
    if (module.outputHopCount != hopCount)
        return;

    if (! module.readyForAssignment)
    {
        XLogger::Xlog (XLOG_ERROR, "XCompilableComponent::XassignIOBuffer: Module not ready for assignment");
        return;
    }

    // Connected inputs got their buffer when their source was assigned.
    for (auto* point : module.inputPoints)
        if (auto* compilable = XCompilableIO::XcompilableOf (point); compilable != nullptr && ! compilable->ioConnected)
            compilable->XassignPointAndLinkIOBuffer (module.XgetEmptyInputIOBuffer (compilable->ioPointType, highestAudio, highestLogic));

    // Outputs are numbered before any input buffer goes back, so no output
    // shares a buffer with an input of its own module.
    for (auto* point : module.outputPoints)
        if (auto* compilable = XCompilableIO::XcompilableOf (point))
        {
            const auto buffer = compilable->ioConnected
                                    ? module.XgetNextIOBuffer (compilable->ioPointType, highestAudio, highestLogic)
                                    : module.XgetEmptyOutputIOBuffer (compilable->ioPointType, highestAudio, highestLogic);
            compilable->XassignPointAndLinkIOBuffer (buffer);
            module.outputBuffersReleased = false;
        }

    module.XreleaseAllInputPointIOBuffers();
}

void XSignalGraphWalk::XreleaseInputBuffers (XCompilableComponent& module)
{
    if (module.outputBuffersReleased)
        return;

    module.outputBuffersReleased = true;

    for (auto* point : module.outputPoints)
    {
        auto* compilable = XCompilableIO::XcompilableOf (point);

        if (compilable == nullptr || ! compilable->ioConnected || compilable->bufferReleased)
            continue;

        // A reader still to be placed needs this buffer.
        if (! compilable->XisAllOutputLinkReleased())
        {
            module.outputBuffersReleased = false;
            continue;
        }

        module.XreleaseIOBuffer (compilable->ioPointType, compilable->ioBuffer);
        compilable->bufferReleased = true;
    }

    for (auto* point : module.inputPoints)
    {
        auto* compilable = XCompilableIO::XcompilableOf (point);

        if (compilable == nullptr || ! compilable->ioConnected)
            continue;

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
bool XSignalGraphWalk::XcheckLinkLoop (XCompilableComponent& module, XComponent* origin, bool flag, unsigned int pass)
{
    if (module.linkLoopMark == pass)
        return true;

    module.linkLoopMark = pass;

    if (origin == &module)
        return false;

    for (auto* point : module.outputPoints)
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
