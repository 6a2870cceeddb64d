/*
 * Drives the device blocks of a system canvas through their popup menus and checks what the menus
 * offer and what choosing an entry does to the project device. The fixture puts made-up discovered
 * boxes into the physical device manager; a test opens a block's menu with XpreparePopup, reads
 * its entries, then runs one by its id with XperformPopupAction. Preparing comes before choosing a
 * box, because the ids number the candidates of the menu last built. Message boxes, dialogs and
 * file choosers are answered from scripts, so a test queues its answers before the action that
 * asks. The manager, the seams and the dialogs are shared by the whole run, which is why the
 * fixture installs and removes them around each test.
 */
#include "XSystemCanvasTestSupport.h"

#include <gui/devices/XDeviceGUIComponent.h>
#include <gui/devices/XDanteDeviceGUIComponent.h>
#include <gui/devices/XOtherDeviceGUIComponents.h>
#include <gui/devices/XPelmorDeviceGUIComponent.h>
#include <gui/lookandfeel/XLookAndFeel.h>
#include <definitions/library/XDefinitionLibraryManager.h>
#include "XScreenCapture.h"
#include <base/identities/XDanteDeviceID.h>
#include <base/settings/XSystemSetting.h>
#include <gui/dialogs/common/XAsyncUserSelectionDialog.h>
#include <gui/dialogs/devices/XConsoleDeviceIPMappingDialog.h>
#include <gui/dialogs/presets/XConsoleNewPresetDialog.h>
#include <gui/text/XTextTables.h>
#include <gui/widgets/XFileSelectionBox.h>
#include <model/devices/XPelmorControlDevice.h>
#include <model/devices/pelmor/XPelmorDSPDevice.h>
#include <model/container/XProjectContainer.h>
#include <model/container/XProjectPresetContainer.h>
#include <model/devices/XDSPBaseDevice.h>
#include <model/schematic/XSchematicContainer.h>
#include <proxy/core/XDeviceProxy.h>
#include <proxy/physical/XPhysicalDeviceManager.h>
#include <proxy/core/XProxyDeviceSeam.h>
#include <model/system/XSystemIO.h>

namespace
{
    /** The system canvas with discovered devices in the physical device
        manager, found by the project devices through the proxy seam. */
    struct XSystemCanvasMappingTest : public XSystemCanvasTest
    {
        XSystemCanvasMappingTest()
        {
            XProxyDeviceSeam::XinstallSeam();
            // Saving is switched off before the first box is added, so that the made-up boxes do
            // not end up in a saved device list.
            XPhysicalDeviceManager::XgetInstance()->XsetDeviceListSaving (false);
        }

        // The order of the steps matters: the editor with its blocks goes first, then the proxies
        // are withdrawn while they are still alive, and only then the manager is deleted. The
        // proxies themselves are freed after this body, when the members are destroyed, so the raw
        // pointers the manager was given stay valid as long as it exists.
        ~XSystemCanvasMappingTest() override
        {
            editor.reset();

            for (auto& proxy : proxies)
                XPhysicalDeviceManager::XgetInstance()->XproxyRemovedHandler (proxy.get());

            // Gives anything the removals may have posted a chance to run while the manager still
            // exists.
            pump (30);
            XPhysicalDeviceManager::XdeleteInstance();
            // The seam is global and would otherwise carry over into the next test.
            XDeviceSeam::XsetSeam (nullptr);
            // The dialogs are kept for the run; here they go with the test.
            XConsoleDeviceIPMappingDialog::XdeleteInstance();
            XConsoleNewPresetDialog::XdeleteInstance();
            XAsyncUserSelectionDialog::XdeleteInstance();
        }

        /** A discovered box of model with the MAC 00-1D-C1-00-00-n. */
        juce::int64 discover (int n, const juce::String& model, bool online)
        {
            auto* identity = new XDeviceID();
            // The ID is the MAC read as one number, and xadd builds the same MAC byte by byte: n =
            // 3 gives a last byte of 03 in both. Keep n between 0 and 255; at 256 the sum carries
            // into the fifth byte while the cast in xadd wraps to 0, and the two no longer agree.
            identity->deviceID = 0x001DC1000000ull + (juce::uint64) n;
            identity->deviceName = "Box-" + juce::String (n);
            identity->deviceModelName = model;
            return xadd (std::make_unique<XDeviceProxy> (identity), n, online);
        }

        /** A discovered Dante device with rx inputs and tx outputs. */
        juce::int64 discoverDante (int n, int rx, int tx)
        {
            auto* identity = new XDanteDeviceID();
            identity->deviceID = 0x001DC1000000ull + (juce::uint64) n;
            identity->deviceName = "Stage-" + juce::String (n);
            identity->danteProductType = "SB-16";
            // Both counts matter, since a Dante block is offered only the devices that match its
            // own channels; the tests use 8 by 8 against 16 by 16 for this.
            identity->danteNumOfInput = rx;
            identity->danteNumOfOutput = tx;
            identity->danteNumOfInterface = 1;
            return xadd (std::make_unique<XDeviceProxy> (identity), n, true);
        }

        /** A second-family processor with its catalogue points at (x, y, w, h)
            on the sheet; null when the catalogue has none. */
        XBaseDevice* addOstrevinProcessor (int x, int y, int w, int h)
        {
            // A null from the catalogue passes through the cast as null, so callers assert on the
            // result before using it.
            return dynamic_cast<XBaseDevice*> (addCatalogueBlock (700000, x, y, w, h));
        }

