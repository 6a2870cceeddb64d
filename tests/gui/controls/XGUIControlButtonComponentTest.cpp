/*
 * Drives button views through direct mouse calls and checks which values they write, when they
 * write them and what they paint. A test sets up a model, builds a view on it, connects the view
 * with goLive() and compares the returned log with the expected writes. Time comes from a clock
 * that the tests advance by hand, shared by the views and the seam, so holds and repeats can be
 * checked exactly.
 */
#include "XWidgetViewTestSupport.h"

#include <base/core/KavrelPropertyID.h>

namespace
{
    struct XGUIControlButtonComponentTest : public XWidgetViewFixture
    {
        XGUIControlButtonComponentTest()
        {
            // The clock is set on the class, not on one view, so it is in place before the first
            // view is made. The seam gets the same clock because the tests subtract clock.now from
            // the times in its log.
            XGUIControlButtonComponent::XsetClock (&clock);
            seam.clock = &clock;
        }

        // clock is a member of this struct and is destroyed right after this body, before the base
        // class is torn down. The views therefore go first, and the class-wide pointer is cleared
        // so that it does not dangle.
        ~XGUIControlButtonComponentTest() override
        {
            // The views wait on the clock until they go.
            views.clear (true);
            XGUIControlButtonComponent::XsetClock (nullptr);
        }

        XControlButtonComponent& button (int type, int min = 0, int max = 1)
        {
            auto* b = makeModel<XControlButtonComponent> (112005, 80, 40);
            b->buttonType = type;
            b->uiMin = min;
            b->uiMax = max;
            bindWide (*b);
            return *b;
        }

        void press (XGUIControlButtonComponent& v)    { v.xcontrolMouseDown (mouse (v, 5, 5, left())); }
        void release (XGUIControlButtonComponent& v)  { v.xcontrolMouseUp (mouse (v, 5, 5, left())); }

        XWidgetViewButtonClock clock;
    };
}

TEST_F (XGUIControlButtonComponentTest, PushWritesItsValueOnRelease)
{
    auto& b = button (1, 0, 10);
    // 7 lies strictly inside 0 to 10, so a write of either end cannot pass for the action value.
    b.actionValue = 7;
    auto* view = makeView<XGUIControlButtonComponent> (b);
    auto& log = goLive (*view);

    press (*view);
    EXPECT_TRUE (view->pressed);
    EXPECT_TRUE (log.values.empty());
    release (*view);
    EXPECT_EQ (log.values, std::vector<int> ({ 7 }));
    EXPECT_FALSE (view->pressed);
}

TEST_F (XGUIControlButtonComponentTest, ToggleFlipsBetweenTheEnds)
{
    struct Row { int current, written; };

    // The last row shows that an in-between value counts as on: 4 goes to 0, as 10 does, and not
    // up to 10.
    for (const auto& row : { Row { 0, 10 }, Row { 10, 0 }, Row { 4, 0 } })
    {
        auto& b = button (4, 0, 10);
        auto* view = makeView<XGUIControlButtonComponent> (b);
        auto& log = goLive (*view, row.current);
        press (*view);
        release (*view);
        EXPECT_EQ (log.values, std::vector<int> ({ row.written })) << row.current;
    }

    // REVERSE changes only what counts as on: the on text shows at the minimum.
    auto& reversed = button (10, 0, 1);
    reversed.reverse = true;
    reversed.onText = "ON";
    reversed.offText = "OFF";
    auto* view = makeView<XGUIControlButtonComponent> (reversed);
    goLive (*view, 0);
    press (*view);
    release (*view);
    // One click from 0 still writes the maximum, so reverse does not turn the direction round.
    EXPECT_EQ (reversed.displayRawValue, 1);
}

TEST_F (XGUIControlButtonComponentTest, MomentaryRepeatsOnTheClock)
{
    struct Row { int hold, repeat; std::vector<int> values; std::vector<juce::int64> times; };
    // Both rows fit one pattern: the on phase lasts the larger of hold and repeat minus hold, the
    // off phase lasts hold. With 100 and 150 the difference of 50 is raised to 100, so the value
    // changes every 100. With 100 and 500 it is on for 400 and off for 100, giving 0, 400, 500 and
    // 900.
    const Row rows[] =
    {
        { 100, 150, { 1, 0, 1, 0, 1 }, { 0, 100, 200, 300, 400 } },
        { 100, 500, { 1, 0, 1, 0 },    { 0, 400, 500, 900 } },
    };

    for (const auto& row : rows)
    {
        auto& b = button (13, 0, 1);
        b.minHoldTime = row.hold;
        b.repeatTime = row.repeat;
        auto* view = makeView<XGUIControlButtonComponent> (b);
        auto& log = goLive (*view);
        // The clock runs on from row to row, so times are measured from here and not from zero.
        const auto start = clock.now;

        press (*view);
        clock.advanceTo (start + row.times.back());

        ASSERT_EQ (log.values, row.values) << row.repeat;

        for (size_t i = 0; i < row.times.size(); ++i)
            EXPECT_EQ (log.times[i] - start, row.times[i]) << row.repeat << " #" << i;

        // The first row stops in its on phase and the second in its off phase; both must settle at
        // the minimum after the release.
        release (*view);
        clock.advanceTo (clock.now + 1000);
        EXPECT_EQ (b.displayRawValue, 0);
    }
}

