/*
 * Checks the editors of a Dante routing view without real devices: fake boxes record the commands
 * they are sent, and the tests click, drag and hover by handing mouse events straight to the
 * editors. A shared fixture puts four devices into one container, on which the overview, the two
 * headers and the grid are built. An accepted click or drop sends a request to the receiving box
 * and leaves a pending mark; report() then plays the device's answer, which turns the mark into a
 * route or removes it. Results are read from the recorded calls, the editors' state and the
 * colours of single painted pixels.
 */
#include "XDanteViewTestSupport.h"

#include <gui/dante/XDanteViewEditors.h>
#include <model/system/XDanteConnectionDetailContainer.h>
#include <model/system/XSystemLink.h>

#include <deque>

namespace
{
    /** The four devices of the routing tests over recording fake boxes, in
        one container with the four editors of the view. */
    class XDanteEditorsTest : public XDanteDetailTest
    {
    protected:
        void SetUp() override
        {
            XDanteDetailTest::SetUp();
            container = std::make_unique<XDanteConnectionDetailContainer>();
            container->XobjectInitialize();
            overview = std::make_unique<XDanteOverviewEditor> (container.get());
            transmitter = std::make_unique<XDanteHorTransmitterEditor> (container.get());
            receiver = std::make_unique<XDanteVerReceiverEditor> (container.get());
            grid = std::make_unique<XDanteDetailConnectionEditor> (container.get());
            // The grid gets plain pointers to both headers, so they have to exist by now and must
            // outlive it; TearDown resets the grid first for that reason.
            grid->XsetHeaderEditors (transmitter.get(), receiver.get());
            // The transmitter header is fixed to a height of 150 and the receiver header to a
            // width of 150. The tests that place the editors in a window use the same 150 as
            // offset.
            transmitter->XsetContainerSize (0, 150);
            receiver->XsetContainerSize (150, 0);

            // The order of these calls is the display order the tests count on: Amp-01 is tile 0,
            // Console-A tile 1, Rec-96k tile 2 and Stagebox-DM tile 3. Rec-96k is the one box at
            // another rate, and it has no transmit channels, so it serves as the target of the
            // rate mismatch tests.
            amp = &add ("Amp-01", 2, 2, 48000);
            console = &add ("Console-A", 16, 16, 48000);
            console->linkUp = console->preferredMaster = true;
            console->clockState = 6;
            console->clockStateName = "MASTER";
            console->interfaces = 2;
            recorder = &add ("Rec-96k", 8, 0, 96000);
            maker = &add ("Stagebox-DM", 4, 4, 48000);
        }

        void TearDown() override
        {
            // The editors go before the container they were built on, and the grid before the
            // headers it was given. The base class is torn down last, mirroring SetUp.
            grid.reset();
            receiver.reset();
            transmitter.reset();
            overview.reset();

            while (! container->children.isEmpty())
                container->XremoveChild (container->children.getLast());

            container.reset();
            XDanteDetailTest::TearDown();
        }

        XFakePhysicalDevice& add (const juce::String& name, int receive, int transmit, juce::uint64 rate)
        {
            // A deque keeps references to its elements valid when more are appended at the end.
            // The returned reference, the four box pointers and the devices' links to their boxes
            // all depend on that; a vector could move the boxes as it grows.
            auto& box = boxes.emplace_back();
            box.danteName = name;
            box.danteRate = rate;
            box.interfaces = 1;

            for (int k = 0; k < receive; ++k)
            {
                // Names count from one and have two digits while indices count from zero, so
                // channel index 4 is called "05". The expected command strings in the tests follow
                // from this.
                box.receiveNames.add (juce::String (k + 1).paddedLeft ('0', 2));
                box.receiveConnections.add ({});
            }

            for (int k = 0; k < transmit; ++k)
            {
                box.transmitNames.add (juce::String (k + 1).paddedLeft ('0', 2));
                box.transmitLabels.add ({});
            }

            // release() gives up the smart pointer's ownership when the device goes into the
            // container. The devices array keeps a plain pointer for lookup and must not delete
            // it.
            auto* device = XmakeDetailDevice (box).release();
            container->XaddChild (device);
            devices.add (device);
            return box;
        }

        // Finds the device by the address of its box, not by name, so the lookup still works after
        // a test has renamed the box.
        XDanteConnectionDetailDevice& device (const XFakePhysicalDevice* box)
        {
            for (auto* d : devices)
                if (d->mappedPhysicalDevice == box)
                    return *d;

            // The function returns a reference and has no null to hand back, so an unknown box
            // ends the test with an exception.
            throw std::logic_error ("no such device");
        }

