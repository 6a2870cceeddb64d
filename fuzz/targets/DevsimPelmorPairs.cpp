// The device simulator's reader of Pelmor value texts: the parameter section
// of an uploaded netlist and the value text of an uploaded preset, which a
// device runs as its current values. Targets with a "/CTL" or "/D_B" prefix
// take their value up to a zero byte.
//
// Input: the text.

#include "XFuzzTarget.h"

#include <pelmor/XDevsimPelmorDevice.h>

KAVREL_FUZZ_TARGET (DevsimPelmorPairs)
{
    const auto pairs = XDevsimPelmorDevice::pairsOf (data, size);
    std::size_t bytes = 0;

    for (const auto& [target, value] : pairs)
    {
        XfuzzCheck (! target.empty() && target[0] == '/', "a target begins with a slash");
        bytes += target.size() + value.size() + 2;
    }

    XfuzzCheck (bytes <= size + 2 * pairs.size(), "the pairs hold no more than the text");

    // What was read is written back in the device's own form and read again alike.
    XDevsimPelmorDevice device (0, 0x7F000002u);
    device.currentValues = pairs;
    const auto text = device.currentValueText();
    XfuzzCheck (XDevsimPelmorDevice::pairsOf (text.data(), text.size()).size() <= pairs.size(), "a written text reads back");
    return 0;
}
