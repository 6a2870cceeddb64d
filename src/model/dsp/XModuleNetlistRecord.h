#pragma once

#include <juce_core/juce_core.h>

#include <map>

class XDSPCompilableComponent;
class XDSPKavrelNetlist;

//==============================================================================
/**
    A compilable DSP module's record in its core's section of the netlist:
    big-endian words of the definition id, inputs, outputs and bands, then one
    word per point of the definition's groups in order (logic buffers with the
    top bit set), the physical words of an IO module's channels, and padding
    to four bytes.

    Holds nothing: it reads the module's definition, points and core, and the
    current IO-buffer pools (XCompilePoolScope) for the physical words of the
    older family. Message thread only.
*/
struct XModuleNetlistRecord
{
    /** Appends module's record; see XDSPCompilableComponent::XwriteNetlistData. */
    static juce::uint16 Xwrite (XDSPCompilableComponent& module, XDSPKavrelNetlist* netlist, bool remap,
                                std::map<juce::int16, juce::int16>& audioMap,
                                std::map<juce::int16, juce::int16>& logicMap);
};
