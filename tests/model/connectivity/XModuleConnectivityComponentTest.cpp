/*
 * Checks how a module's IO points are built from the groups of its definition, repeated as often
 * as its group counts say. The scope loads three small definitions, makeModule ties a fixture to
 * one of them, and a rebuild then turns the counts into the input and output lists. Initializing
 * sets the counts but makes no points, so a test has to rebuild, load, clone or change a count
 * before it looks at them. A count changed through its property is checked and rebuilt at once,
 * while one set directly takes effect with the next rebuild. Points that still fit their slot
 * survive a rebuild with label and link, which several tests confirm by comparing addresses.
 */
#include "XConnectivityTestSupport.h"

#include <model/connectivity/XModuleConnectivityComponent.h>
#include <model/connectivity/XPointLimit.h>
#include <base/parameters/XPropertyDataList.h>
#include <base/core/XObjectFactory.h>
#include <base/settings/XXMLUtility.h>
#include <definitions/library/XDefinitionLibraryManager.h>

namespace
{
    // Group 0: one audio input and one audio output; group 1: audio inputs L
    // and R, 1 to 4 times; group 2: one audio output, 1 or 2 times; group 3:
    // one logic input, last.
    constexpr KavrelObjectID repeater = 710;
    // Group 1: 100 audio inputs, 1 to 3 times: three groups are too many.
    constexpr KavrelObjectID wide = 711;
    // No IO at all; a user-defined block takes its points from its counts.
    constexpr KavrelObjectID userBlock = 712;

    /** A module as the DSP module classes will be: DSP point names, and user
        counts when asked for. */
    class XFixtureModule : public XModuleConnectivityComponent
    {
    public:
        // The wish for user counts is stored first and handed on during initialization.
        explicit XFixtureModule (bool user = false) : userIO (user) {}

        void XobjectInitialize() override
        {
            // The base class runs first, so the flag and tags set after it stand whatever it put
            // there.
            XModuleConnectivityComponent::XobjectInitialize();
            userDefinedIO = userIO;
            xsetAllowedTags (XIO::C_DSPAllowedInputIO, XIO::C_DSPAllowedOutputIO, XIO::C_DSPAllowedInputOutputIO,
                             XIO::C_numDSPAllowedIO);
        }

        // The index must be in range: juce::Array returns null for one outside it, and the null
        // would be dereferenced here.
        XIO& in (int i)     { return *inputPoints[i]; }
        XIO& out (int i)    { return *outputPoints[i]; }

        bool userIO;
    };

    /** The point classes and the fixture definitions. */
    struct XModuleScope : public XConnectivityScope
    {
        XModuleScope()
        {
            // G_1_T_0_IN="2" gives group 1 two inputs of type 0, and G_1_T_0_IN_0 and _1 are their
            // labels. IN_1 to IN_4 list the group counts allowed for inputs, OUT_1 and OUT_2 those
            // for outputs. With n input groups the repeater has 1 + 2n + 1 inputs.
            EXPECT_TRUE (XDefinitionLibraryManager::C_Singleton.dspLibrary.XloadLibraryText (
                "<KAVREL><LIBRARY>"
                "<DEFINITION ID=\"710\" NAME=\"Repeater\" DESC=\"Repeated groups\">"
                "<IO G_0_T_0_IN=\"1\" G_0_T_0_OUT=\"1\" G_0_T_0_IN_0=\"Main\" G_1_T_0_IN=\"2\" G_1_T_0_IN_0=\"L\""
                " G_1_T_0_IN_1=\"R\" G_2_T_0_OUT=\"1\" G_2_T_0_OUT_0=\"Out\" G_3_T_1_IN=\"1\" G_3_T_1_IN_0=\"Gate\""
                " IN_1=\"TRUE\" IN_2=\"TRUE\" IN_3=\"TRUE\" IN_4=\"TRUE\" OUT_1=\"TRUE\" OUT_2=\"TRUE\"/></DEFINITION>"
                "<DEFINITION ID=\"711\" NAME=\"Wide\" DESC=\"Wide\"><IO G_1_T_0_IN=\"100\" IN_1=\"TRUE\" IN_2=\"TRUE\" IN_3=\"TRUE\"/></DEFINITION>"
                "<DEFINITION ID=\"712\" NAME=\"User\" DESC=\"User block\"><IO/></DEFINITION>"
                "</LIBRARY></KAVREL>"));
        }
    };