        /** Item texts and ticks of the first submenu found by text at any depth. */
        static juce::PopupMenu* submenu (juce::PopupMenu& menu, const juce::String& text)
        {
            // The iterator is told to descend into submenus, and the text must match exactly. The
            // pointer returned belongs to the menu, so it must not be used after that menu is
            // gone.
            for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
                if (it.getItem().text == text && it.getItem().subMenu != nullptr)
                    return it.getItem().subMenu.get();

            return nullptr;
        }

        struct Entry { int id; juce::String text; bool enabled, ticked; };

        /** The items of menu, each text followed by what its right-hand
            column shows. */
        static std::vector<Entry> entries (juce::PopupMenu* menu)
        {
            // Separators are left out, so the indexes used by the tests count real entries only.
            // The name and the right-hand column are joined with one space, and trimEnd drops that
            // space again when the column is empty, as for "No Device Available.".
            std::vector<Entry> list;

            for (juce::PopupMenu::MenuItemIterator it (*menu); menu != nullptr && it.next();)
                if (! it.getItem().isSeparator)
                    list.push_back ({ it.getItem().itemID, (it.getItem().text + " " + it.getItem().shortcutKeyDescription).trimEnd(),
                                      it.getItem().isEnabled, it.getItem().isTicked });

            return list;
        }

        // Owns the discovered boxes; the manager is only handed raw pointers to them. An entry
        // must therefore stay here until the destructor has withdrawn it.
        std::vector<std::unique_ptr<XDeviceProxy>> proxies;
        // Takes the place of the user: answers are queued for questions to come, boxes and dialogs
        // record what was shown, and XendLastDialog closes the newest dialog with a chosen result.
        XScriptedDialogPresenter presenter;

    private:
        // Address and online state are set before the manager hears of the box, so it is complete
        // when the manager first sees it.
        juce::int64 xadd (std::unique_ptr<XDeviceProxy> proxy, int n, bool online)
        {
            const juce::uint8 mac[6] { 0x00, 0x1D, 0xC1, 0x00, 0x00, (juce::uint8) n };
            proxy->XsetDeviceAddresses (mac, nullptr);

            if (online)
                proxy->XsetDeviceOnlineStatus (true);

            // Read before the move below, which leaves proxy null.
            const auto id = (juce::int64) proxy->XgetDeviceID()->deviceID;
            XPhysicalDeviceManager::XgetInstance()->XproxyAddedHandler (proxy.get());
            // Moving the unique_ptr does not move the proxy itself, so the pointer just given to
            // the manager remains good.
            proxies.push_back (std::move (proxy));
            return id;
        }
    };
}

//==============================================================================
TEST_F (XSystemCanvasMappingTest, GalleryOfEveryDeviceBlockUnboundAndBound)
{
    // Each block kind over a model of its own kind where the catalogue has
    // one, else over the test device; unbound on the left of each pair,
    // bound to a discovered device on the right.
    struct Kind { KavrelObjectID gui, model; const char* name; };
    // A model of 0 means that no catalogue object is tried and the test device is used. Sixteen
    // rows, each made twice, give the 32 blocks and 16 bound ones expected at the end; a new row
    // raises these by two and one.
    const Kind kinds[] =
    {
        { 400000, 0,      "Plain device" },         { 400001, 200000, "Ostrevin console" },
        { 400002, 700000, "Ostrevin processor" },   { 400003, 700110, "Ostrevin mini" },
        { 400004, 130012, "Ostrevin touch" },       { 400005, 700100, "Ostrevin PC" },
        { 400006, 700070, "Ostrevin SM" },          { 400007, 700057, "Dante device" },
        { 400008, 701001, "Pelmor processor" },     { 400009, 701003, "Pelmor control" },
        { 400010, 701005, "Third party" },          { 400011, 0,      "QB770 bridge" },
        { 400012, 701004, "Generic device" },       { 400013, 701021, "Wall controller" },
        { 400014, 701023, "ZNB IO frame" },         { 400015, 701500, "Halvercott DSP" },
    };

    juce::String luaErrors;
    // The definitions have to be there before the loop creates catalogue objects and rebuilds
    // their IO points from them.
    ASSERT_TRUE (XDefinitionLibraryManager::XloadLibraries (luaErrors)) << luaErrors;
    sheet.containerWidth = 1440;
    sheet.containerHeight = 1080;
    juce::Array<XBaseDevice*> bound;
    int n = 0;

    for (const auto& kind : kinds)
    {
        // The count n runs on with every block, not with every kind. As a row holds eight blocks,
        // an even number, the two of a pair always stand side by side: the ninth pair starts at n
        // = 16, column 0 of the third row.
        for (int pair = 0; pair < 2; ++pair, ++n)
        {
            // The sheet is passed along here, but the object joins its children only through
            // XaddChild further down. Until then this loop is responsible for it.
            XBaseObject* made = kind.model != 0 ? XBaseObject::XcreateObject (kind.model, &sheet, nullptr) : nullptr;
            auto* device = dynamic_cast<XBaseDevice*> (made);
            auto* sizable = dynamic_cast<XSizableComponent*> (made);

            if (device == nullptr || sizable == nullptr)
            {
                // Reached with null when there was no model or no object, which delete accepts,
                // and with a real object when it is not both a device and a sizable component.
                delete made;
                auto& stand = addDevice (0, 0);
                stand.guiObjectID = kind.gui;
                // A catalogue device brings its own mapping settings, whereas the test device has
                // to be told that it can be mapped.
                stand.configMapping = stand.controlMapping = true;
                device = &stand;
                sizable = &stand;
                made = &stand;
            }
            else
            {
                // Must come before the mapping loop, which counts these points to decide which
                // sort of box to discover.
                if (auto* connectivity = dynamic_cast<XConnectivityComponent*> (made))
                    connectivity->XreConstructIOPointsFromDefinition();

                sheet.XaddChild (made);
            }

            if (auto* named = dynamic_cast<XNamedComponent*> (made))
                named->compName = juce::String (kind.name) + (pair == 0 ? " unbound" : " bound");

            // The last block, n = 31, ends at 10 + 7 * 178 + 170 = 1426 across and 10 + 3 * 265 +
            // 250 = 1055 down, just inside the sheet of 1440 by 1080. More kinds need a higher
            // sheet.
            sizable->compX = 10 + (n % 8) * 178;
            sizable->compY = 10 + (n / 8) * 265;
            sizable->compWidth = 170;
            sizable->compHeight = 250;

            if (pair == 1)
                bound.add (device);
        }
    }

    for (int i = 0; i < bound.size(); ++i)
    {
        // Bound to a discovered device of its own model (whose picture a
        // Dante block then shows).
        const int ins = bound[i]->XgetNumIOPoints (XIOTYPE_NETWORK_AUDIO, XIO_INPUT);
        const int outs = bound[i]->XgetNumIOPoints (XIOTYPE_NETWORK_AUDIO, XIO_OUTPUT);
        // A device with any network audio points gets a Dante box with the same counts, any other
        // a box bearing its own model name. Using i + 1 gives each box a MAC of its own, which
        // matters because the mapping goes by that id.
        const auto id = ins + outs > 0 ? discoverDante (i + 1, ins, outs)
                                       : discover (i + 1, bound[i]->XgetDevicePhysicalModelName(), true);
        bound[i]->XmapPhysicalDevice (id);
        bound[i]->controlDeviceIP = "192.168.10." + juce::String (20 + i);
    }

    // Made last, so that each block is built over a device that is already named, placed and
    // mapped.
    makeEditor();
    int blocks = 0, boundShown = 0;

    for (auto* child : sheet.children)
    {
        // A child whose twin is missing or is no device block adds nothing, so it shows up as a
        // total below 32.
        auto* twin = dynamic_cast<XDeviceGUIComponent*> (block (*child));
        blocks += twin != nullptr ? 1 : 0;
        boundShown += twin != nullptr && twin->XgetDevice() != nullptr && XDeviceGUIComponent::XisDeviceBound (*twin->XgetDevice()) ? 1 : 0;
    }

    EXPECT_EQ (blocks, 32);
    EXPECT_EQ (boundShown, 16);
    XsaveTestSnapshot (*editor, "SystemCanvasBlockGallery.png");
}


