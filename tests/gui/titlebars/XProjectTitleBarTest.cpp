/*
 * Drives the project, Lua editor and tab title bars and checks their layout, texts, colours and
 * reports. The fixture builds a project bar 1000 px wide with a recording listener, whose list of
 * strings the report tests compare. Two kinds of report have to be kept apart: a direct
 * buttonClicked call is recorded at once, while the preset box's report after a rebuild and the
 * slider's zoom wait for XpumpMessages. Drawing is checked by reading single pixels or the text's
 * dark columns from a snapshot.
 */
#include "../XScopedLanguage.h"
#include "../XTitleBarTestSupport.h"

#include <gui/lookandfeel/XLookAndFeel.h>
#include <gui/text/XLabelText.h>
#include <gui/titlebars/XLuaEditorTitleBar.h>
#include <gui/titlebars/XProjectTitleBar.h>
#include <gui/titlebars/XTabSelectionTitleBar.h>

#include <base/settings/XSystemSetting.h>
#include "KavrelTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using ProjectTitleBarReports = std::vector<std::string>;

namespace
{
    // The order of the members matters. JUCE has to be initialised before the bar, a component, is
    // built, and it is shut down only after the bar is gone. The settings also come before the
    // bar, which reads them while it is being constructed.
    struct ProjectTitleBarTest : public ::testing::Test
    {
        ProjectTitleBarTest()
        {
            bar.XaddTitleBarListener (&listener);
            bar.setSize (1000, 30);
        }

        ~ProjectTitleBarTest() override
        {
            // The listener is declared after the bar and so is destroyed before it. Without this
            // removal the bar would hold a dangling pointer for the rest of its life.
            bar.listeners.removeFirstMatchingValue (&listener);
        }

        /** 200 slots, the given ones used. */
        void usePresets (std::initializer_list<std::pair<int, const char*>> used)
        {
            for (auto& [slot, name] : used)
            {
                texts[slot] = name;
                // The bar is given pointers into texts. Slots that are not named stay null, which
                // means unused, and slots from an earlier call stay filled.
                names[slot] = &texts[slot];
            }
        }

        juce::ScopedJuceInitialiser_GUI gui;
        XScopedSettings settings;
        XProjectTitleBar bar;
        XRecordingTitleBarListener listener;
        juce::String texts[200];
        juce::String* names[200] = {};
    };

    /** The wider caption's text in the bar's font, in the current language. */
    int xCaptionTextWidth()
    {
        // The width is rounded up, so a caption of 120.2 px asks for 121 and is not cut. It
        // depends on the current language and has to be measured again after a switch.
        const juce::Font font (XLookAndFeel::C_fontSizeLarge);
        return (int) std::ceil (juce::jmax (font.getStringWidthFloat (XLabelText::XgetText (XLABEL_NO_ACTIVE_PRESET)),
                                            font.getStringWidthFloat (XLabelText::XgetText (XLABEL_ACTIVE_PRESET))));
    }

    // Gives each item as "id:text". A preset's id is its slot plus one, because JUCE keeps id 0
    // for "nothing selected"; slot 5 is therefore item 6, and 201 is the item for no preset.
    juce::StringArray itemsOf (juce::ComboBox& box)
    {
        juce::StringArray items;

        for (int i = 0; i < box.getNumItems(); ++i)
            items.add (juce::String (box.getItemId (i)) + ":" + box.getItemText (i));

        return items;
    }
}

