/*
 * Checks how XLookAndFeel picks a typeface for the interface language, scales its sizes, resolves
 * plain fonts to real typefaces and lays out file chooser rows. The language is read from the
 * settings when a look is built, so each scope sets it before the look is constructed. Most cases
 * pass an explicit list of installed typefaces; the drawing cases use the machine's own and skip
 * when the needed ones are absent. The scaled sizes are statics shared by all looks, which is why
 * a scope writes the unscaled values back.
 */
#include <gui/lookandfeel/XLookAndFeel.h>

#include <base/settings/XSystemSetting.h>
#include "KavrelTestSupport.h"
#include "../XScopedInterface.h"

#include <gtest/gtest.h>

namespace
{
    /** Settings with the given language, fresh log and the unscaled sizes again
        afterwards. */
    struct LookAndFeelScope
    {
        // Must run before a look is built, since the constructor's pick depends on this language.
        explicit LookAndFeelScope (int language) : log (XLOG_INFO)
        {
            XSystemSetting::C_Singleton.language = language;
        }

        ~LookAndFeelScope()
        {
            // The statics are written directly, so the reset does not rely on the scaling code
            // under test.
            XLookAndFeel::C_fontScaleFactor = 1.0f;
            XLookAndFeel::C_fontSizeHuge = 30.0f;
            XLookAndFeel::C_fontSizeTitle = 18.0f;
            XLookAndFeel::C_fontSizeLarge = 15.0f;
            XLookAndFeel::C_fontSizeMedium = 12.0f;
            XLookAndFeel::C_fontSizeSmall = 11.0f;
            XLookAndFeel::C_fontSizeTinny = 10.0f;
        }

        juce::ScopedJuceInitialiser_GUI gui;
        XLogCapture log;
    };

    // Compares the six static sizes with their unscaled values times factor; with 0.9, for
    // example, huge must be 27 and tiny 9.
    void expectSizes (float factor)
    {
        EXPECT_FLOAT_EQ (XLookAndFeel::C_fontScaleFactor, factor);
        EXPECT_FLOAT_EQ (XLookAndFeel::C_fontSizeHuge, 30.0f * factor);
        EXPECT_FLOAT_EQ (XLookAndFeel::C_fontSizeTitle, 18.0f * factor);
        EXPECT_FLOAT_EQ (XLookAndFeel::C_fontSizeLarge, 15.0f * factor);
        EXPECT_FLOAT_EQ (XLookAndFeel::C_fontSizeMedium, 12.0f * factor);
        EXPECT_FLOAT_EQ (XLookAndFeel::C_fontSizeSmall, 11.0f * factor);
        EXPECT_FLOAT_EQ (XLookAndFeel::C_fontSizeTinny, 10.0f * factor);
    }
}

//==============================================================================
TEST (XLookAndFeel, PicksTheFirstInstalledCandidateOfTheLanguage)
{
    struct Case
    {
        int language;
        juce::StringArray installed;
        const char* expectedName;
        int expectedClass;
        float expectedHuge;
    };

    // The language's own preference order decides, not the order of the installed list: with TC
    // listed before SC, language 1 still takes SC. Names must match in case, so "arial unicode ms"
    // is passed over for "Arial". The huge size follows from the class: class 2 gives 30 x 0.9 =
    // 27, class 0 gives 30 x 1.3 = 39.
    const Case cases[] =
    {
        { 0, { "Arial", "Times New Roman" },                  "Arial",            2, 27.0f },
        { 0, { "Arial", "Arial Unicode MS" },                 "Arial Unicode MS", 1, 30.0f },
        { 1, { "Hannotate SC", "Noto Sans CJK SC" },          "Hannotate SC",     0, 39.0f },
        { 0, { "arial unicode ms", "Arial" },                 "Arial",            2, 27.0f },
        { 1, { "Noto Sans CJK TC", "Noto Sans CJK SC" },      "Noto Sans CJK SC", 1, 30.0f },
        { 2, { "Noto Sans CJK SC", "Noto Sans CJK TC" },      "Noto Sans CJK TC", 1, 30.0f },
        { 2, { "DejaVu Sans", "LXGW WenKai" },        "LXGW WenKai", 1, 30.0f },
        { 0, { "", "LXGW WenKai" },                   "",                 1, 30.0f },
        { 3, { "DejaVu Sans", "Liberation Sans" },            "Liberation Sans",  2, 27.0f },
        { 5, { "DejaVu Sans" },                               "DejaVu Sans",      2, 27.0f },
        { 9, { "Arial Unicode MS", "Arial" },                 "Arial Unicode MS", 1, 30.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.language) + " " + c.installed.joinIntoString (","));
        // Made anew for each row, and before the look: a factor left from the previous row would
        // otherwise show in the sizes.
        LookAndFeelScope scope (c.language);
        XLookAndFeel look (c.installed);

        EXPECT_EQ (look.defaultTypefaceName, c.expectedName);
        EXPECT_EQ (look.fontSizeClass, c.expectedClass);
        EXPECT_FLOAT_EQ (XLookAndFeel::C_fontSizeHuge, c.expectedHuge);
        EXPECT_EQ (look.installedTypefaceNames, c.installed);
    }
}

