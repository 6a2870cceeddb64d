/*
 * Runs the pre-compile step on small schematics and checks module order, core assignment, memory
 * and MIPS figures, buffer IDs and the boxes put to the user. The usual path is to build a
 * schematic, set its capacities, add and wire modules, and construct an XSchematicPreCompileRun,
 * which does the work at once and holds the results; further figures are read back from the
 * schematic and its modules. XScriptedPrompt records the boxes and supplies the answer, so it has
 * to exist before the run. The settings are shared between tests, which is why ScopedSuperUser
 * restores its flag. The last test calls a single step of the pre-compiler directly.
 */
#include "XSchematicCompileTestSupport.h"

#include <model/devices/XGenericDevice.h>
#include <model/dsp/XDSPPhysicalIOCardComponent.h>
#include <model/schematic/XSchematicPreCompiler.h>
#include <model/schematic/XSchematicResources.h>

#include <base/settings/XSystemSetting.h>
#include <definitions/library/XDefinitionLibraryManager.h>

using namespace XCompileKinds;

namespace
{
    /** Sets the settings flag for as long as it lives. */
    struct ScopedSuperUser
    {
        // The initialiser reads the old flag before the body overwrites it, so the destructor can
        // put it back. Without that, one case would change the settings for the cases after it.
        explicit ScopedSuperUser (bool on) : saved (XSystemSetting::XgetSettings().superUser)
        {
            XSystemSetting::XgetSettings().superUser = on;
        }

        ~ScopedSuperUser()  { XSystemSetting::XgetSettings().superUser = saved; }

        bool saved;
    };

    /** n unconnected plain modules (30 MIPS each, 300 in all for ten). */
    void addPlain (XSchematicContainer& schematic, int n)
    {
        for (int i = 0; i < n; ++i)
            XaddModule (schematic, plainKind);
    }
}

//==============================================================================
TEST (XSchematicPreCompile, EmptySchematicRaisesTheBuffersToThePhysicalIO)
{
    XSchematicScope scope;
    XScriptedPrompt prompt;
    auto schematic = XmakeSchematic (0, 1);
    schematic->mipsCapacity = 1000;
    XCompileTestDevice device;
    device.audio = 16;
    device.network = 16;

    // The last two arguments are the audio and logic maxima on entry. The run may raise them to
    // cover the device's physical IO.
    XSchematicPreCompileRun run (*schematic, &device, true, 5, 3);

    EXPECT_TRUE (run.result);
    EXPECT_TRUE (run.sequence.isEmpty());
    EXPECT_EQ (run.moduleCount, 0);
    // The entry value 5 is raised to 33. IDs start at 0 in this family, so the buffer counts are
    // one higher than the last IDs: 34 audio and 4 logic.
    EXPECT_EQ (run.audioMax, 33);
    EXPECT_EQ (schematic->audioIOBuffers, 34u);
    EXPECT_EQ (run.logicMax, 3);          // no logic IO: the entry stays
    EXPECT_EQ (schematic->logicIOBuffers, 4u);
    EXPECT_DOUBLE_EQ (schematic->mipsPercentage[0], 12.9);   // 1000 x 0.13f truncated: 129
    EXPECT_DOUBLE_EQ (schematic->memoryPercentage[0][0], 0.0);
    EXPECT_FALSE (run.multiCore);
    EXPECT_TRUE (prompt.boxes.empty());
}

