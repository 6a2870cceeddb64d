/*
 * Draws a page button and turns a press and release into calls on its listeners. XobjectInitialize
 * and XobtainDataFromModel copy the button type and refresh the cached picture; paint works from
 * those copies but reads the caption and font size from the model itself. A press only sets a flag
 * and repaints. The release clears the flag and calls the virtual XnotifyPressed, which the logout
 * variants override to send their own request to the same listener list.
 */
#include "XGUIDrawingPageButtonComponent.h"

#include <base/core/XListenerList.h>
#include <gui/drawing/XGUIDrawingPicture.h>
#include <gui/twins/XGUIConstant.h>
#include <model/drawing/XDrawingPageButtonComponent.h>

XGUIDrawingPageButtonComponent::XGUIDrawingPageButtonComponent (XComponent* buttonModel)
    : XGUIDrawingComponent (buttonModel)
{
}

XGUIDrawingPageButtonComponent::~XGUIDrawingPageButtonComponent()
{
    pageButtonListeners.clear();
}

void XGUIDrawingPageButtonComponent::XaddPageButtonListener (XGUIDrawingPageButtonListener* listener)
{
    // Since a listener is listed once at most, it hears a release once and a single removal is
    // enough.
    if (listener != nullptr)
        pageButtonListeners.addIfNotAlreadyThere (listener);
}

void XGUIDrawingPageButtonComponent::XremovePageButtonListener (XGUIDrawingPageButtonListener* listener)
{
    pageButtonListeners.removeFirstMatchingValue (listener);
}

XDrawingPageButtonComponent* XGUIDrawingPageButtonComponent::xgetPageButton() const
{
    return dynamic_cast<XDrawingPageButtonComponent*> (model);
}

//==============================================================================
void XGUIDrawingPageButtonComponent::xprepareImageCache()
{
    if (auto* button = xgetPageButton())
    {
        XGUIDrawingPicture::Xrefresh (*button, picture, pictureSource);

        // Without a valid picture the two sizes keep their last values, so test picture itself
        // before relying on them.
        if (picture.isValid())
        {
            pictureWidth = picture.getWidth();
            pictureHeight = picture.getHeight();
        }
    }
}

void XGUIDrawingPageButtonComponent::XobjectInitialize()
{
    // Initialising again in the middle of a press must not leave the button drawn as pressed.
    pressed = false;
    XGUIDrawingComponent::XobjectInitialize();

    if (auto* button = xgetPageButton())
    {
        buttonType = button->buttonType;
        xprepareImageCache();
    }
}

void XGUIDrawingPageButtonComponent::XobtainDataFromModel()
{
    XGUIDrawingComponent::XobtainDataFromModel();

    auto* button = xgetPageButton();

    if (button == nullptr)
        return;

    xprepareImageCache();

    if (button->buttonType != buttonType)
    {
        buttonType = button->buttonType;
        xprepareImageCache();
        // Called by hand because the bounds have not changed, so JUCE would not call it for a new
        // type.
        resized();
    }

    repaint();
}

//==============================================================================
void XGUIDrawingPageButtonComponent::XnotifyPressed()
{
    auto* button = xgetPageButton();

    if (button == nullptr)
        return;

    // A copy, so the name stays intact for the remaining listeners even if an earlier one changes
    // the page and with it the model.
    const auto page = button->pageName;
    XcallListenersLastFirst (pageButtonListeners, [&page] (XGUIDrawingPageButtonListener& l) { l.XpageButtonPressedHandler (page); });
}

void XGUIDrawingPageLogoutButtonComponent::XnotifyPressed()
{
    // Sends nothing unless the model really is a page-logout button; the view's own class is not
    // enough.
    if (dynamic_cast<XDrawingPageLogoutButtonComponent*> (model) != nullptr)
        XcallListenersLastFirst (pageButtonListeners, [] (XGUIDrawingPageButtonListener& l) { l.XpageLogoutPressedHandler(); });
}

void XGUIDrawingPanelLogoutButtonComponent::XnotifyPressed()
{
    if (dynamic_cast<XDrawingPanelLogoutButtonComponent*> (model) != nullptr)
        XcallListenersLastFirst (pageButtonListeners, [] (XGUIDrawingPageButtonListener& l) { l.XpanelLogoutPressedHandler(); });
}

void XGUIDrawingPageButtonComponent::xcontrolMouseDown (const juce::MouseEvent&)
{
    pressed = true;
    repaint();
}

void XGUIDrawingPageButtonComponent::xcontrolMouseUp (const juce::MouseEvent&)
{
    // Cleared before the listeners run, so XisPressed already answers false inside their handlers.
    // The repaint after them still uses this object, so a handler must not delete the view
    // directly.
    pressed = false;
    XnotifyPressed();
    repaint();
}

//==============================================================================
void XGUIDrawingPageButtonComponent::paint (juce::Graphics& g)
{
    // Chosen before xpaintFrame is called, so the frame is painted with the colour of the current
    // type.
    baseColour = buttonType == XDrawingPageButtonComponent::XTEXT_LABEL_BUTTON ? bodyColour : juce::Colours::transparentBlack;
    xpaintFrame (g);

    const int w = getWidth(), h = getHeight();

    if (auto* button = xgetPageButton())
    {
        // An image button without a valid picture matches neither branch and shows no content of
        // its own. With one, the whole picture is scaled to the view and its proportions are not
        // kept.
        if (buttonType == XDrawingPageButtonComponent::XIMAGE_BUTTON && picture.isValid())
        {
            g.drawImage (picture, 0, 0, w, h, 0, 0, picture.getWidth(), picture.getHeight());
        }
        else if (buttonType == XDrawingPageButtonComponent::XTEXT_LABEL_BUTTON)
        {
            // With an empty label and the page name "Lobby" the button reads "Lobby". The text may
            // take up to 5 lines.
            const auto& caption = button->buttonLabel.isNotEmpty() ? button->buttonLabel : button->pageName;
            g.setColour (textColour);
            g.setFont (juce::Font ((float) button->compFontSize, juce::Font::plain));
            g.drawFittedText (caption, 0, 0, w, h, juce::Justification::centred, 5);
        }
    }

    // Painted last so that it covers the picture or caption.
    if (pressed)
    {
        g.setColour (XGUIConstant::C_controlButtonPressedCoverColour);
        g.fillRoundedRectangle (0.0f, 0.0f, (float) w, (float) h, 5.0f);
    }
}
