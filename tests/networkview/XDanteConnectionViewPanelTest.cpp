/*
 * Drives the Dante connection panel and its setup dialog from the outside: fake devices are
 * announced to the physical device manager, put online or offline by action letters, and the
 * panel's list, layout, painting and message boxes are then checked. State reaches the panel
 * through the message loop, so the helpers run that loop after a change and a test can assert
 * straight away. The manager, the setup dialog and the Dante processor are single instances shared
 * between tests, so what a test leaves in them has to be undone at its end. The fixture owns the
 * devices and withdraws them from the manager before they are destroyed.
 */
#include "XNetworkViewTestSupport.h"

#include <base/identities/XDanteDeviceID.h>
#include <dante/XDanteBase.h>
#include <dante/XDanteConmonProcessor.h>
#include <dante/kit/dgcp/cmm_client.h>
#include <dante/kit/dapi/dapi.h>
#include <gui/dante/XDanteDeviceSetupDialog.h>
#include <gui/dante/XDanteDeviceSetupGeneralScreen.h>
#include <gui/dante/XDanteViewEditors.h>
#include <gui/panels/XDanteConnectionViewPanel.h>
#include <gui/widgets/XRotatableLabel.h>
#include <model/system/XDanteConnectionDetailContainer.h>

#include <XScriptedDialogPresenter.h>

#include <thread>

namespace
{
    /** Dante online state as the Dante proxy manager reports it. */
    void xDanteViewTestOnline (XDeviceProxy& proxy, bool online)
    {
        // The status goes in before the letter because the letter carries only an action, no
        // value; whoever handles it has to read the state from the proxy.
        proxy.XsetDeviceOnlineStatus (online);
        proxy.XsendActionLetter (XPROXY_ACTION_DANTE_ONLINE);
        // Thirty milliseconds of message loop let the queued updates reach the panel and dialog,
        // so callers can check the result on the next line.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
    }

    // Builds the event a component would get for a left button held from down to now. The drag
    // flag is derived from the two points: equal points make a plain press, as for mouseDown, and
    // different ones a drag. Both points are relative to target.
    juce::MouseEvent xDanteViewTestDrag (juce::Component& target, juce::Point<float> down, juce::Point<float> now)
    {
        auto source = juce::Desktop::getInstance().getMainMouseSource();
        const auto mods = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
        return { source, now, mods, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &target, &target,
                 juce::Time::getCurrentTime(), down, juce::Time::getCurrentTime(), 1, down != now };
    }

    /** Runs report on a thread of its own while this thread serves the message loop. */
    void xDanteViewTestFromThread (std::function<void()> report)
    {
        // Atomic because the worker sets it while the calling thread polls it.
        std::atomic<bool> done { false };
        std::thread worker ([&] { report(); done = true; });

        // Joining at once would block the message thread, and a report that waits for that thread
        // would then hang both. The loop keeps serving messages until the report has returned.
        while (! done)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (5);

        // The flag is set just before the thread ends, so the join is still needed; destroying a
        // joinable std::thread terminates the program.
        worker.join();
    }

    /** Equal within the rounding the renderer applies to shapes cut by a clip
        edge (one or two steps of a channel). */
    bool xDanteViewTestSamePixel (juce::Colour a, juce::Colour b)
    {
        // The difference is taken in int so that it can go below zero: 10 against 12 gives -2 and
        // passes, 10 against 13 gives -3 and fails.
        auto near = [] (juce::uint8 p, juce::uint8 q) { return std::abs ((int) p - (int) q) <= 2; };
        return near (a.getAlpha(), b.getAlpha()) && near (a.getRed(), b.getRed())
            && near (a.getGreen(), b.getGreen()) && near (a.getBlue(), b.getBlue());
    }

    // Holds the fake devices for one test. Panels and windows are locals of the test bodies, so
    // they are gone before TearDown() withdraws the devices.
    class XDanteViewTest : public XNetworkViewTest
    {
    protected:
        void TearDown() override
        {
            auto* physical = XPhysicalDeviceManager::XgetInstance();

            // The manager was handed plain pointers, so it must let go of them while the proxies
            // still exist. A device the test has already withdrawn itself is reported a second
            // time here.
            for (auto& proxy : proxies)
                physical->XproxyRemovedHandler (proxy.get());

            XNetworkViewTest::TearDown();
        }

        // Announces a device and takes ownership of it. The returned reference stays good when
        // more devices are added, since a growing vector moves the unique_ptrs and not the proxies
        // they point to. The device starts offline; a test puts it online separately.
        XDeviceProxy& add (std::unique_ptr<XDeviceProxy> proxy)
        {
            // This has to come before the move below, after which proxy is null.
            XPhysicalDeviceManager::XgetInstance()->XproxyAddedHandler (proxy.get());
            pump();
            proxies.push_back (std::move (proxy));
            return *proxies.back();
        }

