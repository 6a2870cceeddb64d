/*
 * Drives the network view's tile canvas and the panel around it by calling their handlers
 * directly, then reads the results from recorded listener calls, tile bounds, log lines and the
 * boxes a presenter collects. Tiles come from two places: a helper adds some for devices without
 * proxy, and the display makes its own for devices that brask() brings up once the display exists.
 * Clicks and requests change the display's ordered selection, and the bool it then sends to its
 * listeners decides whether the panel's create button is enabled. Effects that arrive by message
 * or timer are checked only after the message loop has been pumped.
 */
#include "XNetworkViewTestSupport.h"

#include <base/settings/XSystemSetting.h>
#include <gui/panels/XNetworkViewDisplay.h>
#include <gui/panels/XNetworkViewPanel.h>
#include <gui/windows/XScrollWindow.h>
#include <gui/dialogs/devices/XConsoleWanDeviceDialog.h>
#include <proxy/core/XProxyProcessorPool.h>

namespace
{
    /** What the display tells its panel. */
    struct XNetworkViewDisplayTestListener : public XNetworkViewDisplayListener
    {
        // Keeps the whole sequence rather than the last value, so a handler that clears and then
        // selects shows up as false, true, and a handler that stays silent leaves the array empty.
        void XupdateCreateButtonStateHandler (bool any) override                 { states.add (any); }
        void XopenDSPDeviceControlRequestHandler (XBaseObject* d, int x, int y) override       { opened.add ({ d, x, y, 1 }); }
        void XopenSimpleDSPDeviceControlRequestHandler (XBaseObject* d, int x, int y) override { opened.add ({ d, x, y, 2 }); }

        // kind separates the two open requests, which otherwise carry the same arguments: 1 for
        // the DSP control, 2 for the simple one.
        struct Open { XBaseObject* device; int x, y, kind; };
        juce::Array<bool> states;
        juce::Array<Open> opened;
    };

    /** A tile that counts its refreshes. */
    struct XNetworkViewDisplayTestTile : public XNVDeviceGUIComponent
    {
        using XNVDeviceGUIComponent::XNVDeviceGUIComponent;
        // Counts first and then runs the base refresh, so the tile still behaves as an ordinary
        // one.
        void XrefreshGUIObject() override   { ++refreshes; XNVDeviceGUIComponent::XrefreshGUIObject(); }
        int refreshes = 0;
    };

    /** count tiles of devices without proxy, each 320 x 160. */
    struct XNetworkViewDisplayTestTiles
    {
        // Builds device and tile in pairs, so tiles[i] always shows devices[i]. The size is set
        // before the tile joins the display, because the expected positions in the layout tests
        // are worked out from 320 x 160.
        XNetworkViewDisplayTestTiles (XNetworkViewDisplay& display, int count)
        {
            for (int i = 0; i < count; ++i)
            {
                devices.add (new XProxyPhysicalDevice (nullptr));
                // Initialisation is a separate call after construction, and the device gets it
                // before a tile is built on it.
                devices.getLast()->XobjectInitialize();
                // The name reappears in the manager's refusal, for example "Error removing device
                // : Tile 0", so the warning tests depend on this exact text.
                devices.getLast()->compName = "Tile " + juce::String (i);
                auto* tile = new XNetworkViewDisplayTestTile (devices.getLast());
                tile->XobjectInitialize();
                tile->XsetComponentSize (320, 160);
                display.XaddChild (tile);
                tiles.add (tile);
            }
        }

        // Owned here, while the tiles below are plain pointers. The tests create this helper after
        // the display, so it is destroyed first: the devices go while the display still exists.
        juce::OwnedArray<XProxyPhysicalDevice> devices;
        juce::Array<XNetworkViewDisplayTestTile*> tiles;
    };

    // Makes a single, undragged click at (5, 5) with the given modifiers. The event is passed
    // straight to mouseDown or mouseDrag, so neither a window nor hit testing is involved; target
    // serves as both event component and originator.
    juce::MouseEvent xNetworkViewDisplayTestClick (juce::Component& target, juce::ModifierKeys mods)
    {
        auto source = juce::Desktop::getInstance().getMainMouseSource();
        return { source, { 5.0f, 5.0f }, mods, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &target, &target,
                 juce::Time::getCurrentTime(), { 5.0f, 5.0f }, juce::Time::getCurrentTime(), 1, false };
    }
}

