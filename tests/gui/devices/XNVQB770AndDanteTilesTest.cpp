/*
 * Google Test cases that hand two made-up devices, one Dante and one serial bridge, to the
 * physical-device manager and examine the tiles a network-view display then holds. SetUp builds
 * the display first, announces both proxies, pumps messages and lays out, and the tests work on
 * the two tile pointers found that way. Identity lines, painting, popup menus and setup dialogs
 * are checked through the tiles. The setup dialogs are singletons and the manager holds on to raw
 * proxies, so TearDown has to undo everything in a fixed order.
 */
#include "XQB770DeviceSetupTestSupport.h"

#include <gui/dante/XDanteDeviceSetupDialog.h>
#include <gui/devices/XNVDanteDeviceGUIComponent.h>
#include <gui/devices/XNVQB770DeviceGUIComponent.h>
#include <gui/panels/XNetworkViewDisplay.h>

#include <XScreenCapture.h>
#include <XTitleBarTestSupport.h>

namespace
{
    /** A Dante device of another maker and a serial bridge, handed to the
        physical-device manager as their proxy managers would, shown by a
        network-view display. */
    class XNVQB770AndDanteTilesTest : public XNetworkViewTest
    {
    protected:
        void SetUp() override
        {
            XNetworkViewTest::SetUp();
            XGUIConstant::XinitializeConstant();
            // The display is up before either proxy is announced, so both devices reach it as
            // arrivals.
            display = std::make_unique<XNetworkViewDisplay> (juce::StringArray { "eth0 (192.168.1.2)" });
            display->availableWidth = 700;
            display->availableHeight = 400;

            auto* dante = new XDanteDeviceID();
            dante->deviceID = 0x02AB00000001;
            dante->deviceName = "Stage-Box";
            dante->danteProductType = "SB-16";
            dante->danteVendor = "Fieldnote Audio";
            dante->danteSWVersion = "4.2.1";
            danteProxy = std::make_unique<XDeviceProxy> (dante);
            // Set before the announcement, so the manager meets a device that is already online.
            danteProxy->XsetDeviceOnlineStatus (true);
            // The manager gets a raw pointer while the fixture keeps ownership, which is why
            // TearDown withdraws the proxy before destroying it.
            manager().XproxyAddedHandler (danteProxy.get());

            auto* record = new XQB770DeviceID();
            record->deviceID = 0x001122334455;
            record->deviceName = "Rack Bridge";
            const juce::uint8 ip[4] = { 192, 168, 1, 10 }, mask[4] = { 255, 255, 255, 0 };
            // Copies exactly four bytes, so the subnet mask field must have room for four.
            std::memcpy (record->deviceSubnetMask, mask, 4);
            record->XsetDeviceIP (ip);
            record->qb770VersionText = "1.10";
            bridgeProxy = std::make_unique<XRecordingQB770Proxy> (record);
            bridgeProxy->XsetDeviceOnlineStatus (true);
            manager().XproxyAddedHandler (bridgeProxy.get());
            // Messages queued by the announcements have to run before the tiles are laid out and
            // searched.
            pump (5);
            display->xlayoutChild();

            for (auto* tile : display->XgetTiles())
            {
                // Tiles are told apart by concrete type, so their order in the display does not
                // matter. A tile that was not made leaves its pointer null, which the tests assert
                // on first.
                if (auto* d = dynamic_cast<XNVDanteDeviceGUIComponent*> (tile))
                    danteTile = d;

                if (auto* b = dynamic_cast<XNVQB770DeviceGUIComponent*> (tile))
                    bridgeTile = b;
            }
        }

        void TearDown() override
        {
            // The dialogs may still point at a device a test opened, so they go while both devices
            // exist.
            XQB770DeviceSetupDialog::XdeleteInstance();
            XDanteDeviceSetupDialog::XdeleteInstance();
            manager().XproxyRemovedHandler (danteProxy.get());
            manager().XproxyRemovedHandler (bridgeProxy.get());
            // Delivers whatever the removals queued while the display is still alive to receive
            // it. Only then do the display, the proxies and finally the constants go.
            pump();
            display.reset();
            danteProxy.reset();
            bridgeProxy.reset();
            XGUIConstant::XreleaseConstant();
            XNetworkViewTest::TearDown();
        }

        static void click (juce::Button& button)
        {
            // JUCE posts triggerClick as a message, so the handler has not run until the pump.
            button.triggerClick();
            pump (5);
        }

        static XPhysicalDeviceManager& manager()   { return *XPhysicalDeviceManager::XgetInstance(); }

