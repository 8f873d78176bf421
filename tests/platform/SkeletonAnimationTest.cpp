/*
 * Plays clips from small hand-made data and checks which events and completions are raised, in
 * what order and at what time. A Recorder listens to the track entry and to the animation state
 * and writes both into one log, so their order relative to each other shows. Time moves either
 * through world.Step, in scene frames of 1/64 s, or through skeleton.Advance with a step of any
 * length. Handlers belong to one entry, so each new clip needs its own subscription, while the
 * subscription to the state lasts across clips.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/SkeletonAnimation.h"
#include "platform/SkeletonData.h"
#include "support/TestWorld.h"

namespace twintilt {
namespace {

// Frames of 1/64 s add up exactly, so clip ends fall on known frames.
constexpr float kFrame = 1.0f / 64.0f;

// The clips place keys in the middle, at both ends and twice in one clip. All times are multiples
// of 0.25 s, which is 16 frames, so floats hold them exactly.
SkeletonData MakeData() {
    SkeletonData data;
    data.name = "hero";
    data.clips = {
        {"idle", 0.5f, {{"step", 0.25f}}},
        {"shot", 0.25f, {{"fire", 0.0f}, {"end", 0.25f}}},
        {"drink", 1.0f, {{"lata_aplastada", 0.5f}, {"burp", 0.75f}}},
    };
    return data;
}

// Writes every raise it hears as "<what>:<clip or event name>".
struct Recorder : Object {
    std::vector<std::string> log;

    void OnEvent(Object* sender, const AnimationEventKey* key) {
        log.push_back("event:" + key->name + "@" + Clip(sender));
    }
    void OnEntryComplete(Object* sender, const TrackEntry* /*entry*/) {
        log.push_back("entry:" + Clip(sender));
    }
    // Here the sender is the state and not the entry, so the clip's name has to come from the
    // second argument.
    void OnStateComplete(Object* sender, const TrackEntry* entry) {
        EXPECT_NE(dynamic_cast<AnimationState*>(sender), nullptr);
        log.push_back("state:" + entry->Animation()->name);
    }
    void Listen(TrackEntry* entry) {
        // A failed assertion only leaves this helper; the calling test runs on.
        ASSERT_NE(entry, nullptr);
        entry->Event.Subscribe<&Recorder::OnEvent>(this);
        entry->Complete.Subscribe<&Recorder::OnEntryComplete>(this);
    }
    // Only for raises sent by a track entry; with another sender the cast gives null.
    static std::string Clip(Object* sender) { return dynamic_cast<TrackEntry*>(sender)->Animation()->name; }
};

class SkeletonAnimationTest : public ::testing::Test {
protected:
    SkeletonAnimationTest() {
        world.device.frameTime = kFrame;
        // The skeleton keeps a pointer to the fixture's data, so clips added to it later can be
        // played as well.
        skeleton.skeletonDataAsset = &data;
        skeleton.state().Complete.Subscribe<&Recorder::OnStateComplete>(&recorder);
    }
    TrackEntry* Play(const char* clip, bool loop) {
        TrackEntry* entry = skeleton.state().SetAnimation(0, clip, loop);
        recorder.Listen(entry);
        return entry;
    }
    using Log = std::vector<std::string>;

    // Declared before the world, so it outlives the skeleton that points to it.
    SkeletonData data = MakeData();
    testing::TestWorld world;
    SkeletonAnimation& skeleton = world.Create("hero").AddComponent<SkeletonAnimation>();
    Recorder recorder;
};

