#pragma once

#include "XGUIDrawingComponent.h"

#include <gui/widgets/XClickableLabel.h>

//==============================================================================
/**
    The view of a text label on a page (XDrawingLabelComponent): the model's
    text, centred, in its font size, text colour and body colour, inside its
    border when the border is visible.

    In edit mode a double-click opens a multi-line editor over the view
    (Return starts a new line); the committed text goes straight to the
    model's label text. In operate mode the label takes no input. A refresh
    from the model never writes back into it.

    Message thread only.
*/
class XGUIDrawingLabelComponent : public XGUIDrawingInactiveComponent,
                                  public juce::Label::Listener
{
public:
    explicit XGUIDrawingLabelComponent (XComponent* model);
    ~XGUIDrawingLabelComponent() override;

    void XobtainDataFromModel() override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    /** The label's text in the text area and font its look draws it with. */
    XDrawnTexts XgetDrawnTexts() const override;

    /** Opens the editor, above the covers and with the keyboard focus. */
    void xeditMouseDoubleClick (const juce::MouseEvent& e) override;

    /** The editor committed a text: it becomes the model's label text. */
    void labelTextChanged (juce::Label* label) override;

    /** The label goes back behind the covers. */
    void editorHidden (juce::Label* label, juce::TextEditor& editor) override;

    /** The font height for a model font size: 0.1 for none, at most 10000. */
    static float XfontHeight (int fontSize) noexcept;

    XClickableLabel label;

    /** The smallest share of its size a caption's font is brought down to
        for the caption to fit its box. */
    static constexpr float C_smallestFontScale = 0.75f;

private:
    /** Sets the label's font: the model's size, or as much of it as lets
        the text fit whole. */
    void xfitFont();

    JUCE_DECLARE_NON_COPYABLE (XGUIDrawingLabelComponent)
};
