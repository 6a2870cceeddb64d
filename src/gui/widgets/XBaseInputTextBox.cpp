#include "XBaseInputTextBox.h"

#include <gui/lookandfeel/XLookAndFeel.h>

#include <base/utilities/XUtility.h>

#include <cmath>

XBaseInputTextBox::XBaseInputTextBox()
    : currentText (XUtility::C_stringEmpty)
{
    editor.addListener (this);
    editor.setText (currentText, true);
    editor.setColour (juce::TextEditor::backgroundColourId, C_enabledBackgroundColour);
    editor.setFont (juce::Font (XLookAndFeel::C_fontSizeMedium));
}

XBaseInputTextBox::~XBaseInputTextBox()
{
    editor.removeListener (this);
}

void XBaseInputTextBox::XsetEnable (bool enabled)
{
    editor.setEnabled (enabled);
    editor.setColour (juce::TextEditor::backgroundColourId,
                      enabled ? C_enabledBackgroundColour : C_disabledBackgroundColour);
    xfitShownText();
}

void XBaseInputTextBox::XsetSizeAndPosition (int newX, int newY, int newWidth, int newHeight)
{
    XPropertyInputBox::XsetSizeAndPosition (newX, newY, newWidth, newHeight);
    xfitShownText();
}

void XBaseInputTextBox::XsetSize (int newWidth, int newHeight)
{
    XPropertyInputBox::XsetSize (newWidth, newHeight);
    xfitShownText();
}

bool XBaseInputTextBox::xisShownTextTooWide (int boxWidth, const juce::Font& font) const
{
    const float room = (float) (boxWidth - 2 * editor.getLeftIndent() - 2);
    return ! editor.isEnabled() && ! kindIsMultiLine && room > 0.0f && font.getStringWidthFloat (editor.getText()) > room;
}

int XBaseInputTextBox::XgetWantedHeight (int boxWidth, int rowHeight)
{
    const juce::Font wanted (XLookAndFeel::C_fontSizeMedium);

    if (! xisShownTextTooWide (boxWidth, wanted))
        return rowHeight;

    // The editor's own wrapping, by an editor of the same make.
    if (measure == nullptr)
        measure = std::make_unique<juce::TextEditor>();

    measure->setMultiLine (true, true);
    measure->setFont (wanted);
    measure->setIndents (editor.getLeftIndent(), editor.getTopIndent());
    measure->setBorder (editor.getBorder());
    measure->setSize (boxWidth, 1000);
    measure->setText (editor.getText(), false);
    const int lines = measure->getTextHeight() + 2 * editor.getTopIndent() + editor.getBorder().getTopAndBottom();
    return juce::jmax (rowHeight, lines);
}

void XBaseInputTextBox::xfitShownText()
{
    const juce::Font wanted (XLookAndFeel::C_fontSizeMedium);
    auto font = wanted;
    const bool tooWide = xisShownTextTooWide (editor.getWidth(), wanted);
    const bool wrap = tooWide && editor.getHeight() >= XgetWantedHeight (editor.getWidth(), 0);

    if (tooWide && ! wrap)
    {
        const float room = (float) (editor.getWidth() - 2 * editor.getLeftIndent() - 2);
        const float needed = wanted.getStringWidthFloat (editor.getText());
        font.setHeight (juce::jmax (C_leastShownHeight, std::floor (wanted.getHeight() * room / needed * 2.0f) / 2.0f));
    }

    if (wrap != wrapped)
    {
        wrapped = wrap;
        editor.setMultiLine (wrap, true);
        editor.setCaretPosition (0);
    }

    if (font.getHeight() != editor.getFont().getHeight())
    {
        editor.setFont (font);
        editor.applyFontToAllText (font);
    }
}

void XBaseInputTextBox::XsetMultipleDataValue()
{
    committedText = C_mixedMarker;
    currentText = C_mixedMarker;

    // The marker says "these differ"; drawn as dots it would read as a secret.
    editor.setPasswordCharacter (0);
    editor.setText (currentText, true);
}

void XBaseInputTextBox::XsetSecretCharacter (juce::juce_wchar character)
{
    secretCharacter = character;

    if (committedText != C_mixedMarker)
        editor.setPasswordCharacter (character);
}

void XBaseInputTextBox::XsetTextValue (const juce::String& text)
{
    if (XisMixed())
    {
        XsetMultipleDataValue();
        return;
    }

    // A committed marker is always replaced, even by the text it already holds.
    if (text == currentText && committedText != C_mixedMarker)
        return;

    currentText = text;
    committedText = text;
    editor.setPasswordCharacter (secretCharacter);
    editor.setText (currentText, true);
    xfitShownText();

    // The editor puts its caret after the text and scrolls it there: a long
    // value would show only its end. A value shown is read from its start.
    editor.setCaretPosition (0);
}

void XBaseInputTextBox::textEditorTextChanged (juce::TextEditor&)
{
    const auto text = editor.getText();

    if (text == C_mixedMarker)
        return;

    // Typing into the marker before the delayed select-all leaves the marker
    // around the typed text; it never becomes part of a value.
    auto candidate = text.replace (C_mixedMarker, {}, false);

    if (candidate == currentText)
        return;

    if (xvalidateInput (candidate))
    {
        currentText = candidate;

        // A secret typed over the mixed marker is hidden from its first key.
        if (editor.getPasswordCharacter() != secretCharacter)
            editor.setPasswordCharacter (secretCharacter);

        if (candidate != text)
            editor.setText (currentText, true);
    }
    else
    {
        editor.setText (currentText, true);
    }
}

void XBaseInputTextBox::textEditorReturnKeyPressed (juce::TextEditor& source)
{
    xacceptInput (source);
}

void XBaseInputTextBox::textEditorEscapeKeyPressed (juce::TextEditor&)
{
    editor.setText (committedText, true);
}

void XBaseInputTextBox::textEditorFocusLost (juce::TextEditor& source)
{
    xacceptInput (source);
}

//==============================================================================
void XStringInputTextBox::xacceptInput (juce::TextEditor& source)
{
    const auto text = source.getText();

    if (text == C_mixedMarker)
        return;

    XreportChangedValue (lastReportedText, text);
}

XMultilineInputTextBox::XMultilineInputTextBox()
{
    kindIsMultiLine = true;
    editor.setMultiLine (true, true);
    editor.setReturnKeyStartsNewLine (true);
}

//==============================================================================
const juce::String XNumberInputTextBox::C_validNumber ("+-0123456789");

bool XNumberInputTextBox::xvalidateInput (juce::String& text)
{
    if (! text.containsOnly (C_validNumber))
        return false;

    if (text.substring (1).containsAnyOf ("+-"))
        return false;

    const auto value = XUtility::XparseInteger64 (text);
    return minimum <= value && value <= maximum;
}

XInt32InputTextBox::XInt32InputTextBox()
{
    // Validation works in 64 bits but the box reports an int: a wider value
    // would be cut short silently, so it is refused while typing instead.
    maximum = std::numeric_limits<juce::int32>::max();
    minimum = std::numeric_limits<juce::int32>::min();
}

void XInt32InputTextBox::xacceptInput (juce::TextEditor& source)
{
    const auto text = source.getText();

    if (text == C_mixedMarker)
        return;

    XreportChangedValue (lastReportedValue, XUtility::XatoiText (text));
}

void XInt64InputTextBox::xacceptInput (juce::TextEditor& source)
{
    const auto text = source.getText();

    if (text == C_mixedMarker)
        return;

    XreportChangedValue (lastReportedValue, XUtility::XparseInteger64 (text));
}
