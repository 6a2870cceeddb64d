#include "XModuleCostFormula.h"

#include <base/core/XLogger.h>

namespace
{
    constexpr KavrelObjectID roomCombinerID = 125, firID = 65, firSecondID = 66;


    constexpr juce::uint32 roomCombinerMemory (int n)
    {
        return n <= 1 ? 0u : (juce::uint32) (6 * n * n + 60 * n + 314);
    }

    constexpr int firTaps[XModuleCostFormula::C_firRows] = { 127, 255, 383, 511, 639, 767, 1023, 2047, 3071, 4095, 4095, 4095 };
}

const juce::uint32 XModuleCostFormula::C_roomCombinerMIPs[2][C_roomCombinerRows] =
{
    { 0, 3515, 5213, 7175, 9401, 11891, 14645, 17663, 20945, 24491, 28301, 32375, 36713, 41315, 46181, 51311,
      57600, 63000, 69000, 75600, 82200, 88800, 96000, 103800, 111000, 118800, 127200, 135600, 144600, 153600, 162600, 172200 },
    { 0, 12028, 13049, 14474, 16256, 18566, 21113, 24182, 26924, 29768, 32846, 36158, 39704, 43065, 46586, 50705,
      57600, 63000, 69000, 75000, 81600, 88800, 95400, 103200, 110400, 118200, 126600, 135000, 143400, 152400, 161400, 170400 }
};

#define KAVREL_RC_DM { roomCombinerMemory (1), roomCombinerMemory (2), roomCombinerMemory (3), roomCombinerMemory (4), \
    roomCombinerMemory (5), roomCombinerMemory (6), roomCombinerMemory (7), roomCombinerMemory (8), roomCombinerMemory (9), \
    roomCombinerMemory (10), roomCombinerMemory (11), roomCombinerMemory (12), roomCombinerMemory (13), roomCombinerMemory (14), \
    roomCombinerMemory (15), roomCombinerMemory (16), roomCombinerMemory (17), roomCombinerMemory (18), roomCombinerMemory (19), \
    roomCombinerMemory (20), roomCombinerMemory (21), roomCombinerMemory (22), roomCombinerMemory (23), roomCombinerMemory (24), \
    roomCombinerMemory (25), roomCombinerMemory (26), roomCombinerMemory (27), roomCombinerMemory (28), roomCombinerMemory (29), \
    roomCombinerMemory (30), roomCombinerMemory (31), roomCombinerMemory (32) }

const juce::uint32 XModuleCostFormula::C_roomCombinerDM[2][C_roomCombinerRows] = { KAVREL_RC_DM, KAVREL_RC_DM };
#undef KAVREL_RC_DM

#define KAVREL_FIR(a, b) { a * firTaps[0] + b, a * firTaps[1] + b, a * firTaps[2] + b, a * firTaps[3] + b, a * firTaps[4] + b, \
    a * firTaps[5] + b, a * firTaps[6] + b, a * firTaps[7] + b, a * firTaps[8] + b, a * firTaps[9] + b, a * firTaps[10] + b, \
    a * firTaps[11] + b }

const juce::uint32 XModuleCostFormula::C_firMIPs[2][C_firRows] = { {}, KAVREL_FIR (32, 514) };
const juce::uint32 XModuleCostFormula::C_firDM[2][C_firRows]   = { {}, KAVREL_FIR (1, 20) };
const juce::uint32 XModuleCostFormula::C_firPM[2][C_firRows]   = { {}, KAVREL_FIR (1, 7) };
#undef KAVREL_FIR

namespace
{
    /** The row for a count of 1 to rows; beyond the table its largest row, logged. */
    int tableRow (int count, int rows, const char* message)
    {
        if (count >= 1 && count <= rows)
            return count - 1;

        XLogger::Xlog (XLOG_ERROR, juce::String (message) + juce::String (count));
        return rows - 1;
    }

    juce::uint32 rateFactor (int samplingRate)
    {
        return samplingRate == 1 ? 2u : samplingRate == 2 ? 4u : 1u;
    }

