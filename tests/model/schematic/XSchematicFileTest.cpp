/*
 * Builds schematics in memory, writes them as XML and reads them back, checking the attributes of
 * the SCHEMATIC element, the wires, the system modules, and the log text of loads and saves that
 * are refused. One group of helpers cuts single attributes out of the written start tag, while
 * another assembles modules, cards and wires into a template. Two stored fixtures, one for each
 * family, serve both as the expected output of a template built here and as input that must
 * survive loading and saving without a changed byte. Each test opens an XSchematicScope before it
 * makes a schematic, and those that touch the disk work in an XTestFolder.
 */
#include "XSchematicTestSupport.h"

#include <model/compilable/XCompilableLink.h>
#include <model/dsp/XDSPPhysicalIOCardComponent.h>

#include <base/settings/XXMLReader.h>

#include <set>

namespace
{
    // A parse error is recorded with the offending text but does not end the test, so a null
    // element can still be returned to the caller.
    std::unique_ptr<juce::XmlElement> schematicFileParse (const juce::String& text)
    {
        auto element = juce::parseXML (text);
        EXPECT_NE (element, nullptr) << text;
        return element;
    }

    /** The text between "<SCHEMATIC" and the end of its start tag. */
    juce::String schematicFileStartTagOf (XSchematicContainer& schematic)
    {
        const auto text = XschematicText (schematic);
        // The cut is made at the first ">", so a raw ">" inside an attribute value would shorten
        // the text and hide the attributes behind it.
        return text.fromFirstOccurrenceOf ("<SCHEMATIC", false, false).upToFirstOccurrenceOf (">", false, false);
    }

    // The blank in front of the name keeps it from matching the tail of a longer one: "CORE" does
    // not match NUM_DSP_CORE. An absent attribute and an empty one both give an empty string;
    // writesAttribute tells them apart.
    juce::String attributeValue (XSchematicContainer& schematic, const juce::String& name)
    {
        return schematicFileStartTagOf (schematic).fromFirstOccurrenceOf (" " + name + "=\"", false, false)
                                     .upToFirstOccurrenceOf ("\"", false, false);
    }

    bool writesAttribute (XSchematicContainer& schematic, const juce::String& name)
    {
        return schematicFileStartTagOf (schematic).contains (" " + name + "=\"");
    }

    // Fills one of the schematic's own module slots, not its list of children. That is why a
    // loaded template counts fewer children than it has components. The family, id, name and
    // channel count are set before the points are rebuilt, so the rebuild runs on a fully
    // described module. Returns null, with a failure recorded, when the factory makes no module of
    // this class for the id.
    XDSPCompilableComponent* makeSystemModule (XSchematicContainer& schematic, KavrelObjectID id, int channels,
                                               std::unique_ptr<XDSPCompilableComponent>& slot, uint16_t componentID,
                                               const juce::String& name)
    {
        std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (id, &schematic, nullptr));
        auto* module = dynamic_cast<XDSPCompilableComponent*> (object.get());
        EXPECT_NE (module, nullptr) << id;

        if (module == nullptr)
            return nullptr;