//==============================================================================
TEST_F (ProjectTitleBarTest, LaysOutItsChildrenFromTheWidth)
{
    bar.XshowButton (TITLE_BUTTON_SAVE);
    bar.XshowButton (TITLE_BUTTON_MUTE);
    bar.XshowSlider();
    bar.resized();

    // The close button starts 17 px from the right edge, 1000 - 17 = 983, and the save button
    // another 27 px to the left, at 956.
    EXPECT_EQ (bar.XgetImageButton (TITLE_BUTTON_CLOSE).getBounds(), juce::Rectangle<int> (983, 2, 15, 15));
    EXPECT_EQ (bar.XgetImageButton (TITLE_BUTTON_SAVE).getBounds(), juce::Rectangle<int> (956, 2, 25, 25));
    // "No Active Preset :" is wider than the 90 px the caption has at this
    // width: the online button and the mute button right of it give way.
    const int caption = xCaptionTextWidth();
    ASSERT_GT (caption, 90);
    // The 30 px between the online button and the caption are a gap of 5, the mute button's 20 and
    // another gap of 5.
    const int onlineRight = 650 - caption - 30;
    EXPECT_EQ (bar.XgetPresetCaptionArea(), juce::Rectangle<int> (650 - caption, 5, caption, 20));
    EXPECT_EQ (bar.XgetImageButton (TITLE_BUTTON_MUTE).getBounds(), juce::Rectangle<int> (onlineRight + 5, 5, 20, 20));
    const auto online = bar.XgetOnlineButton().getBounds();
    // The button may be wider than 120 px to hold its text, so the width is taken out of this
    // comparison and only the vertical place is fixed. The right edge and the least width are
    // checked separately.
    EXPECT_EQ (online.withWidth (120), juce::Rectangle<int> (online.getX(), 5, 120, 20));
    EXPECT_EQ (online.getRight(), onlineRight);
    EXPECT_GE (online.getWidth(), 120);
    EXPECT_EQ (bar.XgetPresetBox().getBounds(), juce::Rectangle<int> (660, 5, 150, 20));
    EXPECT_EQ (bar.XgetModeLabel().getBounds(), juce::Rectangle<int> (10, 5, 160, 20));
    EXPECT_EQ (bar.XgetSlider()->getBounds(), juce::Rectangle<int> (825, 5, 100, 10));

    // The plate spans (180, 3, 640, 23): white offline, pink online.
    bar.XsetTitleBarColour (juce::Colour (0xFF203040));
    auto image = XsnapshotOf (bar);
    // The plate ends at row 3 + 23 = 26 and begins at column 180. Row 27 and column 178 therefore
    // show the bar's own colour, while row 24 is still on the plate.
    EXPECT_EQ (image.getPixelAt (200, 27).getARGB(), 0xFF203040u);
    EXPECT_EQ (image.getPixelAt (178, 15).getARGB(), 0xFF203040u);
    EXPECT_EQ (image.getPixelAt (200, 24).getARGB(), 0xFFFFFFFFu);

    bar.XsetOnlineState (true);
    image = XsnapshotOf (bar);
    EXPECT_EQ (image.getPixelAt (200, 24).getARGB(), juce::Colours::pink.getARGB());
}

TEST_F (ProjectTitleBarTest, TheCaptionShowsWholeAndClearOfItsNeighboursAtEveryWidth)
{
    bar.XshowButton (TITLE_BUTTON_SAVE);
    bar.XshowSlider();
    const int caption = xCaptionTextWidth();

    // The project bars of 1366, 1920 and 2560 px screens beside the two side
    // panels, and one that is wide enough for the places as they are.
    for (const int width : { 862, 1000, 1416, 2056 })
    {
        bar.setSize (width, 30);
        // The cast cuts the fraction off: 862 * 0.18 = 155.16 gives 155. Rounding instead would
        // move the expected places by a pixel at widths such as 1416, where 254.88 has to give
        // 254.
        const int m = (int) ((float) width * 0.18f);
        // What is left for the caption between a centred 120 px button and the preset box. At 862
        // this is 371 - 155 - 170 = 46 px, at 1000 it is 90 and at 2056 it is 428. A caption that
        // needs more pushes the online button to the left.
        const int room = (width - 120) / 2 - m - 170;
        const auto area = bar.XgetPresetCaptionArea();
        const auto online = bar.XgetOnlineButton().getBounds();

        EXPECT_GE (area.getWidth(), caption) << width;
        // At 862 the caption ends at 491 + 46 = 537. This edge stays put when the text needs more
        // room, so the caption grows only to the left.
        EXPECT_EQ (area.getRight(), (width + 120) / 2 + juce::jmax (room, 0)) << width;
        EXPECT_LE (area.getRight() + 10, bar.XgetPresetBox().getX()) << width;
        // Measured from where the text begins and not from the area's left edge, because the area
        // may be wider than its text.
        EXPECT_LE (online.getRight() + 5, area.getRight() - caption) << width;
        EXPECT_LE (bar.XgetTitleArea().getRight() + 5, online.getX()) << width;
        EXPECT_GT (bar.XgetTitleArea().getWidth(), 0) << width;

        // Where the caption has its room, the button stands centred.
        if (room >= caption)
            EXPECT_EQ (online, juce::Rectangle<int> ((width - online.getWidth()) / 2, 5, online.getWidth(), 20)) << width;
    }
}

