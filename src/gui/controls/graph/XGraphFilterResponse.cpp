/*
 * Builds digital filters from band or FIR settings and works out their magnitude in decibels and
 * phase in radians for drawing. A design call, xdesign or xdesignFIR, comes first and sets the
 * kind that xresponseAt switches on; xplot then samples that response per pixel, and xcombine sums
 * several such curves into one. IIR designs are kept in the object as second-order sections, but
 * FIR taps live in one register shared by all objects, so a FIR curve has to be read before
 * another object designs its own. Both design calls reset the output settings, so xsetOutput must
 * follow them.
 */
#include "XGraphFilterResponse.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

// The stored prototypes are the ones the devices' own displays were matched
// against; they are data, not recomputed, so that the curves agree to the digit.
const double XGraphFilterResponse::C_butCoefGain[8] =
{
    0.5, 0.29289321881345, 0.16666666666667, 0.09398085143379,
    0.05278640450004, 0.02958822363866, 0.01656529381997, 0.00926728558409
};

const double XGraphFilterResponse::C_butCoefBiquad[128] =
{
    0, 0, 0, 1,   0, 0, 0, 0,   0, 0, 0, 0,   0, 0, 0, 0,
    -0.17157287525381, 0, 1, 2,   0, 0, 0, 0,   0, 0, 0, 0,   0, 0, 0, 0,
    0, 0, 0, 0.99999355358615,   -0.33333333333333, 0, 1.00000644645541, 2.00000644641385,   0, 0, 0, 0,   0, 0, 0, 0,
    -0.03956612989658, 0, 1.00022093312721, 2.0002209087228,   -0.44646269217169, 0, 0.99977911567345, 1.9997790912772,
        0, 0, 0, 0,   0, 0, 0, 0,
    0, 0, 0, 0.99909115029337,   -0.10557280900008, 0, 1.00147283669477, 2.001472008539,
        -0.52786404500042, 0, 0.99943766799426, 1.99943684116763,   0, 0, 0, 0,
    -0.017332380121, 0, 1.00547998758214, 2.0054699997854,   -0.17157287525381, 0, 0.99999448865228, 1.99998454322776,
        -0.58879070648086, 0, 0.9945553603536, 1.99454545698684,   0, 0, 0, 0,
    0, 0, 0, 1.0073742906477,   -0.05209508360169, 0, 1.00918143375029, 2.00912727891265,
        -0.23191411347962, 0, 0.99671821350378, 1.99666455600004,   -0.63596380597559, 0, 0.98688714181414, 1.98683387443961,
    -0.00970055653526, 0, 1.00014639027911, 2.00026829614123,   -0.09201921045557, 0, 1.01573592035324, 2.01561191281211,
        -0.28570215445541, 0, 0.99985362335448, 1.99973173916826,   -0.67351367771599, 0, 0.98450787035941, 1.98438805187841
};

const double XGraphFilterResponse::C_besCoefGain[8] =
{
    0.5, 0.26794919243112, 0.14494659203348, 0.07863751918265,
    0.04271674025391, 0.02321932371665, 0.01262600649202, 0.00686731185442
};

// Same layout as the Butterworth table, so xaddPrototype serves both; only the pointer and the
// gain differ.
const double XGraphFilterResponse::C_besCoefBiquad[128] =
{
    0, 0, 0, 1,   0, 0, 0, 0,   0, 0, 0, 0,   0, 0, 0, 0,
    -0.07179676972449, 0, 1, 2,   0, 0, 0, 0,   0, 0, 0, 0,   0, 0, 0, 0,
    0, 0.03007827187305, 0, 1.00000387857164,   -0.16062275450442, -0.03490952675204, 0.9999961214434, 1.99999612142836,
        0, 0, 0, 0,   0, 0, 0, 0,
    -0.0222795566903, 0.05836254016518, 0.99999998669674, 2.0000000077272,
        -0.23480373352421, -0.07049567021299, 1.00000001330326, 1.99999999227281,   0, 0, 0, 0,   0, 0, 0, 0,
    0, 0.03818330354992, 0, 0.99932690480944,   -0.06016006273788, 0.04351669452695, 1.00108953360396, 2.00108908055799,
        -0.29545636012909, -0.10247915491313, 0.99958446768532, 1.99958401463258,   0, 0, 0, 0,
    -0.01160061056321, 0.07528031736186, 1.00000634204414, 2.00001695033541,
        -0.1001958707308, 0.02504569644997, 1.00325914082033, 2.00324850500353,
        -0.3456200289754, -0.13054861015659, 0.99674512527084, 1.99673454466106,   0, 0, 0, 0,
    0, 0.04194497687261, 0, 0.99362893173158,   -0.03240015043829, 0.0671414669925, 1.01164767940731, 2.01160608144291,
        -0.13854757195486, 0.00588148495324, 1.00282009654651, 2.00277886316429,
        -0.38776582275944, -0.15514175112202, 0.99202691028051, 1.99198612366122,
    -0.00766516845325, 0.08319248506883, 1.00021142677972, 2.00033343603152,
        -0.05695654049672, 0.05600881542157, 1.01574443759679, 2.01561979262407,
        -0.17416444795019, -0.01287740938279, 0.99978869164355, 1.99966667404518,
        -0.42370748844835, -0.17679082911154, 0.98449953476383, 1.98438009729923
};