TEST_F (XGUIControlButtonComponentTest, MomentaryHoldsTheMinimumTime)
{
    auto& b = button (11, 0, 1);
    b.minHoldTime = 100;
    auto* view = makeView<XGUIControlButtonComponent> (b);
    auto& log = goLive (*view);
    const auto start = clock.now;

    press (*view);
    // Let go after 20 of the 100, the value stays at 1. The clock then runs on to 200, and the
    // logged time of 100 shows that the write came when the hold ended, not when the clock
    // stopped.
    clock.advanceTo (start + 20);
    release (*view);
    EXPECT_EQ (log.values, std::vector<int> ({ 1 }));
    clock.advanceTo (start + 200);
    ASSERT_EQ (log.values, std::vector<int> ({ 1, 0 }));
    EXPECT_EQ (log.times[1] - start, 100);

    // REVERSE: the minimum while pressed, the maximum released.
    auto& reversed = button (12, 0, 1);
    reversed.reverse = true;
    auto* other = makeView<XGUIControlButtonComponent> (reversed);
    // A reversed button rests at the maximum, so it goes live at 1. The release must restore 1 at
    // once, with no further advance of the clock.
    goLive (*other, 1);
    press (*other);
    EXPECT_EQ (reversed.displayRawValue, 0);
    clock.advanceTo (clock.now + 60);
    release (*other);
    EXPECT_EQ (reversed.displayRawValue, 1);
}

TEST_F (XGUIControlButtonComponentTest, AHeldValueIsReleasedWhenTheViewGoes)
{
    auto& b = button (13, 0, 1);
    b.minHoldTime = 100;
    auto* view = makeView<XGUIControlButtonComponent> (b);
    goLive (*view);
    press (*view);
    EXPECT_EQ (b.displayRawValue, 1);
    // No release is sent: leaving operate mode must itself write the minimum, or the pressed value
    // would stay.
    view->XsetGUIOperatingMode (XGUI_MODE_EDIT, true);
    EXPECT_EQ (b.displayRawValue, 0);

    auto& c = button (13, 0, 1);
    auto* gone = makeView<XGUIControlButtonComponent> (c);
    goLive (*gone);
    press (*gone);
    EXPECT_EQ (c.displayRawValue, 1);
    // This deletes the view in the middle of a press, so gone must not be used afterwards. The
    // model c survives and shows the value written on the way out.
    views.removeObject (gone);
    EXPECT_EQ (c.displayRawValue, 0);
    // Covers both views: a wait left behind could call into a view that is gone or no longer
    // operating.
    EXPECT_TRUE (clock.waits.empty());
}

TEST_F (XGUIControlButtonComponentTest, InactiveButtonsIgnoreTheMouse)
{
    auto& b = button (4, 0, 1);
    b.nonControllable = true;
    auto* view = makeView<XGUIControlButtonComponent> (b);
    auto& log = goLive (*view);
    press (*view);
    EXPECT_FALSE (view->pressed);
    release (*view);
    EXPECT_TRUE (log.values.empty());
}

TEST_F (XGUIControlButtonComponentTest, ImagesComeFromTheProjectOrTheBlankPicture)
{
    auto& b = button (7);
    b.offImageName = "NoSuchPicture.png";
    auto* view = makeView<XGUIControlButtonComponent> (b);
    ASSERT_TRUE (view->offImage.isValid());              // the blank picture

    // A named file is read only on a property edit, and only a decodable one.
    const auto picture = juce::File::createTempFile (".png");
    const auto text = juce::File::createTempFile (".png");
    {
        juce::Image image (juce::Image::ARGB, 30, 20, true);
        // The inner scope closes the stream, so the whole file is written before its name is
        // handed to the view.
        juce::FileOutputStream out (picture);
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, out));
    }
    ASSERT_TRUE (text.replaceWithText ("not a picture"));

    juce::var name (text.getFullPathName());
    // True here does not mean that the picture was accepted: the undecodable file leaves the
    // model's image data empty.
    EXPECT_TRUE (view->XupdatePropertyAttributes (KPROP_OFF_IMAGE_NAME, name));
    EXPECT_TRUE (b.XgetImageData().isEmpty());

    name = picture.getFullPathName();
    EXPECT_TRUE (view->XupdatePropertyAttributes (KPROP_OFF_IMAGE_NAME, name));
    EXPECT_FALSE (b.XgetImageData().isEmpty());
    EXPECT_FALSE (b.offImageChanged);
    view->XobtainDataFromModel();
    EXPECT_EQ (view->offImage.getWidth(), 30);

    picture.deleteFile();
    text.deleteFile();
}

