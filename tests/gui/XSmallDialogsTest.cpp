// The small shared dialogs: text input, selection, about box and the
// information text dialog, painted and driven without a display.

#include "XKeyboardHost.h"
#include "XScopedLanguage.h"
#include "XWidgetTestSupport.h"

#include <gui/dialogs/common/XAboutDialog.h>
#include <gui/dialogs/common/XAsyncUserInputDialog.h>
#include <gui/dialogs/common/XAsyncUserSelectionDialog.h>
#include <gui/dialogs/common/XUserInfoDisplayDialog.h>
#include <gui/lookandfeel/XLookAndFeel.h>
#include <gui/modal/XModalDialog.h>
#include <gui/twins/XGUIConstant.h>

#include <gtest/gtest.h>

namespace
{
    // Hears how a dialog shown outside a dialog window ended.
    struct XSmallDialogsResults : public XModalDialogResultListener
    {
        void XmodalDialogResultCallback (int dialogId, int result) override
        {
            ids.push_back (dialogId);
            results.push_back (result);
        }

        std::vector<int> ids, results;
    };

    struct XSmallDialogsFixture : public ::testing::Test
    {
        XSmallDialogsFixture()      { XGUIConstant::XinitializeConstant(); }
        // The four dialogs are singletons that outlive a test body, so they are deleted here and
        // the next test starts with new ones. This body runs before the members are destroyed, so
        // the dialogs go while gui still holds the framework up.
        ~XSmallDialogsFixture() override
        {
            XAsyncUserInputDialog::XdeleteInstance();
            XAsyncUserSelectionDialog::XdeleteInstance();
            XAboutDialog::XdeleteInstance();
            XUserInfoDisplayDialog::XdeleteInstance();
            XGUIConstant::XreleaseConstant();
        }

        // Declared first, so it is built before the other members and destroyed after them.
        juce::ScopedJuceInitialiser_GUI gui;
        XScopedLanguage language { 0 };
        XSmallDialogsResults heard;
    };

    juce::Image xSmallDialogsPaint (juce::Component& c)
    {
        // The image starts transparent and has the component's own size, so a pixel position in it
        // is a position in the component. Painting straight into it needs no window on screen.
        juce::Image image (juce::Image::ARGB, c.getWidth(), c.getHeight(), true);
        juce::Graphics g (image);
        c.paintEntireComponent (g, false);
        return image;
    }
}

TEST_F (XSmallDialogsFixture, TextInputAnswersByKeysButtonsAndClose)
{
    auto* dialog = XAsyncUserInputDialog::XgetInstance();
    EXPECT_EQ (dialog->getWidth(), 400);
    EXPECT_EQ (dialog->rowHeight, 25);

    // Arguments that are too small are raised: zeros and a row height of 15 come out as a 350 x
    // 150 dialog with rows of 20.
    dialog->XsetDialogSize (0, 0, 0, 15);
    EXPECT_EQ (dialog->getBounds(), juce::Rectangle<int> (0, 0, 350, 150));
    EXPECT_EQ (dialog->rowHeight, 20);
    // Content 290 wide from x 30; prompt at (150 - 60 - 40) / 2 = 25, editor 30 below.
    EXPECT_EQ (dialog->promptLabel.getBounds(), juce::Rectangle<int> (30, 25, 290, 20));
    EXPECT_EQ (dialog->editor.getBounds(), juce::Rectangle<int> (30, 55, 290, 20));
    // The pair is centred: Ok covers x 65 to 135 and Cancel 215 to 285, which leaves 65 on either
    // side of the 350. Their foot at y 140 stays 10 above the dialog's edge.
    EXPECT_EQ (dialog->okButton.getBounds(), juce::Rectangle<int> (65, 110, 70, 30));
    EXPECT_EQ (dialog->cancelButton.getBounds(), juce::Rectangle<int> (215, 110, 70, 30));

    dialog->resultListeners.add (&heard);
    dialog->dialogId = 100;

    // One way to end the dialog: the text put in the editor, the action that ends it, then the
    // result code and the answer expected in enteredText. Code 0 is an accepted answer, even an
    // empty one; code 1 is a cancel and empties the text.
    struct Case { const char* what; juce::String typed; std::function<void()> end; int result; juce::String text; };
    const Case cases[] =
    {
        { "Return", "Stage Left", [dialog] { dialog->editor.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)); }, 0, "Stage Left" },
        { "Return, empty", "", [dialog] { dialog->editor.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)); }, 0, "" },
        { "Ok", "Foyer", [dialog] { dialog->okButton.triggerClick(); }, 0, "Foyer" },
        { "Escape", "Foyer", [dialog] { dialog->editor.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)); }, 1, "" },
        { "Cancel", "Foyer", [dialog] { dialog->cancelButton.triggerClick(); }, 1, "" }
    };

    for (auto& c : cases)
    {
        heard.results.clear();
        // A value that no case expects, so the check below passes only if the dialog wrote
        // enteredText itself. Without it, the empty answer of one case could be left over from
        // another.
        dialog->enteredText = "stale";
        dialog->editor.setText (c.typed, false);
        c.end();
        // triggerClick posts its click instead of running it, so the result is not there until the
        // messages have been delivered.
        XpumpMessages();
        // An assertion, not an expectation, since the next line reads results[0]. It also catches
        // an ending reported twice.
        ASSERT_EQ (heard.results.size(), 1u) << c.what;
        EXPECT_EQ (heard.results[0], c.result) << c.what;
        EXPECT_EQ (heard.ids[0], 100) << c.what;
        EXPECT_EQ (dialog->enteredText, c.text) << c.what;
    }

    // A window closed through its title bar gives the dismissal code, which
    // callers take as "Cancel": the new showing started with no answer.
    dialog->editor.setText ("typed, then closed", false);
    juce::Component window;
    // Gaining a parent stands for a new showing. The editor holds text, but nothing has been
    // pressed, so there must be no answer yet.
    window.addChildComponent (dialog);
    EXPECT_TRUE (dialog->enteredText.isEmpty());
    // The dialog belongs to its singleton and the window is a local, so they are parted before the
    // window goes.
    window.removeChildComponent (dialog);
    dialog->resultListeners.clear();
}

