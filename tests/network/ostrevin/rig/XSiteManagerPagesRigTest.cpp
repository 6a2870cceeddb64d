// A simulated site manager serves what a push left in it: its server pages
// run on the box's own address and read and write the rig's Pelmor processor
// through the stand-ins of the box's programs, over the Pelmor protocol.
#include "XOstrevinRigSupport.h"
#include "devices/XWebSiteTestSupport.h"
#include <KavrelTestSupport.h>
#include <base/images/XOstrevinPanelImageConfig.h>
#include <base/images/XOstrevinWebFileListConfig.h>
#include <base/settings/XSystemSetting.h>
#include <definitions/library/XDefinitionLibraryManager.h>
#include <model/devices/XOstrevinSMDevice.h>
#include <model/widgets/XControlDialComponent.h>
#include <definitions/modules/XDSPModuleDefinition.h>
#include <network/ostrevin/XOstrevinService.h>
#include <proxy/XDSPProxyManager.h>
#include <proxy/XOstrevinSMDeviceProxy.h>
#include <proxy/XProxyProcessorPool.h>

namespace
{
    // The rig's Pelmor processor follows the four Ostrevin devices and the two bridges.
    constexpr int C_processor = 0;

    // Gives the body only for a 200 answer. Anything else becomes text such as "status 404", or
    // "status 0" when no answer came, so a search for page content simply fails and the message
    // shows the code.
    juce::String sitePagesGet (const juce::String& url, const juce::String& headers = {})
    {
        int status = 0;
        auto options = juce::URL::InputStreamOptions (juce::URL::ParameterHandling::inAddress)
                           .withConnectionTimeoutMs (10000).withStatusCode (&status).withExtraHeaders (headers);
        auto stream = juce::URL (url).createInputStream (options);
        return stream != nullptr && status == 200 ? stream->readEntireStreamAsString() : juce::String ("status " + juce::String (status));
    }

    /** Pushes what the site manager's push sends of a compiled site, in its order. */
    bool sitePagesPush (const juce::String& pageName, juce::String& log)
    {
        // The sources come from the settings' data folder, which SetUp points at the cache folder,
        // so the site must be compiled before this runs.
        const auto data = juce::File (XSystemSetting::XgetSettings().dataFolder);
        const auto web = XSystemSetting::XgetSettings().XgetDataFile ("web");
        XOstrevinWebFileListConfig::Ptr files (new XOstrevinWebFileListConfig());
        // Each entry pairs a source with a target relative to the page folder: "index.html" lands
        // in it, "../conf/project.conf" in a folder beside it.
        files->XaddFileNameToList (data.getChildFile ("project.conf").getFullPathName(), "../conf/project.conf");
        files->XaddFileNameToList (web.getChildFile ("webserver.conf").getFullPathName(), "../conf/webserver.conf");
        files->XaddFileNameToList (web.getChildFile ("index.html").getFullPathName(), "index.html");
        files->XaddFileNameToList (web.getChildFile ("password.conf").getFullPathName(), "../conf/password.conf");

        for (const auto& name : XOstrevinSMDevice::C_styleFileList)
            files->XaddResourceNameToList (name, "styles/" + name);

        for (const auto& name : XOstrevinSMDevice::C_javascriptFileList)
            files->XaddResourceNameToList (name, "javascript/" + name);

        for (const auto& name : XOstrevinSMDevice::C_cgiFileList)
            files->XaddResourceNameToList (name, "cgi/" + name);

        files->XaddFileNameToList (web.getChildFile (pageName + ".html").getFullPathName(), pageName + ".html");
        files->XaddFileNameToList (web.getChildFile ("javascript/XObjectList_0.js").getFullPathName(), "javascript/XObjectList_0.js");

        // Index 3 is the box that the test turns into a site manager and later serves, so the
        // three must agree. The definition set below is looked up in the loaded libraries, which
        // must therefore be in place first.
        XOstrevinSMDeviceProxy proxy (XDevsim::identity (3).release());
        proxy.XobjectInitialize();
        proxy.XsetDeviceDefinitionCache (XDefinitionLibraryManager::XgetDefinition ("OSTREVIN-SM"));
        XOstrevinPanelImageConfig::Ptr images (new XOstrevinPanelImageConfig());
        // The image list goes along empty; the command takes it as its second argument.
        const bool pushed = proxy.XperformRemoteCommand (XPROXY_LOAD_SITE_MANAGER_CONFIG, juce::var (files.get()), juce::var (images.get()),
                                                         juce::var ("Front desk"));
        log = pushed ? juce::String() : "the push failed";
        return pushed;
    }

