/*
 * Runs the whole compile of a two-module schematic and checks what it leaves behind: the outcome,
 * the netlist bytes, their hash and the optional debug text files. Chain builds what a compile
 * needs, so a test makes one, calls compile and then reads the netlist and the modules through it.
 * The netlist header is initialised before the compile, in the constructor of Chain. The refusal
 * test calls the schematic directly, so that it can leave out the device or the netlist.
 */
#include "XSchematicCompileTestSupport.h"

#include <base/images/XDSPKavrel3rdPartyControlConfig.h>
#include <base/images/XDSPPelmorNetlist.h>
#include <base/images/XDSPPelmorPreset.h>
#include <base/settings/XSystemSetting.h>

#include <vector>

using namespace XCompileKinds;

namespace
{
    /** A main-family schematic of a source-less chain a -> b of plain
        modules, compiled through the whole compile. */
    struct Chain
    {
        // Members are built in the order they are declared, so scope and prompt exist before
        // XmakeSchematic runs, and netlist is already allocated when the body uses it.
        explicit Chain (juce::uint32 cores = 1)
            : schematic (XmakeSchematic (1, cores))
        {
            schematic->mipsCapacity = 100000;
            a = &XaddModule (*schematic, plainKind, 1, 0, "A");
            b = &XaddModule (*schematic, plainKind, 1, 0, "B");
            XwireModules (*a, 0, *b, 0);
            netlist->XinitializeNetlistHeader (1, cores);
        }

        bool compile()
        {
            return schematic->XcompileSchematic (&device, netlist.get(), preset.get(), config.get(), status, message);
        }

        XSchematicScope scope;
        XScriptedPrompt prompt;
        std::unique_ptr<XSchematicContainer> schematic;
        XDSPCompilableComponent* a = nullptr;
        XDSPCompilableComponent* b = nullptr;
        XCompileTestDevice device;
        XDSPPelmorNetlist::Ptr netlist { new XDSPPelmorNetlist() };
        XDSPKavrelPreset::Ptr preset { new XDSPPelmorPreset() };
        // Stays null, so compile passes no control config and the tests show that the compile
        // succeeds without one.
        XDSPKavrel3rdPartyControlConfig::Ptr config;
        KavrelResultStatus status = XRESULT_OK;
        juce::String message;
    };
}

//==============================================================================
TEST (XSchematicCompile, NullDeviceOrNetlistIsRefusedBeforeAnything)
{
    Chain chain;
    XDSPPelmorNetlist::Ptr netlist (new XDSPPelmorNetlist());

    for (bool withDevice : { false, true })
    {
        KavrelResultStatus status = XRESULT_OK;
        // Not empty at the start, so the expected text below shows that the error is appended to
        // the message and does not replace it.
        juce::String message = "x";
        EXPECT_FALSE (chain.schematic->XcompileSchematic (withDevice ? &chain.device : nullptr,
                                                          withDevice ? nullptr : netlist.get(),
                                                          nullptr, nullptr, status, message));
        EXPECT_EQ (status, XRESULT_ERROR);
        EXPECT_EQ (message, "xInternal Error. Code=SCH0003\n");
        // This pointer is static and outlives the call, so a refused compile must leave it null
        // just as a finished one does.
        EXPECT_EQ (XCompilableComponent::C_audioIOBufferSequencePtr, nullptr);
    }
}

