#include <definitions/devices/XDeviceProcessorDefinitionLibrary.h>

#include "KavrelTestSupport.h"

#include <gtest/gtest.h>

namespace
{
    std::unique_ptr<XDeviceProcessorDefinition> loadProcessor (const juce::String& attributes)
    {
        auto element = juce::parseXML ("<DEFINITION " + attributes + "/>");
        auto processor = std::make_unique<XDeviceProcessorDefinition>();
        processor->XloadXML (element.get());
        return processor;
    }

    std::vector<int> deviceProcessorDefinitionMemoryOf (const XDeviceProcessorDefinition& p)
    {
        std::vector<int> values;
        for (int i = 0; i < XDeviceProcessorDefinition::C_numMemoryKinds; ++i)
            values.push_back (p.XgetMaxMemory (i));
        return values;
    }

    std::vector<int> ratesOf (const XDeviceProcessorDefinition& p)
    {
        return { p.XgetSamplingRates().begin(), p.XgetSamplingRates().end() };
    }
}

TEST (XDeviceProcessorDefinition, ConstructsWithOneCore)
{
    XDeviceProcessorDefinition processor;
    EXPECT_EQ (processor.XgetNumDSPCores(), 1);
    EXPECT_EQ (deviceProcessorDefinitionMemoryOf (processor), std::vector<int> (7, 0));
    EXPECT_TRUE (processor.XgetSamplingRates().isEmpty());
}

TEST (XDeviceProcessorDefinition, SplitsListsAtEverySeparator)
{
    struct Case { const char* text; juce::StringArray expected; };
    const Case cases[] = {
        { "",            {} },
        { "1 2",         { "1", "2" } },
        { " 1",          { "", "1" } },
        { "1  2",        { "1", "", "2" } },
        { "1\t2\r\n3",   { "1", "2", "", "3" } },
        { "1 ",          { "1" } },
        { " ",           { "" } },
    };

    for (const auto& c : cases)
        EXPECT_EQ (XDeviceProcessorDefinition::XsplitListAttribute (c.text), c.expected) << c.text;
}

TEST (XDeviceProcessorDefinition, ReadsMemoryBudgetsByPosition)
{
    struct Case { const char* maxMem; std::vector<int> expected; };
    const Case cases[] = {
        { "MAX_MEM=\"1 2 3 4 5 6 7\"",   { 1, 2, 3, 4, 5, 6, 7 } },
        { "MAX_MEM=\"1 2 3 4 5 6 7 8\"", { 1, 2, 3, 4, 5, 6, 7 } },
        { "MAX_MEM=\"10 20 30\"",        { 10, 20, 30, 0, 0, 0, 0 } },
        { "MAX_MEM=\" 10 20\"",          { 0, 10, 20, 0, 0, 0, 0 } },
        { "MAX_MEM=\"x 5k\"",            { 0, 5, 0, 0, 0, 0, 0 } },
        { "",                            { 0, 0, 0, 0, 0, 0, 0 } },
    };

    for (const auto& c : cases)
        EXPECT_EQ (deviceProcessorDefinitionMemoryOf (*loadProcessor (juce::String ("ID=\"1\" ") + c.maxMem)), c.expected) << c.maxMem;
}