TEST (XLookAndFeel, WithoutAnyCandidateKeepsTheDefaultsAndWarns)
{
    // "ARIAL" differs from the candidate "Arial" in case alone and must count as not installed.
    for (const auto& installed : { juce::StringArray(), juce::StringArray { "Comic Neue", "ARIAL" } })
    {
        LookAndFeelScope scope (0);
        XLookAndFeel look (installed);

        EXPECT_TRUE (look.defaultTypefaceName.isEmpty());
        EXPECT_EQ (look.fontSizeClass, 1);
        expectSizes (1.0f);
        EXPECT_TRUE (scope.log.contains ("XLookAndFeel::XLookAndFeel: Preferred font not found. Use system default font"));
        // Picking again on request reports the failure through its return value, where the
        // constructor could only log it.
        EXPECT_FALSE (look.XpickPerferredFonts());
    }
}

TEST (XLookAndFeel, LogsThePickWithoutAddedBlanks)
{
    LookAndFeelScope scope (1);
    // Language 1 accepts this typeface too, so a pick is logged and the warning must be absent.
    XLookAndFeel look (juce::StringArray { "Arial Unicode MS" });

    EXPECT_TRUE (scope.log.contains ("XLookAndFeel::xpickPerferredFonts: Pick preferred font for language :1 Font name :Arial Unicode MS"));
    EXPECT_FALSE (scope.log.contains ("Preferred font not found"));
}

TEST (XLookAndFeel, SwitchesOnlyToInstalledTypefacesAndKeepsTheSize)
{
    LookAndFeelScope scope (0);
    XLookAndFeel look (juce::StringArray { "Arial", "Courier New" });
    ASSERT_EQ (look.defaultTypefaceName, "Arial");

    // A refused name, here an empty one and one with the wrong case, returns false, leaves the
    // typeface as it was and logs nothing.
    EXPECT_FALSE (look.XsetDefaultFontTypeFaceName ({}));
    EXPECT_FALSE (look.XsetDefaultFontTypeFaceName ("courier new"));
    EXPECT_EQ (look.defaultTypefaceName, "Arial");
    EXPECT_FALSE (scope.log.contains ("Switching font"));

    EXPECT_TRUE (look.XsetDefaultFontTypeFaceName ("Courier New"));
    EXPECT_EQ (look.defaultTypefaceName, "Courier New");
    // Class 2 came with the pick of Arial and has to survive the switch of typeface.
    EXPECT_EQ (look.fontSizeClass, 2);
    expectSizes (0.9f);
    EXPECT_TRUE (scope.log.contains ("XLookAndFeel::XsetDefaultFontTypeFaceName: Switching font for language :0 Font name :Courier New"));
}

TEST (XLookAndFeel, SizeClassesScaleTheSixSizes)
{
    LookAndFeelScope scope (0);
    XLookAndFeel look (juce::StringArray {});

    // The factors do not rise with the class number: class 0 is the largest, 3 the smallest and 1
    // is unscaled.
    const std::pair<int, float> classes[] = { { 0, 1.3f }, { 1, 1.0f }, { 2, 0.9f }, { 3, 0.8f }, { 4, 1.2f }, { 5, 1.1f } };

    for (const auto& [sizeClass, factor] : classes)
    {
        look.XapplyFontSizeClass (sizeClass);
        EXPECT_EQ (look.fontSizeClass, sizeClass);
        expectSizes (factor);
    }

    // A class from a hand-edited file is kept, but only rescales by the factor in force.
    look.XapplyFontSizeClass (7);
    EXPECT_EQ (look.fontSizeClass, 7);
    // 1.1 is left over from class 5, the last entry of the loop above; reordering the table would
    // change this value.
    expectSizes (1.1f);
}