TEST (XSchematicPreCompile, RefusesANullDeviceAndAnUnreachedModule)
{
    XSchematicScope scope;
    XScriptedPrompt prompt;

    {
        auto schematic = XmakeSchematic (1, 1);
        XSchematicPreCompileRun run (*schematic, nullptr, true);
        EXPECT_FALSE (run.result);
        EXPECT_EQ (run.status, XRESULT_ERROR);
        EXPECT_EQ (run.message, "Internal Error. Code=SCH0001\n");
    }

    {
        // b and c feed each other: neither is a source nor free of inputs.
        auto schematic = XmakeSchematic (1, 1);
        schematic->mipsCapacity = 10000;
        // Left unconnected, so it can be sequenced and the refusal comes from b and c alone.
        auto& a = XaddModule (*schematic, plainKind);
        auto& b = XaddModule (*schematic, shared);
        auto& c = XaddModule (*schematic, shared);
        XwireModules (b, 0, c, 0);
        XwireModules (c, 0, b, 0);
        juce::ignoreUnused (a);
        XCompileTestDevice device;

        XSchematicPreCompileRun run (*schematic, &device, true);
        EXPECT_FALSE (run.result);
        EXPECT_EQ (run.status, XRESULT_ERROR);
        EXPECT_EQ (run.message, "Internal Error. Code=SCH0002\n");
        // This pointer is static and therefore shared between runs, so a failed run has to leave
        // it null too.
        EXPECT_EQ (XCompilableComponent::C_audioIOBufferSequencePtr, nullptr);
    }
}

TEST (XSchematicPreCompile, RefusesAPlacedModuleWithASystemModuleID)
{
    XSchematicScope scope;
    auto schematic = XmakeSchematic (1, 1);
    auto& module = XaddModule (*schematic, plainKind, 1, 0, "Stray");
    // Replaces the ID given by XaddModule. The refusal quotes the module's name, which lets the
    // user find it in the schematic.
    module.componentID = 3;
    XCompileTestDevice device;

    XSchematicPreCompileRun run (*schematic, &device, false);
    EXPECT_FALSE (run.result);
    EXPECT_EQ (run.status, XRESULT_ERROR);
    EXPECT_TRUE (run.message.contains ("\"Stray\"")) << run.message;
}

TEST (XSchematicPreCompile, EqualHopsKeepChildOrderAndOutputsComeLast)
{
    XSchematicScope scope;
    XScriptedPrompt prompt;
    auto schematic = XmakeSchematic (1, 1);
    schematic->mipsCapacity = 100000;
    // The output is the first child but has to come last in the sequence, so a plain walk in child
    // order would not pass.
    auto& out = XaddModule (*schematic, pelmorOutput, 1);
    auto& late = XaddModule (*schematic, plainKind);       // hop 2
    auto& first = XaddModule (*schematic, plainKind);      // hop 1
    auto& second = XaddModule (*schematic, plainKind);     // hop 1, after first in child order
    XwireModules (first, 0, late, 0);
    XwireModules (late, 0, out, 0);

    // Child order decides between equal hops, not the component ids.
    std::swap (first.componentID, second.componentID);

    XCompileTestDevice device;
    XSchematicPreCompileRun run (*schematic, &device, true);

    ASSERT_TRUE (run.result) << run.message;
    // The hop count decides first and child order second: first and second share hop 1, late
    // follows at hop 2, and the output closes the sequence.
    EXPECT_EQ (run.sequence, (XSchematicContainer::XModuleSequence { &first, &second, &late, &out }));
    EXPECT_EQ (out.outputHopCount, 4);
    for (int i = 0; i < run.sequence.size(); ++i)
    {
        // With a single core the sequence number is simply the index in the sequence.
        EXPECT_EQ (run.sequence[i]->sequenceNumber, i);
        EXPECT_EQ (run.sequence[i]->coreNumber, 0u);
    }
}

TEST (XSchematicPreCompile, OnTwoCoresTheFirstOutputOpensCoreOneAndFeedbackStays)
{
    XSchematicScope scope;
    XScriptedPrompt prompt;
    auto schematic = XmakeSchematic (1, 2);
    // Ample capacity keeps the MIPS figure low, so it is the output module that opens core 1 and
    // not a lack of room.
    schematic->mipsCapacity = 100000;
    auto& a = XaddModule (*schematic, plainKind);
    auto& loop = XaddModule (*schematic, feedback, 1);
    auto& out = XaddModule (*schematic, pelmorOutput, 1);
    XwireModules (a, 0, out, 0);

    XCompileTestDevice device;
    XSchematicPreCompileRun run (*schematic, &device, true);

    ASSERT_TRUE (run.result) << run.message;
    ASSERT_FALSE (run.sequence.isEmpty());
    EXPECT_EQ (run.sequence[0], &a);
    EXPECT_EQ (run.sequence.getLast(), &out);
    EXPECT_EQ (a.coreNumber, 0u);
    EXPECT_EQ (loop.coreNumber, 0u);            // feedback is sequenced last but never moves
    EXPECT_LT (loop.sequenceNumber, 4096);
    EXPECT_EQ (out.coreNumber, 1u);
    // Modules on core 1 are numbered from 4096, so a number below 4096 belongs to core 0 and the
    // numbers do not follow the index across cores.
    EXPECT_EQ (out.sequenceNumber, 4096);
    EXPECT_TRUE (run.multiCore);
    EXPECT_EQ (run.lastInterCoreAudio, 4098);   // a's output crosses: numbered first
}

