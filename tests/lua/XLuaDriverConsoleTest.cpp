#include <lua/XLuaDriverConsole.h>

#include <gtest/gtest.h>

TEST (XLuaDriverConsole, CutsALongEntryAndSaysHowMuchWasLeftOut)
{
    const int limit = XLuaDriverConsole::C_entryLimit;
    const struct { int length; juce::String expected; } cases[] =
    {
        { 0,          {} },
        { 10,         juce::String::repeatedString ("x", 10) },
        { limit,      juce::String::repeatedString ("x", limit) },
        { limit + 1,  juce::String::repeatedString ("x", limit - 40) + " ... [41 more characters]\n" },
        { 5000,       juce::String::repeatedString ("x", limit - 40) + " ... [" + juce::String (5000 - (limit - 40)) + " more characters]\n" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (XLuaDriverConsole::XcutEntry (juce::String::repeatedString ("x", c.length)), c.expected) << c.length;
}

TEST (XLuaDriverConsole, DropsTheOldestHalfOncePastItsLimitAndNeverHoldsMore)
{
    XLuaDriverConsole console;
    juce::String whole;

    // Entries of 700 characters, each starting with its number.
    for (int i = 0; i < 5; ++i)
        whole = console.Xappend (juce::String (i) + juce::String::repeatedString ("-", 699));

    // 3500 characters after the fifth: the first 1500 went.
    EXPECT_EQ (whole.length(), 2000);
    EXPECT_EQ (whole, console.XgetText());
    EXPECT_TRUE (whole.startsWith (juce::String::repeatedString ("-", 600) + "3"));

    for (int i = 0; i < 50; ++i)
        EXPECT_LE (console.Xappend (juce::String::repeatedString ("y", 4000)).length(), XLuaDriverConsole::C_limit);
}

TEST (XLuaDriverConsole, AQuietNoteIsAppendedWholeAndAClearEmptiesIt)
{
    XLuaDriverConsole console;
    console.Xappend ("a");
    console.XappendQuietly ("b");
    EXPECT_EQ (console.XgetText(), "ab");

    console.Xclear();
    EXPECT_EQ (console.XgetText(), juce::String());
}