        /** The setup dialog shown in window, on tab when one is given, for
            the panel's listed device at index. */
        static XDanteDeviceSetupDialog* openSetup (juce::Component& window, XDanteConnectionViewPanel& panel, int index, int tab = -1)
        {
            // The dialog is one shared instance, not owned by window. It is made visible and put
            // on its tab before it gets a device, so the device arrives at a dialog already on
            // screen. Callers check the panel's list first, which keeps index in range.
            auto* dialog = XDanteDeviceSetupDialog::XgetInstance();
            window.setSize (600, 460);
            window.addAndMakeVisible (*dialog);

            if (tab >= 0)
                dialog->setCurrentTabIndex (tab);

            dialog->XsetupConnectionDetailDevice (panel.XgetListedDevices()[index]);
            return dialog;
        }

        // Joins name and display number, as in "Stage-A@1", so that one comparison covers the
        // sequence of the devices and also that their numbers run from 0 without gaps.
        static juce::StringArray names (XDanteConnectionViewPanel& panel)
        {
            juce::StringArray listed;

            for (auto* device : panel.overviewEditor->XgetDevicesInDisplayOrder())
                listed.add (device->compName + "@" + juce::String (device->displayOrder));

            return listed;
        }

        // Owns the devices; the manager and the panels only refer to them.
        std::vector<std::unique_ptr<XDeviceProxy>> proxies;
    };
}

//==============================================================================
TEST_F (XDanteViewTest, ListsOnlineDanteDevicesAtTheEndAndClosesUpWhenOneLeaves)
{
    XDanteConnectionViewPanel panel;
    panel.setSize (1200, 700);
    EXPECT_EQ (panel.overviewHint->getText(), "No Dante Device Detected.");
    EXPECT_EQ (panel.detailHint->getText(), "No Dante Device Detected.");
    EXPECT_EQ (panel.interfaceBox->getNumItems(), 0);

    auto& a = add (XnetworkViewTestDanteDevice (0x001DC1000001, "Stage-A", 16, 8));
    auto& b = add (XnetworkViewTestDanteDevice (0x001DC1000002, "Stage-B", 8, 8));
    auto& c = add (XnetworkViewTestDanteDevice (0x001DC1000003, "Stage-C", 4, 2));
    EXPECT_TRUE (names (panel).isEmpty()) << "announced offline";

    // Put online in another order than announced, and Stage-A twice. The expected list C, A, B
    // shows that places are given by coming online, and that a repeated online report adds no
    // second entry.
    xDanteViewTestOnline (c, true);
    xDanteViewTestOnline (a, true);
    xDanteViewTestOnline (a, true);
    xDanteViewTestOnline (b, true);
    EXPECT_EQ (names (panel), juce::StringArray ({ "Stage-C@0", "Stage-A@1", "Stage-B@2" }));
    EXPECT_TRUE (panel.overviewHint->getText().startsWith ("Drag & Move Device to change display order."));
    EXPECT_TRUE (panel.detailHint->getText().startsWith ("You can Drag & Drop single or multiple IO points"));
    EXPECT_EQ (panel.XgetListedDevices()[1]->headerLabel, "Stage-A") << "another maker's device: its Dante name alone";

    // The channel areas follow the container: blocks of 8, 8 and 2 columns
    // (130, 130, 50), of 16, 8 and 4 rows (240, 130, 80).
    EXPECT_EQ (panel.gridEditor->getWidth(), 130 + 130 + 50);
    // Of the two counts given for a device, the first makes rows and the second columns: Stage-A
    // with 16 and 8 is 240 high and 130 wide. The three blocks add up to 310 by 450.
    EXPECT_EQ (panel.gridEditor->getHeight(), 240 + 130 + 80);

    xDanteViewTestOnline (a, false);
    // Stage-B moves up from 2 to 1 to close the gap.
    EXPECT_EQ (names (panel), juce::StringArray ({ "Stage-C@0", "Stage-B@1" }));
    EXPECT_TRUE (panel.overviewHint->getText().startsWith ("Drag & Move")) << "going offline keeps the usage texts";

    auto* physical = XPhysicalDeviceManager::XgetInstance();
    // The other way out of the list: withdrawn from the manager while still online. Stage-A is
    // still held by the manager but offline, so it does not keep the hints from returning to the
    // "no device" text.
    physical->XproxyRemovedHandler (&b);
    physical->XproxyRemovedHandler (&c);
    pump();
    EXPECT_TRUE (names (panel).isEmpty());
    EXPECT_EQ (panel.overviewHint->getText(), "No Dante Device Detected.");
    EXPECT_EQ (panel.detailHint->getText(), "No Dante Device Detected.");
}

