// The modelled responses are checked against designs written here from the
// textbook formulas (bilinear transform with pre-warping, exact pi), not
// against the unit's own constants, so a slip in a coefficient shows.

#include <gui/controls/graph/XGraphFilterResponse.h>

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstring>
#include <vector>

namespace
{
    using Complex = std::complex<double>;
    constexpr double graphTestPi = 3.14159265358979323846;
    // In dB; the phase tolerance below it is in radians.
    constexpr double graphTestDbTolerance = 0.01;
    constexpr double graphTestPhaseTolerance = 1.0e-3;

    /** A digital biquad b0 + b1 z^-1 + b2 z^-2 over a0 + a1 z^-1 + a2 z^-2. */
    struct XTextbookBiquad
    {
        // a0 is kept and not normalised to 1. A common factor in all six values cancels in the
        // division, so the designs below can leave their coefficients unscaled.
        double b0, b1, b2, a0, a1, a2;

        Complex at (double f, double fs) const
        {
            // The response is the transfer function on the unit circle. At 0 Hz z1 is 1, which
            // leaves the sum of the b values over the sum of the a values; at a quarter of fs it
            // is -j.
            const Complex z1 = std::polar (1.0, -2.0 * graphTestPi * f / fs);
            return (b0 + b1 * z1 + b2 * z1 * z1) / (a0 + a1 * z1 + a2 * z1 * z1);
        }
    };

    // Turns a bandwidth in octaves into Q: 1 octave gives 1.414 / 1 = 1.414, 2 octaves give 2 / 3
    // = 0.667. The bandwidth must be above zero, as 0 would divide by zero.
    double graphTestQ (double octaves)
    {
        return std::pow (2.0, octaves / 2.0) / (std::pow (2.0, octaves) - 1.0);
    }

    /** Zoelzer's peak filter. */
    XTextbookBiquad graphTestPeak (double gainDb, double f0, double octaves)
    {
        // The tangent pre-warps the corner, so that the bilinear transform puts it exactly at f0.
        // For 1000 Hz at 48 kHz K is about 0.0655.
        const double K = std::tan (graphTestPi * f0 / 48000.0);
        const double V = std::pow (10.0, gainDb / 20.0);
        const double Q = graphTestQ (octaves);

        // A boost widens the numerator's middle term by V, a cut widens the denominator's by 1 /
        // V, so a cut is the exact inverse of the boost of the same size. Either way the gain at
        // f0 is V. At 0 dB V is 1, numerator and denominator agree and the filter is flat.
        if (V >= 1.0)
            return { 1 + V * K / Q + K * K, 2 * (K * K - 1), 1 - V * K / Q + K * K, 1 + K / Q + K * K, 2 * (K * K - 1), 1 - K / Q + K * K };

        return { 1 + K / Q + K * K, 2 * (K * K - 1), 1 - K / Q + K * K, 1 + K / (V * Q) + K * K, 2 * (K * K - 1), 1 - K / (V * Q) + K * K };
    }

    /** The Audio EQ Cookbook's shelves. */
    XTextbookBiquad graphTestShelf (bool high, double gainDb, double f0, double octaves)
    {
        // Divided by 40, not 20, so A is the square root of the full gain. The shelf ends at A * A
        // and passes f0 at A, half the gain in dB: +6 dB gives A = 1.413 and +3 dB at f0.
        const double A = std::pow (10.0, gainDb / 40.0);
        const double w0 = 2.0 * graphTestPi * f0 / 48000.0;
        // The slope comes from the same octave-to-Q rule as the peak, so one bandwidth value
        // serves both kinds of filter.
        const double alpha = std::sin (w0) / (2.0 * graphTestQ (octaves));
        const double c = std::cos (w0);
        const double s = 2.0 * std::sqrt (A) * alpha;

        // With these signs the high shelf has gain 1 at 0 Hz and A * A at half the sampling rate.
        // The low shelf below swaps the two ends.
        if (high)
            return { A * ((A + 1) + (A - 1) * c + s), -2 * A * ((A - 1) + (A + 1) * c), A * ((A + 1) + (A - 1) * c - s),
                     (A + 1) - (A - 1) * c + s, 2 * ((A - 1) - (A + 1) * c), (A + 1) - (A - 1) * c - s };

        return { A * ((A + 1) - (A - 1) * c + s), 2 * A * ((A - 1) - (A + 1) * c), A * ((A + 1) - (A - 1) * c - s),
                 (A + 1) + (A - 1) * c + s, -2 * ((A - 1) + (A + 1) * c), (A + 1) + (A - 1) * c - s };
    }

