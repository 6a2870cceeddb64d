// What a Pelmor processor answers for its current values: "target:value"
// pairs separated by ";" and ended by a carriage return, with text values of
// "/CTL" and "/D_B" targets running to a zero byte. Checked: the walk ends,
// every pair handed on has a target and its text lies inside the buffer, and
// each target is decoded as the proxy decodes it. The proxy's kept targets
// (twice over, so the second walk finds them again) decode each target as a
// fresh decode does, and a value handed on in place is the value's text.

#include "XFuzzTarget.h"

#include <base/parameters/XDSPKavrelParameterID.h>
#include <base/utilities/XUTF8Text.h>
#include <base/utilities/XUtility.h>
#include <proxy/pelmor/XPelmorCurrentValueTargets.h>
#include <proxy/pelmor/XPelmorDSPDeviceProxy.h>

#include <cstring>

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

    XPelmorCurrentValueTargets kept;

    for (int round = 0; round < 2; ++round)
    {
        juce::uint32 position = 0, targetLength = 0, dataLength = 0;
        const unsigned char* target = nullptr;
        const unsigned char* value = nullptr;

        while (position < size
               && XUtility::XobtainNextTargetDataPairFromBuffer (data, (juce::uint32) size, position, target, targetLength, value, dataLength))
        {
            if (target == nullptr || targetLength == 0)
                continue;

            XDSPKavrelParameterID fresh;
            fresh.dspType = 1;
            fresh.XsetDevicePhysicalID (1);
            const bool decodes = fresh.XdecodeParameterFromControlString (XUTF8Text::XrepairedText (target, targetLength));
            fresh.XsetDevicePhysicalID (1);
            auto* found = kept.XfindOrDecode (1, target, targetLength).parameter;

            XfuzzCheck ((found != nullptr) == decodes, "a kept target decodes otherwise than a fresh one");
            XfuzzCheck (found == nullptr || found->XgenerateProxyKey() == fresh.XregenerateProxyKey(), "a kept target has another key");

            if (const auto* text = kept.XterminatedValue (value, dataLength))
                XfuzzCheck (std::strlen (text) == (value != nullptr ? dataLength : 0)
                              && juce::String::fromUTF8 (text) == (value != nullptr ? XUTF8Text::XrepairedText (value, dataLength) : juce::String()),
                            "a value in place differs from its text");
        }
    }

    return 0;
}
