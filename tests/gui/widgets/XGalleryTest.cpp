// The screenshot gallery: renders the title bars and the touch-panel look and
// feel in English and Simplified Chinese into PNG files, for people to look at.
// It writes only when KAVREL_GALLERY_DIR names the output folder:
//
//   KAVREL_GALLERY_DIR=build/<dir>/gallery xvfb-run -a build/<dir>/tests/gui/test_gui --gtest_filter='XGallery.*'
//
// Otherwise every case is skipped.

#include <gui/lookandfeel/GlivenLookAndFeel.h>
#include <gui/text/XLabelText.h>
#include <gui/lookandfeel/XLookAndFeel.h>
#include <gui/titlebars/XLuaEditorTitleBar.h>
#include <gui/titlebars/XProjectTitleBar.h>
#include <gui/titlebars/XTabSelectionTitleBar.h>
#include <gui/text/XTextTables.h>
#include <gui/titlebars/XTitleBar.h>

#include <base/settings/XSystemSetting.h>
#include <definitions/library/BinaryData.h>
#include "KavrelTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
    // An empty juce::File stands for "variable not set", and the test cases compare against it to
    // decide whether to skip. A relative path is resolved against the working directory of the
    // process, not against the source tree; getChildFile takes an absolute path as it is.
    juce::File galleryFolder()
    {
        const auto path = juce::SystemStats::getEnvironmentVariable ("KAVREL_GALLERY_DIR", {});
        return path.isEmpty() ? juce::File() : juce::File::getCurrentWorkingDirectory().getChildFile (path);
    }

    // Returns void because the ASSERT macros leave the function with a plain return. A failed
    // assert therefore ends only this function: the failure is recorded, and the calling test goes
    // on, for instance with the next language.
    void writePng (const juce::Image& image, const juce::String& name)
    {
        const auto file = galleryFolder().getChildFile (name);
        file.getParentDirectory().createDirectory();
        // juce::FileOutputStream opens an existing file at its end. Without the delete, a second
        // run would append the new image after the old one and viewers would still show the old
        // picture.
        file.deleteFile();
        juce::FileOutputStream out (file);
        // Also catches a folder that could not be created, since the result of createDirectory is
        // not looked at.
        ASSERT_TRUE (out.openedOk()) << file.getFullPathName();
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, out));
        std::cout << "gallery: " << file.getFullPathName() << std::endl;
    }

    /** A sheet of components stacked top to bottom, each under a caption. */
    class Sheet : public juce::Component
    {
    public:
        explicit Sheet (int sheetWidth) : width (sheetWidth) {}

        // Places a caption and then the component at the running position y. The first entry has
        // its caption at 8 and its component at 28; with a height of 15 the next caption starts at
        // 28 + 15 + 12 = 55. The component is only referenced, so it stays the caller's.
        void add (const juce::String& caption, juce::Component& c, int height)
        {
            auto label = std::make_unique<juce::Label> (juce::String(), caption);
            label->setFont (juce::Font (13.0f));
            label->setColour (juce::Label::textColourId, juce::Colours::black);
            label->setBounds (8, y, width - 16, 18);
            addAndMakeVisible (*label);
            // Moving the unique_ptr does not move the label itself, so the child pointer that the
            // sheet took one line earlier stays valid.
            captions.push_back (std::move (label));
            y += 20;

            c.setBounds (8, y, width - 16, height);
            addAndMakeVisible (c);
            // setBounds calls resized only when the size changes. The direct call lays the
            // component out in any case, now that it is a child of the sheet.
            c.resized();
            y += height + 12;
        }

        // Must follow the last add, because the height is known only then. The 12 pixels added
        // after the last component become the bottom margin.
        void finish()        { setSize (width, y); }
        void paint (juce::Graphics& g) override   { g.fillAll (juce::Colour (0xFFE8E8E8)); }

    private:
        int width;
        // Top of the next free row; it starts at 8 to leave a margin above the first caption.
        int y = 8;
        // Owns the labels. Members are destroyed before the juce::Component base, so each label
        // can still take itself out of the sheet.
        std::vector<std::unique_ptr<juce::Label>> captions;
    };

    /** Settings in the language, the application look and feel picked from the
        installed typefaces for it and made the default. */
    struct GalleryScope
    {
        // The language is set before the look is created, because the look chooses its typefaces
        // for the language in force. Bars and widgets made after this scope then find the look as
        // the default.
        explicit GalleryScope (int language)
        {
            XSystemSetting::C_Singleton.language = language;
            XTextTables::XsetCurrentLanguage (language);
            look = std::make_unique<XLookAndFeel>();
            juce::LookAndFeel::setDefaultLookAndFeel (look.get());
        }

        // Takes the default look away while the object still exists, since the members are
        // destroyed after this body. Font size class and language go back to the fixed values 1
        // and 0, not to whatever was set before the scope.
        ~GalleryScope()
        {
            juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
            look->XapplyFontSizeClass (1);
            XTextTables::XsetCurrentLanguage (0);
        }

        // Declared first and so destroyed last: the look and the settings go while JUCE is still
        // initialised.
        juce::ScopedJuceInitialiser_GUI gui;
        XScopedSettings settings;
        std::unique_ptr<XLookAndFeel> look;
    };

    /** Our literals are UTF-8; juce::String takes a plain char* as ASCII. */
    juce::String utf8 (const char* text)   { return juce::String::fromUTF8 (text); }

    // The text fields are raw UTF-8 bytes and have to pass through utf8() before JUCE gets them.
    // The suffix ends up in the PNG file name.
    struct LanguageCase { int language; const char* suffix; const char* title; const char* presetA; const char* presetB; };

    // The u8 literals convert to const char* up to C++17; from C++20 on they have type char8_t and
    // this table would not compile. The Chinese title mixes both scripts, so one bar shows them
    // side by side.
    const LanguageCase languages[] =
    {
        { 0, "en", "Conference Hall", "Morning", "Evening" },
        { 1, "zh", u8"会议厅 Conference Hall", u8"早上", u8"晚上" },
    };
}