    /** An analog normalised low pass 1 / (s^2 + p s + 1) (p = 0: first order
        1 / (s + 1)), mapped with the bilinear transform pre-warped to f0; for
        a high pass s becomes 1 / s. */
    XTextbookBiquad graphTestAnalogPass (bool highPass, double p, double f0, double fs)
    {
        const double K = std::tan (graphTestPi * f0 / fs);

        // An exact comparison is enough, because callers pass the literal 0.0 to ask for the
        // first-order section. Its z^-2 coefficients are zero, so it still fits the biquad.
        if (p == 0.0)
        {
            if (highPass)
                return { 1, -1, 0, 1 + K, K - 1, 0 };

            return { K, K, 0, K + 1, K - 1, 0 };
        }

        // Shared by low and high pass: replacing s by 1 / s leaves the denominator s^2 + p s + 1
        // as it was, and only the numerator changes. For the low pass both sums at 0 Hz are 4 K^2,
        // which gives a gain of 1.
        const double a0 = 1 + p * K + K * K, a1 = 2 * (K * K - 1), a2 = 1 - p * K + K * K;

        if (highPass)
            return { 1, -2, 1, a0, a1, a2 };

        return { K * K, 2 * K * K, K * K, a0, a1, a2 };
    }

    double graphTestDb (Complex h)          { return 20.0 * std::log10 (std::abs (h)); }
    // The sign is turned, so an output that trails its input has a positive phase, as xresponseAt
    // reports it.
    double graphTestLag (Complex h)         { return -std::arg (h); }

    // Folds the difference into half a turn either way. Lags of 3.14 and -3.14 are nearly the same
    // angle and come out about 0.003 apart, not 6.28.
    double graphTestPhaseDistance (double a, double b)
    {
        return std::fabs (std::remainder (a - b, 2.0 * graphTestPi));
    }

    // The fields not named here keep the defaults of XBandValues; tests that need bypass, angle or
    // shape set them afterwards.
    XGraphFilterResponse::XBandValues graphTestBand (double gain, double frequency, double bandwidth)
    {
        XGraphFilterResponse::XBandValues band;
        band.gain = gain;
        band.frequency = frequency;
        band.bandwidth = bandwidth;
        return band;
    }

    // In the cases below filter type 0 is none, 1 Butterworth, 2 Linkwitz-Riley and 3 Bessel. A
    // pass filter is given no gain or bandwidth.
    XGraphFilterResponse::XBandValues graphTestPassBand (double frequency, int slope, int filterType)
    {
        XGraphFilterResponse::XBandValues band;
        band.frequency = frequency;
        band.slope = slope;
        band.filterType = filterType;
        return band;
    }

    double graphTestMagnitudeAt (const XGraphFilterResponse& response, double f)
    {
        double m, p;
        response.xresponseAt (f, m, p);
        return m;
    }

    const double graphTestFrequencies[] = { 31.5, 200.0, 500.0, 1000.0, 2000.0, 8000.0, 16000.0 };
}

