/*
 * Drives the property widgets as a user would and checks the values they report, their texts,
 * colours and layout. Clicks are triggered on the inner JUCE buttons, take effect when the message
 * queue is pumped, and reach a recording listener that the fixture attaches. File choice goes
 * through a scripted chooser instead of a dialog, and the action list is also painted into an
 * image whose pixels are checked. A click has to be pumped before its result is compared.
 */
#include "../XWidgetTestSupport.h"

#include <gui/widgets/XBaseActionButton.h>
#include <gui/widgets/XBaseActionList.h>
#include <gui/widgets/XBasePercentageBar.h>
#include <gui/widgets/XBooleanCheckBox.h>
#include <gui/widgets/XFileSelectionBox.h>

#include <base/settings/XSystemSetting.h>

#include "KavrelTestSupport.h"

#include <gtest/gtest.h>

namespace
{
    /** Answers the file box's chooser with a prepared result. */
    struct XScriptedChooser  : public XFileChooserSeam
    {
        // An empty answer plays a cancelled dialog: it returns false and leaves chosen untouched.
        // The arguments are recorded before that, so they can be checked for a cancelled call as
        // well.
        bool XbrowseForFileToOpen (const juce::String& title, const juce::File& start,
                                   const juce::String& pattern, juce::File& chosen) override
        {
            lastTitle = title;
            lastStart = start;
            lastPattern = pattern;

            if (answer == juce::File())
                return false;

            chosen = answer;
            return true;
        }

        juce::File answer;
        juce::String lastTitle, lastPattern;
        juce::File lastStart;
    };

    class XPropertyWidgetTest  : public ::testing::Test
    {
    protected:
        void XsetUp (XPropertyInputBox& box)
        {
            box.propertyId = 11;
            box.XaddPropertyListener (&listener);
        }

        // Declared before the listener and created before the widgets in the test bodies, so JUCE
        // stays initialised until these are gone.
        juce::ScopedJuceInitialiser_GUI gui;
        XRecordingPropertyListener listener;
    };
}

// An untouched box has no text, so it differs from one switched off. After the mixed state the
// next click reports true. Three clicks give three reports, which shows that switching to mixed
// reports nothing.
TEST_F (XPropertyWidgetTest, CheckBoxReportsEveryClick)
{
    XBooleanCheckBox box;
    XsetUp (box);
    EXPECT_TRUE (box.toggle.getButtonText().isEmpty());

    // triggerClick only posts a message; the click happens while XpumpMessages runs, so the text
    // must not be compared before that.
    box.toggle.triggerClick();
    XpumpMessages();
    EXPECT_EQ (box.toggle.getButtonText(), "ON");

    box.toggle.triggerClick();
    XpumpMessages();
    EXPECT_EQ (box.toggle.getButtonText(), "OFF");

    box.XsetMultipleDataValue();
    EXPECT_EQ (box.toggle.getButtonText(), "<-->");

    box.toggle.triggerClick();
    XpumpMessages();

    ASSERT_EQ (listener.reports.size(), 3u);
    EXPECT_TRUE (listener.reports[0].second.isBool());
    EXPECT_TRUE ((bool) listener.reports[0].second);
    EXPECT_FALSE ((bool) listener.reports[1].second);
    EXPECT_TRUE ((bool) listener.reports[2].second);
}

TEST_F (XPropertyWidgetTest, FileBoxLayout)
{
    struct Case { int w, h; juce::Rectangle<int> path, browse, clear; };
    // At 200 x 40 the path takes the upper 20 pixels. The buttons share what is right of x = 30:
    // (200 - 30) / 2 = 85 each, with Clear at 200 - 85 = 115. At a width of 31 the same division
    // gives 0, and Clear ends up at 31 - 0 = 31.
    const Case cases[] = {
        { 200, 40, { 0, 0, 200, 20 }, { 30, 21, 85, 19 }, { 115, 21, 85, 19 } },
        { 31, 40, { 0, 0, 31, 20 }, { 30, 21, 0, 19 }, { 31, 21, 0, 19 } },
    };

    for (const auto& c : cases)
    {
        XFileSelectionBox box;
        box.XsetSizeAndPosition (3, 4, c.w, c.h);

        // The position 3, 4 shows only in the container; the bounds of its children are relative
        // to it.
        EXPECT_EQ (box.container.getBounds(), juce::Rectangle<int> (3, 4, c.w, c.h));
        EXPECT_EQ (box.pathDisplay.getBounds(), c.path);
        EXPECT_EQ (box.browseButton.getBounds(), c.browse);
        EXPECT_EQ (box.clearButton.getBounds(), c.clear);
    }

    XFileSelectionBox box;
    EXPECT_EQ (box.browseButton.getButtonText(), "Select...");
    EXPECT_EQ (box.clearButton.getButtonText(), "Clear");
    EXPECT_FALSE (box.pathDisplay.isEnabled());
}

