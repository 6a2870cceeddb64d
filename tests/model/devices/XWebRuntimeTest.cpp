// The fixed files of the site manager's web site: what the push sends, and a
// compiled site working in a real browser against a stand-in box.
#include "XWebSiteTestSupport.h"

#include <definitions/library/BinaryData.h>
#include <definitions/library/XDefinitionLibraryManager.h>
#include <definitions/modules/XDSPModuleDefinition.h>
#include <model/devices/XOstrevinSMDevice.h>
#include <model/widgets/XControlButtonComponent.h>
#include <model/widgets/XControlDialComponent.h>
#include <model/widgets/XControlLedComponent.h>
#include <model/widgets/XControlMeterComponent.h>
#include <model/widgets/XControlPresetButtonComponent.h>

#include <base/settings/XSystemSetting.h>
#include <base/utilities/XUtility.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <tuple>

#include <csignal>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <XChildProcess.h>

namespace
{
    const char* const webRuntimeModule = "CTLW_WEBPAGE";

    // Gain with a decimal and a unit, a switch, a mapped mode, a level, and a
    // trim that only the protected page shows.
    const char* const webRuntimeLibrary =
        "<KAVREL><LIBRARY>"
        "<DEFINITION ID=\"832\" NAME=\"CTLW_WEBPAGE\" DESC=\"Web page widgets\">"
        "<IO G_1_T_0_IN=\"1\" IN_1=\"TRUE\"/>"
        "<DSP_PARAMETER ID=\"1\" NAME=\"Gain\" VT=\"0\" DEFAULT=\"0\" D_MAX=\"200\" D_MIN=\"-800\" PRECISION=\"1\" UNIT=\"dB\" MODTYPE=\"0\" DUPLICATE_POLICY=\"MODULE\"/>"
        "<DSP_PARAMETER ID=\"2\" NAME=\"Mute\" VT=\"0\" DEFAULT=\"0\" D_MAX=\"1\" D_MIN=\"0\" MODTYPE=\"0\" DUPLICATE_POLICY=\"MODULE\"/>"
        "<DSP_PARAMETER ID=\"3\" NAME=\"Mode\" VT=\"0\" DEFAULT=\"0\" D_MAX=\"3\" D_MIN=\"0\" D_STEP=\"1\" MODTYPE=\"0\" DUPLICATE_POLICY=\"MODULE\""
        " MAP_STR=\"TRUE\" STR_0=\"Off\" STR_1=\"Low\" STR_2=\"Mid\" STR_3=\"High\"/>"
        "<DSP_PARAMETER ID=\"4\" NAME=\"Level\" VT=\"0\" DEFAULT=\"0\" D_MAX=\"100\" D_MIN=\"0\" UNIT=\"%\" MODTYPE=\"0\" DUPLICATE_POLICY=\"MODULE\"/>"
        "<DSP_PARAMETER ID=\"5\" NAME=\"Trim\" VT=\"0\" DEFAULT=\"0\" D_MAX=\"100\" D_MIN=\"-100\" PRECISION=\"1\" UNIT=\"dB\" MODTYPE=\"0\" DUPLICATE_POLICY=\"MODULE\"/>"
        "</DEFINITION>"
        "</LIBRARY></KAVREL>";

    /** Binds widget to parameter p of module id module (9 unless given) of
        project device 2, with the library's definition as the editor would
        find it. */
    template <class T>
    T& webRuntimeBind (T& widget, int p, int module = 9)
    {
        widget.parameterIDs.add (XmakeWidgetBinding (p, webRuntimeModule, module));

        if (auto* definition = dynamic_cast<XDSPModuleDefinition*> (XDefinitionLibraryManager::XgetDefinition (juce::String (webRuntimeModule))))
            widget.parameterDefinition = definition->XgetParameter (p);

        return widget;
    }

    template <class T>
    T& webRuntimePlace (T& object, int x, int y, int w, int h)
    {
        object.compX = x;
        object.compY = y;
        object.compWidth = w;
        object.compHeight = h;
        return object;
    }

    juce::String webRuntimeName (XBaseObject& object)
    {
        return "X_" + juce::String ((int) object.componentID);
    }

    juce::MemoryBlock webRuntimeResource (const juce::String& fileName)
    {
        int size = 0;
        const auto* data = BinaryData::getNamedResource (XUtility::XconvertFileNameToResourceName (fileName).toRawUTF8(), size);
        return data != nullptr ? juce::MemoryBlock (data, (size_t) size) : juce::MemoryBlock();
    }

    /** Width and height from a PNG's header, or 0 x 0. */
    std::pair<int, int> webRuntimePngSize (const juce::MemoryBlock& png)
    {
        const auto* b = static_cast<const juce::uint8*> (png.getData());

        if (png.getSize() < 24 || std::memcmp (b, "\x89PNG\r\n\x1a\n", 8) != 0 || std::memcmp (b + 12, "IHDR", 4) != 0)
            return { 0, 0 };

        return { (int) juce::ByteOrder::bigEndianInt (b + 16), (int) juce::ByteOrder::bigEndianInt (b + 20) };
    }

    bool webRuntimeHas (const char* program)
    {
        juce::String output;
        return XwebSiteRun ({ "sh", "-c", juce::String ("command -v ") + program }, output) == 0;
    }

    /** The server pages in root/www/cgi, and webserver.conf in root/conf. */
    void webRuntimeServerPages (const juce::File& root, const juce::String& webServerConf)
    {
        ASSERT_TRUE (root.getChildFile ("www/cgi").createDirectory().wasOk());

        for (int i = 0; i < XOstrevinSMDevice::C_numCgiFiles; ++i)
        {
            const auto& name = XOstrevinSMDevice::C_cgiFileList[i];
            const auto data = webRuntimeResource (name);
            ASSERT_TRUE (root.getChildFile ("www/cgi").getChildFile (name).replaceWithData (data.getData(), data.getSize())) << name;
        }

        ASSERT_TRUE (root.getChildFile ("conf").createDirectory().wasOk());
        ASSERT_TRUE (root.getChildFile ("conf/webserver.conf").replaceWithText (webServerConf));
    }

