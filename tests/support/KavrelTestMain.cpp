#include <base/settings/XSystemSetting.h>

#include <gtest/gtest.h>

#include <juce_core/juce_core.h>

int main (int argc, char** argv)
{
    // No test may touch the real per-user folder.
    const auto support = juce::File::getSpecialLocation (juce::File::tempDirectory)
                             .getChildFile ("kavrel_support_" + juce::Uuid().toString());
    support.createDirectory();
    XSystemSetting::C_applicationSupportOverride = support;

    ::testing::InitGoogleTest (&argc, argv);
    const int result = RUN_ALL_TESTS();

    support.deleteRecursively();
    return result;
}
