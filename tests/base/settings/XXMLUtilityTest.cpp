/*
 * Checks the XML helpers around a file's header: writing header and footer, appending and escaping
 * text, reading the type, application, version and edition back, and rotating backups. Writers are
 * run against a recording stream that keeps each write as a separate chunk and can be told to fail
 * at a given one. The header reader is run on small files made in a test folder, through
 * readHeader(), which fills the results with marker values first. The backup tests look at the
 * files left behind.
 */
#include <base/settings/XOem.h>
#include <base/settings/XXMLUtility.h>

#include "KavrelTestSupport.h"

#include <gtest/gtest.h>

namespace
{
    juce::File writeFile (const XTestFolder& folder, const juce::String& name, const juce::String& content)
    {
        auto f = folder.file (name);
        // Writes UTF-8 without a byte order mark and, with no line ending given, leaves the line
        // feeds as they are.
        f.replaceWithText (content, false, false, nullptr);
        return f;
    }

    struct HeaderResult
    {
        int type;
        juce::String application, version;
        KavrelOemID edition;
    };

    HeaderResult readHeader (juce::File file)
    {
        // The markers show whether the reader wrote to its out values: "untouched" and OEM_DUNMERE
        // are not expected by any row of the table of readable headers. The type of -1 is replaced
        // by the return value in any case.
        HeaderResult r { -1, "untouched", "untouched", OEM_DUNMERE };
        r.type = XXMLUtility::XretrieverKavrelXMLType (file, r.application, r.version, r.edition);
        return r;
    }
}

TEST (XXMLUtility, HeaderOfALuaDriverFileIsExact)
{
    // The edition in force is what the header records, here as XML_OEM_ID 7.
    XScopedEdition edition (OEM_ORVANE);
    XRecordingOutputStream out;

    ASSERT_TRUE (XXMLUtility::XwriteXMLHeader (&out, XML_TYPE_LUA_DRIVER));

    // Ends right after the header element, with no line feed and with KAVREL still open; closing
    // the root is left to XwriteXMLFooter.
    EXPECT_EQ (out.text(),
               "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n"
               "<KAVREL>\n"
               "  <KAVREL_HEADER XML_TYPE=\"15\" XML_CONSOLE_APP=\"PelmorConsole\" XML_APP_VERSION=\"4.9.0.1\" "
               "XML_OEM_ID=\"7\"></KAVREL_HEADER>");

    const std::vector<juce::String> pieces {
        "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n", "<KAVREL>\n", "  <KAVREL_HEADER",
        " XML_TYPE=\"15\"", " XML_CONSOLE_APP=\"PelmorConsole\"", " XML_APP_VERSION=\"4.9.0.1\"",
        " XML_OEM_ID=\"7\"", "></KAVREL_HEADER>"
    };
    // Pins down the eight separate writes as well as their joined text, since the test of failing
    // writes counts on where they are split.
    EXPECT_EQ (out.chunks, pieces);
}

TEST (XXMLUtility, HeaderBeforeStartUpRecordsEditionZero)
{
    // With this edition the header carries the number 0, and the attribute is still written.
    XScopedEdition edition (OEM_KAVREL);
    XRecordingOutputStream out;
    ASSERT_TRUE (XXMLUtility::XwriteXMLHeader (&out, XML_TYPE_PROJECT));
    EXPECT_TRUE (out.text().contains (" XML_TYPE=\"4\""));
    EXPECT_TRUE (out.text().endsWith (" XML_OEM_ID=\"0\"></KAVREL_HEADER>"));
}

TEST (XXMLUtility, HeaderStopsAtTheFirstFailedWrite)
{
    // The fourth write fails. The first three pieces are kept, the one with XML_TYPE is refused,
    // and attempts staying at 4 shows that nothing more was tried.
    XRecordingOutputStream out (4);
    EXPECT_FALSE (XXMLUtility::XwriteXMLHeader (&out, XML_TYPE_PROJECT));
    EXPECT_EQ (out.attempts, 4);
    EXPECT_EQ (out.text(), "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<KAVREL>\n  <KAVREL_HEADER");
}

TEST (XXMLUtility, FooterIsOneWriteWithoutLineFeeds)
{
    XRecordingOutputStream out;
    ASSERT_TRUE (XXMLUtility::XwriteXMLFooter (&out));
    EXPECT_EQ (out.chunks, std::vector<juce::String> { "</KAVREL>" });

    // Fails at the very first write, which is the footer's only one.
    XRecordingOutputStream failing (1);
    EXPECT_FALSE (XXMLUtility::XwriteXMLFooter (&failing));
}

TEST (XXMLUtility, AppendTextWritesUtf8BytesWithoutTerminator)
{
    XRecordingOutputStream out;
    ASSERT_TRUE (XXMLUtility::XappendText (&out, juce::String::fromUTF8 ("B\xc3\xbchne")));
    // Five characters, of which the u with dots takes two bytes, give 6; a terminating zero would
    // make it 7.
    EXPECT_EQ (out.bytes().getSize(), 6u);
    // A null stream is an expected input and is answered with false.
    EXPECT_FALSE (XXMLUtility::XappendText (nullptr, "x"));
}

