// A design of shipped modules at a size the hand-laid images cannot cover,
// through the whole compile on each family: chains of equalisers, filters
// and dynamics, some of two channels, in a project whose named presets hold
// values that differ by module, preset and parameter (one preset lacking a
// value, one module preset the project does not name), with third-party
// configurations on a few modules. The images are compared by their MD5s
// with those the compile gave before its writers were reworked for speed, so
// a moved, lost or changed byte anywhere in them shows.

#include "XSchematicCompileTestSupport.h"

#include <model/container/XProjectContainer.h>
#include <model/container/XProjectPresetContainer.h>
#include <model/dsp/XModulePreset.h>

#include <base/parameters/XUniqueName.h>
#include <definitions/devices/XDeviceProcessorDefinition.h>

#include <stdexcept>
#include <vector>

namespace
{
    /** The named presets, in the order the project is given them. */
    const juce::uint16 compileDigestPresets[] = { 17, 0, 69, 3, 64 };
    constexpr juce::uint16 compileDigestUnnamedPreset = 9;

    /** PEQ, HPF, compressor, limiter, gate, APF, LPF. */
    const KavrelObjectID compileDigestKinds[] = { 5, 9, 15, 16, 18, 13, 11 };

    struct XCompileDigests
    {
        juce::String netlist, preset, config;
    };

    struct XDigestDesign : public XCompileDesign<XShippedCatalogueScope>
    {
        XDigestDesign (int family, juce::uint32 cores, int numModules, int chainLength)
        {
            if (! scope.loaded)
                throw std::runtime_error ("no shipped catalogue");

            project = XmakeProjectWithPresets();

            if (project == nullptr)
                throw std::runtime_error ("no project with presets");

            for (const auto id : compileDigestPresets)
                EXPECT_TRUE (project->presetContainer->XaddProjectPresetData (id, "Scene " + juce::String (id), id == 3));

            schematic = XmakeSchematic (family, cores, project.get());

            if (schematic == nullptr)
                throw std::runtime_error ("no schematic");

            const auto* processor = dynamic_cast<const XDeviceProcessorDefinition*> (
                XDefinitionLibraryManager::XgetDefinition (juce::String (family == 0 ? "OSTREVIN_DSP" : "PELMOR_DSP")));

            if (processor == nullptr)
                throw std::runtime_error ("no processor definition");

            device.XanswerAs (*processor);

            XDSPCompilableComponent* previous = nullptr;

            for (int m = 0; m < numModules; ++m)
            {
                const auto kind = compileDigestKinds[(m % chainLength + m / chainLength) % std::size (compileDigestKinds)];
                auto& module = XaddModule (*schematic, kind, m % 5 == 3 ? 2 : 1, 1);

                if (m % chainLength != 0 && previous != nullptr)
                    XwireModules (*previous, 0, module, 0);

                modules.push_back (&module);
                previous = &module;
            }

            // Every core's share a little over half the design's MIPS, so two
            // cores split it; memory with room for all of it on either.
            juce::uint32 mips = 0, memory[XSchematicContainer::C_numMemoryKinds] {};
            schematic->resourcesStale = true;
            schematic->xreGenerateSchematicResource (true, 0, 0, mips, memory);
            juce::uint32 capacity[XSchematicContainer::C_numMemoryKinds] {};

            for (int k = 0; k < XSchematicContainer::C_numMemoryKinds; ++k)
                capacity[k] = 2 * memory[k] + (k == 0 ? 64u * 4096u : 0u);

            schematic->XsetDeviceResource (cores > 1 ? (juce::uint32) ((double) mips / 1.3) : 2 * mips, capacity,
                                           0, 0, { 0 });

            // The values of each preset differ by module, parameter and preset.
            const auto store = [this] (juce::uint16 id, int salt)
            {
                for (size_t m = 0; m < modules.size(); ++m)
                {
                    auto* current = modules[m]->XgetCurrentValues();
                    ASSERT_NE (current, nullptr);
                    int k = 0;

                    for (auto& entry : current->values)
                    {
                        auto& value = *entry.second;
                        const int number = (int) ((m * 37 + (size_t) k * 11 + (size_t) salt * 101) % 400) - 200;
                        value.XsetValue (value.value.isDouble() ? juce::var (number + 0.75) : juce::var (number));
                        ++k;
                    }

                    EXPECT_TRUE (modules[m]->XsetCurrentValueToPreset (id));
                }
            };

            int salt = 1;

            for (const auto id : compileDigestPresets)
                store (id, salt++);

            store (compileDigestUnnamedPreset, salt++);

            // Preset 3 of the second module lacks its first value.
            if (auto* stored = modules[1]->XgetPreset (3); stored != nullptr && stored->XgetNumValues() > 0)
                EXPECT_TRUE (stored->XremoveValue ((juce::int32) stored->values.begin()->first));

            XUniqueName names;
            unsigned int count = 0;

            for (size_t m = 2; m < modules.size(); m += 9)
            {
                const auto& values = modules[m]->XgetCurrentValues()->values;
                int n = 0;

                for (auto it = values.begin(); it != values.end() && n < 2; ++it, ++n)
                    EXPECT_TRUE (schematic->Xset3rdPartyControlConfig ((int) it->first, modules[m]->componentID,
                                                                       "Control " + juce::String ((int) m) + "." + juce::String (n),
                                                                       names, count));
            }

            makeImages();
        }

