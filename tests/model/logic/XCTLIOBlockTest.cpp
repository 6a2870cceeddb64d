#include "XCTLTestProxy.h"
#include "XLogicRunnerTestSupport.h"

#include <model/controls/XControlBaseComponent.h>
#include <model/logic/XCTLBinaryIOModuleComponent.h>
#include <model/logic/XCTLLogicIOModuleComponent.h>
#include <model/logic/XCTLNumericIOModuleComponent.h>

#include <optional>

namespace
{
    using CtlioBlockReports = std::vector<XLogicRunner::Report>;

    /** One pass: what reaches the block's input and what the device holds
        before it, and what the pass must give. */
    struct Step
    {
        const char* name;
        std::optional<juce::var> input;         // written to the block's input buffer
        std::optional<juce::var> device;        // reported by the device
        CtlioBlockReports reports;
        juce::var output;                       // the block's output buffer after the pass
        std::vector<juce::var> sent;            // what the proxy was handed in the pass
    };

    juce::var ctlioBlockBytes (std::initializer_list<int> values)
    {
        juce::MemoryBlock block;

        for (auto v : values)
            block.append (&v, 1);

        return juce::var (block);
    }

    /** A block of kind id (component id 5) fed by a fixture source,
        run step by step against a proxy. */
    template <class Block>
    void runSteps (KavrelObjectID id, const std::vector<Step>& steps,
                   const std::function<void (Block&)>& prepare)
    {
        XLogicScope scope;
        XloadShippedBlocks (scope);
        XLogicProject p;
        auto& source = XaddBlock (*p.logic(), XSourceBlock, 1);
        auto& block = p.add<Block> (id, 5, 1);
        Xwire (source, 0, block, 0);
        XCTLTestProxy proxy;
        block.XsetParameterProxy (&proxy);
        prepare (block);

        XLogicRunner runner (*p.project);
        ASSERT_TRUE (runner.XcompileAndInitialise()) << runner.message;
        const int input = block.inputIOBuffers[0], output = block.outputIOBuffers[0];
        ASSERT_EQ (input, 2);
        ASSERT_EQ (output, 1);

        for (const auto& step : steps)
        {
            SCOPED_TRACE (step.name);
            proxy.sent.clear();

            if (step.input)
                runner.XwriteBuffer (input, *step.input);

            if (step.device)
                proxy.report (*step.device);

            EXPECT_EQ (runner.XrunPass(), step.reports);
            EXPECT_TRUE (runner.XgetBuffer (output) == step.output) << runner.XgetBuffer (output).toString();
            ASSERT_EQ (proxy.sent.size(), step.sent.size());

            for (size_t i = 0; i < step.sent.size(); ++i)
                EXPECT_TRUE (proxy.sent[i] == step.sent[i]) << proxy.sent[i].toString();

            EXPECT_FALSE (proxy.forced);
            EXPECT_FALSE (block.XisProcessingNeeded());
        }
    }
}

//==============================================================================
TEST (XCTLIOBlock, LogicValuesGoToTheDeviceAndComeBack)
{
    const juce::String target ("/CTL/LIN____C/5/9/255/0/0");
    const std::vector<Step> steps = {
        { "nothing arrived", {}, {}, {}, {}, {} },
        { "true sends the maximum", true, {}, { { target, "1" } }, true, { 9 } },
        { "an unchanged input is handed on unreported", true, {}, {}, true, { 9 } },
        { "the device's minimum reads false", {}, -3, { { target, "0" } }, false, { -3 } },
        { "it stays false without a report", {}, {}, {}, false, { -3 } },
        { "any other device value reads true", {}, 4, { { target, "1" } }, true, { 9 } },
    };

    runSteps<XCTLLogicIOModuleComponent> (XCTLIOModuleComponent::C_logicIOID, steps, [] (auto& block) {
        block.dspMaximum = 9;
        block.dspMinimum = -3;
    });
}