//==============================================================================
TEST_F (XNetworkViewTest, DisplayFlowsTilesInRowsAndSizesItself)
{
    // width and height are the space offered to the display, and bounds is the size it gives
    // itself from that and from its rows.
    struct Case { int tiles, width, height; std::vector<juce::Point<int>> places; juce::Rectangle<int> bounds; };
    // Tiles step by 335 across (320 + 15) and 170 down (160 + 10). At 1100 wide the third ends at
    // 690 + 320 = 1010 and a fourth would end at 1345, so it wraps to y 205. Its row ends at 365,
    // plus 10 makes 375: more than 300, so the display becomes 375 high and 25 narrower; less than
    // 600, so it takes the space minus 5 each way. At 300 wide even one tile is too broad, so each
    // gets its own row, and the rows then start at 20 instead of 35.
    const Case cases[] =
    {
        { 4, 1100, 300, { { 20, 35 }, { 355, 35 }, { 690, 35 }, { 20, 205 } }, { 0, 0, 1075, 375 } },
        { 4, 1100, 600, { { 20, 35 }, { 355, 35 }, { 690, 35 }, { 20, 205 } }, { 0, 0, 1095, 595 } },
        { 0, 1100, 300, {},                                                     { 0, 0, 1095, 295 } },
        { 0, 400, 20,   {},                                                     { 0, 0, 395, 15 } },
        { 2, 300, 600,  { { 20, 20 }, { 20, 190 } },                            { 0, 0, 295, 595 } },
    };

    for (const auto& c : cases)
    {
        // A fresh display for each case, so no tiles or bounds carry over from the one before.
        XNetworkViewDisplay display (juce::StringArray {});
        XNetworkViewDisplayTestTiles made (display, c.tiles);
        // The available size is set by hand and the layout called directly, which does here what a
        // surrounding panel would otherwise bring about.
        display.availableWidth = c.width;
        display.availableHeight = c.height;
        display.xlayoutChild();

        for (size_t i = 0; i < c.places.size(); ++i)
            EXPECT_EQ (made.tiles[(int) i]->getPosition(), c.places[i]) << c.tiles << " at " << c.width << " x " << c.height << ", tile " << i;

        EXPECT_EQ (display.getBounds(), c.bounds) << c.tiles << " at " << c.width << " x " << c.height;
    }
}

// An empty list gives a sentence after a single space, while each interface is added as two spaces
// and a bracketed name. Both forms are compared in full, spaces included.
TEST_F (XNetworkViewTest, DisplayHeaderNamesTheInterfaces)
{
    EXPECT_EQ (XNetworkViewDisplay::XbuildInterfaceText ({}),
               "Network View: Devices detected on all network interfaces: No interface detected.");
    EXPECT_EQ (XNetworkViewDisplay::XbuildInterfaceText ({ "192.168.1.10", "10.0.0.5" }),
               "Network View: Devices detected on all network interfaces:   [192.168.1.10]  [10.0.0.5]");

    // The names given to the constructor end up in the label; setSize is what gives the label its
    // bounds.
    XNetworkViewDisplay display (juce::StringArray { "eth0" });
    display.setSize (900, 400);
    EXPECT_EQ (display.headerLabel.getBounds(), juce::Rectangle<int> (20, 2, 780, 15));
    EXPECT_TRUE (display.headerLabel.getText().endsWith ("  [eth0]"));
}

