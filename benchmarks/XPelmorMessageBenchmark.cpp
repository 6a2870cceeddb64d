/*
 * Measures the cost of encoding and decoding Pelmor frames, of byte stuffing over 1 MiB, and of a
 * 1 MiB binary frame's round trip. The frame benchmarks prepare their values or frames first, run
 * once untimed so that reused buffers have grown, and then count allocations around the timed
 * loop. Encoding and decoding share the same encode helper and the same value table, so their
 * figures refer to identical frames. The stuffing benchmarks work on one reproducible block of
 * bytes and report throughput in unstuffed bytes.
 */
#include "XCountingAllocator.h"

#include <network/pelmor/XPelmorByteStuffing.h>
#include <network/pelmor/XPelmorMessage.h>

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace
{
    // Live DSP traffic: a write of one parameter, and the device's report of
    // three parameters that changed.
    const char* const setTarget = "/DSP/MODULE12/113/4/0/0/3";
    // Indexed by segment number in encode, so a multi-segment frame can have at most three
    // segments unless this array grows.
    const char* const updateTargets[3] = { "/DSP/MODULE12/113/4/0/0/3", "/DSP/MODULE12/113/4/1/0/3", "/Dev/Mute" };

    struct Value
    {
        // The longest text made below is "-4000", 5 bytes. The copy into this array has no bounds
        // check, so a wider value range must still fit 12 bytes.
        unsigned char digits[12];
        juce::uint32 length;
    };

    /** Values as a sender has them ready, so the benchmark measures the frame
        and not the number formatting. */
    std::vector<Value> makeValues()
    {
        std::vector<Value> values;

        // The count must stay 64, because the loops below wrap their index with & 63. The values
        // run from -4000 (i = 0) to 3875 (i = 63) in steps of 125.
        for (int i = 0; i < 64; ++i)
        {
            Value v {};
            const auto text = juce::String ((i - 32) * 125);
            v.length = (juce::uint32) text.getNumBytesAsUTF8();
            std::memcpy (v.digits, text.toRawUTF8(), v.length);
            values.push_back (v);
        }

        return values;
    }

    const unsigned char* bytes (const char* text)  { return reinterpret_cast<const unsigned char*> (text); }

    // Rebuilds the frame inside the caller's message, so its buffer can be reused. The message
    // must have been through XinitializeMessage before the first call.
    void encode (XPelmorNumericMessage& m, KavrelPelmorCommandID command, int segments, const Value& value)
    {
        m.XresetMessage (command);

        for (int s = 0; s < segments; ++s)
        {
            const char* target = segments == 1 ? setTarget : updateTargets[s];
            m.XaddSegment (command, bytes (target), (juce::uint32) std::strlen (target), value.digits, value.length);
        }
    }

    /** Reports the allocations made while the loop ran, per frame. */
    struct AllocationCounter
    {
        benchmark::State& state;
        // Taken when the counter is constructed, since { state } leaves this member to its
        // initialiser. Whatever allocates between construction and destruction is counted, so the
        // counter belongs directly around the loop.
        std::size_t before = XCountingAllocator::XgetAllocationCount();

        ~AllocationCounter()
        {
            const auto made = XCountingAllocator::XgetAllocationCount() - before;
            state.counters["allocations"] = (double) made;
            // kAvgIterations divides by the iteration count: 500 allocations in 1000 iterations
            // show as 0.5, while "allocations" keeps the plain 500.
            state.counters["allocs_per_frame"] = benchmark::Counter ((double) made, benchmark::Counter::kAvgIterations);
        }
    };

    void encodeFrames (benchmark::State& state, KavrelPelmorCommandID command, int segments)
    {
        const auto values = makeValues();
        XPelmorNumericMessage message;
        message.XinitializeMessage (command);

        // Warm-up: the buffer reaches its working size before counting starts.
        for (int i = 0; i < 16; ++i)
            encode (message, command, segments, values[(size_t) i]);

        size_t next = 0;
        {
            // The enclosing block ends the count right after the loop, while state is still there
            // to take the counters.
            AllocationCounter counter { state };

            for (auto _ : state)
            {
                // Cycles through the 64 values: next = 63 takes the last one, next = 64 wraps to
                // the first.
                encode (message, command, segments, values[next++ & 63]);
                benchmark::DoNotOptimize (message.XgetMessageBuffer());
            }
        }

        state.SetItemsProcessed (state.iterations());
    }

    // Encodes all frames up front, so the timed loop holds nothing but decoding.
    void decodeFrames (benchmark::State& state, KavrelPelmorCommandID command, int segments)
    {
        const auto values = makeValues();
        std::vector<std::vector<unsigned char>> frames;

        for (const auto& v : values)
        {
            XPelmorNumericMessage m;
            m.XinitializeMessage (command);
            encode (m, command, segments, v);
            // The bytes are copied out because the message, and its buffer with it, ends with this
            // turn of the loop.
            frames.emplace_back (m.XgetMessageBuffer(), m.XgetMessageBuffer() + m.XgetMessageLength());
        }

        XPelmorNumericMessage reader;
        juce::int64 checksum = 0;

        auto decode = [&] (const std::vector<unsigned char>& frame)
        {
            if (! reader.XinterpretMessageBuffer (frame.data(), (juce::uint32) frame.size()))
                return;

            const unsigned char* target = nullptr;
            const unsigned char* data = nullptr;
            juce::uint32 targetLength = 0, dataLength = 0;

            // Each call moves the reader on by one segment and fills the four variables; false
            // ends the frame.
            while (reader.XinterpretNextSegment (target, targetLength, data, dataLength))
            {
                juce::int64 hash = 0;
                checksum += XPelmorMessage::XdetermineTargetID (target, targetLength, hash) + hash + dataLength;
            }
        };

        // One untimed pass over all 64 frames, so that whatever the reader allocates on first use
        // stays out of the count.
        for (const auto& f : frames)
            decode (f);

        size_t next = 0;
        {
            AllocationCounter counter { state };

            for (auto _ : state)
                decode (frames[next++ & 63]);
        }

        // Makes the sum an observable result; otherwise the compiler could drop decoding work
        // whose outcome nobody reads.
        benchmark::DoNotOptimize (checksum);
        state.SetItemsProcessed (state.iterations());
    }

    void BM_PelmorEncodeSetOneSegment (benchmark::State& state)       { encodeFrames (state, PELMOR_COMMAND_SET, 1); }
    void BM_PelmorDecodeSetOneSegment (benchmark::State& state)       { decodeFrames (state, PELMOR_COMMAND_SET, 1); }
    void BM_PelmorEncodeUpdateThreeSegments (benchmark::State& state) { encodeFrames (state, PELMOR_COMMAND_UPDATE, 3); }
    void BM_PelmorDecodeUpdateThreeSegments (benchmark::State& state) { decodeFrames (state, PELMOR_COMMAND_UPDATE, 3); }

    //==============================================================================
    /** 1 MiB as a file transfer carries it: mostly non-zero, a zero now and then. */
    std::vector<unsigned char> makeMebibyte()
    {
        std::vector<unsigned char> raw (1024 * 1024);
        // The fixed seed yields the same bytes on every call, so stuffing and unstuffing are timed
        // on the same data.
        juce::Random random (34);

        // Zeros come from both draws: 1 in 64 from the first, and 1 in 256 of the remaining bytes
        // from the second. Together that is about 1 byte in 51, or some 20,000 in the block.
        for (auto& b : raw)
            b = (unsigned char) (random.nextInt (64) == 0 ? 0 : random.nextInt (256));

        return raw;
    }

    void BM_PelmorStuff1MiB (benchmark::State& state)
    {
        const auto raw = makeMebibyte();
        // Sized once for the worst case, so the loop writes into existing memory and times no
        // allocation.
        std::vector<unsigned char> stuffed (XPelmorByteStuffing::XmaximumStuffedSize (raw.size()));

        for (auto _ : state)
            benchmark::DoNotOptimize (XPelmorByteStuffing::Xstuff (raw.data(), raw.size(), stuffed.data()));

        state.SetBytesProcessed (state.iterations() * (juce::int64) raw.size());
    }

    void BM_PelmorUnstuff1MiB (benchmark::State& state)
    {
        const auto raw = makeMebibyte();
        std::vector<unsigned char> stuffed (XPelmorByteStuffing::XmaximumStuffedSize (raw.size()));
        // Cuts the buffer from its worst-case size to the length really written, so that Xunstuff
        // is not handed the unused tail.
        stuffed.resize (XPelmorByteStuffing::Xstuff (raw.data(), raw.size(), stuffed.data()));
        std::vector<unsigned char> out (stuffed.size());

        for (auto _ : state)
            benchmark::DoNotOptimize (XPelmorByteStuffing::Xunstuff (stuffed.data(), stuffed.size(), out.data()).length);

        // Counts raw bytes and not stuffed ones, which keeps this rate comparable with the
        // stuffing benchmark's.
        state.SetBytesProcessed (state.iterations() * (juce::int64) raw.size());
    }

    /** A whole "UploadFile" frame of 1 MiB, built in a reused message and read back. */
    void BM_PelmorBinaryFrame1MiB (benchmark::State& state)
    {
        const auto raw = makeMebibyte();
        const char* target = "/CPU/File/Upload[0 1048576 4194304]";
        XPelmorBinaryMessage writer, reader;
        writer.XinitializeMessage (PELMOR_COMMAND_UPLOAD_FILE);

        // The reader is given the writer's own buffer, so both messages must outlive the call.
        // Returning the data length gives the loop a result to keep.
        auto roundTrip = [&]
        {
            writer.XresetMessage (PELMOR_COMMAND_UPLOAD_FILE);
            writer.XaddSegment (PELMOR_COMMAND_UPLOAD_FILE, bytes (target), (juce::uint32) std::strlen (target),
                                raw.data(), (juce::uint32) raw.size());

            const unsigned char* t = nullptr;
            const unsigned char* d = nullptr;
            juce::uint32 tl = 0, dl = 0;
            reader.XinterpretMessageBuffer (writer.XgetMessageBuffer(), writer.XgetMessageLength());
            reader.XinterpretNextSegment (t, tl, d, dl);
            return dl;
        };

        // Lets both messages grow to the frame's size before allocations are counted.
        roundTrip();
        {
            AllocationCounter counter { state };

            for (auto _ : state)
                benchmark::DoNotOptimize (roundTrip());
        }

        state.SetBytesProcessed (state.iterations() * (juce::int64) raw.size());
    }
}

BENCHMARK (BM_PelmorEncodeSetOneSegment);
BENCHMARK (BM_PelmorDecodeSetOneSegment);
BENCHMARK (BM_PelmorEncodeUpdateThreeSegments);
BENCHMARK (BM_PelmorDecodeUpdateThreeSegments);
BENCHMARK (BM_PelmorStuff1MiB)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_PelmorUnstuff1MiB)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_PelmorBinaryFrame1MiB)->Unit (benchmark::kMicrosecond);

BENCHMARK_MAIN();
