/*
 * Exercises the plain XTitleBar: where its buttons and slider stand, what they report, how it
 * answers the mouse and how it is drawn. A fixture registers a recording listener, and the tests
 * compare the strings it collects in order. Mouse calls are recorded at once, whereas triggered
 * clicks and slider changes arrive only when XpumpMessages runs the message loop. Buttons and the
 * slider are hidden and shown again as the same objects, so pointers to them stay usable through a
 * test.
 */
#include "../XTitleBarTestSupport.h"

#include "KavrelTestSupport.h"

#include <gtest/gtest.h>

using TitleBarReports = std::vector<std::string>;

namespace
{
    // JUCE is initialised first because the bar is a component. The listener is destroyed before
    // the bar, so the destructor takes it off the list while both still exist.
    struct TitleBarTest : public ::testing::Test
    {
        TitleBarTest()
        {
            bar.XaddTitleBarListener (&listener);
        }

        ~TitleBarTest() override
        {
            bar.listeners.removeFirstMatchingValue (&listener);
        }

        juce::ScopedJuceInitialiser_GUI gui;
        XTitleBar bar;
        XRecordingTitleBarListener listener;
    };

    const juce::ModifierKeys leftButton (juce::ModifierKeys::leftButtonModifier);
    const juce::ModifierKeys rightButton (juce::ModifierKeys::rightButtonModifier);
}

//==============================================================================
TEST_F (TitleBarTest, LaysButtonsOutFromTheRightAndTheSliderBeforeThem)
{
    // Buttons are 13 px wide and stand 14 px apart, the first 1 px from the right edge: 200 - 14 =
    // 186, then 172. The slider ends 1 px before the leftmost button, 101 + 70 = 171 and 40 + 57 =
    // 97.
    struct Case { int width; std::vector<KavrelTitleBarButtons> buttons; std::vector<int> xs; juce::Rectangle<int> slider; };
    const Case cases[] =
    {
        { 200, { TITLE_BUTTON_CLOSE, TITLE_BUTTON_MAXIMIZE },                    { 186, 172 },      { 101, 1, 70, 10 } },
        { 140, { TITLE_BUTTON_CLOSE, TITLE_BUTTON_SAVE, TITLE_BUTTON_DEVICE_RESOURCE }, { 126, 112, 98 }, { 40, 1, 57, 10 } },
    };

    for (const auto& c : cases)
    {
        XTitleBar titleBar;
        titleBar.setSize (c.width, 15);

        for (auto b : c.buttons)
            titleBar.XshowButton (b);

        titleBar.XshowSlider();
        // setSize ran while the bar was still without buttons and slider, so the layout is run
        // once more by hand.
        titleBar.resized();

        for (size_t i = 0; i < c.buttons.size(); ++i)
            EXPECT_EQ (titleBar.XgetButton (c.buttons[i])->getBounds(), juce::Rectangle<int> (c.xs[i], 1, 13, 13));

        EXPECT_EQ (titleBar.XgetSlider()->getBounds(), c.slider);
    }
}

TEST_F (TitleBarTest, HiddenButtonKeepsItsGapUntilRelaidOut)
{
    bar.setSize (200, 15);
    bar.XshowButton (TITLE_BUTTON_CLOSE);
    bar.XshowButton (TITLE_BUTTON_MAXIMIZE);
    bar.resized();
    auto* maximize = bar.XgetButton (TITLE_BUTTON_MAXIMIZE);

    bar.XhideButton (TITLE_BUTTON_CLOSE);
    EXPECT_FALSE (bar.XgetButton (TITLE_BUTTON_CLOSE)->isVisible());
    // Hiding alone does not move the neighbours. Only the next layout lets maximize take the free
    // place at 186.
    EXPECT_EQ (maximize->getX(), 172);

    bar.resized();
    EXPECT_EQ (maximize->getX(), 186);

    // Showing again reuses the object; a second show changes nothing.
    auto* close = bar.XgetButton (TITLE_BUTTON_CLOSE);
    bar.XshowButton (TITLE_BUTTON_CLOSE);
    bar.XshowButton (TITLE_BUTTON_CLOSE);
    bar.resized();
    EXPECT_EQ (bar.XgetButton (TITLE_BUTTON_CLOSE), close);
    EXPECT_TRUE (close->isVisible());
    EXPECT_EQ (bar.getNumChildComponents(), 2);
    EXPECT_EQ (maximize->getX(), 172);
}