// Lowest corner in Hz that a FIR length can hold, indexed by length / 50 - 1. Longer filters
// resolve lower corners, so the values never rise along the table.
const int XGraphFilterResponse::C_nFIRFreqLimit[83] =
{
    2400, 1200, 800, 500, 400, 350, 335, 325, 265, 250, 210, 180, 170, 160, 155, 140, 135, 125, 115, 110,
    105, 103, 100, 97, 93, 90, 87, 86, 84, 82, 80, 78, 76, 74, 74, 74, 72, 72, 70, 68,
    66, 64, 62, 60, 58, 56, 54, 52, 50, 50, 48, 46, 44, 43, 41, 41, 40, 39, 38, 38,
    38, 37, 36, 36, 35, 34, 33, 32, 32, 32, 30, 29, 29, 28, 28, 28, 28, 28, 27, 26,
    26, 26, 26
};

namespace
{
    // One register for every graph in the process, so that a FIR design of
    // 4096 taps allocates nothing; only ever used on the message thread.
    float graphFilterFIRRegister[XGraphFilterResponse::C_firRegisterSize];

    // The device firmware's rounded constants, kept so the curves match its own.
    constexpr double graphFilterOmega48k = 0.0001309;      // 2 pi / 48000
    constexpr double graphFilterHalfOmega48k = 6.545e-05;  // pi / 48000
    constexpr double graphFilterOmega96k = 6.545e-05;      // 2 pi / 96000
    // The pass filters' frequency transform is exact: a high pass is designed
    // as a low pass at 48 kHz - f0, where the firmware's rounded pi / 96000
    // (3.273e-05) moved the corner by 7 Hz, a tenth of an 80 Hz high pass.
    constexpr double graphFilterHalfOmega96k = 3.141592653589793 / 96000.0;
    constexpr double graphFilterPi = 3.141592653589793;
    constexpr double graphFilterQuarterPi = 3.141592653589793 / 4.0;
    constexpr double graphFilterFIRTwoPi = 6.2831854820251465;
    // Tied to the beta below: if one changes without the other, the window no longer rises to 1 at
    // its centre, where xdesignFIR writes a plain 1.
    constexpr float graphFilterKaiserScale = 4.0942792e-05f;   // 1 / I0 (12.265)
    constexpr float graphFilterKaiserBeta = 12.265f;
    constexpr float graphFilterFIRPi = 3.1415927f;

    // Designs beyond the graph types, for the band shapes.
    constexpr int graphFilterNotchForm = 100;
    constexpr int graphFilterBandPassForm = 101;

    double graphFilterClamp (double v, double low, double high) noexcept
    {
        // NaN takes the low end rather than travelling into the maths.
        return v >= low ? (v <= high ? v : high) : low;
    }

    // Abramowitz and Stegun 9.8.1 and 9.8.2, in single precision as the device does it.
    float graphFilterBesselI0 (float x) noexcept
    {
        const float ax = std::fabs (x);

        // The Kaiser design needs both branches: its argument runs from 0 at the window's edge to
        // nearly 12.265 next to the centre.
        if (ax < 3.75f)
        {
            const float y = (x / 3.75f) * (x / 3.75f);
            return 1.0f + y * (3.5156229f + y * (3.0899425f + y * (1.2067492f + y * (0.2659732f
                        + y * (0.0360768f + y * 0.0045813f)))));
        }

        const float y = 3.75f / ax;
        return (std::exp (ax) / std::sqrt (ax))
             * (0.3989423f + y * (0.01328592f + y * (0.00225319f + y * (-0.00157565f + y * (0.00916281f
                + y * (-0.02057706f + y * (0.02635537f + y * (-0.01647633f + y * 0.00392377f))))))));
    }