        // Ownership moves only after the cast has succeeded. Until then the first pointer holds
        // the object, so one of the wrong class is destroyed on the early return.
        object.release();
        slot.reset (module);
        module->dspDeviceType = schematic.dspType;
        module->componentID = componentID;
        module->compName = name;
        module->numInGroups = channels;
        module->XreConstructIOPointsFromDefinition();
        return module;
    }

    // Returns a reference, so there is no null to hand back: an id that gives no card throws,
    // which ends the test. After the release the card is held by a bare pointer until XaddChild
    // puts it among the children.
    XDSPPhysicalIOCardComponent& schematicFileAddCard (XSchematicContainer& schematic, KavrelObjectID id, unsigned int slot, int points)
    {
        std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (id, &schematic, nullptr));
        auto* card = dynamic_cast<XDSPPhysicalIOCardComponent*> (object.get());

        if (card == nullptr)
            throw std::runtime_error ("no card of kind " + std::to_string (id));

        object.release();
        card->dspDeviceType = schematic.dspType;
        card->XsetCardSlotNumber (slot, points);
        schematic.XaddChild (card);
        return *card;
    }

    // Joins the first output of one module to the first input of the other. The link is described
    // by component ids, so both modules must have theirs before they are wired.
    void schematicFileWire (XDSPCompilableComponent& from, XDSPCompilableComponent& to)
    {
        EXPECT_NE (from.outputPoints[0]->XcreateNewOutputLink (from.componentID, 0, to.componentID, 0), nullptr);
    }

    /** The template of a family as a device would fill it: modules wired to
        each other, the family's system modules and, on the Pelmor family, two
        audio cards; resources figured for a processor. */
    std::unique_ptr<XSchematicContainer> buildTemplate (int family)
    {
        // The core count follows the family: two cores for family 1, which also gets a system
        // module for its second core below, and one core for family 0.
        auto schematic = XmakeSchematic (family, family == 1 ? 2u : 1u);
        schematic->documentTitle = "Template";

        auto& plain = XaddModule (*schematic, 7, 1, 0, "Input Gain");
        auto& shared = XaddModule (*schematic, family == 1 ? 6 : 5, 2, 0, "Zone Mixer");
        schematicFileWire (plain, shared);

        if (family == 1)
        {
            schematicFileAddCard (*schematic, 65527, 1, 4);
            schematicFileAddCard (*schematic, 65526, 2, 4);
            makeSystemModule (*schematic, 65517, 0, schematic->cpuModule, 1, "Processor");
            makeSystemModule (*schematic, 65519, 2, schematic->hardwareModule, 2, "Hardware");
            makeSystemModule (*schematic, 65518, 2, schematic->systemModule, 3, "System");
            makeSystemModule (*schematic, 65516, 2, schematic->secondCoreSystemModule, 4, "System Core 2");
            schematic->phantomLoad = 12.5;
            schematic->audioIOBuffers = 16;
            schematic->logicIOBuffers = 2;
        }
        else
        {
            makeSystemModule (*schematic, 1, 1, schematic->cpuModule, 1, "Processor");
            makeSystemModule (*schematic, 65528, 8, schematic->hardwareModule, 2, "Hardware");
            makeSystemModule (*schematic, 2, 1, schematic->systemModule, 3, "System");
        }

        // The cards were added while the module slots were still empty, so this has to come after
        // the last makeSystemModule call. Otherwise the cards could not be given the modules they
        // refer to.
        schematic->XupdateCardModuleReferences();

        const juce::uint32 memory[7] = { 20000, 8000, 4000, 0, 2000, 0, 100000 };
        // The modules, cards and system modules are all in place when the figures are worked out.
        // Two of the seven memory entries are zero, so the template takes that case through the
        // calculation as well.
        schematic->XsetDeviceResource (1000, memory, 8, family == 1 ? 8 : 0, { 0, 1 });
        return schematic;
    }

    // The index is the family number, which is also the DSP type the file must load with.
    const char* const templateFile[2] = { "OstrevinSchematic.xml", "PelmorSchematic.xml" };

    // The file name is the same on each call, so a second save in the same folder replaces the
    // first. Tests that compare two saves therefore keep the first one as a string.
    juce::String savedText (XSchematicContainer& schematic, const XTestFolder& folder)
    {
        const auto target = folder.file (XSchematicContainer::C_fileName);
        EXPECT_TRUE (schematic.XsaveSchematicXML (target, true));
        return XreadFileText (target);
    }
}

//==============================================================================
TEST (XSchematicFile, BareElementLoadsTheDefaults)
{
    XSchematicScope scope;
    auto schematic = XmakeSchematic (1, 2);
    // Every field checked below first gets a value other than its default, so a field the load
    // leaves alone can be told from one it resets.
    schematic->samplingRate = 2;
    schematic->phantomLoad = 40.0;
    schematic->audioIOBuffers = schematic->logicIOBuffers = 9;
    schematic->mipsPercentage[0] = schematic->mipsPercentage[1] = 5.0;
    schematic->memoryPercentage[1][6] = 6.0;

    auto element = schematicFileParse ("<SCHEMATIC/>");
    ASSERT_TRUE (schematic->XloadXML (element.get()));

    // A missing attribute sets these fields to their defaults: two cores become 1, and a phantom
    // load of 40 becomes -1, the value that stands for not computed.
    EXPECT_EQ (schematic->dspType, 0);
    EXPECT_EQ (schematic->numCores, 1u);
    EXPECT_EQ (schematic->samplingRate, 0);
    EXPECT_EQ (schematic->phantomLoad, -1.0);
    EXPECT_EQ (schematic->audioIOBuffers, 0u);
    EXPECT_EQ (schematic->logicIOBuffers, 0u);
    // The figures of the cores behave differently. Without an attribute there is no token to
    // store, so loading into a used schematic keeps its old percentages.
    EXPECT_EQ (schematic->mipsPercentage[0], 5.0);
    EXPECT_EQ (schematic->mipsPercentage[1], 5.0);
    EXPECT_EQ (schematic->memoryPercentage[1][6], 6.0);
}

