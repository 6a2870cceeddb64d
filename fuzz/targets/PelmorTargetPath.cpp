// The target paths of Pelmor frames: the lookup of a path in the system target
// table and the parser of the "[start end total]" range of file targets.
//
// Input: the path bytes.

#include "XFuzzTarget.h"

#include <network/pelmor/XPelmorMessage.h>

#include <cstring>
#include <memory>

KAVREL_FUZZ_TARGET (PelmorTargetPath)
{
    XFuzzScope scope;

    // An exact-size copy, so a read past the path's end is caught.
    std::unique_ptr<unsigned char[]> path (new unsigned char[juce::jmax ((size_t) 1, size)]);

    if (size > 0)
        std::memcpy (path.get(), data, size);

    const auto length = (juce::uint32) size;
    juce::int64 hash = 0;
    const auto id = XPelmorMessage::XdetermineTargetID (path.get(), length, hash);

    if (id != PELMOR_TARGET_NOT_FOUND)
    {
        const auto pathLength = std::strlen (XPelmorMessage::C_systemTarget[id]);
        XfuzzCheck (pathLength <= size && std::memcmp (path.get(), XPelmorMessage::C_systemTarget[id], pathLength) == 0
                        && (pathLength == size || path[pathLength] == 0),
                    "a path found in the table is that row's path");
    }

    juce::uint32 bracket = 0;
    juce::Array<unsigned int> values;

    if (XPelmorMessage::XinterpretFileTargetInfo (path.get(), length, bracket, values))
    {
        XfuzzCheck (values.size() == 3, "a valid range has three numbers");
        XfuzzCheck (bracket < length && path[bracket] == '[', "the bracket position points at a bracket");
        XfuzzCheck (values[0] < values[1] && values[1] <= values[2]
                        && values[1] - values[0] <= XPelmorMessage::C_maximumFileChunk,
                    "a valid range is ordered and at most one chunk");
    }
    else
    {
        XfuzzCheck (bracket <= length, "the bracket position stays inside the path");
    }

    return 0;
}
