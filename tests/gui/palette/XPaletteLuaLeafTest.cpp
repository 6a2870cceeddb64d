/*
 * Follows the palette leaf of a Lua driver whose file is missing from the cache, through download,
 * success, reload and failure. The fixture writes a real driver file, installs the driver from it,
 * keeps the bytes and deletes the file, so that a loopback server can hand the file out again. A
 * double click goes from the palette to the downloader, whose thread fetches the file and calls
 * the listener; the test meanwhile runs the message loop until the palette has no pending
 * downloads. Leaves must be looked up again after a tree is rebuilt.
 */
#include "XPaletteTestSupport.h"

#include <XLoopbackHTTPServer.h>
#include <XScopedObjectFactory.h>
#include <model/container/XModelRegistration.h>
#include <model/lua/XLuaDriverContainer.h>

#include <functional>

namespace
{
    // Used as definition ID and as control protocol alike: leafOf finds the leaf by the protocol,
    // and the fixture's destructor removes the driver by the ID.
    constexpr juce::uint32 xLuaLeafDriver = 4499990;

    /** Fetches each request on a thread of its own, as the application's
        loader does, and tells the listener from that thread. */
    class XLuaLeafDownloader : public XPaletteDownloader, private juce::Thread
    {
    public:
        XLuaLeafDownloader() : juce::Thread ("Lua leaf test loader") {}
        // The thread has to end here, while the members that run() uses still exist; the
        // juce::Thread base is destroyed too late for that.
        ~XLuaLeafDownloader() override { XstopDownloads(); }

        bool XqueueDownload (const juce::String& t, const juce::String& l) override
        {
            // The last fetch has told its listener and is only ending.
            if (! waitForThreadToExit (2000))
                return false;

            // The wait above guarantees that no thread is running now, so these strings can be
            // changed without a lock before run() reads them.
            target = t;
            location = l;
            ++queued;
            return startThread();
        }

        void XstopDownloads() override { stopThread (5000); }

        // Goes up just before a thread is started, so it tells a test whether a double click got
        // as far as the downloader.
        int queued = 0;

    private:
        void run() override
        {
            bool ok = false;
            juce::MemoryBlock body;

            // The stream is null when no connection is made; ok then stays false and the listener
            // is still told.
            if (auto stream = juce::URL (location).createInputStream (juce::URL::InputStreamOptions (juce::URL::ParameterHandling::inAddress)
                                                                           .withConnectionTimeoutMs (3000)))
            {
                stream->readIntoMemoryBlock (body);
                // The check for an empty body comes first because replaceWithData with no bytes
                // deletes the target and can return true for that.
                ok = ! body.isEmpty() && juce::File (target).replaceWithData (body.getData(), body.getSize());
            }

            if (auto* l = listener)
                l->XfileDownloadCompleted (target, ok);
        }

        juce::String target, location;
    };

    struct XLuaLeafTest : public ::testing::Test
    {
        XLuaLeafTest()
        {
            XModelRegistration::XregisterClasses();
            // The directory has to exist before the driver file is saved into it below.
            juce::File (XLuaDeviceDriverDefinition::XgetLuaDriverCachedDirectory()).createDirectory();

            XLuaDriverContainer container;
            auto& definition = container.definition;
            definition.XsetDefinitionID (xLuaLeafDriver);
            definition.XsetControlProtocol ((int) xLuaLeafDriver);
            definition.XsetName ("DRIVER_PALETTE");
            definition.XsetDescription ("Beam projector");
            definition.XsetManufacturer ("Acme");
            cacheFile = juce::File (XLuaDeviceDriverDefinition::XgetLuaDriverCachedFileFullName (xLuaLeafDriver));
            EXPECT_TRUE (container.XsaveDriverXML (cacheFile.getFullPathName()));
            juce::String errors;
            // The install runs while the saved file is still in the cache; the file is taken away
            // afterwards.
            EXPECT_TRUE (XDefinitionLibraryManager::XreInstallSpecificLuaDriverDefinition (xLuaLeafDriver, errors)) << errors;

            // The driver is known but its file is not in the cache: the host serves it.
            cacheFile.loadFileAsData (driverBytes);
            // The bytes were read on the line before, and the first test has the server send
            // exactly these.
            cacheFile.deleteFile();
            driver = XDefinitionLibraryManager::XgetLuaDeviceDriverDefinition (xLuaLeafDriver);
            EXPECT_NE (driver, nullptr);

            // An EXPECT does not stop a constructor, so null is guarded here and asserted again at
            // the start of each test.
            if (driver != nullptr)
            {
                // Has to follow the deletion: the status is worked out anew with the file gone,
                // and the first test then asserts that XisInstalled is false.
                driver->XupdateDriverDefinitionStatus();
                driver->XsetDownloadURL (server.url ("/drivers/palette.xml"));
            }
        }

