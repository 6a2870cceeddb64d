// Files the user loads into DSP modules: FIR filter coefficients (text) and
// echo-canceller configurations (bytes), and the signature check of signed
// files.
//
// Input: an option byte (the FIR filter's tap limit, 1 to 256, times 16),
// then the file.

#include "XFuzzTarget.h"
#include "XFuzzFirmware.h"

#include <base/utilities/XUtility.h>

KAVREL_FUZZ_TARGET (FilterCoefficientFile)
{
    XFuzzScope scope;
    XFuzzInput input (data, size);

    const int maxTaps = ((int) input.takeByte() + 1) * 16;
    const auto file = XFuzzScope::writeDataFile ("coefficients.txt", input.takeRest());

    juce::MemoryBlock block;
    juce::String errorText;

    if (XUtility::XloadFIRCoefficientFromFile (file, block, maxTaps, errorText))
    {
        XfuzzCheck (block.getSize() % 4 == 0 && block.getSize() <= (size_t) maxTaps * 4,
                    "more coefficients than taps, or a partial one");
        XfuzzTouchBytes (block.getData(), block.getSize());
    }

    juce::MemoryBlock config;

    if (XUtility::XloadAECADIConfigFromFile (file, config, errorText))
        XfuzzTouchBytes (config.getData(), config.getSize());

    unsigned char* raw = nullptr;
    juce::uint32 rawSize = 0;

    if (XUtility::XloadDataFromFile (file.getFullPathName(), &raw, rawSize))
    {
        XfuzzTouchBytes (raw, rawSize);
        delete[] raw;
    }

    XUtility::XvalidateFileSignature (file);
    XUtility::XgenerateFileHashCode (file);
    return 0;
}
