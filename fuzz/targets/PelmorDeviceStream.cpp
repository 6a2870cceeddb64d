// What Pelmor devices send, as the service reads it: a TCP byte stream cut into
// frames in pieces of varying size, and each frame read as a heartbeat, as a
// device-information answer and, for its first segment's data, as a preset
// directory.
//
// Input: one byte for the size of the pieces the stream arrives in (1 to 256),
// then the stream.

#include "XFuzzTarget.h"

#include <network/pelmor/XPelmorFrameAssembler.h>
#include <network/pelmor/XPelmorMessage.h>
#include <network/pelmor/service/XPelmorDeviceInfoReader.h>
#include <network/pelmor/service/XPelmorHeartBeat.h>
#include <network/pelmor/service/XPelmorPresetDirectory.h>

#include <cstring>
#include <memory>

namespace
{
    const char* const localMacText = "02-AA-00-00-00-01";

    void readFrame (const unsigned char* bytes, juce::uint32 length)
    {
        const juce::MemoryBlock localMac (localMacText, std::strlen (localMacText));

        {
            XPelmorStringMessage message;

            if (message.XinterpretMessageBuffer (bytes, length))
            {
                XPelmorHeartBeat heartBeat;

                if (XPelmorHeartBeat::Xread (message, localMac, heartBeat) == XPelmorHeartBeat::XACCEPTED)
                    XfuzzCheck (heartBeat.deviceID != 0 && heartBeat.ip.isNotEmpty(), "an accepted heartbeat names its device");
            }
        }

        {
            XPelmorStringMessage message;

            if (message.XinterpretMessageBuffer (bytes, length))
            {
                XPelmorDeviceID identity;
                const auto result = XPelmorDeviceInfoReader::Xread (message, localMac, identity);

                if (result.complete)
                    XfuzzCheck (result.destinationMatched, "a counted answer was meant for this station");
            }
        }

        XPelmorBinaryMessage binary;

        if (! binary.XinterpretMessageBuffer (bytes, length))
            return;

        const unsigned char* target = nullptr;
        const unsigned char* data = nullptr;
        juce::uint32 targetLength = 0, dataLength = 0;

        if (! binary.XinterpretNextSegment (target, targetLength, data, dataLength) || data == nullptr)
            return;

        // An exact-size copy, so a read past the records is caught.
        std::unique_ptr<unsigned char[]> records (new unsigned char[juce::jmax ((juce::uint32) 1, dataLength)]);
        std::memcpy (records.get(), data, dataLength);

        juce::uint8 present[XPelmorPresetDirectory::C_presetCount];
        int sizes[XPelmorPresetDirectory::C_presetCount];
        juce::String texts[XPelmorPresetDirectory::C_presetCount], hashes[XPelmorPresetDirectory::C_presetCount];
        XPelmorPresetDirectory::Xreset (present, sizes, texts, hashes);
        const int entered = XPelmorPresetDirectory::Xread (records.get(), dataLength, present, sizes, texts, hashes);
        XfuzzCheck (entered >= 0 && entered <= (int) (dataLength / XPelmorPresetDirectory::C_recordSize),
                    "only whole records are entered");

        for (int i = 0; i < XPelmorPresetDirectory::C_presetCount; ++i)
            XfuzzCheck (present[i] == XPelmorPresetDirectory::C_absent || sizes[i] != 0, "a present preset has a size");
    }
}

KAVREL_FUZZ_TARGET (PelmorDeviceStream)
{
    XFuzzScope scope;
    XFuzzInput input (data, size);

    const size_t piece = (size_t) input.takeByte() + 1;
    const auto stream = input.takeRest();
    const auto* bytes = static_cast<const unsigned char*> (stream.getData());

    // A small limit, so that the refusal of long frames is reached too.
    XPelmorFrameAssembler assembler (4096);
    juce::MemoryBlock frame;
    juce::uint32 length = 0;

    for (size_t at = 0; at < stream.getSize(); at += piece)
    {
        if (! assembler.Xappend (bytes + at, juce::jmin (piece, stream.getSize() - at)))
            return 0;

        for (;;)
        {
            const auto result = assembler.XnextFrame (frame, length);

            if (result == XPelmorFrameAssembler::XOVERFLOW)
                return 0;

            if (result == XPelmorFrameAssembler::XNO_FRAME)
                break;

            const auto* f = static_cast<const unsigned char*> (frame.getData());
            XfuzzCheck (length >= 2 && length <= frame.getSize() && f[0] == 0x1B && f[length - 1] == 0x0D,
                        "a frame runs from ESC to CR");

            // An exact-size copy, so a read past the frame's end is caught.
            std::unique_ptr<unsigned char[]> copy (new unsigned char[length]);
            std::memcpy (copy.get(), f, length);
            readFrame (copy.get(), length);
        }
    }

    return 0;
}