TEST (XSchematicPreCompile, PerCoreLimitOpensTheNextCoreAndFailsOnTheLast)
{
    XSchematicScope scope;
    XScriptedPrompt prompt;

    // coreOf lists the expected core of each module in the order they were added, and it is
    // checked for refused designs too. With two modules allowed per core, the third opens core 1;
    // a fifth finds no further core, stays on core 1 and makes the run fail.
    struct Case { juce::uint32 cores; int modules; bool passes; std::vector<juce::uint32> coreOf; };
    const Case cases[] = {
        { 2, 4, true, { 0, 0, 1, 1 } },
        { 2, 5, false, { 0, 0, 1, 1, 1 } },
        { 1, 3, false, { 0, 0, 0 } },
    };

    for (const auto& c : cases)
    {
        auto schematic = XmakeSchematic (1, c.cores);
        schematic->mipsCapacity = 100000;
        juce::Array<XDSPCompilableComponent*> modules;

        for (int i = 0; i < c.modules; ++i)
            modules.add (&XaddModule (*schematic, perCore));

        XCompileTestDevice device;
        XSchematicPreCompileRun run (*schematic, &device, true);

        EXPECT_EQ (run.result, c.passes) << c.modules;
        EXPECT_EQ (run.status, c.passes ? XRESULT_OK : XRESULT_ERROR);

        if (! c.passes)
        {
            // The text quotes the name of the module kind, here "Two per core", and is the same
            // for one core and for two.
            EXPECT_EQ (run.message, "Too Many DSP module of type :Two per core. Please reduce the number of DSP module of this type.");
        }

        for (int i = 0; i < c.modules; ++i)
            EXPECT_EQ (modules[i]->coreNumber, c.coreOf[(size_t) i]) << c.modules << " " << i;
    }
}

TEST (XSchematicPreCompile, MemoryEqualToTheCapacityDoesNotFit)
{
    XSchematicScope scope;
    XScriptedPrompt prompt;
    auto schematic = XmakeSchematic (1, 2);
    schematic->mipsCapacity = 100000;

    // The IO buffers take 3 x 64 + 3 words (ids 4096 to 4098 of each kind);
    // 80 words are left, room for exactly two plain modules of 40.
    schematic->memoryCapacity[0] = 3 * 64 + 3 + 80;
    // Together a and b would bring core 0 to 195 + 2 x 40 = 275 words, exactly the capacity. That
    // already counts as full, so b opens core 1.
    auto& a = XaddModule (*schematic, plainKind);
    auto& b = XaddModule (*schematic, plainKind);

    XCompileTestDevice device;
    XSchematicPreCompileRun run (*schematic, &device, true);

    ASSERT_TRUE (run.result) << run.message;
    EXPECT_EQ (a.coreNumber, 0u);
    EXPECT_EQ (b.coreNumber, 1u);
    // The figure is measured against what the IO buffers leave over: 40 of 80 words is 50%,
    // whereas 40 of all 275 would be about 15%.
    EXPECT_DOUBLE_EQ (schematic->memoryPercentage[0][0], 50.0);
    EXPECT_DOUBLE_EQ (schematic->memoryPercentage[1][0], 50.0);
}

