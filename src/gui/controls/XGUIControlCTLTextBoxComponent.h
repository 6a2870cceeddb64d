#pragma once

#include "XGUIControlComponent.h"

#include <gui/widgets/XClickableLabel.h>

class XControlCTLTextBoxComponent;

//==============================================================================
/**
    The view of a control-logic text box (XControlCTLTextBoxComponent): a
    one-line field for a text, an integer, a real number, a percentage, a byte
    stream or an IPv4 address (TEXT_VT 0-5), edited with a double click like
    the plain text box. Byte streams show as hex pairs ("0a 1b ff") or as
    ASCII, switched with a button whose caption names the current mode
    (HEX_CONV 1 and 2; 0 is hex only, 3 ASCII only without a button).

    The entry rules are the model's (XsubmitEntry); the view shows a refusal
    in a warning box and then always shows what the model holds. A byte
    stream that cannot be shown as ASCII (0x80 and above, CR, LF) turns the
    view to hex, and the switch to ASCII is refused for it (message 392).

    The display mode lives in the view only. Message thread only.
*/
class XGUIControlCTLTextBoxComponent : public XGUIControlComponent,
                                       public juce::Label::Listener,
                                       public juce::Button::Listener,
                                       public XClickableLabelListener
{
public:
    explicit XGUIControlCTLTextBoxComponent (XComponent* model);
    ~XGUIControlCTLTextBoxComponent() override;

    //==============================================================================
    void XobjectInitialize() override;
    void XinstantiateGUIChildObject() override;
    void XobtainDataFromModel() override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void XcontrolComponentValueChangedHandler (XBaseObject* widget) override;

    void XclickableLabelMouseUp (const juce::MouseEvent& e) override;
    void XclickableLabelMouseDown (const juce::MouseEvent& e) override;
    void labelTextChanged (juce::Label* label) override;
    void editorShown (juce::Label* label, juce::TextEditor& editor) override;
    void editorHidden (juce::Label*, juce::TextEditor&) override {}
    void buttonClicked (juce::Button* button) override;

    //==============================================================================
    /** The control-logic text box model, or null. */
    XControlCTLTextBoxComponent* xgetCTLTextBoxModel() const;

    /** The text the field shows for the model's value; may turn the view to
        hex mode (an ASCII view of bytes that are not ASCII). */
    juce::String xshownText();

    XClickableLabel& xgetTextField() noexcept   { return textField; }
    juce::TextButton& xgetModeButton() noexcept { return modeButton; }

    bool hexMode = true;

    static constexpr int C_buttonStrip = 40;

private:
    bool xisHexEntry() const;
    void xsetCaption();

    XClickableLabel textField;
    juce::TextButton modeButton;

    JUCE_DECLARE_NON_COPYABLE (XGUIControlCTLTextBoxComponent)
};
