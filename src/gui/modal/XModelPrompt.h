#pragma once

#include <model/component/XComponentPrompt.h>

//==============================================================================
/**
    Shows the component model's boxes: looks their rows up in the label and
    message tables in the current language and presents them through the
    dialog presenter (XModalDialog::XgetPresenter), so tests that script the
    presenter script these boxes too.

    Message thread only.
*/
class XModelPrompt : public XComponentPrompt
{
public:
    bool XshowPromptBox (const XComponentPromptBox& box) override;

    /** The guarded lookup of the message table. */
    juce::String XgetMessageText (int row) override;

    /** The guarded lookup of the label table. */
    juce::String XgetLabelText (int row) override;

    /** Installs the one instance as the model's prompt. Message thread, at
        start-up; calling it again is harmless. */
    static void XinstallSeam();
};
