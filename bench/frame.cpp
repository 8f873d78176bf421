#include <benchmark/benchmark.h>

#include "support/TestWorld.h"

namespace twintilt {
namespace {

struct Ticker : Component {
    int ticks = 0;
    void Update() override { ++ticks; }
};

// The fixed cost of a frame: input, time, every pass and the render call with nothing to do.
void BM_EmptyFrame(benchmark::State& state) {
    testing::TestWorld world;
    world.Step();
    for (auto _ : state) world.Step();
}
BENCHMARK(BM_EmptyFrame);

void BM_FrameWithTrivialComponents(benchmark::State& state) {
    testing::TestWorld world;
    std::vector<Ticker*> tickers;
    for (int i = 0; i < state.range(0); ++i)
        tickers.push_back(&world.Create("object").AddComponent<Ticker>());
    world.Step();
    for (auto _ : state) world.Step();
    benchmark::DoNotOptimize(tickers.front()->ticks);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithTrivialComponents)->Arg(200);

}  // namespace
}  // namespace twintilt
