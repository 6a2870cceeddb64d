/*
 * Exercises the control-logic block as the compile and the project file use it. Initialisation
 * clears old results and adds up blocks and points, and the number pool then supplies buffer ids.
 * The results (sequence number, compiled id and buffer tables) travel through XML and back, and
 * partly through a clone. IO blocks add a bound parameter and value ranges to that. Some tests use
 * small test kinds, others load the shipped library first. The pools are static pointers shared by
 * all blocks, so a test that sets them must clear them.
 */
#include "XLogicTestSupport.h"

#include "project/XProjectTestSupport.h"

#include <model/compilable/XCompilableIO.h>
#include <model/logic/XCTLIOModuleComponent.h>

#include <base/core/XObjectIDTable.h>
#include <base/parameters/XDSPGenericParameterID.h>
#include <base/parameters/XDSPKavrelParameterID.h>


TEST (XCTLCompilableComponent, TheFactoryBuildsABlockForEveryRowOfTheLibrary)
{
    XLogicScope scope;
    XloadShippedBlocks (scope);
    int rows = 0;

    for (size_t i = 0; i < XObjectIDTable::numRows(); ++i)
    {
        const auto& row = XObjectIDTable::rows()[i];

        // Skips the rows of objects outside the logic block range, so they count neither as blocks
        // nor as failures.
        if (row.first < XCTLCompilableComponent::C_firstBlockID || row.first > XCTLCompilableComponent::C_lastBlockID)
            continue;

        ++rows;
        SCOPED_TRACE (row.className);
        std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (row.first, nullptr, nullptr));
        auto* block = dynamic_cast<XCTLCompilableComponent*> (object.get());
        ASSERT_NE (block, nullptr);
        EXPECT_EQ (dynamic_cast<XCTLIOModuleComponent*> (block) != nullptr, XCTLIOModuleComponent::XisIOBlockID (row.first));
        EXPECT_EQ (object->guiObjectID, row.guiObjectID);
        EXPECT_NE (block->moduleDefinition, nullptr);
        EXPECT_EQ (block->XgetDSPDeviceType(), 1);
        EXPECT_EQ (block->XdeterminePelmorProcessType (4), 1);
        // The view of the feedback kinds is 500006: they are the only blocks
        // that are both a source and an output.
        EXPECT_EQ (block->XisFeedback(), row.guiObjectID == 500006);
    }

    // The loop would also pass on an empty table; the exact count rules that out.
    EXPECT_EQ (rows, 59);
}

