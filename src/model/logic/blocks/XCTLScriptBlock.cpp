/*
 * Runs a user script as a block: changed input buffers are gathered into remembered values, the
 * script host is run on all of them, and the outputs it returns are written where they differ. The
 * pins, built at initialisation, fix the order shared by buffers, remembered values and host
 * results, so index k means the same point in each. A failed run leaves the outputs as they were
 * and goes through xfail to the error and debug targets; the next good run takes the error back.
 * The script text is replaced and read under the block lock.
 */
#include "XCTLScriptBlock.h"

#include <base/utilities/XUtility.h>

// The stack message is reported as it stands; the load, call and result messages get a detail
// appended, and end in a line break so that it starts on its own line.
const char* const XCTLULUA___CComponent::C_stackMessage =
    "Error : Lua stack error! Stack not empty when starting the script!\n\nScript aborted!";
const char* const XCTLULUA___CComponent::C_loadMessage = "Error : Lua LoadString error detected in Script!\n\nScript aborted!\n";
const char* const XCTLULUA___CComponent::C_callMessage = "Error : Lua pcall error detected in Script!\n\nScript aborted!\n";
const char* const XCTLULUA___CComponent::C_resultMessage = "Error : Expecting script to return a table and a debug string!\n";
const char* const XCTLULUA___CComponent::C_noHostText = "no Lua runtime";

namespace
{
    using CtlScriptBlockKind = XCTLScriptHost::PinKind;

    /** The pins of counts (logic, numeric, binary) in point order, numbered
        from 1, at most one buffer table's worth. */
    std::vector<XCTLScriptHost::Pin> makePins (const int (&counts)[3])
    {
        static const char* const suffixes[] = { "_Logic", "_Numeric", "_Binary" };
        static const CtlScriptBlockKind kinds[] = { CtlScriptBlockKind::logic, CtlScriptBlockKind::number, CtlScriptBlockKind::bytes };
        std::vector<XCTLScriptHost::Pin> pins;

        // Numbering runs on across the kinds: counts of 2, 1 and 0 give 1_Logic, 2_Logic and
        // 3_Numeric. Pins beyond the buffer limit are dropped, so each pin has a buffer index
        // below it.
        for (int kind = 0; kind < 3; ++kind)
            for (int i = 0; i < counts[kind] && (int) pins.size() < XCTLCompilableComponent::C_maxIOBuffers; ++i)
                pins.push_back ({ juce::String ((int) pins.size() + 1) + suffixes[kind], kinds[kind] });

        return pins;
    }

    // Compares just the field that belongs to the kind; the other fields of a value carry no
    // meaning for that pin.
    bool ctlScriptBlockSameValue (CtlScriptBlockKind kind, const XCTLScriptHost::Value& a, const XCTLScriptHost::Value& b)
    {
        switch (kind)
        {
            case CtlScriptBlockKind::logic:   return a.logic == b.logic;
            case CtlScriptBlockKind::number:  return a.number == b.number;
            case CtlScriptBlockKind::bytes:   return XCTLValues::XsameBytes (a.bytes, b.bytes);
        }

        return false;
    }

    juce::var asVar (CtlScriptBlockKind kind, const XCTLScriptHost::Value& value)
    {
        switch (kind)
        {
            case CtlScriptBlockKind::logic:   return value.logic;
            case CtlScriptBlockKind::number:  return value.number;
            case CtlScriptBlockKind::bytes:   return value.bytes;
        }

        return {};
    }
}

//==============================================================================
XCTLULUA___CComponent::~XCTLULUA___CComponent() = default;

void XCTLULUA___CComponent::XinitializeProcessControl()
{
    XcleanupProcessControl();
    // Logic, numeric, byte stream: makePins relies on this order to name the pins and assign their
    // kinds.
    const int ins[3] = { numUserIn[XIOTYPE_CTL_LOGIC], numUserIn[XIOTYPE_CTL_NUMERIC], numUserIn[XIOTYPE_CTL_BYTE_STREAM] };
    const int outs[3] = { numUserOut[XIOTYPE_CTL_LOGIC], numUserOut[XIOTYPE_CTL_NUMERIC],
                          numUserOut[XIOTYPE_CTL_BYTE_STREAM] };
    inputPins = makePins (ins);
    outputPins = makePins (outs);
    // One entry per pin, starting at default values rather than the stored ones; the script sees
    // these defaults for inputs that have not changed yet.
    lastInputs = std::vector<XCTLScriptHost::Value> (inputPins.size());
    lastOutputs = std::vector<XCTLScriptHost::Value> (outputPins.size());
    errorTarget = XmakeTargetString (XmakeParameterKey (9, 255, 0, 1));
    debugTarget = XmakeTargetString (XmakeParameterKey (9, 255, 0, 2));
    const auto script = XCTLValues::XreadCurrent (*this, XmakeParameterKey (0, 255, 0, 0));
    // A parameter without a value gives an empty script. The text goes through the same conversion
    // as one arriving from the network.
    scriptText = XUtility::XreplaceEscapedCRtoStringCR (script.isVoid() ? juce::String() : script.toString());
    scriptError = false;
    // An empty message here means that an empty debug text from the first good run is not
    // reported.
    lastMessage = XUtility::C_stringEmpty;
    XCTLCompilableUserDefinedComponent::XinitializeProcessControl();
}