        /** The menu a tile opens now, separators as "-". */
        static juce::StringArray menuOf (XNVDeviceGUIComponent& tile)
        {
            juce::PopupMenu menu;
            // EXPECT and not ASSERT, because a fatal Google Test assertion needs a function that
            // returns void.
            EXPECT_TRUE (tile.XpreparePopup (&menu));
            juce::StringArray texts;

            // Each item becomes its text, an equals sign and its id, as in "Device Setup...=3", so
            // one comparison covers wording, ids and order.
            for (juce::PopupMenu::MenuItemIterator items (menu); items.next();)
                texts.add (items.getItem().isSeparator ? juce::String ("-") : items.getItem().text + "=" + juce::String (items.getItem().itemID));

            return texts;
        }

        // Notes the tiles whose deletion is requested, in order of arrival, and deletes nothing,
        // so the tile pointers stay usable. The other requests are ignored.
        struct DeleteRecorder : XNVDeviceGUIComponentListener
        {
            juce::Array<XBaseObject*> deleted;
            void XnvComponentDeleteRequestHandler (XBaseObject* tile) override    { deleted.add (tile); }
            void XnvComponentOpenControlRequestHandler (XBaseObject*, int, int) override {}
            void XnvComponentLocateDeviceRequestHandler (XBaseObject*) override {}
            void XnvComponentSimpleDeviceOpenControlRequestHandler (XBaseObject*, int, int) override {}
        };

        std::unique_ptr<XNetworkViewDisplay> display;
        std::unique_ptr<XDeviceProxy> danteProxy;
        std::unique_ptr<XRecordingQB770Proxy> bridgeProxy;
        // Both tiles are borrowed from the display and are never deleted here.
        XNVDanteDeviceGUIComponent* danteTile = nullptr;
        XNVQB770DeviceGUIComponent* bridgeTile = nullptr;
    };
}

//==============================================================================
TEST_F (XNVQB770AndDanteTilesTest, TheFactoryMakesBothTilesForTheirDevices)
{
    ASSERT_NE (danteTile, nullptr);
    ASSERT_NE (bridgeTile, nullptr);
    EXPECT_EQ (danteTile->objectID, 410007);
    EXPECT_EQ (bridgeTile->objectID, 410010);
    EXPECT_NE (dynamic_cast<XQB770PhysicalDevice*> (bridgeTile->XgetPhysicalDevice()), nullptr);
    EXPECT_EQ (dynamic_cast<XQB770PhysicalDevice*> (danteTile->XgetPhysicalDevice()), nullptr);

    // Another maker's Dante device names itself through Dante.
    EXPECT_EQ (danteTile->XgetIdentityLine (2), juce::StringArray ({ "Model :", "SB-16" }));
    EXPECT_EQ (danteTile->XgetIdentityLine (3), juce::StringArray ({ "Manufacturer :", "Fieldnote Audio" }));
    EXPECT_EQ (danteTile->XgetIdentityLine (4), juce::StringArray ({ "Version :", "4.2.1" }));
    // SetUp gives the bridge no manufacturer, so this name comes from the code under test, while
    // the version is the text stored in the record.
    EXPECT_EQ (bridgeTile->XgetIdentityLine (3), juce::StringArray ({ "Manufacturer :", "Kavrel" }));
    EXPECT_EQ (bridgeTile->XgetIdentityLine (4), juce::StringArray ({ "Version :", "1.10" }));

    // Both paint the generic tile: the picture under the name bar, the lamp.
    auto image = display->createComponentSnapshot (display->getLocalBounds(), true, 1.0f);
    XScreenCapture::XwriteBesideTestProgram (image, "network-view-dante-and-bridge-tiles.png");

    // The casts give both pointers one type, without which the braced list has no element type to
    // deduce.
    for (auto* tile : { (XNVDeviceGUIComponent*) danteTile, (XNVDeviceGUIComponent*) bridgeTile })
    {
        // The snapshot covers the whole display at scale 1, so component positions serve as pixel
        // positions: a tile at (10, 20) is sampled at (18, 29).
        EXPECT_EQ (image.getPixelAt (tile->getX() + 8, tile->getY() + 9), juce::Colours::green);
        EXPECT_TRUE (tile->XgetBodyTop() > 0);
    }
}