TEST (XCTLCompilableComponent, BuffersComeFromTheLogicPoolOnly)
{
    XLogicScope scope;
    XLogCapture log;
    auto block = XmakeComponent<XCTLCompilableComponent> (nullptr, XPassBlock);
    XUniquePelmorAudioIOBufferID audio;
    XUniquePelmorLogicIOBufferID logic;
    // Both pools are set although only the logic one should be used, so a number drawn from the
    // audio pool would show up.
    XCompilableComponent::C_audioIOBufferSequencePtr = &audio;
    XCompilableComponent::C_logicIOBufferSequencePtr = &logic;
    // The audio maximum starts at 5 and not at 0, so any write to it can be seen at the end.
    juce::uint16 highestAudio = 5, highestLogic = 0;

    struct Case { int type; juce::uint16 next, emptyIn, emptyOut; };
    const Case cases[] = {
        { XIOTYPE_CTL_LOGIC, 4098, 4096, 4097 },
        { XIOTYPE_CTL_NUMERIC, 4099, 4096, 4097 },
        { XIOTYPE_CTL_BYTE_STREAM, 4100, 4096, 4097 },
        { XIOTYPE_LOCAL_AUDIO, 0, 0, 0 },
        { XIOTYPE_LOCAL_LOGIC, 0, 0, 0 },
    };

    // The order of the cases matters, because the three control types share one sequence and move
    // it on from 4098 to 4100. The two local types get 0, log an error and leave the sequence
    // alone.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.type);
        EXPECT_EQ (block->XgetEmptyInputIOBuffer (c.type, highestAudio, highestLogic), c.emptyIn);
        EXPECT_EQ (block->XgetEmptyOutputIOBuffer (c.type, highestAudio, highestLogic), c.emptyOut);
        EXPECT_EQ (block->XgetNextIOBuffer (c.type, highestAudio, highestLogic), c.next);
    }

    EXPECT_EQ (highestLogic, 4100);
    EXPECT_EQ (highestAudio, 5);

    // A released buffer stays taken: every wire keeps its own.
    block->XreleaseIOBuffer (XIOTYPE_CTL_LOGIC, 4098);
    // Gives 4101 and not the released 4098. Audio buffers of DSP modules, in contrast, are reused
    // once their last reader is placed.
    EXPECT_EQ (block->XgetNextIOBuffer (XIOTYPE_CTL_LOGIC, highestAudio, highestLogic), 4101);
    // A local type is rejected on release as well, which produces the last of the four messages
    // checked below.
    block->XreleaseIOBuffer (XIOTYPE_LOCAL_AUDIO, 4098);

    EXPECT_TRUE (log.contains ("XCTLCompilableComponent::XgetNextIOBuffer: Invalid point type!"));
    EXPECT_TRUE (log.contains ("XCTLCompilableComponent::XgetEmptyInputIOBuffer: Invalid point type!"));
    EXPECT_TRUE (log.contains ("XCTLCompilableComponent::XgetEmptyOutputIOBuffer: Invalid point type!"));
    EXPECT_TRUE (log.contains ("XCTLCompilableComponent::XreleaseIOBuffer: Invalid point type!"));
    // The pools are locals of this test and no scope object guards them here, so the pointers are
    // cleared by hand. Otherwise later compiles would use destroyed pools.
    XCompilableComponent::C_audioIOBufferSequencePtr = nullptr;
    XCompilableComponent::C_logicIOBufferSequencePtr = nullptr;
}

TEST (XCTLCompilableComponent, InitialisationCountsBlocksAndPoints)
{
    struct Case { KavrelObjectID id; int inGroups, outGroups; bool counted; int points; };
    const Case cases[] = {
        { XSourceBlock, 0, 0, true, 3 },          // 0 in, 1 out: 1 + 1 + 1
        { XSinkBlock, 0, 0, true, 3 },            // 1 in, 0 out
        { XParameterBlock, 4, 2, true, 7 },       // 4 + 2 + 1
        { XParameterBlock, 0, 0, true, 1 },       // no points at all
        { 899999, 0, 0, false, 0 },               // no definition
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + " " + juce::String (c.inGroups) + "x" + juce::String (c.outGroups));
        // A new scope per case keeps the definitions of one block from touching the next.
        XLogicScope scope;
        auto block = XmakeComponent<XCTLCompilableComponent> (nullptr, c.id);
        block->numInGroups = c.inGroups;
        block->numOutGroups = c.outGroups;
        // Rebuilds the points from the group counts set just above, so 4 and 2 groups of the
        // parameter block give 4 inputs and 2 outputs.
        block->XreConstructIOPointsFromDefinition();
        // Stale results from an imagined earlier compile. A counted block must lose them, while a
        // block without a definition must keep them.
        block->outputHopCount = 9;
        block->compiled = true;

        // The counters start above zero to show that the call adds to them: the 4 by 2 block takes
        // points from 2 to 2 + 7 = 9.
        juce::uint16 blocks = 1, points = 2;
        EXPECT_EQ (block->XcompileInitialization (blocks, points), c.counted);
        EXPECT_EQ (blocks, c.counted ? 2 : 1);
        EXPECT_EQ (points, 2 + c.points);
        EXPECT_EQ (block->outputHopCount, c.counted ? -1 : 9);
        EXPECT_EQ (block->compiled, ! c.counted);

        if (c.counted)
        {
                // A block without inputs has nothing to wait for, so its input hop count is known
                // from the start.
                EXPECT_EQ (block->inputHopCountKnown, block->numInPoints == 0);
        }
    }
}

