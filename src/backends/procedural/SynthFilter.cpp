/*
 * Filters one sample at a time: SetCutoff turns a frequency into coefficients, and Process carries
 * two states from call to call, so samples must come in order.
 */
#include "backends/procedural/SynthFilter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "backends/procedural/PcmClip.h"

namespace twintilt {

SynthFilter::SynthFilter(Mode filterMode, float resonance)
    : mode(filterMode), damping(1.0f / std::max(0.1f, resonance)) {
    // Gives the coefficients working values before a caller sets a cutoff.
    SetCutoff(1000.0f);
}

void SynthFilter::SetCutoff(float hz) {
    // The upper limit keeps the tangent finite, as it grows without bound towards half the sample
    // rate.
    const float limited = std::clamp(hz, 10.0f, 0.45f * PcmClip::kSampleRate);
    const float g = std::tan(std::numbers::pi_v<float> * limited / PcmClip::kSampleRate);
    a1 = 1.0f / (1.0f + g * (g + damping));
    a2 = g * a1;
    a3 = g * a2;
}

float SynthFilter::Process(float input) {
    if (mode == Mode::Off) return input;
    const float v3 = input - state2;
    const float v1 = a1 * state1 + a2 * v3;
    const float v2 = state2 + a2 * state1 + a3 * v3;
    state1 = 2.0f * v1 - state1;
    state2 = 2.0f * v2 - state2;
    switch (mode) {
        case Mode::LowPass:
            return v2;
        case Mode::HighPass:
            return input - damping * v1 - v2;
        case Mode::BandPass:
            return damping * v1;  // unity gain at the centre
        case Mode::Off:
            break;
    }
    return input;
}

}  // namespace twintilt
