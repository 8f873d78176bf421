#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "platform/Tweens.h"

namespace twintilt {
namespace {

constexpr int kCount = 1000;
constexpr int kOwners = 300;  // owners of restarted timers, of each kind
constexpr float kFrame = 1.0f / 60.0f;

// Tags as the game builds them: stem, separator, instance number (longer than the inline buffer
// of a std::string).
std::vector<std::string> MakeTags(const std::string& stem, int count) {
    std::vector<std::string> tags;
    for (int i = 0; i < count; ++i) tags.push_back(stem + "_" + std::to_string(100000 + i));
    return tags;
}

TEST(TweensAllocationTest, RunningLoopingTweensAllocateNothingPerFrame) {
    Tweens tweens;
    std::vector<float> values(kCount, 0.0f);
    const std::vector<std::string> tags = MakeTags("ShowAggressiveSignal", kCount);
    const long beforeSetUp = testing::AllocationCount();
    for (int i = 0; i < kCount; ++i) {
        float* v = &values[static_cast<std::size_t>(i)];
        tweens.To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 0.2f + 0.001f * static_cast<float>(i))
            .SetEase(i % 2 == 0 ? Ease::InOutExpo : Ease::OutBounce)
            .SetLoops(-1, i % 3 == 0 ? LoopType::Restart : LoopType::Yoyo)
            .SetId(tags[static_cast<std::size_t>(i)]);
    }
    for (int frame = 0; frame < 10; ++frame) tweens.Advance(kFrame);
    const long warm = testing::AllocationCount();
    ASSERT_GT(warm, beforeSetUp) << "the counter must see the slots being made";

    for (int frame = 0; frame < 600; ++frame) tweens.Advance(kFrame);
    EXPECT_EQ(testing::AllocationCount() - warm, 0);
    EXPECT_EQ(tweens.ActiveCount(), kCount);
    EXPECT_GT(values[0], 0.0f);
}

// A timer that its own completion kills and restarts under the same tag.
struct Repeater {
    Tweens* tweens = nullptr;
    const std::string* tag = nullptr;
    float period = 0.0f;
    int fired = 0;
    void Arm() {
        tweens->Kill(*tag);
        tweens->Timer(period).SetId(*tag).OnComplete([this] {
            ++fired;
            Arm();
        });
    }
};

// Owners restarting their timers under their own tags: repeaters from their completion, and
// others from outside, a tenth of them each frame, abandoning the timer still running.
class TimerWorkload {
public:
    using Seconds = float (*)(int owner);
    TimerWorkload(Tweens& tweens, Seconds repeatPeriod, Seconds restartDuration)
        : target(&tweens), durationOf(restartDuration), repeaters(kOwners) {
        for (int i = 0; i < kOwners; ++i) {
            const auto index = static_cast<std::size_t>(i);
            repeaters[index] = {target, &repeaterTags[index], repeatPeriod(i), 0};
        }
    }
    void Arm() {
        for (Repeater& repeater : repeaters) repeater.Arm();
    }
    void Frame(int index) {
        for (int i = index % 10; i < kOwners; i += 10) {
            const std::string& tag = restartedTags[static_cast<std::size_t>(i)];
            target->Kill(tag);
            target->Timer(durationOf(i)).SetId(tag).OnComplete([this] { ++completions; });
        }
        target->Advance(kFrame);
    }
    [[nodiscard]] long Completions() const {
        long total = completions;
        for (const Repeater& repeater : repeaters) total += repeater.fired;
        return total;
    }

private:
    Tweens* target;
    Seconds durationOf;
    const std::vector<std::string> restartedTags = MakeTags("AboutToDeactivate_Powerup", kOwners);
    const std::vector<std::string> repeaterTags = MakeTags("RespawnEnemy1Event_TutorialManager", kOwners);
    std::vector<Repeater> repeaters;
    long completions = 0;
};

TEST(TweensAllocationTest, RestartingTimersUnderTheSameTagsAllocatesNothingAfterWarmUp) {
    Tweens tweens;
    // A pattern that repeats every second (60 frames), so its peak is reached in the warm-up.
    TimerWorkload workload(
        tweens, [](int owner) { return owner % 3 == 0   ? 0.25f
                                       : owner % 3 == 1 ? 0.5f
                                                        : 1.0f; },
        [](int owner) { return owner % 2 == 0 ? 0.1f : 0.25f; });
    workload.Arm();
    for (int i = 0; i < 120; ++i) workload.Frame(i);
    const long warm = testing::AllocationCount();
    const long completionsBefore = workload.Completions();

    for (int i = 120; i < 360; ++i) workload.Frame(i);
    EXPECT_EQ(testing::AllocationCount() - warm, 0);
    EXPECT_GT(workload.Completions(), completionsBefore);
}

TEST(TweensAllocationTest, AReservedPoolAllocatesNothingFromTheFirstTween) {
    Tweens tweens;
    // Irregular periods: the number of timers ending in one frame keeps changing.
    TimerWorkload workload(
        tweens, [](int owner) { return 0.1f + 0.002f * static_cast<float>(owner); },
        [](int owner) { return 0.05f + 0.0005f * static_cast<float>(owner); });
    // Repeaters, restarted timers, and a repeater's next timer beside the one completing.
    tweens.Reserve(3 * kOwners);
    const long reserved = testing::AllocationCount();

    workload.Arm();
    for (int i = 0; i < 360; ++i) workload.Frame(i);
    EXPECT_EQ(testing::AllocationCount() - reserved, 0);
    EXPECT_GT(workload.Completions(), 0);
}

}  // namespace
}  // namespace twintilt