TEST_F (XDanteViewTest, AnOpenSetupDialogFollowsItsDeviceWhenTheViewListsItAgain)
{
    XDanteConnectionViewPanel panel;
    panel.setSize (1200, 700);
    auto& a = add (XnetworkViewTestDanteDevice (0x001DC1000001, "Stage-A", 8, 8));
    auto& b = add (XnetworkViewTestDanteDevice (0x001DC1000002, "Stage-B", 8, 8));
    xDanteViewTestOnline (a, true);
    xDanteViewTestOnline (b, true);
    ASSERT_EQ (panel.XgetListedDevices().size(), 2);

    juce::Component window;
    auto* dialog = openSetup (window, panel, 0, 3);
    ASSERT_NE (dialog->XgetScreen (3)->XgetDevice(), nullptr);

    // A rename takes the device offline until it is found under its new name.
    xDanteViewTestOnline (a, false);
    // The entry the dialog was showing has left the panel's list, so the dialog must not hold on
    // to it.
    EXPECT_EQ (dialog->XgetDevice(), nullptr);
    xDanteViewTestOnline (b, false);
    xDanteViewTestOnline (b, true);
    EXPECT_EQ (dialog->XgetDevice(), nullptr) << "another device's return does not bind the dialog";

    xDanteViewTestOnline (a, true);
    ASSERT_NE (dialog->XgetDevice(), nullptr);
    // Compared by identity and not with a pointer kept from before, because listing a device again
    // need not give the same entry object.
    EXPECT_EQ (dialog->XgetDevice()->mappedPhysicalDevice->XgetIdentityID(), (juce::int64) 0x001DC1000001);
    EXPECT_EQ (dialog->XgetScreen (3)->XgetDevice(), dialog->XgetDevice()) << "the open tab shows it again";

    // Closed, its window gone, the dialog stays unbound when the device comes back.
    xDanteViewTestOnline (a, false);
    // Stands for closing the dialog: the instance lives on without a parent, which is the state in
    // which a returning device must be left alone.
    window.removeChildComponent (dialog);
    xDanteViewTestOnline (a, true);
    EXPECT_EQ (dialog->XgetDevice(), nullptr);

    // The instance would otherwise carry its tab and state into the next test that asks for it.
    XDanteDeviceSetupDialog::XdeleteInstance();
}

TEST_F (XDanteViewTest, ARenameInTheSetupDialogOutlastsItsDeviceGoneAndBackAndAnApplyMeanwhileIsTold)
{
    // The question's answer may come while the device has gone again: the
    // presenter takes it offline as it is asked, when told to.
    struct XPresenter : XScriptedDialogPresenter
    {
        bool XpresentMessageBox (const XMessageBoxRequest& request, juce::String& text) override
        {
            // Runs the hook inside the question, before the scripted answer is returned, so the
            // caller gets its Yes with the device already gone. Warnings do not trigger it. An
            // empty std::function throws when called, hence the test for it.
            if (request.kind == XMessageBoxRequest::XQUESTION && whileAsked)
                whileAsked();

            return XScriptedDialogPresenter::XpresentMessageBox (request, text);
        }

        std::function<void()> whileAsked;
    } presenter;

    XDanteConnectionViewPanel panel;
    panel.setSize (1200, 700);
    auto& a = add (XnetworkViewTestDanteDevice (0x001DC1000001, "Stage-A", 8, 8));
    xDanteViewTestOnline (a, true);
    ASSERT_EQ (panel.XgetListedDevices().size(), 1);

    juce::Component window;
    auto* dialog = openSetup (window, panel, 0, 0);
    auto& screen = dynamic_cast<XDanteDeviceSetupGeneralScreen&> (*dialog->XgetScreen (0));
    // triggerClick() only posts the click, so nothing has happened until pump() has run. The same
    // button starts the rename here and applies it while XisRenaming() is true.
    screen.modifyButton.triggerClick();
    pump();
    ASSERT_TRUE (screen.XisRenaming());
    screen.nameEditor.setText ("Stage-Left", false);

    // Gone while the name is typed: Apply, or Return, tells the user, and
    // the typed name waits.
    const juce::String gone ("The device is not online at the moment; nothing was sent. "
                             "This setup goes on with the device once it is found again.");
    // Both ways to apply are tried, the button and the Return key, so two warnings are expected.
    // No answer is scripted, since neither attempt gets as far as the question. The Return handler
    // is called directly and needs no pump.
    xDanteViewTestOnline (a, false);
    ASSERT_EQ (dialog->XgetDevice(), nullptr);
    screen.modifyButton.triggerClick();
    pump();
    screen.textEditorReturnKeyPressed (screen.nameEditor);
    ASSERT_EQ (presenter.boxes.size(), 2u);
    EXPECT_EQ (presenter.boxes[0].kind, XMessageBoxRequest::XWARNING);
    EXPECT_EQ (presenter.boxes[0].message, gone);
    EXPECT_EQ (presenter.boxes[1].message, gone);
    EXPECT_TRUE (screen.XisRenaming());
    EXPECT_EQ (screen.nameEditor.getText(), "Stage-Left");

    // Back: the rename goes on where it was, and Apply asks.
    xDanteViewTestOnline (a, true);
    ASSERT_NE (screen.XgetDevice(), nullptr);
    EXPECT_TRUE (screen.XisRenaming());
    EXPECT_TRUE (screen.nameEditor.isEnabled());
    EXPECT_EQ (screen.nameEditor.getText(), "Stage-Left");
    // Scripts a No for the question that Apply can ask now that the device is back. It must be
    // queued before the click, as the box is answered the moment it is presented.
    presenter.answers.push_back ({ false });
    screen.modifyButton.triggerClick();
    pump();
    ASSERT_EQ (presenter.boxes.size(), 3u);
    EXPECT_EQ (presenter.boxes[2].message,
               "Renaming a Dante device breaks existing audio routes from this device to other devices\n"
               "Are you sure you want to proceed rename device \"Stage-A\" to \"Stage-Left\"\nDo you want to proceed?");
    // Declining ends the rename and restores the old name, unlike the offline case above, where
    // the typed name was kept.
    EXPECT_FALSE (screen.XisRenaming()) << "declined";
    EXPECT_EQ (screen.nameEditor.getText(), "Stage-A");

    // Gone while asked, the Yes sends nothing and says so; the rename waits
    // for the device again.
    screen.modifyButton.triggerClick();
    pump();
    screen.nameEditor.setText ("Stage-Left", false);
    // Takes the device offline between the question and its answer. Three boxes have been shown so
    // far; the question makes four and the warning after the Yes makes five, so the warning is at
    // index 4.
    presenter.whileAsked = [&a] { xDanteViewTestOnline (a, false); };
    presenter.answers.push_back ({ true });
    screen.textEditorReturnKeyPressed (screen.nameEditor);
    ASSERT_EQ (presenter.boxes.size(), 5u);
    EXPECT_EQ (presenter.boxes[4].message, gone);
    EXPECT_TRUE (screen.XisRenaming());
    EXPECT_EQ (screen.nameEditor.getText(), "Stage-Left");

    // Cancel needs no device: the name shown before the rename comes back.
    screen.cancelButton.triggerClick();
    pump();
    EXPECT_FALSE (screen.XisRenaming());
    EXPECT_EQ (screen.nameEditor.getText(), "Stage-A");
    // Still five: cancelling neither asks nor warns.
    EXPECT_EQ (presenter.boxes.size(), 5u);

    window.removeChildComponent (dialog);
    XDanteDeviceSetupDialog::XdeleteInstance();
}

