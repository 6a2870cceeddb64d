// The shipped module catalogue through the schematic compile: every module a
// designer can place, alone, on each processor family that runs it, and one
// schematic per palette category whose netlist parameters are read back
// against the definitions.

#include "XSchematicCompileTestSupport.h"

#include <model/compilable/XCompilableIO.h>
#include <model/connectivity/XIO.h>

#include <base/images/XDSPKavrel3rdPartyControlConfig.h>
#include <base/images/XDSPOstrevinNetlist.h>
#include <base/images/XDSPPelmorNetlist.h>
#include <definitions/devices/XDeviceProcessorDefinition.h>
#include <definitions/devices/XOstrevinDeviceDefinition.h>
#include <definitions/devices/XPelmorDeviceDefinition.h>

#include "XLoadDefinition.h"
#include "XParameterValueCounts.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace
{
    using ModuleCatalogueCompileManager = XDefinitionLibraryManager;

    constexpr int moduleCatalogueCompileOstrevinFamily = 0, pelmorFamily = 1;

    XDSPModuleDefinition* moduleKind (juce::uint32 id)
    {
        return dynamic_cast<XDSPModuleDefinition*> (ModuleCatalogueCompileManager::C_Singleton.dspLibrary.XgetDefinition (id));
    }

    /** The processor of each family, and the core counts its schematics come in. */
    struct XFamily
    {
        int dspType;
        const char* processor;
        std::vector<juce::uint32> cores;
    };

    const XFamily families[] = {
        { moduleCatalogueCompileOstrevinFamily, "OSTREVIN_DSP", { 1 } },
        { pelmorFamily,   "PELMOR_DSP",   { 1, 2 } },
    };

    const XDeviceProcessorDefinition* processorOf (const XFamily& family)
    {
        return dynamic_cast<const XDeviceProcessorDefinition*> (ModuleCatalogueCompileManager::XgetDefinition (juce::String (family.processor)));
    }

    /** One compile of a schematic of the family's processor: the capacities
        and IO counts of the processor, every question answered "no", so a
        design beyond the processor's budget fails. */
    struct XProcessorCompile
    {
        XProcessorCompile (const XFamily& family, juce::uint32 cores, int samplingRate = 0)
            : schematic (XmakeSchematic (family.dspType, cores)),
              processor (processorOf (family))
        {
            prompt.answer = false;
            schematic->samplingRate = samplingRate;

            if (processor != nullptr)
            {
                device.XanswerAs (*processor);
            }

            if (family.dspType == pelmorFamily)
            {
                netlist = new XDSPPelmorNetlist();
                config = new XDSPPelmor3rdPartyControlConfig();
            }
            else
            {
                netlist = new XDSPOstrevinNetlist();
                config = new XDSPOstrevin3rdPartyControlConfig();
            }

            netlist->XinitializeNetlistHeader (1, cores);
        }

        /** The processor's capacities, given after the modules are placed as
            the device gives them. */
        void giveCapacities()
        {
            if (processor == nullptr)
                return;

            juce::uint32 memory[XSchematicContainer::C_numMemoryKinds] {};

            for (int kind = 0; kind < XSchematicContainer::C_numMemoryKinds; ++kind)
                memory[kind] = (juce::uint32) processor->XgetMaxMemory (kind);

            schematic->XsetDeviceResource ((juce::uint32) processor->XgetMaxMIPS(), memory, processor->XgetMaxAudioIO(),
                                           processor->XgetMaxNetworkIO(), processor->XgetSamplingRates());
        }

        bool compile()
        {
            giveCapacities();
            return schematic->XcompileSchematic (&device, netlist.get(), nullptr, config.get(), status, message);
        }

        /** The highest MIPS and memory percentage of any core, for messages. */
        juce::String figures() const
        {
            juce::String text;

            for (int core = 0; core < XSchematicContainer::C_numFiguredCores; ++core)
            {
                text << " core " << core << ": MIPS " << schematic->mipsPercentage[core] << " %, memory";

                for (int kind = 0; kind < XSchematicContainer::C_numMemoryKinds; ++kind)
                    text << " " << schematic->memoryPercentage[core][kind];
            }

            return text;
        }

        bool withinBudget() const
        {
            for (int core = 0; core < XSchematicContainer::C_numFiguredCores; ++core)
            {
                if (schematic->mipsPercentage[core] > 100.0)
                    return false;

                for (int kind = 0; kind < XSchematicContainer::C_numMemoryKinds; ++kind)
                    if (schematic->memoryPercentage[core][kind] > 100.0)
                        return false;
            }

            return true;
        }

        /** The main family's parameter text, without its closing carriage return. */
        std::string parameterText() const
        {
            const auto start = schematic->numCores * XDSPPelmorNetlist::C_coreSize + XDSPPelmorNetlist::C_parameterOffset;
            const auto end = netlist->XgetUsedSize();

            if (end <= start)
                return {};

            std::string text (netlist->XgetBuffer() + start, netlist->XgetBuffer() + end);

            if (! text.empty() && text.back() == '\r')
                text.pop_back();

            return text;
        }

        XScriptedPrompt prompt;
        std::unique_ptr<XSchematicContainer> schematic;
        const XDeviceProcessorDefinition* processor = nullptr;
        XCompileTestDevice device;
        XDSPKavrelNetlist::Ptr netlist;
        XDSPKavrel3rdPartyControlConfig::Ptr config;
        KavrelResultStatus status = XRESULT_OK;
        juce::String message;
    };

    /** A module shape: channels, outputs (aux) and bands. */
    struct XShape
    {
        int channels, aux, bands;
    };

    juce::String moduleCatalogueCompileDescribe (const XShape& shape)
    {
        return juce::String (shape.channels) + "x" + juce::String (shape.aux) + "/" + juce::String (shape.bands);
    }

    int smallest (const juce::Array<int>& sizes) { return sizes.isEmpty() ? 0 : *std::min_element (sizes.begin(), sizes.end()); }
    int largest (const juce::Array<int>& sizes)  { return sizes.isEmpty() ? 0 : *std::max_element (sizes.begin(), sizes.end()); }

    /** Places a module of kind in shape; bands 0 keeps the kind's first band count. */
    XDSPCompilableComponent& moduleCatalogueCompilePlace (XSchematicContainer& schematic, juce::uint32 kind, const XShape& shape)
    {
        auto& module = XaddModule (schematic, (KavrelObjectID) kind, shape.channels, shape.aux);

        if (shape.bands > 0)
        {
            juce::var bands (shape.bands);
            EXPECT_TRUE (module.XupdatePropertyAttributes (KPROP_NUM_OF_BANDS, bands));
        }

        return module;
    }

    /** The palette's modules: every kind the designer can drag in. */
    std::vector<juce::uint32> placeableKinds()
    {
        std::vector<juce::uint32> kinds;

        for (auto id : ModuleCatalogueCompileManager::C_Singleton.dspLibrary.XgetDefinitionIDList())
            if (auto* kind = moduleKind (id); kind != nullptr && kind->XgetCategory1() != "HIDDEN")
                kinds.push_back (id);

        return kinds;
    }
}

