#include "XScopedObjectFactory.h"

#include <base/settings/XSystemSetting.h>

#include <gtest/gtest.h>

#include <juce_core/juce_core.h>

#include <cstdio>

int main (int argc, char** argv)
{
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
