/*
 * Builds small control schematics, compiles them and checks the buffer ids and sequence numbers
 * that end up in the blocks. Compile runs the project's own compile and keeps its verdict, message
 * and status for the test to read. The tests that use it cover unwired points, wired points, a
 * loop through a feedback block and refused schematics. The last test calls the pre-compile
 * directly, since it needs a buffer pool of its own, and so has to set and clear the static pool
 * pointers itself.
 */
#include "XLogicRunnerTestSupport.h"

#include <model/compilable/XCompilableIO.h>

#include <base/parameters/XUniqueAudioIOBufferID.h>

namespace
{
    struct Compile
    {
        // The default initialisers of all three members run before this body, so message and
        // status are ready to be filled although they are declared after ok.
        explicit Compile (XLogicProject& p)    { ok = p.project->XcompileControlLogic (message, status); }

        bool ok = false;
        juce::String message;
        KavrelResultStatus status = XRESULT_OK;
    };
}

//==============================================================================
TEST (XLogicBufferCompile, UnconnectedPointsShareTheEmptyBuffers)
{
    XLogicScope scope;
    XloadShippedBlocks (scope);
    XLogicProject p;
    auto& gate = p.add (800100, 1, 2, 1);

    Compile run (p);
    ASSERT_TRUE (run.ok) << run.message;
    // Nothing is wired, so both inputs share id 0 and the output gets id 1. No further id is
    // handed out, which is why the highest one is 1.
    EXPECT_EQ (gate.inputIOBuffers[0], 0);
    EXPECT_EQ (gate.inputIOBuffers[1], 0);
    EXPECT_EQ (gate.outputIOBuffers[0], 1);
    EXPECT_EQ (p.logic()->maxIOBuffer, 1);
    EXPECT_EQ (gate.XgetSequenceNumber(), 0);
}