//==============================================================================
TEST (XGraphFilterResponseTest, BandFiltersFollowTheTextbookDesignsAtEveryFrequency)
{
    // The type is the number handed to xdesign: 0 peak, 1 high shelf, 2 low shelf, 5 high pass, 6
    // low pass. Rows that give no tolerances of their own use the tight defaults.
    struct Case { const char* name; int type; XGraphFilterResponse::XBandValues band; std::vector<XTextbookBiquad> expected; double fs;
                  double dbTolerance = graphTestDbTolerance; double phaseTolerance = graphTestPhaseTolerance; };

    // A high pass is a low pass at 48 kHz - f0, mirrored; the four-digit
    // pi / 96000 of the devices moves its corner by about 1 %, so it is held
    // to the textbook more loosely.
    constexpr double hpDb = 0.15, hpPhase = 0.015;

    // Peaks and shelves are compared at 48 kHz, the pass filters at 96 kHz. The value p sets the
    // family: the square root of 2 for Butterworth and of 3 for Bessel. Linkwitz-Riley is two
    // equal first-order sections in a row.
    const Case cases[] =
    {
        { "peak +12 dB", 0, graphTestBand (12.0, 1000.0, 1.0), { graphTestPeak (12.0, 1000.0, 1.0) }, 48000.0 },
        { "peak -9 dB", 0, graphTestBand (-9.0, 250.0, 0.5), { graphTestPeak (-9.0, 250.0, 0.5) }, 48000.0 },
        { "high shelf", 1, graphTestBand (6.0, 1000.0, 1.0), { graphTestShelf (true, 6.0, 1000.0, 1.0) }, 48000.0 },
        { "low shelf", 2, graphTestBand (-6.0, 400.0, 2.0), { graphTestShelf (false, -6.0, 400.0, 2.0) }, 48000.0 },
        { "Butterworth LP s1", 6, graphTestPassBand (1000.0, 1, 1), { graphTestAnalogPass (false, std::sqrt (2.0), 1000.0, 96000.0) }, 96000.0 },
        { "Butterworth HP s1", 5, graphTestPassBand (1000.0, 1, 1), { graphTestAnalogPass (true, std::sqrt (2.0), 1000.0, 96000.0) }, 96000.0, hpDb, hpPhase },
        { "Linkwitz-Riley LP s1", 6, graphTestPassBand (1000.0, 1, 2),
          { graphTestAnalogPass (false, 0.0, 1000.0, 96000.0), graphTestAnalogPass (false, 0.0, 1000.0, 96000.0) }, 96000.0 },
        { "Bessel LP s1", 6, graphTestPassBand (1000.0, 1, 3), { graphTestAnalogPass (false, std::sqrt (3.0), 1000.0, 96000.0) }, 96000.0 },
        { "Bessel HP s1 at 5 kHz", 5, graphTestPassBand (5000.0, 1, 3), { graphTestAnalogPass (true, std::sqrt (3.0), 5000.0, 96000.0) }, 96000.0, hpDb, hpPhase },
    };

    for (const auto& c : cases)
    {
        XGraphFilterResponse response;
        response.xdesign (c.type, &c.band, 1);

        for (double f : graphTestFrequencies)
        {
            // Sections in series multiply, so the product starts from 1 and takes in one biquad
            // after the other.
            Complex h (1.0, 0.0);

            for (const auto& biquad : c.expected)
                h *= biquad.at (f, c.fs);

            double m, p;
            response.xresponseAt (f, m, p);
            EXPECT_NEAR (m, graphTestDb (h), c.dbTolerance) << c.name << " at " << f;
            EXPECT_LT (graphTestPhaseDistance (p, graphTestLag (h)), c.phaseTolerance) << c.name << " at " << f;
        }
    }
}

TEST (XGraphFilterResponseTest, KnownFiguresAtTheCornerFrequency)
{
    struct Case { const char* name; int type; XGraphFilterResponse::XBandValues band; double f; double db; };

    // The pass figures follow from the analog prototype: at the corner s is j, s^2 + 1 vanishes
    // and the magnitude is 1 / p. That gives -3.01 dB for the square root of 2 and -4.77 dB for
    // that of 3. Two first-order sections at 0.707 each give 0.5, or -6.02 dB.
    const Case cases[] =
    {
        { "peak +12 dB at f0", 0, graphTestBand (12.0, 1000.0, 1.0), 1000.0, 12.000 },
        { "peak +12 dB an octave down", 0, graphTestBand (12.0, 1000.0, 1.0), 500.0, 5.673 },
        { "high shelf +6 dB at f0", 1, graphTestBand (6.0, 1000.0, 1.0), 1000.0, 3.000 },
        { "Butterworth s1", 6, graphTestPassBand (1000.0, 1, 1), 1000.0, -3.009 },
        { "Linkwitz-Riley s1", 6, graphTestPassBand (1000.0, 1, 2), 1000.0, -6.019 },
        { "Bessel s1", 6, graphTestPassBand (1000.0, 1, 3), 1000.0, -4.770 },
    };

    for (const auto& c : cases)
    {
        XGraphFilterResponse response;
        response.xdesign (c.type, &c.band, 1);
        EXPECT_NEAR (graphTestMagnitudeAt (response, c.f), c.db, graphTestDbTolerance) << c.name;
    }
}

