#include "XBaseDialog.h"

void XBaseDialog::XendDialog (juce::Component& component, int code)
{
    if (auto* window = component.findParentComponentOfClass<juce::DialogWindow>())
    {
        window->exitModalState (code);
        return;
    }

    for (int i = resultListeners.size(); --i >= 0;)
        resultListeners.getUnchecked (i)->XmodalDialogResultCallback (dialogId, code);
}