// One bad count makes the whole load return false. The last column matters for accepted rows only;
// in refused rows it is just filled with 0. Accepted counts must also be written back in plain
// decimal form, so " 2 " is saved as "2" and "+3" as "3".
TEST (XSchematicFile, CountsOutsideTheUnsigned32BitRangeOrNotWholeNumbersAreRefused)
{
    XSchematicScope scope;
    struct Case { const char* attribute; const char* text; bool loads; juce::uint32 read; };
    // The upper limit is tested from both sides: 4294967295 is read and 4294967296 is refused.
    // Blanks around a number are skipped, but text after it is not, so " 2 " loads and "8 cores"
    // does not. An attribute that is present but empty is refused, whereas a missing one gives the
    // default.
    const Case cases[] = {
        { "NUM_DSP_CORE",    "-1",         false, 0 },
        { "NUM_DSP_CORE",    "4294967296", false, 0 },
        { "NUM_DSP_CORE",    "4294967295", true,  4294967295u },
        // The sign is read, not the value: a minus is refused whatever follows.
        { "NUM_DSP_CORE",    "-0",         false, 0 },
        { "NUM_DSP_CORE",    " -00 ",      false, 0 },
        { "AUDIO_IO_BUFFER", "-0",         false, 0 },
        { "LOGIC_IO_BUFFER", "-000000000000", false, 0 },
        { "NUM_DSP_CORE",    "0",          true,  0 },
        { "AUDIO_IO_BUFFER", "-7",         false, 0 },
        { "LOGIC_IO_BUFFER", "-2147483648", false, 0 },
        { "LOGIC_IO_BUFFER", "3000000000", true,  3000000000u },
        { "NUM_DSP_CORE",    "1e3",        false, 0 },
        { "NUM_DSP_CORE",    "",           false, 0 },
        { "NUM_DSP_CORE",    " ",          false, 0 },
        { "NUM_DSP_CORE",    "2.5",        false, 0 },
        { "NUM_DSP_CORE",    "0x10",       false, 0 },
        { "NUM_DSP_CORE",    "-",          false, 0 },
        { "AUDIO_IO_BUFFER", "8 cores",    false, 0 },
        { "NUM_DSP_CORE",    " 2 ",        true,  2 },
        { "NUM_DSP_CORE",    "+3",         true,  3 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.attribute) + "=" + c.text);
        XLogCapture log;
        auto schematic = XmakeSchematic();
        auto element = schematicFileParse (juce::String ("<SCHEMATIC ") + c.attribute + "=\"" + c.text + "\"/>");
        EXPECT_EQ (schematic->XloadXML (element.get()), c.loads);

        if (! c.loads)
        {
            // The message quotes the attribute as it stood in the file, blanks included, so " -00
            // " has to appear in the log with both of its blanks.
            EXPECT_TRUE (log.contains (juce::String ("XSchematicContainer::XloadXMLAttribute: ") + c.attribute + "=\"" + c.text
                                       + "\" is no count from 0 to 4294967295, the schematic is refused")) << log.text();
            continue;
        }

        // A name other than the first two falls through to logicIOBuffers, so a row for a further
        // attribute needs its own branch here.
        const auto read = juce::String (c.attribute) == "NUM_DSP_CORE" ? schematic->numCores
                        : juce::String (c.attribute) == "AUDIO_IO_BUFFER" ? schematic->audioIOBuffers : schematic->logicIOBuffers;
        EXPECT_EQ (read, c.read);
        EXPECT_EQ (attributeValue (*schematic, c.attribute), juce::String (c.read)) << "saved as read";
    }
}

