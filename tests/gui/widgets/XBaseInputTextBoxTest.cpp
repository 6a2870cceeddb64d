/*
 * Checks the text input boxes and the XTextEditor class: which keystrokes they accept, when they
 * report a value and how they show it. Typing goes into the editor as a whole new text, which a
 * number box may refuse by putting back the last accepted one. Typing alone reports nothing;
 * Return or loss of focus does, and Escape goes back to the committed text. Several boxes in one
 * test may share the fixture's listener, which records id and value in order of arrival.
 */
#include "../XWidgetTestSupport.h"

#include <gui/widgets/XBaseInputTextBox.h>
#include <gui/lookandfeel/XLookAndFeel.h>

#include "KavrelTestSupport.h"

#include <gtest/gtest.h>

namespace
{
    class XTextBoxTest  : public ::testing::Test
    {
    protected:
        /** Types text the way the user does: replaces the whole editor text. */
        static void XtypeText (XBaseInputTextBox& box, const juce::String& text)
        {
            auto& editor = *dynamic_cast<juce::TextEditor*> (box.XgetPropertyUI());
            // JUCE posts the text-change callback instead of calling it at once, so the box
            // accepts or refuses the text only when the messages are pumped.
            editor.setText (text, true);
            XpumpMessages();
        }

        static void XpressReturn (XBaseInputTextBox& box)
        {
            // Calls the handler directly, so the test needs neither a window nor real keyboard
            // focus.
            box.textEditorReturnKeyPressed (*dynamic_cast<juce::TextEditor*> (box.XgetPropertyUI()));
        }

        static void XloseFocus (XBaseInputTextBox& box)
        {
            box.textEditorFocusLost (*dynamic_cast<juce::TextEditor*> (box.XgetPropertyUI()));
        }

        static void XpressEscape (XBaseInputTextBox& box)
        {
            box.textEditorEscapeKeyPressed (*dynamic_cast<juce::TextEditor*> (box.XgetPropertyUI()));
            XpumpMessages();
        }

        template <typename Box>
        void XsetUp (Box& box)
        {
            // Overwrites the id each time, so a test that wants another id has to set it after
            // this call.
            box.propertyId = 42;
            box.XaddPropertyListener (&listener);
            XpumpMessages();
        }

        juce::ScopedJuceInitialiser_GUI gui;
        XRecordingPropertyListener listener;
    };
}

TEST_F (XTextBoxTest, ConstructionUsesMediumFontAndEnabledBackground)
{
    XStringInputTextBox box;
    auto& editor = *dynamic_cast<juce::TextEditor*> (box.XgetPropertyUI());

    EXPECT_FLOAT_EQ (editor.getFont().getHeight(), XLookAndFeel::C_fontSizeMedium);
    EXPECT_EQ (editor.findColour (juce::TextEditor::backgroundColourId), juce::Colour (0xFFEDEDED));

    box.XsetEnable (false);
    EXPECT_FALSE (editor.isEnabled());
    EXPECT_EQ (editor.findColour (juce::TextEditor::backgroundColourId), juce::Colour (0xFF9A9A9A));
}

TEST_F (XTextBoxTest, GeometryIsRecordedAndApplied)
{
    XInt64InputTextBox box;
    auto* editor = box.XgetPropertyUI();

    // Each later call replaces only its own part: the size becomes 50 by 60, then the position (7,
    // 8), and nothing of the first rectangle is left.
    box.XsetSizeAndPosition (1, 2, 30, 40);
    box.XsetSize (50, 60);
    box.XsetPosition (7, 8);
    box.XsetVisible (true);

    EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (7, 8, 50, 60));
    EXPECT_TRUE (editor->isVisible());
    EXPECT_TRUE (box.visible);
}

TEST_F (XTextBoxTest, NumberRuleRefusesBadKeystrokes)
{
    struct Case { const char* typed; const char* shown; };
    // Each case is typed over an accepted "12", so a shown "12" means refusal. A lone sign and an
    // empty text pass, since a user goes through them while typing a number. The last two cases
    // straddle the upper limit: 1152921504606846975, which is 2^60 - 1, passes and the next number
    // is refused, although a juce::int64 could hold it.
    const Case cases[] = {
        { "12a", "12" }, { "12 ", "12" }, { "1.5", "12" }, { "1e3", "12" },
        { "5-", "12" }, { "+-5", "12" }, { "-5", "-5" }, { "+7", "+7" }, { "-", "-" }, { "", "" },
        { "1152921504606846975", "1152921504606846975" }, { "1152921504606846976", "12" },
    };

    for (const auto& c : cases)
    {
        // A new box for each case keeps an accepted text such as "-5" from becoming the fallback
        // of the next case.
        XInt64InputTextBox box;
        XsetUp (box);
        XtypeText (box, "12");
        XtypeText (box, c.typed);
        EXPECT_EQ (box.XgetEditorText(), juce::String (c.shown)) << c.typed;
    }
}