TEST (XLookAndFeel, ScalesTheFontsJuceAsksFor)
{
    LookAndFeelScope scope (0);
    XLookAndFeel look (juce::StringArray {});

    juce::TextButton button;
    juce::ComboBox box;
    // The combo box and menu bar fonts are asked for with components of a fixed height, so these
    // sizes belong to the expected values below.
    box.setSize (100, 30);
    juce::MenuBarComponent menuBar;
    menuBar.setSize (300, 20);

    struct Case { int sizeClass; int buttonHeight; float buttonFont; float popupFont; float comboFont; float menuFont; };
    // The button height is scaled and cut to a whole number t, then the font is 0.6 t with a
    // ceiling of 15. Height 24 in class 3: 24 x 0.8 = 19.2, t = 19, font 11.4. In class 0: 24 x
    // 1.3 = 31.2, t = 31, and 18.6 is capped to 15. The other fonts scale without a cap: the
    // popup's 17 becomes 13.6 and 22.1.
    const Case cases[] =
    {
        { 1, 30, 15.0f, 17.0f, 24.0f, 14.0f },
        { 1, 24, 14.4f, 17.0f, 24.0f, 14.0f },
        { 3, 24, 11.4f, 13.6f, 19.2f, 11.2f },   // t = 19
        { 0, 24, 15.0f, 22.1f, 31.2f, 18.2f },   // t = 31, capped
    };

    for (const auto& c : cases)
    {
        look.XapplyFontSizeClass (c.sizeClass);
        EXPECT_FLOAT_EQ (look.getTextButtonFont (button, c.buttonHeight).getHeight(), c.buttonFont);
        EXPECT_FLOAT_EQ (look.getPopupMenuFont().getHeight(), c.popupFont);
        EXPECT_FLOAT_EQ (look.getComboBoxFont (box).getHeight(), c.comboFont);
        EXPECT_FLOAT_EQ (look.getMenuBarFont (menuBar, 0, "File").getHeight(), c.menuFont);
        // The font keeps the generic sans-serif name; the concrete typeface is looked up later, in
        // getTypefaceForFont.
        EXPECT_TRUE (look.getPopupMenuFont().getTypefaceName() == juce::Font::getDefaultSansSerifFontName());
    }

    look.XapplyFontSizeClass (1);
    // A narrow name gets the minimum width of 40; a longer one gets its text width plus 20.
    EXPECT_EQ (look.getMenuBarItemWidth (menuBar, 0, "i"), 40);

    const auto font = look.getMenuBarFont (menuBar, 0, "Preferences and more");
    EXPECT_EQ (look.getMenuBarItemWidth (menuBar, 0, "Preferences and more"),
               juce::jmax (40, font.getStringWidth ("Preferences and more") + 20));
    EXPECT_GT (look.getMenuBarItemWidth (menuBar, 0, "Preferences and more"), 40);
}

TEST (XLookAndFeel, PlainFontsResolveToThePickedTypeface)
{
    LookAndFeelScope scope (1);
    // Built without a list, the look finds the typefaces installed on the machine, hence the skip
    // below.
    XLookAndFeel look;

    if (! look.installedTypefaceNames.contains ("LXGW WenKai"))
        GTEST_SKIP() << "the CJK typefaces of scripts/deps are not installed";

    ASSERT_TRUE (look.defaultTypefaceName.isNotEmpty());
    EXPECT_EQ (look.getTypefaceForFont (juce::Font (12.0f))->getName(), look.defaultTypefaceName);
}

namespace
{
    /** The pixels of text drawn in black on white, in a plain font of the
        default look and feel. */
    juce::MemoryBlock xInkOf (const juce::String& text)
    {
        // A software image keeps its pixels in memory, where they can be read back and compared
        // byte for byte.
        juce::Image image (juce::Image::RGB, 48, 40, true, juce::SoftwareImageType());

        {
            // The inner block ends the Graphics object before the pixels are read.
            juce::Graphics g (image);
            g.fillAll (juce::Colours::white);
            g.setColour (juce::Colours::black);
            g.setFont (juce::Font (28.0f));
            g.drawSingleLineText (text, 4, 32);
        }

        const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
        juce::MemoryBlock ink;

        // Copies the bytes of the visible pixels row by row and leaves out padding at a row's end,
        // which could differ between two equal pictures.
        for (int y = 0; y < image.getHeight(); ++y)
            ink.append (pixels.getLinePointer (y), (size_t) (image.getWidth() * pixels.pixelStride));

        return ink;
    }

