/*
 * Paints the touch-panel controls in a fixed dark palette and gives their text a typeface chosen
 * once. The constructor fills in the colours first and then searches the current language's row
 * for an installed typeface, so the palette stands even when the search finds nothing. The font
 * getters go through XmakeFont, which reads the name the constructor stored. Buttons, toggles and
 * combo boxes are filled first and outlined last. The label classes at the end change only the
 * height of label text.
 */
#include "GlivenLookAndFeel.h"
#include "XLookAndFeel.h"

#include <base/core/XLogger.h>
#include <base/settings/XSystemSetting.h>

// Order matters: the first installed name in a row wins. Row 0 also serves languages outside 0 to
// 6. This table and the colours below are set during static initialisation, so a look must not be
// constructed from another source file's static initialiser, which could run earlier.
const juce::String GlivenLookAndFeel::C_preferredFonts[7][C_candidateCount] =
{
    { "Avenir", "Arial Unicode MS", "Arial", "Liberation Sans", "DejaVu Sans", {} },
    { "Arial Unicode MS", "Hiraqino Sans GB", "Hannotate SC", "Noto Sans CJK SC", "Noto Sans CJK TC", "LXGW WenKai" },
    { "Arial Unicode MS", "Hiraqino Sans GB", "Hannotate SC", "Noto Sans CJK TC", "Noto Sans CJK SC", "LXGW WenKai" },
    { "Arial", "Courier New", "Times New Roman", "Liberation Sans", "DejaVu Sans", {} },
    { "Arial", "Times New Roman", "Courier", "Liberation Sans", "DejaVu Sans", {} },
    { "Arial", "Times New Roman", "Courier", "Liberation Sans", "DejaVu Sans", {} },
    { "Arial", "Times New Roman", "Courier", "Liberation Sans", "DejaVu Sans", {} }
};

const juce::Colour GlivenLookAndFeel::C_outlineColour (0xFF0043CE);
const juce::Colour GlivenLookAndFeel::C_darkBlueColour (0xFF001141);
const juce::Colour GlivenLookAndFeel::C_accentColour (0xFF002D9C);
const juce::Colour GlivenLookAndFeel::C_disabledTextColour (0xFF555555);
const juce::Colour GlivenLookAndFeel::C_disabledOutlineColour (0xFF303030);

//==============================================================================
GlivenLookAndFeel::GlivenLookAndFeel() : GlivenLookAndFeel (juce::Font::findAllTypefaceNames())
{
}

GlivenLookAndFeel::GlivenLookAndFeel (const juce::StringArray& installedTypefaces)
{
    const juce::Colour black (0xFF000000), white (0xFFFFFFFF);

    setColour (juce::ComboBox::backgroundColourId, black);
    // Both outline colours match the background, so the square border drawn by the base class
    // vanishes into the fill and only the rounded outline of drawComboBox shows.
    setColour (juce::ComboBox::outlineColourId, black);
    setColour (juce::ComboBox::focusedOutlineColourId, black);
    setColour (juce::ComboBox::arrowColourId, C_accentColour);
    setColour (juce::ComboBox::textColourId, white);
    setColour (juce::PopupMenu::backgroundColourId, C_darkBlueColour);
    setColour (juce::PopupMenu::textColourId, white);
    setColour (juce::TextButton::buttonColourId, C_darkBlueColour);
    setColour (juce::TextButton::textColourOnId, white);
    setColour (juce::TextButton::textColourOffId, white);
    setColour (juce::TextEditor::backgroundColourId, black);
    setColour (juce::TextEditor::outlineColourId, black);
    setColour (juce::TextEditor::focusedOutlineColourId, black);
    setColour (juce::TextEditor::highlightColourId, white);
    // Selected text has to turn dark, because the selection behind it is white like the normal
    // text.
    setColour (juce::TextEditor::highlightedTextColourId, C_accentColour);
    setColour (juce::TextEditor::textColourId, white);
    setColour (juce::CaretComponent::caretColourId, white);
    setColour (juce::ToggleButton::tickColourId, white);
    setColour (juce::ToggleButton::textColourId, white);
    setColour (juce::Slider::thumbColourId, C_accentColour);
    setColour (juce::Slider::trackColourId, C_darkBlueColour);
    setColour (juce::ScrollBar::thumbColourId, C_outlineColour);

    const int language = XSystemSetting::XgetSettings().language;
    const int row = XLookAndFeel::XgetCandidateRow (language);
    // The row decides, not the order of the installed list: language 9 gives row 0, and with
    // "DejaVu Sans" and "Arial" installed the result is 2, "Arial". Case is ignored in the
    // comparison.
    const int k = XLookAndFeel::XfindInstalledCandidate (C_preferredFonts[row], installedTypefaces);

    // Leaves defaultTypefaceName empty, which XmakeFont takes as the sign to use JUCE's default
    // font.
    if (k < 0)
        return;

    const auto& candidate = C_preferredFonts[row][k];

    XLogger::Xlog (XLOG_INFO, "GlivenLookAndFeel::GlivenLookAndFeel: Pick preferred font for language :"
                                + juce::String (language) + " Font name :" + candidate);
    defaultTypefaceName = candidate;
    // Covers fonts that carry JUCE's default sans-serif name and are resolved through this object;
    // XmakeFont uses the stored name directly.
    setDefaultSansSerifTypefaceName (candidate);
}

