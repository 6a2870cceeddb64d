#pragma once

#include <base/core/XListenerList.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

//==============================================================================
/** The numbers of the title-bar buttons, reported by every title bar. 11 is no
    button of any bar. Callers pass numbers from listeners and menus, so the
    type is fixed: a number that names no button is refused, not undefined. */
enum KavrelTitleBarButtons : int
{
    TITLE_BUTTON_CLOSE           = 0,
    TITLE_BUTTON_SAVE            = 1,
    TITLE_BUTTON_PIN             = 2,
    TITLE_BUTTON_PINNED          = 3,
    TITLE_BUTTON_TILE            = 4,
    TITLE_BUTTON_TILE_RESUME     = 5,
    TITLE_BUTTON_MUTE            = 6,
    TITLE_BUTTON_UNMUTE          = 7,
    TITLE_BUTTON_MAXIMIZE        = 8,
    TITLE_BUTTON_MINIMIZE        = 9,
    TITLE_BUTTON_RESUME          = 10,
    TITLE_BUTTON_ONLINE          = 12,
    TITLE_BUTTON_DEVICE_RESOURCE = 13
};

//==============================================================================
/**
    What a title bar reports to its owner. Every call comes on the message
    thread. A listener must leave the bar's list (XTitleBar::listeners) before it
    is destroyed.
*/
class XTitleBarListener
{
public:
    virtual ~XTitleBarListener() = default;

    /** The left button went down on the bar itself. */
    virtual void XtitleDragStartHandler() = 0;

    /** The left button was released after a press on the bar. */
    virtual void XtitleDragEndHandler() = 0;

    /** The mouse moved with the left button down; dx and dy are its offset in
        pixels from where it was pressed. */
    virtual void XtitleDragEventHandler (int dx, int dy) = 0;

    /** Not called by any title bar. */
    virtual void XtitleDoubleClickedHandler() = 0;

    /** The bar was pressed and has become the selected one. */
    virtual void XtitleSelectedHandler() = 0;

    /** A button was clicked; button is a KavrelTitleBarButtons value. */
    virtual void XtitleButtonActionHandler (int button) = 0;

    /** The item id chosen in the project bar's preset box: 1 to 200 for presets
        0 to 199, 201 for no preset. */
    virtual void XtitleComboBoxActionHandler (int id) = 0;

    /** The zoom slider's value changed, to scale (0.3 to 1.0). */
    virtual void XtitleZoomScaleChangedHandler (double scale) = 0;
};