TEST (XSchematicCompile, MainFamilyChainGivesTheCoreBytesAndTheirHash)
{
    Chain chain;
    ASSERT_TRUE (chain.compile()) << chain.message;
    EXPECT_EQ (chain.status, XRESULT_OK);
    EXPECT_EQ (XCompilableComponent::C_audioIOBufferSequencePtr, nullptr);

    // One core of 8192 bytes; unwritten bytes keep the 0xFF of a fresh image.
    std::vector<juce::uint8> expected (XDSPPelmorNetlist::C_coreSize, 0xFF);
    // Values of 16 and 32 bits are stored high byte first: 0x10, 0x02 is 4098. The header takes 24
    // bytes and each module 12, eight for the id and counts and two for each buffer.
    const std::vector<juce::uint8> written = {
        // header
        0x00, 0x02,                 // 0: modules on the core
        0x00, 0x03,                 // 2: audio buffers 4096 to 4098
        0x00, 0x06,                 // 4: IO pins, 1 + 1 + 1 per module
        0x00, 0x00,                 // 6: IIR filters
        0x00, 0x00,                 // 8: EQs
        0x00, 0x00,                 // 10: bands
        0x00, 0x00,                 // 12: as the image was made
        0x00, 0x03,                 // 14: inter-core audio buffers (one core: all of them)
        0x00, 0x00, 0x00, 0x00,     // 16: FIR filters, 32 bits
        0x00, 0x03,                 // 20: logic buffers 4096 to 4098
        0x00,                       // 22: as the image was made
        0x00,                       // 23: sampling rate 48 kHz
        // module A
        0x00, 0x07,                 // definition id
        0x00, 0x01,                 // inputs
        0x00, 0x01,                 // outputs
        0x00, 0x00,                 // bands
        0x10, 0x00,                 // input: the unconnected-input buffer 4096
        0x10, 0x02,                 // output: the first buffer handed out, 4098
        // module B
        0x00, 0x07, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00,
        0x10, 0x02,                 // input: A's buffer
        0x10, 0x01,                 // output: the unconnected-output buffer 4097
    };
    std::copy (written.begin(), written.end(), expected.begin());

    // The size trailer: bytes used in the core, then two zero bytes.
    expected[XDSPPelmorNetlist::C_coreSize - 4] = 0x00;
    // 24 header bytes and 2 * 12 module bytes make 48, which is 0x30.
    expected[XDSPPelmorNetlist::C_coreSize - 3] = 0x30;
    expected[XDSPPelmorNetlist::C_coreSize - 2] = 0x00;
    expected[XDSPPelmorNetlist::C_coreSize - 1] = 0x00;

    const std::vector<juce::uint8> actual (chain.netlist->XgetBuffer(), chain.netlist->XgetBuffer() + expected.size());
    EXPECT_EQ (actual, expected);
    // The hash runs over the whole core with its 0xFF fill and trailer, so a changed byte in the
    // unused area alters it too.
    EXPECT_EQ (chain.netlist->XgetHash(), juce::MD5 (expected.data(), expected.size()).toHexString());

    EXPECT_EQ (chain.a->sequenceNumber, 0);
    EXPECT_EQ (chain.b->sequenceNumber, 1);
    EXPECT_EQ (chain.schematic->audioIOBuffers, 3u);
}

TEST (XSchematicCompile, DebugDumpWritesOneFilePerCoreOnlyWhenAsked)
{
    for (juce::uint32 cores : { 1u, 2u })
    {
        for (bool on : { false, true })
        {
            // Each pass needs an empty data folder: the one with two cores and the dump off
            // follows one that wrote a file, and would otherwise find it.
            XScopedSettings settings;
            XSystemSetting::XgetSettings().logDSPDebug = on;
            XSystemSetting::XgetSettings().dataFolder = settings.dataFolder().getFullPathName();
            Chain chain (cores);
            ASSERT_TRUE (chain.compile()) << chain.message;

            for (juce::uint32 core = 0; core < 2; ++core)
            {
                const auto file = settings.dataFolder().getChildFile ("DSP_debug_" + juce::String (core) + ".txt");
                EXPECT_EQ (file.existsAsFile(), on && core < cores) << cores << " " << core;

                if (! file.existsAsFile())
                    continue;

                juce::MemoryBlock bytes;
                ASSERT_TRUE (file.loadFileAsData (bytes));
                const auto text = bytes.toString();
                const auto lines = juce::StringArray::fromTokens (text, "\n", {});
                // The used size is divided by the number of cores, then by the four bytes of a
                // word. One core with 48 used bytes gives 12 words and 13 tokens, the last one
                // empty.
                const auto words = chain.netlist->XgetUsedSize() / cores / 4;
                EXPECT_EQ ((juce::uint32) lines.size(), words + 1);     // the last line feed ends the text
                // The first word is header bytes 0 to 3: two modules and three audio buffers on
                // core 0, no modules but the same buffer count on core 1.
                EXPECT_TRUE (text.startsWith (core == 0 ? "0x00020003,\r\n" : "0x00000003,\r\n")) << text.substring (0, 40);

                for (int i = 0; i < lines.size() - 1; ++i)
                {
                    const auto& line = lines[i];
                    // Two characters for 0x, eight hex digits, the comma and the carriage return
                    // make 12; the split took the line feed.
                    ASSERT_EQ (line.length(), 12) << i;
                    ASSERT_TRUE (line.startsWith ("0x") && line.endsWith (",\r")) << line;
                    ASSERT_TRUE (line.substring (2, 10).containsOnly ("0123456789abcdef")) << line;
                }
            }
        }
    }
}
