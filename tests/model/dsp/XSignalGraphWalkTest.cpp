/*
 * Builds small module graphs in memory and checks how the compile walk numbers hops and how buffer
 * numbers are handed out afterwards. A rig holds the definitions, the schematic and both number
 * pools. Modules are added first and then wired, because a wire names its ends by component id.
 * walk() alone settles hop counts and the compiled marks, while compile() runs it inside a pool
 * scope and then assigns buffers in rising hop order. The pools are reached through static
 * pointers, so assignment works on whichever pools the current scope has set.
 */
#include "XDSPTestSupport.h"

#include <model/compilable/XCompilableLink.h>
#include <model/container/XBaseContainer.h>

#include <base/parameters/XUniqueAudioIOBufferID.h>
#include <base/parameters/XUniqueLogicIOBufferID.h>

namespace
{
    constexpr KavrelObjectID signalGraphWalkGeneration = 800;
    // Unconnected inputs share 4096 and unconnected outputs share 4097, so the first number for a
    // real connection is 4098. The third one handed out is then firstGeneral + 2 = 4100.
    constexpr juce::uint16 firstGeneral = 4098, emptyIn = 4096, emptyOut = 4097;

    /** A DSP module that may be a source and counts the walks reaching it. */
    class XWalkModule : public XTestDSPModule
    {
    public:
        bool XisSource() override   { return source; }

        bool XcompileObject() override
        {
            // Counted before the base call, so a walk that ends without compiling the module
            // counts too.
            ++walks;
            return XTestDSPModule::XcompileObject();
        }

        bool source = false;
        int walks = 0;
    };

    /** A schematic of GEN_TEST modules on the main family, compiled as the
        schematic compile drives the walk: reset, walk from the sources and
        the modules without a connected input, assign by hop count. */
    struct Rig
    {
        /** GEN_TEST has one input and one output per channel. */
        XWalkModule& add (int channels, bool source = false)
        {
            auto module = XmakeModule<XWalkModule> (signalGraphWalkGeneration, channels, 0);
            // Taken before the module joins the list, so ids run from 1 in the order of adding.
            module->componentID = (unsigned short) (modules.size() + 1);
            module->source = source;
            auto& added = *module;
            // The schematic takes the pointer over; the list keeps plain pointers that are valid
            // only as long as the schematic holds the modules.
            schematic->XaddChild (module.release());
            modules.push_back (&added);
            return added;
        }

        XCompilableLink& wire (XWalkModule& from, int output, XWalkModule& to, int input)
        {
            auto* link = dynamic_cast<XCompilableLink*> (from.outputPoints[output]->XcreateNewOutputLink (
                from.componentID, output, to.componentID, input));
            EXPECT_NE (link, nullptr);
            return *link;
        }

        void walk()
        {
            // All modules are reset before the first one is walked. A walk runs on into modules
            // downstream, so resetting inside the second loop would wipe results already reached.
            for (auto* module : modules)
                module->XresetCompileState();

            for (auto* module : modules)
            {
                // One connected input is enough to make a module wait for a walk from upstream,
                // even if its other inputs are open.
                bool fed = false;

                for (auto* point : module->inputPoints)
                    fed = fed || point->ioConnected;

                if (module->XisSource() || ! fed)
                    module->XcompileObject();
            }
        }

        void compile()
        {
            // Stays in force until compile() returns, as the assignments below draw their numbers
            // from these pools.
            XCompilePoolScope pools (audio, logic);
            walk();

            // A source has hop count 1, and a path without a loop cannot hold more modules than
            // the rig, so this range reaches each compiled module. Modules with equal hop counts
            // are placed in the order they were added.
            for (int hop = 1; hop <= (int) modules.size(); ++hop)
                for (auto* module : modules)
                    if (module->outputHopCount == hop)
                    {
                        module->readyForAssignment = true;
                        sequence.push_back (module);
                        module->XassignIOBuffer (hop, highestAudio, highestLogic);
                    }
        }

        static juce::uint16 out (XWalkModule& module, int o = 0)
        {
            return dynamic_cast<XCompilableIO&> (*module.outputPoints[o]).ioBuffer;
        }

        static juce::uint16 in (XWalkModule& module, int i)
        {
            return dynamic_cast<XCompilableIO&> (*module.inputPoints[i]).ioBuffer;
        }

