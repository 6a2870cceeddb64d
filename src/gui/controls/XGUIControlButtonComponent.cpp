/*
 * Runs a button view: it turns presses into values written to the control model and paints the
 * button from the value read back. Push types write their action value on release, toggles swap
 * between minimum and maximum, and momentary types write one end on the press and the other on the
 * release, with a minimum hold and an optional repeat. The momentary timing lives in three time
 * stamps shared by xschedule, xcontrolMouseUp and timerCallback, with one wait running at a time.
 * xreleaseHeld ends a hold when the button is hidden, put into edit mode or destroyed. Pictures
 * are decoded ahead of painting and kept.
 */
#include "XGUIControlButtonComponent.h"

#include <base/core/KavrelPropertyID.h>
#include <base/core/XLogger.h>
#include <base/utilities/XUtility.h>
#include <definitions/library/BinaryData.h>
#include <gui/drawing/XGUIDrawingPicture.h>
#include <gui/twins/XGUIConstant.h>
#include <model/controls/XControlBaseComponent.h>
#include <model/widgets/XControlButtonComponent.h>

#include <climits>

namespace
{
    // One clock serves all buttons and is not owned here; null means JUCE's time and each button's
    // own timer.
    XControlButtonClock* xGUIControlButtonComponentClock = nullptr;

    const char* const xGUIControlButtonComponentBlank = "BlankImage_png";

    bool xGUIControlButtonComponentTransparent (juce::Colour c) noexcept
    {
        return c.getAlpha() == 0;
    }
}

void XGUIControlButtonComponent::XsetClock (XControlButtonClock* clock) noexcept
{
    // Change the clock while no button is waiting: xstopWait speaks to the present clock and would
    // not reach a wait started through the former one.
    xGUIControlButtonComponentClock = clock;
}

XGUIControlButtonComponent::XGUIControlButtonComponent (XComponent* buttonModel)
    : XGUIControlComponent (buttonModel)
{
    offersDetailConfig = true;
}

XGUIControlButtonComponent::~XGUIControlButtonComponent()
{
    // Comes first, while the model can still take the released value of a button that is held
    // down.
    xreleaseHeld();
    onImage = {};
    xstopWait();
    // With a clock set, xstopWait does not touch the timer, so it is stopped here as well.
    stopTimer();
}

XControlButtonComponent* XGUIControlButtonComponent::xgetButtonModel() const
{
    // Null when there is no model or it is of another type; the callers test for it.
    return dynamic_cast<XControlButtonComponent*> (model);
}

//==============================================================================
juce::int64 XGUIControlButtonComponent::xnow() const
{
    return xGUIControlButtonComponentClock != nullptr ? xGUIControlButtonComponentClock->XnowMs()
                                                      : (juce::int64) juce::Time::getMillisecondCounterHiRes();
}

void XGUIControlButtonComponent::xstartWait (juce::int64 milliseconds)
{
    // Overdue times give zero or negative waits, which become 1 ms, so a late step still comes
    // through the timer.
    const int wait = (int) juce::jlimit ((juce::int64) 1, (juce::int64) INT_MAX, milliseconds);

    if (xGUIControlButtonComponentClock != nullptr)
        xGUIControlButtonComponentClock->XstartWait (*this, wait);
    else
        startTimer (wait);
}

void XGUIControlButtonComponent::xstopWait()
{
    if (xGUIControlButtonComponentClock != nullptr)
        xGUIControlButtonComponentClock->XstopWait (*this);
    else
        stopTimer();
}

int XGUIControlButtonComponent::xcurrentValue() const
{
    auto* control = xgetControlModel();
    // Without a model the value reads as 0.
    return control != nullptr ? control->displayRawValue : 0;
}

bool XGUIControlButtonComponent::xisOn() const
{
    auto* button = xgetButtonModel();
    const bool atMinimum = xcurrentValue() == minimum;
    // Any value but the minimum counts as on, and reverse flips the answer: with a minimum of 0, a
    // value of 3 is on, or off when reversed.
    return button != nullptr && button->reverse ? atMinimum : ! atMinimum;
}

bool XGUIControlButtonComponent::xisLit() const
{
    auto* button = xgetButtonModel();
    // An action value of -1 matches every value, so such a button is not dimmed.
    return button == nullptr || button->actionValue == -1 || xcurrentValue() == button->actionValue;
}

int XGUIControlButtonComponent::xpressedValue() const
{
    auto* button = xgetButtonModel();
    // Mirrors xreleasedValue: over 0 to 1 a press writes 1 and a release 0, and reverse swaps the
    // two.
    return button != nullptr && button->reverse ? minimum : maximum;
}

