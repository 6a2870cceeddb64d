#include "XOstrevinProxyFixture.h"

#include <thread>

#include <base/identities/XHalvercottDeviceID.h>
#include <base/identities/XOstrevinDeviceID.h>
#include <base/identities/XPelmorDeviceID.h>
#include <base/images/XCompiledImage.h>
#include <base/images/XOstrevinPanelConfig.h>
#include <base/images/XOstrevinPanelImageConfig.h>
#include <base/images/XOstrevinWebFileListConfig.h>
#include <base/utilities/XUtility.h>
#include <proxy/ostrevin/XOstrevinMiniDeviceProxy.h>
#include <proxy/ostrevin/XOstrevinPanelDeviceProxy.h>
#include <proxy/ostrevin/XOstrevinSMDeviceProxy.h>
#include <proxy/pelmor/XPelmorControlDeviceProxy.h>
#include <proxy/ostrevin/XOstrevinDeviceProxyManager.h>
#include <proxy/core/XProxyProcessorPool.h>

namespace
{
    const juce::uint8 xPanelTestMac[6] = { 0x00, 0x50, 0xC2, 0, 0, 2 };

    // Builds a proxy ready for commands: construct, XobjectInitialize, then the definition of the
    // given model. The model is independent of the proxy class, which the clock test uses to run a
    // site manager proxy with a PC definition. The helper never deletes identity, so callers hand
    // over a raw or released pointer and must not delete it themselves.
    template <typename Proxy>
    std::unique_ptr<Proxy> xPanelTestProxy (const char* model, XDeviceID* identity = nullptr)
    {
        // The default identity must carry the address that the fixture's device is created with.
        // With another address the pushes would go past the device and its records would stay
        // empty.
        if (identity == nullptr)
            identity = XmakeOstrevinIdentity ({ 0x00, 0x50, 0xC2, 0, 0, 2 }, { 127, 0, 0, 2 }).release();

        auto made = std::make_unique<Proxy> (identity);
        made->XobjectInitialize();
        made->XsetDeviceDefinitionCache (XDefinitionLibraryManager::XgetDefinition (model));
        return made;
    }

    XBytes xPanelTestBytes (size_t size, int seed)
    {
        XBytes bytes (size);

        // The term i / 251 breaks the 256-byte period of i * 13. With seed 1, byte 0 is 1 and byte
        // 1024 is 5, where without the term both would be 1, so whole blocks that are swapped or
        // repeated show up in a comparison. Different seeds keep the buffers of one test apart.
        for (size_t i = 0; i < size; ++i)
            bytes[i] = (juce::uint8) (i * 13 + (size_t) seed + i / 251);

        return bytes;
    }

    std::shared_ptr<const juce::MemoryBlock> xPanelTestBlock (size_t size, int seed)
    {
        // MemoryBlock copies the bytes, so the local vector may end with this function.
        const auto bytes = xPanelTestBytes (size, seed);
        return std::make_shared<const juce::MemoryBlock> (bytes.data(), bytes.size());
    }

    class XOstrevinPanelProxyTest : public XOstrevinProxyTest
    {
    protected:
        void TearDown() override
        {
            // The pool goes while the service and its clients are still up, because the base
            // tear-down stops both.
            XProxyProcessorPool::XdeleteInstance();
            XOstrevinProxyTest::TearDown();
        }

        /** The commands since the mark, each run of one command counted once. */
        std::vector<juce::uint16> commandsSinceMark() const
        {
            const auto all = device.device.commands();
            // The record may only grow between mark() and this call. If it were cleared without a
            // new mark, seen would point past its end.
            std::vector<juce::uint16> since (all.begin() + (std::ptrdiff_t) seen, all.end());
            // Only neighbours are merged: A A B A becomes A B A. A transfer of many blocks thus
            // shows as one entry, while a command that comes back later is still visible.
            since.erase (std::unique (since.begin(), since.end()), since.end());
            return since;
        }

        void mark()  { seen = device.device.commands().size(); }

        // Looks from the last mark on. A test that has not called mark() searches everything the
        // device has received since it was created.
        bool sent (juce::uint16 command) const
        {
            const auto all = commandsSinceMark();
            return std::find (all.begin(), all.end(), command) != all.end();
        }

        XStatefulOstrevinDevice device { "127.0.0.2" };
        // Number of commands already recorded at the last mark. Zero makes the window cover the
        // whole record.
        size_t seen = 0;
    };

    using XMiniConfig = juce::ReferenceCountedObjectPtr<XOstrevinMiniPanelConfig>;
    using XSchematic = juce::ReferenceCountedObjectPtr<XDSPKavrelSchematic>;
}

