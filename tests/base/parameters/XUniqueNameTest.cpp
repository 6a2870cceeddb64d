/*
 * Checks the register of used names: its hash key, its case-blind lookup, and how it derives the
 * next candidate from a name in use. XgenerateName makes a single step, so callers loop with
 * XisNameUsed until a name is free and then add it. XfirstFreeName does that walk in one call, and
 * the last test holds it against the loop while names are taken and released. Each test builds its
 * own XUniqueName, so no names carry over.
 */
#include <base/parameters/XUniqueName.h>

#include "KavrelTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
    // The callers' loop: step through candidates until one is free, then take it.
    std::vector<juce::String> obtainName (XUniqueName& names, const juce::String& wanted)
    {
        // Every candidate tried is kept, the wanted name first, so a test can check the path as
        // well as the result. The last entry is the name taken.
        std::vector<juce::String> candidates { wanted };

        while (names.XisNameUsed (candidates.back()))
            candidates.push_back (names.XgenerateName (candidates.back()));

        names.XaddName (candidates.back());
        return candidates;
    }
}

TEST (XUniqueNameTest, KeyIsPolynomialHashOfUpperCase)
{
    EXPECT_EQ (XUniqueName::XnameKey (""), 0);
    // 'A' is 65 and 'B' is 66, so the key is 65 * 101 + 66 = 6631; each further character
    // multiplies the key so far by 101.
    EXPECT_EQ (XUniqueName::XnameKey ("ab"), 65 * 101 + 66);
    EXPECT_EQ (XUniqueName::XnameKey ("gAiN"), XUniqueName::XnameKey ("GAIN"));
}

TEST (XUniqueNameTest, NamesIgnoreCaseAndDuplicatesAreLogged)
{
    XLogCapture log (XLOG_ERROR);
    XUniqueName names;

    names.XaddName ("Gain");
    EXPECT_TRUE (names.XisNameUsed ("Gain"));
    EXPECT_TRUE (names.XisNameUsed ("gain"));
    EXPECT_TRUE (names.XisNameUsed ("GAIN"));
    // Case is ignored but spaces are not: a trailing space makes another name.
    EXPECT_FALSE (names.XisNameUsed ("Gain "));

    names.XaddName ("GAIN");
    EXPECT_TRUE (log.contains ("XUniqueName::XaddName: Duplicate name already exists Name=\"GAIN\""));

    // The duplicate did not add a second entry: one release frees the name.
    names.XreleaseName ("gain");
    EXPECT_FALSE (names.XisNameUsed ("Gain"));

    names.XreleaseName ("Gain");   // not present: nothing happens
    names.XaddName ("Gain");
    EXPECT_TRUE (names.XisNameUsed ("Gain"));
}

TEST (XUniqueNameTest, GenerateNameForNamesInUse)
{
    struct Row { const char* name; const char* expected; };

    // A number is counted up only when it follows '-', '_' or a space and has no leading zero; a
    // lone 0 counts as a number. Otherwise "-1" is appended, as for "EQ2" and "Gain_007". The
    // 20-digit row is beyond 64 bits, so the number cannot pass through an integer type.
    const Row rows[] =
    {
        { "Gain",       "Gain-1" },
        { "Gain-1",     "Gain-2" },
        { "Gain_5",     "Gain_6" },
        { "Gain 9",     "Gain 10" },
        { "Mixer_10",   "Mixer_11" },
        { "Gain_0",     "Gain_1" },
        { "EQ2",        "EQ2-1" },
        { "Gain_007",   "Gain_007-1" },
        { "12",         "12-1" },
        { "Gain-0",     "Gain-1" },
        { "Gain_00",    "Gain_00-1" },
        { "Gain--3",    "Gain--4" },
        { "Gain_199",   "Gain_200" },
        { "",           "-1" },
        { "Gain_99999999999999999999", "Gain_100000000000000000000" },
        { "Verst\xc3\xa4rker 3",        "Verst\xc3\xa4rker 4" },
    };

    XUniqueName names;

    // All names go in first, because a free name would come back unchanged. Results may be in use
    // themselves: "Gain" gives "Gain-1" although that is also a row.
    for (const auto& row : rows)
        names.XaddName (juce::CharPointer_UTF8 (row.name));

    for (const auto& row : rows)
        EXPECT_EQ (names.XgenerateName (juce::CharPointer_UTF8 (row.name)), juce::String (juce::CharPointer_UTF8 (row.expected)))
            << "for \"" << row.name << "\"";
}

TEST (XUniqueNameTest, GenerateNameLeavesFreeNamesAlone)
{
    XUniqueName names;
    names.XaddName ("Other");

    for (auto* name : { "Gain", "Gain_5", "EQ2", "12", "Gain_007", "Mixer-0" })
        EXPECT_EQ (names.XgenerateName (name), juce::String (name));
}

TEST (XUniqueNameTest, CallerLoopFindsNextFreeName)
{
    XUniqueName names;
    names.XaddName ("Gain");
    names.XaddName ("Gain-1");

    EXPECT_EQ (obtainName (names, "Gain"), (std::vector<juce::String> { "Gain", "Gain-1", "Gain-2" }));
    EXPECT_TRUE (names.XisNameUsed ("GAIN-2"));

    // Candidates keep the spelling asked for, yet "gain-1" and "gain-2" are blocked by "Gain-1"
    // and the "Gain-2" taken just above.
    EXPECT_EQ (obtainName (names, "gain"), (std::vector<juce::String> { "gain", "gain-1", "gain-2", "gain-3" }));
}

TEST (XUniqueNameTest, FirstFreeNameMatchesTheCallerLoopThroughTakesAndReleases)
{
    // Each row takes the first free name for name and checks it against the
    // loop, or (no expected name) releases name: a remembered walk must never
    // skip a name freed since.
    struct Step { const char* name; const char* expected; };

    // The steps build on each other, so their order matters. After "GAIN-1" is released, "Gain"
    // must return to "Gain-1", and the next request jumps to "Gain-5" since 2 to 4 are still
    // taken. "Gain_7" does not block "Gain-7", because the separator is part of the name.
    const Step steps[] =
    {
        { "Gain",   "Gain" },
        { "Gain",   "Gain-1" },
        { "Gain",   "Gain-2" },
        { "gain",   "gain-3" },
        { "Gain",   "Gain-4" },
        { "GAIN-1", nullptr },
        { "Gain",   "Gain-1" },
        { "Gain",   "Gain-5" },
        { "Gain-2", "Gain-6" },
        { "Gain_7", "Gain_7" },
        { "Gain_7", "Gain_8" },
        { "Gain",   "Gain-7" },
        { "Gain",   nullptr },
        { "Gain",   "Gain" },
    };

    XUniqueName names;

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.name);

        if (step.expected == nullptr)
        {
            names.XreleaseName (step.name);
            continue;
        }

        auto walked = juce::String (step.name);

        // The plain walk is the reference result. It has to run before the name is added below, or
        // it would step past the right answer.
        while (names.XisNameUsed (walked))
            walked = names.XgenerateName (walked);

        const auto name = names.XfirstFreeName (step.name);
        EXPECT_EQ (name, juce::String (step.expected));
        EXPECT_EQ (name, walked);
        // XfirstFreeName only finds a name; adding it is what makes the next step see it as used.
        names.XaddName (name);
    }
}
