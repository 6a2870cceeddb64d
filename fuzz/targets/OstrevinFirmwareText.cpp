// Second-family USB firmware image texts chosen by the user: the trailer names
// the model, and the model texts are written into the image's records before
// it is sent.
//
// Input: an option byte, the first and the second model text (each ended by a
// line feed), then the image text. Option bit 0 replaces the record count of
// the trailer by the one that fits the text, so that the fuzzer reaches the
// rewrite of the records more often than a random trailer would allow.

#include "XFuzzTarget.h"
#include "XFuzzFirmware.h"

#include <base/utilities/XUtility.h>

KAVREL_FUZZ_TARGET (OstrevinFirmwareText)
{
    XFuzzScope scope;
    XFuzzInput input (data, size);

    const auto options = input.takeByte();
    const auto firstText = input.takeUntil ('\n');
    const auto secondText = input.takeUntil ('\n');
    const auto image = input.takeRest();

    // The reader gets a buffer of exactly the image's size, as from the file.
    const auto length = (juce::uint32) image.getSize();
    std::unique_ptr<juce::uint8[]> text (new juce::uint8[juce::jmax ((size_t) 1, image.getSize())]);

    if (image.getSize() > 0)
        std::memcpy (text.get(), image.getData(), image.getSize());

    juce::uint32 recordCount = 0, recordLength = 0, modelHigh = 0, modelLow = 0;

    if (! XUtility::XgetOstrevinFirmwareInfo (text.get(), length, recordCount, recordLength, modelHigh, modelLow))
        return 0;

    if ((options & 1) != 0 && recordLength > 0)
        recordCount = (length - 14) / recordLength;

    XUtility::XinsertModelStringIntoOstrevinFirmware (text.get(), recordCount, recordLength, length,
                                                      juce::String::fromUTF8 (static_cast<const char*> (firstText.getData()), (int) firstText.getSize()),
                                                      juce::String::fromUTF8 (static_cast<const char*> (secondText.getData()), (int) secondText.getSize()));
    XfuzzTouchBytes (text.get(), length);
    return 0;
}