    // The id has to be set before initializing, because the definition and the starting counts are
    // found through it. The module comes back without points.
    std::unique_ptr<XFixtureModule> makeModule (KavrelObjectID kind, bool user = false)
    {
        auto module = std::make_unique<XFixtureModule> (user);
        module->objectID = kind;
        module->XobjectInitialize();
        return module;
    }

    // Makes a module with its points already built, so that links can be attached as soon as it is
    // in the container.
    XFixtureModule& addModule (XBaseContainer& container, unsigned short id, KavrelObjectID kind)
    {
        auto module = makeModule (kind);
        module->componentID = id;
        module->XsetName ("M" + juce::String (id));
        EXPECT_TRUE (module->XreConstructIOPointsFromDefinition());
        // The reference is taken before release() empties the pointer; the container holds the
        // module from then on.
        auto& added = *module;
        container.XaddChild (module.release());
        return added;
    }

    // Base labels show in one comparison which points were made, in what order and how they were
    // numbered.
    juce::StringArray baseLabels (const juce::Array<XIO*>& points)
    {
        juce::StringArray labels;

        for (auto* point : points)
            labels.add (point->ioBaseLabel);

        return labels;
    }

    // The index tells which repeat of its group a point belongs to, not its place in the list.
    std::vector<int> groupIndexes (const juce::Array<XIO*>& points)
    {
        std::vector<int> indexes;

        for (auto* point : points)
            indexes.push_back (point->ioGroupIndex);

        return indexes;
    }

    /** The numbers must follow the positions, and nothing may be empty. */
    void expectNumberedByPosition (const XConnectivityComponent& module)
    {
        for (auto* list : { &module.inputPoints, &module.outputPoints })
        {
            for (int i = 0; i < list->size(); ++i)
            {
                // ASSERT leaves only this helper, not the test that called it, but it does keep
                // the next line from dereferencing null.
                ASSERT_NE ((*list)[i], nullptr);
                EXPECT_EQ ((*list)[i]->ioPointNum, i);
            }
        }
    }
}

//==============================================================================
TEST (XModuleConnectivityComponent, RepeatedGroupsAreLabelledAndNumberedInGroupOrder)
{
    XModuleScope scope;
    auto module = makeModule (repeater);
    EXPECT_EQ (module->numInGroups, 1);       // the first allowed value
    EXPECT_EQ (module->numOutGroups, 1);
    EXPECT_TRUE (module->inputPoints.isEmpty());

    // The property call takes its value by reference, so it needs a named variable and not a
    // temporary.
    juce::var three (3);
    ASSERT_TRUE (module->XupdatePropertyAttributes (KPROP_NUM_OF_INPUT, three));
    // Three repeats of L and R between Main and Gate make 1 + 3 * 2 + 1 = 8 inputs. The number in
    // the label is the repeat, counted from 1.
    EXPECT_EQ (baseLabels (module->inputPoints),
               juce::StringArray ({ "Main", "L 1", "R 1", "L 2", "R 2", "L 3", "R 3", "Gate" }));
    // L and R share the index of their repeat, counted from 0; the groups that are not repeated
    // stay at 0.
    EXPECT_EQ (groupIndexes (module->inputPoints), (std::vector<int> { 0, 0, 0, 1, 1, 2, 2, 0 }));
    EXPECT_EQ (module->in (1).ioGroupType, 1);
    EXPECT_EQ (module->in (7).ioGroupType, 3);
    EXPECT_EQ (module->in (7).ioPointType, XIOTYPE_LOCAL_LOGIC);
    // The first output has no label in the definition, and a single output group gets no number.
    EXPECT_EQ (baseLabels (module->outputPoints), juce::StringArray ({ "", "Out" }));
    EXPECT_EQ (module->numInPoints, 8);
    EXPECT_EQ (module->numOutPoints, 2);
    // One unrepeated point stands ahead of the first repeat in either list, hence an offset of 1
    // for both.
    EXPECT_EQ (module->inOffset, 1);
    EXPECT_EQ (module->outOffset, 1);
    EXPECT_TRUE (module->chOffsetDone);
    expectNumberedByPosition (*module);

    const auto attributes = XattributesOf (*module);
    EXPECT_TRUE (attributes.contains (" CH_OFFSET_DONE=\"TRUE\"")) << attributes;
    // The group counts come last among the attributes.
    EXPECT_TRUE (attributes.endsWith (" NUM_IN=\"3\" NUM_OUT=\"1\"")) << attributes;

    // Two groups of outputs number theirs; a single group of inputs does not.
    module->numInGroups = 1;
    // Set directly, the counts change nothing until the rebuild in the next line.
    module->numOutGroups = 2;
    ASSERT_TRUE (module->XreConstructIOPointsFromDefinition());
    EXPECT_EQ (baseLabels (module->inputPoints), juce::StringArray ({ "Main", "L", "R", "Gate" }));
    EXPECT_EQ (baseLabels (module->outputPoints), juce::StringArray ({ "", "Out 1", "Out 2" }));
    expectNumberedByPosition (*module);
}

