// 100 skeletons playing looping clips with events, advanced by whole scene frames.

#include <benchmark/benchmark.h>

#include "platform/SkeletonAnimation.h"
#include "platform/SkeletonData.h"
#include "support/TestWorld.h"

namespace twintilt {
namespace {

// Clip events and completions go into one total, which becomes the raises per frame reported at
// the end.
struct EventCounter : Object {
    long heard = 0;
    void OnEvent(Object* /*sender*/, const AnimationEventKey* /*key*/) { ++heard; }
    void OnComplete(Object* /*sender*/, const TrackEntry* /*entry*/) { ++heard; }
};

void BM_HundredSkeletonsPerFrame(benchmark::State& benchState) {
    // Declared before the world, so it is destroyed after the skeletons that point at it.
    SkeletonData data;
    data.clips = {{"idle", 0.5f, {{"blink", 0.1f}, {"step", 0.25f}, {"breathe", 0.4f}}}};
    testing::TestWorld world;
    EventCounter counter;
    constexpr int kSkeletons = 100;
    for (int i = 0; i < kSkeletons; ++i) {
        auto& skeleton = world.Create("actor").AddComponent<SkeletonAnimation>();
        skeleton.skeletonDataAsset = &data;
        skeleton.state().Complete.Subscribe<&EventCounter::OnComplete>(&counter);
        TrackEntry* entry = skeleton.state().SetAnimation(0, "idle", true);
        entry->Event.Subscribe<&EventCounter::OnEvent>(&counter);
        // The last skeleton starts at 0.005 * 99 = 0.495 s, just short of the 0.5 s clip, so the
        // raises spread over the loop instead of all falling in the same frames.
        skeleton.Advance(0.005f * static_cast<float>(i));  // spread the phases
    }
    // One whole frame runs untimed, which keeps first-frame work out of the measurement.
    world.Step();
    for (auto _ : benchState) world.scene.RunFrame();
    benchState.SetItemsProcessed(benchState.iterations() * kSkeletons);
    benchState.counters["raises/frame"] =
        benchmark::Counter(static_cast<double>(counter.heard), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_HundredSkeletonsPerFrame);

}  // namespace
}  // namespace twintilt
