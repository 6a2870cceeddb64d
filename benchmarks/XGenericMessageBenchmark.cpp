/*
 * Measures the time and the memory allocations of encoding and decoding one generic binary
 * message. A description built field by field is handed to an XGenericMessage, which loads an
 * identifier and a value and turns them into bytes, or checks received bytes against the
 * description. The decode benchmark gets its input from that same encoding. Both run some untimed
 * rounds before they read the allocation counter, and the difference after the loop is what they
 * report. Each description has to outlive the messages made from it, as they get a bare pointer.
 */
#include "XCountingAllocator.h"

#include <network/generic/XGenericMessage.h>

#include <base/parameters/XDSPGenericParameterID.h>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{
    /** A binary control message of twelve fields as devices of other makers
        use them: a two-byte header (validated on receipt), a command, two
        keys, six values of every width, a CRC-16 over keys and values, and an
        end byte. */
    std::unique_ptr<XGenericMessageDescription> makeGenericMessage (int header)
    {
        auto message = std::make_unique<XGenericMessageDescription>();
        message->id = header;

        // Appends a field to the message and returns it for further settings. Without a width the
        // field is not fixed, and its size is left to its type.
        auto add = [&] (int type, int width = -1) -> XGenericFieldDescription&
        {
            auto& field = *message->xcreateField();
            field.dataType = type;
            field.width = width;
            field.fixedWidth = width > 0;
            return field;
        };

        auto& start = add (X_FIELD_BINARY, 2);
        // The second byte is the header number in hexadecimal, 20 giving "AA 14". It is the only
        // difference between the descriptions, so validating it is what lets a message refuse the
        // bytes of another.
        start.XsetupDataValue ("AA " + juce::String::toHexString (header));
        start.validate = true;
        add (X_FIELD_UINT8).XsetupDataValue ("16");

        const int covered[] = { X_FIELD_UINT16, X_FIELD_UINT16, X_FIELD_INT32, X_FIELD_INT16, X_FIELD_UINT32,
                                X_FIELD_FLOAT, X_FIELD_DOUBLE, X_FIELD_INT8 };

        // The first two fields are the keys, numbered 0 and 1; the six others are values with
        // number -1. Byte order alternates, starting with little endian, so both orders are
        // exercised. csReq puts all eight under the checksum, while header, command and end byte
        // stay outside it.
        for (int i = 0; i < 8; ++i)
        {
            auto& field = add (covered[i]);
            field.isKey = i < 2;
            field.paramNum = (juce::int8) (i < 2 ? i : -1);
            field.isValue = i >= 2;
            field.byteOrderLE = i % 2 == 0;
            field.csReq = true;
            field.csType = X_CHECKSUM_CRC16;
        }

        // The eleventh field, after those it covers and with the same checksum type as they have.
        auto& crc = add (X_FIELD_CHECKSUM, 2);
        crc.csType = X_CHECKSUM_CRC16;
        add (X_FIELD_BINARY, 1).XsetupDataValue ("0D");
        return message;
    }

    // Two key attributes for the two key fields. 517 does not fit in one byte, so the second key
    // really uses both of its own.
    std::unique_ptr<XDSPGenericParameterID> makeIdentifier()
    {
        auto id = std::make_unique<XDSPGenericParameterID>();
        id->keyAttributes.XaddAttr ((unsigned short) 3);
        id->keyAttributes.XaddAttr ((unsigned short) 517);
        id->dspDecimals = 1;
        return id;
    }

    /** The allocations made while the loop ran, per message. */
    void xGenericMessageBenchReportAllocations (benchmark::State& state, std::size_t before)
    {
        const auto made = XCountingAllocator::XgetAllocationCount() - before;
        state.counters["allocations"] = (double) made;
        state.counters["allocs_per_message"] = benchmark::Counter ((double) made, benchmark::Counter::kAvgIterations);
        state.SetItemsProcessed (state.iterations());
    }

    void BM_GenericEncodeTwelveFieldsCRC16 (benchmark::State& state)
    {
        const auto description = makeGenericMessage (20);
        auto id = makeIdentifier();
        XGenericMessage message (description.get());
        juce::var port;
        int sequence = 0, value = -1000;

        // Warm-up outside the count.
        for (int i = 0; i < 16; ++i)
        {
            juce::var v (value + i);
            unsigned int length = 0;
            message.XloadMessageParamID (id.get(), nullptr, v, port, sequence);
            message.XgenerateMessageBuffer (length);
        }

        const auto before = XCountingAllocator::XgetAllocationCount();

        for (auto _ : state)
        {
            // Another value each time, from -999 upwards, so no pass repeats the message before
            // it.
            juce::var v (++value);
            unsigned int length = 0;
            message.XloadMessageParamID (id.get(), nullptr, v, port, sequence);
            benchmark::DoNotOptimize (message.XgenerateMessageBuffer (length));
        }

        xGenericMessageBenchReportAllocations (state, before);
    }

    void BM_GenericDecodeAgainstTwentyMessagesMatchingLast (benchmark::State& state)
    {
        std::vector<std::unique_ptr<XGenericMessageDescription>> descriptions;
        std::vector<std::unique_ptr<XGenericMessage>> list;

        // Headers 1 to 20, of which only the last fits the received bytes. The descriptions are
        // held by pointer, so their addresses stay valid when the vector grows.
        for (int header = 1; header <= 20; ++header)
        {
            descriptions.push_back (makeGenericMessage (header));
            list.push_back (std::make_unique<XGenericMessage> (descriptions.back().get()));
        }

        // 64 different messages of the last description, as a device sends them.
        auto id = makeIdentifier();
        std::vector<std::vector<unsigned char>> received;

        for (int i = 0; i < 64; ++i)
        {
            XGenericMessage sender (descriptions.back().get());
            // Runs from -1000 for i = 0 to 63 x 37 - 1000 = 1331 for the last.
            juce::var value (i * 37 - 1000), port;
            int sequence = 0;
            unsigned int length = 0;
            sender.XloadMessageParamID (id.get(), nullptr, value, port, sequence);
            const auto* bytes = sender.XgenerateMessageBuffer (length);
            // Copied, since sender ends with this pass of the loop while the bytes are needed
            // throughout the benchmark.
            received.emplace_back (bytes, bytes + length);
        }

        int matched = 0;

        // Offers the bytes to the messages in order and stops at the first that accepts them: here
        // 19 refusals, then the match. Bytes nobody accepts leave matched as it was.
        auto decode = [&] (const std::vector<unsigned char>& bytes)
        {
            for (auto& message : list)
                if (message->XinterpretMessageBuffer (bytes.data(), (int) bytes.size()))
                {
                    ++matched;
                    return;
                }
        };

        // Decodes each message once untimed, which already adds 64 to matched.
        for (const auto& bytes : received)
            decode (bytes);

        size_t next = 0;
        const auto before = XCountingAllocator::XgetAllocationCount();

        for (auto _ : state)
            decode (received[next++ & 63]);

        xGenericMessageBenchReportAllocations (state, before);

        // One match per pass and the 64 from before: 1,000 passes must give 1,064. A shortfall
        // means refusals were timed instead of decoding, so the result is reported as an error.
        if (matched != (int) state.iterations() + 64)
            state.SkipWithError ("a message did not match its description");
    }
}

BENCHMARK (BM_GenericEncodeTwelveFieldsCRC16);
BENCHMARK (BM_GenericDecodeAgainstTwentyMessagesMatchingLast);