// Runs the selection handlers through a table and checks three things after each step: what the
// listener was told, the selection in its order, and the selected flag of each tile.
TEST_F (XNetworkViewTest, DisplaySelectionTellsThePanelAsTheTableSays)
{
    // Capture starts before the steps, since the two refused requests are recognised by their log
    // lines at the end.
    XLogCapture log { XLOG_ERROR };
    XNetworkViewDisplay display (juce::StringArray {});
    XNetworkViewDisplayTestTiles made (display, 3);
    XNetworkViewDisplayTestListener listener;
    display.XaddDisplayListener (&listener);
    auto* a = made.tiles[0];
    auto* b = made.tiles[1];
    // A device rather than a tile: a valid object of the base type that the handlers accept as an
    // argument but cannot select.
    XBaseObject* other = made.devices[2];

    enum Op { single, toggle, deselect, clear };
    struct Step { Op op; XBaseObject* target; juce::Array<bool> told; juce::Array<XNVDeviceGUIComponent*> selection; };
    // The steps share one display, so each starts from the selection the previous one left;
    // inserting or moving a row changes what the later rows must expect. Selecting b while a is
    // selected tells false for the clearing and then true. Toggling b out of { b, a } tells true,
    // because a is still selected. Single select treats null or a non-tile as an empty choice and
    // tells false, whereas toggle and deselect refuse it silently.
    const Step steps[] =
    {
        { single,   a,       { false, true }, { a } },
        { single,   a,       { true },        { a } },          // already selected: only told
        { single,   b,       { false, true }, { b } },
        { toggle,   a,       { true },        { b, a } },
        { toggle,   b,       { true },        { a } },
        { toggle,   a,       { false },       {} },
        { deselect, a,       { false },       {} },
        { single,   nullptr, { false },       {} },
        { single,   other,   { false },       {} },
        { toggle,   other,   {},              {} },             // not a tile: logged, nobody told
        { deselect, nullptr, {},              {} },
        { clear,    nullptr, { false },       {} },
    };

    // Taken by reference on purpose: the messages below subtract steps from &step to print the
    // index of the failing row, which a copy would break.
    for (const auto& step : steps)
    {
        listener.states.clear();

        switch (step.op)
        {
            case single:    display.XguiComponentSingleSelectRequestHandler (step.target); break;
            case toggle:    display.XguiComponentToggleSelectRequestHandler (step.target); break;
            case deselect:  display.XguiComponentDeSelectRequestHandler (step.target); break;
            case clear:     display.XguiComponentClearSelectionHandler (step.target); break;
        }

        EXPECT_EQ (listener.states, step.told) << (int) (&step - steps);
        EXPECT_EQ (display.XgetSelection(), step.selection) << (int) (&step - steps);

        // The flag on the tile and the display's list are separate records of the same fact and
        // have to agree, also for tiles the step did not touch.
        for (auto* tile : made.tiles)
            EXPECT_EQ (tile->selected, step.selection.contains (tile)) << (int) (&step - steps);
    }

    EXPECT_TRUE (log.contains ("XNetworkViewDisplay::XguiComponentToggleSelectRequestHandler: Trying to handle non-GUI object. Skipped!"));
    EXPECT_TRUE (log.contains ("XNetworkViewDisplay::XguiComponentDeSelectRequestHandler: Trying to handle non-GUI object. Skipped!"));
}

TEST_F (XNetworkViewTest, DisplayFollowsClicksOnTilesAndBackground)
{
    XNetworkViewDisplay display (juce::StringArray {});
    XNetworkViewDisplayTestTiles made (display, 3);
    XNetworkViewDisplayTestListener listener;
    display.XaddDisplayListener (&listener);

    const auto left = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
    const auto ctrlLeft = left.withFlags (juce::ModifierKeys::ctrlModifier);

    // The tile is clicked, not the display, so this covers the way from a tile's mouse handler to
    // the display's selection. Tile 2 goes first so that click order differs from creation order:
    // the selection must read 2, 0.
    made.tiles[2]->mouseDown (xNetworkViewDisplayTestClick (*made.tiles[2], left));
    made.tiles[0]->mouseDown (xNetworkViewDisplayTestClick (*made.tiles[0], ctrlLeft));
    EXPECT_EQ (display.XgetSelection(), (juce::Array<XNVDeviceGUIComponent*> { made.tiles[2], made.tiles[0] }));

    // Dragging a tile moves nothing on this canvas.
    const auto before = made.tiles[0]->getBounds();
    made.tiles[0]->mouseDrag (xNetworkViewDisplayTestClick (*made.tiles[0], left));
    EXPECT_EQ (made.tiles[0]->getBounds(), before);

    listener.states.clear();
    // A right click on the background has to leave the selection alone. The states were emptied
    // just before, so the single false expected at the end also proves that this click told nobody
    // anything.
    display.mouseDown (xNetworkViewDisplayTestClick (display, juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier)));
    EXPECT_EQ (display.XgetSelection().size(), 2);
    display.mouseDown (xNetworkViewDisplayTestClick (display, left));
    EXPECT_TRUE (display.XgetSelection().isEmpty());
    EXPECT_EQ (listener.states, juce::Array<bool> { false });
}