    /** The server pages, with one parameter of device 0x0012345678AB on the
        box's page 0. */
    void webRuntimeOneParameterPages (const juce::File& root)
    {
        webRuntimeServerPages (root, "<KAVREL><DSP_DATA><DSP DEV=\"0x0012345678AB\" NAME=\"CTLW_WEBPAGE\" MT=\"0\" MOD=\"9\" CH=\"0\" AUX=\"0\""
                                     " PARAM=\"2\" PAGE=\"0\"/></DSP_DATA></KAVREL>");
    }

    /** One of the box's device programs at program, as a shell script. */
    void webRuntimeDeviceProgram (const juce::File& program, const juce::String& script)
    {
        ASSERT_TRUE (program.getParentDirectory().createDirectory().wasOk());
        ASSERT_TRUE (program.replaceWithText ("#!/bin/sh\n" + script + "\n", false, false, "\n"));
        ASSERT_TRUE (program.setExecutePermission (true));
    }

    /** A server page of root/www/cgi run as the server runs it, for a page
        request with query: its exit code, its reply and its log. A test that
        gives seconds sets the device programs' time bound; a page that runs
        past a minute is stopped. */
    std::tuple<int, juce::MemoryBlock, juce::String> webRuntimeServe (const juce::File& root, const juce::String& page,
                                                                      const juce::String& query, int seconds = 0)
    {
        const auto reply = root.getChildFile ("reply"), log = root.getChildFile ("log");
        juce::String output;
        const auto code = XwebSiteRun ({ "sh", "-c", "KAVREL_QUERY='" + query + "' KAVREL_SECONDS='" + juce::String (seconds) + "' KAVREL_PAGE='"
                                                     + root.getChildFile ("www/cgi").getChildFile (page).getFullPathName() + "' timeout 60 php -d session.save_path='"
                                                     + root.getFullPathName()
                                                     + "' -r 'parse_str(getenv(\"KAVREL_QUERY\"), $_GET); $_SERVER[\"HTTP_X_REQUESTED_WITH\"] = \"XMLHttpRequest\";"
                                                       " if ((int) getenv(\"KAVREL_SECONDS\") > 0) define(\"C_cgiProgramSeconds\", (int) getenv(\"KAVREL_SECONDS\"));"
                                                       " require getenv(\"KAVREL_PAGE\");'"
                                                     " >'" + reply.getFullPathName() + "' 2>'" + log.getFullPathName() + "'" },
                                       output);
        juce::MemoryBlock bytes;
        reply.loadFileAsData (bytes);
        return std::make_tuple (code, bytes, log.loadFileAsString());
    }

    /** What a page's event stream wrote until marker, or until timeoutMs passed. */
    juce::String webRuntimeStreamUntil (XChildProcess& page, const juce::String& marker, double timeoutMs = 20000.0)
    {
        // A byte at a time: a read waits until it has all it asked for. The
        // stream writes a comment now and then, so the time-out is seen.
        const auto end = juce::Time::getMillisecondCounterHiRes() + timeoutMs;
        juce::String output;
        char byte = 0;

        while (! output.contains (marker) && juce::Time::getMillisecondCounterHiRes() < end && page.readProcessOutput (&byte, 1) == 1)
            output += juce::String::charToString ((juce::juce_wchar) (unsigned char) byte);

        return output;
    }

    /** A page's event stream, run as the server runs it; what it wrote up to its first comment. */
    juce::String webRuntimeOpenStream (const juce::File& root, XChildProcess& page)
    {
        if (! page.start (juce::StringArray { "php", "-d", "session.save_path=" + root.getChildFile ("tmp").getFullPathName(),
                                              root.getChildFile ("www/cgi/XDSPUpdate.php").getFullPathName() }))
            return "not started";

        return webRuntimeStreamUntil (page, ": open");
    }

    /** Lays the compiled site and the fixed files out as the box keeps them:
        www/ with javascript/, styles/, cgi/ and images/, and conf/. */
    void webRuntimeLayOut (const juce::File& root)
    {
        const auto web = XSystemSetting::XgetSettings().XgetDataFile ("web");
        const auto www = root.getChildFile ("www");
        const auto conf = root.getChildFile ("conf");

        for (auto* folder : { "javascript", "styles", "cgi", "images" })
            ASSERT_TRUE (www.getChildFile (folder).createDirectory().wasOk());

        ASSERT_TRUE (conf.createDirectory().wasOk());

        for (const auto& entry : juce::RangedDirectoryIterator (web, false, "*.html", juce::File::findFiles))
            ASSERT_TRUE (entry.getFile().copyFileTo (www.getChildFile (entry.getFile().getFileName())));

        for (const auto& entry : juce::RangedDirectoryIterator (web.getChildFile ("javascript"), false, "*.js", juce::File::findFiles))
            ASSERT_TRUE (entry.getFile().copyFileTo (www.getChildFile ("javascript").getChildFile (entry.getFile().getFileName())));

        for (auto* file : { "webserver.conf", "password.conf" })
            ASSERT_TRUE (web.getChildFile (file).copyFileTo (conf.getChildFile (file)));

        const struct { const juce::String* names; int count; const char* folder; } lists[] = {
            { XOstrevinSMDevice::C_styleFileList, XOstrevinSMDevice::C_numStyleFiles, "styles" },
            { XOstrevinSMDevice::C_javascriptFileList, XOstrevinSMDevice::C_numJavascriptFiles, "javascript" },
            { XOstrevinSMDevice::C_cgiFileList, XOstrevinSMDevice::C_numCgiFiles, "cgi" },
        };

        for (const auto& list : lists)
            for (int i = 0; i < list.count; ++i)
            {
                const auto data = webRuntimeResource (list.names[i]);
                ASSERT_GT (data.getSize(), 0u) << list.names[i];
                ASSERT_TRUE (www.getChildFile (list.folder).getChildFile (list.names[i]).replaceWithData (data.getData(), data.getSize()));
            }
    }
}