TEST_F (TitleBarTest, ButtonsCarryTheirImagesAndToolTips)
{
    struct Case { KavrelTitleBarButtons button; const char* tooltip; };
    const Case cases[] =
    {
        { TITLE_BUTTON_CLOSE,           "Close Window" },
        { TITLE_BUTTON_SAVE,            "Save Project" },
        { TITLE_BUTTON_PIN,             "" },
        { TITLE_BUTTON_PINNED,          "" },
        { TITLE_BUTTON_TILE,            "Arrange opened windows in Tile mode\n(Available only when opened windows is less than or equal to 4)" },
        { TITLE_BUTTON_TILE_RESUME,     "Resume opened windows from Tile mode back to normal mode" },
        { TITLE_BUTTON_MUTE,            "Mute All Devices in project" },
        { TITLE_BUTTON_UNMUTE,          "Unmute All Devices in project" },
        { TITLE_BUTTON_MAXIMIZE,        "Maximize Window" },
        { TITLE_BUTTON_MINIMIZE,        "Minimize Window" },
        { TITLE_BUTTON_RESUME,          "Resume Window" },
        { TITLE_BUTTON_DEVICE_RESOURCE, "Device Resource Monitor" },
    };

    for (const auto& c : cases)
    {
        bar.XshowButton (c.button);
        auto* button = bar.XgetButton (c.button);
        ASSERT_NE (button, nullptr) << c.button;
        EXPECT_EQ (button->getTooltip(), c.tooltip);
        EXPECT_EQ (button->getBounds().getWidth(), 13);

        const auto image = button->getNormalImage();
        ASSERT_TRUE (image.isValid());
        // The device resource image is the one that is not square, though its button is 13 px wide
        // like the others.
        EXPECT_EQ (image.getWidth(), c.button == TITLE_BUTTON_DEVICE_RESOURCE ? 23 : 20);
        EXPECT_EQ (image.getHeight(), 20);
    }

    // No image in the plain bar, or no button at all.
    for (int value : { 11, 12, 14, -1 })
    {
        bar.XshowButton ((KavrelTitleBarButtons) value);
        EXPECT_EQ (bar.XgetButton (value), nullptr);
    }

    // One child for each of the twelve rows above, so the four values without a button added
    // nothing. The plain bar also keeps both buttons of a pair, such as mute and unmute, side by
    // side.
    EXPECT_EQ (bar.getNumChildComponents(), 12);
}

TEST_F (TitleBarTest, ClicksReportTheButtonNumber)
{
    XLogCapture log;
    bar.XshowButton (TITLE_BUTTON_TILE_RESUME);
    bar.XshowButton (TITLE_BUTTON_DEVICE_RESOURCE);

    // triggerClick only posts the click. Both are delivered by the pump, in the order they were
    // triggered.
    bar.XgetButton (TITLE_BUTTON_DEVICE_RESOURCE)->triggerClick();
    bar.XgetButton (TITLE_BUTTON_TILE_RESUME)->triggerClick();
    XpumpMessages();

    // A button the bar does not own and a null pointer are both tolerated: neither is reported,
    // and the log carries the message.
    juce::TextButton stranger;
    bar.buttonClicked (&stranger);
    bar.buttonClicked (nullptr);

    EXPECT_EQ (listener.reports, (TitleBarReports { "button 13", "button 5" }));
    EXPECT_TRUE (log.contains ("XTitleBar::buttonClicked: Unknown Button clicked!"));
}