namespace
{
    /** A menu as the look and feel draws it, with the item at highlight
        (-1: none) highlighted; submenus are not opened. */
    juce::Image xsystemCanvasTestMenuPicture (const juce::PopupMenu& menu, juce::LookAndFeel& look, int highlight)
    {
        // The picture is made in two passes, measuring and then drawing, with the row heights
        // carried over by index. The initial height of 8 is the margin of 4 above the first row,
        // where y starts, and 4 below the last.
        int width = 120, height = 8;
        std::vector<int> heights;

        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            int w = 0, h = 0;
            // The -1 states no standard row height, leaving it to the look to work one out for
            // each item.
            look.getIdealPopupMenuItemSize (it.getItem().text, it.getItem().isSeparator, -1, w, h);
            width = juce::jmax (width, w + 20);
            heights.push_back (h);
            height += h;
        }

        juce::Image image (juce::Image::ARGB, width, height, true);
        juce::Graphics g (image);
        look.drawPopupMenuBackground (g, width, height);
        int y = 4, index = 0;

        // Separators count towards index too, so highlight must be a position among all top-level
        // items and not among the selectable ones.
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next(); ++index)
        {
            const auto& item = it.getItem();
            const juce::Rectangle<int> area (0, y, width, heights[(size_t) index]);
            // An item without a colour of its own passes null, and the look then uses its normal
            // text colour.
            look.drawPopupMenuItem (g, area, item.isSeparator, item.isEnabled, index == highlight, item.isTicked,
                                    item.subMenu != nullptr, item.text, item.shortcutKeyDescription, item.image.get(),
                                    item.colour != juce::Colour() ? &item.colour : nullptr);
            y += heights[(size_t) index];
        }

        return image;
    }
}