//==============================================================================
TEST (XGallery, TitleBars)
{
    // GTEST_SKIP returns from the test, so without the variable no GUI object is created.
    if (galleryFolder() == juce::File())
        GTEST_SKIP() << "set KAVREL_GALLERY_DIR to write the gallery";

    for (const auto& lang : languages)
    {
        // Created anew for each language and declared before the sheet and the bars, so these are
        // destroyed while the look is still alive.
        GalleryScope scope (lang.language);
        // Declared before the bars: they are destroyed first and remove themselves from the sheet.
        // A width of 1000 gives each bar 1000 - 16 = 984 pixels.
        Sheet sheet (1000);

        XTitleBar plain;
        plain.XsetTitle (utf8 (lang.title));
        plain.XsetTitleBarColour (juce::Colour (0xFF3C5A78));

        for (auto b : { TITLE_BUTTON_CLOSE, TITLE_BUTTON_SAVE, TITLE_BUTTON_PIN, TITLE_BUTTON_TILE,
                        TITLE_BUTTON_MUTE, TITLE_BUTTON_MAXIMIZE, TITLE_BUTTON_MINIMIZE, TITLE_BUTTON_DEVICE_RESOURCE })
            plain.XshowButton (b);

        plain.XshowSlider();
        sheet.add ("XTitleBar, not selected", plain, 15);

        XTitleBar selected;
        selected.XsetTitle (utf8 (lang.title));
        selected.XsetTitleBarColour (juce::Colour (0xFF3C5A78));
        selected.XsetSelected (true);

        // Only TITLE_BUTTON_CLOSE appears on both plain bars; the other buttons here are ones the
        // first bar does not show.
        for (auto b : { TITLE_BUTTON_CLOSE, TITLE_BUTTON_PINNED, TITLE_BUTTON_TILE_RESUME, TITLE_BUTTON_UNMUTE,
                        TITLE_BUTTON_RESUME })
            selected.XshowButton (b);

        sheet.add ("XTitleBar, selected", selected, 15);

        // texts holds the strings and names points into it, so both must live as long as a bar may
        // read them. Slots without a preset stay null; only 0 and 4 are filled, which leaves a gap
        // between the two presets.
        juce::String texts[200];
        juce::String* names[200] = {};
        texts[0] = utf8 (lang.presetA);
        texts[4] = utf8 (lang.presetB);
        names[0] = &texts[0];
        names[4] = &texts[4];

        XProjectTitleBar design;
        design.XsetTitle (utf8 (lang.title));
        design.XsetTitleBarColour (juce::Colour (0xFFB4C8DC));
        design.XsetOnlineState (false);
        design.XshowButton (TITLE_BUTTON_SAVE);
        design.XshowButton (TITLE_BUTTON_TILE);
        design.XshowButton (TITLE_BUTTON_MUTE);
        design.XshowSlider();
        design.XsetPresetItems (names, 200);
        sheet.add ("XProjectTitleBar, design mode", design, 30);

        XProjectTitleBar online;
        online.XsetTitle (utf8 (lang.title));
        online.XsetTitleBarColour (juce::Colour (0xFFB4C8DC));
        online.XsetOnlineState (true);
        online.XshowButton (TITLE_BUTTON_TILE_RESUME);
        online.XshowButton (TITLE_BUTTON_UNMUTE);
        // With a count of 4 the slots 0 to 3 are passed on, so the preset in slot 4 lies outside,
        // while the design bar above gets the full 200 slots.
        online.XsetPresetItems (names, 4);
        sheet.add ("XProjectTitleBar, online", online, 30);

        XLuaEditorTitleBar lua;
        lua.XsetTitleBarColour (juce::Colour (0xFFB4C8DC));
        lua.XshowButton (TITLE_BUTTON_SAVE);
        lua.XshowSlider();
        sheet.add ("XLuaEditorTitleBar, design mode", lua, 30);

        XLuaEditorTitleBar testing;
        testing.XsetTitleBarColour (juce::Colour (0xFFB4C8DC));
        testing.XsetOnlineState (true);
        sheet.add ("XLuaEditorTitleBar, testing", testing, 30);

        // The names are fetched inside the loop, after GalleryScope has set the language, so they
        // follow the language of the sheet.
        juce::Array<juce::String> tabNames { XLabelText::XgetText (XLABEL_WEB_SERVER_PAGE_EDITOR),
                                             XLabelText::XgetText (XLABEL_SYSTEM_SCHEDULER_EDITOR),
                                             XLabelText::XgetText (XLABEL_3RD_PARTY_CONTROL_ELEMENTS) };
        XTabSelectionTitleBar tabs (tabNames, juce::Colour (0xFFD2D2C8));
        // Index 1 selects the middle one of three tabs, so the picture has an unselected tab on
        // either side of it.
        tabs.setCurrentTabIndex (1);
        sheet.add ("XTabSelectionTitleBar", tabs, 25);

        sheet.finish();
        // Runs the message loop for 30 ms so that updates posted by the components are handled
        // before the snapshot. The snapshot itself paints synchronously and would not wait for
        // them.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
        writePng (sheet.createComponentSnapshot (sheet.getLocalBounds(), true, 1.0f),
                  juce::String ("title-bars-") + lang.suffix + ".png");
    }
}

