/*
 * Compiles small web sites from pages built in memory and checks what lands in the data folder
 * "web": page and configuration text, file names, refusals with their status and log, and object
 * lists that must parse as JavaScript. Each test opens its widget and settings scopes before the
 * fixture, so the pages are destroyed while both scopes still stand. It then adds pages, calls
 * compile() once and reads the files back through the fixture. Tests that check scripts start
 * node, and one also starts chromium, so both programs must be found when the tests run.
 */
#include "XWebSiteTestSupport.h"

#include <model/devices/XOstrevinSMDevice.h>
#include <model/widgets/XControlLedComponent.h>

#include <base/settings/XSystemSetting.h>

#include <gtest/gtest.h>

#include <random>

namespace
{
    // With --check, node parses the script without running it, so this proves the syntax only.
    // XwebSiteRun gives a negative number when node does not start or finish, which counts as a
    // refusal here too.
    bool webSiteNodeAccepts (const juce::File& script, juce::String& output)
    {
        return XwebSiteRun ({ "node", "--check", script.getFullPathName() }, output) == 0;
    }
}

//==============================================================================
TEST (XWebSite, EmptySiteGivesTheMessagesAndEmptyFiles)
{
    XWidgetScope scope;
    XScopedSettings settings;
    XWebSiteFixture site;
    ASSERT_TRUE (site.compile());
    // The expected text stops at the opening quote because the application name follows it; the
    // Lobby check in ThreePagesWholeSite covers that part.
    EXPECT_TRUE (site.file ("index.html").contains ("<p>No control page defined!</p></div>\n<div class=\"XMessage\">\n<p>Please use \""));
    EXPECT_EQ (site.file ("password.conf"), "<KAVREL>\n</KAVREL>");
    EXPECT_EQ (site.file ("webserver.conf"), "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<KAVREL>\n<DSP_DATA>\n</DSP_DATA>\n</KAVREL>");
}

TEST (XWebSite, APageWithoutANameIsRefusedBeforeAnythingIsWritten)
{
    XWidgetScope scope;
    XScopedSettings settings;
    XLogCapture log;
    XWebSiteFixture site;
    site.page ("Lobby");
    site.page ({}, "pw");

    // Its file would be ".html", which the box's login takes for no page.
    EXPECT_FALSE (site.compile());
    EXPECT_EQ (site.status, XRESULT_ERROR);
    EXPECT_TRUE (site.message.contains ("A web control page has no name.")) << site.message;
    EXPECT_TRUE (log.contains ("XOstrevinSMDevice::XgenericCompileWebPanels: a web control page has no name")) << log.text();

    // "Lobby" is a valid page added before the nameless one, so its missing file shows that all
    // names are checked before the first page is written.
    for (auto* name : { "index.html", "password.conf", "webserver.conf", "Lobby.html", ".html" })
        EXPECT_FALSE (XSystemSetting::XgetSettings().XgetDataFile ("web").getChildFile (name).exists()) << name;
}

TEST (XWebSite, AProjectListThatCannotBeWrittenFailsTheCompile)
{
    XWidgetScope scope;
    XScopedSettings settings;
    XLogCapture log;
    XWebSiteFixture site;
    site.page ("Lobby");

    // The push sends project.conf with the site: a folder in its place.
    ASSERT_TRUE (XSystemSetting::XgetSettings().XgetDataFile (XOstrevinSMDevice::C_projectConfFileName).createDirectory().wasOk());

    // A file cannot be opened for writing where a folder has its name, so the compile meets a real
    // write error.
    EXPECT_FALSE (site.compile());
    EXPECT_EQ (site.status, XRESULT_ERROR);
    EXPECT_TRUE (site.message.contains ("Error generating config file.")) << site.message;
    EXPECT_TRUE (log.contains ("XProjectContainer::XgenerateProjectWebConfigFile: Cannot create web config file!")) << log.text();
}

