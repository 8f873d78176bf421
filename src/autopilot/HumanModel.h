#pragma once

#include <cstdint>

#include "platform/Random.h"

namespace twintilt {

// How a person holding the device falls short of the exact autopilot. Every figure can be set
// from the command line within its range.
struct HumanLimits {
    float reaction = 0.25f;    // seconds between the screen showing something and acting on it
    float rollSpeed = 240.0f;  // degrees per second the wrist turns the device at most
    float aimError = 3.0f;     // degrees, standard deviation of the error of each aim
    float tapRate = 6.0f;      // taps per second per thumb at most

    static constexpr float kMaxReaction = 1.0f;
    static constexpr float kMinRollSpeed = 10.0f;
    static constexpr float kMaxRollSpeed = 1440.0f;
    static constexpr float kMaxAimError = 20.0f;
    static constexpr float kMinTapRate = 1.0f;
    static constexpr float kMaxTapRate = 30.0f;
};

// The hand and the judgement of a person, as the autopilot's human mode uses them: a wrist that
// speeds up and slows down within its top speed, aims that are off by a normal error drawn anew
// for each aim, and thumbs that tap no faster than their rate. All of its math is here, on the
// same library functions the autopilot uses. Its draws come from a generator of its own, seeded
// from the run's seed, so the game's draws are untouched and a seed always plays the same.
class HumanModel {
public:
    enum class Thumb { Left, Right };

    HumanModel(const HumanLimits& limits, std::uint64_t seed);

    [[nodiscard]] const HumanLimits& Limits() const { return limits; }
    // The draws of a session start from its seed, as the game's do.
    void Reseed(std::uint64_t seed);

    // A fresh aim error in degrees, normal with mean 0 and the limits' deviation.
    [[nodiscard]] float DrawAimError();

    // The device's roll after `seconds` more of turning from `roll` towards `target` (degrees):
    // the wrist gathers speed, never exceeds the roll speed, and slows down to stop on the target.
    [[nodiscard]] float Turn(float roll, float target, float seconds);

    // Whether the thumb may tap at `now` (seconds on any steady clock), and the record of a tap.
    [[nodiscard]] bool MayTap(Thumb thumb, double now) const;
    void Tapped(Thumb thumb, double now);

    // Seconds the wrist takes to gather its full speed from rest.
    static constexpr float kEaseTime = 0.12f;

private:
    HumanLimits limits;
    Random random;
    float rollVelocity = 0.0f;  // degrees per second, signed
    double lastTap[2] = {-1.0e9, -1.0e9};
};

}  // namespace twintilt