//==============================================================================
TEST (XModuleCatalogueCompile, EveryPlaceableModuleCompilesAloneWithinItsProcessorsBudget)
{
    XShippedCatalogueScope scope;
    ASSERT_TRUE (scope.loaded);

    for (const auto& family : families)
        ASSERT_NE (processorOf (family), nullptr) << family.processor;

    const auto kinds = placeableKinds();
    ASSERT_GT (kinds.size(), 100u);

    juce::StringArray failures;
    int compiles = 0;

    for (auto id : kinds)
    {
        auto* kind = moduleKind (id);
        const auto code = kind->XgetName();
        bool runsSomewhere = false;

        // The smallest shape the panel offers, the most channels and outputs,
        // and the most bands. Bands price every channel again (an FIR's taps),
        // so the most of both is the designer's to keep within the budget,
        // which the compile enforces: eight 4095-tap FIR channels take three
        // and a half cores.
        const auto& channels = kind->XgetInputGroupSizes();
        const auto& outputs = kind->XgetOutputGroupSizes();
        const auto& bands = kind->XgetFrequencyCounts();
        const XShape shapes[] = {
            { smallest (channels), smallest (outputs), smallest (bands) },
            { largest (channels),  largest (outputs),  smallest (bands) },
            { smallest (channels), smallest (outputs), largest (bands) },
        };

        for (const auto& family : families)
        {
            if (! kind->XisModuleSupportByProcessor (family.processor))
                continue;

            runsSomewhere = true;

            // Every shape at 48 kHz on each core count; the smallest one at
            // each higher rate the processor and the module both run at.
            struct Run { juce::uint32 cores; int rate; XShape shape; };
            std::vector<Run> runs;

            for (auto cores : family.cores)
                for (const auto& shape : shapes)
                    runs.push_back ({ cores, 0, shape });

            for (auto rate : processorOf (family)->XgetSamplingRates())
                if (rate != 0 && kind->XisModuleSupportSamplingRate (rate))
                    runs.push_back ({ family.cores.back(), rate, shapes[0] });

            for (const auto& r : runs)
            {
                const auto where = code + " (" + juce::String ((int) id) + ") " + moduleCatalogueCompileDescribe (r.shape) + " on "
                                 + family.processor + " with " + juce::String ((int) r.cores) + " core(s) at rate "
                                 + juce::String (r.rate);
                XProcessorCompile run (family, r.cores, r.rate);
                moduleCatalogueCompilePlace (*run.schematic, id, r.shape);
                ++compiles;

                juce::String unsupported;

                if (! run.schematic->XreValidateDSPModule (family.processor, unsupported))
                    failures.add (where + ": not supported: " + unsupported.trim());
                else if (! run.compile())
                    failures.add (where + ": " + run.message.trim() + run.figures());
                else if (run.schematic->samplingRate != r.rate)
                    failures.add (where + ": the processor does not run at this rate");
                else if (run.status != XRESULT_OK || ! run.prompt.boxes.empty() || ! run.withinBudget())
                    failures.add (where + ": over budget:" + run.figures());
            }
        }

        if (! runsSomewhere)
            failures.add (code + " (" + juce::String ((int) id) + "): no family runs it");
    }

    EXPECT_TRUE (failures.isEmpty()) << failures.size() << " of " << compiles << " compiles failed:\n"
                                     << failures.joinIntoString ("\n");
}

