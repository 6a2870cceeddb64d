/*
 * Draws a bar of LEDs with a fitted reading below it, and repaints as little as possible when the
 * value moves. Model data sets type, colours and LED setting, and resized turns these into LED
 * sizes and a count. The value handler then compares the new lit count and number with what paint
 * last recorded in litCount and lastDisplayValue, and asks for the areas that differ. Peak types
 * also start a timer there, whose callback removes the held LED. The handler's rectangles repeat
 * the geometry of XgetLedBounds and xreading, so these must change together.
 */
#include "XGUIControlMeterComponent.h"
#include "XValueTextFit.h"

#include <base/core/KavrelPropertyID.h>
#include <gui/twins/XGUIConstant.h>
#include <model/widgets/XControlMeterComponent.h>

namespace
{
    // An empty name and a name JUCE does not know both give the fallback colour.
    juce::Colour xGUIControlMeterComponentColour (const juce::String& name, juce::Colour fallback)
    {
        return name.isEmpty() ? fallback : juce::Colours::findColourForName (name, fallback);
    }
}

XGUIControlMeterComponent::XGUIControlMeterComponent (XComponent* meterModel)
    : XGUIControlComponent (meterModel)
{
    xsetMinimumSize (20, 40);
    offersDetailConfig = true;
    detailFirstSection = false;
    detailSecondSection = true;
}

XGUIControlMeterComponent::~XGUIControlMeterComponent()
{
    stopTimer();
}

void XGUIControlMeterComponent::XobjectInitialize()
{
    // Type 0 is neither vertical nor horizontal, so until the model's type is taken over, resized
    // sizes no LEDs and paint draws none.
    meterType = 0;
    maxLabel.clear();
    minLabel.clear();
    XGUIControlComponent::XobjectInitialize();
    litCount = peak = -1;
    onColour = XGUIConstant::C_componentMeterLedOnColour;
    offColour = XGUIConstant::C_componentMeterLedOffColour;
}

void XGUIControlMeterComponent::XobtainDataFromModel()
{
    auto* meter = dynamic_cast<XControlMeterComponent*> (model);

    if (meter == nullptr)
    {
        XGUIControlComponent::XobtainDataFromModel();
        return;
    }

    // Compared before the two fields are overwritten below; afterwards a difference could no
    // longer be seen and resized would not run.
    const bool changed = meter->numLED != ledSetting || meter->meterType != meterType;
    ledSetting = meter->numLED;
    meterType = meter->meterType;
    onColour = xGUIControlMeterComponentColour (meter->ledColour, XGUIConstant::C_componentMeterLedOnColour);
    offColour = xGUIControlMeterComponentColour (meter->ledOffColour, XGUIConstant::C_componentMeterLedOffColour);

    if (maxLabel != meter->maxLabel)
        maxLabel = meter->maxLabel;

    if (minLabel != meter->minLabel)
        minLabel = meter->minLabel;

    XGUIControlComponent::XobtainDataFromModel();
    // Any property may change what the readings are.
    readingFit.Xforget();

    if (changed)
        resized();

    // Forgets what was painted, so the next value is not compared with a count or number from the
    // old settings. A held peak is dropped too, since its LED index may not fit the new layout.
    litCount = peak = -1;
    lastDisplayValue = C_noDisplayValue;
    repaint();
}

//==============================================================================
void XGUIControlMeterComponent::resized()
{
    XGUIControlComponent::resized();

    const int W = getWidth(), H = getHeight();
    innerWidth = W - 10;
    innerHeight = H - textLineHeight - 10;
    ledCount = ledSetting <= 0 ? 16 : ledSetting;

    if (xisVertical())
    {
        ledWidth = innerWidth;
        // N LEDs have N - 1 gaps of 2 pixels between them, hence the + 2. With innerHeight 100 and
        // 16 LEDs this is (100 - 32 + 2) / 16 = 4; the pixels lost in rounding stay free at the
        // top.
        ledHeight = (innerHeight - 2 * ledCount + 2) / ledCount;

        if (ledHeight <= 1)
        {
            // LEDs too thin to see become 2 pixels with a gap of 2, and the count gives way
            // instead. At innerHeight 40, 16 LEDs would come out 0 pixels high, so 10 are shown.
            ledHeight = 2;
            ledCount = innerHeight / 4;
        }
    }
    else if (xisHorizontal())
    {
        ledHeight = innerHeight;
        ledWidth = (innerWidth - 2 * ledCount + 2) / ledCount;

        if (ledWidth <= 1)
        {
            ledWidth = 2;
            ledCount = innerWidth / 4;
        }
    }
}

