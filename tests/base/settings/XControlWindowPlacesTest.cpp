// The places of the network view's control windows: kept most recent first,
// written into and read from the settings file, bad entries left out.

#include <base/settings/XControlWindowPlaces.h>
#include <base/settings/XSystemSetting.h>

#include "KavrelTestSupport.h"

#include <gtest/gtest.h>

TEST (XControlWindowPlaces, APlaceKeptComesBackThroughTheSettingsFile)
{
    XScopedSettings scoped;
    auto& s = XSystemSetting::C_Singleton;

    EXPECT_TRUE (XControlWindowPlaces::XgetPlace (0xA0B1C2u).isEmpty());
    XControlWindowPlaces::XkeepPlace (0xA0B1C2u, { 40, 60, 800, 500 });
    XControlWindowPlaces::XkeepPlace (0x1122334455667788u, { -20, 0, 1200, 700 });
    XControlWindowPlaces::XkeepPlace (0xA0B1C2u, { 45, 65, 810, 510 });     // moved: the most recent again
    XControlWindowPlaces::XkeepPlace (7u, {});                             // nothing to keep
    EXPECT_EQ (XControlWindowPlaces::XgetText(), "a0b1c2:45,65,810,510 1122334455667788:-20,0,1200,700");

    ASSERT_TRUE (s.XsaveSystemXML());
    EXPECT_TRUE (XreadFileText (s.XgetDataFile ("Settings.xml"))
                     .contains (" CONTROL_WINDOW_PLACES=\"a0b1c2:45,65,810,510 1122334455667788:-20,0,1200,700\""));

    XControlWindowPlaces::XsetText ({});
    EXPECT_TRUE (XControlWindowPlaces::XgetPlace (0xA0B1C2u).isEmpty());
    ASSERT_TRUE (s.XloadSystemXML());
    EXPECT_EQ (XControlWindowPlaces::XgetPlace (0xA0B1C2u), juce::Rectangle<int> (45, 65, 810, 510));
    EXPECT_EQ (XControlWindowPlaces::XgetPlace (0x1122334455667788u), juce::Rectangle<int> (-20, 0, 1200, 700));
}

TEST (XControlWindowPlaces, MalformedEntriesAreLeftOutWithOneWarning)
{
    XScopedSettings scoped;

    const char* refused[] = {
        "a1:1,2,3", "a1:1,2,3,4,5", "a1:1,2,0,4", "a1:1,2,3,-4", "a1:1,2,40000,4", "a1:x,2,3,4", "a1:1.5,2,3,4",
        ":1,2,3,4", "g1:1,2,3,4", "11223344556677889:1,2,3,4", "a1", "a1:", "a1:1,,3,4", "a1:--1,2,3,4", "a1:999999,2,3,4",
    };

    for (const auto* entry : refused)
    {
        XLogCapture log;
        XControlWindowPlaces::XsetText (juce::String ("b2:5,6,7,8 ") + entry);
        EXPECT_EQ (XControlWindowPlaces::XgetText(), "b2:5,6,7,8") << entry;
        EXPECT_TRUE (log.contains ("XControlWindowPlaces::XsetText: 1 control window place(s) left out")) << entry;
    }

    // A device named twice keeps its first (most recent) place.
    XControlWindowPlaces::XsetText ("00B2:5,6,7,8  b2:1,1,1,1 -0:0,-0,3,4");
    EXPECT_EQ (XControlWindowPlaces::XgetText(), "b2:5,6,7,8");
}

TEST (XControlWindowPlaces, TheOldestPlacesGiveWayBeyondTheMost)
{
    XScopedSettings scoped;

    for (int i = 0; i < XControlWindowPlaces::C_maximumPlaces + 3; ++i)
        XControlWindowPlaces::XkeepPlace ((juce::uint64) i + 1, { i, i, 100 + i, 100 });

    const auto entries = juce::StringArray::fromTokens (XControlWindowPlaces::XgetText(), " ", "");
    ASSERT_EQ (entries.size(), XControlWindowPlaces::C_maximumPlaces);
    EXPECT_EQ (entries[0], juce::String::toHexString (XControlWindowPlaces::C_maximumPlaces + 3) + ":66,66,166,100");
    EXPECT_TRUE (XControlWindowPlaces::XgetPlace (3).isEmpty());
    EXPECT_EQ (XControlWindowPlaces::XgetPlace (4), juce::Rectangle<int> (3, 3, 103, 100));

    // A text of more read as the most, the rest named in the warning.
    // (The log's capture starts from fresh settings: the text is taken first.)
    const auto most = XControlWindowPlaces::XgetText();
    XLogCapture log;
    XControlWindowPlaces::XsetText (most + " ff1:1,2,3,4");
    EXPECT_EQ (XControlWindowPlaces::XgetText(), most);
    EXPECT_TRUE (log.contains ("1 control window place(s) left out"));
}