//==============================================================================
TEST (XOstrevinMiniDeviceProxySizes, ConfigurationSizesGoAsWholeBlocks)
{
    // 5000 bytes need five blocks of 1024 and so become 5120, while 3072 is three full blocks and
    // stays. Zero gets no block at all, and 15360 is exactly fifteen, one byte below the 15361
    // that the cache test has refused. The function is static, so this test needs neither the
    // service nor a device.
    const std::pair<juce::uint32, juce::uint32> cases[] = { { 5000, 5120 }, { 3072, 3072 }, { 1, 1024 }, { 0, 0 }, { 15360, 15360 } };

    for (const auto& c : cases)
        EXPECT_EQ (XOstrevinMiniDeviceProxy::XpaddedConfigSize (c.first), c.second) << c.first;
}

TEST_F (XOstrevinPanelProxyTest, AMiniPanelPushLoadsWholeBlocksReadsBackAndSkipsTheSameAgain)
{
    auto proxy = xPanelTestProxy<XOstrevinMiniDeviceProxy> ("OSTREVIN-MINI-B4");
    const auto id = (juce::uint64) proxy->XgetDeviceID()->deviceID;

    XMiniConfig config (new XOstrevinMiniPanelConfig());
    config->XsetDeviceID (id);
    const auto table = xPanelTestBytes (5000, 1);
    ASSERT_TRUE (config->XloadFromMemoryBuffer (table.data(), 5000));
    // The hash is taken once the bytes are in, because the checks below expect this value in the
    // device information, the identity and the proxy's copy.
    config->XgenerateHash();

    XSchematic schematic (new XDSPKavrelSchematic());
    schematic->XsetDeviceID (id, "project", 1000);
    const auto drawing = xPanelTestBytes (3000, 2);
    // XcreateSchematicBuffer hands out the memory to fill, so its argument must cover everything
    // that is copied in, here 3000 bytes.
    std::copy (drawing.begin(), drawing.end(), schematic->XcreateSchematicBuffer (3000));
    schematic->XgenerateHash();

    // The last argument forces a load even when the device already reports the same configuration.
    // The first two travel as reference-counted objects inside a var.
    auto push = [&] (bool force)
    {
        return proxy->XprocessRemoteCommand (XPROXY_MODE_NOW, XPROXY_LOAD_MINI_PANEL_CONFIG, juce::var (config.get()),
                                             juce::var (schematic.get()), juce::var ("Lobby"), juce::var (force));
    };

    // The device starts with size 0xFFFFFFFF and an empty hash for both parts, so the first push
    // finds a difference and loads without being forced.
    ASSERT_TRUE (push (false));
    EXPECT_EQ (device.images[XStatefulOstrevinDevice::miniPanel].size(), 5120u);
    // Compares the 5000 bytes of the table only. The 120 bytes that fill the last block are
    // covered by the size check above.
    EXPECT_TRUE (std::equal (table.begin(), table.end(), device.images[XStatefulOstrevinDevice::miniPanel].begin()));
    EXPECT_EQ (device.netlistInfo.size, 5120u);
    EXPECT_EQ (device.netlistInfo.hash, config->XgetHash());
    // The schematic keeps its own length of 3000, unlike the configuration, which counts as 5120
    // everywhere, down to the cache file.
    EXPECT_EQ (device.schematicInfo.size, 3000u);
    EXPECT_EQ (proxy->XgetOstrevinIdentityCopy()->deviceNetlistSize, 5120u);
    EXPECT_EQ (proxy->XgetOstrevinIdentityCopy()->deviceNetlistHash, config->XgetHash());
    EXPECT_EQ (proxy->XgetDevicePanelConfig().XgetHash(), config->XgetHash());
    EXPECT_EQ (proxy->XgetDeviceSchematic().XgetHash(), schematic->XgetHash());
    EXPECT_EQ (folder.folder().getChildFile ("DeviceCache/" + juce::String ((juce::int64) id) + "_MiniPanel.dat").getSize(), 5120);
    EXPECT_TRUE (sent (XOSTREVIN_CPU_CHANGE_DEVICE_NAME));
    EXPECT_TRUE (sent (XOSTREVIN_CPU_REMOTE_RESET));

    // The same configuration and schematic again: two information reads only.
    mark();
    ASSERT_TRUE (push (false));
    EXPECT_TRUE (log.contains ("XOstrevinDSPDeviceProxy->xloadDeviceMiniPanelConfig: No need to load same config to device. Return."));
    // The lists must match exactly, so this also shows that an unchanged push neither renames the
    // device nor resets it.
    EXPECT_EQ (commandsSinceMark(), (std::vector<juce::uint16> { XOSTREVIN_CPU_READ_NETLIST_INFO, XOSTREVIN_CPU_READ_SCHEMATIC_INFO }));

    // Forced, it loads again; a read-back that differs fails it.
    device.flipReadBackOf = XStatefulOstrevinDevice::miniPanel;
    // The flipped byte is number 5119, which lies in the fill behind the 5000 table bytes. The
    // push can only fail if the read-back is checked over the whole padded size.
    EXPECT_FALSE (push (true));
    EXPECT_TRUE (log.contains ("XOstrevinMiniDeviceProxy::xloadDeviceMiniPanelConfig: error reading device Panel Config!"));
    // One begin from the first push and one from the forced push. The skipped push in between adds
    // none.
    EXPECT_EQ (device.loadCount (XStatefulOstrevinDevice::miniPanel), 2);

    // A configuration argument of another class: false, nothing sent.
    mark();
    // Force is true here, so the silence of the device comes from the wrong class of the argument
    // and not from the comparison that skips equal configurations.
    EXPECT_FALSE (proxy->XprocessRemoteCommand (XPROXY_MODE_NOW, XPROXY_LOAD_MINI_PANEL_CONFIG, juce::var (schematic.get()),
                                                juce::var (schematic.get()), juce::var ("Lobby"), juce::var (true)));
    EXPECT_TRUE (commandsSinceMark().empty());
}

