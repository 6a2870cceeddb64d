// The querier's cache under a flood of distinct pointers to one browsed type:
// N records, each looked for among those already held and added, as a
// response's records are stored; time per record, which stays flat as N grows
// (the complexity fit reports O(N) for the whole run), and the heap the set
// holds per record.

#include "XCountingAllocator.h"

#include <dante/kit/dnssd/XMdnsRecordSet.h>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace
{
    struct XMdnsBenchEntry
    {
        std::string data;
        std::uint32_t interfaceIndex = 0;
    };

    void BM_MdnsStoreDistinctPointers (benchmark::State& state)
    {
        const auto n = (std::size_t) state.range (0);
        std::vector<std::string> pointers;

        for (std::size_t i = 0; i < n; ++i)
        {
            std::string wire;
            XmdnsNameFromText (("Flood-" + std::to_string (i) + "._netaudio-chan._udp.local").c_str(), wire);
            pointers.push_back (std::move (wire));
        }

        std::size_t bytesHeld = 0;

        for (auto _ : state)
        {
            const std::size_t before = XCountingAllocator::XgetLiveBytes();
            XMdnsRecordSet<XMdnsBenchEntry> held;
            held.XsetType (XMdnsTypePTR);

            for (const auto& data : pointers)
                if (held.Xfind (2, data) == nullptr)
                    held.Xadd ({ data, 2 });

            bytesHeld = XCountingAllocator::XgetLiveBytes() - before;
            benchmark::DoNotOptimize (held.size());
        }

        state.counters["bytes_per_record"] = (double) bytesHeld / (double) n;

        state.SetComplexityN ((benchmark::IterationCount) n);
        state.SetItemsProcessed ((std::int64_t) state.iterations() * (std::int64_t) n);
    }
}

BENCHMARK (BM_MdnsStoreDistinctPointers)->RangeMultiplier (4)->Range (1000, 64000)->Complexity()->Unit (benchmark::kMillisecond);