TEST_F (XTextBoxTest, Int32BoxAcceptsOnlyValuesThatFit32Bits)
{
    XInt32InputTextBox box;
    XsetUp (box);

    XtypeText (box, "2147483647");
    // One above the largest 32-bit value: it is refused and the text before it stays. The negative
    // pair below does the same at the other end.
    XtypeText (box, "2147483648");
    EXPECT_EQ (box.XgetEditorText(), "2147483647");
    XtypeText (box, "-2147483648");
    XtypeText (box, "-2147483649");
    EXPECT_EQ (box.XgetEditorText(), "-2147483648");

    XpressReturn (box);
    // Four texts were typed but only Return reports, so there is one entry, holding the last
    // accepted text.
    ASSERT_EQ (listener.reports.size(), 1u);
    EXPECT_TRUE (listener.reports[0].second.isInt());
    EXPECT_EQ ((int) listener.reports[0].second, std::numeric_limits<int>::min());
}

TEST_F (XTextBoxTest, IntegerBoxesReportSignedValuesAndZeroForLoneSign)
{
    struct Case { const char* typed; juce::int64 reported; };
    const Case cases[] = { { "-5", -5 }, { "+7", 7 }, { "-", 0 }, { "+", 0 }, { "", 0 } };

    for (const auto& c : cases)
    {
        XInt32InputTextBox box32;
        XInt64InputTextBox box64;
        // The listener outlives the boxes of each round, so the reports of the round before must
        // go or the count of two below would fail.
        listener.reports.clear();
        XsetUp (box32);
        XsetUp (box64);
        // Set after XsetUp, which gave both boxes the same id; without this the two reports could
        // not be told apart.
        box32.propertyId = 32;
        box64.propertyId = 64;

        XtypeText (box32, c.typed);
        XtypeText (box64, c.typed);
        XpressReturn (box32);
        XpressReturn (box64);

        ASSERT_EQ (listener.reports.size(), 2u) << c.typed;
        EXPECT_EQ (listener.reports[0].first, 32);
        EXPECT_TRUE (listener.reports[0].second.isInt());
        EXPECT_EQ ((int) listener.reports[0].second, (int) c.reported);
        EXPECT_EQ (listener.reports[1].first, 64);
        // The var's type matters as well as its value: the 64-bit box reports an int64 even for a
        // number as small as -5.
        EXPECT_TRUE (listener.reports[1].second.isInt64());
        EXPECT_EQ ((juce::int64) listener.reports[1].second, c.reported);
    }
}

TEST_F (XTextBoxTest, ClearingReportsZeroUnlessZeroWasLastReported)
{
    XInt32InputTextBox box;
    XsetUp (box);

    XtypeText (box, "9");
    XpressReturn (box);
    // An empty text is reported as 0. The "0" typed next stands for the same value, so its Return
    // adds no third report.
    XtypeText (box, "");
    XpressReturn (box);
    XtypeText (box, "0");
    XpressReturn (box);

    ASSERT_EQ (listener.reports.size(), 2u);
    EXPECT_EQ ((int) listener.reports[0].second, 9);
    EXPECT_EQ ((int) listener.reports[1].second, 0);
}

TEST_F (XTextBoxTest, ReturnThenFocusLossReportsOnce)
{
    XStringInputTextBox box;
    XsetUp (box);

    XtypeText (box, "abc");
    XpressReturn (box);
    // Losing focus would report too, but "abc" is already the last reported text, so the second
    // event is dropped.
    XloseFocus (box);

    ASSERT_EQ (listener.reports.size(), 1u);
    EXPECT_EQ (listener.reports[0].first, 42);
    EXPECT_EQ (listener.reports[0].second.toString(), "abc");
}