namespace
{
    /** The first and last columns of image (left of and right of a 3 px border
        kept clear of the button's outline) holding a dark pixel: the text's
        ink, the button's and the plate's colours being all light or red. */
    juce::Range<int> inkColumns (const juce::Image& image)
    {
        // -1 stands for no dark column found yet, since 0 would be a valid column number.
        int first = -1, last = -1;

        for (int x = 3; x < image.getWidth() - 3; ++x)
            for (int y = 3; y < image.getHeight() - 3; ++y)
            {
                const auto c = image.getPixelAt (x, y);

                // All three channels have to be dark. The offline button's red, 255, 0, 0, is low
                // in green and blue and is kept out by its red channel alone.
                if (c.getRed() < 100 && c.getGreen() < 100 && c.getBlue() < 100)
                {
                    if (first < 0)
                        first = x;

                    last = x;
                    // One dark pixel is enough for a column, so the rest of it need not be read.
                    break;
                }
            }

        // A juce::Range leaves out its end, hence the + 1: ink in columns 12 to 40 gives 12 to 41,
        // a length of 29. An image without ink gives an empty range.
        return first < 0 ? juce::Range<int>() : juce::Range<int> (first, last + 1);
    }

    /** The ink of text drawn whole and unsqueezed in font. */
    int inkWidthOf (const juce::String& text, const juce::Font& font)
    {
        // The text starts at column 10 and the image is 20 px wider than it. That leaves about 10
        // px on both sides, more than the 3 px border that inkColumns skips.
        juce::Image image (juce::Image::ARGB, (int) font.getStringWidthFloat (text) + 20, 30, true);
        juce::Graphics g (image);
        // The new image is transparent, and a transparent pixel has zero in every colour channel.
        // Without the white fill inkColumns would take the whole background for ink.
        g.fillAll (juce::Colours::white);
        g.setColour (juce::Colours::black);
        g.setFont (font);
        g.drawSingleLineText (text, 10, 20);
        return inkColumns (image).getLength();
    }
}

TEST_F (ProjectTitleBarTest, TheOnlineButtonShowsItsTextWholeInEveryLanguage)
{
    XLookAndFeel look;
    look.XpickPerferredFonts();
    juce::LookAndFeel::setDefaultLookAndFeel (&look);

    auto& button = bar.XgetOnlineButton();
    // inkColumns finds only dark pixels, so the text is made black for both toggle states.
    button.setColour (juce::TextButton::textColourOffId, juce::Colours::black);
    button.setColour (juce::TextButton::textColourOnId, juce::Colours::black);
    bar.XshowButton (TITLE_BUTTON_SAVE);
    bar.XshowSlider();

    // Every interface language (Italian shows English), on the project bars of
    // 1366 and 1920 px screens beside the two side panels.
    for (const int language : { 0, 1, 2, 3, 5, 6 })
    {
        const XScopedLanguage scoped (language);

        for (const int width : { 862, 1416 })
        {
            // JUCE lays a component out again only when its size changes. The two widths
            // alternate, also from one language to the next, so each call runs the layout in the
            // language of this round.
            bar.setSize (width, 30);

            for (const bool online : { false, true })
            {
                bar.XsetOnlineState (online);
                // Read only after the state is set, because XsetOnlineState is what gives the
                // button its text.
                const auto text = button.getButtonText();
                // The reference text has to be drawn in the very font the look picks for a button
                // of this height, or the two ink widths could not be compared.
                const auto font = look.getTextButtonFont (button, button.getHeight());
                const auto ink = inkColumns (XsnapshotOf (button));
                const auto where = juce::String (language) + " " + juce::String (width) + " " + text;

                ASSERT_FALSE (ink.isEmpty()) << where;
                // A squeezed or shortened text would have clearly less ink than the reference. The
                // 2 px allow for letters that start at a different fraction of a pixel.
                EXPECT_NEAR (ink.getLength(), inkWidthOf (text, font), 2) << where;
                EXPECT_LE (bar.XgetTitleArea().getRight() + 5, button.getX()) << where;
                EXPECT_LE (button.getRight() + 5, bar.XgetPresetCaptionArea().getRight() - xCaptionTextWidth()) << where;
            }
        }
    }

    // look is local to this test while the bar belongs to the fixture and lives longer, so the
    // default is put back before look goes.
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}

