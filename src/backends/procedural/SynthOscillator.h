#pragma once

#include <cstdint>

#include "backends/procedural/SynthRandom.h"

namespace twintilt {

enum class Waveform { Sine, Square, Saw, Triangle, Noise };

// One band-limited oscillator (square and saw with polynomial step smoothing, so high notes do
// not alias into hiss). Noise holds each random value for one period of the pitch: below the
// Nyquist frequency it is pitched, at 0 Hz or above it is white. Output in [-1, 1], zero mean.
class SynthOscillator {
public:
    SynthOscillator(Waveform waveform, float pulseWidth, std::uint64_t noiseSeed);

    [[nodiscard]] float Next(float hz);

private:
    Waveform shape;
    float width;  // square: the high part of a period, 0..1
    double phase = 0.0;
    SynthRandom noise;
    float held = 0.0f;
};

}  // namespace twintilt