        ~XLuaLeafTest() override
        {
            // The install put the driver into the shared library, so it is taken out for the next
            // test to install it afresh.
            XDefinitionLibraryManager::XremoveLuaDeviceAndDriverID (xLuaLeafDriver);
        }

        /** The device leaf of the driver in the brand tree. */
        static XTreeLeafItem* leafOf (XComponentSelectionDisplay& palette)
        {
            XTreeLeafItem* found = nullptr;
            // A std::function captured by reference, so that the lambda can call itself for the
            // levels below.
            std::function<void (juce::TreeViewItem*)> walk = [&] (juce::TreeViewItem* item)
            {
                for (int i = 0; item != nullptr && i < item->getNumSubItems(); ++i)
                {
                    auto* leaf = dynamic_cast<XTreeLeafItem*> (item->getSubItem (i));
                    // The drag kind is checked before the payload is read as a definition, so
                    // leaves of other kinds are passed over.
                    auto* device = leaf != nullptr && leaf->dragKind == DRAG_TYPE_DEVICE
                                       ? dynamic_cast<XPelmorDeviceDefinition*> (leaf->payload.Xget<XObjectDefinition>())
                                       : nullptr;

                    // The walk does not stop at a match, so with several matching leaves the last
                    // one visited is returned, and with none the result is null.
                    if (device != nullptr && device->XgetControlProtocol() == (int) xLuaLeafDriver)
                        found = leaf;

                    walk (item->getSubItem (i));
                }
            };

            walk (palette.XgetTreeRoot (XSELECTION_PROJECT));
            return found;
        }

        /** Runs the message loop until done() or the time is up. */
        static bool waitFor (std::function<bool()> done, int ms = 5000)
        {
            const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) ms;

            // Runs the loop in slices of 20 ms instead of sleeping, because posted messages are
            // delivered only while the loop runs.
            while (! done() && juce::Time::getMillisecondCounter() < end)
                juce::MessageManager::getInstance()->runDispatchLoopUntil (20);

            // Asked once more, so a condition that came true during the last slice still counts.
            return done();
        }

        // Declared first because it brings up JUCE and the libraries, which the other members and
        // the constructor body then find ready.
        XPaletteScope scope;
        XScopedObjectFactory factory;
        XLoopbackHTTPServer server;
        juce::File cacheFile;
        juce::MemoryBlock driverBytes;
        XLuaDeviceDriverDefinition* driver = nullptr;
    };
}