TEST_F (XSystemCanvasMappingTest, TheOstrevinProcessorMenuPicture)
{
    juce::String luaErrors;
    ASSERT_TRUE (XDefinitionLibraryManager::XloadLibraries (luaErrors)) << luaErrors;
    auto* device = addOstrevinProcessor (40, 40, 170, 250);
    ASSERT_NE (device, nullptr);
    const auto model = device->XgetDevicePhysicalModelName();
    // One box is online and bound, the other offline and free, so the submenu has rows in
    // different states to draw. Both bear the block's own model name, without which they would not
    // be candidates.
    device->XmapPhysicalDevice (discover (1, model, true));
    discover (2, model, false);
    makeEditor();
    auto* twin = dynamic_cast<XOstrevinDSPDeviceGUIComponent*> (block (*dynamic_cast<XBaseObject*> (device)));
    ASSERT_NE (twin, nullptr);

    juce::PopupMenu menu;
    twin->XpreparePopup (&menu);
    auto* map = submenu (menu, "Map Physical Device ...");
    ASSERT_NE (map, nullptr);

    // The menu with its mapping entry highlighted, its submenu beside it, as
    // the application's look draws them, over the block they belong to.
    int mapIndex = 0;

    // Counts the top-level items before the mapping entry, separators included, as the drawing
    // helper does. Were the submenu nested deeper, the loop would run to the end and nothing would
    // be highlighted.
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next() && it.getItem().subMenu.get() != map;)
        ++mapIndex;

    XLookAndFeel look { juce::StringArray() };
    const auto top = xsystemCanvasTestMenuPicture (menu, look, mapIndex);
    const auto sub = xsystemCanvasTestMenuPicture (*map, look, -1);
    const auto blockArea = twin->getBoundsInParent().expanded (10);
    juce::Image picture (juce::Image::ARGB, blockArea.getWidth() + top.getWidth() + sub.getWidth(),
                         juce::jmax (blockArea.getHeight(), top.getHeight() + 40, sub.getHeight() + 40 + 22 * mapIndex), true);
    juce::Graphics g (picture);
    g.drawImageAt (editor->createComponentSnapshot (blockArea, false), 0, 0);
    g.drawImageAt (top, blockArea.getWidth() - 30, 40);
    // The submenu overlaps the right edge of the menu by 2 pixels, as the menu starts at 30 and
    // the submenu at 32 less. Its top follows the highlighted entry at an assumed 22 pixels a row:
    // for mapIndex 3 it is 40 + 4 + 66 = 110.
    g.drawImageAt (sub, blockArea.getWidth() - 32 + top.getWidth(), 40 + 4 + 22 * mapIndex);
    XScreenCapture::XwriteBesideTestProgram (picture, "SystemCanvasOstrevinMenu.png");
    // A menu without entries would be only the 8 pixels of margin high, so this also shows that
    // rows were measured.
    EXPECT_GT (top.getHeight(), 100);
}

//==============================================================================
TEST_F (XSystemCanvasMappingTest, AHalvercottBlockMapsToABoxOfItsModel)
{
    auto& device = addDevice (100, 100);
    // Set before the editor is made, because it decides which class of block is built; the cast
    // below depends on it.
    device.guiObjectID = 400015;
    device.configMapping = true;
    device.physicalModel = "HALV-8";
    makeEditor();
    auto* twin = dynamic_cast<XHalvercottDSPDeviceGUIComponent*> (block (device));
    ASSERT_NE (twin, nullptr);

    // Nothing discovered: the disabled placeholder.
    juce::PopupMenu empty;
    twin->XpreparePopup (&empty);
    auto none = entries (submenu (empty, "Map Physical Device ..."));
    ASSERT_EQ (none.size(), 1u);
    EXPECT_EQ (none[0].id, 1000);
    EXPECT_EQ (none[0].text, "No Device Available.");
    EXPECT_FALSE (none[0].enabled);

    // Found after the editor was built and after a first menu was opened. The block still offers
    // them, because the candidates are gathered anew each time a menu is prepared.
    const auto first = discover (1, "HALV-8", true);
    discover (2, "OTHER", true);
    const auto third = discover (3, "HALV-8", false);

    juce::PopupMenu menu;
    twin->XpreparePopup (&menu);
    auto listed = entries (submenu (menu, "Map Physical Device ..."));
    ASSERT_EQ (listed.size(), 2u);
    // Ids count the candidates from 1000001, not the discovered boxes. Box 2 is of another model
    // and leaves no gap, so box 3 gets 1000002.
    EXPECT_EQ (listed[0].id, 1000001);
    EXPECT_EQ (listed[0].text, "Box-1 <00-1D-C1-00-00-01>");
    EXPECT_EQ (listed[1].id, 1000002);
    // A box that is offline can still be chosen and is only marked as such.
    EXPECT_EQ (listed[1].text, "Box-3 [OFF] <00-1D-C1-00-00-03>");

    // The addresses stand in the menu's right-hand column, lined up whatever
    // the names' widths ("Simulated 9" above "Simulated 10").
    for (juce::PopupMenu::MenuItemIterator it (*submenu (menu, "Map Physical Device ...")); it.next();)
        EXPECT_TRUE (it.getItem().shortcutKeyDescription.startsWith ("<00-1D-C1-")) << it.getItem().text;
    EXPECT_FALSE (listed[0].ticked);
    // The ids lead back to the boxes through this list, which is in menu order: 1000002 stands for
    // the second element, the third box.
    EXPECT_EQ (twin->mapCandidates, juce::Array<juce::int64> ({ first, third }));
    // The common entries follow the submenu.
    EXPECT_EQ (menuIds (menu).getLast(), 43);

    // Choosing binds; the bound one is ticked, and choosing it again unbinds.
    twin->XperformPopupAction (1000002);
    EXPECT_EQ (device.mappedDeviceID, third);
    EXPECT_TRUE (XDeviceGUIComponent::XisDeviceBound (device));
    EXPECT_EQ (XDeviceGUIComponent::XgetBoundMacText (device), "00-1D-C1-00-00-03");

    // Ticks are set while a menu is prepared, so the earlier menu would not show the new binding.
    juce::PopupMenu again;
    twin->XpreparePopup (&again);
    listed = entries (submenu (again, "Map Physical Device ..."));
    EXPECT_FALSE (listed[0].ticked);
    EXPECT_TRUE (listed[1].ticked);

    twin->XperformPopupAction (1000002);
    EXPECT_EQ (device.mappedDeviceID, 0);

    // Ids that name no candidate change nothing.
    twin->XperformPopupAction (1000009);
    // This is the id of the disabled placeholder, while 1000009 above would be a ninth candidate
    // where only two are listed.
    twin->XperformPopupAction (1000);
    EXPECT_EQ (device.mappedDeviceID, 0);

    // Bound, the block shows the MAC in grey on the normal fill.
    twin->XperformPopupAction (1000001);
    const auto image = paintAlone (*twin);
    EXPECT_EQ (image.getPixelAt (twin->getWidth() - 8, twin->getHeight() / 2), juce::Colour (0xFFC0C0C0u));
    // The strip of 15 pixels along the bottom, where the MAC stands, is counted with the flag both
    // ways: text may be found with false only.
    EXPECT_EQ (countText (image, { 0, twin->getHeight() - 15, twin->getWidth(), 15 }, true), 0);
    EXPECT_GT (countText (image, { 0, twin->getHeight() - 15, twin->getWidth(), 15 }, false), 0);
    XsaveTestSnapshot (*twin, "SystemCanvasDeviceMapped.png");

    // In operate mode the menu is empty.
    twin->XsetGUIOperatingMode (XGUI_MODE_OPERATE, false);
    juce::PopupMenu operate;
    twin->XpreparePopup (&operate);
    EXPECT_EQ (operate.getNumItems(), 0);
}