// Five reports for one device must end in one refresh of each tile, including the tile whose
// device was not reported.
TEST_F (XNetworkViewTest, DisplayRefreshesTilesOnceAfterABurstOfDanteReports)
{
    XNetworkViewDisplay display (juce::StringArray {});
    XNetworkViewDisplayTestTiles made (display, 2);

    for (int i = 0; i < 5; ++i)
        display.XdeviceDanteAddedHandler (made.devices[0]);

    // Still zero straight after the calls: the handler only schedules the work, and the message
    // loop has not run since.
    for (auto* tile : made.tiles)
        EXPECT_EQ (tile->refreshes, 0);

    // A loaded machine may run the coalescing timer late; a second refresh
    // would come soon after the first.
    ASSERT_TRUE (XpumpMessagesUntil ([&] { return made.tiles[0]->refreshes > 0 && made.tiles[1]->refreshes > 0; }));
    // Waits a little longer on purpose; without it, the count of one could be read before a wrong
    // second refresh had its chance.
    pump (50);

    for (auto* tile : made.tiles)
        EXPECT_EQ (tile->refreshes, 1);
}

// Follows a tile made by the display itself from the device's arrival to its removal, and shows
// that only an offline device can be removed through the tile's delete request.
TEST_F (XNetworkViewTest, DisplayMakesTilesForTheManagersDevicesAndDropsThemWithTheDevice)
{
    XNetworkViewDisplay display (juce::StringArray {});
    XNetworkViewDisplayTestListener listener;
    display.XaddDisplayListener (&listener);
    XNetworkViewPresenter presenter;

    const auto online = brask (1, true);
    const auto offline = brask (2, false);
    // An assertion that stops the test, because the next lines index both tiles.
    ASSERT_EQ (display.XgetTiles().size(), 2);
    auto* onlineTile = display.XgetTiles()[0];
    auto* offlineTile = display.XgetTiles()[1];
    EXPECT_EQ (onlineTile->objectID, 410008);
    EXPECT_EQ (onlineTile->getWidth(), 320);
    EXPECT_EQ (onlineTile->getHeight(), 160);

    // An online device is never forgotten; the panel is still told.
    display.XguiComponentSingleSelectRequestHandler (offlineTile);
    listener.states.clear();
    // The notice says true although the request concerned the online tile: the offline tile
    // selected above is still selected.
    display.XnvComponentDeleteRequestHandler (onlineTile);
    EXPECT_TRUE (presenter.boxes.empty());
    EXPECT_NE (XPhysicalDeviceManager::XgetInstance()->XgetDevice (online), nullptr);
    EXPECT_EQ (listener.states, juce::Array<bool> { true });

    // The offline one goes, and with it its place in the selection, untold.
    listener.states.clear();
    display.XnvComponentDeleteRequestHandler (offlineTile);
    // The removal is judged only after pending messages have run. Just one notice comes out of
    // request and removal together, and it is false because the selected tile is gone.
    pump();
    EXPECT_EQ (XPhysicalDeviceManager::XgetInstance()->XgetDevice (offline), nullptr);
    EXPECT_EQ (display.XgetTiles().size(), 1);
    EXPECT_TRUE (display.XgetSelection().isEmpty());
    EXPECT_EQ (listener.states, juce::Array<bool> { false });
    EXPECT_TRUE (presenter.boxes.empty());
}

// Devices arrive as 3, 1, 2 and the tiles must still stand as 1, 2, 3, so a new tile has to be
// inserted at its place and not simply appended.
TEST_F (XNetworkViewTest, DisplayKeepsTheTilesInDeviceOrderWhateverOrderTheDevicesAnswerIn)
{
    XNetworkViewDisplay display (juce::StringArray {});
    // Wide enough for three tiles in a row (the third ends at 1010). With fewer to a row, tiles 0
    // and 1 could share the same x, and the strict comparison at the end would fail.
    display.availableWidth = 1200;
    display.availableHeight = 600;

    // The first start hears the devices as they happen to answer.
    const juce::uint64 third = brask (3, true), first = brask (1, true), second = brask (2, false);
    // Reads the identities anew from the display at each call, through the tile's device, so the
    // result reflects the tiles' current order.
    auto order = [&display]
    {
        juce::Array<juce::uint64> ids;

        for (auto* tile : display.XgetTiles())
            ids.add ((juce::uint64) tile->XgetPhysicalDevice()->XgetIdentityID());

        return ids;
    };

    EXPECT_EQ (order(), juce::Array<juce::uint64> ({ first, second, third }));
    EXPECT_LT (display.XgetTiles()[0]->getX(), display.XgetTiles()[1]->getX()) << "laid out in that order";
}

