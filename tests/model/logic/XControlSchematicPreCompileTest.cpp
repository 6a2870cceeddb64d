#include "XLogicTestSupport.h"

#include "project/XProjectTestSupport.h"

#include <model/compilable/XCompilableIO.h>
#include <model/compilable/XCompilableLink.h>

namespace
{
    std::unique_ptr<XControlSchematicContainer> controlSchematicPreCompileMakeSchematic()
    {
        auto schematic = std::make_unique<XControlSchematicContainer>();
        schematic->objectID = XControlSchematicContainer::C_objectID;
        schematic->XobjectInitialize();
        return schematic;
    }

    XCompilableIO& controlSchematicPreCompilePoint (juce::Array<XIO*>& list, int i)
    {
        return dynamic_cast<XCompilableIO&> (*list[i]);
    }
}

TEST (XControlSchematicPreCompile, BlocksFollowTheirHopCountsAndKeepChildOrderWithinAPass)
{
    XLogicScope scope;
    auto schematic = controlSchematicPreCompileMakeSchematic();

    // Child order deliberately against the signal order.
    auto& last = XaddBlock (*schematic, XPassBlock, 3);
    auto& second = XaddBlock (*schematic, XPassBlock, 2);
    auto& source = XaddBlock (*schematic, XSourceBlock, 1);
    auto& sibling = XaddBlock (*schematic, XPassBlock, 4);
    Xwire (source, 0, second, 0);
    Xwire (second, 0, last, 0);
    Xwire (source, 0, sibling, 0);

    XPreCompileRun run (*schematic);
    ASSERT_TRUE (run.ok) << run.message;
    EXPECT_EQ (XidsOf (run.sequence), (std::vector<int> { 1, 2, 4, 3 }));
    EXPECT_EQ (run.blocks, 4);
    // (I or O) + (O or I) + 1 per block: 3 for the source, 3 for each pass block.
    EXPECT_EQ (run.points, 12);
    EXPECT_EQ (source.outputHopCount, 1);
    EXPECT_EQ (second.outputHopCount, 2);
    EXPECT_EQ (sibling.outputHopCount, 2);
    EXPECT_EQ (last.outputHopCount, 3);
    EXPECT_EQ (run.status, XRESULT_OK);
    EXPECT_TRUE (run.message.isEmpty());
}

TEST (XControlSchematicPreCompile, EveryWireGetsItsOwnLogicBufferAndTheAudioPoolIsLeftAlone)
{
    XLogicScope scope;
    auto schematic = controlSchematicPreCompileMakeSchematic();
    auto& source = XaddBlock (*schematic, XSourceBlock, 1);
    auto& a = XaddBlock (*schematic, XPassBlock, 2);
    auto& b = XaddBlock (*schematic, XPassBlock, 3);
    auto& idle = XaddBlock (*schematic, XPassBlock, 4);     // nothing wired
    Xwire (source, 0, a, 0);
    Xwire (a, 0, b, 0);

    XPreCompileRun run (*schematic);
    ASSERT_TRUE (run.ok) << run.message;
    EXPECT_EQ (XidsOf (run.sequence), (std::vector<int> { 1, 4, 2, 3 }));

    // The control logic's pool: 0 feeds an unconnected input, 1 takes an
    // unconnected output, wires are numbered from 2 and never shared, even
    // after their reader has run.
    EXPECT_EQ (controlSchematicPreCompilePoint (source.outputPoints, 0).ioBuffer, 2);
    EXPECT_EQ (controlSchematicPreCompilePoint (a.inputPoints, 0).ioBuffer, 2);
    EXPECT_EQ (controlSchematicPreCompilePoint (a.outputPoints, 0).ioBuffer, 3);
    EXPECT_EQ (controlSchematicPreCompilePoint (b.inputPoints, 0).ioBuffer, 3);
    EXPECT_EQ (controlSchematicPreCompilePoint (b.outputPoints, 0).ioBuffer, 1);
    EXPECT_EQ (controlSchematicPreCompilePoint (idle.inputPoints, 0).ioBuffer, 0);
    EXPECT_EQ (controlSchematicPreCompilePoint (idle.outputPoints, 0).ioBuffer, 1);
    EXPECT_EQ (run.highestLogic, 3);
    EXPECT_EQ (run.highestAudio, 7);
}