TEST_F (XSystemCanvasMappingTest, ADanteBlockOffersDevicesWithItsChannelCountsAndAControlIP)
{
    auto& device = addDevice (100, 100);
    device.guiObjectID = 400007;
    device.configMapping = device.controlMapping = true;
    // The block's own counts, against which the two discovered devices are compared: the one with
    // 8 by 8 is listed, the one with 16 by 16 is not.
    device.danteInputs = device.danteOutputs = 8;
    makeEditor();
    auto* twin = dynamic_cast<XDanteDeviceGUIComponent*> (block (device));
    ASSERT_NE (twin, nullptr);

    const auto eight = discoverDante (1, 8, 8);
    discoverDante (2, 16, 16);

    juce::PopupMenu menu;
    twin->XpreparePopup (&menu);
    auto* map = submenu (menu, "Map Physical Device ...");
    // A Dante block nests two submenus here, one for the devices and one for the control address,
    // where other blocks list the boxes directly.
    ASSERT_NE (map, nullptr);
    auto devices = entries (submenu (*map, "Dante Device Mapping"));
    ASSERT_EQ (devices.size(), 1u);
    EXPECT_EQ (devices[0].text, "Stage-1 <00-1D-C1-00-00-01>");
    auto ip = entries (submenu (*map, "Universal Control IP setting"));
    ASSERT_EQ (ip.size(), 1u);
    EXPECT_EQ (ip[0].id, 999);
    EXPECT_EQ (ip[0].text, "Setup IP Address ...");
    EXPECT_FALSE (ip[0].ticked);

    twin->XperformPopupAction (1000001);
    EXPECT_EQ (device.mappedDeviceID, eight);

    // The IP dialog: a good address is taken, an empty one clears it, a
    // short one warns and shows the dialog again; a close does nothing.
    auto apply = [&] (const juce::String& typed, int result)
    {
        // The action opens the dialog, which is shared by all blocks, so the text can be typed
        // only after this call. While it is open the block must be registered as a listener, since
        // that is how the result gets back to it.
        twin->XperformPopupAction (999);
        EXPECT_TRUE (XModalDialog::C_callbackListener.contains (twin));
        XConsoleDeviceIPMappingDialog::C_genericScreen->workingIP = typed;
        presenter.XendLastDialog (result);
    };

    apply ("192.168.1.20", 0);
    EXPECT_EQ (device.controlDeviceIP, "192.168.1.20");
    EXPECT_FALSE (XModalDialog::C_callbackListener.contains (twin));

    juce::PopupMenu withIP;
    twin->XpreparePopup (&withIP);
    ip = entries (submenu (*submenu (withIP, "Map Physical Device ..."), "Universal Control IP setting"));
    EXPECT_EQ (ip[0].text, "(192.168.1.20) - Change IP setting ...");
    EXPECT_TRUE (ip[0].ticked);

    // The address typed is a good one, so only the way the dialog was closed can have kept it from
    // being stored.
    apply ("10.0.0.1", XModalDialog::C_dismissedResult);
    EXPECT_EQ (device.controlDeviceIP, "192.168.1.20");

    const auto boxes = presenter.boxes.size();
    const auto dialogs = presenter.dialogs.size();
    apply ("192.168.1", 0);
    EXPECT_EQ (device.controlDeviceIP, "192.168.1.20");
    ASSERT_EQ (presenter.boxes.size(), boxes + 1);
    EXPECT_EQ (presenter.boxes.back().message, "Invalid IP address format. Please retry.");
    // One dialog was opened by apply itself, the second by the block after its warning.
    EXPECT_EQ (presenter.dialogs.size(), dialogs + 2);
    EXPECT_TRUE (XModalDialog::C_callbackListener.contains (twin));
    // Closes the dialog that was shown again, so that the next apply starts with no dialog open.
    presenter.XendLastDialog (1);

    apply ("", 0);
    // An empty text counts as clearing the address and not as a bad format, so no retry is left
    // open here.
    EXPECT_TRUE (device.controlDeviceIP.isEmpty());
}

//==============================================================================
namespace
{
    /** A file chooser that answers from the test's script and counts the asks. */
    struct XSystemCanvasChooser : public XFileChooserSeam
    {
        // The chooser registers itself for as long as it lives and unregisters in the destructor,
        // since it is a local object and the pointer would otherwise outlast it.
        XSystemCanvasChooser()  { XFileSelectionBox::XsetFileChooser (this); }
        ~XSystemCanvasChooser() override { XFileSelectionBox::XsetFileChooser (nullptr); }

        bool XbrowseForFileToOpen (const juce::String& title, const juce::File&, const juce::String& pattern, juce::File& chosen) override
        {
            return xanswer (title, pattern, chosen);
        }

