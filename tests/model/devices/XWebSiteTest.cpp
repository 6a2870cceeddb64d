#include "widgets/XWidgetTestSupport.h"

#include <definitions/library/XObjectDefinition.h>
#include <model/devices/XOstrevinSMDevice.h>
#include <model/drawing/XDrawingEllipseComponent.h>
#include <model/drawing/XDrawingImageComponent.h>
#include <model/drawing/XDrawingLabelComponent.h>
#include <model/drawing/XDrawingLineComponent.h>
#include <model/drawing/XDrawingPageButtonComponent.h>
#include <model/drawing/XDrawingRectangleComponent.h>
#include <model/drawing/XDrawingWebBrowserComponent.h>
#include <model/panel/XControlPanelPages.h>
#include <model/widgets/XControlButtonComponent.h>
#include <model/widgets/XControlDialComponent.h>
#include <model/widgets/XControlLedComponent.h>
#include <model/widgets/XControlMeterComponent.h>
#include <model/widgets/XControlPresetButtonComponent.h>
#include <model/widgets/XControlTextBoxComponent.h>

#include <base/settings/XSystemSetting.h>

#include <gtest/gtest.h>

#include <random>

namespace
{
    XObjectDefinition& webSiteDefinition()
    {
        static XObjectDefinition definition;
        return definition;
    }

    /** Web pages made for one compile; the array handed to it points at them. */
    struct WebSiteFixture
    {
        XControlPanelWebContainer& page (const juce::String& name, const juce::String& password = {})
        {
            auto page = XmakeComponent<XControlPanelWebContainer> (nullptr, XControlPanelWebContainer::C_objectID);
            page->compName = name;
            page->password = password;
            pages.add (page.get());
            owned.push_back (std::move (page));
            return *owned.back();
        }

        template <class T>
        T& add (XControlPanelWebContainer& page, std::unique_ptr<T> object)
        {
            auto* raw = object.release();
            static_cast<XBaseObject&> (*raw).componentID = (juce::uint16) nextID++;
            static_cast<XBaseObject&> (*raw).owner = &page;
            raw->displayOrder = page.children.size();

            if (raw->definition == nullptr)
                raw->definition = &webSiteDefinition();

            page.XaddChild (raw);
            return *raw;
        }

        bool compile()
        {
            XDeviceIDMap ids { { 2, (long long) 0x0012345678ABll } };
            XDeviceIDMap dspIds = ids;
            XDeviceParameterMap generic;
            XDeviceDSPTypeMap types;
            return XOstrevinSMDevice::XgenericCompileWebPanels (nullptr, ids, dspIds, generic, types, pages, status, message);
        }

        juce::String file (const juce::String& path) const
        {
            return XSystemSetting::XgetSettings().XgetDataFile ("web").getChildFile (path).loadFileAsString();
        }

        juce::Array<XBaseObject*> pages;
        std::vector<std::unique_ptr<XControlPanelWebContainer>> owned;
        KavrelResultStatus status {};
        juce::String message;
        int nextID = 1;
    };

    /** The exit code and output of a program run on one file. */
    int webSiteRun (const juce::StringArray& command, juce::String& output)
    {
        juce::ChildProcess process;

        if (! process.start (command))
            return -1;

        output = process.readAllProcessOutput();
        return process.waitForProcessToFinish (60000) ? (int) process.getExitCode() : -2;
    }

    bool webSiteNodeAccepts (const juce::File& script, juce::String& output)
    {
        return webSiteRun ({ "node", "--check", script.getFullPathName() }, output) == 0;
    }