TEST_F (XOstrevinPanelProxyTest, AMiniPanelCacheThatCannotBeTrustedIsReportedAndComingOnlineReadsNothing)
{
    auto identity = XmakeOstrevinIdentity ({ 0x00, 0x50, 0xC2, 0, 0, 2 }, { 127, 0, 0, 2 });
    // A hash on the identity with no usable cache behind it is what makes the constructor report a
    // mismatch.
    identity->deviceNetlistHash = "0123456789abcdef0123456789abcdef";
    const auto id = identity->deviceID;
    // One byte more than fifteen blocks of 1024, the smallest size above the limit.
    const XBytes tooLarge (15361, 0x11);
    // create() also makes the DeviceCache folder, which does not exist yet in a fresh data folder.
    // The file has to be in place before the proxy is built, because the constructor reads it.
    ASSERT_TRUE (folder.folder().getChildFile ("DeviceCache/" + juce::String (id) + "_MiniPanel.dat").create());
    ASSERT_TRUE (folder.folder().getChildFile ("DeviceCache/" + juce::String (id) + "_MiniPanel.dat").replaceWithData (tooLarge.data(), tooLarge.size()));

    auto proxy = xPanelTestProxy<XOstrevinMiniDeviceProxy> ("OSTREVIN-MINI-B4", identity.release());
    EXPECT_TRUE (log.contains ("XOstrevinMiniPanelConfig->XloadFromCacheFile: cache file size too large"));
    EXPECT_TRUE (log.contains ("XOstrevinMiniDeviceProxy::XOstrevinMiniDeviceProxy: panel mini local cache and hash mismatch"));
    EXPECT_TRUE (log.contains ("DeviceID Hash:0123456789abcdef0123456789abcdef"));
    // The refused file leaves the configuration empty rather than cut to the largest size that
    // fits.
    EXPECT_EQ (proxy->XgetDevicePanelConfig().XgetFilledSize(), 0u);

    EXPECT_TRUE (proxy->XprocessRemoteCommand (XPROXY_MODE_NOW, XPROXY_CMD_DEVICE_ONLINE));
    EXPECT_EQ (proxy->XgetReadyStatus(), 1);
    // No mark is needed, because building the proxy and bringing it online must both leave the
    // device alone.
    EXPECT_TRUE (device.device.commands().empty());

    // A proxy of device id 0 never reads or compares a cache.
    auto zero = XmakeOstrevinIdentity ({ 0, 0, 0, 0, 0, 0 }, { 127, 0, 0, 2 });
    auto unnamed = xPanelTestProxy<XOstrevinMiniDeviceProxy> ("OSTREVIN-MINI-B4", zero.release());
    EXPECT_TRUE (log.contains ("XOstrevinMiniPanelConfig->XloadFromCacheFile: Cannot load, device ID 0"));
    EXPECT_TRUE (log.contains ("DeviceID Hash:"));
}

