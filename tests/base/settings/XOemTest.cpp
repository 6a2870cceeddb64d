#include <base/settings/XOem.h>

#include "KavrelTestSupport.h"

#include <gtest/gtest.h>

namespace
{
    // The texts expected for one edition. The entry's position must equal the value of row, which
    // the first test checks.
    struct TextRow
    {
        KavrelOemID row;
        const char* code;
        const char* product;
        const char* logo;
        const char* recoveryTitle;
        const char* helpFile;
        const char* ostrevinHelpFile;
        const char* holder;
    };

    const TextRow textRows[] =
    {
        { OEM_KAVREL,  "Kavrel",  "Kavrel Designer",         "LogoWhiteOnBlack_png", "Ostrevin / Garvo / Hesk",
          "PelmorHelp/PelmorHelp.pdf", "PelmorHelp/OstrevinHelp.pdf", "Kavrel" },
        { OEM_MUREK,   "Murek",   "Grayspring Designer II",  "MurekLogo_png",        "Grayspring Device USB Firmware Recovery",
          "grayspring-designer-user-guide.pdf", "OstrevinHelp.pdf", "Murek" },
        { OEM_TESSALY, "Tessaly", "Vorlix",                  "", "Device USB Firmware Recovery", "PelmorHelp.pdf", "OstrevinHelp.pdf", "Tessaly" },
        { OEM_MOVRI,   "Movri",   "Brendo Designer",         "", "Device USB Firmware Recovery", "PelmorHelp.pdf", "OstrevinHelp.pdf", "Movri" },
        { OEM_CALNOR,  "Calnor",  "Nimbre Designer",         "", "Device USB Firmware Recovery", "PelmorHelp.pdf", "OstrevinHelp.pdf", "Calnor" },
        { OEM_DUNMERE, "Dunmere", "Zelconsole",              "", "Device USB Firmware Recovery", "PelmorHelp.pdf", "OstrevinHelp.pdf", "Dunmere" },
        { OEM_PRAVIK,  "Pravik",  "Pravik Console",          "", "Device USB Firmware Recovery", "PelmorHelp.pdf", "OstrevinHelp.pdf", "Pravik" },
        { OEM_ORVANE,  "Orvane",  "Kavrel Designer (China)", "LogoWhiteOnBlack_png", "Ostrevin / Garvo / Hesk",
          "PelmorHelp/PelmorHelp.pdf", "PelmorHelp/OstrevinHelp.pdf", "Kavrel" },
    };

    // Expected for every edition but OEM_MUREK, whose archive lies elsewhere.
    const juce::String kavrelHelpArchive = "http://download.kavrel.com/designer/KavrelDesignerHelp/PelmorHelp.zip";
}

TEST (XOem, EveryRowHoldsItsTextsLogoAndHelpFiles)
{
    // Ends the test at once when an edition is added without an entry here, as the loop below
    // would leave the new row unchecked.
    ASSERT_EQ (std::size (textRows), (size_t) XOEM_COUNT);

    for (const auto& r : textRows)
    {
        SCOPED_TRACE (r.code);
        // The pointer difference is the entry's index: the second entry gives 1, which has to be
        // the value of OEM_MUREK.
        EXPECT_EQ ((int) r.row, (int) (&r - textRows));
        EXPECT_EQ (XOem::C_oemName[r.row], r.code);
        EXPECT_EQ (XOem::C_oemLiteral[1][r.row], r.product);
        EXPECT_EQ (XOem::C_oemImageName[r.row], r.logo);
        EXPECT_EQ (XOem::C_oemLabel[0][r.row], r.recoveryTitle);
        // Unlike the recovery title in kind 0, this label is the same in each row.
        EXPECT_EQ (XOem::C_oemLabel[1][r.row], "Pelmor System (BIOS) Update");

        for (int language = 0; language < XLANGUAGE_COUNT; ++language)
        {
            // The tables have a column for each language, yet an edition names the same file in
            // all of them.
            EXPECT_EQ (XOem::C_oemHelpFileLocalName[r.row][language], r.helpFile) << language;
            EXPECT_EQ (XOem::C_oemOstrevinHelpFileLocalName[r.row][language], r.ostrevinHelpFile) << language;
        }
    }
}