        /** The box reports receive channel k's subscription. */
        void report (XFakePhysicalDevice& box, int k, const juce::String& connection)
        {
            // The box is updated before the handler runs, so box and notification agree whichever
            // of them is read. pump() comes last, and the tests check the editors right after this
            // call.
            box.receiveConnections.set (k, connection);
            device (&box).XdeviceDanteReceiveConnectionChanged (true, k, connection);
            pump();
        }

        /** The centre of the crossing of tx's channel j and rx's channel k. */
        juce::Point<int> crossing (const XFakePhysicalDevice* tx, int j, const XFakePhysicalDevice* rx, int k) const
        {
            // The column comes from the transmitting device's block and the row from the receiving
            // one's. The two checks are independent, so the same box may be passed for both, which
            // gives a device's own crossing. A coordinate whose device has no block stays 0.
            juce::Point<int> p;

            for (const auto& block : grid->XgetBlocks())
            {
                if (block.device->mappedPhysicalDevice == tx)
                    p.x = block.XgetTransmitPosition (j) + 6;

                // Channel strips are 12 wide, so 6 from the start is the middle.
                if (block.device->mappedPhysicalDevice == rx)
                    p.y = block.XgetReceivePosition (k) + 6;
            }

            return p;
        }

        // Calls the mouse handlers directly, so no window or real pointer is needed. Press and
        // release share one event at one spot, marked as not dragged; keys adds modifier flags to
        // the chosen button.
        void click (juce::Component& target, juce::Point<int> p, bool left = true, int keys = 0)
        {
            auto source = juce::Desktop::getInstance().getMainMouseSource();
            const auto mods = juce::ModifierKeys ((left ? juce::ModifierKeys::leftButtonModifier
                                                        : juce::ModifierKeys::rightButtonModifier) | keys);
            const auto now = juce::Time::getCurrentTime();
            const juce::MouseEvent e (source, p.toFloat(), mods, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &target, &target,
                                      now, p.toFloat(), now, 1, false);
            target.mouseDown (e);
            target.mouseUp (e);
        }

        juce::Colour pixel (juce::Component& area, juce::Point<int> p)
        {
            // The image starts fully transparent, so a spot nobody paints reads as
            // transparentBlack. The tests use that to show that a bracket is absent. The point is
            // relative to the component itself.
            juce::Image image (juce::Image::ARGB, area.getWidth(), area.getHeight(), true);
            juce::Graphics g (image);
            area.paintEntireComponent (g, false);
            return image.getPixelAt (p.x, p.y);
        }

        /** A colour painted over a strip crossing (two strips on white). */
        static juce::Colour overCrossing (juce::Colour c)
        {
            // The strip colour is laid on twice because a column strip and a row strip overlap at
            // a crossing. Passing transparentBlack leaves that base as it is, which is how a test
            // asks for a crossing without a mark.
            const auto strip = XGUIConstant::C_danteViewConnectionDetailIOColour;
            return juce::Colours::white.overlaidWith (strip).overlaidWith (strip).overlaidWith (c);
        }

        static bool near (juce::Colour a, juce::Colour b)
        {
            // Blending rounds each channel, so a mark painted in layers may differ slightly from
            // the computed colour; a difference of up to 2 per channel counts as equal. Opaque
            // marks are compared exactly instead.
            auto close = [] (int p, int q) { return std::abs (p - q) <= 2; };
            return close (a.getAlpha(), b.getAlpha()) && close (a.getRed(), b.getRed())
                && close (a.getGreen(), b.getGreen()) && close (a.getBlue(), b.getBlue());
        }

        std::unique_ptr<XDanteConnectionDetailContainer> container;
        std::unique_ptr<XDanteOverviewEditor> overview;
        std::unique_ptr<XDanteHorTransmitterEditor> transmitter;
        std::unique_ptr<XDanteVerReceiverEditor> receiver;
        std::unique_ptr<XDanteDetailConnectionEditor> grid;
        std::deque<XFakePhysicalDevice> boxes;
        juce::Array<XDanteConnectionDetailDevice*> devices;
        XFakePhysicalDevice *amp = nullptr, *console = nullptr, *recorder = nullptr, *maker = nullptr;
        // presenter.boxes holds the message boxes that were shown, and has nothing to do with the
        // fake devices in boxes above.
        XScriptedDialogPresenter presenter;
    };

