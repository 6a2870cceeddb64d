/*
 * Checks the shipped control-logic block kinds, first over the whole id range of the object table
 * and then on single kinds. Blocks come from the factory, which needs the shipped definitions, so
 * a test opens a logic scope and loads them before it makes a block. The samples cover the flag
 * that asks for processing, parameter keys and target strings, the XML form of bindings and buffer
 * ids, cloning, and the property rows of the script block. One test leaves the definitions out on
 * purpose, to see how a block behaves without one.
 */
#include "XLogicTestSupport.h"
#include "project/XProjectTestSupport.h"

#include <model/logic/XCTLBinaryIOModuleComponent.h>
#include <model/logic/XCTLBlockKinds.h>
#include <model/logic/XCTLLogicIOModuleComponent.h>
#include <model/logic/XCTLNumericIOModuleComponent.h>

#include <base/core/XObjectIDTable.h>
#include <base/parameters/XDSPKavrelParameterID.h>
#include <base/parameters/XPropertyDataList.h>

#include <definitions/library/XDefinitionLibraryManager.h>

#include <set>
#include <typeinfo>

namespace
{
    /** A block of a shipped kind as the factory makes it, with its group
        counts and the component id. */
    template <class T = XCTLCompilableComponent>
    std::unique_ptr<T> makeKind (KavrelObjectID id, unsigned short componentID, int inputs = 0, int outputs = 0)
    {
        // Ends up null both for an id the factory does not know and for a block that is not a T,
        // so callers assert on the result before they use it.
        std::unique_ptr<T> block (dynamic_cast<T*> (XBaseObject::XcreateObject (id, nullptr, nullptr)));

        if (block != nullptr)
        {
            block->componentID = componentID;

            // With both counts at 0 the block keeps the points the factory gave it.
            if (inputs > 0 || outputs > 0)
            {
                block->numInGroups = inputs;
                block->numOutGroups = outputs;
                // Must follow the two counts, since the points are rebuilt from them. A
                // subtraction with 64 input groups gets 65 input points this way.
                block->XreConstructIOPointsFromDefinition();
            }
        }

        return block;
    }

    const std::set<KavrelObjectID> feedbackKinds { 800600, 800601, 800602 };
}

//==============================================================================
TEST (XCTLBlockKinds, EveryKindIsBuiltAsItsOwnClassWithItsDefinitionAndView)
{
    XLogicScope scope;
    XloadShippedBlocks (scope);
    int kinds = 0;

    for (size_t i = 0; i < XObjectIDTable::numRows(); ++i)
    {
        const auto& row = XObjectIDTable::rows()[i];

        // The table also lists objects that are not logic blocks; the range check leaves those out
        // of the count.
        if (row.first < XCTLCompilableComponent::C_firstBlockID || row.first > XCTLCompilableComponent::C_lastBlockID)
            continue;

        ++kinds;
        SCOPED_TRACE (row.className);
        std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (row.first, nullptr, nullptr));
        ASSERT_NE (object, nullptr);
        // What typeid returns differs by compiler, for example with "class " or a length in front,
        // so only the end of the name is compared.
        EXPECT_TRUE (juce::String (typeid (*object).name()).endsWith (row.className)) << typeid (*object).name();

        auto* block = dynamic_cast<XCTLCompilableComponent*> (object.get());
        ASSERT_NE (block, nullptr);
        const auto code = block->XgetModuleDefinitionName();
        // The code is padded to eight characters, as in "AND____C" for kind 800100, and it becomes
        // part of the target strings.
        EXPECT_EQ (code.length(), 8);

        // IO blocks have class names of their own; for the others the name is built from the code,
        // as in XCTLAND____CComponent.
        if (! XCTLIOModuleComponent::XisIOBlockID (row.first))
        {
            EXPECT_EQ (juce::String (row.className), "XCTL" + code + "Component");
        }

        // Three views are expected: 500005 for IO blocks, 500006 for the three feedback kinds and
        // 500004 for the rest.
        EXPECT_EQ (object->guiObjectID, XCTLIOModuleComponent::XisIOBlockID (row.first) ? 500005u
                                        : feedbackKinds.count (row.first) == 1 ? 500006u : 500004u);
        EXPECT_EQ (dynamic_cast<XCTLFeedbackModuleComponent*> (block) != nullptr, feedbackKinds.count (row.first) == 1);
        EXPECT_EQ (dynamic_cast<XCTLCompilableUserDefinedComponent*> (block) != nullptr, row.first == 800800);
        EXPECT_EQ (block->XisFeedback(), feedbackKinds.count (row.first) == 1);
        EXPECT_EQ (block->XgetDSPDeviceType(), 1);
        EXPECT_EQ (block->XdeterminePelmorProcessType (XVALUE_TYPE_BINARY), 1);
        // Tests this one bit only, so a kind may allow further targets.
        EXPECT_EQ (block->allowedPasteTargets & 256u, 256u);
        EXPECT_EQ (block->XisProcessingNeeded(), false);
    }

    // Catches a row that is added or lost, which the loop alone would pass over. A change to the
    // shipped kinds has to change this number too.
    EXPECT_EQ (kinds, 59);
}

