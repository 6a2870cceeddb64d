/*
 * Runs the look-and-feel factory against the settings singleton and checks which typeface and size
 * class end up in the looks and in the settings. A FactoryScope comes first in each test, then a
 * factory given a fixed list of installed typefaces, so the outcome does not depend on the
 * machine. XcreateLookAndFeels has to run before XapplyLanguageFont, which works on the looks it
 * made. The looks hang on XSystemSetting::C_Singleton and the sizes are statics of XLookAndFeel,
 * so both outlive a test until the scope's destructor resets them.
 */
#include <gui/lookandfeel/GlivenLookAndFeel.h>
#include <gui/lookandfeel/XGUILookAndFeelFactory.h>
#include <gui/lookandfeel/XLookAndFeel.h>

#include <base/settings/XSystemSetting.h>
#include "KavrelTestSupport.h"

#include <gtest/gtest.h>

namespace
{
    /** GUI, a fresh log and settings; the looks are released and the sizes put
        back afterwards. */
    struct FactoryScope
    {
        FactoryScope() : log (XLOG_INFO) {}

        ~FactoryScope()
        {
            auto& s = XSystemSetting::C_Singleton;
            s.lookAndFeel.reset();
            s.glivenLookAndFeel.reset();
            s.glivenSmallLabelLookAndFeel.reset();
            s.glivenMediumLabelLookAndFeel.reset();
            s.glivenLargeLabelLookAndFeel.reset();
            // The sizes are static, so any look can reset them; class 1 is the one with factor
            // 1.0. The extra parentheses keep this from being parsed as a function declaration.
            XLookAndFeel look ((juce::StringArray()));
            look.XapplyFontSizeClass (1);
        }

        XLookAndFeel& look() const
        {
            // Call this after XcreateLookAndFeels: the cast result is dereferenced without a
            // check, so the slot must already hold an XLookAndFeel.
            return *dynamic_cast<XLookAndFeel*> (XSystemSetting::C_Singleton.lookAndFeel.get());
        }

        // Declared first and so destroyed last: the destructor body releases the looks while JUCE
        // is still initialised.
        juce::ScopedJuceInitialiser_GUI gui;
        XLogCapture log;
    };
}

TEST (XGUILookAndFeelFactory, CreatesTheFiveLooksReplacingEarlierOnes)
{
    FactoryScope scope;
    auto& s = XSystemSetting::C_Singleton;
    XGUILookAndFeelFactory factory (juce::StringArray { "Avenir", "Arial" });

    factory.XcreateLookAndFeels (s);
    // Kept for comparing addresses and not to be dereferenced after the second creation.
    auto* first = s.lookAndFeel.get();
    factory.XcreateLookAndFeels (s);

    EXPECT_NE (s.lookAndFeel.get(), first);
    EXPECT_NE (dynamic_cast<XLookAndFeel*> (s.lookAndFeel.get()), nullptr);
    // typeid compares the exact dynamic type; a dynamic_cast would also accept a subclass.
    EXPECT_EQ (typeid (*s.glivenLookAndFeel), typeid (GlivenLookAndFeel));
    EXPECT_EQ (typeid (*s.glivenSmallLabelLookAndFeel), typeid (GlivenSmallLabelLookAndFeel));
    EXPECT_EQ (typeid (*s.glivenMediumLabelLookAndFeel), typeid (GlivenMediumLabelLookAndFeel));
    EXPECT_EQ (typeid (*s.glivenLargeLabelLookAndFeel), typeid (GlivenLargeLabelLookAndFeel));

    // Each touch-panel object logs its own pick: four per creation.
    const auto lines = juce::StringArray::fromLines (scope.log.text());
    // Two creations with four touch-panel objects each give 2 x 4 = 8 matching lines.
    int picks = 0;

    for (auto& line : lines)
        if (line.contains ("GlivenLookAndFeel::GlivenLookAndFeel: Pick preferred font for language :0 Font name :Avenir"))
            ++picks;

    EXPECT_EQ (picks, 8);
}