TEST (XOem, CopyrightIsTwoNewlinesThenOneLineWithHolderAndYear)
{
    for (const auto& r : textRows)
    {
        SCOPED_TRACE (r.code);
        const auto& copyright = XOem::C_oemLiteral[0][r.row];
        // Asserted rather than expected, because cutting two characters off below is right only if
        // they are these newlines.
        ASSERT_TRUE (copyright.startsWith ("\n\n"));

        const auto line = copyright.substring (2);
        EXPECT_FALSE (line.containsAnyOf ("\r\n"));
        EXPECT_TRUE (line.contains (r.holder));
        EXPECT_TRUE (line.contains ("Copyright"));
        // Asks for some digit instead of a certain year, so the test holds when the year changes.
        EXPECT_TRUE (line.containsAnyOf ("0123456789"));
    }
}

TEST (XOem, HelpArchiveLocationsAreTheSameInEveryLanguage)
{
    for (const auto& r : textRows)
    {
        SCOPED_TRACE (r.code);
        const auto expected = r.row == OEM_MUREK
                                ? juce::String ("http://docs.grayspring-audio.com/f/5009/grayspring-designer-user-guide.zip")
                                : kavrelHelpArchive;

        for (int language = 0; language < XLANGUAGE_COUNT; ++language)
            EXPECT_EQ (XOem::C_oemHelpURLZIPName[r.row][language].toString (false), expected) << language;
    }
}

TEST (XOem, ListLocationsOnlyInRowsZeroAndSeven)
{
    // Points at the first row of a table, which lets one loop go through several arrays. The row
    // count does not travel with the pointer, so the loop relies on the enum values staying inside
    // the table.
    struct ListRow { const juce::URL* table; const char* row0Path; const char* row7Path; };

    // Only the version check has a path of its own in row 7; the other three lists repeat the path
    // of row 0.
    const ListRow lists[] =
    {
        { XOem::C_oemConsoleVersionCheckURL,    "/designer/Software/KavrelDesignerVersion.xml", "/designer/Software/KavrelDesignerChinaVersion.xml" },
        { XOem::C_oemConsoleFirmwareDetailURL,  "/designer/Software/FirmwareVersion.xml",       "/designer/Software/FirmwareVersion.xml" },
        { XOem::C_oemConsoleTemplateDetailURL,  "/designer/Software/DSPTemplateList.xml",       "/designer/Software/DSPTemplateList.xml" },
        { XOem::C_oemConsoleLuaDriverDetailURL, "/designer/Software/LuaOfficalDriver.xml",      "/designer/Software/LuaOfficalDriver.xml" },
    };

    for (const auto& list : lists)
    {
        SCOPED_TRACE (list.row0Path);
        EXPECT_EQ (list.table[OEM_KAVREL].toString (false), juce::String ("https://download.kavrel.com") + list.row0Path);
        EXPECT_EQ (list.table[OEM_ORVANE].toString (false), juce::String ("https://download.kavrel.com") + list.row7Path);

        // Runs over rows 1 to 6, that is, the rows between the two that hold a location.
        for (int row = OEM_MUREK; row <= OEM_PRAVIK; ++row)
            EXPECT_TRUE (list.table[row].isEmpty()) << row;
    }
}

TEST (XOem, BeforeStartUpEveryLookupYieldsRowZero)
{
    const XScopedEdition edition (OEM_KAVREL);

    EXPECT_EQ (XOem::XgetProductName(), "Kavrel Designer");
    EXPECT_EQ (XOem::XgetEditionCode(), "Kavrel");
    EXPECT_EQ (XOem::XgetCopyright(), XOem::C_oemLiteral[0][OEM_KAVREL]);
    EXPECT_EQ (XOem::XgetImageName(), "LogoWhiteOnBlack_png");
    EXPECT_EQ (XOem::XgetVersionCheckURL().toString (false),
               "https://download.kavrel.com/designer/Software/KavrelDesignerVersion.xml");
}