TEST (XSchematicPreCompile, BuffersFillingTheMemoryAreAnOverrun)
{
    XSchematicScope scope;
    XScriptedPrompt prompt;
    auto schematic = XmakeSchematic (1, 1);
    schematic->mipsCapacity = 100000;
    // The buffers alone take 192 + 3 = 195 words, so nothing is left and memory A reads 100%
    // without a single module placed.
    schematic->memoryCapacity[0] = 3 * 64 + 3;
    XCompileTestDevice device;

    XSchematicPreCompileRun run (*schematic, &device, true);
    EXPECT_FALSE (run.result);
    EXPECT_EQ (run.message, "Design exceed device limit. Please reduce design and try again.");
    ASSERT_EQ (prompt.boxes.size(), 1u);
    EXPECT_TRUE (prompt.boxes[0].message.startsWith ("Design memory requirement is higher than device maximum.\n\n"
                                                     "Design memory : Data Mem A 100% : Data Mem B 0% : "))
        << prompt.boxes[0].message;
}

TEST (XSchematicPreCompile, MipsAboveTheFamilyLimitIsRefusedAndAboveHundredAsked)
{
    XSchematicScope scope;

    // Ten plain modules cost 300 MIPS; the reserve is 0.13 (Ostrevin) or
    // 0.15 (Pelmor) of the capacity.
    struct Case
    {
        // lowest and highest are exclusive bounds for the MIPS percentage of core 0. answer
        // matters only in the cases where question is true.
        int dspType; juce::uint32 capacity; bool superUser; bool answer;
        double lowest, highest; size_t boxes; bool question; bool passes;
    };
    // The reserve is cut to whole MIPS. For type 0, 282 x 0.13 gives 36 and 336 / 282 is about
    // 119.1%, which the user may accept; 278 also gives 36, but 336 / 278 is about 120.9% and is
    // refused outright. For type 1, 176 x 0.15 gives 26, so 326 / 176 is about 185.2%; at 1000 the
    // figure is 450 / 1000 = 45% and no box appears.
    const Case cases[] = {
        { 0, 282, false, true,  119.0, 120.0, 1, true,  true },     // 336 / 282
        { 0, 282, false, false, 119.0, 120.0, 1, true,  false },
        { 0, 278, false, true,  120.5, 121.0, 1, false, false },    // 336 / 278
        { 1, 176, false, true,  180.0, 200.0, 1, false, false },    // above 130
        { 1, 176, true,  true,  180.0, 200.0, 1, true,  true },     // up to 300 as super user
        { 1, 1000, false, true, 0.0,   100.0, 0, false, true },
    };

    for (const auto& c : cases)
    {
        // A new prompt for each case keeps boxes from earlier cases out of the count. The answer
        // is set before the run, which asks for it while it is being constructed.
        XScriptedPrompt prompt;
        prompt.answer = c.answer;
        ScopedSuperUser superUser (c.superUser);
        auto schematic = XmakeSchematic (c.dspType, 1);
        schematic->mipsCapacity = c.capacity;
        addPlain (*schematic, 10);
        XCompileTestDevice device;

        XSchematicPreCompileRun run (*schematic, &device, true);

        const auto figure = schematic->mipsPercentage[0];
        EXPECT_GT (figure, c.lowest);
        EXPECT_LT (figure, c.highest);
        EXPECT_EQ (run.result, c.passes) << c.capacity;
        ASSERT_EQ (prompt.boxes.size(), c.boxes) << c.capacity;

        if (c.boxes != 0)
        {
            const auto& box = prompt.boxes[0];
            // A question leaves the decision to the user. A box of another kind just reports the
            // refusal, and the scripted "yes" does not change the result.
            EXPECT_EQ (box.kind == XComponentPromptBox::XQUESTION, c.question);

            if (! c.question)
            {
                // The expected text is built from the stored figure, so the box and mipsPercentage
                // have to agree once formatted.
                EXPECT_EQ (box.message, "\nCalculated design required MIPs is over the device maximum MIPs\n\n"
                                        "Design MIPs is " + XSchematicContainer::XformatFigure (figure) + "%\n\n"
                                        "The MIPs required by this design is above the maximum recommended limit. "
                                        "Cannot load design into device.");
            }
        }

        if (! c.passes)
        {
            // A declined question ends with the same status and message as a figure above the
            // limit.
            EXPECT_EQ (run.status, XRESULT_ERROR);
            EXPECT_EQ (run.message, "Design exceed device limit. Please reduce design and try again.");
        }
    }
}

