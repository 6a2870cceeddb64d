/*
 * Runs netlist generation on module sequences built by hand and checks the core headers, size
 * limits, error codes and trigger records that come out. SchematicNetlistGeneration holds the
 * schematic, the netlist and the result fields: a test fills its sequence, calls run and then
 * reads status, message or the netlist bytes. XFixedRecordModule lets a test put the write
 * position and the pin count right at a limit. A CPU module made by addTriggerModule goes into the
 * schematic's cpuModule slot and not into the sequence, yet generation writes its records as well.
 */
#include "XSchematicCompileTestSupport.h"

#include <model/dsp/XDSPActionTriggerCompilableComponent.h>

#include <base/images/XDSPOstrevinNetlist.h>
#include <base/images/XDSPPelmorNetlist.h>

using namespace XCompileKinds;

namespace
{
    /** A module whose program record ends at a chosen write position and
        that counts a chosen number of IO pins on its core. */
    class XFixedRecordModule : public XDSPCompilableComponent
    {
    public:
        // Adds to the entry of this module's own core, on top of what earlier modules left there:
        // two modules with 5 and 7 pins on core 0 leave 2 modules and 12 pins.
        bool XupdateModuleCountAndIOPin (juce::Array<juce::uint16>& modules, juce::Array<juce::uint16>& pins) override
        {
            const int core = (int) coreNumber;
            modules.set (core, (juce::uint16) (modules[core] + 1));
            pins.set (core, (juce::uint16) (pins[core] + pinCount));
            return true;
        }

        // Writes nothing and hands back position as if records had been written up to there, so a
        // test reaches the size limit without real data. The netlist argument is never used, so
        // null is acceptable here.
        juce::uint16 XwriteNetlistData (XDSPKavrelNetlist*, bool, std::map<juce::int16, juce::int16>&,
                                        std::map<juce::int16, juce::int16>&) override
        {
            return position;
        }

        juce::uint16 position = 100;
        juce::uint16 pinCount = 3;
    };

    /** A schematic and the netlist generation run on a sequence built by hand. */
    struct SchematicNetlistGeneration
    {
        // Type 1 gets a Pelmor netlist, any other type an Ostrevin one. The header is set up for
        // the same core count as the schematic.
        SchematicNetlistGeneration (int dspType, juce::uint32 cores) : schematic (XmakeSchematic (dspType, cores))
        {
            if (dspType == 1)
                netlist = new XDSPPelmorNetlist();
            else
                netlist = new XDSPOstrevinNetlist();

            netlist->XinitializeNetlistHeader (1, cores);
        }

        // The schematic takes ownership of the module, while the sequence and the returned
        // reference merely point to it. The family type and the group count are set before the IO
        // points are rebuilt from the definition.
        XFixedRecordModule& add (juce::uint16 position, juce::uint16 pins, juce::uint32 core = 0)
        {
            auto module = XmakeComponent<XFixedRecordModule> (schematic.get(), plainKind);
            module->dspDeviceType = schematic->dspType;
            module->numInGroups = 1;
            module->XreConstructIOPointsFromDefinition();
            module->position = position;
            module->pinCount = pins;
            module->coreNumber = core;
            // Taken before release(), because module is empty afterwards.
            auto& added = *module;
            schematic->XaddChild (module.release());
            sequence.add (&added);
            return added;
        }

        // The maxima are buffer IDs, not counts. The same sequence serves for both sequence
        // arguments. Nothing here resets status and message, so each check should start from a
        // fresh object.
        bool run (juce::uint16 audioMax, juce::uint16 logicMax, juce::uint16 lastInterCoreAudio,
                  XDSPKavrelNetlist* target)
        {
            juce::uint16 lastInterCoreLogic = 0;
            XSchematicContainer::XBufferMap audioMap, logicMap;
            return schematic->xgenerateSchematicNetlist (&device, sequence, sequence, target, schematic->numCores,
                                                         audioMax, logicMax, lastInterCoreAudio, lastInterCoreLogic,
                                                         schematic->numCores > 1, audioMap, logicMap, status, message);
        }