//==============================================================================
namespace
{
    /** A palette category and one of its modules whose parameter records are
        laid out by hand below: the module is placed first (component id 5)
        in the shape given. */
    struct XCategory
    {
        const char* name;
        juce::StringArray palettes;         ///< CAT1 values of the category
        const char* literalCode;
        XShape literalShape;
        std::string literalRecords;         ///< its entries, joined by ";"
    };

    using namespace std::string_literals;

    // Entries are "/DSP/" code "/" component id "/" MODTYPE "/" channel (255:
    // the whole module) "/" aux "/" parameter ":" value; an integer value is
    // its decimal default, a boolean one "0" or "1" closed by a zero byte. The
    // walk is channel by channel, then the whole module, each over aux (bands
    // or outputs), parameters in the order the definition lists them.
    const XCategory categories[] = {
        // 1 channel, 2 bands: gain, frequency, Q, band bypass and band type per
        // band; bypass and output gain once per channel, with band 0.
        { "EQ", { "EQUALIZERS" }, "PEQ____0", { 1, 0, 2 },
          "/DSP/PEQ____0/5/0/0/0/0:0;/DSP/PEQ____0/5/0/0/0/1:1000;/DSP/PEQ____0/5/0/0/0/2:100;"
          "/DSP/PEQ____0/5/0/0/0/3:0\0;/DSP/PEQ____0/5/0/0/0/4:0;/DSP/PEQ____0/5/0/0/0/5:0\0;/DSP/PEQ____0/5/0/0/0/6:0;"
          "/DSP/PEQ____0/5/0/0/1/0:0;/DSP/PEQ____0/5/0/0/1/1:500;/DSP/PEQ____0/5/0/0/1/2:100;"
          "/DSP/PEQ____0/5/0/0/1/3:0\0;/DSP/PEQ____0/5/0/0/1/4:0"s },
        // Threshold -20.0 dBFS, ratio 4.0:1, attack 10.0 ms, release 200 ms,
        // knee 3.0 dB, make-up 0, bypass off, the gain-reduction meter (type
        // 1); channel linking once for the module.
        { "dynamics", { "DYNAMICS" }, "Comp___0", { 1, 0, 0 },
          "/DSP/Comp___0/5/0/0/0/0:-200;/DSP/Comp___0/5/0/0/0/1:40;/DSP/Comp___0/5/0/0/0/2:100;"
          "/DSP/Comp___0/5/0/0/0/3:200;/DSP/Comp___0/5/0/0/0/4:30;/DSP/Comp___0/5/0/0/0/5:0;"
          "/DSP/Comp___0/5/0/0/0/6:0\0;/DSP/Comp___0/5/1/0/0/7:0;/DSP/Comp___0/5/0/255/0/8:0\0"s },
        // 2 x 2: crosspoint gain and switch per input and output, input gain
        // and mute per input, output gain and mute per output of the module.
        { "mixing", { "MIXERS" }, "MatrixM0", { 2, 2, 0 },
          "/DSP/MatrixM0/5/0/0/0/0:0;/DSP/MatrixM0/5/0/0/0/1:0\0;/DSP/MatrixM0/5/0/0/0/2:0;/DSP/MatrixM0/5/0/0/0/3:0\0;"
          "/DSP/MatrixM0/5/0/0/1/0:0;/DSP/MatrixM0/5/0/0/1/1:0\0;"
          "/DSP/MatrixM0/5/0/1/0/0:0;/DSP/MatrixM0/5/0/1/0/1:0\0;/DSP/MatrixM0/5/0/1/0/2:0;/DSP/MatrixM0/5/0/1/0/3:0\0;"
          "/DSP/MatrixM0/5/0/1/1/0:0;/DSP/MatrixM0/5/0/1/1/1:0\0;"
          "/DSP/MatrixM0/5/0/255/0/4:0;/DSP/MatrixM0/5/0/255/0/5:0\0;/DSP/MatrixM0/5/0/255/1/4:0;/DSP/MatrixM0/5/0/255/1/5:0\0"s },
        // 2 inputs, 3 outputs: the input each output selects, and the
        // crossfade time of 20 ms once.
        { "routing", { "SIGNALS" }, "Router_0", { 2, 3, 0 },
          "/DSP/Router_0/5/0/255/0/0:0;/DSP/Router_0/5/0/255/0/1:20;/DSP/Router_0/5/0/255/1/0:0;/DSP/Router_0/5/0/255/2/0:0"s },
        // 2 channels: delay in samples and bypass each; the display unit is
        // processor memory only (type 6), once.
        { "delay", { "DELAYS" }, "D100ms_0", { 2, 0, 0 },
          "/DSP/D100ms_0/5/0/0/0/0:0;/DSP/D100ms_0/5/0/0/0/2:0\0;/DSP/D100ms_0/5/0/1/0/0:0;/DSP/D100ms_0/5/0/1/0/2:0\0;"
          "/DSP/D100ms_0/5/6/255/0/1:0"s },
        // 80 Hz, 12 dB/octave, Butterworth, active.
        { "filters", { "FILTERS" }, "HPF24__0", { 1, 0, 0 },
          "/DSP/HPF24__0/5/0/0/0/0:80;/DSP/HPF24__0/5/0/0/0/1:1;/DSP/HPF24__0/5/0/0/0/2:0;/DSP/HPF24__0/5/0/0/0/3:0\0"s },
        // 1 kHz at -20.0 dBFS, muted until asked.
        { "generators", { "GENERATORS" }, "Sine___0", { 1, 0, 0 },
          "/DSP/Sine___0/5/0/0/0/0:1000;/DSP/Sine___0/5/0/0/0/1:-200;/DSP/Sine___0/5/0/0/0/2:1\0"s },
        // 2 channels: the level meter (type 1) at its floor of -100.0 dBFS
        // each, the integration time of 300 ms once.
        { "meters", { "AUDIO_METERS" }, "RMSMtr_0", { 2, 0, 0 },
          "/DSP/RMSMtr_0/5/1/0/0/0:-1000;/DSP/RMSMtr_0/5/1/1/0/0:-1000;/DSP/RMSMtr_0/5/0/255/0/1:300"s },
        // The gate's output, polled state (type 9), once.
        { "logic", { "LOGICS", "CONTROLS" }, "AND____0", { 2, 0, 0 },
          "/DSP/AND____0/5/9/255/0/0:0\0"s },
        // 1 channel: canceller on, medium non-linear processing, 6.0 dB noise
        // reduction, comfort noise on, the ERLE meter, the reset action (type
        // 8); reference gain and a 200 ms tail once.
        { "AEC", { "CONFERENCING" }, "AEC48_20", { 1, 0, 0 },
          "/DSP/AEC48_20/5/0/0/0/0:1\0;/DSP/AEC48_20/5/0/0/0/1:2;/DSP/AEC48_20/5/0/0/0/2:60;/DSP/AEC48_20/5/0/0/0/3:1\0;"
          "/DSP/AEC48_20/5/1/0/0/4:0;/DSP/AEC48_20/5/8/0/0/5:0\0;/DSP/AEC48_20/5/0/255/0/6:0;/DSP/AEC48_20/5/0/255/0/7:200"s },
    };