    class XSiteManagerPagesRigTest : public ::testing::Test
    {
    protected:
        // The definitions are loaded once for the suite, ahead of the first SetUp, because
        // compiling and pushing both look them up.
        static void SetUpTestSuite()
        {
            juce::String error;
            XDefinitionLibraryManager::XloadLibraries (error);
        }

        static void TearDownTestSuite()
        {
            XDefinitionLibraryManager::XcleanupLibraries();
        }

        // When an ASSERT fails here, gtest skips the test body but still runs TearDown, so
        // TearDown must cope with a setup that stopped partway.
        void SetUp() override
        {
            ASSERT_TRUE (devsim.connected);
            ASSERT_TRUE (cache.createDirectory());
            ASSERT_TRUE (state.createDirectory());
            juce::Array<int> unbound;
            ASSERT_TRUE (XOstrevinService::XgetInstance()->XstartService (unbound));
            XSystemSetting::XgetSettings().dataFolder = cache.getFullPathName();
            devsim.ostrevin ("state " + state.getFullPathName().toStdString());
        }

        void TearDown() override
        {
            // The proxies go before the service and its clients are stopped.
            XProxyProcessorPool::XdeleteInstance();
            XDSPProxyManager::XdeleteInstance();
            XOstrevinService::XstopService();
            XOstrevinService::XstopClients();
            // Replaces the path given in SetUp before that folder is deleted below.
            devsim.ostrevin ("state -");
            cache.deleteRecursively();
            state.deleteRecursively();
        }

        // Only picks a free name and creates nothing; SetUp makes the folder. If an earlier run
        // left one behind, a number is added to the name, so old files never mix with this run's.
        static juce::File temporary (const char* name)
        {
            return juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile (name, "", false);
        }

        // Declared first, so it is built before the simulator connection and destroyed after it.
        // Its text goes into the message of a failed push.
        XLogCapture log { XLOG_DEBUG };
        XDevsim devsim;
        juce::File cache = temporary ("kavrel-site-cache"), state = temporary ("kavrel-site-state");
    };
}