TEST (XModuleConnectivityComponent, ChangingAGroupCountKeepsThePointsThatStillFit)
{
    XModuleScope scope;
    auto schematic = XmakeContainer (1000, 1000);
    // The source has one audio and one logic output, so both the repeated inputs and the gate can
    // be wired.
    auto& source = XaddFixture (*schematic, 1, { { 280000, XIO_OUTPUT, "A" }, { 280001, XIO_OUTPUT, "G" } });
    auto& module = addModule (*schematic, 2, repeater);
    juce::var three (3);
    ASSERT_TRUE (module.XupdatePropertyAttributes (KPROP_NUM_OF_INPUT, three));
    // Cleared so that the flag checked later can only come from the second change.
    module.modified = false;

    // These are L 2, L 3 and R 3: one input that survives going down to two groups and two that do
    // not.
    for (int input : { 3, 5, 6 })
        ASSERT_NE (source.out (0).XcreateNewOutputLink (1, 0, 2, input), nullptr) << input;

    ASSERT_NE (source.out (1).XcreateNewOutputLink (1, 1, 2, 7), nullptr);
    module.in (3).ioLabel = "Left two";
    // The address is remembered because an equal label would not tell a kept point from a rebuilt
    // one.
    auto* keptPoint = &module.in (3);
    auto* gate = &module.in (7);

    // Three groups to two: the first four group inputs stay with their link
    // and label; the third group goes with its links. The gate moves up to
    // slot 5, where an audio point stood: it is made anew, without its link.
    juce::var two (2);
    // The list shrinks from 8 inputs to 1 + 2 * 2 + 1 = 6.
    ASSERT_TRUE (module.XupdatePropertyAttributes (KPROP_NUM_OF_INPUT, two));
    EXPECT_EQ (baseLabels (module.inputPoints), juce::StringArray ({ "Main", "L 1", "R 1", "L 2", "R 2", "Gate" }));
    EXPECT_EQ (&module.in (3), keptPoint);
    EXPECT_EQ (module.in (3).ioLabel, "Left two");
    EXPECT_NE (module.in (3).ioInputLink, nullptr);
    EXPECT_EQ (module.in (5).ioPointType, XIOTYPE_LOCAL_LOGIC);
    EXPECT_EQ (module.in (5).ioInputLink, nullptr);
    // Of the three audio links only the one to slot 3 is left; the source has to lose its side of
    // the others too.
    EXPECT_EQ (source.out (0).ioOutputLinks.size(), 1);
    // The gate's old slot 7 is gone, and its link is not carried over to the new gate.
    EXPECT_EQ (source.out (1).ioOutputLinks.size(), 0);
    EXPECT_TRUE (module.modified);
    expectNumberedByPosition (module);

    // Back to four groups: the gate moves to slot 9 and the slot it leaves
    // takes an audio point, so the gate is made again.
    gate = &module.in (5);
    juce::var four (4);
    ASSERT_TRUE (module.XupdatePropertyAttributes (KPROP_NUM_OF_INPUT, four));
    EXPECT_EQ (module.inputPoints.size(), 10);
    EXPECT_EQ (module.in (9).ioBaseLabel, "Gate");
    // A point is kept by slot and type and is not followed to a new position.
    EXPECT_NE (&module.in (9), gate);
    EXPECT_EQ (module.in (5).ioBaseLabel, "L 3");
    EXPECT_EQ (&module.in (3), keptPoint);
    expectNumberedByPosition (module);

    // A clone of the wired module copies its links; the clone and the module
    // go with them.
    auto copy = makeModule (repeater);
    module.XobjectClone (copy.get(), true);
    EXPECT_EQ (copy->inputPoints.size(), 10);
    // The label was set by hand and is not in the definition, so it can only have come from the
    // source module.
    EXPECT_EQ (copy->in (3).ioLabel, "Left two");

    schematic->loading = true;
    // The remaining link is taken down from the source's side while the modules at its ends still
    // exist.
    source.XdisconnectComponent();
}