    float graphFilterReadBigEndianFloat (const unsigned char* p) noexcept
    {
        // Assembled byte by byte, so the result does not depend on the host's byte order: 3F 80 00
        // 00 gives 1.0. The caller guarantees four readable bytes at p.
        const std::uint32_t bits = ((std::uint32_t) p[0] << 24) | ((std::uint32_t) p[1] << 16)
                                 | ((std::uint32_t) p[2] << 8) | (std::uint32_t) p[3];
        float value;
        // Copying the bits is the defined way to reinterpret them; a pointer cast would break the
        // aliasing rules.
        std::memcpy (&value, &bits, sizeof (value));
        // A broken coefficient must not turn the whole curve into NaN.
        return std::isfinite (value) ? value : 0.0f;
    }
}

//==============================================================================
double XGraphFilterResponse::xplotFrequency (int x, int width) noexcept
{
    // A third of the width is one decade from 20 Hz: at width 301 a decade is 100 pixels, so x =
    // 100 is 200 Hz and x = 300 is 20 kHz. The lower bound of 1 prevents a division by zero for
    // widths under 3.
    const int decade = std::max (1, width / 3);
    return 20.0 * std::pow (10.0, (double) x / (double) decade);
}

double XGraphFilterResponse::xgraphicEQBandwidth (int bandCount) noexcept
{
    // Widths in octaves; a count other than 15 or 10 gets the third-octave width.
    switch (bandCount)
    {
        case 15:  return 0.66;
        case 10:  return 1.0;
        default:  return 0.33;
    }
}

double XGraphFilterResponse::xoctavesFromQ (double q) noexcept
{
    // The inverse of Q = 2^(N/2) / (2^N - 1), the width the band designs take.
    if (! (q > 0.0))
        return 8.0;

    // Q's formula rearranges to sinh (N ln 2 / 2) = 1 / (2 Q), which is solved here for N. Q =
    // 1.414 gives 1 octave, Q = 0.1 about 6.67.
    return 2.0 * std::asinh (1.0 / (2.0 * q)) / std::log (2.0);
}

double XGraphFilterResponse::xqFromOctaves (double octaves) noexcept
{
    // The lower bound matters: at 0 octaves the denominator 2^n - 1 would be zero. One octave
    // gives 1.414.
    const double n = graphFilterClamp (octaves, 0.01, 8.0);
    return std::pow (2.0, n / 2.0) / (std::pow (2.0, n) - 1.0);
}

const float* XGraphFilterResponse::xgetFIRCoefficients() noexcept
{
    // The pointer stays valid, but its contents are those of the last FIR design made by any
    // object.
    return graphFilterFIRRegister;
}

//==============================================================================
void XGraphFilterResponse::xsetOutput (double levelDb, bool inverted, bool muted) noexcept
{
    // Only stored here; xresponseAt applies them, so changing them needs no new design.
    outputLevel = levelDb;
    outputInverted = inverted;
    outputMuted = muted;
}

void XGraphFilterResponse::xdesign (int graphType, const XBandValues* bands, int count)
{
    // Starting from flat means each early return below leaves a valid 0 dB curve rather than the
    // previous design.
    kind = Kind::flat;
    sectionCount = 0;
    taps = 0;
    xsetOutput (0.0, false, false);

    if (bands == nullptr || count < 1)
        return;

    // A band adds at most one section, so this limit keeps the loop within the section array.
    count = std::min (count, (int) C_maxSections);

    // Pass filters use the first band alone and are designed for 96 kHz; the kind tells
    // xresponseAt to convert frequency to angle at that rate.
    if (graphType == 5 || graphType == 6)
    {
        kind = Kind::iir96k;
        xdesignPass (graphType, bands[0]);
        return;
    }

    if (graphType < 0 || graphType > 7)
        return;

    kind = Kind::iir48k;

    // The full count is handed on, bypassed bands included, so bypassing one graphic equaliser
    // band does not change the width of the others.
    for (int i = 0; i < count; ++i)
        if (bands[i].bypass != 1)
            xdesignBand (graphType, bands[i], count);
}

void XGraphFilterResponse::xaddSection (double b0, double b1, double b2, double a0, double a1, double a2)
{
    if (sectionCount >= C_maxSections)
        return;

    // Dividing by a0 makes the leading denominator term 1, which xsectionResponse takes for
    // granted and which is why a0 is not stored.
    sections[(size_t) sectionCount++] = { b0 / a0, b1 / a0, b2 / a0, a1 / a0, a2 / a0 };
}

