// One frame of the real game scene at peak load (see PeakLoad.h), headless. The load is topped up
// every half second (untimed), so the timed frames see the peak throughout. Target: below 20 us
// median on one core.
#include <benchmark/benchmark.h>

#include "PeakLoad.h"
#include "support/ContentWorld.h"

namespace twintilt {
namespace {

void BM_PeakLoadFrame(benchmark::State& state) {
    testing::ContentWorld content;
    content.world.device.keepRecords = false;
    bench::PeakLoad peak(
        content.world.engine, content.refs, [&] { content.world.Step(); },
        [&](const std::string& name) { content.Press(name); });
    int frame = 0;
    for (auto _ : state) {
        content.world.Step();
        if (++frame % bench::PeakLoad::kTopUpFrames == 0) {
            state.PauseTiming();
            peak.Fill();
            state.ResumeTiming();
        }
    }
    state.counters["enemies"] = peak.ActiveEnemies();
    state.counters["tweens"] = content.world.engine.tweens.ActiveCount();
}
BENCHMARK(BM_PeakLoadFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace twintilt