TEST (XGraphFilterResponseTest, FlatCasesAreExactlyFlat)
{
    struct Case { const char* name; int type; XGraphFilterResponse::XBandValues band; };

    auto bypassed = graphTestBand (12.0, 1000.0, 1.0);
    // The gain stays at 12 dB, so a flat curve can come from nothing but the bypass flag.
    bypassed.bypass = 1;
    auto bypassedPass = graphTestPassBand (1000.0, 3, 1);
    bypassedPass.bypass = 1;

    const Case cases[] =
    {
        { "peak at 0 dB", 0, graphTestBand (0.0, 1000.0, 1.0) },
        { "bypassed peak", 0, bypassed },
        { "filter type none", 6, graphTestPassBand (1000.0, 3, 0) },
        { "bypassed high pass", 5, bypassedPass },
    };

    constexpr int width = 450;
    // Filled with 1.0, so a column that xplot left unwritten would fail the check for zero.
    std::vector<double> magnitude (width, 1.0), phase (width, 1.0);

    for (const auto& c : cases)
    {
        XGraphFilterResponse response;
        response.xdesign (c.type, &c.band, 1);
        response.xplot (width, magnitude.data(), phase.data());

        for (int x = 0; x < width; ++x)
        {
            // The magnitude must be exactly zero, while the phase may carry rounding. An assertion
            // stops at the first bad column and spares up to 450 reports for one fault.
            ASSERT_EQ (magnitude[(size_t) x], 0.0) << c.name << " at column " << x;
            ASSERT_NEAR (phase[(size_t) x], 0.0, 1e-12) << c.name << " at column " << x;
        }
    }
}

TEST (XGraphFilterResponseTest, AllPassesKeepTheMagnitudeAndTurnThePhase)
{
    // First order: the 90-degree point sits at frequency / tan (angle / 2).
    auto first = graphTestBand (0.0, 1000.0, 1.0);
    first.angle = 90.0;
    XGraphFilterResponse response;
    response.xdesign (3, &first, 1);

    // C_phaseLimit takes the place of pi in turning half the angle into radians. Half of 90
    // degrees has a tangent of 1, so the corner comes out close to 1000 Hz.
    const double corner = 1000.0 / std::tan (90.0 * XGraphFilterResponse::C_phaseLimit / 360.0);
    double m, p;
    response.xresponseAt (corner, m, p);
    EXPECT_NEAR (m, 0.0, 1e-9);
    EXPECT_NEAR (std::fabs (p), graphTestPi / 2.0, 0.01);

    // Angles beyond the module's 179.9 degrees behave like 179.9, and distinct
    // angles below it give distinct curves (not all alike above 3.14 degrees).
    auto at = [] (double angle)
    {
        // Every call designs a fresh object, so one angle cannot influence the next.
        auto band = graphTestBand (0.0, 1000.0, 1.0);
        band.angle = angle;
        XGraphFilterResponse r;
        r.xdesign (3, &band, 1);
        double mm, pp;
        r.xresponseAt (1000.0, mm, pp);
        return pp;
    };

    EXPECT_NE (at (10.0), at (60.0));
    // Exact equality holds because the limited angle enters the design as the same number.
    EXPECT_EQ (at (179.9), at (400.0));

    // Second order: flat magnitude everywhere; the lag grows from a little
    // below f0 to near half a turn at f0.
    auto second = graphTestBand (0.0, 2000.0, 1.0);
    response.xdesign (4, &second, 1);

    for (double f : graphTestFrequencies)
        EXPECT_NEAR (graphTestMagnitudeAt (response, f), 0.0, 1e-9) << f;

    response.xresponseAt (500.0, m, p);
    EXPECT_GT (p, 0.0);
    EXPECT_LT (p, graphTestPi / 2.0);
    response.xresponseAt (2000.0, m, p);
    // The absolute value is taken because a lag near pi may be reported on the other side of the
    // wrap, close to -pi.
    EXPECT_GT (std::fabs (p), 2.5);
}

TEST (XGraphFilterResponseTest, HighestSlopeUsesFourSectionsAndBandsAdd)
{
    XGraphFilterResponse response;
    auto pass = graphTestPassBand (1000.0, 7, 1);
    response.xdesign (6, &pass, 1);
    EXPECT_EQ (response.xgetSectionCount(), 4);

    // Two +6 dB peaks an octave apart add in dB at each centre.
    const XGraphFilterResponse::XBandValues bands[] = { graphTestBand (6.0, 1000.0, 1.0), graphTestBand (6.0, 4000.0, 1.0) };
    // The second design replaces the first; if the low-pass sections stayed, the level at 1000 Hz
    // would be too low.
    response.xdesign (0, bands, 2);

    // Multiplying the complex responses adds their dB values. The expected level lies slightly
    // above 6 dB, because the skirt of the 4000 Hz peak still lifts 1000 Hz a little.
    const Complex expected = graphTestPeak (6.0, 1000.0, 1.0).at (1000.0, 48000.0) * graphTestPeak (6.0, 4000.0, 1.0).at (1000.0, 48000.0);
    EXPECT_NEAR (graphTestMagnitudeAt (response, 1000.0), graphTestDb (expected), graphTestDbTolerance);
}

