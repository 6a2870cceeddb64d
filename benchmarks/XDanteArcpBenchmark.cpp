// ARCP responses decoded on one core: a receive channel list and a transmit
// channel list response of about 1400 bytes (as many channels as fit, from
// devsim's simulated device), every entry read with its names and its format
// decoded into the common formats record (goal: 100,000 responses a second).

#include <dante/XDevsimDanteRouter.h>
#include <dante/kit/routing/arcp.h>

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
    /** The device's answer to a channel query for every channel, cut to what fits 1400 bytes. */
    std::vector<std::uint8_t> xDanteArcpBenchResponse (std::uint16_t opcode)
    {
        // 128 channels each way are offered, and the padded number gives every receive name the
        // same length.
        XDevsimDanteProfile profile;
        profile.maxTx = profile.maxRx = 128;
        profile.rxNamePattern = "Stage Input %03d";
        profile.encodings = { 24, 32 };
        XDevsimDanteRouter device (profile, 1, "bench", 128, "2.7.41");

        // Every receive channel subscribed, so the entries carry both names.
        std::vector<std::uint8_t> subscribe { 0x27, 0x29, 0, 0, 0, 1, 0x30, 0x10, 0, 0, 1, 0 };
        // The 12 bytes above plus 20 zeroed ones make 32, so the strings begin at offset 32.
        subscribe.resize (12 + 20, 0);
        const std::size_t strings = subscribe.size();
        subscribe.insert (subscribe.end(), { 'O', 'u', 't', ' ', '1', 0, 'D', 'e', 's', 'k', '-', '0', '1', 0 });

        for (std::uint16_t id = 1; id <= 128; ++id)
        {
            // Each channel gets a fresh copy of the template, with only the bytes that vary or
            // depend on the final size patched in.
            std::vector<std::uint8_t> request = subscribe;
            request[11] = 1;
            // The id goes in high byte first: 128 becomes 0x00 0x80.
            request[12] = (std::uint8_t) (id >> 8);
            request[13] = (std::uint8_t) id;
            request[15] = (std::uint8_t) strings;
            // The first string takes 6 bytes with its terminator, so the second starts at 32 + 6 =
            // 38. Both offsets fit in one byte, as does the total of 46 written to byte 3; longer
            // strings could need the high bytes too.
            request[17] = (std::uint8_t) (strings + 6);
            request[3] = (std::uint8_t) request.size();
            device.respond (request.data(), request.size());
        }

        // Byte 3 is the length of this query, 16, and must change if bytes are added or removed.
        // The opcode is the only part that differs between the two benchmarks.
        const std::vector<std::uint8_t> query { 0x27, 0x29, 0, 16, 0, 2, (std::uint8_t) (opcode >> 8), (std::uint8_t) opcode,
                                                0, 0, 0, 1, 0, 1, 0, 0 };
        // Only the first answer is used; at throws if the device gave none, so an empty response
        // is never timed.
        return device.respond (query.data(), query.size()).at (0);
    }

    void xDanteArcpBenchRxChannels (benchmark::State& state)
    {
        // Built once outside the timed loop, so the simulated device's work is not measured.
        const std::vector<std::uint8_t> response = xDanteArcpBenchResponse (ARCP_OP_RX_CHANNEL_QUERY);
        std::size_t entries = 0;

        for (auto _ : state)
        {
            arcp_rx_channel_entry e {};
            dante_formats formats {};
            // Reset on every pass, so the channels counter shows the entries of one response, not
            // a sum over all iterations.
            entries = 0;

            // The reader returning false ends the walk, so the number of channels need not be
            // known beforehand.
            for (unsigned i = 0; arcp_204_rx_channel_read (response.data(), response.size(), i, &e); ++i)
            {
                dr_read_arcp_channel_formats (e.format, &formats);
                // The sum serves only to use both results, which keeps the compiler from dropping
                // the label checks.
                benchmark::DoNotOptimize (arcp_is_valid_label (e.name) + arcp_is_valid_label (e.tx_channel));
                ++entries;
            }

            benchmark::DoNotOptimize (formats);
        }

        state.counters["bytes"] = (double) response.size();
        state.counters["channels"] = (double) entries;
        // One iteration decodes one whole response, so 200,000 iterations in 2 s show as 100,000
        // responses/s.
        state.counters["responses/s"] = benchmark::Counter ((double) state.iterations(), benchmark::Counter::kIsRate);
    }

    void xDanteArcpBenchTxChannels (benchmark::State& state)
    {
        const std::vector<std::uint8_t> response = xDanteArcpBenchResponse (ARCP_OP_TX_CHANNEL_QUERY);
        std::size_t entries = 0;

        for (auto _ : state)
        {
            dante_formats formats {};
            entries = 0;

            for (unsigned i = 0;; ++i)
            {
                // Unlike the receive reader, which fills a struct, this gives a pointer to the
                // entry, and null past the last one.
                const std::uint8_t* e = arcp_204_tx_channels_at_index (response.data(), response.size(), i);

                if (e == nullptr)
                    break;

                // Format and label are looked up through the whole response as well as the entry,
                // so response must outlive e.
                dr_read_arcp_channel_formats (arcp_204_tx_channel_format (response.data(), response.size(), e), &formats);
                benchmark::DoNotOptimize (arcp_is_valid_label (arcp_204_tx_channel_label (response.data(), response.size(), e)));
                ++entries;
            }

            benchmark::DoNotOptimize (formats);
        }

        state.counters["bytes"] = (double) response.size();
        state.counters["channels"] = (double) entries;
        state.counters["responses/s"] = benchmark::Counter ((double) state.iterations(), benchmark::Counter::kIsRate);
    }
}

// No iteration count is fixed, so the library repeats each decode until its timing is long enough
// to be steady.
BENCHMARK (xDanteArcpBenchRxChannels);
BENCHMARK (xDanteArcpBenchTxChannels);
BENCHMARK_MAIN();
