#pragma once

#include <model/logic/XCTLCompilableUserDefinedComponent.h>
#include <model/logic/XCTLScriptHost.h>

#include "XCTLEvaluationPass.h"

//==============================================================================
/**
    ULUA: a block programmed in Lua. The user counts its logic, numeric and
    binary inputs and outputs; their points are named "1_Logic",
    "2_Numeric", "3_Binary"... in point order (inputs and outputs each
    numbered from 1). When an input changes, the script gets a table of every
    input's last value by name and returns a table of outputs and a debug
    text. Outputs are written when they differ from before (or their buffer
    holds nothing yet) and are never reported; failures go to "Script Error"
    (1) and "Debug Log" (the message), and the first good run after a
    failure reports "Script Error" 0.

    Parameters: 0 "Script Body" (0, 255, 0, 0), the script, replaced from the
    network; 1 "Script Error" and 2 "Debug Log" (9, 255, 0, 1 and 2).

    The script runs on a host made by the installed maker (XCTLScriptHost),
    one per block, made at its first run and kept until the block goes.
*/
class XCTLULUA___CComponent final : public XCTLCompilableUserDefinedComponent
{
public:
    XCTLULUA___CComponent() = default;
    ~XCTLULUA___CComponent() override;

    XCTL_DECLARE_BLOCK_EVALUATION
    XCTL_DECLARE_BLOCK_NETWORK_UPDATE

    static const char* const C_stackMessage;
    static const char* const C_loadMessage;
    static const char* const C_callMessage;
    static const char* const C_resultMessage;
    static const char* const C_noHostText;

private:
    void xfail (XCTLEvaluationPass& pass, const juce::String& message);

    std::unique_ptr<XCTLScriptHost> host;
    std::vector<XCTLScriptHost::Pin> inputPins, outputPins;
    std::vector<XCTLScriptHost::Value> lastInputs, lastOutputs;
    XCTLScriptHost::Outcome outcome;
    juce::String errorTarget, debugTarget;
    juce::String scriptText, lastMessage;
    bool scriptError = false;

    JUCE_DECLARE_NON_COPYABLE (XCTLULUA___CComponent)
};