TEST_F (XDanteViewTest, ListsTheDevicesTheManagerHeldBeforeItAndAMakersDeviceOnceWithBothNames)
{
    // Online before any panel exists, so no online letter will reach the panel built further down;
    // it has to find this device in the manager by itself.
    auto& early = add (XnetworkViewTestDanteDevice (0x001DC1000010, "Early", 2, 2));
    xDanteViewTestOnline (early, true);

    // One of the maker's processors with its Dante module paired.
    auto* pelmor = XPelmorDeviceProxyManager::XgetInstance();
    constexpr juce::uint64 id = 0x001A2B3C4D60;
    XPelmorDeviceID identity;
    identity.deviceID = id;
    identity.deviceName = "Brask 1";
    identity.deviceModelName = "PELMOR_BRASK";
    const juce::uint8 danteMac[6] = { 0x00, 0x1D, 0xC1, 0x0A, 0x0B, 0x0C };
    // These six bytes go into the processor's identity and, below, into the module's. They are
    // what the two have in common, as the module's own ID is id + 1000.
    std::memcpy (identity.deviceDanteMAC1, danteMac, 6);
    pelmor->XDeviceInfoReceived (id, &identity, false, false);
    auto module = XnetworkViewTestDanteDevice (id + 1000, "Brask-Dante", 4, 4);
    // Product type and address are filled in before the module is announced, because the pairing
    // is already expected to stand once add() returns.
    dynamic_cast<XDanteDeviceID*> (module->XgetDeviceID())->danteProductType = "Pelmor Module";
    std::memcpy (dynamic_cast<XDanteDeviceID*> (module->XgetDeviceID())->danteMac[0], danteMac, 6);
    auto& paired = add (std::move (module));
    ASSERT_EQ (XPhysicalDeviceManager::XgetInstance()->XgetDevice (id)->XgetDanteAuxProxy(), &paired);

    // Held before the panel: listed as if announced now, so only while online.
    XDanteConnectionViewPanel panel;
    panel.setSize (1200, 700);
    EXPECT_EQ (names (panel), juce::StringArray ({ "Early@0" }));

    // A pairing reported is listed even offline, and once however often it comes.
    auto* device = XPhysicalDeviceManager::XgetInstance()->XgetDevice (id);
    // Called directly and read back without running the message loop, so the entry must be there
    // when the handler returns. The second call brings the same device and must not add a row.
    panel.XdeviceDanteAddedHandler (device);
    panel.XdeviceDanteAddedHandler (device);
    EXPECT_EQ (names (panel), juce::StringArray ({ "Early@0", "Brask-Dante@1" }));
    // For a paired processor the header has its own name first and the Dante name in brackets
    // below; an unpaired device shows the Dante name alone.
    EXPECT_EQ (panel.XgetListedDevices()[1]->headerLabel, "Brask 1\n(Brask-Dante)");
}