TEST (XCTLCompilableComponent, ADeclaredCountThatDiffersFromThePointsIsLoggedAndTheListUsed)
{
    XLogicScope scope;
    XLogCapture log;
    auto block = XmakeComponent<XCTLCompilableComponent> (nullptr, XPassBlock);
    block->XreConstructIOPointsFromDefinition();
    auto& input = dynamic_cast<XCompilableIO&> (*block->inputPoints[0]);
    // Stale values on the point; they must be gone afterwards, even though the declared count is
    // wrong.
    input.hopCount = 4;
    input.ioBuffer = 12;
    // Declares three inputs while the list holds one.
    block->numInPoints = 3;

    juce::uint16 blocks = 0, points = 0;
    EXPECT_TRUE (block->XcompileInitialization (blocks, points));
    EXPECT_TRUE (log.contains ("XCTLCompilableComponent::XcompileInitialization: Input point array size invalid"));
    EXPECT_EQ (input.hopCount, XCompilableIO::C_noHopCount);
    EXPECT_EQ (input.ioBuffer, XCompilableIO::C_noBuffer);
    // The sum still takes the declared 3, plus one output and one for the block, which makes 5.
    // The list decides only which points are reset.
    EXPECT_EQ (points, 3 + 1 + 1);
}

TEST (XCTLCompilableComponent, SavesItsCompileResultsAndReadsThemBack)
{
    XLogicScope scope;
    XControlSchematicContainer schematic;
    auto& block = XaddBlock (schematic, XParameterBlock, 7, 2, 1);
    block.sequenceNumber = 3;
    block.compiledID = 9;
    block.inputIOBuffers[0] = 4098;
    block.inputIOBuffers[1] = 0;            // 0: not written
    block.outputIOBuffers[0] = 4101;
    // The block has two inputs, so slot 5 lies behind its last point.
    block.inputIOBuffers[5] = 77;           // beyond the points: not written

    const auto text = XwrittenElement (block);
    EXPECT_TRUE (text.startsWith ("\n<COMPONENT DEF_ID=\"890005\" COMP_ID=\"7\" ")) << text;
    EXPECT_TRUE (text.contains (" NUM_IN=\"2\" NUM_OUT=\"1\" DSP_TYPE=\"1\" COMPILED_ID=\"9\" DYNAMIC_ID=\"3\""
                                " IN_BUF_0=\"4098\" OUT_BUF_0=\"4101\">\n<CL_IN ")) << text;
    EXPECT_TRUE (text.endsWith ("</PRESET>\n</COMPONENT>")) << text;

    // The wrapper makes the written component the first child of a root element, which is how it
    // is fetched below.
    auto document = juce::parseXML ("<ROOT>" + text + "</ROOT>");
    ASSERT_NE (document, nullptr);
    auto reread = XmakeComponent<XCTLCompilableComponent> (nullptr, XParameterBlock);
    ASSERT_TRUE (reread->XloadXML (document->getFirstChildElement()));
    EXPECT_EQ (reread->XgetSequenceNumber(), 3);
    EXPECT_EQ (reread->compiledID, 9);
    EXPECT_EQ (reread->XgetInputIOBufferTable()[0], 4098);
    // The 77 was not written, so the slot comes back as 0.
    EXPECT_EQ (reread->XgetInputIOBufferTable()[5], 0);
    EXPECT_EQ (reread->XgetOutputIOBufferTable()[0], 4101);
    // Writing the reread block must give the same text character for character, so nothing is lost
    // or reordered on the way.
    EXPECT_EQ (XwrittenElement (*reread), text);

    // A copy takes the compile results but not the place in the order.
    auto copy = XmakeComponent<XCTLCompilableComponent> (nullptr, XParameterBlock);
    block.XobjectClone (copy.get(), true);
    EXPECT_EQ (copy->compiledID, 9);
    EXPECT_EQ (copy->inputIOBuffers[0], 4098);
    EXPECT_EQ (copy->outputIOBuffers[0], 4101);
    // The source has 3 here; the copy stays at 0 until a compile gives it a place of its own.
    EXPECT_EQ (copy->sequenceNumber, 0);

    // Sixteen-bit fields keep their low bits; negative ids stay as written.
    auto odd = XelementWith (" DEF_ID=\"890005\" NUM_IN_IO=\"1\" COMPILED_ID=\"70000\" DYNAMIC_ID=\"65537\" IN_BUF_0=\"-2\"");
    auto other = XmakeComponent<XCTLCompilableComponent> (nullptr, XParameterBlock);
    EXPECT_TRUE (other->XloadXMLAttribute (odd.get()));
    // 70000 - 65536 = 4464, and in the same way the sequence number 65537 becomes 1.
    EXPECT_EQ (other->compiledID, 4464);
    EXPECT_EQ (other->sequenceNumber, 1);
    // The buffer id is wider than sixteen bits, so -2 survives and can be read back as a signed
    // value.
    EXPECT_EQ ((juce::int32) other->inputIOBuffers[0], -2);
}

