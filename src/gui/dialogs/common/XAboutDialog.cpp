#include "XAboutDialog.h"

#include <gui/windows/XComponentSingletonHolder.h>
#include <gui/text/XLabelText.h>
#include <gui/lookandfeel/XLookAndFeel.h>

XAboutScreen* XAboutDialog::C_aboutScreen = nullptr;
juce::Viewport* XAboutDialog::C_aboutScroll = nullptr;

namespace
{
    XComponentSingletonHolder<XAboutDialog> aboutDialogSingleton;
}

//==============================================================================
XAboutScreen::XAboutScreen()
{
    titleLabel.setJustificationType (juce::Justification::centred);
    titleLabel.setFont (juce::Font (XLookAndFeel::C_fontSizeTitle));
    noticeLabel.setJustificationType (juce::Justification::centred);
    noticeLabel.setFont (juce::Font (XLookAndFeel::C_fontSizeSmall));
    addAndMakeVisible (titleLabel);
    addAndMakeVisible (noticeLabel);
    setSize (contentWidth, contentHeight);
}

int XAboutScreen::XcomputeContentHeight (int screenWidth, int imageWidth, int imageHeight)
{
    if (imageWidth < 1 || imageHeight < 1)
        return 85;

    return 85 + imageHeight * (juce::jmin (screenWidth, 290) - 20) / imageWidth;
}

int XAboutScreen::xdrawnWidth() const noexcept
{
    return getWidth() < 290 ? getWidth() - 20 : 270;
}

void XAboutScreen::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);

    if (logo.isValid() && logoWidth > 0 && logoHeight > 0)
    {
        const int drawn = xdrawnWidth();
        g.drawImage (logo, juce::Rectangle<float> ((float) (getWidth() - drawn) / 2.0f, (float) (topOffset + 10),
                                                   (float) drawn, (float) (logoHeight * drawn / logoWidth)));
    }
}

void XAboutScreen::resized()
{
    const int drawn = xdrawnWidth();
    const int drawnHeight = (logoWidth < 1 || logoHeight < 1) ? 0 : logoHeight * drawn / logoWidth;
    const int x = (getWidth() - drawn) / 2;

    titleLabel.setColour (juce::Label::textColourId, juce::Colours::white);
    noticeLabel.setColour (juce::Label::textColourId, juce::Colours::white);
    titleLabel.setBounds (x, topOffset + drawnHeight + 20, drawn, 25);
    noticeLabel.setBounds (x, topOffset + drawnHeight + 55, drawn, 20);
}

//==============================================================================
XAboutDialog::XAboutDialog()
{
    aboutScreen = std::make_unique<XAboutScreen>();
    aboutScroll = std::make_unique<juce::Viewport>();
    aboutScroll->setScrollBarsShown (true, false);
    aboutScroll->setViewedComponent (aboutScreen.get(), false);
    addAndMakeVisible (*aboutScroll);
    XnameAsCurrent (C_aboutScreen, aboutScreen);
    XnameAsCurrent (C_aboutScroll, aboutScroll);

    okButton.setButtonText (XLabelText::XgetText ((XLabelTextID) 79));
    okButton.addListener (this);
    addAndMakeVisible (okButton);
    XsetDialogKeys (*this, &okButton, nullptr, XDEFAULT_TAKES_KEYBOARD);
    setSize (250, 300);
}

XAboutDialog::~XAboutDialog()
{
    XforgetAsCurrent (C_aboutScreen, aboutScreen);
    XforgetAsCurrent (C_aboutScroll, aboutScroll);
    removeChildComponent (aboutScroll.get());
    aboutScroll->setViewedComponent (nullptr, false);
}

XAboutDialog* XAboutDialog::XgetInstance()
{
    return aboutDialogSingleton.XgetInstance();
}

void XAboutDialog::XdeleteInstance()
{
    aboutDialogSingleton.XdeleteInstance();
}

void XAboutDialog::resized()
{
    const int w = getWidth(), h = getHeight();
    aboutScroll->setSize (w, juce::jmax (0, h - 50));
    okButton.setBounds ((w - 70) / 2, h - 40, 70, 30);

    auto& screen = *aboutScreen;
    const int content = XAboutScreen::XcomputeContentHeight (w, screen.logoWidth, screen.logoHeight);
    const int visible = aboutScroll->getHeight();

    if (content < visible)
    {
        screen.topOffset = (visible - content) / 2;
        screen.setSize (w, visible);
    }
    else
    {
        screen.topOffset = 0;
        screen.setSize (w, content);
    }

    screen.resized();
}

void XAboutDialog::buttonClicked (juce::Button* button)
{
    if (button == &okButton)
        XendDialog (*this, 0);
}