        // Declared before the schematic, so the definitions exist before any module is made and
        // are destroyed after the modules are gone.
        XDSPScope scope;
        std::unique_ptr<XTestContainer> schematic = XmakeContainer (1000, 1000);
        XUniquePelmorAudioIOBufferID audio;
        XUniquePelmorLogicIOBufferID logic;
        std::vector<XWalkModule*> modules;
        std::vector<XWalkModule*> sequence;
        juce::uint16 highestAudio = 0, highestLogic = 0;
    };
}

TEST (XSignalGraphWalk, HopCountIsOneMoreThanTheLongestPathFromASource)
{
    {
        Rig rig;
        auto& s = rig.add (1, true);
        auto& a = rig.add (1);
        auto& b = rig.add (1);
        rig.wire (s, 0, a, 0);
        rig.wire (a, 0, b, 0);
        rig.walk();
        EXPECT_EQ (s.outputHopCount, 1);
        EXPECT_EQ (a.outputHopCount, 2);
        EXPECT_EQ (b.outputHopCount, 3);
        EXPECT_TRUE (s.compiled && a.compiled && b.compiled);
    }

    {
        // m stands before the chain, so the walk from s reaches it before its
        // second source: it stays uncompiled until the chain arrives.
        Rig rig;
        auto& s = rig.add (1, true);
        auto& m = rig.add (2);
        auto& a = rig.add (1);
        auto& b = rig.add (1);
        rig.wire (s, 0, m, 0);
        rig.wire (s, 0, a, 0);
        rig.wire (a, 0, b, 0);
        rig.wire (b, 0, m, 1);
        rig.walk();
        EXPECT_EQ (b.outputHopCount, 3);
        // The direct wire from s alone would give 2; the longer way over a and b gives 3 + 1 = 4.
        EXPECT_EQ (m.outputHopCount, 4);
        EXPECT_TRUE (m.compiled);
        EXPECT_EQ (m.walks, 2);
    }
}

TEST (XSignalGraphWalk, TwoOutputsIntoOneModuleWalkItOnce)
{
    Rig rig;
    auto& s = rig.add (2, true);
    auto& m = rig.add (2);
    rig.wire (s, 0, m, 0);
    rig.wire (s, 1, m, 1);
    rig.walk();
    // Both inputs hang on the same source, so a single walk finds them both known. One walk per
    // wire would make this 2.
    EXPECT_EQ (m.walks, 1);
    EXPECT_TRUE (m.compiled);
    EXPECT_EQ (m.outputHopCount, 2);
}

TEST (XSignalGraphWalk, DiamondReusesTheSourceBufferOnceItsLastReaderIsPlaced)
{
    Rig rig;
    auto& s = rig.add (1, true);
    auto& a = rig.add (1);
    auto& b = rig.add (1);
    auto& c = rig.add (2);
    rig.wire (s, 0, a, 0);
    rig.wire (s, 0, b, 0);
    auto& ac = rig.wire (a, 0, c, 0);
    rig.wire (b, 0, c, 1);
    auto& sink = rig.add (1);
    auto& last = rig.add (1);
    rig.wire (c, 0, sink, 0);
    // Gives sink a connected output. Without this wire, sink's output would take the shared number
    // 4097 and show nothing about reuse.
    rig.wire (sink, 0, last, 0);
    rig.compile();

    EXPECT_EQ (rig.sequence, (std::vector<XWalkModule*> { &s, &a, &b, &c, &sink, &last }));
    EXPECT_EQ (Rig::out (s), firstGeneral);
    EXPECT_EQ (Rig::out (a), firstGeneral + 1);
    EXPECT_EQ (Rig::out (b), firstGeneral + 2);
    // S holds 4098, a 4099 and b 4100. Once b, the second reader of s, is placed, 4098 is free
    // again and goes to c.
    EXPECT_EQ (Rig::out (c), firstGeneral);
    EXPECT_EQ (Rig::in (c, 0), firstGeneral + 1);
    EXPECT_EQ (Rig::in (c, 1), firstGeneral + 2);
    EXPECT_EQ (ac.ioBuffer, firstGeneral + 1);
    EXPECT_TRUE (ac.released);

    // A and B were given back after C's output was numbered.
    EXPECT_EQ (Rig::out (sink), firstGeneral + 1);
    EXPECT_EQ (Rig::in (sink, 0), firstGeneral);
    EXPECT_EQ (XCompilableComponent::C_audioIOBufferSequencePtr, nullptr);
    EXPECT_EQ (XCompilableComponent::C_logicIOBufferSequencePtr, nullptr);
}

