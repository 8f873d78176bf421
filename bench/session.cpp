// Headless frames per second of whole sessions played by the autopilot, from the first frame of a
// session to its game over (seed 1; the scene is built and the menus passed untimed). Argument 0 is
// the exact autopilot, 1 the autopilot within human limits.
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>

#include "autopilot/Autopilot.h"
#include "flow/GameManager.h"
#include "support/ContentWorld.h"

namespace twintilt {
namespace {

constexpr long kMostFrames = 60L * 60 * 30;  // half an hour, should the autopilot live that long

void BM_AutopilotSession(benchmark::State& state) {
    long frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto content = std::make_unique<testing::ContentWorld>();
        content->world.device.keepRecords = false;
        content->world.engine.settings.SetInt("tutorialDone", 1);
        const std::optional<HumanLimits> human =
            state.range(0) != 0 ? std::optional<HumanLimits>(HumanLimits{}) : std::nullopt;
        Autopilot pilot(content->refs, content->world.device, human);
        pilot.retry = false;
        content->world.device.beforeFrame = [&pilot](long) { pilot.BeforeFrame(); };
        const GameManager& flow = *content->refs.gameManager;
        content->StepUntil([&] { return flow.state == GameState_t::Session; }, 30.0f);
        state.ResumeTiming();

        long played = 0;
        for (; played < kMostFrames && flow.state == GameState_t::Session; ++played) content->world.Step();
        frames += played;

        state.PauseTiming();
        state.counters["sessionSeconds"] = flow.sessionTime;
        content.reset();
        state.ResumeTiming();
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["framesPerSession"] =
        static_cast<double>(frames) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_AutopilotSession)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace twintilt