        bool XbrowseForFileToSave (const juce::String& title, const juce::File&, const juce::String& pattern, juce::File& chosen) override
        {
            return xanswer (title, pattern, chosen);
        }

        // Opening and saving share this answer; the proposed start folder is ignored. On a cancel
        // chosen is left untouched and false is returned.
        bool xanswer (const juce::String& title, const juce::String& pattern, juce::File& chosen)
        {
            ++asks;
            titles.add (title);
            EXPECT_EQ (pattern, "*.sxml");

            if (next == juce::File())
                return false;

            chosen = next;
            return true;
        }

        // The file to answer with, kept until a test sets another. The default, an empty File,
        // plays a cancel.
        juce::File next;
        int asks = 0;
        juce::StringArray titles;
    };
}

TEST_F (XSystemCanvasMappingTest, DesignFilesAreCheckedImportedAndExportedAndReadBackLeavesNoFile)
{
    auto* device = addOstrevinProcessor (100, 100, 160, 120);
    ASSERT_NE (device, nullptr);
    makeEditor();
    auto* twin = dynamic_cast<XOstrevinDSPDeviceGUIComponent*> (block (*dynamic_cast<XBaseObject*> (device)));
    ASSERT_NE (twin, nullptr);

    XSystemCanvasChooser chooser;
    // Expected texts are looked up by their row in the message table, so a change of wording does
    // not break the test.
    const auto message = [] (int row) { return XTextTables::XlookupMessage (row); };
    // The check for an empty list is needed because back() on an empty vector is undefined.
    const auto lastBox = [this] { return presenter.boxes.empty() ? juce::String() : presenter.boxes.back().message; };
    juce::TemporaryFile folder;
    ASSERT_TRUE (folder.getFile().createDirectory());
    const auto dir = folder.getFile();

    // No to the overwrite question: no chooser, nothing else.
    presenter.answers.push_back ({ false });
    // The answer is queued first because the question is asked and answered within this call. The
    // chooser comes after the question, so No leaves its count at 0.
    twin->XperformPopupAction (53);
    EXPECT_EQ (chooser.asks, 0);
    EXPECT_EQ (lastBox(), message (138));

    // A missing file and a file without a signature are refused on a fixed-architecture device.
    ASSERT_TRUE (device->XisDeviceFixedArchitecture());
    presenter.answers.push_back ({ true });
    chooser.next = dir.getChildFile ("missing.sxml");
    twin->XperformPopupAction (53);
    EXPECT_EQ (lastBox(), message (395));
    // The folder is remembered even though the file chosen in it was refused.
    EXPECT_EQ (XSystemSetting::XgetSettings().lastBrowseFolder, dir);

    const auto unsigned_ = dir.getChildFile ("plain.sxml");
    // This file does exist, which separates the message for a missing signature from the one for a
    // missing file.
    ASSERT_TRUE (unsigned_.replaceWithText ("<DESIGN/>"));
    presenter.answers.push_back ({ true });
    chooser.next = unsigned_;
    twin->XperformPopupAction (53);
    EXPECT_EQ (lastBox(), message (142));

    // A cancelled chooser changes nothing.
    presenter.answers.push_back ({ true });
    const auto boxes = presenter.boxes.size();
    chooser.next = juce::File();
    twin->XperformPopupAction (53);
    EXPECT_EQ (presenter.boxes.size(), boxes + 1);      // the question only

    // Export: the device's answer decides between 137 and 136.
    const auto target = dir.getChildFile ("out.sxml");
    chooser.next = target;
    twin->XperformPopupAction (55);
    // Either outcome is accepted, but each is tied down: with message 137 the file must exist, and
    // without it the message must be 136.
    EXPECT_TRUE (lastBox() == message (137) ? target.existsAsFile() : lastBox() == message (136)) << lastBox();

    // Read-back from a discovered device that is offline: warning 284, no temporary file.
    const auto box = discover (5, "OST-DSP", false);
    // Filled in by hand, as no menu is prepared here to gather the candidates.
    twin->readBackCandidates = { box };
    presenter.answers.push_back ({ true });
    twin->XperformPopupAction (54);
    ASSERT_FALSE (presenter.dialogs.empty());
    EXPECT_EQ (XAsyncUserSelectionDialog::XgetInstance()->list.getItemText (0), "Box-5 <00-1D-C1-00-00-05>");
    presenter.XendLastDialog (0);
    EXPECT_EQ (lastBox(), message (284));
    EXPECT_FALSE (XOstrevinDeviceGUIComponent::XgetReadBackFile (box).exists());
    EXPECT_FALSE (XModalDialog::C_callbackListener.contains (twin));

    // Cancel and a close of the device choice do nothing.
    for (int result : { 1, XModalDialog::C_dismissedResult })
    {
        presenter.answers.push_back ({ true });
        twin->XperformPopupAction (54);
        // Counted after the action, whose question has already added a box of its own, so that
        // only boxes caused by closing the dialog would show.
        const auto before = presenter.boxes.size();
        presenter.XendLastDialog (result);
        EXPECT_EQ (presenter.boxes.size(), before);
    }

    // The template dialog's close or plain Ok shows no success note.
    EXPECT_EQ (dynamic_cast<XPelmorDSPDevice*> (twin->model), nullptr);
    const auto dialogs = presenter.dialogs.size();
    twin->XperformPopupAction (52);     // not a main-family device: nothing
    EXPECT_EQ (presenter.dialogs.size(), dialogs);
    // The callback is called directly, since entry 52 opened no dialog whose closing could lead to
    // it.
    twin->XmodalDialogResultCallback (3, XModalDialog::C_dismissedResult);
    twin->XmodalDialogResultCallback (3, 1);
    EXPECT_NE (lastBox(), message (141));

    XAsyncUserSelectionDialog::XdeleteInstance();
    // The clean-up of TemporaryFile does not delete a folder that still has files in it, so the
    // contents are removed here.
    dir.deleteRecursively();
}

