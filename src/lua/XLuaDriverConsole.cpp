#include "XLuaDriverConsole.h"

namespace
{
    // Room kept in a cut entry for the note of what was cut.
    constexpr int xLuaConsoleCutRoom = 40;
}

juce::String XLuaDriverConsole::XcutEntry (const juce::String& entry)
{
    // One entry adds at most what one trim takes away, so the console never
    // holds more than C_limit characters after a write.
    const int length = entry.length();

    if (length <= C_entryLimit)
        return entry;

    return entry.substring (0, C_entryLimit - xLuaConsoleCutRoom) + " ... ["
           + juce::String (length - (C_entryLimit - xLuaConsoleCutRoom)) + " more characters]\n";
}

juce::String XLuaDriverConsole::Xappend (const juce::String& entry)
{
    const auto cut = XcutEntry (entry);
    const juce::ScopedLock sl (lock);
    text << cut;

    if (text.length() > C_limit)
        text = text.substring (C_drop);

    return text;
}

void XLuaDriverConsole::XappendQuietly (const juce::String& entry)
{
    const juce::ScopedLock sl (lock);
    text << entry;
}

void XLuaDriverConsole::Xclear()
{
    const juce::ScopedLock sl (lock);
    text.clear();
}

juce::String XLuaDriverConsole::XgetText() const
{
    const juce::ScopedLock sl (lock);
    return text;
}