// When the manager does not give up the device, the user gets a warning that names it, instead of
// the request ending without a word.
TEST_F (XNetworkViewTest, DisplayWarnsWhenTheManagerKeepsADevice)
{
    XNetworkViewDisplay display (juce::StringArray {});
    XNetworkViewDisplayTestTiles made (display, 1);
    XNetworkViewPresenter presenter;

    // A device without proxy is asked for under id 0, which the manager does not hold.
    display.XnvComponentDeleteRequestHandler (made.tiles[0]);
    ASSERT_EQ (presenter.boxes.size(), 1u);
    EXPECT_EQ (presenter.boxes[0].kind, XMessageBoxRequest::XWARNING);
    EXPECT_EQ (presenter.boxes[0].title, "Warning Detected.");
    EXPECT_EQ (presenter.boxes[0].message, "Error removing device : Tile 0");
    EXPECT_EQ (presenter.boxes[0].firstButton, "Ok");
    EXPECT_EQ (presenter.boxes[0].secondButton, "Cancel");
}

// A locate request and the flashing overlay are two separate things: the overlay follows the
// status the device reports, not the button press.
TEST_F (XNetworkViewTest, DisplayLocatesOnlyOnlineTilesWhichFollowTheDevicesReport)
{
    XNetworkViewDisplay display (juce::StringArray {});
    brask (1, true);
    brask (2, false);
    const auto tiles = display.XgetTiles();
    ASSERT_EQ (tiles.size(), 2);

    // The flashing is asked of the device; the tile shows it once reported.
    display.XnvComponentLocateDeviceRequestHandler (tiles[0]->XgetPhysicalDevice());
    EXPECT_FALSE (tiles[0]->XisFlashing());

    // Plays the device's report: the status flag is set in the identity first, then the letter
    // about status flags goes out, and after pump() the tile counts as flashing.
    auto* identity = tiles[0]->XgetPhysicalDevice()->XgetDeviceProxy()->XgetDeviceID();
    identity->deviceStatusFlag = 0x2;
    tiles[0]->XgetPhysicalDevice()->XgetDeviceProxy()->XsendActionLetter (XPROXY_ACTION_STATUS_FLAGS);
    pump();
    EXPECT_TRUE (tiles[0]->XisFlashing());
    // Put the other way round, this requires the flashing overlay to be shown.
    EXPECT_FALSE (tiles[0]->XisShown (tiles[0]->XgetFlashingOverlay()) == false);

    display.XnvComponentLocateDeviceRequestHandler (tiles[1]->XgetPhysicalDevice());
    EXPECT_FALSE (tiles[1]->XisFlashing()) << "offline tiles are passed over";
}

//==============================================================================
TEST_F (XNetworkViewTest, PanelPlacesItsButtonsAlongTheTopRight)
{
    XNetworkViewPanel panel;
    panel.setSize (1000, 600);
    EXPECT_EQ (panel.createButton.getBounds(), juce::Rectangle<int> (538, 2, 130, 30));
    EXPECT_EQ (panel.syncClockButton.getBounds(), juce::Rectangle<int> (668, 2, 100, 30));
    EXPECT_EQ (panel.searchRemoteButton.getBounds(), juce::Rectangle<int> (768, 2, 100, 30));
    EXPECT_EQ (panel.removeOfflineButton.getBounds(), juce::Rectangle<int> (868, 2, 100, 30));
    EXPECT_EQ (panel.refreshButton.getBounds(), juce::Rectangle<int> (968, 2, 30, 30));
    // Nothing is selected yet, and without a selection there is nothing to create a project from.
    EXPECT_FALSE (panel.createButton.isEnabled());
    EXPECT_EQ (panel.createButton.getButtonText(), "Create New Project from Selected Device(s)");
    EXPECT_EQ (panel.removeOfflineButton.findColour (juce::TextButton::buttonColourId), juce::Colours::pink);
    EXPECT_TRUE (panel.refreshButton.isVisible()) << "the refresh image is embedded";
}