    /** The entries of a parameter text, split at their ";". */
    std::vector<std::string> entriesOf (const std::string& text)
    {
        std::vector<std::string> entries;
        size_t start = 0;

        while (start < text.size())
        {
            const auto end = std::min (text.find (';', start), text.size());
            entries.push_back (text.substr (start, end - start));
            start = end + 1;
        }

        return entries;
    }

    /** The entries of one module, joined by ";" as the text holds them. */
    std::string entriesOfModule (const std::vector<std::string>& entries, const std::string& prefix)
    {
        std::string joined;

        for (const auto& entry : entries)
            if (entry.compare (0, prefix.size(), prefix) == 0)
                joined += (joined.empty() ? "" : ";") + entry;

        return joined;
    }

    std::string prefixOf (const XDSPCompilableComponent& module, const juce::String& code)
    {
        return ("/DSP/" + code + "/" + juce::String ((int) module.componentID) + "/").toStdString();
    }

    /** One parameter record of a netlist, of either family. */
    struct XParameterRecord
    {
        int module;
        std::string code;       ///< main family only
        bool binary;            ///< addressed as a binary value ("/D_B/")
        int type, channel, aux, parameter;
        std::string value;      ///< decimal, or the text without its zero byte
        std::string entry;      ///< for messages
    };