    /** A page of every kind of object, its texts taken from texts in turn. */
    void webSiteEveryKind (WebSiteFixture& site, XControlPanelWebContainer& page, const std::function<juce::String()>& text)
    {
        for (int kind = 1; kind <= 12; ++kind)
        {
            auto& dial = site.add (page, XmakeWidget<XControlDialComponent> (112000));
            dial.dialType = kind;
            dial.knobColour = text();
            dial.railColour = text();
        }

        for (int kind = 1; kind <= 13; ++kind)
        {
            auto& button = site.add (page, XmakeWidget<XControlButtonComponent> (112005));
            button.buttonType = kind;
            button.offText = text();
            button.onText = text();
            button.offColour = text();
            button.offImageName = text();
            button.onImageName = text();
        }

        for (int type = 1; type <= 4; ++type)
        {
            auto& meter = site.add (page, XmakeWidget<XControlMeterComponent> (112003));
            meter.meterType = type;
            meter.ledColour = text();
            meter.ledOffColour = text();
        }

        auto& led = site.add (page, XmakeWidget<XControlLedComponent> (112006));
        led.ledColour = text();
        led.parameterIDs.add (XmakeWidgetBinding (5));
        site.add (page, XmakeWidget<XControlTextBoxComponent> (112007)).compColourName = text();
        auto& preset = site.add (page, XmakeWidget<XControlPresetButtonComponent> (112012));
        preset.presetName = text();
        preset.parameterIDs.add (XmakeWidgetBinding (1));
        site.add (page, XmakeComponent<XDrawingRectangleComponent> (nullptr, 70011)).compTextColourName = text();
        site.add (page, XmakeComponent<XDrawingEllipseComponent> (nullptr, 70017)).compBorderColourName = text();
        site.add (page, XmakeComponent<XDrawingLineComponent>()).compColourName = text();
        site.add (page, XmakeComponent<XDrawingImageComponent> (nullptr, 112101)).imageName = text();
        site.add (page, XmakeComponent<XDrawingLabelComponent> (nullptr, 112100)).labelText = text();
        auto& pageButton = site.add (page, XmakeComponent<XDrawingPageButtonComponent> (nullptr, 112016));
        pageButton.buttonType = 2;
        pageButton.buttonLabel = text();
        pageButton.pageName = text();
        pageButton.imageName = text();
        site.add (page, XmakeComponent<XDrawingWebBrowserComponent>());
    }
}

//==============================================================================
TEST (XWebSite, EmptySiteGivesTheMessagesAndEmptyFiles)
{
    XWidgetScope scope;
    XScopedSettings settings;
    WebSiteFixture site;
    ASSERT_TRUE (site.compile());
    EXPECT_TRUE (site.file ("index.html").contains ("<p>No control page defined!</p></div>\n<div class=\"XMessage\">\n<p>Please use \""));
    EXPECT_EQ (site.file ("password.conf"), "<KAVREL>\n</KAVREL>");
    EXPECT_EQ (site.file ("webserver.conf"), "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<KAVREL>\n<DSP_DATA>\n</DSP_DATA>\n</KAVREL>");
}