TEST (XModuleConnectivityComponent, APointTheFactoryCannotMakeIsLeftOut)
{
    XModuleScope scope;
    XLogCapture log;
    // This has to follow the scope, which registers the point classes: the later entry for the
    // same name takes its place. The gate is the only point of the repeater made from this class.
    XObjectFactory::XgetInstance().XregisterClass ("XLocalLogicIO", [] (const XObjectExtra&) -> XBaseObject* { return nullptr; });

    auto module = makeModule (repeater);
    module->numInGroups = 2;
    // A missing point is logged and skipped, and the rebuild still counts as done.
    ASSERT_TRUE (module->XreConstructIOPointsFromDefinition());
    EXPECT_EQ (baseLabels (module->inputPoints), juce::StringArray ({ "Main", "L 1", "R 1", "L 2", "R 2" }));
    // Two groups would give 6 inputs; without the gate there are 5, and the numbers leave no gap.
    EXPECT_EQ (module->numInPoints, 5);
    expectNumberedByPosition (*module);
    EXPECT_TRUE (log.contains ("*ERROR  * XModuleConnectivityComponent::XreConstructIOPointsFromDefinition: Cannot create point of type 1, left out"));
}

TEST (XModuleConnectivityComponent, GroupCountsOutsideTheDefinitionOrTheLimitAreRefused)
{
    XModuleScope scope;
    XScriptedPrompt prompt;
    XLogCapture log;
    auto module = makeModule (repeater);
    module->numInGroups = 3;
    ASSERT_TRUE (module->XreConstructIOPointsFromDefinition());
    // Still finding this point afterwards shows that a refusal did not rebuild the list.
    auto* first = &module->in (0);

    struct Case { KavrelPropertyID id; int value; };
    // The definition allows 1 to 4 input groups and 1 or 2 output groups, so the values lie on
    // both sides of those ranges.
    const Case refused[] = { { KPROP_NUM_OF_INPUT, 5 }, { KPROP_NUM_OF_INPUT, 0 }, { KPROP_NUM_OF_OUTPUT, 3 },
                             { KPROP_NUM_OF_OUTPUT, -1 } };

    for (const auto& c : refused)
    {
        juce::var value (c.value);
        EXPECT_FALSE (module->XupdatePropertyAttributes (c.id, value)) << c.value;
    }

    juce::var any (1);
    // A property the module does not handle returns false too, without touching the counts.
    EXPECT_FALSE (module->XupdatePropertyAttributes (KPROP_CARD_SLOT_1, any));
    EXPECT_EQ (module->numInGroups, 3);
    EXPECT_EQ (module->numOutGroups, 1);
    EXPECT_EQ (&module->in (0), first);
    EXPECT_FALSE (module->modified);
    // A count the definition does not list is only logged; the warning box is kept for the point
    // limit.
    EXPECT_TRUE (prompt.boxes.empty());
    EXPECT_TRUE (log.contains ("XModuleConnectivityComponent::XupdatePropertyAttributes: Input group count 5 not allowed"));

    // Three groups of 100 inputs would pass the 256 points of a list.
    auto big = makeModule (wide);
    // One group is 100 inputs and two are 200, both within 256. Three are allowed by the
    // definition but come to 300.
    ASSERT_TRUE (big->XreConstructIOPointsFromDefinition());
    EXPECT_EQ (big->inputPoints.size(), 100);
    juce::var two (2), three (3);
    EXPECT_TRUE (big->XupdatePropertyAttributes (KPROP_NUM_OF_INPUT, two));
    EXPECT_EQ (big->inputPoints.size(), 200);
    EXPECT_FALSE (big->XupdatePropertyAttributes (KPROP_NUM_OF_INPUT, three));
    // The old count has to stand after the refusal, or count and points would no longer agree.
    EXPECT_EQ (big->numInGroups, 2);
    EXPECT_EQ (big->inputPoints.size(), 200);
    ASSERT_EQ (prompt.boxes.size(), 1u);
    EXPECT_EQ (prompt.boxes[0].kind, XComponentPromptBox::XWARNING);
    // The scripted prompt shows a message row as its number in angle brackets, followed here by
    // the limit.
    EXPECT_EQ (prompt.boxes[0].message, "<192>256");

    // Set directly (a file, a subclass), the count is refused by the rebuild.
    big->numInGroups = 3;
    EXPECT_FALSE (big->XreConstructIOPointsFromDefinition());
    // The size is checked before any point is touched, so the list keeps its 200 points.
    EXPECT_EQ (big->inputPoints.size(), 200);
    EXPECT_TRUE (log.contains ("XModuleConnectivityComponent::XreConstructIOPointsFromDefinition: 300 input and 0 output points exceed the maximum of 256, points kept"));
}

