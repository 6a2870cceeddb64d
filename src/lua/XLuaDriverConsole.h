#pragma once

#include <juce_core/juce_core.h>

//==============================================================================
/**
    The text of one Lua driver's console: what the driver, its host functions
    and its failures wrote since the driver last started.

    One write adds at most C_entryLimit characters: a longer text is cut, with
    a note of how many characters were left out. Past C_limit characters the
    first C_drop go, so after any write the console holds at most C_limit.

    Only the text lives here; telling the driver's listeners is the owner's
    business, with the whole text each write returns.

    Any thread: the text has a lock of its own.
*/
class XLuaDriverConsole
{
public:
    static constexpr int C_limit = 3000;
    static constexpr int C_drop = 1500;

    /** The most characters one write adds. */
    static constexpr int C_entryLimit = C_drop;

    //==============================================================================
    /** Appends text, cut to C_entryLimit characters, trims the console to its
        limit and returns the whole console text after the write. */
    juce::String Xappend (const juce::String& text);

    /** Appends text unchanged and untrimmed (the driver's own short notes). */
    void XappendQuietly (const juce::String& text);

    void Xclear();

    juce::String XgetText() const;

    /** text as one write adds it: unchanged up to C_entryLimit characters,
        otherwise its start and a note of how much was cut. */
    static juce::String XcutEntry (const juce::String& text);

private:
    mutable juce::CriticalSection lock;
    juce::String text;
};
