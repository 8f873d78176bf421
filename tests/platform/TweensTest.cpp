/*
 * Drives the tween engine with hand-picked time steps and checks values, callback order and which
 * tweens are still alive after each one. Most tests run a bare engine on a float held by the
 * fixture and collect callbacks in a log; the scene tests at the end go through a test world,
 * where the time scale applies, and through transforms and sprites. Options are chained onto the
 * reference returned on creation, and nothing plays until the next Advance. Steps are mostly
 * binary fractions such as 0.375, so sums hit delays and loop ends exactly.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/Curve.h"
#include "platform/Sprite.h"
#include "platform/Tweens.h"
#include "support/TestWorld.h"

namespace twintilt {
namespace {

using Log = std::vector<std::string>;

class TweensTest : public ::testing::Test {
protected:
    // Tweens the fixture's own `value`. The accessors capture the fixture, so the start is read
    // from `value` when play begins, not when this is called.
    Tween& Value(float end, float duration) {
        return tweens.To([this] { return value; }, [this](float v) { value = v; }, end, duration);
    }
    // Appends `entry` to the log when called.
    std::function<void()> Note(std::string entry) {
        return [this, entry = std::move(entry)] { log.push_back(entry); };
    }

    Tweens tweens;
    float value = 0.0f;
    Log log;
};

TEST_F(TweensTest, StartValueIsReadWhenTheDelayHasElapsed) {
    Value(10.0f, 1.0f).SetDelay(0.5f).SetEase(Ease::Linear);
    tweens.Advance(0.25f);
    value = 4.0f;  // changed while the tween waits
    tweens.Advance(0.125f);
    EXPECT_EQ(value, 4.0f) << "untouched during the delay";
    tweens.Advance(0.375f);  // the delay ends 0.25 s into this step
    // 4 + (10 - 4) * 0.25: the start is the value found after the delay, and the 0.25 s left over
    // from the step already counts as play.
    EXPECT_FLOAT_EQ(value, 5.5f);
    tweens.Advance(0.75f);
    EXPECT_EQ(value, 10.0f);
}

TEST_F(TweensTest, FromGivesTheStartAndTheDefaultEaseIsOutQuad) {
    value = 7.0f;
    // The explicit start wins over the current 7, and OutQuad(0.5) is 0.75.
    Value(10.0f, 1.0f).From(2.0f);
    tweens.Advance(0.5f);
    EXPECT_FLOAT_EQ(value, 8.0f);  // 2 + 8 * OutQuad(0.5)
}

TEST_F(TweensTest, CurveEaseShapesTheValue) {
    const Curve hump = Curve::Linear({{0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 0.0f}});
    Value(10.0f, 1.0f).SetEase(hump);
    tweens.Advance(0.25f);
    // The curve's output is used as the progress: halfway up the first slope it is 0.5, so the
    // value is 5, and at the peak it is the full 10.
    EXPECT_NEAR(value, 5.0f, 1e-4f);
    tweens.Advance(0.25f);
    EXPECT_NEAR(value, 10.0f, 1e-4f);
}

TEST_F(TweensTest, OvershootingTheLastLoopLandsExactlyOnTheEndValue) {
    // 0.7 + (0.1 - 0.7) * 1 is not 0.1 in float arithmetic.
    Value(0.1f, 1.0f).From(0.7f).SetEase(Ease::OutBounce);
    tweens.Advance(0.9f);
    tweens.Advance(0.4f);
    // Compared exactly on purpose: the last update has to write the end value itself, and a
    // tolerance would hide an interpolated one.
    EXPECT_EQ(value, 0.1f);
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

struct LoopCase {
    const char* name;
    LoopType type;
    int loops;
    Ease ease;
    // Value after each 0.375 s step once the 0.5 s delay is over (0 -> 10 over 1 s per loop).
    std::vector<float> values;
    // Counted from 1, the first step being the first 0.375 s after the delay.
    int completesAtStep;  // -1: never
};

// Found by GoogleTest through argument-dependent lookup, so a failure shows the case name instead
// of raw bytes.
void PrintTo(const LoopCase& c, std::ostream* os) { *os << c.name; }

class TweenLoopTest : public TweensTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(TweenLoopTest, LoopsCarryLeftoverTimeAndCallBackOnceEach) {
    const LoopCase& c = GetParam();
    int starts = 0;
    int completions = 0;
    Value(10.0f, 1.0f)
        .SetDelay(0.5f)
        .SetEase(c.ease)
        .SetLoops(c.loops, c.type)
        .OnStart([&] { ++starts; })
        .OnComplete([&] { ++completions; });
    tweens.Advance(0.25f);
    EXPECT_EQ(starts, 0);
    // The delay is used up exactly here, so OnStart runs although no play time has passed yet.
    tweens.Advance(0.25f);
    EXPECT_EQ(starts, 1);
    for (std::size_t i = 0; i < c.values.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i + 1));
        tweens.Advance(0.375f);
        EXPECT_FLOAT_EQ(value, c.values[i]);
        // Stays true after the completing step, so a second completion in a later step would fail
        // too.
        const bool due = c.completesAtStep > 0 && static_cast<int>(i) + 1 >= c.completesAtStep;
        EXPECT_EQ(completions, due ? 1 : 0);
    }
    const float last = value;
    // Long enough for several more loops: a finished tween must not move or call back again, and
    // an endless one must neither complete nor repeat its start.
    tweens.Advance(5.0f);
    EXPECT_EQ(starts, 1);
    if (c.completesAtStep > 0) {
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(value, last) << "a completed tween stays put";
    } else {
        EXPECT_EQ(completions, 0);
        EXPECT_EQ(tweens.ActiveCount(), 1);
    }
}

// Step 3 is 1.125 s into play, 0.125 s into the second loop: Restart gives 1.25 and Yoyo, on its
// way back, 8.75. Step 8 is 3 s exactly, where three loops end on 10 while an endless Restart has
// already wrapped to 0.
INSTANTIATE_TEST_SUITE_P(
    Loops, TweenLoopTest,
    ::testing::Values(
        LoopCase{"Restart3",
                 LoopType::Restart,
                 3,
                 Ease::Linear,
                 {3.75f, 7.5f, 1.25f, 5, 8.75f, 2.5f, 6.25f, 10},
                 8},
        LoopCase{
            "Yoyo3", LoopType::Yoyo, 3, Ease::Linear, {3.75f, 7.5f, 8.75f, 5, 1.25f, 2.5f, 6.25f, 10}, 8},
        // An even yoyo ends where it began; the way back mirrors the easing in time.
        LoopCase{"Yoyo2InQuad",
                 LoopType::Yoyo,
                 2,
                 Ease::InQuad,
                 {1.40625f, 5.625f, 7.65625f, 2.5f, 0.15625f, 0},
                 6},
        LoopCase{"RestartForever",
                 LoopType::Restart,
                 -1,
                 Ease::Linear,
                 {3.75f, 7.5f, 1.25f, 5, 8.75f, 2.5f, 6.25f, 0, 3.75f},
                 -1},
        LoopCase{"YoyoForever",
                 LoopType::Yoyo,
                 -1,
                 Ease::Linear,
                 {3.75f, 7.5f, 8.75f, 5, 1.25f, 2.5f, 6.25f, 10, 6.25f},
                 -1},
        LoopCase{"ZeroCountPlaysOnce", LoopType::Restart, 0, Ease::Linear, {3.75f, 7.5f, 10}, 3}),
    [](const ::testing::TestParamInfo<LoopCase>& loopCase) { return std::string(loopCase.param.name); });

struct FlashCase {
    float frameTime;
    float wait;       // the timer, seconds
    float flashTime;  // one loop of the flashes, seconds
    int flashes;
};

void PrintTo(const FlashCase& c, std::ostream* os) {
    *os << c.flashes << " x " << c.flashTime << " s ending a " << c.wait << " s wait, frames of "
        << c.frameTime << " s";
}

class TweenLoopTimingTest : public TweensTest, public ::testing::WithParamInterface<FlashCase> {};

// Flashes that fill the end of a wait (delay = wait - flashes x flashTime) finish in the same
// frame as the wait itself, also when a loop does not end on a frame boundary.
TEST_P(TweenLoopTimingTest, LoopedFlashesEndInTheFrameOfTheirTimer) {
    const FlashCase& c = GetParam();
    int frame = 0;
    int timerFrame = 0;
    int flashStartFrame = 0;
    int flashEndFrame = 0;
    tweens.Timer(c.wait).OnComplete([&] { timerFrame = frame; });
    // The flashes start from 1 and run down to 0, once per loop.
    value = 1.0f;
    Value(0.0f, c.flashTime)
        .SetEase(Ease::InQuad)
        .SetDelay(c.wait - c.flashTime * static_cast<float>(c.flashes))
        .SetLoops(c.flashes)
        .OnStart([&] { flashStartFrame = frame; })
        .OnComplete([&] { flashEndFrame = frame; });
    // Adding 0.5 rounds to the nearest frame. A quotient a hair under 222 would otherwise be cut
    // to 221.
    const int frames = static_cast<int>(c.wait / c.frameTime + 0.5f);
    // `frame` is the variable the callbacks captured, so they record the frame being advanced. The
    // five extra frames let a late ending show up as a wrong number rather than as 0.
    for (frame = 1; frame <= frames + 5; ++frame) tweens.Advance(c.frameTime);
    EXPECT_EQ(timerFrame, frames);
    EXPECT_EQ(flashEndFrame, frames);
    EXPECT_EQ(flashStartFrame,
              static_cast<int>((c.wait - c.flashTime * static_cast<float>(c.flashes)) / c.frameTime + 0.5f));
}

// In the first case a loop lasts 2.5 frames, so time has to carry over from loop to loop: the
// delay is 1.75 - 4 * 0.3125 = 0.5 s, which puts the start in frame 4 and both endings in frame
// 14.
INSTANTIATE_TEST_SUITE_P(Timing, TweenLoopTimingTest,
                         ::testing::Values(FlashCase{0.125f, 1.75f, 0.3125f, 4},
                                           FlashCase{1.0f / 60.0f, 3.7f, 0.5f, 3},
                                           FlashCase{1.0f / 60.0f, 4.0f, 0.35f, 3}));

TEST_F(TweensTest, KilledTweensRunNeitherCallbackAndKillTakesEveryTweenWithTheTag) {
    Value(10.0f, 1.0f)
        .SetDelay(1.0f)
        .SetId("a")
        .OnStart(Note("waiting.start"))
        .OnComplete(Note("waiting.complete"));
    // This one has no delay, so it is already playing when the tag is killed while the first is
    // still waiting. Both states must be caught.
    tweens.Timer(0.5f).SetId("a").OnStart(Note("playing.start")).OnComplete(Note("playing.complete"));
    tweens.Timer(1.0f).SetId("b").OnComplete(Note("other.complete"));
    tweens.Advance(0.25f);
    ASSERT_EQ(log, (Log{"playing.start"}));
    tweens.Kill("a");
    EXPECT_FALSE(tweens.IsTweening("a"));
    EXPECT_TRUE(tweens.IsTweening("b"));
    EXPECT_EQ(tweens.ActiveCount(), 1);
    tweens.Advance(2.0f);
    EXPECT_EQ(log, (Log{"playing.start", "other.complete"}));
    EXPECT_EQ(value, 0.0f);
}

TEST_F(TweensTest, IsTweeningWhileWaitingAndPlayingButNotInItsOwnCompletion) {
    // Starts out true so that the last check also fails if the completion never runs.
    bool tweeningInCompletion = true;
    tweens.Timer(0.5f).SetDelay(0.5f).SetId("t").OnComplete(
        [&] { tweeningInCompletion = tweens.IsTweening("t"); });
    EXPECT_TRUE(tweens.IsTweening("t"));
    tweens.Advance(0.25f);
    EXPECT_TRUE(tweens.IsTweening("t")) << "waiting";
    tweens.Advance(0.5f);
    EXPECT_TRUE(tweens.IsTweening("t")) << "playing";
    tweens.Advance(0.25f);
    EXPECT_FALSE(tweens.IsTweening("t"));
    // The tag is given up before the completion is called, so a callback that asks about its own
    // tag sees it as free.
    EXPECT_FALSE(tweeningInCompletion);
}

TEST_F(TweensTest, EmptyTagMeansUntagged) {
    tweens.Timer(1.0f).OnComplete(Note("untagged.complete"));
    EXPECT_FALSE(tweens.IsTweening(""));
    // An empty tag must match nothing; otherwise this call would take the untagged timer with it.
    tweens.Kill("");
    tweens.Advance(1.0f);
    EXPECT_EQ(log, (Log{"untagged.complete"}));
}

TEST_F(TweensTest, ZeroDurationCompletesOnItsFirstUpdateAfterTheDelay) {
    Value(5.0f, 0.0f).OnStart(Note("now.start")).OnComplete(Note("now.complete"));
    // Even with no duration the work is done by Advance, not by the creating call: the start
    // callback first, then the completion, in one update.
    tweens.Advance(0.01f);
    EXPECT_EQ(log, (Log{"now.start", "now.complete"}));
    EXPECT_EQ(value, 5.0f);

    log.clear();
    Value(8.0f, 0.0f).SetDelay(0.5f).OnComplete(Note("later.complete"));
    tweens.Advance(0.25f);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(value, 5.0f);
    tweens.Advance(0.25f);
    EXPECT_EQ(log, (Log{"later.complete"}));
    EXPECT_EQ(value, 8.0f);
}

// One step is long enough to finish the three tweens, so each kill hits a tween that Advance would
// otherwise still play or complete in the same call. Its state therefore has to be looked at again
// after a callback has run.
TEST_F(TweensTest, CallbacksKillTweensThatHaveNotRunYetInTheSameAdvance) {
    Value(10.0f, 1.0f).SetId("self").OnStart([this] {
        log.push_back("self.start");
        tweens.Kill("self");
    });
    tweens.Timer(1.0f).OnComplete([this] {
        log.push_back("first.complete");
        tweens.Kill("second");
    });
    tweens.Timer(1.0f).SetId("second").OnComplete(Note("second.complete"));
    tweens.Advance(1.0f);
    EXPECT_EQ(log, (Log{"self.start", "first.complete"}));
    EXPECT_EQ(value, 0.0f) << "killed by its own start callback before it played";
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweensTest, TweenStartedByACallbackFirstAdvancesOnTheNextAdvance) {
    tweens.Timer(0.5f).SetId("chain").OnComplete([this] {
        log.push_back("first");
        tweens.Kill("chain");  // its own tag, as the game's timers do before restarting
        tweens.Timer(0.25f).SetId("chain").OnComplete(Note("second"));
    });
    tweens.Advance(0.5f);
    // Had the new timer shared in this 0.5 s step, its 0.25 s would be over and "second" logged
    // already. It gets its full duration from the next Advance on.
    EXPECT_EQ(log, (Log{"first"}));
    EXPECT_TRUE(tweens.IsTweening("chain"));
    EXPECT_EQ(tweens.ActiveCount(), 1);
    tweens.Advance(0.125f);
    EXPECT_EQ(log, (Log{"first"}));
    tweens.Advance(0.125f);
    EXPECT_EQ(log, (Log{"first", "second"}));
}

// In slot order the reused slot would put "b" ahead of "a". The log shows that completions follow
// the order of creation instead.
TEST_F(TweensTest, CompletionsRunInCreationOrderWhenSlotsAreReused) {
    tweens.Timer(1.0f).SetId("gone");
    tweens.Timer(1.0f).OnComplete(Note("a"));
    tweens.Kill("gone");
    tweens.Timer(1.0f).OnComplete(Note("b"));  // takes the freed slot
    tweens.Timer(1.0f).OnComplete(Note("c"));
    tweens.Advance(1.5f);
    EXPECT_EQ(log, (Log{"a", "b", "c"}));
}

TEST(TweensSceneTest, TweensFreezeWhileTheTimeScaleIsZero) {
    testing::TestWorld world;
    Transform& transform = world.Create("thing").transform();
    Tweens& tweens = world.engine.tweens;
    tweens.Scale(transform, {2.0f, 2.0f, 2.0f}, 1.0f).SetEase(Ease::Linear);
    world.Step(30);
    // 30 frames are half of the 1 s tween: 1 + (2 - 1) * 0.5.
    EXPECT_FLOAT_EQ(transform.localScale.x, 1.5f);

    world.engine.time.timeScale = 0.0f;
    bool timerDone = false;
    tweens.Timer(0.0f).OnComplete([&] { timerDone = true; });
    world.Step(60);
    EXPECT_FLOAT_EQ(transform.localScale.x, 1.5f);
    EXPECT_FALSE(timerDone) << "not even a zero-length tween moves while paused";

    world.engine.time.timeScale = 1.0f;
    world.Step();
    EXPECT_TRUE(timerDone);
    // With the frame just run and the 30 before the pause this makes 60, so the 60 paused frames
    // must not have counted.
    world.Step(29);
    EXPECT_EQ(transform.localScale, (Vector3{2.0f, 2.0f, 2.0f}));
}

void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

void ExpectNear(Color actual, Color expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-5f);
    EXPECT_NEAR(actual.g, expected.g, 1e-5f);
    EXPECT_NEAR(actual.b, expected.b, 1e-5f);
    EXPECT_NEAR(actual.a, expected.a, 1e-5f);
}

// Components that a tween should leave alone start with values of their own, such as the 5 beside
// a scaled axis, so that a stray write would show.
TEST(TweensSceneTest, TransformAndSpriteTargetsTouchOnlyTheirValue) {
    testing::TestWorld world;
    Tweens& tweens = world.engine.tweens;
    GameObject& parent = world.Create("parent");
    parent.transform().localPosition = {10.0f, 0.0f, 0.0f};
    parent.transform().localScale = {2.0f, 2.0f, 2.0f};
    Transform& moved = world.Create("moved", &parent).transform();
    moved.localPosition = {1.0f, 0.0f, 0.0f};  // world (12, 0, 0)
    Transform& movedLocal = world.Create("movedLocal", &parent).transform();
    movedLocal.localPosition = {1.0f, 0.0f, 0.0f};
    Transform& scaled = world.Create("scaled").transform();
    Transform& scaledX = world.Create("scaledX").transform();
    scaledX.localScale = {1.0f, 5.0f, 1.0f};
    Transform& scaledY = world.Create("scaledY").transform();
    scaledY.localScale = {5.0f, 1.0f, 1.0f};
    Sprite& tinted = world.Create("tinted").AddComponent<Sprite>();
    tinted.color = {1.0f, 0.0f, 0.0f, 1.0f};
    Sprite& faded = world.Create("faded").AddComponent<Sprite>();
    faded.color = {0.2f, 0.4f, 0.6f, 1.0f};

    tweens.Move(moved, {16.0f, 0.0f, 0.0f}, 1.0f).SetEase(Ease::Linear);
    tweens.MoveLocal(movedLocal, {3.0f, 0.0f, 0.0f}, 1.0f).SetEase(Ease::Linear);
    tweens.Scale(scaled, {3.0f, 3.0f, 3.0f}, 1.0f).SetEase(Ease::Linear);
    tweens.ScaleX(scaledX, 3.0f, 1.0f).SetEase(Ease::Linear);
    tweens.ScaleY(scaledY, 3.0f, 1.0f).SetEase(Ease::Linear);
    tweens.Color(tinted, {0.0f, 0.0f, 1.0f, 0.5f}, 1.0f).SetEase(Ease::Linear);
    tweens.Fade(faded, 0.0f, 1.0f).SetEase(Ease::Linear);
    tweens.Advance(0.5f);

    // Move works in world space: halfway from 12 to 16 is 14, which under the parent is (14 - 10)
    // / 2 = 2 locally. MoveLocal reaches the same 2 directly, halfway from 1 to 3.
    ExpectNear(moved.position(), {14.0f, 0.0f, 0.0f});
    ExpectNear(moved.localPosition, {2.0f, 0.0f, 0.0f});
    ExpectNear(movedLocal.localPosition, {2.0f, 0.0f, 0.0f});
    ExpectNear(scaled.localScale, {2.0f, 2.0f, 2.0f});
    ExpectNear(scaledX.localScale, {2.0f, 5.0f, 1.0f});
    ExpectNear(scaledY.localScale, {5.0f, 2.0f, 1.0f});
    ExpectNear(tinted.color, {0.5f, 0.0f, 0.5f, 0.75f});
    ExpectNear(faded.color, {0.2f, 0.4f, 0.6f, 0.5f});

    tweens.Advance(0.5f);
    // Checked with a tolerance because the world position passes through the parent's scale and
    // offset; the two below are written directly and must match exactly.
    ExpectNear(moved.position(), {16.0f, 0.0f, 0.0f});
    EXPECT_EQ(movedLocal.localPosition, (Vector3{3.0f, 0.0f, 0.0f}));
    EXPECT_EQ(faded.color, (Color{0.2f, 0.4f, 0.6f, 0.0f}));
}

}  // namespace
}  // namespace twintilt