TEST_F (ProjectTitleBarTest, ShowingAButtonOfAPairRemovesTheOther)
{
    // XgetImageButton also returns buttons that are not on the bar, so being shown is judged by
    // the parent.
    auto isChild = [this] (KavrelTitleBarButtons b) { return bar.XgetImageButton (b).getParentComponent() == &bar; };

    EXPECT_TRUE (isChild (TITLE_BUTTON_CLOSE));
    EXPECT_FALSE (isChild (TITLE_BUTTON_SAVE));

    bar.XshowButton (TITLE_BUTTON_TILE);
    bar.XshowButton (TITLE_BUTTON_TILE_RESUME);
    EXPECT_FALSE (isChild (TITLE_BUTTON_TILE));
    EXPECT_TRUE (isChild (TITLE_BUTTON_TILE_RESUME));

    bar.XshowButton (TITLE_BUTTON_MUTE);
    bar.XshowButton (TITLE_BUTTON_UNMUTE);
    EXPECT_FALSE (isChild (TITLE_BUTTON_MUTE));
    EXPECT_TRUE (isChild (TITLE_BUTTON_UNMUTE));
    bar.XshowButton (TITLE_BUTTON_MUTE);
    EXPECT_TRUE (isChild (TITLE_BUTTON_MUTE));
    EXPECT_FALSE (isChild (TITLE_BUTTON_UNMUTE));

    // The cursor of save, tile and tile resume skips removed buttons.
    bar.XshowButton (TITLE_BUTTON_SAVE);
    // Save stands at 956 and tile resume 25 px to its left, at 931. The removed tile button takes
    // no place in between.
    EXPECT_EQ (bar.XgetImageButton (TITLE_BUTTON_TILE_RESUME).getX(), 931);
    bar.XhideButton (TITLE_BUTTON_SAVE);
    EXPECT_FALSE (isChild (TITLE_BUTTON_SAVE));
    // Tile resume moves into the free place at once, with no call to resized. A plain XTitleBar
    // keeps the gap until it is laid out again.
    EXPECT_EQ (bar.XgetImageButton (TITLE_BUTTON_TILE_RESUME).getX(), 956);

    const int children = bar.getNumChildComponents();
    bar.XshowButton (TITLE_BUTTON_MAXIMIZE);
    bar.XhideButton (TITLE_BUTTON_CLOSE);
    EXPECT_EQ (bar.getNumChildComponents(), children);
}