TEST (XWebSite, ThreePagesWholeSite)
{
    XWidgetScope scope;
    XScopedSettings settings;
    XWebSiteFixture site;
    auto& main = site.page ("Main Room", "pw");
    site.page ("Lobby");
    auto& all = site.page ("All Kinds");

    // Bound to parameter 5, like the LED that XwebSiteEveryKind puts on the third page, so one
    // parameter is used by two pages.
    auto& gain = site.add (main, XmakeWidget<XControlLedComponent> (112006));
    gain.parameterIDs.add (XmakeWidgetBinding (5));
    int n = 0;
    XwebSiteEveryKind (site, all, [&n] { return "c" + juce::String (n++); });

    ASSERT_TRUE (site.compile()) << site.message;

    EXPECT_EQ (site.file ("password.conf"),
               "<KAVREL>\n<PAGE>\n  <PAGE_NAME>Main_Room.html</PAGE_NAME>\n  <PASSWORD>pw</PASSWORD>\n</PAGE>\n</KAVREL>");

    const auto index = site.file ("index.html");
    // The button keeps the name with its space while the link uses the file name with an
    // underscore. Both pages go through the login, although only the first has a password.
    EXPECT_TRUE (index.contains ("<div><input class=\"XPageButton\" type=\"button\" value=\"Main Room\" "
                                 "onClick=\"window.location='cgi/XLogin.php?PAGE=Main_Room.html'\"></div>\n"
                                 "<div><input class=\"XPageButton\" type=\"button\" value=\"Lobby\" "
                                 "onClick=\"window.location='cgi/XLogin.php?PAGE=Lobby.html'\"></div>\n")) << index;

    // The LED's parameter is shown on pages 0 and 2: one line naming both.
    const auto conf = site.file ("webserver.conf");
    EXPECT_TRUE (conf.contains ("<DSP DEV=\"0x0012345678AB\" NAME=\"CTLW_WIDGET\" MT=\"0\" MOD=\"9\" CH=\"0\" AUX=\"0\" PARAM=\"5\" PAGE=\"0, 2\" ></DSP>\n")) << conf;
    // The first and last match being the same means there is exactly one; the check above has
    // ruled out that both are -1.
    EXPECT_EQ (conf.indexOf ("PARAM=\"5\""), conf.lastIndexOf ("PARAM=\"5\""));

    const auto lobby = site.file ("Lobby.html");
    EXPECT_TRUE (lobby.startsWith ("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n"));
    EXPECT_TRUE (lobby.contains ("<script src=\"javascript/XObjectList_1.js\"> </script>\n"));
    EXPECT_TRUE (lobby.endsWith ("<div>\n<div class=\"XMessage\">\n<p>No control object defined!</p></div>\n<div class=\"XMessage\">\n<p>Please use \""
                                 + XWebText::XhtmlText (XSystemSetting::XgetSettings().applicationName)
                                 + "\" to setup web control page</p></div>\n</div>\n</body>\n</html>\n")) << lobby;
    // Object lists are numbered by the page's place in the array, from 0, so the second page gets
    // 1. A page without objects still gets a list and its init function.
    EXPECT_EQ (site.file ("javascript/XObjectList_1.js"),
               "var G_pageIndex = 1;\nvar G_objectList = new Array(0);\nfunction XscreenInit()\n{\nXobjectListInit();\n}\n");

    for (int i = 0; i < 3; ++i)
    {
        juce::String output;
        EXPECT_TRUE (webSiteNodeAccepts (XSystemSetting::XgetSettings().XgetDataFile ("web").getChildFile ("javascript/XObjectList_" + juce::String (i) + ".js"), output))
            << output;
    }
}