//==============================================================================
TEST (XWebRuntimeFiles, EveryListedFileIsEmbeddedAndWellFormed)
{
    const struct { const char* name; int width, height; } images[] = {
        { "Dial10X.png", 200, 100 }, { "Dial1X.png", 200, 100 }, { "Dial5X.png", 200, 100 }, { "DialDown.png", 100, 100 },
        { "DialUp.png", 100, 100 }, { "HMeterMask.png", 223, 101 }, { "HorizontalThumb.png", 30, 30 }, { "Image.png", 35, 34 },
        { "RotateThumb.png", 200, 200 }, { "ToggleButtonOff.png", 60, 40 }, { "ToggleButtonOn.png", 60, 40 },
        { "VerticalThumb.png", 30, 30 }, { "VMeterMask.png", 101, 225 },
    };

    for (const auto& image : images)
    {
        const auto size = webRuntimePngSize (webRuntimeResource (image.name));
        EXPECT_EQ (size, std::make_pair (image.width, image.height)) << image.name;
        EXPECT_TRUE (juce::ImageFileFormat::loadFrom (webRuntimeResource (image.name).getData(), webRuntimeResource (image.name).getSize()).isValid()) << image.name;
    }

    for (const auto& name : XOstrevinSMDevice::C_styleFileList)
        EXPECT_GT (webRuntimeResource (name).getSize(), 0u) << name;

    // The classes the generated pages use, per sheet, and the looks that matter.
    const struct { const char* sheet; const char* wanted; } sheets[] = {
        { "XHome.css", ".XHeader .XLoginHeader .XMessage .XPageHeader .XButtonList .XPageButton .XHomeButton .XControlOff" },
        { "XButton.css", ".XButtonObject .XButtonOffMask .XButtonName .XButtonAction ToggleButtonOn.png" },
        { "XLabel.css", ".XLabelObject .XLabelName" },
        { "XImage.css", ".XImageObject Image.png" },
        { "XLed.css", ".XLedObject .XLedOnMask .XLedOffMask .XLedValueHolder .XLedValue" },
        { "XMeter.css", ".XVerticalMeterObject .XVerticalMeterMask .XVerticalMeterOffMask .XVerticalMeterScale .XVerticalMeterPeak "
                        ".XVerticalMeterValueHolder .XVerticalMeterValue .XHorizontalMeterObject .XHorizontalMeterMask "
                        ".XHorizontalMeterOffMask .XHorizontalMeterScale .XHorizontalMeterPeak .XHorizontalMeterValueHolder "
                        ".XHorizontalMeterValue #00A0DC #003F57 VMeterMask.png HMeterMask.png" },
        { "XOption.css", ".XOptionObject .XOptionSelect" },
        { "XPresetButton.css", ".XPresetObject .XPresetNumber .XPresetName .XPresetAction" },
        { "XRectangle.css", ".XRectangleObject .XEllipseObject" },
        { "XSlider.css", ".XVerticalSliderObject .XVerticalSliderThumb .XVerticalSimpleSliderThumb .XVerticalSliderSlit "
                         ".XVerticalSliderValueHolder .XVerticalSliderValue .XHorizontalSliderObject .XHorizontalSliderThumb "
                         ".XHorizontalSimpleSliderThumb .XHorizontalSliderSlit .XHorizontalSliderValueHolder .XHorizontalSliderValue" },
        { "XTextDial.css", ".XDialObject .XDialThumb .XDialIndicator .XDialRotateThumb .XDialSimpleRotateThumb .XDialSimpleRotateMark "
                           ".XDialUp .XDialDown .XDial1X .XDial5X .XDial10X .XDialValueHolder .XDialValue RotateThumb.png" },
    };

    for (const auto& sheet : sheets)
    {
        const auto css = webRuntimeResource (sheet.sheet).toString();

        for (const auto& wanted : juce::StringArray::fromTokens (sheet.wanted, " ", ""))
            EXPECT_TRUE (css.contains (wanted)) << sheet.sheet << " lacks " << wanted;
    }

    const auto home = webRuntimeResource ("XHome.css").toString();
    const auto off = home.fromFirstOccurrenceOf (".XControlOff", false, false).upToFirstOccurrenceOf ("}", false, false);
    EXPECT_TRUE (off.contains ("background-color: white;") && off.contains ("opacity: 0.6;")) << off;
    EXPECT_TRUE (home.fromFirstOccurrenceOf (".XHeader", false, false).upToFirstOccurrenceOf ("}", false, false).contains ("color: lime;"));

    // Objects are composited in groups of a few (XgroupObjects), not one
    // layer each: on one layer with the rest, each frame of values converted
    // the whole page's drawing again; a layer for every object cost each
    // frame's commit more. A 3D move would give a slider's thumb a layer too.
    const auto groupRule = home.fromFirstOccurrenceOf (".XObjectGroup {", false, false).upToFirstOccurrenceOf ("}", false, false);
    EXPECT_TRUE (groupRule.contains ("will-change: transform;") && groupRule.contains ("left: 0;") && groupRule.contains ("top: 0;")) << groupRule;
    EXPECT_FALSE (webRuntimeResource ("XSlider.js").toString().contains ("translate3d"));

    const struct { const char* sheet; const char* rule; } grouped[] = {
        { "XTextDial.css", ".XDialObject {" }, { "XSlider.css", ".XVerticalSliderObject, .XHorizontalSliderObject {" },
        { "XMeter.css", ".XVerticalMeterObject, .XHorizontalMeterObject {" }, { "XLed.css", ".XLedObject {" },
        { "XButton.css", ".XButtonObject {" }, { "XOption.css", ".XOptionObject {" }, { "XPresetButton.css", ".XPresetObject {" },
    };

    for (const auto& object : grouped)
    {
        const auto css = webRuntimeResource (object.sheet).toString();
        ASSERT_TRUE (css.contains (object.rule)) << object.sheet;
        EXPECT_FALSE (css.contains ("will-change")) << object.sheet;
    }

    // A new value text lays out its own box, not the page, and within it
    // the field alone: a field on a line of its holder laid the line out too.
    const struct { const char* sheet; const char* rule; const char* contained; } valueBoxes[] = {
        { "XSlider.css", ".XVerticalSliderValueHolder, .XHorizontalSliderValueHolder {", "contain: size layout style;" },
        { "XTextDial.css", ".XDialValueHolder {", "contain: size layout style;" },
        { "XMeter.css", ".XVerticalMeterValueHolder, .XHorizontalMeterValueHolder {", "contain: size layout style;" },
        { "XLed.css", ".XLedValueHolder {", "contain: size layout style;" },
        { "XSlider.css", ".XVerticalSliderValue, .XHorizontalSliderValue {", "display: block;" },
        { "XSlider.css", ".XVerticalSliderValue, .XHorizontalSliderValue {", "contain: strict;" },
        { "XTextDial.css", ".XDialValue {", "display: block;" }, { "XTextDial.css", ".XDialValue {", "contain: strict;" },
        { "XMeter.css", ".XVerticalMeterValue, .XHorizontalMeterValue {", "display: block;" },
        { "XMeter.css", ".XVerticalMeterValue, .XHorizontalMeterValue {", "contain: strict;" },
        { "XLed.css", ".XLedValue {", "display: block;" }, { "XLed.css", ".XLedValue {", "contain: strict;" },
    };

    for (const auto& box : valueBoxes)
    {
        const auto css = webRuntimeResource (box.sheet).toString();
        ASSERT_TRUE (css.contains (box.rule)) << box.sheet;
        EXPECT_TRUE (css.fromFirstOccurrenceOf (box.rule, false, false).upToFirstOccurrenceOf ("}", false, false)
                        .contains (box.contained)) << box.rule << " " << box.contained;
    }

    // An unlit LED still paints a background, the dark lamp's own colour on
    // a square (no blended edge) well inside the dark lamp: a background that
    // came and went with each flip sorted the whole page into layers again.
    const auto led = webRuntimeResource ("XLed.css").toString();
    const auto ledRule = [&led] (const char* rule) { return led.fromFirstOccurrenceOf (rule, false, false).upToFirstOccurrenceOf ("}", false, false); };
    const auto unlit = ledRule (".XLedOnMask.XLedUnlit {");
    EXPECT_TRUE (ledRule ("\n.XLedOffMask {").contains ("background-color: #303030;")) << ledRule ("\n.XLedOffMask {");
    EXPECT_TRUE (unlit.contains ("background-color: #303030 !important;") && unlit.contains ("background-clip: content-box;")
                 && unlit.contains ("border-radius: 0;")) << unlit;
    EXPECT_TRUE (ledRule (".XLedOnMask {").contains ("padding: 8px;")) << ledRule (".XLedOnMask {");
    EXPECT_TRUE (ledRule (".XLedOnMask, .XLedOffMask {").contains ("width: 20px;")) << "the unlit square is 20 - 2 - 2 * 8 px wide";

    // A button's mask paints the same background, cut off, in both states and
    // dims by a border of its width: no opacity, no background that goes.
    const auto button = webRuntimeResource ("XButton.css").toString();
    const auto mask = button.fromFirstOccurrenceOf (".XButtonOffMask {", false, false).upToFirstOccurrenceOf ("}", false, false);
    const auto clear = button.fromFirstOccurrenceOf (".XButtonOffMaskClear {", false, false).upToFirstOccurrenceOf ("}", false, false);
    EXPECT_TRUE (mask.contains ("left: -1px;") && mask.contains ("width: 1px;") && mask.contains ("border-right: 0 solid rgba(0, 0, 0, 0.6);")
                 && mask.contains ("background-color: rgba(0, 0, 0, 0.6);") && mask.contains ("background-clip: content-box;")
                 && ! mask.contains ("opacity")) << mask;
    EXPECT_EQ (clear.trim(), juce::String ("border-right-color: transparent;"));
    EXPECT_TRUE (webRuntimeResource ("XButton.js").toString().contains ("OffMask.style.borderRightWidth = Math.max(0, entry.width - 2)"));

    // Scripts and server pages parse, where their tools are installed.
    const auto folder = juce::File::createTempFile ("web-runtime-files");
    ASSERT_TRUE (folder.createDirectory().wasOk());

    for (const auto& name : XOstrevinSMDevice::C_javascriptFileList)
    {
        const auto data = webRuntimeResource (name);
        ASSERT_GT (data.getSize(), 0u) << name;
        const auto file = folder.getChildFile (name);
        ASSERT_TRUE (file.replaceWithData (data.getData(), data.getSize()));
        juce::String output;

        if (webRuntimeHas ("node"))
            EXPECT_EQ (XwebSiteRun ({ "node", "--check", file.getFullPathName() }, output), 0) << name << output;
    }

    if (webRuntimeHas ("node"))
    {
        const auto values = juce::File (KAVREL_MODEL_FIXTURE_DIR).getSiblingFile ("devices").getChildFile ("web/WebRuntimeValues.mjs");
        juce::String output;
        EXPECT_EQ (XwebSiteRun ({ "node", values.getFullPathName(), folder.getChildFile ("XBaseCore.js").getFullPathName() }, output), 0) << output;
    }

    for (const auto& name : XOstrevinSMDevice::C_cgiFileList)
    {
        const auto data = webRuntimeResource (name);
        ASSERT_GT (data.getSize(), 0u) << name;
        const auto file = folder.getChildFile (name);
        ASSERT_TRUE (file.replaceWithData (data.getData(), data.getSize()));
        juce::String output;

        if (webRuntimeHas ("php"))
            EXPECT_EQ (XwebSiteRun ({ "php", "-l", file.getFullPathName() }, output), 0) << name << output;
    }

    folder.deleteRecursively();
}

