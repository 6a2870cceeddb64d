/*
 * Compares the constant tables of XSystemSetting with literal values: the name lists, the default
 * font list and the release notes. Each name table is checked for its size and then row by row,
 * since a row's position is its meaning. The release notes are split into lines and walked with
 * one running index, so where a section is expected depends on the item counts of the sections
 * before it.
 */
#include <base/settings/XSystemSetting.h>

#include <gtest/gtest.h>

#include <vector>

namespace
{
    struct NameTable
    {
        const char* name;
        // Points at the first row only. The length is lost here, which is why the test takes the
        // sizes from the arrays themselves.
        const juce::String* table;
        std::vector<const char*> expected;
    };

    const NameTable nameTables[] =
    {
        { "language", XSystemSetting::C_languageName,
          { "English", "Simplified Chinese", "Traditional Chinese", "German", "Italian", "French", "Spanish" } },
        { "region", XSystemSetting::C_regionName,
          { "All", "Europe", "North_America", "South_America", "Africa", "Asia_Pacific", "China", "Others" } },
        { "sampling rate", XSystemSetting::C_samplingRateName,
          { "48 kHz", "96 kHz", "192 kHz" } },
        { "bluetooth profile", XSystemSetting::C_bluetoothProfileName,
          { "HFP", "A2DP + AVRCP", "HFP + A2DP + AVRCP" } },
        { "bluetooth connect mode", XSystemSetting::C_bluetoothConnectModeName,
          { "Manual - Always require pairing button press", "Reconnect - Allow reconnection from host device" } },
        { "usb connection type", XSystemSetting::C_usbConnectionTypeName,
          { "Speakerphone: Disable Computer AEC", "Speakerphone: Enabled Computer AEC", "Line In/Out" } },
    };

    // Empty tokens are kept, so a blank line comes back as an empty string and line n of the text
    // is element n - 1. With no quote characters given, a quotation mark in the notes cannot join
    // lines.
    juce::StringArray releaseNoteLines()
    {
        juce::StringArray lines;
        lines.addTokens (XSystemSetting::C_swReleaseNote, "\n", {});
        return lines;
    }
}

TEST (XSystemSettingTables, NameTablesHoldTheirWordsInRowOrder)
{
    // The numbers follow the order of nameTables, so moving an entry there means changing these
    // lines too.
    EXPECT_EQ (std::size (XSystemSetting::C_languageName), nameTables[0].expected.size());
    EXPECT_EQ (std::size (XSystemSetting::C_regionName), nameTables[1].expected.size());
    EXPECT_EQ (std::size (XSystemSetting::C_samplingRateName), nameTables[2].expected.size());
    EXPECT_EQ (std::size (XSystemSetting::C_bluetoothProfileName), nameTables[3].expected.size());
    EXPECT_EQ (std::size (XSystemSetting::C_bluetoothConnectModeName), nameTables[4].expected.size());
    EXPECT_EQ (std::size (XSystemSetting::C_usbConnectionTypeName), nameTables[5].expected.size());

    for (const auto& t : nameTables)
    {
        SCOPED_TRACE (t.name);
        for (size_t row = 0; row < t.expected.size(); ++row)
            EXPECT_EQ (t.table[row], t.expected[row]) << row;
    }
}

TEST (XSystemSettingTables, DefaultFontListIsEmpty)
{
    EXPECT_TRUE (XSystemSetting::C_defaultFontArray.isEmpty());
}

TEST (XSystemSettingTables, ReleaseNotesHaveTheirFullLength)
{
    EXPECT_EQ (XSystemSetting::C_swReleaseNote.length(), 3089);
    // As many bytes as characters means that the text is plain ASCII.
    EXPECT_EQ (XSystemSetting::C_swReleaseNote.getNumBytesAsUTF8(), (size_t) 3089);
    EXPECT_FALSE (XSystemSetting::C_swReleaseNote.containsChar ('\r'));
}

TEST (XSystemSettingTables, ReleaseNotesBeginWithTheApplicationVersion)
{
    const auto lines = releaseNoteLines();
    ASSERT_GE (lines.size(), 2);
    EXPECT_EQ (lines[0], "Version 4.9.0.1");
    EXPECT_EQ (lines[1], "");
}

TEST (XSystemSettingTables, ReleaseNotesHaveFourSectionsThenTheTrailer)
{
    // The item count covers the lines starting with " - ", without the heading and the blank line
    // that ends the section.
    struct Section { const char* heading; int items; };
    const Section sections[] =
    {
        { "New Features:",    2 },
        { "New Enhancements", 3 },
        { "Bug fix:",         4 },
        { "Known bugs:",      6 },
    };

    const auto lines = releaseNoteLines();
    // Skips the version line and the blank line under it.
    int index = 2;

    for (const auto& s : sections)
    {
        SCOPED_TRACE (s.heading);
        // A section takes items + 2 lines. The first has its heading at 2, its two items at 3 and
        // 4, and its blank line at 2 + 2 + 1 = 5, which must still lie inside the text.
        ASSERT_LT (index + s.items + 1, lines.size());
        EXPECT_EQ (lines[index++], s.heading);

        for (int i = 0; i < s.items; ++i)
        {
            const auto& item = lines[index++];
            EXPECT_TRUE (item.startsWith (" - ")) << item;
            // The prefix alone is three characters long, so an item must have some text after it.
            EXPECT_GT (item.length(), 3) << i;
        }

        EXPECT_EQ (lines[index++], "");
    }

    // The sections take 4 + 5 + 6 + 8 = 23 lines, so index is 25 here and the notes have 43 lines:
    // 17 empty ones and a last one of two spaces.
    ASSERT_EQ (lines.size(), index + 17 + 1);

    for (int i = 0; i < 17; ++i)
        EXPECT_EQ (lines[index++], "") << i;

    EXPECT_EQ (lines[index], "  ");
}