        // The defaults suit type 1, whose IDs start at 4096: 4098 stands for three buffers of a
        // kind. audioMax is also passed as the last inter-core audio ID, so both header counts
        // come out equal.
        bool run (juce::uint16 audioMax = 4098, juce::uint16 logicMax = 4098)
        {
            return run (audioMax, logicMax, audioMax, netlist.get());
        }

        /** A big-endian 16-bit field of core c's header. */
        int header (juce::uint32 c, int offset) const
        {
            // The core area is divided evenly, so core c starts c shares into the buffer. The high
            // byte comes first: 0x06, 0x00 reads as 1536.
            const auto* bytes = netlist->XgetBuffer() + c * (netlist->XgetCoreAreaSize() / netlist->XgetCoreCount());
            return (bytes[offset] << 8) | bytes[offset + 1];
        }

        // Declared before the schematic, so it is built first and destroyed last.
        XSchematicScope scope;
        std::unique_ptr<XSchematicContainer> schematic;
        XDSPKavrelNetlist::Ptr netlist;
        XCompileTestDevice device;
        XSchematicContainer::XModuleSequence sequence;
        KavrelResultStatus status = XRESULT_OK;
        juce::String message;
    };

    /** A processor-control CPU module of a main-family schematic with trigger
        channels; each entry of triggers is (channel, enable, value). */
    void addTriggerModule (XSchematicContainer& schematic, int channels,
                           const std::vector<std::array<int, 3>>& triggers)
    {
        std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (65517, &schematic, nullptr));
        auto* module = dynamic_cast<XDSPActionTriggerCompilableComponent*> (object.get());
        // A failed ASSERT_NE leaves only this helper, not the calling test. Ownership is released
        // after the check, so a failed cast still lets object delete the instance.
        ASSERT_NE (module, nullptr);
        object.release();
        schematic.cpuModule.reset (module);
        module->componentID = XSchematicContainer::C_cpuModuleID;
        module->dspDeviceType = 1;
        module->numInGroups = channels;
        module->XreConstructIOPointsFromDefinition();

        // The values below are written into this preset, so one has to exist first.
        if (module->XgetCurrentValues() == nullptr)
            module->currentValues = std::make_unique<XModulePreset>();

        using T = XDSPActionTriggerCompilableComponent;

        for (const auto& t : triggers)
        {
            module->XgetCurrentValues()->XsetValue (T::C_triggerModuleType, (juce::uint8) t[0], 0,
                                                    T::C_triggerEnableParameter, t[1]);
            module->XgetCurrentValues()->XsetValue (T::C_triggerModuleType, (juce::uint8) t[0], 0,
                                                    T::C_triggerValueParameter, t[2]);
        }
    }
}

//==============================================================================
TEST (XSchematicNetlist, WritePositionAtTheLimitOverflows)
{
    struct Case { int dspType; juce::uint16 position; bool passes; };
    // In both families the refused position lies two above the accepted one, and the type 1
    // figures are exactly 4096 higher than those of type 0.
    const Case cases[] = { { 0, 4090, true }, { 0, 4092, false }, { 1, 8186, true }, { 1, 8188, false } };

    for (const auto& c : cases)
    {
        SchematicNetlistGeneration g (c.dspType, 1);
        g.add (c.position, 3);
        EXPECT_EQ (g.run(), c.passes) << c.position;

        if (! c.passes)
        {
            EXPECT_EQ (g.status, XRESULT_ERROR);
            EXPECT_EQ (g.message, "Design is too large to fit into the device. Please reduce number of DSP modules.\n");
        }
    }
}

TEST (XSchematicNetlist, IOPinsPerCoreAreLimited)
{
    struct Case { juce::uint16 first, second; bool passes; };
    // The limit applies to the sum on one core: 768 + 768 = 1536 is accepted, 768 + 769 = 1537 is
    // refused although neither module exceeds the limit alone.
    const Case cases[] = { { 768, 768, true }, { 768, 769, false } };

    for (const auto& c : cases)
    {
        SchematicNetlistGeneration g (1, 1);
        g.add (100, c.first);
        g.add (100, c.second);
        EXPECT_EQ (g.run(), c.passes);

        if (c.passes)
        {
            EXPECT_EQ (g.header (0, 4), 1536);
        }
        else
        {
            EXPECT_EQ (g.message, "Number of IO pins exceed system limit. Count is: 1537\n has reached the maximum: 1536\n");
        }
    }
}