    /** The main family's entries: "/DSP/" (or "/D_B/") code "/" id "/" type
        "/" channel "/" aux "/" parameter ":" value. */
    std::vector<XParameterRecord> pelmorRecords (const std::vector<std::string>& entries)
    {
        std::vector<XParameterRecord> records;

        for (const auto& entry : entries)
        {
            const auto colon = entry.find (':');
            const auto fields = juce::StringArray::fromTokens (juce::String (entry.substr (0, colon)), "/", {});
            EXPECT_EQ (fields.size(), 8) << entry;

            if (fields.size() != 8 || colon == std::string::npos)
                continue;

            auto value = entry.substr (colon + 1);

            if (! value.empty() && value.back() == '\0')
                value.pop_back();

            // The leading "/" gives an empty first field.
            records.push_back ({ fields[3].getIntValue(), fields[2].toStdString(), fields[1] == "D_B",
                                 fields[4].getIntValue(), fields[5].getIntValue(), fields[6].getIntValue(),
                                 fields[7].getIntValue(), value, entry });
        }

        return records;
    }

    /** The second family's parallel columns, up to the first free index. */
    std::vector<XParameterRecord> ostrevinRecords (const XDSPKavrelNetlist& netlist)
    {
        const auto* sections = netlist.XgetBuffer() + XDSPOstrevinNetlist::C_coreSize;
        const auto word = [sections] (juce::uint32 column, juce::uint32 i)
        {
            return (int) (juce::uint16) ((sections[column + 2 * i] << 8) | sections[column + 2 * i + 1]);
        };
        std::vector<XParameterRecord> records;

        for (juce::uint32 i = 0; i < XDSPOstrevinNetlist::C_maxParameters && word (0x0000, i) != 0xFFFF; ++i)
        {
            const auto* value = sections + 0x9000 + 4 * i;
            const auto number = (juce::int32) juce::ByteOrder::bigEndianInt (value);
            records.push_back ({ word (0x0000, i), {}, false, sections[0x8000 + i], word (0x2000, i), word (0x4000, i),
                                 word (0x6000, i), std::to_string (number), "index " + std::to_string (i) });
        }

        return records;
    }

