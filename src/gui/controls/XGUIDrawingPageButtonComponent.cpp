#include "XGUIDrawingPageButtonComponent.h"

#include <base/core/XListenerList.h>
#include <model/drawing/XDrawingPageButtonComponent.h>

void XGUIDrawingPageButtonComponent::XaddPageButtonListener (XGUIDrawingPageButtonListener* listener)
{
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

void XGUIDrawingPageButtonComponent::XnotifyPressed()
{
    auto* button = xgetPageButton();

    if (button == nullptr)
        return;

    const auto page = button->pageName;
    XcallListenersLastFirst (pageButtonListeners, [&page] (XGUIDrawingPageButtonListener& l) { l.XpageButtonPressedHandler (page); });
}

void XGUIDrawingPageLogoutButtonComponent::XnotifyPressed()
{
    XcallListenersLastFirst (pageButtonListeners, [] (XGUIDrawingPageButtonListener& l) { l.XpageLogoutPressedHandler(); });
}

void XGUIDrawingPanelLogoutButtonComponent::XnotifyPressed()
{
    XcallListenersLastFirst (pageButtonListeners, [] (XGUIDrawingPageButtonListener& l) { l.XpanelLogoutPressedHandler(); });
}

void XGUIDrawingPageButtonComponent::xcontrolMouseDown (const juce::MouseEvent& e)
{
    pressed = e.mods.isLeftButtonDown();
    repaint();
}

void XGUIDrawingPageButtonComponent::xcontrolMouseUp (const juce::MouseEvent& e)
{
    const bool wasPressed = pressed;
    pressed = false;
    repaint();

    // A press dragged off the button is the operator changing their mind.
    if (wasPressed && getLocalBounds().contains (e.getPosition()))
        XnotifyPressed();
}

void XGUIDrawingPageButtonComponent::paint (juce::Graphics& g)
{
    XGUIDragableComponent::paint (g);

    auto* button = xgetPageButton();
    const auto face = getLocalBounds().toFloat().reduced (1.0f);

    g.setColour (pressed ? juce::Colours::darkgrey : juce::Colours::lightgrey);
    g.fillRoundedRectangle (face, 4.0f);
    g.setColour (juce::Colours::black);
    g.drawRoundedRectangle (face, 4.0f, 1.0f);

    if (button != nullptr)
    {
        const auto text = button->buttonLabel.isNotEmpty() ? button->buttonLabel : button->pageName;
        g.drawFittedText (text, getLocalBounds().reduced (4), juce::Justification::centred, 2);
    }
}