//==============================================================================
TEST (XWebRuntimeFiles, AnEventStreamRemovesThePipesOfPagesThatWentAndAlwaysFindsAName)
{
    if (! webRuntimeHas ("php"))
        GTEST_SKIP() << "php is not installed";

    // The server pages, and a site without pages or passwords.
    XTestFolder folder;
    const auto root = folder.folder();
    webRuntimeServerPages (root, "<KAVREL><DSP_DATA></DSP_DATA></KAVREL>");
    const auto pipes = root.getChildFile ("tmp/pipe");
    ASSERT_TRUE (pipes.createDirectory().wasOk());

    // Left by pages the server ended: every name of a draw of 101.
    for (int i = 0; i <= 100; ++i)
        ASSERT_EQ (::mkfifo (pipes.getChildFile ("pipe" + juce::String (i)).getFullPathName().toRawUTF8(), 0666), 0);

    const auto names = [&pipes]
    {
        juce::StringArray found;

        for (const auto& entry : std::filesystem::directory_iterator (pipes.getFullPathName().toStdString()))
            found.add (entry.path().filename().string());

        return found;
    };

    const auto open = [&root] (XChildProcess& page) { return webRuntimeOpenStream (root, page); };

    XChildProcess first, second;
    const auto opened = open (first);
    ASSERT_TRUE (opened.contains (": open")) << opened;
    const auto firstNames = names();
    ASSERT_EQ (firstNames.size(), 1) << firstNames.joinIntoString (" ");
    EXPECT_TRUE (firstNames[0].startsWith ("pipe") && firstNames[0].substring (4).containsOnly ("0123456789")) << firstNames[0];

    // Ended by the server: its own end never comes, and the next page removes its pipe.
    first.kill();
    first.waitForProcessToFinish (10000);
    ASSERT_EQ (names(), firstNames);

    ASSERT_TRUE (open (second).contains (": open"));
    const auto secondNames = names();
    ASSERT_EQ (secondNames.size(), 1) << secondNames.joinIntoString (" ");
    EXPECT_NE (secondNames[0], firstNames[0]);
    second.kill();
    second.waitForProcessToFinish (10000);
}

