#pragma once

#include "XCachedReadingFit.h"
#include "XGUIControlComponent.h"

class XControlMeterComponent;

//==============================================================================
/**
    The view of a meter control (XControlMeterComponent): a vertical (types 1
    and 3) or horizontal (2 and 4) bar of LEDs lit in proportion to the bound
    UI-raw value over the control's range, the value as text below it and, for
    the peak types 3 and 4, the highest count held in red for 2000 ms after
    the last new maximum.

    A value change repaints only the LEDs between the old and the new count
    and the label strip only when the display value changed; painting draws
    only the LEDs inside the clip, and values are ignored while the view is
    not showing. An empty range lights nothing. Read-only; message thread only.
*/
class XGUIControlMeterComponent : public XGUIControlComponent,
                                  public juce::Timer
{
public:
    explicit XGUIControlMeterComponent (XComponent* model);
    ~XGUIControlMeterComponent() override;

    void XobjectInitialize() override;
    void XobtainDataFromModel() override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void XcontrolComponentValueChangedHandler (XBaseObject* widget) override;
    void timerCallback() override;

    /** The reading under the LEDs, as paint draws it. */
    XDrawnTexts XgetDrawnTexts() const override;

    /** The rectangle of LED i (0 the first lit). */
    juce::Rectangle<int> XgetLedBounds (int i) const;

    /** The LEDs value v lights. */
    int XcomputeLitCount (juce::int64 v) const;

    /** How long a peak is held. */
    static constexpr int C_peakHoldMs = 2000;

    //==============================================================================
    int meterType = 0;
    int ledSetting = 16;
    juce::String maxLabel, minLabel;
    int litCount = -1;
    int peak = -1;
    int ledWidth = 0, ledHeight = 0;
    int innerWidth = 0, innerHeight = 0;
    int ledCount = 0;
    juce::Colour onColour, offColour;

protected:
    /** Whether the meter is on screen; values are ignored while it is not. */
    virtual bool xisShowing() const                             { return isShowing(); }

    /** Asks for area (view coordinates, already clipped) to be repainted. */
    virtual void xrepaintArea (juce::Rectangle<int> area)    { repaint (area); }

private:
    bool xisVertical() const noexcept     { return meterType == 1 || meterType == 3; }
    bool xisHorizontal() const noexcept   { return meterType == 2 || meterType == 4; }
    void xrepaintClipped (juce::Rectangle<int> area);
    /** The reading, its font fitted to the widest readings. */
    XDrawnText xreading (XControlMeterComponent& meter) const;
    /** The value the reading stands for: the display value, held to the range. */
    double xshownNumber (XControlMeterComponent& meter) const;

    mutable XCachedReadingFit readingFit;

    JUCE_DECLARE_NON_COPYABLE (XGUIControlMeterComponent)
};