TEST (XSchematicNetlist, HeadersCountBuffersFromTheFamilysFirstID)
{
    {
        SchematicNetlistGeneration g (1, 1);
        // Comes back as the single byte at offset 23 of the header.
        g.schematic->samplingRate = 2;
        g.add (100, 5);
        g.add (100, 7);
        // A count is the last ID minus the first plus one: 4120 - 4096 + 1 = 25 audio and 4100 -
        // 4096 + 1 = 5 logic buffers.
        ASSERT_TRUE (g.run (4120, 4100));
        EXPECT_EQ (g.header (0, 0), 2);       // modules
        EXPECT_EQ (g.header (0, 2), 25);      // audio buffers
        EXPECT_EQ (g.header (0, 4), 12);      // IO pins
        EXPECT_EQ (g.header (0, 14), 25);     // inter-core audio buffers
        EXPECT_EQ (g.header (0, 20), 5);      // logic buffers
        EXPECT_EQ (g.netlist->XgetBuffer()[23], 2);
    }

    {
        SchematicNetlistGeneration g (0, 1);
        g.add (100, 1);
        // Type 0 numbers its buffers from 0, so the last IDs 40 and 12 mean 41 and 13 buffers.
        ASSERT_TRUE (g.run (40, 12));
        EXPECT_EQ (g.header (0, 2), 41);
        EXPECT_EQ (g.header (0, 20), 13);
    }

    {
        // Two cores: each header counts its own modules and pins.
        SchematicNetlistGeneration g (1, 2);
        g.add (100, 4, 0);
        g.add (100, 6, 1);
        g.add (100, 8, 1);
        // Here the last inter-core ID differs from the audio maximum: 4099 - 4096 + 1 = 4 in the
        // header of core 1, whose pins add up to 6 + 8 = 14.
        ASSERT_TRUE (g.run (4100, 4100, 4099, g.netlist.get()));
        EXPECT_EQ (g.header (0, 0), 1);
        EXPECT_EQ (g.header (1, 0), 2);
        EXPECT_EQ (g.header (1, 4), 14);
        EXPECT_EQ (g.header (1, 14), 4);
    }
}

TEST (XSchematicNetlist, ParameterWriterFailuresNameTheirStep)
{
    {
        SchematicNetlistGeneration g (1, 1);
        g.add (100, 1);
        EXPECT_FALSE (g.run (4098, 4098, 4098, nullptr));
        EXPECT_EQ (g.message, "Internal Error. Code=SCH0006\n");
        EXPECT_EQ (g.status, XRESULT_ERROR);
    }

    {
        SchematicNetlistGeneration g (1, 1);
        addTriggerModule (*g.schematic, 1, {});
        g.add (100, 1);
        // The same null netlist now gives SCH0005 instead of SCH0006, because the CPU module's
        // parameters are written before those of the sequence.
        EXPECT_FALSE (g.run (4098, 4098, 4098, nullptr));
        EXPECT_EQ (g.message, "Internal Error. Code=SCH0005\n");
    }
}

