#pragma once

#include "XGUIDrawingComponent.h"

#include <array>

//==============================================================================
/**
    The view of a page's web area (XDrawingWebBrowserComponent). The panels
    of this application show no web content: the view is a placeholder
    picture captioned "Embedded Web Browser", with the navigation bar the
    model asks for (Home while the bar is shown, then Back, Forward and
    Refresh as set). The buttons navigate nowhere.

    Message thread only.
*/
class XGUIDrawingWebBrowserComponent : public XGUIDrawingComponent,
                                       public juce::Button::Listener
{
public:
    explicit XGUIDrawingWebBrowserComponent (XComponent* model);
    ~XGUIDrawingWebBrowserComponent() override;

    void XobjectInitialize() override;

    /** Makes or deletes the buttons whose flags changed, then lays them out. */
    void XobtainDataFromModel() override;
    void paint (juce::Graphics& g) override;

    /** The bar's buttons in a row 29 pixels above the bottom edge, centred
        at a 45-pixel step, or squeezed from the left edge when that does
        not fit. */
    void resized() override;

    /** Nothing: there is no page to navigate. */
    void buttonClicked (juce::Button* button) override;

    /** Indexes of flags and buttons. */
    enum Bar : int
    {
        C_home = 0, C_back = 1, C_forward = 2, C_refresh = 3
    };

    /** The button's picture resource. */
    static const char* XbuttonResourceName (int bar) noexcept;

    /** The caption over the placeholder. */
    static const char* const C_caption;

    juce::Image placeholder;
    int placeholderWidth = 0, placeholderHeight = 0;
    std::array<bool, 4> flags {};
    std::array<std::unique_ptr<juce::ImageButton>, 4> buttons;

private:
    JUCE_DECLARE_NON_COPYABLE (XGUIDrawingWebBrowserComponent)
};
