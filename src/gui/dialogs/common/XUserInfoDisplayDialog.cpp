/*
 * Shows a long text under a heading in a scrolling area until "Ok" ends the dialog with result 0.
 * XsetContent keeps the text twice, in the label that draws it and in the member that resized
 * measures, then lays the dialog out again. The constructor does not set C_Singleton; its caller
 * does.
 */
#include "XUserInfoDisplayDialog.h"

#include <gui/lookandfeel/XLookAndFeel.h>
#include <gui/text/XLabelText.h>
#include <gui/twins/XGUIConstant.h>

XUserInfoDisplayDialog* XUserInfoDisplayDialog::C_Singleton = nullptr;

XUserInfoDisplayDialog::XUserInfoDisplayDialog()
{
    headingLabel.setJustificationType (juce::Justification::centred);
    headingLabel.setFont (juce::Font (XLookAndFeel::C_fontSizeTitle));
    headingLabel.setColour (juce::Label::textColourId, XGUIConstant::C_dialogScreenTextColour);
    addAndMakeVisible (headingLabel);

    textLabel.setFont (juce::Font (XLookAndFeel::C_fontSizeLarge));
    textLabel.setJustificationType (juce::Justification::topLeft);
    // The label's text area is then exactly as wide as the layout below.
    textLabel.setBorderSize ({ 10, 0, 10, 0 });
    textLabel.setColour (juce::Label::textColourId, juce::Colours::grey);
    textLabel.setColour (juce::Label::backgroundColourId, juce::Colours::lightgrey);
    scrollWindow.setViewedComponent (&textLabel, false);
    addAndMakeVisible (scrollWindow);

    okButton.setButtonText (XLabelText::XgetText ((XLabelTextID) 79));
    okButton.addListener (this);
    addAndMakeVisible (okButton);

    setSize (650, 400);
}

XUserInfoDisplayDialog::~XUserInfoDisplayDialog()
{
    // Members are destroyed in reverse order, so the label goes before the scroll window that
    // views it; detaching it first ends that link in time.
    scrollWindow.setViewedComponent (nullptr, false);
}

void XUserInfoDisplayDialog::XdeleteInstance()
{
    delete C_Singleton;
    C_Singleton = nullptr;
}

void XUserInfoDisplayDialog::XsetContent (const juce::String& heading, const juce::String& newText)
{
    headingLabel.setText (heading, juce::dontSendNotification);
    text = newText;
    textLabel.setText (newText, juce::dontSendNotification);
    resized();
}

void XUserInfoDisplayDialog::paint (juce::Graphics& g)
{
    g.fillAll (XGUIConstant::C_dialogScreenBackgroundColour);
    g.setColour (juce::Colours::darkgrey);
    g.drawRect (getLocalBounds());
}

void XUserInfoDisplayDialog::resized()
{
    const int w = getWidth(), h = getHeight();
    const int textWidth = juce::jmax (1, w - 80);

    headingLabel.setBounds (30, 30, w - 60, 30);
    scrollWindow.setBounds (30, 65, w - 60, juce::jmax (0, h - 90));

    juce::AttributedString attributed;
    attributed.append (text, textLabel.getFont());
    juce::TextLayout layout;
    layout.createLayout (attributed, (float) textWidth);
    // The 20 added are the borders of 10 above and below: a measured height of 100.4 rounds up to
    // 101 and gives 121.
    textLabel.setBounds (0, 0, textWidth, (int) std::ceil (layout.getHeight()) + 20);

    okButton.setBounds ((w - 70) / 2, h - 60, 70, 30);
    // At 650 by 400 the button spans 340 to 370, inside the scroll area's 65 to 375, so it must
    // lie in front.
    okButton.toFront (false);
}

void XUserInfoDisplayDialog::buttonClicked (juce::Button* button)
{
    if (button == &okButton)
        XendDialog (*this, 0);
}
