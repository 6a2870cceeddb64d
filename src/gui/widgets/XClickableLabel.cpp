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
    }

    return editor;
}