int XGUIControlButtonComponent::xreleasedValue() const
{
    auto* button = xgetButtonModel();
    return button != nullptr && button->reverse ? maximum : minimum;
}

void XGUIControlButtonComponent::xwrite (int v)
{
    if (auto* control = xgetControlModel())
        control->XupdateNetworkDSPValue (v);
}

//==============================================================================
void XGUIControlButtonComponent::xtakeModelSettings()
{
    auto* button = xgetButtonModel();
    // The body colour stands in when there is no button model, no off colour or a colour name JUCE
    // does not know.
    offColour = bodyColour;

    if (button == nullptr)
        return;

    buttonType = button->buttonType;

    if (button->offColour.isNotEmpty())
        offColour = juce::Colours::findColourForName (button->offColour, bodyColour);

    // Types that are not momentary get fixed values, so settings left in the model cannot make
    // them repeat.
    holdTime = XisMomentaryType (buttonType) ? button->minHoldTime : 50;
    repeatTime = XisMomentaryType (buttonType) ? button->repeatTime : 0;
}

void XGUIControlButtonComponent::XobjectInitialize()
{
    XGUIControlComponent::XobjectInitialize();
    pressed = false;
    gradient = true;
    baseColour = juce::Colours::red;
    gradientSideColour = juce::Colours::black;
    offColour = bodyColour;
    holdTime = 50;
    repeatTime = 0;
    // Zero means not scheduled for each of the three times; timerCallback and xreleaseHeld test
    // for it.
    earliestReleaseTime = nextPressTime = nextReleaseTime = 0;

    if (auto* button = xgetButtonModel())
    {
        // Must run before xprepareImageCache, which decides by buttonType whether there are
        // pictures to decode.
        xtakeModelSettings();
        xprepareImageCache();
        gradient = ! (buttonType == 9 || buttonType == 10 || buttonType == 13);
        juce::ignoreUnused (button);
    }

    if (inactive && XGUIConstant::C_customStopCursorPtr != nullptr)
        setMouseCursor (*XGUIConstant::C_customStopCursorPtr);
    else
        setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

void XGUIControlButtonComponent::XobtainDataFromModel()
{
    const int oldType = buttonType;
    // The settings are taken twice: here so that the picture cache sees the new type, and again
    // after the base class call, because offColour falls back to bodyColour, which that call may
    // have changed.
    xtakeModelSettings();

    if (xgetButtonModel() != nullptr)
        xprepareImageCache();

    XGUIControlComponent::XobtainDataFromModel();
    offColour = bodyColour;
    xtakeModelSettings();

    if (inactive && XGUIConstant::C_customStopCursorPtr != nullptr)
        setMouseCursor (*XGUIConstant::C_customStopCursorPtr);
    else
        setMouseCursor (juce::MouseCursor::PointingHandCursor);

    if (oldType != buttonType)
    {
        resized();
        repaint();
    }

    gradient = ! (buttonType == 9 || buttonType == 10 || buttonType == 13);
}

//==============================================================================
juce::Image XGUIControlButtonComponent::XdecodeButtonPicture (const juce::MemoryBlock& data, const juce::String& name)
{
    // Three sources are tried in turn, each only if no valid image came before: the given bytes, a
    // built-in picture of that name, and the blank picture. If all fail the image is invalid,
    // which paint checks for.
    juce::Image image;

    // The bytes come from a project file: never the framework's decoders.
    if (! data.isEmpty())
        image = XGUIDrawingPicture::Xdecode (data.getData(), data.getSize());

    if (! image.isValid() && name.isNotEmpty())
    {
        int size = 0;
        // Only the last part of the path counts, so "pictures/mute.png" looks up the resource of
        // "mute.png"; the disk is not touched.
        const auto resourceName = XUtility::XconvertFileNameToResourceName (juce::File::createFileWithoutCheckingPath (name).getFileName());

        if (const char* bytes = BinaryData::getNamedResource (resourceName.toRawUTF8(), size))
            image = XGUIDrawingPicture::Xdecode (bytes, (size_t) size);
    }

    if (! image.isValid())
    {
        int size = 0;

        if (const char* bytes = BinaryData::getNamedResource (xGUIControlButtonComponentBlank, size))
            image = XGUIDrawingPicture::Xdecode (bytes, (size_t) size);
    }

    return image;
}

void XGUIControlButtonComponent::xprepareImageCache()
{
    auto* button = xgetButtonModel();

    if (button == nullptr || ! XControlButtonComponent::XisImageKind (buttonType))
        return;

    // The bytes are the project's own: nothing is read from a file here.
    offImage = XdecodeButtonPicture (button->XgetImageData(), button->offImageName);
    iconImage = offImage;
    iconWidth = offImage.getWidth();
    iconHeight = offImage.getHeight();

    // Types without an on picture leave onImage as it was; paint reads it just for types 8 and 12.
    if (XControlButtonComponent::XhasOnImage (buttonType))
        onImage = XdecodeButtonPicture (button->XgetOnImageData(), button->onImageName);
}

bool XGUIControlButtonComponent::xreadImageFile (bool onPicture)
{
    auto* button = xgetButtonModel();

    if (button == nullptr)
        return false;

    const auto& name = onPicture ? button->onImageName : button->offImageName;

    if (name.isEmpty())
        return false;

    // A relative name is looked up in the working directory, while getChildFile takes an absolute
    // path as it stands.
    const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (name);

    juce::MemoryBlock bytes;

    // These bytes only prove that the file can be read as a picture file; the model loads the file
    // by itself below.
    if (! XGUIDrawingPicture::XreadPictureFile (file, bytes))
        return false;

    juce::String error;
    const bool loaded = onPicture ? button->XloadButtonOnImageDataFromFile (file.getFullPathName(), error)
                                  : button->XloadButtonImageDataFromFile (file.getFullPathName(), error);

    // The mark is cleared only on success, so after a failed load the picture still counts as
    // changed.
    if (loaded)
        (onPicture ? button->onImageChanged : button->offImageChanged) = false;

    return loaded;
}

//==============================================================================
juce::Rectangle<float> XGUIControlButtonComponent::xdrawingArea() const
{
    if (xGUIControlButtonComponentTransparent (borderColour))
        return { 0.0f, 0.0f, (float) getWidth(), (float) getHeight() };

    // Leaves 1 px for a visible border on each side: 80 by 24 gives an area of 78 by 22.
    return { 1.0f, 1.0f, (float) (getWidth() - 2), (float) (getHeight() - 2) };
}

XDrawnTexts XGUIControlButtonComponent::XgetDrawnTexts() const
{
    auto* button = xgetButtonModel();

    // These types show pictures and have no caption.
    if (button == nullptr || buttonType == 7 || buttonType == 8 || buttonType == 12)
        return {};

    // A plain-text button shows its off text in both states.
    const bool plainText = buttonType == 1 || buttonType == 2 || buttonType == 3 || buttonType == 9;
    const juce::Font font ((float) juce::jmax (1, button->compFontSize));
    // A caption as wide as its button ran into the rounded edges ("Unmuted").
    const auto box = xdrawingArea().toNearestInt().reduced (C_captionMargin, 0);
    // The order matters to paint: the off text is at index 0 and the on text, if there is one, at
    // index 1.
    XDrawnTexts captions { { button->offText, font, box, getLocalBounds(), juce::Justification::centred, 10 } };

    if (! plainText)
        captions.push_back ({ button->onText, font, box, getLocalBounds(), juce::Justification::centred, 10 });

    return captions;
}

void XGUIControlButtonComponent::paint (juce::Graphics& g)
{
    auto* button = xgetButtonModel();
    // Under the veil the value is the design's, not the device's: a pair of
    // push buttons or a toggle lit there would claim a state nobody reported.
    const bool veiled = xisVeiled();
    const bool on = ! veiled && xisOn();
    const bool lit = ! veiled && xisLit();
    const bool known = buttonType >= 1 && buttonType <= 13;

    // The colours are picked before the base class paints, as nothing after that call reads them.
    switch (buttonType)
    {
        case 1:  baseColour = juce::Colours::green; gradientSideColour = juce::Colours::white; break;
        case 2:  baseColour = bodyColour; gradientSideColour = juce::Colours::white; break;
        case 3: case 6: case 7: case 8: case 11: case 12:
            baseColour = gradientSideColour = juce::Colours::transparentBlack;
            break;
        case 4:  baseColour = XGUIConstant::C_controlToggleButtonCenterColour; gradientSideColour = XGUIConstant::C_controlToggleButtonEdgeColour; break;
        case 5:  baseColour = on ? bodyColour : offColour; gradientSideColour = juce::Colours::white; break;
        case 9:  baseColour = bodyColour; break;
        case 10: case 13: baseColour = on ? bodyColour : offColour; break;
        default:
            XLogger::Xlog (XLOG_ERROR, "XGUIControlButtonComponent->paint: Unknown button type :" + juce::String (buttonType));
            break;
    }

    XGUIControlComponent::paint (g);

    if (button == nullptr)
        return;

    const auto area = xdrawingArea();
    const float w = (float) getWidth(), h = (float) getHeight();

    if (buttonType == 3 || buttonType == 6 || buttonType == 11)
    {
        g.setGradientFill (juce::ColourGradient (on ? bodyColour : offColour, w / 2.0f, h / 2.0f, juce::Colours::white, 0.0f, h, true));
        g.fillEllipse (area);
    }

    // Type 4 is dimmed by its on state, types 1, 2, 3 and 9 by whether the value matches their
    // action value. Under the veil on and lit are both false, so all five are dimmed.
    const bool offCover = (buttonType == 4 && ! on) || ((buttonType == 1 || buttonType == 2 || buttonType == 3 || buttonType == 9) && ! lit);

    if (offCover)
    {
        g.setColour (XGUIConstant::C_controlButtonOffCoverColour);

        if (buttonType == 3)
            g.fillEllipse (area);
        else
            g.fillRoundedRectangle (area, 5.0f);
    }

    if (buttonType == 7 || buttonType == 8 || buttonType == 12)
    {
        // Type 7 has a single picture and shows it in both states.
        const auto& image = (buttonType != 7 && on) ? onImage : offImage;

        if (image.isValid())
            g.drawImage (image, 0, 0, getWidth(), getHeight(), 0, 0, image.getWidth(), image.getHeight());
    }
    else
    {
        const auto captions = XgetDrawnTexts();
        g.setColour (textColour);

        // Plain-text types have one caption, so index 1 is used only when it exists.
        if (! captions.empty())
            captions[on && captions.size() > 1 ? 1 : 0].Xdraw (g);
    }

    if (pressed && known)
    {
        g.setColour (XGUIConstant::C_controlButtonPressedCoverColour);

        if (buttonType == 3 || buttonType == 6 || buttonType == 11)
            g.fillEllipse (area);
        else
            g.fillRoundedRectangle (area, 5.0f);
    }
}

//==============================================================================
void XGUIControlButtonComponent::xschedule (juce::int64 now)
{
    // now is the time of the press; before this time a release is put off.
    earliestReleaseTime = now + holdTime;

    // Without a repeat no wait is started, and the value stays pressed until the mouse is
    // released.
    if (repeatTime <= 0)
        return;

    // Each phase lasts at least the hold time. Hold 50 and repeat 80 release at +50 and press at
    // +100, slower than asked; hold 50 and repeat 300 release at +250 and press at +300.
    if (repeatTime < 2 * holdTime)
    {
        nextReleaseTime = now + holdTime;
        nextPressTime = now + 2 * holdTime;
    }
    else
    {
        nextReleaseTime = now + repeatTime - holdTime;
        nextPressTime = now + repeatTime;
    }

    xstartWait (nextReleaseTime - now);
}

bool XGUIControlButtonComponent::xtakesMouse (const char* handler) const
{
    // An inactive button ignores the mouse silently; an unknown type is logged under the handler's
    // name.
    if (inactive)
        return false;

    if (buttonType >= 1 && buttonType <= 13)
        return true;

    XLogger::Xlog (XLOG_ERROR, juce::String ("XGUIControlButtonComponent->") + handler + ": Unknown button type :" + juce::String (buttonType));
    return false;
}

void XGUIControlButtonComponent::xcontrolMouseDown (const juce::MouseEvent&)
{
    if (! xtakesMouse ("xcontrolMouseDown"))
        return;

    pressed = true;

    if (XisMomentaryType (buttonType))
    {
        xwrite (xpressedValue());
        const auto now = xnow();
        // A wait left from an earlier short click would otherwise release this new press too soon.
        xstopWait();
        xschedule (now);
    }

    repaint();
}

void XGUIControlButtonComponent::xcontrolMouseUp (const juce::MouseEvent&)
{
    if (! xtakesMouse ("xcontrolMouseUp"))
        return;

    pressed = false;

    if (XisPushType (buttonType))
    {
        if (auto* button = xgetButtonModel())
            xwrite (button->actionValue);
    }
    else if (XisToggleType (buttonType))
    {
        // A value in between counts as on: over 0 to 10, a 4 goes to 0, and the next click gives
        // 10.
        xwrite (xcurrentValue() == minimum ? maximum : minimum);
    }
    else
    {
        xstopWait();
        // Ends the repeat; earliestReleaseTime stays, because the hold time still has to be kept.
        nextPressTime = nextReleaseTime = 0;

        if (xcurrentValue() != xreleasedValue())
        {
            const auto now = xnow();

            // With a hold of 50 ms, a click let go after 20 ms waits about 30 ms more, and the
            // last branch of timerCallback then writes the released value.
            if (earliestReleaseTime > now)
            {
                xstartWait (earliestReleaseTime - now);
            }
            else
            {
                xwrite (xreleasedValue());
                earliestReleaseTime = 0;
            }
        }
    }

    repaint();
}

void XGUIControlButtonComponent::timerCallback()
{
    // JUCE timers fire repeatedly, so the wait is stopped first and each branch starts the next
    // one it needs.
    xstopWait();
    const auto now = xnow();
    const int R = xreleasedValue(), P = xpressedValue();

    // The button is in the gap of a repeat and the next press is due or still to come. There is no
    // return: once the value reads as pressed, the branch below sets the wait for its release.
    if (xcurrentValue() == R && nextPressTime != 0)
    {
        if (nextPressTime > now)
        {
            xstartWait (nextPressTime - now);
        }
        else
        {
            xwrite (P);
            xschedule (now);
            repaint();
        }
    }

    if (xcurrentValue() == P && nextReleaseTime != 0)
    {
        if (nextReleaseTime > now)
        {
            xstartWait (nextReleaseTime - now);
            return;
        }

        // The pressed phase of a repeat ends. nextPressTime is kept, so the wait runs to the next
        // press: with hold 50 and repeat 300 it lasts from +250 to +300.
        xwrite (R);
        earliestReleaseTime = nextReleaseTime = 0;
        xstartWait (nextPressTime - now);
        repaint();
        return;
    }

    // Finishes a short click after the mouse was let go. Testing against R rather than for P also
    // brings back a value that has meanwhile become something else.
    if (xcurrentValue() != R && earliestReleaseTime != 0)
    {
        if (earliestReleaseTime > now)
        {
            xstartWait (earliestReleaseTime - now);
        }
        else
        {
            xwrite (R);
            earliestReleaseTime = nextPressTime = nextReleaseTime = 0;
            repaint();
        }
    }
}

void XGUIControlButtonComponent::xreleaseHeld()
{
    if (! XisMomentaryType (buttonType))
        return;

    // Taken before the times are cleared. Without it, hiding an idle button would overwrite a
    // value that was set elsewhere.
    const bool held = pressed || earliestReleaseTime != 0 || nextPressTime != 0 || nextReleaseTime != 0;
    xstopWait();
    pressed = false;
    earliestReleaseTime = nextPressTime = nextReleaseTime = 0;

    // A value left pressed would keep the device's function running.
    if (held && xgetControlModel() != nullptr && xcurrentValue() != xreleasedValue())
        xwrite (xreleasedValue());
}

void XGUIControlButtonComponent::XsetGUIOperatingMode (KavrelGUIOperatingMode mode, bool editing)
{
    // Runs before the base class call, while operatingMode still holds the former mode, so staying
    // in edit mode releases nothing.
    if (mode == XGUI_MODE_EDIT && operatingMode != XGUI_MODE_EDIT)
        xreleaseHeld();

    XGUIControlComponent::XsetGUIOperatingMode (mode, editing);
}

void XGUIControlButtonComponent::visibilityChanged()
{
    // A button hidden while pressed may not get its mouseUp, so the hold is ended here.
    if (! isVisible())
        xreleaseHeld();
}

//==============================================================================
bool XGUIControlButtonComponent::xisToggleControl() const
{
    return XisToggleType (buttonType) || XisMomentaryType (buttonType);
}

bool XGUIControlButtonComponent::XupdatePropertyAttributes (KavrelPropertyID id, juce::var& newValue)
{
    // A change the base class refuses stops here, before a picture file is read.
    if (! XGUIControlComponent::XupdatePropertyAttributes (id, newValue))
        return false;

    if (auto* button = xgetButtonModel())
    {
        // The file is read only while the model marks the name as changed; a failed read still
        // returns true, as the property itself was accepted.
        if (id == KPROP_OFF_IMAGE_NAME && button->offImageChanged)
            xreadImageFile (false);
        else if (id == KPROP_ON_IMAGE_NAME && button->onImageChanged)
            xreadImageFile (true);
    }

    return true;
}