TEST_F (TitleBarTest, SliderScaleIsClampedAndReportedFromTheMessageLoop)
{
    bar.XsetSliderScale (0.1);
    EXPECT_DOUBLE_EQ (bar.XgetSliderScale(), 0.3);
    bar.XsetSliderScale (2.0);
    EXPECT_DOUBLE_EQ (bar.XgetSliderScale(), 1.0);
    bar.XsetSliderScale (0.5);
    EXPECT_DOUBLE_EQ (bar.XgetSliderScale(), 0.5);
    // No slider has been shown so far. The scale is limited to 0.3 to 1.0 and kept, but there is
    // nothing to report even after pumping.
    XpumpMessages();
    EXPECT_TRUE (listener.reports.empty());

    // The first show resets the scale to 1.0 and reports it once, later.
    bar.XshowSlider();
    EXPECT_DOUBLE_EQ (bar.XgetSliderScale(), 1.0);
    EXPECT_TRUE (listener.reports.empty());
    XpumpMessages();
    EXPECT_EQ (listener.reports, (TitleBarReports { "zoom 1.00" }));

    auto* slider = bar.XgetSlider();
    EXPECT_EQ (slider->getSliderStyle(), juce::Slider::LinearHorizontal);
    EXPECT_EQ (slider->getTextBoxPosition(), juce::Slider::NoTextBox);
    EXPECT_DOUBLE_EQ (slider->getMinimum(), 0.3);
    EXPECT_DOUBLE_EQ (slider->getMaximum(), 1.0);
    EXPECT_DOUBLE_EQ (slider->getInterval(), 0.01);

    listener.reports.clear();
    bar.XsetSliderScale (0.1);
    EXPECT_TRUE (listener.reports.empty());
    XpumpMessages();
    EXPECT_EQ (listener.reports, (TitleBarReports { "zoom 0.30" }));

    listener.reports.clear();
    // The scale already stands at the 0.3 that 0.1 was limited to, so this is no change and brings
    // no report.
    bar.XsetSliderScale (0.3);
    XpumpMessages();
    EXPECT_TRUE (listener.reports.empty());

    bar.XhideSlider();
    EXPECT_FALSE (slider->isVisible());
    bar.XshowSlider();
    EXPECT_EQ (bar.XgetSlider(), slider);
    // Only the first show resets the scale to 1.0; a later one keeps what was set.
    EXPECT_DOUBLE_EQ (bar.XgetSliderScale(), 0.3);
}

TEST_F (TitleBarTest, LeftPressSelectsAndDragsRightPressDoesNothing)
{
    bar.setSize (200, 15);

    bar.mouseDown (XmakeMouseEvent (bar, { 5, 5 }, { 5, 5 }, rightButton));
    bar.mouseDrag (XmakeMouseEvent (bar, { 25, 9 }, { 5, 5 }, rightButton));
    bar.mouseUp (XmakeMouseEvent (bar, { 25, 9 }, { 5, 5 }, rightButton));
    EXPECT_TRUE (listener.reports.empty());
    EXPECT_FALSE (bar.XisSelected());

    bar.mouseDown (XmakeMouseEvent (bar, { 5, 5 }, { 5, 5 }, leftButton));
    EXPECT_TRUE (bar.XisSelected());
    // Offsets from the press are reported in whole pixels, rounded to the nearest: 0.6 gives 1,
    // 20.2 gives 20 and -3.6 gives -4. Cutting the fraction off would give 0 and -3.
    bar.mouseDrag (XmakeMouseEvent (bar, { 5.6f, 5 }, { 5, 5 }, leftButton));
    bar.mouseDrag (XmakeMouseEvent (bar, { 25.2f, 1.4f }, { 5, 5 }, leftButton));
    bar.mouseUp (XmakeMouseEvent (bar, { 25, 9 }, { 5, 5 }, leftButton));

    // Nothing is pumped, so these reports are made inside the mouse calls. The start is reported
    // once, however many drags follow.
    EXPECT_EQ (listener.reports, (TitleBarReports { "selected", "dragStart", "drag 1,0", "drag 20,-4", "dragEnd" }));

    bar.XsetSelected (false);
    EXPECT_FALSE (bar.XisSelected());
}