TEST_F (XSmallDialogsFixture, SelectionCountsOnlyListedEntries)
{
    auto* dialog = XAsyncUserSelectionDialog::XgetInstance();
    dialog->resultListeners.add (&heard);

    // With nothing to choose from, Ok still reports 0, and the index of -1 is what tells the
    // caller that no entry was picked. Id 0 is the combo box's own value for no selection.
    dialog->XsetOptionList ("Select", {}, 0);
    EXPECT_EQ (dialog->selectedIndex, -1);
    EXPECT_EQ (dialog->list.getSelectedId(), 0);
    dialog->okButton.triggerClick();
    XpumpMessages();
    ASSERT_EQ (heard.results.size(), 1u);
    EXPECT_EQ (heard.results[0], 0);
    EXPECT_EQ (dialog->selectedIndex, -1);

    // Empty names are left out, so two of the four entries are listed, and the asked index 7 lies
    // beyond them and becomes 0. Picking COM3 below then gives 1, its place among the listed
    // entries, not 3, its place in the array passed in.
    dialog->XsetOptionList ("Select", { "", "COM1", "", "COM3" }, 7);
    XpumpMessages();
    EXPECT_EQ (dialog->list.getNumItems(), 2);
    EXPECT_EQ (dialog->selectedIndex, 0);
    // Set without a notification, so the new index has to be picked up when Ok is pressed.
    dialog->list.setSelectedItemIndex (1, juce::dontSendNotification);
    dialog->okButton.triggerClick();
    XpumpMessages();
    EXPECT_EQ (heard.results.back(), 0);
    EXPECT_EQ (dialog->selectedIndex, 1);

    // Cancel takes back the index 1 left by the Ok before it, so an old choice cannot pass for a
    // new one.
    dialog->cancelButton.triggerClick();
    XpumpMessages();
    EXPECT_EQ (heard.results.back(), 1);
    EXPECT_EQ (dialog->selectedIndex, -1);
    dialog->resultListeners.clear();
}

TEST_F (XSmallDialogsFixture, SelectionTakesReturnOnItsOkWhichHoldsTheKeyboard)
{
    // As the console shows the serial ports: the dialog in a window that has
    // the keyboard, which the dialog's controls take on.
    auto* dialog = XAsyncUserSelectionDialog::XgetInstance();
    dialog->resultListeners.add (&heard);
    dialog->XsetOptionList ("Please select the Serial Port for USB upgrade.", { "ttyUSB0", "ttyUSB1" });
    XpumpMessages();
    XKeyboardHost window (dialog->getWidth(), dialog->getHeight());
    window.addAndMakeVisible (dialog);
    dialog->grabKeyboardFocus();

    EXPECT_TRUE (dialog->okButton.hasKeyboardFocus (false)) << "Ok has not the keyboard";
    EXPECT_FALSE (dialog->list.hasKeyboardFocus (true));

    // Its mark shows which button Return presses: Ok's foot carries the bar,
    // Cancel's none.
    const auto shot = xSmallDialogsPaint (*dialog);
    // Counts the pixels in a button's area that have exactly the mark's colour. The button's
    // bounds are relative to the dialog, as the shot is, so they index it directly.
    const auto marked = [&shot] (const juce::Component& button)
    {
        int bar = 0;

        for (int y = button.getY(); y < button.getBottom(); ++y)
            for (int x = button.getX(); x < button.getRight(); ++x)
                bar += shot.getPixelAt (x, y) == XLookAndFeel::C_focusMarkColour ? 1 : 0;

        return bar;
    };
    EXPECT_GT (marked (dialog->okButton), 50);
    EXPECT_EQ (marked (dialog->cancelButton), 0);

    // Down chooses in the closed list, as in the other dialogs' lists; Return
    // then presses Ok, from the list too, and opens no list.
    dialog->list.grabKeyboardFocus();
    EXPECT_TRUE (window.XpressKey (juce::KeyPress (juce::KeyPress::downKey)));
    EXPECT_EQ (dialog->list.getSelectedItemIndex(), 1);
    EXPECT_TRUE (window.XpressKey (juce::KeyPress (juce::KeyPress::returnKey)));
    XpumpMessages();
    EXPECT_FALSE (dialog->list.isPopupActive()) << "Return opened the list";
    // If the list did open, its menu is closed here so that it does not stay up after the test.
    juce::PopupMenu::dismissAllActiveMenus();
    ASSERT_EQ (heard.results.size(), 1u) << "Return pressed nothing";
    EXPECT_EQ (heard.results[0], 0);
    EXPECT_EQ (dialog->selectedIndex, 1);

    window.removeChildComponent (dialog);
    dialog->resultListeners.clear();
}