TEST (XWebRuntimeFiles, AReadCarriesTheDeviceProgramsLinesOnlyAsTheXmlThePageParses)
{
    if (! webRuntimeHas ("php"))
        GTEST_SKIP() << "php is not installed";

    XTestFolder folder;
    const auto root = folder.folder();
    webRuntimeOneParameterPages (root);

    // The device program the box runs, here printing what the test gives it.
    const auto program = root.getChildFile ("bin/php_interface");
    webRuntimeDeviceProgram (program, "cat \"$(dirname \"$0\")/printed\"");

    const std::string dsp = "<DSP DEV=\"0x0012345678AB\" NAME=\"CTLW_WEBPAGE\" MT=\"0\" MOD=\"9\" CH=\"0\" AUX=\"0\" PARAM=\"2\" ";
    std::string references;

    for (int i = 0; i < 2000; ++i)
        references += "&a;";

    // Each line the program prints, and the V the page takes from it once it
    // has parsed the reply (nullptr: the line reaches the page not at all).
    const struct { std::string line; const char* value; } lines[] = {
        { dsp + "V=\"-150\"/>", "-150" },
        { dsp + "V=\"&lt;script&gt;alert(1)&lt;/script&gt;\"/>", "<script>alert(1)</script>" },
        { dsp + "V=\"q&quot;s'b\\e&amp;\"/>", "q\"s'b\\e&" },
        { dsp + "V=\"a&#10;b&#9;c&#13;d\"/>", "a\nb\tc\rd" },
        { "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + dsp + "V=\"caf\xe9\"/>", "caf\xc3\xa9" },
        { "<KAVREL>" + dsp + "V=\"5\"/><script>alert(1)</script></KAVREL>", "5" },
        { dsp + "V=\"6\" xmlns:x=\"urn:x\" x:V=\"66\" x:xmlns=\"http://www.w3.org/1999/xhtml\"/>", "6" },
        { dsp + "V=\"4\" AUX\xd8\xbe=\"1\"/>", nullptr },
        { "<script>alert(1)</script>", nullptr },
        { dsp + "V=\"<script>alert(1)</script>\"/>", nullptr },
        { dsp + std::string ("V=\"1\0\"/>", 8), nullptr },
        { dsp + "V=\"\xff\xfe\"/>", nullptr },
        { "<ERROR>busy</ERROR>", nullptr },
        // 60 MB from a line of 36 kB: refused before any value is read.
        { "<!DOCTYPE DSP [<!ENTITY a \"" + std::string (30000, 'a') + "\">]>" + dsp + "V=\"" + references + "\"/>", nullptr },
        { dsp + "V=\"" + std::string (70000, '7') + "\"/>", nullptr },
        { dsp + "V=\"7\"/>", "7" },
    };

    std::string printed;

    for (const auto& line : lines)
        printed += line.line + "\n";

    ASSERT_TRUE (root.getChildFile ("bin/printed").replaceWithData (printed.data(), printed.size()));

    const auto serve = [&root] (const juce::String& page, const juce::String& query) { return webRuntimeServe (root, page, query); };

    const struct { const char* page; const char* query; } reads[] = {
        { "XDSPRead.php", "DEV=0x0012345678AB&NAME=CTLW_WEBPAGE&MOD=9&CH=0&AUX=0&PARAM=2" },
        { "XDSPReadPage.php", "PAGE=0" },
    };

    for (const auto& read : reads)
    {
        const auto started = juce::Time::getMillisecondCounterHiRes();
        const auto [code, bytes, log] = serve (read.page, read.query);
        const auto took = juce::Time::getMillisecondCounterHiRes() - started;
        const std::string reply (static_cast<const char*> (bytes.getData()), bytes.getSize());
        EXPECT_EQ (code, 0) << read.page;
        EXPECT_LT (took, 10000.0) << read.page;

        // Text the page's parser takes whole: UTF-8, no NUL, no markup but the reply's own.
        EXPECT_EQ (reply.find ('\0'), std::string::npos) << read.page;
        EXPECT_TRUE (juce::CharPointer_UTF8::isValidString (reply.data(), (int) reply.size())) << read.page;
        EXPECT_EQ (reply.find ("<script"), std::string::npos) << read.page << reply.substr (0, 2000);
        EXPECT_TRUE (reply.find ("xhtml") == std::string::npos && reply.find ("66") == std::string::npos) << read.page << reply.substr (0, 2000);
        EXPECT_LT (reply.size(), 4000u) << read.page;

        const auto xml = juce::XmlDocument::parse (juce::String::fromUTF8 (reply.data(), (int) reply.size()));
        ASSERT_NE (xml, nullptr) << read.page << reply.substr (0, 2000);
        EXPECT_TRUE (xml->hasTagName ("DSP_DATA")) << read.page;
        juce::StringArray taken, wanted;

        for (auto* element : xml->getChildWithTagNameIterator ("DSP"))
            if (element->getStringAttribute ("DEV") == "0x0012345678AB" && element->getStringAttribute ("PARAM") == "2")
                taken.add (element->getStringAttribute ("V"));

        for (const auto& line : lines)
            if (line.value != nullptr)
                wanted.add (juce::String::fromUTF8 (line.value));

        EXPECT_EQ (taken, wanted) << read.page << reply.substr (0, 3000);
        EXPECT_EQ (xml->getNumChildElements(), wanted.size()) << read.page;
        EXPECT_TRUE (log.contains ("8 lines of the device program held no DSP element and were left out")) << read.page << log;
    }

    // The event stream takes the same lines from the box's writer: only the
    // legitimate ones come through, at once.
    ASSERT_TRUE (root.getChildFile ("tmp/pipe").createDirectory().wasOk());
    XChildProcess stream;
    ASSERT_TRUE (webRuntimeOpenStream (root, stream).contains (": open"));
    const auto pipes = root.getChildFile ("tmp/pipe").findChildFiles (juce::File::findFiles, false, "pipe*");
    ASSERT_EQ (pipes.size(), 1);
    const auto streamed = std::string ("<!DOCTYPE DSP [<!ENTITY a \"1\">]>") + dsp + "V=\"&a;\"/>\n" + printed + dsp + "V=\"9\"/>\n";
    const int writer = ::open (pipes[0].getFullPathName().toRawUTF8(), O_WRONLY);
    ASSERT_GE (writer, 0);
    const auto started = juce::Time::getMillisecondCounterHiRes();

    for (size_t done = 0; done < streamed.size();)
    {
        const auto n = ::write (writer, streamed.data() + done, streamed.size() - done);
        ASSERT_GT (n, 0);
        done += (size_t) n;
    }

    ::close (writer);
    const auto events = webRuntimeStreamUntil (stream, "V=\"9\"/>");
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - started, 5000.0);
    EXPECT_TRUE (events.contains ("data: " + juce::String (dsp) + "V=\"-150\"/>")) << events;
    EXPECT_TRUE (events.contains ("V=\"5\"/>") && events.contains ("V=\"6\"/>") && events.contains ("V=\"7\"/>") && events.contains ("V=\"9\"/>")) << events;
    EXPECT_FALSE (events.contains ("V=\"1\"/>") || events.contains ("77777") || events.contains ("<script") || events.contains ("66")
                  || events.contains ("xhtml")) << events;
    stream.kill();
    stream.waitForProcessToFinish (10000);

    // A program that prints without end is ended at the bound, and what it
    // printed until then is answered.
    webRuntimeDeviceProgram (program, "exec yes '" + juce::String (dsp) + "V=\"8\"/>'");
    const auto [code, bytes, log] = serve ("XDSPReadPage.php", "PAGE=0");
    EXPECT_EQ (code, 0);
    EXPECT_TRUE (log.contains ("XDSPReadPage.php: the device program printed more than 8388608 bytes and was ended")) << log;
    const auto xml = juce::XmlDocument::parse (bytes.toString());
    ASSERT_NE (xml, nullptr);
    EXPECT_GT (xml->getNumChildElements(), 1000);
    EXPECT_LE ((size_t) xml->getNumChildElements(), (size_t) 8388608 / (dsp.size() + 7));
}