TEST (XCTLIOBlock, NumbersAreScaledBetweenTheDisplayAndTheDeviceRange)
{
    const juce::String target ("/CTL/NIN____C/5/9/255/0/0");
    const std::vector<Step> steps = {
        { "0.0 on -10..10 is raw 50 of 0..100", 0.0, {}, { { target, "0" } }, 0.0, { 50 } },
        { "an unchanged number is not handed on", 0.0, {}, {}, 0.0, {} },
        { "raw 25 is -5.0", {}, 25, { { target, "-5" } }, -5.0, { 25 } },
        { "the top of the range", 10.0, 25, { { target, "10" }, { target, "-5" } }, -5.0, { 100, 25 } },
        // Reported, but no raw value; the device's value then differs from it.
        { "a NaN always differs", std::numeric_limits<double>::quiet_NaN(), {},
          { { target, "nan" }, { target, "-5" } }, -5.0, { 25 } },
    };

    runSteps<XCTLNumericIOModuleComponent> (XCTLIOModuleComponent::C_numericIOID, steps, [] (auto& block) {
        block.dspMaximum = 100;
        block.dspMinimum = 0;
        block.uiMaximum = 10.0;
        block.uiMinimum = -10.0;
        // The starting value comes from the current values.
        ASSERT_TRUE (block.XsetCurrentValue (9, 255, 0, 0, 3.0));
    });
}

TEST (XCTLIOBlock, AZeroWidthRangeForwardsNothing)
{
    const juce::String target ("/CTL/NIN____C/5/9/255/0/0");
    const std::vector<Step> steps = {
        { "input with no display range", 4.0, {}, { { target, "4" } }, 4.0, {} },
    };

    runSteps<XCTLNumericIOModuleComponent> (XCTLIOModuleComponent::C_numericIOID, steps, [] (auto& block) {
        block.dspMaximum = 0;
        block.dspMinimum = 0;
        block.uiMaximum = 2.0;
        block.uiMinimum = 2.0;
    });
}

TEST (XCTLIOBlock, BytesPassUncomparedAndReportAsHex)
{
    const juce::String target ("/CTL/BIN____C/5/9/255/0/0");
    const std::vector<Step> steps = {
        { "41 0d ff", ctlioBlockBytes ({ 0x41, 0x0d, 0xff }), {}, { { target, "410dff" } }, ctlioBlockBytes ({ 0x41, 0x0d, 0xff }),
          { ctlioBlockBytes ({ 0x41, 0x0d, 0xff }) } },
        { "the same bytes again", ctlioBlockBytes ({ 0x41, 0x0d, 0xff }), {}, { { target, "410dff" } }, ctlioBlockBytes ({ 0x41, 0x0d, 0xff }),
          { ctlioBlockBytes ({ 0x41, 0x0d, 0xff }) } },
        { "a number is no byte stream", 5, {}, {}, ctlioBlockBytes ({ 0x41, 0x0d, 0xff }), {} },
        { "the device's bytes on every pass", {}, ctlioBlockBytes ({ 0x00 }), { { target, "00" } }, ctlioBlockBytes ({ 0x00 }), {} },
        { "and again", {}, {}, { { target, "00" } }, ctlioBlockBytes ({ 0x00 }), {} },
    };

    runSteps<XCTLBinaryIOModuleComponent> (XCTLIOModuleComponent::C_binaryIOID, steps, [] (auto&) {});
}