TEST_F (TitleBarTest, ReportsGoFromTheLastListenerToTheFirstAndSurviveRemoval)
{
    // Takes itself off the list in the middle of a report, after recording it.
    struct Leaving : public XRecordingTitleBarListener
    {
        XTitleBar* owner = nullptr;
        void XtitleButtonActionHandler (int b) override
        {
            XRecordingTitleBarListener::XtitleButtonActionHandler (b);
            owner->listeners.removeFirstMatchingValue (this);
        }
    };

    std::vector<std::string> order;
    struct Named : public XRecordingTitleBarListener
    {
        std::vector<std::string>* order = nullptr;
        std::string name;
        void XtitleButtonActionHandler (int) override { order->push_back (name); }
    };

    Named first, last;
    first.order = last.order = &order;
    first.name = "first";
    last.name = "last";
    Leaving leaving;
    leaving.owner = &bar;

    bar.XaddTitleBarListener (&first);
    bar.XaddTitleBarListener (&leaving);
    bar.XaddTitleBarListener (&last);
    bar.XaddTitleBarListener (&first);      // already there: not added twice
    // The fixture's own listener is at index 0, followed by first, leaving and last.
    EXPECT_EQ (bar.listeners.size(), 4);

    bar.XshowButton (TITLE_BUTTON_CLOSE);
    bar.XgetButton (TITLE_BUTTON_CLOSE)->triggerClick();
    XpumpMessages();

    // Going backwards makes the removal harmless. When leaving drops out at index 2, only last
    // moves down, and it has already been told; first and the fixture's listener keep their
    // places. Going forwards, last would slip into the freed place and could be skipped.
    EXPECT_EQ (order, (TitleBarReports { "last", "first" }));
    EXPECT_EQ (leaving.reports, (TitleBarReports { "button 0" }));
    EXPECT_EQ (listener.reports, (TitleBarReports { "button 0" }));
    EXPECT_EQ (bar.listeners.size(), 3);

    // These two are locals and end before the bar does, so they are taken off here. leaving has
    // already removed itself.
    bar.listeners.removeFirstMatchingValue (&first);
    bar.listeners.removeFirstMatchingValue (&last);
}

TEST_F (TitleBarTest, UnselectedBarIsWashedOutAndTheTitleIsWhite)
{
    bar.setSize (200, 15);
    const auto grey = juce::Colours::darkgrey;
    const auto washed = grey.overlaidWith (juce::Colour (0x80FFFFFF));

    auto image = XsnapshotOf (bar);
    const auto veiled = image.getPixelAt (100, 7);
    // Blending with half-transparent white may round either way, so each channel may be off by
    // one.
    EXPECT_NEAR (veiled.getRed(), washed.getRed(), 1);
    EXPECT_NEAR (veiled.getGreen(), washed.getGreen(), 1);
    EXPECT_NEAR (veiled.getBlue(), washed.getBlue(), 1);

    bar.XsetSelected (true);
    image = XsnapshotOf (bar);
    // Selected, the bar shows its bare colour, which has to match exactly.
    EXPECT_EQ (image.getPixelAt (100, 7).getARGB(), grey.getARGB());

    int white = 0;
    bar.XsetTitle ("Main");
    image = XsnapshotOf (bar);

    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 60; ++x)
            white += image.getPixelAt (x, y).getARGB() == 0xFFFFFFFF ? 1 : 0;

    // The edges of the letters blend with the grey, so it is enough that some pixels are pure
    // white. The grey bar has none of its own.
    EXPECT_GT (white, 0);
    EXPECT_EQ (bar.XgetTitle(), "Main");

    bar.XsetTitleBarColour (juce::Colour (0xFF102030));
    // The bar is still selected, so the new colour is seen without the veil, and column 150 is
    // well clear of the title.
    EXPECT_EQ (XsnapshotOf (bar).getPixelAt (150, 7).getARGB(), 0xFF102030u);
}