void XGraphFilterResponse::xdesignBand (int graphType, const XBandValues& band, int bandCount)
{
    // A band's own shape (a band equaliser's band type, a band filter's kind)
    // decides its design; without one its graph type does.
    int form = graphType;

    switch (band.shape)
    {
        case Shape::bell:       form = 0; break;
        case Shape::highShelf:  form = 1; break;
        case Shape::lowShelf:   form = 2; break;
        case Shape::notch:      form = graphFilterNotchForm; break;
        case Shape::bandPass:   form = graphFilterBandPassForm; break;
        case Shape::own:        break;
    }

    // The remaining forms take a gain of 0, so a value left in the band cannot affect them.
    const bool hasGain = form <= 2 || form == 7 || form == graphFilterNotchForm || form == graphFilterBandPassForm;
    const double g = hasGain ? band.gain : 0.0;
    double f0 = graphFilterClamp (band.frequency, 20.0, 20000.0);
    // Down to 8 octaves, so that the widest Q the modules take (0.10) is drawn as set.
    double n = graphFilterClamp (band.bandwidth, 0.01, 8.0);

    if (graphType == 3)
    {
        // The angle is the module's 0-179.9 degrees; it places the 90-degree point.
        const double angle = graphFilterClamp (band.angle, 0.0, C_maxAllPassAngle);
        // At angle 0 the tangent is 0 and the quotient below has no value, so the point goes to
        // the top of the range. A larger tangent moves it down in frequency.
        const double t = std::tan (angle * C_phaseLimit / 360.0);
        f0 = t > 0.0 ? graphFilterClamp (band.frequency / t, 20.0, 20000.0) : 20000.0;
    }
    else if (graphType == 7)
    {
        n = xgraphicEQBandwidth (bandCount);
    }

    // A is the square root of the linear gain: +12 dB gives A = 1.995 and A * A = 3.98. The bell
    // uses the square, the shelves use A itself.
    const double A = std::pow (10.0, g / 40.0);
    const double w0 = f0 * graphFilterOmega48k;
    const double sinW = std::sin (w0);
    const double cosW = std::cos (w0);
    const double Q = std::pow (2.0, n / 2.0) / (std::pow (2.0, n) - 1.0);

    switch (form)
    {
        case graphFilterNotchForm:
        {
            // One minus a band pass scaled to reach the depth at the centre (a
            // full notch without one), so the width is the Q's at any depth.
            const double alpha = sinW / (2.0 * Q);
            // Numerator and denominator differ only in their alpha terms, so d is the linear gain
            // at the centre: -20 dB gives 0.1. A gain of 0 or more gives d = 0, the full notch.
            const double d = g < 0.0 ? std::pow (10.0, g / 20.0) : 0.0;
            xaddSection (1.0 + d * alpha, -2.0 * cosW, 1.0 - d * alpha, 1.0 + alpha, -2.0 * cosW, 1.0 - alpha);
            break;
        }

        case graphFilterBandPassForm:
        {
            // Unity at the centre, then the band's gain.
            const double alpha = sinW / (2.0 * Q);
            const double G = std::pow (10.0, g / 20.0);
            xaddSection (G * alpha, 0.0, -G * alpha, 1.0 + alpha, -2.0 * cosW, 1.0 - alpha);
            break;
        }

        case 0:
        case 7:
        {
            // Half the corner's angle, so the tangent stays finite: the 20 kHz limit on f0 keeps
            // it below the pole at 24 kHz.
            const double K = std::tan (f0 * graphFilterHalfOmega48k);
            const double V = A * A;
            const double K2 = K * K;

            // A boost widens the numerator by V and a cut widens the denominator by 1 / V. That
            // makes +6 dB and -6 dB with the same Q exact inverses, and their curves cancel when
            // summed.
            if (V >= 1.0)
                xaddSection (1.0 + V * K / Q + K2, 2.0 * (K2 - 1.0), 1.0 - V * K / Q + K2,
                             1.0 + K / Q + K2, 2.0 * (K2 - 1.0), 1.0 - K / Q + K2);
            else
                xaddSection (1.0 + K / Q + K2, 2.0 * (K2 - 1.0), 1.0 - K / Q + K2,
                             1.0 + K / (V * Q) + K2, 2.0 * (K2 - 1.0), 1.0 - K / (V * Q) + K2);
            break;
        }

        case 1:
        {
            // The response is 1 at 0 Hz and A * A at the top, so +6 dB (A = 1.4125) reaches 1.995.
            // At 0 dB A is 1, numerator and denominator become equal and the curve is flat.
            const double B = (std::sqrt (A) / Q) * sinW;
            xaddSection (A * ((A + 1.0) + (A - 1.0) * cosW + B), -2.0 * A * ((A - 1.0) + (A + 1.0) * cosW),
                         A * ((A + 1.0) + (A - 1.0) * cosW - B),
                         (A + 1.0) - (A - 1.0) * cosW + B, 2.0 * ((A - 1.0) - (A + 1.0) * cosW),
                         (A + 1.0) - (A - 1.0) * cosW - B);
            break;
        }

        case 2:
        {
            // The high shelf with the signs of its cosine terms mirrored: the gain A * A is
            // reached at 0 Hz and the top stays at 1.
            const double B = (std::sqrt (A) / Q) * sinW;
            xaddSection (A * ((A + 1.0) - (A - 1.0) * cosW + B), 2.0 * A * ((A - 1.0) - (A + 1.0) * cosW),
                         A * ((A + 1.0) - (A - 1.0) * cosW - B),
                         (A + 1.0) + (A - 1.0) * cosW + B, -2.0 * ((A - 1.0) + (A + 1.0) * cosW),
                         (A + 1.0) + (A - 1.0) * cosW - B);
            break;
        }

        case 3:
        {
            // First-order all pass: the numerator is the denominator reversed, so the magnitude
            // stays at 0 dB and only the phase moves, by a quarter turn at w0.
            const double c = sinW / std::tan ((w0 + 1.5708) / 2.0) - cosW;
            xaddSection (c, 1.0, 0.0, 1.0, c, 0.0);
            break;
        }

        case 4:
        {
            const double u = f0 / 19200.0 + 0.001;
            double r = (1.0 - u) + u * std::log10 (Q + 0.5) / 1.86;
            // The upper bound keeps the poles inside the unit circle. The reversed coefficients
            // below again leave the magnitude at 0 dB; a larger r makes the phase turn more
            // sharply around f0.
            r = std::min (std::max (r, 1.0 - u), 0.999999);
            xaddSection (r * r, -2.0 * r * cosW, 1.0, 1.0, -2.0 * r * cosW, r * r);
            break;
        }

        default:
            break;
    }
}