    struct XDanteEditorsReorderCount : public XDanteConnectionPanelListener
    {
        void XdanteConnectionPanelComponentReorderedHandler() override     { ++count; }
        int count = 0;
    };
}

//==============================================================================
TEST (XDanteViewGeometry, BlocksChannelsAndTilesStandWhereTheHeadersAndGridMeet)
{
    // Each count pairs with the extent at the same index. Blocks of up to two channels share the
    // minimum of 50, and the larger ones in the table are multiples of ten.
    const int channels[] = { 0, 1, 2, 3, 4, 6, 8, 16, 64 };
    const int extents[] = { 50, 50, 50, 70, 80, 110, 130, 240, 860 };

    for (int i = 0; i < 9; ++i)
        EXPECT_EQ (XDanteViewEditor::XgetBlockExtent (channels[i]), extents[i]) << channels[i];

    // In a block starting at 100, channels begin after a margin of 10 and repeat every 13: 12 for
    // the strip and 1 for the gap. Channel 7 thus covers 201 to 212, and 213 belongs to no
    // channel.
    for (int k : { 0, 1, 7, 15 })
    {
        EXPECT_EQ (XDanteViewEditor::XgetChannelAt (100 + 10 + 13 * k, 100, 16), k);
        EXPECT_EQ (XDanteViewEditor::XgetChannelAt (100 + 10 + 13 * k + 11, 100, 16), k);
        EXPECT_EQ (XDanteViewEditor::XgetChannelAt (100 + 10 + 13 * k + 12, 100, 16), -1) << "the gap after channel " << k;
    }

    // The last position of the leading margin and the first one past channel 15, at 318, are both
    // outside.
    EXPECT_EQ (XDanteViewEditor::XgetChannelAt (109, 100, 16), -1);
    EXPECT_EQ (XDanteViewEditor::XgetChannelAt (100 + 10 + 13 * 16, 100, 16), -1);

    // Tiles are 120 high at a pitch of 140, which leaves 20 between them.
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ (XDanteOverviewEditor::XgetTileBounds (k), juce::Rectangle<int> (5, 10 + 140 * k, 270, 120));
}

TEST_F (XDanteEditorsTest, OverviewSelectsATileAndBracketsItsPartners)
{
    overview->XinstantiateContainerGUIComponent();
    EXPECT_EQ (overview->getWidth(), 320);
    EXPECT_EQ (overview->getHeight(), 10 + 4 * 140);

    // Rec-96k subscribes to Console-A twice but must count as one partner, and Amp-01 is a partner
    // through the opposite direction. The maker's subscription names an unknown device and must
    // yield none.
    report (*recorder, 0, "03@Console-A");
    report (*recorder, 1, "04@Console-A");
    report (*console, 2, "01@Amp-01");
    report (*maker, 0, "x@Nobody");

    // Tile 1 covers y 150 to 270, so 210 is its middle.
    click (*overview, { 100, 10 + 140 + 60 });
    EXPECT_EQ (overview->XgetSelectedDevice(), &device (console));
    EXPECT_EQ (overview->XgetPartners(), juce::Array<XDanteConnectionDetailDevice*> ({ &device (amp), &device (recorder) }))
        << "one bracket per partner, in either direction";

    // The selection frame is red; the brackets run in the margin at x 5 + 285.
    EXPECT_EQ (pixel (*overview, { 6, 10 + 140 + 60 }), juce::Colours::red);
    // The brackets run between tile middles: y 100 lies between Amp-01's at 70 and Console-A's at
    // 210, and y 300 between 210 and Rec-96k's at 350.
    EXPECT_EQ (pixel (*overview, { 290, 100 }), XGUIConstant::C_danteOverviewLinkColour) << "to Amp-01 above";
    EXPECT_EQ (pixel (*overview, { 290, 300 }), XGUIConstant::C_danteOverviewLinkColour) << "to Rec-96k below";
    EXPECT_EQ (pixel (*overview, { 290, 10 + 3 * 140 + 10 }), juce::Colours::transparentBlack) << "none to the maker's box";

    // The last tile ends at y 550 and the editor at 570, so 565 is background.
    click (*overview, { 100, overview->getHeight() - 5 });
    EXPECT_EQ (overview->XgetSelectedDevice(), nullptr) << "a click on the background lets go";

    // A command-click toggles: it picks a tile that is not selected and lets
    // go of the one that is, brackets and all.
    const int command = juce::ModifierKeys::commandModifier;
    click (*overview, { 100, 10 + 140 + 60 }, true, command);
    EXPECT_EQ (overview->XgetSelectedDevice(), &device (console));
    EXPECT_EQ (overview->XgetPartners().size(), 2);
    click (*overview, { 100, 10 + 140 + 60 }, true, command);
    EXPECT_EQ (overview->XgetSelectedDevice(), nullptr);
    EXPECT_TRUE (overview->XgetPartners().isEmpty());
    EXPECT_EQ (pixel (*overview, { 290, 100 }), juce::Colours::transparentBlack) << "no bracket stays";

    click (*overview, { 100, 10 + 140 + 60 });
    click (*overview, { 100, 10 + 140 + 60 });
    EXPECT_EQ (overview->XgetSelectedDevice(), &device (console)) << "a plain click on the selected tile keeps it";
}