juce::Rectangle<int> XGUIControlMeterComponent::XgetLedBounds (int i) const
{
    const int H = getHeight(), LH = textLineHeight;

    // LED 0 is at the bottom and the index grows upwards. With H 120, a text line of 20 and
    // ledHeight 4, LED 0 has its top at 91 and LED 1 at 85.
    if (xisVertical())
        return { 5, H - LH - 5 - ledHeight - i * (ledHeight + 2), ledWidth, ledHeight };

    // Index 0 is at the left. As ledHeight equals innerHeight here, the top comes out at y = 10.
    return { 5 + i * (ledWidth + 2), H - LH - ledHeight, ledWidth, ledHeight };
}

int XGUIControlMeterComponent::XcomputeLitCount (juce::int64 v) const
{
    const juce::int64 range = (juce::int64) maximum - (juce::int64) minimum;

    // An empty range has no scale: the meter stays at its minimum.
    if (range <= 0)
        return 0;

    // Multiplied before dividing, and rounded down: 16 LEDs over -100 to 0 give 8 at -50 and 15 at
    // -1, so the last LED waits for the maximum itself.
    const juce::int64 lit = (juce::int64) ledCount * (v - minimum) / range;
    // Values outside the range are held to 0 or the full count. In a very small view ledCount can
    // be negative, and jmax keeps the upper limit from falling below 0.
    return (int) juce::jlimit ((juce::int64) 0, (juce::int64) juce::jmax (0, ledCount), lit);
}

//==============================================================================
void XGUIControlMeterComponent::paint (juce::Graphics& g)
{
    baseColour = bodyColour;
    XGUIControlComponent::paint (g);

    auto* meter = dynamic_cast<XControlMeterComponent*> (model);

    if (meter == nullptr || ! (xisVertical() || xisHorizontal()))
        return;

    const juce::int64 v = meter->displayRawValue;
    const int L = XcomputeLitCount (v);
    const auto clip = g.getClipBounds();

    for (int i = 0; i < ledCount; ++i)
    {
        const auto led = XgetLedBounds (i);

        if (! led.intersects (clip))
            continue;

        g.setColour (i < L ? onColour : offColour);
        g.fillRoundedRectangle (led.toFloat(), 2.0f);
    }

    // Recorded here and not in the handler, so several value changes between two paints are all
    // measured from the count last painted.
    litCount = L;

    // The peak is a count, not an index, so peak 8 marks LED 7; 0 and -1 both mean no peak to
    // draw.
    if (peak > 0)
    {
        g.setColour (XGUIConstant::C_componentMeterLedPeakColour);
        g.fillRoundedRectangle (XgetLedBounds (peak - 1).toFloat(), 2.0f);
    }

    // The reading is drawn only where the value it shows changed or the
    // repaint reaches its strip: an LED's repaint leaves it alone.
    const int H = getHeight(), LH = textLineHeight;
    const double number = xshownNumber (*meter);

    if (number != lastDisplayValue || clip.getBottom() > H - LH)
    {
        lastDisplayValue = number;
        const auto reading = xreading (*meter);
        g.setColour (textColour);
        g.setFont (reading.font);
        g.drawText (reading.text, reading.box, reading.justification, true);
    }
}

double XGUIControlMeterComponent::xshownNumber (XControlMeterComponent& meter) const
{
    const juce::int64 v = meter.displayRawValue;

    // Outside the range the number is that of the nearer limit, so it stays the same while the
    // value moves about out there.
    if (v > maximum)
        return meter.XconvertDisplayRawValueToDisplayDouble (maximum);

    if (v < minimum)
        return meter.XconvertDisplayRawValueToDisplayDouble (minimum);

    return meter.displayValue;
}

