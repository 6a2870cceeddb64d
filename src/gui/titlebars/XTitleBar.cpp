/*
 * Provides the plain window bar and the helpers that wider bars share. Buttons and the zoom slider
 * are created when first shown and afterwards only hidden, with buttonShown and sliderShown
 * telling resized() which of them take up room. Clicks, slider moves and left-button drags become
 * listener calls; a button is reported by its slot number, which also indexes the image names, the
 * tooltips and the array holding it. Showing or hiding a button here does not lay the bar out, so
 * positions follow from the next resized().
 */
#include "XTitleBar.h"

#include <gui/text/XLabelText.h>
#include <gui/lookandfeel/XLookAndFeel.h>
#include <gui/text/XTooltips.h>

#include <base/core/XLogger.h>
#include <definitions/library/BinaryData.h>

// Indexed by slot, so the order has to match KavrelTitleBarButtons and the tooltip table below. A
// null name marks a slot for which XshowButton() builds nothing.
const char* const XTitleBar::C_buttonImageName[C_buttonCount] =
{
    "CloseButton_png", "SaveButton_png", "PinButton_png", "PinnedButton_png",
    "TileButton_png", "TileResumeButton_png", "MuteButton_png", "UnmuteButton_png",
    "MaximizeButton_png", "MinimizeButton_png", "ResumeButton_png",
    nullptr, nullptr, "DeviceResource_png"
};

namespace
{
    /** The tool-tip row of each button of the plain bar; -1 for none. */
    constexpr int buttonTooltip[XTitleBar::C_buttonCount] =
    {
        XTOOLTIP_CLOSE_WINDOW, XTOOLTIP_SAVE_PROJECT, -1, -1,
        XTOOLTIP_ARRANGE_OPENED_WINDOWS_IN_TILE_MODE, XTOOLTIP_RESUME_OPENED_WINDOWS_FROM_TILE_MODE,
        XTOOLTIP_MUTE_ALL_DEVICES_IN_PROJECT, XTOOLTIP_UNMUTE_ALL_DEVICES_IN_PROJECT,
        XTOOLTIP_MAXIMIZE_WINDOW, XTOOLTIP_MINIMIZE_WINDOW, XTOOLTIP_RESUME_WINDOW,
        -1, -1, XTOOLTIP_DEVICE_RESOURCE_MONITOR
    };

    constexpr int buttonSize = 13;
    constexpr int buttonStep = 14;
    constexpr int sliderWidth = 70;
    constexpr int sliderHeight = 10;

    bool isSlot (int slot) noexcept    { return slot >= 0 && slot < XTitleBar::C_buttonCount; }
}

//==============================================================================
XTitleBar::XTitleBar() = default;

XTitleBar::~XTitleBar() = default;

void XTitleBar::XaddTitleBarListener (XTitleBarListener* listener)
{
    if (listener != nullptr)
        listeners.addIfNotAlreadyThere (listener);
}

void XTitleBar::XsetTitle (const juce::String& newTitle)
{
    title = newTitle;
    repaint();
}

void XTitleBar::XsetTitleBarColour (juce::Colour colour)
{
    backgroundColour = colour;
    repaint();
}

void XTitleBar::XsetSelected (bool isSelected)
{
    selected = isSelected;
    repaint();
}

juce::ImageButton* XTitleBar::XgetButton (int slot) const noexcept
{
    return isSlot (slot) ? buttons[slot].get() : nullptr;
}

//==============================================================================
bool XTitleBar::XsetButtonImage (juce::ImageButton& button, KavrelTitleBarButtons slot)
{
    const char* name = isSlot (slot) ? C_buttonImageName[slot] : nullptr;

    if (name == nullptr)
        return false;

    int size = 0;
    const char* data = BinaryData::getNamedResource (name, size);
    const auto image = data != nullptr ? juce::ImageCache::getFromMemory (data, size) : juce::Image();

    if (! image.isValid())
    {
        XLogger::Xlog (XLOG_ERROR, "XTitleBar::XsetButtonImage: No readable image " + juce::String (name));
        return false;
    }

    // Hover and press get no image of their own, so the normal one serves all three states: opaque
    // under the mouse, at 0.7 otherwise, and without a tint. The flags leave the button at the
    // size its owner sets and scale the image to it.
    const auto none = juce::Colours::transparentBlack;
    button.setImages (false, true, false,
                      image, 0.7f, none,
                      juce::Image(), 1.0f, none,
                      juce::Image(), 0.7f, none);
    return true;
}