TEST_F (XDanteEditorsTest, ATileDroppedOnTheLowerHalfOfAnotherLandsAfterItInAllEditors)
{
    for (auto* editor : std::initializer_list<XDanteViewEditor*> { overview.get(), transmitter.get(), receiver.get(), grid.get() })
        editor->XinstantiateContainerGUIComponent();

    XDanteEditorsReorderCount listener;
    overview->XaddPanelListener (&listener);

    auto drag = [&] (juce::Point<int> from, juce::Point<int> to)
    {
        auto source = juce::Desktop::getInstance().getMainMouseSource();
        const auto mods = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
        const auto now = juce::Time::getCurrentTime();
        auto event = [&] (juce::Point<int> p)
        {
            // The press position stays at the start while the current position moves, and the
            // event counts as dragged as soon as the two differ.
            return juce::MouseEvent (source, p.toFloat(), mods, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, overview.get(), overview.get(),
                                     now, from.toFloat(), now, 1, p != from);
        };
        overview->mouseDown (event (from));
        overview->mouseDrag (event (to));
        overview->mouseUp (event (to));
    };

    // Amp-01 onto the lower half of Rec-96k (third tile).
    drag ({ 100, 70 }, { 100, 10 + 2 * 140 + 90 });

    const juce::Array<XDanteConnectionDetailDevice*> expected { &device (console), &device (recorder), &device (amp), &device (maker) };
    EXPECT_EQ (overview->XgetDevicesInDisplayOrder(), expected);
    EXPECT_EQ (listener.count, 1);

    for (auto* editor : std::initializer_list<XDanteViewEditor*> { transmitter.get(), receiver.get(), grid.get() })
    {
        juce::Array<XDanteConnectionDetailDevice*> order;

        for (const auto& block : editor->XgetBlocks())
            order.add (block.device);

        EXPECT_EQ (order, expected);
    }

    // Columns are sized by transmit channels: Console-A's 16 take 240, and Rec-96k, which has
    // none, takes the minimum of 50, so Amp-01 starts at 290.
    EXPECT_EQ (grid->XgetBlocks()[2].x, 240 + 50) << "Amp-01's columns follow Console-A's and Rec-96k's";

    // Onto its own tile: nothing changes.
    drag ({ 100, 10 + 2 * 140 + 30 }, { 100, 10 + 2 * 140 + 100 });
    EXPECT_EQ (overview->XgetDevicesInDisplayOrder(), expected);
    EXPECT_EQ (listener.count, 1);
    // The listener is a local variable while the overview lives until TearDown, so it has to be
    // unregistered before the test returns.
    overview->XremovePanelListener (&listener);
}

