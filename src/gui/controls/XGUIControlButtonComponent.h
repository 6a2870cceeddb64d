#pragma once

#include "XGUIControlComponent.h"

class XControlButtonComponent;

//==============================================================================
/**
    What a momentary button waits with: a monotonic millisecond clock and a
    one-shot wait that ends in the view's timerCallback. The view's own
    juce::Timer and juce::Time's millisecond counter by default; a test
    installs a clock it advances by hand.
*/
class XControlButtonClock
{
public:
    virtual ~XControlButtonClock() = default;

    /** Milliseconds of a monotonic clock. */
    virtual juce::int64 XnowMs() = 0;

    /** Starts (replacing) the one-shot wait of view. */
    virtual void XstartWait (juce::Timer& view, int milliseconds) = 0;

    /** Abandons the wait of view, if any. */
    virtual void XstopWait (juce::Timer& view) = 0;
};

//==============================================================================
/**
    The view of a button control (XControlButtonComponent): thirteen types of
    push/action, toggle and momentary ON/OFF buttons, drawn as text, colour,
    round or image buttons.

    In operate mode a push/action button writes the model's "VALUE" on
    release; a toggle writes the maximum when the value is at the minimum,
    else the minimum; a momentary button writes its pressed value P on the
    press and its released value R on the release, but never sooner than the
    hold time after the press, and with a repeat time it alternates P and R
    while held. R is also written when a view holding P is destroyed,
    switched to edit mode or hidden. "REVERSE" swaps P and R and what counts
    as on. Under the offline cover (the veil of a device not yet heard, or
    not answering) every button is drawn unlit and off, whatever its value.

    Images (types 7, 8, 12) come from the picture data the model holds, else
    from the embedded resource named after the file, else "BlankImage_png";
    a named file is read only when the user edits the image name, and only
    when it is at most 2,097,152 bytes long and decodes as a picture.

    Message thread only.
*/
class XGUIControlButtonComponent : public XGUIControlComponent,
                                   public juce::Timer
{
public:
    explicit XGUIControlButtonComponent (XComponent* model);

    /** Releases a held momentary value, stops the timer. */
    ~XGUIControlButtonComponent() override;

    void XobjectInitialize() override;
    /** The base's edit; a new image name then reads its file (see the class note). */
    bool XupdatePropertyAttributes (KavrelPropertyID id, juce::var& newValue) override;
    void XobtainDataFromModel() override;
    void XsetGUIOperatingMode (KavrelGUIOperatingMode mode, bool editing) override;
    void paint (juce::Graphics& g) override;

    /** The off and on captions, in the button's font and drawing area; none
        for a picture button. */
    XDrawnTexts XgetDrawnTexts() const override;
    void xcontrolMouseDown (const juce::MouseEvent& e) override;
    void xcontrolMouseUp (const juce::MouseEvent& e) override;
    void visibilityChanged() override;
    void timerCallback() override;

    //==============================================================================
    /** The button model, or null. */
    XControlButtonComponent* xgetButtonModel() const;

    /** Installs clock (not owned) for every button view; null restores the real one. */
    static void XsetClock (XControlButtonClock* clock) noexcept;

    static bool XisPushType (int type) noexcept      { return type == 1 || type == 2 || type == 3 || type == 7 || type == 9; }
    static bool XisToggleType (int type) noexcept    { return type == 4 || type == 5 || type == 6 || type == 8 || type == 10; }
    static bool XisMomentaryType (int type) noexcept { return type >= 11 && type <= 13; }

    /** The largest picture file a button takes. */
    static constexpr juce::int64 C_maxImageBytes = 2097152;
    /** The pixels a caption keeps clear of its button's left and right edges. */
    static constexpr int C_captionMargin = 3;

    /** The picture a button shows for the picture bytes data of a project
        (decoded as a page's pictures are, see XGUIDrawingPicture::Xdecode),
        else for the embedded resource named after the file name, else the
        blank picture. */
    static juce::Image XdecodeButtonPicture (const juce::MemoryBlock& data, const juce::String& name);

    //==============================================================================
    int buttonType = 0;
    bool pressed = false;
    juce::Colour offColour;
    int holdTime = 50;
    int repeatTime = 0;
    juce::int64 earliestReleaseTime = 0, nextPressTime = 0, nextReleaseTime = 0;
    juce::Image offImage, onImage;

private:
    bool xisToggleControl() const override;
    bool xisOn() const;
    bool xisLit() const;
    int xpressedValue() const;
    /** Whether a press or release reaches the button: never while inactive,
        nor for a type outside 1 to 13, which is logged under handler. */
    bool xtakesMouse (const char* handler) const;
    int xreleasedValue() const;
    int xcurrentValue() const;
    void xwrite (int v);
    juce::int64 xnow() const;
    void xstartWait (juce::int64 milliseconds);
    void xstopWait();
    void xschedule (juce::int64 now);
    void xreleaseHeld();
    void xprepareImageCache();
    bool xreadImageFile (bool onPicture);
    juce::Rectangle<float> xdrawingArea() const;
    void xtakeModelSettings();

    JUCE_DECLARE_NON_COPYABLE (XGUIControlButtonComponent)
};