TEST_F (XDanteViewTest, FoldsResizesWithinItsLimitsAndScrollsTheHeadersWithTheGrid)
{
    XDanteConnectionViewPanel panel;
    panel.setSize (1200, 700);

    // The scroll check at the end needs a grid that exceeds its window by at least 140 across and
    // 260 down, because a viewport limits its position to its content. Four devices of 32 by 32
    // channels provide that.
    for (int i = 0; i < 4; ++i)
        xDanteViewTestOnline (add (XnetworkViewTestDanteDevice (0x001DC1000020 + (juce::uint64) i, "Box-" + juce::String (i), 32, 32)), true);

    // The grid's left edge is the overview (320), the label strip (15) and the receiver area
    // (150), together 485, which leaves 715 of the 1200. Its top is 35 plus the transmitter area's
    // 150.
    EXPECT_EQ (panel.gridWindow->getBounds(), juce::Rectangle<int> (485, 185, 715, 535));
    EXPECT_EQ (panel.transmitterWindow->getBounds(), juce::Rectangle<int> (485, 35, 715, 150));
    EXPECT_EQ (panel.receiverWindow->getBounds(), juce::Rectangle<int> (335, 185, 150, 535));
    EXPECT_EQ (panel.interfaceBox->getBounds(), juce::Rectangle<int> (1047, 0, 150, 18));

    // The turned receive label stands in the strip left of the receiver area.
    EXPECT_EQ (panel.receiveLabel->getBoundsInParent(), juce::Rectangle<int> (320, 185, 15, 535));

    panel.buttonClicked (panel.minimiseButton.get());
    EXPECT_EQ (panel.overviewWindow->getWidth(), 20);
    // Folded, the overview takes 20 in place of 320: 20 + 15 + 150 puts the grid at 185, and it
    // gains the 300 in width.
    EXPECT_EQ (panel.gridWindow->getBounds(), juce::Rectangle<int> (185, 185, 1015, 535));
    EXPECT_EQ (panel.transmitterWindow->getBounds(), juce::Rectangle<int> (185, 35, 1015, 150));
    EXPECT_TRUE (panel.titleLabel->isVisible());
    // getBoundsInParent() takes a component's transform into account, getBounds() does not; for a
    // turned label only the first tells where it appears.
    EXPECT_EQ (panel.titleLabel->getBoundsInParent(), juce::Rectangle<int> (0, 20, 20, 700));
    EXPECT_EQ (panel.receiveLabel->getBoundsInParent(), juce::Rectangle<int> (20, 185, 15, 535));
    EXPECT_TRUE (panel.resumeButton->isVisible());
    EXPECT_FALSE (panel.minimiseButton->isVisible());
    EXPECT_FALSE (panel.overviewHint->isVisible());

    panel.buttonClicked (panel.minimiseButton.get());   // already folded: nothing
    EXPECT_TRUE (panel.minimised);
    panel.buttonClicked (panel.resumeButton.get());
    EXPECT_EQ (panel.overviewWindow->getWidth(), 320);
    EXPECT_FALSE (panel.titleLabel->isVisible());

    // The receiver area is dragged by its right edge, the transmitter area by its bottom.
    juce::Component& rx = *panel.receiverResizer;
    rx.mouseDown (xDanteViewTestDrag (rx, { 149.0f, 100.0f }, { 149.0f, 100.0f }));
    // The drag covers 550, which would make the area 150 + 550 = 700 wide; it stops at the upper
    // limit of 600.
    rx.mouseDrag (xDanteViewTestDrag (rx, { 149.0f, 100.0f }, { 699.0f, 100.0f }));
    rx.mouseUp (xDanteViewTestDrag (rx, { 149.0f, 100.0f }, { 699.0f, 100.0f }));
    EXPECT_EQ (panel.receiverWidth, 600);
    EXPECT_EQ (panel.gridWindow->getX(), 320 + 600 + 15);

    juce::Component& tx = *panel.transmitterResizer;
    tx.mouseDown (xDanteViewTestDrag (tx, { 100.0f, 149.0f }, { 100.0f, 149.0f }));
    // Dragged up by 140, the area would be left with 150 - 140 = 10; the lower limit holds it at
    // 50.
    tx.mouseDrag (xDanteViewTestDrag (tx, { 100.0f, 149.0f }, { 100.0f, 9.0f }));
    tx.mouseUp (xDanteViewTestDrag (tx, { 100.0f, 149.0f }, { 100.0f, 9.0f }));
    EXPECT_EQ (panel.transmitterHeight, 50);
    EXPECT_EQ (panel.gridWindow->getY(), 50 + 35);

    // Scrolling the grid carries the headers along.
    panel.gridWindow->setViewPosition (140, 260);
    // The transmitter header follows the horizontal position and the receiver header the vertical
    // one, each by the negative of the scroll offset.
    EXPECT_EQ (panel.transmitterEditor->getX(), -140);
    EXPECT_EQ (panel.receiverEditor->getY(), -260);
    EXPECT_FALSE (panel.transmitterWindow->isHorizontalScrollBarShown());
    EXPECT_FALSE (panel.receiverWindow->isVerticalScrollBarShown());
}