TEST (XWebSite, ThreePagesWholeSite)
{
    XWidgetScope scope;
    XScopedSettings settings;
    WebSiteFixture site;
    auto& main = site.page ("Main Room", "pw");
    site.page ("Lobby");
    auto& all = site.page ("All Kinds");

    auto& gain = site.add (main, XmakeWidget<XControlLedComponent> (112006));
    gain.parameterIDs.add (XmakeWidgetBinding (5));
    int n = 0;
    webSiteEveryKind (site, all, [&n] { return "c" + juce::String (n++); });

    ASSERT_TRUE (site.compile()) << site.message;

    EXPECT_EQ (site.file ("password.conf"),
               "<KAVREL>\n<PAGE>\n  <PAGE_NAME>Main_Room.html</PAGE_NAME>\n  <PASSWORD>pw</PASSWORD>\n</PAGE>\n</KAVREL>");

    const auto index = site.file ("index.html");
    EXPECT_TRUE (index.contains ("<div><input class=\"XPageButton\" type=\"button\" value=\"Main Room\" "
                                 "onClick=\"window.location='cgi/XLogin.php?PAGE=Main_Room.html'\"></div>\n"
                                 "<div><input class=\"XPageButton\" type=\"button\" value=\"Lobby\" "
                                 "onClick=\"window.location='cgi/XLogin.php?PAGE=Lobby.html'\"></div>\n")) << index;

    // The LED's parameter is shown on pages 0 and 2: one line naming both.
    const auto conf = site.file ("webserver.conf");
    EXPECT_TRUE (conf.contains ("<DSP DEV=\"0x0012345678AB\" NAME=\"CTLW_WIDGET\" MT=\"0\" MOD=\"9\" CH=\"0\" AUX=\"0\" PARAM=\"5\" PAGE=\"0, 2\" ></DSP>\n")) << conf;
    EXPECT_EQ (conf.indexOf ("PARAM=\"5\""), conf.lastIndexOf ("PARAM=\"5\""));

    const auto lobby = site.file ("Lobby.html");
    EXPECT_TRUE (lobby.startsWith ("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n"));
    EXPECT_TRUE (lobby.contains ("<script src=\"javascript/XObjectList_1.js\"> </script>\n"));
    EXPECT_TRUE (lobby.endsWith ("<div>\n<div class=\"XMessage\">\n<p>No control object defined!</p></div>\n<div class=\"XMessage\">\n<p>Please use \""
                                 + XWebText::XhtmlText (XSystemSetting::XgetSettings().applicationName)
                                 + "\" to setup web control page</p></div>\n</div>\n</body>\n</html>\n")) << lobby;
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
    WebSiteFixture site;
    const juce::String hostile ("A\"B<i>'C</script><script>alert(1)</script>\\");
    auto& page = site.page (hostile, "p\"<&'");
    site.page ("A B");
    site.page ("A_B");
    webSiteEveryKind (site, page, [&hostile] { return hostile; });
    ASSERT_TRUE (site.compile()) << site.message;

    const auto names = XOstrevinSMDevice::XgetWebPageFileNames (site.pages);
    EXPECT_EQ (names, juce::StringArray ({ "A_B_i__C__script__script_alert_1___script__", "A_B", "A_B_2" }));
    EXPECT_TRUE (site.file ("password.conf").contains ("<PASSWORD>p&quot;&lt;&amp;&apos;</PASSWORD>"));

    juce::String output;
    EXPECT_TRUE (webSiteNodeAccepts (XSystemSetting::XgetSettings().XgetDataFile ("web").getChildFile ("javascript/XObjectList_0.js"), output)) << output;

    // Chromium's serialisation escapes "<" in text.
    const auto dumpOf = [] (const juce::String& name)
    {
        juce::String dom;
        const auto path = XSystemSetting::XgetSettings().XgetDataFile ("web").getChildFile (name).getFullPathName();
        EXPECT_EQ (webSiteRun ({ "chromium", "--headless", "--no-sandbox", "--disable-gpu", "--dump-dom", "file://" + path }, dom), 0);
        return dom;
    };

    const auto pageDom = dumpOf (names[0] + ".html");
    EXPECT_TRUE (pageDom.contains ("Page - A\"B&lt;i&gt;'C&lt;/script&gt;&lt;script&gt;alert(1)&lt;/script&gt;\\")) << pageDom;
    EXPECT_FALSE (pageDom.contains ("<i>"));
    // Newer Chromium escapes "<" and ">" in attribute values too.
    const auto indexDom = dumpOf ("index.html").replace ("&lt;", "<").replace ("&gt;", ">");
    EXPECT_TRUE (indexDom.contains ("value=\"A&quot;B<i>'C</script><script>alert(1)</script>\\\"")) << indexDom;
}

TEST (XWebSite, SeededRandomTextsKeepEveryObjectListValid)
{
    XWidgetScope scope;
    XScopedSettings settings;
    WebSiteFixture site;
    std::mt19937 random (78);
    const juce::String pieces[] = { "\"", "'", "\\", "\n", "\r", "<", ">", "</", "script", "[", "]", "{", "}", "(", ")",
                                    "a", "Z", " ", "&", "/", "*", juce::String::fromUTF8 ("\xe2\x80\xa8"), juce::String::fromUTF8 ("\xc3\xa9") };
    int made = 0;
    const auto text = [&]
    {
        ++made;
        juce::String t;
        const int length = (int) (random() % 12);

        for (int i = 0; i < length; ++i)
            t << pieces[random() % std::size (pieces)];

        return t;
    };

    for (int i = 0; i < 11; ++i)
        webSiteEveryKind (site, site.page ("P" + text()), text);

    ASSERT_GE (made, 1000);
    ASSERT_TRUE (site.compile()) << site.message;

    for (int i = 0; i < 11; ++i)
    {
        juce::String output;
        EXPECT_TRUE (webSiteNodeAccepts (XSystemSetting::XgetSettings().XgetDataFile ("web").getChildFile ("javascript/XObjectList_" + juce::String (i) + ".js"), output))
            << i << output;
    }
}
