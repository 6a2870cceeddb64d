// The first bytes of a picture file as a drawing reads them for its format
// and pixel size: PNG, GIF and JPEG headers, cut short or not. The header
// reader must stay inside the bytes and answer a size only for a format it
// recognised.
//
// Input: the picture file's bytes.

#include "XFuzzTarget.h"

#include <model/drawing/XPictureHeader.h>

#include <cstring>

KAVREL_FUZZ_TARGET (PictureHeader)
{
    XFuzzScope scope;

    // An exact-size copy, so a read past the end is caught by the sanitizer.
    juce::HeapBlock<std::uint8_t> copy (size);

    if (size > 0)
        std::memcpy (copy.get(), data, size);

    const auto header = XPictureHeader::XreadHeader (size > 0 ? copy.get() : nullptr, size);

    XfuzzCheck (header.width >= 0 && header.height >= 0, "a negative picture size");
    XfuzzCheck (header.format != XPictureHeader::XUNKNOWN || (header.width == 0 && header.height == 0),
                "a size for a picture of unknown format");
    XfuzzCheck (header.XhasSize() == (header.width > 0), "a picture of one dimension");
    return 0;
}