TEST (XModuleConnectivityComponent, PropertySheetOffersTheDefinitionsCounts)
{
    XModuleScope scope;
    auto module = makeModule (repeater);
    XPropertyDataList list;
    ASSERT_TRUE (module->XloadPropertyAttributes (list, true, true));

    const auto& inputs = list.entries[KPROP_NUM_OF_INPUT];
    EXPECT_TRUE (inputs.present);
    EXPECT_FALSE (inputs.readOnly);
    EXPECT_EQ ((int) inputs.value, 1);
    // The choices are the counts marked TRUE in the definition, and their names are the same
    // numbers as text.
    EXPECT_EQ (inputs.optionValues, juce::Array<int> ({ 1, 2, 3, 4 }));
    EXPECT_EQ (inputs.optionNames, juce::StringArray ({ "1", "2", "3", "4" }));
    EXPECT_EQ (list.entries[KPROP_NUM_OF_OUTPUT].optionValues, juce::Array<int> ({ 1, 2 }));
    EXPECT_TRUE (list.entries[KPROP_NAME].present);

    XPropertyDataList viewing;
    // Viewing shows the same entry but locks it.
    module->XloadPropertyAttributes (viewing, false, true);
    EXPECT_TRUE (viewing.entries[KPROP_NUM_OF_INPUT].readOnly);

    // A user-defined block takes its points from counts per type, so a group count would mean
    // nothing there.
    auto user = makeModule (userBlock, true);
    XPropertyDataList userList;
    user->XloadPropertyAttributes (userList, true, true);
    EXPECT_FALSE (userList.entries[KPROP_NUM_OF_INPUT].present);
    EXPECT_TRUE (userList.entries[KPROP_NAME].present);
}

TEST (XModuleConnectivityComponent, UserCountsBuildThePointsAndWriteOnlyTheirAttributes)
{
    XModuleScope scope;
    auto block = makeModule (userBlock, true);
    // The user counts are indexed by point type, and the same number ends the attribute name, as
    // in U_IN_17 for control logic.
    block->numUserIn[XIOTYPE_LOCAL_AUDIO] = 2;
    block->numUserIn[XIOTYPE_CTL_LOGIC] = 1;
    block->numUserOut[XIOTYPE_SYSTEM_AUDIO] = 3;     // not a kind user counts use
    ASSERT_TRUE (block->XreConstructIOPointsFromDefinition());

    // Points come in the order of their types: two local audio inputs, then one control logic
    // input.
    ASSERT_EQ (block->inputPoints.size(), 3);
    EXPECT_EQ (block->in (0).ioPointType, XIOTYPE_LOCAL_AUDIO);
    EXPECT_EQ (block->in (1).ioPointType, XIOTYPE_LOCAL_AUDIO);
    EXPECT_EQ (block->in (2).ioPointType, XIOTYPE_CTL_LOGIC);
    EXPECT_TRUE (block->outputPoints.isEmpty());
    // Offsets belong to repeated groups, and user counts build none.
    EXPECT_FALSE (block->chOffsetDone);

    const auto attributes = XattributesOf (*block);
    // The leading quote closes the attribute before, so nothing can stand between it and U_IN_0.
    // Counts of zero are not written.
    EXPECT_TRUE (attributes.endsWith ("\" U_IN_0=\"2\" U_IN_17=\"1\"")) << attributes;
    EXPECT_FALSE (attributes.contains ("U_OUT_")) << attributes;
    EXPECT_FALSE (attributes.contains ("NUM_IN=")) << attributes;

    auto reread = makeModule (userBlock, true);
    // U_IN_4 names system audio, which user counts do not use; it must be passed over without
    // failing the load.
    ASSERT_TRUE (reread->XloadXMLAttribute (XelementWith (attributes + " U_IN_4=\"7\"").get()));
    EXPECT_EQ (reread->numUserIn[XIOTYPE_LOCAL_AUDIO], 2);
    EXPECT_EQ (reread->numUserIn[XIOTYPE_CTL_LOGIC], 1);
    EXPECT_EQ (reread->numUserIn[XIOTYPE_SYSTEM_AUDIO], 0);

    // A module whose IO follows its definition ignores user counts in files.
    auto plain = makeModule (userBlock);
    ASSERT_TRUE (plain->XloadXMLAttribute (XelementWith (" U_IN_0=\"2\"").get()));
    EXPECT_EQ (plain->numUserIn[XIOTYPE_LOCAL_AUDIO], 0);

    // The target starts without user counts and has to take the flag from its source along with
    // the numbers.
    auto clone = makeModule (userBlock);
    block->XobjectClone (clone.get(), true);
    EXPECT_TRUE (clone->userDefinedIO);
    EXPECT_EQ (clone->numUserIn[XIOTYPE_CTL_LOGIC], 1);
    // The source still holds 3 here, but the unused kind is not copied.
    EXPECT_EQ (clone->numUserOut[XIOTYPE_SYSTEM_AUDIO], 0);
    EXPECT_EQ (clone->inputPoints.size(), 3);
}