TEST (XCTLCompilableComponent, AnIOBlockKeepsItsParameterAndRanges)
{
    XLogicScope scope;
    XloadShippedBlocks (scope);
    // The generic parameter stands between two DSP parameters, so the result shows whether
    // document order or the order of kinds decides.
    const juce::String element ("<COMPONENT DEF_ID=\"800001\" COMP_ID=\"4\" DSP_TYPE=\"1\" DYNAMIC_ID=\"2\""
                                " UI_MAX=\"10\" UI_MIN=\"-10\" UI_STEP=\"0.5\" DSP_MAX=\"100\" DSP_MIN=\"-100\">"
                                "<DSP_CONTROL DESC_NAME=\"first\"/>"
                                "<GENERIC_CONTROL DESC_NAME=\"generic\" PROTOCOL=\"12\"/>"
                                "<DSP_CONTROL DESC_NAME=\"second\"/>"
                                "</COMPONENT>");
    auto document = juce::parseXML (element);
    ASSERT_NE (document, nullptr);
    auto block = XmakeByFactory<XCTLIOModuleComponent> (XCTLIOModuleComponent::C_numericIOID);
    ASSERT_NE (block, nullptr);
    ASSERT_TRUE (block->XloadXML (document.get()));

    // Kinds are read one after another, so the generic parameter wins.
    auto* parameter = dynamic_cast<XDSPGenericParameterID*> (block->XgetDSPParameterID());
    ASSERT_NE (parameter, nullptr);
    EXPECT_EQ (parameter->XgetParameterDescriptionName(), "generic");
    EXPECT_EQ (parameter->protocolID, 12u);
    EXPECT_EQ (block->uiMaximum, 10.0);
    EXPECT_EQ (block->uiMinimum, -10.0);
    EXPECT_EQ (block->uiStep, 0.5);
    EXPECT_EQ (block->dspMaximum, 100);
    EXPECT_EQ (block->dspMinimum, -100);

    const auto text = XwrittenElement (*block);
    // Whole numbers are written without decimals, and the ranges follow the compile attributes.
    EXPECT_TRUE (text.contains (" DYNAMIC_ID=\"2\" UI_MAX=\"10\" UI_MIN=\"-10\" UI_STEP=\"0.5\" DSP_MAX=\"100\" DSP_MIN=\"-100\">")) << text;
    EXPECT_TRUE (text.contains ("\n<GENERIC_CONTROL ")) << text;
    // The DSP parameters replaced during loading leave no trace in the output.
    EXPECT_FALSE (text.contains ("DSP_CONTROL")) << text;
    auto reread = XexpectElementRoundTrip<XCTLIOModuleComponent> (text, XCTLIOModuleComponent::C_numericIOID);

    // Absent ranges read as the widest; the clone copies the parameter only.
    auto fresh = XmakeByFactory<XCTLIOModuleComponent> (XCTLIOModuleComponent::C_logicIOID);
    auto bare = juce::parseXML ("<COMPONENT DEF_ID=\"800000\"/>");
    ASSERT_TRUE (fresh->XloadXML (bare.get()));
    EXPECT_EQ (fresh->XgetDSPParameterID(), nullptr);
    EXPECT_EQ (fresh->dspMaximum, 2147483647);
    // The widest range is symmetric: the minimum is the negated maximum, one above the smallest
    // 32-bit integer.
    EXPECT_EQ (fresh->dspMinimum, -2147483647);
    EXPECT_EQ (fresh->uiStep, 2147483647.0);

    block->XobjectClone (fresh.get(), true);
    ASSERT_NE (fresh->XgetDSPParameterID(), nullptr);
    EXPECT_NE (fresh->XgetDSPParameterID(), block->XgetDSPParameterID());
    EXPECT_EQ (fresh->XgetDSPParameterID()->XgetParameterDescriptionName(), "generic");
    // The source has 100 here, so this value shows that the ranges stayed behind.
    EXPECT_EQ (fresh->dspMaximum, 2147483647);

    // A bound block takes no second parameter.
    XDSPKavrelParameterID other;
    // Loading has already bound this block, so the new parameter is turned away.
    EXPECT_FALSE (block->XaddDSPParameter (&other));
    EXPECT_TRUE (fresh->XgetDSPParameterID() != nullptr);
}

