// A simulated site manager serves what a push left in it: its server pages
// run on the box's own address and read and write the rig's Pelmor processor
// through the stand-ins of the box's programs, over the Pelmor protocol.
#include "XOstrevinRigSupport.h"
#include <KavrelTestSupport.h>
#include <base/images/XOstrevinPanelImageConfig.h>
#include <base/images/XOstrevinWebFileListConfig.h>
#include <base/settings/XSystemSetting.h>
#include <definitions/library/XDefinitionLibraryManager.h>
#include <model/devices/XOstrevinSMDevice.h>
#include <network/ostrevin/XOstrevinService.h>
#include <proxy/XDSPProxyManager.h>
#include <proxy/XOstrevinSMDeviceProxy.h>
#include <proxy/XProxyProcessorPool.h>

namespace
{
    // The rig's Pelmor processor follows the four Ostrevin devices and the two bridges.
    constexpr int C_processor = 0;
    const char* const C_target = "/DSP/MIXER_8/9/3/2/0/1";

    juce::String sitePagesGet (const juce::String& url, const juce::String& headers = {})
    {
        int status = 0;
        auto options = juce::URL::InputStreamOptions (juce::URL::ParameterHandling::inAddress)
                           .withConnectionTimeoutMs (10000).withStatusCode (&status).withExtraHeaders (headers);
        auto stream = juce::URL (url).createInputStream (options);
        return stream != nullptr && status == 200 ? stream->readEntireStreamAsString() : juce::String ("status " + juce::String (status));
    }

    class XSiteManagerPagesRigTest : public ::testing::Test
    {
    protected:
        static void SetUpTestSuite()
        {
            juce::String error;
            XDefinitionLibraryManager::XloadLibraries (error);
        }

        static void TearDownTestSuite()
        {
            XDefinitionLibraryManager::XcleanupLibraries();
        }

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
            XProxyProcessorPool::XdeleteInstance();
            XDSPProxyManager::XdeleteInstance();
            XOstrevinService::XstopService();
            XOstrevinService::XstopClients();
            devsim.ostrevin ("state -");
            cache.deleteRecursively();
            state.deleteRecursively();
        }

        static juce::File temporary (const char* name)
        {
            return juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile (name, "", false);
        }

        XLogCapture log { XLOG_DEBUG };
        XDevsim devsim;
        juce::File cache = temporary ("kavrel-site-cache"), state = temporary ("kavrel-site-state");
    };
}

//==============================================================================
TEST_F (XSiteManagerPagesRigTest, PushedServerPagesReadAndWriteTheProcessorOnTheBoxsAddress)
{
    devsim.ostrevin ("model 3 sitemanager 0");
    const auto processorMac = juce::String (devsim.ok ("pelmor mac " + std::to_string (C_processor))).removeCharacters ("-");
    ASSERT_EQ (processorMac.length(), 12);

    // A page of one fader on the processor's gain, as the site compile writes it.
    const auto web = cache.getChildFile ("web");
    ASSERT_TRUE (web.createDirectory());
    ASSERT_TRUE (web.getChildFile ("index.html").replaceWithText ("<html>Hall</html>"));
    ASSERT_TRUE (web.getChildFile ("password.conf").replaceWithText ("<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<KAVREL>\n</KAVREL>"));
    ASSERT_TRUE (web.getChildFile ("webserver.conf").replaceWithText ("<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<KAVREL>\n<DSP_DATA>\n"
                                                                       "<DSP DEV=\"0x" + processorMac + "\" NAME=\"MIXER_8\" MT=\"3\" MOD=\"9\" CH=\"2\""
                                                                       " AUX=\"0\" PARAM=\"1\" PAGE=\"0\" ></DSP>\n</DSP_DATA>\n</KAVREL>"));

    XOstrevinSMDeviceProxy proxy (XDevsim::identity (3).release());
    proxy.XobjectInitialize();
    proxy.XsetDeviceDefinitionCache (XDefinitionLibraryManager::XgetDefinition ("OSTREVIN-SM"));
    XOstrevinWebFileListConfig::Ptr files (new XOstrevinWebFileListConfig());
    files->XaddFileNameToList (web.getChildFile ("webserver.conf").getFullPathName(), "../conf/webserver.conf");
    files->XaddFileNameToList (web.getChildFile ("index.html").getFullPathName(), "index.html");
    files->XaddFileNameToList (web.getChildFile ("password.conf").getFullPathName(), "../conf/password.conf");

    for (const auto& name : XOstrevinSMDevice::C_cgiFileList)
        files->XaddResourceNameToList (name, "cgi/" + name);

    XOstrevinPanelImageConfig::Ptr images (new XOstrevinPanelImageConfig());
    ASSERT_TRUE (proxy.XperformRemoteCommand (XPROXY_LOAD_SITE_MANAGER_CONFIG, juce::var (files.get()), juce::var (images.get()),
                                              juce::var ("Front desk"))) << log.text();

    const auto base = juce::String (devsim.ostrevin ("serve 3"));
    ASSERT_EQ (base, "http://" + XDevsim::ipText (3) + "/");
    ASSERT_TRUE (XrigWaitUntil ([&] { return sitePagesGet (base + "index.html") == "<html>Hall</html>"; }, 10000));

    // The processor is found by its heartbeats; until then a read has no value.
    const auto page = base + "cgi/XDSPReadPage.php?PAGE=0";
    const auto line = "<DSP DEV=\"0x" + processorMac + "\" NAME=\"MIXER_8\" MT=\"3\" MOD=\"9\" CH=\"2\" AUX=\"0\" PARAM=\"1\" V=\"";
    ASSERT_TRUE (XrigWaitUntil ([&] { return sitePagesGet (page).contains (line + "0\"/>"); }, 10000)) << sitePagesGet (page);

    // A page's write reaches the processor as a Pelmor "Set", and the next read shows it.
    const auto write = base + "cgi/XDSPWrite.php?DEV=0x" + processorMac + "&NAME=MIXER_8&MT=3&MOD=9&CH=2&AUX=0&PARAM=1&V=-35&TIME=1";
    EXPECT_EQ (sitePagesGet (write, "X-Requested-With: XMLHttpRequest"), "Success\n");
    EXPECT_EQ (devsim.ok ("pelmor value " + std::to_string (C_processor) + " " + C_target), "-35");
    EXPECT_TRUE (sitePagesGet (page).contains (line + "-35\"/>")) << sitePagesGet (page);

    // A change on the processor is what the page reads next.
    devsim.ok ("pelmor setvalue " + std::to_string (C_processor) + " " + C_target + " 120");
    EXPECT_TRUE (sitePagesGet (page).contains (line + "120\"/>")) << sitePagesGet (page);

    // Arguments that are no parameter never reach the box's programs.
    EXPECT_TRUE (sitePagesGet (write.replace ("MOD=9", "MOD=9%3Bls"), "X-Requested-With: XMLHttpRequest").contains ("<ERROR>"));
    EXPECT_EQ (devsim.ok ("pelmor value " + std::to_string (C_processor) + " " + C_target), "120");

    devsim.ostrevin ("model 3 OSTREVIN-0808 0");
}