TEST (XWebRuntimeFiles, AWriteWhoseDeviceClientHangsFloodsOrFailsIsAnsweredAsAFailure)
{
    if (! webRuntimeHas ("php"))
        GTEST_SKIP() << "php is not installed";

    XTestFolder folder;
    const auto root = folder.folder();
    webRuntimeOneParameterPages (root);
    const auto client = root.getChildFile ("bin/tcpclient");

    // The box's client as the test writes it, what the page answers, and what
    // the server's log then says (empty: nothing). Only the first reply is
    // a success: the others are the ERROR document the page alerts on.
    const struct { const char* script; const char* reply; const char* logged; } clients[] = {
        { "echo \"$@\" >\"$(dirname \"$0\")/arguments\"; echo done", "Success\n", "" },
        { "exec sleep 600", "<ERROR>the device client did not finish</ERROR>\n",
          "XDSPWrite.php: the device program ran past 2 s and was ended" },
        // yes(1) fills the pipe far faster than a shell loop, so the byte
        // bound, not the time bound, ends it on a loaded machine too.
        { "exec yes 'no end'", "<ERROR>the device client did not finish</ERROR>\n",
          "XDSPWrite.php: the device program printed more than 8388608 bytes and was ended" },
        // A client that could not reach the device says so by its status alone.
        { "echo 'no route'; exit 3", "<ERROR>the device client failed</ERROR>\n",
          "XDSPWrite.php: the device client ended with status 3" },
        { "kill -KILL $$", "<ERROR>the device client failed</ERROR>\n",
          "XDSPWrite.php: the device client ended with status 137" },
        // Its output closed, it goes on a while before it ends with a failure.
        { "exec >&-; sleep 0.3; exit 1", "<ERROR>the device client failed</ERROR>\n",
          "XDSPWrite.php: the device client ended with status 1" },
    };

    for (const auto& c : clients)
    {
        SCOPED_TRACE (c.script);
        webRuntimeDeviceProgram (client, c.script);

        const auto started = juce::Time::getMillisecondCounterHiRes();
        const auto [code, bytes, log] = webRuntimeServe (root, "XDSPWrite.php", "DEV=0x0012345678AB&NAME=CTLW_WEBPAGE&MT=0&MOD=9&CH=0&AUX=0&PARAM=2&V=1&TIME=5", 2);
        const auto took = juce::Time::getMillisecondCounterHiRes() - started;

        EXPECT_EQ (code, 0);
        EXPECT_LT (took, 10000.0);
        EXPECT_TRUE (c.reply[0] == '<' ? bytes.toString().endsWith (c.reply) : bytes.toString() == c.reply) << bytes.toString();
        EXPECT_EQ (log.contains ("XDSPWrite.php"), juce::String (c.logged).isNotEmpty()) << log;
        EXPECT_TRUE (log.contains (c.logged)) << log;
    }

    EXPECT_EQ (root.getChildFile ("bin/arguments").loadFileAsString(), "0012345678AB 0 CTLW_WEBPAGE 0 W 9 0 0 2 1\n");
}