    /** Checks a module's records against its definition: every parameter as
        often as its policy gives values, with its module type, a channel and
        aux the module has, and its default. */
    void expectRecordsMatchDefinition (const std::vector<XParameterRecord>& records, XDSPCompilableComponent& module)
    {
        auto* kind = module.XgetDSPModuleDefinition();
        ASSERT_NE (kind, nullptr);
        SCOPED_TRACE (kind->XgetName() + " " + juce::String ((int) module.componentID));

        const int channels = juce::jmax (1, module.numInGroups);
        const int aux = module.numOutGroups > 0 ? module.numOutGroups : juce::jmax (1, module.bandCount);
        std::map<int, int> seen;

        for (const auto& record : records)
        {
            if (record.module != (int) module.componentID)
                continue;

            auto* parameter = dynamic_cast<XDSPParameterDefinition*> (kind->XgetParameter (record.parameter));
            ASSERT_NE (parameter, nullptr) << record.entry;
            ++seen[record.parameter];

            if (! record.code.empty())
                EXPECT_EQ (record.code, kind->XgetName().toStdString()) << record.entry;

            EXPECT_EQ (record.binary, record.code.empty() ? false : parameter->XgetValueType() == XVALUE_TYPE_BINARY) << record.entry;
            EXPECT_EQ (record.type, (int) parameter->XgetModuleType()) << record.entry;
            EXPECT_LT (record.aux, aux) << record.entry;

            const bool wholeModule = parameter->XgetDuplicatePolicy() == XParameterDefinition::XDUP_MODULE
                                  || parameter->XgetDuplicatePolicy() == XParameterDefinition::XDUP_AUX;
            EXPECT_EQ (record.channel == 255, wholeModule) << record.entry;
            EXPECT_TRUE (record.channel == 255 || record.channel < channels) << record.entry;

            if (parameter->XgetValueType() != XVALUE_TYPE_BINARY)
                EXPECT_EQ (record.value, std::to_string ((int) XCompilableComponent::XgetBandDefaultValue (*kind, *parameter, record.aux))) << record.entry;
        }

        for (auto parameterID : kind->XgetParameterIDs())
        {
            auto* parameter = dynamic_cast<XDSPParameterDefinition*> (kind->XgetParameter (parameterID));
            ASSERT_NE (parameter, nullptr);
            const int expected = parameter->XisNonCurrentValue() ? 0 : XvaluesForPolicy (parameter->XgetDuplicatePolicy(), channels, aux);
            EXPECT_EQ (seen[parameterID], expected) << parameter->XgetName();
        }
    }

    bool sameKindOfPoint (XIO* output, XIO* input)
    {
        return output != nullptr && input != nullptr && output->ioPointType == input->ioPointType;
    }
}