TEST_F (XNVQB770AndDanteTilesTest, MenusOfferSetupAndTheRemovalOfAnOfflineDevice)
{
    ASSERT_NE (danteTile, nullptr);
    ASSERT_NE (bridgeTile, nullptr);

    for (auto* tile : { (XNVDeviceGUIComponent*) danteTile, (XNVDeviceGUIComponent*) bridgeTile })
    {
        auto online = menuOf (*tile);
        // Separators are dropped here, so only the real items count. The offline comparison below
        // keeps them and fixes their place too.
        online.removeString ("-");
        EXPECT_EQ (online, juce::StringArray ({ "Device Setup...=3" })) << "exactly one item online";
    }

    danteProxy->XsetDeviceOnlineStatus (false);
    bridgeProxy->XsetDeviceOnlineStatus (false);
    // The tiles must hear of the status change before their menus are built again.
    pump (5);

    for (auto* tile : { (XNVDeviceGUIComponent*) danteTile, (XNVDeviceGUIComponent*) bridgeTile })
        EXPECT_EQ (menuOf (*tile).joinIntoString ("|"), "Device Setup...=3|-|Remove Device From Designer=15");

    // Back online after the menu opened: the removal chosen still goes out.
    danteProxy->XsetDeviceOnlineStatus (true);
    bridgeProxy->XsetDeviceOnlineStatus (true);
    pump (5);
    DeleteRecorder recorder;

    for (auto* tile : { (XNVDeviceGUIComponent*) danteTile, (XNVDeviceGUIComponent*) bridgeTile })
    {
        // The recorder is a local object, so each tile has to let go of it before the test ends.
        tile->XaddNVComponentListener (&recorder);
        tile->XperformPopupAction (15);
        tile->XremoveNVComponentListener (&recorder);
    }

    // Compares count and order, so a missing, repeated or swapped request fails.
    EXPECT_EQ (recorder.deleted, juce::Array<XBaseObject*> ({ danteTile, bridgeTile }));
}

TEST_F (XNVQB770AndDanteTilesTest, DeviceSetupOpensEachDevicesDialog)
{
    ASSERT_NE (danteTile, nullptr);
    ASSERT_NE (bridgeTile, nullptr);
    // Must exist before the first setup action, since it collects the dialogs that are presented.
    // The list grows by one per opening, from 1 to 3.
    XNetworkViewPresenter presenter;

    danteTile->XperformPopupAction (3);
    ASSERT_EQ (presenter.dialogs.size(), 1u);
    EXPECT_EQ (presenter.dialogs[0].content, static_cast<juce::Component*> (XDanteDeviceSetupDialog::XgetInstance()));
    EXPECT_EQ (presenter.dialogs[0].title, "Dante Device Setup - Stage-Box");   // the device it sets up
    EXPECT_TRUE (presenter.dialogs[0].resizable);
    EXPECT_TRUE (presenter.dialogs[0].escapeKeyCloses);
    EXPECT_NE (XDanteDeviceSetupDialog::XgetInstance()->XgetDevice(), nullptr);

    // The bridge's dialog opens on the tab it was left on.
    auto* dialog = XQB770DeviceSetupDialog::XgetInstance();
    // Chosen before the bridge is opened, so the checks below can tell a kept tab from a reset
    // one.
    dialog->setCurrentTabIndex (1);
    bridgeTile->XperformPopupAction (3);
    ASSERT_EQ (presenter.dialogs.size(), 2u);
    EXPECT_EQ (presenter.dialogs[1].content, static_cast<juce::Component*> (dialog));
    EXPECT_EQ (presenter.dialogs[1].title, "Device Setup");
    EXPECT_TRUE (presenter.dialogs[1].resizable);
    EXPECT_TRUE (presenter.dialogs[1].escapeKeyCloses);
    EXPECT_EQ (dialog->XgetDevice(), dynamic_cast<XQB770PhysicalDevice*> (bridgeTile->XgetPhysicalDevice()));
    // Only the screen of the current tab has been given the device. The general screen, whose tab
    // was not shown, still has none.
    EXPECT_EQ (XQB770DeviceSetupDialog::C_networkScreen->XgetDevice(), bridgeTile->XgetPhysicalDevice());
    EXPECT_EQ (XQB770DeviceSetupDialog::C_generalScreen->XgetDevice(), nullptr);
    EXPECT_EQ (XQB770DeviceSetupDialog::C_networkScreen->ipEditor.getText(), "192.168.1.10");

    // A double-click does the same.
    click (dialog->doneButton);
    bridgeTile->mouseDoubleClick (XmakeMouseEvent (*bridgeTile, { 100.0f, 100.0f }, { 100.0f, 100.0f }, {}));
    EXPECT_EQ (presenter.dialogs.size(), 3u);
    // Still tab 1, so neither the Done click nor the reopening moved the dialog back to its first
    // tab.
    EXPECT_EQ (dialog->XgetActiveScreenIndex(), 1);
}