//==============================================================================
namespace
{
    /** A Kaiser-windowed sinc low pass designed from scratch in double
        precision, and its response. */
    double graphTestKaiserLowPassDb (int taps, double cutoff, double f)
    {
        const double beta = 12.265;
        // The centre tap, 2047 for 4095 taps. The number of taps must be odd, so that a tap falls
        // on the centre and the test for it below is right.
        const double M = (taps - 1) / 2.0;
        Complex sum (0.0, 0.0);

        for (int n = 0; n < taps; ++n)
        {
            // Runs from -1 at the first tap to 1 at the last. The window is 1 in the middle and
            // falls to 1 over the Bessel value of beta at both ends.
            const double r = (n - M) / M;
            const double window = std::cyl_bessel_i (0.0, beta * std::sqrt (1.0 - r * r)) / std::cyl_bessel_i (0.0, beta);
            const double wc = 2.0 * graphTestPi * cutoff / 48000.0;
            // The middle tap would be 0 / 0 and takes the limit of the sinc instead, wc / pi.
            const double ideal = n == (int) M ? wc / graphTestPi : std::sin (wc * (n - M)) / (graphTestPi * (n - M));
            // Sums the Fourier transform directly, with one rotation per tap, so the reference
            // does not depend on any evaluation method of the unit.
            sum += ideal * window * std::polar (1.0, -2.0 * graphTestPi * f / 48000.0 * n);
        }

        return graphTestDb (sum);
    }

    XGraphFilterResponse::XFIRValues graphTestFIR (int taps, bool highPass, double hpFrequency, bool lowPass, double lpFrequency)
    {
        XGraphFilterResponse::XFIRValues values;
        values.designedTaps = taps;
        values.highPassEnable = highPass;
        values.highPassFrequency = hpFrequency;
        values.lowPassEnable = lowPass;
        values.lowPassFrequency = lpFrequency;
        return values;
    }

    // The accessor is static, so the coefficients do not belong to the response object. Copying
    // them lets a test compare several designs after the later ones have run.
    std::vector<float> graphTestFIRCoefficients (const XGraphFilterResponse::XFIRValues& values)
    {
        XGraphFilterResponse response;
        // Type 8 computes the taps from the corners; type 9, used further down, takes them from a
        // data block.
        response.xdesignFIR (8, values);
        const float* c = XGraphFilterResponse::xgetFIRCoefficients();
        return std::vector<float> (c, c + response.xgetFIRTaps());
    }
}

TEST (XGraphFilterResponseTest, DesignedFIRMatchesAKaiserWindowedSinc)
{
    XGraphFilterResponse response;
    response.xdesignFIR (8, graphTestFIR (4095, false, 20.0, true, 1000.0));
    ASSERT_EQ (response.xgetFIRTaps(), 4095);

    // A windowed sinc passes half the amplitude at its cut-off: 20 log10 (0.5) = -6.021 dB.
    EXPECT_NEAR (graphTestMagnitudeAt (response, 1000.0), -6.021, graphTestDbTolerance);

    // 990 and 1010 Hz lie on the steep edge, where a small shift of the corner shows up as a large
    // difference in dB.
    for (double f : { 200.0, 900.0, 990.0, 1000.0, 1010.0 })
        EXPECT_NEAR (graphTestMagnitudeAt (response, f), graphTestKaiserLowPassDb (4095, 1000.0, f), 0.02) << f;

    // The stop band is at the floor of single precision, far below any gain range.
    EXPECT_LT (graphTestMagnitudeAt (response, 1100.0), -100.0);

    // Whole hertz: 20.7 Hz is evaluated as 20 Hz.
    double m1, p1, m2, p2;
    response.xresponseAt (20.7, m1, p1);
    response.xresponseAt (20.0, m2, p2);
    EXPECT_EQ (m1, m2);
    EXPECT_EQ (p1, p2);
}

