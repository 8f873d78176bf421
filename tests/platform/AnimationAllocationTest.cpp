#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "AllocationCounter.h"
#include "platform/ParticleSystem.h"
#include "platform/SkeletonAnimation.h"
#include "platform/SkeletonData.h"
#include "support/TestWorld.h"

namespace twintilt {
namespace {

// Plays the way the game's actors do: a looping idle, now and then a one-shot clip whose events
// are heard and whose completion returns to idle from inside the handler.
struct Performer : Component {
    SkeletonAnimation* skeleton = nullptr;
    int period = 30;
    int frame = 0;
    int eventsHeard = 0;

    void Start() override {
        skeleton->state().Complete.Subscribe<&Performer::OnComplete>(this);
        Idle();
    }
    void Update() override {
        if (++frame % period != 0) return;
        TrackEntry* shot = skeleton->state().SetAnimation(0, "shot", false);
        shot->Event.Subscribe<&Performer::OnEvent>(this);
    }
    void Idle() {
        TrackEntry* idle = skeleton->state().SetAnimation(0, "idle", true);
        idle->Event.Subscribe<&Performer::OnEvent>(this);
    }
    void OnEvent(Object* /*sender*/, const AnimationEventKey* /*key*/) { ++eventsHeard; }
    void OnComplete(Object* /*sender*/, const TrackEntry* entry) {
        if (!entry->Loop()) Idle();
    }
};

// Replays its system (children included) once everything has died out, as the effect pools do.
struct Replayer : Component {
    ParticleSystem* system = nullptr;
    int plays = 0;
    void Update() override {
        if (system->IsAlive()) return;
        system->Play();
        ++plays;
    }
};

TEST(AnimationAllocationTest, SkeletonsWithEventsAndReplayedParticlesAllocateNothingPerFrame) {
    SkeletonData data;
    data.clips = {{"idle", 0.4f, {{"blink", 0.1f}, {"breathe", 0.3f}}}, {"shot", 0.2f, {{"fire", 0.05f}}}};
    testing::TestWorld world;
    std::vector<Performer*> performers;
    for (int i = 0; i < 100; ++i) {
        GameObject& object = world.Create("actor");
        auto& skeleton = object.AddComponent<SkeletonAnimation>();
        skeleton.skeletonDataAsset = &data;
        auto& performer = object.AddComponent<Performer>();
        performer.skeleton = &skeleton;
        performer.period = 25 + i % 17;
        performers.push_back(&performer);
    }
    std::vector<Replayer*> replayers;
    for (int i = 0; i < 20; ++i) {
        GameObject& object = world.Create("pfx");
        auto& system = object.AddComponent<ParticleSystem>();
        system.burstCount = 12;
        system.lifetime = 0.3f + 0.05f * static_cast<float>(i % 5);
        system.emissionRate = 30.0f;
        system.duration = 0.2f;
        auto& child = world.Create("spark", &object).AddComponent<ParticleSystem>();
        child.burstCount = 5;
        child.lifetime = 0.5f;
        auto& replayer = object.AddComponent<Replayer>();
        replayer.system = &system;
        replayers.push_back(&replayer);
    }

    world.Step(300);
    const long before = testing::AllocationCount();
    world.Step(600);
    EXPECT_EQ(testing::AllocationCount() - before, 0);

    // The load really ran: clips switched, events were heard, effects were replayed.
    for (const Performer* performer : performers) EXPECT_GT(performer->eventsHeard, 40);
    for (const Replayer* replayer : replayers) EXPECT_GT(replayer->plays, 15);
}

}  // namespace
}  // namespace twintilt