//==============================================================================
/**
    The strip across the top of a framed panel: the panel's title at the left, a
    row of small image buttons at the right end, on request a zoom slider, and
    reports of clicks, zoom changes, selection and title drags to its listeners.

    Buttons and the slider are made on their first show and afterwards only
    hidden and shown. Showing or hiding does not re-lay out the bar; the owner
    calls resized() afterwards.

    Message thread only.
*/
class XTitleBar : public juce::Component,
                  public juce::Button::Listener,
                  public juce::Slider::Listener
{
public:
    XTitleBar();
    ~XTitleBar() override;

    //==============================================================================
    /** Appends listener (not owned) unless it is already in the list. */
    void XaddTitleBarListener (XTitleBarListener* listener);

    /** Replaces the title and repaints. */
    void XsetTitle (const juce::String& newTitle);

    /** Replaces the background colour and repaints. */
    void XsetTitleBarColour (juce::Colour colour);

    /** Sets the selected flag and repaints; a bar that is not selected is drawn
        washed out. */
    void XsetSelected (bool isSelected);

    /** The zoom scale, 0.3 to 1.0. */
    double XgetSliderScale() const noexcept     { return zoomScale; }

    /** Stores scale clamped to 0.3 ... 1.0 and moves the slider there, when it
        exists; a change of the slider's value is reported to the listeners from
        the message loop after this call returns. */
    void XsetSliderScale (double scale);

    //==============================================================================
    /** Makes button visible, creating it with its image and tool tip on first
        show. Values without an image in the plain bar (11, 12, out of range)
        are ignored. */
    virtual void XshowButton (KavrelTitleBarButtons button);

    /** Makes an existing button invisible; it keeps its place until resized(). */
    virtual void XhideButton (KavrelTitleBarButtons button);

    /** Shows the zoom slider, creating it on the first call at 1.0; listeners
        then get one report of 1.0 from the message loop. */
    virtual void XshowSlider();

    /** Hides the slider when it exists. */
    virtual void XhideSlider();

    void buttonClicked (juce::Button*) override;
    void sliderValueChanged (juce::Slider*) override;

    //==============================================================================
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    //==============================================================================
    /** The button of a slot, or null before its first show (tests and owners
        look at its bounds and tool tip). */
    juce::ImageButton* XgetButton (int slot) const noexcept;

    /** The zoom slider, or null before the first XshowSlider(). */
    juce::Slider* XgetSlider() const noexcept   { return zoomSlider.get(); }

    /** True while the slider is marked shown. */
    bool XisSliderShown() const noexcept        { return sliderShown; }

    const juce::String& XgetTitle() const noexcept  { return title; }
    bool XisSelected() const noexcept               { return selected; }

    /** The listeners, not owned, called from the last to the first. A listener
        leaves the list with listeners.removeFirstMatchingValue (this). */
    juce::Array<XTitleBarListener*> listeners;

    static constexpr int C_buttonCount = 14;
    static constexpr double C_minimumScale = 0.3;
    static constexpr double C_maximumScale = 1.0;

    /** The embedded image resource of each button, or null where a button has
        no image. */
    static const char* const C_buttonImageName[C_buttonCount];

protected:
    //==============================================================================
    /** Gives button the image of a slot the way every title bar does: the embedded
        image at 70 % opacity, full opacity under the mouse, rescaled to the
        button without keeping proportions. False, with the failure logged, when
        the store has no readable image of that name. */
    static bool XsetButtonImage (juce::ImageButton& button, KavrelTitleBarButtons slot);

    /** Calls report on every listener from the last to the first; a listener
        may leave the list during its call. */
    template <typename Report>
    void XreportToListeners (Report&& report)
    {
        XcallListenersLastFirst (listeners, report);
    }

    /** Paints the text of the zoom slider at the right end of the 30 px bars, when
        the slider is marked shown; m is the bars' side margin. */
    void XpaintZoomCaption (juce::Graphics&, int m) const;

    /** The side margin of the 30 px bars: 18 % of the width, truncated. */
    int XgetSideMargin() const noexcept;

    /** Places the slider of the 30 px bars. */
    void XplaceWideBarSlider (int m);

    /** Sets up the mode label of the 30 px bars: centred title-size text, dark
        grey on dark grey until the first XshowModeState. */
    static void XsetUpModeLabel (juce::Label& label);

    /** Shows the mode of the 30 px bars on their mode button and label: the
        button light blue (online) or red, with buttonText (set only when it
        differs) and tooltip; the label with labelText in white on red (online)
        or dark grey. Then repaints. */
    void XshowModeState (juce::TextButton& button, juce::Label& label, bool online,
                         const juce::String& buttonText, const juce::String& tooltip,
                         const juce::String& labelText);

    /** Adds child and makes it visible, or only shows it when it is already a
        child; the bars with fixed buttons show and remove them this way. */
    void XshowChild (juce::Component& child);

    /** Removes child when it is a child of this bar. */
    void XremoveChild (juce::Component& child);

    juce::Colour backgroundColour { juce::Colours::darkgrey };
    std::unique_ptr<juce::Slider> zoomSlider;
    double zoomScale = 1.0;
    bool sliderShown = false;

private:
    juce::String title;
    std::unique_ptr<juce::ImageButton> buttons[C_buttonCount];
    bool buttonShown[C_buttonCount] = {};
    bool selected = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XTitleBar)
};
