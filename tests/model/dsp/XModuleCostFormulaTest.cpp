/*
 * Checks the MIPS and memory costs that Xcompute derives from a module's resource figures, its
 * shape and a rate. figures and shape build small inputs whose results can be worked out by hand,
 * and a table compares them for both families and for hard-coded kinds. The last test covers a
 * hard-coded kind that has no table.
 */
#include <model/dsp/XModuleCostFormula.h>

#include "KavrelTestSupport.h"

#include <gtest/gtest.h>

namespace
{
    /** Different figures per family, so a cost shows which family it was read from. */
    XDSPModuleResource figures()
    {
        // Index 0 is the older family and 1 the newer; the second memory index is the bank, 0 for
        // internal DM and 6 for external. Entries left unset count as zero: six places in the
        // older family's bank 6 still cost 3, raised to 4.
        XDSPModuleResource r;
        r.mipsBase[0] = 5;          r.mipsBase[1] = 10;
        r.mipsFirstChannel[0] = 20; r.mipsFirstChannel[1] = 100;
        r.mipsAddChannel[0] = 3;    r.mipsAddChannel[1] = 50;
        r.memoryFirstChannel[0][0] = 7;   r.memoryFirstChannel[1][0] = 1000;
        r.memoryAddChannel[0][0] = 1;     r.memoryAddChannel[1][0] = 10;
        r.memoryFirstChannel[0][6] = 3;   r.memoryFirstChannel[1][6] = 2;
        return r;
    }

    // An aux of 0 counts as one place per channel, so three channels without aux make three
    // places.
    XModuleCostFormula::XShape shape (int family, int id, int channels, int aux, int bands)
    {
        XModuleCostFormula::XShape s;
        s.family = family;
        s.definitionID = id;
        s.channels = channels;
        s.aux = aux;
        s.bands = bands;
        return s;
    }
}

TEST (XModuleCostFormula, EachFamilyReadsItsOwnFiguresAndTables)
{
    auto channelOnly = figures();
    channelOnly.channelOnly[0] = channelOnly.channelOnly[1] = true;
    channelOnly.mipsHardcode[0] = channelOnly.mipsHardcode[1] = true;
    channelOnly.memoryHardcode[0] = channelOnly.memoryHardcode[1] = true;

    // The figures member is a reference, so plain and channelOnly must live as long as the table.
    struct Case { const char* name; const XDSPModuleResource& figures; XModuleCostFormula::XShape shape; int rate;
                  juce::uint32 mips, internalDM, externalMemory; };
    const auto plain = figures();
    // Newer family, six places: 10 + 100 + 5 x 50 = 360 MIPS and 1000 + 5 x 10 = 1050 memory. At
    // 96 kHz the external 3 is doubled to 6 before rounding to even; rounding first would give 8.
    const Case cases[] =
    {
        { "older family, one channel",     plain, shape (0, 900, 1, 0, 0), 0, 25, 8, 4 },      // 7 and 3 raised to even
        { "older family, 3 x 2 places",    plain, shape (0, 900, 3, 2, 0), 0, 40, 12, 4 },     // n = 6: 25 + 5 x 3
        { "newer family, 3 x 2 places",    plain, shape (1, 900, 3, 2, 0), 0, 360, 1050, 2 },
        { "other type counts as older",    plain, shape (7, 900, 1, 0, 0), 0, 25, 8, 4 },
        { "96 kHz doubles MIPS and external memory", plain, shape (0, 900, 1, 0, 0), 1, 50, 8, 6 },
        { "older room combiner of 2",      channelOnly, shape (0, 125, 2, 0, 0), 0, 3515, 458, 4 },
        { "newer room combiner of 2",      channelOnly, shape (1, 125, 2, 0, 0), 0, 12028, 458, 2 },
        { "older FIR has no table",        channelOnly, shape (0, 66, 2, 0, 3), 0, 0, 0, 4 },
        { "newer FIR 2 x band 1",          channelOnly, shape (1, 66, 2, 0, 1), 0, 2 * (32 * 127 + 514), 2 * (127 + 20), 2 },
    };

    for (const auto& c : cases)
    {
        const auto cost = XModuleCostFormula::Xcompute (c.figures, c.shape, c.rate);
        EXPECT_EQ (cost.mips, c.mips) << c.name;
        EXPECT_EQ (cost.memory[0], c.internalDM) << c.name;
        EXPECT_EQ (cost.memory[6], c.externalMemory) << c.name;
    }
}

TEST (XModuleCostFormula, AHardCodedKindWithoutATableFallsBackToItsFiguresLogged)
{
    XLogCapture log (XLOG_ERROR);
    auto hardCoded = figures();
    hardCoded.mipsHardcode[1] = true;

    // Three places in the newer family: 10 + 100 + 2 x 50 = 210.
    const auto cost = XModuleCostFormula::Xcompute (hardCoded, shape (1, 900, 3, 0, 0), 0);
    EXPECT_EQ (cost.mips, 210u);
    EXPECT_TRUE (log.contains ("XDSPCompilableComponent::XcalculateModuleResource: No hard-coded MIPS for module:900"));
}