TEST (XDeviceProcessorDefinition, ReadsCountsModuleIDsAndRates)
{
    auto p = loadProcessor ("ID=\"130001\" NAME=\"P\" NUM_OF_DSP_CORE=\"4\" MAX_MIPS=\"2400\" MAX_AUDIO_IO=\"256\""
                            " MAX_NETWORK_IO=\"128\" MAX_RESERVED_IO=\"16\" MAX_LOGIC_IO=\"512\" MAX_CONTROL_IO=\"64\""
                            " MAX_TRIGGER_IO=\"32\" HW_MOD_ID=\"1\" HW_MOD_DEF=\"65531\" SYS_MOD_ID=\"2\" SYS_MOD_DEF=\"65536\""
                            " CPU_MOD_ID=\"3\" CPU_MOD_DEF=\"-1\" SAMPLE_RATES=\"0 1 2\"");

    EXPECT_EQ (p->XgetDefinitionID(), 130001u);
    EXPECT_EQ (p->XgetNumDSPCores(), 4);
    EXPECT_EQ (p->XgetMaxMIPS(), 2400);
    EXPECT_EQ (p->XgetMaxAudioIO(), 256);
    EXPECT_EQ (p->XgetMaxNetworkIO(), 128);
    EXPECT_EQ (p->XgetMaxReservedIO(), 16);
    EXPECT_EQ (p->XgetMaxLogicIO(), 512);
    EXPECT_EQ (p->XgetMaxControlIO(), 64);
    EXPECT_EQ (p->XgetMaxTriggerIO(), 32);
    EXPECT_EQ (p->XgetHardwareModuleID(), 1);
    EXPECT_EQ (p->XgetHardwareModuleDef(), 65531);
    EXPECT_EQ (p->XgetSystemModuleID(), 2);
    EXPECT_EQ (p->XgetSystemModuleDef(), 0);        // low 16 bits of 65536
    EXPECT_EQ (p->XgetCPUModuleID(), 3);
    EXPECT_EQ (p->XgetCPUModuleDef(), 65535);       // low 16 bits of -1
    EXPECT_EQ (ratesOf (*p), (std::vector<int> { 0, 1, 2 }));

    EXPECT_TRUE (loadProcessor ("ID=\"1\" SAMPLE_RATES=\"\"")->XgetSamplingRates().isEmpty());
    EXPECT_EQ (loadProcessor ("ID=\"1\"")->XgetNumDSPCores(), 1);
}

TEST (XDeviceProcessorDefinition, CloneCopiesEveryField)
{
    auto p = loadProcessor ("ID=\"9\" NAME=\"P\" NUM_OF_DSP_CORE=\"2\" MAX_MIPS=\"5\" MAX_MEM=\"1 2 3 4 5 6 7\""
                            " MAX_TRIGGER_IO=\"8\" CPU_MOD_DEF=\"9\" SAMPLE_RATES=\"1 2\"");
    XDeviceProcessorDefinition copy;
    p->XcloneObject (&copy);

    EXPECT_EQ (copy.XgetDefinitionID(), 9u);
    EXPECT_EQ (copy.XgetName(), "P");
    EXPECT_EQ (copy.XgetNumDSPCores(), 2);
    EXPECT_EQ (copy.XgetMaxMIPS(), 5);
    EXPECT_EQ (deviceProcessorDefinitionMemoryOf (copy), (std::vector<int> { 1, 2, 3, 4, 5, 6, 7 }));
    EXPECT_EQ (copy.XgetMaxTriggerIO(), 8);
    EXPECT_EQ (copy.XgetCPUModuleDef(), 9);
    EXPECT_EQ (ratesOf (copy), (std::vector<int> { 1, 2 }));
}

TEST (XDeviceProcessorDefinitionLibrary, LoadsAndStopsAtAnInvalidDefinition)
{
    XLogCapture log;
    XDeviceProcessorDefinitionLibrary processors;

    EXPECT_FALSE (processors.XloadLibraryText ("<KAVREL><LIBRARY>"
                                               "<DEFINITION ID=\"1\" NAME=\"A\"/><DEFINITION ID=\"2\" NAME=\"B\"/>"
                                               "<DEFINITION NAME=\"C\"/><DEFINITION ID=\"4\" NAME=\"D\"/>"
                                               "</LIBRARY></KAVREL>"));

    EXPECT_EQ (processors.XgetNumDefinitions(), 2);
    EXPECT_NE (dynamic_cast<XDeviceProcessorDefinition*> (processors.XgetDefinition (juce::String ("B"))), nullptr);
    EXPECT_EQ (processors.XgetDefinition (4u), nullptr);
    EXPECT_TRUE (log.contains ("XDeviceProcessorDefinitionLibrary->xloadComponentDefinition: Invalid definition detected!! Skipping definition!"));
}