    // White is 0xFF in all three channels, so one other byte means that something was drawn.
    bool xHasInk (const juce::MemoryBlock& ink)
    {
        for (size_t i = 0; i < ink.getSize(); ++i)
            if ((juce::uint8) ink[i] != 0xFF)
                return true;

        return false;
    }
}

TEST (XLookAndFeel, AChineseNameDrawsItsGlyphsInEveryInterfaceLanguage)
{
    // A block named "stage left": each character its own glyph, none the box
    // a typeface draws for a character it lacks (U+10FFFD, defined nowhere).
    const juce::String name (juce::CharPointer_UTF8 (u8"\u821e\u53f0\u5de6"));

    for (int language : { 0, 1, 2 })
    {
        SCOPED_TRACE (language);
        LookAndFeelScope scope (language);
        XLookAndFeel look;

        // A skip leaves the whole test, not just this language.
        if (look.fallbackTypefaceName.isEmpty())
            GTEST_SKIP() << "the CJK typefaces of scripts/deps are not installed";

        // Plain fonts find their typeface through the default look, and typefaces are cached;
        // without clearing the cache, glyphs of the previous language's look could be drawn.
        juce::LookAndFeel::setDefaultLookAndFeel (&look);
        juce::Typeface::clearTypefaceCache();

        const auto missing = xInkOf (juce::String::charToString ((juce::juce_wchar) 0x10FFFD));
        std::vector<juce::MemoryBlock> glyphs;

        for (int i = 0; i < name.length(); ++i)
        {
            glyphs.push_back (xInkOf (juce::String::charToString (name[i])));
            EXPECT_TRUE (xHasInk (glyphs.back())) << "character " << i;
            EXPECT_NE (glyphs.back(), missing) << "character " << i << " drawn as the missing-glyph box";
        }

        // Three different pictures rule out one substitute glyph standing in for all characters.
        EXPECT_NE (glyphs[0], glyphs[1]);
        EXPECT_NE (glyphs[1], glyphs[2]);
        EXPECT_NE (glyphs[0], glyphs[2]);

        // Latin text keeps the typeface in force, the name its width.
        EXPECT_EQ (look.getTypefaceForFont (juce::Font (12.0f))->getName(), look.defaultTypefaceName);
        // Three full-width characters at height 28 should take more than 20 pixels each, 60 in
        // all.
        EXPECT_GT (juce::Font (28.0f).getStringWidthFloat (name), 3 * 20.0f);

        // The look is a local of this round, so it is taken out as the default before it is
        // destroyed.
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
        juce::Typeface::clearTypefaceCache();
    }
}

// A file chooser row shows its size and its time whole, apart, large enough
// to read, in the interface's typeface: a Chinese date in figures needs more than the last
// fifth of a row that the framework gives the time.
TEST (XLookAndFeel, AChooserRowShowsItsSizeAndTimeWhole)
{
    for (const int language : { 0, 1, 2 })
    {
        XScopedInterface chosen (language);
        const auto size = XLookAndFeel::XgetFileSizeText (1023);
        // JUCE counts months from 0, so this is 31 December 2026, 04:59, with two digits in both
        // month and day.
        const auto time = XLookAndFeel::XgetFileTimeText (juce::Time (2026, 11, 31, 4, 59));

        for (const int width : { 451, 580, 900 })
        {
            const auto texts = XLookAndFeel::XgetFileRowTexts (width, 22, "Journey.pjxml", size, time);
            EXPECT_TRUE (texts.size.XfitsWhole()) << size << " in " << texts.size.box.toString() << ", language " << language;
            EXPECT_TRUE (texts.time.XfitsWhole()) << time << " in " << texts.time.box.toString() << ", language " << language;
            EXPECT_FALSE (texts.size.box.intersects (texts.time.box)) << width;
            EXPECT_FALSE (texts.name.box.intersects (texts.size.box)) << width;
            // The time must end at least 8 pixels before the row's right edge.
            EXPECT_LE (texts.time.box.getRight(), width - 8);
            // Large enough to read: the framework's half of the row left 7 px figures.
            EXPECT_GE (texts.size.font.getHeight(), 13.0f);
            EXPECT_GE (texts.time.font.getHeight(), 13.0f);

            // Where the framework's places hold them, they are the framework's.
            if (width == 900)
            {
                // At 900 pixels the size starts at 0.7 x 900 = 630 and the time at 0.8 x 900 =
                // 720.
                EXPECT_EQ (texts.size.box.getX(), 630);
                EXPECT_EQ (texts.time.box.getX(), 720);
            }
        }
    }
}
