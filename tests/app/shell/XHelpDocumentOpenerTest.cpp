/*
 * Runs XDesktopHelpDocumentOpener with small programs in place of the desktop's viewer. Each test
 * hands it a file URL and then pumps messages until the running count is back to 0, because the
 * outcome is known only after the program has ended. One test checks when the not-shown callback
 * comes, the other which path the program receives.
 */
#include <app/shell/XHelpDocumentOpener.h>

#include "KavrelTestSupport.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace
{
    /** The ended children of this process that nobody waited for. */
    int zombieChildren()
    {
        int zombies = 0;

        for (const auto& entry : juce::RangedDirectoryIterator (juce::File ("/proc"), false, "*", juce::File::findDirectories))
        {
            const auto stat = entry.getFile().getChildFile ("stat").loadFileAsString();
            // "pid (name) state ppid ...": the name may hold blanks, so read after its bracket.
            const auto fields = juce::StringArray::fromTokens (stat.fromLastOccurrenceOf (")", false, false), " ", "");

            if (fields.size() > 1 && fields[0] == "Z" && fields[1].getIntValue() == (int) getpid())
                ++zombies;
        }

        return zombies;
    }
}

//==============================================================================
TEST (XDesktopHelpDocumentOpener, AnOpenerThatFailsReportsTheDocumentAsNotShownAndIsReaped)
{
    struct Case
    {
        const char* opener;
        bool shown;
    };

    // xdg-open ends with 3 when no viewer is found; false stands in for it.
    const Case cases[] = { { "/bin/false", false }, { "/bin/true", true }, { "/no/such/opener", false } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.opener);
        XDesktopHelpDocumentOpener opener (c.opener);
        // A count instead of a flag, so a callback that came twice would fail the test too.
        int notShown = 0;

        // True is expected even for an opener that doesn't exist; that failure is told through the
        // callback.
        ASSERT_TRUE (opener.XopenDocument ("file:///tmp/with%20space/PelmorHelp.pdf", [&notShown] { ++notShown; }));
        EXPECT_EQ (opener.XgetRunningCount(), 1);
        ASSERT_TRUE (XpumpMessagesUntil ([&opener] { return opener.XgetRunningCount() == 0; }, 20000));
        EXPECT_EQ (notShown, c.shown ? 0 : 1);
        EXPECT_EQ (zombieChildren(), 0);
    }
}

TEST (XDesktopHelpDocumentOpener, TheOpenerIsGivenTheDocumentsPathUnescaped)
{
    const juce::TemporaryFile script (".sh");
    const juce::TemporaryFile record (".txt");
    // The script writes its first argument as it is, with no line end added. The last argument
    // sets plain "\n" line ends, because JUCE's default "\r\n" would spoil the interpreter's name
    // in the first line.
    ASSERT_TRUE (script.getFile().replaceWithText ("#!/bin/sh\nprintf '%s' \"$1\" > '" + record.getFile().getFullPathName() + "'\n",
                                                   false, false, "\n"));
    ASSERT_TRUE (script.getFile().setExecutePermission (true));

    XDesktopHelpDocumentOpener opener (script.getFile().getFullPathName());
    bool notShown = false;
    ASSERT_TRUE (opener.XopenDocument ("file:///tmp/with%20space/PelmorHelp.pdf", [&notShown] { notShown = true; }));
    ASSERT_TRUE (XpumpMessagesUntil ([&opener] { return opener.XgetRunningCount() == 0; }, 20000));
    EXPECT_FALSE (notShown);
    // The scheme is gone, %20 has become a blank, and the path arrived as one argument despite
    // that blank.
    EXPECT_EQ (record.getFile().loadFileAsString(), "/tmp/with space/PelmorHelp.pdf");
}