// Six clicks lead to three reports. The cancelled one and the repeated choice of the same file add
// none; the missing file and the two Clear clicks together account for the two empty ones.
TEST_F (XPropertyWidgetTest, FileBoxChoosesClearsAndMovesTheBrowseFolder)
{
    XTestFolder folder;
    const auto image = folder.file ("logo.png");
    ASSERT_TRUE (image.replaceWithText ("x"));

    // The test writes to the shared XSystemSetting object, so it declares the settings scope
    // first.
    XScopedSettings settings;

    XScriptedChooser chooser;
    // The chooser is set for the class, not for one box, so it stays in force until it is
    // replaced.
    XFileSelectionBox::XsetFileChooser (&chooser);
    XFileSelectionBox box;
    XsetUp (box);

    XSystemSetting::C_Singleton.lastBrowseFolder = juce::File();
    box.browseButton.triggerClick();   // cancelled
    XpumpMessages();
    EXPECT_EQ (XSystemSetting::C_Singleton.lastBrowseFolder, juce::File());

    chooser.answer = image;
    box.XsetMultipleDataValue();
    box.browseButton.triggerClick();
    XpumpMessages();
    box.browseButton.triggerClick();   // the same file again
    XpumpMessages();
    EXPECT_EQ (chooser.lastTitle, "Image File Name");
    EXPECT_EQ (chooser.lastPattern, "*.png");
    // The second browse starts in the folder of the image because the first choice has already
    // moved lastBrowseFolder there.
    EXPECT_EQ (chooser.lastStart, image.getParentDirectory());
    EXPECT_EQ (XSystemSetting::C_Singleton.lastBrowseFolder, image.getParentDirectory());

    chooser.answer = folder.file ("missing.png");
    box.browseButton.triggerClick();
    XpumpMessages();

    box.clearButton.triggerClick();
    box.clearButton.triggerClick();
    XpumpMessages();

    // Done before the ASSERT below, which would leave the test on failure and keep the class
    // pointing at a local object that no longer exists.
    XFileSelectionBox::XsetFileChooser (nullptr);

    ASSERT_EQ (listener.reports.size(), 3u);
    EXPECT_EQ (listener.reports[0].second.toString(), image.getFullPathName());
    EXPECT_EQ (listener.reports[1].second.toString(), "");
    EXPECT_EQ (listener.reports[2].second.toString(), "");
    EXPECT_EQ (box.pathDisplay.getText(), "");
}

// Unlike the file box, a press with an unchanged value is reported again: one press with no value,
// then two with "Configure", make three. The value is taken from the box at the time of the press.
TEST_F (XPropertyWidgetTest, ActionButtonReportsEveryPressUntilMixed)
{
    XBaseActionButton box;
    XsetUp (box);

    box.button.triggerClick();
    XpumpMessages();
    box.value = "Configure";
    // Both clicks are queued before one pump and still count separately.
    box.button.triggerClick();
    box.button.triggerClick();
    XpumpMessages();

    box.XsetMultipleDataValue();
    EXPECT_FALSE (box.button.isEnabled());
    // The mixed state disables the button, but not for good: enabling it brings back its use and
    // its colour.
    box.XsetEnable (true);
    EXPECT_TRUE (box.button.isEnabled());
    EXPECT_EQ (box.button.findColour (juce::TextButton::buttonColourId), juce::Colour (0xFFEDEDED));

    ASSERT_EQ (listener.reports.size(), 3u);
    EXPECT_EQ (listener.reports[0].second.toString(), "");
    EXPECT_EQ (listener.reports[2].second.toString(), "Configure");
}