TEST_F(SkeletonAnimationTest, LoopingClipReportsEveryCrossingAndEveryLoopEndOnSceneFrames) {
    Play("idle", true);
    world.Step(16);
    EXPECT_TRUE(recorder.log.empty()) << "at 0.25 s the key is reached, not yet passed";
    // The 17th frame moves beyond 0.25 s, and only now is the key raised.
    world.Step();
    EXPECT_EQ(recorder.log, Log{"event:step@idle"});
    // 31 frames so far, one short of the loop's end at 32.
    world.Step(14);
    EXPECT_EQ(recorder.log.size(), 1u);
    world.Step();  // 0.5 s: the end of the first loop
    EXPECT_EQ(recorder.log, (Log{"event:step@idle", "entry:idle", "state:idle"}));
    world.Step(64);  // two more loops
    EXPECT_EQ(recorder.log, (Log{"event:step@idle", "entry:idle", "state:idle", "event:step@idle",
                                 "entry:idle", "state:idle", "event:step@idle", "entry:idle", "state:idle"}));
    EXPECT_EQ(skeleton.AnimationName(), "idle");
    // After 96 frames the track time has grown to 1.5 s, while the animation time has wrapped to 0
    // at the end of the third loop.
    EXPECT_FLOAT_EQ(skeleton.state().GetCurrent(0)->TrackTime(), 1.5f);
    EXPECT_FLOAT_EQ(skeleton.state().GetCurrent(0)->AnimationTime(), 0.0f);
}

TEST_F(SkeletonAnimationTest, OneLongStepReportsEachLoopAndLeavesLaterKeysForTheNextStep) {
    Play("idle", true);
    skeleton.Advance(1.25f);  // two full loops, then a quarter: the third key sits at the step's end
    EXPECT_EQ(recorder.log, (Log{"event:step@idle", "entry:idle", "state:idle", "event:step@idle",
                                 "entry:idle", "state:idle"}));
    // Any step beyond the key is enough: the one left at exactly 1.25 s is raised now, neither
    // lost nor repeated.
    skeleton.Advance(0.001f);
    EXPECT_EQ(recorder.log.back(), "event:step@idle");
}

TEST_F(SkeletonAnimationTest, OneShotClipCompletesOnceFiringKeysAtBothEndsThenHoldsItsLastPose) {
    Play("shot", false);
    skeleton.Advance(0.0f);
    EXPECT_TRUE(recorder.log.empty()) << "no time passed, nothing crossed";
    // 100 frames are more than six times the clip's 0.25 s, yet it may complete only once.
    world.Step(100);
    // The key at the very end is raised although time never passes it, and before the completions.
    // The entry reports its completion ahead of the state.
    EXPECT_EQ(recorder.log, (Log{"event:fire@shot", "event:end@shot", "entry:shot", "state:shot"}));
    EXPECT_FLOAT_EQ(skeleton.state().GetCurrent(0)->AnimationTime(), 0.25f);
    EXPECT_EQ(skeleton.AnimationName(), "shot");
}

TEST_F(SkeletonAnimationTest, ReplacedEntryNeverReportsAgainEvenWhenItsSlotIsReused) {
    TrackEntry* drink = Play("drink", false);
    // 40 frames are 0.625 s, between the keys at 0.5 s and 0.75 s.
    world.Step(40);  // past "lata_aplastada"
    EXPECT_EQ(recorder.log, Log{"event:lata_aplastada@drink"});

    Recorder stale;
    drink->Event.Subscribe<&Recorder::OnEvent>(&stale);
    // Set directly and not through Play, so the recorder has no handlers on the new entry.
    TrackEntry* idle = skeleton.state().SetAnimation(0, "idle", true);
    EXPECT_NE(idle, drink);
    EXPECT_EQ(skeleton.AnimationName(), "idle");
    recorder.log.clear();
    world.Step(32);
    EXPECT_EQ(recorder.log, Log{"state:idle"}) << "only the state hears the new entry";
    EXPECT_TRUE(stale.log.empty());

    // The third clip reuses the drink's slot: the handlers subscribed to it back then are gone.
    TrackEntry* again = skeleton.state().SetAnimation(0, "drink", false);
    // Entries are reused, so a pointer kept from an earlier clip can come to stand for a later
    // one. Its old handlers must not come along.
    EXPECT_EQ(again, drink);
    EXPECT_FALSE(again->Event.HasHandlers());
    EXPECT_FALSE(again->Complete.HasHandlers());
    // 64 frames run the whole drink clip. Its two keys leave no line because nobody listens to
    // this entry.
    world.Step(64);
    EXPECT_EQ(recorder.log, (Log{"state:idle", "state:drink"}));
    EXPECT_TRUE(stale.log.empty());
}