TEST (XCTLBlockKinds, IdsBesideTheKindsAreUnknownToTheFactory)
{
    XLogicScope scope;
    XloadShippedBlocks (scope);

    for (const KavrelObjectID id : { 850000, 800308, 800008, 800310, 800500, 800999 })
    {
        // A new capture for each id, so a message left by an earlier one cannot satisfy the check.
        XLogCapture log;
        EXPECT_EQ (XBaseObject::XcreateObject (id, nullptr, nullptr), nullptr) << id;
        EXPECT_TRUE (log.contains ("XBaseObject->XcreateObject: Unknown object ID " + juce::String (id))) << log.text();
    }

    // 850000 is still a definition: the value types of the processor's own
    // binary parameters.
    EXPECT_NE (XDefinitionLibraryManager::XgetDefinition (850000), nullptr);
}

//==============================================================================
TEST (XCTLBlockKinds, TheBaseContractRaisesAndLowersTheFlag)
{
    XLogicScope scope;
    XloadShippedBlocks (scope);
    auto gate = makeKind (800100, 17, 2, 1);
    auto feedback = makeKind (800600, 3, 1);
    auto io = makeKind (XCTLIOModuleComponent::C_logicIOID, 4, 1);
    ASSERT_TRUE (gate != nullptr && feedback != nullptr && io != nullptr);

    // The gate reads buffers 2 and 3. The table of changes is indexed by buffer id, which is why
    // entry 4 below leaves the gate idle and entry 3 wakes it.
    gate->inputIOBuffers[0] = 2;
    gate->inputIOBuffers[1] = 3;
    juce::uint8 changed[8] {};
    juce::var value;
    // All eight entries point to the same empty value, enough for an evaluation whose result is
    // not looked at.
    std::vector<juce::var*> table (8, &value);
    juce::uint8 set[8] {};
    juce::Array<juce::String*> targets;
    juce::StringArray texts;

    EXPECT_FALSE (gate->XneedToProcessModule (changed));
    // Raises the flag, so the first pass evaluates the gate although no input has changed yet.
    gate->XinitializeProcessControl();
    EXPECT_TRUE (gate->XisProcessingNeeded());
    EXPECT_TRUE (gate->XneedToProcessModule (changed));
    // The evaluation lowers the flag again; without that the gate would ask to be processed on
    // every pass.
    gate->XprocessControlModule (table.data(), set, changed, 0, targets, texts);
    EXPECT_FALSE (gate->XisProcessingNeeded());
    EXPECT_FALSE (gate->XneedToProcessModule (changed));

    // A changed input asks for an evaluation; a changed buffer it does not
    // read does not.
    changed[4] = 1;
    EXPECT_FALSE (gate->XneedToProcessModule (changed));
    changed[3] = 1;
    EXPECT_TRUE (gate->XneedToProcessModule (changed));

    // A parameter arriving from the network raises the flag without any change to a buffer.
    gate->XupdateModuleParamFromNetwork (255, 0, 1, "1");
    EXPECT_TRUE (gate->XisProcessingNeeded());
    // Called twice on purpose: a second cleanup must be harmless.
    gate->XcleanupProcessControl();
    gate->XcleanupProcessControl();

    // Feedback blocks run at fixed points of the pass; IO blocks on every one.
    feedback->XinitializeProcessControl();
    // Initialisation does not make a feedback block answer true here, unlike the gate above.
    EXPECT_FALSE (feedback->XneedToProcessModule (changed));
    EXPECT_TRUE (io->XneedToProcessModule (changed));
    EXPECT_TRUE (targets.isEmpty());
}

