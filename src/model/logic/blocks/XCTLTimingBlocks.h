#pragma once

#include <model/logic/XCTLCompilableComponent.h>

#include "XCTLEvaluationPass.h"

//==============================================================================
/*
    Logic blocks whose output depends on time or on the history of their
    inputs. Times are milliseconds of XCTLClock, read once per evaluation; a
    due event takes effect in the first evaluation at or after its time, so
    the timed blocks keep asking for evaluations while anything is pending.

    Network updates are taken on channel 255 or a channel below the input
    count; a per-channel value on channel 255 only raises the flag.
*/

//==============================================================================
/**
    LDELAY: per channel, a change to 1 shows at the output after "On Time"
    (2), a change to 0 after "Off Time" (3). Scheduled events are never
    cancelled; of the events due together the latest decides, a switch-on
    winning a tie.

    Parameters: 0 "In State", 1 "Out State" per channel; 2 and 3 settings.
*/
class XCTLLDELAY_CComponent final : public XCTLCompilableComponent
{
public:
    XCTL_DECLARE_BLOCK_EVALUATION
    bool XneedToProcessModule (const juce::uint8* changedFlags) override;
    XCTL_DECLARE_BLOCK_NETWORK_UPDATE

private:
    XCTLTargetList inputTargets, outputTargets;
    std::vector<juce::uint8> lastInputStates, lastOutputStates;
    int onTime = 0, offTime = 0;
    std::vector<std::vector<juce::int64>> onQueues, offQueues;
};

//==============================================================================
/**
    LTIMER: while "Start Timer" (1) is on, a pulse of 1 for one evaluation
    after each "Trigger Time" (2); the evaluation ending a pulse arms the next.

    Parameters: 0 "Out State"; 1 and 2 settings.
*/
class XCTLLTIMER_CComponent final : public XCTLCompilableComponent
{
public:
    XCTL_DECLARE_BLOCK_EVALUATION
    bool XneedToProcessModule (const juce::uint8* changedFlags) override;
    XCTL_DECLARE_BLOCK_NETWORK_UPDATE

private:
    juce::String outputTarget;
    bool running = false, pulseActive = false;
    int period = 0;
    juce::int64 deadline = 0;
};

//==============================================================================
/**
    LTRIG: each rising edge on any input queues one pulse of "Pulse Width" (2)
    on the single output, pulses at least one width apart.

    Parameters: 0 "In State" per input, 1 "Out State", 2 setting.
*/
class XCTLLTRIG__CComponent final : public XCTLCompilableComponent
{
public:
    XCTL_DECLARE_BLOCK_EVALUATION
    bool XneedToProcessModule (const juce::uint8* changedFlags) override;
    XCTL_DECLARE_BLOCK_NETWORK_UPDATE

private:
    XCTLTargetList inputTargets;
    std::vector<juce::uint8> lastInputStates;
    juce::String outputTarget;
    bool lastOutputState = false;
    int pulseWidth = 200;
    std::vector<juce::int64> onTimes, offTimes;
    juce::int64 lastOffTime = 0;
};

//==============================================================================
/**
    LFLICK: per channel, the output follows an input change only once the
    input has held it for "Filter Delay Time (s)" (2).

    Parameters: 0 "In State", 1 "Out State" per channel; 2 setting.
*/
class XCTLLFLICK_CComponent final : public XCTLCompilableComponent
{
public:
    XCTL_DECLARE_BLOCK_EVALUATION
    bool XneedToProcessModule (const juce::uint8* changedFlags) override;
    XCTL_DECLARE_BLOCK_NETWORK_UPDATE

private:
    XCTLTargetList inputTargets, outputTargets;
    std::vector<juce::uint8> lastInputStates, lastOutputStates, candidateStates;
    std::vector<juce::int64> pendingDue;
    int filterDelay = 0;
};

//==============================================================================
/**
    LFLIPF: a set-reset flip-flop with a toggle input, its state kept by the
    controller ("State", 5, 255, 0, 4). Each rising edge writes and reports
    the output; Set, Reset and Trigger are taken in that order.

    Parameters: 0 "Set State", 1 "Reset State", 2 "Trigger State", 4 "State".
*/
class XCTLLFLIPF_CComponent final : public XCTLCompilableComponent
{
public:
    XCTL_DECLARE_BLOCK_EVALUATION
    XCTL_DECLARE_BLOCK_NETWORK_UPDATE

private:
    juce::String inputTargets[3], stateTarget;
    juce::uint8 lastStates[3] {};
    bool state = false;
};