TEST_F (XDanteEditorsTest, ACrossingClickSubscribesAndTheRouteMarkFollowsTheDevice)
{
    grid->XinstantiateContainerGUIComponent();
    const auto at = crossing (console, 4, amp, 1);
    // The strip starts 6 left of its centre, so 7 left is the gap beside it. Its colour is taken
    // before any mark exists and compared again once the route is drawn.
    const juce::Point<int> beside (at.x - 7, at.y);
    const auto plain = pixel (*grid, beside);

    click (*grid, at);
    // The request goes to the receiving box: its channel by index, the transmitter by channel and
    // device name. Index 4 of Console-A therefore appears as '05'.
    EXPECT_EQ (amp->calls, juce::StringArray ({ "rxconnect 1 '05'@'Console-A'" }));
    EXPECT_TRUE (console->calls.isEmpty());
    EXPECT_TRUE (near (pixel (*grid, at), overCrossing (XGUIConstant::C_danteConnectionLinkInProgressColour))) << "pending mark";

    click (*grid, at);
    EXPECT_EQ (amp->calls.size(), 1) << "the pending mark takes the click";

    // The device's report, not the click, makes the route: it clears the pending position to -1
    // and the opaque route mark takes over.
    report (*amp, 1, "05@Console-A");
    EXPECT_EQ (XDanteViewEditor::XgetReceivePoint (device (amp), 1)->pendingLinkX, -1);
    EXPECT_EQ (pixel (*grid, at), juce::Colours::lime) << "route mark centred on the crossing";
    EXPECT_EQ (pixel (*grid, beside), plain) << "12 wide, no more";

    click (*grid, at, false);
    EXPECT_EQ (amp->calls.size(), 1) << "a right click on a route does nothing";

    click (*grid, at);
    // A StringArray returns an empty string for an index it lacks, so a command that was not sent
    // fails this comparison without a crash.
    EXPECT_EQ (amp->calls[1], "rxclear 1");
    EXPECT_TRUE (near (pixel (*grid, at), overCrossing (XGUIConstant::C_danteConnectionLinkInProgressColour))) << "removal pending";

    report (*amp, 1, {});
    EXPECT_TRUE (near (pixel (*grid, at), overCrossing (juce::Colours::transparentBlack))) << "the route is gone";
}

TEST_F (XDanteEditorsTest, RefusedCrossingsSendNothing)
{
    grid->XinstantiateContainerGUIComponent();

    // 48 kHz into 96 kHz: warned, nothing sent, no mark.
    click (*grid, crossing (console, 0, recorder, 3));
    // This has to be an ASSERT, as the next line reads the first element.
    ASSERT_EQ (presenter.boxes.size(), 1u);
    EXPECT_EQ (presenter.boxes[0].message, "Detected mis-match of Dante sampling rate :48000 -- 96000");
    EXPECT_TRUE (recorder->calls.isEmpty());
    EXPECT_EQ (XDanteViewEditor::XgetReceivePoint (device (recorder), 3)->pendingLinkX, -1);

    // A device's own crossings, the gap between two strips, and outside any channel.
    const auto own = crossing (console, 0, console, 0);
    click (*grid, own);
    // Shifting a strip's centre by 6 lands exactly on the one-pixel gap behind it. The point at 2,
    // 2 lies in the margin before the first channel.
    click (*grid, crossing (amp, 0, console, 0).translated (6, 0));
    click (*grid, { 2, 2 });

    for (auto& box : boxes)
        EXPECT_TRUE (box.calls.isEmpty()) << box.danteName;

    EXPECT_EQ (pixel (*grid, own.translated (-6, -6)), juce::Colours::darkgrey) << "covered by the same-device label";
}

TEST_F (XDanteEditorsTest, UnansweredMarksEndAfterTenSecondsAndHoverLightsBothMarkers)
{
    grid->XinstantiateContainerGUIComponent();
    juce::uint32 clock = 1000;
    // The grid's clock is replaced by a local variable, so the timeout is tested without waiting.
    grid->now = [&] { return clock; };

    click (*grid, crossing (maker, 2, amp, 0));
    auto* point = XDanteViewEditor::XgetReceivePoint (device (amp), 0);
    EXPECT_GT (point->pendingLinkX, 0);

    // A mark set at 1000 still stands at 10999 and ends at 11000, so exactly ten seconds of
    // waiting is already enough to end it.
    clock += 9999;
    grid->XexpirePendingMarks();
    EXPECT_GT (point->pendingLinkX, 0);
    clock += 1;
    grid->XexpirePendingMarks();
    EXPECT_EQ (point->pendingLinkX, -1);

    // Removal pending ends too, the route standing as it was.
    report (*amp, 0, "03@Stagebox-DM");
    // Clicking an existing route asks for its removal. Without an answer only the progress flag
    // drops back to 0; the route itself stays, because the device never confirmed that it was
    // gone.
    click (*grid, crossing (maker, 2, amp, 0));
    ASSERT_NE (XDanteViewEditor::XgetRoute (device (amp), 0), nullptr);
    EXPECT_EQ (XDanteViewEditor::XgetRoute (device (amp), 0)->inProgress, 1);
    clock += 10000;
    grid->XexpirePendingMarks();
    EXPECT_EQ (XDanteViewEditor::XgetRoute (device (amp), 0)->inProgress, 0);

    // Hover.
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    const auto now = juce::Time::getCurrentTime();
    auto move = [&] (juce::Point<int> p)
    {
        grid->mouseMove ({ source, p.toFloat(), {}, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, grid.get(), grid.get(), now, p.toFloat(), now, 0, false });
    };
    move (crossing (console, 3, maker, 1));
    EXPECT_EQ (XDanteViewEditor::XgetTransmitPoint (device (console), 3)->highlight, 1);
    EXPECT_EQ (XDanteViewEditor::XgetReceivePoint (device (maker), 1)->highlight, 1);
    // Moving on to the next column must clear the old transmit marker as well as light the new
    // one. The receive marker is the same for both positions.
    move (crossing (console, 4, maker, 1));
    EXPECT_EQ (XDanteViewEditor::XgetTransmitPoint (device (console), 3)->highlight, 0);
    EXPECT_EQ (XDanteViewEditor::XgetTransmitPoint (device (console), 4)->highlight, 1);
    grid->mouseExit ({ source, {}, {}, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, grid.get(), grid.get(), now, {}, now, 0, false });
    EXPECT_EQ (XDanteViewEditor::XgetTransmitPoint (device (console), 4)->highlight, 0);
    EXPECT_EQ (XDanteViewEditor::XgetReceivePoint (device (maker), 1)->highlight, 0);
}

