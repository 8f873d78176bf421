/*
 * Makes a waveform one sample per call: Next reads the shape at the current phase, then moves the
 * phase on by the pitch's share of a period, so pitch may change between any two samples.
 */
#include "backends/procedural/SynthOscillator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "backends/procedural/PcmClip.h"

namespace twintilt {

namespace {

// The correction that turns a naive step at phase 0 into a smooth one.
double PolyBlep(double t, double dt) {
    // Just after the step this starts at -1 and just before it ends at +1, so both sides of a
    // square's edge meet at 0.
    if (t < dt) {
        const double x = t / dt;
        return x + x - x * x - 1.0;
    }
    if (t > 1.0 - dt) {
        const double x = (t - 1.0) / dt;
        return x * x + x + x + 1.0;
    }
    return 0.0;
}

}  // namespace

SynthOscillator::SynthOscillator(Waveform waveform, float pulseWidth, std::uint64_t noiseSeed)
    : shape(waveform), width(std::clamp(pulseWidth, 0.05f, 0.95f)), noise(noiseSeed) {
    held = noise.Range(-1.0f, 1.0f);
}

float SynthOscillator::Next(float hz) {
    const double dt = std::clamp(static_cast<double>(hz) / PcmClip::kSampleRate, 0.0, 0.5);
    double value = 0.0;
    switch (shape) {
        case Waveform::Sine:
            value = std::sin(2.0 * std::numbers::pi * phase);
            break;
        case Waveform::Saw:
            value = 2.0 * phase - 1.0 - PolyBlep(phase, dt);
            break;
        case Waveform::Square: {
            const double w = width;
            // Shifts the phase so the falling edge sits at 0: with w = 0.25, phase 0.25 gives 1.0,
            // wrapped to 0.
            const double fall = phase + 1.0 - w;
            value = (phase < w ? 1.0 : -1.0) + PolyBlep(phase, dt) -
                    PolyBlep(fall >= 1.0 ? fall - 1.0 : fall, dt);
            // Removes the pulse's mean, which is -0.5 for w = 0.25.
            value -= 2.0 * w - 1.0;
            break;
        }
        case Waveform::Triangle:
            value = 1.0 - 4.0 * std::fabs(phase - 0.5);
            break;
        case Waveform::Noise:
            if (dt <= 0.0 || dt >= 0.5) held = noise.Range(-1.0f, 1.0f);
            value = held;
            break;
    }
    phase += dt;
    // One subtraction is enough, as `dt` is at most 0.5.
    if (phase >= 1.0) {
        phase -= 1.0;
        if (shape == Waveform::Noise) held = noise.Range(-1.0f, 1.0f);
    }
    return static_cast<float>(value);
}

}  // namespace twintilt