TEST (XModuleConnectivityComponent, GroupCountsRoundTripAndAMissingCountReadsAsZero)
{
    XModuleScope scope;
    auto module = makeModule (repeater);
    module->numInGroups = 4;
    module->numOutGroups = 2;
    ASSERT_TRUE (module->XreConstructIOPointsFromDefinition());
    // The largest counts the repeater allows are used, so neither can be mistaken for the starting
    // value of 1.
    auto reread = XexpectRoundTrip (*module);
    EXPECT_EQ (reread->numInGroups, 4);
    EXPECT_EQ (reread->numOutGroups, 2);

    auto fresh = makeModule (repeater);
    ASSERT_TRUE (fresh->XloadXMLAttribute (XelementWith (" NUM_OUT=\"2\"").get()));
    // Initializing had set this to 1. Loading replaces it even when the attribute is missing, and
    // the result is 0, not the first allowed count.
    EXPECT_EQ (fresh->numInGroups, 0);
    EXPECT_EQ (fresh->numOutGroups, 2);

    XexpectEveryFailedWriteStops ([&] (juce::OutputStream& out) { return module->XupdateXMLAttribute (&out, false, false); });
}

TEST (XModuleConnectivityComponent, LoadingWithoutOffsetsRebuildsAndKeepsTheReadPoints)
{
    XModuleScope scope;
    auto module = makeModule (repeater);
    module->numInGroups = 1;
    ASSERT_TRUE (module->XreConstructIOPointsFromDefinition());
    module->in (1).ioLabel = "Vocal";
    XRecordingOutputStream out;
    // XupdateXML continues an open tag, so the test writes the element's start before it and its
    // end after it; && keeps that order and stops at the first failure.
    ASSERT_TRUE (XXMLUtility::XappendText (&out, "\n<M") && module->XupdateXML (&out, true, false, false)
                 && XXMLUtility::XappendText (&out, "\n</M>"));

    auto reread = makeModule (repeater);
    ASSERT_TRUE (reread->XloadXML (XparseElement (out.text()).get()));
    EXPECT_EQ (reread->numInGroups, 1);
    EXPECT_EQ (baseLabels (reread->inputPoints), juce::StringArray ({ "Main", "L", "R", "Gate" }));
    // The label is not in the definition, so it shows that the point came from the file.
    EXPECT_EQ (reread->in (1).ioLabel, "Vocal");

    // An older file without the offset flag: rebuilt from the counts it holds,
    // the points read standing where they fit and numbered where they stand,
    // whatever number the file gave them.
    auto older = makeModule (repeater);
    // Two groups call for 1 + 2 * 2 + 1 = 6 inputs. The two points read fill slots 0 and 1, and
    // the other four are made from the definition.
    ASSERT_TRUE (older->XloadXML (XparseElement ("<M DEF_ID=\"710\" NUM_IN=\"2\" NUM_OUT=\"1\">"
                                                 "<LA_IN DEF_ID=\"280000\" LBL=\"Kept\"/>"
                                                 "<LA_IN DEF_ID=\"280000\" LBL=\"Second\"/></M>").get()));
    EXPECT_EQ (older->inputPoints.size(), 6);
    EXPECT_EQ (older->in (0).ioLabel, "Kept");
    // Label and base label have different origins: the first is read from the file, the second is
    // set by the rebuild.
    EXPECT_EQ (older->in (0).ioBaseLabel, "Main");
    EXPECT_EQ (older->in (1).ioLabel, "Second");
    EXPECT_EQ (older->in (1).ioBaseLabel, "L 1");
    EXPECT_TRUE (older->chOffsetDone);
    expectNumberedByPosition (*older);
}

