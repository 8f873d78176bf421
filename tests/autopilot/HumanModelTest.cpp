/*
 * Tests the parts that make the autopilot human: HumanModel, which draws aim errors, turns the
 * wrist and paces the thumbs, and DelayLine, which plays back what was seen earlier. HumanModel
 * remembers its motion and its taps between calls, so the tests feed each returned angle into the
 * next Turn and report each tap with Tapped. DelayLine is filled with timed frames and asked for a
 * moment in the past.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "autopilot/DelayLine.h"
#include "autopilot/HumanModel.h"

namespace twintilt {
namespace {

TEST(HumanModel, AimErrorsAreNormalWithTheirDeviation) {
    // Two deviations show that the spread follows the limit and is not a constant.
    for (const float sigma : {3.0f, 10.0f}) {
        HumanLimits limits;
        limits.aimError = sigma;
        HumanModel hand(limits, 7);
        constexpr int kDraws = 10000;
        double sum = 0.0;
        double squares = 0.0;
        int withinOne = 0;
        for (int i = 0; i < kDraws; ++i) {
            const double error = hand.DrawAimError();
            sum += error;
            squares += error * error;
            withinOne += std::fabs(error) <= sigma ? 1 : 0;
        }
        const double mean = sum / kDraws;
        // The deviation comes from the running sums, as the root of the mean square less the
        // squared mean, so no draws need to be stored.
        const double deviation = std::sqrt(squares / kDraws - mean * mean);
        // With 10000 draws the mean strays by about 1 % of sigma and the deviation by about 0.7 %,
        // so 5 % leaves ample room. The fixed seed gives the same draws on each run.
        EXPECT_NEAR(deviation, sigma, 0.05 * sigma) << "sigma " << sigma;
        EXPECT_NEAR(mean, 0.0, 0.05 * sigma) << "sigma " << sigma;
        // About 68 % of a normal lies within one deviation (a uniform spread would give 58 %).
        EXPECT_NEAR(withinOne / static_cast<double>(kDraws), 0.683, 0.02) << "sigma " << sigma;
    }
}

TEST(HumanModel, TheSameSeedDrawsTheSameErrorsAndAnotherSeedOthers) {
    HumanModel first(HumanLimits{}, 11);
    HumanModel again(HumanLimits{}, 11);
    HumanModel other(HumanLimits{}, 12);
    int differing = 0;
    for (int i = 0; i < 100; ++i) {
        // Each draw moves the sequence on, so the value is kept and compared twice. Drawing again
        // for the second comparison would put the hands out of step.
        const float error = first.DrawAimError();
        EXPECT_EQ(error, again.DrawAimError());
        differing += error != other.DrawAimError() ? 1 : 0;
    }
    EXPECT_EQ(differing, 100);
}

TEST(HumanModel, TheWristEasesInAndOutWithinItsTopSpeed) {
    struct Case {
        float rollSpeed;
        float frameTime;
        float from;
        float to;
    };
    // The first case may move 240 / 60 = 4 degrees a frame, so its 90 degrees take at least 23
    // frames. The last may move 5 degrees a frame but has only 2 to go: a hand without easing
    // would arrive in one step, and the minimum of three steps below catches that.
    for (const Case& c :
         {Case{240.0f, 1.0f / 60.0f, 0.0f, 90.0f}, Case{240.0f, 1.0f / 60.0f, 45.0f, -60.0f},
          Case{100.0f, 1.0f / 30.0f, -10.0f, 80.0f}, Case{600.0f, 1.0f / 120.0f, 0.0f, 2.0f}}) {
        HumanLimits limits;
        limits.rollSpeed = c.rollSpeed;
        HumanModel hand(limits, 1);
        const float most = c.rollSpeed * c.frameTime;
        std::vector<float> steps;
        float roll = c.from;
        // The frame limit ends the loop if the hand never arrives. The comparison is exact, so
        // Turn has to land on the target itself and not merely close to it.
        for (int frame = 0; frame < 600 && roll != c.to; ++frame) {
            const float next = hand.Turn(roll, c.to, c.frameTime);
            steps.push_back(std::fabs(next - roll));
            ASSERT_LE(std::fabs(next - roll), most * 1.0001f) << "frame " << frame;
            // Never past the target.
            ASSERT_LE(std::fabs(next - c.from), std::fabs(c.to - c.from) + 1e-4f);
            roll = next;
        }
        ASSERT_EQ(roll, c.to) << "never arrived";
        ASSERT_GE(steps.size(), 3u);
        // Eased: it starts slower than it moves in the middle.
        float fastest = 0.0f;
        for (const float step : steps) fastest = std::max(fastest, step);
        EXPECT_LT(steps.front(), fastest) << c.rollSpeed << " from " << c.from << " to " << c.to;
    }
}

TEST(HumanModel, TheWristTurnsBackWithoutJumpingWhenTheTargetChangesSides) {
    HumanModel hand(HumanLimits{}, 1);
    const float dt = 1.0f / 60.0f;
    float roll = 0.0f;
    // At no more than 4 degrees a frame and with a slow start, 20 frames cannot cover the 80
    // degrees. The hand is therefore still moving when the target changes sides.
    for (int frame = 0; frame < 20; ++frame) roll = hand.Turn(roll, 80.0f, dt);
    float previous = roll;
    float lowest = roll;
    for (int frame = 0; frame < 120; ++frame) {
        roll = hand.Turn(roll, -80.0f, dt);
        // The bound is a literal 4 degrees a frame and does not follow HumanLimits.
        ASSERT_LE(std::fabs(roll - previous), 240.0f * dt * 1.0001f);
        // It keeps going the old way for a moment before it turns.
        if (frame == 0) {
            EXPECT_GT(roll, previous);
        }
        lowest = std::min(lowest, roll);
        previous = roll;
    }
    EXPECT_EQ(roll, -80.0f);
    // The lowest angle on the way, not just the final one, shows that the hand did not swing past
    // -80 and come back.
    EXPECT_GE(lowest, -80.0f);
}

TEST(HumanModel, AThumbTapsNoFasterThanItsRate) {
    HumanLimits limits;
    // Four taps a second are 0.25 seconds apart: after a tap at 10.0, 10.2 is too early and 10.25
    // is just allowed. A thumb that has not tapped yet is free at once, even at time 0.
    limits.tapRate = 4.0f;
    HumanModel hand(limits, 1);
    EXPECT_TRUE(hand.MayTap(HumanModel::Thumb::Left, 0.0));
    hand.Tapped(HumanModel::Thumb::Left, 10.0);
    EXPECT_FALSE(hand.MayTap(HumanModel::Thumb::Left, 10.2));
    EXPECT_TRUE(hand.MayTap(HumanModel::Thumb::Left, 10.25));
    // The other thumb is free.
    EXPECT_TRUE(hand.MayTap(HumanModel::Thumb::Right, 10.1));
}

TEST(DelayLine, RecallsTheNewestFrameAtLeastThatOld) {
    // Room for three frames of two items each. Recall takes a moment and gives the newest frame at
    // or before it: 2.5 finds the frame of 2.0.
    DelayLine<int> line(3, 2);
    std::vector<int> out;
    out.reserve(2);
    line.Recall(5.0, out);
    EXPECT_TRUE(out.empty()) << "nothing seen yet";
    line.Push(1.0, {1});
    line.Push(2.0, {2, 20, 200});  // more than a frame holds: the first two are kept
    line.Push(3.0, {});
    line.Recall(2.5, out);
    EXPECT_EQ(out, (std::vector<int>{2, 20}));
    // A frame of exactly the asked time counts. It was pushed empty, so the result must lose the
    // items left in it by the previous recall.
    line.Recall(3.0, out);
    EXPECT_TRUE(out.empty());
    line.Recall(0.5, out);
    EXPECT_TRUE(out.empty()) << "older than anything kept";
    line.Push(4.0, {4});  // the frame at 1.0 gives way
    // Before the fourth push this would have found the frame of 1.0. The oldest one left is that
    // of 2.0, so nothing is old enough.
    line.Recall(1.5, out);
    EXPECT_TRUE(out.empty());
    line.Recall(9.0, out);
    EXPECT_EQ(out, (std::vector<int>{4}));
}

}  // namespace
}  // namespace twintilt
