// The custom FIR coefficient block of a graph control (big-endian floats, as
// the module stores and the device reports them) read into the coefficient
// register and evaluated, with the designed FIR whose corners come from the
// same bytes.
//
// Input: a length byte (the designed length, 1 to 4096 times 16), a flag
// byte (bit 0 high pass, bit 1 low pass), then the coefficient block.

#include "XFuzzTarget.h"

#include <gui/controls/graph/XGraphFilterResponse.h>

#include <cmath>

KAVREL_FUZZ_TARGET (GraphFIRCoefficients)
{
    XFuzzInput input (data, size);

    XGraphFilterResponse::XFIRValues values;
    values.designedTaps = ((int) input.takeByte() + 1) * 16 - 1;
    const int flags = input.takeByte();
    values.highPassEnable = (flags & 1) != 0;
    values.lowPassEnable = (flags & 2) != 0;

    const auto rest = input.takeRest();
    values.coefficientData = static_cast<const unsigned char*> (rest.getData());
    values.coefficientSize = rest.getSize();
    values.highPassFrequency = rest.getSize() > 0 ? 20.0 + (double) static_cast<const unsigned char*> (rest.getData())[0] * 50.0 : 20.0;
    values.lowPassFrequency = 20000.0 - values.highPassFrequency;

    for (int type : { 8, 9 })
    {
        XGraphFilterResponse response;
        response.xdesignFIR (type, values);
        XfuzzCheck (response.xgetFIRTaps() >= 1 && response.xgetFIRTaps() <= XGraphFilterResponse::C_firRegisterSize,
                    "a FIR longer than its register");

        double magnitude[8], phase[8];
        response.xplot (8, magnitude, phase);

        for (int x = 0; x < 8; ++x)
            XfuzzCheck (! std::isnan (magnitude[x]) && ! std::isnan (phase[x]), "a curve point that is not a number");
    }

    return 0;
}