TEST_F (XOstrevinPanelProxyTest, AMiniPanelReportingMoreThanItsTableIsNotRead)
{
    auto proxy = xPanelTestProxy<XOstrevinMiniDeviceProxy> ("OSTREVIN-MINI-B4");
    // 20480 bytes are twenty blocks, above the fifteen that a table can take. The schematic size
    // stays ordinary, so the configuration size is the one that stops the read.
    device.netlistInfo = { 20480, "0123456789abcdef0123456789abcdef" };
    device.schematicInfo = { 100, "0123456789abcdef0123456789abcdef" };

    EXPECT_FALSE (proxy->xcheckMiniDeviceOnlineAction (false, false));
    EXPECT_FALSE (sent (XOSTREVIN_CPU_READ_MINI_PANEL_DATA));

    // An empty panel: ready status 3.
    device.netlistInfo = { 0xFFFFFFFFu, {} };
    // The size 0xFFFFFFFF without a hash is also the state in which the simulated device starts,
    // before anything has been loaded.
    EXPECT_FALSE (proxy->xcheckMiniDeviceOnlineAction (false, false));
    EXPECT_TRUE (log.contains ("XOstrevinMiniDeviceProxy::xcheckMiniDeviceOnlineAction: Empty Config and Schematic"));
    EXPECT_EQ (proxy->XgetReadyStatus(), 3);
}

//==============================================================================
TEST_F (XOstrevinPanelProxyTest, PCAndTouchPanelsGetTheirFileAndTheImagesByPosition)
{
    struct Case { bool touch; const char* model; const char* file; };
    const Case cases[] = { { false, "OSTREVIN-PC", "PCPanel.xml" }, { true, "OSTREVIN-TOUCH7", "TouchPanel.xml" } };

    for (const auto& c : cases)
    {
        // Both proxy classes are held through their common base, so the same push and the same
        // checks run for either one.
        std::unique_ptr<XOstrevinPanelDeviceProxy> proxy;

        if (c.touch)
            proxy = xPanelTestProxy<XOstrevinTouchDeviceProxy> (c.model);
        else
            proxy = xPanelTestProxy<XOstrevinPCDeviceProxy> (c.model);

        juce::ReferenceCountedObjectPtr<XOstrevinPanelConfig> config (new XOstrevinPanelConfig());
        config->XsetDeviceID ((juce::uint64) proxy->XgetDeviceID()->deviceID);
        const auto xml = xPanelTestBytes (7000, 3);
        std::copy (xml.begin(), xml.end(), config->XcreatePanelConfigBuffer (7000));

        juce::ReferenceCountedObjectPtr<XOstrevinPanelImageConfig> images (new XOstrevinPanelImageConfig());
        images->XsetNextImage (xPanelTestBlock (1500, 4));
        // An empty block takes up a position without being sent. The third image therefore arrives
        // as PanelImage_3 and no PanelImage_2 appears.
        images->XsetNextImage (std::make_shared<const juce::MemoryBlock>());
        images->XsetNextImage (xPanelTestBlock (900, 5));

        // Both rounds share one device, so its list of loads and the command window start afresh
        // here.
        device.pcLoads.clear();
        mark();
        ASSERT_TRUE (proxy->XprocessRemoteCommand (XPROXY_MODE_NOW, XPROXY_LOAD_PANEL_CONFIG, juce::var (config.get()),
                                                   juce::var (images.get()), juce::var ("Desk"))) << c.file;

        // The order counts as well: the panel file goes first and the images follow by position.
        // The sizes are those of the sources, with no filling up to whole blocks.
        const std::vector<std::pair<juce::String, size_t>> expected { { c.file, 7000 }, { "PanelImage_1", 1500 }, { "PanelImage_3", 900 } };
        EXPECT_EQ (device.pcLoads, expected) << c.file;
        EXPECT_EQ (proxy->XgetReadyStatus(), 1);
        EXPECT_TRUE (sent (XOSTREVIN_CPU_CHANGE_DEVICE_NAME));
        EXPECT_TRUE (sent (XOSTREVIN_CPU_REMOTE_RESET));
        EXPECT_TRUE (folder.folder().getChildFile ("DeviceCache/" + juce::String (proxy->XgetDeviceID()->deviceID) + "_Panel.xml").existsAsFile());

        // A failing device: ready status 2.
        device.device.failureResult = 5;
        EXPECT_FALSE (proxy->XprocessRemoteCommand (XPROXY_MODE_NOW, XPROXY_LOAD_PANEL_CONFIG, juce::var (config.get()),
                                                    juce::var (images.get()), juce::var ("Desk")));
        EXPECT_EQ (proxy->XgetReadyStatus(), 2);
        // Put back for the next round, which would otherwise meet a failing device on its first
        // push.
        device.device.failureResult = 0;
    }
}

