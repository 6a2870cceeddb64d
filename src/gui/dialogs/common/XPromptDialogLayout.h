#pragma once

#include <gui/twins/XGUIConstant.h>

#include <juce_gui_basics/juce_gui_basics.h>

//==============================================================================
/**
    The look the two prompt dialogs share (text input and selection): a prompt
    row over one field, centred in a content column, "Ok" and "Cancel" at the
    bottom, on the dialog background with a one-pixel dark grey frame.

    Message thread only.
*/
namespace XPromptDialogLayout
{
    /** Lays out the prompt and the field in rows rowHeight high, and the two
        buttons, in dialog. */
    inline void XlayOut (juce::Component& dialog, juce::Component& prompt, juce::Component& field,
                         juce::Component& ok, juce::Component& cancel, int rowHeight)
    {
        const int w = dialog.getWidth(), h = dialog.getHeight();
        const int content = w < 460 ? w - 60 : 400;
        const int left = (w - content) / 2;
        const int y = (h - 3 * rowHeight - 40) / 2;

        prompt.setBounds (left, y, content, rowHeight);
        field.setBounds (left, y + 3 * rowHeight / 2, content, rowHeight);
        ok.setBounds (w / 2 - 110, h - 40, 70, 30);
        cancel.setBounds (w / 2 + 40, h - 40, 70, 30);
    }

    inline void XpaintBackground (juce::Graphics& g, const juce::Component& dialog)
    {
        g.fillAll (XGUIConstant::C_dialogScreenBackgroundColour);
        g.setColour (juce::Colours::darkgrey);
        g.drawRect (dialog.getLocalBounds());
    }
}