//==============================================================================
TEST_F (XDanteViewTest, InterfaceReportsFromTheDanteThreadFillAndSelectWithoutAsking)
{
    XDanteConnectionViewPanel panel;
    XNetworkViewPresenter presenter;
    XLogCapture log { XLOG_ERROR };

    // Delivered from a second thread, as these reports do not come on the message thread; the box
    // may only be read once the helper has returned.
    xDanteViewTestFromThread ([&] { panel.XdanteCMMAvailableNetworkInterfaceUpdated ({ "eth0", "eth1", "wlan0" }); });
    ASSERT_EQ (panel.interfaceBox->getNumItems(), 3);

    // Item IDs start at 1 because a JUCE ComboBox uses 0 for "nothing selected".
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (panel.interfaceBox->getItemId (i), i + 1);

    EXPECT_EQ (panel.interfaceBox->getItemText (2), "wlan0");

    xDanteViewTestFromThread ([&] { panel.XdanteCMMCurrentPrimaryInterfaceUpdated ("eth1"); });
    EXPECT_EQ (panel.interfaceBox->getSelectedId(), 2);
    xDanteViewTestFromThread ([&] { panel.XdanteCMMCurrentPrimaryInterfaceUpdated ("eth9"); });
    EXPECT_EQ (panel.interfaceBox->getSelectedId(), 2) << "no such item: unchanged";
    // The last name reported was "eth9", so "eth1" is reported again to be the primary that the
    // new list below has to restore.
    xDanteViewTestFromThread ([&] { panel.XdanteCMMCurrentPrimaryInterfaceUpdated ("eth1"); });

    // A new list clears the box; its notice puts the primary back, unasked.
    xDanteViewTestFromThread ([&] { panel.XdanteCMMAvailableNetworkInterfaceUpdated ({ "eth0", "eth1" }); });
    pump();
    EXPECT_EQ (panel.interfaceBox->getSelectedId(), 2);

    // "No" returns to the primary; nothing is logged or sent.
    presenter.answers.push_back ({ false, {} });
    // The synchronous notification runs the change handler inside this call, so the question has
    // been asked and answered before the next line. The count of one box also proves that none of
    // the reports above asked anything.
    panel.interfaceBox->setSelectedId (1, juce::sendNotificationSync);
    ASSERT_EQ (presenter.boxes.size(), 1u);
    EXPECT_EQ (presenter.boxes[0].kind, XMessageBoxRequest::XQUESTION);
    EXPECT_EQ (presenter.boxes[0].message, "Trying to switch Dante network interface to \"eth0\"\n\nSwitching interface will require "
                                           "application to resetart to take effect.\n\nDo you want to proceed?");
    EXPECT_EQ (presenter.boxes[0].firstButton, "Yes");
    EXPECT_EQ (presenter.boxes[0].secondButton, "No");
    EXPECT_EQ (panel.interfaceBox->getSelectedId(), 2);
    EXPECT_TRUE (log.text().isEmpty());
    EXPECT_TRUE (presenter.boxes.size() == 1u);
}

