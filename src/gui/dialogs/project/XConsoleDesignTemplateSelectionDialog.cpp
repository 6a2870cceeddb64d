#include "XConsoleDesignTemplateSelectionDialog.h"

#include <gui/lookandfeel/XLookAndFeel.h>
#include <gui/text/XLabelText.h>
#include <gui/text/XTextTables.h>
#include <gui/twins/XGUIConstant.h>
#include <model/devices/XPelmorBaseDevice.h>

XConsoleDesignTemplateSelectionDialog* XConsoleDesignTemplateSelectionDialog::C_Singleton = nullptr;
XConsoleDesignTemplateSelectionScreen* XConsoleDesignTemplateSelectionDialog::C_designScreen = nullptr;
XScrollWindow* XConsoleDesignTemplateSelectionDialog::C_designScroll = nullptr;

namespace
{
    const juce::String& xTemplateLabel (int row)    { return XLabelText::XgetText ((XLabelTextID) row); }
}

//==============================================================================
XConsoleDesignTemplateSelectionScreen::XConsoleDesignTemplateSelectionScreen()
{
    message.setFont (juce::Font (XLookAndFeel::C_fontSizeLarge));
    message.setJustificationType (juce::Justification::centred);
    message.setColour (juce::Label::textColourId, XGUIConstant::C_dialogScreenLabelColour);
    addAndMakeVisible (message);
    setSize (706, 250);
}

void XConsoleDesignTemplateSelectionScreen::XloadTemplates (XPelmorBaseDevice* newDevice)
{
    XshowTemplates (newDevice, newDevice != nullptr ? newDevice->XgetDevicePhysicalModelName() : juce::String());
}

void XConsoleDesignTemplateSelectionScreen::paint (juce::Graphics& g)
{
    g.fillAll (XGUIConstant::C_dialogScreenBackgroundColour);

    if (tree.isVisible())
    {
        g.setColour (juce::Colours::grey);
        g.drawRect (tree.getBounds().expanded (1), 1);
    }
}

void XConsoleDesignTemplateSelectionScreen::resized()
{
    const int w = getWidth();
    message.setBounds (20, 10, w - 190, 40);
    updateButton.setBounds (w - 160, 5, 150, 25);
    clearButton.setBounds (w - 160, 35, 150, 25);
    tree.setBounds (60, 65, 300, 115);
    preview.setBounds (370, 65, w - 440, 115);
    description.setBounds (60, 180, w - 120, 80);
}

//==============================================================================
XConsoleDesignTemplateSelectionDialog::XConsoleDesignTemplateSelectionDialog()
{
    C_Singleton = this;

    XbuildScrollingScreen (*this, designScreen, designScroll, C_designScreen, C_designScroll);

    okButton.setButtonText (xTemplateLabel (79));
    okButton.addListener (this);
    addAndMakeVisible (okButton);
    setSize (730, 330);
}

XConsoleDesignTemplateSelectionDialog::~XConsoleDesignTemplateSelectionDialog()
{
    XdropScrollingScreen (*this, designScreen, designScroll, C_designScreen, C_designScroll);

    if (C_Singleton == this)
        C_Singleton = nullptr;
}

XConsoleDesignTemplateSelectionDialog* XConsoleDesignTemplateSelectionDialog::XgetInstance()
{
    if (C_Singleton == nullptr)
        new XConsoleDesignTemplateSelectionDialog();

    return C_Singleton;
}

void XConsoleDesignTemplateSelectionDialog::XdeleteInstance()
{
    delete C_Singleton;
    C_Singleton = nullptr;
}

void XConsoleDesignTemplateSelectionDialog::XloadDialogData (XPelmorBaseDevice* device)
{
    imported = false;
    auto& screen = *designScreen;
    const auto name = device != nullptr ? device->compName : juce::String();
    screen.message.setText (XTextTables::XlookupMessage (416) + name + XTextTables::XlookupMessage (417),
                            juce::dontSendNotification);
    screen.XloadTemplates (device);
}

void XConsoleDesignTemplateSelectionDialog::paint (juce::Graphics& g)
{
    g.fillAll (XGUIConstant::C_dialogScreenBackgroundColour);
}

void XConsoleDesignTemplateSelectionDialog::resized()
{
    const int w = getWidth(), h = getHeight();
    designScroll->setBounds (0, 0, w, juce::jmax (0, h - 54));
    designScreen->setSize (juce::jmax (460, w - 24), 250);
    okButton.setBounds ((w - 70) / 2, h - 54 + 12, 70, 30);
}

void XConsoleDesignTemplateSelectionDialog::buttonClicked (juce::Button* button)
{
    if (button == &okButton)
    {
        imported = designScreen->XacceptScreen();
        XendDialog (*this, C_okResult);
    }
}