// Inside a panel the display gives its header to the toolbar row, and its tiles scroll in a window
// below. The last part shows that a display without a panel keeps the header and the lower first
// row.
TEST_F (XNetworkViewTest, PanelTilesScrollBelowTheToolbarAndFlowInTheVisibleArea)
{
    XNetworkViewPanel panel;
    auto* display = new XNetworkViewDisplay (juce::StringArray { "eth0" });
    panel.XsetDisplay (display);
    XNetworkViewDisplayTestTiles made (*display, 14);
    // Sizing comes after the display and its tiles are in place. No xlayoutChild() call follows,
    // so the positions below come from the layout that the panel sets off itself.
    panel.setSize (1100, 600);
    auto* view = panel.XgetScrollWindow();

    // The scroll window starts under the buttons; the header stands beside them.
    EXPECT_EQ (view->getY(), XNetworkViewPanel::C_toolbarHeight);
    EXPECT_EQ (view->getBottom(), 598);
    EXPECT_LE (panel.refreshButton.getBottom(), view->getY());
    EXPECT_EQ (display->headerLabel.getParentComponent(), &panel);
    EXPECT_LE (display->headerLabel.getRight(), panel.createButton.getX());
    EXPECT_TRUE (display->headerLabel.getText().endsWith ("  [eth0]"));

    // Three tiles a row from the top of the scroll window, five rows: taller
    // than the window, so it scrolls and leaves room for its bar.
    EXPECT_EQ (made.tiles[0]->getPosition(), juce::Point<int> (20, 10));
    EXPECT_EQ (made.tiles[3]->getPosition(), juce::Point<int> (20, 180));
    // 14 tiles at three a row make five rows, so the height is 10 + 5 * 170 = 860, more than the
    // window shows; hence the 25 kept free in the width.
    EXPECT_EQ (display->getBounds(), juce::Rectangle<int> (0, 0, view->getWidth() - 25, 10 + 5 * 170));

    // Scrolled to the end, the toolbar row looks as it did: no tile under a button.
    const auto toolbar = juce::Rectangle<int> (0, 0, 1100, XNetworkViewPanel::C_toolbarHeight);
    // Taken before scrolling, as the picture to compare with. Painting is compared rather than
    // bounds, because a tile drawn over or behind the buttons would not show in any button's
    // position.
    const auto before = panel.createComponentSnapshot (toolbar, false);
    // Asks for a position beyond the end, which the viewport limits to the last one possible. The
    // assertion that follows makes sure it really scrolled, as otherwise the two pictures would
    // match trivially.
    view->setViewPosition (0, display->getHeight());
    ASSERT_GT (view->getViewPositionY(), 200);
    const auto after = panel.createComponentSnapshot (toolbar, false);
    int changed = 0;

    for (int y = 0; y < toolbar.getHeight(); ++y)
        for (int x = 0; x < toolbar.getWidth(); ++x)
            changed += before.getPixelAt (x, y) != after.getPixelAt (x, y) ? 1 : 0;

    EXPECT_EQ (changed, 0);

    // A display laid out alone keeps its own header and the rows under it.
    XNetworkViewDisplay alone (juce::StringArray {});
    XNetworkViewDisplayTestTiles one (alone, 1);
    alone.availableWidth = 800;
    alone.availableHeight = 400;
    alone.xlayoutChild();
    EXPECT_EQ (alone.headerLabel.getParentComponent(), &alone);
    EXPECT_EQ (one.tiles[0]->getPosition(), juce::Point<int> (20, 35));
}

// The ids reach the listener in the order the tiles were selected, not in tile order, and a device
// without proxy is handed over as 0.
TEST_F (XNetworkViewTest, PanelCreateHandsTheSelectedIdsInSelectionOrder)
{
    struct Recorder : public XNetworkViewPanelListener
    {
        // Stores a copy, so the check does not depend on the caller's array, which arrives by
        // reference.
        void XcreateNewProjectHandler (juce::Array<long long>& ids) override  { calls.add (ids); }
        juce::Array<juce::Array<long long>> calls;
    } recorder;

    XNetworkViewPanel panel;
    auto* display = new XNetworkViewDisplay (juce::StringArray {});
    panel.XsetDisplay (display);
    panel.XaddNetworkViewListener (&recorder);
    panel.setSize (1100, 600);

    const auto first = brask (1, true);
    const auto second = brask (2, true);
    // Added after the two managed devices, so it is the last tile, index 2.
    XNetworkViewDisplayTestTiles withoutProxy (*display, 1);
    const auto tiles = display->XgetTiles();
    ASSERT_EQ (tiles.size(), 3);
    // Confirms that the display hangs inside the scroll window's content holder and not directly
    // on the panel.
    EXPECT_EQ (display->getParentComponent(), panel.XgetScrollWindow()->getViewedComponent()->getParentComponent());

    // Calls the handler itself, past the disabled state of the button, so the handler must cope
    // with an empty selection on its own.
    panel.buttonClicked (&panel.createButton);
    EXPECT_TRUE (recorder.calls.isEmpty());

    // Selects 1, then 2, then 0, which is why the expected list reads second, 0, first.
    display->XguiComponentSingleSelectRequestHandler (tiles[1]);
    EXPECT_TRUE (panel.createButton.isEnabled());
    display->XguiComponentToggleSelectRequestHandler (tiles[2]);
    display->XguiComponentToggleSelectRequestHandler (tiles[0]);
    panel.buttonClicked (&panel.createButton);
    ASSERT_EQ (recorder.calls.size(), 1);
    EXPECT_EQ (recorder.calls[0], (juce::Array<long long> { (long long) second, 0, (long long) first }));

    // Clearing the selection with a background click has to reach the button as well.
    display->mouseDown (xNetworkViewDisplayTestClick (*display, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier)));
    EXPECT_FALSE (panel.createButton.isEnabled());
    panel.XremoveNetworkViewListener (&recorder);
}