TEST (XCTLIOBlock, WithoutAProxyOrAnInputNothingHappens)
{
    XLogicScope scope;
    XloadShippedBlocks (scope);
    XLogicProject p;
    auto& alone = p.add<XCTLLogicIOModuleComponent> (XCTLIOModuleComponent::C_logicIOID, 5, 1);
    auto& unbound = p.add<XCTLNumericIOModuleComponent> (XCTLIOModuleComponent::C_numericIOID, 6, 1);
    XCTLTestProxy proxy;
    alone.XsetParameterProxy (&proxy);
    alone.dspMaximum = 1;
    alone.dspMinimum = 0;

    XLogicRunner runner (*p.project);
    ASSERT_TRUE (runner.XcompileAndInitialise()) << runner.message;
    EXPECT_EQ (alone.inputIOBuffers[0], 0);
    EXPECT_EQ (unbound.inputIOBuffers[0], 0);

    // Buffer 0 is never written by a block; a stray write is still ignored.
    runner.XwriteBuffer (0, true);
    EXPECT_TRUE (runner.XrunPass().empty());
    EXPECT_TRUE (proxy.sent.empty());
    EXPECT_FALSE (alone.XisProcessingNeeded());
    EXPECT_FALSE (unbound.XisProcessingNeeded());

    // A parameter from the network raises the flag of the block it names.
    EXPECT_TRUE (runner.XwriteParameter ("/CTL/NIN____C/6/9/255/0/0", "1.5"));
    EXPECT_TRUE (unbound.XisProcessingNeeded());
    EXPECT_FALSE (alone.XisProcessingNeeded());

    for (const char* wrong : { "/CTL/NIN____C/5/9/255/0/0", "/DSP/NIN____C/6/9/255/0/0", "/CTL/NIN____C/6/9/256/0/0",
                               "/CTL/NIN____C/6/9/255/0", "/CTL/NIN____C/x/9/255/0/0" })
        EXPECT_FALSE (runner.XwriteParameter (wrong, "1")) << wrong;
}

//==============================================================================
TEST (XCTLIOBlock, ADroppedControlChoosesItsKindAndRange)
{
    XLogicScope scope;
    XloadShippedBlocks (scope);
    juce::ScopedJuceInitialiser_GUI messageThread;

    struct Case { int minimum, maximum; KavrelObjectID kind; bool logicTakesIt; };
    const Case cases[] = {
        { 0, 1, XCTLIOModuleComponent::C_logicIOID, true },
        { -5, -4, XCTLIOModuleComponent::C_logicIOID, true },
        { 0, 2, XCTLIOModuleComponent::C_numericIOID, false },
        { -2147483647, 2147483647, XCTLIOModuleComponent::C_numericIOID, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.maximum);
        auto control = XmakeComponent<XControlBaseComponent> (nullptr, 112000);
        control->uiMin = c.minimum;
        control->uiMax = c.maximum;
        EXPECT_EQ (XCTLIOModuleComponent::XchooseKindForControl (*control), c.kind);

        auto logic = XmakeComponent<XCTLLogicIOModuleComponent> (nullptr, XCTLIOModuleComponent::C_logicIOID);
        EXPECT_EQ (logic->XcheckDSPRange (control.get()), c.logicTakesIt);
        EXPECT_EQ (logic->XupdateDSPRange (control.get()), c.logicTakesIt);
        EXPECT_EQ (logic->dspMaximum, c.logicTakesIt ? c.maximum : 2147483647);

        auto numeric = XmakeComponent<XCTLNumericIOModuleComponent> (nullptr, XCTLIOModuleComponent::C_numericIOID);
        EXPECT_TRUE (numeric->XupdateDSPRange (control.get()));
        EXPECT_EQ (numeric->dspMinimum, c.minimum);
        EXPECT_FALSE (numeric->XupdateDSPRange (nullptr));
    }
}

TEST (XCTLIOBlock, RangesAreWrittenSoTheyReadBackTheSame)
{
    XLogicScope scope;
    XloadShippedBlocks (scope);
    auto block = XmakeByFactory<XCTLNumericIOModuleComponent> (XCTLIOModuleComponent::C_numericIOID);
    ASSERT_NE (block, nullptr);

    // Untouched ranges keep every digit, so a range is never cut short.
    auto text = XattributesOf (*block);
    EXPECT_TRUE (text.endsWith (" UI_MAX=\"2147483647\" UI_MIN=\"-2147483647\" UI_STEP=\"2147483647\""
                                " DSP_MAX=\"2147483647\" DSP_MIN=\"-2147483647\"")) << text;

    block->uiMaximum = 0.1;
    block->uiMinimum = -1.0 / 3.0;
    block->uiStep = 1.0e-7;
    text = XattributesOf (*block);
    EXPECT_TRUE (text.contains (" UI_MAX=\"0.1\" UI_MIN=\"-0.3333333333333333\" UI_STEP=\"1e-07\"")) << text;
    auto reread = XexpectRoundTrip (*block);
    EXPECT_EQ (reread->uiMinimum, -1.0 / 3.0);
    EXPECT_EQ (reread->uiStep, 1.0e-7);
}
