// Ostrevin frames as devices send them over UDP and TCP: the raw accessors,
// then the frame bound to the message class a receiver would use (DSP write,
// multi-write, device information, preset answers, data chunks of every
// maximum, computer-panel data), its checks and every read; then the service's
// UDP receive path on the same bytes. Checked: a frame
// only counts as complete when the bytes hold it, a multi-write within its
// limits reads its entries and nothing outside the input is touched.
//
// Input: one byte choosing the reader (modulo 6), then the frame.

#include "XFuzzTarget.h"

#include <base/identities/XOstrevinDeviceID.h>
#include <base/parameters/XDSPKavrelParameterID.h>
#include <network/ostrevin/XOstrevinCPUDataLoad.h>
#include <network/ostrevin/XOstrevinCPUDeviceInfo.h>
#include <network/ostrevin/XOstrevinCPUPresetInfo.h>
#include <network/ostrevin/XOstrevinDSPMessage.h>
#include <network/ostrevin/XOstrevinService.h>

#include <cstring>
#include <memory>

namespace
{
    juce::uint64 checksumOfAll (const juce::uint8* data, juce::uint32 size)
    {
        juce::uint64 sum = 0;

        for (juce::uint32 i = 0; i < size; ++i)
            sum += data[i];

        return sum;
    }

    void readDSPWrite (juce::uint8* frame, juce::uint32 size)
    {
        XOstrevinDSPWriteMessage m;

        if (! m.XinitializeMessage (frame, size))
            return;

        XDSPKavrelParameterID id;
        juce::int32 value = 0;
        m.XreadDSPParameter (&id, &value);
        id.XregenerateProxyKey();
    }

    void readMultiWrite (juce::uint8* frame, juce::uint32 size, juce::uint32 length)
    {
        XOstrevinDSPMultiWriteMessage m;

        if (! m.XinitializeMessage (frame, size))
            return;

        const auto count = m.Xpayload().count.Xget();
        const bool valid = count <= XOstrevinDSPMultiWritePayload::C_maxEntries
                            && length == XOstrevinDSPMultiWriteMessage::XgetFrameLength (count);

        XDSPKavrelParameterID id;

        for (juce::uint16 i = 0; i < (valid ? count : (juce::uint16) 72); ++i)
        {
            juce::int32 value = 0;
            m.XreadDSPParameter (i, &id, &value);
            id.XregenerateProxyKey();
        }
    }

    void readDeviceInfo (juce::uint8* frame, juce::uint32 size)
    {
        XOstrevinCPUDeviceInfoMessage m;

        if (! m.XinitializeMessage (frame, size))
            return;

        XOstrevinDeviceID identity;
        m.XreadDeviceID (identity);
        XfuzzCheck (identity.deviceIPText.isNotEmpty(), "an identity always has an address text");

        XOstrevinCPUDeviceInfoMessage::XmaskPasswords (frame, size);
    }

    void ostrevinFrameReadPresets (juce::uint8* frame, juce::uint32 size)
    {
        XOstrevinCPUPresetInfoMultiResponseMessage m;

        if (! m.XinitializeMessage (frame, size))
            return;

        juce::uint8 states[70] = {};
        juce::String names[70], texts[70];
        m.XreadPresetInfo (60, states, names, texts);
    }

    template <typename Message>
    void readChunk (juce::uint8* frame, juce::uint32 size)
    {
        Message m;

        if (! m.XinitializeMessage (frame, size))
            return;

        juce::uint16 chunk = 0;
        const juce::uint8* data = nullptr;

        if (m.XgetDataSegmentSizeAndBufferFromMessage (chunk, data))
        {
            XfuzzCheck (chunk <= m.XgetDataLoadPayload()->maxChunkSize, "a chunk stays within its maximum");
            XfuzzCheck (chunk == 0 || (data >= frame && data + chunk <= frame + size), "a chunk lies inside the bytes");
            checksumOfAll (data, chunk);
        }
    }

    void readPCData (juce::uint8* frame, juce::uint32 size)
    {
        XOstrevinCPUPCDataLoadMessage m;

        if (! m.XinitializeMessage (frame, size))
            return;

        juce::uint32 dataSize = 0;
        const juce::uint8* data = nullptr;

        if (m.XgetDataSizeAndBufferFromMessage (dataSize, data))
        {
            XfuzzCheck (dataSize == 0 || (data >= frame && data + dataSize <= frame + size), "the data lies inside the bytes");
            checksumOfAll (data, dataSize);
        }
    }
}

KAVREL_FUZZ_TARGET (OstrevinFrame)
{
    XFuzzScope scope;
    XFuzzInput input (data, size);

    const int reader = input.takeByte() % 6;
    const auto rest = input.takeRest();
    const auto frameSize = (juce::uint32) rest.getSize();

    // An exact-size copy, so a read past the frame's end is caught.
    std::unique_ptr<juce::uint8[]> frame (new juce::uint8[juce::jmax ((juce::uint32) 1, frameSize)]);

    if (frameSize > 0)
        std::memcpy (frame.get(), rest.getData(), frameSize);

    XOstrevinMessage::XgetDeviceID (frame.get(), frameSize);
    XOstrevinMessage::XgetPayloadType (frame.get(), frameSize);
    XOstrevinMessage::XgetResultCode (frame.get(), frameSize);
    XOstrevinCPUMessage::XgetCPUCommand (frame.get(), frameSize);
    XOstrevinCPUMessage::XgetCPUPresetNumber (frame.get(), frameSize);
    XOstrevinCPUMessage::XgetCPUPayloadSequence (frame.get(), frameSize);

    const auto length = XOstrevinMessage::XgetCompleteFrameLength (frame.get(), frameSize);
    XfuzzCheck (length == 0 || (juce::uint64) length + 2 <= frameSize, "a complete frame lies inside the bytes");

    {
        XOstrevinCPUCommandMessage plain;

        if (plain.XinitializeMessage (frame.get(), frameSize))
            plain.XvalidateMessageCRC();
    }

    switch (reader)
    {
        case 0:  readDSPWrite (frame.get(), frameSize); readMultiWrite (frame.get(), frameSize, length); break;
        case 1:  readDeviceInfo (frame.get(), frameSize); break;
        case 2:  ostrevinFrameReadPresets (frame.get(), frameSize); break;
        case 3:  readChunk<XOstrevinCPUPresetLoadMessage> (frame.get(), frameSize); break;
        case 4:  readChunk<XOstrevinCPUZipFirmwareLoadMessage> (frame.get(), frameSize); break;
        default: readPCData (frame.get(), frameSize); break;
    }

    // Last, since binding writes into the bytes: the service's receive path,
    // as a UDP server hands it a datagram. Without its clients it sends
    // nothing; listeners it has none.
    {
        juce::MemoryBlock datagram (frame.get(), frameSize);
        unsigned char status = 0;
        XOstrevinService::XgetInstance()->XudpMessageHandler (datagram, frameSize, &status);
    }

    return 0;
}