TEST_F (XDanteEditorsTest, AMarkerDraggedOntoAMarkerOfTheOtherHeaderSubscribes)
{
    for (auto* editor : std::initializer_list<XDanteViewEditor*> { transmitter.get(), receiver.get(), grid.get() })
        editor->XinstantiateContainerGUIComponent();

    auto block = [&] (const XFakePhysicalDevice* box)
    {
        for (const auto& b : grid->XgetBlocks())
            if (b.device->mappedPhysicalDevice == box)
                return b;

        return XDanteViewBlock();
    };
    auto transmitMarker = [&] (const XFakePhysicalDevice* box, int j)
    {
        // A header shares its long axis with the grid, so the grid's blocks give the position
        // along it. The other coordinate is counted from the edge that faces the grid.
        return juce::Point<int> (block (box).XgetTransmitPosition (j) + 6, transmitter->getHeight() - 13);
    };
    auto receiveMarker = [&] (const XFakePhysicalDevice* box, int k)
    {
        return juce::Point<int> (receiver->getWidth() - 13, block (box).XgetReceivePosition (k) + 6);
    };

    // The two headers in one window, as the panel places them.
    juce::Component window;
    window.setBounds (0, 0, 1200, 900);
    window.setVisible (true);
    window.addAndMakeVisible (*transmitter);
    window.addAndMakeVisible (*receiver);
    transmitter->setTopLeftPosition (150, 0);
    receiver->setTopLeftPosition (0, 150);

    auto source = juce::Desktop::getInstance().getMainMouseSource();
    auto drag = [&] (juce::Component& from, juce::Point<int> p, juce::Component& to, juce::Point<int> q,
                     std::function<void()> whileOver = {})
    {
        const auto mods = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
        const auto now = juce::Time::getCurrentTime();
        // JUCE keeps sending a drag to the component where it began, in that component's
        // coordinates, so the target is converted first. With the headers at 150, 0 and 0, 150, a
        // point x, y of the receiver becomes x - 150, y + 150 for the transmitter. This needs both
        // in one window.
        const auto target = from.getLocalPoint (&to, q);
        auto event = [&] (juce::Point<int> at)
        {
            return juce::MouseEvent (source, at.toFloat(), mods, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &from, &from,
                                     now, p.toFloat(), now, 1, at != p);
        };
        from.mouseDown (event (p));
        from.mouseDrag (event (target));

        // Runs between drag and release, the one moment at which the drop highlight can be
        // checked.
        if (whileOver)
            whileOver();

        from.mouseUp (event (target));
    };

    // Transmit onto receive: the receiver is asked, the grid shows the pending mark.
    drag (*transmitter, transmitMarker (console, 4), *receiver, receiveMarker (amp, 1), [&]
    {
        // Both markers lit while the drop is over its target.
        EXPECT_EQ (pixel (*receiver, receiveMarker (amp, 1).translated (-4, 0)), XGUIConstant::C_danteConnectionIOHighlightColour);
        EXPECT_EQ (pixel (*transmitter, transmitMarker (console, 4).translated (0, -4)), XGUIConstant::C_danteConnectionIOHighlightColour);
        EXPECT_TRUE (amp->calls.isEmpty());
    });
    EXPECT_EQ (amp->calls, juce::StringArray ({ "rxconnect 1 '05'@'Console-A'" }));
    EXPECT_NE (pixel (*receiver, receiveMarker (amp, 1).translated (-4, 0)), XGUIConstant::C_danteConnectionIOHighlightColour);
    // The pending mark is stored on the receive point as the x position of the transmitter's
    // column in the grid.
    EXPECT_EQ (XDanteViewEditor::XgetReceivePoint (device (amp), 1)->pendingLinkX, block (console).XgetTransmitPosition (4));

    // A subscribed receive marker takes no drop; dragged itself onto a transmit marker it subscribes anew.
    report (*amp, 1, "05@Console-A");
    drag (*transmitter, transmitMarker (maker, 0), *receiver, receiveMarker (amp, 1));
    EXPECT_EQ (amp->calls.size(), 1);
    EXPECT_FALSE (XDanteChannelHeaderEditor::XisDropOkay (transmitter->XgetMarkerAt (transmitMarker (maker, 0)),
                                                          receiver->XgetMarkerAt (receiveMarker (amp, 1))));
    // The direction matters: dragging from the subscribed receive marker replaces its transmitter.
    // One rxconnect does it with no rxclear before it, which the total of two calls below
    // confirms.
    drag (*receiver, receiveMarker (amp, 1), *transmitter, transmitMarker (maker, 0));
    EXPECT_EQ (amp->calls[1], "rxconnect 1 '01'@'Stagebox-DM'");

    // 48 kHz onto 96 kHz: warned, nothing sent; same device and markerless places: nothing.
    drag (*transmitter, transmitMarker (console, 0), *receiver, receiveMarker (recorder, 2));
    ASSERT_EQ (presenter.boxes.size(), 1u);
    EXPECT_EQ (presenter.boxes[0].message, "Detected mis-match of Dante sampling rate :48000 -- 96000");
    drag (*transmitter, transmitMarker (console, 0), *receiver, receiveMarker (console, 0));
    // 40 above the marker there is nothing to pick up, so this drag has no source. The next one
    // ends on a marker of the same header, which is no valid target.
    drag (*transmitter, transmitMarker (console, 0).translated (0, -40), *receiver, receiveMarker (amp, 0));
    drag (*transmitter, transmitMarker (console, 0), *transmitter, transmitMarker (amp, 0));

    for (auto* box : { console, recorder, maker })
        EXPECT_TRUE (box->calls.isEmpty()) << box->danteName;

    EXPECT_EQ (amp->calls.size(), 2);
    // Accepted and refused drags alike must leave no drag source or highlight behind.
    EXPECT_FALSE (transmitter->dragSource.XisValid());
    EXPECT_FALSE (receiver->dropHighlight.XisValid());

    // The window does not own the editors; it lets go of them here and the fixture frees them in
    // TearDown.
    window.removeAllChildren();
}