        /** Fresh images, as the device compile makes them. */
        void makeImages()
        {
            XmakeFamilyImages (schematic->dspType, netlist, preset, config);
            netlist->XinitializeNetlistHeader (1, schematic->numCores);
            preset->XinitializePresetHeader (1);
            config->XinitializeBuffer();

            for (const auto id : compileDigestPresets)
                EXPECT_TRUE (preset->XenablePreset (id, "Scene " + juce::String (id), id == 3));
        }

        XCompileDigests digests() const
        {
            XCompileDigests d;
            d.netlist = juce::MD5 (netlist->XgetBuffer(), netlist->XgetTotalSize()).toHexString();
            d.config = juce::MD5 (config->XgetBuffer(), config->XgetBufferSize()).toHexString();

            // Every slot, the empty ones too, each led by its length.
            juce::MemoryBlock slots;

            for (juce::uint16 slot = 0; slot < XModulePreset::C_numPresets; ++slot)
            {
                juce::uint32 length = 0;
                const auto* bytes = preset->XgetFilledPresetBuffer (slot, length);
                slots.append (&length, sizeof (length));

                if (bytes != nullptr)
                    slots.append (bytes, length);
            }

            d.preset = juce::MD5 (slots).toHexString();
            return d;
        }

        int modulesOnCore (juce::uint32 core) const
        {
            int count = 0;

            for (auto* module : modules)
                if (module->coreNumber == (int) core)
                    ++count;

            return count;
        }

    };

    struct XDigestCase
    {
        const char* name;
        int family;
        juce::uint32 cores;
        int numModules, chainLength;
        XCompileDigests expected;
    };

    const XDigestCase digestCases[] = {
        { "main family, two cores", 1, 2, 120, 8,
          { "e99e0b678160dee20458a46a00f086ad", "00408fd9b6e631a4def2d9f369239937", "df0ec7ff37a91ff24e77f979813cbeb6" } },
        { "main family, one core", 1, 1, 40, 5,
          { "b7c0a5ccd6630d89c5a77d58b3411ef1", "a4be78fc6faf0773ef9f475456502ead", "2c6ca0d01484c97526e8fa6e8623660c" } },
        { "older family", 0, 1, 24, 6,
          { "0540b681094b0342998ec27932bb1ffa", "28468df7a8fcbd887c6b4a1b07bd24ff", "b1c1629bddbf75a331540127bcdb44bb" } },
    };
}

//==============================================================================
TEST (XSchematicCompileDigest, LargeDesignsCompileToTheImagesTheyAlwaysGave)
{
    for (const auto& c : digestCases)
    {
        SCOPED_TRACE (c.name);
        XDigestDesign design (c.family, c.cores, c.numModules, c.chainLength);
        ASSERT_TRUE (design.compile()) << design.message;
        EXPECT_EQ (design.status, XRESULT_OK);
        EXPECT_TRUE (design.prompt.boxes.empty());

        if (c.cores > 1)
        {
            EXPECT_GT (design.modulesOnCore (0), 0);
            EXPECT_GT (design.modulesOnCore (1), 0);
        }

        for (const auto id : compileDigestPresets)
            EXPECT_GT (design.preset->XgetDataSize (id), 0) << id;

        const auto got = design.digests();
        EXPECT_EQ (got.netlist, c.expected.netlist);
        EXPECT_EQ (got.preset, c.expected.preset);
        EXPECT_EQ (got.config, c.expected.config);

        // Compiled again into fresh images, the design gives the same bytes:
        // nothing the first compile kept in it changes the second.
        design.makeImages();
        ASSERT_TRUE (design.compile()) << design.message;
        const auto again = design.digests();
        EXPECT_EQ (again.netlist, got.netlist);
        EXPECT_EQ (again.preset, got.preset);
        EXPECT_EQ (again.config, got.config);
    }
}
