#pragma once

#include "XBaseDialog.h"

#include <memory>

//==============================================================================
/**
    The about box's content: the edition's logo, the product name with the
    application version, and the edition's notice text. The console fills it
    once during start-up.

    Message thread.
*/
class XAboutScreen : public juce::Component
{
public:
    XAboutScreen();

    juce::Image logo;
    int logoWidth = 0, logoHeight = 0;
    int contentWidth = 250, contentHeight = 300;
    int topOffset = 0;
    juce::Label titleLabel, noticeLabel;

    /** The height the content needs in a screen screenWidth wide: 85 plus the
        logo scaled to min (screenWidth, 290) - 20 wide; 85 alone without a
        logo or with a logo dimension below 1. */
    static int XcomputeContentHeight (int screenWidth, int imageWidth, int imageHeight);

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    int xdrawnWidth() const noexcept;
};

//==============================================================================
/** The about box: the screen in a scrolling view and an "Ok" button. One per
    process; the dialog owns the screen and the view, and names them in
    C_aboutScreen and C_aboutScroll while it lives. */
class XAboutDialog : public XBaseDialog,
                     public juce::Component,
                     public juce::Button::Listener
{
public:
    XAboutDialog();
    ~XAboutDialog() override;

    static XAboutDialog* XgetInstance();

    /** Deletes the dialog, its screen and its view (shut-down). */
    static void XdeleteInstance();

    /** The open dialog's screen and view (not owned); null before the first
        dialog and after it is deleted. */
    static XAboutScreen* C_aboutScreen;
    static juce::Viewport* C_aboutScroll;

    juce::TextButton okButton;

    void resized() override;
    void buttonClicked (juce::Button*) override;

private:
    std::unique_ptr<XAboutScreen> aboutScreen;
    std::unique_ptr<juce::Viewport> aboutScroll;
};