/** The headers and the grid with a route, a pending mark and a lit crossing,
    and the overview with a selected tile, written beside the test program
    for a look by eye. */
TEST_F (XDanteEditorsTest, TheViewPaintsRoutesPendingMarksAndSelectionForALook)
{
    for (auto* editor : std::initializer_list<XDanteViewEditor*> { overview.get(), transmitter.get(), receiver.get(), grid.get() })
        editor->XinstantiateContainerGUIComponent();

    report (*amp, 0, "03@Console-A");
    report (*recorder, 0, "01@Console-A");
    click (*grid, crossing (maker, 1, amp, 1));
    grid->mouseMove ({ juce::Desktop::getInstance().getMainMouseSource(), crossing (console, 6, maker, 2).toFloat(), {}, 1.0f,
                       0.0f, 0.0f, 0.0f, 0.0f, grid.get(), grid.get(), juce::Time::getCurrentTime(), {}, juce::Time::getCurrentTime(), 0, false });
    overview->XselectDevice (&device (console));

    juce::Component window;
    window.setBounds (0, 0, overview->getWidth() + 150 + grid->getWidth(), juce::jmax (overview->getHeight(), 150 + grid->getHeight()));
    window.setVisible (true);
    window.addAndMakeVisible (*overview);
    window.addAndMakeVisible (*transmitter);
    window.addAndMakeVisible (*receiver);
    window.addAndMakeVisible (*grid);
    const int x = overview->getWidth();
    transmitter->setTopLeftPosition (x + 150, 0);
    receiver->setTopLeftPosition (x, 150);
    grid->setTopLeftPosition (x + 150, 150);

    juce::Image image (juce::Image::ARGB, window.getWidth(), window.getHeight(), true);
    {
        // The inner scope ends the Graphics object before the image is read and written to disk.
        juce::Graphics g (image);
        g.fillAll (juce::Colours::lightgrey);
        window.paintEntireComponent (g, false);
    }

    // crossing() answers in grid coordinates, so the grid's position in the window is added to
    // find the pixel in the whole picture.
    const auto at = crossing (maker, 1, amp, 1) + grid->getPosition();
    EXPECT_TRUE (near (image.getPixelAt (at.x, at.y), overCrossing (XGUIConstant::C_danteConnectionLinkInProgressColour)));
    const auto routed = crossing (console, 2, amp, 0) + grid->getPosition();
    EXPECT_EQ (image.getPixelAt (routed.x, routed.y), juce::Colours::lime);

    const auto file = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getParentDirectory().getChildFile ("DanteView_Routes.png");
    // A JUCE FileOutputStream continues at the end of an existing file, so an older picture has to
    // be deleted first.
    file.deleteFile();
    juce::FileOutputStream stream (file);
    ASSERT_TRUE (stream.openedOk());
    EXPECT_TRUE (juce::PNGImageFormat().writeImageToStream (image, stream));
    window.removeAllChildren();
}