TEST_F (XOstrevinPanelProxyTest, APanelPushToADeviceOfAnotherFamilyFails)
{
    auto proxy = xPanelTestProxy<XOstrevinPCDeviceProxy> ("OSTREVIN-PC", new XHalvercottDeviceID());
    juce::ReferenceCountedObjectPtr<XOstrevinPanelConfig> config (new XOstrevinPanelConfig());
    juce::ReferenceCountedObjectPtr<XOstrevinPanelImageConfig> images (new XOstrevinPanelImageConfig());

    EXPECT_FALSE (proxy->XprocessRemoteCommand (XPROXY_MODE_NOW, XPROXY_LOAD_PANEL_CONFIG, juce::var (config.get()),
                                                juce::var (images.get()), juce::var ("Desk")));
    EXPECT_TRUE (log.contains ("XOstrevinPCDeviceProxy::xloadDevicePanelConfig: Invalid Device ID object"));
    EXPECT_EQ (proxy->XgetReadyStatus(), 2);
    // The identity is checked before anything goes out, so even the name change is missing from
    // the record.
    EXPECT_TRUE (device.device.commands().empty());
}

//==============================================================================
TEST_F (XOstrevinPanelProxyTest, ASiteManagerGetsOnlyChangedFilesFromInsideTheDataFolder)
{
    auto proxy = xPanelTestProxy<XOstrevinSMDeviceProxy> ("OSTREVIN-SM");
    const auto data = folder.folder();
    // The page of 9000 bytes has the same length as the older one recorded on the device below, so
    // only the hash can give the difference away.
    const auto same = xPanelTestBytes (5000, 6), changed = xPanelTestBytes (9000, 7);
    ASSERT_TRUE (data.getChildFile ("same.conf").replaceWithData (same.data(), same.size()));
    ASSERT_TRUE (data.getChildFile ("web").createDirectory());
    ASSERT_TRUE (data.getChildFile ("web/index.html").replaceWithData (changed.data(), changed.size()));

    // The box holds same.conf already, and an older index.html.
    device.files["../conf/same.conf"] = { 5000, XCompiledImage::XhashText (same.data(), same.size()) };
    // The entry for same.conf agrees in size and hash and must be skipped. This one agrees in size
    // only, so a comparison by size alone would leave the old page on the device.
    device.files["index.html"] = { 9000, "00000000000000000000000000000000" };

    juce::ReferenceCountedObjectPtr<XOstrevinWebFileListConfig> files (new XOstrevinWebFileListConfig());
    files->XaddFileNameToList (data.getChildFile ("same.conf").getFullPathName(), "../conf/same.conf");
    files->XaddFileNameToList (data.getChildFile ("web/index.html").getFullPathName(), "index.html");
    files->XaddFileNameToList (data.getChildFile ("gone.conf").getFullPathName(), "../conf/gone.conf");
    // The text begins with the data folder, but the two steps up from web lead to its parent. A
    // check on the beginning of the raw path would let it through, so the path has to be resolved
    // first.
    files->XaddFileNameToList (data.getFullPathName() + "/web/../../outside.conf", "../conf/outside.conf");
    files->XaddFileNameToList ("/etc/hostname", "../conf/hostname");
    files->XaddResourceNameToList ("KavrelPelmorDeviceComponentConf.xml", "styles/library.xml");
    // The resource is looked up as NotEmbedded_css, with the dot replaced, as the log line checked
    // below shows.
    files->XaddResourceNameToList ("NotEmbedded.css", "styles/NotEmbedded.css");

    juce::ReferenceCountedObjectPtr<XOstrevinPanelImageConfig> images (new XOstrevinPanelImageConfig());
    images->XsetNextImage (xPanelTestBlock (1200, 8));
    images->XsetNextImage (std::make_shared<const juce::MemoryBlock>());
    images->XsetNextImage (xPanelTestBlock (800, 9));

    XActionCounter letters;
    proxy->addActionListener (&letters);
    ASSERT_TRUE (proxy->XprocessRemoteCommand (XPROXY_MODE_NOW, XPROXY_LOAD_SITE_MANAGER_CONFIG, juce::var (files.get()),
                                               juce::var (images.get()), juce::var ("Site")));
    // Action messages are delivered through the message loop. Removing the listener before pumping
    // would lose the letters still waiting there.
    XpumpMessages();
    proxy->removeActionListener (&letters);

    // Files come first, then resources, then images, each group in its list order. Left out are
    // same.conf as unchanged, gone.conf as missing, the two paths outside the folder, the unknown
    // resource and the empty second image.
    EXPECT_EQ (device.fileLoads, (std::vector<juce::String> { "index.html", "styles/library.xml", "images/PanelImage_1", "images/PanelImage_3" }));
    // The device stores the hash announced when the load begins, so this shows that the proxy
    // announced the hash of the new page.
    EXPECT_EQ (device.files["index.html"].hash, XCompiledImage::XhashText (changed.data(), changed.size()));
    EXPECT_EQ (proxy->XgetReadyStatus(), 1);
    EXPECT_TRUE (log.contains ("outside.conf lies outside the data folder; not sent"));
    EXPECT_TRUE (log.contains ("/etc/hostname lies outside the data folder; not sent"));
    EXPECT_TRUE (log.contains ("no embedded resource NotEmbedded_css; not sent"));

    const auto all = commandsSinceMark();
    ASSERT_FALSE (all.empty());
    // Clearing comes before every other command of the push and reloading after the last one, so
    // the device does not reload while files are still arriving.
    EXPECT_EQ (all.front(), XOSTREVIN_CPU_CLEAR_SITE_CONFIG);
    EXPECT_EQ (all.back(), XOSTREVIN_CPU_RELOAD_SITE_CONFIG);

    // The proxy's own steps: 2 files, 2 resources and 3 images advance, the
    // missing and refused files do not; the plan is released at the end.
    EXPECT_GE (letters.count ("f"), 7);
    EXPECT_EQ (proxy->XgetDeviceID()->deviceLocalStatusFlag & 1u, 0u);
}