TEST (XGraphFilterResponseTest, DesignedFIRCornersHaveAFloorByLength)
{
    // asked lies below the floor and must give the same filter as the floor itself.
    struct Case { const char* name; int taps; bool highPass; double asked; double floor; };

    const Case cases[] =
    {
        { "127 taps high pass", 127, true, 300.0, 1200.0 },
        { "127 taps low pass", 127, false, 300.0, 607.0 },
        { "4095 taps high pass", 4095, true, 10.0, 26.0 },
        { "4095 taps low pass", 4095, false, 10.0, 26.0 },
    };

    for (const auto& c : cases)
    {
        const auto below = graphTestFIRCoefficients (graphTestFIR (c.taps, c.highPass, c.asked, ! c.highPass, c.asked));
        const auto atFloor = graphTestFIRCoefficients (graphTestFIR (c.taps, c.highPass, c.floor, ! c.highPass, c.floor));
        // Five hertz higher must already change the taps. Together with the equality below, this
        // pins the limit to less than 5 Hz from the listed figure; equality alone would also hold
        // if the real floor were much higher.
        const auto above = graphTestFIRCoefficients (graphTestFIR (c.taps, c.highPass, c.floor + 5.0, ! c.highPass, c.floor + 5.0));
        EXPECT_EQ (below, atFloor) << c.name;
        EXPECT_NE (above, atFloor) << c.name;
    }

    // A band pass whose low-pass corner is not above the high-pass corner is silent.
    XGraphFilterResponse response;
    response.xdesignFIR (8, graphTestFIR (511, true, 5000.0, true, 3000.0));

    // A response of exactly zero is reported as -80 dB. It is a value for silence, not a limit for
    // small levels, as the check below -100 dB in the Kaiser test shows.
    for (double f : graphTestFrequencies)
        EXPECT_EQ (graphTestMagnitudeAt (response, f), -80.0);

    // Neither enabled: a unit impulse passes everything.
    response.xdesignFIR (8, graphTestFIR (511, false, 100.0, false, 100.0));
    EXPECT_NEAR (graphTestMagnitudeAt (response, 1234.0), 0.0, 1e-6);
}

TEST (XGraphFilterResponseTest, CustomFIRReadsBigEndianFloatsAndPadsWithZeros)
{
    XGraphFilterResponse response;
    XGraphFilterResponse::XFIRValues values;
    values.designedTaps = 127;
    response.xdesignFIR (9, values);
    // The custom type reports 128 taps for a designed length of 127, whereas the designed type
    // keeps an odd length such as 4095.
    EXPECT_EQ (response.xgetFIRTaps(), 128);

    for (double f : graphTestFrequencies)
        EXPECT_EQ (graphTestMagnitudeAt (response, f), -80.0) << "empty block at " << f;

    // 0.5 (3F 00 00 00) then a NaN (7F C0 00 00), which counts as 0.
    const unsigned char data[] = { 0x3F, 0x00, 0x00, 0x00, 0x7F, 0xC0, 0x00, 0x00, 0x01 };
    values.coefficientData = data;
    // Nine bytes make two whole floats; the ninth does not complete a third and must not disturb
    // the result.
    values.coefficientSize = sizeof (data);
    response.xdesignFIR (9, values);

    EXPECT_EQ (XGraphFilterResponse::xgetFIRCoefficients()[0], 0.5f);
    EXPECT_EQ (XGraphFilterResponse::xgetFIRCoefficients()[1], 0.0f);
    // A single tap of 0.5 with zeros after it has no frequency dependence, so 5000 Hz stands for
    // the whole curve at -6.02 dB. A NaN let through would spoil every sum.
    EXPECT_NEAR (graphTestMagnitudeAt (response, 5000.0), 20.0 * std::log10 (0.5), 1e-4);

    // A block longer than the register is cut to it.
    std::vector<unsigned char> huge ((size_t) (XGraphFilterResponse::C_firRegisterSize + 10) * 4, 0x3F);
    values.coefficientData = huge.data();
    values.coefficientSize = huge.size();
    values.designedTaps = 100000;
    response.xdesignFIR (9, values);
    // Both the block, ten floats too long, and the requested 100000 taps exceed the register; the
    // length stops at 4096.
    EXPECT_EQ (response.xgetFIRTaps(), 4096);
}

