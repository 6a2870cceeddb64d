#pragma once

#include "XControlGraphThumb.h"
#include "XGUIControlComponent.h"

#include <gui/controls/graph/XGraphFilterResponse.h>
#include <gui/twins/XCanvasPainting.h>
#include <model/widgets/XControlGraphComponent.h>

#include <array>
#include <memory>
#include <vector>

//==============================================================================
/**
    The view of a graph control (XControlGraphComponent): the combined
    magnitude (dB) and phase (radians) response of the filter modules the
    control is bound to, over a logarithmic axis from 20 Hz to 20 kHz, with a
    draggable thumb per band of the IIR graph types, two combo boxes for the
    top and bottom of the gain axis and two toggles for the two curves.

    Layout: the plot is (30, 20, W, H) with W = width - 150 and H = height - 50;
    the controls sit at x = W + 70. The gain range and the toggles live in the
    bound module's editing attributes and are written there only when the user
    changes them, so opening a graph never marks a project modified.

    A value change recomputes only its graph type and the final sum; a full
    refresh recomputes every present type. Painting draws only the stored final
    arrays. Nothing here writes the model while plotting or placing thumbs.

    Graph views laid on one rectangle (a crossover's bands) share one set of
    axes: the lowest draws the plot, the scales and the side panel; each
    draws its own curve in the colour of its place in the stack, and the ones
    above take the lowest's gain range and switches and pass the clicks that
    miss their thumbs down to it. A thumb whose frequency a lower graph of
    the stack already shows is not shown twice, and the crossings' thumbs are
    numbered low to high. The curves are stroked again over the thumbs, so a
    thumb never hides the top of a peak.

    Message thread only.
*/
class XGUIControlGraphComponent : public XGUIControlComponent,
                                  public XControlGraphComponentListener,
                                  public juce::Button::Listener,
                                  public juce::ComboBox::Listener
{
public:
    explicit XGUIControlGraphComponent (XComponent* model);

    /** Leaves the model's graph listeners, frees the curves and deletes the thumbs. */
    ~XGUIControlGraphComponent() override;

    //==============================================================================
    void XobjectInitialize() override;
    void XinstantiateGUIChildObject() override;
    void XobtainDataFromModel() override;
    void paint (juce::Graphics& g) override;
    /** The curves' lines again, over the thumbs. */
    void paintOverChildren (juce::Graphics& g) override;
    void resized() override;

    /** The side panel's captions: the two gain captions and the toggles'. */
    XDrawnTexts XgetDrawnTexts() const override;
    void moved() override;
    void mouseDown (const juce::MouseEvent& e) override;

    /** The model's values of graphType (10: all) changed; message thread. */
    void XcontrolGraphComponentValueChangedHandler (XBaseObject* model, KavrelControlGraphType graphType) override;
    void buttonClicked (juce::Button* button) override;
    void comboBoxChanged (juce::ComboBox* box) override;

    //==============================================================================
    /** Selects the thumb of (graphType, band) and deselects every other; 10
        deselects all. */
    void xselectControlThumb (KavrelControlGraphType graphType, unsigned char band);

    /** Computes the curves of graphType into magnitude and phase (either may be
        null), W entries each. */
    void xplotIndividualGraph (KavrelControlGraphType graphType, unsigned char bandCount, double* magnitude, double* phase);

    /** The magnitude (dB) and phase lag (radians) of graphType's current
        values at frequency (Hz), with its band count; false (both 0) without a
        model. What the curve of that type shows there. */
    bool xresponseAt (KavrelControlGraphType graphType, double frequency, double& magnitude, double& phase);

    /** Sums the present types' curves into the final ones, limited to the gain
        range and to half a turn. */
    void xplotFinalGraph();

    /** Moves every thumb to its band's current values. */
    void xdrawControlThumb();

    void xfreeAllDataBuffer();

    /** Makes the thumbs match the present graph types and band counts, then
        brings the covers to the front. */
    void xregenerateControlThumb (bool inactiveThumbs);
    using XGUIControlComponent::xregenerateControlThumb;

    /** Recomputes graphType's curve and the final curves, moves the thumbs and
        repaints: what a thumb's edit asks for. */
    void xrecomputeGraphType (KavrelControlGraphType graphType);

    //==============================================================================
    /** The graph model, or null. */
    XControlGraphComponent* xgetGraphModel() const;

    /** The model's band of (graphType, value index, band), or null. */
    const XControlGraphComponent::XGraphBand* xgetBand (int graphType, int valueIndex, int band) const;

    /** The display value of (graphType, value index, band); 0 when the model
        has none. */
    double xdisplayValue (int graphType, int valueIndex, int band) const;

    /** The raw value of (graphType, value index, band); 0 when the model has none. */
    int xrawValue (int graphType, int valueIndex, int band) const;

    /** The definition's text of the raw value of (graphType, value index,
        band); empty without a band or a definition. */
    juce::String xvalueText (int graphType, int valueIndex, int band) const;

    /** The design's filter type (0 none, 1 Butterworth, 2 Linkwitz-Riley, 3
        Bessel) of a high or low pass, by the name of the module's value. */
    int xpassFilterType (int graphType) const;

    /** The FIR filter (graph type 8) from its four parameters: a module whose
        first names its filter type ("Low Pass", "High Pass") gives its cut-off,
        window (by name) and bypass in the others; otherwise they are the high-
        and low-pass enables and frequencies, with the Kaiser window. */
    void xreadFIRFilter (int graphType, XGraphFilterResponse::XFIRValues& fir) const;

    /** The shape a band draws as: a band equaliser's by the name of its band
        type, a band filter's by its link's band shape (a notch's depth as a
        gain below 0). */
    void xapplyBandShape (int graphType, int band, XGraphFilterResponse::XBandValues& values) const;

    /** Where the band's thumb and curve sit: the display frequency, for a
        graphic equaliser of 31, 15 or 10 bands its standard frequency. */
    double xbandFrequency (int graphType, int band, int bandCount) const;

    /** x of frequency (truncated) and y of a gain or a phase, in the view. */
    int xfrequencyToX (double frequency) const;
    double xgainToY (double gain) const;
    double xphaseToY (double phase) const;

    juce::ComboBox& xgetMaximumGainBox() noexcept       { return maxGainBox; }
    juce::ComboBox& xgetMinimumGainBox() noexcept       { return minGainBox; }
    juce::ToggleButton& xgetMagnitudeToggle() noexcept  { return magnitudeToggle; }
    juce::ToggleButton& xgetPhaseToggle() noexcept      { return phaseToggle; }
    XControlGraphThumb* xgetThumb (int graphType, int band) const;
    const std::vector<double>& xgetFinalMagnitude() const noexcept  { return finalMagnitude; }
    const std::vector<double>& xgetFinalPhase() const noexcept      { return finalPhase; }

    /** The graph views that share this view's axes, lowest first: those of
        its parent laid on its bounds. Just this view when none is. */
    juce::Array<XGUIControlGraphComponent*> xgetStack() const;

    /** This view's place in its stack (0: it draws the axes). */
    int xgetStackIndex() const;

    /** The colour of the curve of the graph at index of a stack of count. */
    static juce::Colour XbandColour (int index, int count) noexcept;

    /** The row at which the gain scale draws gain: the curve's row, rounded. */
    int xgainRow (double gain) const;

    /** The highest and lowest rows (view pixels) the magnitude curve takes
        over the view's columns x1 to x2; empty when no magnitude is drawn there. */
    juce::Range<int> xcurveRowsBetween (int x1, int x2) const;

    /** The maximum-gain combo's id for a gain maximum, and the minimum's. */
    static int XmaximumGainItemID (double gainMaximum) noexcept;
    static int XminimumGainItemID (double gainMinimum) noexcept;

    //==============================================================================
    static constexpr int C_numGraphTypes = XCONTROL_GRAPH_TYPE_COUNT;
    static constexpr int C_maxThumbBands = 32;
    static constexpr int C_sidePanelWidth = 150;
    static constexpr int C_plotLeft = 30;
    static constexpr int C_plotTop = 20;

    /** The thumb kind of each graph type 0-9. */
    static const int C_graphThumbType[C_numGraphTypes];
    static const double C_maxGainValues[9];
    static const double C_minGainValues[8];
    static const char* const C_maxGainString[9];
    static const char* const C_minGainString[8];
    /** The colours of a stack's curves, low band first. */
    static const juce::Colour C_bandColours[4];
    /** The named colours of the graph and its thumbs. */
    static const juce::Colour C_pink, C_yellow, C_lightGrey, C_lime, C_red, C_darkGreen;
    static constexpr double C_freqLowLog10 = XGraphFilterResponse::C_freqLowLog10;
    static constexpr double C_freqRangeLog10 = XGraphFilterResponse::C_freqRangeLog10;

    //==============================================================================
    int plotWidth = 0, plotHeight = 0;          ///< W and H
    double gainMaximum = 40.0, gainMinimum = -40.0;
    int zeroLine = 0;                           ///< pixels below the plot top
    bool showMagnitude = true, showPhase = true;
    std::array<bool, C_numGraphTypes> present {};
    std::array<bool, C_numGraphTypes> allocated {};
    std::array<juce::uint8, C_numGraphTypes> bandCounts {};
    double dragOriginX = 0.0, dragOriginY = 0.0;   ///< the dragged thumb's position at its press

private:
    /** Designs graphType from the model's current values into the response;
        false without a model. */
    bool xdesignGraphType (KavrelControlGraphType graphType, unsigned char bandCount);
    /** The level, polarity and mute a pass filter's band or the FIR filter
        puts after its filter, from the link's gain, polarity and mute roles. */
    void xapplyOutput (KavrelControlGraphType graphType);
    void xreadPresence();
    void xreadEditingAttributes();
    void xsyncGainControls();
    void xcomputeAllPresent();
    void xensureCurveArrays (int graphType);
    void xwriteEditingAttributes();
    void xupdateZeroLine();
    void xrefreshSliderValue (XControlGraphThumb& thumb);
    /** "Max Gain" and "Min Gain" in their places beside the plot. */
    XDrawnTexts xgainCaptions() const;
    void xpaintScales (juce::Graphics& g);
    void xpaintCurves (juce::Graphics& g);
    void xdeleteThumb (int graphType, int band);
    /** Takes the gain range and the switches of the stack's lowest view. */
    void xfollowAxes (const XGUIControlGraphComponent& lowest);
    /** Has every view above this one in its stack take its axes. */
    void xshareAxes();
    /** Shows the thumbs the stack does not show already, numbers the
        crossings and sizes the thumbs of close bands. */
    void xarrangeThumbs();
    /** The module parameter a thumb's frequency is bound to, or -1. */
    int xfrequencyParameterOf (const XControlGraphThumb& thumb) const;
    void xstrokeCurves (juce::Graphics& g, bool withFill);

    /** The paths of the curves as one pass draws them (with their fills, or
        their lines alone over the thumbs), kept from one paint to the next
        while the curves, the plot and the scale they were made for stay the
        same: a curve of a thousand points costs more to stroke than to fill. */
    struct XCurvePaths
    {
        std::vector<double> magnitude, phase;      ///< the final curves they were made from
        int width = 0, height = 0, zeroLine = 0;
        double gainMaximum = 0.0, gainMinimum = 0.0;
        bool showMagnitude = false, showPhase = false, stacked = false;
        float scale = 0.0f;
        bool valid = false;
        juce::Path magnitudeFill, magnitudeLine;  ///< the line already stroked: filled as strokePath fills it
        juce::Path phaseFill, phaseLine;
    };

    /** Makes paths match the current curves for a pass with or without fills. */
    void xupdateCurvePaths (XCurvePaths& paths, bool withFill, bool stacked, float scale) const;

    juce::ComboBox maxGainBox, minGainBox;
    juce::ToggleButton magnitudeToggle, phaseToggle;
    std::array<std::vector<double>, C_numGraphTypes> magnitudes, phases;
    std::vector<double> finalMagnitude, finalPhase;
    std::array<std::array<std::unique_ptr<XControlGraphThumb>, C_maxThumbBands>, C_numGraphTypes> thumbs;
    XGraphFilterResponse response;
    XCurvePaths filledCurves, curvesOverThumbs;
    XCachedRoundedOutline gainFrame, phaseFrame;
    std::vector<XCachedTextLine> gainTexts;
    std::array<XCachedTextLine, 5> phaseTexts;
    std::array<XCachedTextLine, 4> frequencyTexts;

    JUCE_DECLARE_NON_COPYABLE (XGUIControlGraphComponent)
};