GlivenLookAndFeel::~GlivenLookAndFeel() = default;

// Reads defaultTypefaceName on each call, so a change to that public member shows in the next font
// asked for.
juce::Font GlivenLookAndFeel::XmakeFont (float height) const
{
    // Without a pick the font keeps JUCE's default sans-serif name, which a
    // font with an empty typeface name would not resolve to.
    if (defaultTypefaceName.isEmpty())
        return juce::Font (height, juce::Font::plain);

    return juce::Font (defaultTypefaceName, height, juce::Font::plain);
}

void GlivenLookAndFeel::XdrawOutline (juce::Graphics& g, juce::Rectangle<float> area) const
{
    g.setColour (C_outlineColour);
    // The stroke is centred on the edge of area: of its 2 pixels one lies inside and one outside,
    // and the outer one is normally clipped when area is the whole component.
    g.drawRoundedRectangle (area, C_cornerSize, C_outlineThickness);
}

//==============================================================================
void GlivenLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button,
                                              const juce::Colour& backgroundColour, bool, bool)
{
    const auto area = button.getLocalBounds().toFloat();
    g.setColour (backgroundColour);
    g.fillRoundedRectangle (area, C_cornerSize);
    XdrawOutline (g, area);
}

juce::Font GlivenLookAndFeel::getTextButtonFont (juce::TextButton&, int)
{
    // The button's height is ignored, so a low button does not shrink its text.
    return XmakeFont (C_textHeight);
}

void GlivenLookAndFeel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool, bool)
{
    const auto area = button.getLocalBounds().toFloat();
    // Plate and text colours are constants here, so colours set on a single button have no effect.
    g.setColour (button.getToggleState() ? C_darkBlueColour : juce::Colour (0xFF000000));
    g.fillRoundedRectangle (area, C_cornerSize);
    XdrawOutline (g, area);

    // Must follow XdrawOutline, which leaves the outline colour set in the graphics context.
    g.setColour (button.isEnabled() ? juce::Colour (0xFFFFFFFF) : C_disabledTextColour);
    // Changes only the height; the typeface stays that of the context's current font.
    g.setFont (C_textHeight);
    g.drawText (button.getButtonText(), button.getLocalBounds(), juce::Justification::centred, true);
}

void GlivenLookAndFeel::drawTickBox (juce::Graphics&, juce::Component&, float, float, float, float,
                                     bool, bool, bool, bool)
{
}

void GlivenLookAndFeel::fillTextEditorBackground (juce::Graphics& g, int, int, juce::TextEditor& editor)
{
    // Fills the corners outside the rounded outline too. The colour is looked up through the
    // editor, so one editor can override it.
    g.fillAll (editor.findColour (juce::TextEditor::backgroundColourId));
}

void GlivenLookAndFeel::drawTextEditorOutline (juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    if (editor.isEnabled())
        XdrawOutline (g, juce::Rectangle<int> (0, 0, width, height).toFloat());
}

void GlivenLookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area,
                                           bool isSeparator, bool isActive, bool isHighlighted, bool,
                                           bool hasSubMenu, const juce::String& text,
                                           const juce::String& shortcutKeyText,
                                           const juce::Drawable* icon, const juce::Colour* textColour)
{
    // The touch panels show no tick marks in their menus.
    juce::LookAndFeel_V2::drawPopupMenuItem (g, area, isSeparator, isActive, isHighlighted, false,
                                             hasSubMenu, text, shortcutKeyText, icon, textColour);
}

juce::Font GlivenLookAndFeel::getPopupMenuFont()
{
    // JUCE's item sizing also uses this font: without a standard item height a row is 1.3 times
    // the text height, here about 36 pixels.
    return XmakeFont (C_textHeight);
}

void GlivenLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool,
                                      int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox& box)
{
    juce::LookAndFeel_V3::drawComboBox (g, width, height, false, buttonX, buttonY, buttonW, buttonH, box);

    // Drawn after the base class, whose background fill would otherwise cover it.
    g.setColour (box.isEnabled() ? C_outlineColour : C_disabledOutlineColour);
    g.drawRoundedRectangle (juce::Rectangle<int> (0, 0, width, height).toFloat(), C_cornerSize, C_outlineThickness);
}

juce::Font GlivenLookAndFeel::getComboBoxFont (juce::ComboBox&)
{
    return XmakeFont (C_textHeight);
}

void GlivenLookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    const int w = box.getWidth(), h = box.getHeight();
    // A box of 200 by 40 puts the label at x = 40 with a width of 120, leaving 40 pixels at each
    // end. A box narrower than twice its height gives a negative width, which JUCE turns into an
    // empty label.
    label.setBounds (h, 0, w - 2 * h, h);
}

juce::Font GlivenLookAndFeel::getLabelFont (juce::Label&)
{
    // A font set on the label itself is ignored when the label is drawn.
    return XmakeFont (C_textHeight);
}

//==============================================================================
juce::Font GlivenSmallLabelLookAndFeel::getLabelFont (juce::Label&)
{
    return XmakeFont (20.0f);
}

juce::Font GlivenMediumLabelLookAndFeel::getLabelFont (juce::Label&)
{
    return XmakeFont (24.0f);
}

juce::Font GlivenLargeLabelLookAndFeel::getLabelFont (juce::Label&)
{
    // Equals the base height, but as its own number: a change to C_textHeight does not reach it.
    return XmakeFont (28.0f);
}