TEST (XXMLUtility, AppendTextWritesBytesThatAreNoUtf8AsReplacementCharacters)
{
    // A string holding a character beyond U+10FFFF (read from "&#12639416;")
    // counts three of its four bytes; written as counted, the character was cut
    // and the file did not open again.
    auto element = juce::parseXML ("<a v=\"x&#12639416;y\"/>");
    ASSERT_NE (element, nullptr);

    XRecordingOutputStream out;
    ASSERT_TRUE (XXMLUtility::XappendText (&out, element->getStringAttribute ("v")));
    // The number 12639416 lies beyond U+10FFFF, that is 1114111, so the character is written as
    // U+FFFD, the three bytes EF BF BD. With x and y around it that makes 5 bytes.
    EXPECT_EQ (out.bytes(), juce::MemoryBlock ("x\xEF\xBF\xBDy", 5));
}

TEST (XXMLUtility, EscapingReplacesTheFiveCharactersAmpersandFirst)
{
    // The ampersand has to be replaced first. Done last, it would also catch the ampersands of the
    // new entities, and a<b would become a&amp;lt;b. Text that already looks escaped is escaped
    // once more, as the first row shows.
    const struct { const char* in; const char* out; } cases[] = {
        { "&lt;", "&amp;lt;" },
        { "'", "&apos;" },
        { "a<b>\"c\" & 'd'", "a&lt;b&gt;&quot;c&quot; &amp; &apos;d&apos;" },
        { "tab\there\nline", "tab\there\nline" },
        { "Room->Zone", "Room-&gt;Zone" },
        { "", "" },
    };

    for (auto& c : cases)
        EXPECT_EQ (XXMLUtility::XconvertTextForXML (c.in), juce::String (c.out)) << c.in;

    const auto nonAscii = juce::String::fromUTF8 ("\xe4\xb8\xad\xe6\x96\x87");
    EXPECT_EQ (XXMLUtility::XconvertTextForXML (nonAscii), nonAscii);
}

TEST (XXMLUtility, HeaderReaderCases)
{
    XTestFolder folder;
    // Wraps the attributes in a complete document, so a row differs from the others only in what
    // its header says.
    auto header = [] (const juce::String& attributes)
    {
        return "<?xml version=\"1.0\"?>\n<KAVREL>\n  <KAVREL_HEADER " + attributes + "></KAVREL_HEADER>\n</KAVREL>";
    };

    // Tag names are matched without regard to case, attribute names are not, so xml_type counts as
    // absent and gives type 0. The number is read as atoi does: " 12abc" is 12. An application
    // that is not recognised turns the type into 99 but is still reported by name. XML_OEM takes
    // precedence over XML_OEM_ID, and an unknown code or a number out of range falls back to
    // OEM_KAVREL.
    const struct
    {
        const char* name;
        juce::String content;
        int type;
        const char* application;
        KavrelOemID edition;
    } cases[] = {
        { "project", header ("XML_TYPE=\"4\" XML_CONSOLE_APP=\"PelmorConsole\" XML_APP_VERSION=\"4.9.0.1\" XML_OEM_ID=\"7\""),
          4, "PelmorConsole", OEM_ORVANE },
        { "legacy app", header ("XML_TYPE=\"15\" XML_CONSOLE_APP=\"QevConsole\""), 15, "QevConsole", OEM_KAVREL },
        { "mixed case tags", "<kavrel><Kavrel_Header XML_TYPE=\"12\"/></kavrel>", 12, "", OEM_KAVREL },
        { "lower-case attribute", header ("xml_type=\"4\""), 0, "", OEM_KAVREL },
        { "no application", header ("XML_TYPE=\"6\""), 6, "", OEM_KAVREL },
        { "empty application", header ("XML_TYPE=\"6\" XML_CONSOLE_APP=\"\""), 6, "", OEM_KAVREL },
        { "foreign application", header ("XML_TYPE=\"4\" XML_CONSOLE_APP=\"pelmorconsole\""), 99, "pelmorconsole", OEM_KAVREL },
        { "oem code wins", header ("XML_TYPE=\"4\" XML_OEM=\"Murek\" XML_OEM_ID=\"7\""), 4, "", OEM_MUREK },
        { "unknown oem code", header ("XML_TYPE=\"4\" XML_OEM=\"Nobody\""), 4, "", OEM_KAVREL },
        { "atoi type", header ("XML_TYPE=\" 12abc\""), 12, "", OEM_KAVREL },
        { "edition out of range", header ("XML_TYPE=\"4\" XML_OEM_ID=\"42\""), 4, "", OEM_KAVREL },
    };

    for (auto& c : cases)
    {
        // Each row overwrites the same f.xml, so its result must be taken before the next round.
        const auto r = readHeader (writeFile (folder, "f.xml", c.content));
        EXPECT_EQ (r.type, c.type) << c.name;
        EXPECT_EQ (r.application, juce::String (c.application)) << c.name;
        EXPECT_EQ (r.edition, c.edition) << c.name;
    }
}