TEST_F (XTextBoxTest, MixedMarkerIsShownNeverReportedAndTypedOver)
{
    XStringInputTextBox box;
    XsetUp (box);
    box.XsetTextValue ("same");
    // Makes "same" count as already reported, so that typing it again further down would be
    // dropped if the box were not in the mixed state.
    box.lastReportedText = "same";

    box.multipleSelection = true;
    box.sameValue = false;
    // In the mixed state the given text is not shown; the marker takes its place in the editor and
    // as the committed text.
    box.XsetTextValue ("ignored");
    XpumpMessages();
    EXPECT_EQ (box.XgetEditorText(), "<-->");
    EXPECT_EQ (box.XgetCommittedText(), "<-->");

    XpressReturn (box);
    XloseFocus (box);
    EXPECT_TRUE (listener.reports.empty());

    // A letter typed after the marker, before the delayed select-all.
    XtypeText (box, "<-->x");
    // Only the typed letter is left: the marker in front of it is stripped, so it cannot become
    // part of a value.
    EXPECT_EQ (box.XgetEditorText(), "x");

    // Typing the value last reported still reports it while mixed.
    XtypeText (box, "same");
    XpressReturn (box);
    ASSERT_EQ (listener.reports.size(), 1u);
    EXPECT_EQ (listener.reports[0].second.toString(), "same");

    // Reporting "same" did not commit it. The committed text is still the marker, and that is what
    // Escape brings back.
    XpressEscape (box);
    EXPECT_EQ (box.XgetEditorText(), "<-->");
}

TEST_F (XTextBoxTest, PushingTheCurrentTextChangesNothing)
{
    XStringInputTextBox box;
    XsetUp (box);
    box.XsetTextValue ("held");
    XpumpMessages();

    auto& editor = *dynamic_cast<juce::TextEditor*> (box.XgetPropertyUI());
    editor.setText ("typed", false);   // no notification: the box still holds "held"

    // The box compares with the text it holds, not with what the editor shows. Both are "held", so
    // the push is skipped and "typed" stays in view; a refresh with an unchanged value thus leaves
    // a user's unfinished typing alone.
    box.XsetTextValue ("held");
    XpumpMessages();
    EXPECT_EQ (box.XgetEditorText(), "typed");

    box.XsetMultipleDataValue();
    box.XsetTextValue ("<-->");   // a committed marker is always replaced
    EXPECT_EQ (box.XgetCommittedText(), "<-->");
    // The same push now takes effect, because the marker has replaced "held" as the committed
    // text.
    box.XsetTextValue ("held");
    EXPECT_EQ (box.XgetEditorText(), "held");
}

TEST_F (XTextBoxTest, EscapeRestoresCommittedTextAndReportsNothing)
{
    XInt32InputTextBox box;
    XsetUp (box);
    box.XsetTextValue ("15");
    XtypeText (box, "150");
    // Escape drops both the shown text and the current one, so "150" is gone from the box and not
    // just from view.
    XpressEscape (box);

    EXPECT_EQ (box.XgetEditorText(), "15");
    EXPECT_EQ (box.XgetCurrentText(), "15");
    EXPECT_TRUE (listener.reports.empty());
}

TEST_F (XTextBoxTest, MultilineBoxKeepsLineBreaks)
{
    XMultilineInputTextBox box;
    XsetUp (box);
    auto& editor = *dynamic_cast<juce::TextEditor*> (box.XgetPropertyUI());

    EXPECT_TRUE (editor.isMultiLine());
    EXPECT_TRUE (editor.getReturnKeyStartsNewLine());

    XtypeText (box, "one\ntwo");
    // Return starts a new line in this box, so the value is sent by leaving the field, with its
    // line break intact.
    XloseFocus (box);
    ASSERT_EQ (listener.reports.size(), 1u);
    EXPECT_EQ (listener.reports[0].second.toString(), "one\ntwo");
}

TEST_F (XTextBoxTest, DateAndTimeBoxesNeverReport)
{
    XDateSelectorBox date;
    XTimeSelectorBox time;
    XsetUp (date);
    XsetUp (time);

    // The casts give both pointers one type, without which the braced list could not be deduced.
    for (XBaseInputTextBox* box : { (XBaseInputTextBox*) &date, (XBaseInputTextBox*) &time })
    {
        XtypeText (*box, "2026-12-13 x");
        // Neither box filters its input: even a text that is no plain date or time stays as typed.
        EXPECT_EQ (box->XgetEditorText(), "2026-12-13 x");
        XpressReturn (*box);
        XloseFocus (*box);
    }

    EXPECT_TRUE (listener.reports.empty());
}

TEST_F (XTextBoxTest, ListenerRemovingItselfDoesNotStopEarlierOnes)
{
    // Takes itself off the list from inside its own callback, so the list shrinks while the box is
    // still notifying.
    struct SelfRemover  : public XPropertyInputBoxListener
    {
        void XpropertyDataChangedHandler (int, juce::var&) override
        {
            ++calls;
            box->listeners.removeFirstMatchingValue (this);
        }

        XPropertyInputBox* box = nullptr;
        int calls = 0;
    };

    XStringInputTextBox box;
    SelfRemover remover;
    remover.box = &box;
    XsetUp (box);
    box.XaddPropertyListener (&remover);
    // Neither the second add nor the null one may enter the list, which leaves the fixture's
    // listener and the remover: two entries.
    box.XaddPropertyListener (&remover);
    box.XaddPropertyListener (nullptr);
    ASSERT_EQ (box.listeners.size(), 2);

    XtypeText (box, "v");
    XpressReturn (box);

    // The remover is called once and the listener added before it still gets its report, despite
    // the change to the list.
    EXPECT_EQ (remover.calls, 1);
    EXPECT_EQ (listener.reports.size(), 1u);
}

