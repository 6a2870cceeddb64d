/*
 * A combo box that fits its text font again after each layout and gives presses with Ctrl or
 * Command to its owner.
 */
#include "XControlComboBox.h"

#include "XValueTextFit.h"

#include <gui/twins/XGUISizableComponent.h>

XControlComboBox::XControlComboBox (XGUISizableComponent* comboOwner)
    : owner (comboOwner)
{
    setWantsKeyboardFocus (false);
}

void XControlComboBox::mouseDown (const juce::MouseEvent& e)
{
    if ((e.mods.isCtrlDown() || e.mods.isCommandDown()) && owner != nullptr)
    {
        // The owner needs the position in its own coordinates. Returning before the base call
        // keeps the list closed.
        owner->XperformControlThumbAction (XCONTROL_THUMB_MOUSE_DOWN, e.getEventRelativeTo (owner));
        return;
    }

    juce::ComboBox::mouseDown (e);
}

void XControlComboBox::resized()
{
    // The framework sets the text's bounds and its one font here.
    juce::ComboBox::resized();
    XfitTextToItems();
}

void XControlComboBox::XfitTextToItems()
{
    XValueTextFit::XfitComboBoxText (*this);
}