void XGraphFilterResponse::xdesignPass (int graphType, const XBandValues& band)
{
    // No section is added in this case, and an empty cascade evaluates to 0 dB and zero phase.
    if (band.bypass == 1 || band.filterType < 1)
        return;

    const bool highPass = graphType == 5;
    const double f0 = graphFilterClamp (band.frequency, 20.0, 20000.0);
    // An 80 Hz high pass is designed as a 47920 Hz low pass; xaddPrototype then mirrors the
    // spectrum, which brings the corner back to 80 Hz.
    const double shifted = highPass ? 48000.0 - f0 : f0;
    const double x = shifted * graphFilterHalfOmega96k;
    // Coefficient of the transform that moves the prototype's corner, which lies at 24 kHz. For a
    // corner there x is pi / 4, alpha is 0 and the prototype is used as stored.
    const double alpha = std::sin (graphFilterQuarterPi - x) / std::sin (graphFilterQuarterPi + x);
    // A slope s stands for order s + 1, and the limit keeps the table lookups within their eight
    // rows.
    const int s = std::clamp (band.slope, 0, 7);

    if (band.filterType == 2)
    {
        // Linkwitz-Riley: a Butterworth of half the order, cascaded with itself.
        const int order = s / 2 + 1;
        // Each pass is 3 dB down at the corner, so the pair is 6 dB down there. Slopes 2 and 3
        // both give order 2, used twice.
        xaddPrototype (C_butCoefBiquad + (order - 1) * 16, C_butCoefGain[order - 1], order, highPass, alpha);
        xaddPrototype (C_butCoefBiquad + (order - 1) * 16, C_butCoefGain[order - 1], order, highPass, alpha);
    }
    else if (band.filterType == 1)
    {
        xaddPrototype (C_butCoefBiquad + s * 16, C_butCoefGain[s], s + 1, highPass, alpha);
    }
    else
    {
        xaddPrototype (C_besCoefBiquad + s * 16, C_besCoefGain[s], s + 1, highPass, alpha);
    }
}