// Returns to "idle" from inside a raise, the way the game's actors do.
struct BackToIdle : Object {
    SkeletonAnimation* skeleton = nullptr;
    std::string eventName;  // the key to react to; any completion when empty
    int calls = 0;

    void Swap() {
        ++calls;
        skeleton->state().SetAnimation(0, "idle", true);
    }
    void OnStateComplete(Object* /*sender*/, const TrackEntry* /*entry*/) {
        // Unsubscribing before the swap keeps later completions of "idle" from swapping again.
        skeleton->state().Complete.Unsubscribe<&BackToIdle::OnStateComplete>(this);
        Swap();
    }
    void OnEntryComplete(Object* /*sender*/, const TrackEntry* /*entry*/) { Swap(); }
    void OnEvent(Object* /*sender*/, const AnimationEventKey* key) {
        if (key->name == eventName) Swap();
    }
};

TEST_F(SkeletonAnimationTest, HandlersMaySetTheNextClipAndTheRestOfTheStepIsDropped) {
    // A case names one place to swap from; hook subscribes there, and expected lists what is heard
    // up to and including the raise that swaps.
    struct Case {
        const char* what;
        void (*hook)(BackToIdle&, SkeletonAnimation&, TrackEntry&);
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"state completion",
         [](BackToIdle& swap, SkeletonAnimation& s, TrackEntry&) {
             s.state().Complete.Subscribe<&BackToIdle::OnStateComplete>(&swap);
         },
         {"event:fire@shot", "event:end@shot", "entry:shot", "state:shot"}},
        {"entry completion",  // the state no longer reports the replaced entry
         [](BackToIdle& swap, SkeletonAnimation&, TrackEntry& entry) {
             entry.Complete.Subscribe<&BackToIdle::OnEntryComplete>(&swap);
         },
         {"event:fire@shot", "event:end@shot", "entry:shot"}},
        {"event",
         [](BackToIdle& swap, SkeletonAnimation&, TrackEntry& entry) {
             swap.eventName = "fire";
             entry.Event.Subscribe<&BackToIdle::OnEvent>(&swap);
         },
         {"event:fire@shot"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        recorder.log.clear();
        BackToIdle swap;
        swap.skeleton = &skeleton;
        // The swap subscribes before the recorder, so the recorder hears the raise that swaps too.
        TrackEntry* shot = skeleton.state().SetAnimation(0, "shot", false);
        ASSERT_NE(shot, nullptr);
        c.hook(swap, skeleton, *shot);
        recorder.Listen(shot);
        skeleton.Advance(0.4f);  // past the end: the remaining 0.15 s must not reach "idle"
        EXPECT_EQ(recorder.log, c.expected);
        EXPECT_EQ(swap.calls, 1);
        EXPECT_EQ(skeleton.AnimationName(), "idle");
        // The new clip stands at its start, so none of the old step's remaining time was passed on
        // to it.
        EXPECT_FLOAT_EQ(skeleton.state().GetCurrent(0)->AnimationTime(), 0.0f);
        // The swap lives for one case but the state for the whole test, so no handler may stay
        // behind, even if the completion never came.
        skeleton.state().Complete.Unsubscribe<&BackToIdle::OnStateComplete>(&swap);
        // An empty track gives the next case the same start.
        skeleton.state().ClearTrack(0);
    }
}

TEST_F(SkeletonAnimationTest, ZeroTimeScaleFreezesSceneFramesButExplicitAdvanceStillPlays) {
    Play("idle", true);
    world.engine.time.timeScale = 0.0f;
    world.Step(200);
    EXPECT_TRUE(recorder.log.empty());
    EXPECT_FLOAT_EQ(skeleton.state().GetCurrent(0)->TrackTime(), 0.0f);
    // Unscaled time still reports 1/64 s per frame, so 32 steps add up to 0.5 s, exactly one loop.
    for (int i = 0; i < 32; ++i) skeleton.Advance(world.engine.time.unscaledDeltaTime());
    EXPECT_EQ(recorder.log, (Log{"event:step@idle", "entry:idle", "state:idle"}));
}

TEST_F(SkeletonAnimationTest, DataSetAfterAddingTheComponentIsUsedAndUnknownClipsKeepTheTrack) {
    SkeletonAnimation& late = world.Create("late").AddComponent<SkeletonAnimation>();
    // Without data the request returns null and is not remembered; the clip has to be set again
    // once the data is there.
    EXPECT_EQ(late.state().SetAnimation(0, "idle", true), nullptr) << "no data yet";
    EXPECT_EQ(late.AnimationName(), "");
    late.skeletonDataAsset = &data;
    ASSERT_NE(late.state().SetAnimation(0, "idle", true), nullptr);
    // An unknown name returns null and leaves the looping clip as it was.
    EXPECT_EQ(late.state().SetAnimation(0, "dance", false), nullptr);
    EXPECT_EQ(late.AnimationName(), "idle");
    EXPECT_TRUE(late.state().GetCurrent(0)->Loop());
    world.Step(8);
    EXPECT_FLOAT_EQ(late.state().GetCurrent(0)->AnimationTime(), 0.125f);
}

TEST_F(SkeletonAnimationTest, SetupPoseRewindsSilentlyAndTheClipPlaysAgainFromItsStart) {
    Play("shot", false);
    // 20 frames are 0.3125 s, past the clip's end at 0.25 s.
    world.Step(20);
    ASSERT_EQ(recorder.log.size(), 4u);  // finished and holding
    skeleton.SetToSetupPose();
    EXPECT_EQ(recorder.log.size(), 4u);
    EXPECT_FLOAT_EQ(skeleton.state().GetCurrent(0)->AnimationTime(), 0.0f);
    // 16 frames reach the end exactly. All four raises come again, so the rewind kept the handlers
    // and allows a second completion.
    world.Step(16);
    EXPECT_EQ(recorder.log, (Log{"event:fire@shot", "event:end@shot", "entry:shot", "state:shot",
                                 "event:fire@shot", "event:end@shot", "entry:shot", "state:shot"}));
}

TEST_F(SkeletonAnimationTest, ClearedTrackHasNoAnimationAndAdvancesQuietly) {
    Play("idle", true);
    skeleton.state().ClearTrack(0);
    EXPECT_EQ(skeleton.state().GetCurrent(0), nullptr);
    EXPECT_EQ(skeleton.AnimationName(), "");
    // Stepping with an empty track must neither fail nor raise anything.
    world.Step(64);
    EXPECT_TRUE(recorder.log.empty());
}

TEST_F(SkeletonAnimationTest, ClipFarShorterThanTheStepReportsABoundedNumberOfLoopsAndKeepsItsPhase) {
    // 1e-9 s is too small to change a float 1/64 s step when subtracted: the loop must still end.
    data.clips.push_back({"flicker", 1e-9f, {}});
    // One second holds about 1000 loops of this clip and about a billion of the other, so both run
    // into the limit on reported loops.
    data.clips.push_back({"buzz", 0.001f, {}});
    const int most = AnimationState::kMostLoopsReportedPerUpdate;
    for (const char* clip : {"flicker", "buzz"}) {
        recorder.log.clear();
        TrackEntry* entry = Play(clip, true);
        skeleton.Advance(1.0f);
        EXPECT_EQ(std::count(recorder.log.begin(), recorder.log.end(), std::string("entry:") + clip), most)
            << clip;
        EXPECT_GE(entry->AnimationTime(), 0.0f) << clip;
        // Loops beyond the limit go unreported, but the position must still wrap into the clip,
        // from 0 up to but not including its duration.
        EXPECT_LT(entry->AnimationTime(), entry->Animation()->duration) << clip;
        // The limit cuts only the reports; the track time still takes in the full second.
        EXPECT_FLOAT_EQ(entry->TrackTime(), 1.0f) << clip;
    }
}

}  // namespace
}  // namespace twintilt
