/*
 * Keeps one editable label in step with a text box model. Model data comes in through
 * XobtainDataFromModel, which restyles the label and sets its text, and through
 * XcontrolComponentValueChangedHandler, which sets the text alone; both write without
 * notification, so the label does not report them back as edits. A user's edit leaves through
 * labelTextChanged, which hands the text to the model and then reads the model's value back. The
 * static helpers use nothing but their arguments, so the attach template can style a field for any
 * view.
 */
#include "XGUIControlTextBoxComponent.h"

#include <base/core/KavrelPropertyID.h>
#include <base/parameters/XDSPGenericParameterID.h>
#include <base/parameters/XPropertyDataList.h>
#include <base/settings/XSystemSetting.h>
#include <gui/text/XLabelText.h>
#include <model/widgets/XControlTextBoxComponent.h>

XGUIControlTextBoxComponent::XGUIControlTextBoxComponent (XComponent* textBoxModel)
    : XGUIControlComponent (textBoxModel)
{
    xsetMinimumSize (40, 20);
}

XGUIControlTextBoxComponent::~XGUIControlTextBoxComponent()
{
    // Members are destroyed after this body, so textField still exists here and drops its pointer
    // to the view before it is destroyed itself.
    textField.removeListener (this);
}

XControlTextBoxComponent* XGUIControlTextBoxComponent::xgetTextBoxModel() const
{
    // Null for a missing model and for a model of another type alike, so callers test the result
    // before using it.
    return dynamic_cast<XControlTextBoxComponent*> (model);
}

//==============================================================================
void XGUIControlTextBoxComponent::XstyleTextField (XClickableLabel& field, juce::Colour textColour, int fontSize, bool editable)
{
    field.setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    field.setColour (juce::Label::textColourId, textColour);
    field.setJustificationType (juce::Justification::centred);

    // A size of 0 keeps the label's present font; XattachTextField passes 0 because it has no
    // model to take a size from.
    if (fontSize > 0)
        field.setFont (juce::Font ((float) fontSize));

    field.setEditable (false, editable, false);
}

void XGUIControlTextBoxComponent::XstyleEditor (juce::TextEditor& editor, juce::Colour textColour, int fontSize)
{
    if (fontSize > 0)
        editor.applyFontToAllText (juce::Font ((float) fontSize));

    editor.setColour (juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
    editor.setColour (juce::TextEditor::textColourId, textColour);
    editor.setColour (juce::TextEditor::highlightColourId, textColour);
    editor.scrollEditorToPositionCaret (0, 0);
}

bool XGUIControlTextBoxComponent::XhasSelectModifier (const juce::MouseEvent& e) noexcept
{
    return e.mods.isCtrlDown() || e.mods.isCommandDown();
}

//==============================================================================
bool XGUIControlTextBoxComponent::xisGenericDetailBinding() const
{
    auto* control = xgetControlModel();
    // Only the first parameter decides; any further ones bound to the control are not looked at.
    return control != nullptr && ! control->parameterIDs.isEmpty()
        && dynamic_cast<XDSPGenericParameterID*> (control->parameterIDs.getFirst()) != nullptr;
}

bool XGUIControlTextBoxComponent::XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool dragAndDrop)
{
    // A refusal by the base ends the listing, so the extra row is never added on its own.
    if (! XGUIControlComponent::XloadPropertyAttributes (list, editing, dragAndDrop))
        return false;

    auto* control = xgetControlModel();

    if (xisGenericDetailBinding() && control->controlKind == 3 && XSystemSetting::XgetSettings().superUser)
        list.XaddPropertyData (KPROP_DETAIL_CONFIG, false, juce::var (XLabelText::XgetText (XLABEL_DETAIL_CONFIG)));

    return true;
}

bool XGUIControlTextBoxComponent::XupdatePropertyAttributes (KavrelPropertyID id, juce::var& newValue)
{
    if (XGUIControlComponent::XupdatePropertyAttributes (id, newValue))
        return true;

    // Evaluated left to right, so xopenDetailConfig runs only for this row's id on a generic
    // binding, and its result becomes the return value.
    return id == KPROP_DETAIL_CONFIG && xisGenericDetailBinding() && xopenDetailConfig();
}

//==============================================================================
void XGUIControlTextBoxComponent::XinstantiateGUIChildObject()
{
    XattachTextField (*this, textField);

    XGUIControlComponent::XinstantiateGUIChildObject();
}

void XGUIControlTextBoxComponent::XobtainDataFromModel()
{
    XGUIControlComponent::XobtainDataFromModel();

    auto* box = xgetTextBoxModel();

    if (box == nullptr)
        return;

    // textColour and inactive are inherited, so they are read after the base has run. An inactive
    // view gets a field that no double click opens.
    XstyleTextField (textField, textColour, box->compFontSize, ! inactive);
    textField.setText (box->XgetDisplayString(), juce::dontSendNotification);
    repaint();
}

// Ignores its argument and reads the view's own model, which lets labelTextChanged call it
// directly for the read-back.
void XGUIControlTextBoxComponent::XcontrolComponentValueChangedHandler (XBaseObject*)
{
    if (auto* box = xgetTextBoxModel())
        textField.setText (box->dspValue.toString(), juce::dontSendNotification);
}

void XGUIControlTextBoxComponent::labelTextChanged (juce::Label* label)
{
    auto* box = xgetTextBoxModel();

    if (box == nullptr || label != &textField)
        return;

    // Copied out before the model is called, because the read-back below overwrites the field.
    // That write sends no notification, so it does not lead back into this method.
    auto text = textField.getText();
    box->XupdateNetworkDSPValue (text);
    XcontrolComponentValueChangedHandler (box);
}

void XGUIControlTextBoxComponent::editorShown (juce::Label*, juce::TextEditor& editor)
{
    // The label makes a new editor whenever editing starts, so the styling has to be applied again
    // at each showing.
    if (auto* box = xgetTextBoxModel())
        XstyleEditor (editor, textColour, box->compFontSize);
}

void XGUIControlTextBoxComponent::XclickableLabelMouseDown (const juce::MouseEvent& e)
{
    // The event is converted to this view's coordinates before it is passed on, since it was
    // raised on another component.
    if (! inactive && XhasSelectModifier (e))
        XperformControlThumbAction (XCONTROL_THUMB_MOUSE_DOWN, e.getEventRelativeTo (this));
}

void XGUIControlTextBoxComponent::XclickableLabelMouseUp (const juce::MouseEvent& e)
{
    if (! inactive && XhasSelectModifier (e))
        XperformControlThumbAction (XCONTROL_THUMB_MOUSE_UP, e.getEventRelativeTo (this));
}

//==============================================================================
void XGUIControlTextBoxComponent::resized()
{
    XGUIControlComponent::resized();
    textField.setBounds (0, 0, getWidth(), getHeight());
}

void XGUIControlTextBoxComponent::paint (juce::Graphics& g)
{
    // Copied at every paint, ahead of the base's, so baseColour cannot lag behind a changed
    // bodyColour.
    baseColour = bodyColour;
    XGUIControlComponent::paint (g);
}