TEST (XControlSchematicPreCompile, OutputsRunInTheLastPassButFeedbackBlocksKeepTheirPlace)
{
    XLogicScope scope;
    auto schematic = controlSchematicPreCompileMakeSchematic();
    auto& source = XaddBlock (*schematic, XSourceBlock, 1);
    auto& sink = XaddBlock (*schematic, XSinkBlock, 2);        // hop 2 by the walk
    auto& a = XaddBlock (*schematic, XParameterBlock, 3, 2, 1);
    auto& b = XaddBlock (*schematic, XPassBlock, 4);
    auto& feedback = XaddBlock (*schematic, XFeedbackBlock, 5);
    Xwire (source, 0, sink, 0);
    Xwire (source, 0, a, 0);
    Xwire (a, 0, b, 0);
    Xwire (b, 0, feedback, 0);
    Xwire (feedback, 0, a, 1);      // would be a loop but for the feedback block

    XPreCompileRun run (*schematic);
    ASSERT_TRUE (run.ok) << run.message;
    EXPECT_EQ (sink.outputHopCount, 5);
    EXPECT_EQ (feedback.outputHopCount, 1);
    EXPECT_EQ (a.outputHopCount, 2);
    EXPECT_EQ (b.outputHopCount, 3);
    EXPECT_EQ (XidsOf (run.sequence), (std::vector<int> { 1, 5, 3, 4, 2 }));
}