TEST (XCTLBlockKinds, ParametersAreNamedByTheirKeyAndTarget)
{
    XLogicScope scope;
    XloadShippedBlocks (scope);
    auto gate = makeKind (800100, 17, 2, 1);
    ASSERT_NE (gate, nullptr);

    struct Case { juce::uint8 type, channel, aux, parameter; juce::uint32 key; const char* target; };
    const Case cases[] = {
        { 9, 2, 0, 0, 0x09020000, "/CTL/AND____C/17/9/2/0/0" },
        { 9, 255, 0, 1, 0x09FF0001, "/CTL/AND____C/17/9/255/0/1" },
        { 0, 0, 0, 0, 0x00000000, "/CTL/AND____C/17/0/0/0/0" },
        { 5, 63, 7, 200, 0x053F07C8, "/CTL/AND____C/17/5/63/7/200" },
    };

    for (const auto& c : cases)
    {
        // The key packs the four values into one byte each, the type highest: 5, 63, 7 and 200 are
        // 05, 3F, 07 and C8 in hex, giving 0x053F07C8. The target string unpacks them again as
        // decimal numbers.
        const auto key = XCTLModuleComponent::XmakeParameterKey (c.type, c.channel, c.aux, c.parameter);
        EXPECT_EQ (key, c.key) << c.target;
        EXPECT_EQ (gate->XmakeTargetString (key), c.target);
    }

    // The largest sixteen-bit id, which has to appear in full and without a sign.
    gate->componentID = 65535;
    EXPECT_EQ (gate->XmakeTargetString (0x09FF0001), "/CTL/AND____C/65535/9/255/0/1");
}

//==============================================================================
TEST (XCTLBlockKinds, TheBindingIsWrittenOnlyWhenThereIsOneAndTheLastChildWins)
{
    XLogicScope scope;
    XloadShippedBlocks (scope);
    auto gate = makeKind (800100, 17, 2, 1);
    ASSERT_NE (gate, nullptr);

    const auto bare = XwrittenElement (*gate);
    // The short pattern covers both DSP_CONTROL and GENERIC_CONTROL.
    EXPECT_FALSE (bare.contains ("_CONTROL")) << bare;
    auto reread = XexpectElementRoundTrip<XCTLCompilableComponent> (bare, 800100);
    EXPECT_EQ (reread->XgetDSPParameterID(), nullptr);

    // The second child is in lower case, so this also shows that the tag is matched without regard
    // to case.
    auto document = juce::parseXML ("<COMPONENT DEF_ID=\"800000\" COMP_ID=\"4\">"
                                    "<DSP_CONTROL DESC_NAME=\"first\"/><dsp_control DESC_NAME=\"second\"/></COMPONENT>");
    ASSERT_NE (document, nullptr);
    auto io = makeKind<XCTLIOModuleComponent> (XCTLIOModuleComponent::C_logicIOID, 4);
    ASSERT_TRUE (io->XloadXML (document.get()));
    ASSERT_NE (io->XgetDSPParameterID(), nullptr);
    EXPECT_EQ (io->XgetDSPParameterID()->XgetParameterDescriptionName(), "second");

    const auto text = XwrittenElement (*io);
    // Equal positions mean that the tag does not occur twice; the closing tag checked next shows
    // that it does occur.
    EXPECT_EQ (text.indexOf ("<DSP_CONTROL "), text.lastIndexOf ("<DSP_CONTROL ")) << text;
    EXPECT_TRUE (text.endsWith ("</DSP_CONTROL>\n</COMPONENT>")) << text;
}

TEST (XCTLBlockKinds, BufferIdsBeyondTheTablesAndZeroIdsAreNotWritten)
{
    XLogicScope scope;
    XloadShippedBlocks (scope);

    // A subtraction of 64 channels has 65 inputs, one more than the table.
    auto subtract = makeKind (800305, 9, 64);
    ASSERT_NE (subtract, nullptr);
    ASSERT_EQ (subtract->inputPoints.size(), 65);
    // Fills all 64 slots, so the last of them, 63, is written while input 64 has no slot to write
    // from.
    subtract->inputIOBuffers.fill (7);
    subtract->inputIOBuffers[10] = 0;
    subtract->outputIOBuffers[0] = 8;

    const auto text = XwrittenElement (*subtract);
    EXPECT_TRUE (text.contains (" IN_BUF_63=\"7\"")) << text;
    EXPECT_FALSE (text.contains (" IN_BUF_64=")) << text;
    EXPECT_FALSE (text.contains (" IN_BUF_10=")) << text;
    EXPECT_TRUE (text.contains (" OUT_BUF_0=\"8\"")) << text;

    // Names one buffer beyond the table, which must be passed over, and one within it, which must
    // be taken.
    auto element = XelementWith (" DEF_ID=\"800305\" NUM_IN=\"64\" NUM_IN_IO=\"65\" IN_BUF_64=\"5\" IN_BUF_3=\"4\""
                                 " COMPILED_ID=\"70000\"");
    auto reread = makeKind (800305, 9, 64);
    ASSERT_TRUE (reread->XloadXMLAttribute (element.get()));
    EXPECT_EQ (reread->inputIOBuffers[3], 4);
    EXPECT_EQ (reread->inputIOBuffers[10], 0);
    // The field keeps sixteen bits: 70000 - 65536 = 4464.
    EXPECT_EQ (reread->compiledID, 4464);
}