TEST_F (ProjectTitleBarTest, ButtonsReportTheirNumbersAndCarryProjectToolTips)
{
    struct Case { KavrelTitleBarButtons button; const char* tooltip; };
    const Case cases[] =
    {
        { TITLE_BUTTON_CLOSE,       "Close Project" },
        { TITLE_BUTTON_SAVE,        "Save Project" },
        { TITLE_BUTTON_TILE,        "Arrange opened windows in Tile mode\n(Available only when opened windows is less than or equal to 4)" },
        { TITLE_BUTTON_TILE_RESUME, "Resume opened windows from Tile mode back to normal mode" },
        { TITLE_BUTTON_MUTE,        "Mute All Devices in project" },
        { TITLE_BUTTON_UNMUTE,      "Unmute All Devices in project" },
    };

    ProjectTitleBarReports expected;

    for (const auto& c : cases)
    {
        auto& button = bar.XgetImageButton (c.button);
        EXPECT_EQ (button.getTooltip(), c.tooltip);
        EXPECT_TRUE (button.getNormalImage().isValid());
        // Called directly, the click is reported before the call returns. It also works for
        // buttons that are not on the bar, as the bar goes by the button object.
        bar.buttonClicked (&button);
        expected.push_back ("button " + std::to_string (c.button));
    }

    bar.buttonClicked (&bar.XgetOnlineButton());
    expected.push_back ("button 12");
    // The preset box's report from construction has been waiting since the fixture was built. It
    // is delivered only here and so comes after all the clicks.
    XpumpMessages();
    expected.push_back ("combo 201");     // the construction's late selection report

    EXPECT_EQ (listener.reports, expected);
}

TEST_F (ProjectTitleBarTest, OnlineStateSwitchesButtonLabelAndPlate)
{
    struct Case { bool online; juce::uint32 buttonColour; const char* text; const char* tooltip; const char* mode; juce::uint32 modeBackground; };
    const Case cases[] =
    {
        { true,  0xFFADD8E6, "Go Back to Design Mode",   "Finished online control mode and switch back to offline design mode.",
          "Online Control", 0xFFFF0000 },
        { false, 0xFFFF0000, "Load Design to Device(s)", "Load the project design to all physical devices and switch to online device control mode.",
          "Design Mode",    0xFF555555 },
    };

    // Until the first XsetOnlineState the button has no text, though the mode label already reads
    // as offline.
    EXPECT_TRUE (bar.XgetOnlineButton().getButtonText().isEmpty());
    EXPECT_EQ (bar.XgetModeLabel().getText(), "Design Mode");
    // The label starts with grey text. Once a state has been set the same grey serves as the
    // offline background and the text is white.
    EXPECT_EQ (bar.XgetModeLabel().findColour (juce::Label::textColourId).getARGB(), 0xFF555555u);
    EXPECT_FLOAT_EQ (bar.XgetModeLabel().getFont().getHeight(), XLookAndFeel::C_fontSizeTitle);

    for (const auto& c : cases)
    {
        bar.XsetOnlineState (c.online);
        EXPECT_EQ (bar.XisOnline(), c.online);
        EXPECT_EQ (bar.XgetOnlineButton().findColour (juce::TextButton::buttonColourId).getARGB(), c.buttonColour);
        // The button names the change a click brings and the label names the present mode, so
        // online the two texts speak of opposite modes.
        EXPECT_EQ (bar.XgetOnlineButton().getButtonText(), c.text);
        EXPECT_EQ (bar.XgetOnlineButton().getTooltip(), c.tooltip);
        EXPECT_EQ (bar.XgetModeLabel().getText(), c.mode);
        EXPECT_EQ (bar.XgetModeLabel().findColour (juce::Label::backgroundColourId).getARGB(), c.modeBackground);
        EXPECT_EQ (bar.XgetModeLabel().findColour (juce::Label::textColourId).getARGB(), 0xFFFFFFFFu);
    }

    EXPECT_TRUE (bar.XgetOnlineButton().isVisible());
}

TEST_F (ProjectTitleBarTest, OfflineEditingNeverShowsTheModeButtons)
{
    // The setting matters while a bar is being built. It is on only for the two constructors, and
    // the buttons stay off the bars after it is switched back.
    XSystemSetting::C_Singleton.offlineMode = true;
    XProjectTitleBar project;
    XLuaEditorTitleBar lua;
    XSystemSetting::C_Singleton.offlineMode = false;

    project.XsetOnlineState (true);
    EXPECT_FALSE (project.XgetOnlineButton().isShowing() || project.XgetOnlineButton().getParentComponent() != nullptr);
    // The button has no parent but still exists and follows the state, so XsetOnlineState needs no
    // special case for offline editing.
    EXPECT_EQ (project.XgetOnlineButton().getButtonText(), "Go Back to Design Mode");
    EXPECT_EQ (lua.XgetTestingButton().getParentComponent(), nullptr);
    EXPECT_EQ (lua.XgetTestingButton().getButtonText(), "Start Testing Mode");
}

