// Whole compiles of small designs of each processor family, compared byte for
// byte with images laid out by hand from the record and image layouts: a
// source, one module of each duplicate policy, an output, presets 0 and 5
// named in the project, one third-party configuration; on the main family
// also an action-trigger CPU module and a two-core variant.
//
// Every design is the chain source -> MODULE_T -> CHANNELT -> AUX____T ->
// AUXCH0_T -> CHAUX__T -> output, placed in that order (component ids 5 to
// 11), the five policy modules with two channels and two aux positions.

#include "XSchematicCompileTestSupport.h"

#include <model/container/XProjectContainer.h>
#include <model/container/XProjectPresetContainer.h>

#include <base/images/XDSPKavrel3rdPartyControlConfig.h>
#include <base/images/XDSPOstrevinNetlist.h>
#include <base/images/XDSPOstrevinPreset.h>
#include <base/images/XDSPPelmorNetlist.h>
#include <base/images/XDSPPelmorPreset.h>
#include <base/parameters/XUniqueName.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace std::string_literals;

namespace
{
    using SchematicCompileGoldenBytes = std::vector<juce::uint8>;

    constexpr KavrelObjectID modulePolicy = 30, channelPolicy = 31, auxPolicy = 32, auxChannel0Policy = 33,
                             channelAuxPolicy = 34;
    constexpr KavrelObjectID compileGoldenOstrevinInput = 3, compileGoldenOstrevinOutput = 4, compileGoldenPelmorInput = 116, compileGoldenPelmorOutput = 117;
    constexpr KavrelObjectID pelmorCPU = 65517;     ///< "PELCPU_0", the action-trigger CPU module

    /** Copies bytes into image from offset on. */
    void schematicCompileGoldenPlace (SchematicCompileGoldenBytes& image, size_t offset, const SchematicCompileGoldenBytes& bytes)
    {
        ASSERT_LE (offset + bytes.size(), image.size());
        std::copy (bytes.begin(), bytes.end(), image.begin() + (std::ptrdiff_t) offset);
    }

    /** The bytes of a text, without a terminator. */
    SchematicCompileGoldenBytes textBytes (const std::string& text)
    {
        return SchematicCompileGoldenBytes (text.begin(), text.end());
    }

    /** A text in a field of width bytes, zero-filled. */
    SchematicCompileGoldenBytes field (const std::string& text, size_t width)
    {
        SchematicCompileGoldenBytes bytes (width, 0x00);
        std::copy (text.begin(), text.end(), bytes.begin());
        return bytes;
    }

    juce::String hashOf (const SchematicCompileGoldenBytes& bytes)
    {
        return juce::MD5 (bytes.data(), bytes.size()).toHexString();
    }

    //==============================================================================
    /** The design inside a project whose presets 0 ("Morning") and 5
        ("Evening", no mute) have names; the images made as the device
        compile makes them, with the two preset slots enabled. Its modules
        are the five policy modules. */
    struct XGoldenDesign : public XCompileDesign<XSchematicScope>
    {
        XGoldenDesign (int family, juce::uint32 cores, bool withCPU)
        {
            project = XmakeProjectWithPresets();

            if (project == nullptr)
                throw std::runtime_error ("no project with presets");
            EXPECT_TRUE (project->presetContainer->XaddProjectPresetData (0, "Morning", false));
            EXPECT_TRUE (project->presetContainer->XaddProjectPresetData (5, "Evening", true));

            schematic = XmakeSchematic (family, cores, project.get());

            if (schematic == nullptr)
                throw std::runtime_error ("no schematic");
            schematic->mipsCapacity = 100000;
            device.audio = 2;

            const bool ostrevin = family == 0;
            auto& source = XaddModule (*schematic, ostrevin ? compileGoldenOstrevinInput : compileGoldenPelmorInput, 1, 0, "Source");
            XDSPCompilableComponent* previous = &source;

            for (auto kind : { modulePolicy, channelPolicy, auxPolicy, auxChannel0Policy, channelAuxPolicy })
            {
                auto& module = XaddModule (*schematic, kind, 2, 2);
                XwireModules (*previous, 0, module, 0);
                modules.push_back (&module);
                previous = &module;
            }

            auto& output = XaddModule (*schematic, ostrevin ? compileGoldenOstrevinOutput : compileGoldenPelmorOutput, 1, 0, "Output");
            XwireModules (*previous, 0, output, 0);

            if (withCPU)
            {
                std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (pelmorCPU, schematic.get(), nullptr));
                auto* cpu = dynamic_cast<XDSPCompilableComponent*> (made.get());

                if (cpu == nullptr)
                    throw std::runtime_error ("no CPU module");

                made.release();
                schematic->cpuModule.reset (cpu);
                cpu->dspDeviceType = 1;
                cpu->numInGroups = 2;
                cpu->XreConstructIOPointsFromDefinition();
                cpu->componentID = XSchematicContainer::C_cpuModuleID;

                // Trigger 1 enabled, recalling preset 513; trigger 0 left off.
                EXPECT_TRUE (cpu->XsetCurrentValue (7, 1, 0, 7, 1));
                EXPECT_TRUE (cpu->XsetCurrentValue (7, 1, 0, 8, 513));
            }

