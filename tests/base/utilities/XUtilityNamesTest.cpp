#include <base/utilities/XUtility.h>

#include <gtest/gtest.h>

namespace
{
    juce::String timeFromNow (int seconds, const char* format = "%Y-%m-%d %H:%M:%S")
    {
        return juce::Time (juce::Time::currentTimeMillis() + seconds * (juce::int64) 1000).formatted (format);
    }
}

//==============================================================================
TEST (XUtilityNames, ConstantsAreExact)
{
    EXPECT_EQ (XUtility::C_versionSeparatorChar, " .-_");
    EXPECT_EQ (XUtility::C_invalid3rdPartyNameChar, "=\" ");
    EXPECT_EQ (XUtility::C_timeFormat, "%Y-%m-%d %H:%M:%S");
}

TEST (XUtilityNames, KavrelDanteNames)
{
    struct Case { const char* name; bool expected; };

    const Case cases[] {
        { "00-1A-2B-3C-4D-5E",  true },
        { "ab-cd-ef-gh-ij-kl",  true },
        { "-----------------",  true },
        { "00:1A:2B:3C:4D:5E",  false },
        { "00-1A-2B-3C-4D-5",   false },
        { "00-1A-2B-3C-4D-5EF", false },
        { "00-1A-2B-3C-4D5-E0", false },
        { "",                   false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (XUtility::XisKavrelDanteName (c.name), c.expected) << c.name;

    // Length and positions count UTF-8 bytes: 16 characters, 17 bytes.
    EXPECT_TRUE (XUtility::XisKavrelDanteName (juce::String::fromUTF8 ("00-1A-2B-3C-4D-\xc3\xa9")));
}

TEST (XUtilityNames, DanteConnectionNames)
{
    struct Case { const char* connection; const char* device; const char* channel; };

    const Case cases[] {
        { "Left@Mixer", "Mixer", "Left" },
        { "Mixer",      "Mixer", "" },
        { "@Mixer",     "",      "" },
        { "A@B@C",      "B@C",   "A" },
        { "Left@",      "",      "Left" },
        { "",           "",      "" },
    };

    for (const auto& c : cases)
    {
        juce::String device ("old"), channel ("old");
        XUtility::XbreakDanteConnectionName (c.connection, device, channel);
        EXPECT_EQ (device, c.device) << c.connection;
        EXPECT_EQ (channel, c.channel) << c.connection;
    }
}

TEST (XUtilityNames, ActionEventStrings)
{
    struct Case { const char* message; const char* action; int number; };

    const Case cases[] {
        { "Update@12",  "Update",  12 },
        { "Update@",    "Update",  0 },
        { "12",         "",        12 },
        { "@12",        "@12",     0 },
        { "Set@-3x",    "Set",     -3 },
        { "A@1@2",      "A",       1 },
        { "Update",     "",        0 },
        { "",           "",        0 },
    };

    for (const auto& c : cases)
    {
        juce::String action ("old");
        int number = 99;
        XUtility::XbreakActionEventString (c.message, action, number);
        EXPECT_EQ (action, c.action) << c.message;
        EXPECT_EQ (number, c.number) << c.message;
    }
}

TEST (XUtilityNames, VersionComparison)
{
    struct Case { const char* required; const char* actual; bool met; };

    const Case cases[] {
        { "4.1.0",   "4.1.0",     true },
        { "4.1.0",   "4.0.9",     false },
        { "4.1.0",   "5",         true },
        { "4.1.0",   "4.1",       true },
        { "4.1.0",   "",          false },
        { "",        "",          true },
        { "",        "0.0.1",     true },
        { "4.1",     "4.1.0",     true },
        { "6.0",     "5.9.9",     false },
        { "4.1.2",   "4_1-2",     true },
        { "4.1.3",   "4_1-2",     false },
        { "4.1.2",   "4.1.2.7",   true },
        { "4.1.3",   "4.1.2.99",  false },
        { "4.0.3",   "4.x.3",     true },
        { "4.0.4",   "4.x.3",     false },
        { "4.1.0",   "4 2",       true },
        { "4.1.0",   "3.99.99",   false },
        { "4.1.10",  "4.1.9",     false },
        { "4..2",    "4.0.2",     true },
        { "-1",      "0",         false },   // the minus separates: 0.1.0
    };

    for (const auto& c : cases)
        EXPECT_EQ (XUtility::XcheckDeviceVersion (c.required, c.actual), c.met) << c.required << " / " << c.actual;
}

TEST (XUtilityNames, ThirdPartyControlNames)
{
    struct Case { const char* name; bool accepted; const char* refused; };

    const Case cases[] {
        { "VolumeUp",         true,  "untouched" },
        { "",                 true,  "untouched" },
        { "Volume Up",        false, " " },
        { "a\"b=c",           false, "=\"" },
        { "x = \"y\" = z",    false, "=\" " },
        { "  ",               false, " " },
    };

    for (const auto& c : cases)
    {
        juce::String refused ("untouched");
        EXPECT_EQ (XUtility::Xvalidate3rdPartyControlName (c.name, refused), c.accepted) << c.name;
        EXPECT_EQ (refused, c.refused) << c.name;
    }
}

//==============================================================================
TEST (XUtilityNames, ClockCheckAgainstTheComputerClock)
{
    struct Case { int seconds; bool accepted; bool ahead; };

    const Case cases[] {
        { 0,   true,  false },
        { 20,  true,  false },
        { -20, true,  false },
        { 40,  false, true },
        { -40, false, false },
        { 3600, false, true },
    };

    for (const auto& c : cases)
    {
        bool ahead = ! c.ahead;
        EXPECT_EQ (XUtility::XvalidateTimeWithSystemClock (timeFromNow (c.seconds), ahead), c.accepted) << c.seconds;
        EXPECT_EQ (ahead, c.ahead) << c.seconds;
    }

    bool ahead = true;
    EXPECT_FALSE (XUtility::XvalidateTimeWithSystemClock ("", ahead));
    EXPECT_FALSE (ahead);
}

TEST (XUtilityNames, ClockCheckAgainstAGivenTimeExcludesBothBounds)
{
    const auto now = juce::Time (2026, 11, 16, 1, 0, 0, 0, true);
    const struct { int seconds; bool accepted; bool ahead; } cases[] {
        { 29, true, false }, { -29, true, false }, { 30, false, false }, { -30, false, false }, { 31, false, true }, { -31, false, false },
    };

    for (const auto& c : cases)
    {
        bool ahead = ! c.ahead;
        EXPECT_EQ (XUtility::XvalidateTimeWithSystemClock (XUtility::XformatTime (now + juce::RelativeTime::seconds (c.seconds)), ahead, now),
                   c.accepted) << c.seconds;
        EXPECT_EQ (ahead, c.ahead) << c.seconds;
    }
}

TEST (XUtilityNames, ClockCheckComparesOtherFormatsAsText)
{
    // A 'T' sorts after the space of the bounds, so on the same date any time
    // with a 'T' reads as ahead, however early it is.
    const auto now = juce::Time::getCurrentTime();
    const auto secondsIntoDay = now.getHours() * 3600 + now.getMinutes() * 60 + now.getSeconds();

    if (secondsIntoDay < 120 || secondsIntoDay > 86400 - 120)
        GTEST_SKIP() << "too close to midnight for a same-date comparison";

    bool ahead = false;
    EXPECT_FALSE (XUtility::XvalidateTimeWithSystemClock (now.formatted ("%Y-%m-%dT00:00:00"), ahead));
    EXPECT_TRUE (ahead);
}

TEST (XUtilityNames, TimeStampUpToTheSecond)
{
    const auto before = timeFromNow (0);
    const auto stamp = XUtility::XgetCurrentTimeStampUpToSecond();
    const auto after = timeFromNow (0);

    ASSERT_EQ (stamp.length(), 19);
    for (int i = 0; i < 19; ++i)
    {
        const juce::juce_wchar separator = i == 4 || i == 7 ? '-' : i == 10 ? ' ' : i == 13 || i == 16 ? ':' : 0;

        if (separator != 0)
        {
            EXPECT_EQ (stamp[i], separator) << i;
        }
        else
        {
            EXPECT_TRUE (juce::CharacterFunctions::isDigit (stamp[i])) << i;
        }
    }
    EXPECT_GE (stamp.compare (before), 0);
    EXPECT_LE (stamp.compare (after), 0);
}