TEST_F (XDanteViewTest, InterfaceChoiceFailuresAreShownAsFailures)
{
    XDanteConnectionViewPanel panel;
    XNetworkViewPresenter presenter;
    XLogCapture log { XLOG_ERROR };
    auto* conmon = XDanteConmonProcessor::XgetInstance();
    // The processor is given the same interfaces as the panel, so the attempts below differ only
    // in the state of its client.
    conmon->availableInterfaces = { "eth0", "eth1" };
    conmon->primaryInterface = "eth1";
    panel.XdanteCMMAvailableNetworkInterfaceUpdated ({ "eth0", "eth1" });
    panel.XdanteCMMCurrentPrimaryInterfaceUpdated ("eth1");

    // Without the configuration client.
    presenter.answers.push_back ({ true, {} });
    panel.interfaceBox->setSelectedId (1, juce::sendNotificationSync);
    pump();
    ASSERT_EQ (presenter.boxes.size(), 2u);
    EXPECT_EQ (presenter.boxes[1].kind, XMessageBoxRequest::XWARNING);
    EXPECT_EQ (presenter.boxes[1].message, "XDanteConmonProcessor::XsetConmonManagerInterface: cmm not initialize yet. Aborted!");
    EXPECT_TRUE (log.contains ("XDanteConmonProcessor::XsetConmonManagerInterface: cmm not initialize yet. Aborted!"));

    // With a client that has not heard from the service yet: the primary again.
    dapi* api = nullptr;
    // The client is built on this object, so it is created first and deleted last.
    ASSERT_EQ (dapi_new (&api), AUD_SUCCESS);
    conmon->cmmClient = cmm_client_new_dapi (api);
    ASSERT_NE (conmon->cmmClient, nullptr);

    presenter.boxes.clear();
    presenter.answers.push_back ({ true, {} });
    // A ComboBox notifies only when its selection changes. The box may already stand on item 2, so
    // it is moved to item 1 silently, and choosing item 2 then counts as a change.
    panel.interfaceBox->setSelectedId (1, juce::dontSendNotification);
    panel.interfaceBox->setSelectedId (2, juce::sendNotificationSync);
    pump();
    ASSERT_EQ (presenter.boxes.size(), 2u);
    EXPECT_EQ (presenter.boxes[1].kind, XMessageBoxRequest::XWARNING);
    EXPECT_TRUE (log.contains ("XDanteConmonProcessor::XsetConmonManagerInterface: interface name : eth1 is already active. No need to set interface!"));

    // An interface the service does not offer (it has sent no options).
    presenter.boxes.clear();
    presenter.answers.push_back ({ true, {} });
    // "eth0" is in the list the panel shows, but the client has received no options from the
    // service, so the request is refused at that later point.
    panel.interfaceBox->setSelectedId (1, juce::sendNotificationSync);
    pump();
    ASSERT_EQ (presenter.boxes.size(), 2u);
    EXPECT_TRUE (log.contains ("XDanteConmonProcessor::XsetConmonManagerInterface: Invalid Interface : eth0"));

    for (auto& box : presenter.boxes)
        EXPECT_NE (box.message, "Dante network interface switching completed. You can exit and restart application.");

    cmm_client_delete (conmon->cmmClient);
    // The processor outlives this test and would otherwise keep a pointer to the deleted client.
    conmon->cmmClient = nullptr;
    dapi_delete (api);
}

TEST_F (XDanteViewTest, EachAreaPaintedWithinAnyClipGivesThePixelsOfItsFullPaint)
{
    XDanteConnectionViewPanel panel;
    panel.setSize (1200, 700);
    // Uneven counts, down to a single channel, so that block edges fall at irregular places in
    // both directions.
    const int counts[][2] = { { 16, 8 }, { 8, 32 }, { 4, 2 }, { 32, 32 }, { 1, 5 } };

    for (int i = 0; i < 5; ++i)
        xDanteViewTestOnline (add (XnetworkViewTestDanteDevice (0x001DC1000010 + (juce::uint64) i, "Block-" + juce::String (i),
                                                                counts[i][0], counts[i][1])), true);

    ASSERT_EQ (panel.XgetListedDevices().size(), 5);

    // Paints into a cleared, transparent image of the area's full size. Pixels outside the clip
    // stay transparent, which is why the comparison below looks only inside it.
    auto paintArea = [] (juce::Component& area, juce::Rectangle<int> clip)
    {
        juce::Image image (juce::Image::ARGB, area.getWidth(), area.getHeight(), true);
        juce::Graphics g (image);
        g.reduceClipRegion (clip);
        area.paintEntireComponent (g, false);
        return image;
    };

    juce::Component* areas[] = { panel.overviewEditor.get(), panel.transmitterEditor.get(),
                                 panel.receiverEditor.get(), panel.gridEditor.get() };

    for (auto* area : areas)
    {
        const auto whole = area->getLocalBounds();
        const auto full = paintArea (*area, whole);

        // Clips starting and ending inside cells, on cell edges, in the gaps
        // between devices and past the last device.
        const juce::Rectangle<int> clips[] = {
            { 0, 0, 37, 53 }, { 23, 17, 161, 97 }, { 160, 160, 200, 200 }, { 318, 300, 9, 400 },
            { 655, 0, 300, 700 }, { whole.getRight() - 50, whole.getBottom() - 50, 50, 50 },
        };

        for (auto clip : clips)
        {
            // The areas differ in size, so a clip may reach past one or miss it. For an area 300
            // wide, the clip starting at x = 318 leaves nothing and is skipped.
            clip = clip.getIntersection (whole);

            if (clip.isEmpty())
                continue;

            const auto part = paintArea (*area, clip);
            // Counted over the whole clip and checked once, so a painting error gives one failure
            // naming area and clip, not one for each pixel.
            int differing = 0;

            for (int y = clip.getY(); y < clip.getBottom(); ++y)
                for (int x = clip.getX(); x < clip.getRight(); ++x)
                    differing += xDanteViewTestSamePixel (part.getPixelAt (x, y), full.getPixelAt (x, y)) ? 0 : 1;

            EXPECT_EQ (differing, 0) << typeid (*area).name() << " clip " << clip.toString();
        }
    }
}