//==============================================================================
TEST (XGraphFilterResponseTest, CombinedCurvesAddAndAreLimitedNotWrapped)
{
    // One column for each outcome: a plain sum, a sum above the upper limit, one below the lower
    // limit, and a NaN.
    constexpr int width = 4;
    const double m1[width] = { 1.0, 30.0, -50.0, std::nan ("") };
    const double m2[width] = { 2.0, 30.0, -50.0, 0.0 };
    const double p1[width] = { 1.0, 2.0, -2.0, 0.0 };
    const double p2[width] = { 1.0, 2.0, -2.0, 0.0 };
    const double* magnitudes[] = { m1, m2 };
    const double* phases[] = { p1, p2 };
    double finalMagnitude[width], finalPhase[width];

    XGraphFilterResponse::xcombine (magnitudes, phases, 2, width, 40.0, -40.0, finalMagnitude, finalPhase);

    EXPECT_EQ (finalMagnitude[0], 3.0);
    EXPECT_EQ (finalMagnitude[1], 40.0);
    EXPECT_EQ (finalMagnitude[2], -40.0);
    // NaN plus 0 is still NaN, and it has to end at the lower limit so that it can be drawn.
    EXPECT_EQ (finalMagnitude[3], -40.0);
    EXPECT_EQ (finalPhase[0], 2.0);
    // 2 + 2 = 4 is held at the limit. Wrapping would have given 4 - 6.283 = -2.283 and a jump in
    // the drawn curve.
    EXPECT_EQ (finalPhase[1], 3.1415998935699463);
    EXPECT_EQ (finalPhase[2], -3.1415998935699463);

    // One curve alone is its own final curve.
    XGraphFilterResponse::xcombine (magnitudes + 1, phases + 1, 1, width, 40.0, -40.0, finalMagnitude, finalPhase);
    // The offset of 1 picks the second curve, whose 30.0 lies within the limits and passes
    // unchanged.
    EXPECT_EQ (finalMagnitude[1], 30.0);
    EXPECT_EQ (finalPhase[0], 1.0);
}

TEST (XGraphFilterResponseTest, PlotFrequenciesSpanThreeDecadesFrom20Hz)
{
    EXPECT_EQ (XGraphFilterResponse::xplotFrequency (0, 450), 20.0);
    EXPECT_NEAR (XGraphFilterResponse::xplotFrequency (150, 450), 200.0, 1e-9);
    // A decade takes a third of the width, here 150 columns. 20 kHz would fall on column 450, one
    // past the last, so column 449 shows about 19695 Hz.
    EXPECT_NEAR (XGraphFilterResponse::xplotFrequency (449, 450), 20000.0 * std::pow (10.0, -1.0 / 150.0), 1e-6);
    // Narrower than three columns still has a decade of one column.
    EXPECT_EQ (XGraphFilterResponse::xplotFrequency (1, 2), 200.0);
}