TEST (XGallery, ButtonImages)
{
    if (galleryFolder() == juce::File())
        GTEST_SKIP() << "set KAVREL_GALLERY_DIR to write the gallery";

    juce::ScopedJuceInitialiser_GUI gui;
    // An image of 23 pixels is drawn at 4 times its size with a margin of 6 on each side: 23 * 4 +
    // 12 = 104 pixels per cell. Larger images would run into the next cell.
    const int scale = 4, cell = 23 * scale + 12;
    juce::Image sheet (juce::Image::ARGB, cell * XTitleBar::C_buttonCount, 2 * cell, true);
    juce::Graphics g (sheet);
    // One row per colour, so each image is seen on a dark and on a light ground. The loop below
    // relies on there being two.
    const juce::Colour backgrounds[] = { juce::Colour (0xFF555555), juce::Colour (0xFFB4C8DC) };

    for (int row = 0; row < 2; ++row)
    {
        g.setColour (backgrounds[row]);
        g.fillRect (0, row * cell, sheet.getWidth(), cell);

        for (int b = 0; b < XTitleBar::C_buttonCount; ++b)
        {
            // A button without an image keeps its empty cell, so the column number stays equal to
            // the button index.
            if (XTitleBar::C_buttonImageName[b] == nullptr)
                continue;

            int size = 0;
            // size is filled in by the call. A name that yields no image data ends in an invalid
            // image, and the assert below then prints that name and stops the test before the PNG
            // is written.
            const char* data = BinaryData::getNamedResource (XTitleBar::C_buttonImageName[b], size);
            const auto image = juce::ImageCache::getFromMemory (data, size);
            ASSERT_TRUE (image.isValid()) << XTitleBar::C_buttonImageName[b];
            // Button 2 in row 1 starts at x = 2 * 104 + 6 = 214 and y = 104 + 6 = 110. The target
            // is an exact multiple of the image size, so stretchToFit keeps the proportions.
            g.drawImage (image, juce::Rectangle<int> (b * cell + 6, row * cell + 6, image.getWidth() * scale,
                                                      image.getHeight() * scale).toFloat(),
                         juce::RectanglePlacement::stretchToFit);
        }
    }

    writePng (sheet, "button-images.png");
}