// The box acknowledges every block of the page and keeps nothing: the push
// fails and says which file, where it looked done before.
TEST_F (XOstrevinPanelProxyTest, ASiteManagerThatKeepsNoneOfTheLoadedFileFailsThePush)
{
    auto proxy = xPanelTestProxy<XOstrevinSMDeviceProxy> ("OSTREVIN-SM");
    const auto page = xPanelTestBytes (3000, 4);
    ASSERT_TRUE (folder.folder().getChildFile ("Page.html").replaceWithData (page.data(), page.size()));
    // The load is still listed in fileLoads, but files gets no entry. A question about the page
    // afterwards is answered with size 0 and an empty hash, which is how the proxy can notice the
    // loss.
    device.keepsNoFiles = true;

    juce::ReferenceCountedObjectPtr<XOstrevinWebFileListConfig> files (new XOstrevinWebFileListConfig());
    files->XaddFileNameToList (folder.folder().getChildFile ("Page.html").getFullPathName(), "Page.html");
    juce::ReferenceCountedObjectPtr<XOstrevinPanelImageConfig> images (new XOstrevinPanelImageConfig());

    EXPECT_FALSE (proxy->XprocessRemoteCommand (XPROXY_MODE_NOW, XPROXY_LOAD_SITE_MANAGER_CONFIG, juce::var (files.get()),
                                                juce::var (images.get()), juce::var ("Site")));
    // Exactly one entry: the page is not sent a second time after the check has failed.
    EXPECT_EQ (device.fileLoads, (std::vector<juce::String> { "Page.html" }));
    EXPECT_EQ (proxy->XgetReadyStatus(), XDEVICE_LOAD_FAILED);
    EXPECT_TRUE (log.contains ("Page.html was loaded but the device does not hold it")) << log.text();
    EXPECT_TRUE (log.contains ("XOstrevinSMDeviceProxy::xloadDeviceSMConfig: error loading files to device!"));
    EXPECT_FALSE (sent (XOSTREVIN_CPU_RELOAD_SITE_CONFIG)) << "nothing is reloaded from what the box does not hold";
}