TEST (XGraphFilterResponseTest, BandShapesDrawTheirOwnCurvesAtTheBandsQ)
{
    using Shape = XGraphFilterResponse::Shape;
    const double q = 2.0;
    // A Q of 2 corresponds to about 0.714 octaves.
    const double octaves = XGraphFilterResponse::xoctavesFromQ (q);
    EXPECT_NEAR (XGraphFilterResponse::xqFromOctaves (octaves), q, 1e-12);
    EXPECT_NEAR (XGraphFilterResponse::xoctavesFromQ (std::sqrt (2.0)), 1.0, 1e-12);

    // The -3 dB points of a band pass of Q at f0 * (sqrt (1 + 1 / 4Q^2) +- 1 / 2Q).
    const double half = 1.0 / (2.0 * q), root = std::sqrt (1.0 + half * half);
    struct Point { double frequency, magnitude, tolerance; };
    struct Case { const char* name; int type; Shape shape; double gain; std::vector<Point> points; };
    // For Q = 2, half is 0.25 and root about 1.031, so the band-pass edges lie near 781 and 1281
    // Hz, 500 Hz apart, which is f0 / Q. The full notch is measured at 990 Hz, because an ideal
    // one falls without limit at its centre.
    const Case cases[] = {
        { "band pass", 4, Shape::bandPass, 6.0,
          { { 1000.0, 6.0, 1e-6 }, { 1000.0 * (root + half), 3.0, 0.05 }, { 1000.0 * (root - half), 3.0, 0.05 } } },
        { "notch of 30 dB", 4, Shape::notch, -30.0,
          { { 1000.0, -30.0, 1e-6 }, { 100.0, 0.0, 0.02 }, { 10000.0, 0.0, 0.05 } } },
        { "full notch", 0, Shape::notch, 0.0, { { 990.0, -30.0, 3.0 }, { 100.0, 0.0, 0.02 } } },
        { "high shelf band", 0, Shape::highShelf, 6.0, { { 20000.0, 6.0, 0.2 }, { 20.0, 0.0, 0.01 } } },
        { "low shelf band", 0, Shape::lowShelf, -6.0, { { 20.0, -6.0, 0.1 }, { 20000.0, 0.0, 0.01 } } },
        { "bell", 4, Shape::bell, 15.0, { { 1000.0, 15.0, 1e-6 } } },
    };

    for (const auto& c : cases)
    {
        auto band = graphTestBand (c.gain, 1000.0, octaves);
        // The shape decides the curve, not the type alone: type 4 has a flat magnitude in the
        // all-pass test, yet here it draws a bell of 15 dB.
        band.shape = c.shape;
        XGraphFilterResponse response;
        response.xdesign (c.type, &band, 1);

        for (const auto& p : c.points)
            EXPECT_NEAR (graphTestMagnitudeAt (response, p.frequency), p.magnitude, p.tolerance) << c.name << " at " << p.frequency;
    }

    // The widest Q the modules take (0.10) is drawn as set, not at 4 octaves.
    auto wide = graphTestBand (12.0, 1000.0, XGraphFilterResponse::xoctavesFromQ (0.1));
    auto four = graphTestBand (12.0, 1000.0, 4.0);
    XGraphFilterResponse a, b;
    a.xdesign (0, &wide, 1);
    b.xdesign (0, &four, 1);
    // A Q of 0.1 is about 6.67 octaves. If it were limited to 4, both curves would coincide; the
    // wider one must be more than 1 dB higher a decade below the centre.
    EXPECT_GT (graphTestMagnitudeAt (a, 100.0), graphTestMagnitudeAt (b, 100.0) + 1.0);
}

TEST (XGraphFilterResponseTest, DesignedFIRTakesItsWindow)
{
    using Window = XGraphFilterResponse::Window;
    const double pi = 3.141592653589793;
    const int T = 127, h = T / 2;
    const double fB = 5000.0;

    // Each function takes the angle 2 pi k / (T - 1), which is 0 at the first tap and pi at the
    // centre, where all four windows reach 1.
    struct Case { Window window; double (*at) (double x); };
    const Case cases[] = {
        { Window::rectangular, [] (double) { return 1.0; } },
        { Window::hann,        [] (double x) { return 0.5 - 0.5 * std::cos (x); } },
        { Window::hamming,     [] (double x) { return 0.54 - 0.46 * std::cos (x); } },
        { Window::blackman,    [] (double x) { return 0.42 - 0.5 * std::cos (x) + 0.08 * std::cos (2.0 * x); } },
    };

    for (const auto& c : cases)
    {
        auto values = graphTestFIR (T, false, 20.0, true, fB);
        // The Kaiser test leaves this field alone, so a Kaiser window is what a design gets by
        // default.
        values.window = c.window;
        const auto taps = graphTestFIRCoefficients (values);
        ASSERT_GE (taps.size(), (size_t) T);

        // A windowed sinc, symmetric about its centre of 2 fB / 48000.
        for (int n = 0; n < T; ++n)
        {
            // Folds the second half onto the first: tap 126 is compared with the value for 0, tap
            // 64 with that for 62. That checks the symmetry along with the values.
            const int k = n <= h ? n : T - 1 - n;
            const double u = (k - h) * pi;
            // The centre tap is the limit of the sinc, 10000 / 48000 = 0.2083, since u is 0 there.
            const double sinc = k == h ? 2.0 * fB / 48000.0 : std::sin (2.0 * fB / 48000.0 * u) / u;
            EXPECT_NEAR (taps[(size_t) n], sinc * c.at (2.0 * pi * k / (T - 1)), 1e-6) << n;
        }
    }

    // Half the amplitude at the cut-off, whatever the window.
    for (auto window : { Window::hann, Window::blackman })
    {
        auto values = graphTestFIR (4095, false, 20.0, true, 1000.0);
        values.window = window;
        XGraphFilterResponse response;
        response.xdesignFIR (8, values);
        EXPECT_NEAR (graphTestMagnitudeAt (response, 1000.0), -6.02, 0.05);
    }
}