TEST (XLogicBufferCompile, ConnectedOutputsTakeBuffersFromTwoUpAndTheirReadersShareThem)
{
    // A case sets either readers or chain and leaves the other at 0; readers above 0 also selects
    // which checks run below.
    struct Case
    {
        const char* name;
        int readers;            // fed by the first block's output
        int chain;              // blocks after the first, each fed by the one before
    };

    const Case cases[] = {
        { "one link", 1, 0 },
        { "one output feeding three inputs", 3, 0 },
        { "a chain of five connected outputs", 0, 5 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        XLogicScope scope;
        XloadShippedBlocks (scope);
        XLogicProject p;
        unsigned short id = 1;
        auto& first = p.add (800102, id++, 1);
        std::vector<XCTLCompilableComponent*> blocks { &first };

        for (int i = 0; i < c.readers; ++i)
        {
            blocks.push_back (&p.add (800102, id++, 1));
            Xwire (first, 0, *blocks.back(), 0);
        }

        for (int i = 0; i < c.chain; ++i)
        {
            // The previous block has to be fetched before push_back, because back() means the new
            // block afterwards.
            auto* before = blocks.back();
            blocks.push_back (&p.add (800102, id++, 1));
            Xwire (*before, 0, *blocks.back(), 0);
        }

        Compile run (p);
        ASSERT_TRUE (run.ok) << run.message;

        if (c.readers > 0)
        {
            EXPECT_EQ (first.outputIOBuffers[0], 2);

            // Starts at 1 because blocks[0] is the writer. One output takes one id however many
            // inputs read it, so three readers still leave the highest id at 2.
            for (size_t i = 1; i < blocks.size(); ++i)
                EXPECT_EQ (blocks[i]->inputIOBuffers[0], 2) << i;

            EXPECT_EQ (p.logic()->maxIOBuffer, 2);
        }
        else
        {
            // Sequenced in chain order, each connected output its own id.
            for (size_t i = 0; i + 1 < blocks.size(); ++i)
            {
                // With a chain of 5 there are six blocks: blocks 0 to 4 write ids 2 to 6, and each
                // following block reads the id written just before it.
                EXPECT_EQ (blocks[i]->XgetSequenceNumber(), (int) i);
                EXPECT_EQ (blocks[i]->outputIOBuffers[0], (int) i + 2);
                EXPECT_EQ (blocks[i + 1]->inputIOBuffers[0], (int) i + 2);
            }

            // The last block feeds nobody and falls back to the shared id 1, so the highest id
            // stays at 5 + 1 = 6.
            EXPECT_EQ (blocks.back()->outputIOBuffers[0], 1);
            EXPECT_EQ (p.logic()->maxIOBuffer, c.chain + 1);
        }
    }
}

TEST (XLogicBufferCompile, FeedbackRunsFirstAndSignalOutputsLast)
{
    XLogicScope scope;
    XloadShippedBlocks (scope);
    XLogicProject p;
    auto& sender = p.add (800005, 1, 1);        // UDP output: a signal output
    auto& constant = p.add (800400, 2, 1);
    auto& gate = p.add (800100, 3, 2, 1);
    auto& feedback = p.add (800600, 4, 1);
    auto& invert = p.add (800102, 5, 1);
    // The sender is the first child and is only one wire away from a source, so neither child
    // order nor distance would put it last.
    Xwire (constant, 0, sender, 0);
    Xwire (gate, 0, invert, 0);
    Xwire (invert, 0, feedback, 0);
    Xwire (feedback, 0, gate, 1);           // the loop passes the feedback block

    Compile run (p);
    ASSERT_TRUE (run.ok) << run.message;
    // Sources share the first pass in child order; the feedback block is one.
    EXPECT_EQ (feedback.outputHopCount, 1);
    // The children in order are sender, constant, gate, feedback and invert. The two sources among
    // them take 0 and 1, the sender takes 4 as a signal output, and gate and invert are left with
    // 2 and 3.
    EXPECT_EQ (constant.XgetSequenceNumber(), 0);
    EXPECT_EQ (feedback.XgetSequenceNumber(), 1);
    EXPECT_EQ (sender.XgetSequenceNumber(), 4);
    EXPECT_LT (gate.XgetSequenceNumber(), invert.XgetSequenceNumber());
    EXPECT_EQ (sender.inputIOBuffers[0], constant.outputIOBuffers[0]);
}

TEST (XLogicBufferCompile, SchematicsThatCannotRunAreRefusedWithTheirCode)
{
    struct Case
    {
        const char* name;
        std::function<void (XLogicProject&)> build;
        const char* code;
        const char* logged;
    };

    const Case cases[] = {
        { "a loop without a feedback block", [] (XLogicProject& p) {
              // The source is not wired to anything; gate, a and b feed one another in a ring that
              // holds no feedback block.
              auto& source = p.add (800400, 1, 1);
              auto& a = p.add (800102, 2, 1);
              auto& b = p.add (800102, 3, 1);
              auto& gate = p.add (800100, 4, 2, 1);
              juce::ignoreUnused (source);
              Xwire (gate, 0, a, 0);
              Xwire (a, 0, b, 0);
              Xwire (b, 0, gate, 1);
          }, "CTL0002", "XControlSchematicContainer::xpreCompileSchematic: Invalid Sequence!" },
        { "an output point that is no control-logic point", [] (XLogicProject& p) {
              XaddBlock (*p.logic(), XPassBlock, 1);
              XaddBlock (*p.logic(), XAudioOutputBlock, 2);
          }, "CTL0003", "XCTLCompilableComponent::XgetEmptyOutputIOBuffer: Invalid point type!" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        XLogicScope scope;
        XloadShippedBlocks (scope);
        XLogCapture log;
        XLogicProject p;
        c.build (p);

        Compile run (p);
        EXPECT_FALSE (run.ok);
        EXPECT_EQ (run.status, XRESULT_ERROR);
        EXPECT_EQ (run.message, juce::String ("Internal Error. Code=") + c.code + "\n");
        // The message carries only the code, and CTL0003 also stands for an exhausted pool in the
        // next test, so the logged line is what tells the causes apart.
        EXPECT_TRUE (log.contains (c.logged)) << log.text();
        // A refused compile must also leave the static pool pointer cleared.
        EXPECT_EQ (XCompilableComponent::C_logicIOBufferSequencePtr, nullptr);
    }
}

TEST (XLogicBufferCompile, AnExhaustedPoolRefusesTheSchematic)
{
    XLogicScope scope;
    XLogCapture log;
    XLogicProject p;
    auto& source = XaddBlock (*p.logic(), XSourceBlock, 1);
    auto& sink = XaddBlock (*p.logic(), XSinkBlock, 2);
    Xwire (source, 0, sink, 0);

    // A pool whose empty buffers sit at the top leaves no id for a wire.
    XUniquePelmorAudioIOBufferID audio;
    // 0xFFF2 is 65522, only 13 below 65535, the value expected in highestLogic once the pool has
    // run out.
    XUniquePelmorLogicIOBufferID logic (0xFFF2);
    // The pre-compile takes its ids from these static pointers, so both pools must be in place
    // before the call.
    XCompilableComponent::C_audioIOBufferSequencePtr = &audio;
    XCompilableComponent::C_logicIOBufferSequencePtr = &logic;
    juce::Array<XCTLCompilableComponent*> sequence;
    juce::uint16 blocks = 0, points = 0, highestAudio = 0, highestLogic = 0;
    KavrelResultStatus status = XRESULT_OK;
    juce::String message;

    EXPECT_FALSE (p.logic()->xpreCompileSchematic (sequence, blocks, points, highestAudio, highestLogic, status, message));
    EXPECT_EQ (status, XRESULT_ERROR);
    EXPECT_EQ (message, "Internal Error. Code=CTL0003\n");
    EXPECT_EQ (highestLogic, 65535);
    EXPECT_TRUE (log.contains ("XUniqueLogicIOBufferID::XgetNextIOBufferID: Object ID exceed maximum count")) << log.text();
    // The failing call is expected to clear the logic pointer itself, which is why only the audio
    // pointer is reset by hand. It points to a local pool and must not outlive this test.
    EXPECT_EQ (XCompilableComponent::C_logicIOBufferSequencePtr, nullptr);
    XCompilableComponent::C_audioIOBufferSequencePtr = nullptr;
}
