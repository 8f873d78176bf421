#include "platform/Tweens.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using twintilt::Ease;
using twintilt::LoopType;
using twintilt::Tweens;

constexpr int kTweens = 1000;
constexpr float kFrame = 1.0f / 60.0f;

// 1,000 simultaneous float tweens looping forever (mixed easings, restart and yoyo), one Advance
// per iteration: the facility's per-frame cost in a crowded scene.
void BM_AdvanceThousandLoopingTweens(benchmark::State& state) {
    constexpr Ease kEases[] = {Ease::Linear,   Ease::InQuad,    Ease::OutQuad,  Ease::InCubic,
                               Ease::OutCubic, Ease::InOutExpo, Ease::InBounce, Ease::OutBounce};
    Tweens tweens;
    std::vector<float> values(kTweens, 0.0f);
    for (int i = 0; i < kTweens; ++i) {
        float* v = &values[static_cast<std::size_t>(i)];
        tweens.To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 0.2f + 0.001f * static_cast<float>(i))
            .SetEase(kEases[i % 8])
            .SetLoops(-1, i % 2 == 0 ? LoopType::Restart : LoopType::Yoyo)
            .SetId("ShowAggressiveSignal_" + std::to_string(i));
    }
    for (auto _ : state) {
        tweens.Advance(kFrame);
        benchmark::DoNotOptimize(values.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_AdvanceThousandLoopingTweens);

// 1,000 tagged timers running; each frame 50 owners kill theirs and start it again under the same
// tag (the game's restart pattern), then one Advance. Kill scans the running tweens.
void BM_RestartFiftyOfThousandTaggedTimers(benchmark::State& state) {
    constexpr int kRestartsPerFrame = 50;
    Tweens tweens;
    std::vector<std::string> tags;
    for (int i = 0; i < kTweens; ++i) tags.push_back("AboutToDeactivate_Powerup_" + std::to_string(i));
    long completions = 0;
    for (const std::string& tag : tags)
        tweens.Timer(3600.0f).SetId(tag).OnComplete([&completions] { ++completions; });
    std::size_t next = 0;
    for (auto _ : state) {
        for (int i = 0; i < kRestartsPerFrame; ++i) {
            const std::string& tag = tags[next];
            next = (next + 1) % tags.size();
            tweens.Kill(tag);
            tweens.Timer(3600.0f).SetId(tag).OnComplete([&completions] { ++completions; });
        }
        tweens.Advance(kFrame);
    }
    benchmark::DoNotOptimize(completions);
    state.SetItemsProcessed(state.iterations() * kRestartsPerFrame);
}
BENCHMARK(BM_RestartFiftyOfThousandTaggedTimers);

}  // namespace
