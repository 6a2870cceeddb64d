#include "XClickableLabel.h"

#include <gui/widgets/XListenerWalk.h>

XClickableLabel::XClickableLabel() = default;

XClickableLabel::~XClickableLabel()
{
    clickListeners.clear();
}

void XClickableLabel::XaddClickListener (XClickableLabelListener* listener)
{
    if (listener != nullptr)
        clickListeners.add (listener);
}

void XClickableLabel::mouseDown (const juce::MouseEvent& event)
{
    XcallEachListener (clickListeners, [&event] (XClickableLabelListener& l) { l.XclickableLabelMouseDown (event); });
}

void XClickableLabel::mouseUp (const juce::MouseEvent& event)
{
    // juce::Label::mouseUp is left out on purpose: it would open the editor
    // on a single click, and the label's owners use the click themselves.
    XcallEachListener (clickListeners, [&event] (XClickableLabelListener& l) { l.XclickableLabelMouseUp (event); });
}

juce::TextEditor* XClickableLabel::createEditorComponent()
{
    auto* editor = juce::Label::createEditorComponent();

    if (editor != nullptr && multiLineEditor)
    {
        editor->setMultiLine (true, true);
        editor->setReturnKeyStartsNewLine (true);
        editor->addKeyListener (&returnKeys);
    }

    return editor;
}

bool XClickableLabel::ReturnKeys::keyPressed (const juce::KeyPress& key, juce::Component* origin)
{
    auto* editor = dynamic_cast<juce::TextEditor*> (origin);

    if (editor == nullptr || key.getKeyCode() != juce::KeyPress::returnKey)
        return false;

    // Return finishes the text as everywhere else; a line break is asked
    // for with Shift.
    if (key.getModifiers().isShiftDown())
        editor->insertTextAtCaret ("\n");
    else
        label.textEditorReturnKeyPressed (*editor);

    return true;
}
