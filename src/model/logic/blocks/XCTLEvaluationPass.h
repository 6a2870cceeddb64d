#pragma once

#include <base/utilities/XByteBlocks.h>
#include <model/logic/XCTLCompilableComponent.h>

#include <cstring>
#include <functional>
#include <vector>

//==============================================================================
/**
    The driver's tables of one evaluation, as a block sees them: the values,
    set and changed flags indexed by buffer id, and the two report lists.

    @code
    XCTLEvaluationPass pass (values, setFlags, changedFlags, targets, texts);
    if (pass.XisSet (in) && pass.XisChanged (in))
        pass.Xwrite (out, ! pass.XreadBool (in));
    @endcode

    Driver thread, inside the block's evaluation.
*/
struct XCTLEvaluationPass
{
    XCTLEvaluationPass (juce::var** v, juce::uint8* s, juce::uint8* c, juce::Array<juce::String*>& t,
                        juce::StringArray& x) noexcept
        : values (v), setFlags (s), changedFlags (c), targets (t), texts (x)
    {
    }

    bool XisSet (int buffer) const noexcept             { return setFlags[buffer] != 0; }
    bool XisChanged (int buffer) const noexcept         { return changedFlags[buffer] != 0; }
    bool XisFresh (int buffer) const noexcept           { return XisSet (buffer) && XisChanged (buffer); }

    const juce::var& Xread (int buffer) const noexcept  { return *values[buffer]; }
    bool XreadBool (int buffer) const                   { return (bool) *values[buffer]; }
    double XreadDouble (int buffer) const               { return (double) *values[buffer]; }

    /** The bytes a buffer holds; none for a value that holds no bytes. */
    const juce::MemoryBlock& XreadBytes (int buffer) const;

    /** Assigns a buffer's value and raises its set and changed flags. */
    void Xwrite (int buffer, const juce::var& value)
    {
        *values[buffer] = value;
        setFlags[buffer] = changedFlags[buffer] = 1;
    }

    /** Appends one report pair; target is one of the block's own strings. */
    void Xreport (juce::String& target, const juce::String& text)
    {
        targets.add (&target);
        texts.add (text);
    }

    void XreportBool (juce::String& target, bool state);
    void XreportNumber (juce::String& target, double value);
    void XreportBytes (juce::String& target, const juce::MemoryBlock& bytes);

    juce::var** values;
    juce::uint8* setFlags;
    juce::uint8* changedFlags;
    juce::Array<juce::String*>& targets;
    juce::StringArray& texts;
};

//==============================================================================
/** The block lock of a pass, taken before the pass and let go after it. */
struct XCTLHeldBlockLock
{
    explicit XCTLHeldBlockLock (XCTLCompilableComponent& block) : lock (block.XgetBlockLock()) {}

    const juce::ScopedLock lock;
};

/**
    The pass of a block's evaluation, which holds the block's lock from before
    the tables are first read until the pass ends:

    @code
    XCTLLockedEvaluationPass pass (*this, values, setFlags, changedFlags, targets, texts);
    @endcode
*/
struct XCTLLockedEvaluationPass : private XCTLHeldBlockLock,
                                  public XCTLEvaluationPass
{
    XCTLLockedEvaluationPass (XCTLCompilableComponent& block, juce::var** v, juce::uint8* s, juce::uint8* c,
                              juce::Array<juce::String*>& t, juce::StringArray& x)
        : XCTLHeldBlockLock (block), XCTLEvaluationPass (v, s, c, t, x)
    {
    }
};

//==============================================================================
/** Value texts and value reading shared by the block families. */
namespace XCTLValues
{
    /** "1" or "0". */
    const juce::String& XlogicText (bool state);
    /** A double as reports carry it (general notation, six digits). */
    juce::String XnumberText (double value);
    /** Lower-case hexadecimal, two digits a byte, no separators. */
    juce::String XhexText (const juce::MemoryBlock& bytes);

    /** The current value of key of block, void when the block holds none. */
    juce::var XreadCurrent (XCTLCompilableComponent& block, juce::uint32 key);

    /** A value text from the network as a value of type (0 integer, 1 logic,
        2 number, 3 string, 4 binary). */
    juce::var XparseText (int type, const juce::String& text);

    /** An integer value text from the network, read as XparseText reads
        type 0. */
    int XparseInt (const juce::String& text);

    /** The bytes a value holds; empty for a value that holds none. */
    juce::MemoryBlock XbytesOf (const juce::var& value);

    /** A double narrowed to 64 bits: NaN gives false; other values are
        clamped to the 64-bit range first. */
    bool XtoInt64 (double value, juce::int64& result) noexcept;

    /** The number of input (output) points a block's tables cover. */
    int XinputCount (const XCTLCompilableComponent& block) noexcept;
    int XoutputCount (const XCTLCompilableComponent& block) noexcept;
}

//==============================================================================
/** The target strings of one parameter on every channel of a block: built at
    initialisation and stable until the next clear (the report lists point at
    them). */
class XCTLTargetList
{
public:
    /** One target per channel 0..count-1 for key (9, channel, 0, parameter)
        with the given type. */
    void Xbuild (XCTLModuleComponent& block, juce::uint8 type, int count, juce::uint8 parameter);
    void Xclear()                                       { targets.clear(); }

    juce::String& operator[] (int channel)              { return targets[(size_t) channel]; }
    int Xsize() const noexcept                          { return (int) targets.size(); }

private:
    std::vector<juce::String> targets;
};

namespace XCTLValues
{
    /** Whether a network update on channel reaches a block with the given
        number of inputs: 255 (module-wide) or an existing channel. */
    inline bool XtakesChannel (juce::uint8 channel, int inputs) noexcept
    {
        return channel == 255 || channel < inputs;
    }

    /** The per-channel states of parameter (type, i, 0, parameter) from the
        current values, read as logic values. */
    std::vector<juce::uint8> XreadStates (XCTLCompilableComponent& block, juce::uint8 type, int count,
                                          juce::uint8 parameter);

    /** Takes every time at or before now out of queue, in order. Each one
        above latest (any one, with everyDueFires) fires and becomes latest.
        True when one fired. */
    bool XserveQueue (std::vector<juce::int64>& queue, juce::int64 now, juce::int64& latest,
                      bool everyDueFires = false);
}

namespace XCTLValues
{
    /** The outputs of a block that picks the first of its channels to match:
        channel c holds condition (c) while no channel before it matched, and
        false after; each state is kept in states, written to output c + 1
        and reported on stateTargets[c]. The number of the matching channel
        (0 for none) is written to output 0, reported on matchedTarget and
        returned. */
    int XwriteFirstMatch (XCTLEvaluationPass& pass, const XCTLCompilableComponent& block,
                          std::vector<juce::uint8>& states, XCTLTargetList& stateTargets,
                          juce::String& matchedTarget, const std::function<bool (int)>& condition);
}

namespace XCTLValues
{
    /** A number from the start of text as the C library reads one (leading
        blanks and a sign allowed, "nan" and "inf" understood); 0 when text
        does not start with a number. */
    double XparseDouble (const juce::String& text);
}

namespace XCTLValues
{
    using XByteBlocks::XsameBytes;
}

namespace XCTLValues
{
    /** destination = source; an empty block is copied without handing the
        framework's copy its null data. */
    template <class T>
    void XcopyInto (T& destination, const T& source)    { destination = source; }

    inline void XcopyInto (juce::MemoryBlock& destination, const juce::MemoryBlock& source)
    {
        XByteBlocks::XcopyBytes (destination, source);
    }
}