TEST (XXMLUtility, HeaderReaderRefusesAndLeavesOutValuesUntouched)
{
    XTestFolder folder;

    // The truncated file ends inside the header tag itself. One that breaks off after the header
    // is accepted, as a later test shows.
    const struct { const char* name; juce::File file; } cases[] = {
        { "empty path", juce::File() },
        { "missing", folder.file ("missing.xml") },
        { "folder", folder.folder() },
        { "not xml", writeFile (folder, "a.xml", "this is not xml") },
        { "truncated", writeFile (folder, "b.xml", "<KAVREL><KAVREL_HEADER XML_TYPE=\"4\"") },
        { "wrong root", writeFile (folder, "c.xml", "<OTHER><KAVREL_HEADER XML_TYPE=\"4\"/></OTHER>") },
        { "no header", writeFile (folder, "d.xml", "<KAVREL><PROJECT/></KAVREL>") },
    };

    for (auto& c : cases)
    {
        const auto r = readHeader (c.file);
        // Type 0 alone does not mean a refusal, since a header without a readable XML_TYPE gives
        // it too. What sets a refusal apart is that the out values keep their markers.
        EXPECT_EQ (r.type, 0) << c.name;
        EXPECT_EQ (r.application, "untouched") << c.name;
        EXPECT_EQ (r.version, "untouched") << c.name;
        EXPECT_EQ (r.edition, OEM_DUNMERE) << c.name;
    }
}

TEST (XXMLUtility, HeaderReaderReadsTheFileOnlyUpToTheHeader)
{
    // Asking a large project file its type must not parse the whole design:
    // what follows the header is the content reader's to check, so a file
    // broken after its header still tells its type.
    XTestFolder folder;
    const juce::String header ("<?xml version=\"1.0\"?>\n<KAVREL>\n  <KAVREL_HEADER XML_TYPE=\"4\" XML_CONSOLE_APP=\"PelmorConsole\""
                               " XML_APP_VERSION=\"4.9.0.1\"></KAVREL_HEADER>\n");

    // PROJECT and the tag after it are never closed, yet all the header's values are expected.
    const auto r = readHeader (writeFile (folder, "broken.pjxml", header + "<PROJECT NAME=\"x\"><unclosed"));
    EXPECT_EQ (r.type, 4);
    EXPECT_EQ (r.application, "PelmorConsole");
    EXPECT_EQ (r.version, "4.9.0.1");

    // A header after other children of the root is still found.
    EXPECT_EQ (readHeader (writeFile (folder, "late.xml", "<KAVREL><NOTE/><KAVREL_HEADER XML_TYPE=\"6\"/></KAVREL>")).type, 6);
}

TEST (XXMLUtility, BackupRotationKeepsThreeCopies)
{
    XTestFolder folder;
    auto file = folder.file ("Site.pjxml");
    // The suffix goes behind the whole name, extension included: Site.pjxml_Backup_1. Copy 1 is
    // the newest.
    auto copy = [&] (int n) { return juce::File (file.getFullPathName() + "_Backup_" + juce::String (n)); };

    file.replaceWithText ("v1");
    XXMLUtility::XbackupFile (file);
    EXPECT_EQ (copy (1).loadFileAsString(), "v1");
    EXPECT_FALSE (copy (2).exists());
    EXPECT_FALSE (copy (3).exists());

    // After v2 the copies are v2, v1; after v3 they are v3, v2, v1; after v4 they are v4, v3, v2,
    // and v1 has dropped out.
    for (auto v : { "v2", "v3", "v4" })
    {
        file.replaceWithText (v);
        XXMLUtility::XbackupFile (file);
    }

    EXPECT_EQ (copy (1).loadFileAsString(), "v4");
    EXPECT_EQ (copy (2).loadFileAsString(), "v3");
    EXPECT_EQ (copy (3).loadFileAsString(), "v2");
    // The three copies and Site.pjxml itself, which the backup leaves in place.
    EXPECT_EQ (folder.folder().getNumberOfChildFiles (juce::File::findFiles), 4);
}

TEST (XXMLUtility, BackupOfAMissingFileOnlyRotates)
{
    XTestFolder folder;
    auto file = folder.file ("New.pjxml");
    // Only the copy is created; New.pjxml itself never exists in this test.
    juce::File (file.getFullPathName() + "_Backup_1").replaceWithText ("old");

    XXMLUtility::XbackupFile (file);

    // The old copy has moved on to number 2, and with no file to copy, number 1 stays empty.
    EXPECT_FALSE (juce::File (file.getFullPathName() + "_Backup_1").exists());
    EXPECT_EQ (juce::File (file.getFullPathName() + "_Backup_2").loadFileAsString(), "old");
}
