#pragma once

#include "XCTLEvaluationPass.h"

//==============================================================================
/*
    The three kinds of control data as the per-kind block families (feedback,
    storage) keep them: how a value is held, taken from a buffer or from the
    current values, compared, written and reported.
*/

/** Logic values, held as 0 or 1. */
struct XCTLLogicKind
{
    using Value = juce::uint8;

    static Value XfromCurrent (const juce::var& v)      { return (bool) v ? 1 : 0; }
    /** A setting counts as on only when it reads as the integer 1. */
    static Value XfromSetting (const juce::var& v)      { return (int) v == 1 ? 1 : 0; }
    static bool Xtake (const juce::var& v, Value& out)  { out = XfromCurrent (v); return true; }
    static bool Xdiffers (Value a, Value b) noexcept    { return a != b; }
    static juce::var XtoVar (Value v)                   { return v != 0; }
    static juce::String Xtext (Value v)                 { return XCTLValues::XlogicText (v != 0); }
    static Value XparseSetting (const juce::String& t)  { return XfromSetting (XCTLValues::XparseText (XVALUE_TYPE_INT, t)); }
};

/** Numbers, held as doubles; a NaN differs from everything, itself included. */
struct XCTLNumberKind
{
    using Value = double;

    static Value XfromCurrent (const juce::var& v)      { return (double) v; }
    static Value XfromSetting (const juce::var& v)      { return (double) v; }
    static bool Xtake (const juce::var& v, Value& out)  { out = (double) v; return true; }
    static bool Xdiffers (Value a, Value b) noexcept    { return ! (a == b); }
    static juce::var XtoVar (Value v)                   { return v; }
    static juce::String Xtext (Value v)                 { return XCTLValues::XnumberText (v); }
    static Value XparseSetting (const juce::String& t)  { return XCTLValues::XparseDouble (t); }
};

/** Byte streams; a value that holds no bytes is not taken. */
struct XCTLBytesKind
{
    using Value = juce::MemoryBlock;

    static Value XfromCurrent (const juce::var& v)      { return XCTLValues::XbytesOf (v); }

    static Value XfromSetting (const juce::var& v)      { return XfromCurrent (v); }

    static bool Xtake (const juce::var& v, Value& out)
    {
        auto* bytes = v.getBinaryData();

        if (bytes == nullptr)
            return false;

        XCTLValues::XcopyInto (out, *bytes);
        return true;
    }

    static bool Xdiffers (const Value& a, const Value& b) noexcept  { return ! XCTLValues::XsameBytes (a, b); }
    static juce::var XtoVar (const Value& v)                        { return juce::var (v); }
    static juce::String Xtext (const Value& v)                      { return XCTLValues::XhexText (v); }
    static Value XparseSetting (const juce::String& t)              { return XfromCurrent (XCTLValues::XparseText (XVALUE_TYPE_BINARY, t)); }
};