            // Preset 0 holds a gain of -6.0 dB; preset 5 and the current values
            // -3.0 dB, a delay of 300 on channel 1 and -5 at channel 1, aux 1.
            auto& gain = *modules[0];
            EXPECT_TRUE (gain.XsetCurrentValue (0, 255, 0, 0, -60));
            storePreset (0);
            EXPECT_TRUE (gain.XsetCurrentValue (0, 255, 0, 0, -30));
            EXPECT_TRUE (modules[1]->XsetCurrentValue (0, 1, 0, 0, 300));
            EXPECT_TRUE (modules[4]->XsetCurrentValue (0, 1, 1, 0, -5));
            storePreset (5);

            XUniqueName names;
            unsigned int count = 0;
            EXPECT_TRUE (schematic->Xset3rdPartyControlConfig (0x00010100, modules[4]->componentID, "Stage Left", names, count));

            XmakeFamilyImages (family, netlist, preset, config);
            netlist->XinitializeNetlistHeader (1, cores);
            preset->XinitializePresetHeader (1);
            EXPECT_TRUE (preset->XenablePreset (0, "Morning", false));
            EXPECT_TRUE (preset->XenablePreset (5, "Evening", true));
        }

        void storePreset (juce::uint16 id)
        {
            std::vector<XDSPCompilableComponent*> all;

            if (schematic->cpuModule != nullptr)
                all.push_back (schematic->cpuModule.get());

            for (auto* child : schematic->children)
                if (auto* module = dynamic_cast<XDSPCompilableComponent*> (child))
                    all.push_back (module);

            for (auto* module : all)
            {
                EXPECT_TRUE (module->XsetCurrentValueToPreset (id));
            }
        }

        SchematicCompileGoldenBytes netlistBytes (size_t size) const
        {
            return SchematicCompileGoldenBytes (netlist->XgetBuffer(), netlist->XgetBuffer() + size);
        }

        SchematicCompileGoldenBytes presetBytes (juce::uint16 slot) const
        {
            juce::uint32 length = 0;
            const auto* buffer = preset->XgetFilledPresetBuffer (slot, length);
            return buffer != nullptr ? SchematicCompileGoldenBytes (buffer, buffer + length) : SchematicCompileGoldenBytes();
        }