TEST_F (XOstrevinPanelProxyTest, APushToADeviceBusyElsewhereFailsAndSaysSo)
{
    auto siteManager = xPanelTestProxy<XOstrevinSMDeviceProxy> ("OSTREVIN-SM");
    auto pc = xPanelTestProxy<XOstrevinPCDeviceProxy> ("OSTREVIN-PC");
    juce::ReferenceCountedObjectPtr<XOstrevinWebFileListConfig> files (new XOstrevinWebFileListConfig());
    juce::ReferenceCountedObjectPtr<XOstrevinPanelConfig> config (new XOstrevinPanelConfig());
    juce::ReferenceCountedObjectPtr<XOstrevinPanelImageConfig> images (new XOstrevinPanelImageConfig());

    // Pairs each proxy with its own command and first argument. The images and the name are the
    // same for both, so one loop body serves the two kinds of push.
    struct Case { XOstrevinDeviceProxy* proxy; XProxyCommandType command; juce::var list; const char* line; };
    const Case cases[] = {
        { siteManager.get(), XPROXY_LOAD_SITE_MANAGER_CONFIG, juce::var (files.get()),
          "XOstrevinSMDeviceProxy::xloadDeviceSMConfig: device busy with another operation; nothing loaded!" },
        { pc.get(), XPROXY_LOAD_PANEL_CONFIG, juce::var (config.get()),
          "XOstrevinPCDeviceProxy::xloadDevicePanelConfig: device busy with another operation; nothing loaded!" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.line);
        // Another operation holds the device from a thread of its own.
        std::thread ([&c] { ASSERT_TRUE (c.proxy->XtryClaimDevice ("another operation")); }).join();
        // The claim outlives the thread that took it, and the join above makes sure that it is in
        // place before the push. The status starts at loading, so the failed status checked below
        // must have been set by the refused push.
        c.proxy->XsetReadyStatus (XDEVICE_LOADING);
        mark();

        EXPECT_FALSE (c.proxy->XprocessRemoteCommand (XPROXY_MODE_NOW, c.command, c.list, juce::var (images.get()),
                                                      juce::var ("Site")));
        EXPECT_EQ (c.proxy->XgetReadyStatus(), XDEVICE_LOAD_FAILED);
        EXPECT_TRUE (log.contains (c.line));
        // The claim is tested before the first command, so the operation that holds the device is
        // not disturbed.
        EXPECT_TRUE (commandsSinceMark().empty());
    }
}

TEST_F (XOstrevinPanelProxyTest, ASiteManagerComingOnlineChecksItsClockWhenItsDefinitionAsks)
{
    // Holds the model whose definition decides on the clock check, the offset of the device clock
    // in seconds, the flag bits expected afterwards and whether the clock is read. A clock 40
    // seconds ahead sets both bits of 0x12, one 40 seconds behind sets 0x02 alone, and an equal
    // one sets neither.
    struct Case { const char* model; int aheadSeconds; unsigned int flags; bool read; };
    const Case cases[] = { { "OSTREVIN-SM", 40, 0x12, true }, { "OSTREVIN-SM", -40, 0x02, true },
                           { "OSTREVIN-SM", 0, 0x00, true }, { "OSTREVIN-PC", 40, 0x00, false } };

    for (const auto& c : cases)
    {
        auto proxy = xPanelTestProxy<XOstrevinSMDeviceProxy> (c.model);
        // Set right before the command, because the proxy compares with the time at which it asks.
        // In the PC case the clock is 40 seconds ahead too, so the missing flags there come from
        // the missing read.
        device.clockText = (juce::Time::getCurrentTime() + juce::RelativeTime::seconds (c.aheadSeconds)).formatted (XUtility::C_timeFormat);
        mark();

        EXPECT_TRUE (proxy->XprocessRemoteCommand (XPROXY_MODE_NOW, XPROXY_CMD_DEVICE_ONLINE));
        EXPECT_EQ (proxy->XgetReadyStatus(), 1);
        // The mask keeps the two clock bits only, so other bits of the status do not disturb the
        // comparison.
        EXPECT_EQ (proxy->XgetDeviceID()->deviceLocalStatusFlag & 0x12u, c.flags) << c.model << " " << c.aheadSeconds;
        EXPECT_EQ (sent (XOSTREVIN_CPU_READ_CLOCK), c.read) << c.model;
        // The zone comes from the device's answer to XOSTREVIN_CPU_READ_OMBREL_INFO. It stays
        // empty when the definition does not ask for the check.
        EXPECT_EQ (proxy->XgetDeviceTimeZone(), c.read ? "Europe/Paris" : "") << c.model;
    }
}