TEST_F (ProjectTitleBarTest, ConstructionReportsNoPresetOnceFromTheMessageLoop)
{
    EXPECT_EQ (itemsOf (bar.XgetPresetBox()), juce::StringArray { "201:No Preset Defined" });
    // Before the message loop runs, the bar holds 1000, which is neither a slot, 0 to 199, nor the
    // 200 for no preset. The box's late report brings it to 200.
    EXPECT_EQ (bar.XgetCurrentPreset(), 1000);
    EXPECT_TRUE (listener.reports.empty());

    XpumpMessages();
    EXPECT_EQ (listener.reports, (ProjectTitleBarReports { "combo 201" }));
    EXPECT_EQ (bar.XgetCurrentPreset(), 200);

    // Nothing used at all: the same state again, reported again.
    listener.reports.clear();
    // An empty name counts as an unused slot even though its pointer is not null.
    usePresets ({ { 3, "" } });
    bar.XsetPresetItems (names, 3);
    // A null table is accepted and means no presets. Both calls are made before one pump and lead
    // to a single report.
    bar.XsetPresetItems (nullptr, 0);
    XpumpMessages();
    EXPECT_EQ (itemsOf (bar.XgetPresetBox()), juce::StringArray { "201:No Preset Defined" });
    EXPECT_EQ (listener.reports, (ProjectTitleBarReports { "combo 201" }));
}

