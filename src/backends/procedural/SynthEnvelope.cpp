/*
 * Finds a note's level by following the held curve up to the gate, then fading from wherever that
 * curve stood.
 */
#include "backends/procedural/SynthEnvelope.h"

#include <algorithm>

namespace twintilt {

namespace {

float Held(const SynthEnvelope& envelope, float t) {
    if (t < envelope.attack) return t / envelope.attack;
    const float intoDecay = t - envelope.attack;
    if (intoDecay >= envelope.decay) return envelope.sustain;
    const float remaining = 1.0f - intoDecay / envelope.decay;
    return envelope.sustain + (1.0f - envelope.sustain) * remaining * remaining;
}

}  // namespace

float SynthEnvelope::Level(float t, float gate) const {
    if (t <= 0.0f) return 0.0f;
    if (t < gate) return Held(*this, t);
    if (release <= 0.0f) return 0.0f;
    const float remaining = 1.0f - std::min(1.0f, (t - gate) / release);
    // Starting from the level at the gate, even in mid-attack, avoids a step. Halfway through the
    // release a quarter of it remains.
    return Held(*this, gate) * remaining * remaining;
}

}  // namespace twintilt
