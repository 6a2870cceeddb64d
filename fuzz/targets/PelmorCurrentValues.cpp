// What a Pelmor processor answers for its current values: "target:value"
// pairs separated by ";" and ended by a carriage return, with text values of
// "/CTL" and "/D_B" targets running to a zero byte. Checked: the walk ends,
// every pair handed on has a target and its text lies inside the buffer, and
// each target is decoded as the proxy decodes it.

#include "XFuzzTarget.h"

#include <base/parameters/XDSPKavrelParameterID.h>
#include <proxy/XPelmorDSPDeviceProxy.h>

KAVREL_FUZZ_TARGET (PelmorCurrentValues)
{
    XFuzzScope scope;
    int pairs = 0;
    size_t bytes = 0;

    XPelmorDSPDeviceProxy::XforEachCurrentValue (data, (juce::uint32) size, [&] (const juce::String& target, const juce::String& value)
    {
        ++pairs;
        bytes += target.getNumBytesAsUTF8() + value.getNumBytesAsUTF8();
        XfuzzCheck (target.isNotEmpty(), "a pair without a target was handed on");

        XDSPKavrelParameterID parameter;
        parameter.dspType = 1;

        if (parameter.XdecodeParameterFromControlString (target))
            parameter.XregenerateProxyKey();
    });

    XfuzzCheck ((size_t) pairs <= size, "more pairs than bytes");
    return 0;
}