//==============================================================================
TEST_F (XOstrevinPanelProxyTest, APelmorControlDeviceGetsItsPanelFileNameAndAReset)
{
    auto proxy = xPanelTestProxy<XPelmorControlDeviceProxy> ("QEV-PELMOR-CONTROL");
    juce::ReferenceCountedObjectPtr<XOstrevinPanelConfig> config (new XOstrevinPanelConfig());
    config->XsetDeviceID ((juce::uint64) proxy->XgetDeviceID()->deviceID);
    const auto xml = xPanelTestBytes (3000, 6);
    std::copy (xml.begin(), xml.end(), config->XcreatePanelConfigBuffer (3000));

    // This command takes the configuration and the name only, without images. The first argument
    // stays open so that the last case can pass a plain text instead.
    const auto load = [&] (const juce::var& first)
    {
        return proxy->XprocessRemoteCommand (XPROXY_MODE_NOW, XPROXY_LOAD_CONTROL_PANEL_CONFIG, first, juce::var ("Control-1"));
    };

    // Going online talks to nobody.
    mark();
    EXPECT_TRUE (proxy->XprocessRemoteCommand (XPROXY_MODE_NOW, XPROXY_CMD_DEVICE_ONLINE));
    EXPECT_TRUE (proxy->XprocessRemoteCommand (XPROXY_MODE_NOW, XPROXY_CMD_DEVICE_OFFLINE));
    EXPECT_EQ (proxy->XgetReadyStatus(), 1);
    EXPECT_TRUE (commandsSinceMark().empty());

    device.pcLoads.clear();
    ASSERT_TRUE (load (juce::var (config.get())));
    const std::vector<std::pair<juce::String, size_t>> expected { { "ControlPanelConfig.xml", 3000 } };
    EXPECT_EQ (device.pcLoads, expected);
    EXPECT_TRUE (sent (XOSTREVIN_CPU_CHANGE_DEVICE_NAME));
    EXPECT_TRUE (sent (XOSTREVIN_CPU_REMOTE_RESET));
    EXPECT_TRUE (folder.folder().getChildFile ("DeviceCache/" + juce::String (proxy->XgetDeviceID()->deviceID) + "_Panel.xml").existsAsFile());

    // A refused reset fails the load after the file and the name went.
    device.device.respond = [this] (const XSeenRequest& request)
    {
        // Everything except the reset still goes through the fixture's answer(), so the file and
        // the name are accepted and recorded as usual.
        if (request.command() != XOSTREVIN_CPU_REMOTE_RESET)
            return device.answer (request);

        // The failure is switched on for this one answer only. Left on, it would also fail the
        // commands that come after the reset.
        device.device.failureResult = 5;
        auto refused = device.device.deviceAnswer (request);
        device.device.failureResult = 0;
        return refused;
    };

    device.pcLoads.clear();
    mark();
    EXPECT_FALSE (load (juce::var (config.get())));
    EXPECT_TRUE (log.contains ("XPelmorControlDeviceProxy::xloadDevicePanelConfig: error remote reset device!"));
    // The file was loaded again although its content had not changed, so this push has no skip
    // like that of the mini panel.
    EXPECT_EQ (device.pcLoads, expected);
    EXPECT_TRUE (sent (XOSTREVIN_CPU_CHANGE_DEVICE_NAME));
    EXPECT_EQ (proxy->XgetReadyStatus(), 2);

    // Anything but a panel configuration: false, nothing sent, nothing changed.
    mark();
    EXPECT_FALSE (load (juce::var ("x")));
    EXPECT_TRUE (commandsSinceMark().empty());
    // The 2 is still the one left by the refused reset, so the rejected argument has not touched
    // the status.
    EXPECT_EQ (proxy->XgetReadyStatus(), 2);

    // Heard by its own line's heartbeat the control device holds a Pelmor
    // identity: the load goes on to the upload (nobody answers at that address).
    auto* pelmorIdentity = new XPelmorDeviceID();
    // A loopback address other than the device's, so the upload fails for want of an answer and
    // the fixture's device sees nothing of it.
    const juce::uint8 silent[4] = { 127, 0, 73, 251 };
    pelmorIdentity->XsetDeviceIP (silent);
    auto pelmor = xPanelTestProxy<XPelmorControlDeviceProxy> ("QEV-PELMOR-CONTROL", pelmorIdentity);
    EXPECT_FALSE (pelmor->XprocessRemoteCommand (XPROXY_MODE_NOW, XPROXY_LOAD_CONTROL_PANEL_CONFIG, juce::var (config.get()),
                                                 juce::var ("Control-1")));
    EXPECT_FALSE (log.contains ("XPelmorControlDeviceProxy::xloadDevicePanelConfig: Invalid Device ID object"));
    EXPECT_TRUE (log.contains ("XPelmorControlDeviceProxy::xloadDevicePanelConfig: error updating device Panel Config!"));

    // The Ostrevin line's manager makes it for the control device's model.
    auto made = XOstrevinDeviceProxyManager::XcreateProxy (300009, new XOstrevinDeviceID());
    // The cast looks at the class of the object that was really made, which the manager has to
    // choose from the model number, since the identity is a plain Ostrevin one.
    EXPECT_NE (dynamic_cast<XPelmorControlDeviceProxy*> (made.get()), nullptr);
}
