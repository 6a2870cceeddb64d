#include "XCountingAllocator.h"

#include <base/identities/XOstrevinDeviceID.h>
#include <base/parameters/XDSPKavrelParameterID.h>
#include <network/ostrevin/XOstrevinCPUMessage.h>
#include <network/ostrevin/XOstrevinDSPMessage.h>

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
    // Live DSP traffic of the older processor line: a write of one parameter
    // over TCP, a device's report of one value, and its burst of 70 values in
    // one multi-write frame.
    const juce::uint8 deviceMAC[6] = { 0x00, 0x1C, 0x44, 0x01, 0x02, 0x03 };

    struct Parameters
    {
        Parameters()
        {
            for (int i = 0; i < 64; ++i)
            {
                auto& id = ids[i];
                id.XsetModuleDefinitionName ("PEQ" + juce::String (i % 8));
                id.XsetDSPModType (2);
                id.XsetModulePermID ((unsigned short) (100 + i));
                id.XsetDSPChannelID ((unsigned char) (i & 7));
                id.XsetDSPAuxID (0);
                id.XsetDSPParamID ((unsigned char) (i & 15));
            }
        }

        XDSPKavrelParameterID ids[64];
    };

    /** The application's own identity, the source of every frame. */
    struct SystemDevice
    {
        SystemDevice()   { identity.deviceMAC[5] = 0x65; XOstrevinMessage::C_systemDevice = &identity; }
        ~SystemDevice()  { XOstrevinMessage::C_systemDevice = nullptr; }
        XOstrevinDeviceID identity;
    };

    std::vector<std::vector<juce::uint8>> makeWriteFrames (Parameters& p)
    {
        std::vector<std::vector<juce::uint8>> frames;

        for (int i = 0; i < 64; ++i)
        {
            XOstrevinDSPWriteMessage m;
            m.XinitializeMessage();
            m.Xpayload().XloadDSPParameter (&p.ids[i]);
            m.Xpayload().value.Xset (i * 1000 - 32000);
            m.XstampAddresses (deviceMAC, XOSTREVIN_MARKER_UDP);
            m.XupdateMessageLengthAndCRC();
            frames.emplace_back (m.XgetBuffer(), m.XgetBuffer() + m.XgetBufferLength());
        }

        return frames;
    }

    //==============================================================================
    /** A write as a proxy's command thread builds it for the TCP exchange: a
        fresh message with its own buffer each time. */
    void BM_OstrevinEncodeDSPWrite (benchmark::State& state)
    {
        SystemDevice self;
        Parameters p;
        size_t next = 0;

        for (auto _ : state)
        {
            const auto i = next++ & 63;
            XOstrevinDSPWriteMessage m;
            m.XinitializeMessage();
            m.Xpayload().XloadDSPParameter (&p.ids[i]);
            m.Xpayload().value.Xset ((juce::int32) i);
            m.XstampAddresses (deviceMAC, XOSTREVIN_MARKER_TCP);
            m.XupdateMessageLengthAndCRC();
            benchmark::DoNotOptimize (m.XgetBuffer()[3]);
        }

        state.SetItemsProcessed (state.iterations());
    }

    /** The same frame written into a message that is bound once and reused. */
    void BM_OstrevinEncodeDSPWriteReused (benchmark::State& state)
    {
        SystemDevice self;
        Parameters p;
        XOstrevinDSPWriteMessage m;
        m.XinitializeMessage();
        size_t next = 0;

        for (auto _ : state)
        {
            const auto i = next++ & 63;
            m.Xpayload().XloadDSPParameter (&p.ids[i]);
            m.Xpayload().value.Xset ((juce::int32) i);
            m.XstampAddresses (deviceMAC, XOSTREVIN_MARKER_TCP);
            m.XupdateMessageLengthAndCRC();
            benchmark::DoNotOptimize (m.XgetBuffer()[3]);
        }

        state.SetItemsProcessed (state.iterations());
    }

    /** A device's DSP write as the UDP receive path takes it: source ID and
        payload type from the raw bytes, then a message bound to the frame and
        the parameter read into a fresh identifier. */
    void BM_OstrevinDecodeDSPWrite (benchmark::State& state)
    {
        Parameters p;
        auto frames = makeWriteFrames (p);
        juce::uint64 checksum = 0;
        size_t next = 0;

        const auto allocationsBefore = XCountingAllocator::XgetAllocationCount();

        {
            for (auto _ : state)
            {
                auto& frame = frames[next++ & 63];
                const auto size = (juce::uint32) frame.size();
                const auto source = XOstrevinMessage::XgetDeviceID (frame.data(), size);

                if (XOstrevinMessage::XgetPayloadType (frame.data(), size) != XOSTREVIN_PAYLOAD_DSP)
                    continue;

                XOstrevinDSPWriteMessage m;
                m.XinitializeMessage (frame.data(), size);
                XDSPKavrelParameterID id;
                juce::int32 value = 0;
                m.XreadDSPParameter (&id, &value);
                checksum += source + (juce::uint64) value + id.XgetModulePermID();
            }

        }

        state.counters["allocs_per_frame"] = benchmark::Counter ((double) (XCountingAllocator::XgetAllocationCount() - allocationsBefore),
                                                                 benchmark::Counter::kAvgIterations);

        benchmark::DoNotOptimize (checksum);
        state.SetItemsProcessed (state.iterations());
    }

    /** A burst of 70 values: count and length checked, every entry read into
        one reused identifier whose proxy key is regenerated, as the receive
        path does before each lookup. Items are frames. */
    void BM_OstrevinDecodeMultiWrite70 (benchmark::State& state)
    {
        Parameters p;
        XOstrevinDSPMultiWriteMessage writer;
        writer.XinitializeMessage();

        for (juce::uint16 i = 0; i < 70; ++i)
            writer.XloadDSPParameter (i, p.ids[i & 63], i);

        writer.Xpayload().count.Xset (70);
        writer.XstampAddresses (deviceMAC, XOSTREVIN_MARKER_UDP);
        writer.XupdateMessageLengthAndCRC();
        std::vector<juce::uint8> frame (writer.XgetBuffer(), writer.XgetBuffer() + writer.XgetBufferLength());

        XDSPKavrelParameterID id;
        juce::uint64 checksum = 0;

        for (auto _ : state)
        {
            const auto size = (juce::uint32) frame.size();
            XOstrevinDSPMultiWriteMessage m;
            m.XinitializeMessage (frame.data(), size);

            const auto count = m.Xpayload().count.Xget();

            if (count > 70 || m.XgetLengthField() != XOstrevinDSPMultiWriteMessage::XgetFrameLength (count))
                continue;

            for (juce::uint16 i = 0; i < count; ++i)
            {
                juce::int32 value = 0;
                m.XreadDSPParameter (i, &id, &value);
                checksum += (juce::uint64) id.XregenerateProxyKey() + (juce::uint64) value;
            }
        }

        benchmark::DoNotOptimize (checksum);
        state.SetItemsProcessed (state.iterations());
        state.counters["values_per_second"] = benchmark::Counter ((double) state.iterations() * 70, benchmark::Counter::kIsRate);
    }

    /** A heartbeat, the most frequent CPU frame: encode and decode. */
    void BM_OstrevinHeartbeatRoundTrip (benchmark::State& state)
    {
        SystemDevice self;
        XOstrevinCPUCommandMessage m;
        m.XinitializeMessage();
        juce::uint64 checksum = 0;
        juce::uint16 status = 0;

        for (auto _ : state)
        {
            m.XloadCommand (XOSTREVIN_CPU_HEART_BEAT, 0);
            m.XloadPayloadNubmer (++status);
            m.XstampAddresses (deviceMAC, XOSTREVIN_MARKER_UDP);
            m.XupdateMessageLengthAndCRC();

            const auto* frame = m.XgetBuffer();
            checksum += XOstrevinCPUMessage::XgetCPUCommand (frame, 26) + XOstrevinCPUMessage::XgetCPUPayloadSequence (frame, 26);
        }

        benchmark::DoNotOptimize (checksum);
        state.SetItemsProcessed (state.iterations());
    }
}

BENCHMARK (BM_OstrevinEncodeDSPWrite);
BENCHMARK (BM_OstrevinEncodeDSPWriteReused);
BENCHMARK (BM_OstrevinDecodeDSPWrite);
BENCHMARK (BM_OstrevinDecodeMultiWrite70);
BENCHMARK (BM_OstrevinHeartbeatRoundTrip);
