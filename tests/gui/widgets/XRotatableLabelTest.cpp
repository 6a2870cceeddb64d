#include <gui/widgets/XRotatableLabel.h>

#include <gtest/gtest.h>

namespace
{
    juce::Point<float> XmapToParent (const XRotatableLabel& label, float x, float y)
    {
        return juce::Point<float> (x, y).transformedBy (label.getTransform())
               + label.getPosition().toFloat();
    }
}

TEST (XRotatableLabel, QuarterTurnAnticlockwiseCoversTheParentColumn)
{
    juce::ScopedJuceInitialiser_GUI gui;
    XRotatableLabel label;
    label.rotation = 1;
    label.setBounds (0, 0, 100, 20);

    EXPECT_EQ (XmapToParent (label, 0, 0), juce::Point<float> (0, 100));
    EXPECT_EQ (XmapToParent (label, 100, 0), juce::Point<float> (0, 0));
    EXPECT_EQ (label.getBoundsInParent(), juce::Rectangle<int> (0, 0, 20, 100));
}

TEST (XRotatableLabel, RotationTable)
{
    juce::ScopedJuceInitialiser_GUI gui;
    struct Case { int rotation; juce::Point<float> corner; };
    // Where the label's point (10, 5) ends up for a 100 x 20 label.
    const Case cases[] = { { 1, { 5, 90 } }, { 2, { 90, 15 } }, { 3, { 95, 10 } } };

    for (const auto& c : cases)
    {
        XRotatableLabel label;
        label.rotation = c.rotation;
        label.setSize (100, 20);
        const auto p = juce::Point<float> (10, 5).transformedBy (label.getTransform());
        EXPECT_EQ (p, c.corner) << c.rotation;
    }
}

TEST (XRotatableLabel, RotationZeroRemovesAnEarlierTransform)
{
    juce::ScopedJuceInitialiser_GUI gui;
    XRotatableLabel label;
    label.rotation = 3;
    label.setSize (100, 20);
    ASSERT_FALSE (label.getTransform().isIdentity());

    label.rotation = 0;
    label.setSize (60, 20);
    EXPECT_TRUE (label.getTransform().isIdentity());
}

TEST (XRotatableLabel, DefaultsAndAlignment)
{
    juce::ScopedJuceInitialiser_GUI gui;
    XRotatableLabel label;
    EXPECT_EQ (label.backgroundColour, juce::Colour (0xffffffff));
    EXPECT_EQ (label.textColour, juce::Colour (0xff000000));
    EXPECT_EQ (label.lineHeight, 20);
    EXPECT_EQ (label.fontHeight, 20.0f);

    EXPECT_EQ (XRotatableLabel::XgetJustification (0), juce::Justification (juce::Justification::horizontallyCentred));
    EXPECT_EQ (XRotatableLabel::XgetJustification (1), juce::Justification (juce::Justification::left));
    EXPECT_EQ (XRotatableLabel::XgetJustification (7), juce::Justification (juce::Justification::right));
}

TEST (XRotatableLabelList, RowsAndTextBoxes)
{
    juce::ScopedJuceInitialiser_GUI gui;
    const juce::String texts[] = { "In 1", "In 2", "In 3" };
    const juce::String labels[] = { "Mic", "", "Lectern" };

    XRotatableLabelList list (juce::Colours::red, juce::Colours::black);
    list.lineHeight = 13;
    list.setSize (60, 39);

    // Nothing to show: nothing painted.
    juce::Image empty (juce::Image::ARGB, 60, 39, true);
    {
        juce::Graphics g (empty);
        list.paint (g);
    }
    EXPECT_EQ (empty.getPixelAt (30, 5).getAlpha(), 0);

    list.count = 3;
    list.texts = texts;
    list.replacementTexts = labels;

    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ (list.XgetRowBounds (i), juce::Rectangle<int> (1, 13 * i, 58, 12));
        EXPECT_EQ (list.XgetTextBounds (i), juce::Rectangle<int> (5, 13 * i, 50, 13));
    }

    EXPECT_EQ (list.XgetRowText (0), "Mic");
    EXPECT_EQ (list.XgetRowText (1), "In 2");

    juce::Image image (juce::Image::ARGB, 60, 39, true);
    {
        juce::Graphics g (image);
        list.paint (g);
    }

    EXPECT_EQ (image.getPixelAt (1, 0).getARGB(), 0xFFFF0000);
    EXPECT_EQ (image.getPixelAt (58, 11).getARGB(), 0xFFFF0000);
    EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (59, 0).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (1, 12).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (1, 13).getARGB(), 0xFFFF0000);
}