TEST (XModuleConnectivityComponent, RebuildWithoutDefinitionLogsAndKeepsThePoints)
{
    XModuleScope scope;
    auto module = makeModule (repeater);
    module->numInGroups = 3;
    ASSERT_TRUE (module->XreConstructIOPointsFromDefinition());
    auto* first = &module->in (0);

    XLogCapture log;
    module->definition = nullptr;
    // With a definition this count would leave 4 inputs, so the 8 found below show that nothing
    // was rebuilt.
    module->numInGroups = 1;
    EXPECT_FALSE (module->XreConstructIOPointsFromDefinition());
    EXPECT_EQ (module->inputPoints.size(), 8);
    EXPECT_EQ (&module->in (0), first);
    EXPECT_EQ (module->inOffset, 1);
    EXPECT_TRUE (log.contains ("*ERROR  * XModuleConnectivityComponent::XreConstructIOPointsFromDefinition: no defintion found!"));

    // A named component is not a module, so the clone must report it under the module's own name.
    auto named = XmakeComponent<XNamedComponent>();
    module->XobjectClone (named.get(), true);
    EXPECT_TRUE (log.contains ("*ERROR  * XModuleConnectivityComponent::XobjectClone: Invalid object type!"));
}

TEST (XModuleConnectivityComponent, CloneRebuildsTheTargetFromTheCopiedCounts)
{
    XModuleScope scope;
    auto module = makeModule (repeater);
    module->numInGroups = 2;
    module->numOutGroups = 2;
    ASSERT_TRUE (module->XreConstructIOPointsFromDefinition());
    module->in (2).ioLabel = "Right";

    auto copy = makeModule (repeater);
    // The counts are copied first and the target's points are built from them; labels given by
    // hand follow.
    module->XobjectClone (copy.get(), true);
    EXPECT_EQ (copy->numInGroups, 2);
    EXPECT_EQ (copy->numOutGroups, 2);
    EXPECT_EQ (baseLabels (copy->inputPoints), baseLabels (module->inputPoints));
    EXPECT_EQ (baseLabels (copy->outputPoints), baseLabels (module->outputPoints));
    EXPECT_EQ (copy->in (2).ioLabel, "Right");
    // The copy must have points of its own and not share those of the source.
    EXPECT_NE (&copy->in (2), &module->in (2));
}

TEST (XPointLimit, TheRefusalReadsTheRowOfTheListAndTheLimit)
{
    // The limit itself is still allowed: 256 points pass and 257 do not.
    EXPECT_FALSE (XPointLimit::Xexceeds (256));
    EXPECT_TRUE (XPointLimit::Xexceeds (257));

    {
        // The inner block removes the prompt again, so that the second half runs without one.
        XScriptedPrompt prompt;
        // True asks for the text about inputs, row 192, and false for the one about outputs, row
        // 193.
        EXPECT_EQ (XPointLimit::XexceededMessage (true), "<192>256");
        EXPECT_EQ (XPointLimit::XexceededMessage (false), "<193>256");
    }

    // Without a user interface the texts are empty, and the row is logged.
    XLogCapture log;
    // The row adds nothing to the message then, and only the limit is left.
    EXPECT_EQ (XPointLimit::XexceededMessage (true), "256");
    EXPECT_TRUE (log.contains ("*WARNING* XComponentPrompt::XmessageText: No prompt installed; message row 192 has no text"));
}