TEST_F (ProjectTitleBarTest, PresetItemsListUsedSlotsAndReportOnlyChanges)
{
    // Takes the report left over from construction out of the way, so the cases below see only
    // their own.
    XpumpMessages();
    listener.reports.clear();
    usePresets ({ { 0, "Morning" }, { 5, "Evening" } });

    // A report is due when the outcome differs from the preset that was asked for, not from the
    // one before. Going from 5 to 200 is silent because 200 was asked for. Asking for 999 gives
    // 200 and is reported, although the bar already stood at 200.
    struct Case { unsigned short selected; int selectedId; unsigned short current; ProjectTitleBarReports reports; };
    const Case cases[] =
    {
        { 5,   6,   5,   {} },
        { 200, 201, 200, {} },
        { 0,   1,   0,   {} },
        { 3,   201, 200, { "combo 201" } },     // an empty slot stands for no preset
        { 999, 201, 200, { "combo 201" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.selected);
        listener.reports.clear();
        bar.XsetPresetItems (names, c.selected);
        XpumpMessages();

        // With at least one used slot the first item invites a choice; "No Preset Defined" is kept
        // for a table without any.
        EXPECT_EQ (itemsOf (bar.XgetPresetBox()), (juce::StringArray { "201:Select Preset", "1:(1) - Morning", "6:(6) - Evening" }));
        EXPECT_EQ (bar.XgetPresetBox().getSelectedId(), c.selectedId);
        EXPECT_EQ (bar.XgetCurrentPreset(), c.current);
        EXPECT_EQ (listener.reports, c.reports);
    }

    // The user's choices.
    listener.reports.clear();
    // The synchronous notification reaches the listener inside the call, so no pump is needed.
    // Item 6 is slot 5.
    bar.XgetPresetBox().setSelectedId (6, juce::sendNotificationSync);
    bar.XgetPresetBox().setSelectedId (201, juce::sendNotificationSync);
    EXPECT_EQ (listener.reports, (ProjectTitleBarReports { "combo 6", "combo 201" }));
    EXPECT_EQ (bar.XgetCurrentPreset(), 200);

    // A null box is ignored, and the two reports from above stay the only ones.
    bar.comboBoxChanged (nullptr);
    EXPECT_EQ (listener.reports.size(), 2u);
}

TEST_F (ProjectTitleBarTest, TheCaptionSaysActivePresetOnlyWhileOneIsChosen)
{
    const juce::String active ("Active Preset :"), none ("No Active Preset :");

    // Built, before and after the box's late report: no preset either way.
    EXPECT_EQ (bar.XgetPresetCaption(), none);
    XpumpMessages();
    EXPECT_EQ (bar.XgetPresetCaption(), none);

    usePresets ({ { 0, "Morning" }, { 5, "Evening" } });
    // The cases hold references to the two strings above, which therefore have to outlive them.
    // Slot 3 is unused, so asking for it gives the caption for no preset.
    const struct { unsigned short selected; const juce::String& caption; } cases[] = {
        { 5, active }, { 200, none }, { 0, active }, { 3, none },
    };

    for (const auto& c : cases)
    {
        bar.XsetPresetItems (names, c.selected);
        XpumpMessages();
        EXPECT_EQ (bar.XgetPresetCaption(), c.caption) << c.selected;
    }

    bar.XgetPresetBox().setSelectedId (6, juce::sendNotificationSync);
    EXPECT_EQ (bar.XgetPresetCaption(), active);
    bar.XgetPresetBox().setSelectedId (201, juce::sendNotificationSync);
    EXPECT_EQ (bar.XgetPresetCaption(), none);

    bar.XsetPresetItems (nullptr, 0);
    XpumpMessages();
    EXPECT_EQ (bar.XgetPresetCaption(), none);
}

TEST_F (ProjectTitleBarTest, MousePressesAreNotReported)
{
    const juce::ModifierKeys left (juce::ModifierKeys::leftButtonModifier);
    bar.mouseDown (XmakeMouseEvent (bar, { 5, 5 }, { 5, 5 }, left));
    bar.mouseDrag (XmakeMouseEvent (bar, { 50, 5 }, { 5, 5 }, left));
    bar.mouseUp (XmakeMouseEvent (bar, { 50, 5 }, { 5, 5 }, left));

    // The messages are not pumped in this test, so the box's report from construction is still
    // waiting and the list can be empty.
    EXPECT_TRUE (listener.reports.empty());
    EXPECT_FALSE (bar.XisSelected());
}

//==============================================================================
TEST (XLuaEditorTitleBar, LaysOutAndSwitchesTheTestingMode)
{
    juce::ScopedJuceInitialiser_GUI gui;
    XScopedSettings settings;
    XLuaEditorTitleBar bar;
    XRecordingTitleBarListener listener;
    bar.XaddTitleBarListener (&listener);
    bar.setSize (400, 30);

    EXPECT_EQ (bar.XgetModeLabel().getText(), "Driver Design Mode");
    EXPECT_EQ (bar.XgetTestingButton().getButtonText(), "Start Testing Mode");
    EXPECT_EQ (bar.XgetTestingButton().getTooltip(), "Start the driver testing mode to verify and debug the Lua Device Driver.");
    EXPECT_EQ (bar.XgetCloseButton().getTooltip(), "Close Project");

    bar.XsetOnlineState (true);
    EXPECT_EQ (bar.XgetModeLabel().getText(), "Driver Testing Mode");
    EXPECT_EQ (bar.XgetModeLabel().findColour (juce::Label::backgroundColourId).getARGB(), 0xFFFF0000u);
    EXPECT_EQ (bar.XgetTestingButton().getButtonText(), "Stop Testing Mode");
    EXPECT_EQ (bar.XgetTestingButton().getTooltip(), "Finished driver testing mode and switch back to offline design mode.");
    EXPECT_EQ (bar.XgetTestingButton().findColour (juce::TextButton::buttonColourId).getARGB(), 0xFFADD8E6u);

    // m = 72: the slider's negative width becomes zero.
    bar.XshowSlider();
    bar.XshowButton (TITLE_BUTTON_SAVE);
    EXPECT_EQ (bar.XgetSlider()->getBounds(), juce::Rectangle<int> (328, 5, 0, 10));
    // The places count from the right edge as on the project bar: 400 - 17 = 383 for close and 27
    // px less for save. The testing button is centred, (400 - 120) / 2 = 140, and the label is m -
    // 20 = 52 px wide.
    EXPECT_EQ (bar.XgetSaveButton().getBounds(), juce::Rectangle<int> (356, 2, 25, 25));
    EXPECT_EQ (bar.XgetCloseButton().getBounds(), juce::Rectangle<int> (383, 2, 15, 15));
    EXPECT_EQ (bar.XgetTestingButton().getBounds(), juce::Rectangle<int> (140, 5, 120, 20));
    EXPECT_EQ (bar.XgetModeLabel().getBounds(), juce::Rectangle<int> (10, 5, 52, 20));

    bar.XhideSlider();
    bar.setSize (1000, 30);
    // A hidden slider is still given its place on a resize, so it stands right when it is shown
    // again.
    EXPECT_EQ (bar.XgetSlider()->getBounds(), juce::Rectangle<int> (825, 5, 100, 10));

    bar.XhideButton (TITLE_BUTTON_SAVE);
    EXPECT_EQ (bar.XgetSaveButton().getParentComponent(), nullptr);

    bar.buttonClicked (&bar.XgetCloseButton());
    // The save button has left the bar but still reports its number when its click is passed in.
    bar.buttonClicked (&bar.XgetSaveButton());
    bar.buttonClicked (&bar.XgetTestingButton());
    bar.mouseDown (XmakeMouseEvent (bar, { 5, 5 }, { 5, 5 }, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier)));
    XpumpMessages();

    // The press leaves no report. The zoom comes from showing the slider long before the clicks,
    // yet is last because it waits for the message loop.
    EXPECT_EQ (listener.reports, (ProjectTitleBarReports { "button 0", "button 1", "button 12", "zoom 1.00" }));
    // The listener is destroyed before the bar, so it has to leave the list first.
    bar.listeners.removeFirstMatchingValue (&listener);
}

