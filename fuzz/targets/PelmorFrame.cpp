// Pelmor frames as devices send them over TCP and UDP: the command, the message
// ID and every segment are read, each target is looked up and parsed as a file
// range, and each segment's data is written into a new frame of the same kind
// and read back, which must give the same target and data.
//
// Input: one byte choosing the reader (numeric, string or binary, modulo 3),
// then the frame.

#include "XFuzzTarget.h"

#include <network/pelmor/XPelmorMessage.h>

#include <cstring>
#include <memory>
#include <vector>

namespace
{
    std::unique_ptr<XPelmorMessage> makeMessage (int kind)
    {
        if (kind == PELMOR_KIND_NUMERIC)  return std::make_unique<XPelmorNumericMessage>();
        if (kind == PELMOR_KIND_STRING)   return std::make_unique<XPelmorStringMessage>();
        return std::make_unique<XPelmorBinaryMessage>();
    }

    using Bytes = std::vector<unsigned char>;

    /** One segment written alone into a fresh frame of command, then read back. */
    void checkRoundTrip (int kind, KavrelPelmorCommandID command, const Bytes& target, const Bytes& data)
    {
        auto writer = makeMessage (kind);

        // A reader may meet a frame of another kind's command, which its class
        // cannot write; a path with a zero byte is refused by the writer.
        if (! writer->XinitializeMessage (command) || std::memchr (target.data(), 0, target.size()) != nullptr)
            return;

        const auto added = writer->XaddSegment (command, target.data(), (juce::uint32) target.size(),
                                                data.data(), (juce::uint32) data.size());
        XfuzzCheck (added == 1, "a segment read from a frame can be written again");

        auto reader = makeMessage (kind);
        XfuzzCheck (reader->XinterpretMessageBuffer (writer->XgetMessageBuffer(), writer->XgetMessageLength()),
                    "a written frame reads back");
        XfuzzCheck (reader->XgetCommandID() == command, "the command survives");

        const unsigned char* t = nullptr;
        const unsigned char* d = nullptr;
        juce::uint32 tl = 0, dl = 0;
        XfuzzCheck (reader->XinterpretNextSegment (t, tl, d, dl), "the written segment reads back");
        XfuzzCheck (Bytes (t, t + tl) == target, "the target survives");
        XfuzzCheck ((d == nullptr ? Bytes() : Bytes (d, d + dl)) == data, "the data survives");
        XfuzzCheck (! reader->XinterpretNextSegment (t, tl, d, dl), "no segment is invented");
    }
}

KAVREL_FUZZ_TARGET (PelmorFrame)
{
    XFuzzScope scope;
    XFuzzInput input (data, size);

    const int kind = input.takeByte() % 3;
    const auto frame = input.takeRest();

    // An exact-size copy, so a read past the frame's end is caught.
    std::unique_ptr<unsigned char[]> bytes (new unsigned char[juce::jmax ((size_t) 1, frame.getSize())]);

    if (! frame.isEmpty())
        std::memcpy (bytes.get(), frame.getData(), frame.getSize());

    auto message = makeMessage (kind);

    if (! message->XinterpretMessageBuffer (bytes.get(), (juce::uint32) frame.getSize()))
        return 0;

    const auto command = message->XgetCommandID();
    XfuzzCheck (command > PELMOR_COMMAND_NONE && command < PELMOR_COMMAND_COUNT, "an attached frame has a command");

    const unsigned char* target = nullptr;
    const unsigned char* segmentData = nullptr;
    juce::uint32 targetLength = 0, dataLength = 0;

    while (message->XinterpretNextSegment (target, targetLength, segmentData, dataLength))
    {
        XfuzzCheck (targetLength >= 1 && target[0] == '/', "a target starts with its slash");

        juce::int64 hash = 0;
        const auto id = XPelmorMessage::XdetermineTargetID (target, targetLength, hash);
        XfuzzCheck (id >= 0 && id <= PELMOR_TARGET_NOT_FOUND, "a target ID is a row or not found");

        juce::uint32 bracket = 0;
        juce::Array<unsigned int> values;
        XPelmorMessage::XinterpretFileTargetInfo (target, targetLength, bracket, values);

        checkRoundTrip (kind, command, Bytes (target, target + targetLength),
                        segmentData == nullptr ? Bytes() : Bytes (segmentData, segmentData + dataLength));
    }

    XfuzzCheck (message->XgetReadPosition() <= frame.getSize(), "the walk stays inside the frame");
    return 0;
}