TEST (XTextEditor, SelectsWholeTextAfterFocusDelay)
{
    juce::ScopedJuceInitialiser_GUI gui;

    for (const char* text : { "", "abc" })
    {
        XTextEditor editor;
        editor.setText (text, false);
        // An empty range at 1 puts the caret inside "abc" with nothing selected, so a selection
        // found later can only come from the timer.
        editor.setHighlightedRegion ({ 1, 1 });

        // Gaining focus only starts a 50 ms timer; the text is selected when that fires. The test
        // calls timerCallback itself instead of waiting.
        editor.focusGained (juce::Component::focusChangedByMouseClick);
        EXPECT_TRUE (editor.XisSelectAllPending());
        EXPECT_EQ (editor.getTimerInterval(), 50);

        editor.timerCallback();
        EXPECT_FALSE (editor.XisSelectAllPending());

        const auto expected = juce::String (text).isEmpty() ? juce::Range<int> (0, 0) : juce::Range<int> (0, 3);
        EXPECT_EQ (editor.getHighlightedRegion().getLength(), expected.getLength()) << text;

        // Leaving the field drops the selection and puts the caret back at the start.
        editor.focusLost (juce::Component::focusChangedDirectly);
        EXPECT_TRUE (editor.getHighlightedRegion().isEmpty());
        EXPECT_EQ (editor.getCaretPosition(), 0);
    }
}

TEST (XTextEditor, AValueWiderThanItsFieldComesWholeOnHover)
{
    juce::ScopedJuceInitialiser_GUI gui;

    // The property sheet's value fields are 124 px wide.
    struct Case { const char* text; const char* given; juce::juce_wchar secret; const char* tip; };
    // In turn: a text too wide for the field becomes its own tooltip, a short one gives none, a
    // tooltip set by hand wins over the text, and a masked text gives none however wide it is,
    // since a tooltip would reveal it. A secret of 0 means no masking.
    const Case cases[] =
    {
        { "Pelmor XF12 Conference Processor", "", 0, "Pelmor XF12 Conference Processor" },
        { "Kavrel", "", 0, "" },
        { "Pelmor XF12 Conference Processor", "The device's model", 0, "The device's model" },
        { "A long password of a panel master", "", 0x2022, "" },
    };

    for (const auto& c : cases)
    {
        XTextEditor editor;
        editor.setBounds (0, 0, 124, 20);
        editor.setText (c.text, false);
        editor.setTooltip (c.given);
        editor.setPasswordCharacter (c.secret);
        EXPECT_EQ (editor.getTooltip(), juce::String (c.tip)) << c.text;
    }
}

TEST_F (XTextBoxTest, EditorFontFollowsSizeClassAtConstruction)
{
    XScopedSettings settings;
    XLookAndFeel lookAndFeel (juce::StringArray {});

    struct Case { int sizeClass; float height; };
    // The heights are 12 times 1.3, 0.8 and 1.0 for classes 0, 3 and 1.
    const Case cases[] = { { 0, 15.6f }, { 3, 9.6f }, { 1, 12.0f } };

    for (const auto& c : cases)
    {
        lookAndFeel.XapplyFontSizeClass (c.sizeClass);
        // Built after the class is applied, because the box takes its font height when it is
        // constructed.
        XInt32InputTextBox box;
        EXPECT_FLOAT_EQ (dynamic_cast<juce::TextEditor*> (box.XgetPropertyUI())->getFont().getHeight(), c.height)
            << c.sizeClass;
    }
}

TEST_F (XTextBoxTest, ALongValueIsShownFromItsStart)
{
    XStringInputTextBox box;
    auto& editor = *dynamic_cast<juce::TextEditor*> (box.XgetPropertyUI());
    // Far narrower than the text set next, so the editor has to choose which end to show.
    editor.setSize (80, 20);
    box.XsetTextValue ("Amplifier rack of the main hall, left side");

    // The first letters are in view, not the last ones.
    EXPECT_EQ (editor.getCaretPosition(), 0);
    // Looks up the character near the left edge. Index 0 or 1 means the view starts with the first
    // letter; had it scrolled to the end, the index would be much higher.
    EXPECT_LE (editor.getTextIndexAt (6, 10), 1);
}