//==============================================================================
TEST_F (XSiteManagerPagesRigTest, AFaderMovedInABrowserOnThePushedPageChangesTheProcessor)
{
    // "command -v" prints a path for an installed program and nothing for a missing one, so empty
    // output means skip. The probes run before the simulator's model is changed.
    for (auto* program : { "chromium", "node", "php" })
        if (juce::ChildProcess probe; ! probe.start (juce::StringArray { "sh", "-c", juce::String ("command -v ") + program })
                                      || probe.readAllProcessOutput().isEmpty())
            GTEST_SKIP() << program << " is not installed";

    devsim.ostrevin ("model 3 sitemanager 0");
    // Six byte pairs with five dashes leave 12 hex digits. The same text is compiled into the site
    // as a number and later compared as text in the DEV attribute.
    const auto processorMac = juce::String (devsim.ok ("pelmor mac " + std::to_string (C_processor))).removeCharacters ("-");
    ASSERT_EQ (processorMac.length(), 12);

    // A page with one horizontal fader on the processor's "Gain" (-150 to 150),
    // compiled as the site manager's push compiles it.
    juce::String slider;
    {
        // The widgets and the site live only in this block. What outlasts it is the compiled
        // output on disk and the fader's element id, copied into slider.
        XWidgetScope scope;
        XWebSiteFixture site;
        auto& lobby = site.page ("Lobby");
        auto& fader = site.add (lobby, XmakeWidget<XControlDialComponent> (112000));
        fader.parameterIDs.add (XmakeWidgetBinding (5));

        // Parameter 5 must match the binding above; the same number returns as the last part of
        // the target path and as PARAM in the page requests.
        if (auto* definition = dynamic_cast<XDSPModuleDefinition*> (XDefinitionLibraryManager::XgetDefinition (juce::String ("CTLW_WIDGET"))))
            fader.parameterDefinition = definition->XgetParameter (5);

        fader.dialType = 3;
        fader.compX = 40;
        fader.compY = 60;
        fader.compWidth = 420;
        fader.compHeight = 80;
        slider = "X_" + juce::String ((int) fader.componentID);
        ASSERT_TRUE (site.compile (processorMac.getHexValue64())) << site.message;
    }

    juce::String error;
    // Loaded again now that the block's fixtures are gone, since the push needs the OSTREVIN-SM
    // definition. The push then overwrites error with its own result.
    XDefinitionLibraryManager::XloadLibraries (error);
    ASSERT_TRUE (sitePagesPush ("Lobby", error)) << error << log.text();

    const auto base = juce::String (devsim.ostrevin ("serve 3"));
    ASSERT_EQ (base, "http://" + XDevsim::ipText (3) + "/");
    // The server may need a moment to answer. Until then the text is a status such as "status 0",
    // which lacks the fader's id, so the wait goes on.
    ASSERT_TRUE (XrigWaitUntil ([&] { return sitePagesGet (base + "Lobby.html").contains (slider); }, 10000))
        << sitePagesGet (base + "Lobby.html") << state.getChildFile ("site-024f53000003.log").loadFileAsString();
    const char* const target = "/DSP/CTLW_WIDGET/9/0/0/0/5";
    // Starts the fader at the bottom of its range, so a drag that does nothing cannot pass the
    // check for a value above zero.
    devsim.ok ("pelmor setvalue " + std::to_string (C_processor) + " " + target + " -150");

    const auto driver = juce::File (__FILE__).getSiblingFile ("SiteManagerFader.mjs");
    // Lies inside the cache folder, so TearDown removes it too.
    const auto scratch = cache.getChildFile ("browser");
    ASSERT_TRUE (scratch.createDirectory());
    juce::ChildProcess browser;
    ASSERT_TRUE (browser.start (juce::StringArray { "node", driver.getFullPathName(), base + "Lobby.html", slider, scratch.getFullPathName() }));
    // Reading comes before waiting: it drains the output until the driver ends, so the driver
    // cannot stall on a full pipe.
    const auto output = browser.readAllProcessOutput();
    ASSERT_TRUE (browser.waitForProcessToFinish (70000));
    ASSERT_EQ (browser.getExitCode(), 0u) << output;

    // The drag ends three quarters along the slit: well above the start.
    const auto shown = output.fromFirstOccurrenceOf ("value ", false, false).trim();
    // On an even scale three quarters of -150 to 150 would be 75, but only the sign is checked.
    // Output without "value " leaves shown empty, which counts as 0 and fails.
    EXPECT_GT (shown.getIntValue(), 0) << output;
    // The browser's write arrives some time after the drag, so the processor is polled. The two
    // values are compared as text.
    EXPECT_TRUE (XrigWaitUntil ([&] { return devsim.ok ("pelmor value " + std::to_string (C_processor) + " " + target) == shown.toStdString(); }, 5000))
        << shown << " shown, the processor holds " << devsim.ok ("pelmor value " + std::to_string (C_processor) + " " + target);

    // The server pages alone: a read shows the processor's value, a write
    // reaches it as a Pelmor "Set", and arguments that are no parameter
    // never reach the box's programs.
    const auto value = [&] { return devsim.ok ("pelmor value " + std::to_string (C_processor) + " " + target); };
    const auto read = base + "cgi/XDSPReadPage.php?PAGE=0";
    // Ends inside the open quote of V, and the checks add the value with its closing quote, so 12
    // could not pass for 120.
    const auto line = "<DSP DEV=\"0x" + processorMac + "\" NAME=\"CTLW_WIDGET\" MT=\"0\" MOD=\"9\" CH=\"0\" AUX=\"0\" PARAM=\"5\" V=\"";
    EXPECT_TRUE (sitePagesGet (read).contains (line + shown + "\"/>")) << sitePagesGet (read);
    // Changed at the processor and not through a page, so the next read must fetch the present
    // value rather than repeat the last one written.
    devsim.ok ("pelmor setvalue " + std::to_string (C_processor) + " " + target + " -35");
    EXPECT_TRUE (sitePagesGet (read).contains (line + "-35\"/>")) << sitePagesGet (read);

    const auto write = base + "cgi/XDSPWrite.php?DEV=0x" + processorMac + "&NAME=CTLW_WIDGET&MT=0&MOD=9&CH=0&AUX=0&PARAM=5&V=120&TIME=1";
    EXPECT_EQ (sitePagesGet (write, "X-Requested-With: XMLHttpRequest"), "Success\n");
    // Read once without waiting: when the page answers "Success", the value must already be in the
    // processor.
    EXPECT_EQ (value(), "120");
    // "%3B" decodes to a semicolon, so MOD arrives as "9;ls". V changes to 7 so that a write that
    // got through would show; the value must stay 120.
    EXPECT_TRUE (sitePagesGet (write.replace ("MOD=9", "MOD=9%3Bls").replace ("V=120", "V=7"), "X-Requested-With: XMLHttpRequest").contains ("<ERROR>"));
    EXPECT_EQ (value(), "120");

    // Ends the site manager model that the test gave device 3 at its start.
    devsim.ostrevin ("model 3 OSTREVIN-0808 0");
}