        SchematicCompileGoldenBytes configBytes() const
        {
            return SchematicCompileGoldenBytes (config->XgetBuffer(), config->XgetBuffer() + config->XgetBufferSize());
        }

    };

    //==============================================================================
    // Second family: one core of 4096 bytes and a section area of 61440.
    constexpr size_t ostrevinSections = 4096;

    SchematicCompileGoldenBytes ostrevinNetlist()
    {
        SchematicCompileGoldenBytes image (65536, 0xFF);

        schematicCompileGoldenPlace (image, 0, {
            // header
            0x00, 0x07,                 // 0: modules
            0x00, 0x08,                 // 2: audio buffers 0 to 7
            0x00, 0x15,                 // 4: IO pins, 3 per module
            0x00, 0x00,                 // 6: IIR filters
            0x00, 0x00,                 // 8: EQs
            0x00, 0x00,                 // 10: bands
            0x00, 0x00,                 // 12: zeroed with the header
            0x00, 0x08,                 // 14: inter-core audio buffers (one core: all of them)
            0x00, 0x00, 0x00, 0x00,     // 16: FIR filters
            0x00, 0x03,                 // 20: logic buffers 0 to 2
            0x00,                       // 22: zeroed with the header
            0x00,                       // 23: sampling rate 48 kHz
            // source "InAnlg_0": kind, outputs as inputs, outputs, bands
            0x00, 0x03, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00,
            0x00, 0x00,                 // physical: the first analog input, 0
            0x00, 0x06,                 // output: the first free buffer, 6 (4 and 5 are the empty ones)
            // MODULE_T
            0x00, 0x1E, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00,
            0x00, 0x06,                 // input: the source's buffer
            0x00, 0x07,                 // output: 7, the source's 6 still unread when it is assigned
            // CHANNELT
            0x00, 0x1F, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00,
            0x00, 0x07,
            0x00, 0x06,                 // 6 again: released once MODULE_T read it
            // AUX____T
            0x00, 0x20, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x00, 0x06, 0x00, 0x07,
            // AUXCH0_T
            0x00, 0x21, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x00, 0x07, 0x00, 0x06,
            // CHAUX__T
            0x00, 0x22, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x00, 0x06, 0x00, 0x07,
            // output "OutAnlg0": kind, inputs, inputs as outputs, bands
            0x00, 0x04, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00,
            0x00, 0x07,                 // input: CHAUX__T's buffer
            0x00, 0x02,                 // physical: the first analog output, 2 (after inputs 0 and 1)
        });

        // size trailer: 108 bytes used, then two zero bytes
        schematicCompileGoldenPlace (image, 4092, { 0x00, 0x6C, 0x00, 0x00 });

        // Parameter columns, one entry per parameter in the walk's order:
        // MODULE_T gain and level, CHANNELT channels 0 and 1, AUX____T aux 0
        // and 1, AUXCH0_T aux 0 and 1, CHAUX__T (0,0) (0,1) (1,0) (1,1).
        schematicCompileGoldenPlace (image, ostrevinSections + 0x0000, {     // module number: component id
            0x00, 0x06, 0x00, 0x06, 0x00, 0x07, 0x00, 0x07, 0x00, 0x08, 0x00, 0x08,
            0x00, 0x09, 0x00, 0x09, 0x00, 0x0A, 0x00, 0x0A, 0x00, 0x0A, 0x00, 0x0A });
        schematicCompileGoldenPlace (image, ostrevinSections + 0x2000, {     // channel: 255 for the whole module
            0x00, 0xFF, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x01, 0x00, 0xFF, 0x00, 0xFF,
            0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01 });
        schematicCompileGoldenPlace (image, ostrevinSections + 0x4000, {     // aux
            0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01,
            0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01 });
        schematicCompileGoldenPlace (image, ostrevinSections + 0x6000, {     // parameter number
            0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
            0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00 });
        schematicCompileGoldenPlace (image, ostrevinSections + 0x8000, {     // module type: the level is a meter (5)
            0x00, 0x05, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00 });
        schematicCompileGoldenPlace (image, ostrevinSections + 0x9000, {     // current value
            0xFF, 0xFF, 0xFF, 0xE2,     // gain -30
            0x00, 0x00, 0x00, 0x00,     // level, its default 0
            0x00, 0x00, 0x00, 0x07,     // delay channel 0, default 7
            0x00, 0x00, 0x01, 0x2C,     // delay channel 1, 300
            0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x03,     // sends, default 3
            0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x04,     // returns, default 4
            0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00, 0x05,     // cross, default 5
            0xFF, 0xFF, 0xFF, 0xFB });  // cross (1,1), -5

        // Module names, ids and running numbers, in component-id order.
        SchematicCompileGoldenBytes names;

        for (const auto* name : { "InAnlg_0", "MODULE_T", "CHANNELT", "AUX____T", "AUXCH0_T", "CHAUX__T", "OutAnlg0" })
        {
            const auto bytes = textBytes (name);
            names.insert (names.end(), bytes.begin(), bytes.end());
        }

        schematicCompileGoldenPlace (image, ostrevinSections + 0xD000, names);
        schematicCompileGoldenPlace (image, ostrevinSections + 0xE400, {     // perm ids: component ids 5 to 11
            0x00, 0x05, 0x00, 0x06, 0x00, 0x07, 0x00, 0x08, 0x00, 0x09, 0x00, 0x0A, 0x00, 0x0B });
        schematicCompileGoldenPlace (image, ostrevinSections + 0xE800, {     // dynamic ids: running numbers 0 to 6
            0x00, 0x00, 0x00, 0x01, 0x00, 0x02, 0x00, 0x03, 0x00, 0x04, 0x00, 0x05, 0x00, 0x06 });
        return image;
    }

    /** The netlist's column of MODULE_T's level, a NO_PRESET parameter. */
    constexpr size_t ostrevinLevelEntry = 1;

    /** A slot of 20992 bytes; values at 4608 + 4 i, their marks at 512 + i. */
    SchematicCompileGoldenBytes ostrevinPreset (const std::string& name, bool noMute, const SchematicCompileGoldenBytes& values)
    {
        SchematicCompileGoldenBytes slot (20992, 0xFF);
        schematicCompileGoldenPlace (slot, 0, { 0x00 });                     // present
        schematicCompileGoldenPlace (slot, 1, field (name, 32));             // name
        schematicCompileGoldenPlace (slot, 65, { noMute ? (juce::uint8) 0xFF : (juce::uint8) 0x00 });
        schematicCompileGoldenPlace (slot, 512, SchematicCompileGoldenBytes (values.size() / 4, 0x00));     // values set
        schematicCompileGoldenPlace (slot, 512 + ostrevinLevelEntry, { 0xFF });                            // but the level's
        schematicCompileGoldenPlace (slot, 4608, values);
        return slot;
    }

    /** The values of both presets, one entry per parameter column of the
        netlist: the level (no preset) keeps its place, not set. */
    const SchematicCompileGoldenBytes ostrevinPreset0 = {
        0xFF, 0xFF, 0xFF, 0xC4,                         // gain -60
        0xFF, 0xFF, 0xFF, 0xFF,                         // level
        0x00, 0x00, 0x00, 0x07, 0x00, 0x00, 0x00, 0x07, // delays
        0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x03, // sends
        0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x04, // returns
        0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00, 0x05,     // cross
    };
    const SchematicCompileGoldenBytes ostrevinPreset5 = {
        0xFF, 0xFF, 0xFF, 0xE2,                         // gain -30
        0xFF, 0xFF, 0xFF, 0xFF,                         // level
        0x00, 0x00, 0x00, 0x07, 0x00, 0x00, 0x01, 0x2C, // delays 7 and 300
        0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x03,
        0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x04,
        0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00, 0x05, 0xFF, 0xFF, 0xFF, 0xFB,     // cross, -5 last
    };

    /** The record fields both families share, from the cross parameter. */
    const SchematicCompileGoldenBytes crossSettings = {
        0x1A,                       // flags: 16 (not a meter) + THIRD_TYPE 2 x 4 + THIRD_INC 2
        0x01,                       // THIRD_STRING_TYPE
        0x02,                       // decimals shown: PRECISION 2, step 1
        0x00, 0x00, 0x00, 0x64,     // scale 10^2
        0xFF, 0xFF, 0xFC, 0x18,     // minimum -1000
        0x00, 0x00, 0x03, 0xE8,     // maximum 1000
    };

    SchematicCompileGoldenBytes ostrevinConfig()
    {
        SchematicCompileGoldenBytes image (8192, 0xFF);
        schematicCompileGoldenPlace (image, 0, { 0x01 });                         // one record
        schematicCompileGoldenPlace (image, 1, field ("Stage Left", 33));         // name
        schematicCompileGoldenPlace (image, 34, crossSettings);
        schematicCompileGoldenPlace (image, 48 + 1, {
            0x00, 0x00, 0x00, 0x0A,     // module: component id 10
            0x00, 0x00, 0x00, 0x01,     // channel 1
            0x00, 0x00, 0x00, 0x01,     // aux 1
            0x00, 0x00, 0x00, 0x00 });  // parameter 0
        return image;
    }

    //==============================================================================
    // Main family: cores of 8192 bytes, then the id sections, the action
    // triggers and the parameter text.
    constexpr size_t pelmorCore = 8192;

    /** The policy modules' parameter text, ids 6 to 10 (the IO modules have
        no parameters). */
    const std::string pelmorModuleParameters =
        "/DSP/MODULE_T/6/0/255/0/0:-30;"
        "/DSP/MODULE_T/6/5/255/0/1:0;"
        "/DSP/CHANNELT/7/0/0/0/0:7;"
        "/DSP/CHANNELT/7/0/1/0/0:300;"
        "/DSP/AUX____T/8/0/255/0/0:3;"
        "/DSP/AUX____T/8/0/255/1/0:3;"
        "/DSP/AUXCH0_T/9/0/0/0/0:4;"
        "/DSP/AUXCH0_T/9/0/0/1/0:4;"
        "/DSP/CHAUX__T/10/0/0/0/0:5;"
        "/DSP/CHAUX__T/10/0/0/1/0:5;"
        "/DSP/CHAUX__T/10/0/1/0/0:5;"
        "/DSP/CHAUX__T/10/0/1/1/0:-5\r";

    /** The CPU module's parameters, channel by channel: trigger enable (a
        boolean, so a text entry with its zero byte) and trigger preset, then
        the module-wide ones. */
    const std::string pelmorCPUParameters =
        "/DSP/PELCPU_0/1/7/0/0/7:0\0;"s
        "/DSP/PELCPU_0/1/7/0/0/8:0;"
        "/DSP/PELCPU_0/1/7/1/0/7:1\0;"s
        "/DSP/PELCPU_0/1/7/1/0/8:513;"
        "/DSP/PELCPU_0/1/7/255/0/0:0;"
        "/DSP/PELCPU_0/1/6/255/0/1:0;"
        "/DSP/PELCPU_0/1/6/255/0/4:0;"
        "/DSP/PELCPU_0/1/6/255/0/2:0\0;"s;

    /** Header of a main-family core. */
    SchematicCompileGoldenBytes pelmorHeader (juce::uint8 modules, juce::uint8 pins, juce::uint8 interCore)
    {
        return {
            0x00, modules,              // 0: modules on the core
            0x00, 0x04,                 // 2: audio buffers 4096 to 4099
            0x00, pins,                 // 4: IO pins, 3 per module
            0x00, 0x00,                 // 6: IIR filters
            0x00, 0x00,                 // 8: EQs
            0x00, 0x00,                 // 10: bands
            0x00, 0x00,                 // 12: zeroed with the header
            0x00, interCore,            // 14: inter-core audio buffers from 4096
            0x00, 0x00, 0x00, 0x00,     // 16: FIR filters
            0x00, 0x03,                 // 20: logic buffers 4096 to 4098
            0x00,                       // 22: zeroed with the header
            0x00,                       // 23: sampling rate 48 kHz
        };
    }

    SchematicCompileGoldenBytes pelmorNetlist (bool twoCores, bool withCPU)
    {
        const size_t cores = twoCores ? 2 : 1;
        const size_t sections = cores * pelmorCore;
        const auto parameters = (withCPU ? pelmorCPUParameters : std::string()) + pelmorModuleParameters;
        SchematicCompileGoldenBytes image (sections + 0x6000 + parameters.size(), 0xFF);

        if (! twoCores)
        {
            schematicCompileGoldenPlace (image, 0, pelmorHeader (7, 21, 4));
            schematicCompileGoldenPlace (image, 24, {
                // source "PInAud_0": kind, outputs as inputs, outputs, bands
                0x00, 0x74, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00,
                0x10, 0x00,             // physical: no card, the empty-input buffer 4096
                0x10, 0x02,             // output: the first free buffer, 4098
                // MODULE_T
                0x00, 0x1E, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x10, 0x02, 0x10, 0x03,
                // CHANNELT: 4098 again once MODULE_T has read it
                0x00, 0x1F, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x10, 0x03, 0x10, 0x02,
                // AUX____T
                0x00, 0x20, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x10, 0x02, 0x10, 0x03,
                // AUXCH0_T
                0x00, 0x21, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x10, 0x03, 0x10, 0x02,
                // CHAUX__T
                0x00, 0x22, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x10, 0x02, 0x10, 0x03,
                // output "POutAud0": kind, inputs, inputs as outputs, bands
                0x00, 0x75, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00,
                0x10, 0x03,             // input: CHAUX__T's buffer
                0x10, 0x01,             // physical: no card, the empty-output buffer 4097
            });
            schematicCompileGoldenPlace (image, pelmorCore - 4, { 0x00, 0x6C, 0x00, 0x00 });     // 108 bytes used
        }
        else
        {
            // Renumbered: CHAUX__T's 4099 crosses to core 1 and is numbered
            // first (4098); the others follow, 4098 becoming 4099.
            schematicCompileGoldenPlace (image, 0, pelmorHeader (6, 18, 3));
            schematicCompileGoldenPlace (image, 24, {
                0x00, 0x74, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00,
                0x10, 0x00,             // physical: not renumbered
                0x10, 0x03,             // output 4098 as 4099
                0x00, 0x1E, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x10, 0x03, 0x10, 0x02,
                0x00, 0x1F, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x10, 0x02, 0x10, 0x03,
                0x00, 0x20, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x10, 0x03, 0x10, 0x02,
                0x00, 0x21, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x10, 0x02, 0x10, 0x03,
                0x00, 0x22, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x10, 0x03, 0x10, 0x02,
            });
            schematicCompileGoldenPlace (image, pelmorCore - 4, { 0x00, 0x60, 0x00, 0x00 });     // 96 bytes used

            // The output module opens core 1.
            schematicCompileGoldenPlace (image, pelmorCore, pelmorHeader (1, 3, 3));
            schematicCompileGoldenPlace (image, pelmorCore + 24, {
                0x00, 0x75, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00,
                0x10, 0x02,             // input: the crossing buffer, 4098
                0x10, 0x01,             // physical
            });
            schematicCompileGoldenPlace (image, 2 * pelmorCore - 4, { 0x00, 0x24, 0x00, 0x00 });     // 36 bytes used
        }

        // Perm ids (component ids) and dynamic ids (running numbers): the
        // CPU module first, then component ids 5 to 11.
        SchematicCompileGoldenBytes perm, dynamic;

        if (withCPU)
        {
            perm = { 0x00, 0x01 };
            dynamic = { 0x04, 0x02 };   // 1026, the CPU module's fixed number
        }

        for (juce::uint8 id = 5; id <= 11; ++id)
        {
            perm.insert (perm.end(), { 0x00, id });
            const int number = twoCores && id == 11 ? 4096 : id - 5;      // the output: 4096 on core 1
            dynamic.insert (dynamic.end(), { (juce::uint8) (number >> 8), (juce::uint8) number });
        }

        schematicCompileGoldenPlace (image, sections, perm);
        schematicCompileGoldenPlace (image, sections + 0x1000, dynamic);

        if (withCPU)
        {
            // Action trigger 1: enabled, value 513; trigger 0 stays as made.
            schematicCompileGoldenPlace (image, sections + 0x2000 + 256, { 0x01, 0x02, 0x01 });
        }

        schematicCompileGoldenPlace (image, sections + 0x6000, textBytes (parameters));
        return image;
    }

    /** An 80-byte header and the value text. */
    SchematicCompileGoldenBytes pelmorPreset (juce::uint8 slot, const std::string& name, bool noMute, const std::string& text)
    {
        SchematicCompileGoldenBytes bytes (80 + text.size(), 0xFF);
        const auto length = (juce::uint32) text.size();
        schematicCompileGoldenPlace (bytes, 0, { 0x00, slot });                   // slot number
        schematicCompileGoldenPlace (bytes, 2, { (juce::uint8) (length >> 24), (juce::uint8) (length >> 16),
                           (juce::uint8) (length >> 8), (juce::uint8) length });    // text length
        schematicCompileGoldenPlace (bytes, 6, { noMute ? (juce::uint8) 0xFF : (juce::uint8) 0x00 });
        schematicCompileGoldenPlace (bytes, 7, field (name, 32));                 // name; 39 to 79 stay 0xFF until hashed
        schematicCompileGoldenPlace (bytes, 80, textBytes (text));
        return bytes;
    }

    /** Preset values of the CPU module, written first: the two trigger
        parameters of each channel (the others have no presets), as numbers. */
    const std::string pelmorCPUPreset =
        "/DSP/PELCPU_0/1/7/0/0/7:0;/DSP/PELCPU_0/1/7/0/0/8:0;"
        "/DSP/PELCPU_0/1/7/1/0/7:1;/DSP/PELCPU_0/1/7/1/0/8:513;";

    /** Preset values of the policy modules. */
    const std::string pelmorPreset0 =
        "/DSP/MODULE_T/6/0/255/0/0:-60;"
        "/DSP/CHANNELT/7/0/0/0/0:7;/DSP/CHANNELT/7/0/1/0/0:7;"
        "/DSP/AUX____T/8/0/255/0/0:3;/DSP/AUX____T/8/0/255/1/0:3;"
        "/DSP/AUXCH0_T/9/0/0/0/0:4;/DSP/AUXCH0_T/9/0/0/1/0:4;"
        "/DSP/CHAUX__T/10/0/0/0/0:5;/DSP/CHAUX__T/10/0/0/1/0:5;/DSP/CHAUX__T/10/0/1/0/0:5;/DSP/CHAUX__T/10/0/1/1/0:5\r";
    const std::string pelmorPreset5 =
        "/DSP/MODULE_T/6/0/255/0/0:-30;"
        "/DSP/CHANNELT/7/0/0/0/0:7;/DSP/CHANNELT/7/0/1/0/0:300;"
        "/DSP/AUX____T/8/0/255/0/0:3;/DSP/AUX____T/8/0/255/1/0:3;"
        "/DSP/AUXCH0_T/9/0/0/0/0:4;/DSP/AUXCH0_T/9/0/0/1/0:4;"
        "/DSP/CHAUX__T/10/0/0/0/0:5;/DSP/CHAUX__T/10/0/0/1/0:5;/DSP/CHAUX__T/10/0/1/0/0:5;/DSP/CHAUX__T/10/0/1/1/0:-5\r";

    SchematicCompileGoldenBytes pelmorConfig()
    {
        SchematicCompileGoldenBytes image (131072, 0xFF);
        schematicCompileGoldenPlace (image, 0, { 0x00, 0x01 });                   // one record
        schematicCompileGoldenPlace (image, 2, field ("Stage Left", 33));         // name
        schematicCompileGoldenPlace (image, 2 + 33, crossSettings);
        schematicCompileGoldenPlace (image, 2 + 48, field ("/DSP/CHAUX__T/10/0/1/1/0", 64));     // target; 112 to 127 stay 0xFF
        return image;
    }

    /** Checks the two preset slots and that no other slot was written; the
        slots' hashes are the MD5 of their bytes with the hash field blank. */
    void expectPresets (XGoldenDesign& design, const SchematicCompileGoldenBytes& slot0, const SchematicCompileGoldenBytes& slot5)
    {
        for (juce::uint16 slot = 0; slot < design.preset->XgetPresetCount(); ++slot)
        {
            if (slot == 0 || slot == 5)
            {
                const auto& expected = slot == 0 ? slot0 : slot5;
                EXPECT_EQ (design.presetBytes (slot), expected) << slot;
                EXPECT_EQ (design.preset->XgenerateHash (slot), hashOf (expected)) << slot;
            }
            else
            {
                EXPECT_FALSE (design.preset->XhasBuffer (slot)) << slot;
            }
        }
    }
}

