#pragma once

#include "logic/XLogicRunnerTestSupport.h"

#include <model/logic/blocks/XCTLEvaluationPass.h>

#include <functional>
#include <optional>

//==============================================================================
/*
    Table-driven passes over one block of a shipped kind (component id 5):
    each of its first inputs is fed by a fixture source whose buffer the test
    writes, each of its first outputs feeds a fixture sink so that it has a
    buffer of its own. A step writes inputs, network parameters and moves the
    clock, runs one pass and checks the report pairs and the outputs.
*/

/** Bytes as a value. */
juce::var XbytesOf (std::initializer_list<int> bytes);

/** One parameter write from the network: the target's tail after the
    component id ("9/255/0/1") and the value text. */
struct XNetworkWrite
{
    const char* key;
    const char* text;
};

struct XBlockStep
{
    const char* name;
    std::vector<std::pair<int, juce::var>> inputs;      ///< input index, value
    std::vector<XNetworkWrite> network;
    juce::int64 advance = 0;                            ///< clock step before the pass
    std::vector<std::pair<const char*, const char*>> reports;  ///< target tail, text
    std::vector<std::pair<int, juce::var>> outputs;     ///< output index, value after the pass
    std::optional<bool> flagAfter;                      ///< the needs-processing flag after the pass
};

struct XBlockRig
{
    KavrelObjectID kind;
    int inputGroups = 1, outputGroups = 1;              ///< channel and aux counts
    int fedInputs = 1, sunkOutputs = 1;
    std::function<void (XCTLCompilableComponent&)> prepare = {};
};

/** Builds the rig, compiles, initialises and runs the steps; failures are
    reported as test failures with the step's name. */
void XrunBlockSteps (const XBlockRig& rig, const std::vector<XBlockStep>& steps);

/** Sets current value key (type, channel, 0, parameter) of block. */
void XsetCurrent (XCTLCompilableComponent& block, int type, int channel, int parameter, const juce::var& value);