void XGraphFilterResponse::xaddPrototype (const double* prototype, double gain, int order, bool highPass, double alpha)
{
    const double alpha2 = alpha * alpha;
    // Order 3 needs two sections, one of first and one of second order; order 4 needs two of
    // second order.
    const int sectionsInOrder = (order + 1) / 2;
    const double sign = highPass ? -1.0 : 1.0;

    for (int k = 0; k < sectionsInOrder && sectionCount < C_maxSections; ++k)
    {
        const double* c = prototype + k * 4;
        // The sections multiply, so the gain of the whole filter is applied just once, on the
        // first.
        const double g = k == 0 ? gain : 1.0;
        XSection section {};

        // An odd order's row opens with its first-order section, where only c[1] and c[3] count;
        // the second-order terms stay 0.
        if (k == 0 && (order % 2) == 1)
        {
            const double d0 = 1.0 + c[1] * alpha;
            const double d1 = -c[1] - alpha;
            const double e0 = 1.0 - c[3] * alpha;
            const double e1 = c[3] - alpha;
            section = { g * e0 / d0, g * e1 / d0, 0.0, d1 / d0, 0.0 };
        }
        else
        {
            const double d0 = 1.0 + c[1] * alpha - c[0] * alpha2;
            const double d1 = -(2.0 * alpha + c[1] * (1.0 + alpha2) - 2.0 * c[0] * alpha);
            const double d2 = alpha2 + c[1] * alpha - c[0];
            const double e0 = 1.0 - c[3] * alpha + c[2] * alpha2;
            const double e1 = c[3] * (1.0 + alpha2) - 2.0 * alpha - 2.0 * c[2] * alpha;
            const double e2 = alpha2 - c[3] * alpha + c[2];
            section = { g * e0 / d0, g * e1 / d0, g * e2 / d0, d1 / d0, d2 / d0 };
        }

        // Negating the odd coefficients replaces z by -z, which swaps 0 Hz and 48 kHz and so turns
        // the low pass into a high pass.
        section.b1 *= sign;
        section.a1 *= sign;
        sections[(size_t) sectionCount++] = section;
    }
}