// Covers the removal of offline devices while the set of tiles changes under an open question, and
// with one tile the manager refuses to forget.
TEST_F (XNetworkViewTest, PanelRemovesOfflineDevicesEvenWhenOneVanishesDuringItsBox)
{
    XNetworkViewPanel panel;
    auto* display = new XNetworkViewDisplay (juce::StringArray {});
    panel.XsetDisplay (display);
    panel.setSize (1100, 600);
    XNetworkViewPresenter presenter;

    const auto online = brask (1, true);
    const auto gone = brask (2, false);
    const auto offline = brask (3, false);
    XNetworkViewDisplayTestTiles withoutProxy (*display, 1);

    // Cancel keeps everything.
    presenter.answers.push_back ({ false, {} });
    panel.buttonClicked (&panel.removeOfflineButton);
    ASSERT_EQ (presenter.boxes.size(), 1u);
    EXPECT_EQ (presenter.boxes[0].message, "This will remove all currently offline devices from the Network View.\n\nDo you wish to proceed?");
    EXPECT_EQ (presenter.boxes[0].firstButton, "Yes");
    EXPECT_EQ (presenter.boxes[0].secondButton, "Cancel");
    // All four are still there: one online, two offline and one without proxy.
    EXPECT_EQ (display->XgetTiles().size(), 4);

    // While the question is open one offline device is forgotten elsewhere.
    presenter.boxes.clear();
    presenter.answers.push_back ({ true, {} });
    // Runs while the question is open. The device and its tile are gone by the time the answer
    // returns, so tile pointers gathered before the question could not be used for the walk
    // afterwards.
    presenter.beforeAnswer = [&] (const XMessageBoxRequest&)
    {
        presenter.beforeAnswer = nullptr;
        XPhysicalDeviceManager::XgetInstance()->XremoveOfflinePhysicalDevice (gone);
        pump();
    };
    panel.buttonClicked (&panel.removeOfflineButton);
    pump();

    auto* manager = XPhysicalDeviceManager::XgetInstance();
    EXPECT_NE (manager->XgetDevice (online), nullptr);
    EXPECT_EQ (manager->XgetDevice (gone), nullptr);
    EXPECT_EQ (manager->XgetDevice (offline), nullptr);

    // The tile without a device proxy cannot be forgotten: warned, and the walk went on.
    ASSERT_EQ (presenter.boxes.size(), 2u);
    // The boxes were emptied before the second click, so index 0 is the question and index 1 the
    // only warning. The device that vanished meanwhile raises none.
    EXPECT_EQ (presenter.boxes[1].kind, XMessageBoxRequest::XWARNING);
    EXPECT_EQ (presenter.boxes[1].message, "Error removing device : Tile 0");
    // Left are the online tile and the one without proxy.
    EXPECT_EQ (display->XgetTiles().size(), 2);
}

