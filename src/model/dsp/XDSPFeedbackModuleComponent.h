#pragma once

#include "XDSPCompilableComponent.h"

//==============================================================================
/**
    The feedback module (id 64000): carries audio from a late point of a
    schematic back to an early one. The compile treats it as two modules: a
    source half placed first (outputs assigned at hop 1) and a sink half
    placed last (inputs taken after everything else), so a wire loop through
    it is no loop. The halves write two records, the source half into core
    section 0 and the sink half into section 1, linked per channel by slot
    128 + channel:

    | section 0 | 150, N, N, 0, then 128 + i, B(output i) per channel |
    | section 1 | 150, N, N, 0, then B(input i), 128 + i per channel |

    each padded to four bytes. Saved like any compilable DSP module. Message
    thread only.
*/
class XDSPFeedbackModuleComponent : public XDSPCompilableComponent
{
public:
    XDSPFeedbackModuleComponent() = default;

    /** True: the loop search does not go through a feedback module. */
    bool XcheckLinkLoop (XComponent* origin, bool flag, unsigned int pass) override;

    /** Output hop count 1 whatever feeds it; then walks downstream. */
    bool XcompileObject() override;

    /** Hop 1: the outputs; the module's own hop count: the unconnected
        inputs, then the release. Any other hop is logged. */
    void XassignIOBuffer (int hopCount, juce::uint16& highestAudio, juce::uint16& highestLogic) override;

    /** Nothing: both sides keep their buffers to the end of the pass. */
    void XreleaseAllInputPointIOBuffers() override {}

    /** Both halves back to the first; the module is counted twice. */
    bool XcompileInitialization (juce::uint16& moduleCount, juce::uint16& pinCount) override;

    /** Counts the next half on index 0, then 1. */
    bool XupdateModuleCountAndIOPin (juce::Array<juce::uint16>& moduleCounts, juce::Array<juce::uint16>& pinCounts) override;

    /** Hop 1 places the source half; the module's hop count the sink half. */
    void XfillInSequenceArray (int hopCount, juce::Array<XDSPCompilableComponent*>& sequence, int& length,
                               juce::uint16& highestAudio, juce::uint16& highestLogic) override;

    /** The record of the next half. The sink half needs section 1: on a
        netlist of one section it is refused (0, logged) rather than lost. */
    juce::uint16 XwriteNetlistData (XDSPKavrelNetlist* netlist, bool remap,
                                    std::map<juce::int16, juce::int16>& audioMap,
                                    std::map<juce::int16, juce::int16>& logicMap) override;

    /** Every connected output's buffer into the audio map, whatever the cores. */
    void XreMapInterCoreIOBuffers (std::map<juce::int16, juce::int16>& audioMap, juce::uint16& audioCounter,
                                   std::map<juce::int16, juce::int16>& logicMap, juce::uint16& logicCounter) override;

    void XreMapOtherIOBuffers (std::map<juce::int16, juce::int16>&, juce::uint16&,
                               std::map<juce::int16, juce::int16>&, juce::uint16&) override {}

    juce::uint8 countHalf = 1;
    juce::uint8 writeHalf = 1;

    static constexpr juce::uint16 C_recordType = 150;
    static constexpr juce::uint16 C_firstSlot = 128;

private:
    JUCE_DECLARE_NON_COPYABLE (XDSPFeedbackModuleComponent)
};