TEST (XControlSchematicPreCompile, UnorderableSchematicsAreRefusedWithTheirCode)
{
    struct Case { const char* name; std::function<void (XControlSchematicContainer&)> build; const char* logged; };

    const Case cases[] = {
        { "a loop without a feedback block", [] (XControlSchematicContainer& s) {
              auto& source = XaddBlock (s, XSourceBlock, 1);
              auto& a = XaddBlock (s, XPassBlock, 2);
              auto& b = XaddBlock (s, XPassBlock, 3);
              auto& merge = XaddBlock (s, XParameterBlock, 4, 2, 1);
              Xwire (source, 0, merge, 0);
              Xwire (merge, 0, a, 0);
              Xwire (a, 0, b, 0);
              Xwire (b, 0, merge, 1);
          }, nullptr },
        { "a block without a module definition", [] (XControlSchematicContainer& s) {
              XaddBlock (s, XSourceBlock, 1);
              XaddBlock (s, 899999, 2);
          }, "XCTLCompilableComponent::XcompileInitialization: Connot obtain module definition!" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        XLogicScope scope;
        XLogCapture log;
        auto schematic = controlSchematicPreCompileMakeSchematic();
        c.build (*schematic);

        XUniquePelmorAudioIOBufferID audio;
        XUniquePelmorLogicIOBufferID logic;
        XCompilableComponent::C_audioIOBufferSequencePtr = &audio;
        XCompilableComponent::C_logicIOBufferSequencePtr = &logic;
        juce::Array<XCTLCompilableComponent*> sequence;
        juce::uint16 blocks = 0, points = 0, highestAudio = 0, highestLogic = 0;
        KavrelResultStatus status = XRESULT_WARNING;
        juce::String message ("before\n");

        EXPECT_FALSE (schematic->xpreCompileSchematic (sequence, blocks, points, highestAudio, highestLogic, status, message));
        EXPECT_EQ (status, XRESULT_ERROR);
        EXPECT_EQ (message, "before\nInternal Error. Code=CTL0002\n");
        EXPECT_TRUE (log.contains ("XControlSchematicContainer::xpreCompileSchematic: Invalid Sequence!"));
        EXPECT_EQ (XCompilableComponent::C_audioIOBufferSequencePtr, nullptr);
        EXPECT_EQ (XCompilableComponent::C_logicIOBufferSequencePtr, nullptr);

        if (c.logged != nullptr)
        {
                EXPECT_TRUE (log.contains (c.logged));
        }

        XCompilableComponent::C_audioIOBufferSequencePtr = nullptr;
        XCompilableComponent::C_logicIOBufferSequencePtr = nullptr;
    }
}

TEST (XControlSchematicPreCompile, ARepeatedRunStartsAfresh)
{
    XLogicScope scope;
    auto schematic = controlSchematicPreCompileMakeSchematic();
    auto& source = XaddBlock (*schematic, XSourceBlock, 1);
    auto& sink = XaddBlock (*schematic, XSinkBlock, 2);
    Xwire (source, 0, sink, 0);

    XPreCompileRun first (*schematic);
    XPreCompileRun second (*schematic);
    ASSERT_TRUE (first.ok);
    ASSERT_TRUE (second.ok);
    EXPECT_EQ (XidsOf (second.sequence), XidsOf (first.sequence));
    EXPECT_EQ (controlSchematicPreCompilePoint (sink.inputPoints, 0).ioBuffer, 2);
    EXPECT_EQ (second.highestLogic, 2);
    EXPECT_EQ (second.blocks, 2);
}

TEST (XControlSchematicPreCompile, AddingABlockMakesItAPelmorBlock)
{
    XLogicScope scope;
    auto schematic = controlSchematicPreCompileMakeSchematic();
    auto block = XmakeComponent<XCTLCompilableComponent> (nullptr, XPassBlock);
    block->dspDeviceType = 0;
    auto* added = block.release();
    schematic->XaddChild (added);
    EXPECT_EQ (added->dspDeviceType, 1);
    EXPECT_EQ (added->XgetDSPDeviceType(), 1);
}

TEST (XControlSchematicPreCompile, AnOrderedSchematicSavesAndLoadsWithItsWiresAndNumbers)
{
    XLogicScope scope;
    XloadShippedBlocks (scope);
    constexpr KavrelObjectID binaryConstant = 800400, binaryMerge = 800402, udpClient = 800005;
    auto schematic = controlSchematicPreCompileMakeSchematic();
    auto& source = XaddBlock (*schematic, binaryConstant, 1, 1);
    auto& merge = XaddBlock (*schematic, binaryMerge, 2, 2, 1);
    auto& sink = XaddBlock (*schematic, udpClient, 3, 1);
    Xwire (source, 0, merge, 1);
    Xwire (merge, 0, sink, 0);

    XPreCompileRun run (*schematic);
    ASSERT_TRUE (run.ok) << run.message;

    // What the project compile hands the controller.
    for (int i = 0; i < run.sequence.size(); ++i)
    {
        auto* block = run.sequence[i];
        block->XsetSequenceNumber ((juce::uint16) i);

        for (int p = 0; p < block->XgetDeclaredInputCount(); ++p)
            block->XgetInputIOBufferTable()[(size_t) p] = dynamic_cast<XCompilableIO&> (*block->inputPoints[p]).ioBuffer;

        for (int p = 0; p < block->XgetDeclaredOutputCount(); ++p)
            block->XgetOutputIOBufferTable()[(size_t) p] = dynamic_cast<XCompilableIO&> (*block->outputPoints[p]).ioBuffer;
    }

    const auto text = XwrittenElement (*schematic);
    EXPECT_TRUE (text.contains (" DYNAMIC_ID=\"1\" IN_BUF_1=\"2\" OUT_BUF_0=\"3\">")) << text;

    auto document = juce::parseXML ("<ROOT>" + text + "</ROOT>");
    ASSERT_NE (document, nullptr);
    auto reread = controlSchematicPreCompileMakeSchematic();
    ASSERT_TRUE (reread->XloadXML (document->getFirstChildElement()));
    ASSERT_EQ (reread->children.size(), 3);
    EXPECT_EQ (XwrittenElement (*reread), text);

    // The wires came back: the copy orders the same way.
    XPreCompileRun again (*reread);
    ASSERT_TRUE (again.ok) << again.message;
    EXPECT_EQ (XidsOf (again.sequence), XidsOf (run.sequence));
}
