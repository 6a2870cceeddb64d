#include "XConsoleSetupDialog.h"

#include <base/settings/XOem.h>
#include <gui/windows/XComponentSingletonHolder.h>
#include <base/settings/XSystemSetting.h>
#include <gui/text/XLabelText.h>
#include <gui/text/XTextTables.h>
#include <gui/lookandfeel/XLookAndFeel.h>

namespace
{
    XComponentSingletonHolder<XConsoleRegionSetupDialog> regionDialog;
    XComponentSingletonHolder<XConsoleLanguageSetupDialog> languageDialog;

    // The China edition is every edition but row 0.
    bool isChinaEdition() noexcept     { return XOem::C_CurrentOEM != 0; }
}

XConsoleSetupDialog::XConsoleSetupDialog (const juce::String& message)
{
    messageLabel.setText (message, juce::dontSendNotification);
    messageLabel.setJustificationType (juce::Justification::centred);
    messageLabel.setFont (juce::Font (XLookAndFeel::C_fontSizeLarge));
    okButton.setButtonText (XLabelText::XgetText ((XLabelTextID) 79));
    okButton.addListener (this);

    addAndMakeVisible (messageLabel);
    addAndMakeVisible (choices);
    addAndMakeVisible (okButton);
    setSize (500, 230);

    // Return takes the choice; Escape closes, which takes it as well.
    XsetDialogKeys (*this, &okButton, nullptr);
}

void XConsoleSetupDialog::resized()
{
    messageLabel.setBounds (0, 0, getWidth(), 90);
    choices.setBounds (50, 100, juce::jmax (0, getWidth() - 100), 25);
    okButton.setBounds ((getWidth() - 70) / 2, getHeight() - 40 - 30, 70, 30);
}

void XConsoleSetupDialog::buttonClicked (juce::Button* button)
{
    if (button == &okButton)
        XendDialog (*this, choices.getSelectedId() - 1);
}

void XConsoleSetupDialog::XfillChoices (const std::function<juce::String (int)>& nameOf, std::initializer_list<int> indices)
{
    choices.clear (juce::dontSendNotification);

    for (auto index : indices)
        if (const auto name = nameOf (index); name.isNotEmpty())
            choices.addItem (name, index + 1);

    if (choices.getNumItems() > 0)
        choices.setSelectedItemIndex (0, juce::dontSendNotification);
}

//==============================================================================
XConsoleRegionSetupDialog::XConsoleRegionSetupDialog()
    : XConsoleSetupDialog (XLabelText::XgetText ((XLabelTextID) 533))
{
}

XConsoleRegionSetupDialog* XConsoleRegionSetupDialog::XgetInstance()     { return regionDialog.XgetInstance(); }
void XConsoleRegionSetupDialog::XdeleteInstance()                         { regionDialog.XdeleteInstance(); }

void XConsoleRegionSetupDialog::XloadDialogData()
{
    // Region 0 ("All") is never offered.
    if (isChinaEdition())
        XfillChoices (&XTextTables::XgetRegionName, { 6 });
    else
        XfillChoices (&XTextTables::XgetRegionName, { 1, 2, 3, 4, 5, 6, 7 });
}

//==============================================================================
XConsoleLanguageSetupDialog::XConsoleLanguageSetupDialog()
    : XConsoleSetupDialog (XLabelText::XgetText ((XLabelTextID) 715))
{
}

XConsoleLanguageSetupDialog* XConsoleLanguageSetupDialog::XgetInstance()     { return languageDialog.XgetInstance(); }
void XConsoleLanguageSetupDialog::XdeleteInstance()                           { languageDialog.XdeleteInstance(); }

void XConsoleLanguageSetupDialog::XloadDialogData()
{
    // Italian (4) is never offered.
    if (isChinaEdition())
        XfillChoices (&XTextTables::XgetLanguageOwnName, { 0, 1, 2 });
    else
        XfillChoices (&XTextTables::XgetLanguageOwnName, { 0, 1, 2, 3, 5, 6 });
}