XDrawnText XGUIControlMeterComponent::xreading (XControlMeterComponent& meter) const
{
    const juce::int64 v = meter.displayRawValue;
    const int W = getWidth(), H = getHeight(), LH = textLineHeight;
    juce::String text;

    if (v > maximum)
        text = meter.XgetDSPDisplayStirngFromDisplayRawValue (maximum);
    else if (v < minimum)
        text = meter.XgetDSPDisplayStirngFromDisplayRawValue (minimum);
    else
        text = meter.XgetDisplayString();

    // The limits count as reached when equal, so the label also replaces the number exactly at the
    // maximum or minimum. When both limits coincide, the maximum's label wins if it is set.
    if (v >= maximum && maxLabel.isNotEmpty())
        text = maxLabel;
    else if (v <= minimum && minLabel.isNotEmpty())
        text = minLabel;

    // The reading keeps its number whole: the font gives way, to the
    // readable least, and then the unit ("-..." stood for -100.0dB).
    // Fitted to its widest readings, so the size holds while it moves; the
    // fit is kept while they stay the same.
    XCachedReadingFit::XKey key;
    key.wanted = (float) juce::jmax (1, meter.compFontSize);
    key.width = (float) (W - 10);
    key.minimum = minimum;
    key.maximum = maximum;
    key.minimumLabel = minLabel;
    key.maximumLabel = maxLabel;
    // The written limits belong to the key beside the raw ones, so a change in how values are
    // formatted also makes a different key.
    key.minimumText = meter.XgetDisplayStringOfDisplayRawValue (minimum);
    key.maximumText = meter.XgetDisplayStringOfDisplayRawValue (maximum);

    const auto fit = readingFit.Xfit (key, text, [&]
    {
        return XValueTextFit::XwidestCandidates (meter, minimum, maximum, 1, minLabel, maxLabel);
    });

    if (fit.unitDropped)
        text = XValueTextFit::XwithoutUnit (text);

    // A meter a few LEDs wide has no room for a number: a reading there
    // would be a smudge or "-...", so it shows its LEDs alone.
    if (fit.font.getHeight() < XValueTextFit::C_readableHeight)
        text = {};

    // This box covers the same strip the value handler repaints: x from 5 to W - 5, y from H - LH
    // - 1 to H - 1.
    return { text, fit.font, { 5, H - LH - 1, W - 10, LH }, getLocalBounds(), juce::Justification::centred, 1 };
}

XDrawnTexts XGUIControlMeterComponent::XgetDrawnTexts() const
{
    if (! (xisVertical() || xisHorizontal()))
        return {};

    auto* meter = dynamic_cast<XControlMeterComponent*> (model);
    return { meter != nullptr ? xreading (*meter) : XDrawnText {} };
}

//==============================================================================
void XGUIControlMeterComponent::xrepaintClipped (juce::Rectangle<int> area)
{
    // The handler's LED arithmetic can reach outside the view, so the area is cut to it before
    // xrepaintArea is asked.
    area = area.getIntersection (getLocalBounds());

    if (! area.isEmpty())
        xrepaintArea (area);
}

void XGUIControlMeterComponent::XcontrolComponentValueChangedHandler (XBaseObject*)
{
    auto* meter = dynamic_cast<XControlMeterComponent*> (model);

    if (meter == nullptr || ! xisShowing() || ! (xisVertical() || xisHorizontal()))
        return;

    const int L = XcomputeLitCount (meter->displayRawValue);
    const int W = getWidth(), H = getHeight(), LH = textLineHeight;

    if ((meterType == 3 || meterType == 4) && L > litCount && L > peak)
    {
        // Each new maximum restarts the hold. With a peak of 12, falling to 6 and rising to 9
        // leaves both peak and timer alone, while 13 moves the peak and begins a new 2000 ms.
        peak = L;
        startTimer (C_peakHoldMs);
    }

    // Checked before the return below, because the number can change while the lit count stays the
    // same.
    if (lastDisplayValue == C_noDisplayValue || meter->displayValue != lastDisplayValue)
        xrepaintClipped (juce::Rectangle<int>::leftTopRightBottom (5, H - LH - 1, juce::jmin (W - 5, getWidth()),
                                                                   juce::jmin (getHeight(), H - 1)));

    if (L == litCount)
        return;

    // One LED more than changed, as a margin. Going from 5 to 8 gives 4, which covers LEDs 4 to 7
    // in either direction.
    const int spread = std::abs (L - litCount) + 1;

    if (xisVertical())
        xrepaintClipped ({ 5, H - LH - 3 - (ledHeight + 2) * juce::jmax (L, litCount), ledWidth, (ledHeight + 2) * spread });
    else
        xrepaintClipped ({ 5 + (ledWidth + 2) * (juce::jmin (L, litCount) - 1), H - LH - ledHeight, (ledWidth + 2) * spread, ledHeight });
}

void XGUIControlMeterComponent::timerCallback()
{
    // The hold runs once; the handler starts the timer again at the next new peak.
    stopTimer();

    if (peak <= 0)
        return;

    const int H = getHeight(), LH = textLineHeight;

    if (meterType == 4)
        xrepaintClipped ({ 5 + (peak - 1) * (ledWidth + 2), H - ledHeight - LH, ledWidth + 2, ledHeight });
    else
        xrepaintClipped ({ 5, H - peak * (ledHeight + 2) - LH - 5, ledWidth, ledHeight + 2 });

    // Cleared after the rectangle above was worked out from it. JUCE's repaint only marks the
    // area, so the later paint finds no peak and gives that LED its normal colour.
    peak = -1;
}
