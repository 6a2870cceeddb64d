#pragma once

#include <definitions/modules/XDSPModuleDefinition.h>

//==============================================================================
/**
    What one module costs on its processor: MIPS and the seven memory kinds,
    from the cost figures of its definition, its shape and the sampling rate.

    Bytes in, figures out: no module, definition library or logger state is
    read, only the one log line for a shape beyond a hard-coded table. The
    module keeps the figures and turns them into percentages of its
    processor's capacities.

    @code
    XModuleCostFormula::XShape shape;
    shape.family = 1; shape.channels = 4; shape.aux = 1; shape.bands = 0;
    const auto cost = XModuleCostFormula::Xcompute (definition.XgetResource(), shape, rate);
    @endcode
*/
struct XModuleCostFormula
{
    /** The module as the formula sees it. */
    struct XShape
    {
        int family = 0;             ///< 0 the Ostrevin family (DSP type 0), 1 the Pelmor family
        int definitionID = 0;       ///< picks the hard-coded tables: room combiner 125, FIR 65 and 66
        int channels = 0;           ///< NUM_IN
        int aux = 0;                ///< NUM_OUT
        int bands = 0;              ///< NUM_FRQ
    };

    /** The module's figures; memory in the order of XDSPModuleResource, each
        rounded up to an even number. */
    struct XCost
    {
        juce::uint32 mips = 0;
        juce::uint32 memory[XDSPModuleResource::C_numMemoryKinds] {};
    };

    /** The cost of a module of shape at samplingRate (KavrelDSPSamplingRate:
        1 doubles MIPS and external memory, 2 quadruples them). A figure that
        would pass 32 bits is held just below the top; a count beyond a
        hard-coded table takes the table's last row, logged. */
    static XCost Xcompute (const XDSPModuleResource& figures, const XShape& shape, int samplingRate);

    static constexpr int C_roomCombinerRows = 32;
    static constexpr int C_firRows = 12;

    /** Hard-coded costs per family: room combiner (id 125) by channel count
        1-32, FIR (ids 65, 66) per channel by band selection 1-12. */
    static const juce::uint32 C_roomCombinerMIPs[2][C_roomCombinerRows];
    static const juce::uint32 C_roomCombinerDM[2][C_roomCombinerRows];
    static const juce::uint32 C_firMIPs[2][C_firRows];
    static const juce::uint32 C_firDM[2][C_firRows];
    static const juce::uint32 C_firPM[2][C_firRows];
};