//==============================================================================
TEST (XSchematicCompileGolden, SecondFamilyImages)
{
    XGoldenDesign design (0, 1, false);
    ASSERT_TRUE (design.compile()) << design.message;
    EXPECT_EQ (design.status, XRESULT_OK);

    const auto netlist = ostrevinNetlist();
    EXPECT_EQ (design.netlistBytes (netlist.size()), netlist);
    EXPECT_EQ (design.netlist->XgetHash(), hashOf (SchematicCompileGoldenBytes (netlist.begin(), netlist.begin() + 4096)));

    expectPresets (design, ostrevinPreset ("Morning", false, ostrevinPreset0), ostrevinPreset ("Evening", true, ostrevinPreset5));

    const auto config = ostrevinConfig();
    EXPECT_EQ (design.configBytes(), config);
    EXPECT_EQ (design.config->XgenerateHash(), hashOf (config));
}

TEST (XSchematicCompileGolden, MainFamilyImages)
{
    struct Case { juce::uint32 cores; bool withCPU; };

    for (const auto& c : { Case { 1, true }, Case { 2, false } })
    {
        XGoldenDesign design (1, c.cores, c.withCPU);
        ASSERT_TRUE (design.compile()) << design.message;
        EXPECT_EQ (design.status, XRESULT_OK);

        const auto netlist = pelmorNetlist (c.cores == 2, c.withCPU);
        EXPECT_EQ (design.netlist->XgetUsedSize(), netlist.size()) << c.cores;
        EXPECT_EQ (design.netlistBytes (netlist.size()), netlist) << c.cores;
        EXPECT_EQ (design.netlist->XgetHash(), hashOf (SchematicCompileGoldenBytes (netlist.begin(), netlist.begin() + c.cores * pelmorCore)));

        const auto cpu = c.withCPU ? pelmorCPUPreset : std::string();
        expectPresets (design, pelmorPreset (0, "Morning", false, cpu + pelmorPreset0),
                       pelmorPreset (5, "Evening", true, cpu + pelmorPreset5));

        const auto config = pelmorConfig();
        EXPECT_EQ (design.configBytes(), config) << c.cores;
        EXPECT_EQ (design.config->XgenerateHash(), hashOf (config));
    }
}