TEST (XOem, AfterStartUpTheChinaEditionIsCurrent)
{
    const XScopedEdition edition (OEM_ORVANE);

    // The number matters beyond the tables: the settings file saved under this edition carries it
    // as XML_OEM_ID="7".
    EXPECT_EQ ((int) XOem::C_CurrentOEM, 7);
    EXPECT_EQ (XOem::XgetEditionCode(), "Orvane");
    EXPECT_EQ (XOem::XgetProductName(), "Kavrel Designer (China)");
    EXPECT_EQ (XOem::XgetCopyright(), XOem::C_oemLiteral[0][OEM_ORVANE]);

    for (int language = 0; language < XLANGUAGE_COUNT; ++language)
    {
        EXPECT_EQ (XOem::XgetHelpFileLocalName (language), "PelmorHelp/PelmorHelp.pdf") << language;
        EXPECT_EQ (XOem::XgetOstrevinHelpFileLocalName (language), "PelmorHelp/OstrevinHelp.pdf") << language;
        EXPECT_EQ (XOem::XgetHelpURLZIPName (language).toString (false), kavrelHelpArchive) << language;
    }
}

TEST (XOem, SoftwareListFollowsTheEditionWhileOtherListsStayOnRowZero)
{
    const XScopedEdition edition (OEM_ORVANE);

    EXPECT_EQ (XOem::XgetVersionCheckURL().toString (false),
               "https://download.kavrel.com/designer/Software/KavrelDesignerChinaVersion.xml");
    // From here on rows 0 and 7 hold equal paths, so the text alone does not tell which row was
    // read. The next test settles that by comparing addresses.
    EXPECT_EQ (XOem::XgetFirmwareListURL().toString (false),
               "https://download.kavrel.com/designer/Software/FirmwareVersion.xml");
    EXPECT_EQ (XOem::XgetTemplateListURL().toString (false),
               "https://download.kavrel.com/designer/Software/DSPTemplateList.xml");
    EXPECT_EQ (XOem::XgetLuaDriverListURL().toString (false),
               "https://download.kavrel.com/designer/Software/LuaOfficalDriver.xml");
}

TEST (XOem, RebrandedEditionsReadTheSharedListsFromRowZero)
{
    for (int row = OEM_MUREK; row <= OEM_PRAVIK; ++row)
    {
        const XScopedEdition edition ((KavrelOemID) row);
        // There is no fallback for the version check: the lookup hands back the edition's own
        // empty entry.
        EXPECT_TRUE (XOem::XgetVersionCheckURL().isEmpty()) << row;
        // Comparing addresses proves which row was read, and that the lookup returns a reference
        // to the table entry instead of a copy.
        EXPECT_EQ (&XOem::XgetFirmwareListURL(), &XOem::C_oemConsoleFirmwareDetailURL[OEM_KAVREL]) << row;
        EXPECT_EQ (&XOem::XgetTemplateListURL(), &XOem::C_oemConsoleTemplateDetailURL[OEM_KAVREL]) << row;
        EXPECT_EQ (&XOem::XgetLuaDriverListURL(), &XOem::C_oemConsoleLuaDriverDetailURL[OEM_KAVREL]) << row;
    }
}

TEST (XOem, EditionsWithoutLogoHaveAnEmptyImageName)
{
    // Starts at row 2, since OEM_MUREK in row 1 has a logo of its own.
    for (int row = OEM_TESSALY; row <= OEM_PRAVIK; ++row)
    {
        const XScopedEdition edition ((KavrelOemID) row);
        EXPECT_TRUE (XOem::XgetImageName().isEmpty()) << row;
    }
}
