/*
 * Gives small control dialogs a common frame, a text above Ok and Cancel, and builds the
 * generic-protocol dialog on it. Both buttons finish through xend, which passes the result to the
 * enclosing dialog window. The generic dialog is one shared instance, refilled by XsetupDialog
 * before it is shown.
 */
#include "XConsoleControlDialogs.h"

#include <base/parameters/XDSP3rdPartyParameterID.h>
#include <base/parameters/XDSPGenericParameterID.h>
#include <gui/text/XLabelText.h>
#include <model/controls/XControlBaseComponent.h>

namespace
{
    std::unique_ptr<XConsoleGenericControlDialog> xConsoleControlDialogsGeneric;

    // Makes the dialog on first request and hands out the same one until it is reset. A pointer
    // obtained here must not be used after XdeleteInstance.
    template <class Dialog>
    Dialog* xConsoleControlDialogsGet (std::unique_ptr<Dialog>& instance)
    {
        if (instance == nullptr)
            instance = std::make_unique<Dialog>();

        return instance.get();
    }

    juce::String xConsoleControlDialogsRange (XControlBaseComponent& model)
    {
        return "Range: " + juce::String (model.uiMin) + " .. " + juce::String (model.uiMax);
    }
}

XConsoleControlDialogBase::XConsoleControlDialogBase()
{
    text.setJustificationType (juce::Justification::topLeft);
    okButton.setButtonText (XLabelText::XgetText (XLABEL_OK_79));
    cancelButton.setButtonText (XLabelText::XgetText (XLABEL_CANCEL_80));
    // xapply is called at the click and not during construction, so a derived class's override
    // takes effect.
    okButton.onClick = [this] { if (xapply()) xend (0); };
    cancelButton.onClick = [this] { xend (1); };
    addAndMakeVisible (text);
    addAndMakeVisible (okButton);
    addAndMakeVisible (cancelButton);
    setSize (420, 180);
}

void XConsoleControlDialogBase::resized()
{
    auto area = getLocalBounds().reduced (10);
    auto buttons = area.removeFromBottom (28);
    // Cut off from the right: at the initial width of 420, Cancel spans 320 to 410 and Ok 220 to
    // 310.
    cancelButton.setBounds (buttons.removeFromRight (90));
    buttons.removeFromRight (10);
    okButton.setBounds (buttons.removeFromRight (90));
    text.setBounds (area);
}

void XConsoleControlDialogBase::xend (int result)
{
    // Without an enclosing dialog window the call has no effect.
    if (auto* window = findParentComponentOfClass<juce::DialogWindow>())
        window->exitModalState (result);
}

//==============================================================================
//==============================================================================
XConsoleGenericControlDialog* XConsoleGenericControlDialog::XgetInstance()   { return xConsoleControlDialogsGet (xConsoleControlDialogsGeneric); }
void XConsoleGenericControlDialog::XdeleteInstance()                         { xConsoleControlDialogsGeneric.reset(); }

void XConsoleGenericControlDialog::XsetupDialog (XControlBaseComponent* model, XDSPGenericParameterID* parameter)
{
    okButton.setVisible (false);
    // A missing parameter empties the text even if there is a model; a missing model only drops
    // the range line.
    text.setText (parameter != nullptr ? "Protocol: " + juce::String ((juce::int64) parameter->protocolID)
                                             + (model != nullptr ? "\n" + xConsoleControlDialogsRange (*model) : juce::String())
                                       : juce::String(),
                  juce::dontSendNotification);
}