TEST (XModuleCatalogueCompile, EachCategorySchematicCompilesWithTheDefinitionsParameters)
{
    XShippedCatalogueScope scope;
    ASSERT_TRUE (scope.loaded);

    const auto kinds = placeableKinds();

    for (const auto& category : categories)
    {
        for (const auto& family : families)
        {
            const auto cores = family.cores.back();
            SCOPED_TRACE (juce::String (category.name) + " on " + family.processor + ", " + juce::String ((int) cores) + " core(s)");

            auto* literal = dynamic_cast<XDSPModuleDefinition*> (ModuleCatalogueCompileManager::XgetDefinition (juce::String (category.literalCode)));
            ASSERT_NE (literal, nullptr);

            // The AEC category runs on the main family only.
            if (! literal->XisModuleSupportByProcessor (family.processor))
                continue;

            XProcessorCompile run (family, cores);
            std::vector<XDSPCompilableComponent*> placed;
            juce::Array<int> excluded;

            // The hand-laid module first, then the rest of the category in
            // catalogue order, each wired to the one before where their first
            // points carry the same kind of signal.
            std::vector<juce::uint32> members { (juce::uint32) literal->XgetDefinitionID() };

            for (auto id : kinds)
                if (category.palettes.contains (moduleKind (id)->XgetCategory1()) && id != members.front())
                    members.push_back (id);

            for (auto id : members)
            {
                auto* kind = moduleKind (id);

                if (! kind->XisModuleSupportByProcessor (family.processor) || excluded.contains ((int) id))
                    continue;

                excluded.addArray (kind->XgetExclusiveModuleIDs());

                XShape shape { kind->XgetInputGroupSizes().contains (2) ? 2 : smallest (kind->XgetInputGroupSizes()),
                               smallest (kind->XgetOutputGroupSizes()), 0 };

                if (placed.empty())
                    shape = category.literalShape;

                auto& module = moduleCatalogueCompilePlace (*run.schematic, id, shape);

                if (! placed.empty())
                {
                    auto& previous = *placed.back();

                    if (! previous.outputPoints.isEmpty() && ! module.inputPoints.isEmpty()
                        && sameKindOfPoint (previous.outputPoints[0], module.inputPoints[0]))
                        XwireModules (previous, 0, module, 0);
                }

                placed.push_back (&module);
            }

            ASSERT_GE (placed.size(), 2u);
            ASSERT_TRUE (run.compile()) << run.message << run.figures();
            EXPECT_EQ (run.status, XRESULT_OK);
            EXPECT_TRUE (run.prompt.boxes.empty());
            EXPECT_TRUE (run.withinBudget()) << run.figures();

            std::vector<XParameterRecord> records;

            if (family.dspType == pelmorFamily)
            {
                const auto entries = entriesOf (run.parameterText());
                EXPECT_EQ (entriesOfModule (entries, prefixOf (*placed.front(), category.literalCode)), category.literalRecords);
                records = pelmorRecords (entries);
            }
            else
            {
                records = ostrevinRecords (*run.netlist);
            }

            // Nothing but the placed modules' parameters, and each of them as
            // its definition has it.
            std::set<int> ids;

            for (auto* module : placed)
            {
                ids.insert ((int) module->componentID);
                expectRecordsMatchDefinition (records, *module);
            }

            for (const auto& record : records)
                EXPECT_EQ (ids.count (record.module), 1u) << record.entry;
        }
    }
}

