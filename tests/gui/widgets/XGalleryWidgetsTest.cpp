// The property widgets in the screenshot gallery (see XGalleryTest.cpp): writes
// widgets-en.png and widgets-zh.png when KAVREL_GALLERY_DIR names the output
// folder, and skips otherwise.

#include <gui/widgets/XBaseComboBox.h>
#include <gui/widgets/XBaseInputTextBox.h>
#include <gui/widgets/XBasePercentageBar.h>
#include <gui/widgets/XBooleanCheckBox.h>
#include <gui/lookandfeel/XLookAndFeel.h>
#include <gui/text/XTextTables.h>

#include <base/settings/XSystemSetting.h>
#include "KavrelTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
    // Gives an empty juce::File when the variable is unset, which is the sign for the test to
    // skip. Relative paths start at the working directory.
    juce::File widgetGalleryFolder()
    {
        const auto path = juce::SystemStats::getEnvironmentVariable ("KAVREL_GALLERY_DIR", {});
        return path.isEmpty() ? juce::File() : juce::File::getCurrentWorkingDirectory().getChildFile (path);
    }

    juce::String fromUtf8 (const char* text)   { return juce::String::fromUTF8 (text); }

    /** Rows of a caption at the left and one widget at the right. */
    class WidgetSheet : public juce::Component
    {
    public:
        // Rows advance by their height plus 6: the first row is at 8, the next at 8 + 24 + 6 = 38,
        // and a row of 44 moves the position on by 50. The sheet keeps the caption but only refers
        // to the widget.
        void add (const juce::String& caption, XPropertyInputBox& widget, int height = 24)
        {
            auto label = std::make_unique<juce::Label> (juce::String(), caption);
            label->setFont (juce::Font (XLookAndFeel::C_fontSizeMedium));
            label->setColour (juce::Label::textColourId, juce::Colours::black);
            label->setBounds (8, y, 190, height);
            addAndMakeVisible (*label);
            captions.push_back (std::move (label));

            // The widget is not added itself; the component it hands out is. Bounds and visibility
            // then go through the widget's own methods, with positions relative to the sheet.
            addAndMakeVisible (widget.XgetPropertyUI());
            widget.XsetSizeAndPosition (200, y, 300, height);
            widget.XsetVisible (true);
            y += height + 6;
        }

        // The width covers the widget column, 200 + 300, and a right margin of 10. Call it after
        // the last add, when y is final.
        void finish()                               { setSize (510, y + 4); }
        void paint (juce::Graphics& g) override     { g.fillAll (juce::Colour (0xFFF4F4F4)); }

    private:
        int y = 8;
        std::vector<std::unique_ptr<juce::Label>> captions;
    };
}

TEST (XGallery, PropertyWidgets)
{
    if (widgetGalleryFolder() == juce::File())
        GTEST_SKIP() << "set KAVREL_GALLERY_DIR to write the gallery";

    struct Case { int language; const char* suffix; const char* name; const char* note; };
    // The note has a line break so that the multi-line box shows two lines.
    const Case cases[] =
    {
        { 0, "en", "Conference Hall", "First line\nSecond line" },
        { 1, "zh", u8"会议厅 Conference Hall", u8"第一行\n第二行" },
    };

    for (const auto& c : cases)
    {
        juce::ScopedJuceInitialiser_GUI gui;
        XScopedSettings settings;
        XSystemSetting::C_Singleton.language = c.language;
        XTextTables::XsetCurrentLanguage (c.language);
        // Declared after the JUCE initialiser, so it is destroyed before JUCE shuts down.
        XLookAndFeel look;
        juce::LookAndFeel::setDefaultLookAndFeel (&look);

        {
            // The inner block ends the life of the sheet and its widgets before the default look
            // is withdrawn and look is destroyed.
            WidgetSheet sheet;

            XStringInputTextBox name;
            sheet.add ("XStringInputTextBox", name);
            // The text boxes with a plain value follow one order: into the sheet, then the enabled
            // state, then the text.
            name.XsetEnable (true);
            name.XsetTextValue (fromUtf8 (c.name));

            XMultilineInputTextBox note;
            sheet.add ("XMultilineInputTextBox", note, 44);
            note.XsetEnable (true);
            note.XsetTextValue (fromUtf8 (c.note));

            XInt32InputTextBox number;
            sheet.add ("XInt32InputTextBox", number);
            number.XsetEnable (true);
            number.XsetTextValue ("-1250");

            XStringInputTextBox mixed;
            sheet.add ("mixed values", mixed);
            mixed.XsetEnable (true);
            // Imitates a selection of several objects whose values differ. Both flags are set
            // before the call that switches the box to its mixed display.
            mixed.multipleSelection = true;
            mixed.sameValue = false;
            mixed.XsetMultipleDataValue();

            XStringInputTextBox disabled;
            sheet.add ("disabled", disabled);
            disabled.XsetEnable (false);
            disabled.XsetTextValue (fromUtf8 (c.name));

            XBooleanComboBox flag;
            sheet.add ("XBooleanComboBox", flag);
            flag.XsetEnable (true);

            XColorComboBox colour;
            sheet.add ("XColorComboBox", colour);
            colour.XsetEnable (true);

            XBooleanCheckBox check;
            sheet.add ("XBooleanCheckBox", check);
            check.XsetEnable (true);

            XBasePercentageBar percentage;
            sheet.add ("XBasePercentageBar", percentage);
            // A fraction of 1, so the bar stands at 62 %.
            percentage.progress = 0.62;
            percentage.XsetEnable (true);

            sheet.finish();
            // Lets timers and posted updates run for 30 ms before the snapshot; a
            // juce::ProgressBar, for one, follows its value from a timer.
            juce::MessageManager::getInstance()->runDispatchLoopUntil (30);

            const auto file = widgetGalleryFolder().getChildFile (juce::String ("widgets-") + c.suffix + ".png");
            file.getParentDirectory().createDirectory();
            // The output stream would otherwise continue at the end of a PNG left by an earlier
            // run.
            file.deleteFile();
            juce::FileOutputStream out (file);
            ASSERT_TRUE (out.openedOk());
            // A failed write is recorded without leaving the test, so the resets after the block
            // still run.
            EXPECT_TRUE (juce::PNGImageFormat().writeImageToStream (sheet.createComponentSnapshot (sheet.getLocalBounds()), out));
            std::cout << "gallery: " << file.getFullPathName() << std::endl;
        }

        // Withdrawn while look still exists. The font size class and the language are shared
        // beyond this pass, so they return to 1 and 0 for whatever runs next.
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
        look.XapplyFontSizeClass (1);
        XTextTables::XsetCurrentLanguage (0);
    }
}
