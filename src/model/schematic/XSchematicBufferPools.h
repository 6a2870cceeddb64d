#pragma once

#include <model/dsp/XCompilableComponent.h>

#include <base/parameters/XUniqueAudioIOBufferID.h>
#include <base/parameters/XUniqueLogicIOBufferID.h>

#include <optional>

class XBaseDevice;

//==============================================================================
/**
    The IO buffer pools of one compile or validation of a DSP schematic: the
    pools of both processor families, the second (Ostrevin) family's laid out
    from the device's counts (all 0 without a device). Xopen publishes the
    pools of the schematic's family to the modules for as long as this lives.

    Compile thread; one per run, on the stack of the run.
*/
class XSchematicBufferPools
{
public:
    explicit XSchematicBufferPools (XBaseDevice* device);

    /** Publishes the pools of family (C_ostrevinFamily or C_pelmorFamily) and
        gives their largest ids; false, and nothing published, for any other
        family. */
    bool Xopen (int family, juce::uint16& audioMax, juce::uint16& logicMax);

    static constexpr int C_ostrevinFamily = 0, C_pelmorFamily = 1;

private:
    XUniqueOstrevinAudioIOBufferID ostrevinAudio;
    XUniqueOstrevinLogicIOBufferID ostrevinLogic;
    XUniquePelmorAudioIOBufferID pelmorAudio;
    XUniquePelmorLogicIOBufferID pelmorLogic;
    std::optional<XCompilePoolScope> scope;     // last: withdrawn before the pools go

    JUCE_DECLARE_NON_COPYABLE (XSchematicBufferPools)
};