TEST (XWebRuntimeFiles, AWriteEndedAtItsBoundEndsEveryProcessItsClientStarted)
{
    if (! webRuntimeHas ("php"))
        GTEST_SKIP() << "php is not installed";

    XTestFolder folder;
    const auto root = folder.folder();
    webRuntimeOneParameterPages (root);
    const auto helpers = root.getChildFile ("bin/helpers");

    // Alive, not a zombie waiting to be reaped.
    const auto alive = [] (int pid)
    {
        const auto stat = juce::File ("/proc/" + juce::String (pid) + "/stat").loadFileAsString();
        return stat.isNotEmpty() && stat.fromLastOccurrenceOf (")", false, false).trim()[0] != 'Z';
    };

    // Helpers that the client starts, one of them with its output closed so
    // that it holds nothing the page reads, then a client that hangs.
    webRuntimeDeviceProgram (root.getChildFile ("bin/tcpclient"),
                             "sleep 600 & echo $! >>\"$(dirname \"$0\")/helpers\"\n"
                             "sleep 600 >/dev/null & echo $! >>\"$(dirname \"$0\")/helpers\"\n"
                             "exec sleep 600");
    const auto [code, bytes, log] = webRuntimeServe (root, "XDSPWrite.php", "DEV=0x0012345678AB&NAME=CTLW_WEBPAGE&MT=0&MOD=9&CH=0&AUX=0&PARAM=2&V=1&TIME=5", 2);
    EXPECT_TRUE (bytes.toString().endsWith ("<ERROR>the device client did not finish</ERROR>\n")) << bytes.toString();

    juce::StringArray pids;
    pids.addLines (helpers.loadFileAsString().trim());
    ASSERT_EQ (pids.size(), 2) << helpers.loadFileAsString();

    for (const auto& text : pids)
    {
        const int pid = text.getIntValue();
        ASSERT_GT (pid, 1);
        EXPECT_TRUE (XwaitUntil ([&] { return ! alive (pid); }, 5000)) << "helper " << pid << " outlived the page";

        if (alive (pid))
            ::kill (pid, SIGKILL);
    }
}

TEST (XWebRuntimeFiles, ConcurrentGuessesAreComparedNoMoreThanTheThrottleAllows)
{
    for (auto* program : { "php", "curl", "unshare", "setsid" })
        if (! webRuntimeHas (program))
            GTEST_SKIP() << program << " is not installed";

    XTestFolder folder;
    const auto root = folder.folder();
    webRuntimeServerPages (root, "<KAVREL><DSP_DATA></DSP_DATA></KAVREL>");
    ASSERT_TRUE (root.getChildFile ("www/Main_Room.html").replaceWithText ("<html></html>"));
    ASSERT_TRUE (root.getChildFile ("conf/password.conf").replaceWithText ("<KAVREL><PAGE><PAGE_NAME>Main_Room.html</PAGE_NAME>"
                                                                           "<PASSWORD>pw</PASSWORD></PAGE></KAVREL>"));

    // One right password, then 200 wrong ones at once from the same client,
    // then the right one again: each answer's status, a line each.
    const juce::String login = "http://127.0.0.1:8080/cgi/XLogin.php?PAGE=Main_Room.html";
    juce::String guesses;

    for (int i = 0; i < 200; ++i)
        guesses << "url = \"" << login << "\"\ndata = \"password=guess" << i << "\"\noutput = \"/dev/null\"\n"
                << "write-out = \"%{http_code}\\n\"\n" << (i < 199 ? "next\n" : "");

    ASSERT_TRUE (root.getChildFile ("guesses").replaceWithText (guesses, false, false, "\n"));
    const auto right = "curl -s -o /dev/null -w '%{http_code}\\n' -d password=pw '" + login + "'";

    // In a network namespace of its own: loopback only, nothing leaves. The
    // server's workers outlive their master, so the server runs as a session
    // of its own, and the whole session goes.
    const auto script = "cd '" + root.getFullPathName() + "' && ip link set lo up"
                        " && { PHP_CLI_SERVER_WORKERS=16 setsid php -S 127.0.0.1:8080 -t www >server.log 2>&1 & server=$!; }"
                        " && for i in $(seq 100); do curl -s -o /dev/null http://127.0.0.1:8080/Main_Room.html && break; sleep 0.1; done"
                        " && " + right + " && curl -s --no-progress-meter -Z --parallel-max 200 --parallel-immediate -K guesses && " + right
                        + "; kill -9 -$server";
    juce::String output;
    ASSERT_EQ (XwebSiteRun ({ "unshare", "-rn", "sh", "-c", script }, output), 0) << output;
    const auto codes = juce::StringArray::fromLines (output.trim());
    ASSERT_EQ (codes.size(), 202) << output;

    // 200 says "Incorrect Password", 429 that the guess was not compared.
    EXPECT_EQ (codes[0], "303");
    EXPECT_EQ (codes[201], "429");
    int compared = 0, throttled = 0;

    for (int i = 1; i <= 200; ++i)
    {
        compared += codes[i] == "200" ? 1 : 0;
        throttled += codes[i] == "429" ? 1 : 0;
    }

    EXPECT_EQ (compared, 5) << output;
    EXPECT_EQ (throttled, 195) << output;
}

