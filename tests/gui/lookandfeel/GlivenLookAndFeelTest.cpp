/*
 * Checks the fonts, colours and drawing of the GlivenLookAndFeel classes without opening a window.
 * Each test first makes a GlivenScope, which starts JUCE, captures the log and sets the language,
 * and only then the look and feel, whose font choice depends on that language and on the list of
 * installed fonts passed in. Passing the list keeps the results independent of the machine's own
 * fonts. The drawing test calls the look's methods directly on off-screen images and then examines
 * single pixels or counts exact colours.
 */
#include <gui/lookandfeel/GlivenLookAndFeel.h>

#include <base/settings/XSystemSetting.h>
#include "KavrelTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
    // Has to be the first local of a test, so that JUCE is up before any component or look is made
    // and shuts down after they are gone. The language is written to the shared settings and stays
    // there afterwards, so each test names the one it needs.
    struct GlivenScope
    {
        explicit GlivenScope (int language) : log (XLOG_INFO)
        {
            XSystemSetting::C_Singleton.language = language;
        }

        juce::ScopedJuceInitialiser_GUI gui;
        XLogCapture log;
    };

    /** Draws into a fresh transparent image of the component's size. */
    juce::Image render (juce::Component& c, const std::function<void (juce::Graphics&)>& draw)
    {
        // Cleared to transparent, so an opaque pixel can only come from the draw callback. The
        // component's own paint() is not run; it supplies the size, which must not be zero.
        juce::Image image (juce::Image::ARGB, c.getWidth(), c.getHeight(), true);
        juce::Graphics g (image);
        draw (g);
        return image;
    }

    // Counts exact matches only. Blended pixels at smoothed edges do not count, so the tests ask
    // whether a colour occurs at all, not how often.
    int countPixels (const juce::Image& image, juce::uint32 argb)
    {
        int n = 0;

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y).getARGB() == argb)
                    ++n;

        return n;
    }
}