//==============================================================================
TEST_F (XSystemCanvasMappingTest, ATouchPanelBlockMapsByItsSeriesAndAssociatesWithProcessors)
{
    // Loaded before the objects are created, so that they find their definitions. CONF_MAP is what
    // makes the panel mappable, and SERIES_MODEL lists the two model names accepted for it.
    ASSERT_TRUE (libraries.manager.pelmorDeviceLibrary.XloadLibraryText (
        "<KAVREL><LIBRARY>"
        "<DEFINITION ID=\"701001\" NAME=\"P8\" DESC=\"Processor\"/>"
        "<DEFINITION ID=\"701003\" NAME=\"G7\" DESC=\"Touch panel\" CONF_MAP=\"TRUE\" PHYSICAL_MODEL=\"G7\" SERIES_MODEL=\"G7 G7W\"/>"
        "</LIBRARY></KAVREL>"));
    std::unique_ptr<XProjectContainer> project (dynamic_cast<XProjectContainer*> (XBaseObject::XcreateObject (130001, nullptr, nullptr)));
    auto* panel = dynamic_cast<XPelmorControlDevice*> (XBaseObject::XcreateObject (701003, project.get(), nullptr));
    ASSERT_NE (panel, nullptr);
    panel->compWidth = 160;
    panel->compHeight = 120;
    project->XaddChild (panel);
    // Declared after the project, so it is destroyed before it and its blocks never outlive the
    // devices they show.
    XBaseEditor view (project.get());
    view.setBounds (0, 0, 1000, 700);
    view.XinstantiateContainerGUIComponent();
    auto* twin = dynamic_cast<XPelmorControlDeviceGUIComponent*> (view.XgetTwinOf (panel->componentID));
    ASSERT_NE (twin, nullptr);
    ASSERT_TRUE (panel->XisSupportConfigMapping());

    // Nothing discovered, no processor: the placeholder only.
    juce::PopupMenu empty;
    twin->XpreparePopup (&empty);
    auto none = entries (submenu (empty, "Map Physical Device ..."));
    ASSERT_EQ (none.size(), 1u);
    EXPECT_EQ (none[0].id, 1000);

    // A processor but no discovered panel: the association stands in the menu itself.
    auto* processor = dynamic_cast<XPelmorDSPDevice*> (XBaseObject::XcreateObject (701001, project.get(), nullptr));
    ASSERT_NE (processor, nullptr);
    processor->compName = "Main DSP";
    // Added after the view was built; the menu still finds it, because the processors are looked
    // up when the menu is prepared.
    project->XaddChild (processor);
    juce::PopupMenu associate;
    twin->XpreparePopup (&associate);
    EXPECT_EQ (submenu (associate, "Map Physical Device ..."), nullptr);
    auto processors = entries (submenu (associate, "Associate Gliven design with Pelmor DSP Devices ..."));
    ASSERT_EQ (processors.size(), 1u);
    // Processors are numbered from 2000001, well apart from the discovered boxes at 1000001, so
    // one action handler can tell them apart.
    EXPECT_EQ (processors[0].id, 2000001);
    EXPECT_EQ (processors[0].text, "Main DSP (P8)");
    EXPECT_FALSE (processors[0].ticked);
    twin->XperformPopupAction (2000001);
    EXPECT_TRUE (processor->XgetAssociatedControlDeviceList().contains (panel));

    // Both: panels of either model of the series under "Physical Devices ...".
    discover (7, "G7W", true);
    // Box 7 bears the second name of the series and not the panel's own model G7, yet it is
    // accepted. This one is in neither and must be left out.
    discover (8, "OTHER", true);
    juce::PopupMenu both;
    twin->XpreparePopup (&both);
    auto* map = submenu (both, "Map Physical Device ...");
    ASSERT_NE (map, nullptr);
    const auto devices = entries (submenu (*map, "Physical Devices ..."));
    ASSERT_EQ (devices.size(), 1u);
    EXPECT_TRUE (devices[0].text.startsWith ("Box-7 ("));
    EXPECT_TRUE (devices[0].text.endsWith ("<00-1D-C1-00-00-07>"));
    processors = entries (submenu (*map, "Associate Gliven design with Pelmor DSP Devices ..."));
    EXPECT_TRUE (processors[0].ticked);
    // Choosing the ticked processor again ends the association, just as choosing a bound box
    // unbinds it.
    twin->XperformPopupAction (2000001);
    EXPECT_FALSE (processor->XgetAssociatedControlDeviceList().contains (panel));

    // The export is for super users only.
    EXPECT_FALSE (menuIds (both).contains (61));
    XSystemSetting::XgetSettings().superUser = true;
    juce::PopupMenu super;
    twin->XpreparePopup (&super);
    EXPECT_TRUE (menuIds (super).contains (61));
    // The settings are shared by the whole run. The check above is an EXPECT, which does not leave
    // the test on failure, so this reset is still reached.
    XSystemSetting::XgetSettings().superUser = false;
}