// The attribute holds one token for each core, separated by blanks, tabs or line ends. Tokens are
// stored from the left, a core without a token keeps its value, and a third token is ignored:
// "3\r\n4 5" gives 3 and 4.
TEST (XSchematicFile, FiguresOfTheTwoCoresAreReadFromTokens)
{
    XSchematicScope scope;

    struct Case { const char* value; double core1, core2; };
    const Case cases[] = {
        { "12.5 30",        12.5, 30.0 },
        { "7",              7.0,  -2.0 },       // core 2 keeps its value
        { "",               -1.0, -2.0 },
        { " 1\t2\n",        1.0,  2.0 },
        { "3\r\n4 5",       3.0,  4.0 },
    };

    for (const auto& c : cases)
    {
        for (const juce::String name : { "MIPS", "Memory1", "Memory7" })
        {
            SCOPED_TRACE (name + "=\"" + c.value + "\"");
            auto schematic = XmakeSchematic();
            // Memory1 and Memory7 are the two ends of the memory table, at index 0 and 6, so a
            // numbering that is off by one shows up here. The first index is the core.
            double* core1 = name == "MIPS" ? &schematic->mipsPercentage[0]
                          : name == "Memory1" ? &schematic->memoryPercentage[0][0] : &schematic->memoryPercentage[0][6];
            double* core2 = name == "MIPS" ? &schematic->mipsPercentage[1]
                          : name == "Memory1" ? &schematic->memoryPercentage[1][0] : &schematic->memoryPercentage[1][6];
            *core1 = -1.0;
            *core2 = -2.0;

            // The attribute is set directly, with no XML text in between, so the tabs and line
            // ends of the table reach the reader unchanged.
            auto element = juce::XmlElement ("SCHEMATIC");
            element.setAttribute (name, c.value);
            ASSERT_TRUE (schematic->XloadXMLAttribute (&element));
            EXPECT_EQ (*core1, c.core1);
            EXPECT_EQ (*core2, c.core2);
        }
    }
}