TEST (XWebRuntimeInBrowser, CompiledSiteWorksAgainstAStandInBox)
{
    for (auto* program : { "chromium", "node", "php", "python3", "unshare" })
        if (! webRuntimeHas (program))
            GTEST_SKIP() << program << " is not installed (scripts/deps installs chromium and node; "
                                       "the browser check also needs php8.2-cli and php8.2-xml)";

    XWidgetScope scope;
    ASSERT_TRUE (scope.libraries.manager.dspLibrary.XloadLibraryText (webRuntimeLibrary));
    XScopedSettings settings;
    XWebSiteFixture site;

    auto& main = site.page ("Main Room", "pw");
    auto& lobby = site.page ("Lobby");
    auto& all = site.page ("All Kinds");
    auto& load = site.page ("Load");

    auto& trim = webRuntimeBind (site.add (main, XmakeWidget<XControlDialComponent> (112000)), 5);
    trim.dialType = 2;
    webRuntimePlace (trim, 40, 20, 80, 300);

    auto& toggle = webRuntimeBind (site.add (lobby, XmakeWidget<XControlButtonComponent> (112005)), 2);
    toggle.buttonType = 4;
    toggle.offText = "Mute";
    toggle.onText = "Muted";
    webRuntimePlace (toggle, 20, 20, 120, 50);
    auto& led = webRuntimeBind (site.add (lobby, XmakeWidget<XControlLedComponent> (112006)), 2);
    webRuntimePlace (led, 160, 20, 120, 40);
    auto& gainDial = webRuntimeBind (site.add (lobby, XmakeWidget<XControlDialComponent> (112000)), 1);
    gainDial.dialType = 1;
    webRuntimePlace (gainDial, 20, 100, 160, 140);
    auto& gainSlider = webRuntimeBind (site.add (lobby, XmakeWidget<XControlDialComponent> (112000)), 1);
    gainSlider.dialType = 3;
    webRuntimePlace (gainSlider, 200, 100, 420, 80);
    auto& modeDial = webRuntimeBind (site.add (lobby, XmakeWidget<XControlDialComponent> (112000)), 3);
    modeDial.dialType = 4;
    webRuntimePlace (modeDial, 640, 100, 120, 120);
    auto& meter = webRuntimeBind (site.add (lobby, XmakeWidget<XControlMeterComponent> (112003)), 4);
    meter.meterType = 1;
    webRuntimePlace (meter, 780, 20, 60, 260);
    // A fader as a module panel's fader dropped on a page makes it: 40 pixels
    // wide, its text at the default size.
    auto& narrowFader = webRuntimeBind (site.add (lobby, XmakeWidget<XControlDialComponent> (112000)), 1);
    webRuntimePlace (narrowFader, 860, 20, 40, 180);

    int n = 0;
    XwebSiteEveryKind (site, all, [&n] { return "c" + juce::String (n++); });
    XControlLedComponent* allKindsLed = nullptr;
    XControlPresetButtonComponent* allKindsPreset = nullptr;

    // Spread the kinds over a grid so each can be seen and found.
    for (int i = 0; i < all.children.size(); ++i)
        if (auto* object = dynamic_cast<XSizableComponent*> (all.children[i]))
        {
            webRuntimePlace (*object, 10 + (i % 7) * 180, 10 + (i / 7) * 150, 170, 140);

            if (auto* found = dynamic_cast<XControlLedComponent*> (object))
                if (found->parameterIDs.size() > 0)
                    allKindsLed = found;

            if (auto* found = dynamic_cast<XControlPresetButtonComponent*> (object))
                allKindsPreset = found;
        }

    ASSERT_NE (allKindsLed, nullptr);
    ASSERT_NE (allKindsPreset, nullptr);

    // The load page of the runtime benchmark (benchmarks/web): 500 widgets
    // of five kinds over 100 modules, 25 to a row; the benchmark lays out
    // pages of other sizes through KAVREL_WEB_LOAD_WIDGETS (1,000 reach
    // twice as far down as its window shows).
    const int loadWidgets = juce::jlimit (1, 5000, juce::SystemStats::getEnvironmentVariable ("KAVREL_WEB_LOAD_WIDGETS", "500").getIntValue());

    for (int i = 0; i < loadWidgets; ++i)
    {
        const int x = 10 + (i % 25) * 50, y = 10 + (i / 25) * 50, module = 10 + i % 100;

        switch (i % 5)
        {
            case 0:  webRuntimePlace (webRuntimeBind (site.add (load, XmakeWidget<XControlDialComponent> (112000)), 1, module), x, y, 48, 48).dialType = 2; break;
            case 1:  webRuntimePlace (webRuntimeBind (site.add (load, XmakeWidget<XControlDialComponent> (112000)), 1, module), x, y, 48, 48).dialType = 1; break;
            case 2:  webRuntimePlace (webRuntimeBind (site.add (load, XmakeWidget<XControlMeterComponent> (112003)), 4, module), x, y, 48, 48).meterType = 3; break;
            case 3:  webRuntimePlace (webRuntimeBind (site.add (load, XmakeWidget<XControlLedComponent> (112006)), 2, module), x, y, 48, 48); break;
            default: webRuntimePlace (webRuntimeBind (site.add (load, XmakeWidget<XControlButtonComponent> (112005)), 2, module), x, y, 48, 48).buttonType = 4; break;
        }
    }
    ASSERT_TRUE (site.compile()) << site.message;

    const auto here = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getParentDirectory();
    const auto root = here.getChildFile ("web_runtime");
    const auto shots = here.getChildFile ("web_runtime_screenshots");
    root.deleteRecursively();
    ASSERT_TRUE (root.createDirectory().wasOk());
    ASSERT_TRUE (shots.createDirectory().wasOk());
    webRuntimeLayOut (root);

    auto* plan = new juce::DynamicObject();
    plan->setProperty ("module", webRuntimeModule);
    plan->setProperty ("toggle", webRuntimeName (toggle));
    plan->setProperty ("led", webRuntimeName (led));
    plan->setProperty ("gainDial", webRuntimeName (gainDial));
    plan->setProperty ("gainSlider", webRuntimeName (gainSlider));
    plan->setProperty ("modeDial", webRuntimeName (modeDial));
    plan->setProperty ("narrowFader", webRuntimeName (narrowFader));
    plan->setProperty ("allKindsLed", webRuntimeName (*allKindsLed));
    plan->setProperty ("allKindsPreset", webRuntimeName (*allKindsPreset));
    const auto planFile = root.getChildFile ("plan.json");
    ASSERT_TRUE (planFile.replaceWithText (juce::JSON::toString (juce::var (plan))));

    const juce::File source (KAVREL_MODEL_FIXTURE_DIR);
    const auto driver = source.getSiblingFile ("devices").getChildFile ("web/WebRuntimeInBrowser.mjs");
    const auto websim = source.getParentDirectory().getParentDirectory().getParentDirectory().getChildFile ("tools/websim/websim.py");
    ASSERT_TRUE (driver.existsAsFile());
    ASSERT_TRUE (websim.existsAsFile());

    // In a network namespace of its own: loopback only, nothing leaves.
    const auto script = "ip link set lo up && exec node '" + driver.getFullPathName() + "' '" + root.getFullPathName() + "' 8080 '"
                      + shots.getFullPathName() + "' '" + websim.getFullPathName() + "' '" + planFile.getFullPathName() + "'";
    XChildProcess process;
    ASSERT_TRUE (process.start (juce::StringArray { "unshare", "-rn", "sh", "-c", script }));
    const auto output = process.readAllProcessOutput();
    ASSERT_TRUE (process.waitForProcessToFinish (30000));
    EXPECT_EQ (process.getExitCode(), 0u) << output;

    if (process.getExitCode() == 0)
        std::cout << output;

    for (auto* shot : { "home.png", "login.png", "allkinds-online.png", "allkinds-offline.png" })
        EXPECT_TRUE (shots.getChildFile (shot).existsAsFile()) << shot;
}