TEST (XSignalGraphWalk, UnconnectedPointsShareTheEmptyNumbers)
{
    Rig rig;
    auto& s = rig.add (2, true);
    auto& m = rig.add (3);
    rig.wire (s, 0, m, 1);
    rig.compile();

    EXPECT_EQ (Rig::in (s, 0), emptyIn);
    EXPECT_EQ (Rig::in (s, 1), emptyIn);
    EXPECT_EQ (Rig::in (m, 0), emptyIn);
    EXPECT_EQ (Rig::in (m, 2), emptyIn);
    EXPECT_EQ (Rig::out (s, 1), emptyOut);
    EXPECT_EQ (Rig::out (m, 0), emptyOut);
    EXPECT_EQ (Rig::out (m, 1), emptyOut);
    // The open points used up no general number, so the single wire still gets 4098.
    EXPECT_EQ (Rig::out (s, 0), firstGeneral);
    EXPECT_EQ (Rig::in (m, 1), firstGeneral);
}

TEST (XSignalGraphWalk, AssignmentNeedsTheHopCountAndTheReadyMark)
{
    Rig rig;
    auto& s = rig.add (1, true);
    // Opened by hand because this case calls walk() and XassignIOBuffer directly instead of
    // compile().
    XCompilePoolScope pools (rig.audio, rig.logic);
    rig.walk();

    s.readyForAssignment = true;
    s.XassignIOBuffer (2, rig.highestAudio, rig.highestLogic);
    EXPECT_EQ (Rig::out (s), XCompilableIO::C_noBuffer);

    XLogCapture log (XLOG_ERROR);
    // The hop count now matches, 1 against 1, so the missing mark alone stops the assignment.
    s.readyForAssignment = false;
    s.XassignIOBuffer (1, rig.highestAudio, rig.highestLogic);
    EXPECT_EQ (Rig::out (s), XCompilableIO::C_noBuffer);
    EXPECT_TRUE (log.contains ("XCompilableComponent::XassignIOBuffer: Module not ready for assignment"));
}

TEST (XSignalGraphWalk, ALoopWithoutAFeedbackModuleNeverCompiles)
{
    Rig rig;
    auto& s = rig.add (1, true);
    auto& a = rig.add (2);
    auto& b = rig.add (1);
    rig.wire (s, 0, a, 0);
    rig.wire (a, 0, b, 0);
    // Closes the loop: a waits for b on its second input, and b waits for a.
    rig.wire (b, 0, a, 1);
    rig.walk();
    // The source's walk ends in the loop, so the source reports failure too.
    EXPECT_EQ (s.outputHopCount, 1);
    EXPECT_FALSE (s.compiled);
    EXPECT_FALSE (a.compiled);
    EXPECT_FALSE (b.compiled);
    // The value -1 means that no hop count was settled, because the walk did not get past a.
    EXPECT_EQ (b.outputHopCount, -1);
}

TEST (XSignalGraphWalk, LinkLoopCheckFindsTheOriginDownstream)
{
    Rig rig;
    auto& a = rig.add (1);
    auto& b = rig.add (1);
    auto& c = rig.add (1);
    rig.wire (a, 0, b, 0);

    // A new wire from b back to a would close a loop; one from b to c not.
    EXPECT_FALSE (a.XcheckLinkLoop (&b, true, 1));
    // The result is true when no loop is found. The search starts at c, which has no outgoing
    // wire, so it cannot arrive at b.
    EXPECT_TRUE (c.XcheckLinkLoop (&b, true, 2));

    // A module already visited with this pass mark is not walked again.
    EXPECT_TRUE (a.XcheckLinkLoop (&b, true, 1));
    // A fresh mark finds the loop again. The true result just above comes from the old mark 1, so
    // a check can be relied on only with a mark not used before.
    EXPECT_FALSE (a.XcheckLinkLoop (&b, true, 3));
}

TEST (XSignalGraphWalk, PoolScopeClearsThePoolsOnEveryWayOut)
{
    XUniquePelmorAudioIOBufferID audio;
    XUniquePelmorLogicIOBufferID logic;

    try
    {
        XCompilePoolScope pools (audio, logic);
        EXPECT_EQ (XCompilableComponent::C_audioIOBufferSequencePtr, &audio);
        EXPECT_EQ (XCompilableComponent::C_logicIOBufferSequencePtr, &logic);
        // Leaves the block by unwinding, so only the destructor of the scope can clear the two
        // pointers.
        throw std::runtime_error ("compile abandoned");
    }
    catch (const std::runtime_error&) {}

    EXPECT_EQ (XCompilableComponent::C_audioIOBufferSequencePtr, nullptr);
    EXPECT_EQ (XCompilableComponent::C_logicIOBufferSequencePtr, nullptr);
}
