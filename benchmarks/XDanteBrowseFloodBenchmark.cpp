// The Dante browse taking in a flood of made-up channel instances from ten
// hosts, which nobody answers a resolve of, through the in-memory DNS-SD
// service: the kit's passes until every advertisement is read (10,000 and
// 100,000 instances; at most 65,536 wait for a resolve, the rest are
// dropped), per instance; and a pass once they wait.

#include <DanteDnsSdFake.h>
#include <DanteKitTestSupport.h>
#include <DanteTxtRecord.h>

#include <dante/kit/browse/db_browse.h>
#include <dante/kit/common/dante_runtime.h>

#include <benchmark/benchmark.h>

namespace
{
    class XDanteBrowseFloodBench
    {
    public:
        XDanteBrowseFloodBench()
        {
            aud_env_new (AUD_ENV_FLAG_OWN_LOGGER | AUD_ENV_FLAG_OWN_LOOP, &env);
            dante_runtime_new (env, &runtime);
            db_browse_new_env (env, DB_BROWSE_TYPES_ALL, &browse);
            db_browse_start_config (browse, nullptr);
        }

        ~XDanteBrowseFloodBench()
        {
            db_browse_delete (browse);
            dante_runtime_delete (runtime);
            aud_env_delete (env);
        }

        void flood (int instances)
        {
            for (int i = 0; i < instances; ++i)
            {
                DanteDnsSdFake::Instance made;
                made.type = "_netaudio-chan._udp.";
                made.name = std::to_string (i / 10) + "@flood-" + std::to_string (i % 10);
                made.host = "flood-" + std::to_string (i % 10) + ".local.";
                made.txt = danteTxtRecord ({ "id=1", "rate=48000", "enc=24", "default" });
                made.answersResolves = false;
                dns.publish (made);
            }
        }

        DanteDnsSdFake dns;
        aud_env* env = nullptr;
        dante_runtime* runtime = nullptr;
        db_browse* browse = nullptr;
    };

    void BM_DanteBrowseFloodIntake (benchmark::State& state)
    {
        const auto instances = (int) state.range (0);

        for (auto _ : state)
        {
            state.PauseTiming();
            auto bench = std::make_unique<XDanteBrowseFloodBench>();
            bench->flood (instances);
            state.ResumeTiming();

            kitTurns (bench->runtime, 4);

            state.PauseTiming();
            bench.reset();
            state.ResumeTiming();
        }

        state.counters["per instance"] = benchmark::Counter ((double) instances,
                                                             benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    }

    void BM_DanteBrowsePassWithFloodWaiting (benchmark::State& state)
    {
        XDanteBrowseFloodBench bench;
        bench.flood (100000);
        kitTurns (bench.runtime, 4);

        for (auto _ : state)
            kitTurns (bench.runtime, 1);
    }
}

BENCHMARK (BM_DanteBrowseFloodIntake)->Arg (10000)->Arg (100000)->Unit (benchmark::kMillisecond)->Iterations (3);
BENCHMARK (BM_DanteBrowsePassWithFloodWaiting)->Unit (benchmark::kMicrosecond);