TEST (XCTLBlockKinds, ACloneCopiesWhatEachClassCanTake)
{
    XLogicScope scope;
    XloadShippedBlocks (scope);
    auto io = makeKind<XCTLIOModuleComponent> (XCTLIOModuleComponent::C_numericIOID, 4);
    auto gate = makeKind (800100, 17, 2, 1);
    ASSERT_TRUE (io != nullptr && gate != nullptr);

    XDSPKavrelParameterID parameter;
    parameter.XsetParameterDescriptionName ("gain");
    ASSERT_TRUE (io->XaddDSPParameter (&parameter));
    // The block is bound already, so a second parameter is refused.
    EXPECT_FALSE (io->XaddDSPParameter (&parameter));
    io->compiledID = 12;
    io->outputIOBuffers[0] = 5;
    io->dspMaximum = 100;

    XLogCapture log;
    // The target is no IO block. The IO class logs that, yet the compile results and the parameter
    // still arrive.
    io->XobjectClone (gate.get(), true);
    EXPECT_TRUE (log.contains ("XCTLIOModuleComponent::XobjectClone: Invalid object type!")) << log.text();
    EXPECT_FALSE (log.contains ("XCTLModuleComponent::XobjectClone")) << log.text();
    EXPECT_EQ (gate->compiledID, 12);
    EXPECT_EQ (gate->outputIOBuffers[0], 5);
    ASSERT_NE (gate->XgetDSPParameterID(), nullptr);
    // The gate holds a parameter object of its own instead of sharing the one of the source block.
    EXPECT_NE (gate->XgetDSPParameterID(), io->XgetDSPParameterID());
    EXPECT_EQ (gate->XgetDSPParameterID()->XgetParameterDescriptionName(), "gain");

    // The ranges are not copied.
    auto other = makeKind<XCTLIOModuleComponent> (XCTLIOModuleComponent::C_numericIOID, 5);
    io->XobjectClone (other.get(), true);
    // Still the default, the largest 32-bit integer, and not the 100 set on the source.
    EXPECT_EQ (other->dspMaximum, 2147483647);
}

TEST (XCTLBlockKinds, ABlockWithoutAModuleDefinitionIsNeitherSourceNorOutput)
{
    XLogicScope scope;
    // No definition exists for this id, and the queries below have to answer without one.
    auto block = XmakeComponent<XCTLCompilableComponent> (nullptr, 899999);
    EXPECT_FALSE (block->XisSource());
    EXPECT_FALSE (block->XisOutput());
    EXPECT_TRUE (block->XgetModuleDefinitionName().isEmpty());
}

TEST (XCTLBlockKinds, TheScriptBlockCountsItsPointsThroughSixRows)
{
    XLogicScope scope;
    XloadShippedBlocks (scope);
    auto script = makeKind<XCTLCompilableUserDefinedComponent> (800800, 6);
    ASSERT_NE (script, nullptr);
    EXPECT_TRUE (script->userDefinedIO);

    XPropertyDataList rows;
    ASSERT_TRUE (script->XloadPropertyAttributes (rows, true, true));
    // The two general count rows stay out, as this block counts its points by kind in the six rows
    // that follow.
    EXPECT_FALSE (rows.entries[KPROP_NUM_OF_INPUT].present);
    EXPECT_FALSE (rows.entries[KPROP_NUM_OF_OUTPUT].present);

    for (auto row : { KPROP_CTL_NUM_OF_LOGIC_IN, KPROP_CTL_NUM_OF_LOGIC_OUT, KPROP_NUM_OF_NUMERIC_IN,
                      KPROP_NUM_OF_NUMERIC_OUT, KPROP_NUM_OF_BINARY_IN, KPROP_NUM_OF_BINARY_OUT })
    {
        EXPECT_TRUE (rows.entries[row].present) << (int) row;
        EXPECT_EQ ((int) rows.entries[row].value, 1) << (int) row;
        EXPECT_FALSE (rows.entries[row].readOnly) << (int) row;
    }

    juce::var three (3);
    EXPECT_TRUE (script->XupdatePropertyAttributes (KPROP_NUM_OF_NUMERIC_OUT, three));
    EXPECT_EQ (script->outputPoints.size(), 2);
    // The row holds 3 already, so the same value again reports no change.
    EXPECT_FALSE (script->XupdatePropertyAttributes (KPROP_NUM_OF_NUMERIC_OUT, three));
    juce::var none (0);
    EXPECT_FALSE (script->XupdatePropertyAttributes (KPROP_NUM_OF_BINARY_IN, none));
}