//==============================================================================
void XGraphFilterResponse::xdesignFIR (int graphType, const XFIRValues& values)
{
    xsetOutput (0.0, false, false);
    kind = Kind::fir;
    sectionCount = 0;
    float* c = graphFilterFIRRegister;
    // The margin leaves room for the additional tap that graph type 9 adds below.
    const int designed = std::clamp (values.designedTaps, 1, C_firRegisterSize - 7);

    if (graphType == 9)
    {
        taps = std::min (designed + 1, (int) C_firRegisterSize);
        // Cleared first, so data shorter than the filter leaves zeros and not taps of an earlier
        // design.
        std::fill (c, c + C_firRegisterSize, 0.0f);

        // The size is in bytes and only whole floats are read: 10 bytes give two coefficients.
        const std::size_t available = values.coefficientData != nullptr ? values.coefficientSize / 4 : 0;
        const std::size_t count = std::min (available, (std::size_t) C_firRegisterSize);

        for (std::size_t k = 0; k < count; ++k)
            c[k] = graphFilterReadBigEndianFloat (values.coefficientData + k * 4);

        return;
    }

    if (graphType != 8)
    {
        kind = Kind::flat;
        taps = 0;
        return;
    }

    const int T = designed;
    taps = T;
    // A length of 127 gives q = 2 and a limit of 1200 Hz. The high pass corner is then at least
    // 1200 Hz and the low pass corner at least 607 Hz, from 0.50625 * 1200 cut to a whole number.
    const int q = std::clamp (T / 50, 1, 83);
    const float limit = (float) C_nFIRFreqLimit[q - 1];
    const float fA = std::max ((float) values.highPassFrequency, limit);
    const float fB = std::max ((float) values.lowPassFrequency, (float) (int) (((q - 1) * 0.5 / 80.0 + 0.5) * limit));
    const bool lowPass = values.lowPassEnable;
    const bool highPass = values.highPassEnable;

    if (! lowPass && ! highPass)
    {
        // With neither filter on, a single tap of 1 passes the signal unchanged: 0 dB and no phase
        // shift. Clearing T taps is enough, as xfirResponse reads no further.
        std::fill (c, c + T, 0.0f);
        c[0] = 1.0f;
        return;
    }

    if (T < 3)
    {
        // Too short to window; the shortest designed length is 127.
        std::fill (c, c + T, 0.0f);
        return;
    }

    const float M = (float) (T - 1) * 0.5f;
    const int h = T / 2;

    c[h] = 1.0f;

    if (values.window == Window::kaiser)
    {
        // At the edge r is -1, so the Bessel argument is 0 and I0 (0) = 1 leaves just the scale.
        c[0] = graphFilterKaiserScale;

        for (int n = 1; n < h; ++n)
        {
            const float r = ((float) n - M) * 2.0f / (float) (T - 1);
            c[n] = graphFilterBesselI0 (graphFilterKaiserBeta * std::sqrt (1.0f - r * r)) * graphFilterKaiserScale;
        }
    }
    else
    {
        // The cosine windows are 1 at the centre, as the Kaiser window is.
        for (int n = 0; n < h; ++n)
        {
            const double x = 2.0 * 3.141592653589793 * n / (T - 1);

            switch (values.window)
            {
                case Window::hann:         c[n] = (float) (0.5 - 0.5 * std::cos (x)); break;
                case Window::hamming:      c[n] = (float) (0.54 - 0.46 * std::cos (x)); break;
                case Window::blackman:     c[n] = (float) (0.42 - 0.5 * std::cos (x) + 0.08 * std::cos (2.0 * x)); break;
                case Window::rectangular:
                // The Kaiser window was handled by the branch above; it is listed to complete the
                // switch.
                case Window::kaiser:       c[n] = 1.0f; break;
            }
        }
    }

    auto mirror = [c, T, h]
    {
        for (int k = 0; k < h; ++k)
            c[T - 1 - k] = c[k];
    };

    // Angle from the filter's middle. For an odd length it would be 0 at the centre tap, where the
    // sine quotients become 0 / 0, so that tap is written separately with their limit.
    auto u = [M] (int n) { return ((float) n - M) * graphFilterFIRPi; };

    if (lowPass && highPass)
    {
        // Tested after the limits were applied, so corners that were in order as entered can still
        // meet here. All taps zero plots as -80 dB.
        if (fB <= fA)
        {
            std::fill (c, c + T, 0.0f);
            return;
        }

        c[0] = c[0] * (fB - fA) / 48000.0f;

        // 2 cos (a) sin (b) equals sin (a + b) - sin (a - b), so this is a low pass at fB minus a
        // low pass at fA.
        for (int n = 1; n < h; ++n)
            c[n] = 2.0f * std::cos ((fA + fB) / 48000.0f * u (n)) * std::sin ((fB - fA) / 48000.0f * u (n)) / u (n) * c[n];

        mirror();
        c[h] = 2.0f * (fB - fA) / 48000.0f * c[h];
    }
    else if (lowPass)
    {
        for (int n = 0; n < h; ++n)
            c[n] = std::sin (2.0f * fB / 48000.0f * u (n)) / u (n) * c[n];

        mirror();
        c[h] = 2.0f * fB / 48000.0f * c[h];
    }
    else
    {
        for (int n = 0; n < h; ++n)
            c[n] = -std::sin (2.0f * fA / 48000.0f * u (n)) / u (n) * c[n];

        mirror();
        // A high pass is a centred impulse minus a low pass: the other taps are negated and the
        // centre is one minus the low pass's. At 1200 Hz that is 1 - 0.05 = 0.95.
        c[h] = (1.0f - 2.0f * fA / 48000.0f) * c[h];
    }
}

//==============================================================================
void XGraphFilterResponse::xsectionResponse (double w, double& magnitude, double& phase) const
{
    // Numerator and denominator are both evaluated multiplied by z squared, which cancels in their
    // quotient. Results are added to the arguments, so the caller must set them to zero first, as
    // xresponseAt does.
    const double cosW = std::cos (w);
    const double sinW = std::sin (w);
    const double cos2W = cosW * cosW - sinW * sinW;
    const double sin2W = 2.0 * sinW * cosW;

    for (int i = 0; i < sectionCount; ++i)
    {
        const auto& s = sections[(size_t) i];
        const double nr = s.b0 * cos2W + s.b1 * cosW + s.b2;
        const double ni = s.b0 * sin2W + s.b1 * sinW;
        const double dr = cos2W + s.a1 * cosW + s.a2;
        const double di = sin2W + s.a1 * sinW;

        magnitude += 20.0 * std::log10 (std::sqrt ((nr * nr + ni * ni) / (dr * dr + di * di)));
        // This is the denominator's angle minus the numerator's, so a lag counts as positive, the
        // same sign xfirResponse gives. Each section contributes within plus or minus pi, and the
        // sum is not wrapped.
        phase += std::atan2 (nr * di - dr * ni, nr * dr + ni * di);
    }
}

