#pragma once

#include "XGUIControlComponent.h"

#include <gui/widgets/XClickableLabel.h>

class XControlTextBoxComponent;

//==============================================================================
/**
    The view of a text box control (XControlTextBoxComponent): the control's
    value as one line of centred text that, in operate mode, the user edits
    with a double click. A committed edit (Return or the focus leaving) goes
    to the model as text; the field then shows what the model holds, so a
    value the model refuses reverts on screen. The view parses nothing.

    A press or release with Control or Command on the text goes to the
    selection handling, so the control can be selected and moved through it.

    Message thread only.
*/
class XGUIControlTextBoxComponent : public XGUIControlComponent,
                                    public juce::Label::Listener,
                                    public XClickableLabelListener
{
public:
    explicit XGUIControlTextBoxComponent (XComponent* model);
    ~XGUIControlTextBoxComponent() override;

    //==============================================================================
    /** The model's rows, then "Detail Config" for a generic-protocol binding
        while the super-user setting is on. */
    bool XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool dragAndDrop) override;
    bool XupdatePropertyAttributes (KavrelPropertyID id, juce::var& newValue) override;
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

    //==============================================================================
    /** The text box model, or null. */
    XControlTextBoxComponent* xgetTextBoxModel() const;

    XClickableLabel& xgetTextField() noexcept     { return textField; }

    //==============================================================================
    /** @name The text field of the text boxes */
    /** @{ */
    /** Transparent, centred, in textColour, at a plain font of fontSize
        pixels; edited by double click only while editable; focus loss commits. */
    static void XstyleTextField (XClickableLabel& field, juce::Colour textColour, int fontSize, bool editable);

    /** The in-place editor: the field's font, transparent, text and highlight
        in textColour, the caret in view. */
    static void XstyleEditor (juce::TextEditor& editor, juce::Colour textColour, int fontSize);

    /** Styles field for view (editable until the model says otherwise),
        makes view its text and click listener (once) and shows it. */
    template <class View>
    static void XattachTextField (View& view, XClickableLabel& field)
    {
        XstyleTextField (field, view.textColour, 0, true);
        field.removeListener (&view);
        field.addListener (&view);
        field.XaddClickListener (&view);
        view.addAndMakeVisible (field);
    }

    /** Whether a click carries Control or Command. */
    static bool XhasSelectModifier (const juce::MouseEvent& e) noexcept;
    /** @} */

private:
    bool xisGenericDetailBinding() const;

    XClickableLabel textField;

    JUCE_DECLARE_NON_COPYABLE (XGUIControlTextBoxComponent)
};
