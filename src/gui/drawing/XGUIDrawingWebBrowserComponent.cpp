/*
 * Keeps a placeholder picture and up to four image buttons in step with the flags of the web
 * model. A refresh compares the wanted flags with those held, creates or destroys just the buttons
 * whose flag changed, then calls resized() to lay out the row. Painting draws the frame, the
 * picture and the caption, and leaves room for the row while the Home flag is set.
 */
#include "XGUIDrawingWebBrowserComponent.h"

#include "XGUIDrawingPicture.h"

#include <model/drawing/XDrawingWebBrowserComponent.h>

const char* const XGUIDrawingWebBrowserComponent::C_caption = "Embedded Web Browser";

XGUIDrawingWebBrowserComponent::XGUIDrawingWebBrowserComponent (XComponent* webModel)
    : XGUIDrawingComponent (webModel)
{
}

XGUIDrawingWebBrowserComponent::~XGUIDrawingWebBrowserComponent()
{
    for (auto& button : buttons)
        if (button != nullptr)
            button->removeListener (this);
}

const char* XGUIDrawingWebBrowserComponent::XbuttonResourceName (int bar) noexcept
{
    switch (bar)
    {
        case C_home:    return "WebHome_png";
        case C_back:    return "WebBack_png";
        case C_forward: return "WebForward_png";
        case C_refresh: return "WebRefresh_png";
        default:        return "";
    }
}

void XGUIDrawingWebBrowserComponent::XobjectInitialize()
{
    flags.fill (false);
    XGUIDrawingComponent::XobjectInitialize();

    placeholder = XGUIDrawingPicture::XdecodeResource (XGUIDrawingPicture::C_blankImageName);
    placeholderWidth = placeholder.getWidth();
    placeholderHeight = placeholder.getHeight();
}

void XGUIDrawingWebBrowserComponent::XobtainDataFromModel()
{
    XGUIDrawingComponent::XobtainDataFromModel();

    auto* web = dynamic_cast<XDrawingWebBrowserComponent*> (model);

    if (web == nullptr)
        return;

    // The order must follow the Bar enum, since one index picks the flag, the button and, through
    // XbuttonResourceName, the picture.
    const std::array<bool, 4> wanted { web->showMenuBar, web->showBackButton, web->showForwardButton, web->showReloadButton };

    for (int i = 0; i < 4; ++i)
    {
        const auto index = (size_t) i;

        if (wanted[index] == flags[index])
            continue;

        flags[index] = wanted[index];
        auto& button = buttons[index];

        if (flags[index] && button == nullptr)
        {
            button = std::make_unique<juce::ImageButton>();
            button->addListener (this);
            const auto image = XGUIDrawingPicture::XdecodeResource (XbuttonResourceName (i));
            button->setImages (false, true, true,
                               image, 1.0f, juce::Colours::transparentBlack,
                               image, 0.8f, juce::Colours::transparentBlack,
                               image, 0.8f, juce::Colours::transparentBlack);
            addAndMakeVisible (*button);
        }
        else if (! flags[index] && button != nullptr)
        {
            button->removeListener (this);
            removeChildComponent (button.get());
            button.reset();
        }
    }

    resized();
}

void XGUIDrawingWebBrowserComponent::resized()
{
    XGUIDrawingComponent::resized();

    if (! flags[C_home])
        return;

    juce::Array<juce::ImageButton*> present;

    for (size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i] != nullptr && flags[i])
            present.add (buttons[i].get());

    const int n = present.size(), w = getWidth(), h = getHeight();

    if (n == 0)
        return;

    // Example with four buttons: at width 200 the spare is 36, so the row runs 18, 63, 108, 153.
    // At width 130 it is -34, so the row starts at 0 with a step of 25 + 26 / 3 = 33 and the last
    // button ends at 124. A single button has no gap to share out, hence the n >= 2 test before
    // dividing by n - 1.
    const int spare = w - 45 * n + 16;
    int x = 0, step = 45;

    if (spare >= 0)
        x = spare / 2;
    else
        step = n >= 2 ? 25 + juce::jmax (0, (w - 4 - 25 * n) / (n - 1)) : 25;

    for (auto* button : present)
    {
        button->setBounds (x, h - 29, 25, 25);
        x += step;
    }
}

void XGUIDrawingWebBrowserComponent::paint (juce::Graphics& g)
{
    baseColour = bodyColour;
    xpaintFrame (g);

    if (! placeholder.isValid())
        return;

    const int w = getWidth(), h = getHeight();
    // With the bar shown the picture ends at h - 32, three pixels above the buttons, which start
    // at h - 29. Without it a 2-pixel margin remains on all sides.
    const int pictureHeight = flags[C_home] ? h - 34 : h - 4;
    g.drawImage (placeholder, 2, 2, w - 4, pictureHeight, 0, 0, placeholderWidth, placeholderHeight);
    g.drawText (C_caption, 0, 0, w, h, juce::Justification::centred, true);
}

void XGUIDrawingWebBrowserComponent::buttonClicked (juce::Button*) {}