//==============================================================================
TEST (GlivenLookAndFeel, PicksItsOwnCandidatesOnce)
{
    // The order of the installed list does not decide: Avenir wins from second place, and so does
    // the SC font for language 1. Names must match in case, so "avenir" gives an empty name, as an
    // empty list does.
    struct Case { int language; juce::StringArray installed; const char* expected; };
    const Case cases[] =
    {
        { 0, { "Arial Unicode MS", "Avenir" },           "Avenir" },
        { 0, { "Arial", "Liberation Sans" },             "Arial" },
        { 1, { "Noto Sans CJK TC", "Noto Sans CJK SC" }, "Noto Sans CJK SC" },
        { 6, { "DejaVu Sans" },                          "DejaVu Sans" },
        { 0, { "avenir" },                               "" },
        { 0, {},                                         "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.expected);
        // Made anew for each case, because the language must be set before the constructor picks
        // the font, and the log should hold this case's lines only.
        GlivenScope scope (c.language);
        GlivenMediumLabelLookAndFeel look (c.installed);

        EXPECT_EQ (look.defaultTypefaceName, c.expected);

        if (juce::String (c.expected).isNotEmpty())
        {
            // The line carries the base class's name although a label variant is built, since the
            // choice is made in the base constructor.
            EXPECT_TRUE (scope.log.contains ("GlivenLookAndFeel::GlivenLookAndFeel: Pick preferred font for language :"
                                             + juce::String (c.language) + " Font name :" + c.expected));
        }
        else
        {
            EXPECT_FALSE (scope.log.contains ("GlivenLookAndFeel"));
        }
    }
}

TEST (GlivenLookAndFeel, SetsTheTouchPanelColours)
{
    GlivenScope scope (0);
    // The extra parentheses are needed: without them this would declare a function named look
    // instead of an object.
    GlivenLookAndFeel look ((juce::StringArray()));

    const std::pair<int, juce::uint32> colours[] =
    {
        { 0x1000b00, 0xFF000000 }, { 0x1000c00, 0xFF000000 }, { 0x1000f00, 0xFF000000 },
        { 0x1000e00, 0xFF002D9C }, { 0x1000a00, 0xFFFFFFFF }, { 0x1000700, 0xFF001141 },
        { 0x1000600, 0xFFFFFFFF }, { 0x1000100, 0xFF001141 }, { 0x1000103, 0xFFFFFFFF },
        { 0x1000102, 0xFFFFFFFF }, { 0x1000200, 0xFF000000 }, { 0x1000205, 0xFF000000 },
        { 0x1000206, 0xFF000000 }, { 0x1000202, 0xFFFFFFFF }, { 0x1000203, 0xFF002D9C },
        { 0x1000201, 0xFFFFFFFF }, { 0x1000204, 0xFFFFFFFF }, { 0x1006502, 0xFFFFFFFF },
        { 0x1006501, 0xFFFFFFFF }, { 0x1001300, 0xFF002D9C }, { 0x1001310, 0xFF001141 },
        { 0x1000400, 0xFF0043CE },
    };

    // The id is printed in hex on failure, so it can be found in the table as written.
    for (const auto& [id, argb] : colours)
        EXPECT_EQ (look.findColour (id).getARGB(), argb) << std::hex << id;
}

TEST (GlivenLookAndFeel, FontsAreOneHeightExceptTheLabelVariants)
{
    GlivenScope scope (0);
    const juce::StringArray installed { "DejaVu Sans" };
    GlivenLookAndFeel base (installed);
    GlivenSmallLabelLookAndFeel small (installed);
    GlivenMediumLabelLookAndFeel medium (installed);
    GlivenLargeLabelLookAndFeel large (installed);

    juce::Label label;
    juce::TextButton button;
    juce::ComboBox box;

    // Held as base pointers, so the calls below reach each variant's override. Only the label font
    // differs, with 20, 24 and 28; the large variant equals the base.
    const std::pair<GlivenLookAndFeel*, float> labelHeights[] =
        { { &base, 28.0f }, { &small, 20.0f }, { &medium, 24.0f }, { &large, 28.0f } };

    for (const auto& [look, height] : labelHeights)
    {
        EXPECT_FLOAT_EQ (look->getLabelFont (label).getHeight(), height);
        EXPECT_EQ (look->getLabelFont (label).getTypefaceName(), "DejaVu Sans");
        // The button height passed is 10, yet 28 is expected: the font does not shrink with the
        // button.
        EXPECT_FLOAT_EQ (look->getTextButtonFont (button, 10).getHeight(), 28.0f);
        EXPECT_FLOAT_EQ (look->getPopupMenuFont().getHeight(), 28.0f);
        EXPECT_FLOAT_EQ (look->getComboBoxFont (box).getHeight(), 28.0f);
        EXPECT_TRUE (look->getComboBoxFont (box).getStyleFlags() == juce::Font::plain);
    }
}

TEST (GlivenLookAndFeel, ComboBoxTextLeavesASquareAtBothEnds)
{
    GlivenScope scope (0);
    GlivenLookAndFeel look ((juce::StringArray()));
    juce::ComboBox box;
    juce::Label label;
    box.setSize (200, 30);

    // A square as wide as the box is high stays free at each end: with 200 by 30, the text starts
    // at 30 and is 200 - 2 * 30 = 140 wide.
    look.positionComboBoxText (box, label);
    EXPECT_EQ (label.getBounds(), juce::Rectangle<int> (30, 0, 140, 30));
}

TEST (GlivenLookAndFeel, DrawsStateColours)
{
    GlivenScope scope (0);
    GlivenLookAndFeel look ((juce::StringArray()));
    juce::Component parent;
    parent.setLookAndFeel (&look);     // the editor's colours come from its look and feel

    juce::ToggleButton toggle ("ON");
    toggle.setBounds (0, 0, 120, 40);
    toggle.setToggleState (true, juce::dontSendNotification);
    parent.addChildComponent (toggle);

    for (const bool enabled : { true, false })
    {
        SCOPED_TRACE (enabled ? "enabled" : "disabled");
        // Disabling the parent is enough, as a component counts as enabled only if its parents
        // are.
        parent.setEnabled (enabled);
        const auto image = render (toggle, [&] (juce::Graphics& g) { look.drawToggleButton (g, toggle, false, false); });

        // Halfway across and near the top, away from the text, this pixel shows the fill, which
        // stays the same when disabled. The text colour is what changes: white when enabled,
        // 0xFF555555 when not.
        EXPECT_EQ (image.getPixelAt (60, 5).getARGB(), 0xFF001141u);
        EXPECT_EQ (countPixels (image, 0xFF555555) > 0, ! enabled);
        EXPECT_EQ (countPixels (image, 0xFFFFFFFF) > 0, enabled);
        EXPECT_GT (countPixels (image, 0xFF0043CE), 0);
    }

    // The same pixel turns black when the toggle is off, so the fill tells on from off.
    toggle.setToggleState (false, juce::dontSendNotification);
    EXPECT_EQ (render (toggle, [&] (juce::Graphics& g) { look.drawToggleButton (g, toggle, false, false); })
                   .getPixelAt (60, 5).getARGB(), 0xFF000000u);

    juce::TextEditor editor;
    editor.setBounds (0, 0, 100, 30);
    parent.addChildComponent (editor);

    juce::ComboBox box;
    box.setBounds (0, 0, 200, 30);
    parent.addChildComponent (box);

    for (const bool enabled : { true, false })
    {
        SCOPED_TRACE (enabled ? "enabled" : "disabled");
        parent.setEnabled (enabled);

        // Both steps draw into one image, in the order fill, then outline. The outline colour must
        // appear only when enabled, and the centre must stay black in both states.
        const auto editorImage = render (editor, [&] (juce::Graphics& g)
        {
            look.fillTextEditorBackground (g, 100, 30, editor);
            look.drawTextEditorOutline (g, 100, 30, editor);
        });
        EXPECT_EQ (countPixels (editorImage, 0xFF0043CE) > 0, enabled);
        EXPECT_EQ (editorImage.getPixelAt (50, 15).getARGB(), 0xFF000000u);

        // The button area is the last square of the box: it starts at 200 - 30 = 170 and is 30 by
        // 30.
        const auto boxImage = render (box, [&] (juce::Graphics& g) { look.drawComboBox (g, 200, 30, true, 170, 0, 30, 30, box); });
        EXPECT_EQ (countPixels (boxImage, 0xFF0043CE) > 0, enabled);
        EXPECT_EQ (countPixels (boxImage, 0xFF303030) > 0, ! enabled);
    }

    // The parent does not own the look, so the link is cut before the locals are destroyed.
    parent.setLookAndFeel (nullptr);
}