// The number of figures written follows the core count but stops at two, since figures are kept
// for two cores only: with 4 cores the text is the same as with 2.
TEST (XSchematicFile, FiguresAreWrittenPerCore)
{
    XSchematicScope scope;

    struct Case { juce::uint32 cores; const char* mips; const char* memory3; };
    // Small and large numbers fix the notation: 0.000125 stays in decimal form, while 1000000 is
    // written as 1e+06, as a C++ stream prints them by default.
    const Case cases[] = {
        { 2, "12.5 30", "0.000125 1e+06" },
        { 4, "12.5 30", "0.000125 1e+06" },
        { 1, "12.5",    "0.000125" },
        { 0, "",        "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.cores);
        auto schematic = XmakeSchematic (1, c.cores);
        schematic->mipsPercentage[0] = 12.5;
        schematic->mipsPercentage[1] = 30.0;
        schematic->memoryPercentage[0][2] = 0.000125;
        schematic->memoryPercentage[1][2] = 1000000.0;

        EXPECT_EQ (attributeValue (*schematic, "MIPS"), c.mips);
        EXPECT_EQ (attributeValue (*schematic, "Memory3"), c.memory3);

        // Without cores the values are empty, which attributeValue cannot tell from a missing
        // attribute, so the presence of the other six is asked for separately.
        for (const juce::String name : { "Memory1", "Memory2", "Memory4", "Memory5", "Memory6", "Memory7" })
            EXPECT_TRUE (writesAttribute (*schematic, name)) << name;
    }
}

// Zero is a computed load and has to be written. Negative loads mean there is no result, and this
// holds for -0.5 as well as for the default of -1, so the writer cannot simply compare with -1.
TEST (XSchematicFile, PhantomLoadOnlyWhenComputed)
{
    XSchematicScope scope;

    struct Case { double load; bool written; const char* value; };
    const Case cases[] = { { -1.0, false, "" }, { -0.5, false, "" }, { 0.0, true, "0" }, { 112.25, true, "112.25" } };

    for (const auto& c : cases)
    {
        auto schematic = XmakeSchematic();
        schematic->phantomLoad = c.load;
        EXPECT_EQ (writesAttribute (*schematic, "Phatom"), c.written) << c.load;
        EXPECT_EQ (attributeValue (*schematic, "Phatom"), c.value) << c.load;
    }
}

// Fixes the order, spacing and number format of the attributes. Any change in the writer that
// moves, adds or reformats one of them fails here, even if the reader would still accept the file.
TEST (XSchematicFile, AttributesAsBytes)
{
    XSchematicScope scope;
    auto schematic = XmakeSchematic (1, 2);
    schematic->samplingRate = 1;
    schematic->mipsPercentage[0] = 12.5;
    schematic->mipsPercentage[1] = 30.0;
    schematic->memoryPercentage[0][0] = 100.0;
    schematic->audioIOBuffers = 16;
    schematic->logicIOBuffers = 3;
    schematic->phantomLoad = 0.0;

    // With two cores each figure is a pair, so setting only the first core's Memory1 gives "100 0"
    // and untouched figures give "0 0". A phantom load of 0 is present because only negative loads
    // are left out.
    EXPECT_TRUE (schematicFileStartTagOf (*schematic).endsWith (
        " DSP_TYPE=\"1\" NUM_DSP_CORE=\"2\" SAMPLING_RATE=\"1\" MIPS=\"12.5 30\" Memory1=\"100 0\" Memory2=\"0 0\""
        " Memory3=\"0 0\" Memory4=\"0 0\" Memory5=\"0 0\" Memory6=\"0 0\" Memory7=\"0 0\" AUDIO_IO_BUFFER=\"16\""
        " LOGIC_IO_BUFFER=\"3\" Phatom=\"0\" MODEL=\"Generic\" FILE_HASH=\"                                \""))
        << schematicFileStartTagOf (*schematic);

    // Only the beginning and the end of the tag are compared, so attributes between DEF_ID and
    // DSP_TYPE are not covered by this test.
    EXPECT_TRUE (schematicFileStartTagOf (*schematic).startsWith (" DEF_ID=\"130005\"")) << schematicFileStartTagOf (*schematic);
}

// The values given for MODEL and FILE_HASH must not show up in the output: the writer puts
// "Generic" and 32 blanks in their place. DSP_TYPE, unlike the counts, is a signed number, so -3
// is accepted and written back.
TEST (XSchematicFile, ModelAndHashAreWrittenAlwaysAndNeverRead)
{
    XSchematicScope scope;
    auto schematic = XmakeSchematic();
    auto element = schematicFileParse ("<SCHEMATIC MODEL=\"Custom\" FILE_HASH=\"0123456789abcdef0123456789abcdef\" DSP_TYPE=\"-3\"/>");
    ASSERT_TRUE (schematic->XloadXML (element.get()));

    EXPECT_EQ (schematic->dspType, -3);
    EXPECT_EQ (attributeValue (*schematic, "DSP_TYPE"), "-3");
    EXPECT_EQ (attributeValue (*schematic, "MODEL"), "Generic");
    EXPECT_EQ (attributeValue (*schematic, "FILE_HASH"), juce::String::repeatedString (" ", 32));
}

TEST (XSchematicFile, EveryFailedWriteStops)
{
    XSchematicScope scope;
    auto schematic = buildTemplate (1);
    // The write is passed as a callback so that the helper can supply its own streams. The family
    // 1 template is used because its cards and second system module add more places where a write
    // can fail.
    XexpectEveryFailedWriteStops ([&] (juce::OutputStream& s) { return schematic->XupdateXML (&s, true, false, false); });
}

//==============================================================================
TEST (XSchematicFile, TemplatesOfBothFamiliesAreWhatTheModelWrites)
{
    XSchematicScope scope;
    XTestFolder folder;

    for (int family = 0; family < 2; ++family)
    {
        SCOPED_TRACE (templateFile[family]);
        auto schematic = buildTemplate (family);
        // Compares a template built in code with the stored file, byte for byte. A change to
        // buildTemplate or to the writer therefore needs a matching change of the fixture.
        EXPECT_EQ (savedText (*schematic, folder), XreadFileText (XschematicFixture (templateFile[family])));
    }
}

TEST (XSchematicFile, TemplateSavesLoadsAndSavesByteIdentical)
{
    XSchematicScope scope;
    XTestFolder folder;

    for (int family = 0; family < 2; ++family)
    {
        SCOPED_TRACE (templateFile[family]);
        const auto fixture = XschematicFixture (templateFile[family]);
        // The schematic starts as family 0 with one core, so for the other fixture the right type
        // and core count can only come from the file.
        auto schematic = XmakeSchematic (0, 1);
        ASSERT_TRUE (schematic->XloadSchematicXML (fixture));

        EXPECT_EQ (schematic->dspType, family);
        // Both families have two wired modules, and family 1 has two cards on top, which makes 4.
        // The system modules are held in their own slots and are not counted.
        EXPECT_EQ (schematic->children.size(), family == 1 ? 4 : 2);
        ASSERT_NE (schematic->cpuModule, nullptr);
        ASSERT_NE (schematic->hardwareModule, nullptr);
        ASSERT_NE (schematic->systemModule, nullptr);
        EXPECT_EQ (schematic->secondCoreSystemModule != nullptr, family == 1);
        EXPECT_EQ (schematic->cpuModule->componentID, 1);
        EXPECT_EQ (schematic->hardwareModule->componentID, 2);
        // Lookup by id also reaches the system modules: 2 is the hardware module, although it is
        // not among the children. The ordinary modules follow from 5 on, in family 0 too, where 4
        // is not in use.
        EXPECT_EQ (schematic->XgetChildComponentName (2), "Hardware");
        EXPECT_EQ (schematic->XgetChildComponentName (5), "Input Gain");

        // The wire between the two modules is connected again.
        auto* first = dynamic_cast<XDSPCompilableComponent*> (schematic->XgetChildComponent (5));
        ASSERT_NE (first, nullptr);
        ASSERT_EQ (first->outputPoints[0]->ioOutputLinks.size(), 1);
        auto* link = dynamic_cast<XLink*> (first->outputPoints[0]->ioOutputLinks[0]);
        ASSERT_NE (link, nullptr);
        EXPECT_EQ (link->destComponent, schematic->XgetChildComponent (6));

        // The cards know the system modules they were read with.
        int cards = 0;

        for (auto* child : schematic->children)
        {
            if (auto* card = dynamic_cast<XDSPPhysicalIOCardComponent*> (child))
            {
                ++cards;
                EXPECT_EQ (card->hardwareModule, schematic->hardwareModule.get());
                EXPECT_EQ (card->systemModule, schematic->systemModule.get());
                EXPECT_EQ (card->cpuModule, schematic->cpuModule.get());
            }
        }

        EXPECT_EQ (cards, family == 1 ? 2 : 0);

        // Sets the modified mark by hand, so that finding it cleared after the save shows that
        // saving did it.
        schematic->XpropagateParentModifiedState (true);
        const auto saved = savedText (*schematic, folder);
        EXPECT_EQ (saved, XreadFileText (fixture));
        EXPECT_FALSE (schematic->modified);

        // Reads the file just saved instead of the fixture. The next savedText call overwrites
        // that file, which is why the comparison is made with the string kept above.
        auto reread = XmakeSchematic (0, 1);
        ASSERT_TRUE (reread->XloadSchematicXML (folder.file (XSchematicContainer::C_fileName)));
        EXPECT_EQ (savedText (*reread, folder), saved);
    }
}

TEST (XSchematicFile, WiresToAndFromTheSystemModulesSurviveASaveAndARead)
{
    XSchematicScope scope;
    XTestFolder folder;

    // The system modules of both families, each wired from a module of its
    // own where it has inputs and to one where it has outputs; the hardware
    // module also feeds the system module, as a processor's inputs feed its
    // system inputs.
    struct Kinds { int family; juce::uint32 cores; KavrelObjectID cpu, hardware, system; };
    const Kinds families[] = { { 0, 1, 1, 65528, 2 }, { 1, 2, 65517, 65519, 65518 } };
    // Collected over both families, because a kind may lack inputs or outputs in one of them. The
    // check at the end asks that each of the three was wired at least once.
    std::set<juce::String> kindsWired;

    for (const auto& k : families)
    {
        SCOPED_TRACE (k.family);
        auto schematic = XmakeSchematic (k.family, k.cores);
        auto* cpu = makeSystemModule (*schematic, k.cpu, 2, schematic->cpuModule, 1, "Processor");
        auto* hardware = makeSystemModule (*schematic, k.hardware, 2, schematic->hardwareModule, 2, "Hardware");
        auto* system = makeSystemModule (*schematic, k.system, 2, schematic->systemModule, 3, "System");
        ASSERT_TRUE (cpu != nullptr && hardware != nullptr && system != nullptr);

        // Counted as the wires are made, since the points a module has depend on its definition.
        // The same number must be found again after the load.
        int wires = 0;

        for (auto* module : { cpu, hardware, system })
        {
            auto& feeder = XaddModule (*schematic, 7, 1, 0, "To " + module->compName);
            auto& fed = XaddModule (*schematic, 7, 1, 0, "From " + module->compName);

            if (! module->inputPoints.isEmpty())
            {
                EXPECT_NE (feeder.outputPoints[0]->XcreateNewOutputLink (feeder.componentID, 0, module->componentID, 0), nullptr);
                kindsWired.insert (module->compName);
                ++wires;
            }

            if (! module->outputPoints.isEmpty())
            {
                EXPECT_NE (module->outputPoints[0]->XcreateNewOutputLink (module->componentID, 0, fed.componentID, 0), nullptr);
                kindsWired.insert (module->compName);
                ++wires;
            }
        }

        // Uses index 1 because input 0 of the system module is already taken by its feeder, and an
        // input point holds a single link. Modules with only one point on either side skip this
        // wire.
        if (hardware->outputPoints.size() > 1 && system->inputPoints.size() > 1)
        {
            EXPECT_NE (hardware->outputPoints[1]->XcreateNewOutputLink (hardware->componentID, 1, system->componentID, 1), nullptr);
            ++wires;
        }

        const auto saved = savedText (*schematic, folder);
        auto reread = XmakeSchematic (0, 1);
        XLogCapture log;
        ASSERT_TRUE (reread->XloadSchematicXML (folder.file (XSchematicContainer::C_fileName))) << log.text();
        EXPECT_EQ (savedText (*reread, folder), saved);
        // A wire concerns two modules, so the log is searched for links that could not be joined
        // again and for links that were added to a point twice.
        EXPECT_FALSE (log.contains ("XLink::XreConnectLinks")) << log.text();
        EXPECT_FALSE (log.contains ("already has the link")) << log.text();

        // Every wire is attached at both ends again.
        int attached = 0;

        for (auto* module : { reread->cpuModule.get(), reread->hardwareModule.get(), reread->systemModule.get() })
        {
            ASSERT_NE (module, nullptr);

            for (auto* point : module->inputPoints)
            {
                // An input that was never wired has no link, so the cast gives null and the point
                // is passed over.
                if (auto* link = dynamic_cast<XLink*> (point->ioInputLink))
                {
                    EXPECT_EQ (link->destComponent, module);
                    EXPECT_NE (link->sourceComponent, nullptr);
                    ++attached;
                }
            }

            for (auto* point : module->outputPoints)
            {
                for (auto* item : point->ioOutputLinks)
                {
                    auto* link = dynamic_cast<XLink*> (item);
                    ASSERT_NE (link, nullptr);
                    EXPECT_EQ (link->sourceComponent, module);
                    auto* end = dynamic_cast<XConnectivityComponent*> (link->destComponent);
                    ASSERT_NE (end, nullptr);
                    // Follows the link to its far end and back: the input point it names must hold
                    // this very link, not a copy with the same ids.
                    EXPECT_EQ (end->inputPoints[link->linkDestInIndex]->ioInputLink, link);

                    // A wire into the system module was already counted at its input in the loop
                    // above. If all three modules have inputs and outputs and the extra wire
                    // exists, 7 wires were made: 4 are found at inputs and 3 more at outputs,
                    // while the one from hardware to system is not counted twice.
                    if (end != reread->systemModule.get())
                        ++attached;
                }
            }
        }

        EXPECT_EQ (attached, wires);
    }

    EXPECT_EQ (kindsWired, (std::set<juce::String> { "Processor", "Hardware", "System" }));
}

TEST (XSchematicFile, ReadFromADeviceBufferOrAResource)
{
    XSchematicScope scope;
    auto bytes = XreadFileText (XschematicFixture (templateFile[1]));
    // The byte count leaves out the terminating zero, so the loader gets a buffer with no end mark
    // and has to rely on the size.
    juce::MemoryBlock block (bytes.toRawUTF8(), bytes.getNumBytesAsUTF8());

    auto schematic = XmakeSchematic (0, 1);
    ASSERT_TRUE (schematic->XloadContainerXMLFromDataBuffer ((unsigned char*) block.getData(), (unsigned int) block.getSize()));
    EXPECT_EQ (schematic->dspType, 1);
    EXPECT_NE (schematic->secondCoreSystemModule, nullptr);

    struct Case { juce::String text; bool nullData; const char* logged; };
    // An empty buffer and a null pointer with a size above zero are reported alike. Well-formed
    // XML without a SCHEMATIC node gets a message of its own. The size in the last message is the
    // length of the text: 8 characters for "<KAVREL>" and 11 for "<SCHEMATIC>" make 19.
    const Case cases[] = {
        { "", false, "XSchematicContainer->XloadContainerXMLFromDataBuffer: No data." },
        { "<KAVREL/>", true, "XSchematicContainer->XloadContainerXMLFromDataBuffer: No data." },
        { "<KAVREL><PROJECT/></KAVREL>", false, "XSchematicContainer->XloadContainerXMLFromDataBuffer: Node NOT found:" },
        { "<KAVREL><SCHEMATIC>", false,
          "XSchematicContainer->XloadContainerXMLFromDataBuffer: Cannot Parse XML from buffer. Buffer size:19 *** Error : " },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        XLogCapture log;
        auto target = XmakeSchematic();
        juce::MemoryBlock data (c.text.toRawUTF8(), c.text.getNumBytesAsUTF8());
        EXPECT_FALSE (target->XloadContainerXMLFromDataBuffer (c.nullData ? nullptr : (unsigned char*) data.getData(),
                                                               (unsigned int) data.getSize()));
        EXPECT_TRUE (log.contains (c.logged)) << log.text();
    }

    XLogCapture log;
    // A resource name that does not exist is reported as a parse error, while an existing resource
    // without a schematic in it is reported as a missing node.
    EXPECT_FALSE (schematic->XloadContainerXMLFromResource ("NoSuchSchematic_xml"));
    EXPECT_TRUE (log.contains ("XSchematicContainer->XloadContainerXMLFromResource: Cannot Parse XML from resource:"
                               "NoSuchSchematic_xml *** Error : ")) << log.text();
    EXPECT_FALSE (schematic->XloadContainerXMLFromResource ("KavrelDSPComponentConf_xml"));
    EXPECT_TRUE (log.contains ("XSchematicContainer->XloadContainerXMLFromResource: Node NOT found:KavrelDSPComponentConf_xml"))
        << log.text();
}

TEST (XSchematicFile, MissingFileAndFailedSystemModulesAreRefused)
{
    XSchematicScope scope;
    XTestFolder folder;

    {
        XLogCapture log;
        auto schematic = XmakeSchematic();
        // A folder is refused in the same way as a missing file, so a path that merely exists is
        // not enough.
        EXPECT_FALSE (schematic->XloadSchematicXML (folder.file ("none.xml")));
        EXPECT_FALSE (schematic->XloadSchematicXML (folder.folder()));
        EXPECT_TRUE (log.contains ("XSchematicContainer::XloadSchematicXML: Schematic file does not exists!"));

        folder.file ("bad.xml").replaceWithText ("<KAVREL><PROJECT/></KAVREL>");
        EXPECT_FALSE (schematic->XloadSchematicXML (folder.file ("bad.xml")));
        EXPECT_TRUE (log.contains ("XSchematicContainer::XloadSchematicXML: Schematic Node not found, Invalid XML file!"));
    }

    struct Case { const char* body; const char* logged; };
    // Each row breaks one system module in a different way: an id that gives no module, no id at
    // all, the id of the schematic itself, and a module whose nested preset cannot be loaded. The
    // last one shows that a failure inside a module fails the module as well.
    const Case cases[] = {
        { "<CPU_COMP><COMPONENT DEF_ID=\"1234567\"/></CPU_COMP>", "Error loading in cpu module." },
        { "<hw_comp><COMPONENT/></hw_comp>", "Error loading in hardward module." },
        { "<SYS_COMP><COMPONENT DEF_ID=\"130005\"/></SYS_COMP>", "Error loading in system module." },
        { "<SYS_COMP_CORE2><COMPONENT DEF_ID=\"7\" NUM_IN=\"1\"><PRESET DEF_ID=\"230000\" ID=\"500\"/></COMPONENT>"
          "</SYS_COMP_CORE2>", "Error loading in system module core2." },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.body);
        XLogCapture log;
        auto schematic = XmakeSchematic();
        // A valid component stands before the broken module, so the test can see that a failed
        // load does not remove what was read earlier. Callers must not take false to mean that the
        // schematic is unchanged.
        auto element = schematicFileParse (juce::String ("<SCHEMATIC><COMPONENT DEF_ID=\"7\" NUM_IN=\"1\"/>") + c.body + "</SCHEMATIC>");
        EXPECT_FALSE (schematic->XloadXML (element.get()));
        EXPECT_TRUE (log.contains (juce::String ("XSchematicContainer::XloadXML: ") + c.logged)) << log.text();
        EXPECT_EQ (schematic->children.size(), 1);      // what was read stays
    }
}

TEST (XSchematicFile, SaveFailureKeepsTheTarget)
{
    XSchematicScope scope;
    XTestFolder folder;
    const auto target = folder.file (XSchematicContainer::C_fileName);
    // Gives the target known content, so that a save that truncates or replaces it before failing
    // can be detected.
    target.replaceWithText ("previous");

    auto schematic = buildTemplate (0);
    schematic->XpropagateParentModifiedState (true);

    {
        // In a read-only folder the temporary file cannot be created, so the save stops before it
        // touches the target. The inner block limits this state to the one failing save.
        XScopedReadOnlyFolder readOnly (folder.folder());
        XLogCapture log;
        EXPECT_FALSE (schematic->XsaveSchematicXML (target, true));
        EXPECT_TRUE (log.contains ("XSchematicContainer::XsaveSchematicXML: Error creating temp file")) << log.text();
    }

    EXPECT_EQ (XreadFileText (target), "previous");
    // The changes are still unsaved, so the modified mark has to stay set; compare the successful
    // save of a template, which clears it.
    EXPECT_TRUE (schematic->modified);
    EXPECT_FALSE (folder.file ("temp_Schematic.xml").exists());
}
