/*
 * Puts a question as a prompt over a combo box and hands back the chosen item's id as the dialog
 * result. XsetSelectionStringArray refills the box for each question, and Ok reads the id back
 * through XgetSelectedId. Layout takes two steps: the dialog's resized() sizes the scroll window
 * and works out the screen's size and contentTop, then the screen places its prompt and box from
 * contentTop.
 */
#include "XNetworkInterfaceSelectionDialog.h"

#include <gui/windows/XComponentSingletonHolder.h>
#include <gui/lookandfeel/XLookAndFeel.h>
#include <gui/text/XTextTables.h>
#include <gui/twins/XGUIConstant.h>

namespace
{
    XComponentSingletonHolder<XNetworkInterfaceSelectionDialog> networkInterfaceSelectionDialogSingleton;
}

XNetworkInterfaceSelectionDialog* XNetworkInterfaceSelectionDialog::C_Singleton = nullptr;
XNetworkInterfaceSelectionScreen* XNetworkInterfaceSelectionDialog::C_networkScreen = nullptr;
XScrollWindow* XNetworkInterfaceSelectionDialog::C_networkScroll = nullptr;

//==============================================================================
XNetworkInterfaceSelectionScreen::XNetworkInterfaceSelectionScreen()
{
    promptLabel.setJustificationType (juce::Justification::centred);
    // The look and feel's label text is white, unreadable on the dialog's light ground.
    promptLabel.setColour (juce::Label::textColourId, juce::Colours::darkgrey);
    promptLabel.setFont (juce::Font (XLookAndFeel::C_fontSizeLarge));
    // Clicks on the prompt go through to the component behind it.
    promptLabel.setInterceptsMouseClicks (false, false);
    promptLabel.setText (XTextTables::XlookupMessage (27), juce::dontSendNotification);
    interfaceBox.setJustificationType (juce::Justification::centred);
    XBaseDialog::XsetFieldColours (interfaceBox);
    addAndMakeVisible (promptLabel);
    addAndMakeVisible (interfaceBox);
}

void XNetworkInterfaceSelectionScreen::resized()
{
    const int s = getWidth();
    const int w = juce::jmin (s, 450);
    // Wider than 450, the band is centred: a width of 600 gives x 75 and a box 350 wide at 125.
    // Narrower, it fills the width: 400 gives x 0 and a box 300 wide at 50.
    const int x = s > 450 ? (s - 450) / 2 : 0;
    promptLabel.setBounds (x, contentTop + 20, w, 90);
    // The box ends at 155 within the band of 175, leaving 20 below it, as much as there is above
    // the prompt.
    interfaceBox.setBounds (x + 50, contentTop + 130, w - 100, 25);
}

//==============================================================================
XNetworkInterfaceSelectionDialog::XNetworkInterfaceSelectionDialog()
{
    XbuildScrollingScreen (*this, networkScreen, networkScroll, C_networkScreen, C_networkScroll);
    networkScreen->screenWidth = 460;
    networkScreen->screenHeight = 250;
    networkScreen->setSize (460, 250);
    networkScroll->setScrollBarsShown (true, false, true, true);

    okButton.setButtonText (XTextTables::XlookupLabel (79));
    okButton.addListener (this);
    addAndMakeVisible (okButton);

    // Calls resized() at once, so the screen, its scroll window and the button have to exist by
    // now.
    setBounds (0, 0, 460, 250);
    C_Singleton = this;
}

XNetworkInterfaceSelectionDialog::~XNetworkInterfaceSelectionDialog()
{
    XdropScrollingScreen (*this, networkScreen, networkScroll, C_networkScreen, C_networkScroll);

    if (C_Singleton == this)
        C_Singleton = nullptr;
}

XNetworkInterfaceSelectionDialog* XNetworkInterfaceSelectionDialog::XgetInstance()
{
    return networkInterfaceSelectionDialogSingleton.XgetInstance();
}

void XNetworkInterfaceSelectionDialog::XdeleteInstance()
{
    networkInterfaceSelectionDialogSingleton.XdeleteInstance();
}

void XNetworkInterfaceSelectionDialog::XsetSelectionStringArray (const juce::String& prompt, const juce::StringArray& entries)
{
    if (networkScreen == nullptr)
        return;

    auto& box = networkScreen->interfaceBox;
    box.clear (juce::sendNotificationAsync);

    // The id comes from the position in entries, not in the box: "a", "", "b" gives ids 1 and 3.
    // Starting at 1 keeps 0 free, which a ComboBox uses for no selection.
    for (int i = 0; i < entries.size(); ++i)
        if (entries[i].isNotEmpty())
            box.addItem (entries[i], i + 1);

    // Selected by index, not id, because the first item offered has id 2 when the first text is
    // empty. With no items nothing is selected and XgetSelectedId gives 0.
    if (box.getNumItems() > 0)
        box.setSelectedItemIndex (0, juce::sendNotificationAsync);

    // Closes an editor open on the label and discards its text, so that it cannot replace the new
    // prompt.
    networkScreen->promptLabel.hideEditor (true);
    networkScreen->promptLabel.setText (prompt, juce::dontSendNotification);
}

int XNetworkInterfaceSelectionDialog::XgetSelectedId() const
{
    return networkScreen != nullptr ? juce::jmax (0, networkScreen->interfaceBox.getSelectedId()) : 0;
}

void XNetworkInterfaceSelectionDialog::paint (juce::Graphics& g)
{
    g.fillAll (XGUIConstant::C_dialogScreenBackgroundColour);
}

void XNetworkInterfaceSelectionDialog::resized()
{
    const int w = getWidth(), h = getHeight();

    if (networkScroll != nullptr && networkScreen != nullptr)
    {
        // The 50 px kept free hold the Ok button: 30 high, with 10 above and 10 below.
        networkScroll->setBounds (networkScroll->getX(), networkScroll->getY(), w, h - 50);
        auto& screen = *networkScreen;
        screen.screenWidth = w;

        const auto* parent = screen.getParentComponent();
        const int available = parent != nullptr ? parent->getHeight() : screen.getParentMonitorArea().getHeight();

        // With 200 available the screen is 200 high and contentTop is 12 (25 / 2, rounded down).
        // With 120 the screen stays 175 high, taller than the view, and scrolls.
        if (available >= 176)
        {
            screen.screenHeight = available;
            screen.contentTop = (available - 175) / 2;
        }
        else
        {
            screen.screenHeight = 175;
            screen.contentTop = 0;
        }

        screen.setBounds (0, 0, screen.screenWidth, screen.screenHeight);
        // setBounds calls resized() only when the size changes, so a new contentTop alone would
        // not move the children.
        screen.resized();
    }

    okButton.setBounds ((w - 70) / 2, h - 40, 70, 30);
}

void XNetworkInterfaceSelectionDialog::buttonClicked (juce::Button* button)
{
    if (button == &okButton)
        XendDialog (*this, XgetSelectedId());
}
