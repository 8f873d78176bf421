// Start-up to the first frame: loading the content of data/, building the game scene from it and
// running its first frame (creation of every component), as `twintilt` and `twintilt sim` do.
#include <benchmark/benchmark.h>

#include <memory>

#include "support/ContentWorld.h"

namespace twintilt {
namespace {

void BM_StartUpToTheFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        auto content = std::make_unique<testing::ContentWorld>();
        content->world.Step();
        state.PauseTiming();
        content.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartUpToTheFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace twintilt
