#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class XGUISizableComponent;

//==============================================================================
/**
    The drop-down list of a dial view's option box. It never takes the
    keyboard focus; a press with Ctrl or Command held acts on the owner view
    itself (selection, move) instead of opening the list. The shown text's
    font gives way to the widest of its items, so a choice reads whole in a
    box the page made narrow.

    Message thread only.
*/
class XControlComboBox : public juce::ComboBox
{
public:
    /** owner is not owned and may be null. */
    explicit XControlComboBox (XGUISizableComponent* owner);
    ~XControlComboBox() override = default;

    void mouseDown (const juce::MouseEvent& e) override;
    void resized() override;

    /** Fits the shown text's font to the items listed now; call after the
        items change. */
    void XfitTextToItems();

    XGUISizableComponent* const owner;

private:
    JUCE_DECLARE_NON_COPYABLE (XControlComboBox)
};