//==============================================================================
TEST (XTabSelectionTitleBar, ReportsTabChangesAfterBuilding)
{
    struct Recorder : public XTabSelectionTitleBarListener
    {
        void XtitleBarSelectionChanged (int index, const juce::String& name) override
        {
            reports.add (juce::String (index) + ":" + name);
        }

        juce::StringArray reports;
    };

    juce::ScopedJuceInitialiser_GUI gui;
    juce::Array<juce::String> names { "Lua Driver", "Driver Script", "Driver Control Interface" };
    XTabSelectionTitleBar bar (names, juce::Colour (0xFF336699));
    Recorder first, second;
    bar.XaddTabSelectionListener (&first);
    bar.XaddTabSelectionListener (&second);
    // Adding a listener a second time has no effect; the single report expected below would
    // otherwise appear twice.
    bar.XaddTabSelectionListener (&first);

    EXPECT_EQ (bar.getNumTabs(), 3);
    EXPECT_EQ (bar.getCurrentTabIndex(), 0);
    EXPECT_EQ (bar.getTabBarDepth(), 25);
    EXPECT_EQ (bar.getTabbedButtonBar().getTabBackgroundColour (2).getARGB(), 0xFF336699u);
    EXPECT_EQ (bar.getTabNames(), juce::StringArray ("Lua Driver", "Driver Script", "Driver Control Interface"));
    // The listeners join after the constructor has already selected tab 0, so they hear nothing of
    // it.
    EXPECT_TRUE (first.reports.isEmpty());

    bar.setCurrentTabIndex (2);
    EXPECT_EQ (first.reports, juce::StringArray { "2:Driver Control Interface" });
    EXPECT_EQ (second.reports, first.reports);

    bar.setSize (800, 40);
    const auto image = XsnapshotOf (bar);
    // Both points lie below the 25 px of tabs, one in the last column and one in the last row of
    // the 800 by 40 bar.
    EXPECT_EQ (image.getPixelAt (799, 35).getARGB(), 0xFF808080u);
    EXPECT_EQ (image.getPixelAt (400, 39).getARGB(), 0xFF808080u);

    // Without names there is no first tab to select, and construction has to cope with that.
    juce::Array<juce::String> none;
    XTabSelectionTitleBar empty (none, juce::Colours::white);
    EXPECT_EQ (empty.getNumTabs(), 0);
}