// The question is still asked when the clocks agree, but confirming it queues no command.
TEST_F (XNetworkViewTest, PanelSyncClockWithAgreeingClocksAsksOnceAndSendsNothing)
{
    XNetworkViewPanel panel;
    auto* display = new XNetworkViewDisplay (juce::StringArray {});
    panel.XsetDisplay (display);
    XNetworkViewPresenter presenter;
    brask (1, true);
    brask (2, false);

    presenter.answers.push_back ({ true, {} });
    panel.buttonClicked (&panel.syncClockButton);
    ASSERT_EQ (presenter.boxes.size(), 1u);
    EXPECT_EQ (presenter.boxes[0].kind, XMessageBoxRequest::XQUESTION);
    // Only the beginning and the end are compared; what stands after the arrow is left open.
    EXPECT_TRUE (presenter.boxes[0].message.startsWith ("Update clock for device: All Devices -> "));
    EXPECT_TRUE (presenter.boxes[0].message.endsWith ("\nDo you want to proceed?"));
    EXPECT_EQ (presenter.boxes[0].firstButton, "Ok");
    // The box was answered with Ok, so the empty queue comes from having nothing to send and not
    // from a cancelled question.
    EXPECT_EQ (XProxyProcessorPool::XgetInstance()->XgetNumQueued(), 0);
}

TEST_F (XNetworkViewTest, PanelRefreshDoesNothingInOfflineEditing)
{
    XNetworkViewPanel panel;
    panel.XsetDisplay (new XNetworkViewDisplay (juce::StringArray {}));
    // Capture starts after panel and display are built, so only what the clicks log is searched.
    XLogCapture log { XLOG_DEBUG };

    // No service runs here: an attempt to ask would be logged as unsendable.
    XSystemSetting::XgetSettings().offlineMode = true;
    panel.buttonClicked (&panel.refreshButton);
    // An expectation and not an assertion, so even on failure the test goes on and takes the
    // shared settings out of offline mode again.
    EXPECT_FALSE (log.contains ("XsendDeviceInfoRequest"));

    XSystemSetting::XgetSettings().offlineMode = false;
    // The counterpart of the first click: it shows that an attempted request does leave a log line
    // here, without which its absence above would prove nothing.
    panel.buttonClicked (&panel.refreshButton);
    EXPECT_TRUE (log.contains ("XOstrevinService->XsendDeviceInfoRequest: UDP Client not available. Send Aborted!"));
}

// The search dialog is a shared instance that keeps its fields between uses, so the panel has to
// reset it each time before showing it, and its result must come back under the panel's own id.
TEST_F (XNetworkViewTest, PanelResetsAndShowsTheRemoteSearchUnderItsOwnId)
{
    struct Results : public XModalDialogResultListener
    {
        void XmodalDialogResultCallback (int id, int result) override
        {
            // Takes itself off the callback list at the first result, as this object lives only as
            // long as the test.
            XModalDialog::C_callbackListener.remove (this);
            seen.add ({ id, result });
        }
        juce::Array<std::pair<int, int>> seen;
    } results;

    XNetworkViewPanel panel;
    panel.remoteSearchResultListener = &results;
    XNetworkViewPresenter presenter;

    // Fills the shared screen with leftovers of an earlier search: an address, a result text and
    // an enabled accept button. Each must be gone after the click.
    auto* screen = XConsoleWanDeviceDialog::XgetInstance()->C_wanScreen;
    screen->ipAddressEntry.setText ("10.1.2.3");
    screen->resultLabels[1].setText ("old", juce::dontSendNotification);
    screen->acceptButton.setEnabled (true);

    panel.buttonClicked (&panel.searchRemoteButton);
    ASSERT_EQ (presenter.dialogs.size(), 1u);
    EXPECT_EQ (presenter.dialogs[0].title, "Search for Remote Device");
    EXPECT_TRUE (presenter.dialogs[0].resizable);
    EXPECT_FALSE (presenter.dialogs[0].escapeKeyCloses);
    EXPECT_TRUE (screen->ipAddressEntry.isEmpty());
    EXPECT_EQ (screen->promptLabel.getText(), "Please enter the IP address of remote device.");
    EXPECT_TRUE (screen->resultLabels[1].getText().isEmpty());
    EXPECT_TRUE (screen->searchButton.isEnabled());
    EXPECT_FALSE (screen->acceptButton.isEnabled());

    // Ends the recorded dialog with result 0, which sends the id and the result to the listener
    // set on the panel.
    presenter.XendLastDialog (0);
    ASSERT_EQ (results.seen.size(), 1);
    EXPECT_EQ (results.seen[0].first, XNetworkViewPanel::C_remoteSearchDialogId);
    EXPECT_NE (results.seen[0].first, 1);
}
