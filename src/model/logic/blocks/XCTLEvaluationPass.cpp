/*
 * Gives the logic blocks their common tools for reading buffers and current values, turning values
 * into text and back, and filling the report lists. Blocks load values and build target strings at
 * initialisation, then write and report through the pass. The free functions keep no state:
 * queues, states and target lists belong to the caller, who must guard them.
 */
#include "XCTLEvaluationPass.h"

#include <base/utilities/XUtility.h>

#include <cmath>
#include <cstdlib>
#include <limits>

const juce::MemoryBlock& XCTLEvaluationPass::XreadBytes (int buffer) const
{
    // Returns a reference without copying, so it must not be used after the buffer gets a new
    // value.
    if (auto* block = values[buffer]->getBinaryData())
        return *block;

    return XCTLModuleComponent::C_emptyMemoryBlock;
}

void XCTLEvaluationPass::XreportBool (juce::String& target, bool state)
{
    Xreport (target, XCTLValues::XlogicText (state));
}

void XCTLEvaluationPass::XreportNumber (juce::String& target, double value)
{
    Xreport (target, XCTLValues::XnumberText (value));
}

void XCTLEvaluationPass::XreportBytes (juce::String& target, const juce::MemoryBlock& bytes)
{
    Xreport (target, XCTLValues::XhexText (bytes));
}

//==============================================================================
const juce::String& XCTLValues::XlogicText (bool state)
{
    return state ? XUtility::C_string1 : XUtility::C_string0;
}

juce::String XCTLValues::XnumberText (double value)
{
    return XUtility::XconvertVarDataValueToString (value, XVALUE_TYPE_DOUBLE);
}

juce::String XCTLValues::XhexText (const juce::MemoryBlock& bytes)
{
    return XUtility::XconvertVarDataValueToString (juce::var (bytes), XVALUE_TYPE_BINARY);
}

juce::var XCTLValues::XreadCurrent (XCTLCompilableComponent& block, juce::uint32 key)
{
    juce::var value;
    // The key is taken apart from its top byte down: 0x09020001 asks for 9, 2, 0, 1.
    block.XgetCurrentValue ((juce::uint8) (key >> 24), (juce::uint8) (key >> 16), (juce::uint8) (key >> 8),
                            (juce::uint8) key, value);
    return value;
}

juce::var XCTLValues::XparseText (int type, const juce::String& text)
{
    juce::var value;
    XUtility::XconvertStringToVarDataValue (value, (KavrelValueDataType) type, text);
    return value;
}

bool XCTLValues::XtoInt64 (double value, juce::int64& result) noexcept
{
    // On NaN the result is left untouched, so callers must test the return value.
    if (std::isnan (value))
        return false;

    // 2^63 is the first double past the range; the bottom is exact.
    constexpr double top = 9223372036854775808.0;

    // The limits are tested before the cast, which is undefined outside the range. 1e19 gives the
    // largest integer; -2.7 is cut to -2.
    if (value >= top)
        result = std::numeric_limits<juce::int64>::max();
    else if (value <= -top)
        result = std::numeric_limits<juce::int64>::min();
    else
        result = (juce::int64) value;

    return true;
}

int XCTLValues::XinputCount (const XCTLCompilableComponent& block) noexcept
{
    return juce::jmin (block.inputPoints.size(), XCTLCompilableComponent::C_maxIOBuffers);
}

int XCTLValues::XoutputCount (const XCTLCompilableComponent& block) noexcept
{
    return juce::jmin (block.outputPoints.size(), XCTLCompilableComponent::C_maxIOBuffers);
}

//==============================================================================
void XCTLTargetList::Xbuild (XCTLModuleComponent& block, juce::uint8 type, int count, juce::uint8 parameter)
{
    // Report lists hold pointers to these strings, so a rebuild must not happen while a list is
    // still in use.
    targets.clear();
    targets.reserve ((size_t) juce::jmax (0, count));

    for (int i = 0; i < count; ++i)
        targets.push_back (block.XmakeTargetString (XCTLModuleComponent::XmakeParameterKey (type, (juce::uint8) i, 0, parameter)));
}

std::vector<juce::uint8> XCTLValues::XreadStates (XCTLCompilableComponent& block, juce::uint8 type, int count,
                                                  juce::uint8 parameter)
{
    std::vector<juce::uint8> states ((size_t) juce::jmax (0, count));

    for (int i = 0; i < count; ++i)
        states[(size_t) i] = (bool) XreadCurrent (block, XCTLModuleComponent::XmakeParameterKey (type, (juce::uint8) i, 0, parameter)) ? 1 : 0;

    return states;
}

// With queue 5, 8, 12, now 10 and latest 6, the 5 is dropped, 8 fires and becomes latest, and 12
// stays. With everyDueFires the 5 fires too, so latest can move back for a moment.
bool XCTLValues::XserveQueue (std::vector<juce::int64>& queue, juce::int64 now, juce::int64& latest,
                              bool everyDueFires)
{
    bool fired = false;
    size_t kept = 0;

    for (auto t : queue)
    {
        if (t > now)
        {
            // Moves the later times forward in place; kept never passes the element being read, so
            // nothing unread is overwritten.
            queue[kept++] = t;
            continue;
        }

        if (everyDueFires || t > latest)
        {
            latest = t;
            fired = true;
        }
    }

    queue.resize (kept);
    return fired;
}

int XCTLValues::XparseInt (const juce::String& text)
{
    return (int) XparseText (XVALUE_TYPE_INT, text);
}

juce::MemoryBlock XCTLValues::XbytesOf (const juce::var& value)
{
    auto* bytes = value.getBinaryData();
    return bytes != nullptr ? *bytes : juce::MemoryBlock();
}

double XCTLValues::XparseDouble (const juce::String& text)
{
    // Trailing text is ignored, so "12abc" gives 12.
    return std::strtod (text.toRawUTF8(), nullptr);
}

int XCTLValues::XwriteFirstMatch (XCTLEvaluationPass& pass, const XCTLCompilableComponent& block,
                                  std::vector<juce::uint8>& states, XCTLTargetList& stateTargets,
                                  juce::String& matchedTarget, const std::function<bool (int)>& condition)
{
    int matched = 0;

    for (int c = 0; c < (int) states.size(); ++c)
    {
        // Once a channel has matched, condition is no longer called, so it must not do work that
        // every channel needs. Results false, true, true give the states 0, 1, 0 and the number 2.
        const bool state = matched == 0 && condition (c);

        if (state)
            matched = c + 1;

        states[(size_t) c] = state ? 1 : 0;
        // Output 0 carries the number, which moves each state up by one; the block needs one more
        // output than it has states.
        pass.Xwrite (block.XgetOutputBuffer (c + 1), state);
        pass.XreportBool (stateTargets[c], state);
    }

    pass.Xwrite (block.XgetOutputBuffer (0), (double) matched);
    pass.XreportNumber (matchedTarget, (double) matched);
    return matched;
}
