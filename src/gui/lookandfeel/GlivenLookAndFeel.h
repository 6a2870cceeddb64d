#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

//==============================================================================
/**
    The dark look and feel of the Gliven touch-panel line: white text on black
    and dark-blue fields, rounded bright-blue outlines and one text height of 28
    for every text. Nothing is scaled.

    The typeface is picked once, at construction, for the settings' language of
    that moment; later language or typeface changes of the application do not
    touch the object.

    The settings singleton owns one object of this class and one of each label
    variant below (XSystemSetting::glivenLookAndFeel and its neighbours).
    Message thread only.
*/
class GlivenLookAndFeel : public juce::LookAndFeel_V3
{
public:
    //==============================================================================
    /** Sets the colours and picks the typeface from the typefaces that
        juce::Font::findAllTypefaceNames() lists. */
    GlivenLookAndFeel();

    /** As the default constructor, but with the given list standing for the
        installed typefaces (tests inject one); the list is not kept. */
    explicit GlivenLookAndFeel (const juce::StringArray& installedTypefaces);

    ~GlivenLookAndFeel() override;

    //==============================================================================
    /** The same rounded fill in backgroundColour plus the outline, whatever the
        mouse does. */
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;

    /** A rounded plate, dark blue when on and black when off, with the outline
        and the centred text in white (dark grey when disabled). */
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&,
                           bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    /** Draws nothing: the plate of drawToggleButton shows the state. */
    void drawTickBox (juce::Graphics&, juce::Component&, float x, float y, float w, float h,
                      bool ticked, bool isEnabled, bool shouldDrawButtonAsHighlighted,
                      bool shouldDrawButtonAsDown) override;

    void fillTextEditorBackground (juce::Graphics&, int width, int height, juce::TextEditor&) override;

    /** The outline when the editor is enabled; nothing when it is not. */
    void drawTextEditorOutline (juce::Graphics&, int width, int height, juce::TextEditor&) override;

    /** The plain item drawing, never ticked. */
    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area,
                            bool isSeparator, bool isActive, bool isHighlighted, bool isTicked,
                            bool hasSubMenu, const juce::String& text, const juce::String& shortcutKeyText,
                            const juce::Drawable* icon, const juce::Colour* textColour) override;

    juce::Font getPopupMenuFont() override;

    /** The usual box, never drawn pressed, with a rounded outline: bright blue
        when enabled, 0xFF303030 when not. */
    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown,
                       int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox&) override;

    juce::Font getComboBoxFont (juce::ComboBox&) override;

    /** Leaves a square of the box's height free at both ends. */
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;

    /** Height 28. */
    juce::Font getLabelFont (juce::Label&) override;

    //==============================================================================
    /** The typeface picked at construction; empty when no candidate is installed. */
    juce::String defaultTypefaceName;

    /** Candidate slots per language row: the three desktop typefaces of the
        design, then free typefaces of the same kind that Linux systems ship
        (see XLookAndFeel::C_preferredFonts); an empty name is an unused slot. */
    static constexpr int C_candidateCount = 6;

    /** The candidate typefaces, one row per language index, in order of
        preference. */
    static const juce::String C_preferredFonts[7][C_candidateCount];

    static const juce::Colour C_outlineColour;          ///< 0xFF0043CE
    static const juce::Colour C_darkBlueColour;         ///< 0xFF001141
    static const juce::Colour C_accentColour;           ///< 0xFF002D9C
    static const juce::Colour C_disabledTextColour;     ///< 0xFF555555
    static const juce::Colour C_disabledOutlineColour;  ///< 0xFF303030

    static constexpr float C_textHeight = 28.0f;
    static constexpr float C_cornerSize = 10.0f;
    static constexpr float C_outlineThickness = 2.0f;

protected:
    /** A plain font of defaultTypefaceName at the given height. */
    juce::Font XmakeFont (float height) const;

private:
    void XdrawOutline (juce::Graphics&, juce::Rectangle<float> area) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GlivenLookAndFeel)
};

//==============================================================================
/** The touch-panel look and feel with label text of height 20. */
class GlivenSmallLabelLookAndFeel : public GlivenLookAndFeel
{
public:
    using GlivenLookAndFeel::GlivenLookAndFeel;
    juce::Font getLabelFont (juce::Label&) override;
};

/** The touch-panel look and feel with label text of height 24. */
class GlivenMediumLabelLookAndFeel : public GlivenLookAndFeel
{
public:
    using GlivenLookAndFeel::GlivenLookAndFeel;
    juce::Font getLabelFont (juce::Label&) override;
};

/** The touch-panel look and feel with label text of height 28. */
class GlivenLargeLabelLookAndFeel : public GlivenLookAndFeel
{
public:
    using GlivenLookAndFeel::GlivenLookAndFeel;
    juce::Font getLabelFont (juce::Label&) override;
};