TEST_F (XSmallDialogsFixture, AboutCentresTheContentAndScalesTheLogo)
{
    auto* dialog = XAboutDialog::XgetInstance();
    auto& screen = *XAboutDialog::C_aboutScreen;
    screen.titleLabel.setText ("Kavrel Designer (China) 1.0", juce::dontSendNotification);

    // No logo: 85 pixels of content, centred in the 250 visible pixels.
    screen.logo = {};
    screen.logoWidth = screen.logoHeight = 0;
    dialog->setSize (300, 300);
    // setSize lays out only when the size changes, and the logo fields were written directly, so
    // the layout is asked for explicitly.
    dialog->resized();
    EXPECT_EQ (screen.topOffset, (250 - 85) / 2);
    EXPECT_EQ (screen.titleLabel.getY(), screen.topOffset + 20);
    EXPECT_EQ (screen.getHeight(), 250);

    // A 460 x 100 logo at 250 wide: drawn 230 wide, 50 high, from x 10.
    juce::Image logo (juce::Image::ARGB, 460, 100, true);
    logo.clear (logo.getBounds(), juce::Colours::red);
    screen.logo = logo;
    screen.logoWidth = 460;
    screen.logoHeight = 100;
    dialog->setSize (250, 300);
    dialog->resized();
    // The logo's 50 pixels join the 85 of content: (250 - 135) / 2 is 57 in whole pixels, which
    // puts the title at y 57 + 50 + 20 = 127.
    EXPECT_EQ (screen.topOffset, (250 - 135) / 2);

    const auto image = xSmallDialogsPaint (screen);
    // Row 57 + 10 + 25 = 92 crosses the logo. Columns 10 to 239 are red there, 230 pixels, and the
    // neighbours 9 and 240 must not be.
    const int y = screen.topOffset + 10 + 25;
    EXPECT_NE (image.getPixelAt (9, y), juce::Colour (juce::Colours::red));
    EXPECT_EQ (image.getPixelAt (10, y), juce::Colour (juce::Colours::red));
    EXPECT_EQ (image.getPixelAt (239, y), juce::Colour (juce::Colours::red));
    EXPECT_NE (image.getPixelAt (240, y), juce::Colour (juce::Colours::red));
    EXPECT_EQ (screen.titleLabel.getBounds(), juce::Rectangle<int> (10, screen.topOffset + 50 + 20, 230, 25));
}

TEST_F (XSmallDialogsFixture, InformationTextFollowsTheWidth)
{
    XUserInfoDisplayDialog::C_Singleton = new XUserInfoDisplayDialog();
    auto& dialog = *XUserInfoDisplayDialog::C_Singleton;
    dialog.resultListeners.add (&heard);
    EXPECT_EQ (dialog.getBounds(), juce::Rectangle<int> (0, 0, 650, 400));

    // An empty text still gets a label 20 high. Its width is the 650 of the dialog less 30 at
    // either side and a further 20, which makes 570; at 1000 wide the same sum gives the 920
    // checked below.
    dialog.XsetContent ("Release Note", {});
    EXPECT_EQ (dialog.headingLabel.getBounds(), juce::Rectangle<int> (30, 30, 590, 30));
    EXPECT_EQ (dialog.scrollWindow.getBounds(), juce::Rectangle<int> (30, 65, 590, 310));
    EXPECT_EQ (dialog.textLabel.getBounds(), juce::Rectangle<int> (0, 0, 570, 20));
    EXPECT_EQ (dialog.okButton.getBounds(), juce::Rectangle<int> (290, 340, 70, 30));

    juce::String note;

    for (int i = 1; i <= 60; ++i)
        note << "Line " << i << ": the firmware keeps the presets of every DSP module it already held.\n";

    dialog.XsetContent ("Release Note", note);
    const int narrowHeight = dialog.textLabel.getHeight();
    EXPECT_GT (narrowHeight, dialog.scrollWindow.getHeight());

    dialog.setSize (1000, 600);
    EXPECT_EQ (dialog.textLabel.getWidth(), 920);
    // Not strictly less: a wider label wraps no more than a narrow one, but the heights are equal
    // if no line wrapped before.
    EXPECT_LE (dialog.textLabel.getHeight(), narrowHeight);

    dialog.okButton.triggerClick();
    XpumpMessages();
    ASSERT_EQ (heard.results.size(), 1u);
    EXPECT_EQ (heard.results[0], 0);
    dialog.resultListeners.clear();
}