TEST (XGUILookAndFeelFactory, RestoresTheSavedChoiceOfTheLanguage)
{
    struct Case
    {
        // The saved values go into the settings before the restore; the expected ones are read
        // from the look, and the expectedSaved ones from the settings, after it.
        const char* name;
        const char* savedFont;
        int savedClass;
        const char* expectedFont;
        int expectedClass;
        const char* expectedSavedFont;
        int expectedSavedClass;
        float expectedFactor;
    };

    // Installed: "Arial" (picked, class 2) and "Courier New".
    const Case cases[] =
    {
        { "nothing saved takes the pick",        "",             1, "Arial",       2, "Arial",       2, 0.9f },
        { "saved typeface and class",            "Courier New",  4, "Courier New", 4, "Courier New", 4, 1.2f },
        { "saved typeface gone: pick replaces",  "Helvetica",    5, "Arial",       5, "Arial",       5, 1.1f },
        { "class from a hand-edited file",       "Arial",        7, "Arial",       7, "Arial",       7, 0.9f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        FactoryScope scope;
        auto& s = XSystemSetting::C_Singleton;
        s.language = 3;
        s.selectedFont[3] = c.savedFont;
        s.fontSize[3] = c.savedClass;

        XGUILookAndFeelFactory factory (juce::StringArray { "Arial", "Courier New" });
        factory.XcreateLookAndFeels (s);
        factory.XapplyLanguageFont (s);

        EXPECT_EQ (scope.look().defaultTypefaceName, c.expectedFont);
        EXPECT_EQ (scope.look().fontSizeClass, c.expectedClass);
        EXPECT_EQ (s.selectedFont[3], c.expectedSavedFont);
        EXPECT_EQ (s.fontSize[3], c.expectedSavedClass);
        // Class 7 has no factor of its own, so the 0.9 set by the pick of Arial (class 2) stays in
        // force.
        EXPECT_FLOAT_EQ (XLookAndFeel::C_fontScaleFactor, c.expectedFactor);
        // The restore ran for language 3, so the slot of language 0 must be untouched.
        EXPECT_TRUE (s.selectedFont[0].isEmpty());
    }
}

TEST (XGUILookAndFeelFactory, SavedClassEqualToThePickDoesNotRecompute)
{
    FactoryScope scope;
    auto& s = XSystemSetting::C_Singleton;
    s.selectedFont[0] = "Arial";
    // Arial is picked with class 2, so the saved class equals the one already applied.
    s.fontSize[0] = 2;

    XGUILookAndFeelFactory factory (juce::StringArray { "Arial" });
    factory.XcreateLookAndFeels (s);
    XLookAndFeel::C_fontSizeHuge = 1.0f;    // a recomputation would overwrite it
    factory.XapplyLanguageFont (s);

    EXPECT_FLOAT_EQ (XLookAndFeel::C_fontSizeHuge, 1.0f);
}

TEST (XGUILookAndFeelFactory, NoCandidateLeavesTheSavedChoiceEmpty)
{
    FactoryScope scope;
    auto& s = XSystemSetting::C_Singleton;
    XGUILookAndFeelFactory factory ((juce::StringArray()));

    factory.XcreateLookAndFeels (s);
    factory.XapplyLanguageFont (s);

    EXPECT_TRUE (s.selectedFont[0].isEmpty());
    EXPECT_EQ (s.fontSize[0], 1);
    EXPECT_TRUE (scope.look().defaultTypefaceName.isEmpty());
}

TEST (XGUILookAndFeelFactory, StartUpRestoresFromTheSettingsFile)
{
    FactoryScope scope;
    auto& s = XSystemSetting::C_Singleton;
    const juce::String appName ("KavrelLookAndFeelStartUp");
    const auto folder = XSystemSetting::XgetApplicationSupportFolder().getChildFile (appName);
    ASSERT_TRUE (folder.createDirectory());

    folder.getChildFile ("Settings.xml").replaceWithText (
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<KAVREL><SYSTEM_SETTINGS LANGUAGE=\"1\" "
        "SELECTED_FONT_1=\"Noto Sans CJK TC\" FONT_SIZE_1=\"5\"/></KAVREL>\n");

    // Language 1 by itself would pick "Noto Sans CJK SC" with class 1, so ending with TC and class
    // 5 shows that the file was read and applied.
    XGUILookAndFeelFactory factory (juce::StringArray { "Noto Sans CJK SC", "Noto Sans CJK TC" });
    XSystemSetting::C_lookAndFeelFactory = &factory;
    s.XinitializeApplication (appName.toRawUTF8(), "Kavrel", false, false);
    // The static pointer refers to a local factory and must be cleared before that goes out of
    // scope.
    XSystemSetting::C_lookAndFeelFactory = nullptr;

    EXPECT_EQ (s.language, 1);
    EXPECT_EQ (scope.look().defaultTypefaceName, "Noto Sans CJK TC");
    EXPECT_EQ (scope.look().fontSizeClass, 5);
    // Class 5 has factor 1.1: 30 x 1.1 = 33.
    EXPECT_FLOAT_EQ (XLookAndFeel::C_fontSizeHuge, 33.0f);
    EXPECT_NE (s.glivenLargeLabelLookAndFeel, nullptr);

    folder.deleteRecursively();
}
