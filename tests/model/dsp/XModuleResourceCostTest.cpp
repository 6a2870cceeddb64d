#include "XDSPTestSupport.h"

#include <model/dsp/XDSPCompilableComponent.h>

namespace
{
    /** Cost fixtures on the main family: 900 by formula, 901 the same by
        channel only, the room combiner (125) and a FIR module (65) with both
        hard-code flags and by channel only. */
    const char* const costLibrary =
        "<KAVREL><LIBRARY>"
        "<DEFINITION ID=\"900\" NAME=\"COST_TEST\" DESC=\"Cost\">"
        "<DSP_PELMOR_MIPS MIPS_BASE=\"10\" MIPS_1_CH=\"100\" MIPS_ADD_CH=\"50\" MEM_BASE=\"1 0 0 0 0 0 0\""
        " MEM_1_CH=\"1000 4 0 0 0 0 2\" MEM_ADD_CH=\"10 0 0 0 0 0 2\"/>"
        "</DEFINITION>"
        "<DEFINITION ID=\"901\" NAME=\"COST_CH_TEST\" DESC=\"Cost by channel\">"
        "<DSP_PELMOR_MIPS CH_ONLY=\"TRUE\" MIPS_BASE=\"10\" MIPS_1_CH=\"100\" MIPS_ADD_CH=\"50\"/>"
        "</DEFINITION>"
        "<DEFINITION ID=\"125\" NAME=\"RC_TEST\" DESC=\"Room combiner\">"
        "<DSP_PELMOR_MIPS CH_ONLY=\"TRUE\" MIPS_HARDCODE=\"TRUE\" DM_HARDCODE=\"TRUE\"/>"
        "</DEFINITION>"
        "<DEFINITION ID=\"65\" NAME=\"FIR_TEST\" DESC=\"FIR\">"
        "<DSP_PELMOR_MIPS CH_ONLY=\"TRUE\" MIPS_HARDCODE=\"TRUE\" DM_HARDCODE=\"TRUE\" MEM_1_CH=\"0 6 0 0 0 0 0\" MEM_ADD_CH=\"0 2 0 0 0 0 0\"/>"
        "</DEFINITION>"
        "</LIBRARY></KAVREL>";

    struct CostScope
    {
        CostScope()     { EXPECT_TRUE (libraries.manager.dspLibrary.XloadLibraryText (costLibrary)); }
        XScopedManagerLibraries libraries;
    };

    std::unique_ptr<XDSPCompilableComponent> shaped (KavrelObjectID id, int channels, int aux, int bands)
    {
        auto module = XmakeComponent<XDSPCompilableComponent> (nullptr, id);
        module->dspDeviceType = 1;
        module->numInGroups = channels;
        module->numOutGroups = aux;
        module->bandCount = bands;
        return module;
    }

    const juce::uint32 capacities[7] = { 10000, 100, 10000, 0, 1, 1, 1 };
}

TEST (XModuleResourceCost, FormulaScalesWithTheShapeAndTheSamplingRate)
{
    CostScope scope;

    struct Case { const char* name; KavrelObjectID id; int channels, aux, bands, rate; juce::uint32 mips; };
    const Case cases[] =
    {
        { "single at 48 kHz",       900, 1, 0, 0, 0, 110 },
        { "single at 192 kHz",      900, 1, 0, 0, 2, 440 },
        { "n = 4 x 2 x 3",          900, 4, 2, 3, 0, 110 + 23 * 50 },
        { "by channel only: n = 4", 901, 4, 2, 3, 0, 110 + 3 * 50 },
        { "room combiner 8",        125, 8, 0, 0, 0, 24182 },
        { "room combiner 8, 96k",   125, 8, 0, 0, 1, 48364 },
        { "FIR 2 x band 8",         65,  2, 0, 8, 0, 2 * 66018 },
        // Counts from a damaged file: the cost is the ceiling, never a wrapped figure.
        { "huge shape",             900, 2147483646, 2147483647, 3, 0, 0xFFFFFFFEu },
        { "huge shape at 192 kHz",  900, 2147483646, 1, 1, 2, 0xFFFFFFFEu },
        { "huge FIR",               65,  2147483646, 0, 8, 0, 0xFFFFFFFEu },
        { "negative channels",      901, -5, 0, 0, 0, 0 },
    };

    for (const auto& c : cases)
    {
        auto module = shaped (c.id, c.channels, c.aux, c.bands);
        module->XcalculateModuleResource (1000000, capacities, c.rate);
        EXPECT_EQ (module->mipsCost, c.mips) << c.name;
        EXPECT_DOUBLE_EQ (module->mipsPercentage, c.mips / 10000.0) << c.name;
    }
}

TEST (XModuleResourceCost, MemoryIsEvenAndHardCodedWhereTheTablesSayAndPercentOfItsCapacity)
{
    CostScope scope;

    auto single = shaped (900, 1, 0, 0);
    single->memoryPercentage[3] = 7.0;
    single->XcalculateModuleResource (0, capacities, 2);
    EXPECT_EQ (single->memoryCost[0], 1002u);               // 1001 raised to even
    EXPECT_EQ (single->memoryCost[1], 4u);
    EXPECT_EQ (single->memoryCost[6], 8u);                  // external memory x 4 at 192 kHz
    EXPECT_DOUBLE_EQ (single->memoryPercentage[0], 10.02);
    EXPECT_DOUBLE_EQ (single->memoryPercentage[1], 4.0);
    EXPECT_EQ (single->memoryPercentage[3], 7.0);           // capacity 0 keeps it
    EXPECT_EQ (single->mipsPercentage, 0.0);

    auto room = shaped (125, 8, 0, 0);
    room->XcalculateModuleResource (1, capacities, 0);
    EXPECT_EQ (room->memoryCost[0], 1178u);

    auto fir = shaped (65, 2, 0, 8);
    fir->XcalculateModuleResource (1, capacities, 0);
    EXPECT_EQ (fir->memoryCost[0], 4134u);
    EXPECT_EQ (fir->memoryCost[2], 4108u);
    EXPECT_EQ (fir->memoryCost[1], 8u);                     // by the formula: 6 + 2
}

TEST (XModuleResourceCost, BeyondATableTheLargestRowIsUsedAndLogged)
{
    CostScope scope;
    XLogCapture log (XLOG_ERROR);

    auto room = shaped (125, 40, 0, 0);
    room->mipsCost = 123;
    room->XcalculateModuleResource (1, capacities, 0);
    EXPECT_TRUE (log.contains ("XDSPCompilableComponent::XcalculateModuleResource: Room combiner exceed number of channels :!40"));
    EXPECT_EQ (room->mipsCost, 170400u);
    EXPECT_EQ (room->memoryCost[0], 8378u);

    auto fir = shaped (65, 1, 0, 13);
    fir->XcalculateModuleResource (1, capacities, 0);
    EXPECT_TRUE (log.contains ("XDSPCompilableComponent::XcalculateModuleResource: FIR exceed number of Frequency Band :!13"));
    EXPECT_EQ (fir->mipsCost, 131554u);

    auto bare = XmakeComponent<XDSPCompilableComponent> (nullptr, 999);
    bare->mipsCost = 5;
    bare->XcalculateModuleResource (1, capacities, 0);
    EXPECT_EQ (bare->mipsCost, 5u);
    EXPECT_TRUE (log.contains ("XDSPCompilableComponent::XcalculateModuleResource: Connot obtain module definition!"));
}
