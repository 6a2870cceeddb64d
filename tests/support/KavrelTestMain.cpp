#include "XScopedObjectFactory.h"

#include <base/settings/XSystemSetting.h>

#include <gtest/gtest.h>

#include <juce_core/juce_core.h>

#include <csignal>
#include <cstdio>

int main (int argc, char** argv)
{
    // As the application does: a write to a peer that went away (a socket, a
    // pipe, the X server under load) is an error result, not the end of the
    // test program.
    std::signal (SIGPIPE, SIG_IGN);

    // No test may touch the real per-user folder.
    const auto support = juce::File::getSpecialLocation (juce::File::tempDirectory)
                             .getChildFile ("kavrel_support_" + juce::Uuid().toString());
    support.createDirectory();
    XSystemSetting::C_applicationSupportOverride = support;

    ::testing::InitGoogleTest (&argc, argv);
    int result = RUN_ALL_TESTS();

    // Stand-ins a test left in the shared factory make later tests depend on
    // the order they run in.
    const auto left = XclassesBeyondStartUp();

    if (! left.isEmpty())
    {
        std::fprintf (stderr, "The object factory holds classes start-up does not register: %s\n",
                      left.joinIntoString (", ").toRawUTF8());
        result = 1;
    }

    support.deleteRecursively();
    return result;
}
