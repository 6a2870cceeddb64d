#pragma once

#include <array>
#include <cstddef>

//==============================================================================
/**
    The modelled frequency response of the filter modules a graph control
    draws: the designs of one graph type (peak, shelving, all-pass, high and
    low pass, graphic equaliser, designed and custom FIR) and their magnitude
    (dB) and phase lag (radians) at any frequency or at the plot's logarithmic
    frequencies.

    Free of the framework, so that it can be tested and timed on its own; the
    graph view gathers the band values from its model and hands them in.

    @code
    XGraphFilterResponse response;
    XGraphFilterResponse::XBandValues band;
    band.gain = 12.0; band.frequency = 1000.0; band.bandwidth = 1.0;
    response.xdesign (0, &band, 1);
    response.xplot (width, magnitude, phase);
    @endcode

    The FIR designs use one coefficient register for the whole process, so a
    FIR response is valid until the next FIR design. Message thread only.
*/
class XGraphFilterResponse
{
public:
    /** What one band contributes; which fields a graph type reads is in
        xdesign. Display values, except slope, bypass and filter type (raw). */
    /** What a band of graph types 0 and 4 draws when it names it: the
        graph type's own design, a bell (peak), a shelf, a notch (with a
        gain below 0 that depth at its centre, otherwise a full notch; its
        width the band's at any depth) or a band pass (unity at its centre,
        then its gain). */
    enum class Shape { own, bell, lowShelf, highShelf, notch, bandPass };

    struct XBandValues
    {
        double gain = 0.0;          ///< dB
        double frequency = 1000.0;  ///< Hz; for the graphic equaliser the band's centre
        double bandwidth = 1.0;     ///< octaves (0.01 to 8); see xoctavesFromQ
        double angle = 90.0;        ///< degrees (first-order all-pass)
        int slope = 0;              ///< 0-7: 6-48 dB per octave
        int bypass = 0;             ///< 1: bypassed
        int filterType = 0;         ///< 0 none, 1 Butterworth, 2 Linkwitz-Riley, 3 Bessel
        Shape shape = Shape::own;
    };

    /** The window of a designed FIR: the design's own Kaiser window (beta
        12.265) or one of the classic cosine windows. */
    enum class Window { kaiser, rectangular, hann, hamming, blackman };

    /** The values of a FIR module (graph types 8 and 9). */
    struct XFIRValues
    {
        Window window = Window::kaiser;
        /** The module's designed length for its FIR length index (127 ...
            4095, XDSPModuleComponent::C_firTapTable); the custom FIR has one
            tap more. Limited to what the register holds. */
        int designedTaps = 127;
        bool highPassEnable = false;
        bool lowPassEnable = false;
        double highPassFrequency = 20.0;    ///< Hz
        double lowPassFrequency = 20000.0;  ///< Hz
        const unsigned char* coefficientData = nullptr;  ///< custom FIR: big-endian floats
        std::size_t coefficientSize = 0;                 ///< bytes
    };

    //==============================================================================
    /** Designs the response of graph type 0-7 from count bands (at most 32
        are read). Bypassed bands of types 0-4 and 7 contribute nothing; types
        5 and 6 read band 0 only. Any other type gives a flat response. */
    void xdesign (int graphType, const XBandValues* bands, int count);

    /** Designs graph type 8 (Kaiser-windowed sinc) or 9 (custom coefficients)
        into the process's coefficient register. */
    void xdesignFIR (int graphType, const XFIRValues& values);

    /** What follows the designed filter: a level (dB), a polarity and a
        mute, as a crossover band or an FIR module puts after its filter. A
        design starts with none (0 dB, not inverted, not muted). */
    void xsetOutput (double levelDb, bool inverted, bool muted) noexcept;

    /** Magnitude (dB) and phase lag (radians, not limited) at frequency (Hz),
        with the output's level, polarity (half a turn more) and mute
        (C_mutedMagnitude) applied. */
    void xresponseAt (double frequency, double& magnitude, double& phase) const;

    /** Fills width entries of either array (null skips it) at the plot
        frequencies. Nothing for a width below 1. */
    void xplot (int width, double* magnitude, double* phase) const;

    //==============================================================================
    /** The frequency at plot column x of width columns: 20 Hz times 10^(x / D)
        with D = width / 3 (integer, at least 1). */
    static double xplotFrequency (int x, int width) noexcept;

    /** The bandwidth (octaves) of every band of a graphic equaliser of
        bandCount bands. */
    static double xgraphicEQBandwidth (int bandCount) noexcept;

    /** The bandwidth in octaves of a band of quality factor q, whose design
        then has that q; 8 octaves for a q that is not above 0. */
    static double xoctavesFromQ (double q) noexcept;

    /** The quality factor of a band of octaves (limited to 0.01 to 8). */
    static double xqFromOctaves (double octaves) noexcept;

    /** Sums count curves of width entries into the final arrays (one curve is
        copied), then limits magnitudes to [gainMin, gainMax] and phases to
        +-C_phaseLimit; a point that is not a number takes gainMin and phase 0. */
    static void xcombine (const double* const* magnitudes, const double* const* phases, int count, int width,
                          double gainMax, double gainMin, double* finalMagnitude, double* finalPhase);

    /** The coefficients of the last FIR design and their number. */
    static const float* xgetFIRCoefficients() noexcept;
    int xgetFIRTaps() const noexcept        { return taps; }
    int xgetSectionCount() const noexcept   { return sectionCount; }

    //==============================================================================
    static constexpr double C_freqLowLog10 = 1.3010299956639813;   ///< log10 20
    static constexpr double C_freqRangeLog10 = 3.0;                ///< three decades
    static constexpr double C_phaseLimit = 3.1415998935699463;     ///< 3.1416 in single precision
    static constexpr int C_firRegisterSize = 4102;
    static constexpr int C_maxSections = 32;
    static constexpr double C_maxAllPassAngle = 179.9;
    /** The magnitude of a muted output, below any graph's floor. */
    static constexpr double C_mutedMagnitude = -200.0;

    /** Low-pass prototypes of orders 1-8, 16 doubles per order: four sections
        of c0, c1, c2, c3 = -a2, -a1, b2, b1. */
    static const double C_butCoefBiquad[128];
    static const double C_besCoefBiquad[128];
    static const double C_butCoefGain[8];
    static const double C_besCoefGain[8];
    /** The lowest corner (Hz) of a designed FIR by length / 50 - 1. */
    static const int C_nFIRFreqLimit[83];

private:
    struct XSection { double b0, b1, b2, a1, a2; };

    enum class Kind { flat, iir48k, iir96k, fir };

    void xdesignBand (int graphType, const XBandValues& band, int bandCount);
    void xdesignPass (int graphType, const XBandValues& band);
    void xaddPrototype (const double* prototype, double gain, int order, bool highPass, double alpha);
    void xaddSection (double b0, double b1, double b2, double a0, double a1, double a2);
    void xsectionResponse (double w, double& magnitude, double& phase) const;
    void xfirResponse (double frequency, double& magnitude, double& phase) const;

    Kind kind = Kind::flat;
    double outputLevel = 0.0;
    bool outputInverted = false, outputMuted = false;
    std::array<XSection, C_maxSections> sections {};
    int sectionCount = 0;
    int taps = 0;
};
