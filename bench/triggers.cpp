#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/BoxCollider2D.h"
#include "support/TestWorld.h"

namespace twintilt {
namespace {

// Drifts its object around a home point a little every frame.
struct Drifter : Component {
    Vector3 home;
    float phase = 0.0f;
    void Update() override {
        phase += 0.05f;
        transform().localPosition = home + Vector3{0.3f * std::sin(phase), 0.3f * std::cos(phase * 0.7f), 0};
    }
};

struct EnterCounter : Component {
    long enters = 0;
    void OnTriggerEnter2D(BoxCollider2D&) override { ++enters; }
};

// Hundreds of boxes in an arena 60 x 30 world units, on three layers of which two meet, so that
// a fair share of neighbours overlap and many of those are filtered out by layer.
struct TriggerScene {
    explicit TriggerScene(int count) {
        world.scene.layers().SetMeets("Hitbox", "Hurtbox", true);
        const char* layers[] = {"Hitbox", "Hurtbox", "UI"};
        Random random(11);
        for (int i = 0; i < count; ++i) {
            GameObject& object = world.Create("box");
            object.SetLayer(layers[i % 3]);
            object.transform().SetLocalEulerAngles({0, 0, random.Range(0.0f, 90.0f)});
            auto& box = object.AddComponent<BoxCollider2D>();
            box.size = {random.Range(0.5f, 2.0f), random.Range(0.5f, 2.0f)};
            auto& drifter = object.AddComponent<Drifter>();
            drifter.home = {random.Range(-30.0f, 30.0f), random.Range(-15.0f, 15.0f), 0};
            drifter.phase = random.Range(0.0f, 6.3f);
            counter = &object.AddComponent<EnterCounter>();
        }
        world.Step(120);
    }
    testing::TestWorld world;
    EnterCounter* counter = nullptr;
};

// A whole frame: the drifters move, then the trigger step.
void BM_TriggerFrame(benchmark::State& state) {
    TriggerScene scene(static_cast<int>(state.range(0)));
    for (auto _ : state) scene.world.Step();
    benchmark::DoNotOptimize(scene.counter->enters);
}
BENCHMARK(BM_TriggerFrame)->Arg(500);

// The trigger step alone; moving the boxes by hand costs little beside it.
void BM_TriggerStep(benchmark::State& state) {
    TriggerScene scene(static_cast<int>(state.range(0)));
    const auto& objects = scene.world.scene.Objects();
    float phase = 0.0f;
    for (auto _ : state) {
        phase += 0.05f;
        for (const auto& object : objects) {
            object->transform().localPosition += Vector3{0.02f * std::sin(phase), 0.02f * std::cos(phase), 0};
        }
        scene.world.scene.physics().Step();
    }
    benchmark::DoNotOptimize(scene.counter->enters);
}
BENCHMARK(BM_TriggerStep)->Arg(500);

}  // namespace
}  // namespace twintilt
