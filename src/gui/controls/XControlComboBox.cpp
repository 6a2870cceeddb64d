#include "XControlComboBox.h"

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
        owner->XperformControlThumbAction (XCONTROL_THUMB_MOUSE_DOWN, e.getEventRelativeTo (owner));
        return;
    }

    juce::ComboBox::mouseDown (e);
}