TEST_F (XPropertyWidgetTest, ActionListGeometryAndReports)
{
    XBaseActionList list;
    XsetUp (list);
    juce::Array<juce::var> entries { "a", "b", "c" };
    // The list is given a pointer to the entries and a separate count, so the array has to outlive
    // its use here.
    list.entries = &entries;
    list.entryCount = 3;
    list.XsetSizeAndPosition (0, 0, 300, 35 * 3 + 18);

    // Rows are 35 high below a top strip of 18, so the buttons start at 18, 53 and 88. With a
    // width of 300 they sit at x = 268 and end 2 pixels before the right edge.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (list.deleteButtons[i].getBounds(), juce::Rectangle<int> (268, 18 + 35 * i, 30, 18));

    // The image starts fully transparent, so an alpha of 0 later proves that nothing was painted
    // at that pixel.
    juce::Image image (juce::Image::ARGB, 300, 123, true);
    {
        juce::Graphics g (image);
        list.paint (g);
    }

    // Each row ends in a grey line one pixel high, 27 below its top: for the first row at y = 45,
    // with x = 265 the last grey pixel and nothing at y = 46.
    for (int y : { 18, 53, 88 })
    {
        EXPECT_EQ (image.getPixelAt (2, y + 27).getARGB(), 0xFF9A9A9A) << y;
        EXPECT_EQ (image.getPixelAt (265, y + 27).getARGB(), 0xFF9A9A9A) << y;
        EXPECT_EQ (image.getPixelAt (266, y + 27).getAlpha(), 0) << y;
        EXPECT_EQ (image.getPixelAt (2, y + 28).getAlpha(), 0) << y;
    }

    list.deleteButtons[2].triggerClick();
    // The button object exists beyond the three entries, but its click must not produce a report.
    list.deleteButtons[5].triggerClick();   // beyond the shown entries
    XpumpMessages();
    ASSERT_EQ (listener.reports.size(), 1u);
    EXPECT_TRUE (listener.reports[0].second.isInt());
    EXPECT_EQ ((int) listener.reports[0].second, 2);

    // With keepOne set and a single entry left, enabling the list still leaves the delete buttons
    // disabled and grey.
    list.entryCount = 1;
    list.keepOne = true;
    list.XsetEnable (true);
    for (auto& button : list.deleteButtons)
    {
        EXPECT_FALSE (button.isEnabled());
        EXPECT_EQ (button.findColour (juce::TextButton::buttonColourId), juce::Colour (0xFF9A9A9A));
    }

    // The mixed state lets go of the entries by clearing the pointer.
    list.XsetMultipleDataValue();
    EXPECT_EQ (list.entries, nullptr);
    EXPECT_EQ (list.deleteButtons[0].getButtonText(), "Delete");
}

TEST_F (XPropertyWidgetTest, ActionListLaysOutAtMost32Rows)
{
    XBaseActionList list;
    juce::Array<juce::var> entries;

    for (int i = 0; i < 40; ++i)
        entries.add (i);

    list.entries = &entries;
    list.entryCount = 40;
    list.XsetSizeAndPosition (0, 0, 300, 35 * 40 + 18);
    // Index 31 is the last of 32 rows, at 18 + 35 * 31 = 1103.
    EXPECT_EQ (list.deleteButtons[31].getY(), 18 + 35 * 31);

    // Painting stops at the 32nd row.
    juce::Image image (juce::Image::ARGB, 300, 35 * 40 + 18, true);
    {
        juce::Graphics g (image);
        list.paint (g);
    }
    // The line of row 32 is at 1103 + 27 = 1130. A 33rd row would draw one at 1165, which the
    // image is tall enough to show.
    EXPECT_EQ (image.getPixelAt (2, 18 + 35 * 31 + 27).getARGB(), 0xFF9A9A9A);
    EXPECT_EQ (image.getPixelAt (2, 18 + 35 * 32 + 27).getAlpha(), 0);
}

TEST_F (XPropertyWidgetTest, PercentageBarStartsAtZeroInGrey)
{
    XBasePercentageBar bar;
    XsetUp (bar);

    EXPECT_EQ (bar.progress, 0.0);
    EXPECT_EQ (bar.bar->findColour (juce::ProgressBar::foregroundColourId), juce::Colour (0xFF808080));

    // Starts from a value other than 0, so the reset by the mixed state can be seen.
    bar.progress = 0.5;
    bar.XsetMultipleDataValue();
    EXPECT_EQ (bar.progress, 0.0);

    bar.XsetSizeAndPosition (1, 2, 100, 10);
    EXPECT_EQ (bar.XgetPropertyUI()->getBounds(), juce::Rectangle<int> (1, 2, 100, 10));
    // Neither the mixed state nor new bounds may reach the listener as a change of value.
    EXPECT_TRUE (listener.reports.empty());
}

// Setting the size must keep the position, and setting the position must keep the size. The three
// calls build on one another, so each expected rectangle carries over what the previous call left.
TEST_F (XPropertyWidgetTest, EveryBoundsSetterMovesTheWidgetsComponent)
{
    XBooleanCheckBox checkBox;
    XBaseActionButton button;
    XBasePercentageBar bar;
    XFileSelectionBox fileBox;
    XBaseActionList list;

    for (auto* box : std::initializer_list<XPropertyInputBox*> { &checkBox, &button, &bar, &fileBox, &list })
    {
        auto* ui = box->XgetPropertyUI();

        box->XsetSizeAndPosition (1, 2, 300, 140);
        EXPECT_EQ (ui->getBounds(), juce::Rectangle<int> (1, 2, 300, 140));

        box->XsetSize (250, 120);
        EXPECT_EQ (ui->getBounds(), juce::Rectangle<int> (1, 2, 250, 120));

        box->XsetPosition (7, 8);
        EXPECT_EQ (ui->getBounds(), juce::Rectangle<int> (7, 8, 250, 120));
    }
}
