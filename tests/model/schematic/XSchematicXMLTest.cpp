#include "XSchematicTestSupport.h"

#include <model/schematic/XSchematicXML.h>

namespace
{
    constexpr KavrelObjectID schematicXMLHighPass = 9;     // a fixture kind with one CHANNEL group

    juce::String roomAttributesOf (XSchematicContainer& schematic)
    {
        XSchematicXML room (schematic);
        XRecordingOutputStream out;
        EXPECT_TRUE (room.XwriteAttributes (&out));
        return out.text();
    }

    juce::String roomSystemModulesOf (XSchematicContainer& schematic)
    {
        XSchematicXML room (schematic);
        XRecordingOutputStream out;
        EXPECT_TRUE (room.XwriteSystemModules (&out, true, false, false));
        return out.text();
    }

    std::unique_ptr<XDSPCompilableComponent> schematicXMLModule (XSchematicContainer& schematic, const juce::String& name)
    {
        std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (schematicXMLHighPass, &schematic, nullptr));
        auto* module = dynamic_cast<XDSPCompilableComponent*> (object.get());
        EXPECT_NE (module, nullptr);

        if (module == nullptr)
            return {};

        object.release();
        module->dspDeviceType = schematic.dspType;
        module->numInGroups = 1;
        module->XreConstructIOPointsFromDefinition();
        module->compName = name;
        return std::unique_ptr<XDSPCompilableComponent> (module);
    }

    const juce::String schematicXMLTail = " AUDIO_IO_BUFFER=\"16\" LOGIC_IO_BUFFER=\"2\" MODEL=\"Generic\" FILE_HASH=\""
                                        + juce::String::repeatedString (" ", 32) + "\"";
}

//==============================================================================
TEST (XSchematicXML, WritesTheSchematicsOwnAttributesAndNoneOfTheDocuments)
{
    const XSchematicScope scope;

    const struct { juce::uint32 cores; double phantom; const char* figures; const char* phantomText; } cases[] =
    {
        { 0, -1.0, " MIPS=\"\" Memory1=\"\" Memory2=\"\" Memory3=\"\" Memory4=\"\" Memory5=\"\" Memory6=\"\" Memory7=\"\"", "" },
        { 1, 40.0, " MIPS=\"12.5\" Memory1=\"0\" Memory2=\"0\" Memory3=\"0.000125\" Memory4=\"0\" Memory5=\"0\" Memory6=\"0\" Memory7=\"0\"",
          " Phatom=\"40\"" },
        { 2, -1.0, " MIPS=\"12.5 30\" Memory1=\"0 0\" Memory2=\"0 0\" Memory3=\"0.000125 1e+06\" Memory4=\"0 0\" Memory5=\"0 0\""
                   " Memory6=\"0 0\" Memory7=\"0 0\"", "" },
    };

    for (const auto& c : cases)
    {
        auto schematic = XmakeSchematic (1, c.cores);
        schematic->compName = "Design";
        schematic->samplingRate = 1;
        schematic->mipsPercentage[0] = 12.5;
        schematic->mipsPercentage[1] = 30.0;
        schematic->memoryPercentage[0][2] = 0.000125;
        schematic->memoryPercentage[1][2] = 1000000.0;
        schematic->phantomLoad = c.phantom;
        schematic->audioIOBuffers = 16;
        schematic->logicIOBuffers = 2;
        schematic->resourcesStale = false;

        const auto written = roomAttributesOf (*schematic);
        const auto attributes = (juce::String (" DSP_TYPE=\"1\" NUM_DSP_CORE=\"") + juce::String (c.cores) + "\" SAMPLING_RATE=\"1\"")
                              + c.figures;

        // The figures, counts and marks of the processor, and not one of the
        // document's (its id, name or size are the schematic's to write).
        EXPECT_EQ (written, attributes + schematicXMLTail.replace (" MODEL", juce::String (c.phantomText) + " MODEL")) << c.cores;
    }
}

TEST (XSchematicXML, ReadsBackWhatItWritesWithoutTheDocumentsPart)
{
    const XSchematicScope scope;
    auto source = XmakeSchematic (0, 2);
    source->samplingRate = 2;
    source->mipsPercentage[0] = 7.25;
    source->mipsPercentage[1] = 3.5;
    source->memoryPercentage[1][6] = 6.0;
    source->phantomLoad = 12.5;
    source->audioIOBuffers = 16;
    source->logicIOBuffers = 2;
    source->resourcesStale = false;

    const auto written = roomAttributesOf (*source);
    auto element = juce::parseXML ("<SCHEMATIC" + written + "/>");
    ASSERT_NE (element, nullptr) << written;

    auto target = XmakeSchematic (1, 1);
    target->compName = "Kept";
    XSchematicXML room (*target);
    EXPECT_TRUE (room.XreadAttributes (element.get()));

    target->resourcesStale = false;
    EXPECT_EQ (roomAttributesOf (*target), written);
    EXPECT_EQ (target->compName, "Kept");
}

TEST (XSchematicXML, WritesAndReadsOnlyTheSystemModulesPresentUnderTheirTags)
{
    const XSchematicScope scope;
    auto source = XmakeSchematic (1, 1);
    EXPECT_EQ (roomSystemModulesOf (*source), "");

    source->cpuModule = schematicXMLModule (*source, "CPU");
    source->hardwareModule = schematicXMLModule (*source, "Hardware");

    // Ids a file carries that are not their tag's: the tag decides.
    source->cpuModule->componentID = 7;
    source->hardwareModule->componentID = 8;

    const auto written = roomSystemModulesOf (*source);
    EXPECT_TRUE (written.startsWith ("\n<CPU_COMP>")) << written;
    EXPECT_TRUE (written.endsWith ("\n</HW_COMP>")) << written;
    EXPECT_TRUE (written.contains ("\n</CPU_COMP>\n<HW_COMP>")) << written;
    EXPECT_FALSE (written.contains ("SYS_COMP")) << written;

    auto element = juce::parseXML ("<SCHEMATIC>" + written + "</SCHEMATIC>");
    ASSERT_NE (element, nullptr) << written;

    auto target = XmakeSchematic (1, 1);
    XSchematicXML room (*target);
    EXPECT_TRUE (room.XreadSystemModules (*element));

    ASSERT_NE (target->cpuModule, nullptr);
    ASSERT_NE (target->hardwareModule, nullptr);
    EXPECT_EQ (target->systemModule, nullptr);
    EXPECT_EQ (target->secondCoreSystemModule, nullptr);
    EXPECT_EQ (target->cpuModule->componentID, XSchematicContainer::C_cpuModuleID);
    EXPECT_EQ (target->hardwareModule->componentID, XSchematicContainer::C_hardwareModuleID);
    EXPECT_EQ (target->hardwareModule->compName, "Hardware");
    EXPECT_EQ (target->children.size(), 0);

    source->cpuModule->componentID = XSchematicContainer::C_cpuModuleID;
    source->hardwareModule->componentID = XSchematicContainer::C_hardwareModuleID;
    EXPECT_EQ (roomSystemModulesOf (*target), roomSystemModulesOf (*source));
}
