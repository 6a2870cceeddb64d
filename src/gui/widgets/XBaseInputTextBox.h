#pragma once

#include "XPropertyInputBox.h"
#include "XTextEditor.h"

//==============================================================================
/**
    The text-box family of the property widgets: an XTextEditor that keeps the
    last text that passed validation (current text) and the last text the owner
    pushed (committed text, restored by Escape).

    Every change of the editor's text is validated at once; an invalid keystroke
    is undone silently by putting the current text back. Return and focus loss
    hand the text to the kind's acceptance, which decides whether to report.

    JUCE delivers the editor's notifications asynchronously, on the message
    thread; everything here runs there.
*/
class XBaseInputTextBox  : public XPropertyInputBox,
                           public juce::TextEditor::Listener
{
public:
    XBaseInputTextBox();
    ~XBaseInputTextBox() override;

    //==============================================================================
    /** Enables the editor and gives it the enabled or disabled background. */
    void XsetEnable (bool enabled) override;
    /** Places the editor; a box that cannot be edited fits its text's font to it. */
    void XsetSizeAndPosition (int x, int y, int width, int height) override;
    void XsetSize (int width, int height) override;

    /** For a value that cannot be edited and is wider than one line at
        boxWidth: the height of the lines it wraps onto at the sheet's font,
        at least rowHeight; rowHeight otherwise. A box given that height
        shows the value on those lines (a box kept lower shrinks its font
        instead, down to C_leastShownHeight). */
    int XgetWantedHeight (int boxWidth, int rowHeight) override;

    /** The editor. */
    juce::Component* XgetPropertyUI() override  { return &editor; }

    /** Shows "<-->" and makes it the committed and current text. */
    void XsetMultipleDataValue() override;

    //==============================================================================
    void textEditorTextChanged (juce::TextEditor&) override;
    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    void textEditorEscapeKeyPressed (juce::TextEditor&) override;
    void textEditorFocusLost (juce::TextEditor&) override;

    /** True when text may stand in the box. */
    virtual bool xvalidateInput (juce::String& text) = 0;

    /** Return or focus loss: the kind decides whether to report. */
    virtual void xacceptInput (juce::TextEditor& source) = 0;

    /** Pushes a value from the owner; in the mixed state shows "<-->" instead. */
    void XsetTextValue (const juce::String& text);

    //==============================================================================
    /** The editor's whole text; the concrete kinds' acceptance reads it. */
    juce::String XgetEditorText() const         { return editor.getText(); }

    /** The smallest font a text that cannot be edited is shrunk to, in pixels. */
    static constexpr float C_leastShownHeight = 10.0f;

    /** The text last pushed (or the marker); Escape restores it. */
    const juce::String& XgetCommittedText() const noexcept  { return committedText; }

    /** The last text that passed validation. */
    const juce::String& XgetCurrentText() const noexcept    { return currentText; }

    /** Draws every character of a value as character (0: as it is), for a
        secret such as a password; the text itself, typed and reported, is
        unchanged. The mixed marker is always drawn as it is. */
    void XsetSecretCharacter (juce::juce_wchar character);

    /** The character a value is drawn as, or 0. */
    juce::juce_wchar XgetSecretCharacter() const noexcept   { return secretCharacter; }

    /** What the editor draws each character as now, or 0. */
    juce::juce_wchar XgetShownCharacter() const             { return editor.getPasswordCharacter(); }

protected:
    XTextEditor editor;
    juce::String committedText;
    juce::String currentText;
    juce::juce_wchar secretCharacter = 0;

    /** Whether the kind itself shows its text on several lines. */
    bool kindIsMultiLine = false;

private:
    /** A value the user cannot edit ("Pelmor XF12 Conference Processor" as a
        Model) is shown whole: on the lines it wraps onto where the box has
        their height, else in a font that gives way down to
        C_leastShownHeight; an editable one keeps its one line and the font
        it is typed in. */
    void xfitShownText();

    /** Whether the text cannot be edited and is wider than a line of boxWidth at font. */
    bool xisShownTextTooWide (int boxWidth, const juce::Font& font) const;

    /** Measures the wrapped text; never shown, made on first need. */
    std::unique_ptr<juce::TextEditor> measure;
    bool wrapped = false;

    JUCE_DECLARE_NON_COPYABLE (XBaseInputTextBox)
};

//==============================================================================
/** Any text; reports it as a string var when it changed, or always when mixed. */
class XStringInputTextBox  : public XBaseInputTextBox
{
public:
    XStringInputTextBox() = default;

    bool xvalidateInput (juce::String&) override    { return true; }
    void xacceptInput (juce::TextEditor& source) override;

    /** The text reported last; the property sheet also writes the pushed text
        (or "<-->") here so that a mere confirmation is not reported back. */
    juce::String lastReportedText;
};

//==============================================================================
/** A string box over several lines: Return starts a new line, so the text is
    accepted (line breaks included) only when the box loses focus. */
class XMultilineInputTextBox  : public XStringInputTextBox
{
public:
    XMultilineInputTextBox();
};

//==============================================================================
/** Shows and edits a date as text but never reports; only its owner changes it. */
class XDateSelectorBox  : public XStringInputTextBox
{
public:
    void xacceptInput (juce::TextEditor&) override {}
};

//==============================================================================
/** Shows and edits a time as text but never reports; only its owner changes it. */
class XTimeSelectorBox  : public XStringInputTextBox
{
public:
    void xacceptInput (juce::TextEditor&) override {}
};

//==============================================================================
/**
    The integer boxes' validation: only "+-0123456789", a sign only in front, and
    a value within minimum to maximum (the empty text and a lone sign count as 0).
*/
class XNumberInputTextBox  : public XBaseInputTextBox
{
public:
    /** The characters a number text may contain. */
    static const juce::String C_validNumber;

    bool xvalidateInput (juce::String& text) override;

    /** The accepted range, inclusive; 2^60 - 1 either side unless narrowed. */
    juce::int64 maximum = 1152921504606846975LL;
    juce::int64 minimum = -1152921504606846975LL;
};

//==============================================================================
/**
    A 32-bit integer box: reports an int var when the value changed, or always
    when mixed. Its range is the 32-bit range, so every value it accepts while
    typing fits what it reports.
*/
class XInt32InputTextBox  : public XNumberInputTextBox
{
public:
    XInt32InputTextBox();

    void xacceptInput (juce::TextEditor& source) override;

    /** The value reported last; C_noValue until the first report. */
    int lastReportedValue = C_noValue;
};

//==============================================================================
/** A 64-bit integer box: reports an int64 var when the value changed, or always
    when mixed. */
class XInt64InputTextBox  : public XNumberInputTextBox
{
public:
    void xacceptInput (juce::TextEditor& source) override;

    /** The value reported last; C_noValue until the first report. */
    juce::int64 lastReportedValue = C_noValue;
};