// The script host is not released here, so one that was already made serves again after the next
// initialisation.
void XCTLULUA___CComponent::XcleanupProcessControl()
{
    inputPins.clear();
    outputPins.clear();
    lastInputs.clear();
    lastOutputs.clear();
    scriptText = {};
    lastMessage = {};
    scriptError = false;
}

void XCTLULUA___CComponent::XupdateModuleParamFromNetwork (juce::uint8 channel, juce::uint8, juce::uint8 parameter,
                                                           juce::String value)
{
    // Only the script itself, parameter 0 on channel 255, is accepted; other updates are dropped.
    if (channel != 255 || parameter != 0)
        return;

    // The pass reads the script under the same lock.
    const juce::ScopedLock sl (XgetBlockLock());
    scriptText = XUtility::XreplaceEscapedCRtoStringCR (value);
    xsetProcessingNeeded (true);
}

void XCTLULUA___CComponent::xfail (XCTLEvaluationPass& pass, const juce::String& message)
{
    // Keeping the message lets the next good run see that its debug text differs and report it;
    // the flag makes that run clear the error. Callers return right after this, before any output
    // is written.
    lastMessage = message;
    scriptError = true;
    pass.Xreport (errorTarget, XUtility::C_string1);
    pass.Xreport (debugTarget, lastMessage);
}

void XCTLULUA___CComponent::XprocessControlModule (juce::var** values, juce::uint8* setFlags, juce::uint8* changedFlags,
                                                   int, juce::Array<juce::String*>& targets, juce::StringArray& texts)
{
    XCTLLockedEvaluationPass pass (*this, values, setFlags, changedFlags, targets, texts);
    bool anyChange = false;

    for (size_t k = 0; k < inputPins.size(); ++k)
    {
        const int b = XgetInputBuffer ((int) k);

        // Unchanged inputs keep their remembered value, so the script gets the full set of inputs
        // and not just the new ones.
        if (! pass.XisChanged (b))
            continue;

        auto& last = lastInputs[k];

        switch (inputPins[k].kind)
        {
            case CtlScriptBlockKind::logic:   last.logic = pass.XreadBool (b); break;
            case CtlScriptBlockKind::number:  last.number = pass.XreadDouble (b); break;
            case CtlScriptBlockKind::bytes:
                // A buffer without binary data keeps the old bytes, and the continue skips
                // anyChange, so it does not start the script by itself.
                if (auto* bytes = pass.Xread (b).getBinaryData())
                    XCTLValues::XcopyInto (last.bytes, *bytes);
                else
                    continue;
                break;
        }

        anyChange = true;
    }

    // A raised flag is not enough to run the script: without a changed input the pass ends here,
    // and a newly received text is used from the next input change on.
    if (! anyChange)
    {
        xsetProcessingNeeded (false);
        return;
    }

    // The host is made on the first run that needs it and then reused. If making it fails, the
    // next pass with a changed input tries again.
    if (host == nullptr)
        host = XCTLScriptHost::Xmake();

    if (host == nullptr)
        return xfail (pass, C_loadMessage + juce::String (C_noHostText));

    // The block lock is held while the script runs, so an update of its text waits until the pass
    // is over.
    host->Xrun (scriptText, inputPins, lastInputs, outputPins, outcome);

    switch (outcome.failure)
    {
        case XCTLScriptHost::Failure::none:
            break;
        case XCTLScriptHost::Failure::stackNotEmpty:
            return xfail (pass, C_stackMessage);
        case XCTLScriptHost::Failure::load:
            return xfail (pass, C_loadMessage + outcome.errorText);
        case XCTLScriptHost::Failure::call:
            return xfail (pass, C_callMessage + outcome.errorText);
        case XCTLScriptHost::Failure::results:
        {
            // Indexed by the problem's enum value, so the texts must stay in the order of that
            // enum.
            static const char* const problems[] = { "Table or debug string not found!", "Table not found!",
                                                    "Debug string not found!" };
            return xfail (pass, C_resultMessage + juce::String (problems[(int) outcome.problem]));
        }
    }

    for (size_t k = 0; k < outputPins.size(); ++k)
    {
        const int b = XgetOutputBuffer ((int) k);
        const CtlScriptBlockKind kind = outputPins[k].kind;

        // An output the host did not take keeps its last value. An equal value is skipped only if
        // the buffer is already set: a first result of false equals the default, yet is written
        // because the buffer is still empty.
        if (! outcome.taken[k] || (pass.XisSet (b) && ctlScriptBlockSameValue (kind, outcome.outputs[k], lastOutputs[k])))
            continue;

        auto& last = lastOutputs[k];
        last.logic = outcome.outputs[k].logic;
        last.number = outcome.outputs[k].number;
        XCTLValues::XcopyInto (last.bytes, outcome.outputs[k].bytes);
        pass.Xwrite (b, asVar (kind, last));
    }

    // The error is taken back once, by the first good run after a failure, and not reported again
    // by later good runs.
    if (scriptError)
    {
        scriptError = false;
        pass.Xreport (errorTarget, XUtility::C_string0);
    }

    const auto debug = XUtility::XreplaceEscapedCRtoStringCR (outcome.debugText);

    // The debug text is reported on change only; after a failure it is compared with the failure
    // message.
    if (debug != lastMessage)
    {
        lastMessage = debug;
        pass.Xreport (debugTarget, lastMessage);
    }

    xsetProcessingNeeded (false);
}