TEST (XGallery, TouchPanelLookAndFeel)
{
    if (galleryFolder() == juce::File())
        GTEST_SKIP() << "set KAVREL_GALLERY_DIR to write the gallery";

    for (const auto& lang : languages)
    {
        GalleryScope scope (lang.language);
        // The three looks are declared before the components that use them, so they are destroyed
        // after them.
        GlivenLookAndFeel panel;
        GlivenSmallLabelLookAndFeel smallLabels;
        GlivenMediumLabelLookAndFeel mediumLabels;

        juce::Component sheet;
        sheet.setSize (720, 330);
        // Children without a look of their own inherit this one from the sheet.
        sheet.setLookAndFeel (&panel);

        // The sheet is a plain component that paints nothing, so this plate supplies the dark
        // ground. It is added first and therefore lies behind the widgets.
        struct Plate : public juce::Component
        {
            void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xFF0A0A14)); }
        } background;
        background.setBounds (sheet.getLocalBounds());
        sheet.addAndMakeVisible (background);

        const bool zh = lang.language == 1;
        juce::TextButton button (utf8 (zh ? u8"开始" : "Start"));
        button.setBounds (20, 20, 200, 50);
        juce::ToggleButton onToggle (utf8 (zh ? u8"静音 开" : "Mute ON"));
        onToggle.setToggleState (true, juce::dontSendNotification);
        onToggle.setBounds (240, 20, 200, 50);
        juce::ToggleButton offToggle (utf8 (zh ? u8"静音 关" : "Mute OFF"));
        offToggle.setBounds (460, 20, 200, 50);
        // Switched on and disabled at once, to show how the tick looks on a toggle that cannot be
        // used.
        juce::ToggleButton disabledToggle (utf8 (zh ? u8"已禁用" : "Disabled"));
        disabledToggle.setToggleState (true, juce::dontSendNotification);
        disabledToggle.setEnabled (false);
        disabledToggle.setBounds (460, 90, 200, 50);

        juce::ComboBox box;
        box.addItem (utf8 (zh ? u8"会议厅" : "Main Hall"), 1);
        // Item ids start at 1 because juce::ComboBox uses 0 for "nothing selected".
        box.setSelectedId (1, juce::dontSendNotification);
        box.setBounds (20, 90, 260, 50);
        juce::ComboBox disabledBox;
        disabledBox.addItem (utf8 (zh ? u8"大堂" : "Lobby"), 1);
        disabledBox.setSelectedId (1, juce::dontSendNotification);
        disabledBox.setEnabled (false);
        disabledBox.setBounds (300, 90, 150, 50);

        juce::TextEditor editor;
        editor.setBounds (20, 160, 300, 44);
        juce::TextEditor disabledEditor;
        disabledEditor.setEnabled (false);
        disabledEditor.setBounds (340, 160, 300, 44);

        juce::Label large (juce::String(), utf8 (zh ? u8"大标签 Large" : "Large label"));
        large.setBounds (20, 220, 300, 34);
        juce::Label medium (juce::String(), utf8 (zh ? u8"中标签 Medium" : "Medium label"));
        // A look set on the component itself wins over the one inherited from the sheet; the large
        // label keeps the inherited one.
        medium.setLookAndFeel (&mediumLabels);
        medium.setBounds (20, 255, 300, 30);
        juce::Label small (juce::String(), utf8 (zh ? u8"小标签 Small" : "Small label"));
        small.setLookAndFeel (&smallLabels);
        small.setBounds (20, 286, 300, 28);

        // The list type is spelled out because pointers to different widget classes have no common
        // type the compiler could deduce.
        for (juce::Component* c : std::initializer_list<juce::Component*> { &button, &onToggle, &offToggle, &disabledToggle, &box,
                                                                            &disabledBox, &editor, &disabledEditor, &large, &medium, &small })
            sheet.addAndMakeVisible (c);

        // A text editor colours its text when the text is inserted, so the text
        // goes in once the editor draws with the touch-panel look.
        editor.setText (utf8 (zh ? u8"音量 75%" : "Volume 75%"));
        // Disabling an editor blocks the user's input, not setText.
        disabledEditor.setText (utf8 (zh ? u8"只读" : "Read only"));

        // The touch-panel look leaves label colours to the panel that uses it.
        for (auto* label : { &large, &medium, &small })
            label->setColour (juce::Label::textColourId, juce::Colours::white);

        juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
        writePng (sheet.createComponentSnapshot (sheet.getLocalBounds(), true, 1.0f),
                  juce::String ("touch-panel-") + lang.suffix + ".png");

        // JUCE asserts in debug builds when a LookAndFeel is deleted while a component still
        // refers to it. Detaching here means that the order of the declarations above is not the
        // only thing that prevents this.
        medium.setLookAndFeel (nullptr);
        small.setLookAndFeel (nullptr);
        sheet.setLookAndFeel (nullptr);
    }
}