void XGraphFilterResponse::xfirResponse (double frequency, double& magnitude, double& phase) const
{
    // The frequency is cut to whole hertz, so neighbouring pixels at the low end can share one
    // value: 20.0 and 20.9 both evaluate at 20.
    const double w = std::trunc (frequency) * graphFilterFIRTwoPi / 48000.0;
    const float* c = graphFilterFIRRegister;

    // sin (k w) and cos (k w) by rotation, re-anchored every block so the
    // rounding of 4096 rotations stays far below what the curve shows.
    constexpr int block = 256;
    const double stepCos = std::cos (w);
    const double stepSin = std::sin (w);
    double S = 0.0, C = 0.0;

    for (int start = 0; start < taps; start += block)
    {
        double rc = std::cos (start * w);
        double rs = std::sin (start * w);
        const int end = std::min (taps, start + block);

        for (int k = start; k < end; ++k)
        {
            S += c[k] * rs;
            C += c[k] * rc;
            const double nc = rc * stepCos - rs * stepSin;
            rs = rs * stepCos + rc * stepSin;
            rc = nc;
        }
    }

    const double power = S * S + C * C;
    // All-zero taps would give the logarithm of zero, so they get a fixed floor instead.
    magnitude = power == 0.0 ? -80.0 : (double) (float) (10.0 * std::log10 (power));
    phase = (double) (float) std::atan2 (S, C);
}

void XGraphFilterResponse::xresponseAt (double frequency, double& magnitude, double& phase) const
{
    magnitude = 0.0;
    phase = 0.0;

    // The rate is chosen by kind: 1000 Hz is 0.1309 radians per sample at 48 kHz but 0.06545 at 96
    // kHz. Using the wrong one would shift the curve by an octave.
    switch (kind)
    {
        case Kind::iir48k:  xsectionResponse (frequency * graphFilterOmega48k, magnitude, phase); break;
        case Kind::iir96k:  xsectionResponse (frequency * graphFilterOmega96k, magnitude, phase); break;
        case Kind::fir:     xfirResponse (frequency, magnitude, phase); break;
        case Kind::flat:    break;
    }

    // Muting replaces the magnitude, level included, while the phase is still the filter's.
    magnitude = outputMuted ? C_mutedMagnitude : magnitude + outputLevel;

    if (outputInverted)
        phase += graphFilterPi;
}

void XGraphFilterResponse::xplot (int width, double* magnitude, double* phase) const
{
    for (int x = 0; x < width; ++x)
    {
        double m, p;
        xresponseAt (xplotFrequency (x, width), m, p);

        // Either array may be null when only the other curve is wanted; one that is given must
        // hold width values.
        if (magnitude != nullptr)  magnitude[x] = m;
        if (phase != nullptr)      phase[x] = p;
    }
}

//==============================================================================
void XGraphFilterResponse::xcombine (const double* const* magnitudes, const double* const* phases, int count, int width,
                                     double gainMax, double gainMin, double* finalMagnitude, double* finalPhase)
{
    if (width < 1 || finalMagnitude == nullptr || finalPhase == nullptr)
        return;

    for (int x = 0; x < width; ++x)
    {
        // Decibels and phases add where filters are in series. A null entry contributes nothing,
        // but both pointer arrays must themselves hold count entries.
        double m = 0.0, p = 0.0;

        for (int t = 0; t < count; ++t)
        {
            if (magnitudes[t] != nullptr)  m += magnitudes[t][x];
            if (phases[t] != nullptr)      p += phases[t][x];
        }

        // This has to come before the limits: NaN fails both comparisons below and would pass
        // through them. It can arise when infinities of opposite sign are summed.
        if (std::isnan (m))
            m = gainMin;

        if (std::isnan (p))
            p = 0.0;

        // With limits of 18 and -18 dB, curves of +12 and +10 dB are drawn at 18, and the minus
        // infinity of a full notch at -18. The phase is held at its limit in the same way, not
        // wrapped round.
        finalMagnitude[x] = m > gainMax ? gainMax : (m < gainMin ? gainMin : m);
        finalPhase[x] = p > C_phaseLimit ? C_phaseLimit : (p < -C_phaseLimit ? -C_phaseLimit : p);
    }
}