TEST_F (XDanteEditorsTest, AReceiverWhoseTransmitterWasRenamedShowsAnUnresolvedRouteUntilTheNameComesBack)
{
    using Route = XDanteConnectionDetailContainer::XReceiveRoute;
    grid->XinstantiateContainerGUIComponent();
    report (*amp, 1, "05@Console-A");

    // Where amp's receive marker 1 stands, and a point of its arrow's head.
    juce::Point<int> marker, arrow;

    for (const auto& block : receiver->XgetBlocks())
        if (block.device->mappedPhysicalDevice == amp)
        {
            const int y = block.XgetReceivePosition (1) + XDanteViewEditor::C_channelWidth / 2;
            // Both points lie on the channel's middle line, 8 apart: the first inside the marker,
            // the second on the arrow. They are taken once and reused, since renaming a device
            // does not move its blocks.
            marker = { receiver->getWidth() - 23 + 3, y };
            arrow = { receiver->getWidth() - 23 + 11, y };
        }

    const auto at = crossing (console, 4, amp, 1);
    EXPECT_EQ (receiver->XgetReceiveRoute (device (amp), 1), Route::resolved);
    EXPECT_EQ (pixel (*receiver, marker), XGUIConstant::C_datneConnectionIOConnectedColour);
    EXPECT_EQ (pixel (*receiver, arrow), juce::Colours::lightgrey);
    EXPECT_EQ (pixel (*grid, at), juce::Colours::lime);

    const auto rename = [&] (const juce::String& name)
    {
        // Only the console's name changes. Amp-01 keeps its subscription text "05@Console-A" and
        // reports nothing, so any change in its route comes from matching that text against the
        // current device names.
        console->danteName = name;
        device (console).XdeviceDanteIdentityChangedHandler (name, {}, {});
        pump();
    };

    // The subscription names a device the view no longer has.
    rename ("Console-B");
    EXPECT_EQ (receiver->XgetReceiveRoute (device (amp), 1), Route::unresolved);
    EXPECT_NE (pixel (*receiver, marker), XGUIConstant::C_datneConnectionIOConnectedColour) << "not green";
    EXPECT_EQ (pixel (*receiver, arrow), XDanteVerReceiverEditor::XgetArrowColour (Route::unresolved));
    EXPECT_NE (pixel (*grid, at), juce::Colours::lime) << "no route mark";

    // Restoring the name is enough to resolve the route again; the receiver does not have to
    // subscribe or report a second time.
    rename ("Console-A");
    EXPECT_EQ (receiver->XgetReceiveRoute (device (amp), 1), Route::resolved);
    EXPECT_EQ (pixel (*receiver, marker), XGUIConstant::C_datneConnectionIOConnectedColour);
    EXPECT_EQ (pixel (*grid, at), juce::Colours::lime) << "green again";
}