TEST (XCTLCompilableComponent, AGenericIOBlockReadFromAFileGetsItsProtocolTable)
{
    XLogicScope scope;
    XloadShippedBlocks (scope);
    // The protocol has one table, number 3, with one entry that pairs the DSP value 40 with the UI
    // value 4 and the text "Four". Message 20 refers to that table.
    ASSERT_TRUE (scope.libraries.manager.genericProtocolLibrary.XloadLibraryText (
        "<KAVREL><LIBRARY><DEFINITION ID=\"2000007\" NAME=\"Tabled\">"
        "<VALUE_TABLE TABLE_ID=\"3\"><ENTRY DSP=\"40\" UI=\"4\" DS=\"Four\"/></VALUE_TABLE>"
        "<MSG ID=\"20\" LOOKUP_TABLE=\"3\"/>"
        "</DEFINITION></LIBRARY></KAVREL>"));
    auto* protocol = dynamic_cast<XGenericProtocolDefinition*> (XDefinitionLibraryManager::XgetDefinition (2000007));
    ASSERT_NE (protocol, nullptr);

    // A protocol that does not exist, or a definition that is no protocol, gives no table.
    struct Case { const char* protocolID; const char* readReply; bool table; };
    // Only the first row finds a table. In the others, message 21 is not part of the protocol,
    // 2000008 is no definition, and 800001 is the definition of a logic block.
    const Case cases[] = {
        { "2000007", "20", true },
        { "2000007", "21", false },
        { "2000008", "20", false },
        { "800001",  "20", false },
    };

    for (const auto& c : cases)
    {
        auto document = juce::parseXML (juce::String ("<COMPONENT DEF_ID=\"800001\"><GENERIC_CONTROL PROTOCOL=\"") + c.protocolID
                                        + "\" READ_REPLY_ID=\"" + c.readReply + "\"/></COMPONENT>");
        ASSERT_NE (document, nullptr);
        auto block = XmakeByFactory<XCTLIOModuleComponent> (XCTLIOModuleComponent::C_numericIOID);
        // Loading succeeds in all four cases; a table that cannot be found does not reject the
        // block or its parameter.
        ASSERT_TRUE (block->XloadXML (document.get())) << c.protocolID;

        auto* parameter = dynamic_cast<XDSPGenericParameterID*> (block->XgetDSPParameterID());
        ASSERT_NE (parameter, nullptr);
        // Compares pointers, so the parameter must refer to the protocol's own table and not to a
        // copy of it.
        EXPECT_EQ (parameter->valueTable, c.table ? protocol->XgetLookupTable (0, 0, 0, 20) : nullptr) << c.protocolID;

        if (c.table)
        {
            // Both raw values lead to the same entry, 4 from the UI side and 40 from the DSP side.
            EXPECT_EQ (parameter->XconvertUIRawToUIString (4), "Four");
            EXPECT_EQ (parameter->XconvertDSPRawToUIString (100, 0, 40), "Four");
            EXPECT_EQ (parameter->XconvertUIDoubleToUIRaw (4.0), 4);
        }
    }
}
