#pragma once

#include <juce_core/juce_core.h>

class XCompilableComponent;
class XComponent;

//==============================================================================
/**
    The rules of the signal-graph walk of a schematic compile, for one module
    at a time: the reset, the hop count (one more than the highest connected
    input, a module with an input not yet reached waiting for the walk from
    its last source), the buffer assignment of a hop count, the release of
    buffers upstream once every reader is placed, and the link-loop check.

    The compile state it reads and writes is the module's own (its hop
    counts, flags and loop mark), where the schematic's pre-compile and the
    module kinds that refine a step read it too; a module kind overrides a
    step and comes back here for the common part. Buffers come from the
    module's pools (XCompilePoolScope). Message thread only.
*/
struct XSignalGraphWalk
{
    /** See XCompilableComponent::XresetCompileState. */
    static void XresetCompileState (XCompilableComponent& module);

    /** The highest hop count of the connected inputs (0 for a source) into
        highest, kept in the module; false while an input's source has not
        been reached or an input point is not an input (logged). */
    static bool XfindInputHopCount (XCompilableComponent& module, int& highest);

    /** See XCompilableComponent::XcompileObject. */
    static bool XcompileObject (XCompilableComponent& module);

    /** The hop count of the connected input at index, from its wire's source. */
    static void XsetInputHopCount (XCompilableComponent& module, int index, int hopCount);

    /** The buffer of the connected input at index and of its wire. */
    static void XsetInputIOBuffer (XCompilableComponent& module, int index, juce::uint16 buffer);

    /** See XCompilableComponent::XassignIOBuffer. */
    static void XassignIOBuffer (XCompilableComponent& module, int hopCount, juce::uint16& highestAudio,
                                 juce::uint16& highestLogic);

    /** See XCompilableComponent::XreleaseAllInputPointIOBuffers. */
    static void XreleaseInputBuffers (XCompilableComponent& module);

    /** See XCompilableComponent::XcheckLinkLoop. */
    static bool XcheckLinkLoop (XCompilableComponent& module, XComponent* origin, bool flag, unsigned int pass);
};
