/*
 * Carries out the steps of the signal-graph walk on a single point: clearing the compile state,
 * pushing hop counts, compiling the modules downstream and handing out IO buffers. The steps that
 * reach other modules follow ioOutputLinks, view each link as an XCompilableLink and call the
 * XCompilableNode at its end. They share the compile state of the point and the released flag and
 * buffer of its wires. State must be cleared before a new walk, since a point still marked
 * compiled is not walked again, and hop counts must be pushed before the destinations are
 * compiled.
 */
#include "XCompilableIO.h"

#include "XCompilableLink.h"

#include <base/core/XLogger.h>

namespace
{
    // Gives null both for a wire without a destination and for a destination that is no compilable
    // node, so callers handle the two alike.
    XCompilableNode* destinationOf (XCompilableLink& link)
    {
        return link.destComponent != nullptr ? link.destComponent->XasCompilableNode() : nullptr;
    }
}

void XCompilableIO::XresetCompileState() noexcept
{
    hopCount = C_noHopCount;
    ioBuffer = C_noBuffer;
    bufferReleased = true;
    compiled = false;

    // Unlike XinitializeCompile, this also clears the buffer of each wire, passes over links that
    // are not compilable and never touches the input link.
    for (auto* link : ioOutputLinks)
        if (auto* wire = XCompilableLink::XcompilableOf (link))
        {
            wire->released = true;
            wire->ioBuffer = C_noBuffer;
        }
}

bool XCompilableIO::XinitializeCompile (bool withInputLink)
{
    hopCount = C_noHopCount;
    ioBuffer = C_noBuffer;
    bufferReleased = true;
    compiled = false;

    // A copy, so that the input wire can join the same loop without being added to ioOutputLinks.
    juce::Array<XComponent*> wires (ioOutputLinks);

    if (withInputLink && ioInputLink != nullptr)
        wires.add (ioInputLink);

    for (auto* link : wires)
    {
        auto* wire = XCompilableLink::XcompilableOf (link);

        if (wire == nullptr)
        {
            XLogger::Xlog (XLOG_ERROR, "XCompilableIO::XcompileInitialization: Error initialize link object");
            return false;
        }

        wire->released = true;
    }

    return true;
}

bool XCompilableIO::XinitializeCompile (juce::Array<XIO*>& points, int declared, const char* sizeMessage,
                                        bool withInputLinks)
{
    // A wrong count is only logged. With 4 declared and 3 held, the three points are still
    // initialized and the result can be true.
    if (declared != points.size())
        XLogger::Xlog (XLOG_ERROR, sizeMessage);

    // Points that are not compilable are skipped, whereas a wire that is not compilable makes its
    // point fail.
    for (auto* point : points)
        if (auto* compilable = XcompilableOf (point))
            if (! compilable->XinitializeCompile (withInputLinks))
                return false;

    return true;
}

void XCompilableIO::XsetOutputHopCount (int count)
{
    if (! XisOutput())
    {
        XLogger::Xlog (XLOG_ERROR, "XCompilableIO::XsetOutputHopCount: Invalid IO point behaviour!");
        return;
    }

    hopCount = count;

    for (auto* link : ioOutputLinks)
        if (auto* wire = XCompilableLink::XcompilableOf (link))
        {
            if (auto* destination = destinationOf (*wire))
                destination->XsetComponentInputHopCount (wire->linkDestInIndex, count);
            else
                XLogger::Xlog (XLOG_ERROR, "XCompilableLink::XsetDestInputHopCount: Cannot locate destination object");
        }
}

bool XCompilableIO::XcompileDestinationObject (juce::Array<unsigned short>& visited)
{
    if (compiled)
        return true;

    // Set before the loop so that a feedback path leading back to this point returns at the check
    // above instead of recursing without end.
    compiled = true;

    for (auto* link : ioOutputLinks)
    {
        auto* wire = XCompilableLink::XcompilableOf (link);

        if (wire == nullptr)
            continue;

        // A module fed by several outputs of one source is walked once, after
        // the source has pushed its hop count to all of them.
        const auto id = wire->destComponent != nullptr ? wire->destComponent->componentID : (unsigned short) 0;

        // Wires without a destination share id 0, so the first one logs the error and later ones
        // are skipped here.
        if (visited.contains (id))
            continue;

        visited.add (id);

        if (auto* destination = destinationOf (*wire))
        {
            // A failed module clears the flag but does not stop the loop, so the remaining
            // destinations are still walked. A destination that is no compilable node is logged
            // and leaves the flag alone.
            if (! destination->XcompileObject())
                compiled = false;
        }
        else
        {
            XLogger::Xlog (XLOG_ERROR, "XCompilableLink::XcompileDestinationObject: Non compilable destionation object");
        }
    }

    return compiled;
}

void XCompilableIO::XassignPointAndLinkIOBuffer (uint16_t buffer)
{
    ioBuffer = buffer;
    bufferReleased = false;

    // An input keeps just its own copy of the buffer; the wire feeding it is marked from the
    // output side.
    if (! XisOutput())
        return;

    for (auto* link : ioOutputLinks)
        if (auto* wire = XCompilableLink::XcompilableOf (link))
        {
            wire->ioBuffer = buffer;

            if (auto* destination = destinationOf (*wire))
                destination->XsetComponentInputIOBuffer (wire->linkDestInIndex, buffer);
            else
                XLogger::Xlog (XLOG_ERROR, "XCompilableLink::XsetLinkIOBuffer: Cannot locate destination object");

            // Marked as held even when no destination was found, so XisAllOutputLinkReleased stays
            // false until this flag is set again.
            wire->released = false;
        }
}

bool XCompilableIO::XisAllOutputLinkReleased()
{
    if (! XisOutput())
    {
        XLogger::Xlog (XLOG_ERROR, "XCompilableIO::XisAllOutputLinkReleased: Invalid IO point behaviour!");
        return true;
    }

    // An output without wires counts as fully released, and links that are not compilable have no
    // say.
    for (auto* link : ioOutputLinks)
        if (auto* wire = XCompilableLink::XcompilableOf (link))
            if (! wire->released)
                return false;

    return true;
}