    /** Counts read from a file can make the formulas run past 32 bits; such a
        module costs "everything" rather than a wrapped, near-zero figure. The
        ceiling is even so that rounding memory up to a pair never wraps. */
    juce::uint32 saturated (juce::int64 value)
    {
        return (juce::uint32) juce::jlimit<juce::int64> (0, 0xFFFFFFFEll, value);
    }
}

XModuleCostFormula::XCost XModuleCostFormula::Xcompute (const XDSPModuleResource& cost, const XShape& shape, int samplingRate)
{
    XCost result;
    const int f = shape.family == 1 ? 1 : 0;
    const auto id = (KavrelObjectID) shape.definitionID;
    const bool roomCombiner = id == roomCombinerID, fir = id == firID || id == firSecondID;
    const int bands = shape.bands;

    juce::int64 n = shape.channels;

    if (! cost.channelOnly[f])
    {
        // Capped at each step so that no product can leave 64 bits.
        auto capped = [] (juce::int64 x, juce::int64 y) { return juce::jmin<juce::int64> (0x7FFFFFFF, x * y); };
        n = capped (capped (shape.channels, juce::jmax (1, shape.aux)), juce::jmax (1, bands));
    }

    const bool single = (n == 0 || n == 1) && bands <= 1;
    // Every module of a compile passes here, several times: the texts only
    // become strings when a row is out of its table.
    const char* const roomText = "XDSPCompilableComponent::XcalculateModuleResource: Room combiner exceed number of channels :!";
    const char* const firText = "XDSPCompilableComponent::XcalculateModuleResource: FIR exceed number of Frequency Band :!";
    auto roomRow = [&] { return tableRow ((int) juce::jlimit<juce::int64> (-1, 0x7FFFFFFF, n), C_roomCombinerRows, roomText); };
    auto firRow = [&] { return tableRow (bands, C_firRows, firText); };
    const auto formulaMips = saturated ((juce::int64) cost.mipsFirstChannel[f] + cost.mipsBase[f] + (n - 1) * cost.mipsAddChannel[f]);

    if (single)
        result.mips = saturated ((juce::int64) cost.mipsFirstChannel[f] + cost.mipsBase[f]);
    else if (! cost.mipsHardcode[f])
        result.mips = formulaMips;
    else if (roomCombiner)
        result.mips = C_roomCombinerMIPs[f][roomRow()];
    else if (fir)
        result.mips = saturated (C_firMIPs[f][firRow()] * n);
    else
    {
        // No table for this kind: its figures are the only cost it has.
        XLogger::Xlog (XLOG_ERROR, "XDSPCompilableComponent::XcalculateModuleResource: No hard-coded MIPS for module:" + juce::String (id));
        result.mips = formulaMips;
    }

    result.mips = saturated ((juce::int64) result.mips * rateFactor (samplingRate));

    for (int i = 0; i < XDSPModuleResource::C_numMemoryKinds; ++i)
    {
        bool formula = true;
        juce::uint32 value = 0;

        if (single)
            value = saturated ((juce::int64) cost.memoryFirstChannel[f][i] + cost.memoryBase[f][i]);
        else if (cost.memoryHardcode[f] && i == 0 && roomCombiner)
            value = C_roomCombinerDM[f][roomRow()], formula = false;
        else if (cost.memoryHardcode[f] && i == 0 && fir)
            value = saturated (C_firDM[f][firRow()] * n), formula = false;
        else if (cost.memoryHardcode[f] && i == 2 && fir)
            value = saturated (C_firPM[f][firRow()] * n), formula = false;
        else
            value = saturated ((juce::int64) cost.memoryFirstChannel[f][i] + cost.memoryBase[f][i] + (n - 1) * cost.memoryAddChannel[f][i]);

        if (i == XDSPModuleResource::C_numMemoryKinds - 1 && formula)
            value = saturated ((juce::int64) value * rateFactor (samplingRate));

        if ((value & 1u) != 0)
            ++value;

        result.memory[i] = value;
    }

    return result;
}