TEST_F (XLuaLeafTest, AMissingDriverIsFetchedByADoubleClick)
{
    ASSERT_NE (driver, nullptr);
    ASSERT_FALSE (driver->XisInstalled());
    server.answer ("/drivers/palette.xml", { 200, driverBytes, XLoopbackHTTPServer::XMode::complete, 2, 300 });

    XComponentSelectionDisplay palette;
    auto loader = std::make_unique<XLuaLeafDownloader>();
    // The unique_ptr is moved into the palette below; this raw pointer stays usable for reading
    // the counter as long as the palette keeps the loader.
    auto* downloads = loader.get();
    palette.XsetDownloader (std::move (loader));

    auto* leaf = leafOf (palette);
    ASSERT_NE (leaf, nullptr);
    const auto desc = leaf->payload.Xget<XObjectDefinition>()->XgetDescription();
    EXPECT_EQ (leaf->name, desc + " - Not Installed Yet.");
    EXPECT_FALSE (leaf->draggable);
    EXPECT_EQ (leaf->disabledColour, juce::Colours::grey);
    EXPECT_EQ (leaf->tooltipId, 211);
    auto description = leaf->getDragSourceDescription();
    // The leaf's own dragKind is still DRAG_TYPE_DEVICE, or leafOf would not have found it; only
    // the description handed to a drag says that there is nothing to drop.
    EXPECT_EQ (XDragAndDropData::XfromVar (description)->kind, DRAG_TYPE_NONE);

    palette.XtreeItemDoubleClicked (leaf, 0, leaf->payload);
    palette.XtreeItemDoubleClicked (leaf, 0, leaf->payload);    // ignored while it runs
    EXPECT_EQ (downloads->queued, 1);
    EXPECT_TRUE (driver->XisDownloading());
    EXPECT_EQ (palette.XgetPendingDownloads(), juce::Array<juce::uint32> ({ xLuaLeafDriver }));

    // The trees are rebuilt while the file is on its way: the leaves are found again.
    palette.XreConstructDeviceTree (true);

    ASSERT_TRUE (waitFor ([&] { return palette.XgetPendingDownloads().isEmpty(); }));
    // The rebuild replaced the items, so the earlier leaf pointer must not be used any more.
    leaf = leafOf (palette);
    ASSERT_NE (leaf, nullptr);
    EXPECT_TRUE (driver->XisInstalled());
    EXPECT_EQ (leaf->name, desc);
    EXPECT_TRUE (leaf->draggable);
    EXPECT_EQ (leaf->tooltipId, 9);

    // An installed driver fetched again (the application's start-up check)
    // shows the middle look: loading, not draggable, no double click.
    driver->XsetDownloading (true);
    // The flag was set by hand and no loader is involved, so the new look comes from the driver's
    // state when the tree is rebuilt. The counter therefore stays at 1 below.
    palette.XreConstructDeviceTree (true);
    leaf = leafOf (palette);
    ASSERT_NE (leaf, nullptr);
    EXPECT_EQ (leaf->name, desc + " - Loading ...");
    EXPECT_FALSE (leaf->draggable);
    EXPECT_FALSE (leaf->doubleClickEnabled);
    EXPECT_EQ (leaf->tooltipId, 212);
    palette.XtreeItemDoubleClicked (leaf, 0, leaf->payload);
    EXPECT_EQ (downloads->queued, 1);

    driver->XsetDownloading (false);
    palette.XreConstructDeviceTree (true);
    EXPECT_EQ (leafOf (palette)->name, desc);
}

TEST_F (XLuaLeafTest, AFailedDownloadReturnsToTheFirstLook)
{
    ASSERT_NE (driver, nullptr);
    // The body "gone" is no driver file, so the driver must end up neither installed nor
    // downloading.
    server.answer ("/drivers/palette.xml", 404, "gone");

    XComponentSelectionDisplay palette;
    auto loader = std::make_unique<XLuaLeafDownloader>();
    auto* downloads = loader.get();
    palette.XsetDownloader (std::move (loader));
    auto* leaf = leafOf (palette);
    ASSERT_NE (leaf, nullptr);
    const auto firstLook = leaf->name;

    palette.XtreeItemDoubleClicked (leaf, 0, leaf->payload);
    ASSERT_TRUE (waitFor ([&] { return palette.XgetPendingDownloads().isEmpty(); }));
    EXPECT_FALSE (driver->XisInstalled());
    EXPECT_FALSE (driver->XisDownloading());
    // Reads the same leaf pointer as before the download: a failure has to restore the leaf in
    // place, without rebuilding the tree.
    EXPECT_EQ (leaf->name, firstLook);
    EXPECT_FALSE (leaf->draggable);

    // A new double click starts another download.
    palette.XtreeItemDoubleClicked (leaf, 0, leaf->payload);
    // A second start shows that the failure left no pending entry behind that would block the
    // driver.
    EXPECT_EQ (downloads->queued, 2);
    ASSERT_TRUE (waitFor ([&] { return palette.XgetPendingDownloads().isEmpty(); }));

    // Without a download location nothing starts.
    driver->XsetDownloadURL ({});
    // Nothing is pending after the wait above, so the missing location alone keeps the counter at
    // 2.
    palette.XtreeItemDoubleClicked (leaf, 0, leaf->payload);
    EXPECT_EQ (downloads->queued, 2);
}