void XTitleBar::XshowButton (KavrelTitleBarButtons button)
{
    if (! isSlot (button))
        return;

    if (auto& existing = buttons[button])
    {
        buttonShown[button] = true;

        if (! existing->isVisible())
            existing->setVisible (true);

        return;
    }

    // Slots 11 and 12 have no image in this bar; the bars that use 12 build
    // their own button for it.
    if (C_buttonImageName[button] == nullptr)
        return;

    auto created = std::make_unique<juce::ImageButton> (juce::String());
    created->addListener (this);
    created->setBounds (0, 0, buttonSize, buttonSize);

    // On failure the new button is destroyed here and the slot stays empty, so a later call tries
    // again.
    if (! XsetButtonImage (*created, button))
        return;

    if (buttonTooltip[button] >= 0)
        created->setTooltip (XTooltips::XgetText (buttonTooltip[button]));

    addAndMakeVisible (*created);
    buttons[button] = std::move (created);
    buttonShown[button] = true;
}

void XTitleBar::XhideButton (KavrelTitleBarButtons button)
{
    if (isSlot (button) && buttons[button] != nullptr)
    {
        buttonShown[button] = false;
        buttons[button]->setVisible (false);
    }
}

//==============================================================================
void XTitleBar::XshowSlider()
{
    if (zoomSlider != nullptr)
    {
        sliderShown = true;

        if (! zoomSlider->isVisible())
            zoomSlider->setVisible (true);

        return;
    }

    // The value moves from the bottom of the range to 1.0 with an asynchronous
    // notification, which reaches the listener registered right after: the
    // owner gets one report of 1.0 from the message loop.
    zoomSlider = std::make_unique<juce::Slider> (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox);
    // Set before the value, since a Slider confines values to its current range; 0.01 is the step
    // they snap to.
    zoomSlider->setRange (C_minimumScale, C_maximumScale, 0.01);
    zoomSlider->setValue (1.0, juce::sendNotificationAsync);
    zoomSlider->addListener (this);
    zoomSlider->setBounds (0, 0, sliderWidth, buttonSize);
    addAndMakeVisible (*zoomSlider);
    sliderShown = true;
    zoomScale = 1.0;
}

void XTitleBar::XhideSlider()
{
    if (zoomSlider != nullptr)
    {
        sliderShown = false;
        zoomSlider->setVisible (false);
    }
}

void XTitleBar::XsetSliderScale (double scale)
{
    // Clamped here as well, since there may be no slider to do it. If there is one, a changed
    // value comes back through sliderValueChanged(), which stores it as snapped to the slider's
    // steps and reports it.
    zoomScale = juce::jlimit (C_minimumScale, C_maximumScale, scale);

    if (zoomSlider != nullptr)
        zoomSlider->setValue (zoomScale, juce::sendNotificationAsync);
}

void XTitleBar::sliderValueChanged (juce::Slider* slider)
{
    if (slider == nullptr)
        return;

    zoomScale = slider->getValue();
    const double scale = zoomScale;
    XreportToListeners ([scale] (XTitleBarListener& l) { l.XtitleZoomScaleChangedHandler (scale); });
}

void XTitleBar::buttonClicked (juce::Button* button)
{
    // Empty slots hold null too, so without this test a null button would match the first of them
    // and be reported as a click on it.
    if (button == nullptr)
        return;

    for (int b = 0; b < C_buttonCount; ++b)
    {
        if (buttons[b].get() == button)
        {
            XreportToListeners ([b] (XTitleBarListener& l) { l.XtitleButtonActionHandler (b); });
            return;
        }
    }

    XLogger::Xlog (XLOG_ERROR, "XTitleBar::buttonClicked: Unknown Button clicked!");
}

//==============================================================================
void XTitleBar::mouseDown (const juce::MouseEvent& e)
{
    if (! e.mods.isLeftButtonDown())
        return;

    // Listeners hear of the selection before the drag start. The flag is set after the first
    // report, so this bar ends up selected even if a listener clears it meanwhile.
    XreportToListeners ([] (XTitleBarListener& l) { l.XtitleSelectedHandler(); });
    selected = true;
    repaint();
    XreportToListeners ([] (XTitleBarListener& l) { l.XtitleDragStartHandler(); });
}

void XTitleBar::mouseDrag (const juce::MouseEvent& e)
{
    if (! e.mods.isLeftButtonDown())
        return;

    const auto offset = e.getOffsetFromDragStart();
    XreportToListeners ([offset] (XTitleBarListener& l) { l.XtitleDragEventHandler (offset.x, offset.y); });
}