TEST_F (XGUIControlButtonComponentTest, AProjectGifIsNeverDecodedAndGivesTheBlankPicture)
{
    // A one-pixel GIF: the framework's GIF decoder reads before its buffer on it.
    static const unsigned char gif[] = {
        0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00,
        0xff, 0xff, 0xff, 0x21, 0xf9, 0x04, 0x01, 0x00, 0x00, 0x00, 0x00, 0x2c, 0x00, 0x00, 0x00, 0x00,
        0x01, 0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3b };

    const auto blank = XGUIControlButtonComponent::XdecodeButtonPicture ({}, {});
    ASSERT_TRUE (blank.isValid());
    // Only bounds are compared below, so the blank picture must be wider than one pixel to be told
    // from a decoded GIF.
    ASSERT_GT (blank.getWidth(), 1);

    const auto shown = XGUIControlButtonComponent::XdecodeButtonPicture (juce::MemoryBlock (gif, sizeof (gif)), "Picture.gif");
    EXPECT_EQ (shown.getBounds(), blank.getBounds());
}

TEST_F (XGUIControlButtonComponentTest, AVeiledSwitchShowsNeitherOfItsStatesLit)
{
    // Each case is two views of one design that differ only in the state
    // they would show: a projector's On and Off (push buttons of values 1
    // and 0, or a radio group's two choices) at the value 0, and a toggle at
    // 0 and at 1. While the device has not spoken both sides paint alike;
    // once it has, they paint apart.
    struct Case { const char* what; int kind; bool radio; int firstAction, secondAction, firstValue, secondValue; };
    // Action values of -1 mark the toggles, whose two sides differ by the value they go live with.
    // In the other rows both sides stand at 0, so the side with action value 0 is the chosen one
    // and the side with 1 is not.
    const Case cases[] = {
        { "push pair", 1, false, 1, 0, 0, 0 },     { "colour push pair", 2, false, 1, 0, 0, 0 },
        { "round push pair", 3, false, 1, 0, 0, 0 }, { "custom push pair", 9, false, 1, 0, 0, 0 },
        { "radio pair", 12, true, 1, 0, 0, 0 },     { "toggle", 4, false, -1, -1, 0, 1 },
        { "colour toggle", 5, false, -1, -1, 0, 1 }, { "round toggle", 6, false, -1, -1, 0, 1 },
        { "custom toggle", 10, false, -1, -1, 0, 1 },
    };

    auto differing = [] (const juce::Image& a, const juce::Image& b)
    {
        int count = 0;

        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                count += a.getPixelAt (x, y) != b.getPixelAt (x, y) ? 1 : 0;

        return count;
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        XGUIControlComponent* sides[2] = {};

        for (int side = 0; side < 2; ++side)
        {
            XControlBaseComponent* control = nullptr;

            if (c.radio)
            {
                auto* dial = makeModel<XControlDialComponent> (112000, 80, 40);
                dial->dialType = c.kind;
                dial->uiMin = 0;
                dial->uiMax = 1;
                dial->radioLabel = "On";
                bindWide (*dial);
                control = dial;
            }
            else
            {
                auto& b = button (c.kind);
                b.offText = c.firstAction >= 0 ? "On" : "Off";
                b.onText = "On";
                b.offColour = "darkred";
                control = &b;
            }

            control->compColourName = "green";
            control->actionValue = side == 0 ? c.firstAction : c.secondAction;
            sides[side] = c.radio ? static_cast<XGUIControlComponent*> (makeView<XGUIControlDialComponent> (*control))
                                  : makeView<XGUIControlButtonComponent> (*control);
            ASSERT_NE (sides[side], nullptr);
            // The flag is down while the view goes live, so the control starts without a value
            // from the device and the cover stays on. It is raised again straight afterwards.
            seam.valueReceived = false;
            goLive (*sides[side], side == 0 ? c.firstValue : c.secondValue);
            seam.valueReceived = true;
            ASSERT_NE (sides[side]->offlineCover, nullptr);
            ASSERT_EQ (sides[side]->offlineCover->getParentComponent(), sides[side]);
        }

        EXPECT_EQ (differing (paintView (*sides[0]), paintView (*sides[1])), 0);

        // The device answers with the value each side stands at.
        for (int side = 0; side < 2; ++side)
        {
            auto* control = sides[side]->xgetControlModel();
            // Setting received by hand and then synchronising the model stands for the device's
            // answer; this is what takes the cover off.
            dynamic_cast<XWidgetViewProxy*> (control->proxies.getFirst())->received = true;
            control->XsynchronizeWithProxyDSPValue();
            ASSERT_EQ (sides[side]->offlineCover->getParentComponent(), nullptr);
        }

        EXPECT_GT (differing (paintView (*sides[0]), paintView (*sides[1])), 100);
    }
}