TEST (XSchematicNetlist, ParameterAndMeterCountsAreReportedWithTheirLimits)
{
    constexpr KavrelObjectID crossPoints = 34, meters = 35;   // one parameter per channel and aux position

    struct Case { int dspType; KavrelObjectID kind; int channels, aux; const char* message; };
    // The messages name the maximum plus one, not the design's full total: 64 x 64 = 4096
    // parameters are reported as 4095 and 33 x 32 = 1056 meters as 1025. For type 1, 128 x 128 =
    // 16384 would just meet the limit, hence 129 aux positions.
    const Case cases[] = {
        { 0, crossPoints, 64, 64, "Parameter count exceed system limit. Count is: 4095\n has reached the maximum: 4094\n" },
        { 1, crossPoints, 128, 129, "Parameter count exceed system limit. Count is: 16385\n has reached the maximum: 16384\n" },
        { 0, meters, 33, 32, "Meter count exceed system limit. Count is: 1025\n has reached the maximum: 1024\n" },
        { 1, meters, 65, 32, "Meter count exceed system limit. Count is: 2049\n has reached the maximum: 2048\n" },
    };

    for (const auto& c : cases)
    {
        SchematicNetlistGeneration g (c.dspType, 1);
        // XaddModule is given only the schematic, so the module has to be put into the sequence by
        // hand.
        g.sequence.add (&XaddModule (*g.schematic, c.kind, c.channels, c.aux));
        EXPECT_FALSE (g.run (c.dspType == 1 ? 4098 : 6, c.dspType == 1 ? 4098 : 6, c.dspType == 1 ? 4098 : 6,
                             g.netlist.get()));
        EXPECT_EQ (g.message, c.message);
        EXPECT_EQ (g.status, XRESULT_ERROR);
    }
}

TEST (XSchematicNetlist, EnabledActionTriggersFillTheirRecords)
{
    SchematicNetlistGeneration g (1, 1);
    // Channel 4 has a value but is not enabled, so its record has to stay unwritten.
    addTriggerModule (*g.schematic, 8, { { 3, 1, 513 }, { 4, 0, 77 } });
    g.add (100, 1);
    ASSERT_TRUE (g.run()) << g.message;

    const auto* table = g.netlist->XgetBuffer() + XDSPPelmorNetlist::C_coreSize + XDSPPelmorNetlist::C_actionTriggerOffset;
    // Records are found by channel number, so channel 3 uses the fourth block even though channels
    // 0 to 2 are not enabled.
    const auto* record3 = table + 3 * XDSPPelmorNetlist::C_actionTriggerBlockSize;
    // The enable byte comes first, then the value with its high byte first: 513 is 0x0201, stored
    // as 02, 01. The remaining bytes are 0xFF.
    EXPECT_EQ (record3[0], 0x01);
    EXPECT_EQ (record3[1], 0x02);
    EXPECT_EQ (record3[2], 0x01);
    for (int i = 3; i < 256; ++i)
        ASSERT_EQ (record3[i], 0xFF) << i;

    const auto* record4 = table + 4 * XDSPPelmorNetlist::C_actionTriggerBlockSize;
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ (record4[i], 0xFF) << i;      // as the netlist was made
}

TEST (XSchematicNetlist, ActionTriggersNeedAMainFamilyNetlistAndAnEntry)
{
    {
        // The CPU module's own parameter records come first and already
        // refuse a netlist of the other family.
        SchematicNetlistGeneration g (1, 1);
        addTriggerModule (*g.schematic, 1, {});
        XDSPKavrelNetlist::Ptr other (new XDSPOstrevinNetlist());
        other->XinitializeNetlistHeader (1, 1);
        // The sequence is empty, so no sequence module takes part in this failure.
        EXPECT_FALSE (g.run (4098, 4098, 4098, other.get()));
        EXPECT_EQ (g.message, "Internal Error. Code=SCH0005\n");
    }

    {
        SchematicNetlistGeneration g (1, 1);
        // Channel 64 exists on a module with 70 channels, but the table has no entry for it, so
        // the run ends with SCH0008.
        addTriggerModule (*g.schematic, 70, { { 64, 1, 5 } });
        EXPECT_FALSE (g.run());
        EXPECT_EQ (g.message, "Internal Error. Code=SCH0008\n");
    }

    {
        // Without an action-trigger module the table is not asked for.
        SchematicNetlistGeneration g (1, 1);
        g.add (100, 1);
        XDSPKavrelNetlist::Ptr other (new XDSPOstrevinNetlist());
        other->XinitializeNetlistHeader (1, 1);
        // The return value is not checked, because a netlist of the other family may be refused
        // for another reason. The message just must not carry the trigger table's code.
        g.run (4098, 4098, 4098, other.get());
        EXPECT_FALSE (g.message.contains ("SCH0008")) << g.message;
    }
}