TEST (XWebSite, HostileNamesStayTextAndScriptsStayValid)
{
    XWidgetScope scope;
    XScopedSettings settings;
    XWebSiteFixture site;
    // Holds the characters that could end an attribute, a quoted script string or a script
    // element. The final backslash would swallow a closing quote if it were written unescaped.
    const juce::String hostile ("A\"B<i>'C</script><script>alert(1)</script>\\");
    auto& page = site.page (hostile, "p\"<&'");
    site.page ("A B");
    site.page ("A_B");
    XwebSiteEveryKind (site, page, [&hostile] { return hostile; });
    ASSERT_TRUE (site.compile()) << site.message;

    const auto names = XOstrevinSMDevice::XgetWebPageFileNames (site.pages);
    // Each character that is not kept becomes one underscore and runs are not shortened: ")</"
    // gives three. "A B" and "A_B" both come to "A_B", so the later page gets "_2".
    EXPECT_EQ (names, juce::StringArray ({ "A_B_i__C__script__script_alert_1___script__", "A_B", "A_B_2" }));
    EXPECT_TRUE (site.file ("password.conf").contains ("<PASSWORD>p&quot;&lt;&amp;&apos;</PASSWORD>"));

    juce::String output;
    EXPECT_TRUE (webSiteNodeAccepts (XSystemSetting::XgetSettings().XgetDataFile ("web").getChildFile ("javascript/XObjectList_0.js"), output)) << output;

    // Chromium's serialisation escapes "<" in text.
    const auto dumpOf = [] (const juce::String& name)
    {
        juce::String dom;
        const auto path = XSystemSetting::XgetSettings().XgetDataFile ("web").getChildFile (name).getFullPathName();
        EXPECT_EQ (XwebSiteRun ({ "chromium", "--headless", "--no-sandbox", "--disable-gpu", "--dump-dom", "file://" + path }, dom), 0);
        return dom;
    };

    const auto pageDom = dumpOf (names[0] + ".html");
    EXPECT_TRUE (pageDom.contains ("Page - A\"B&lt;i&gt;'C&lt;/script&gt;&lt;script&gt;alert(1)&lt;/script&gt;\\")) << pageDom;
    // In a dump, a literal "<i>" can only be a real element, which would mean that the name had
    // been read as markup.
    EXPECT_FALSE (pageDom.contains ("<i>"));
    // Newer Chromium escapes "<" and ">" in attribute values too.
    const auto indexDom = dumpOf ("index.html").replace ("&lt;", "<").replace ("&gt;", ">");
    EXPECT_TRUE (indexDom.contains ("value=\"A&quot;B<i>'C</script><script>alert(1)</script>\\\"")) << indexDom;
}

TEST (XWebSite, SeededRandomTextsKeepEveryObjectListValid)
{
    XWidgetScope scope;
    XScopedSettings settings;
    XWebSiteFixture site;
    // The seed is fixed and the generator's sequence is set by the C++ standard, so a failing text
    // comes back on every run.
    std::mt19937 random (78);
    // "</" and "script" are whole pieces so that closing tags turn up often enough. The last two
    // are not ASCII and test text beyond single bytes.
    const juce::String pieces[] = { "\"", "'", "\\", "\n", "\r", "<", ">", "</", "script", "[", "]", "{", "}", "(", ")",
                                    "a", "Z", " ", "&", "/", "*", juce::String::fromUTF8 ("\xe2\x80\xa8"), juce::String::fromUTF8 ("\xc3\xa9") };
    int made = 0;
    const auto text = [&]
    {
        ++made;
        juce::String t;
        // Lengths run from 0 to 11, so empty texts occur as well.
        const int length = (int) (random() % 12);

        for (int i = 0; i < length; ++i)
            t << pieces[random() % std::size (pieces)];

        return t;
    };

    // The "P" keeps each page name from being empty, which the compile would refuse.
    for (int i = 0; i < 11; ++i)
        XwebSiteEveryKind (site, site.page ("P" + text()), text);

    // Guards the amount of testing: a page takes 108 texts for its objects and one for its name,
    // so 11 pages make 11 * 109 = 1199. Nine pages would give 981 and fail here.
    ASSERT_GE (made, 1000);
    ASSERT_TRUE (site.compile()) << site.message;

    for (int i = 0; i < 11; ++i)
    {
        juce::String output;
        EXPECT_TRUE (webSiteNodeAccepts (XSystemSetting::XgetSettings().XgetDataFile ("web").getChildFile ("javascript/XObjectList_" + juce::String (i) + ".js"), output))
            << i << output;
    }
}