//==============================================================================
TEST (XModuleCatalogueCompile, ADeviceWithoutProcessorGetsTheEmptyProcessorSilently)
{
    XShippedCatalogueScope scope;
    ASSERT_TRUE (scope.loaded);

    auto* empty = dynamic_cast<XDeviceProcessorDefinition*> (ModuleCatalogueCompileManager::XgetDefinition (juce::String ("NO_PROCESSOR")));
    ASSERT_NE (empty, nullptr);
    EXPECT_EQ (empty->XgetNumDSPCores(), 0);
    EXPECT_EQ (empty->XgetMaxMIPS(), 0);

    // Both families' device definitions: the name alone on the second, the
    // name and the processor it resolves to on the main one.
    XLogCapture log;
    const juce::String element ("<DEFINITION ID=\"700001\" NAME=\"Device\" DESC=\"Device\"/>");
    const auto ostrevin = XloadDefinition<XOstrevinDeviceDefinition> (element);
    const auto pelmor = XloadDefinition<XPelmorDeviceDefinition> (element);

    EXPECT_EQ (ostrevin->XgetProcessorName(), "NO_PROCESSOR");
    EXPECT_EQ (ModuleCatalogueCompileManager::XgetDefinition (ostrevin->XgetProcessorName()), empty);
    EXPECT_EQ (pelmor->XgetProcessorName(), "NO_PROCESSOR");
    EXPECT_EQ (pelmor->XgetProcessorDefinition(), empty);
    EXPECT_EQ (log.text(), juce::String());
}

//==============================================================================
TEST (XModuleCatalogueCompile, TheSecondFamilysColumnsHoldACompressorAsDefined)
{
    XShippedCatalogueScope scope;
    ASSERT_TRUE (scope.loaded);

    XProcessorCompile run (families[0], 1);
    auto* compressor = dynamic_cast<XDSPModuleDefinition*> (ModuleCatalogueCompileManager::XgetDefinition (juce::String ("Comp___0")));
    ASSERT_NE (compressor, nullptr);
    moduleCatalogueCompilePlace (*run.schematic, (juce::uint32) compressor->XgetDefinitionID(), { 1, 0, 0 });
    ASSERT_TRUE (run.compile()) << run.message;

    using Bytes = std::vector<juce::uint8>;
    const auto* sections = run.netlist->XgetBuffer() + XDSPOstrevinNetlist::C_coreSize;
    const auto column = [sections] (size_t offset, size_t size) { return Bytes (sections + offset, sections + offset + size); };

    // Nine parameters, channel 0 and then the module: threshold, ratio,
    // attack, release, knee, make-up, bypass, the gain-reduction meter, then
    // channel linking for the whole module; a tenth index is still free.
    EXPECT_EQ (column (0x0000, 20), (Bytes { 0, 5, 0, 5, 0, 5, 0, 5, 0, 5, 0, 5, 0, 5, 0, 5, 0, 5, 0xFF, 0xFF }));
    EXPECT_EQ (column (0x2000, 18), (Bytes { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF }));
    EXPECT_EQ (column (0x4000, 18), Bytes (18, 0x00));
    EXPECT_EQ (column (0x6000, 18), (Bytes { 0, 0, 0, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0, 7, 0, 8 }));
    EXPECT_EQ (column (0x8000, 9), (Bytes { 0, 0, 0, 0, 0, 0, 0, 1, 0 }));
    EXPECT_EQ (column (0x9000, 36), (Bytes {
        0xFF, 0xFF, 0xFF, 0x38,     // -20.0 dBFS
        0x00, 0x00, 0x00, 0x28,     // 4.0:1
        0x00, 0x00, 0x00, 0x64,     // 10.0 ms
        0x00, 0x00, 0x00, 0xC8,     // 200 ms
        0x00, 0x00, 0x00, 0x1E,     // 3.0 dB
        0x00, 0x00, 0x00, 0x00,     // make-up
        0x00, 0x00, 0x00, 0x00,     // active
        0x00, 0x00, 0x00, 0x00,     // no reduction yet
        0x00, 0x00, 0x00, 0x00 })); // independent

    // The module list: its code, component id and running number.
    EXPECT_EQ (column (0xD000, 8), (Bytes { 'C', 'o', 'm', 'p', '_', '_', '_', '0' }));
    EXPECT_EQ (column (0xE400, 2), (Bytes { 0x00, 0x05 }));
    EXPECT_EQ (column (0xE800, 2), (Bytes { 0x00, 0x00 }));
}