//==============================================================================
TEST_F (XSystemCanvasMappingTest, ProcessorMenusOfferTheProjectsPresets)
{
    std::unique_ptr<XProjectContainer> project (dynamic_cast<XProjectContainer*> (XBaseObject::XcreateObject (130001, nullptr, nullptr)));
    ASSERT_NE (project->presetContainer, nullptr);
    ASSERT_TRUE (project->presetContainer->XaddProjectPresetData (0, "Morning", false));
    // Position 1 is left empty on purpose of the numbering: the entry for position 2 has id 200 +
    // 2 = 202 and is shown as (3), so neither follows the place in the list.
    ASSERT_TRUE (project->presetContainer->XaddProjectPresetData (2, "Evening", false));
    auto* device = dynamic_cast<XBaseDevice*> (XBaseObject::XcreateObject (700000, project.get(), nullptr));
    ASSERT_NE (device, nullptr);
    ASSERT_TRUE (device->XisDSPDevice());
    auto* child = dynamic_cast<XSizableComponent*> (device);
    child->compWidth = 160;
    child->compHeight = 120;
    project->XaddChild (child);
    XBaseEditor view (project.get());
    view.setBounds (0, 0, 1000, 700);
    view.XinstantiateContainerGUIComponent();
    auto* twin = dynamic_cast<XOstrevinDeviceGUIComponent*> (view.XgetTwinOf (child->componentID));
    ASSERT_NE (twin, nullptr);

    juce::PopupMenu menu;
    twin->XpreparePopup (&menu);
    const auto copy = entries (submenu (menu, "Copy Device Values to Preset ..."));
    ASSERT_EQ (copy.size(), 3u);
    EXPECT_EQ (copy[0].id, 200);
    EXPECT_EQ (copy[0].text, "(1) - Morning");
    EXPECT_EQ (copy[1].id, 202);
    EXPECT_EQ (copy[1].text, "(3) - Evening");
    EXPECT_EQ (copy[2].id, 401);
    EXPECT_EQ (copy[2].text, "Create New Preset ...");

    // No current preset: "Remove from Current Preset" is there but off.
    bool removeSeen = false;
    // Starts from false, so the check fails both when the entry is missing and when it is there
    // but enabled.
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        if (it.getItem().itemID == 50)
            removeSeen = ! it.getItem().isEnabled;
    EXPECT_TRUE (removeSeen);

    // The new-preset dialog: Cancel or a close copies nothing and lets the block go.
    twin->XperformPopupAction (401);
    ASSERT_FALSE (presenter.dialogs.empty());
    EXPECT_EQ (presenter.dialogs.back().title, "Create New Preset");
    EXPECT_TRUE (XModalDialog::C_callbackListener.contains (twin));
    presenter.XendLastDialog (XModalDialog::C_dismissedResult);
    EXPECT_FALSE (XModalDialog::C_callbackListener.contains (twin));

    // The operate mode shows none of the block's own entries.
    twin->XsetGUIOperatingMode (XGUI_MODE_OPERATE, false);
    juce::PopupMenu operate;
    twin->XpreparePopup (&operate);
    EXPECT_EQ (operate.getNumItems(), 0);
}

TEST_F (XSystemCanvasMappingTest, CopyingIntoAPresetThatHoldsTheDevicesValuesAsksFirst)
{
    juce::String luaErrors;
    ASSERT_TRUE (XDefinitionLibraryManager::XloadLibraries (luaErrors)) << luaErrors;
    std::unique_ptr<XProjectContainer> project (dynamic_cast<XProjectContainer*> (XBaseObject::XcreateObject (130001, nullptr, nullptr)));
    ASSERT_TRUE (project->presetContainer->XaddProjectPresetData (0, "Morning", false));
    ASSERT_TRUE (project->presetContainer->XaddProjectPresetData (2, "Evening", false));
    auto* device = dynamic_cast<XBaseDevice*> (XBaseObject::XcreateObject (700000, project.get(), nullptr));
    ASSERT_NE (device, nullptr);
    auto* container = dynamic_cast<XBaseContainer*> (device);
    // The schematic that holds the preset values is expected among the default children, so they
    // are created before it is searched for below.
    container->XcreateDefaultChild();
    auto* child = dynamic_cast<XSizableComponent*> (device);
    child->compWidth = 160;
    child->compHeight = 120;
    project->XaddChild (child);

    XSchematicContainer* schematic = nullptr;
    for (auto* c : container->children)
        if (schematic == nullptr)
            schematic = dynamic_cast<XSchematicContainer*> (c);
    ASSERT_NE (schematic, nullptr);
    // Stores the device's present values under preset 0 only. That makes the two presets differ in
    // the one thing the question depends on, which the next assertions confirm.
    ASSERT_TRUE (schematic->XsetCurrentValueToPreset (0));
    auto* dsp = dynamic_cast<XDSPBaseDevice*> (device);
    ASSERT_TRUE (dsp != nullptr && dsp->XhasPresetDefined (0));
    ASSERT_FALSE (dsp->XhasPresetDefined (2));

    XBaseEditor view (project.get());
    view.setBounds (0, 0, 1000, 700);
    view.XinstantiateContainerGUIComponent();
    auto* twin = dynamic_cast<XOstrevinDeviceGUIComponent*> (view.XgetTwinOf (child->componentID));
    ASSERT_NE (twin, nullptr);

    // The preset holding the device's values is named in the question, and No
    // leaves it; a preset without them is not asked about.
    presenter.answers.push_back ({ false });
    twin->XperformPopupAction (200);
    ASSERT_EQ (presenter.boxes.size(), 1u);
    EXPECT_EQ (presenter.boxes.back().message, "(1) - Morning\n\nDo you want to replace it?");
    // No answer is queued for this call, as none should be needed: the count staying at 1 shows
    // that the empty preset raised no question.
    twin->XperformPopupAction (202);
    EXPECT_EQ (presenter.boxes.size(), 1u);
}