TEST (XSchematicPreCompile, ThreeInterCoreBuffersCostThirtyPercentAtThreeThousandMips)
{
    XSchematicScope scope;
    XScriptedPrompt prompt;
    auto schematic = XmakeSchematic (1, 2);
    schematic->mipsCapacity = 3000;
    auto& a = XaddModule (*schematic, plainKind);
    auto& b = XaddModule (*schematic, plainKind);
    auto& c = XaddModule (*schematic, plainKind);
    // The first output opens core 1 while its three sources stay on core 0, so three audio buffers
    // have to cross between the cores.
    auto& out = XaddModule (*schematic, pelmorOutput, 3);
    XwireModules (a, 0, out, 0);
    XwireModules (b, 0, out, 1);
    XwireModules (c, 0, out, 2);

    XCompileTestDevice device;
    XSchematicPreCompileRun run (*schematic, &device, true);

    ASSERT_TRUE (run.result) << run.message;
    EXPECT_EQ (out.coreNumber, 1u);
    // Crossing buffers are numbered from 4098 on, so the third one is 4100.
    EXPECT_EQ (run.lastInterCoreAudio, 4098 + 2);

    // Core 1 holds the reserve (450) and the output module.
    EXPECT_DOUBLE_EQ (schematic->mipsPercentage[1], (450.0 + out.mipsCost) * 100.0 / 3000.0 + 30.0);
    // Both cores carry the charge for the crossing buffers, 10% for each of the three. Core 0
    // holds the reserve of 450 and three modules of 30: 540 / 3000 is 18%, and 30 more makes 48%.
    EXPECT_DOUBLE_EQ (schematic->mipsPercentage[0], (450.0 + 90.0) * 100.0 / 3000.0 + 30.0);
}

TEST (XSchematicPreCompile, PhantomPowerIsWeighedOnlyOnMainFamilyBoxes)
{
    XSchematicScope scope;
    XBaseDevice::XregisterClasses();

    // A main-family box that feeds 8 phantom-powered inputs at most.
    constexpr KavrelObjectID boxModel = 701004, analogHardware = 65519;     // "PELANLG0": phantom power is its parameter 2
    EXPECT_TRUE (scope.libraries.manager.pelmorDeviceLibrary.XloadLibraryText (
        "<KAVREL><LIBRARY><DEFINITION ID=\"701004\" NAME=\"PHANTOM_BOX\" DESC=\"Phantom box\" MANUFACTURER=\"Acme\""
        " MASTER_IO_CARD=\"CARD_CUSTOM_MASTER\" MAX_PHANTOM=\"8\"/></LIBRARY></KAVREL>"));

    XGenericDevice box (nullptr);
    // Matches the definition loaded above and is set before the box is initialised.
    box.objectID = boxModel;
    box.XobjectInitialize();
    // This name appears in the warning text as "Device Box".
    box.compName = "Box";
    XCompileTestDevice console;

    struct Case { bool onBox; int switchedOn; KavrelResultStatus status; double load; bool warned; };
    // The load is the number of switched-on inputs as a share of MAX_PHANTOM: 9 / 8 is 112.5% and
    // 8 / 8 is 100%. A value of -1 says that nothing was weighed, which differs from 0, where no
    // input is switched on.
    const Case cases[] = {
        { true, 9, XRESULT_WARNING, 112.5, true },
        { true, 8, XRESULT_OK, 100.0, false },     // at the limit: no warning
        { true, 0, XRESULT_OK, 0.0, false },
        { false, 9, XRESULT_OK, -1.0, false },     // not a main-family box: never weighed
    };

    for (const auto& c : cases)
    {
        XScriptedPrompt prompt;
        auto schematic = XmakeSchematic (1, 1);
        std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (analogHardware, schematic.get(), nullptr));
        auto* hardware = dynamic_cast<XDSPCompilableComponent*> (made.get());
        ASSERT_NE (hardware, nullptr);
        // Ownership passes from made to hardwareModule only after the cast has been checked, so a
        // failed cast does not leak the object.
        made.release();
        schematic->hardwareModule.reset (hardware);
        hardware->dspDeviceType = 1;
        // Nine channels, one more than the box can feed, so the overload can be reached.
        hardware->numInGroups = 9;
        hardware->XreConstructIOPointsFromDefinition();
        hardware->componentID = XSchematicContainer::C_hardwareModuleID;

        for (juce::uint8 channel = 0; channel < c.switchedOn; ++channel)
            ASSERT_TRUE (hardware->XsetCurrentValue (4, channel, 0, 2, 1));     // "Phantom Power" on

        // The two devices have different pointer types, so one is cast to the base class to give
        // the conditional a common type.
        XSchematicPreCompileRun run (*schematic, c.onBox ? static_cast<XBaseDevice*> (&box) : &console, true);

        // An overload is only a warning: the run still succeeds, and just the status and the box
        // tell of it.
        EXPECT_TRUE (run.result) << c.switchedOn;
        EXPECT_EQ (run.status, c.status) << c.switchedOn;
        EXPECT_DOUBLE_EQ (schematic->phantomLoad, c.load) << c.switchedOn;
        ASSERT_EQ (prompt.boxes.size(), c.warned ? 1u : 0u) << c.switchedOn;

        if (c.warned)
        {
            EXPECT_EQ (prompt.boxes[0].kind, XComponentPromptBox::XWARNING);
            EXPECT_TRUE (prompt.boxes[0].message.startsWith ("Device Box\nNote that the maximum phantom power made "
                                                             "available is 100mA for the Pelmor Tolk1"))
                << prompt.boxes[0].message;
        }
    }
}

