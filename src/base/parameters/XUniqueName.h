#pragma once

#include <juce_core/juce_core.h>

//==============================================================================
/**
    The set of names in use in one scope (a container's children, the protocol
    definitions, the Lua drivers). Names are compared without regard to letter
    case, through a 64-bit key of the upper-cased text; the names themselves are
    not kept.

    To obtain a free name:
    @code
    const auto name = names.XfirstFreeName (wanted);
    names.XaddName (name);
    @endcode

    Not thread-safe: owners used from several threads hold their own lock.
*/
class XUniqueName
{
public:
    XUniqueName() = default;

    /** Enters the name; a name already present is logged and left alone. */
    void XaddName (const juce::String& name);

    /** True when the name (in any letter case) is in use. */
    bool XisNameUsed (const juce::String& name) const;

    /** The next numbered candidate for a name in use ("Gain" -> "Gain-1",
        "Gain_5" -> "Gain_6"); a name not in use comes back unchanged. The set is
        neither consulted for the candidate nor changed. */
    juce::String XgenerateName (const juce::String& name) const;

    /** name when it is free; otherwise the first free name of the candidates
        XgenerateName gives one after the other, starting from name. Reserves
        nothing. Where such a walk ended is remembered until a name is
        released, so the thousandth copy of "Gain" does not walk past the 999
        names before it again. */
    juce::String XfirstFreeName (const juce::String& name) const;

    /** Removes the name if present. */
    void XreleaseName (const juce::String& name);

    /** Forgets every name (shut-down of a scope whose names are all released). */
    void XclearNames()                                   { names.clear(); walkEnds.clear(); }

    /** The key under which a name is kept: hashCode64 of its upper-case form. */
    static juce::int64 XnameKey (const juce::String& name);

private:
    juce::HashMap<juce::int64, juce::int64> names;

    /** Requested name (exact text) -> the candidate its last walk ended on.
        Every candidate before that end stays in use until a name is released,
        which forgets all of them. */
    mutable juce::HashMap<juce::String, juce::String> walkEnds;

    JUCE_DECLARE_NON_COPYABLE (XUniqueName)
};
