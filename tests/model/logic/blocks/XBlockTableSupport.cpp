/*
 * Runs a table of steps against one shipped block in a freshly built project. XrunBlockSteps wires
 * fixture sources and sinks to the block, compiles once and then takes each step through writes,
 * clock, one pass and checks. The helpers make byte values, preset current values, and compare and
 * print results with their types.
 */
#include "XBlockTableSupport.h"

#include <cmath>

juce::var XbytesOf (std::initializer_list<int> bytes)
{
    juce::MemoryBlock block;

    for (auto b : bytes)
    {
        // Each int is cut to its low eight bits, so 255 is kept and 256 would become 0. An empty
        // list gives an empty binary value, not a void one.
        const auto byte = (juce::uint8) b;
        block.append (&byte, 1);
    }

    return juce::var (block);
}

void XsetCurrent (XCTLCompilableComponent& block, int type, int channel, int parameter, const juce::var& value)
{
    ASSERT_TRUE (block.XsetCurrentValue ((juce::uint8) type, (juce::uint8) channel, 0, (juce::uint8) parameter, value));
}

namespace
{
    bool blockTableSupportSameValue (const juce::var& a, const juce::var& b)
    {
        // Bytes match only bytes. If either side is a double, both are compared as doubles, so int
        // 1 matches 1.0, and NaN matches NaN although == would deny it. Otherwise the type must
        // agree too, so true does not match int 1.
        if (a.isBinaryData() || b.isBinaryData())
            return a.isBinaryData() && b.isBinaryData() && XCTLValues::XsameBytes (*a.getBinaryData(), *b.getBinaryData());

        if (a.isDouble() || b.isDouble())
            return (double) a == (double) b || (std::isnan ((double) a) && std::isnan ((double) b));

        return a.equalsWithSameType (b);
    }

    juce::String blockTableSupportDescribe (const juce::var& v)
    {
        if (auto* bytes = v.getBinaryData())
            return "bytes " + juce::String::toHexString (bytes->getData(), (int) bytes->getSize());

        // The type is printed because values of different types can have the same text; ints and
        // strings both show as "other".
        return (v.isBool() ? "bool " : v.isDouble() ? "double " : v.isVoid() ? "void " : "other ") + v.toString();
    }
}

void XrunBlockSteps (const XBlockRig& rig, const std::vector<XBlockStep>& steps)
{
    XLogicScope scope;
    XloadShippedBlocks (scope);
    XLogicProject p;
    auto& block = p.add (rig.kind, 5, rig.inputGroups, rig.outputGroups);
    // Helper ids start at 100 to stay clear of the block's own id 5.
    unsigned short nextID = 100;
    std::vector<XCTLCompilableComponent*> sources;

    // Each fed input gets a buffer of its own to write to; unwired inputs would all share the
    // empty one.
    for (int i = 0; i < rig.fedInputs; ++i)
    {
        auto& source = XaddBlock (*p.logic(), XSourceBlock, nextID++);
        Xwire (source, 0, block, i);
        sources.push_back (&source);
    }

    for (int i = 0; i < rig.sunkOutputs; ++i)
        Xwire (block, i, XaddBlock (*p.logic(), XSinkBlock, nextID++), 0);

    // Runs after wiring but before the compile, so presets are in place when the block is
    // initialised.
    if (rig.prepare)
        rig.prepare (block);

    XLogicRunner runner (*p.project);
    ASSERT_TRUE (runner.XcompileAndInitialise()) << runner.message;
    // Joined with a tail such as "9/255/0/1", this gives the full target of a write or report.
    const juce::String prefix = "/CTL/" + block.XgetModuleDefinitionName() + "/5/";

    // One runner serves all steps, so buffers, parameters and clock carry over and a step may rely
    // on earlier ones.
    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.name);

        for (const auto& [input, value] : step.inputs)
            runner.XwriteBuffer (block.inputIOBuffers[(size_t) input], value);

        for (const auto& write : step.network)
            EXPECT_TRUE (runner.XwriteParameter (prefix + write.key, write.text));

        runner.XadvanceClock (step.advance);
        std::vector<XLogicRunner::Report> expected;

        for (const auto& [key, text] : step.reports)
            expected.emplace_back (prefix + key, juce::String::fromUTF8 (text));

        // The whole list is compared, order included, so a step that names no reports also checks
        // that none were made.
        EXPECT_EQ (runner.XrunPass(), expected);

        for (const auto& [output, value] : step.outputs)
        {
            const int buffer = block.outputIOBuffers[(size_t) output];
            // The set flag is checked first, so an output that was never written cannot pass on
            // its contents alone.
            EXPECT_TRUE (runner.XisBufferSet (buffer)) << "output " << output;
            EXPECT_TRUE (blockTableSupportSameValue (runner.XgetBuffer (buffer), value))
                << "output " << output << ": " << blockTableSupportDescribe (runner.XgetBuffer (buffer)) << ", expected " << blockTableSupportDescribe (value);
        }

        // A step that leaves flagAfter empty skips this check.
        if (step.flagAfter)
            EXPECT_EQ (block.XisProcessingNeeded(), *step.flagAfter);
    }
}
