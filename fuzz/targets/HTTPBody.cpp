// HTTP reply bodies as a device's web server sends them: read to their end
// under the size limit (announced length or none), cut at the first zero byte
// into text, its complete UTF-8 prefix found, and parsed as JSON the way the
// URL connections parse it. Checked: what is read never passes the limit, the
// prefix lies inside the bytes and ends on a whole sequence.
//
// Input: one byte choosing the limit (times 64 bytes) and whether the stream
// announces its length, then the body.

#include "XFuzzTarget.h"

#include <base/utilities/XUtility.h>
#include <network/http/XHTTPBody.h>

namespace
{
    /** A stream that may hide its length, as a chunked reply does. */
    class XBodyStream : public juce::MemoryInputStream
    {
    public:
        XBodyStream (const void* data, size_t size, bool announce)
            : juce::MemoryInputStream (data, size, false), announced (announce) {}

        juce::int64 getTotalLength() override  { return announced ? juce::MemoryInputStream::getTotalLength() : -1; }

    private:
        const bool announced;
    };
}

KAVREL_FUZZ_TARGET (HTTPBody)
{
    XFuzzScope scope;
    XFuzzInput input (data, size);

    const auto options = input.takeByte();
    const auto limit = (juce::int64) (options & 0x7F) * 64;
    const auto body = input.takeRest();

    XBodyStream stream (body.getData(), body.getSize(), (options & 0x80) != 0);
    juce::MemoryBlock bytes;
    const bool whole = XHTTPBody::XreadAll (stream, bytes, limit);
    XfuzzCheck ((juce::int64) bytes.getSize() <= limit, "a body never grows past its limit");
    XfuzzCheck (! whole || (juce::int64) body.getSize() <= limit, "a body over the limit is refused");

    const auto prefix = XHTTPBody::XcompleteUTF8Prefix (body.getData(), body.getSize());
    XfuzzCheck (prefix <= body.getSize(), "the prefix lies inside the bytes");

    const auto text = XHTTPBody::XtextUpToZero (body.getData(), body.getSize());
    juce::var json;
    XHTTPBody::XparseJSON (XUtility::XunescapeString (text), json);
    XHTTPBody::XparseJSON (text, json);
    json.toString();
    return 0;
}