TEST (XSchematicPreCompile, ThePreCompilerGivesEveryCardKindItsFirstIOBuffer)
{
    const XSchematicScope scope;
    auto schematic = XmakeSchematic (1, 1);

    // Kind, slot and the first buffer of its kind in the device's buffer space.
    const struct { KavrelObjectID id; unsigned int slot; juce::uint16 base; } cases[] =
    {
        { 65527,  3,   0 },     // analog audio input
        { 65514,  2,   0 },     // AES/EBU output
        { 65513,  1,   0 },     // USB input
        { 65521,  4, 256 },     // GPIO voltage (control)
        { 65522,  5,   0 },     // GPIO logic output
        { 65505,  6,   0 },     // relay output
        { 65507,  7,   0 },     // serial input
        { 65525, 31,  64 },     // Dante input
        { 65510, 33,  64 },     // network logic output
        { 65509, 34, 320 },     // network control input
        { 65520, 32, 128 },     // action trigger
    };

    // Filled in the order of the cases, so an index links a card to its expected base. The
    // schematic owns the cards.
    juce::Array<XDSPPhysicalIOCardComponent*> cards;

    for (const auto& c : cases)
    {
        std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (c.id, schematic.get(), nullptr));
        auto* card = dynamic_cast<XDSPPhysicalIOCardComponent*> (object.get());
        ASSERT_NE (card, nullptr) << c.id;
        object.release();
        card->dspDeviceType = schematic->dspType;
        card->XsetCardSlotNumber (c.slot, 4);
        // No case expects 999, so a card that the step passes over fails the check. Starting from
        // 0 would hide that for the cards whose base is 0.
        card->ioBufferBase = 999;
        schematic->XaddChild (card);
        cards.add (card);
    }

    // Only the step that assigns the buffer bases is run, without a device or a module sequence.
    XSchematicResources resources (*schematic);
    XSchematicPreCompiler preCompiler (*schematic, resources);
    preCompiler.xupdatePhysicalIOCardIOBufferPosition();

    // Audio, logic and control buffers are counted separately, so cards of different kinds can
    // share a base. Control starts at 256, and the network cards lie 64 above the first buffer of
    // their kind: 0 + 64 = 64 for logic and 256 + 64 = 320 for control.
    for (int i = 0; i < cards.size(); ++i)
        EXPECT_EQ (cards[i]->ioBufferBase, cases[i].base) << cases[i].id;
}