TEST_F (XDanteViewTest, KeepsTheOrderOfTheOthersWhenDevicesLeaveAndComeBack)
{
    XDanteConnectionViewPanel panel;
    panel.setSize (1200, 700);
    auto& a = add (XnetworkViewTestDanteDevice (0x001DC1000001, "Stage-A", 2, 2));
    auto& b = add (XnetworkViewTestDanteDevice (0x001DC1000002, "Stage-B", 2, 2));
    auto& c = add (XnetworkViewTestDanteDevice (0x001DC1000003, "Stage-C", 2, 2));
    auto& d = add (XnetworkViewTestDanteDevice (0x001DC1000004, "Stage-D", 2, 2));

    for (auto* device : { &a, &b, &c, &d })
        xDanteViewTestOnline (*device, true);

    // Reads the blocks an editor has laid out, not the panel's list, so that an editor left behind
    // by an update shows up.
    auto shown = [] (XDanteViewEditor& editor)
    {
        juce::StringArray order;

        for (auto& block : editor.XgetBlocks())
            order.add (block.device->compName);

        return order.joinIntoString (" ");
    };

    struct Step { XDeviceProxy* device; bool online; const char* order; };
    // The steps build on each other and must run in this order. Stage-B leaves second place and
    // returns at the end. Later Stage-A and Stage-D are both away, and Stage-A, back first, stands
    // before Stage-D. The null device in the first step only checks the starting order.
    const Step steps[] = {
        { nullptr, true, "Stage-A Stage-B Stage-C Stage-D" },
        { &b, false, "Stage-A Stage-C Stage-D" },
        { &b, true, "Stage-A Stage-C Stage-D Stage-B" },
        { &a, false, "Stage-C Stage-D Stage-B" },
        { &d, false, "Stage-C Stage-B" },
        { &a, true, "Stage-C Stage-B Stage-A" },
        { &d, true, "Stage-C Stage-B Stage-A Stage-D" },
    };

    for (auto& step : steps)
    {
        if (step.device != nullptr)
            xDanteViewTestOnline (*step.device, step.online);

        // Names the step in a failure message, as all steps share the same four checks.
        SCOPED_TRACE (step.order);
        EXPECT_EQ (shown (*panel.overviewEditor), step.order);
        EXPECT_EQ (shown (*panel.transmitterEditor), step.order);
        EXPECT_EQ (shown (*panel.receiverEditor), step.order);
        EXPECT_EQ (shown (*panel.gridEditor), step.order);
    }
}

TEST_F (XDanteViewTest, ADeviceRenamedWhileOnlineIsListedAgainUnderItsNewNameWithTheDialogFollowing)
{
    XDanteConnectionViewPanel panel;
    panel.setSize (1200, 700);
    auto& a = add (XnetworkViewTestDanteDevice (0x001DC1000001, "Stage-A", 8, 8));
    auto& b = add (XnetworkViewTestDanteDevice (0x001DC1000002, "Stage-B", 8, 8));
    xDanteViewTestOnline (a, true);
    xDanteViewTestOnline (b, true);
    ASSERT_EQ (names (panel), juce::StringArray ({ "Stage-A@0", "Stage-B@1" }));

    juce::Component window;
    auto* dialog = openSetup (window, panel, 0);

    // The device answered a rename made here: online all along, its
    // identity under the new name.
    a.XgetDeviceID()->deviceName = "Stage-Left";
    // Sent after the identity has its new name, since the letters do not carry it. No online or
    // offline letter goes out, so the panel has to list the device again from these two alone.
    a.XsendActionLetter (XPROXY_ACTION_NAME_CHANGED);
    a.XsendActionLetter (XPROXY_ACTION_DANTE_IDENTITY);
    // The new listing may take several rounds of the message loop, so it is awaited for up to five
    // seconds. The renamed device leaves its place and joins the end, which moves Stage-B from 1
    // to 0.
    EXPECT_TRUE (XpumpMessagesUntil ([&] { return names (panel) == juce::StringArray ({ "Stage-B@0", "Stage-Left@1" }); }, 5000))
        << names (panel).joinIntoString (" ");
    EXPECT_EQ (panel.XgetListedDevices()[1]->danteDeviceName, "Stage-Left");
    EXPECT_EQ (panel.XgetListedDevices()[1]->headerLabel, "Stage-Left");
    ASSERT_NE (dialog->XgetDevice(), nullptr);
    // The dialog was opened on index 0, where Stage-B now stands; it must have followed the device
    // and not the position.
    EXPECT_EQ (dialog->XgetDevice()->mappedPhysicalDevice->XgetIdentityID(), (juce::int64) 0x001DC1000001);

    window.removeChildComponent (dialog);
    XDanteDeviceSetupDialog::XdeleteInstance();
}