void XTitleBar::mouseUp (const juce::MouseEvent& e)
{
    // On release JUCE still names the buttons held just before it, so this test matches the one in
    // mouseDown().
    if (e.mods.isLeftButtonDown())
        XreportToListeners ([] (XTitleBarListener& l) { l.XtitleDragEndHandler(); });
}

void XTitleBar::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);

    // A half-transparent white veil pales the bar while it is not selected. The title is drawn
    // after it and keeps its full white.
    if (! selected)
        g.fillAll (juce::Colour (0x80FFFFFF));

    if (title.isNotEmpty())
    {
        g.setColour (juce::Colours::white);
        g.drawText (title, 10, 0, 400, getHeight(), juce::Justification::left, true);
    }
}

void XTitleBar::resized()
{
    int x = getWidth();

    // Lower slots stand further right, and hidden ones leave no gap: at width 300 the first shown
    // button goes to 286, the second to 272.
    for (int b = 0; b < C_buttonCount; ++b)
    {
        if (buttons[b] != nullptr && buttonShown[b])
        {
            x -= buttonStep;
            buttons[b]->setTopLeftPosition (x, 1);
        }
    }

    if (zoomSlider != nullptr && sliderShown)
    {
        // From x = 111 on the slider keeps its 70 px; below that its left edge stays at 40 and it
        // shrinks. The two rules meet at 111: 111 - 71 = 40 and 111 - 41 = 70.
        if (x >= 111)
            zoomSlider->setBounds (x - sliderWidth - 1, 1, sliderWidth, sliderHeight);
        else
            zoomSlider->setBounds (40, 1, x - 41, sliderHeight);
    }
}

//==============================================================================
int XTitleBar::XgetSideMargin() const noexcept
{
    // Truncated to whole pixels: a width of 990 gives 178.
    return (int) ((float) getWidth() * 0.18f);
}

void XTitleBar::XpaintZoomCaption (juce::Graphics& g, int m) const
{
    if (! sliderShown)
        return;

    // Left edge and width follow the slider in XplaceWideBarSlider(), so the two have to change
    // together. With m = 150 the caption starts 150 px before the right edge and is 75 wide; from
    // m = 175 on it is 175 and 100. Either way the last 75 px stay free for the buttons.
    const int captionWidth = m >= 176 ? 100 : juce::jmax (m - 75, 0);
    g.setColour (juce::Colours::darkgrey);
    g.setFont (juce::Font (XLookAndFeel::C_fontSizeLarge));
    g.drawText (XLabelText::XgetText (XLABEL_ZOOM_PLUS), getWidth() - juce::jmin (m, 175), 13, captionWidth, 15,
                juce::Justification::centred, true);
}

void XTitleBar::XshowChild (juce::Component& child)
{
    if (child.getParentComponent() != this)
        addAndMakeVisible (child);
    else if (! child.isVisible())
        child.setVisible (true);
}

void XTitleBar::XremoveChild (juce::Component& child)
{
    // Only detached, not deleted: the child still belongs to its holder and can be shown again
    // with XshowChild().
    if (child.getParentComponent() == this)
        removeChildComponent (&child);
}

void XTitleBar::XplaceWideBarSlider (int m)
{
    if (zoomSlider == nullptr)
        return;

    if (m < 176)
        zoomSlider->setBounds (getWidth() - m, 5, m - 75, 10);
    else
        zoomSlider->setBounds (getWidth() - 175, 5, 100, 10);
}

void XTitleBar::XsetUpModeLabel (juce::Label& label)
{
    label.setFont (juce::Font (XLookAndFeel::C_fontSizeTitle, juce::Font::plain));
    label.setJustificationType (juce::Justification::centred);
    // Text and background share one grey, so the words do not stand out until XshowModeState()
    // turns them white.
    label.setColour (juce::Label::backgroundColourId, juce::Colours::darkgrey);
    label.setColour (juce::Label::textColourId, juce::Colours::darkgrey);
}

void XTitleBar::XshowModeState (juce::TextButton& button, juce::Label& label, bool online,
                                const juce::String& buttonText, const juce::String& tooltip,
                                const juce::String& labelText)
{
    button.setColour (juce::TextButton::buttonColourId, online ? juce::Colours::lightblue : juce::Colours::red);

    if (button.getButtonText() != buttonText)
        button.setButtonText (buttonText);

    button.setTooltip (tooltip);

    label.setText (labelText, juce::dontSendNotification);
    label.setColour (juce::Label::backgroundColourId, online ? juce::Colours::red : juce::Colours::darkgrey);
    label.setColour (juce::Label::textColourId, juce::Colours::white);

    // For the bar's own painting, which may depend on the mode as the plate of XProjectTitleBar
    // does.
    repaint();
}
